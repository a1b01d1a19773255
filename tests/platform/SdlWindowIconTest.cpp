#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/capture/PngCodec.h"
#include "support/RenderTestWindow.h"
#include "support/TempDir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// The window's icon comes from a PNG in the asset folder; a bad file leaves the default icon
// and says why in the developer log.
TEST(SdlWindowIconTest, SetsTheShippedIconAndRefusesBadFiles) {
  SKY_REQUIRE_GL_WINDOW(gw);
  const fs::path dir = test::UniqueTempDir("skyloom-icon");
  auto writePng = [&](const std::string& name, int w, int h) {
    RgbImage img;
    img.Resize(w, h);
    std::vector<std::uint8_t> png;
    EXPECT_TRUE(PngCodec::Encode(img, png));
    EXPECT_TRUE(Files::WriteBytes((dir / name).string(), png.data(), png.size()));
    return (dir / name).string();
  };
  const std::string notPng = (dir / "not.png").string();
  ASSERT_TRUE(Files::WriteText(notPng, "GIF89a, not a PNG at all"));
  const char* assets = std::getenv("SKYLOOM_ASSETS");
  ASSERT_NE(assets, nullptr) << "CTest sets the asset folder";

  struct Case {
    std::string path;
    bool ok;
    const char* logged;  // fragment of the developer-log line, when refused
  };
  const Case cases[] = {
      {Files::Join(assets, "icons/skyloom-64.png"), true, ""},
      {writePng("rgb.png", 32, 32), true, ""},  // no alpha channel: opaque
      {(dir / "missing.png").string(), false, "Cannot read"},
      {notPng, false, "is not a PNG"},
      {writePng("huge.png", 2048, 8), false, "at most 1024 a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DevLog::Clear();
    EXPECT_EQ(gw->window->SetIcon(c.path), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(DevLog::Contains(c.logged)) << (DevLog::Lines().empty() ? "" : DevLog::Lines().back());
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sky
