#include <string>
#include <vector>

#include "platform/Assert.h"
#include "platform/DevLog.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

std::vector<std::string>* journal = nullptr;

// Records every moment it receives as "<label>.<Moment>".
class Recorder : public Component {
  SKY_COMPONENT(Recorder)
 public:
  std::string label = "r";
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnBecameVisible() override { Note("OnBecameVisible"); }
  void OnCollisionEnter(const Collision& c) override {
    Note("Collision:" + (c.other ? c.other->tag : std::string("?")));
  }
  void Note(const std::string& m) {
    if (journal) journal->push_back(label + "." + m);
  }
};

// Overrides no per-frame moment: must never be visited.
class Quiet : public Component {
  SKY_COMPONENT(Quiet)
};

class Lifecycle : public test::SceneFixture {
 protected:
  Lifecycle() { journal = &log; }
  ~Lifecycle() override { journal = nullptr; }
  Recorder* Add(Object* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, AwakeOnAddStartBeforeFirstUpdateThenLate) {
  Object* o = scene->CreateObject("o");
  o->AddComponent<Recorder>();  // label set after Awake, so Awake reads "r"
  EXPECT_EQ(log, Lines{"r.Awake"});
  Frames(2);
  EXPECT_EQ(log, (Lines{"r.Awake", "r.Start", "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"}));
}

// Answers input early: hides `target` on its second frame, as a key that closes a menu would.
class EarlyHider : public Component {
  SKY_COMPONENT(EarlyHider)
 public:
  Object* target = nullptr;
  int frames = 0;
  void EarlyUpdate() override {
    if (journal) journal->push_back("key.EarlyUpdate");
    if (++frames == 2 && target) target->SetActive(false);
  }
};

// What an early step changes, every Update of the frame sees, made before it or after it.
TEST_F(Lifecycle, EarlyStepsRunBeforeEveryUpdateWhicheverWasMadeFirst) {
  Object* before = scene->CreateObject("before");
  Add(before, "b");
  auto* hider = scene->CreateObject("keys")->AddComponent<EarlyHider>();
  Object* after = scene->CreateObject("after");
  Add(after, "a");
  hider->target = before;
  Frames(1);
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (Lines{"key.EarlyUpdate", "a.Update", "a.LateUpdate"}))
      << "hidden before its Update, though it was made before the key handler";
  hider->SetEnabled(false);
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (Lines{"a.Update", "a.LateUpdate"})) << "a disabled component gets no early step";
}

TEST_F(Lifecycle, InactiveObjectComesIntoBeingWhenActivated) {
  Object* parent = scene->CreateObject("menu");
  parent->SetActive(false);
  Object* child = scene->CreateObject("button", parent);
  Add(child, "c");
  Frames(3);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, Lines{"c.Awake"});
  Frames(1);
  EXPECT_EQ(log, (Lines{"c.Awake", "c.Start", "c.Update", "c.LateUpdate"}));
}

// Under a hold, creation steps wait until the last hold ends, then run in the order the
// components were added (not tree order), each seeing the settings made after AddComponent.
TEST_F(Lifecycle, HeldCreationStepsRunWhenTheLastHoldEndsInTheOrderAdded) {
  Object* root = scene->CreateObject("root");
  Object* child = scene->CreateObject("child", root);
  {
    Scene::AwakeHold outer(*scene);
    Add(child, "first");
    {
      Scene::AwakeHold inner(*scene);
      Add(root, "second");
    }
    EXPECT_TRUE(log.empty());  // an inner hold ending releases nothing
    Add(child, "third");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (Lines{"first.Awake", "second.Awake", "third.Awake"}));
  Frames(1);
  EXPECT_EQ(log, (Lines{"first.Awake", "second.Awake", "third.Awake", "first.Start", "second.Start", "third.Start",
                        "first.Update", "second.Update", "third.Update", "first.LateUpdate", "second.LateUpdate",
                        "third.LateUpdate"}));
}

TEST_F(Lifecycle, HeldComponentsHiddenOrDestroyedMeanwhileDoNotComeIntoBeing) {
  Object* hidden = scene->CreateObject("hidden");
  Object* shownTwice = scene->CreateObject("shown twice");
  Object* gone = scene->CreateObject("gone");
  {
    Scene::AwakeHold hold(*scene);
    Add(hidden, "hidden");
    hidden->SetActive(false);
    shownTwice->SetActive(false);
    Add(shownTwice, "twice");
    shownTwice->SetActive(true);
    shownTwice->SetActive(false);
    shownTwice->SetActive(true);
    Add(gone, "gone");
    scene->DestroyImmediate(gone);
    Add(scene->CreateTemplate("template"), "template");
  }
  EXPECT_EQ(log, Lines{"twice.Awake"});  // once, though listed on each activation
  hidden->SetActive(true);
  EXPECT_EQ(log, (Lines{"twice.Awake", "hidden.Awake"}));
}

TEST_F(Lifecycle, AFrameUnderAnAwakeHoldIsABrokenRule) {
  if constexpr (Assert::Aborts()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
          Scene::AwakeHold hold(*scene);
          Frames(1);
        },
        "a frame runs under an AwakeHold");
  } else {
    {
      Scene::AwakeHold hold(*scene);
      Frames(1);
    }
    EXPECT_TRUE(DevLog::Contains("a frame runs under an AwakeHold"));
  }
}

TEST_F(Lifecycle, DisabledComponentStartsOnceEnabled) {
  Object* o = scene->CreateObject("o");
  Recorder* r = Add(o, "r");
  r->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(log, Lines{"r.Awake"});  // creation runs even while disabled; nothing else
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(log, (Lines{"r.Awake", "r.Start", "r.Update", "r.LateUpdate"}));
}

// A component that adds another during its Update: the newcomer starts next frame.
class Spawner : public Component {
  SKY_COMPONENT(Spawner)
 public:
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    auto* r = GetObject()->AddComponent<Recorder>();
    r->label = "late";
  }
};

TEST_F(Lifecycle, ComponentCreatedDuringFrameStartsNextFrame) {
  Object* o = scene->CreateObject("o");
  o->AddComponent<Spawner>();
  Frames(1);
  EXPECT_EQ(log, Lines{"r.Awake"});  // Awake ran inside AddComponent, before the label
  Frames(1);
  EXPECT_EQ(log, (Lines{"r.Awake", "late.Start", "late.Update", "late.LateUpdate"}));
}

// Destroys its target during Update: the target must be gone before the after-every-frame pass.
class Killer : public Component {
  SKY_COMPONENT(Killer)
 public:
  Ref<Object> target;
  void Update() override {
    if (!target) return;
    Scene::Destroy(target.Get());
    Scene::Destroy(target.Get());  // twice is harmless
  }
};

TEST_F(Lifecycle, DestroyDuringUpdateTakesEffectBeforeLateUpdate) {
  Object* victim = scene->CreateObject("victim");
  Add(victim, "v");
  Object* child = scene->CreateObject("child", victim);
  Add(child, "vc");
  Object* killerObject = scene->CreateObject("killer");
  auto* killer = killerObject->AddComponent<Killer>();
  killer->target = victim;
  Ref<Object> victimRef = victim;
  Ref<Recorder> childRecorder = child->GetComponent<Recorder>();
  Frames(1);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(scene->Roots().size(), 1u);
  // Start and Update run for the victim before the kill; its LateUpdate never does.
  EXPECT_EQ(log, (Lines{"r.Awake", "r.Awake", "v.Start", "vc.Start", "v.Update", "vc.Update", "v.OnDestroy",
                        "vc.OnDestroy"}));
}

// Its after-every-frame step is excused while its object has children.
class ChildlessNote : public Component {
  SKY_COMPONENT(ChildlessNote)
 public:
  static constexpr bool kLateUpdateOnlyWhenChildless = true;
  std::string label;
  void LateUpdate() override {
    if (journal) journal->push_back(label + ".Childless");
  }
};

TEST_F(Lifecycle, AStepExcusedByChildrenFollowsItsOwnObjectWhileTheListsCloseUp) {
  // Interleaved with plain late steps that go, so the list closes up under the watched ones.
  std::vector<Object*> watched;
  std::vector<Object*> plain;
  for (int i = 0; i < 6; ++i) {
    Object* o = scene->CreateObject("w" + std::to_string(i));
    o->AddComponent<ChildlessNote>()->label = "w" + std::to_string(i);
    if (i % 2 == 0) scene->CreateObject("child", o);
    watched.push_back(o);
    plain.push_back(scene->CreateObject("p" + std::to_string(i)));
    Add(plain.back(), "p" + std::to_string(i));
  }
  Frames(1);
  for (int i = 0; i < 6; i += 2) scene->DestroyImmediate(plain[static_cast<std::size_t>(i)]);
  scene->DestroyImmediate(watched[1]);
  scene->DestroyImmediate(watched[2]->Child(0));  // w2 loses its child
  scene->CreateObject("child", watched[3]);       // w3 gains one
  log.clear();
  Frames(1);
  Lines late;
  for (const std::string& line : log)
    if (line.find(".Childless") != std::string::npos || line.find(".LateUpdate") != std::string::npos)
      late.push_back(line);
  EXPECT_EQ(late, (Lines{"p1.LateUpdate", "w2.Childless", "p3.LateUpdate", "w5.Childless", "p5.LateUpdate"}));
}

// Destroys its own object at once from its every-frame call.
class SelfEraser : public Component {
  SKY_COMPONENT(SelfEraser)
 public:
  void Update() override { GetScene()->DestroyImmediate(GetObject()); }
};

TEST_F(Lifecycle, DestroyImmediateDuringAWalkIsABrokenRule) {
  Object* o = scene->CreateObject("eraser");
  o->AddComponent<SelfEraser>();
  Ref<Object> ref = o;
  if constexpr (Assert::Aborts()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Frames(1), "DestroyImmediate while the scene walks its lists");
  } else {
    Frames(1);  // logged, and destroyed at the frame's next flush point instead
    EXPECT_TRUE(DevLog::Contains("DestroyImmediate while the scene walks its lists"));
    EXPECT_FALSE(ref);
  }
}

TEST_F(Lifecycle, GetComponentInChildrenIsDepthFirstParentsFirst) {
  Object* root = scene->CreateObject("root");
  Object* a = scene->CreateObject("a", root);
  Object* a1 = scene->CreateObject("a1", a);
  Object* b = scene->CreateObject("b", root);
  Add(b, "b");
  Add(a1, "a1");
  b->SetActive(false);
  auto all = root->GetComponentsInChildren<Recorder>(true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->label, "a1");
  EXPECT_EQ(all[1]->label, "b");
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(false).size(), 1u);
  EXPECT_EQ(a1->GetComponentInParent<Recorder>(), a1->GetComponent<Recorder>());
  EXPECT_EQ(root->Find("a/a1"), a1);
  EXPECT_EQ(root->Find("a/zz"), nullptr);
  EXPECT_EQ(scene->Find("root/b"), b);
}

TEST_F(Lifecycle, ReparentKeepsOrResetsWorldPlacement) {
  Object* p = scene->CreateObject("p");
  p->SetPosition({10, 0, 0});
  p->SetRotation(Euler(0, 90, 0));
  Object* c = scene->CreateObject("c");
  c->SetPosition({10, 0, 5});
  c->SetParent(p, true);
  EXPECT_NEAR(glm::distance(c->Position(), Vec3(10, 0, 5)), 0.f, 1e-4f);
  c->SetParent(nullptr, true);
  c->SetParent(p, false);
  // Local placement kept: (10, 0, 5) local under a parent turned 90 degrees about Y.
  EXPECT_NEAR(glm::distance(c->Position(), Vec3(15, 0, -10)), 0.f, 1e-4f);
  p->SetParent(c);  // below its own descendant: refused
  EXPECT_EQ(p->Parent(), nullptr);
}

TEST_F(Lifecycle, VisibilityAndCollisionReachComponents) {
  Object* a = scene->CreateObject("a");
  a->tag = "Satellite";
  Object* b = scene->CreateObject("b");
  b->tag = "Celestial Body";
  Add(a, "a");
  Add(b, "b");
  log.clear();
  scene->NotifyCollision(*a, *b, {}, {});
  scene->NotifyBecameVisible(*a);
  EXPECT_EQ(log, (Lines{"a.Collision:Celestial Body", "b.Collision:Satellite", "a.OnBecameVisible"}));
}

TEST_F(Lifecycle, SceneChangeKeepsOnlyPersistentRoots) {
  Object* keep = scene->CreateObject("ads");
  scene->DontDestroyOnLoad(keep);
  Object* gone = scene->CreateObject("level");
  Add(gone, "level");
  Ref<Object> keepRef = keep, goneRef = gone;
  bool built = false;
  scene->ChangeScene([&](Scene& s) {
    built = true;
    s.CreateObject("new level");
  });
  EXPECT_TRUE(goneRef);  // nothing happens until the frame ends
  Frames(1);
  EXPECT_TRUE(built);
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(goneRef);
  ASSERT_EQ(scene->Roots().size(), 2u);
  EXPECT_EQ(scene->Roots()[1]->name, "new level");
}

}  // namespace
}  // namespace sky
