#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/TextLayout.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> ShippedFontBytes() {
  std::string text, error;
  EXPECT_TRUE(
      AssetReader::ReadNow(AssetReader::Locate("fonts/DejaVuSans.ttf"), AssetReader::kFontMaxBytes, text, error))
      << error;
  return {text.begin(), text.end()};
}

struct BadFont {
  std::string label;
  std::vector<unsigned char> bytes;
};

// Cut-off copies of a real face (their table directory points past the end) and foreign bytes.
std::vector<BadFont> BadFonts() {
  const std::vector<unsigned char> real = ShippedFontBytes();
  std::vector<BadFont> out;
  for (std::size_t size : {std::size_t{0}, std::size_t{12}, std::size_t{300}, std::size_t{50000}}) {
    if (size <= real.size())
      out.push_back(
          {"cut to " + std::to_string(size) + " bytes", {real.begin(), real.begin() + static_cast<long>(size)}});
  }
  std::vector<unsigned char> noise(4096);
  Random::Seed(7);
  for (auto& b : noise) b = static_cast<unsigned char>(Random::Index(256));
  out.push_back({"random bytes", noise});
  // A TrueType signature in front of noise: tables at arbitrary offsets.
  std::vector<unsigned char> signed_ = noise;
  signed_[0] = 0, signed_[1] = 1, signed_[2] = 0, signed_[3] = 0;
  out.push_back({"signature then noise", signed_});
  // The real directory with every table's contents zeroed.
  std::vector<unsigned char> zeroed = real;
  if (zeroed.size() > 512) std::fill(zeroed.begin() + 512, zeroed.end(), 0);
  out.push_back({"directory then zeros", zeroed});
  return out;
}

TEST(Font, RefusedBytesLeaveFallbackMetricsAndDrawNothing) {
  for (const BadFont& k : BadFonts()) {
    SCOPED_TRACE(k.label);
    Font f;
    EXPECT_FALSE(f.LoadFromMemory(k.bytes));
    EXPECT_FALSE(f.Loaded());
    EXPECT_GT(f.Advance('a', 10), 0.f);
    EXPECT_GT(f.LineHeight(10), 0.f);
    EXPECT_EQ(f.Kerning('A', 'V', 10), 0.f);
    Font::Bitmap b;
    EXPECT_FALSE(f.Rasterize('a', 10, b));
    // Laying out and drawing through the atlas goes on without ink.
    TextLayout layout;
    TextLayout::Settings st;
    st.fontSize = 20;
    st.rectSize = {100, 100};
    layout.Build(f, "Hello, world", st);
    EXPECT_EQ(layout.LineCount(), 2);
    GlyphAtlas atlas;
    EXPECT_EQ(atlas.Get(f, 'H', 20), nullptr);
  }
}

TEST(Font, ARefusedFileWritesOneLineAndAGoodFaceLoadsAfterIt) {
  const fs::path dir = fs::temp_directory_path() / "skyloom-font-test";
  fs::create_directories(dir);
  for (const BadFont& k : BadFonts()) {
    SCOPED_TRACE(k.label);
    const std::string path = (dir / "bad.ttf").string();
    ASSERT_TRUE(Files::WriteBytes(path, k.bytes.data(), k.bytes.size()));
    DevLog::Clear();
    Font f;
    EXPECT_FALSE(f.Load(path));
    EXPECT_EQ(DevLog::Lines().size(), 1u) << testing::PrintToString(DevLog::Lines());
    EXPECT_TRUE(DevLog::Contains("plain metrics: " + path));
    // The same object takes a good face afterwards, and a bad one again drops it.
    EXPECT_TRUE(f.LoadFromMemory(ShippedFontBytes()));
    EXPECT_TRUE(f.Loaded());
    EXPECT_FALSE(f.LoadFromMemory(k.bytes));
    EXPECT_FALSE(f.Loaded());
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(Font, TheShippedFaceMeasuresLikeATypefaceShould) {
  Font f;
  ASSERT_TRUE(f.LoadFromMemory(ShippedFontBytes()));
  // DejaVu Sans: 2048 units per em, ascender 1901, descender -483.
  EXPECT_NEAR(f.Ascent(2048), 1901.f, 1.f);
  EXPECT_NEAR(f.Descent(2048), -483.f, 1.f);
  EXPECT_GT(f.Advance('W', 20), f.Advance('i', 20));
  EXPECT_GT(f.Advance(U'\u00E9', 20), 0.f);
  int x0, y0, x1, y1;
  ASSERT_TRUE(f.BitmapBox('H', 32, x0, y0, x1, y1));
  Font::Bitmap b;
  ASSERT_TRUE(f.Rasterize('H', 32, b));
  EXPECT_EQ(b.width, x1 - x0);
  EXPECT_EQ(b.height, y1 - y0);
  EXPECT_EQ(b.yOffset, y0);
  // Cap height of 'H' is about 0.73 em.
  EXPECT_NEAR(b.height, 0.73f * 32, 2.f);
}

}  // namespace
}  // namespace sky
