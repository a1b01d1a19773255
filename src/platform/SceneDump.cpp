#include "platform/SceneDump.h"

#include <cstdint>
#include <exception>
#include <map>
#include <vector>

#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "platform/SceneAssets.h"
#include "platform/SceneBindings.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky {

namespace {
using nlohmann::json;

json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// Screen pixels (origin bottom-left) of a box in a widget's local units.
json ScreenBox(RectTransform& rt, Vec2 localMin, Vec2 localMax) {
  Mat4 m = rt.LocalToWorld();
  Vec4 a = m * Vec4(localMin, 0.f, 1.f), b = m * Vec4(localMax, 0.f, 1.f);
  return json::array({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
}

// Where a widget sits on the screen, and for a text the box its laid-out lines cover (none
// while it is empty) and its em in pixels, so tools can tell what a player sees from what a rect merely spans.
void AddScreenBoxes(const Object& o, json& out) {
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) return;
  sky::Rect r = rt->Rect();
  out["rect"] = ScreenBox(*rt, r.Min(), {r.xMax(), r.yMax()});
  auto* text = o.GetComponent<Text>();
  if (!text) return;
  const TextLayout& layout = text->Layout();
  // Lines its rect is too short for are dropped, not drawn: a text can be cut off without ink.
  const int hidden = layout.WrappedLineCount() - static_cast<int>(layout.Lines().size());
  if (hidden > 0 && !text->text.empty()) out["hiddenLines"] = hidden;
  if (layout.Lines().empty() || text->text.empty()) {
    out["ink"] = nullptr;
    return;
  }
  const float size = static_cast<float>(text->fontSize);
  // The em the player sees, in screen pixels: canvas scale and widget scales included.
  const Mat4 m = rt->LocalToWorld();
  out["em"] = glm::length(Vec2(m * Vec4(0.f, size, 0.f, 0.f)));
  Vec2 lo{1e30f}, hi{-1e30f};
  for (const TextLayout::Line& line : layout.Lines()) {
    if (line.count == 0) continue;
    const float x = layout.Glyphs()[static_cast<std::size_t>(line.first)].pen.x;
    lo = glm::min(lo, Vec2(x, line.baseline - 0.25f * size));
    hi = glm::max(hi, Vec2(x + line.width, line.baseline + 0.8f * size));
  }
  if (lo.x > hi.x) {
    out["ink"] = nullptr;
    return;
  }
  out["ink"] = ScreenBox(*rt, r.Min() + lo, r.Min() + hi);
}

// `o`'s name in a path, with its place among earlier siblings of the same name ("Beacon[2]").
std::string Step(const Object& o, const std::vector<std::unique_ptr<Object>>& siblings) {
  int before = 0;
  for (const auto& s : siblings) {
    if (s.get() == &o) break;
    before += s->name == o.name;
  }
  return before == 0 ? o.name : o.name + "[" + std::to_string(before) + "]";
}

// The path a scene file finds `target` by: from the root, unless siblings of one name make that
// path lead to another object (satellites of one template); then from the component's own object
// ("./Beacon") where the target lies below it, or else with the target's places among its
// namesakes ("Sun/Orbitee Beacon[3]/Beacon").
std::string PathFrom(const Object& target, const Object* holder) {
  std::string path = target.Path();
  const Scene* scene = target.GetScene();
  if (!scene || !holder) return path;
  const Object* found = scene->Find(path);
  if (!found) found = scene->FindTemplate(path);
  if (found == &target) return path;
  if (&target == holder) return ".";
  std::string below;
  for (const Object* o = &target; o; o = o->Parent()) {
    if (o == holder && holder->Find(below) == &target) return "./" + below;
    below = below.empty() ? o->name : o->name + "/" + below;
  }
  std::string indexed;
  for (const Object* o = &target; o; o = o->Parent()) {
    const auto& siblings = o->Parent() ? o->Parent()->Children() : o->IsTemplate() ? scene->Templates() : scene->Roots();
    indexed = indexed.empty() ? Step(*o, siblings) : Step(*o, siblings) + "/" + indexed;
  }
  return indexed;
}

// The generator calls of the named assets a dump refers to, in the order they were made.
using AssetCalls = std::map<std::uint64_t, json>;

// Builds nested JSON as fields, lists and records are visited.
class JsonVisitor final : public FieldVisitor {
 public:
  explicit JsonVisitor(AssetCalls* assets = nullptr, const Object* holder = nullptr) : assets(assets), holder(holder) {
    stack.push_back(json::object());
  }
  json Result() { return stack.front(); }

  void Visit(std::string_view n, bool& v) override { Put(n, v); }
  void Visit(std::string_view n, int& v) override { Put(n, v); }
  void Visit(std::string_view n, float& v) override { Put(n, v); }
  void Visit(std::string_view n, double& v) override { Put(n, v); }
  void Visit(std::string_view n, std::string& v) override { Put(n, v); }
  void Visit(std::string_view n, Vec2& v) override { Put(n, json::array({v.x, v.y})); }
  void Visit(std::string_view n, Vec3& v) override { Put(n, Vec(v)); }
  void Visit(std::string_view n, Vec4& v) override { Put(n, json::array({v.x, v.y, v.z, v.w})); }
  void Visit(std::string_view n, Quat& v) override { Put(n, json::array({v.x, v.y, v.z, v.w})); }
  void Visit(std::string_view n, RefBase& ref) override {
    Tracked* t = ref.Resolve();
    if (!t) return Put(n, nullptr);
    if (Object* o = t->OwnerObject()) return Put(n, PathFrom(*o, holder));
    std::string asset = t->AssetName();
    if (assets && !asset.empty())
      if (const json* call = SceneAssets::CallOf(*t)) assets->emplace(SceneAssets::Order(*t), *call);
    Put(n, asset.empty() ? json(nullptr) : json(asset));
  }
  void BeginList(std::string_view n) override { Open(n, json::array()); }
  void EndList() override { Close(); }
  void BeginRecord(std::string_view n) override { Open(n, json::object()); }
  void EndRecord() override { Close(); }

 private:
  void Put(std::string_view name, json value) {
    json& top = stack.back();
    if (top.is_array()) {
      top.push_back(std::move(value));
    } else {
      top[std::string(name)] = std::move(value);
    }
  }
  void Open(std::string_view name, json value) {
    names.emplace_back(name);
    stack.push_back(std::move(value));
  }
  void Close() {
    json done = std::move(stack.back());
    stack.pop_back();
    std::string name = std::move(names.back());
    names.pop_back();
    Put(name, std::move(done));
  }
  std::vector<json> stack;
  std::vector<std::string> names;
  AssetCalls* assets;
  const Object* holder;  // the object whose component is written
};

// With `assets` (a whole scene's dump), references that a path from the root would mistake are
// written from the holder; a subtree on its own keeps paths from the root, to compare with another.
json ObjectJson(const Object& o, AssetCalls* assets) {
  json components = json::array();
  for (const auto& c : o.Components()) {
    JsonVisitor v(assets, assets ? &o : nullptr);
    c->Fields(v);
    json entry = {{"type", std::string(c->TypeName())}, {"enabled", c->Enabled()}, {"fields", v.Result()}};
    if (const json* bindings = SceneBindings::Of(*c)) entry["bindings"] = *bindings;
    // What its creation steps made is in its fields: read back, they restore rather than make.
    if (c->AwakeDone()) entry["awake"] = true;
    if (c->StartDone()) entry["started"] = true;
    components.push_back(std::move(entry));
  }
  json children = json::array();
  for (const auto& child : o.Children()) children.push_back(ObjectJson(*child, assets));
  Quat r = o.Rotation(), local = o.LocalRotation();
  json out = {{"name", o.name},
              {"tag", o.tag},
              {"active", o.ActiveSelf()},
              {"position", Vec(o.Position())},
              {"localPosition", Vec(o.LocalPosition())},
              {"rotation", json::array({r.x, r.y, r.z, r.w})},
              {"localRotation", json::array({local.x, local.y, local.z, local.w})},
              {"scale", Vec(o.LocalScale())},
              {"components", components},
              {"children", children}};
  AddScreenBoxes(o, out);
  return out;
}
}  // namespace

json SceneDump::FieldsToJson(const std::function<void(FieldVisitor&)>& fields) {
  JsonVisitor v;
  fields(v);
  return v.Result();
}

json SceneDump::ObjectToJson(const Object& o) { return ObjectJson(o, nullptr); }

json SceneDump::ToJson(const Scene& scene) {
  AssetCalls calls;
  json objects = json::array();
  for (const auto& root : scene.Roots()) objects.push_back(ObjectJson(*root, &calls));
  json templates = json::array();
  for (const auto& root : scene.Templates()) templates.push_back(ObjectJson(*root, &calls));
  json assets = json::array();
  for (auto& [order, call] : calls) assets.push_back(std::move(call));
  return {{"assets", assets},
          {"frame", Time::FrameCount()},
          {"time", {{"game", Time::GameTime()}, {"real", Time::RealtimeSinceStartup()}}},
          {"templates", templates},
          {"timeScale", Time::TimeScale()},
          {"screen", json::array({Screen::Width(), Screen::Height()})},
          {"objects", objects}};
}

bool SceneDump::ToText(const Scene& scene, std::string& text, const std::string& label) {
  try {
    // Names and texts may hold bytes that are not UTF-8; they are written as U+FFFD instead of
    // failing the whole dump.
    text = ToJson(scene).dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    DevLog::Write(std::string("Scene dump not written to '") + label + "': " + e.what());
    return false;
  }
  return true;
}

bool SceneDump::WriteFile(const Scene& scene, const std::string& path) {
  std::string text;
  return ToText(scene, text, path) && Files::WriteText(path, text);
}

}  // namespace sky
