/*
 * Pins down the listener list behind Hook: call order, removal by token, changes made while it is
 * running, and copying. Most tests let listeners append to a string, so its text shows who ran and
 * in what order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Hook.h"

namespace sky {
namespace {

TEST(HookTest, OrderTokensAndSameListenerTwice) {
  Hook<float> hook;
  std::string trace;
  auto add = [&](char c) { return hook.Add([&trace, c](float) { trace += c; }); };
  add('a');
  auto tb = add('b');
  add('a');
  hook.Invoke(1.f);
  EXPECT_EQ(trace, "aba");
  hook.Remove(tb);
  hook.Remove(tb);  // removing twice changes nothing more
  trace.clear();
  hook.Invoke(1.f);
  EXPECT_EQ(trace, "aa");
  EXPECT_EQ(hook.Count(), 2u);
}

TEST(HookTest, ListenersChangingTheHookWhileItRuns) {
  Hook<> hook;
  std::string trace;
  // The first listener holds this variable by reference, so it sees the token assigned after it
  // was added.
  Hook<>::Token second = 0;
  hook.Add([&] {
    trace += '1';
    hook.Remove(second);              // removed before it runs in this pass
    hook.Add([&] { trace += 'n'; });  // runs from the next pass on
  });
  second = hook.Add([&] { trace += '2'; });
  hook.Invoke();
  EXPECT_EQ(trace, "1");
  trace.clear();
  // This pass adds another 'n' listener, which again has to wait, so one 'n' appears and not two.
  hook.Invoke();
  EXPECT_EQ(trace, "1n");
  hook.RemoveAll();
  trace.clear();
  hook.Invoke();
  EXPECT_EQ(trace, "");
}

TEST(HookTest, CopyStartsEmpty) {
  Hook<Vec2> hook;
  int calls = 0;
  hook.Add([&](Vec2) { ++calls; });
  Hook<Vec2> copy = hook;
  copy.Invoke({});
  EXPECT_EQ(calls, 0);
  hook.Invoke({});
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sky
