#include <gtest/gtest.h>

#include "platform/render/QrCode.h"
#include "platform/render/Texture.h"

namespace sky {
namespace {

// The 7x7 finder pattern: dark ring, light ring, dark 3x3 core.
bool FinderAt(const std::string& m, int size, int x0, int y0) {
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      bool ring = x == 0 || y == 0 || x == 6 || y == 6;
      bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      bool dark = m[static_cast<std::size_t>((y0 + y) * size + x0 + x)] != 0;
      if (dark != (ring || core)) return false;
    }
  }
  return true;
}

TEST(QrCodeTest, LinksEncodeWithFinderPatternsInThreeCorners) {
  for (const char* link : {"https://example.org/skyloom", "https://example.org/skyloom/download?ref=pause&lang=en"}) {
    int size = 0;
    std::string modules;
    ASSERT_TRUE(QrCode::Encode(link, size, modules));
    EXPECT_EQ((size - 21) % 4, 0) << "a version's size is 21 + 4k";
    EXPECT_TRUE(FinderAt(modules, size, 0, 0));
    EXPECT_TRUE(FinderAt(modules, size, size - 7, 0));
    EXPECT_TRUE(FinderAt(modules, size, 0, size - 7));
    EXPECT_FALSE(FinderAt(modules, size, size - 7, size - 7));
  }
}

TEST(QrCodeTest, TextureHasQuietZoneAndTopLeftFinder) {
  auto texture = QrCode::MakeTexture("https://example.org/skyloom", "QR", 4);
  ASSERT_NE(texture, nullptr);
  int size = 0;
  std::string modules;
  ASSERT_TRUE(QrCode::Encode("https://example.org/skyloom", size, modules));
  EXPECT_EQ(texture->Width(), (size + 8) * 4);
  EXPECT_EQ(texture->Width(), texture->Height());
  const int side = texture->Width();
  // The quiet zone is white all round.
  for (int i = 0; i < side; ++i) {
    EXPECT_GT(texture->GetPixel(i, 1).x, 0.9f);
    EXPECT_GT(texture->GetPixel(1, i).x, 0.9f);
  }
  // The top-left finder's corner module is dark; rows go bottom-up in a texture.
  EXPECT_LT(texture->GetPixel(4 * 4 + 1, side - 4 * 4 - 2).x, 0.1f);
  EXPECT_LT(texture->GetPixel(side - 4 * 4 - 2, side - 4 * 4 - 2).x, 0.1f);  // top-right finder
}

}  // namespace
}  // namespace sky
