#pragma once
#include "platform/CachedComponent.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Rect.h"

namespace sky {

class Canvas;

// The rectangle of a widget inside its parent's rectangle. The rectangle is derived on demand
// from the fields below, so a change applies at once; the object's local position is kept in
// step with it (and a local position written by other code moves the anchored position).
// Units are canvas units; world corners of an overlay canvas are screen pixels, origin
// bottom-left, y up.
class RectTransform : public Component {
  SKY_COMPONENT(RectTransform)
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Bottom, Top };

  Vec2 anchorMin{0.5f, 0.5f};       // fraction of the parent rect, lower-left anchor
  Vec2 anchorMax{0.5f, 0.5f};       // fraction of the parent rect, upper-right anchor
  Vec2 pivot{0.5f, 0.5f};           // fraction of the own rect the object turns and scales about
  Vec2 anchoredPosition{0.f, 0.f};  // pivot relative to the anchors' reference point
  float anchoredPositionZ = 0.f;    // depth part of the 3-D anchored position
  Vec2 sizeDelta{100.f, 100.f};     // size beyond the anchors' span

  void Fields(FieldVisitor& v) override;

  // Setters for binding and for code that prefers calls over fields.
  void SetAnchorMin(Vec2 a) { anchorMin = a; }
  void SetAnchorMax(Vec2 a) { anchorMax = a; }
  void SetPivot(Vec2 p) { pivot = p; }
  void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
  void SetSizeDelta(Vec2 s) { sizeDelta = s; }
  Vec3 AnchoredPosition3D() const { return {anchoredPosition, anchoredPositionZ}; }
  void SetAnchoredPosition3D(Vec3 p);

  // Edges of the own rect relative to the anchors (lower-left and upper-right).
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);

  // The own rect in local units, relative to the pivot.
  sky::Rect Rect();
  float Width() { return Rect().width; }
  float Height() { return Rect().height; }
  // Bottom-left, top-left, top-right, bottom-right, in world units (screen pixels on an overlay).
  void GetWorldCorners(Vec3 corners[4]);
  void GetLocalCorners(Vec3 corners[4]);
  // Keeps the anchors and the pivot's place; the span on `axis` becomes `size`.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` from it, `size` long on that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Writes the derived local position (and those of the children) into the objects now.
  void ForceUpdateRectTransforms();
  // Local rect and world matrix of the current layout.
  Mat4 LocalToWorld();
  // Whether a world point (screen pixel for an overlay) lies inside the rect.
  bool ContainsScreenPoint(Vec2 screenPoint);
  // Mirrors the layout about the parent's centre on one axis, or swaps the axes. With
  // keepPositioning only the pivot and size change here, so this rect stays in its place;
  // children (recursive) are always flipped completely.
  void FlipLayoutOnAxis(Axis axis, bool keepPositioning, bool recursive);
  void FlipLayoutAxes(bool keepPositioning, bool recursive);

  // The rect transform of the parent object; nullptr at the top of a widget tree.
  RectTransform* ParentRect() const;
  Canvas* RootCanvas() const;

  // Refreshes this transform's object from the layout, given the parent's rect size. Layout
  // passes call it top-down; returns the own size.
  Vec2 ApplyLayout(Vec2 parentSize, Vec2 parentPivot);

 private:
  // Lays out the ancestors top-down and this transform; returns its size.
  Vec2 SyncChain();
  Canvas* OwnCanvas() const;

  // The layout asks these of every widget every frame.
  CachedComponent<Canvas> ownCanvas;
  CachedComponent<RectTransform> parentRect;
  Vec3 lastWritten{0.f};
  bool written = false;
};

}  // namespace sky
