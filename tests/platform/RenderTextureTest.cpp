/*
 * Checks textures made in code and the library that hands them out by name. Sphere maps must join
 * at the seam, repeat byte for byte from the same arguments, and be painted when their pixels are
 * first touched. Library entries are kept by name, so adding a second texture under a used name
 * ends the first one, and pixel access outside the image must do no harm.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/DevLog.h"
#include "platform/Ref.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/TextureLibrary.h"

namespace sky {
namespace {

// Mean RGB distance between columns a and b; Vec3 drops alpha. Dividing by the height lets maps of
// different sizes share the same limits.
float ColumnDifference(const Texture& t, int a, int b) {
  float sum = 0.f;
  for (int y = 0; y < t.Height(); ++y) sum += glm::length(Vec3(t.GetPixel(a, y)) - Vec3(t.GetPixel(b, y)));
  return sum / static_cast<float>(t.Height());
}

TEST(RenderTextures, BuiltInSphereMapsAreSeamlessVariedAndRepeatable) {
  for (const char* name : {"Star", "Rocky Planet", "Gas Planet", "Icy Moon"}) {
    SCOPED_TRACE(name);
    Texture* t = TextureLibrary::Get(name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), name);
    EXPECT_EQ(t->Width(), 2 * t->Height());
    EXPECT_EQ(TextureLibrary::Get(name), t);  // made once
    // Across the seam (last column to first) the picture changes no more than between
    // neighbouring columns elsewhere.
    float seam = ColumnDifference(*t, t->Width() - 1, 0);
    // Two neighbours from the middle give the normal change per column. The fixed 0.02 added below
    // keeps a very smooth map, where this is close to zero, from failing on tiny seam differences.
    float inside = ColumnDifference(*t, t->Width() / 2, t->Width() / 2 + 1);
    EXPECT_LT(seam, inside * 3.f + 0.02f);
    // Not one flat colour.
    float spread = ColumnDifference(*t, 0, t->Width() / 3);
    EXPECT_GT(spread, 0.01f);
  }
  // The same height and last argument must give equal bytes; going from 9 to 10 must change them.
  auto a = ProceduralTextures::RockyPlanet(32, 9), b = ProceduralTextures::RockyPlanet(32, 9),
       c = ProceduralTextures::RockyPlanet(32, 10);
  EXPECT_EQ(std::vector<std::uint8_t>(a->Pixels(), a->Pixels() + a->ByteSize()),
            std::vector<std::uint8_t>(b->Pixels(), b->Pixels() + b->ByteSize()));
  EXPECT_NE(std::vector<std::uint8_t>(a->Pixels(), a->Pixels() + a->ByteSize()),
            std::vector<std::uint8_t>(c->Pixels(), c->Pixels() + c->ByteSize()));
}

// Sphere maps are painted on first use, so the first read, a write before any read and a resize
// must each see (or drop) the painting correctly.
TEST(RenderTextures, SphereMapsArePaintedOnFirstUse) {
  auto painted = ProceduralTextures::IcyMoon(16, 5);
  const std::vector<std::uint8_t> expected(painted->Pixels(), painted->Pixels() + painted->ByteSize());
  EXPECT_FALSE(painted->PixelsPending());

  auto lazy = ProceduralTextures::IcyMoon(16, 5);
  EXPECT_TRUE(lazy->PixelsPending());
  EXPECT_EQ(lazy->Width(), 32);
  EXPECT_EQ(lazy->Height(), 16);
  // Taken before the first read, to show that painting on demand doesn't count as a change of
  // content.
  const std::uint32_t version = lazy->Version();
  EXPECT_EQ(lazy->GetPixel(3, 4), painted->GetPixel(3, 4));
  EXPECT_FALSE(lazy->PixelsPending());
  EXPECT_EQ(lazy->Version(), version) << "the painting is the content the texture was made with";
  EXPECT_EQ(std::vector<std::uint8_t>(lazy->Pixels(), lazy->Pixels() + lazy->ByteSize()), expected);

  auto written = ProceduralTextures::IcyMoon(16, 5);
  // Here the write comes first, so the painting has to be done before the pixel is stored, or it
  // would cover the write.
  written->SetPixel(0, 0, Vec4(0.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(written->GetPixel(0, 0), Vec4(0.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(written->GetPixel(5, 5), painted->GetPixel(5, 5)) << "the rest is painted under the write";

  auto resized = ProceduralTextures::IcyMoon(16, 5);
  // Resizing before any read drops the painting still to come: the texture is plain white and
  // nothing is pending.
  resized->Resize(8, 8);
  EXPECT_FALSE(resized->PixelsPending());
  EXPECT_EQ(resized->GetPixel(2, 2), Vec4(1.f));
}

TEST(RenderTextures, CircleIsClearOutsideAndSolidInside) {
  Texture* t = TextureLibrary::Get("Circle");
  ASSERT_NE(t, nullptr);
  int s = t->Width();
  EXPECT_FLOAT_EQ(t->GetPixel(s / 2, s / 2).w, 1.f);
  EXPECT_FLOAT_EQ(t->GetPixel(0, 0).w, 0.f);
  EXPECT_FLOAT_EQ(t->GetPixel(s - 1, s - 1).w, 0.f);
}

TEST(RenderTextures, UnknownNamesAreLoggedAndReplacedTexturesLeaveEmptyRefs) {
  DevLog::Clear();
  EXPECT_EQ(TextureLibrary::Get("Plaid"), nullptr);
  EXPECT_TRUE(DevLog::Contains("Plaid"));
  // Held through a Ref because adding the second "Ad Picture" destroys this texture; a plain
  // pointer would dangle, while the Ref turns empty.
  Ref<Texture> old = TextureLibrary::Add(std::make_unique<Texture>("Ad Picture", 8, 4));
  ASSERT_TRUE(old);
  Texture* fresh = TextureLibrary::Add(std::make_unique<Texture>("Ad Picture", 16, 8));
  EXPECT_FALSE(old);
  EXPECT_EQ(TextureLibrary::Find("Ad Picture"), fresh);
  TextureLibrary::Remove("Ad Picture");
  EXPECT_EQ(TextureLibrary::Find("Ad Picture"), nullptr);
}

TEST(RenderTextures, PixelsStayInsideTheImage) {
  Texture t("t", 2, 2);
  t.SetPixel(5, 5, Vec4(0.f));  // ignored
  t.SetPixel(1, 0, Vec4(1.f, 0.f, 0.f, 0.5f));
  EXPECT_EQ(t.GetPixel(9, -3), t.GetPixel(1, 0));  // clamped to the nearest edge pixel
  // Eight bits can't hold 0.5 exactly: 127/255 and 128/255 are both about 0.002 off, within the
  // 1/255 allowed.
  EXPECT_NEAR(t.GetPixel(1, 0).w, 0.5f, 1.f / 255.f);
  std::uint32_t v = t.Version();
  // Zero and negative sizes are raised to 1, giving a 1 x 1 image, and the resize still raises the
  // version.
  t.Resize(0, -4);
  EXPECT_EQ(t.Width(), 1);
  EXPECT_EQ(t.Height(), 1);
  EXPECT_GT(t.Version(), v);
}

}  // namespace
}  // namespace sky
