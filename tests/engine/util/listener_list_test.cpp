#include "engine/util/listener_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

TEST(ListenerList, DispatchRulesForListenersAddedOrRemovedMeanwhile) {
  eng::ListenerList<void(int)> list;
  Log log;
  eng::ListenerId b = 0, c = 0, late = 0;
  list.add([&](int n) {
    log.push_back("a" + std::to_string(n));
    list.remove(c);  // registered later: must not run in this dispatch
    if (!late) late = list.add([&](int m) { log.push_back("late" + std::to_string(m)); });
  });
  b = list.add([&](int n) {
    log.push_back("b" + std::to_string(n));
    list.remove(b);  // removing itself while it runs
    list(9);         // a nested dispatch hears what is registered when it starts
  });
  c = list.add([&](int n) { log.push_back("c" + std::to_string(n)); });
  list(1);
  EXPECT_EQ(log, (Log{"a1", "b1", "a9", "late9"}));
  EXPECT_FALSE(list.contains(b));
  EXPECT_FALSE(list.contains(c));
  log.clear();
  list(2);
  EXPECT_EQ(log, (Log{"a2", "late2"}));
}

TEST(ListenerList, BoolListenersStopAtTheFirstThatTakesTheEvent) {
  eng::ListenerList<bool(const std::string&)> list;
  Log log;
  list.add([&](const std::string& s) {
    log.push_back("first " + s);
    return s == "take";
  });
  list.add([&](const std::string& s) {
    log.push_back("second " + s);
    return true;
  });
  EXPECT_TRUE(list("take"));
  EXPECT_TRUE(list("pass"));
  EXPECT_EQ(log, (Log{"first take", "first pass", "second pass"}));
}

TEST(ListenerList, SubscriptionsRemoveTheirListenerWhenDropped) {
  auto list = std::make_unique<eng::ListenerList<void()>>();
  int calls = 0;
  eng::Subscription sub = list->subscribe([&] { ++calls; });
  EXPECT_TRUE(sub.active());
  eng::Subscription moved = std::move(sub);
  EXPECT_FALSE(sub.active());
  (*list)();
  EXPECT_EQ(calls, 1);
  { eng::Subscription dropped = std::move(moved); }
  (*list)();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(list->empty());

  // A subscription dropped during a dispatch stops its listener at once.
  auto other = std::make_unique<eng::Subscription>();
  list->add([&] { other.reset(); });
  *other = list->subscribe([&] { ++calls; });
  (*list)();
  EXPECT_EQ(calls, 1);

  // One that outlives its list does nothing when it goes.
  eng::Subscription outlives = list->subscribe([] {});
  list.reset();
  EXPECT_FALSE(outlives.active());
  outlives.reset();
}

TEST(ListenerList, IdsAreUniqueAcrossListsAndTeardownTakesTheNewestFirst) {
  eng::ListenerList<void()> one, two;
  Log log;
  eng::ListenerId a = one.add([&] { log.push_back("a"); });
  eng::ListenerId b = two.add([&] { log.push_back("b"); });
  EXPECT_NE(a, b);
  two.remove(a);  // another list's id removes nothing here
  EXPECT_TRUE(two.contains(b));
  EXPECT_EQ(one.add({}), 0u);  // an empty function is not added
  one.add([&] { log.push_back("c"); });
  while (auto fn = one.takeNewest()) fn();
  EXPECT_EQ(log, (Log{"c", "a"}));
  EXPECT_TRUE(one.empty());
}

}  // namespace
