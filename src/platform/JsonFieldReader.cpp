#include "platform/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sky {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(const json& fields, std::string path, std::vector<PendingRef>& refs, Object* holder)
    : refs(refs), holder(holder) {
  if (!fields.is_object()) Fail(path, "must be an object, got " + Shown(fields));
  levels.push_back({&fields, std::move(path), 0, {}});
}

void JsonFieldReader::Fail(const std::string& path, const std::string& what) { throw Failed{path + ": " + what}; }

namespace {
// Compact JSON of a value, but only its first levels and first items: a value in an error message
// may be anything a file holds, nested as deep as it likes.
void ShowInto(const json& value, int depth, std::string& out) {
  if (out.size() > 64) return;
  if (!value.is_structured()) {
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
    return;
  }
  const bool list = value.is_array();
  out += list ? '[' : '{';
  if (depth >= 3 && !value.empty()) {
    out += "...";
  } else {
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= 64; ++it) {
      if (!first) out += ',';
      first = false;
      if (!list) out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace) + ":";
      ShowInto(*it, depth + 1, out);
    }
  }
  out += list ? ']' : '}';
}
}  // namespace

std::string JsonFieldReader::Shown(const json& value) {
  std::string s;
  ShowInto(value, 0, s);
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

const json* JsonFieldReader::Take(std::string_view name, std::string& path) {
  Level& top = levels.back();
  if (!top.node) return nullptr;
  if (top.node->is_array()) {
    path = top.path + "[" + std::to_string(top.next) + "]";
    if (top.next >= top.node->size()) return nullptr;
    return &(*top.node)[top.next++];
  }
  path = top.path + "." + std::string(name);
  top.seen.emplace_back(name);
  auto it = top.node->find(name);
  return it == top.node->end() ? nullptr : &*it;
}

double JsonFieldReader::Number(const json& j, const std::string& path) const {
  if (!j.is_number()) Fail(path, "must be a number, got " + Shown(j));
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) Fail(path, "out of range, got " + Shown(j));
  return v;
}

void JsonFieldReader::Visit(std::string_view n, bool& v) {
  std::string path;
  const json* j = Take(n, path);
  if (!j) return;
  if (!j->is_boolean()) Fail(path, "must be true or false, got " + Shown(*j));
  v = j->get<bool>();
}

void JsonFieldReader::Visit(std::string_view n, int& v) {
  std::string path;
  const json* j = Take(n, path);
  if (!j) return;
  const double d = Number(*j, path);
  if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    Fail(path, "must be a whole number, got " + Shown(*j));
  v = static_cast<int>(d);
}

void JsonFieldReader::Visit(std::string_view n, float& v) {
  std::string path;
  if (const json* j = Take(n, path)) v = static_cast<float>(Number(*j, path));
}

void JsonFieldReader::Visit(std::string_view n, double& v) {
  std::string path;
  if (const json* j = Take(n, path)) v = Number(*j, path);
}

void JsonFieldReader::Visit(std::string_view n, std::string& v) {
  std::string path;
  const json* j = Take(n, path);
  if (!j) return;
  if (!j->is_string()) Fail(path, "must be a string, got " + Shown(*j));
  v = j->get<std::string>();
}

template <int N>
void JsonFieldReader::Floats(std::string_view name, float* out) {
  std::string path;
  const json* j = Take(name, path);
  if (!j) return;
  if (!j->is_array() || j->size() != N) Fail(path, "must be a list of " + std::to_string(N) + " numbers, got " + Shown(*j));
  for (int i = 0; i < N; ++i) out[i] = static_cast<float>(Number((*j)[i], path + "[" + std::to_string(i) + "]"));
}

void JsonFieldReader::Visit(std::string_view n, Vec2& v) { Floats<2>(n, &v.x); }
void JsonFieldReader::Visit(std::string_view n, Vec3& v) { Floats<3>(n, &v.x); }
void JsonFieldReader::Visit(std::string_view n, Vec4& v) { Floats<4>(n, &v.x); }
void JsonFieldReader::Visit(std::string_view n, Quat& v) {
  float q[4] = {v.x, v.y, v.z, v.w};
  Floats<4>(n, q);
  v = Quat(q[3], q[0], q[1], q[2]);
}

void JsonFieldReader::Visit(std::string_view n, RefBase& ref, RefKind kind) {
  std::string path;
  const json* j = Take(n, path);
  if (!j) return;
  if (j->is_null()) {
    ref.SetRefHandle({});
    return;
  }
  if (!j->is_string()) Fail(path, "must be an object path, an asset name or null, got " + Shown(*j));
  refs.push_back({&ref, kind, j->get<std::string>(), holder, path});
}

void JsonFieldReader::BeginList(std::string_view n) {
  std::string path;
  const json* j = Take(n, path);
  if (j && !j->is_array()) Fail(path, "must be a list, got " + Shown(*j));
  levels.push_back({j, path, 0, {}});
}

std::size_t JsonFieldReader::ListLength(std::size_t current) {
  const Level& top = levels.back();
  return top.node ? top.node->size() : current;
}

void JsonFieldReader::EndList() { levels.pop_back(); }

void JsonFieldReader::BeginRecord(std::string_view n) {
  std::string path;
  const json* j = Take(n, path);
  if (j && !j->is_object()) Fail(path, "must be an object, got " + Shown(*j));
  levels.push_back({j, path, 0, {}});
}

void JsonFieldReader::EndRecord() {
  CheckUnknown(levels.back());
  levels.pop_back();
}

void JsonFieldReader::CheckUnknown(const Level& level) const {
  if (!level.node || !level.node->is_object()) return;
  for (const auto& [key, value] : level.node->items()) {
    if (key == "comment") continue;
    if (std::find(level.seen.begin(), level.seen.end(), key) == level.seen.end())
      Fail(level.path + "." + key, "unknown field");
  }
}

void JsonFieldReader::Finish() { CheckUnknown(levels.front()); }

}  // namespace sky
