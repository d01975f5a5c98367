/*
 * Steps an engine by hand in frames of 0.1 s and checks which timers, started through a component,
 * have run by then. Time advances only by the step passed to frame(), for the realtime clock too,
 * so results depend on frame counts and not on the wall clock. The actions mostly write to locals
 * captured by reference, which must outlive the steps that may run them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace tw;

namespace {

class TimerFixture : public ::testing::Test {
 protected:
  void step(int n = 1, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  Engine engine;
};

struct Host : Component {};

TEST_F(TimerFixture, GameTimeFollowsTimeScale) {
  struct Case {
    float scale;
    int framesOf100ms;
    bool fired;
  };
  // A 1 s game-time delay: never at scale 0, after 10 frames at 1, after 20 at 0.5.
  for (Case c : {Case{0.0f, 50, false}, Case{1.0f, 9, false}, Case{1.0f, 10, true}, Case{0.5f, 19, false},
                 Case{0.5f, 20, true}}) {
    // Each case counts frames on its own engine instead of the fixture's, so it starts with no
    // timers left by the case before.
    Engine e;
    Host& h = GameObject::create("h")->addComponent<Host>();
    bool fired = false;
    Time::setTimeScale(c.scale);
    h.delayAction(1.0f, [&] { fired = true; });
    // At scale 0.5 a frame adds 0.05 s of game time: 19 frames give 0.95 s, and the 20th completes
    // the second.
    for (int i = 0; i < c.framesOf100ms; ++i) e.frame(0.1f);
    EXPECT_EQ(fired, c.fired) << "scale " << c.scale << " frames " << c.framesOf100ms;
  }
}

TEST_F(TimerFixture, RealtimeIgnoresTimeScale) {
  Host& h = GameObject::create("h")->addComponent<Host>();
  Time::setTimeScale(0.0f);
  bool fired = false;
  h.delayAction(0.5f, [&] { fired = true; }, Clock::Realtime);
  // Four frames make 0.4 s of unscaled time, short of the 0.5 s delay; the fifth reaches it.
  step(4);
  EXPECT_FALSE(fired);
  step(1);
  EXPECT_TRUE(fired);
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
}

TEST_F(TimerFixture, TimerDiesWithItsOwner) {
  GameObject* go = GameObject::create("h");
  Host& h = go->addComponent<Host>();
  int runs = 0;
  h.delayAction(0.3f, [&] { ++runs; });
  h.repeatAction(0.1f, [&] { ++runs; });
  GameObject::destroy(go);
  // One second is well past both delays, so a timer that outlived its owner would have run by now.
  step(10);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(engine.timers().pendingCount(), 0u);
}

TEST_F(TimerFixture, RepeatingAndCancel) {
  Host& h = GameObject::create("h")->addComponent<Host>();
  int runs = 0;
  TimerId id = h.repeatAction(0.2f, [&] { ++runs; });
  step(10);  // 1 s
  EXPECT_EQ(runs, 5);
  h.cancelTimer(id);
  step(10);
  EXPECT_EQ(runs, 5);
}

TEST_F(TimerFixture, ActionsThatAddAndCancelTimersWhileTheyRun) {
  Host& h = GameObject::create("h")->addComponent<Host>();
  // A repeating action that adds many timers (the list reallocates under it) keeps running with
  // its own state; one that cancels itself runs no more; a one-shot runs once.
  int grows = 0, added = 0, selfCancelled = 0, once = 0;
  h.repeatAction(0.1f, [&] {
    ++grows;
    for (int i = 0; i < 64; ++i) h.delayAction(0.05f, [&] { ++added; });
  });
  // Captured by reference because the id is known only once repeatAction returns; the action first
  // reads it in a later frame.
  TimerId self = 0;
  self = h.repeatAction(0.1f, [&] {
    ++selfCancelled;
    h.cancelTimer(self);
  });
  h.delayAction(0.1f, [&] { ++once; });
  step(5);
  EXPECT_EQ(grows, 5);        // at 0.1 .. 0.5 s
  // A batch added at 0.1 s is due at 0.15 s and runs at 0.2 s. The fifth batch, added in the last
  // frame, is still waiting.
  EXPECT_EQ(added, 4 * 64);   // each batch runs the frame after it was added
  EXPECT_EQ(selfCancelled, 1);
  EXPECT_EQ(once, 1);
}

TEST_F(TimerFixture, ZeroDelayWaitsForTheNextFrame) {
  struct Starter : Component {
    bool fired = false;
    void update() override {
      // The frame check makes update() start a single timer, in the first step.
      if (Time::frameCount() == 1) delayAction(0.0f, [this] { fired = true; });
    }
  };
  Starter& s = GameObject::create("s")->addComponent<Starter>();
  step();
  EXPECT_FALSE(s.fired);
  step();
  EXPECT_TRUE(s.fired);
}

TEST_F(TimerFixture, EndOfFrameRunsAfterUpdates) {
  struct Order : Component {
    std::vector<int>* out;
    void update() override { out->push_back(1); }
  };
  std::vector<int> order;
  GameObject* go = GameObject::create("o");
  Order& o = go->addComponent<Order>();
  // Must be set before the first step, as update() dereferences it.
  o.out = &order;
  o.atEndOfFrame([&] { order.push_back(2); });
  step();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
