/*
 * Places RectTransforms under a canvas and compares their world corners with positions worked out
 * by hand. Anchors pick points of the parent rect, the size delta is added to the span between
 * them, and the pivot is set at the anchored position. Above that, the canvas scale turns units
 * into pixels. Most checks read the layout straight after a change, with no frame run in between,
 * so results must follow the current settings at once.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// A canvas of one pixel per unit and a 400 x 200 panel whose lower-left corner is at (100, 100).
class UiLayout : public test::SceneFixture {
 protected:
  UiLayout() {
    Object* c = scene->CreateObject("Canvas");
    canvas = c->AddComponent<Canvas>();
    canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Object* p = scene->CreateObject("Panel", c);
    panel = p->AddComponent<RectTransform>();
    // With both anchors and the pivot at the canvas corner, the anchored position is the panel's
    // lower-left corner and the size delta its full size. Expected corners throughout build on its
    // span of (100, 100) to (500, 300).
    panel->anchorMin = panel->anchorMax = panel->pivot = Vec2(0.f);
    panel->anchoredPosition = {100.f, 100.f};
    panel->sizeDelta = {400.f, 200.f};
  }
  RectTransform* Child(const std::string& name) {
    return scene->CreateObject(name, panel->GetObject())->AddComponent<RectTransform>();
  }
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
};

// Compares x and y only; depth is left out. The label names the table row in a failure.
void ExpectCorners(RectTransform* rt, Vec2 bl, Vec2 tr, const std::string& label) {
  Vec3 c[4];
  rt->GetWorldCorners(c);
  // Bottom-left, top-left, top-right, bottom-right.
  const Vec2 want[4] = {bl, {bl.x, tr.y}, tr, {tr.x, bl.y}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[i].x, want[i].x, 1e-3f) << label << " corner " << i;
    EXPECT_NEAR(c[i].y, want[i].y, 1e-3f) << label << " corner " << i;
  }
}

TEST_F(UiLayout, AnchorsPivotOffsetsAndSizesGiveTheWorldCorners) {
  struct Case {
    std::string label;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 bl, tr;
  };
  // In "stretched across" the anchors span 400 units and the delta of -20 leaves 380, centred on x
  // = 300: 110 to 490. The anchor height is 200 and the pivot is the bottom edge, raised by 10, so
  // y runs from 210 to 250.
  const std::vector<Case> cases = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {250, 150}, {350, 250}},
      {"moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -20}, {100, 100}, {280, 130}, {380, 230}},
      {"top right, own corner as pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 20}, {445, 275}, {495, 295}},
      {"stretched across", {0, .5f}, {1, .5f}, {.5f, 0}, {0, 10}, {-20, 40}, {110, 210}, {490, 250}},
      {"middle half", {.25f, .25f}, {.75f, .75f}, {0, 0}, {0, 0}, {0, 0}, {200, 150}, {400, 250}},
      {"stretched, grown", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {20, 10}, {90, 95}, {510, 305}},
  };
  for (const Case& k : cases) {
    RectTransform* rt = Child(k.label);
    rt->anchorMin = k.anchorMin;
    rt->anchorMax = k.anchorMax;
    rt->pivot = k.pivot;
    rt->anchoredPosition = k.anchoredPosition;
    rt->sizeDelta = k.sizeDelta;
    ExpectCorners(rt, k.bl, k.tr, k.label);
    sky::Rect r = rt->Rect();
    EXPECT_NEAR(r.width, k.tr.x - k.bl.x, 1e-3f) << k.label;
    EXPECT_NEAR(r.height, k.tr.y - k.bl.y, 1e-3f) << k.label;
    // Rect is measured from the pivot, so its left edge lies at minus the pivot's share of the
    // width.
    EXPECT_NEAR(r.x, -k.pivot.x * r.width, 1e-3f) << k.label;
  }
}

TEST_F(UiLayout, OffsetsAreTheEdgesRelativeToTheAnchors) {
  RectTransform* rt = Child("stretch");
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.25f, 0.75f};
  // Setting one offset must leave the opposite edge where it is, so the maximum set first has to
  // survive the minimum set next, whatever the pivot.
  rt->SetOffsetMax({-30, -40});
  rt->SetOffsetMin({10, 20});
  ExpectCorners(rt, {110, 120}, {470, 260}, "stretch");
  EXPECT_NEAR(rt->OffsetMin().x, 10.f, 1e-4f);
  EXPECT_NEAR(rt->OffsetMin().y, 20.f, 1e-4f);
  EXPECT_NEAR(rt->OffsetMax().x, -30.f, 1e-4f);
  EXPECT_NEAR(rt->OffsetMax().y, -40.f, 1e-4f);
  // The size delta is the maximum offset less the minimum: -30 - 10 = -40 and -40 - 20 = -60.
  EXPECT_NEAR(rt->sizeDelta.x, -40.f, 1e-4f);
  EXPECT_NEAR(rt->sizeDelta.y, -60.f, 1e-4f);
}

TEST_F(UiLayout, SizeWithCurrentAnchorsKeepsAnchorsAndPivotPlace) {
  struct Case {
    std::string label;
    Vec2 anchorMin, anchorMax, pivot;
    RectTransform::Axis axis;
    float size;
    Vec2 bl, tr;
  };
  // The size asked for is the final one, not a delta: a width of 100 between anchors 400 apart
  // needs a delta of -300. The pivot stays put, so the centred one shrinks to 250 to 350 and the
  // left one to 100 to 200.
  const std::vector<Case> cases = {
      {"fixed anchors, height",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       RectTransform::Axis::Vertical,
       6,
       {250, 197},
       {350, 203}},
      {"stretched width", {0, 0}, {1, 1}, {.5f, .5f}, RectTransform::Axis::Horizontal, 100, {250, 100}, {350, 300}},
      {"stretched width, left pivot",
       {0, 0},
       {1, 1},
       {0, .5f},
       RectTransform::Axis::Horizontal,
       100,
       {100, 100},
       {200, 300}},
  };
  for (const Case& k : cases) {
    RectTransform* rt = Child(k.label);
    rt->anchorMin = k.anchorMin;
    rt->anchorMax = k.anchorMax;
    rt->pivot = k.pivot;
    // Between equal anchors the delta is the whole size, so it needs a value; between stretched
    // ones zero fills the panel.
    rt->sizeDelta = k.anchorMin == k.anchorMax ? Vec2(100, 100) : Vec2(0, 0);
    rt->SetSizeWithCurrentAnchors(k.axis, k.size);
    EXPECT_EQ(rt->anchorMin, k.anchorMin) << k.label;
    EXPECT_EQ(rt->anchorMax, k.anchorMax) << k.label;
    ExpectCorners(rt, k.bl, k.tr, k.label);
  }
}

TEST_F(UiLayout, ParentResizeCarriesStretchedChildrenAtOnce) {
  RectTransform* rt = Child("fill");
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  // The panel's pivot is its left edge, so only the right edge moves, from 500 to 300, and the
  // child must follow it.
  panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 200);
  ExpectCorners(rt, {100, 100}, {300, 300}, "after resize");
}

// The canvas and the parent rect a widget lays out against are looked up once and kept: a widget
// moved to another parent, a parent losing its rect or a widget becoming a canvas of its own must
// lay out against what it has now.
TEST_F(UiLayout, LayoutFollowsNewParentsRemovedRectsAndAddedCanvases) {
  RectTransform* rt = Child("Widget");
  rt->anchorMin = Vec2(0.f);
  rt->anchorMax = Vec2(1.f);
  rt->pivot = Vec2(0.f);
  rt->sizeDelta = Vec2(0.f);
  ExpectCorners(rt, {100, 100}, {500, 300}, "in the panel");

  Object* other = scene->CreateObject("Other", canvas->GetObject());
  auto* wide = other->AddComponent<RectTransform>();
  wide->anchorMin = wide->anchorMax = wide->pivot = Vec2(0.f);
  wide->anchoredPosition = {10.f, 20.f};
  wide->sizeDelta = {600.f, 50.f};
  // The corners were read just before, so the old parent's rect may already be kept; the new size
  // of 600 x 50 shows it was dropped.
  rt->GetObject()->SetParent(other, false);
  ExpectCorners(rt, {10, 20}, {610, 70}, "moved to a wider parent");

  // A parent without a rect: the widget is a free one, sized by its own size delta.
  Scene::Destroy(wide);
  // Destruction is given a frame to take effect. Only the rect component goes; the object remains
  // the widget's parent.
  Frames(1);
  // The anchors still span 0 to 1, yet with no rect to stretch over the delta alone is the size.
  rt->sizeDelta = {30.f, 40.f};
  rt->anchoredPosition = Vec2(0.f);
  EXPECT_EQ(rt->Rect().width, 30.f) << "its parent's rect is gone";
  EXPECT_EQ(rt->Rect().height, 40.f);

  // Outside every canvas, a canvas of its own covers the screen whatever it hangs under.
  Object* holder = scene->CreateObject("Holder");
  RectTransform* holderRect = holder->AddComponent<RectTransform>();
  rt->GetObject()->SetParent(holder, false);
  EXPECT_EQ(rt->ParentRect(), holderRect);
  auto* own = rt->GetObject()->AddComponent<Canvas>();
  own->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
  // The holder still has its rect and is still the parent, but a root canvas does not lay out
  // against it.
  EXPECT_EQ(rt->ParentRect(), nullptr);
  EXPECT_EQ(rt->Rect().width, own->Size().x) << "a root canvas is the screen's size";
  EXPECT_EQ(rt->Rect().height, own->Size().y);
}

TEST_F(UiLayout, ScaleWithScreenSizeKeepsTheLayoutInCanvasUnits) {
  canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
  // Units times factor gives the screen in pixels, which holds for any scale, so it can be taken
  // before the reference is set.
  Vec2 screen = canvas->Size() * canvas->ScaleFactor();
  canvas->referenceResolution = screen * 0.5f;  // the screen is twice the reference
  canvas->matchWidthOrHeight = 0.3f;
  // Width and height both ask for a scale of 2, so the match value makes no difference here.
  EXPECT_NEAR(canvas->ScaleFactor(), 2.f, 1e-4f);
  EXPECT_NEAR(canvas->Size().x, screen.x * 0.5f, 1e-3f);
  // World corners are in pixels: the panel's 100 to 500 units become 200 to 1000.
  ExpectCorners(panel, {200, 200}, {1000, 600}, "panel at scale 2");
  // A wider screen than the reference: width match scales by width, height match by height.
  canvas->referenceResolution = {screen.x * 0.5f, screen.y};
  canvas->matchWidthOrHeight = 0.f;
  EXPECT_NEAR(canvas->ScaleFactor(), 2.f, 1e-4f);
  canvas->matchWidthOrHeight = 1.f;
  EXPECT_NEAR(canvas->ScaleFactor(), 1.f, 1e-4f);
  canvas->matchWidthOrHeight = 0.5f;
  // The match blends the ratios as powers, not as a plain average: 2^0.5 * 1^0.5 is about 1.414,
  // where an average would give 1.5.
  EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2.f), 1e-4f);
}

// A floor keeps a small screen's widgets at its pixels, but never takes the canvas below the
// reference height.
TEST_F(UiLayout, AScaleFloorHoldsUnlessTheCanvasWouldBeShorterThanTheReference) {
  canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
  const Vec2 screen = canvas->Size() * canvas->ScaleFactor();
  const float nan = std::nanf("");
  struct Case {
    const char* label;
    Vec2 reference;  // in screens
    float floor, scale;
  } cases[] = {
      {"no floor", {4.f, 1.f}, 0.f, 0.5f},
      {"a floor above the scale", {4.f, 1.f}, 0.8f, 0.8f},
      {"a floor below the scale", {4.f, 1.f}, 0.3f, 0.5f},
      {"a floor that is not a number", {4.f, 1.f}, nan, 0.5f},
      {"the reference height caps the floor", {4.f, 2.f}, 0.8f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    canvas->referenceResolution = screen * c.reference;
    canvas->matchWidthOrHeight = 0.5f;
    canvas->minScaleFactor = c.floor;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    // At the capped scale of 0.5 the canvas is two screens high, exactly the reference height.
    EXPECT_NEAR(canvas->Size().y, screen.y / c.scale, 1e-2f);
  }
}

TEST_F(UiLayout, UnusableScaleSettingsFallBackToOnePixelPerUnit) {
  const float nan = std::nanf("");
  struct Case {
    std::string label;
    Canvas::ScaleMode mode;
    Vec2 reference;
    float match, factor;
  };
  // Each row spoils one setting and keeps the others usable, so a failure points at that setting.
  // The canvas size is read here, before the loop changes the mode.
  const std::vector<Case> cases = {
      {"zero reference", Canvas::ScaleMode::ScaleWithScreenSize, {0, 0}, 0.5f, 1},
      {"negative reference", Canvas::ScaleMode::ScaleWithScreenSize, {-800, 600}, 0.5f, 1},
      {"reference not a number", Canvas::ScaleMode::ScaleWithScreenSize, {nan, 600}, 0.5f, 1},
      {"match not a number", Canvas::ScaleMode::ScaleWithScreenSize, canvas->Size(), nan, 1},
      {"zero constant factor", Canvas::ScaleMode::ConstantPixelSize, {800, 600}, 0.5f, 0},
      {"constant factor not a number", Canvas::ScaleMode::ConstantPixelSize, {800, 600}, 0.5f, nan},
  };
  for (const Case& k : cases) {
    canvas->uiScaleMode = k.mode;
    canvas->referenceResolution = k.reference;
    canvas->matchWidthOrHeight = k.match;
    canvas->scaleFactor = k.factor;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.f) << k.label;
    // The corners are checked too, as a zero or not-a-number scale would also spoil the layout.
    ExpectCorners(panel, {100, 100}, {500, 300}, k.label);
  }
}

TEST_F(UiLayout, ObjectScaleAndRotationActAboutThePivot) {
  // A needle laid along +X from its pivot: local X scale shortens it, a Z turn of 90 degrees
  // points it up on the screen.
  RectTransform* pivotRt = Child("pivot");
  pivotRt->sizeDelta = {0, 0};
  Object* arm = scene->CreateObject("arm", pivotRt->GetObject());
  auto* armRt = arm->AddComponent<RectTransform>();
  armRt->pivot = {0.f, 0.5f};
  armRt->sizeDelta = {100, 10};
  // The arm's pivot is its left end at the panel's centre (300, 200), with 5 units of thickness on
  // either side.
  ExpectCorners(armRt, {300, 195}, {400, 205}, "straight");
  arm->SetLocalScale({0.5f, 1, 1});
  ExpectCorners(armRt, {300, 195}, {350, 205}, "half length");
  pivotRt->GetObject()->SetLocalRotation(Euler(0, 0, 90));
  Vec3 c[4];
  armRt->GetWorldCorners(c);
  // From the pivot the scaled corner is at (50, 5); a quarter turn makes that (-5, 50), hence
  // (295, 250).
  EXPECT_NEAR(c[2].x, 295.f, 1e-3f);  // top-right of the arm: tip, to the left side of the turned arm
  EXPECT_NEAR(c[2].y, 250.f, 1e-3f);
  EXPECT_TRUE(armRt->ContainsScreenPoint({300, 240}));
  // This point lay on the arm before the turn, so the hit test must use the rotated shape and not
  // the old one.
  EXPECT_FALSE(armRt->ContainsScreenPoint({340, 200}));
}

TEST_F(UiLayout, LocalPositionWrittenByCodeMovesTheAnchoredPosition) {
  RectTransform* rt = Child("moved");
  rt->sizeDelta = {10, 10};
  // The layout has to be applied before the local position is read, because the shift is added to
  // where the layout put the widget.
  rt->ForceUpdateRectTransforms();
  Vec3 p = rt->GetObject()->LocalPosition();
  rt->GetObject()->SetLocalPosition(p + Vec3(15, -5, 2));
  // The centre moves from (300, 200) to (315, 195). The written position must be taken up as a new
  // anchored position, not overwritten by the next layout.
  ExpectCorners(rt, {310, 190}, {320, 200}, "moved");
  EXPECT_NEAR(rt->anchoredPosition.x, 15.f, 1e-4f);
  EXPECT_NEAR(rt->AnchoredPosition3D().z, 2.f, 1e-4f);
}

TEST_F(UiLayout, FlippingMirrorsOrSwapsTheLayout) {
  RectTransform* rt = Child("bar");
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0.25f, 1};
  rt->pivot = {0, 0.5f};
  rt->anchoredPosition = {10, 0};
  rt->sizeDelta = {0, 0};
  rt->FlipLayoutOnAxis(RectTransform::Axis::Horizontal, false, false);
  // The bar spanned 110 to 210, 10 in from the panel's left edge. Mirrored, it keeps its width of
  // 100 and ends 10 short of the right edge at 500.
  ExpectCorners(rt, {390, 100}, {490, 300}, "mirrored");
  rt->FlipLayoutAxes(false, false);
  // Works on the mirrored values: x and y trade places, so the minimum (0.75, 0) becomes (0, 0.75)
  // and the pivot (1, 0.5) becomes (0.5, 1).
  EXPECT_EQ(rt->anchorMin, Vec2(0, 0.75f));
  EXPECT_EQ(rt->anchorMax, Vec2(1, 1));
  EXPECT_EQ(rt->pivot, Vec2(0.5f, 1));
}

}  // namespace
}  // namespace sky
