/*
 * Builds small widget trees, turns them into vertices and draws with UiBatch, and checks order,
 * draw splitting and glyph reuse. The batch walks the scene and asks the shared GlyphAtlas for the
 * glyphs of its texts, so the atlas carries state from one Build to the next. Each test gets a new
 * batch and atlas from the fixture.
 */
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBatch.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// Widgets tell themselves apart in the batch by their red channel.
class UiBatching : public test::SceneFixture {
 protected:
  Object* NewCanvas(int order) {
    Object* c = scene->CreateObject("Canvas");
    auto* canvas = c->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    return c;
  }
  // The red value doubles as the widget's name, so it must fit 0 to 255 to come back unchanged
  // from the vertex colour. A null sprite makes a flat square.
  Image* Square(Object* parent, int red, Texture* sprite = nullptr) {
    auto* rt = scene->CreateObject("w" + std::to_string(red), parent)->AddComponent<RectTransform>();
    auto* im = rt->GetObject()->AddComponent<Image>();
    im->color = {red / 255.f, 0, 0, 1};
    im->sprite = sprite;
    return im;
  }
  // Reads one vertex per quad, as a square is two triangles of 6 vertices. This holds for squares
  // only; it rebuilds the batch first, so changes made just before the call count.
  std::vector<int> Order() {
    batch.Build(*scene, atlas);
    std::vector<int> reds;
    const auto& v = batch.Vertices();
    for (std::size_t i = 0; i < v.size(); i += 6) reds.push_back(v[i].r);
    return reds;
  }
  GlyphAtlas atlas;
  UiBatch batch;
};

TEST_F(UiBatching, DrawsInTreeOrderWithinCanvasesSortedByTheirOrder) {
  Object* top = NewCanvas(5);
  Object* bottom = NewCanvas(-1);
  Image* parent = Square(top, 10);
  Square(parent->GetObject(), 11);
  Square(top, 12);
  Square(bottom, 20);
  Image* hidden = Square(bottom, 21);
  hidden->GetObject()->SetActive(false);
  Image* off = Square(bottom, 22);
  off->SetEnabled(false);
  // Canvas -1 comes before canvas 5 although it was created later. Within a canvas a parent
  // precedes its children and a child precedes its parent's next sibling: 10, 11, 12. The inactive
  // 21 and the disabled 22 add no vertices.
  EXPECT_EQ(Order(), (std::vector<int>{20, 10, 11, 12}));
}

TEST_F(UiBatching, ANewDrawOnlyWhereThePictureChanges) {
  Texture a("a", 2, 2), b("b", 2, 2);
  Object* c = NewCanvas(0);
  Square(c, 1);  // flat: joins the first picture's draw
  Square(c, 2, &a);
  Square(c, 3);
  Square(c, 4, &a);
  Square(c, 5, &b);  // new picture: new draw
  Square(c, 6, &a);  // and back
  auto* label = scene->CreateObject("label", c)->AddComponent<RectTransform>();
  label->sizeDelta = {300, 50};
  auto* text = label->GetObject()->AddComponent<Text>();
  text->text = "ok";
  text->fontSize = 20;
  batch.Build(*scene, atlas);
  // Squares 1 to 4 share a, 5 needs b, and 6 returns to a. Draws are not merged across b, since
  // that would change what lies on top.
  ASSERT_EQ(batch.Draws().size(), 3u);
  EXPECT_EQ(batch.Draws()[0].texture, a.GetHandle());
  EXPECT_EQ(batch.Draws()[0].count, 4 * 6);
  EXPECT_EQ(batch.Draws()[1].texture, b.GetHandle());
  EXPECT_EQ(batch.Draws()[2].texture, a.GetHandle());
  // The glyphs join the draw that uses a, so text alone does not force a new one: 6 + 12 = 18
  // vertices.
  EXPECT_EQ(batch.Draws()[2].count, 6 + 2 * 6);  // the last square and two glyphs
  int total = 0;
  for (const auto& d : batch.Draws()) total += d.count;
  EXPECT_EQ(total, static_cast<int>(batch.Vertices().size()));
}

TEST_F(UiBatching, GlyphsAreRasterisedOnceAtTheirPixelSize) {
  Object* c = NewCanvas(0);
  auto* rt = scene->CreateObject("label", c)->AddComponent<RectTransform>();
  rt->sizeDelta = {400, 60};
  auto* text = rt->GetObject()->AddComponent<Text>();
  text->text = "abab ab";
  text->fontSize = 24;
  batch.Build(*scene, atlas);
  EXPECT_EQ(atlas.GlyphCount(), 2);  // a and b; spaces are never looked up
  batch.Build(*scene, atlas);
  EXPECT_EQ(atlas.GlyphCount(), 2);
  text->fontSize = 30;  // a new pixel size is a new rasterisation
  batch.Build(*scene, atlas);
  // The two glyphs at size 24 stay in the atlas beside the two at size 30.
  EXPECT_EQ(atlas.GlyphCount(), 4);
  // Glyph quads are whole pixels wide and high when the text is not turned.
  for (const auto& v : batch.Vertices()) {
    EXPECT_FLOAT_EQ(v.x, std::round(v.x));
    EXPECT_FLOAT_EQ(v.y, std::round(v.y));
  }
}

TEST_F(UiBatching, AFullAtlasStartsAfreshOnTheNextFrame) {
  Font& f = Font::ForStyle(FontStyle::Normal);
  int added = 0;
  // Large glyphs fill the atlas quickly; the upper bound ends the loop should it never overflow,
  // and the assert below then fails. Only lookups that yield a glyph are counted.
  for (char32_t cp = 0x21; cp < 0x2000 && !atlas.Overflowed(); ++cp)
    if (atlas.Get(f, cp, 120.f)) ++added;
  ASSERT_TRUE(atlas.Overflowed());
  EXPECT_GT(added, 20);
  // The overflow mark and the old glyphs last until this call, which empties the atlas so that
  // lookups work again.
  atlas.BeginFrame();
  EXPECT_FALSE(atlas.Overflowed());
  EXPECT_EQ(atlas.GlyphCount(), 0);
  EXPECT_NE(atlas.Get(f, 'A', 120.f), nullptr);
}

}  // namespace
}  // namespace sky
