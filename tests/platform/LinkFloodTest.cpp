#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DevLog.h"
#include "platform/LinkFlood.h"

namespace sky {
namespace {

TEST(LinkFloodTest, OneLinkASecondAndNoneWhileItsOpenerRuns) {
  struct Press {
    const char* url;
    double at;
    bool alive;
    bool opens;
  };
  const Press presses[] = {
      {"https://a.org", 0.0, false, true},
      {"https://b.org", 0.5, false, false},   // within the second
      {"https://b.org", 0.99, false, false},  // still within
      {"https://b.org", 1.0, false, true},    // a second after the last opening, not the last press
      {"https://b.org", 5.0, true, false},    // its own opener has not exited
      {"https://a.org", 5.0, false, true},    // another link's is no bar
      {"https://a.org", 7.0, false, true},
  };
  LinkFlood flood;
  DevLog::Clear();
  for (const Press& p : presses) {
    SCOPED_TRACE(std::string(p.url) + " at " + std::to_string(p.at));
    EXPECT_EQ(flood.Admit(p.url, p.at, p.alive), p.opens);
  }
  // One line for each burst of drops, naming the link and why.
  EXPECT_EQ(DevLog::Lines(),
            (std::vector<std::string>{
                "Link 'https://b.org' not opened: another link opened less than a second ago; further presses are "
                "dropped quietly",
                "Link 'https://b.org' not opened: its opener is still running; further presses are dropped quietly"}));
}

TEST(LinkFloodTest, ATapEveryTwoFramesOpensOncePerSecond) {
  LinkFlood flood;
  DevLog::Clear();
  int opened = 0;
  for (int frame = 0; frame < 2000; frame += 2) opened += flood.Admit("https://ad.org", frame / 60.0, false) ? 1 : 0;
  EXPECT_EQ(opened, 34);  // 2000 frames are 33.3 s: openings at 0, 1, ..., 33 s
  EXPECT_EQ(DevLog::Lines().size(), 34u) << "one line per burst between openings";
}

}  // namespace
}  // namespace sky
