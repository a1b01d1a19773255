/*
 * Builds templates in a live scene, stamps copies out of them with Instantiate and checks what the
 * copies hold. Two small components act as instruments: one carries references and a counter, the
 * other records its object's pose during Awake, so the tests can tell what was already in place
 * when a copy woke. A last test follows a Ref past the destruction of its object.
 */
#include "support/SceneFixture.h"

namespace sky {
namespace {

// A missile-like component whose loading point lives inside its own tree.
class Launcher : public Component {
  SKY_COMPONENT(Launcher)
 public:
  Ref<Object> loadingPoint;
  Ref<Object> outsideTarget;
  float power = 1.f;
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
  // awakeCount is not visited, and the copy is expected to start its own count, reading 1 after
  // its single Awake.
  void Fields(FieldVisitor& v) override {
    v("loadingPoint", loadingPoint);
    v("outsideTarget", outsideTarget);
    v("power", power);
  }
};

// Notes where its object stands at its creation step.
class PoseProbe : public Component {
  SKY_COMPONENT(PoseProbe)
 public:
  // Neither start value can pass for a result: the all-zero quaternion gives a dot product of 0
  // with any rotation, so a probe that never woke fails.
  Vec3 seenAt{-1.f};
  Quat seenTurned{0.f, 0.f, 0.f, 0.f};
  void Awake() override {
    seenAt = GetObject()->Position();
    seenTurned = GetObject()->Rotation();
  }
};

class Templates : public test::SceneFixture {};

TEST_F(Templates, ACopyPlacedAtAPoseStandsThereByItsCreationStep) {
  Object* holder = scene->CreateObject("Holder");
  holder->SetPosition({100.f, 0.f, 0.f});
  Object* tpl = scene->CreateTemplate("Flash");
  // Far from the requested pose, so a copy woken before being placed would record -50s.
  tpl->SetPosition({-50.f, -50.f, -50.f});
  tpl->AddComponent<PoseProbe>();
  const Quat turn = Euler(0.f, 90.f, 0.f);
  for (Object* parent : {static_cast<Object*>(nullptr), holder}) {
    SCOPED_TRACE(parent ? "under a parent" : "as a root");
    // The pose is in world space: taken as local under the holder at x = 100, it would read (105,
    // 6, 7).
    Object* copy = scene->Instantiate(*tpl, Vec3(5.f, 6.f, 7.f), turn, parent);
    auto* probe = copy->GetComponent<PoseProbe>();
    EXPECT_NEAR(glm::length(probe->seenAt - Vec3(5.f, 6.f, 7.f)), 0.f, 1e-4f);
    // A quaternion and its negation are the same turn, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(probe->seenTurned, turn)), 1.f, 1e-5f);
    EXPECT_EQ(copy->Parent(), parent);
  }
}

TEST_F(Templates, CopyPointsInternalRefsAtTheCopyAndKeepsOutsideOnes) {
  Object* world = scene->CreateObject("world");
  Object* tpl = scene->CreateTemplate("Missile");
  Object* mount = scene->CreateObject("Mount", tpl);
  auto* launcher = tpl->AddComponent<Launcher>();
  launcher->loadingPoint = mount;
  launcher->outsideTarget = world;
  launcher->power = 7.f;
  EXPECT_EQ(launcher->awakeCount, 0);  // templates are inert

  Object* copy = scene->Instantiate(*tpl, Vec3(1, 2, 3), QuatIdentity(), world);
  ASSERT_NE(copy, nullptr);
  auto* cl = copy->GetComponent<Launcher>();
  ASSERT_NE(cl, nullptr);
  EXPECT_EQ(cl->awakeCount, 1);
  EXPECT_EQ(cl->power, 7.f);
  EXPECT_EQ(cl->loadingPoint.Get(), copy->Find("Mount"));
  EXPECT_NE(cl->loadingPoint.Get(), mount);
  EXPECT_EQ(cl->outsideTarget.Get(), world);
  EXPECT_EQ(copy->Parent(), world);
  EXPECT_NEAR(glm::distance(copy->Position(), Vec3(1, 2, 3)), 0.f, 1e-5f);
  EXPECT_EQ(launcher->loadingPoint.Get(), mount);  // the template is untouched
}

TEST_F(Templates, RefsEmptyAfterDestroyAndSlotReuseDoesNotRevive) {
  Object* a = scene->CreateObject("a");
  Ref<Object> ra = a;
  Scene::Destroy(a);
  Frames(1);
  EXPECT_FALSE(ra);
  // New objects take the freed slot; the old handle must stay empty.
  for (int i = 0; i < 8; ++i) scene->CreateObject("b");
  EXPECT_FALSE(ra);
  EXPECT_EQ(ra.Get(), nullptr);
}

}  // namespace
}  // namespace sky
