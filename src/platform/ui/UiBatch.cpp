#include "platform/ui/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky {

namespace {
std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f) * 255.f));
}

Vec4 Shade(const Graphic& g) { return g.color * g.tint; }
}  // namespace

void UiBatch::Clear() {
  vertices.clear();
  draws.clear();
}

void UiBatch::Build(Scene& scene, GlyphAtlas& atlas) {
  Clear();
  static std::vector<Canvas*> canvases;  // reused storage
  Canvas::CollectRootCanvases(scene, canvases);
  for (Canvas* c : canvases) Walk(*c->GetObject(), atlas);
  if (!draws.empty() && draws.back().count == 0) draws.pop_back();
}

void UiBatch::Walk(Object& o, GlyphAtlas& atlas) {
  if (!o.ActiveInHierarchy()) return;
  for (const auto& c : o.Components()) {
    if (!c->Enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(c.get()))
      AddImage(*image);
    else if (auto* raw = dynamic_cast<RawImage*>(c.get()))
      AddRawImage(*raw);
    else if (auto* text = dynamic_cast<Text*>(c.get()))
      AddText(*text, atlas);
  }
  for (const auto& child : o.Children()) Walk(*child, atlas);
}

void UiBatch::Target(Handle texture) {
  if (draws.empty() || (draws.back().texture != texture && draws.back().texture != Handle{} && texture != Handle{})) {
    draws.push_back({texture, static_cast<int>(vertices.size()), 0});
  } else if (draws.back().texture == Handle{}) {
    draws.back().texture = texture;  // a draw without a picture takes the first one offered
  }
}

void UiBatch::Push(Vec2 pos, Vec2 uv, const std::uint8_t c[4], Mode mode) {
  vertices.push_back({pos.x, pos.y, uv.x, uv.y, c[0], c[1], c[2], c[3], static_cast<float>(mode)});
  ++draws.back().count;
}

void UiBatch::Emit(const Mat4& m, const std::vector<UiGeometry::Point>& points, Vec4 color, Mode mode, Handle texture) {
  if (points.empty() || !(color.w > 0.f)) return;
  Target(texture);
  const std::uint8_t rgba[4] = {Byte(color.x), Byte(color.y), Byte(color.z), Byte(color.w)};
  for (const auto& p : points) {
    Vec4 w = m * Vec4(p.pos, 0.f, 1.f);
    Push(Vec2(w), p.uv, rgba, mode);
  }
}

void UiBatch::AddImage(Image& image) {
  auto* rt = image.GetObject()->GetComponent<RectTransform>();
  if (!rt) return;
  sky::Rect r = rt->Rect();
  const Handle tex = image.sprite.Resolve() ? image.sprite.GetRefHandle() : Handle{};
  if (const Texture* t = image.sprite.Get(); image.preserveAspect && t && t->Height() > 0 && r.height > 0.f) {
    // Shrink to the picture's proportions, centred.
    float aspect = static_cast<float>(t->Width()) / t->Height();
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  scratch.clear();
  const sky::Rect uv{0, 0, 1, 1};
  if (image.type == Image::Type::Filled)
    UiGeometry::Filled(r, uv, image.fillMethod, image.fillOrigin, image.FillAmount(), image.fillClockwise, scratch);
  else
    UiGeometry::Quad(r, uv, scratch);
  Emit(rt->LocalToWorld(), scratch, Shade(image), tex != Handle{} ? Picture : Flat, tex);
}

void UiBatch::AddRawImage(RawImage& image) {
  auto* rt = image.GetObject()->GetComponent<RectTransform>();
  if (!rt) return;
  const Handle tex = image.texture.Resolve() ? image.texture.GetRefHandle() : Handle{};
  scratch.clear();
  UiGeometry::Quad(rt->Rect(), image.uvRect, scratch);
  Emit(rt->LocalToWorld(), scratch, Shade(image), tex != Handle{} ? Picture : Flat, tex);
}

void UiBatch::AddText(Text& text, GlyphAtlas& atlas) {
  auto* rt = text.GetObject()->GetComponent<RectTransform>();
  if (!rt || text.text.empty()) return;
  Vec4 color = Shade(text);
  if (!(color.w > 0.f)) return;
  const TextLayout& layout = text.Layout();
  const sky::Rect r = rt->Rect();
  const Mat4 m = rt->LocalToWorld();
  const Vec2 ax{m[0][0], m[0][1]}, ay{m[1][0], m[1][1]};
  const float scale = glm::length(ax);  // pixels per canvas unit along the text's baseline
  if (!(scale > 0.f)) return;
  const float pixelSize = static_cast<float>(text.fontSize) * scale;
  // Unrotated, uniformly scaled text snaps each glyph to whole pixels, so it stays crisp.
  const bool snap = std::abs(ax.y) < 1e-4f && std::abs(ay.x) < 1e-4f &&
                    std::abs(glm::length(ay) - scale) < 1e-3f * scale;
  const Font& font = Font::ForStyle(text.fontStyle);
  const std::uint8_t rgba[4] = {Byte(color.x), Byte(color.y), Byte(color.z), Byte(color.w)};
  Target(Handle{});
  for (const auto& g : layout.Glyphs()) {
    if (g.cp < 32 || g.cp == ' ' || g.cp == 0xA0) continue;
    const GlyphAtlas::Glyph* a = atlas.Get(font, g.cp, pixelSize);
    if (!a) continue;
    Vec2 local = r.Min() + g.pen;
    Vec2 corners[4];  // bottom-left, top-left, top-right, bottom-right, in screen pixels
    const float x0 = static_cast<float>(a->xOffset), x1 = x0 + a->width;
    const float yTop = static_cast<float>(-a->yOffset), yBottom = yTop - a->height;
    if (snap) {
      Vec4 w = m * Vec4(local, 0.f, 1.f);
      Vec2 o{std::round(w.x), std::round(w.y)};
      corners[0] = o + Vec2(x0, yBottom);
      corners[1] = o + Vec2(x0, yTop);
      corners[2] = o + Vec2(x1, yTop);
      corners[3] = o + Vec2(x1, yBottom);
    } else {
      const Vec2 offs[4] = {{x0, yBottom}, {x0, yTop}, {x1, yTop}, {x1, yBottom}};
      for (int i = 0; i < 4; ++i) corners[i] = Vec2(m * Vec4(local + offs[i] / scale, 0.f, 1.f));
    }
    const Vec2 uv0 = a->uv.Min(), uv1 = a->uv.Max();
    const Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) Push(corners[i], uvs[i], rgba, Glyphs);
  }
}

}  // namespace sky
