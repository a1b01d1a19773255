#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"

namespace sky {

class Scene;

// A screen-space overlay: its rect covers the window, and its widgets (the objects below it)
// draw in scene-tree order, parents before children. With ScaleWithScreenSize the canvas unit
// grows and shrinks with the window so a layout made for `referenceResolution` reads the same
// on a 4K monitor and in a small window.
class Canvas : public Component {
  SKY_COMPONENT(Canvas)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920.f, 1080.f};  // pixels the layout was made for
  float matchWidthOrHeight = 0.5f;           // 0: follow the width, 1: the height, between: blend
  float scaleFactor = 1.f;                   // canvas unit in pixels for ConstantPixelSize
  // ScaleWithScreenSize never below this (0: no floor), unless the canvas would then be shorter
  // than the reference height: a layout made for that height keeps its room.
  float minScaleFactor = 0.f;
  // The floor holds even on a canvas shorter than the reference: for a layout that has a
  // compact form for short canvases.
  bool keepFloorWhenShort = false;
  int sortingOrder = 0;                      // higher draws later (on top)

  ~Canvas() override;
  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  // Pixels per canvas unit at the current screen size.
  float ScaleFactor() const;
  // Canvas size in canvas units (the screen divided by the scale factor).
  Vec2 Size() const;
  bool IsRootCanvas() const;

  // Every active root canvas of the scene, in drawing order (sortingOrder, then tree order).
  static void CollectRootCanvases(const Scene& scene, std::vector<Canvas*>& out);
  // Lays out every canvas of the current scene now.
  static void ForceUpdateCanvases();
  static void UpdateLayout(Scene& scene);

  ComponentList<Canvas>::Slot& SlotOf() { return slot; }

 private:
  // Every canvas that came into being, active or not, so no frame walks the scene for them.
  ComponentList<Canvas>::Slot slot;
};

}  // namespace sky
