#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/KeyCode.h"
#include "platform/Object.h"
#include "platform/SceneDump.h"
#include "platform/SceneLoader.h"
#include "platform/SceneOperations.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {

// At namespace scope, as a game component would be, so the registries see it.
class LoaderProbe : public Component {
  SKY_COMPONENT(LoaderProbe)
 public:
  struct Inner {
    float a = 0.f;
    void Fields(FieldVisitor& v) { v("a", a); }
  };
  int count = 1;
  float speed = 2.f;
  bool on = false;
  std::string label;
  Vec3 offset{0.f};
  Ref<Object> other;
  Ref<LoaderProbe> peer;
  Ref<Texture> picture;
  std::vector<Ref<Object>> list;
  std::vector<float> values;
  Inner inner;
  Hook<> Fired;
  Hook<float> Moved;

  std::vector<std::string> calls;
  int countAtAwake = -1;
  bool peerAtAwake = false;
  bool restoringAtAwake = false, restoringAtStart = false;

  void Fields(FieldVisitor& v) override {
    v("count", count);
    v("speed", speed);
    v("on", on);
    v("label", label);
    v("offset", offset);
    v("other", other);
    v("peer", peer);
    v("picture", picture);
    v("list", list);
    v("values", values);
    v("inner", inner);
    v("Fired", Fired);
    v("Moved", Moved);
  }
  void Awake() override {
    countAtAwake = count;
    peerAtAwake = static_cast<bool>(peer);
    restoringAtAwake = Restoring();
  }
  void Start() override { restoringAtStart = Restoring(); }
  void Ping() { calls.push_back("Ping"); }
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
};

SKY_OPERATIONS(LoaderProbe) {
  ops.Add("Ping", &LoaderProbe::Ping);
  ops.Add("Scale", &LoaderProbe::Scale);
}

namespace {

using nlohmann::json;

class SceneLoaderTest : public test::SceneFixture {
 protected:
  bool Load(const std::string& text, std::string& error) {
    return SceneLoader::Load(*scene, json::parse(text), {}, error);
  }
  LoaderProbe* ProbeAt(const std::string& path) {
    Object* o = scene->Find(path);
    return o ? o->GetComponent<LoaderProbe>() : nullptr;
  }
};

const char* const kWhole = R"({
  "templates": [{"name": "Seed", "components": [{"type": "LoaderProbe", "fields": {"label": "seed"}}],
                 "children": [{"name": "Core"}]}],
  "objects": [
    {"name": "A", "localPosition": [1, 2, 3],
     "components": [{"type": "LoaderProbe",
                     "fields": {"count": 7, "peer": "B", "other": "B/Child", "list": ["A", "Seed/Core"],
                                "values": [1, 2.5], "inner": {"a": 4}, "offset": [0, 1, 0]},
                     "bindings": {"Fired": [{"target": "B", "type": "LoaderProbe", "operation": "Ping"},
                                            {"target": "B", "type": "LoaderProbe", "operation": "Scale", "argument": 3}],
                                  "Moved": [{"target": "B", "type": "LoaderProbe", "operation": "Scale"}]}}]},
    {"name": "B", "tag": "Beta", "children": [{"name": "Child", "localEuler": [0, 90, 0], "active": false}],
     "components": [{"type": "LoaderProbe", "enabled": false}]},
    {"instance": "Seed", "name": "Copy", "localPosition": [5, 0, 0]}
  ]})";

TEST_F(SceneLoaderTest, BuildsObjectsFieldsForwardReferencesCopiesAndBindings) {
  std::string error;
  ASSERT_TRUE(Load(kWhole, error)) << error;
  LoaderProbe* a = ProbeAt("A");
  LoaderProbe* b = ProbeAt("B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->count, 7);
  EXPECT_EQ(a->countAtAwake, 7) << "fields are in place before the creation step";
  EXPECT_TRUE(a->peerAtAwake) << "a reference to a later object is set before the creation step";
  EXPECT_EQ(a->peer.Get(), b);
  EXPECT_EQ(a->other.Get(), scene->Find("B/Child"));
  ASSERT_EQ(a->list.size(), 2u);
  EXPECT_EQ(a->list[0].Get(), scene->Find("A"));
  EXPECT_EQ(a->list[1].Get(), scene->FindTemplate("Seed/Core"));
  EXPECT_EQ(a->values, (std::vector<float>{1.f, 2.5f}));
  EXPECT_EQ(a->inner.a, 4.f);
  EXPECT_EQ(a->speed, 2.f) << "what the file leaves out keeps its default";
  EXPECT_EQ(scene->Find("A")->LocalPosition(), Vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(scene->Find("B")->tag, "Beta");
  EXPECT_FALSE(b->Enabled());
  EXPECT_FALSE(scene->Find("B/Child")->ActiveSelf());
  EXPECT_LT(Angle(scene->Find("B/Child")->LocalRotation(), Euler(0.f, 90.f, 0.f)), 1e-3f);

  Object* copy = scene->Find("Copy");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetComponent<LoaderProbe>(), nullptr);
  EXPECT_EQ(copy->GetComponent<LoaderProbe>()->label, "seed");
  EXPECT_NE(copy->Find("Core"), nullptr);
  EXPECT_EQ(copy->LocalPosition().x, 5.f);

  a->Fired.Invoke();
  a->Moved.Invoke(0.5f);
  EXPECT_EQ(b->calls, (std::vector<std::string>{"Ping", "Scale 3.000000", "Scale 0.500000"}));
}

// Each kind of fault gives one message naming where it is, and the scene keeps nothing of the file.
TEST_F(SceneLoaderTest, EachFaultNamesItsPathAndLeavesNothingBehind) {
  const std::string probe = R"({"name": "A", "components": [{"type": "LoaderProbe", "fields": )";
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"[]", "(top): must be an object, got []"},
      {R"({"objects": [{"name": "A"}], "object": []})", "object: unknown entry"},
      {R"({"objects": [{"tag": "x"}]})", "objects[0].name: missing"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "localPosition": [1, 2]}]}]})",
       "objects[0].children[0].localPosition: must be a list of 3 numbers, got [1,2]"},
      {R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbee"}]}]})",
       "objects[0].components[0].type: unknown component type \"LoaderProbee\""},
      {R"({"objects": [)" + probe + R"({"count": "x"}}]}]})",
       "objects[0].components[0].fields.count: must be a number, got \"x\""},
      {R"({"objects": [)" + probe + R"({"count": 1.5}}]}]})",
       "objects[0].components[0].fields.count: must be a whole number, got 1.5"},
      {R"({"objects": [)" + probe + R"({"cuont": 1}}]}]})", "objects[0].components[0].fields.cuont: unknown field"},
      {R"({"objects": [)" + probe + R"({"inner": {"b": 1}}}]}]})",
       "objects[0].components[0].fields.inner.b: unknown field"},
      {R"({"objects": [)" + probe + R"({"values": [1, "x"]}}]}]})",
       "objects[0].components[0].fields.values[1]: must be a number, got \"x\""},
      {R"({"objects": [)" + probe + R"({"offset": [1, 2, 1e300]}}]}]})",
       "objects[0].components[0].fields.offset[2]: out of range, got 1e+300"},
      {R"({"objects": [)" + probe + R"({"peer": "Nobody"}}]}]})",
       "objects[0].components[0].fields.peer: no object or asset \"Nobody\""},
      {R"({"objects": [)" + probe + R"({"peer": "C"}}]}, {"name": "C"}]})",
       "objects[0].components[0].fields.peer: \"C\" has nothing of the kind this reference holds"},
      {R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "bindings": {"Fire": []}}]}]})",
       "objects[0].components[0].bindings.Fire: no hook \"Fire\" on LoaderProbe"},
      {R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "bindings": {"Fired": [
          {"target": "A", "type": "LoaderProbe", "operation": "Pong"}]}}]}]})",
       "objects[0].components[0].bindings.Fired[0].operation: no operation \"Pong\" of LoaderProbe"},
      {R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "bindings": {"Fired": [
          {"target": "A", "type": "LoaderProbe", "operation": "Scale"}]}}]}]})",
       "objects[0].components[0].bindings.Fired[0]: LoaderProbe.Scale needs an argument that this hook does not give"},
      {R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "bindings": {"Fired": [
          {"target": "Z", "type": "LoaderProbe", "operation": "Ping"}]}}]}]})",
       "objects[0].components[0].bindings.Fired[0].target: no object \"Z\""},
      {R"({"objects": [{"build": "Menus"}]})", "objects[0].build: no part of the scene is built by the name \"Menus\""},
      {R"({"objects": [{"instance": "Nope"}]})",
       "objects[0].instance: no template \"Nope\" (templates come before it in the file)"},
      {R"({"objects": [{"name": "A"}, {"name": "B"}], "keys": {"play": [
          {"button": "A", "key": "space"}, {"button": "B", "key": "Space"}]}})",
       "keys.play[1].key: \"space\" is bound twice in this group (also keys.play[0].key)"},
      {R"({"objects": [{"name": "A"}, {"name": "B"}], "keys": {"play": [
          {"button": "A", "pad": "a"}, {"button": "B", "key": "x", "pad": "a"}]}})",
       "keys.play[1].pad: \"a\" is bound twice in this group (also keys.play[0].pad)"},
      {R"({"objects": [{"name": "A"}], "keys": {"play": [{"button": "A", "key": "Spcae"}]}})",
       "keys.play[0].key: unknown key \"Spcae\""},
      {R"({"objects": [{"name": "A"}, {"name": "B"}], "keys": {"play": [
          {"button": "A", "key": "tab", "shift": "with"}, {"button": "B", "key": "tab"}]}})",
       "keys.play[1].key: \"tab\" is bound twice in this group (also keys.play[0].key)"},
      {R"({"objects": [{"name": "A"}, {"name": "B"}], "keys": {"play": [
          {"button": "A", "key": "tab", "shift": "without"}, {"button": "B", "key": "tab", "shift": "without"}]}})",
       "keys.play[1].key: \"tab\" is bound twice in this group (also keys.play[0].key)"},
      {R"({"objects": [{"name": "A"}], "keys": {"play": [{"button": "A", "key": "tab", "shift": "held"}]}})",
       "keys.play[0].shift: must be \"with\" or \"without\", got \"held\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "started": "yes"}]}]})",
       "objects[0].components[0].started: must be true or false, got \"yes\""},
      {R"({"templates": [{"name": "T", "components": [{"type": "LoaderProbe", "awake": true}]}]})",
       "templates[0].components[0].awake: a template's components never come into being"},
      {R"({"objects": [], "frame": 1.5})", "frame: must be a whole number of at least 0, got 1.5"},
      {R"({"objects": [], "time": {"game": 1, "real": 2}})",
       "frame: must be a whole number of at least 0 beside the time"},
      {R"({"objects": [], "frame": 3, "time": {"game": -1, "real": 2}})", "time.game: must be seconds of at least 0, got -1"},
      {R"({"objects": [], "frame": 3, "time": {"game": 1}})", "time.real: must be seconds of at least 0"},
      {R"({"objects": [{"name": "A"}, {"name": "A"}, )" + probe + R"({"peer": "A[1]"}}]}]})",
       "objects[2].components[0].fields.peer: \"A[1]\" has nothing of the kind this reference holds"},
      {R"({"objects": [{"name": "A"}, )" + probe + R"({"other": "A[2]"}}]}]})",
       "objects[1].components[0].fields.other: no object or asset \"A[2]\""},
  };
  // Hostile nesting ends in an error, not in a run out of stack.
  std::string deep = R"({"objects": [)";
  for (int i = 0; i < 100000; ++i) deep += R"({"name": "n", "children": [)";
  for (int i = 0; i < 100000; ++i) deep += "]}";
  deep += "]}";
  std::string nested = R"({"objects": [)" + probe + std::string(100000, '[') + std::string(100000, ']') + "}]}]}";
  const Case hostile[] = {
      {deep, "objects[0]" + [] {
         std::string p;
         for (int i = 0; i < 64; ++i) p += ".children[0]";
         return p;
       }() + ": objects nested deeper than 64"},
      {nested, "objects[0].components[0].fields: must be an object, got [[[[...]]]]"},
  };
  for (const Case& c : hostile) {
    std::string error;
    EXPECT_FALSE(Load(c.file, error));
    EXPECT_EQ(error, c.message);
    EXPECT_TRUE(scene->Roots().empty());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_FALSE(Load(c.file, error));
    EXPECT_EQ(error, c.message);
    EXPECT_TRUE(scene->Roots().empty());
    EXPECT_TRUE(scene->Templates().empty());
  }
}

TEST_F(SceneLoaderTest, OneKeyMayServeTwoGroupsAndCaptionsComeFromTheSameEntry) {
  std::string error;
  ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Fire", "components": [{"type": "Button"}], "children": [{"name": "Fire Text", "components": [{"type": "Text"}]}]},
      {"name": "Back", "components": [{"type": "Button"}], "children": [{"name": "Back Text", "components": [{"type": "Text"}]}]},
      {"name": "On", "components": [{"type": "Button"}]},
      {"name": "OK", "components": [{"type": "Button"}, {"type": "LoaderProbe"}],
       "children": [{"name": "OK Text", "components": [{"type": "Text"}]}]}],
    "keys": {"play": [{"button": "Fire", "key": "space", "pad": "a", "caption": "Fire"},
                      {"button": "Back", "key": "tab", "shift": "with", "caption": "Back"},
                      {"button": "On", "key": "tab", "shift": "without"}],
             "dialog": [{"button": "OK", "key": "return", "alternate": "space", "caption": "OK"}]}})",
                   error))
      << error;
  EXPECT_EQ(scene->Find("Fire/Fire Text")->GetComponent<Text>()->text, "[Space]  Fire");
  EXPECT_EQ(scene->Find("OK/OK Text")->GetComponent<Text>()->text, "[Enter]  OK");
  EXPECT_EQ(scene->Find("Back/Back Text")->GetComponent<Text>()->text, "[Shift+Tab]  Back")
      << "Tab with Shift and Tab without are two keys";
  EXPECT_EQ(SceneDump::ObjectToJson(*scene->Find("Back"))["components"][1]["fields"]["shift"], 2);
  EXPECT_EQ(SceneDump::ObjectToJson(*scene->Find("On"))["components"][1]["fields"]["shift"], 1);
  json shortcut = SceneDump::ObjectToJson(*scene->Find("OK"))["components"][1];
  EXPECT_EQ(shortcut["type"], "ButtonShortcut");
  EXPECT_EQ(shortcut["fields"]["key"], static_cast<int>(KeyCode::Return));
  EXPECT_EQ(shortcut["fields"]["alternateKey"], static_cast<int>(KeyCode::Space));
  EXPECT_EQ(SceneDump::ObjectToJson(*scene->Find("OK"))["components"][2]["type"], "LoaderProbe")
      << "the key sits right behind its button, where code that makes a keyed button puts it";

  const std::pair<const char*, const char*> captions[] = {
      {"space", "Space"}, {"enter", "Enter"}, {"esc", "Esc"},   {"tab", "Tab"}, {"plus", "+"},
      {"-", "-"},         {"page up", "PgUp"}, {"f5", "F5"},     {"c", "C"},     {"0", "0"}};
  for (const auto& [key, caption] : captions) EXPECT_EQ(SceneLoader::KeyCaption(key), caption) << key;
}

// A dump is a scene file: loaded back it dumps the same, entries the engine derives included.
TEST_F(SceneLoaderTest, ADumpLoadedBackDumpsTheSame) {
  std::string error;
  ASSERT_TRUE(Load(kWhole, error)) << error;
  const json first = SceneDump::ToJson(*scene);
  EXPECT_EQ(first["objects"][0]["components"][0]["bindings"]["Fired"][1]["argument"], 3) << "bindings are data too";
  scene = std::make_unique<Scene>();
  ASSERT_TRUE(SceneLoader::Load(*scene, first, {}, error)) << error;
  EXPECT_EQ(SceneDump::ToJson(*scene).dump(1), first.dump(1));
  ProbeAt("A")->Fired.Invoke();
  EXPECT_EQ(ProbeAt("B")->calls, (std::vector<std::string>{"Ping", "Scale 3.000000"})) << "and bound again";
}

TEST_F(SceneLoaderTest, BuildersRunInFileOrderAmongTheObjects) {
  SceneLoader::Options options;
  options.builders["Middle"] = [](Scene& s) {
    s.CreateObject("Built");
    return std::string();
  };
  options.builders["Picky"] = [](Scene&) { return std::string("needs \"Universe\""); };
  std::string error;
  ASSERT_TRUE(SceneLoader::Load(*scene, json::parse(R"({"objects": [{"name": "First"}, {"build": "Middle"}, {"name": "Last"}]})"),
                                options, error))
      << error;
  ASSERT_EQ(scene->Roots().size(), 3u);
  EXPECT_EQ(scene->Roots()[1]->name, "Built");
  EXPECT_EQ(scene->Roots()[2]->name, "Last");

  Scene other;
  EXPECT_FALSE(SceneLoader::Load(other, json::parse(R"({"objects": [{"build": "Middle"}, {"build": "Picky"}]})"), options,
                                 error));
  EXPECT_EQ(error, "objects[1].build: needs \"Universe\"");
  EXPECT_TRUE(other.Roots().empty()) << "what a builder made goes too";
}

// A picture made from settings: the dump lists the call that made it, a dump loaded again
// paints it before the field that names it is read, and the same call twice paints once.
TEST_F(SceneLoaderTest, ADumpListsTheCallsThatMadeItsPicturesAndPaintsThemAgain) {
  static int painted = 0;
  painted = 0;
  SceneLoader::RegisterAssetGenerator("ProbePicture", [](const json& in, std::string& error) -> Tracked* {
    if (!in.contains("shade") || !in["shade"].is_number()) {
      error = "shade: must be a number";
      return nullptr;
    }
    if (in.value("shade", 0.f) < 0.f) return nullptr;  // nothing to paint: the field reads null
    ++painted;
    auto t = std::make_unique<Texture>(in.value("name", std::string()), 2, 2);
    t->SetPixel(1, 1, Vec4(in["shade"].get<float>()));
    return TextureLibrary::Add(std::move(t));
  });
  SceneLoader::RegisterGenerator("Plain", [](const json&, json& out, std::string&) {
    out = "Probe Picture";
    return true;
  });
  TextureLibrary::Remove("Probe Picture");
  const std::string file = R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields":
      {"picture": {"generate": "ProbePicture", "name": "Probe Picture", "shade": 0.5}}}]},
      {"name": "B", "components": [{"type": "LoaderProbe", "fields":
      {"picture": {"generate": "ProbePicture", "name": "Nothing", "shade": -1}}}]}]})";
  std::string error;
  ASSERT_TRUE(Load(file, error)) << error;
  const json first = SceneDump::ToJson(*scene);
  EXPECT_EQ(first["assets"], json::parse(R"([{"generate": "ProbePicture", "name": "Probe Picture", "shade": 0.5}])"));
  EXPECT_EQ(first["objects"][0]["components"][0]["fields"]["picture"], "Probe Picture");
  EXPECT_TRUE(first["objects"][1]["components"][0]["fields"]["picture"].is_null());

  Scene second;
  ASSERT_TRUE(SceneLoader::Load(second, json::parse(file), {}, error)) << error;
  EXPECT_EQ(painted, 1) << "the same call found the picture it painted";
  EXPECT_TRUE(ProbeAt("A")->picture) << "and the first scene's picture stays";

  // As in a new run: nothing painted yet, so the dump's list paints it.
  TextureLibrary::Remove("Probe Picture");
  scene = std::make_unique<Scene>();
  ASSERT_TRUE(SceneLoader::Load(*scene, first, {}, error)) << error;
  EXPECT_EQ(painted, 2);
  ASSERT_TRUE(ProbeAt("A")->picture);
  EXPECT_NEAR(ProbeAt("A")->picture->GetPixel(1, 1).x, 0.5f, 1.f / 255.f) << "painted from the listed call";
  EXPECT_EQ(SceneDump::ToJson(*scene).dump(1), first.dump(1));

  struct Case {
    const char* assets;
    const char* message;
  };
  const Case cases[] = {
      {R"({"generate": "ProbePicture"})", "assets: must be a list, got {\"generate\":\"ProbePicture\"}"},
      {R"([{"name": "Probe Picture"}])", "assets[0].generate: missing"},
      {R"([{"generate": "Plain"}])", "assets[0].generate: \"Plain\" makes no asset"},
      {R"([{"generate": "Paint"}])", "assets[0].generate: no generator \"Paint\""},
      {R"([{"generate": "ProbePicture", "name": "X", "shade": "dark"}])", "assets[0].shade: must be a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assets);
    Scene other;
    EXPECT_FALSE(SceneLoader::Load(other, json::parse(std::string(R"({"assets": )") + c.assets + "}"), {}, error));
    EXPECT_EQ(error, c.message);
  }
  TextureLibrary::Remove("Probe Picture");
}

// A dump says which creation steps had run: read back, those steps restore, the ones still to
// come make; and references to objects of one name are told apart by their places among them.
TEST_F(SceneLoaderTest, ADumpRestoresWhatCreationStepsMadeAndTellsNamesakesApart) {
  LoaderProbe* made[3];
  for (int i = 0; i < 3; ++i) {
    made[i] = scene->CreateObject("S")->AddComponent<LoaderProbe>();
    made[i]->count = 10 + i;
  }
  {
    Scene::AwakeHold hold(*scene);
    Object* hidden = scene->CreateObject("Hidden");
    hidden->AddComponent<LoaderProbe>();
    hidden->SetActive(false);  // never came into being
  }
  Object* gone = scene->CreateObject("Gone");
  gone->AddComponent<LoaderProbe>();
  auto* watcher = scene->CreateObject("Watcher")->AddComponent<LoaderProbe>();
  watcher->peer = made[2];
  watcher->other = made[1]->GetObject();
  Frames(1);
  gone->SetActive(false);  // started, then hidden
  Time::Restore(41, 2.5, 3.5);
  const json first = SceneDump::ToJson(*scene);
  const json& fields = first["objects"][5]["components"][0]["fields"];
  EXPECT_EQ(fields["peer"], "S[2]");
  EXPECT_EQ(fields["other"], "S[1]");
  EXPECT_EQ(first["objects"][0]["components"][0].value("started", false), true);
  EXPECT_FALSE(first["objects"][3]["components"][0].contains("awake"));

  Time::Reset();
  scene = std::make_unique<Scene>();
  std::string error;
  ASSERT_TRUE(SceneLoader::Load(*scene, first, {}, error)) << error;
  EXPECT_EQ(Time::FrameCount(), 41u);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 3.5);
  auto* w = ProbeAt("Watcher");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->peer);
  EXPECT_EQ(w->peer->count, 12);
  ASSERT_TRUE(w->other);
  EXPECT_EQ(w->other->GetComponent<LoaderProbe>()->count, 11);
  EXPECT_TRUE(w->restoringAtAwake);
  auto* hiddenSince = ProbeAt("Gone");
  EXPECT_TRUE(hiddenSince->restoringAtAwake) << "hidden since, it had come into being: its listeners go back on";
  EXPECT_EQ(SceneDump::ToJson(*scene).dump(1), first.dump(1)) << "dumped before its first frame, as it was";
  Frames(1);
  EXPECT_TRUE(w->restoringAtStart);
  EXPECT_FALSE(w->Restoring()) << "once the steps it had had have run again";
  EXPECT_TRUE(hiddenSince->restoringAtStart) << "and it starts again, hidden or not";
  scene->Find("Hidden")->SetActive(true);
  Frames(1);
  auto* late = ProbeAt("Hidden");
  EXPECT_FALSE(late->restoringAtAwake) << "its creation step had not run when the dump was taken";
  EXPECT_FALSE(late->restoringAtStart);
}

}  // namespace
}  // namespace sky
