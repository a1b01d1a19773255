#include <gtest/gtest.h>

#include "core/GalaxyManager.h"  // UniverseManager.h needs it complete
#include "core/UniverseManager.h"
#include "followers/RandomCopyPosition.h"
#include "platform/Object.h"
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

// CI's check of the shipped scene file: it builds whole, without a fault.
TEST_F(MainSceneTest, TheShippedSceneFileBuildsWithoutAFault) {
  const MainScene::Built built = MainScene::BuildFile(*scene, SceneSettings{}, MainScene::ShippedFile());
  EXPECT_TRUE(built.ok) << built.error;
  EXPECT_NE(built.universe, nullptr);
  EXPECT_NE(scene->Find("Interface"), nullptr);
}

}  // namespace
}  // namespace sky
