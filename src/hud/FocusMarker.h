#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Rect.h"

namespace sky {

class Image;
class Scene;
class Object;
class RectTransform;
class Texture;
class UniverseManager;

// Screen-space corner brackets round the body in focus, sized to its disc, so a body of a few
// pixels is found at a glance. A body off the screen (or behind the camera) gets an arrow at the
// screen's edge pointing its way instead. Shown only while `shownWith` is (the controls in
// play), so the snapshot overlay and its pictures stay clean. Placed each frame once the cameras
// are placed, as the body labels are. This object is a rect over the whole canvas.
class FocusMarker : public Component {
  SKY_COMPONENT(FocusMarker)
 public:
  enum class Mode { Hidden = 0, Brackets = 1, Pointer = 2 };

  Ref<UniverseManager> universe;
  Ref<Object> shownWith;
  Vec4 color{1.f, 0.82f, 0.42f, 1.f};  // the focus colour of the labels and the paths
  float minPixels = 28.f;              // smallest bracket box, screen pixels across
  float marginPixels = 6.f;            // between the disc and the brackets
  float thicknessPixels = 3.f;
  float armFraction = 0.28f;           // of the box's side, each bracket arm
  float edgeInsetPixels = 24.f;        // the arrow's distance from the screen's edge
  float arrowPixels = 30.f;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~FocusMarker() override;

  // Places the marker for the main camera as it is now.
  void Place();
  Mode GetMode() const { return mode; }
  Rect BracketRect() const { return box; }  // screen pixels, while Brackets
  Vec2 ArrowAt() const { return arrowAt; }  // screen pixels, the arrow's centre, while Pointer

 private:
  void CreateParts();
  void Hide();
  void Put(std::size_t part, Rect pixels, float scale);

  Mode mode = Mode::Hidden;
  Rect box;
  Vec2 arrowAt{0.f};
  std::vector<Ref<Image>> parts;  // eight bracket arms, then the arrow
  Ref<RectTransform> area;
  Ref<Texture> arrows[4];  // pointing right, left, up, down
  Hook<Scene&>::Slot beforeDraw;
};

}  // namespace sky
