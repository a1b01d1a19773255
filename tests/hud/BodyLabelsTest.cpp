#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "damage/ItemHealth.h"
#include "hud/BodyLabels.h"
#include "hud/LabelPlacer.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace sky {
namespace {

class BodyLabelsTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    dir = test::UniqueTempDir("body-labels");
    Prefs::Load((dir / "prefs.json").string());
    scene->AddSystem(&render);
    Object* cam = scene->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.f;
    cam->SetPosition({0.f, 0.f, -100.f});
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    labels = Layer();
  }
  void TearDown() override {
    Prefs::DeleteAll();
    std::filesystem::remove_all(dir);
  }

  BodyLabels* Layer() {
    Object* layer = scene->CreateObject("Body Labels", canvas);
    auto* rt = layer->AddComponent<RectTransform>();
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 1.f};
    rt->sizeDelta = {0.f, 0.f};
    return layer->AddComponent<BodyLabels>();
  }
  CelestialObject* Body(const std::string& name, Vec3 at, float diameter) {
    Object* o = scene->CreateObject(name);
    auto* co = o->AddComponent<CelestialObject>();
    co->SetPositionalOffset(at);  // a body takes its offset as its place on creation
    co->diameter = diameter;
    return co;
  }
  // The shown labels' bodies' names.
  std::vector<std::string> ShownNames(const BodyLabels* l) {
    std::vector<std::string> names;
    for (const BodyLabels::Slot& s : l->Slots())
      if (s.body && s.text->GetObject()->ActiveInHierarchy()) names.push_back(s.text->text);
    std::sort(names.begin(), names.end());
    return names;
  }
  const BodyLabels::Slot* SlotOf(const CelestialObject* co) {
    for (const BodyLabels::Slot& s : labels->Slots())
      if (s.body.Get() == co) return &s;
    return nullptr;
  }

  std::filesystem::path dir;
  RenderSystem render;
  Camera* camera = nullptr;
  Object* canvas = nullptr;
  BodyLabels* labels = nullptr;
};

TEST_F(BodyLabelsTest, NamesSitBesideTheirBodiesAndTheLargerWinsACrowd) {
  CelestialObject* giant = Body("Giant", {0.f, 0.f, 0.f}, 10.f);
  Body("Pebble", {6.f, 0.5f, 0.f}, 0.5f);    // its label would cover the giant's
  Body("Far Moon", {0.f, 30.f, 0.f}, 1.f);   // apart from both
  Body("Behind", {0.f, 0.f, -200.f}, 50.f);  // behind the camera
  Body("Off Screen", {5000.f, 0.f, 0.f}, 50.f);
  Body("Hidden Moon", {-3.f, -3.5f, 20.f}, 1.f);  // behind the giant's disc; its label would be free
  Frames(3);
  EXPECT_EQ(ShownNames(labels), (std::vector<std::string>{"Far Moon", "Giant"}));

  // The giant's label starts just right of its disc, centred on it.
  const BodyLabels::Slot* slot = SlotOf(giant);
  ASSERT_NE(slot, nullptr);
  Vec3 centre = camera->WorldToScreenPoint({0.f, 0.f, 0.f});
  Vec3 rim = camera->WorldToScreenPoint({5.f, 0.f, 0.f});
  EXPECT_GT(slot->rect.x, rim.x);
  EXPECT_LT(slot->rect.x, rim.x + 20.f);
  EXPECT_NEAR(slot->rect.Center().y, centre.y, 1.f);
  EXPECT_GT(slot->rect.width, 30.f);
  EXPECT_EQ(slot->text->text, "Giant");
  // Fading in: the label is opaque after a few tenths of a second.
  EXPECT_LT(slot->alpha, 1.f);
  Frames(30);
  EXPECT_FLOAT_EQ(SlotOf(giant)->alpha, 1.f);
}

TEST_F(BodyLabelsTest, ABodyThatDiesLosesItsLabelAtOnce) {
  CelestialObject* exploding = Body("Exploding", {0.f, 0.f, 0.f}, 4.f);
  CelestialObject* shattered = Body("Shattered", {0.f, 20.f, 0.f}, 4.f);
  Body("Whole", {0.f, -20.f, 0.f}, 4.f);
  for (CelestialObject* co : {exploding, shattered}) {
    co->body = scene->CreateObject("Sphere", co->GetObject());
    co->body->AddComponent<ItemHealth>();
  }
  Frames(3);
  ASSERT_EQ(ShownNames(labels), (std::vector<std::string>{"Exploding", "Shattered", "Whole"}));
  exploding->body->GetComponent<ItemHealth>()->deathInAction = true;  // its wreck still shows
  Scene::Destroy(shattered->body.Get());
  Frames(1);
  EXPECT_EQ(ShownNames(labels), (std::vector<std::string>{"Whole"}));
}

TEST_F(BodyLabelsTest, ALabelOverAShownPanelIsHidden) {
  CelestialObject* body = Body("Planet", {0.f, 0.f, 0.f}, 4.f);
  Frames(2);
  const BodyLabels::Slot* slot = SlotOf(body);
  ASSERT_NE(slot, nullptr);
  const Rect where = slot->rect;

  // A panel over exactly that place, in canvas units (the canvas scale turns them to pixels).
  const float scale = canvas->GetComponent<Canvas>()->ScaleFactor();
  Object* panel = scene->CreateObject("Panel", canvas);
  auto* rt = panel->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.f, 0.f};
  rt->pivot = {0.f, 0.f};
  rt->anchoredPosition = {where.x / scale + 10.f, where.y / scale};
  rt->sizeDelta = {50.f, 50.f};
  labels->hudPanels.emplace_back(rt);
  Frames(1);
  EXPECT_TRUE(ShownNames(labels).empty());

  panel->SetActive(false);  // a hidden panel blocks nothing
  Frames(1);
  EXPECT_EQ(ShownNames(labels), std::vector<std::string>{"Planet"});

  // A bare text blocks only where its letters are: its rect spans the label, its one letter
  // sits at the rect's left end, away from it.
  Object* note = scene->CreateObject("Note", canvas);
  auto* noteRect = note->AddComponent<RectTransform>();
  noteRect->anchorMin = noteRect->anchorMax = {0.f, 0.f};
  noteRect->pivot = {0.f, 0.f};
  noteRect->anchoredPosition = {where.x / scale - 200.f, where.y / scale};
  noteRect->sizeDelta = {600.f, 30.f};
  auto* noteText = note->AddComponent<Text>();
  noteText->text = "x";
  noteText->fontSize = 20;
  noteText->alignment = TextAnchor::MiddleLeft;
  labels->hudPanels.emplace_back(noteRect);
  Frames(1);
  EXPECT_EQ(ShownNames(labels), std::vector<std::string>{"Planet"});
  noteText->alignment = TextAnchor::MiddleCenter;  // now the letter lies over the label
  noteRect->anchoredPosition = {where.x / scale - 300.f + 15.f, where.y / scale};
  Frames(1);
  EXPECT_TRUE(ShownNames(labels).empty());
}

TEST_F(BodyLabelsTest, ToggleHidesTheLabelsAndTheChoiceOutlivesTheRun) {
  Body("Planet", {0.f, 0.f, 0.f}, 4.f);
  Frames(2);
  EXPECT_TRUE(labels->IsShown()) << "on at the start";
  ASSERT_EQ(ShownNames(labels).size(), 1u);
  labels->Toggle();
  Frames(1);
  EXPECT_TRUE(ShownNames(labels).empty());

  Prefs::Load((dir / "prefs.json").string());
  EXPECT_EQ(Prefs::GetFloat(BodyLabels::PREFS_KEY, -1.f), 0.f);
  BodyLabels* next = Layer();
  Frames(2);
  EXPECT_FALSE(next->IsShown());
  EXPECT_TRUE(ShownNames(next).empty());
  next->Toggle();
  Frames(1);
  EXPECT_EQ(ShownNames(next).size(), 1u);
}

// The switch's caption keeps its key and says what the stored choice is from the start, then
// follows each press.
TEST_F(BodyLabelsTest, TheSwitchCaptionSaysWhetherTheLabelsShow) {
  Prefs::SetFloat(BodyLabels::PREFS_KEY, 0.f);
  auto* caption = scene->CreateObject("Caption")->AddComponent<Text>();
  caption->text = "[L]  Labels: on";
  BodyLabels* labels = nullptr;
  {
    Scene::AwakeHold hold(*scene);
    labels = Layer();
    labels->caption = caption;
  }
  EXPECT_EQ(caption->text, "[L]  Labels: off");
  labels->ToggleShown();
  EXPECT_TRUE(labels->IsShown());
  EXPECT_EQ(caption->text, "[L]  Labels: on");
}

}  // namespace
}  // namespace sky
