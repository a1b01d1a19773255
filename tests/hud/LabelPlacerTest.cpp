/*
 * Checks the rules by which overlapping labels are shown or hidden, first with small hand-made
 * layouts and then with random crowds. Place writes its verdict into the labels' shown flags,
 * which the tests read back. One scratch object is passed to a whole run of calls, so what an
 * earlier layout left in it must not affect a later one.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "hud/LabelPlacer.h"

namespace sky {
namespace {

using Label = LabelPlacer::Label;

std::vector<bool> Shown(const std::vector<Label>& labels) {
  std::vector<bool> out;
  for (const Label& l : labels) out.push_back(l.shown);
  return out;
}

TEST(LabelPlacerTest, HigherPriorityWinsAndPanelsHide) {
  struct Case {
    const char* name;
    std::vector<Label> labels;
    std::vector<Rect> panels;
    int maxShown;
    std::vector<bool> expected;
  };
  // In the three-label chain B overlaps both neighbours and loses to A; C overlaps only B, so it
  // shows once B is hidden.
  const std::vector<Case> cases = {
      {"overlapping pair: the larger wins", {{{0, 0, 100, 20}, 1.f}, {{50, 10, 100, 20}, 5.f}}, {}, 10, {false, true}},
      {"apart: both show", {{{0, 0, 100, 20}, 1.f}, {{0, 30, 100, 20}, 5.f}}, {}, 10, {true, true}},
      {"touching edges are not an overlap", {{{0, 0, 100, 20}, 1.f}, {{100, 0, 50, 20}, 2.f}}, {}, 10, {true, true}},
      {"a hidden label blocks nothing: A over B over C",
       {{{0, 0, 100, 20}, 3.f}, {{90, 0, 100, 20}, 2.f}, {{180, 0, 100, 20}, 1.f}},
       {},
       10,
       {true, false, true}},
      {"over a panel: hidden whatever its priority",
       {{{0, 0, 100, 20}, 9.f}, {{0, 100, 100, 20}, 1.f}},
       {{80, -50, 400, 60}},
       10,
       {false, true}},
      {"equal priority: the first given wins",
       {{{0, 0, 100, 20}, 2.f}, {{10, 5, 100, 20}, 2.f}},
       {},
       10,
       {true, false}},
      {"at most maxShown, the highest first",
       {{{0, 0, 10, 10}, 1.f}, {{0, 20, 10, 10}, 3.f}, {{0, 40, 10, 10}, 2.f}},
       {},
       2,
       {false, true, true}},
      {"an empty rect never shows", {{{0, 0, 0, 20}, 1.f}}, {}, 10, {false}},
  };
  LabelPlacer::Scratch scratch;
  // Taken by copy because Place changes the labels while the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    LabelPlacer::Place(c.labels, c.panels, c.maxShown, scratch);
    EXPECT_EQ(Shown(c.labels), c.expected);
  }
}

// Many labels in a crowd: the shown ones never overlap each other or a panel, and every hidden
// one was refused for a reason (a panel, or a shown label that outranks it).
TEST(LabelPlacerTest, ACrowdKeepsTheRules) {
  // The fixed seed repeats the same crowds on each run, so a failing round can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(0.f, 1000.f), size(20.f, 160.f), prio(0.f, 100.f);
  const std::vector<Rect> panels = {{0, 900, 1000, 100}, {800, 0, 200, 900}};
  LabelPlacer::Scratch scratch;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Label> labels(300);
    for (Label& l : labels) l = {{pos(rng), pos(rng), size(rng), size(rng) * 0.25f}, prio(rng)};
    // The cap of 1000 is above the 300 labels, so it can never be the reason a label is hidden.
    LabelPlacer::Place(labels, panels, 1000, scratch);
    int shown = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      bool blockedByPanel = false, outranked = false;
      for (const Rect& p : panels) blockedByPanel |= LabelPlacer::Overlap(labels[i].rect, p);
      for (std::size_t j = 0; j < labels.size(); ++j) {
        // Only shown labels can block, so hidden ones are passed over. Reaching the next line with
        // label i shown as well means two visible labels overlap.
        if (j == i || !labels[j].shown || !LabelPlacer::Overlap(labels[i].rect, labels[j].rect)) continue;
        EXPECT_FALSE(labels[i].shown) << "labels " << i << " and " << j << " overlap";
        // On equal priority the lower index wins, the same tie rule as in the table above.
        outranked |= labels[j].priority > labels[i].priority || (labels[j].priority == labels[i].priority && j < i);
      }
      if (labels[i].shown) {
        ++shown;
        EXPECT_FALSE(blockedByPanel) << "label " << i << " lies over a panel";
      } else {
        EXPECT_TRUE(blockedByPanel || outranked) << "label " << i << " hidden without cause";
      }
    }
    // Guards against a crowd in which nearly everything is hidden, where the overlap checks would
    // have little to test.
    EXPECT_GT(shown, 10);
  }
}

}  // namespace
}  // namespace sky
