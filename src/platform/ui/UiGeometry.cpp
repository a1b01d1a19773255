#include "platform/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
Vec2 UvAt(const Rect& rect, const Rect& uv, Vec2 p) {
  Vec2 t{rect.width != 0.f ? (p.x - rect.x) / rect.width : 0.f,
         rect.height != 0.f ? (p.y - rect.y) / rect.height : 0.f};
  return {uv.x + t.x * uv.width, uv.y + t.y * uv.height};
}
}  // namespace

void UiGeometry::Quad(const Rect& r, const Rect& uv, std::vector<Point>& out) {
  Point a{{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}};
  Point b{{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}};
  Point c{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}};
  Point d{{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}};
  out.insert(out.end(), {a, b, c, a, c, d});
}

void UiGeometry::Filled(const Rect& r, const Rect& uv, Image::FillMethod method, int origin, float amount,
                        bool clockwise, std::vector<Point>& out) {
  float a = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
  if (a <= 0.f || r.width <= 0.f || r.height <= 0.f) return;
  if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
    Rect part = r;
    bool fromEnd = origin == 1;  // Right or Top
    if (method == Image::FillMethod::Horizontal) {
      part.width = r.width * a;
      if (fromEnd) part.x = r.xMax() - part.width;
    } else {
      part.height = r.height * a;
      if (fromEnd) part.y = r.yMax() - part.height;
    }
    Rect partUv{UvAt(r, uv, part.Min()).x, UvAt(r, uv, part.Min()).y, 0.f, 0.f};
    Vec2 uvMax = UvAt(r, uv, part.Max());
    partUv.width = uvMax.x - partUv.x;
    partUv.height = uvMax.y - partUv.y;
    Quad(part, partUv, out);
    return;
  }
  if (a >= 1.f) {
    Quad(r, uv, out);
    return;
  }
  // Radial: a fan from the centre, starting at the origin edge's middle and sweeping a x 360
  // degrees (clockwise turns from the origin towards decreasing angles, y up).
  const Vec2 c = r.Center();
  const Vec2 half = r.Size() * 0.5f;
  static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // Bottom, Right, Top, Left
  const float start = kStart[std::clamp(origin, 0, 3)] * Deg2Rad;
  const float sweep = a * 2.f * 3.14159265f;
  const float sign = clockwise ? -1.f : 1.f;
  auto edgePoint = [&](float angle) {
    Vec2 d{std::cos(angle), std::sin(angle)};
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  // Boundary points: the start, the corners inside the sweep in order, the end.
  Vec2 pts[6];
  int n = 0;
  pts[n++] = edgePoint(start);
  struct CornerAt {
    float along;
    Vec2 p;
  } corners[4];
  const Vec2 cornerPos[4] = {{r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}};
  for (int i = 0; i < 4; ++i) {
    float ang = std::atan2(cornerPos[i].y - c.y, cornerPos[i].x - c.x);
    float along = (ang - start) * sign;
    while (along < 0.f) along += 2.f * 3.14159265f;
    while (along >= 2.f * 3.14159265f) along -= 2.f * 3.14159265f;
    corners[i] = {along, cornerPos[i]};
  }
  std::sort(corners, corners + 4, [](const CornerAt& x, const CornerAt& y) { return x.along < y.along; });
  for (const CornerAt& k : corners)
    if (k.along < sweep) pts[n++] = k.p;
  pts[n++] = edgePoint(start + sign * sweep);
  for (int i = 0; i + 1 < n; ++i) {
    Point p0{c, UvAt(r, uv, c)};
    Point p1{pts[i], UvAt(r, uv, pts[i])};
    Point p2{pts[i + 1], UvAt(r, uv, pts[i + 1])};
    out.insert(out.end(), {p0, p1, p2});
  }
}

float UiGeometry::Area(const std::vector<Point>& t) {
  float area = 0.f;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec2 u = t[i + 1].pos - t[i].pos, v = t[i + 2].pos - t[i].pos;
    area += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return area;
}

}  // namespace sky
