#include "scene/AdArtwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace sky {

namespace {

// Pixels addressed from the top-left, y down, over the texture's bottom-up rows.
struct Canvas {
  Texture& t;
  int w, h;
  std::uint8_t* P(int x, int y) {
    return t.Pixels() +
           (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  }
  void Blend(int x, int y, Vec3 c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || !(a > 0.f)) return;
    a = std::min(a, 1.f);
    std::uint8_t* p = P(x, y);
    for (int i = 0; i < 3; ++i) {
      float v = static_cast<float>(p[i]) / 255.f * (1.f - a) + c[i] * a;
      p[i] = static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
    }
    p[3] = 255;
  }
};

std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

void Sky(Canvas& c, Vec4 top, Vec4 bottom) {
  for (int y = 0; y < c.h; ++y) {
    float f = c.h > 1 ? static_cast<float>(y) / static_cast<float>(c.h - 1) : 0.f;
    Vec3 col = glm::mix(Vec3(top), Vec3(bottom), f);
    for (int x = 0; x < c.w; ++x) {
      std::uint8_t* p = c.P(x, y);
      p[0] = static_cast<std::uint8_t>(col.x * 255.f);
      p[1] = static_cast<std::uint8_t>(col.y * 255.f);
      p[2] = static_cast<std::uint8_t>(col.z * 255.f);
      p[3] = 255;
    }
  }
  // Sparse stars, the same for the same size.
  const int count = c.w * c.h / 900;
  for (int i = 0; i < count; ++i) {
    std::uint32_t r = Hash(static_cast<std::uint32_t>(i) * 2654435761U + 17U);
    int x = static_cast<int>(r % static_cast<std::uint32_t>(c.w));
    int y = static_cast<int>((r >> 12) % static_cast<std::uint32_t>(c.h));
    float b = 0.35f + 0.65f * static_cast<float>((r >> 24) & 0xff) / 255.f;
    c.Blend(x, y, Vec3(1.f), b);
    if ((r & 7) == 0) {
      c.Blend(x + 1, y, Vec3(1.f), b * 0.4f);
      c.Blend(x, y + 1, Vec3(1.f), b * 0.4f);
    }
  }
}

// An ellipse ring tilted a little, drawn on the near or the far half only.
void Ring(Canvas& c, Vec2 centre, float a, float b, float width, Vec3 col, bool nearHalf) {
  const int x0 = static_cast<int>(centre.x - a - width - 1), x1 = static_cast<int>(centre.x + a + width + 1);
  const int y0 = static_cast<int>(centre.y - b - width - 1), y1 = static_cast<int>(centre.y + b + width + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float dx = (static_cast<float>(x) - centre.x), dy = (static_cast<float>(y) - centre.y);
      if ((dy > 0.f) != nearHalf) continue;
      float k = std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));
      float dist = std::fabs(k - 1.f) * std::min(a, b) * 1.6f;
      c.Blend(x, y, col, std::clamp(width - dist, 0.f, 1.f) * 0.85f);
    }
  }
}

void Disc(Canvas& c, Vec2 centre, float r, Vec3 col, bool shaded) {
  const int x0 = static_cast<int>(centre.x - r - 1), x1 = static_cast<int>(centre.x + r + 1);
  const int y0 = static_cast<int>(centre.y - r - 1), y1 = static_cast<int>(centre.y + r + 1);
  const Vec3 light = glm::normalize(Vec3(-0.55f, -0.6f, 0.6f));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float dx = static_cast<float>(x) - centre.x, dy = static_cast<float>(y) - centre.y;
      float d = std::sqrt(dx * dx + dy * dy);
      float cover = std::clamp(r - d + 0.5f, 0.f, 1.f);
      if (cover <= 0.f) continue;
      Vec3 out = col;
      if (shaded) {
        float nz = std::sqrt(std::max(0.f, 1.f - (d / r) * (d / r)));
        Vec3 n(dx / r, dy / r, nz);
        float lambert = std::max(0.f, glm::dot(n, light));
        // Bands across the face make it read as a gas giant at any size.
        float band = 0.9f + 0.1f * std::sin(dy / r * 9.f);
        out = col * (0.18f + 0.9f * lambert) * band + Vec3(0.5f, 0.6f, 0.9f) * std::pow(1.f - nz, 3.f) * 0.5f;
      }
      c.Blend(x, y, out, cover);
    }
  }
}

void Planet(Canvas& c, Vec2 centre, float r, Vec4 planet, Vec4 accent) {
  // A soft glow, the far half of the ring, the planet, the near half and a satellite on it.
  Disc(c, centre, r * 1.25f, Vec3(planet) * 0.25f, false);
  const float a = r * 1.85f, b = r * 0.42f;
  Ring(c, centre, a, b, std::max(1.5f, r * 0.05f), Vec3(accent), false);
  Disc(c, centre, r, Vec3(planet), true);
  Ring(c, centre, a, b, std::max(1.5f, r * 0.05f), Vec3(accent), true);
  Disc(c, {centre.x + a * 0.72f, centre.y + b * 0.69f}, std::max(2.f, r * 0.09f), Vec3(1.f, 0.95f, 0.85f), false);
}

float Measure(const Font& font, const std::u32string& text, float size) {
  float width = 0.f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += font.Advance(text[i], size);
    if (i + 1 < text.size()) width += font.Kerning(text[i], text[i + 1], size);
  }
  return width;
}

// Draws one line of text with its baseline at y; `size` shrinks until it fits maxWidth.
// Returns the width drawn.
float Write(Canvas& c, FontStyle style, const std::string& utf8, float size, float x, float y, float maxWidth, Vec3 col,
            bool centred) {
  if (utf8.empty()) return 0.f;
  const Font& font = Font::ForStyle(style);
  std::u32string text;
  TextLayout::DecodeUtf8(utf8, text);
  float width = Measure(font, text, size);
  if (width > maxWidth && width > 0.f) {
    size *= maxWidth / width;
    width = maxWidth;
  }
  float pen = centred ? x - width * 0.5f : x;
  Font::Bitmap glyph;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (font.Rasterize(text[i], size, glyph)) {
      const int gx = static_cast<int>(std::lround(pen)) + glyph.xOffset;
      const int gy = static_cast<int>(std::lround(y)) + glyph.yOffset;
      for (int by = 0; by < glyph.height; ++by)
        for (int bx = 0; bx < glyph.width; ++bx)
          c.Blend(gx + bx, gy + by, col,
                  static_cast<float>(glyph.pixels[static_cast<std::size_t>(by * glyph.width + bx)]) / 255.f);
    }
    pen += font.Advance(text[i], size);
    if (i + 1 < text.size()) pen += font.Kerning(text[i], text[i + 1], size);
  }
  return width;
}

void Pill(Canvas& c, float x0, float y0, float x1, float y1, Vec3 col) {
  const float r = (y1 - y0) * 0.5f;
  for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y) {
    for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
      float px = std::clamp(static_cast<float>(x), x0 + r, x1 - r);
      float dx = static_cast<float>(x) - px, dy = static_cast<float>(y) - (y0 + r);
      c.Blend(x, y, col, std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f));
    }
  }
}

// A call-to-action button centred on (x, y) or starting at x; returns its width.
float Action(Canvas& c, const AdCatalogue::Entry& e, float size, float x, float y, bool centred, float maxWidth) {
  if (e.action.empty()) return 0.f;
  const Font& font = Font::ForStyle(FontStyle::Bold);
  std::u32string text;
  TextLayout::DecodeUtf8(e.action, text);
  const float textWidth = std::min(Measure(font, text, size), maxWidth - size * 1.6f);
  const float w = textWidth + size * 1.6f, h = size * 1.7f;
  const float left = centred ? x - w * 0.5f : x;
  Pill(c, left, y - h * 0.5f, left + w, y + h * 0.5f, Vec3(e.accent));
  Write(c, FontStyle::Bold, e.action, size, left + w * 0.5f, y + size * 0.36f, textWidth, Vec3(e.bottom) * 0.6f, true);
  return w;
}

void Frame(Canvas& c, Vec3 col, int thickness) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (x < thickness || y < thickness || x >= c.w - thickness || y >= c.h - thickness) c.Blend(x, y, col, 0.9f);
}

}  // namespace

std::unique_ptr<Texture> AdArtwork::Paint(const AdCatalogue::Entry& e, int width, int height, const std::string& name) {
  width = std::clamp(width, 16, 2048);
  height = std::clamp(height, 16, 2048);
  auto texture = std::make_unique<Texture>(name, width, height);
  texture->wrap = Texture::Wrap::Clamp;
  texture->mipmaps = true;  // shown smaller than painted on small screens
  Canvas c{*texture, width, height};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Sky(c, e.top, e.bottom);
  const Vec3 textColor(0.93f, 0.95f, 1.f);
  if (w > 3.f * h) {
    // Banner strip: planet at the left, title over the line, the action at the right.
    Planet(c, {h * 0.62f, h * 0.5f}, h * 0.3f, e.planet, e.accent);
    const float textLeft = h * 1.35f;
    const float actionSize = h * 0.2f;
    const float actionRoom = e.action.empty() ? 0.f : w * 0.26f;
    const float textRoom = w - textLeft - actionRoom - h * 0.3f;
    Write(c, FontStyle::Bold, e.title, h * 0.36f, textLeft, h * 0.47f, textRoom, Vec3(e.accent), false);
    Write(c, FontStyle::Normal, e.line, h * 0.2f, textLeft, h * 0.8f, textRoom, textColor, false);
    if (!e.action.empty()) Action(c, e, actionSize, w - actionRoom * 0.5f - h * 0.12f, h * 0.5f, true, actionRoom);
    Frame(c, Vec3(e.accent), std::max(2, height / 40));
  } else if (w >= h) {
    // Landscape: planet at the left half, the words at the right.
    Planet(c, {w * 0.24f, h * 0.52f}, h * 0.2f, e.planet, e.accent);
    const float cx = w * 0.72f;
    const float room = w * 0.48f;
    Write(c, FontStyle::Bold, e.title, h * 0.15f, cx, h * 0.36f, room, Vec3(e.accent), true);
    Write(c, FontStyle::Normal, e.line, h * 0.062f, cx, h * 0.5f, room, textColor, true);
    Action(c, e, h * 0.058f, cx, h * 0.68f, true, room);
    Frame(c, Vec3(e.accent), std::max(2, height / 90));
  } else {
    // Portrait: planet above, the words below.
    Planet(c, {w * 0.5f, h * 0.3f}, w * 0.24f, e.planet, e.accent);
    const float room = w * 0.88f;
    Write(c, FontStyle::Bold, e.title, w * 0.17f, w * 0.5f, h * 0.6f, room, Vec3(e.accent), true);
    Write(c, FontStyle::Normal, e.line, w * 0.062f, w * 0.5f, h * 0.69f, room, textColor, true);
    Action(c, e, w * 0.06f, w * 0.5f, h * 0.8f, true, room);
    Frame(c, Vec3(e.accent), std::max(2, width / 90));
  }
  texture->MarkChanged();
  return texture;
}

}  // namespace sky
