#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// The world placement worked out from scratch, by walking to the root.
struct Walked {
  Mat4 matrix{1.f};
  Quat rotation = QuatIdentity();
  Vec3 scale{1.f};
};
Walked Walk(const Object& o) {
  Walked w;
  w.matrix = TRS(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
  w.rotation = o.LocalRotation();
  w.scale = o.LocalScale();
  if (const Object* p = o.Parent()) {
    Walked up = Walk(*p);
    w.matrix = up.matrix * w.matrix;
    w.rotation = up.rotation * w.rotation;
    w.scale = up.scale * w.scale;
  }
  return w;
}

void ExpectPlacedAsWalked(const Object& o) {
  Walked w = Walk(o);
  const Mat4& m = o.LocalToWorldMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(m[c][r], w.matrix[c][r]) << o.name << " [" << c << "][" << r << "]";
  EXPECT_NEAR(glm::distance(o.Position(), Vec3(w.matrix[3])), 0.f, 1e-4f) << o.name;
  EXPECT_NEAR(Angle(o.Rotation(), w.rotation), 0.f, 1e-2f) << o.name;
  EXPECT_NEAR(glm::distance(o.LossyScale(), w.scale), 0.f, 1e-5f) << o.name;
}

using ObjectTransform = test::SceneFixture;

// Each change is made while every placement below it has just been read, so a stale cached
// placement anywhere in the chain shows.
TEST_F(ObjectTransform, DescendantsFollowEveryChangeAboveThem) {
  Object* root = scene->CreateObject("root");
  Object* middle = scene->CreateObject("middle", root);
  Object* leaf = scene->CreateObject("leaf", middle);
  Object* other = scene->CreateObject("other");
  leaf->SetLocalPosition({1, 2, 3});
  middle->SetLocalPosition({0, 0, 10});
  other->SetPosition({-50, 5, 0});
  other->SetRotation(Euler(0, 45, 0));

  struct Change {
    std::string what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"root moved",
       [&] {
         root->SetPosition({100, 0, 0});
       }},
      {"root turned",
       [&] {
         root->SetLocalEulerAngles({0, 90, 0});
       }},
      {"root scaled",
       [&] {
         root->SetLocalScale({2, 2, 2});
       }},
      {"middle turned about world axes", [&] { middle->Rotate(VecUp, 30.f, Space::World); }},
      {"middle translated",
       [&] {
         middle->Translate({0, 1, 0});
       }},
      {"middle under another parent, local kept", [&] { middle->SetParent(other, false); }},
      {"that parent moved",
       [&] {
         other->SetPosition({0, 0, -20});
       }},
      {"middle back under root, world kept", [&] { middle->SetParent(root, true); }},
      {"middle made a root", [&] { middle->SetParent(nullptr, true); }},
      {"middle under the leaf's old grandparent again", [&] { middle->SetParent(root, false); }},
      {"root looks at a point", [&] { root->LookAt(Vec3(5, 5, 5)); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    for (Object* o : {root, middle, leaf, other}) (void)o->LocalToWorldMatrix();
    c.apply();
    for (Object* o : {root, middle, leaf, other}) ExpectPlacedAsWalked(*o);
  }
}

TEST_F(ObjectTransform, ReparentWithWorldPlacementKeptLeavesTheGrandchildWhereItWas) {
  Object* a = scene->CreateObject("a");
  Object* b = scene->CreateObject("b");
  b->SetPosition({0, 10, 0});
  b->SetRotation(Euler(0, 0, 90));
  Object* child = scene->CreateObject("child", a);
  Object* grandchild = scene->CreateObject("grandchild", child);
  grandchild->SetLocalPosition({3, 0, 0});
  const Vec3 before = grandchild->Position();
  child->SetParent(b, true);
  EXPECT_NEAR(glm::distance(grandchild->Position(), before), 0.f, 1e-4f);
  b->SetPosition({0, 20, 0});  // the grandchild now moves with its new grandparent
  EXPECT_NEAR(glm::distance(grandchild->Position(), before + Vec3(0, 10, 0)), 0.f, 1e-4f);
  ExpectPlacedAsWalked(*grandchild);
}

// Placements live in slots that outlast their objects: the ones made after a tree died take its
// slots and must carry nothing of it (place, parent, children), and what left the tree just
// before must still follow its new parent.
TEST_F(ObjectTransform, ObjectsMadeAfterATreeDiedOweItNothing) {
  Object* keeper = scene->CreateObject("keeper");
  Object* doomed = scene->CreateObject("doomed");
  doomed->SetPosition({100, 0, 0});
  doomed->SetLocalEulerAngles({0, 90, 0});
  doomed->SetLocalScale({3, 3, 3});
  Object* leaving = scene->CreateObject("leaving", doomed);
  leaving->SetLocalPosition({1, 0, 0});
  Object* stays = scene->CreateObject("stays", doomed);
  Object* grandchild = scene->CreateObject("grandchild", stays);
  grandchild->SetLocalPosition({0, 5, 0});
  for (Object* o : {doomed, leaving, stays, grandchild}) (void)o->LocalToWorldMatrix();
  leaving->SetParent(keeper, true);
  const Vec3 left = leaving->Position();
  std::vector<PoseStore::Slot> taken = {doomed->PoseSlot(), stays->PoseSlot(), grandchild->PoseSlot()};
  scene->DestroyImmediate(doomed);

  // Made until the dead tree's slots are all in use again, wherever they come in the order.
  std::vector<Object*> fresh;
  while (!taken.empty() && fresh.size() < 100000) {
    fresh.push_back(scene->CreateObject("fresh " + std::to_string(fresh.size())));
    std::erase(taken, fresh.back()->PoseSlot());
  }
  ASSERT_TRUE(taken.empty());
  ASSERT_GE(fresh.size(), 3u);
  for (Object* o : fresh) {
    SCOPED_TRACE(o->name);
    EXPECT_EQ(o->Parent(), nullptr);
    EXPECT_EQ(o->LocalPosition(), Vec3(0.f));
    EXPECT_EQ(o->LocalScale(), Vec3(1.f));
    ExpectPlacedAsWalked(*o);
    EXPECT_EQ(o->Position(), Vec3(0.f));
  }
  // Moving one fresh object moves nothing that may hold an old neighbour's slot.
  fresh[0]->SetPosition({0, 0, 9});
  for (std::size_t i = 1; i < fresh.size(); ++i) EXPECT_EQ(fresh[i]->Position(), Vec3(0.f)) << fresh[i]->name;
  fresh[2]->SetParent(fresh[0], false);
  EXPECT_EQ(fresh[2]->Position(), Vec3(0, 0, 9));

  EXPECT_NEAR(glm::distance(leaving->Position(), left), 0.f, 1e-4f);
  keeper->SetPosition({0, -4, 0});
  EXPECT_NEAR(glm::distance(leaving->Position(), left + Vec3(0, -4, 0)), 0.f, 1e-4f);
  ExpectPlacedAsWalked(*leaving);
}

// A large retire gives the placement blocks past the survivors back; what survives, and what is
// made afterwards in the blocks taken again, is placed as before.
TEST_F(ObjectTransform, ALargeRetireGivesBlocksBackAndKeepsTheSurvivorsPlaced) {
  Object* survivor = scene->CreateObject("survivor");
  survivor->SetPosition({5, 6, 7});
  Object* child = scene->CreateObject("child", survivor);
  child->SetLocalPosition({0, 1, 0});
  Object* crowd = scene->CreateObject("crowd");
  for (int i = 0; i < 12000; ++i) scene->CreateObject("member", crowd)->SetLocalPosition({float(i), 0, 0});
  (void)child->Position();
  Frames(1);  // the crowd is counted as living before it goes
  const std::size_t blocksBefore = PoseStore::BlockCount();
  Scene::Destroy(crowd);
  Frames(1);
  EXPECT_LT(PoseStore::BlockCount(), blocksBefore);
  EXPECT_EQ(child->Position(), Vec3(5, 7, 7));

  std::vector<Object*> fresh;
  for (int i = 0; i < 12000; ++i) fresh.push_back(scene->CreateObject("fresh", i % 2 ? fresh.front() : nullptr));
  survivor->SetPosition({0, 0, 0});
  EXPECT_EQ(child->Position(), Vec3(0, 1, 0));
  fresh.front()->SetPosition({0, 0, 3});
  for (std::size_t i = 1; i < fresh.size(); ++i)
    ASSERT_EQ(fresh[i]->Position(), i % 2 ? Vec3(0, 0, 3) : Vec3(0.f)) << i;
}

TEST_F(ObjectTransform, ACopyIsPlacedWhereItsParentPutsIt) {
  Object* holder = scene->CreateObject("holder");
  holder->SetPosition({7, 0, 0});
  Object* original = scene->CreateObject("original");
  scene->CreateObject("part", original)->SetLocalPosition({0, 1, 0});
  (void)original->Child(0)->Position();
  Object* copy = scene->Instantiate(*original, holder);
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(glm::distance(copy->Child(0)->Position(), Vec3(7, 1, 0)), 0.f, 1e-5f);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

class Probe : public Component {
  SKY_COMPONENT(Probe)
};

// What a component answers about its object is kept on the component: each change of the tree
// above it, and each way an object comes into being, must reach it.
TEST_F(ObjectTransform, AComponentKnowsItsSceneAndWhetherItsObjectIsLiveAfterEveryChange) {
  Object* top = scene->CreateObject("top");
  Object* mid = scene->CreateObject("mid", top);
  Object* leaf = scene->CreateObject("leaf", mid);
  Object* elsewhere = scene->CreateObject("elsewhere");
  auto* probe = leaf->AddComponent<Probe>();
  Object* tpl = scene->CreateTemplate("tpl");
  auto* inTemplate = scene->CreateObject("part", tpl)->AddComponent<Probe>();
  auto truth = [](const Component* c) {
    const Object* o = c->GetObject();
    return c->Enabled() && o->ActiveInHierarchy() && !o->IsTemplate();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool live;
  };
  const std::vector<Step> steps = {
      {"made under active parents", [] {}, true},
      {"grandparent hidden", [&] { top->SetActive(false); }, false},
      {"moved out from under it", [&] { leaf->SetParent(elsewhere); }, true},
      {"moved back under it", [&] { leaf->SetParent(mid); }, false},
      {"grandparent shown", [&] { top->SetActive(true); }, true},
      {"disabled", [&] { probe->SetEnabled(false); }, false},
      {"enabled", [&] { probe->SetEnabled(true); }, true},
      {"own object hidden", [&] { leaf->SetActive(false); }, false},
      {"own object shown", [&] { leaf->SetActive(true); }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_EQ(probe->IsActiveAndEnabled(), s.live);
    EXPECT_EQ(probe->IsActiveAndEnabled(), truth(probe));
    EXPECT_EQ(probe->GetScene(), scene.get());
  }
  EXPECT_FALSE(inTemplate->IsActiveAndEnabled());
  EXPECT_EQ(inTemplate->GetScene(), scene.get());
  // A copy of the template lives; one placed under a hidden parent does not, until it is shown.
  Object* copy = scene->Instantiate(*tpl);
  auto* copied = copy->Find("part")->GetComponent<Probe>();
  EXPECT_TRUE(copied->IsActiveAndEnabled());
  EXPECT_EQ(copied->GetScene(), scene.get());
  top->SetActive(false);
  Object* hidden = scene->Instantiate(*tpl, top);
  auto* hiddenProbe = hidden->Find("part")->GetComponent<Probe>();
  EXPECT_FALSE(hiddenProbe->IsActiveAndEnabled());
  top->SetActive(true);
  EXPECT_TRUE(hiddenProbe->IsActiveAndEnabled());
}

// A component holds its scene by number: scenes side by side keep their own, and a scene made
// after another died, at its address or elsewhere, is seen by its own components only.
TEST(ComponentScene, EachComponentSeesItsOwnSceneAsScenesComeAndGo) {
  auto first = std::make_unique<Scene>();
  auto second = std::make_unique<Scene>();
  Probe* inSecond = second->CreateObject("b")->AddComponent<Probe>();
  for (bool sameAddressLikely : {true, false, true, false}) {
    SCOPED_TRACE(sameAddressLikely ? "made after the old one died" : "made while the old one lived");
    Probe* inFirst = first->CreateObject("a")->AddComponent<Probe>();
    Object* tpl = first->CreateTemplate("t");
    tpl->AddComponent<Probe>();
    Object* copy = first->Instantiate(*tpl);
    EXPECT_EQ(inFirst->GetScene(), first.get());
    EXPECT_EQ(tpl->GetComponent<Probe>()->GetScene(), first.get());
    EXPECT_EQ(copy->GetComponent<Probe>()->GetScene(), first.get());
    EXPECT_EQ(inSecond->GetScene(), second.get());
    if (sameAddressLikely) {
      first.reset();
      first = std::make_unique<Scene>();
    } else {
      auto next = std::make_unique<Scene>();
      first = std::move(next);
    }
  }
  EXPECT_EQ(Probe().GetScene(), nullptr);
}

}  // namespace
}  // namespace sky
