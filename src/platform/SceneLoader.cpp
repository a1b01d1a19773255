/*
 * Builds scene objects, templates, components and named assets from a JSON file. `Load` holds back
 * Awake and runs one `Loading`, which checks the keys, makes assets, then walks templates and
 * objects recursively through `Entry`, with `Expand` replacing generator calls by what they make.
 * References, shortcuts and bindings may name things further down the file, so they queue in
 * `Loading` and are settled once the tree stands, or partly before a builder runs. A fault is
 * thrown with its path in the file, and `Load` turns it into an error text and destroys the
 * objects added so far. Generators live in one table shared by all loads, so they must be
 * registered before a file that names them is loaded.
 */
#include "platform/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/JsonFieldReader.h"
#include "platform/KeyCode.h"
#include "platform/Scene.h"
#include "platform/SceneAssets.h"
#include "platform/SceneBindings.h"
#include "platform/SceneOperations.h"
#include "platform/Time.h"
#include "platform/audio/AudioClips.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Text.h"

namespace sky {

namespace {

using nlohmann::json;
using Failed = JsonFieldReader::Failed;

// 4 MiB (4 * 1,048,576 bytes), applied by `ReadFile` as it reads. JSON handed straight to `Load`
// does not pass this limit.
constexpr std::size_t kSceneFileMaxBytes = 4u << 20;
// Objects within objects, and values within values, a file may nest: the loader walks both by
// recursion, and a hostile file must not run the stack out.
constexpr int kMaxDepth = 64;

// Must not return: callers test a pointer, call this, and dereference the pointer on the next line
// with no else branch.
[[noreturn]] void Fail(const std::string& path, const std::string& what) { JsonFieldReader::Fail(path, what); }
std::string Shown(const json& j) { return JsonFieldReader::Shown(j); }
// With `Dot`, builds the place shown in an error: At("objects", 2) gives "objects[2]", and Dot of
// that with "name" gives "objects[2].name".
std::string At(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }
// An empty path means the top of the file, where the key stands alone without a leading dot.
std::string Dot(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// The two register functions fill one member and leave the other null, and that null is how
// `Assets` and `Expand` tell the kinds apart.
struct GeneratorEntry {
  SceneLoader::Generator value;       // makes the JSON that stands in the call's place
  SceneLoader::AssetGenerator asset;  // or makes a named asset
};
// A local static is built on first use, so generators can register from static initialisers in
// other source files whatever order those run in. `std::less<>` lets a lookup take a string_view
// without making a string.
std::map<std::string, GeneratorEntry, std::less<>>& Generators() {
  static std::map<std::string, GeneratorEntry, std::less<>> table;
  return table;
}

// Checks that an entry holds only the keys it may hold; "comment" is always allowed.
void OnlyKeys(const json& entry, const std::string& path, std::initializer_list<std::string_view> allowed) {
  // A misspelt key stops the load with its path instead of being quietly ignored.
  for (const auto& [key, value] : entry.items()) {
    if (key == "comment") continue;
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Fail(Dot(path, key), "unknown entry");
  }
}

// Points into `entry`, so the result lasts only while `entry` is left unchanged. A key written
// with the value null is present and gives a non-null pointer; callers check the type themselves.
const json* Member(const json& entry, std::string_view key) {
  auto it = entry.find(key);
  return it == entry.end() ? nullptr : &*it;
}

std::string String(const json& j, const std::string& path) {
  if (!j.is_string()) Fail(path, "must be a string, got " + Shown(j));
  return j.get<std::string>();
}

// Finds a hook of a component by the name its Fields() gives it.
class HookFinder final : public FieldVisitor {
 public:
  // Keeps a view of the name, so the string behind it must outlive the finder.
  explicit HookFinder(std::string_view name) : name(name) {}
  void Visit(std::string_view n, Hook<>& h) override {
    if (n == name) plain = &h;
  }
  void Visit(std::string_view n, Hook<float>& h) override {
    if (n == name) number = &h;
  }
  void Visit(std::string_view n, Hook<Vec2>& h) override {
    if (n == name) vector = &h;
  }
  // Records and lists are walked for their fields only; hooks sit at the top.
  std::string_view name;
  // Whichever of these three is set after the walk tells what the hook passes to its listeners:
  // nothing, a float or a Vec2. If they all stay null, the component has no such hook.
  Hook<>* plain = nullptr;
  Hook<float>* number = nullptr;
  Hook<Vec2>* vector = nullptr;
};

// The state of one load. It keeps references to the scene and options, and its queues hold raw
// pointers into components just made, so it is meant to be run once and dropped.
class Loading {
 public:
  Loading(Scene& scene, const SceneLoader::Options& options) : scene(scene), options(options) {}

  // The order matters: each step relies on what earlier ones made. References, keys and bindings
  // are finished after both lists, when a missing target can be called an error and no longer just
  // "not yet".
  void Run(const json& file) {
    if (!file.is_object()) Fail("(top)", "must be an object, got " + Shown(file));
    // "screen" is accepted because a dump writes it, but nothing here reads it.
    OnlyKeys(file, "", {"assets", "objects", "templates", "keys", "timeScale", "frame", "time", "screen"});
    // Read before objects are made, because `Components` looks in this queue whenever it adds a
    // Button.
    if (const json* k = Member(file, "keys")) ReadKeys(*k);
    // Assets first, as the objects refer to them by name.
    if (const json* a = Member(file, "assets")) Assets(*a);
    // Templates first: the scene's objects may be copies of them.
    if (const json* t = Member(file, "templates")) List(*t, "templates", nullptr, true);
    if (const json* o = Member(file, "objects")) List(*o, "objects", nullptr, false);
    if (const json* ts = Member(file, "timeScale")) {
      if (!ts->is_number() || ts->get<double>() < 0.0) Fail("timeScale", "must be a number of at least 0, got " + Shown(*ts));
      Time::SetTimeScale(ts->get<float>());
    }
    ResolveRefs(true);
    ApplyKeys(true);
    Bind();
    // Last, so a file at fault leaves the clocks alone; still before anything comes into being.
    Clocks(file);
  }

 private:
  // `source` is the component that owns the hook, and `path` is kept for the error text, since
  // binding happens long after the entry was walked.
  struct PendingBinding {
    Component* source;
    std::string hook;
    json calls;  // a copy: a generated object's JSON is gone by the time the file is bound
    std::string path;
  };

  // A dump's frame and clocks, set before anything comes into being: what counts time (routines,
  // the log's entries) goes on from where the dumped session was.
  static void Clocks(const json& file) {
    const json* frame = Member(file, "frame");
    const json* time = Member(file, "time");
    // A file with neither entry leaves the running clocks as they are.
    if (!frame && !time) return;
    // The frame is required as soon as a time is given, while a frame alone is enough: {"frame":
    // 120} restores frame 120 with both clocks at 0. Values such as -1 or 1.5 are refused.
    if (!frame || !frame->is_number_unsigned()) Fail("frame", "must be a whole number of at least 0" + (frame ? ", got " + Shown(*frame) : std::string(" beside the time")));
    double clocks[2] = {0.0, 0.0};
    if (time) {
      if (!time->is_object()) Fail("time", "must be an object, got " + Shown(*time));
      OnlyKeys(*time, "time", {"game", "real"});
      int i = 0;
      for (const char* key : {"game", "real"}) {
        const json* t = Member(*time, key);
        // JSON built in memory can hold NaN or infinity even though JSON text cannot. NaN would
        // slip past the `< 0.0` test, so finiteness is checked as well.
        if (!t || !t->is_number() || t->get<double>() < 0.0 || !std::isfinite(t->get<double>()))
          Fail(Dot("time", key), "must be seconds of at least 0" + (t ? ", got " + Shown(*t) : std::string()));
        clocks[i++] = t->get<double>();
      }
    }
    Time::Restore(frame->get<std::uint64_t>(), clocks[0], clocks[1]);
  }

  // [{"generate": "SatelliteIcon", "name": "Beacon Icon", ...}]: the calls that make named assets.
  void Assets(const json& list) {
    if (!list.is_array()) Fail("assets", "must be a list, got " + Shown(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = At("assets", i);
      if (!list[i].is_object()) Fail(path, "must be an object, got " + Shown(list[i]));
      const json* g = Member(list[i], "generate");
      if (!g) Fail(Dot(path, "generate"), "missing");
      const std::string name = String(*g, Dot(path, "generate"));
      auto it = Generators().find(name);
      // Rejects only a known generator of the wrong kind. An unknown name goes on to `Expand`,
      // which reports it.
      if (it != Generators().end() && !it->second.asset) Fail(Dot(path, "generate"), "\"" + name + "\" makes no asset");
      // The returned name is not needed here; the call is made for its effect, an asset that
      // references can later find by name.
      Expand(list[i], path);
    }
  }

  // A null `parent` puts the entries at the top level, as roots or as templates according to
  // `asTemplate`.
  void List(const json& list, const std::string& path, Object* parent, bool asTemplate) {
    if (!list.is_array()) Fail(path, "must be a list, got " + Shown(list));
    for (std::size_t i = 0; i < list.size(); ++i) Entry(list[i], At(path, i), parent, asTemplate);
  }

  // Makes one object from an entry of one of four shapes: a "build" runs code, a "generate" is
  // turned into another entry and walked again, an "instance" copies a template, and anything else
  // is a plain object. Children come back here through `List`.
  void Entry(const json& entry, const std::string& path, Object* parent, bool asTemplate) {
    if (!entry.is_object()) Fail(path, "must be an object, got " + Shown(entry));
    // Counts the level for as long as this call lasts, and the destructor counts it back on early
    // returns and exceptions too. The second walk of a generated entry also takes a level, so a
    // generator whose result is again a "generate" entry cannot recurse without end.
    struct Deeper {
      int& depth;
      explicit Deeper(int& d) : depth(++d) {}
      ~Deeper() { --depth; }
    } deeper(objectDepth);
    // The count is raised before this test, so 64 levels pass and the 65th fails.
    if (objectDepth > kMaxDepth) Fail(path, "objects nested deeper than " + std::to_string(kMaxDepth));
    if (const json* build = Member(entry, "build")) {
      OnlyKeys(entry, path, {"build"});
      const std::string name = String(*build, Dot(path, "build"));
      auto it = options.builders.find(name);
      if (it == options.builders.end()) Fail(Dot(path, "build"), "no part of the scene is built by the name \"" + name + "\"");
      if (asTemplate) Fail(Dot(path, "build"), "a template cannot hold a build");
      // Code sees the file's references and keys above it set, as it would had it built them itself.
      ResolveRefs(false);
      ApplyKeys(false);
      // A builder reports success with an empty string; other text becomes the error at this
      // entry.
      if (std::string missing = it->second(scene); !missing.empty()) Fail(Dot(path, "build"), missing);
      return;
    }
    if (Member(entry, "generate")) {
      // A generated object: what the generator makes, then the entry's own components, children,
      // activity and transform after it; the other keys are the generator's settings.
      json settings = json::object();
      // These keys are held back from the generator and applied to its result below. "name" is not
      // among them, so it goes to the generator as a setting, and a plain object that comes back
      // has to carry its own name.
      static constexpr std::string_view own[] = {"components", "children", "active", "comment",
                                                 "tag", "localPosition", "localRotation", "localEuler", "scale"};
      for (const auto& [key, value] : entry.items())
        if (std::find(std::begin(own), std::end(own), key) == std::end(own)) settings[key] = value;
      json made = Expand(settings, path);
      if (!made.is_object()) Fail(Dot(path, "generate"), "the generator made no object");
      for (const char* key : {"components", "children"}) {
        // The entry's items go behind the generator's: made components [A] and the entry's [B]
        // give [A, B].
        if (const json* extra = Member(entry, key)) {
          if (!extra->is_array()) Fail(Dot(path, key), "must be a list, got " + Shown(*extra));
          json& list = made[key];
          // Indexing a key the generator left out creates a null, which has to become a list
          // before items are added. If the generator made something other than a list here,
          // push_back throws a JSON exception, which `Load` reports.
          if (list.is_null()) list = json::array();
          for (const json& item : *extra) list.push_back(item);
        }
      }
      // Here the entry replaces the generator's value as a whole, unlike the two lists above.
      for (const char* key : {"active", "tag", "localPosition", "localRotation", "localEuler", "scale"})
        if (const json* own = Member(entry, key)) made[key] = *own;
      // The result is walked under the same path, so faults in generated content are reported at
      // the entry that asked for it.
      Entry(made, path, parent, asTemplate);
      return;
    }
    Object* o = nullptr;
    if (const json* instance = Member(entry, "instance")) {
      const std::string from = String(*instance, Dot(path, "instance"));
      // Searches templates, not live objects. Those that were in the scene before this load can be
      // found as well.
      Object* original = scene.FindTemplate(from);
      if (!original) Fail(Dot(path, "instance"), "no template \"" + from + "\" (templates come before it in the file)");
      if (asTemplate) Fail(Dot(path, "instance"), "a template cannot be a copy");
      o = scene.Instantiate(*original, parent);
      if (const json* n = Member(entry, "name")) o->name = String(*n, Dot(path, "name"));
      // "components" and "children" are missing from this list on purpose of the format: a copy
      // takes both from its template. "position" and "rotation" are allowed but not read, as
      // `Transform` uses the local values.
      OnlyKeys(entry, path, {"instance", "name", "tag", "active", "localPosition", "localRotation", "localEuler", "scale",
                             "position", "rotation"});
    } else {
      // The world position and rotation, the rect, ink, em and hidden lines are results that a
      // dump writes out. They are accepted so that a dump loads again, but the object is placed by
      // its local values.
      OnlyKeys(entry, path,
               {"name", "tag", "active", "localPosition", "localRotation", "localEuler", "scale", "components",
                "children", "position", "rotation", "rect", "ink", "em", "hiddenLines"});
      const json* n = Member(entry, "name");
      if (!n) Fail(Dot(path, "name"), "missing");
      std::string name = String(*n, Dot(path, "name"));
      // Only the top of a template is made as one. Objects below it are ordinary children, which
      // belong to the template through their parent.
      if (asTemplate && !parent) {
        o = scene.CreateTemplate(std::move(name));
      } else {
        o = scene.CreateObject(std::move(name), parent);
      }
    }
    Transform(*o, entry, path);
    if (const json* components = Member(entry, "components")) Components(*o, *components, Dot(path, "components"));
    // `asTemplate` is passed down, so the bans on builds and copies hold at any depth inside a
    // template.
    if (const json* children = Member(entry, "children")) List(*children, Dot(path, "children"), o, asTemplate);
    // Last, so that children of an object that starts hidden are made before it hides.
    // A generated flag: whether the object is there to show depends on what a generator finds.
    if (const json* a = Member(entry, "active")) {
      const json active = Expand(*a, Dot(path, "active"));
      if (!active.is_boolean()) Fail(Dot(path, "active"), "must be true or false, got " + Shown(active));
      o->SetActive(active.get<bool>());
    }
  }

  // Errors name the element at fault, such as "scale[1]" when the second of three is not a number.
  static Vec3 Floats3(const json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 3) Fail(path, "must be a list of 3 numbers, got " + Shown(j));
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
      if (!j[i].is_number()) Fail(At(path, i), "must be a number, got " + Shown(j[i]));
      v[i] = j[i].get<float>();
    }
    return v;
  }

  // Keys that are absent leave the object's value alone, so a copy keeps what its template had.
  void Transform(Object& o, const json& entry, const std::string& path) {
    if (const json* tag = Member(entry, "tag")) o.tag = String(*tag, Dot(path, "tag"));
    if (const json* p = Member(entry, "localPosition")) o.SetLocalPosition(Floats3(*p, Dot(path, "localPosition")));
    if (const json* r = Member(entry, "localRotation")) {
      const std::string rp = Dot(path, "localRotation");
      if (!r->is_array() || r->size() != 4) Fail(rp, "must be a list of 4 numbers (x, y, z, w), got " + Shown(*r));
      float q[4];
      for (int i = 0; i < 4; ++i) {
        if (!(*r)[i].is_number()) Fail(At(rp, i), "must be a number, got " + Shown((*r)[i]));
        q[i] = (*r)[i].get<float>();
      }
      // The file lists x, y, z, w while the constructor takes w first: [0, 0, 0, 1] becomes
      // Quat(1, 0, 0, 0), no rotation.
      o.SetLocalRotation(Quat(q[3], q[0], q[1], q[2]));
    }
    if (const json* e = Member(entry, "localEuler")) {
      if (Member(entry, "localRotation")) Fail(Dot(path, "localEuler"), "give localEuler or localRotation, not both");
      o.SetLocalRotation(Euler(Floats3(*e, Dot(path, "localEuler"))));
    }
    if (const json* s = Member(entry, "scale")) o.SetLocalScale(Floats3(*s, Dot(path, "scale")));
  }

  // Adds the components in the file's order and fills their fields at once. References are queued
  // in `refs` and hooks in `bindings`, as their targets may not exist yet.
  void Components(Object& o, const json& list, const std::string& path) {
    if (!list.is_array()) Fail(path, "must be a list, got " + Shown(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      const std::string cp = At(path, i);
      if (!c.is_object()) Fail(cp, "must be an object, got " + Shown(c));
      OnlyKeys(c, cp, {"type", "enabled", "fields", "bindings", "awake", "started"});
      const json* type = Member(c, "type");
      if (!type) Fail(Dot(cp, "type"), "missing");
      const std::string typeName = String(*type, Dot(cp, "type"));
      Component* component = o.AddComponent(typeName);
      if (!component) Fail(Dot(cp, "type"), "unknown component type \"" + typeName + "\"");
      // A button's key goes on right behind it, where code that makes a button with its key puts it.
      if (typeName == "Button") GiveShortcut(o);
      if (const json* e = Member(c, "enabled")) {
        // Expanded first, so a generator may decide whether the component is on.
        const json enabled = Expand(*e, Dot(cp, "enabled"));
        if (!enabled.is_boolean()) Fail(Dot(cp, "enabled"), "must be true or false, got " + Shown(enabled));
        component->SetEnabled(enabled.get<bool>());
      }
      // A dump's: the fields hold what the creation steps made, which then restore instead.
      bool life[2] = {false, false};
      // Slot 0 is "awake" and slot 1 is "started". A flag written as false counts the same as one
      // left out.
      for (int k = 0; k < 2; ++k) {
        const char* key = k == 0 ? "awake" : "started";
        if (const json* j = Member(c, key)) {
          if (!j->is_boolean()) Fail(Dot(cp, key), "must be true or false, got " + Shown(*j));
          life[k] = j->get<bool>();
        }
      }
      if (life[0] || life[1]) {
        if (o.IsTemplate()) Fail(Dot(cp, life[1] ? "started" : "awake"), "a template's components never come into being");
        component->MarkRestored(life[0], life[1]);
      }
      if (const json* fields = Member(c, "fields")) {
        if (!fields->is_object()) Fail(Dot(cp, "fields"), "must be an object, got " + Shown(*fields));
        // Generator calls are replaced before the reader sees the fields, so it meets plain values
        // and asset names only. It gets `o` as the holder, the object from which "." and "./"
        // references start.
        json expanded = Expand(*fields, Dot(cp, "fields"));
        JsonFieldReader reader(expanded, Dot(cp, "fields"), refs, &o);
        component->Fields(reader);
        reader.Finish();
      }
      if (const json* b = Member(c, "bindings")) {
        // One component may bind several hooks, and each waits in the queue as an entry of its
        // own.
        if (!b->is_object()) Fail(Dot(cp, "bindings"), "must be an object of hooks, got " + Shown(*b));
        for (const auto& [hook, calls] : b->items())
          bindings.push_back({component, hook, calls, Dot(Dot(cp, "bindings"), hook)});
      }
    }
  }

  // A {"generate": name, ...} value anywhere in the fields becomes what its generator makes.
  json Expand(const json& value, const std::string& path, int depth = 0) {
    // Guards the recursion over values; the count starts at 0 for each value passed in from
    // outside, apart from the depth of objects.
    if (depth > kMaxDepth) Fail(path, "values nested deeper than " + std::to_string(kMaxDepth));
    if (value.is_array()) {
      json out = json::array();
      for (std::size_t i = 0; i < value.size(); ++i) out.push_back(Expand(value[i], At(path, i), depth + 1));
      return out;
    }
    if (!value.is_object()) return value;
    if (const json* g = Member(value, "generate")) {
      const std::string name = String(*g, Dot(path, "generate"));
      auto it = Generators().find(name);
      if (it == Generators().end()) Fail(Dot(path, "generate"), "no generator \"" + name + "\"");
      // Settings may be generated themselves: {"generate": "Text", "text": {"generate": "Setting", ...}}.
      json settings = json::object();
      // Inner calls run first, so a generator receives finished settings. The "generate" key
      // itself is kept unexpanded, which leaves `settings` a complete call that can be recorded
      // and made again.
      for (const auto& [key, item] : value.items())
        settings[key] = key == "generate" ? item : Expand(item, Dot(path, key), depth + 1);
      json out;
      std::string error;
      // An asset call is replaced by the asset's name, which a reference field then looks up like
      // a name written by hand.
      if (it->second.asset) return MakeAsset(it->second.asset, settings, path);
      // Generators say which of their settings is at fault: "color: missing".
      if (!it->second.value(settings, out, error)) throw Failed{Dot(path, error)};
      // Returned as made: calls inside a generator's result are not expanded at this point.
      return out;
    }
    json out = json::object();
    for (const auto& [key, item] : value.items()) out[key] = Expand(item, Dot(path, key), depth + 1);
    return out;
  }

  // The asset's name, made once per call: the same call again (a second copy of the file, a dump
  // loaded in the same run) finds the picture it painted.
  static json MakeAsset(const SceneLoader::AssetGenerator& generate, const json& call, const std::string& path) {
    const json* name = Member(call, "name");
    // A match needs both the name and an equal call, so the same name with another colour is
    // painted anew. Without a name in string form there is nothing to look up, and the generator
    // decides.
    if (name && name->is_string())
      if (Tracked* made = SceneAssets::Made(name->get<std::string>(), call)) return made->AssetName();
    std::string error;
    Tracked* asset = generate(call, error);
    if (!error.empty()) throw Failed{Dot(path, error)};
    // No asset and no error means there is nothing to show: the value becomes null and nothing is
    // recorded.
    if (!asset) return nullptr;
    // The recorded call holds settings that are already expanded, so a dump repeats the values
    // used and not the generators that chose them.
    SceneAssets::Record(*asset, call);
    return asset->AssetName();
  }

  // A path whose steps may name one of several siblings of one name by its place among them,
  // "Orbitee Beacon[2]" for the third (as a dump writes them where a plain path would mistake it).
  static Object* Placed(const std::vector<std::unique_ptr<Object>>& top, std::string_view path) {
    // Goes down one level per step, starting from the list given. An empty path gives nullptr, as
    // does a step without a match.
    const std::vector<std::unique_ptr<Object>>* level = &top;
    Object* at = nullptr;
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      std::string_view step = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      std::size_t place = 0;
      std::string_view name = step;
      bool found = false;
      // The literal name is tried first, so an object really called "Beacon[2]" is found by that
      // name and not taken for the third "Beacon".
      for (const auto& o : *level) found = found || o->name == step;
      if (!found && step.size() > 3 && step.back() == ']') {
        const std::size_t open = step.rfind('[');
        std::size_t n = 0;
        // For "Beacon[2]" the bracket is at 6 and the length is 9, so one character from position
        // 7 is taken: "2".
        const std::string_view digits = open == std::string_view::npos ? std::string_view{} : step.substr(open + 1, step.size() - open - 2);
        // At most six digits are accepted, so a number that gets used is at most 999999 and cannot
        // overflow.
        bool whole = !digits.empty() && digits.size() < 7;
        for (char ch : digits) {
          whole = whole && ch >= '0' && ch <= '9';
          n = n * 10 + static_cast<std::size_t>(ch - '0');
        }
        if (whole) {
          name = step.substr(0, open);
          place = n;
        }
      }
      at = nullptr;
      for (const auto& o : *level) {
        if (o->name != name) continue;
        // Counts down over namesakes: with place 2 the first two are passed over and the third is
        // taken. Without a number, place is 0 and the first match wins.
        if (place-- == 0) {
          at = o.get();
          break;
        }
      }
      if (!at) return nullptr;
      level = &at->Children();
    }
    return at;
  }

  // nullptr when the target is not there (yet); throws when it is there but of the wrong kind
  // and `final` says no more objects are to come.
  Tracked* Target(const JsonFieldReader::PendingRef& r, bool final) {
    // Looks for an object first and an asset second, and for a plain path before one with places.
    // Live objects come before templates, so a path that fits both means the live one.
    const std::string& p = r.target;
    Object* o = nullptr;
    if (p == ".") {
      o = r.holder;
    } else if (p.rfind("./", 0) == 0) {
      // A miss below the holder ends the search here; paths starting with "./" are not tried as
      // asset names.
      o = r.holder ? r.holder->Find(p.substr(2)) : nullptr;
      if (!o && r.holder) o = Placed(r.holder->Children(), p.substr(2));
      if (!o && final) Fail(r.path, "nothing at \"" + p + "\" below this object");
      if (!o) return nullptr;
    } else {
      o = scene.Find(p);
      if (!o) o = scene.FindTemplate(p);
      if (!o) o = Placed(scene.Roots(), p);
      if (!o) o = Placed(scene.Templates(), p);
    }
    if (o) {
      // A reference to an object takes the object itself. For a component, the first in the list
      // that fits is taken. If neither fits, the search goes on to assets, so an object and a
      // texture may share a name and the kind decides.
      if (r.kind.accepts(o)) return o;
      for (const auto& c : o->Components())
        if (r.kind.accepts(c.get())) return c.get();
    }
    // Assets by name: textures, then clips.
    if (Texture* t = TextureLibrary::Find(p); t && r.kind.accepts(t)) return t;
    for (std::string_view builtIn : {"White", "Circle", "Particle", "Star", "Rocky Planet", "Gas Planet", "Icy Moon"}) {
      if (p != builtIn) continue;
      if (Texture* t = TextureLibrary::Get(p); t && r.kind.accepts(t)) return t;
    }
    // Checked against the list of names first, so `Get` is not called for a name that is no clip.
    const std::vector<std::string> clips = AudioClips::SynthesizedNames();
    if (std::find(clips.begin(), clips.end(), p) != clips.end()) {
      Ref<AudioClip> clip = AudioClips::Get(p);
      if (clip && r.kind.accepts(clip.Get())) return clip.Get();
    }
    // Also reached when the object exists but lacks the right component: before the end of the
    // file that component may still be added, so the reference waits.
    if (!final) return nullptr;
    if (o) Fail(r.path, "\"" + p + "\" has nothing of the kind this reference holds");
    Fail(r.path, "no object or asset \"" + p + "\"");
  }

  // Sets the references whose targets exist; at the end of the file every one must.
  void ResolveRefs(bool final) {
    // Unresolved references are collected in file order for the next pass. In the final pass
    // `Target` throws where it would otherwise return nullptr, so the queue ends up empty.
    std::vector<JsonFieldReader::PendingRef> waiting;
    for (const JsonFieldReader::PendingRef& r : refs) {
      if (Tracked* t = Target(r, final)) {
        // Writes straight into the component's field through the pointer kept by the reader.
        r.ref->SetRefHandle(t->GetHandle());
      } else {
        waiting.push_back(r);
      }
    }
    refs = std::move(waiting);
  }

  // The file can write a number, a flag or a text, but no vector. An operation that wants a vector
  // can therefore be bound only to a hook that gives one.
  static OperationArgument Argument(const json& a, const std::string& path) {
    OperationArgument arg;
    if (a.is_number()) {
      arg.kind = OperationArgument::Kind::Number;
      arg.number = a.get<double>();
    } else if (a.is_boolean()) {
      arg.kind = OperationArgument::Kind::Flag;
      arg.flag = a.get<bool>();
    } else if (a.is_string()) {
      arg.kind = OperationArgument::Kind::Text;
      arg.text = a.get<std::string>();
    } else {
      Fail(path, "must be a number, true or false, or a string, got " + Shown(a));
    }
    return arg;
  }

  void Bind() {
    for (const PendingBinding& b : bindings) {
      HookFinder finder(b.hook);
      // Walks the component's fields again, this time to get pointers to its hooks by name instead
      // of setting values.
      b.source->Fields(finder);
      if (!finder.plain && !finder.number && !finder.vector)
        Fail(b.path, "no hook \"" + b.hook + "\" on " + std::string(b.source->TypeName()));
      if (!b.calls.is_array()) Fail(b.path, "must be a list of calls, got " + Shown(b.calls));
      for (std::size_t i = 0; i < b.calls.size(); ++i) BindOne(finder, *b.source->GetObject(), b.calls[i], At(b.path, i));
      // Recorded once its calls have all been bound, in the form the file gave them, for a later
      // dump.
      SceneBindings::Record(*b.source, b.hook, b.calls);
    }
    bindings.clear();
  }

  void BindOne(const HookFinder& hook, Object& holder, const json& call, const std::string& path) {
    if (!call.is_object()) Fail(path, "must be an object, got " + Shown(call));
    OnlyKeys(call, path, {"target", "type", "operation", "argument"});
    auto need = [&](const char* key) -> std::string {
      const json* j = Member(call, key);
      if (!j) Fail(Dot(path, key), "missing");
      return String(*j, Dot(path, key));
    };
    const std::string targetPath = need("target"), type = need("type"), operation = need("operation");
    // "." and "./..." start at the object that holds the hook, as references do.
    Object* target = targetPath == "."                 ? &holder
                     : targetPath.rfind("./", 0) == 0 ? holder.Find(targetPath.substr(2))
                                                       : scene.Find(targetPath);
    if (!target) Fail(Dot(path, "target"), "no object \"" + targetPath + "\"");
    Component* component = nullptr;
    // The loop does not stop at a match: if the object has two components of this type, the last
    // in its list is bound.
    for (const auto& c : target->Components())
      if (c->TypeName() == type) component = c.get();
    if (!component) Fail(Dot(path, "type"), "\"" + targetPath + "\" has no " + type);
    const SceneOperations::Operation* op = SceneOperations::Find(type, operation);
    if (!op) Fail(Dot(path, "operation"), "no operation \"" + operation + "\" of " + type);
    using Kind = OperationArgument::Kind;
    std::optional<OperationArgument> written;
    if (const json* a = Member(call, "argument")) written = Argument(*a, Dot(path, "argument"));
    const Kind wants = op->wants;
    // An operation that wants text also accepts a written number or flag, and `kind` in the
    // argument tells it which member was filled. Other operations need an exact match.
    if (written && wants != Kind::Text && written->kind != wants)
      Fail(Dot(path, "argument"), "does not fit " + type + "." + operation);
    if (written && wants == Kind::None) Fail(Dot(path, "argument"), type + "." + operation + " takes no argument");
    // True when the value the hook passes on is itself what the operation wants, so the file may
    // leave the argument out.
    const bool hookGives = (wants == Kind::Number && hook.number) || (wants == Kind::Vector && hook.vector);
    if (!written && wants != Kind::None && !hookGives)
      Fail(path, type + "." + operation + " needs an argument that this hook does not give");
    // The listener keeps a reference and not a pointer, because the target may be destroyed while
    // the hook lives on; the call is then skipped.
    Ref<Component> ref = component;
    SceneOperations::Call fn = op->call;
    // A written argument wins over the hook's own value: a number hook with "argument": 5 passes 5
    // whatever it reports. Operations without an argument take this branch too.
    if (written || wants == Kind::None) {
      OperationArgument arg = written.value_or(OperationArgument{});
      auto listener = [ref, fn, arg] {
        if (Component* c = ref.Get()) fn(*c, arg);
      };
      if (hook.plain) hook.plain->Add(listener);
      if (hook.number) hook.number->Add([listener](float) { listener(); });
      if (hook.vector) hook.vector->Add([listener](Vec2) { listener(); });
    } else if (hook.number) {
      hook.number->Add([ref, fn](float v) {
        OperationArgument arg;
        arg.kind = OperationArgument::Kind::Number;
        arg.number = v;
        if (Component* c = ref.Get()) fn(*c, arg);
      });
    } else {
      // The check of `hookGives` above leaves one case for this branch: a vector hook with an
      // operation that wants a vector.
      hook.vector->Add([ref, fn](Vec2 v) {
        OperationArgument arg;
        arg.kind = OperationArgument::Kind::Vector;
        arg.vector = v;
        if (Component* c = ref.Get()) fn(*c, arg);
      });
    }
  }

  // {"group": [{"button", "key", "alternate", "pad", "caption"}]}: a key or pad button twice in one
  // group (the controls that can answer at the same time) is a fault. Checked before the objects
  // are made; each entry is applied once its button exists.
  void ReadKeys(const json& groups) {
    if (!groups.is_object()) Fail("keys", "must be an object of groups, got " + Shown(groups));
    for (const auto& [group, entries] : groups.items()) {
      const std::string gp = Dot("keys", group);
      if (group == "comment") continue;
      if (!entries.is_array()) Fail(gp, "must be a list, got " + Shown(entries));
      // Made afresh for each group, so two groups may use the same key.
      std::map<std::string, std::string> taken;  // key or pad name -> where it was bound first
      for (std::size_t i = 0; i < entries.size(); ++i) ReadKey(entries[i], At(gp, i), taken);
    }
  }

  // One line of "keys" on its way to a button. The shortcut goes on as soon as the Button
  // component exists, the caption later, because the button's text is usually a child that is made
  // afterwards.
  struct PendingKey {
    std::string path;
    std::string button;
    json fields;  // of the button's ButtonShortcut
    // The first key read for this entry, as written in the file: "key", or "alternate" when there
    // is no "key". It is shown in the caption.
    std::string keyName;
    std::optional<std::string> caption;
    bool given = false;  // the shortcut is on; the caption waits for the button's text
    bool shiftWith = false;
  };

  // Builds the path from the root down by putting each parent's name in front, the same form in
  // which "button" is written.
  static std::string PathOf(const Object& o) {
    std::string path = o.name;
    for (const Object* p = o.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
  }

  void SetShortcut(Object& button, PendingKey& k) {
    // A button has one shortcut: the entry sets the one it has, or gives it one.
    Component* shortcut = nullptr;
    for (const auto& c : button.Components())
      if (c->TypeName() == "ButtonShortcut") shortcut = c.get();
    if (!shortcut) shortcut = button.AddComponent("ButtonShortcut");
    if (!shortcut) Fail(k.path, "this program has no ButtonShortcut component");
    // The shortcut is set through its own field list, so the names put in `fields` by `ReadKey`
    // must match the names the component gives its fields.
    JsonFieldReader reader(k.fields, k.path, refs);
    shortcut->Fields(reader);
    // Keeps `ApplyKeys` from setting the same shortcut a second time.
    k.given = true;
  }

  void GiveShortcut(Object& button) {
    // Templates are left out, since keys name buttons in the live scene.
    if (keys.empty() || button.IsTemplate()) return;
    const std::string path = PathOf(button);
    // The loop goes on after a match, so several entries for one button all reach its single
    // shortcut. An entry already given is skipped, so with two buttons on one path the first made
    // gets it.
    for (PendingKey& k : keys)
      if (!k.given && k.button == path) SetShortcut(button, k);
  }

  void ReadKey(const json& e, const std::string& path, std::map<std::string, std::string>& taken) {
    if (!e.is_object()) Fail(path, "must be an object, got " + Shown(e));
    OnlyKeys(e, path, {"button", "key", "alternate", "shift", "pad", "caption"});
    const json* b = Member(e, "button");
    if (!b) Fail(Dot(path, "button"), "missing");
    PendingKey k{path, String(*b, Dot(path, "button")), json::object(), {}, {}};
    // With or without Shift held, one key serves two buttons (Tab and Shift+Tab); a key that
    // takes either clashes with both.
    std::string shift;
    if (const json* sh = Member(e, "shift")) {
      shift = String(*sh, Dot(path, "shift"));
      if (shift != "with" && shift != "without") Fail(Dot(path, "shift"), "must be \"with\" or \"without\", got " + Shown(*sh));
      // "with" is stored as 2 and "without" as 1. Without this entry the field is not set and the
      // component keeps its own value.
      k.fields["shift"] = shift == "with" ? 2 : 1;
    }
    // Books a key or pad button in `taken`, or fails if it clashes. For a key N there are three
    // marks: "key:N" for either state of Shift, "key:shift+N" and "key:N alone". Booking "alone"
    // and then "shift+" passes, as neither finds the other; a third entry for N without "shift"
    // checks all three marks and fails.
    auto claim = [&](const std::string& what, const std::string& where) {
      auto clash = [&](const std::string& other) {
        auto it = taken.find(other);
        if (it != taken.end())
          Fail(where, "\"" + what.substr(what.find(':') + 1) + "\" is bound twice in this group (also " + it->second + ")");
      };
      // The prefixes keep a key and a pad button of the same name apart. Shift plays no part for
      // pad buttons.
      const bool isKey = what.rfind("key:", 0) == 0;
      const std::string with = isKey ? "shift+" + what.substr(4) : "", without = isKey ? what.substr(4) + " alone" : "";
      if (!isKey) {
        clash(what);
        taken.emplace(what, where);
      } else if (shift.empty()) {
        for (const std::string& w : {what, "key:" + with, "key:" + without}) clash(w);
        taken.emplace(what, where);
      } else {
        const std::string mine = "key:" + (shift == "with" ? with : without);
        // A key bound to one Shift state clashes with the same state and with a binding that
        // ignores Shift, but not with the opposite state.
        clash(mine);
        clash(what);
        taken.emplace(mine, where);
      }
    };
    // Both slots book into the same table, so an alternate equal to the entry's own key is
    // reported as bound twice.
    for (const char* slot : {"key", "alternate"}) {
      const json* j = Member(e, slot);
      if (!j) continue;
      const std::string name = String(*j, Dot(path, slot));
      const KeyCode code = KeyCodeFromName(name);
      if (code == KeyCode::None) Fail(Dot(path, slot), "unknown key \"" + name + "\"");
      // Booked under the name that belongs to the code, not the spelling in the file, so two
      // spellings of one key still clash.
      claim("key:" + std::string(KeyName(code)), Dot(path, slot));
      k.fields[std::string(slot) == "key" ? "key" : "alternateKey"] = static_cast<int>(code);
      if (k.keyName.empty()) k.keyName = name;
    }
    if (const json* p = Member(e, "pad")) {
      const std::string name = String(*p, Dot(path, "pad"));
      const GamepadButton pad = GamepadButtonFromName(name);
      // `Count` is what the lookup gives for a name it does not know.
      if (pad == GamepadButton::Count) Fail(Dot(path, "pad"), "unknown controller button \"" + name + "\"");
      claim("pad:" + name, Dot(path, "pad"));
      k.fields["useGamepad"] = true;
      k.fields["gamepadButton"] = static_cast<int>(pad);
    }
    if (const json* c = Member(e, "caption")) k.caption = String(*c, Dot(path, "caption"));
    if (shift == "with" && !k.keyName.empty()) k.shiftWith = true;
    keys.push_back(std::move(k));
  }

  // Finishes the entries whose button exists. A missing button waits when `final` is false and is
  // a fault when it is true. An entry handled here leaves the queue, caption included.
  void ApplyKeys(bool final) {
    std::vector<PendingKey> waiting;
    for (PendingKey& k : keys) {
      Object* button = scene.Find(k.button);
      if (!button && !final) {
        waiting.push_back(std::move(k));
        continue;
      }
      if (!button) Fail(Dot(k.path, "button"), "no object \"" + k.button + "\"");
      // Buttons made from the file mostly have theirs by now through `GiveShortcut`; this covers
      // the ones that code built or that came from a template.
      if (!k.given) SetShortcut(*button, k);
      if (k.caption) {
        Text* text = button->GetComponentInChildren<Text>(true);
        if (!text) Fail(Dot(k.path, "caption"), "\"" + k.button + "\" has no caption text");
        // With the key Tab, "shift": "with" and the caption "Next", the text becomes "[Shift+Tab]
        // Next". An entry with only a pad button shows just "Next".
        text->text = k.keyName.empty()
                         ? *k.caption
                         : "[" + std::string(k.shiftWith ? "Shift+" : "") + SceneLoader::KeyCaption(k.keyName) + "]  " + *k.caption;
      }
    }
    keys = std::move(waiting);
  }

  Scene& scene;
  const SceneLoader::Options& options;
  // References read but not yet set; each points at a field of a component in the scene.
  std::vector<JsonFieldReader::PendingRef> refs;
  std::vector<PendingBinding> bindings;
  std::vector<PendingKey> keys;
  // Raised and lowered by `Deeper` in `Entry`, so it is back at 0 between top-level entries.
  int objectDepth = 0;
};

}  // namespace

void SceneLoader::RegisterGenerator(std::string_view name, Generator generator) {
  // Registering a name again replaces the earlier entry, even one of the other kind.
  Generators().insert_or_assign(std::string(name), GeneratorEntry{std::move(generator), nullptr});
}

void SceneLoader::RegisterAssetGenerator(std::string_view name, AssetGenerator generator) {
  Generators().insert_or_assign(std::string(name), GeneratorEntry{nullptr, std::move(generator)});
}

// Keys with a customary short label get it from the switch; the rest show their name in capitals.
std::string SceneLoader::KeyCaption(std::string_view keyName) {
  const KeyCode code = KeyCodeFromName(keyName);
  switch (code) {
    case KeyCode::Space: return "Space";
    case KeyCode::Return: return "Enter";
    case KeyCode::Escape: return "Esc";
    case KeyCode::Tab: return "Tab";
    case KeyCode::Equals: return "+";
    case KeyCode::Minus: return "-";
    case KeyCode::PageUp: return "PgUp";
    case KeyCode::PageDown: return "PgDn";
    default: break;
  }
  std::string name(KeyName(code));
  // The cast to unsigned char is needed because `toupper` is undefined for negative values, which
  // a plain char may hold.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

// Returns true with `error` untouched, or false with the reason in `error` and the file's objects
// destroyed.
bool SceneLoader::Load(Scene& scene, const json& file, const Options& options, std::string& error) {
  // New roots and templates are appended, so everything from these positions on was added during
  // this load.
  const std::size_t rootsBefore = scene.Roots().size(), templatesBefore = scene.Templates().size();
  {
    // The inner block sets when the hold ends. On success it ends on return, when fields,
    // references and bindings are in place; on failure it ends after the cleanup, so the destroyed
    // components get no Awake from it.
    Scene::AwakeHold hold(scene);
    try {
      Loading(scene, options).Run(file);
      return true;
    } catch (const Failed& f) {
      error = f.message;
    } catch (const json::exception& e) {
      error = std::string("(file): ") + e.what();
    }
    // Nothing half made stays behind: what the file made goes before it ever comes into being.
    std::vector<Object*> made;
    // Pointers are gathered before anything is destroyed, because destroying a root changes the
    // list being indexed.
    for (std::size_t i = rootsBefore; i < scene.Roots().size(); ++i) made.push_back(scene.Roots()[i].get());
    for (std::size_t i = templatesBefore; i < scene.Templates().size(); ++i) made.push_back(scene.Templates()[i].get());
    for (Object* o : made) scene.DestroyImmediate(o);
  }
  return false;
}

bool SceneLoader::ReadFile(const std::string& path, json& out, std::string& error) {
  std::string text;
  // On failure `error` has been handed to the reader to fill, and `out` is left as it was.
  if (!AssetReader::ReadNow(path, kSceneFileMaxBytes, text, error)) return false;
  try {
    out = json::parse(text);
  } catch (const json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 14: ..." without its number.
    if (std::size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    error = what;
    return false;
  }
  return true;
}

bool SceneLoader::LoadFile(Scene& scene, const std::string& path, const Options& options, std::string& error) {
  json file;
  // A file that cannot be read or parsed is turned away before the scene is touched.
  if (!ReadFile(path, file, error)) return false;
  return Load(scene, file, options, error);
}

}  // namespace sky
