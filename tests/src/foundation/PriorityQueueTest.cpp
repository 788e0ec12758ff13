/*
 * Checks the order in which a priority queue of pointers hands out its elements, and what it does
 * with null, repeated, removed and destroyed ones. The elements compare themselves with each
 * other, and equal ones leave in the order they arrived. The queued items belong to the tests or
 * to the scene, so they have to outlive their use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "src/foundation/PriorityQueue.h"

using Corvale::Tools::IPrioritizable;
using Corvale::Tools::PriorityQueue;

namespace {
struct Item : IPrioritizable<Item> {
  int rank;
  std::string name;
  Item(int r, std::string n) : rank(r), name(std::move(n)) {}
  // A negative result puts this item ahead of the other: rank 1 against rank 3 gives -2.
  int Prioritize(Item* other) override { return rank - other->rank; }
};

// Pop returns null once nothing is left, which ends the loop, so the queue is empty afterwards.
std::vector<std::string> Drain(PriorityQueue<Item>& q) {
  std::vector<std::string> out;
  while (Item* i = q.Pop()) out.push_back(i->name);
  return out;
}

struct Node : engine::Behaviour, IPrioritizable<Node> {
  int rank = 0;
  int Prioritize(Node* other) override { return rank - other->rank; }
};
}  // namespace

TEST(PriorityQueue, LowestRankFirst) {
  Item a(3, "3"), b(1, "1"), c(2, "2");
  PriorityQueue<Item> q;
  q.Push(&a, &b, &c);
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(PriorityQueue, EqualRanksKeepArrivalOrder) {
  Item p(1, "P"), q1(1, "Q"), r(0, "R");
  PriorityQueue<Item> q(&p, &q1);
  // R arrives last but leads with rank 0, while P and Q tie at 1 and keep their places.
  q.Push(&r);
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"R", "P", "Q"}));
}

TEST(PriorityQueue, NullAndEmptyPushesChangeNothing) {
  PriorityQueue<Item> q;
  q.Push(static_cast<Item*>(nullptr));
  q.Push();
  EXPECT_EQ(q.Count(), 0);
  EXPECT_EQ(q.Pop(), nullptr);
  EXPECT_EQ(q.Peek(), nullptr);
}

TEST(PriorityQueue, RemoveKeepsTheOthersInOrder) {
  Item a(1, "a"), b(2, "b"), c(3, "c"), absent(0, "x");
  PriorityQueue<Item> q;
  q.Push(&a, &b, &c, &a);  // queued twice
  EXPECT_FALSE(q.Remove(&absent));
  EXPECT_TRUE(q.Remove(&b));
  EXPECT_EQ(q.Peek(), &a);
  // Each push of the same pointer takes its own place, so four entries minus b leaves three, with
  // a in there twice.
  EXPECT_EQ(q.Count(), 3);
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"a", "a", "c"}));
}

TEST(PriorityQueue, DestroyedSceneElementsAreDropped) {
  engine::testing::World world;
  Node *low = nullptr, *high = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    low = engine::GameObject::New("low")->AddComponent<Node>();
    high = engine::GameObject::New("high")->AddComponent<Node>();
  });
  low->rank = 1;
  high->rank = 5;
  PriorityQueue<Node> q;
  q.Push(high, low);
  engine::DestroyImmediate(low->gameObject());
  // low would have been first in line, yet it no longer counts even before a Pop.
  EXPECT_EQ(q.Count(), 1);
  EXPECT_EQ(q.Pop(), high);
  EXPECT_EQ(q.Pop(), nullptr);
}
