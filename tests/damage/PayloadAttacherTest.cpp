/*
 * Runs a PayloadAttacher in a small scene and checks when it attaches its payload, where the copy
 * sits and how long it lives. The tests set the attacher's fields before stepping a frame, because
 * the copy is made on the first one and not made again later. The payload then belongs to the
 * attaching point, or to the attacher's own object if no point is set.
 */
#include "damage/PayloadAttacher.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class Payloads : public test::SceneFixture {
 protected:
  Object* Template() {
    // The template gets a child so that a test can tell a copy of the whole hierarchy from a copy
    // of the root alone.
    Object* t = scene->CreateTemplate("Pod");
    scene->CreateObject("Pod Shell", t);
    return t;
  }
};

TEST_F(Payloads, AttachesACopyAtThePointWithItsPoseAndScaleAtTheFirstFrame) {
  Object* carrier = scene->CreateObject("Carrier");
  carrier->SetPositionAndRotation({100.f, 0.f, 0.f}, Euler(0.f, 45.f, 0.f));
  Object* point = scene->CreateObject("Hardpoint", carrier);
  point->SetLocalPosition({0.f, 5.f, 0.f});
  auto* attacher = carrier->AddComponent<PayloadAttacher>();
  attacher->payloadTemplate = Template();
  attacher->attachingPoint = point;
  attacher->scale = 2.5f;
  attacher->positionalOffset = {1.f, 2.f, 3.f};
  attacher->rotationalOffset = {0.f, 90.f, 0.f};
  EXPECT_FALSE(attacher->IsLoaded());
  Frames(1);
  ASSERT_TRUE(attacher->IsLoaded());
  Object* pod = attacher->GetPayload();
  EXPECT_EQ(pod->name, "Pod");
  EXPECT_FALSE(pod->IsTemplate());
  EXPECT_EQ(pod->Parent(), point);
  EXPECT_NE(pod->Find("Pod Shell"), nullptr);
  EXPECT_NEAR(glm::length(pod->LocalPosition() - Vec3(1.f, 2.f, 3.f)), 0.f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(pod->LocalRotation(), Euler(0.f, 90.f, 0.f))), 1.f, 1e-5f);
  EXPECT_EQ(pod->LocalScale(), Vec3(2.5f));
  EXPECT_NEAR(glm::length(pod->Position() - point->TransformPoint({1.f, 2.f, 3.f})), 0.f, 1e-3f);
  Frames(5);
  EXPECT_EQ(point->ChildCount(), 1u) << "attached once";
}

TEST_F(Payloads, WithoutATemplateNothingIsAttachedAndWithoutAPointItRidesOnItsObject) {
  Object* bare = scene->CreateObject("Bare");
  auto* none = bare->AddComponent<PayloadAttacher>();
  Object* carrier = scene->CreateObject("Carrier");
  auto* pointless = carrier->AddComponent<PayloadAttacher>();
  pointless->payloadTemplate = Template();
  Frames(1);
  EXPECT_FALSE(none->IsLoaded());
  EXPECT_EQ(none->GetPayload(), nullptr);
  EXPECT_EQ(bare->ChildCount(), 0u);
  ASSERT_TRUE(pointless->IsLoaded());
  EXPECT_EQ(pointless->GetPayload()->Parent(), carrier);
  Ref<Object> payload = pointless->payload;
  Scene::Destroy(carrier);
  // Destruction is completed by a frame; only then does the Ref read as empty.
  Frames(1);
  EXPECT_FALSE(payload) << "it goes with its object";
}

}  // namespace
}  // namespace sky
