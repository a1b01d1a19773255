#include <gtest/gtest.h>

#include "scene/AdArtwork.h"

namespace sky {
namespace {

int AccentPixels(const Texture& t, Vec4 accent) {
  int n = 0;
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) {
      Vec4 p = t.GetPixel(x, y);
      if (std::abs(p.x - accent.x) < 0.03f && std::abs(p.y - accent.y) < 0.03f && std::abs(p.z - accent.z) < 0.03f) ++n;
    }
  return n;
}

// Every layout paints the title in the accent colour over the sky; without a title's worth of
// accent pixels the picture would read as a blank strip.
TEST(AdArtworkTest, EachLayoutShowsItsWordsOverTheSky) {
  AdCatalogue::Entry e;
  e.title = "SKYLOOM";
  e.line = "A new star system in one tap";
  e.action = "Download";
  struct Row {
    int w, h;
  };
  for (Row r : {Row{1024, 160}, Row{1024, 576}, Row{576, 1024}}) {
    SCOPED_TRACE(::testing::Message() << r.w << "x" << r.h);
    auto t = AdArtwork::Paint(e, r.w, r.h, "test ad");
    ASSERT_EQ(t->Width(), r.w);
    ASSERT_EQ(t->Height(), r.h);
    AdCatalogue::Entry bare = e;
    bare.title.clear();
    bare.action.clear();
    auto without = AdArtwork::Paint(bare, r.w, r.h, "test ad bare");
    EXPECT_GT(AccentPixels(*t, e.accent), AccentPixels(*without, e.accent) + r.w * r.h / 400);
    EXPECT_EQ(t->GetPixel(r.w / 2, r.h / 2).w, 1.f) << "opaque";
  }
}

TEST(AdArtworkTest, SizesAreBounded) {
  AdCatalogue::Entry e;
  e.title = "X";
  auto t = AdArtwork::Paint(e, 100000, -5, "huge");
  EXPECT_EQ(t->Width(), 2048);
  EXPECT_EQ(t->Height(), 16);
}

}  // namespace
}  // namespace sky
