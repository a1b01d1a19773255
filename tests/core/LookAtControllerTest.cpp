/*
 * Checks that the component turns its object's forward axis onto a target's position, and that the
 * orientation stays as it is without a target.
 */
#include "core/LookAtController.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class LookAt : public test::SceneFixture {};

TEST_F(LookAt, WithoutTargetKeepsItsOrientation) {
  Object* o = scene->CreateObject("lamp");
  o->SetLocalRotation(Euler(10, 20, 30));
  auto* look = o->AddComponent<LookAtController>();
  Frames(3);
  EXPECT_LT(Angle(o->LocalRotation(), Euler(10, 20, 30)), 1e-4f);
  Object* t = scene->CreateObject("t");
  t->SetPosition(Vec3(0, 0, -10));
  look->SetTarget(t);
  // One frame has to complete the turn; a gradual approach would miss the tolerance.
  Frames(1);
  EXPECT_LT(glm::distance(o->Forward(), Vec3(0, 0, -1)), 1e-5f);
  Scene::Destroy(t);
  Frames(2);  // a destroyed target reads as none: the orientation stays
  EXPECT_LT(glm::distance(o->Forward(), Vec3(0, 0, -1)), 1e-5f);
}

}  // namespace
}  // namespace sky
