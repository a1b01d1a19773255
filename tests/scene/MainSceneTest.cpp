#include <gtest/gtest.h>

#include <vector>

#include "core/GalaxyManager.h"  // UniverseManager.h needs it complete
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "damage/LaunchPad.h"
#include "damage/Missile.h"
#include "followers/RandomCopyPosition.h"
#include "orbits/CelestialObject.h"
#include "orbits/SatellitePlacer.h"
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/MainScene.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class MainSceneTest : public test::SceneFixture {};

// The start-screen roamer is told to jump at its creation step: the scene must have set its
// targets and that wish before that step runs, so the camera starts on a vista body.
TEST_F(MainSceneTest, TheRoamerJumpsOntoAVistaBodyAtItsCreationStep) {
  ASSERT_NE(MainScene::Build(*scene, SceneSettings{}), nullptr);
  Object* anchor = scene->Find("Camera Anchor");
  ASSERT_NE(anchor, nullptr);
  auto* roamer = anchor->GetComponent<RandomCopyPosition>();
  ASSERT_NE(roamer, nullptr);
  ASSERT_EQ(roamer->targetPositions.size(), 3u);
  EXPECT_TRUE(roamer->updatedPosition);
  bool onABody = false;
  for (const Ref<Object>& target : roamer->targetPositions) {
    ASSERT_TRUE(target);
    onABody = onABody || glm::distance(anchor->Position(), target->Position() + roamer->offset) < 1e-3f;
  }
  EXPECT_TRUE(onABody) << anchor->Position().x << "," << anchor->Position().y << "," << anchor->Position().z;
}

template <class T>
T* FindInScene(const Scene& scene) {
  for (const auto& root : scene.Roots())
    if (T* t = root->GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

// Every satellite type, met by every missile type where it flies: the touch lands on the object
// that carries the satellite's health, so the missile's damage counts.
TEST_F(MainSceneTest, AMissileTouchingASatelliteWearsItsHealthDown) {
  PhysicsSystem physics;
  scene->AddSystem(&physics);
  ASSERT_NE(MainScene::Build(*scene, SceneSettings{}), nullptr);
  auto* placer = FindInScene<SatellitePlacer>(*scene);
  auto* pad = FindInScene<LaunchPad>(*scene);
  ASSERT_TRUE(placer && pad);
  ASSERT_FALSE(placer->satelliteTemplates.empty());
  ASSERT_FALSE(pad->missileTemplates.empty());
  float x = 0.f;
  for (const Ref<CelestialObject>& satelliteTemplate : placer->satelliteTemplates) {
    for (const Ref<Missile>& missileTemplate : pad->missileTemplates) {
      ASSERT_TRUE(satelliteTemplate && missileTemplate);
      SCOPED_TRACE(satelliteTemplate->GetObject()->name + " / " + missileTemplate->GetObject()->name);
      x += 10000.f;  // each meeting well clear of the others and of the scene's bodies
      Object* satellite = scene->Instantiate(*satelliteTemplate->GetObject());
      ASSERT_NE(satellite, nullptr);
      const Ref<Object> satelliteRef(satellite);
      satellite->SetPosition({x, 0.f, 0.f});  // after its creation step, which places it at its offset
      Frames(2);
      auto* health = satellite->GetComponent<ItemHealth>();
      ASSERT_NE(health, nullptr);
      // The satellite may be gone by the time the frames are over: its health reports as it falls.
      std::vector<float> seen;
      bool depleted = false;
      health->HealthValueChanged.Add([&seen, health] { seen.push_back(health->GetHealth()); });
      health->HealthDepleted.Add([&depleted] { depleted = true; });
      const float before = health->GetHealth();
      // Touching the satellite's surface from outside.
      auto* collider = satellite->GetComponent<SphereCollider>();
      ASSERT_NE(collider, nullptr);
      EXPECT_NEAR(collider->WorldRadius(), satelliteTemplate->diameter * 0.5f, 1e-3f);
      const float reach = collider->WorldRadius();
      scene->Instantiate(*missileTemplate->GetObject(), Vec3(x + reach, 0.f, 0.f), QuatIdentity());
      Frames(2);
      ASSERT_FALSE(seen.empty());
      EXPECT_LT(seen.front(), before);
      EXPECT_TRUE(depleted);  // a missile's damage is more than a satellite's health
      if (satelliteRef) scene->DestroyImmediate(satelliteRef.Get());  // with the listeners on this loop's locals
    }
  }
  scene->RemoveSystem(&physics);
}

// CI's check of the shipped scene file: it builds whole, without a fault.
TEST_F(MainSceneTest, TheShippedSceneFileBuildsWithoutAFault) {
  const MainScene::Built built = MainScene::BuildFile(*scene, SceneSettings{}, MainScene::ShippedFile());
  EXPECT_TRUE(built.ok) << built.error;
  EXPECT_NE(built.universe, nullptr);
  EXPECT_NE(scene->Find("Interface"), nullptr);
}

// The pause menu's code images: each small one, pressed, shows its enlarged copy over the menu,
// which a press closes again; both carry the code of their own link.
TEST_F(MainSceneTest, ThePauseMenusCodesEnlargeOnAPressAndCloseOnTheirOwn) {
  const MainScene::Built built = MainScene::BuildFile(*scene, SceneSettings{}, MainScene::ShippedFile());
  ASSERT_TRUE(built.ok) << built.error;
  Frames(1);
  built.universe->ShowMenuPause(true);
  Frames(1);
  const Texture* pictures[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i + 1);
    Object* small = scene->Find("Interface/Pause Menu/Pause Panel/QR Code " + n + " Button");
    Object* large = scene->Find("Interface/Pause Menu/QR Code " + n + " Large");
    ASSERT_TRUE(small && large);
    EXPECT_FALSE(large->ActiveSelf()) << "hidden at the menu's first frame";
    pictures[i] = small->GetComponent<Image>()->sprite.Get();
    ASSERT_NE(pictures[i], nullptr);
    EXPECT_EQ(large->GetComponent<Image>()->sprite.Get(), pictures[i]);
    small->GetComponent<Button>()->Press();
    EXPECT_TRUE(large->ActiveSelf());
    large->GetComponent<Button>()->Press();
    EXPECT_FALSE(large->ActiveSelf());
  }
  EXPECT_NE(pictures[0], pictures[1]);
}

// The sound button mutes and says so under the key the key table gave it.
TEST_F(MainSceneTest, TheSoundButtonsCaptionFollowsTheSound) {
  const MainScene::Built built = MainScene::BuildFile(*scene, SceneSettings{}, MainScene::ShippedFile());
  ASSERT_TRUE(built.ok) << built.error;
  Object* mute = scene->Find("Interface/Game Control Menu/Action Panel/Mute Button");
  ASSERT_NE(mute, nullptr);
  Text* caption = mute->GetComponentInChildren<Text>(true);
  EXPECT_EQ(caption->text, "[M]  Sound: on");
  mute->GetComponent<Button>()->Press();
  EXPECT_FALSE(built.universe->IsAudioOn());
  EXPECT_EQ(caption->text, "[M]  Sound: off");
  mute->GetComponent<Button>()->Press();
  EXPECT_TRUE(built.universe->IsAudioOn());
  EXPECT_EQ(caption->text, "[M]  Sound: on");
}

// The pause menu's refill button shows the rewarded placement; on the desktop it rewards at
// once: the launch pad is full again and the pause menu closes.
TEST_F(MainSceneTest, TheRefillButtonRefillsTheLaunchPadOnTheDesktop) {
  Application::SetPlatformForTests(RuntimePlatform::LinuxPlayer);
  const MainScene::Built built = MainScene::BuildFile(*scene, SceneSettings{}, MainScene::ShippedFile());
  ASSERT_TRUE(built.ok) << built.error;
  Frames(1);
  LaunchPad* pad = nullptr;
  for (const auto& root : scene->Roots())
    if (!pad) pad = root->GetComponentInChildren<LaunchPad>(true);
  ASSERT_NE(pad, nullptr);
  pad->missilesLeft = 0;
  built.universe->ShowMenuPause(true);
  Frames(1);
  Object* refill = scene->Find("Interface/Pause Menu/Pause Panel/Refill Button");
  ASSERT_NE(refill, nullptr);
  refill->GetComponent<Button>()->Press();
  EXPECT_EQ(pad->missilesLeft, pad->missileCapacity);
  EXPECT_FALSE(scene->Find("Interface/Pause Menu")->ActiveSelf());
  Application::SetPlatformForTests(std::nullopt);
}

}  // namespace
}  // namespace sky
