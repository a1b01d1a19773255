#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Tracked.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/UiGeometry.h"

namespace sky {

class Scene;
class Object;
class Texture;
class Text;
class Image;
class RawImage;

// The overlay's triangles for one frame, in screen pixels (origin bottom-left), in drawing
// order, split into draws only where the picture texture changes. Glyphs come from the atlas
// and plain colour needs no texture, so text and flat panels join any draw.
class UiBatch {
 public:
  enum Mode : std::uint8_t { Flat = 0, Picture = 1, Glyphs = 2 };

  struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
    float mode;
  };
  struct Draw {
    Handle texture;  // empty: no picture in this draw
    int first = 0;   // vertex index
    int count = 0;
  };

  // Walks every overlay canvas of the scene; glyphs missing from the atlas are added to it.
  void Build(Scene& scene, GlyphAtlas& atlas);
  void Clear();

  const std::vector<Vertex>& Vertices() const { return vertices; }
  const std::vector<Draw>& Draws() const { return draws; }

 private:
  void Walk(Object& o, GlyphAtlas& atlas);
  void AddImage(Image& image);
  void AddRawImage(RawImage& image);
  void AddText(Text& text, GlyphAtlas& atlas);
  void Emit(const Mat4& m, const std::vector<UiGeometry::Point>& points, Vec4 color, Mode mode, Handle texture);
  void Push(Vec2 pos, Vec2 uv, const std::uint8_t rgba[4], Mode mode);
  void Target(Handle texture);

  std::vector<Vertex> vertices;
  std::vector<Draw> draws;
  std::vector<UiGeometry::Point> scratch;
};

}  // namespace sky
