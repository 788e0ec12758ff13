/*
 * Drives an event with recording listeners and compares the order in which they ran with an
 * expected list. Listeners append to a shared vector that they reach by pointer, so the vector is
 * declared before them and outlives the calls. The tests cover adding and removing, changes made
 * while a call is in progress, and a listener whose object dies before the event does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

using engine::Delegate;
using engine::Event;

namespace {
struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void On(int v) { out->push_back(name + std::to_string(v)); }
};
}  // namespace

TEST(Event, CallsInSubscriptionOrderWithDuplicates) {
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"};
  Event<void(int)> e;
  e += {&a, &Listener::On};
  e += {&b, &Listener::On};
  e += {&a, &Listener::On};
  e(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(Event, RemoveTakesTheMostRecentMatchingSubscription) {
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"};
  Event<void(int)> e;
  Delegate<void(int)> lambda = [&](int v) { out.push_back("l" + std::to_string(v)); };
  e += {&a, &Listener::On};
  e += lambda;
  e += {&b, &Listener::On};
  e += {&a, &Listener::On};
  // The list is a, lambda, b, a at this point. Dropping the newest a leaves a before b, so the
  // call gives "a2", "b2"; dropping the oldest would give "b2", "a2".
  EXPECT_TRUE(e.Remove({&a, &Listener::On}));
  EXPECT_TRUE(e.Remove(lambda));
  EXPECT_FALSE(e.Remove(Delegate<void(int)>([](int) {})));  // a different lambda
  e(2);
  EXPECT_EQ(out, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Event, DispatchWorksOnASnapshot) {
  std::vector<std::string> out;
  Event<void()> e;
  Delegate<void()> second = [&] { out.push_back("second"); };
  Delegate<void()> first;
  first = Delegate<void()>::Keyed(&out, [&] {
    out.push_back("first");
    e.Remove(second);                        // still called this time
    e.Add([&] { out.push_back("added"); });  // not called this time
  });
  e += first;
  e += second;
  e();
  EXPECT_EQ(out, (std::vector<std::string>{"first", "second"}));
  out.clear();
  e();
  EXPECT_EQ(out, (std::vector<std::string>{"first", "added"}));
}

namespace {
struct Counter : engine::Object {
  int calls = 0;
  void On() { ++calls; }
};
}  // namespace

TEST(Event, AListenerBoundToAnObjectExpiresWithIt) {
  auto gone = std::make_unique<Counter>();
  Counter stays;
  Event<void()> e;
  // Counter derives from engine::Object, and the binding learns of its end through that: bound
  // turns false and calling it does nothing. Listener above has no such base.
  Delegate<void()> bound(gone.get(), &Counter::On);
  e += bound;
  e += {&stays, &Counter::On};
  e();
  EXPECT_EQ(gone->calls, 1);
  gone.reset();
  EXPECT_TRUE(bound.expired());
  EXPECT_FALSE(bound);
  bound();  // a no-op, not a call into freed memory
  e();
  EXPECT_EQ(stays.calls, 2);
  EXPECT_EQ(e.Count(), 1u) << "the event keeps a listener whose object is gone";
}
