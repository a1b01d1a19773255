#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/Light.h"
#include "support/GalaxyTestFixture.h"

namespace sky {
namespace {

class Galaxy : public test::GalaxyFixture {
 protected:
  static std::vector<std::string> Names(const std::vector<Ref<CelestialObject>>& list) {
    std::vector<std::string> out;
    for (const auto& co : list) out.push_back(co ? co->GetObject()->name : "<none>");
    return out;
  }
};

TEST_F(Galaxy, CollectsItsBodiesInTreeOrderInactiveOnesToo) {
  Object* tpl = MakeGalaxyTemplate();
  tpl->Find("Sun/Terra/Luna")->SetActive(false);
  Object* galaxy = scene->Instantiate(*tpl);
  auto* gm = galaxy->GetComponent<GalaxyManager>();
  // Collected when it came into being, before any first frame; the copy's own bodies.
  EXPECT_EQ(Names(gm->GetCelestialObjectList()), (std::vector<std::string>{"Sun", "Terra", "Luna", "Ares"}));
  EXPECT_EQ(gm->GetCelestialObjectList()[0]->GetObject(), galaxy->Find("Sun"));
  EXPECT_EQ(&gm->GetCelestialObjectList(), &gm->celestialObjectList);  // the list itself

  // After the first frame the bodies sit below pivots: a new search keeps parents first.
  Frames(1);
  galaxy->Find("Sun/Orbitee Terra/Terra/Orbitee Luna/Luna")->SetActive(true);
  gm->ClearCOList();
  EXPECT_TRUE(gm->GetCelestialObjectList().empty());
  gm->SearchCOInChildren();
  EXPECT_EQ(Names(gm->GetCelestialObjectList()), (std::vector<std::string>{"Sun", "Terra", "Luna", "Ares"}));
  // A second search replaces rather than appends.
  gm->SearchCOInChildren();
  EXPECT_EQ(gm->GetCelestialObjectList().size(), 4u);

  Object* empty = scene->CreateTemplate("Empty");
  empty->AddComponent<GalaxyManager>();
  EXPECT_TRUE(scene->Instantiate(*empty)->GetComponent<GalaxyManager>()->GetCelestialObjectList().empty());
}

TEST_F(Galaxy, LightFacesItsTargetAndKeepsFacingItAlongTheOrbit) {
  Object* galaxy = scene->Instantiate(*MakeGalaxyTemplate());
  auto* gm = galaxy->GetComponent<GalaxyManager>();
  Object* light = galaxy->Find("Light");
  light->SetPosition(Vec3(100, 30, -50));
  Frames(2);
  Object* ares = galaxy->Find("Sun/Orbitee Ares Prime/Ares");
  gm->SetLightTarget(ares);
  EXPECT_EQ(gm->lightTarget.Get(), ares);
  EXPECT_EQ(gm->lightDirectionController->lookAtTarget.Get(), ares);
  // The light turns in the every-frame pass; the orbit moves after it, so each frame the light
  // faces where the target was when the frame began.
  for (int i = 0; i < 120; ++i) {
    const Vec3 was = ares->Position();
    Frames(1);
    ASSERT_GT(glm::distance(ares->Position(), was), 0.f);
    ASSERT_LT(glm::distance(light->Forward(), glm::normalize(was - light->Position())), 1e-4f) << "frame " << i;
    ASSERT_GT(light->Up().y, 0.f);  // world up as the hint
  }
  // None keeps the previous target.
  gm->SetLightTarget(nullptr);
  EXPECT_EQ(gm->lightTarget.Get(), ares);
}

TEST_F(Galaxy, TemplateLightTargetIsHandedToTheControllerAtTheFirstFrame) {
  Object* tpl = MakeGalaxyTemplate();
  auto* tgm = tpl->GetComponent<GalaxyManager>();
  tgm->lightTarget = tpl->Find("Sun");
  tpl->Find("Light")->AddComponent<Light>();
  Object* galaxy = scene->Instantiate(*tpl);
  auto* gm = galaxy->GetComponent<GalaxyManager>();
  EXPECT_FALSE(gm->lightDirectionController->lookAtTarget);
  Frames(1);
  EXPECT_EQ(gm->lightDirectionController->lookAtTarget.Get(), galaxy->Find("Sun"));
  EXPECT_EQ(gm->lightSource.Get(), galaxy->Find("Light")->GetComponent<Light>());

  // Without a controller the target is still recorded.
  Object* bare = scene->CreateObject("bare");
  auto* lonely = bare->AddComponent<GalaxyManager>();
  Object* spot = scene->CreateObject("spot");
  Frames(1);
  lonely->SetLightTarget(spot);
  EXPECT_EQ(lonely->lightTarget.Get(), spot);
}

}  // namespace
}  // namespace sky
