#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Tracked.h"

namespace sky {

class Object;

// RGBA8 pixels, rows from the bottom up (row 0 is v = 0), so that uv (0, 0) is the bottom-left
// corner as OpenGL uploads it. Owned by the TextureLibrary (or by whoever made it); the renderer
// uploads it on first use and again whenever Version() moves on.
class Texture : public Tracked {
 public:
  enum class Filter { Bilinear, Point };
  enum class Wrap { Repeat, Clamp };

  Texture(std::string name, int width, int height);  // opaque white
  Object* OwnerObject() override { return nullptr; }
  std::string AssetName() const override { return name; }

  const std::string& Name() const { return name; }
  int Width() const { return width; }
  int Height() const { return height; }
  std::uint8_t* Pixels() {
    MakePixels();
    return pixels.data();
  }
  const std::uint8_t* Pixels() const {
    MakePixels();
    return pixels.data();
  }
  std::size_t ByteSize() const { return pixels.size(); }

  // The pixels are painted by `paint` when first read or written, not now: a run that never
  // draws (headless) never pays for them. They count as this version's content. Resize drops it.
  void DeferPixels(std::function<void(Texture&)> paint) { pendingPaint = std::move(paint); }
  bool PixelsPending() const { return static_cast<bool>(pendingPaint); }

  // Out-of-range coordinates are ignored (set) or clamped (get). Colours are 0..1.
  void SetPixel(int x, int y, Vec4 rgba);
  Vec4 GetPixel(int x, int y) const;
  // Size change keeps nothing: the pixels become opaque white.
  void Resize(int newWidth, int newHeight);
  // Call after writing Pixels() directly.
  void MarkChanged() { ++version; }
  std::uint32_t Version() const { return version; }

  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Repeat;
  bool mipmaps = true;

 private:
  std::string name;
  int width = 1;
  int height = 1;
  void MakePixels() const;

  std::vector<std::uint8_t> pixels;
  std::uint32_t version = 1;
  mutable std::function<void(Texture&)> pendingPaint;
};

}  // namespace sky
