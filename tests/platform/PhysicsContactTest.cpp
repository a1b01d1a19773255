#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/DevLog.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Primitives.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

std::vector<std::string>* contactLog = nullptr;

// Writes "<own name> hit <other name> (<other tag>)".
class ContactRecorder : public Component {
  SKY_COMPONENT(ContactRecorder)
 public:
  void OnCollisionEnter(const Collision& c) override {
    if (contactLog) contactLog->push_back(GetObject()->name + " hit " + c.other->name + " (" + c.other->tag + ")");
  }
};

class PhysicsContacts : public test::SceneFixture {
 protected:
  PhysicsContacts() {
    contactLog = &log;
    scene->AddSystem(&physics);
  }
  ~PhysicsContacts() override { contactLog = nullptr; }
  Object* Ball(const std::string& name, Vec3 at, bool body = true, std::string tag = "Untagged") {
    Object* o = Primitives::CreateSphere(*scene, name);
    o->tag = std::move(tag);
    o->SetPosition(at);
    o->AddComponent<ContactRecorder>();
    if (body) {
      auto* rb = o->AddComponent<Rigidbody>();
      rb->useGravity = false;
      rb->isKinematic = true;
    }
    return o;
  }
  // One physics step (0.02 s) per frame of 0.02 s.
  void Steps(int n) { Frames(n, 0.02f); }

  PhysicsSystem physics;
  std::vector<std::string> log;
};

TEST_F(PhysicsContacts, ContactStartCallsBothSidesOnceWithTheOtherObject) {
  Object* a = Ball("a", {0, 0, 0}, true, "Celestial Body");
  Ball("b", {0.9f, 0, 0}, true, "Military");
  Steps(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a hit b (Military)", "b hit a (Celestial Body)"}));
  // Separating and touching again is a new contact.
  log.clear();
  a->SetPosition({-5, 0, 0});
  Steps(2);
  EXPECT_TRUE(log.empty());
  a->SetPosition({0.5f, 0.5f, 0});
  Steps(3);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(PhysicsContacts, WhichPairsMayTouch) {
  struct Case {
    const char* what;
    bool bodyA, bodyB;
    bool sameBody;
    std::size_t calls;
  };
  const std::vector<Case> cases = {
      {"two bodies", true, true, false, 2},
      {"a body and a fixed collider", true, false, false, 2},
      {"two fixed colliders", false, false, false, 0},
      {"two colliders of one body", true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    Object* a = Ball("a", {0, 0, 0}, c.bodyA);
    Object* b = Ball("b", {0.5f, 0, 0}, c.bodyB);
    if (c.sameBody) b->SetParent(a, true);
    Steps(2);
    EXPECT_EQ(log.size(), c.calls);
    scene->DestroyImmediate(a);
    if (!c.sameBody) scene->DestroyImmediate(b);
    Steps(1);
  }
}

// Which body a collider belongs to follows bodies added and removed and objects moved between
// parents, whenever it happens.
TEST_F(PhysicsContacts, AColliderFollowsTheBodyOfItsParentsAsTheyChange) {
  Object* holder = scene->CreateObject("holder");
  Object* a = Ball("a", {0, 0, 0}, false);
  Ball("b", {0.5f, 0, 0}, false);
  Steps(2);
  EXPECT_EQ(physics.ContactCount(), 0u);  // two fixed colliders
  auto* body = holder->AddComponent<Rigidbody>();
  body->isKinematic = true;
  a->SetParent(holder, true);
  Steps(1);
  EXPECT_EQ(physics.ContactCount(), 1u);  // a now moves with the holder's body
  a->SetParent(nullptr, true);
  Steps(1);
  EXPECT_EQ(physics.ContactCount(), 0u);
  a->SetParent(holder, true);
  Steps(1);
  EXPECT_EQ(physics.ContactCount(), 1u);
  Scene::Destroy(body);  // gone at the end of this frame
  Steps(2);
  EXPECT_EQ(physics.ContactCount(), 0u);
  EXPECT_EQ(log.size(), 4u);  // two starts, each on both sides
}

TEST_F(PhysicsContacts, ColliderScalesWithItsObjectAndItsParents) {
  Object* big = Ball("big", {0, 0, 0});
  Ball("far", {30, 0, 0});
  Steps(1);
  EXPECT_TRUE(log.empty());
  Object* parent = scene->CreateObject("parent");
  parent->SetLocalScale(Vec3(10.f));
  big->SetParent(parent, false);
  big->SetLocalScale(Vec3(6.f, 1.f, 1.f));  // world radius 0.5 x 60 = 30: reaches the other
  Steps(1);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FLOAT_EQ(big->GetComponent<SphereCollider>()->WorldRadius(), 30.f);
}

TEST_F(PhysicsContacts, DestroyingInsideTheMomentIsSafe) {
  class Destroyer : public Component {
    SKY_COMPONENT(Destroyer)
   public:
    void OnCollisionEnter(const Collision& c) override { Scene::Destroy(c.other.Get()); }
  };
  Object* a = Ball("a", {0, 0, 0});
  a->AddComponent<Destroyer>();
  Ball("b", {0.5f, 0, 0});
  Ball("c", {-0.5f, 0, 0});
  Steps(3);
  EXPECT_EQ(a->ChildCount(), 0u);
  EXPECT_EQ(scene->Roots().size(), 1u);
  EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(PhysicsContacts, FallingBodiesFallAndKinematicOnesStay) {
  Object* falling = Ball("falling", {0, 100, 0});
  falling->GetComponent<Rigidbody>()->isKinematic = false;
  falling->GetComponent<Rigidbody>()->useGravity = true;
  Object* still = Ball("still", {10, 100, 0});
  Steps(50);  // one second
  EXPECT_NEAR(falling->Position().y, 100.f - 0.5f * 9.81f, 0.2f);
  EXPECT_EQ(still->Position(), Vec3(10, 100, 0));
}

// A crowd that moves, loses members and gains new ones (new colliders take the handle slots and
// collider numbers of the destroyed ones): every step, the contacts and the starts must be those a pairwise test of
// the colliders gives. Then most of the crowd goes at once: the record gives its room back
// while the contacts still touching stay started, and touching again still starts anew.
TEST_F(PhysicsContacts, ContactRecordFollowsACrowdThroughRetireAndReusedSlots) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-2.f, 2.f), nudge(-0.3f, 0.3f);
  std::vector<Object*> crowd;
  int made = 0;
  auto add = [&](Vec3 at) {
    std::string name = std::to_string(made++);
    crowd.push_back(Ball(name, at));
  };
  for (int i = 0; i < 400; ++i) add({pos(rng), pos(rng), pos(rng)});
  // Pairs by object name: names are never reused, addresses may be.
  using PairSet = std::vector<std::pair<std::string, std::string>>;
  auto touching = [&] {
    PairSet out;
    for (std::size_t i = 0; i < crowd.size(); ++i)
      for (std::size_t j = i + 1; j < crowd.size(); ++j) {
        const auto* a = crowd[i]->GetComponent<SphereCollider>();
        const auto* b = crowd[j]->GetComponent<SphereCollider>();
        if (BroadPhase::Overlap({a->WorldCenter(), a->WorldRadius()}, {b->WorldCenter(), b->WorldRadius()}))
          out.emplace_back(std::min(crowd[i]->name, crowd[j]->name), std::max(crowd[i]->name, crowd[j]->name));
      }
    std::sort(out.begin(), out.end());
    return out;
  };
  PairSet before;
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    for (Object* o : crowd)
      if (rng() % 4 == 0) o->Translate({nudge(rng), nudge(rng), nudge(rng)});
    if (step % 3 == 2) {
      // Each newcomer takes the place, the handle slots and the collider number its victim just
      // gave back: the same partners, but new contacts.
      for (int k = 0; k < 4; ++k) {
        const std::size_t victim = rng() % crowd.size();
        const Vec3 at = crowd[victim]->Position();
        scene->DestroyImmediate(crowd[victim]);
        crowd.erase(crowd.begin() + static_cast<std::ptrdiff_t>(victim));
        add(at);
      }
    }
    log.clear();
    Steps(1);
    const PairSet now = touching();
    PairSet fresh;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(fresh));
    EXPECT_EQ(physics.ContactCount(), now.size());
    EXPECT_EQ(physics.StartedLastStep(), fresh.size());
    EXPECT_EQ(log.size(), 2 * fresh.size());
    before = now;
  }
  ASSERT_GT(before.size(), 2500u);
  // A collider swapped for a new one on the same object, between two steps, takes the freed
  // handle slot and number: touching the same partner is a new contact all the same.
  {
    Object* a = crowd[0];
    const Handle old = a->GetComponent<SphereCollider>()->GetHandle();
    const SphereCollider::Number oldNumber = a->GetComponent<SphereCollider>()->ContactNumber();
    Scene::Destroy(a->GetComponent<SphereCollider>());
    Steps(1);
    auto* replacement = a->AddComponent<SphereCollider>();
    ASSERT_EQ(replacement->GetHandle().index, old.index);
    ASSERT_EQ(replacement->ContactNumber().index, oldNumber.index);
    ASSERT_NE(replacement->ContactNumber().generation, oldNumber.generation);
    log.clear();
    Steps(1);
    std::size_t partners = 0;
    for (Object* o : crowd)
      if (o != a && BroadPhase::Overlap({replacement->WorldCenter(), replacement->WorldRadius()},
                                        {o->GetComponent<SphereCollider>()->WorldCenter(),
                                         o->GetComponent<SphereCollider>()->WorldRadius()}))
        ++partners;
    ASSERT_GT(partners, 0u);
    EXPECT_EQ(physics.StartedLastStep(), partners);
  }
  const std::size_t peak = physics.ReservedBytes();

  // Keep three that touch each other: the rest go.
  for (std::size_t i = 3; i < crowd.size(); ++i) scene->DestroyImmediate(crowd[i]);
  crowd.resize(3);
  crowd[0]->SetPosition({0, 0, 0});
  crowd[1]->SetPosition({0.5f, 0, 0});
  crowd[2]->SetPosition({0, 0.5f, 0});
  Steps(2);
  log.clear();
  Steps(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(physics.ContactCount(), 3u);
  EXPECT_LT(physics.ReservedBytes() * 4, peak);
  crowd[2]->SetPosition({0, 50, 0});
  Steps(1);
  crowd[2]->SetPosition({0, 0.5f, 0});
  Steps(1);
  EXPECT_EQ(log.size(), 4u);
}

// The step's tables are indexed by collider number: the numbers stay as low as the colliders
// alive at once allow, however many other things the process holds, and a freed number goes to
// the next collider with a new generation.
TEST_F(PhysicsContacts, ColliderNumbersFollowTheLiveCollidersNotTheHandleTable) {
  const std::uint32_t base = SphereCollider::NumberEnd();
  for (int i = 0; i < 3000; ++i) scene->CreateObject("filler");  // handles far past any collider's
  std::vector<Object*> balls;
  for (int i = 0; i < 100; ++i) balls.push_back(Ball(std::to_string(i), {3.f * static_cast<float>(i), 0, 0}));
  auto numberOf = [](Object* o) { return o->GetComponent<SphereCollider>()->ContactNumber(); };
  std::vector<std::uint32_t> numbers;
  for (Object* o : balls) numbers.push_back(numberOf(o).index);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::unique(numbers.begin(), numbers.end()), numbers.end());
  EXPECT_LE(SphereCollider::NumberEnd(), base + 100);
  EXPECT_LT(numbers.back(), base + 100);

  // Gaps in the middle are filled first, lowest first, each with a new generation.
  std::vector<SphereCollider::Number> freed;
  for (std::size_t i : {70u, 10u, 40u}) {
    freed.push_back(numberOf(balls[i]));
    scene->DestroyImmediate(balls[i]);
  }
  std::sort(freed.begin(), freed.end(), [](auto a, auto b) { return a.index < b.index; });
  for (const SphereCollider::Number& was : freed) {
    const SphereCollider::Number now = numberOf(Ball("new", {0, 50, 0}));
    EXPECT_EQ(now.index, was.index);
    EXPECT_NE(now.generation, was.generation);
  }

  // After a large retire the numbers in use, and so the step's tables, come back down.
  for (const auto& o : scene->Roots())
    if (o->name != "0" && o->name != "1" && o->name != "filler") Scene::Destroy(o.get());
  Steps(2);
  EXPECT_LE(SphereCollider::NumberEnd(), std::max(numberOf(balls[0]).index, numberOf(balls[1]).index) + 1);
}

// Which body a collider belongs to, found up the pose links, against the object tree's answer
// (the nearest body on the object or a parent) through every change that can move it.
TEST_F(PhysicsContacts, AColliderFindsTheSameBodyAsItsObjectTreeThroughEveryChange) {
  Object* top = scene->CreateObject("top");
  Object* mid = scene->CreateObject("mid");
  mid->SetParent(top);
  Object* ball = Ball("ball", {0, 0, 0}, false);
  ball->SetParent(mid);
  auto* collider = ball->GetComponent<SphereCollider>();
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(collider->AttachedRigidbody(), ball->GetComponentInParent<Rigidbody>());
  };
  auto remove = [&](Component* c) {
    Scene::Destroy(c);
    Steps(1);  // gone at the end of the frame
  };
  check("none");
  Rigidbody* onTop = top->AddComponent<Rigidbody>();
  check("a body two levels up");
  EXPECT_EQ(collider->AttachedRigidbody(), onTop);
  Rigidbody* onMid = mid->AddComponent<Rigidbody>();
  check("a nearer body");
  Rigidbody* second = mid->AddComponent<Rigidbody>();
  check("two bodies on one object");
  EXPECT_EQ(collider->AttachedRigidbody(), onMid);
  remove(onMid);
  check("the first of two gone");
  EXPECT_EQ(collider->AttachedRigidbody(), second);
  ball->SetParent(top);
  check("moved past the nearer body");
  Object* other = scene->CreateObject("other");
  other->SetParent(ball);
  other->SetParent(nullptr);
  check("another object moved");
  ball->SetParent(mid);
  Rigidbody* own = ball->AddComponent<Rigidbody>();
  check("a body of its own");
  remove(own);
  remove(second);
  check("both near bodies gone");
  remove(onTop);
  check("every body gone");
  EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsContacts, TenThousandSpheresInOnePlaceKeepTheRecordBoundedAndLateContactsStillStart) {
  // About 50 million touching pairs: the record must stop at its cap, not hold them all.
  std::vector<Object*> crowd;
  for (int i = 0; i < 10000; ++i) {
    Object* o = Primitives::CreateSphere(*scene, std::to_string(i));
    o->SetPosition({0.0001f * static_cast<float>(i % 13), 0.f, 0.f});
    o->AddComponent<Rigidbody>()->isKinematic = true;
    crowd.push_back(o);
  }
  // Three of them note their contacts with each other.
  const std::vector<std::string> three = {"9997", "9998", "9999"};
  for (std::size_t i = crowd.size() - 3; i < crowd.size(); ++i) crowd[i]->AddComponent<ContactRecorder>();
  auto amongThree = [&] {
    std::size_t n = 0;
    for (const std::string& line : log)
      for (const std::string& a : three)
        for (const std::string& b : three)
          if (a != b && line.rfind(a + " hit " + b + " ", 0) == 0) ++n;
    return n;
  };
  Steps(1);
  EXPECT_EQ(physics.ContactCount(), PhysicsSystem::kMaxContacts);
  EXPECT_EQ(physics.StartedLastStep(), PhysicsSystem::kMaxContacts);
  EXPECT_LT(physics.ReservedBytes(), std::size_t{100} << 20);
  EXPECT_TRUE(DevLog::Contains("wait for room"));

  // The crowd spreads out but for the three: each of their pairs starts once in all.
  for (std::size_t i = 0; i + 3 < crowd.size(); ++i) crowd[i]->SetPosition({10.f + 3.f * static_cast<float>(i), 0.f, 0.f});
  Steps(1);
  EXPECT_EQ(physics.ContactCount(), 3u);
  Steps(2);
  EXPECT_EQ(amongThree(), 6u);
  EXPECT_LT(physics.ReservedBytes(), std::size_t{1} << 20);
}

TEST(PhysicsBroadPhase, SweepFindsExactlyTheBruteForcePairs) {
  struct Case {
    int count;
    float space;
    float minRadius, maxRadius;
  };
  const std::vector<Case> cases = {
      {0, 1, 1, 1},       {1, 1, 1, 1}, {2, 1, 1, 1}, {300, 100, 0.5f, 3}, {500, 50, 0.1f, 20},  // very mixed sizes
      {400, 10, 0.5f, 1},                                                                        // crowded
      {300, 1000, 1, 2},                                                                         // sparse
  };
  std::mt19937 rng(42);
  BroadPhase bp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::uniform_real_distribution<float> pos(-c.space, c.space), rad(c.minRadius, c.maxRadius);
    std::vector<BroadPhase::Sphere> spheres;
    for (int i = 0; i < c.count; ++i) spheres.push_back({{pos(rng), pos(rng), pos(rng) * 0.1f}, rad(rng)});
    std::vector<BroadPhase::Pair> fast, slow;
    bp.FindPairs(spheres, fast);
    BroadPhase::BruteForce(spheres, slow);
    EXPECT_EQ(fast, slow);
  }
  // Larger clouds: cells are sorted along a curve and searched through a bit filter, which
  // only larger counts (many cells, several levels, negative coordinates) exercise.
  for (int count : {3000, 8000}) {
    SCOPED_TRACE(count);
    std::uniform_real_distribution<float> pos(-60.f, 60.f), rad(0.05f, 4.f);
    std::vector<BroadPhase::Sphere> spheres;
    for (int i = 0; i < count; ++i) spheres.push_back({{pos(rng), pos(rng), pos(rng)}, rad(rng)});
    std::vector<BroadPhase::Pair> fast, slow;
    bp.FindPairs(spheres, fast);
    BroadPhase::BruteForce(spheres, slow);
    EXPECT_EQ(fast, slow);
    EXPECT_GT(slow.size(), 100u);
  }
  // A star system: a star, a few planets and moons of every size, and swarms of satellites round
  // some of them; the few large ones are tested directly, the rest by cell.
  for (int satellites : {50, 3000}) {
    SCOPED_TRACE(satellites);
    std::vector<BroadPhase::Sphere> spheres;
    std::uniform_real_distribution<float> unit(-1.f, 1.f), small(2.f, 8.f);
    spheres.push_back({{0.f, 0.f, 0.f}, 400.f});
    std::vector<BroadPhase::Sphere> bodies;
    for (int i = 0; i < 12; ++i) {
      const BroadPhase::Sphere body{{unit(rng) * 2000.f, unit(rng) * 100.f, unit(rng) * 2000.f}, 20.f + 15.f * i};
      spheres.push_back(body);
      bodies.push_back(body);
    }
    for (int i = 0; i < satellites; ++i) {
      const BroadPhase::Sphere& around = i % 3 ? bodies[static_cast<std::size_t>(i) % bodies.size()] : spheres[0];
      const Vec3 dir = glm::normalize(Vec3(unit(rng), unit(rng), unit(rng)) + Vec3(1e-3f));
      spheres.push_back({around.center + dir * around.radius * (0.8f + 0.5f * (unit(rng) + 1.f)), small(rng)});
    }
    std::vector<BroadPhase::Pair> fast, slow;
    bp.FindPairs(spheres, fast);
    BroadPhase::BruteForce(spheres, slow);
    EXPECT_EQ(fast, slow);
    EXPECT_GT(slow.size(), static_cast<std::size_t>(satellites) / 4);
  }
  // Cells a whole key period apart share a key: their spheres become candidates of each other
  // and must still be told apart, and every true pair found once.
  {
    std::vector<BroadPhase::Sphere> spheres;
    const float period = 4.f * static_cast<float>(1 << 19);  // radius 1: cells of 4 units
    for (int i = -2; i <= 2; ++i) {
      spheres.push_back({{period * static_cast<float>(i), 0.f, 0.f}, 1.f});
      spheres.push_back({{period * static_cast<float>(i) + 1.5f, 0.5f, -period}, 1.f});
      spheres.push_back({{period * static_cast<float>(i) + 1.5f, 0.5f, 0.f}, 1.f});
    }
    std::vector<BroadPhase::Pair> fast, slow;
    bp.FindPairs(spheres, fast);
    BroadPhase::BruteForce(spheres, slow);
    EXPECT_EQ(fast, slow);
    EXPECT_EQ(slow.size(), 5u);
  }
  // So far out that the finer levels' cell coordinates are clamped, beside spheres near the
  // origin: a coarser cell can then not be told from a finer one by halving.
  {
    std::uniform_real_distribution<float> pos(-40.f, 40.f), rad(0.1f, 12.f);
    std::vector<BroadPhase::Sphere> spheres;
    for (int i = 0; i < 600; ++i) {
      const float x = i % 3 == 0 ? 1e25f : i % 3 == 1 ? -3e24f : pos(rng);
      spheres.push_back({{x, pos(rng), pos(rng)}, rad(rng)});
    }
    std::vector<BroadPhase::Pair> fast, slow;
    bp.FindPairs(spheres, fast);
    BroadPhase::BruteForce(spheres, slow);
    EXPECT_EQ(fast, slow);
    EXPECT_GT(slow.size(), 300u);
  }
  // All spheres in a column along Y: the sweep must pick that axis and still be exact.
  std::vector<BroadPhase::Sphere> column;
  for (int i = 0; i < 200; ++i) column.push_back({{0.f, static_cast<float>(i) * 0.9f, 0.f}, 0.5f});
  std::vector<BroadPhase::Pair> fast, slow;
  bp.FindPairs(column, fast);
  BroadPhase::BruteForce(column, slow);
  EXPECT_EQ(fast, slow);
  EXPECT_EQ(fast.size(), 199u);
}

}  // namespace
}  // namespace sky
