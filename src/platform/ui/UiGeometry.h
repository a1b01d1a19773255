#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

namespace sky {

// Shapes of the widgets in their rect's local space, as triangles (three points each).
class UiGeometry {
 public:
  struct Point {
    Vec2 pos;
    Vec2 uv;
  };

  // The part of `rect` an image filled to `amount` shows; uv follows the position across `uv`.
  // Appends nothing for an amount of 0.
  static void Filled(const Rect& rect, const Rect& uv, Image::FillMethod method, int origin, float amount,
                     bool clockwise, std::vector<Point>& triangles);
  static void Quad(const Rect& rect, const Rect& uv, std::vector<Point>& triangles);
  // Area covered by triangles (tests, sanity checks).
  static float Area(const std::vector<Point>& triangles);

 private:
  UiGeometry() = delete;
};

}  // namespace sky
