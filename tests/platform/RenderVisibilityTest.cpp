/*
 * Checks which renderers count as visible, when they are told so, and how the camera maps between
 * world and screen. The fixture adds a visibility system and a tagged main camera to the scene;
 * tests then place spheres, run frames and read the result, since visibility is brought up to date
 * by the frame and not by the change itself. Calls to OnBecameVisible are summed in one counter
 * shared by the whole file. Further tests cover the choice of main camera, a shifted lens, virtual
 * camera rigs and templates.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VisibilitySystem.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// Global because the components that raise it have no link to the fixture; the fixture's
// constructor sets it back to zero for each test.
int becameVisible = 0;

class VisibleCounter : public Component {
  SKY_COMPONENT(VisibleCounter)
 public:
  void OnBecameVisible() override { ++becameVisible; }
};

class RenderVisibility : public test::SceneFixture {
 protected:
  RenderVisibility() {
    becameVisible = 0;
    // The 16:9 size fixes the aspect ratio and puts the screen centre at (800, 450), which the
    // expected numbers below rely on.
    Screen::SetSize(1600, 900);
    scene->AddSystem(&visibility);
    camObject = scene->CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = 60.f;
    camera->nearClipPlane = 1.f;
    camera->farClipPlane = 200000.f;
  }
  // The screen size is static state that outlives the fixture, so it is put back for the tests
  // that follow.
  ~RenderVisibility() override { Screen::Reset(); }
  // Makes a sphere whose uniform scale serves as its diameter, with a counter on the same object
  // so that its becoming visible is recorded.
  Renderer* Sphere(Vec3 at, float diameter = 1.f) {
    Object* o = Primitives::CreateSphere(*scene, "s", nullptr);
    o->SetPosition(at);
    o->SetLocalScale(Vec3(diameter));
    o->AddComponent<VisibleCounter>();
    return o->GetComponent<Renderer>();
  }
  VisibilitySystem visibility;
  Object* camObject = nullptr;
  Camera* camera = nullptr;
};

TEST_F(RenderVisibility, FrustumDecidesWhatTheCameraSees) {
  // Camera at the origin looking along +Z; 16:9, vertical field of view 60 degrees, so at
  // distance 100 the view is about +-57.7 high and +-102.6 wide.
  struct Case {
    const char* what;
    Vec3 at;
    float diameter;
    bool visible;
  };
  // The bounds decide, not the centre. A sphere of diameter 10 at z = -3 reaches z = 2, past the
  // near plane at 1, while the small one at 0.2 ends at 0.3 and is cut. At distance 100 the top
  // edge is at 57.7: a radius of 5 at height 60 reaches back in, a radius of 0.5 at height 70
  // doesn't.
  const std::vector<Case> cases = {
      {"straight ahead", {0, 0, 100}, 1, true},
      {"behind", {0, 0, -100}, 1, false},
      {"behind but large enough to reach in front", {0, 0, -3}, 10, true},
      {"closer than the near plane", {0, 0, 0.2f}, 0.2f, false},
      {"beyond the far plane", {0, 0, 250000}, 1, false},
      {"far but inside", {0, 0, 199000}, 1, true},
      {"inside horizontally, outside vertically", {90, 0, 100}, 1, true},
      {"past the top edge", {0, 70, 100}, 1, false},
      {"past the top edge but reaching in", {0, 60, 100}, 10, true},
      {"past the right edge", {110, 0, 100}, 1, false},
      {"past the left edge", {-110, 0, 100}, 1, false},
  };
  std::vector<Renderer*> rs;
  for (const Case& c : cases) rs.push_back(Sphere(c.at, c.diameter));
  Frames(1);
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(rs[i]->IsVisible(), cases[i].visible) << cases[i].what;
}

TEST_F(RenderVisibility, BecomingVisibleIsCalledOnEachTransitionOnly) {
  Renderer* r = Sphere({0, 0, 50});
  // Three frames in view but one call: staying visible must not repeat it.
  Frames(3);
  EXPECT_EQ(becameVisible, 1);
  r->GetObject()->SetPosition({0, 0, -50});
  Frames(2);
  EXPECT_FALSE(r->IsVisible());
  EXPECT_EQ(becameVisible, 1);
  // The sphere stays at z = -50 and the camera turns to face it, so a camera move alone must also
  // count as a transition.
  camObject->SetRotation(Euler(0, 180, 0));  // turn round
  Frames(2);
  EXPECT_TRUE(r->IsVisible());
  EXPECT_EQ(becameVisible, 2);
}

TEST_F(RenderVisibility, OnlyEnabledCamerasOnActiveObjectsCount) {
  Renderer* r = Sphere({0, 0, 50});
  camera->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(r->IsVisible());
  // A second camera, not the main one, still makes it visible to "any camera".
  Object* other = scene->CreateObject("Side Camera");
  // This camera keeps its default lens and has no MainCamera tag; it stands at the origin, facing
  // the sphere.
  other->AddComponent<Camera>();
  Frames(1);
  EXPECT_TRUE(r->IsVisible());
  other->SetActive(false);
  Frames(1);
  EXPECT_FALSE(r->IsVisible());
  // A hidden renderer is never visible.
  camera->SetEnabled(true);
  r->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(r->IsVisible());
}

// The pass reads a record per renderer kept beside the renderer list: after each change below,
// every renderer must be seen exactly when it is active, enabled and in the frustum, and become
// visible once per turn.
TEST_F(RenderVisibility, RecordsFollowEnablingActivityDestroyedNeighboursAndCopies) {
  std::vector<Object*> groups;
  // Refs, because later steps destroy some of these renderers: a destroyed one then reads as null
  // and is expected to be unseen.
  std::vector<Ref<Renderer>> rs;
  for (int g = 0; g < 3; ++g) {
    groups.push_back(scene->CreateObject("Group " + std::to_string(g)));
    for (int i = 0; i < 4; ++i) {
      // The twelve spheres stand 6 apart from x = -33 to 33. At distance 60 the view reaches about
      // 61.6 to each side, so all of them start in view and only the steps below change that.
      Renderer* r = Sphere({static_cast<float>(g * 4 + i) * 6.f - 33.f, 0.f, 60.f});
      r->GetObject()->SetParent(groups.back());
      rs.emplace_back(r);
    }
  }
  // What was expected after the previous step, by index in rs. All false at first, as no frame has
  // run; 64 leaves room for the copy added later.
  std::vector<bool> was(64, false);
  const struct {
    const char* change;
    std::function<void()> make;
  } steps[] = {
      {"nothing yet", [] {}},
      {"one disabled", [&] { rs[1]->SetEnabled(false); }},
      {"a group hidden", [&] { groups[1]->SetActive(false); }},
      {"neighbours destroyed",
       [&] {
         Scene::Destroy(rs[0]->GetObject());
         Scene::Destroy(rs[6]->GetObject());
       }},
      {"the group shown again", [&] { groups[1]->SetActive(true); }},
      {"enabled again", [&] { rs[1]->SetEnabled(true); }},
      {"a copy of a seen one",
       [&] {
         rs.emplace_back(scene->Instantiate(*rs[2]->GetObject())->GetComponent<Renderer>());
         was[rs.size() - 1] = was[2];  // a copy starts as seen as its original
       }},
      {"one moved behind", [&] { rs[3]->GetObject()->SetPosition({0.f, 0.f, -60.f}); }},
      {"disabled while hidden, then shown",
       [&] {
         groups[2]->SetActive(false);
         rs[9]->SetEnabled(false);
         groups[2]->SetActive(true);
       }},
      {"a group hidden, one of it destroyed",
       [&] {
         groups[0]->SetActive(false);
         Scene::Destroy(rs[2]->GetObject());
       }},
      {"the rest shown again", [&] { groups[0]->SetActive(true); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    // Read after the change is made, so that just the calls from the frame itself are compared.
    const int before = becameVisible;
    Frames(1);
    const Camera::Frustum frustum = camera->ViewFrustum();
    int turned = 0;
    for (std::size_t i = 0; i < rs.size(); ++i) {
      Renderer* r = rs[i].Get();
      // The expected answer is worked out afresh from the renderer's state and bounds, so a record
      // that was left stale or moved to the wrong renderer shows up as a mismatch.
      const bool want = r && r->IsActiveAndEnabled() && frustum.SeesSphere(r->BoundsCenter(), r->BoundsRadius());
      if (r) {
        EXPECT_EQ(r->IsVisible(), want) << "renderer " << i;
      }
      // Counts turns from unseen to seen only. When group 1 is shown again, renderers 4, 5 and 7
      // turn and 6 is already destroyed, so three calls are due.
      turned += want && !was[i];
      was[i] = want;
    }
    EXPECT_EQ(becameVisible - before, turned);
  }
}

TEST_F(RenderVisibility, MainCameraNeedsTheTagAndAnEnabledCamera) {
  EXPECT_EQ(Camera::Main(), camera);
  camObject->tag = "Untagged";
  EXPECT_EQ(Camera::Main(), nullptr);
  camObject->tag = "MainCamera";
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  camera->SetEnabled(true);
  Scene::Destroy(camObject);
  Frames(1);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderVisibility, ScreenPointsRoundTripAndPutTheCentreMidScreen) {
  camObject->SetPosition({10, 20, 30});
  camObject->SetRotation(Euler(10, 30, 0));
  // A point straight ahead must land mid-screen however the camera is placed and turned, with z
  // giving its distance along the view, here 500.
  Vec3 ahead = camObject->Position() + camObject->Forward() * 500.f;
  Vec3 s = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 800.f, 1e-2f);
  EXPECT_NEAR(s.y, 450.f, 1e-2f);
  EXPECT_NEAR(s.z, 500.f, 1e-2f);
  Vec3 up = camera->WorldToScreenPoint(ahead + camObject->Up() * 10.f);
  EXPECT_GT(up.y, s.y);  // y grows upward on screen
  Vec3 right = camera->WorldToScreenPoint(ahead + camObject->Right() * 10.f);
  EXPECT_GT(right.x, s.x);
  // The z passed in is the depth in front of the camera; without it a pixel would name a whole
  // line of points.
  Vec3 back = camera->ScreenToWorldPoint({123.f, 456.f, 789.f});
  Vec3 again = camera->WorldToScreenPoint(back);
  EXPECT_NEAR(again.x, 123.f, 1e-2f);
  EXPECT_NEAR(again.y, 456.f, 1e-2f);
}

// A lens shifted right by half the screen and down by an eighth: the view's centre lands there
// on the screen and in OpenGL's projection alike, and the view reaches further left than right.
TEST_F(RenderVisibility, AShiftedLensMovesTheViewsCentreAndItsEdges) {
  // The shift is measured in half screens from the centre: x = 800 + 0.5 * 800 = 1200 and y = 450
  // - 0.25 * 450 = 337.5.
  camera->lensShift = {0.5f, -0.25f};
  const Vec3 ahead{0.f, 0.f, 100.f};
  const Vec3 s = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 1200.f, 1e-2f);
  EXPECT_NEAR(s.y, 337.5f, 1e-2f);
  // Dividing by w gives OpenGL's -1 to 1 range, in which the view's centre sits at the shift
  // itself.
  const Vec4 clip = camera->ViewProjectionGL() * Vec4(ahead, 1.f);
  EXPECT_NEAR(clip.x / clip.w, 0.5f, 1e-4f);
  EXPECT_NEAR(clip.y / clip.w, -0.25f, 1e-4f);
  const Vec3 again = camera->WorldToScreenPoint(camera->ScreenToWorldPoint({123.f, 456.f, 789.f}));
  EXPECT_NEAR(again.x, 123.f, 1e-2f);
  EXPECT_NEAR(again.y, 456.f, 1e-2f);
  // At 100 ahead the unshifted view spans about +-102.6 across and +-57.7 up: now -153.9 to
  // 51.3 across and -43.3 to 72.2 up.
  const struct {
    const char* what;
    Vec3 at;
    bool visible;
  } cases[] = {
      {"left, seen only once shifted", {-130.f, 0.f, 100.f}, true},
      {"right, seen only unshifted", {70.f, 0.f, 100.f}, false},
      {"high, seen only once shifted", {0.f, 65.f, 100.f}, true},
      {"low, seen only unshifted", {0.f, -50.f, 100.f}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(camera->SeesSphere(c.at, 1.f), c.visible) << c.what;
}

TEST_F(RenderVisibility, LiveRigPlacesTheMainCameraAndSetsItsLens) {
  Object* target = scene->CreateObject("target");
  target->SetPosition({1000, 0, 0});
  Object* rig = scene->CreateObject("rig");
  auto* low = rig->AddComponent<VirtualCamera>();
  // The second rig keeps its default priority, which has to win over this 1 for the first checks
  // to hold.
  low->priority = 1;
  low->follow = target;
  low->followOffset = {0, 0, -999};
  Object* rig2 = scene->CreateObject("rig2");
  auto* vc = rig2->AddComponent<VirtualCamera>();
  vc->follow = target;
  vc->followOffset = {0, 3000, -6000};
  vc->fieldOfView = 30.f;
  Renderer* seen = Sphere({1000, 0, 0}, 10);
  // One frame must both place the camera and update visibility, in that order: seen from the
  // camera's old place at the origin, a sphere at x = 1000, z = 0 is out of view.
  Frames(1);
  EXPECT_NEAR(glm::distance(camObject->Position(), Vec3(1000, 3000, -6000)), 0.f, 1e-2f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 30.f);
  // Aimed at the target, so the target is in view and mid-screen.
  EXPECT_TRUE(seen->IsVisible());
  Vec3 s = camera->WorldToScreenPoint(target->Position());
  EXPECT_NEAR(s.x, 800.f, 0.5f);
  EXPECT_NEAR(s.y, 450.f, 0.5f);
  // The rig follows the target as it moves.
  target->SetPosition({0, 0, 5000});
  // The offset is added to the target's new position: z = 5000 - 6000 = -1000.
  Frames(1);
  EXPECT_NEAR(glm::distance(camObject->Position(), Vec3(0, 3000, -1000)), 0.f, 1e-2f);
  // Without the higher-priority rig the other one takes over.
  rig2->SetActive(false);
  Frames(1);
  // The first rig's own offset now applies: z = 5000 - 999 = 4001.
  EXPECT_NEAR(glm::distance(camObject->Position(), Vec3(0, 0, 4001)), 0.f, 1e-2f);
}

TEST_F(RenderVisibility, TemplateCopiesAndTheirRenderersJoinTheScene) {
  Object* tpl = scene->CreateTemplate("ball");
  tpl->AddComponent<Renderer>();
  tpl->AddComponent<VisibleCounter>();
  Frames(1);
  EXPECT_EQ(becameVisible, 0);  // templates never render
  // The copy brings its own renderer and counter, so its first frame in view must add exactly one
  // call.
  Object* copy = scene->Instantiate(*tpl, Vec3(0, 0, 20), QuatIdentity());
  Frames(1);
  EXPECT_TRUE(copy->GetComponent<Renderer>()->IsVisible());
  EXPECT_EQ(becameVisible, 1);
}

}  // namespace
}  // namespace sky
