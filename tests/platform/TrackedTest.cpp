#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Tracked.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

using TrackedTable = test::SceneFixture;

// Trimming the handle table after a mass destroy hands the same indices out again; a Ref kept
// from before must still read empty, and one to a survivor must still resolve.
TEST_F(TrackedTable, RefsStayTrueAcrossATrimAndTheSlotsBeingReused) {
  Object* survivor = scene->CreateObject("survivor");
  Ref<Object> toSurvivor(survivor);
  std::vector<Object*> doomed;
  for (int i = 0; i < 500; ++i) doomed.push_back(scene->CreateObject("doomed"));
  std::vector<Ref<Object>> stale(doomed.begin(), doomed.end());
  for (Object* o : doomed) Scene::Destroy(o);
  Frames(1);
  for (const Ref<Object>& r : stale) ASSERT_FALSE(r);

  Tracked::TrimTable();
  std::vector<Ref<Object>> fresh;
  for (int i = 0; i < 1000; ++i) fresh.emplace_back(scene->CreateObject("fresh"));
  for (const Ref<Object>& r : stale) EXPECT_FALSE(r) << "index " << r.GetRefHandle().index;
  for (const Ref<Object>& r : fresh) EXPECT_TRUE(r);
  EXPECT_EQ(toSurvivor.Get(), survivor);
  // The table reached past the trimmed end again, so the indices really were reused.
  bool reused = false;
  for (const Ref<Object>& s : stale)
    for (const Ref<Object>& f : fresh) reused = reused || s.GetRefHandle().index == f.GetRefHandle().index;
  EXPECT_TRUE(reused);
}

// A slot given back is the next one handed out; a handle to any earlier owner reads empty
// however often the slot changed hands, and one with a generation the slot never had too.
TEST_F(TrackedTable, AReusedSlotNamesOnlyItsCurrentOwner) {
  for (int owners : {2, 3, 40}) {
    SCOPED_TRACE(owners);
    std::vector<Handle> earlier;
    Object* current = scene->CreateObject("first");
    for (int i = 1; i < owners; ++i) {
      earlier.push_back(current->GetHandle());
      scene->DestroyImmediate(current);
      current = scene->CreateObject("next");
      ASSERT_EQ(current->GetHandle().index, earlier.back().index);
    }
    for (Handle h : earlier) EXPECT_EQ(Tracked::Resolve(h), nullptr) << "generation " << h.generation;
    const Handle now = current->GetHandle();
    EXPECT_EQ(Tracked::Resolve(now), current);
    EXPECT_EQ(Tracked::Resolve({now.index, now.generation + 1}), nullptr);
    scene->DestroyImmediate(current);
    EXPECT_EQ(Tracked::Resolve(now), nullptr);
  }
}

}  // namespace
}  // namespace sky
