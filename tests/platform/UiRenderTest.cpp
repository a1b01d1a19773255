/*
 * Draws small widget trees with a UiSystem into an offscreen framebuffer and checks the pixels
 * read back. SetUp makes a shared GL context current and creates the framebuffer; a test then
 * creates the system, adds it to the scene, builds widgets and calls Render, which runs one frame
 * and fills pixels. At and Inside turn a place in a widget into a colour to compare, which works
 * because the picture and the widget corners share one bottom-up pixel space. Two tests also save
 * their picture through the small PNG writer.
 */
#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "support/Env.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// A PNG with stored (uncompressed) deflate blocks: enough to look at a test picture.
void WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgbaTopDown) {
  // Returns the running CRC register without the final inversion, which the caller applies.
  auto crc = [](const std::uint8_t* p, std::size_t n, std::uint32_t c = 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < n; ++i) {
      c ^= p[i];
      // The mask 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the
      // polynomial is mixed in just when a 1 is shifted out, without a branch.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c;
  };
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    // Each PNG row starts with a filter byte, and 0 means the pixels follow unchanged. The raw
    // data is therefore h * (w * 4 + 1) bytes long.
    raw.push_back(0);
    raw.insert(raw.end(), rgbaTopDown.begin() + static_cast<std::ptrdiff_t>(y) * w * 4,
               rgbaTopDown.begin() + static_cast<std::ptrdiff_t>(y + 1) * w * 4);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  for (std::size_t pos = 0; pos < raw.size();) {
    // A stored block holds its length in 16 bits, so longer data is split: 70000 bytes become
    // blocks of 65535 and 4465.
    std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    // Just the last block carries the final flag; a decoder stops reading blocks there.
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.push_back(n & 0xFF);
    z.push_back((n >> 8) & 0xFF);
    // The length is followed by its one's complement, both low byte first. Decoders reject a block
    // where the two disagree.
    z.push_back(~n & 0xFF);
    z.push_back((~n >> 8) & 0xFF);
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
             raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  }
  // This Adler-32 checksum covers the uncompressed rows, not the block headers, and is appended
  // high byte first, unlike the block lengths above.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  std::uint32_t adler = (b << 16) | a;
  for (int s = 24; s >= 0; s -= 8) z.push_back((adler >> s) & 0xFF);
  // If the path can't be opened, the writes below do nothing and no error is reported, so a
  // missing picture does not fail a test.
  std::ofstream out(path, std::ios::binary);
  auto be32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.put(static_cast<char>((v >> s) & 0xFF));
  };
  // The length field counts the data alone, while the CRC covers the type and the data together.
  // That is why both are joined in td first. The type must have four characters.
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    be32(static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> td(type, type + 4);
    td.insert(td.end(), data.begin(), data.end());
    out.write(reinterpret_cast<const char*>(td.data()), static_cast<std::streamsize>(td.size()));
    be32(~crc(td.data(), td.size()));
  };
  out.write("\x89PNG\r\n\x1a\n", 8);
  std::vector<std::uint8_t> ihdr;
  for (std::uint32_t v : {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back((v >> s) & 0xFF);
  // Eight bits per channel, colour type 6 (RGBA), then the standard compression and filter methods
  // and no interlacing. This has to match the four bytes per pixel copied into raw.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", z);
  chunk("IEND", {});
}

// A hidden SDL window with a GL 3.3 core context, drawing into an offscreen framebuffer the
// size of the screen so the picture does not depend on the display.
class UiRender : public test::SceneFixture {
 protected:
  // A skip returns before the members are set, so context stays null and TearDown knows there is
  // nothing to delete. The shared context also stays null then, so the next test tries again.
  void SetUp() override {
#ifdef __linux__
    test::SetEnv("SDL_VIDEODRIVER", "x11", false);
#endif
    // One window and context for the whole run: destroying the last context unloads the GL
    // driver, and the leak checker then takes the driver's own allocations for ours.
    static SDL_Window* sharedWindow = nullptr;
    static SDL_GLContext sharedContext = nullptr;
    if (!sharedContext) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
      // SDL reads these attributes when the window and the context are created, so they have to be
      // set before both.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      // The window survives an earlier attempt that failed at the context, and is reused rather
      // than created twice.
      if (!sharedWindow)
        sharedWindow = SDL_CreateWindow("ui test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!sharedWindow) GTEST_SKIP() << "no window: " << SDL_GetError();
      sharedContext = SDL_GL_CreateContext(sharedWindow);
      if (!sharedContext) GTEST_SKIP() << "no GL 3.3 core context: " << SDL_GetError();
    }
    window = sharedWindow;
    context = sharedContext;
    SDL_GL_MakeCurrent(window, context);
    // The framebuffer takes the UI's screen size, not the 64 x 64 of the hidden window. Widget
    // corners can then be used directly as pixel positions.
    Vec2 size = PointerInput::ScreenSize();
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  }
  // The UI system is destroyed first, while the context is still current and the framebuffer still
  // exists.
  void TearDown() override {
    system.reset();
    if (context) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &fbo);
      glDeleteRenderbuffers(1, &color);
    }
  }

  // The size is added to the span between the anchors. Equal anchors make it the plain size;
  // anchors {0, 0} and {1, 1} with size {0, 0} fill the parent.
  RectTransform* Widget(const std::string& name, Object* parent, Vec2 aMin, Vec2 aMax, Vec2 size, Vec2 pos = {0, 0}) {
    auto* rt = scene->CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return rt;
  }
  Image* Paint(RectTransform* rt, Vec4 c) {
    auto* im = rt->GetObject()->AddComponent<Image>();
    im->color = c;
    return im;
  }
  // Frames the scene through the UI system, then reads the picture back (rows bottom-up).
  void Render() {
    // The framebuffer is bound again for each picture, and the black clear gives the colour that
    // tests expect where nothing was drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    scene->RunFrame(1.f / 60.f);
    // The buffer needs its full size before glReadPixels writes into it: four bytes per pixel and
    // no padding between rows, which At relies on for its offsets.
    pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  // Points outside the picture are clamped to its edge, so a wrong position yields an edge colour
  // rather than a read out of bounds. Alpha is dropped.
  std::array<int, 3> At(Vec2 p) const {
    int x = std::clamp(static_cast<int>(p.x), 0, width - 1), y = std::clamp(static_cast<int>(p.y), 0, height - 1);
    const std::uint8_t* q = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {q[0], q[1], q[2]};
  }
  // A point of a widget's rect given as fractions of it, in screen pixels.
  static Vec2 Inside(RectTransform* rt, float fx, float fy) {
    // Interpolates between the opposite corners 0 and 2, which fits rects that aren't turned. The
    // turned needle is therefore sampled at fixed coordinates instead.
    Vec3 c[4];
    rt->GetWorldCorners(c);
    return {c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy};
  }
  void SavePng(const std::string& path) const {
    std::vector<std::uint8_t> top(pixels.size());
    // GL rows run bottom-up and WritePng wants them top-down, so with a height of 720 output row 0
    // comes from row 719.
    for (int y = 0; y < height; ++y)
      std::copy_n(pixels.data() + static_cast<std::size_t>(height - 1 - y) * width * 4, width * 4,
                  top.data() + static_cast<std::size_t>(y) * width * 4);
    WritePng(path, width, height, top);
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint fbo = 0, color = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::unique_ptr<UiSystem> system;
};

// The tolerance of 8 steps out of 255 leaves room for rounding in colour conversion and blending.
void ExpectColour(std::array<int, 3> got, std::array<int, 3> want, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 8) << what << " channel " << i;
}

TEST_F(UiRender, PanelWithTextHalfFilledImageAndSlider) {
  system = std::make_unique<UiSystem>(true);
  scene->AddSystem(system.get());

  Object* canvasObject = scene->CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->referenceResolution = {width * 0.5f, height * 0.5f};  // canvas units are 2 pixels
  const Vec2 mid{0.5f, 0.5f};
  RectTransform* panel = Widget("Panel", canvasObject, mid, mid, {500, 300});
  Paint(panel, {0.1f, 0.2f, 0.6f, 1});
  Object* p = panel->GetObject();

  // Anchored along the panel's top edge, the label is the panel's width less 40, so 460 units
  // wide, and 80 units high.
  RectTransform* label = Widget("Label", p, {0, 1}, {1, 1}, {-40, 80}, {0, -60});
  auto* text = label->GetObject()->AddComponent<Text>();
  text->text = "Skyloom UI 42";
  text->fontSize = 40;
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {1, 1, 1, 1};

  RectTransform* bar = Widget("Bar", p, mid, mid, {400, 40}, {0, 0});
  Image* fill = Paint(bar, {1, 0, 0, 1});
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  // Half of a horizontal fill leaves the right side of the bar undrawn, so the panel's blue must
  // show there.
  fill->SetFillAmount(0.5f);

  RectTransform* sliderRt = Widget("Slider", p, mid, mid, {400, 30}, {0, -90});
  Paint(sliderRt, {0.5f, 0.5f, 0.5f, 1});
  RectTransform* fillArea = Widget("Fill Area", sliderRt->GetObject(), {0, 0}, {1, 1}, {0, 0});
  RectTransform* sliderFill = Widget("Fill", fillArea->GetObject(), {0, 0}, {1, 1}, {0, 0});
  Paint(sliderFill, {0, 0.8f, 0, 1});
  RectTransform* handleArea = Widget("Handle Area", sliderRt->GetObject(), {0, 0}, {1, 1}, {0, 0});
  // The handle is 16 units wide and 10 units taller than its area. At value 0.25 its centre is at
  // 100 of 400 units, so it covers about 92..108, clear of the samples taken at 0.1 and 0.6.
  RectTransform* handle = Widget("Handle", handleArea->GetObject(), {0, 0}, {0, 1}, {16, 10});
  Paint(handle, {1, 1, 1, 1});
  auto* slider = sliderRt->GetObject()->AddComponent<Slider>();
  slider->fillRect = sliderFill;
  slider->handleRect = handle;
  slider->SetValue(0.25f);

  Render();
  // The assertion stops the test here if there is no renderer, because the next line calls through
  // the pointer.
  ASSERT_NE(system->Renderer(), nullptr);
  ASSERT_TRUE(system->Renderer()->Ready());
  SavePng("/tmp/skyloom_ui_render.png");

  // These are the painted colours in 8 bits: 0.1, 0.2 and 0.6 times 255 round to 26, 51 and 153,
  // and 0.8 gives 204.
  const std::array<int, 3> black{0, 0, 0}, blue{26, 51, 153}, red{255, 0, 0}, grey{128, 128, 128}, green{0, 204, 0},
      white{255, 255, 255};
  ExpectColour(At({5, 5}), black, "outside the panel");
  ExpectColour(At(Inside(panel, 0.03f, 0.5f)), blue, "panel");
  ExpectColour(At(Inside(bar, 0.25f, 0.5f)), red, "filled half of the bar");
  ExpectColour(At(Inside(bar, 0.75f, 0.5f)), blue, "empty half of the bar");
  ExpectColour(At(Inside(sliderRt, 0.1f, 0.5f)), green, "slider fill");
  ExpectColour(At(Inside(sliderRt, 0.6f, 0.5f)), grey, "slider track");
  ExpectColour(At(Inside(sliderRt, 0.25f, 0.5f)), white, "slider handle");
  // The panel is 1000 x 600 pixels: the canvas scale reached the drawing.
  Vec3 c[4];
  panel->GetWorldCorners(c);
  EXPECT_NEAR(c[2].x - c[0].x, 500.f * canvas->ScaleFactor(), 0.5f);

  // Text: bright ink inside the label's rect, centred, and none outside it.
  Vec3 lc[4];
  label->GetWorldCorners(lc);
  int inkInside = 0, inkOutside = 0;
  float minX = 1e9f, maxX = -1e9f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* q = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      // All three channels must be bright. The blue, red, green and grey areas each fail on at
      // least one, which leaves the white text and the white slider handle.
      bool ink = q[0] > 200 && q[1] > 200 && q[2] > 200;
      if (!ink) continue;
      bool inLabel = x >= lc[0].x && x <= lc[2].x && y >= lc[0].y && y <= lc[2].y;
      if (inLabel) {
        ++inkInside;
        minX = std::min(minX, static_cast<float>(x));
        maxX = std::max(maxX, static_cast<float>(x));
      } else if (!(x >= Inside(handle, 0, 0).x - 1 && x <= Inside(handle, 1, 1).x + 1)) {
        // The handle is white too, so its columns, widened by one pixel on each side, are left
        // out. That test looks at x alone, so it exempts those columns at any height outside the
        // label.
        ++inkOutside;
      }
    }
  EXPECT_GT(inkInside, 2000);
  EXPECT_EQ(inkOutside, 0);
  // PreferredWidth is in canvas units and the ink is measured in pixels, so the scale factor is
  // applied before comparing.
  const float textWidth = text->PreferredWidth() * canvas->ScaleFactor();
  EXPECT_NEAR(maxX - minX, textWidth, textWidth * 0.06f);
  EXPECT_NEAR((minX + maxX) * 0.5f, (lc[0].x + lc[2].x) * 0.5f, 4.f);
  // One draw per run of one kind, however many widgets: the panel, the text's glyphs, then the
  // bar and the slider's flat parts together.
  EXPECT_EQ(system->Renderer()->LastDrawCalls(), 3);
}

TEST_F(UiRender, HiddenWidgetsAndTransparentColoursDrawNothing) {
  system = std::make_unique<UiSystem>(true);
  scene->AddSystem(system.get());
  Object* canvasObject = scene->CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  RectTransform* a = Widget("A", canvasObject, {0, 0}, {1, 1}, {0, 0});
  // White with zero alpha: if the alpha were ignored, the centre would come out white and the
  // first check would fail.
  Paint(a, {1, 1, 1, 0});
  RectTransform* b = Widget("B", canvasObject, {0, 0}, {1, 1}, {0, 0});
  Paint(b, {1, 1, 1, 1});
  b->GetObject()->SetActive(false);
  Render();
  ExpectColour(At({width * 0.5f, height * 0.5f}), {0, 0, 0}, "nothing drawn");
  // The second picture uses the same scene and system, so it also shows that reactivating a widget
  // brings it back on the next frame.
  b->GetObject()->SetActive(true);
  Render();
  ExpectColour(At({width * 0.5f, height * 0.5f}), {255, 255, 255}, "shown again");
}

TEST_F(UiRender, PicturesTurnedWidgetsAndTextAtSeveralScales) {
  system = std::make_unique<UiSystem>(true);
  scene->AddSystem(system.get());
  Object* canvasObject = scene->CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  // One canvas unit is one pixel here, so the positions below can be read as picture coordinates.
  canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
  const Vec2 zero{0, 0};

  // A 2 x 2 picture: red, green on the bottom row, blue, white on the top row; point-sampled.
  Texture quad("quad", 2, 2);
  // Point sampling keeps each quarter of the sprite a single pure colour; blending between texels
  // would disturb the samples.
  quad.filter = Texture::Filter::Point;
  quad.SetPixel(0, 0, {1, 0, 0, 1});
  quad.SetPixel(1, 0, {0, 1, 0, 1});
  quad.SetPixel(0, 1, {0, 0, 1, 1});
  quad.SetPixel(1, 1, {1, 1, 1, 1});
  RectTransform* sprite = Widget("Sprite", canvasObject, zero, zero, {200, 200}, {150, 150});
  sprite->GetObject()->AddComponent<Image>()->sprite = &quad;
  // The raw image shows only the picture's top-right texel, tinted half grey.
  RectTransform* raw = Widget("Raw", canvasObject, zero, zero, {100, 100}, {350, 150});
  auto* rawImage = raw->GetObject()->AddComponent<RawImage>();
  rawImage->texture = &quad;
  // The rect gives an origin and a size, so this selects the quarter from 0.5 to 1 on both axes,
  // which is the white texel. Multiplied by the 0.5 tint it gives 128.
  rawImage->uvRect = {0.5f, 0.5f, 0.5f, 0.5f};
  rawImage->color = {0.5f, 0.5f, 0.5f, 1};
  // Radial fill, a quarter from the top, clockwise: the upper-right quadrant.
  RectTransform* dial = Widget("Dial", canvasObject, zero, zero, {200, 200}, {600, 150});
  Image* dialImage = Paint(dial, {1, 1, 0, 1});
  dialImage->type = Image::Type::Filled;
  dialImage->fillMethod = Image::FillMethod::Radial360;
  dialImage->fillOrigin = static_cast<int>(Image::Origin360::Top);
  dialImage->SetFillAmount(0.25f);
  // A needle turned to 90 degrees about its pivot.
  RectTransform* pivot = Widget("Pivot", canvasObject, zero, zero, {0, 0}, {950, 150});
  RectTransform* needle = Widget("Needle", pivot->GetObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 10});
  // With its pivot at the left end, the needle would reach from x 950 to 1100. Turning the parent
  // by 90 degrees makes it reach from y 150 to 300 instead, which the samples at y 270 and x 1070
  // tell apart.
  needle->pivot = {0, 0.5f};
  Paint(needle, {0, 1, 1, 1});
  pivot->GetObject()->SetLocalRotation(Euler(0, 0, 90));
  // The same line of text at three canvas scales, on nested canvases' rects scaled by objects.
  const float scales[3] = {0.75f, 1.f, 2.f};
  std::vector<RectTransform*> lines;
  for (int i = 0; i < 3; ++i) {
    // The holders start at y 420, 510 and 600, and the scaled lines are 30, 40 and 80 pixels high,
    // so the bands do not overlap when they are scanned.
    RectTransform* holder = Widget("Line holder", canvasObject, zero, zero, {0, 0}, {40, 420.f + 90.f * i});
    holder->GetObject()->SetLocalScale({scales[i], scales[i], 1});
    RectTransform* line = Widget("Line", holder->GetObject(), zero, zero, {800, 40});
    line->pivot = zero;
    auto* t = line->GetObject()->AddComponent<Text>();
    t->text = "Deployed satellite on e=0.2500orbit @-12.5RPM";
    t->fontSize = 20;
    t->color = {1, 1, 1, 1};
    lines.push_back(line);
  }

  Render();
  SavePng("/tmp/skyloom_ui_pictures.png");
  ExpectColour(At(Inside(sprite, 0.25f, 0.25f)), {255, 0, 0}, "sprite bottom-left texel");
  ExpectColour(At(Inside(sprite, 0.75f, 0.25f)), {0, 255, 0}, "sprite bottom-right texel");
  ExpectColour(At(Inside(sprite, 0.25f, 0.75f)), {0, 0, 255}, "sprite top-left texel");
  ExpectColour(At(Inside(raw, 0.2f, 0.2f)), {128, 128, 128}, "raw image, its uv part, tinted");
  ExpectColour(At(Inside(dial, 0.75f, 0.75f)), {255, 255, 0}, "dial, filled quadrant");
  ExpectColour(At(Inside(dial, 0.25f, 0.75f)), {0, 0, 0}, "dial, upper left empty");
  ExpectColour(At(Inside(dial, 0.75f, 0.25f)), {0, 0, 0}, "dial, lower right empty");
  ExpectColour(At({950, 150 + 120}), {0, 255, 255}, "needle pointing up");
  ExpectColour(At({950 + 120, 150}), {0, 0, 0}, "nothing where the unturned needle would be");
  // The sprite and the raw image share their picture, so one draw holds both; then the flat dial
  // and needle, then the three lines' glyphs.
  EXPECT_EQ(system->Renderer()->LastDrawCalls(), 3);

  // Each text scale inks a band whose width follows its scale.
  std::vector<float> widths;
  for (RectTransform* line : lines) {
    Vec3 c[4];
    line->GetWorldCorners(c);
    float minX = 1e9f, maxX = -1e9f;
    // At scale 2 the rect runs from x 40 to 1640, so the scan over x also stops at the picture's
    // right edge.
    for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y)
      for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x) && x < width; ++x) {
        const std::uint8_t* q = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        // White text on black makes the red channel enough to detect ink.
        if (q[0] > 128) {
          minX = std::min(minX, static_cast<float>(x));
          maxX = std::max(maxX, static_cast<float>(x));
        }
      }
    widths.push_back(maxX - minX);
  }
  // Comparing ratios avoids depending on the font's real widths: going from scale 0.75 to 1 should
  // widen the ink by about 1.333.
  EXPECT_NEAR(widths[1] / widths[0], 1.f / 0.75f, 0.04f);
  EXPECT_NEAR(widths[2] / widths[1], 2.f, 0.04f);
}

}  // namespace
}  // namespace sky
