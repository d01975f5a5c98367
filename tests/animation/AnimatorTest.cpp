/*
 * Tests the Animator by building small controllers in code, stepping an engine and reading state
 * names, normalized times and animated values. A controller holds layers of states with their
 * clips, the parameters and the transitions between states; clip events are sent by name through
 * AnimationEvents to a component on the animated object. The fixture registers the EventProbe
 * handlers once for the suite, and make() puts a probe beside each animator. The time scale is
 * shared, so TearDown sets it back to 1 for the next test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace tw;

namespace {

// Counts the clip events it receives; can switch its animator or destroy its object from one.
struct EventProbe : Component {
  // Counts by handler name. Reading a name that has not been called inserts 0, so tests can
  // compare with 0 directly.
  std::map<std::string, int> calls;
  void onQuarter() { ++calls["onQuarter"]; }
  void onEnd() { ++calls["onEnd"]; }
  void onTick() { ++calls["onTick"]; }
  // Changes the state while the animator is still in the middle of sending its events.
  void switchAway() {
    ++calls["switchAway"];
    getComponent<Animator>()->play("other");
  }
  void selfDestruct() {
    ++calls["selfDestruct"];
    GameObject::destroy(&gameObject());
  }
};

// Accepts only Alpha and keeps the last value written; for any other property it returns false to
// say that the value was not taken.
struct AlphaProbe : Component, AnimationTarget {
  float alpha = 1;
  bool setAnimatedValue(TrackProperty p, float v) override {
    if (p != TrackProperty::Alpha) return false;
    alpha = v;
    return true;
  }
};

std::shared_ptr<AnimationClip> clip(std::string name, float length, bool loop = false) {
  return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

// A clip moving x from 0 to 10 over one second.
std::shared_ptr<AnimationClip> slide(std::string name = "slide", bool loop = false) {
  auto c = clip(std::move(name), 1, loop);
  // The empty path is the animated object itself. Its x is ten times the clip time in seconds, so
  // 0.3 s gives 3, which is what the position checks below count on.
  c->addTrack("", TrackProperty::PositionX, AnimationCurve::linear(0, 0, 1, 10));
  return c;
}

class AnimatorFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The string is the name a clip uses in addEvent. An event whose name finds no receiver is
    // logged, as the last test shows.
    AnimationEvents::add<EventProbe>("onQuarter", &EventProbe::onQuarter);
    AnimationEvents::add<EventProbe>("onEnd", &EventProbe::onEnd);
    AnimationEvents::add<EventProbe>("onTick", &EventProbe::onTick);
    AnimationEvents::add<EventProbe>("switchAway", &EventProbe::switchAway);
    AnimationEvents::add<EventProbe>("selfDestruct", &EventProbe::selfDestruct);
  }
  void TearDown() override { Time::setTimeScale(1); }

  // Also points probe at the new object's EventProbe. A test that makes a second animator must
  // keep the old pointer itself if it still needs the first one's counts.
  Animator& make(std::shared_ptr<AnimatorController> c, const char* name = "animated") {
    GameObject* go = GameObject::create(name);
    probe = &go->addComponent<EventProbe>();
    Animator& a = go->addComponent<Animator>(std::move(c));
    return a;
  }
  // With the default step of 0.1 s, ten frames are one pass through a one-second clip.
  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }

  Engine engine;
  EventProbe* probe = nullptr;
};

TEST_F(AnimatorFixture, PlayFindsTheStateInAnyLayerAndLeavesAPlayingStateRunning) {
  auto c = std::make_shared<AnimatorController>();
  c->addState("running", slide("run", true));
  c->addState("left_turn", slide("turn"));
  // The last argument puts wave in layer 1. As the first state there, it plays from the start
  // alongside running in layer 0.
  c->addState("wave", slide("wave"), 1);
  Animator& a = make(c);
  frames(3);
  EXPECT_EQ(a.currentStateName(0), "running");
  EXPECT_EQ(a.currentStateName(1), "wave");

  a.play("left_turn");
  EXPECT_EQ(a.currentStateName(0), "left_turn");  // switched at once
  EXPECT_FLOAT_EQ(a.normalizedTime(0), 0);
  EXPECT_EQ(a.currentStateName(1), "wave");
  frames(4);
  const float t = a.normalizedTime(0);
  // Four frames of 0.1 s on a one-second clip give 0.4, so the first frame after play() already
  // counts in full.
  EXPECT_NEAR(t, 0.4f, 1e-4f);
  a.play("left_turn");  // no restart
  frames(1);
  EXPECT_NEAR(a.normalizedTime(0), t + 0.1f, 1e-4f);

  // An explicit layer that lacks the state changes nothing; an unknown state logs and is ignored.
  LogCapture log;
  a.play("running", 1);
  a.play("no_such_state");
  EXPECT_EQ(a.currentStateName(0), "left_turn");
  EXPECT_EQ(a.currentStateName(1), "wave");
  // One line for the known name on the wrong layer and one for the unknown name.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AnimatorFixture, BoolParametersDriveTransitionsFrameByFrame) {
  auto c = std::make_shared<AnimatorController>();
  c->addBool("show_pause_canvas");
  // A state may have no clip; this one only waits for its transition.
  c->addState("hidden", nullptr);
  c->addState("show", slide("in"));
  c->addState("hide", slide("out"));
  c->addBoolTransition("hidden", "show", "show_pause_canvas", true);
  c->addBoolTransition("show", "hide", "show_pause_canvas", false);
  c->addBoolTransition("hide", "show", "show_pause_canvas", true);
  Animator& a = make(c);

  // frame : bool  -> state
  struct Row {
    int setTo;  // -1 leaves the parameter alone
    const char* state;
  };
  // In turn: hidden holds, true leads to show, show holds, false leads to hide, true leads back to
  // show, and setting true again changes nothing. Each switch must be visible after a single
  // frame.
  const Row table[] = {{-1, "hidden"}, {1, "show"}, {-1, "show"}, {0, "hide"}, {1, "show"}, {1, "show"}};
  for (const Row& r : table) {
    if (r.setTo >= 0) a.setBool("show_pause_canvas", r.setTo == 1);
    frames(1);
    EXPECT_EQ(a.currentStateName(), r.state);
  }
  EXPECT_TRUE(a.getBool("show_pause_canvas"));
}

TEST_F(AnimatorFixture, ExitTimeAndAnyStateTransitions) {
  auto c = std::make_shared<AnimatorController>();
  c->addBool("hit");
  c->addState("intro", slide("intro"));
  c->addState("running", slide("run", true));
  c->addState("stumble", slide("stumble"));
  AnimatorTransition& done = c->addTransition("intro", "running");
  // This transition has no parameter condition; it waits until the normalized time reaches
  // exitTime, here the end of the one-second intro.
  done.hasExitTime = true;
  done.exitTime = 1;
  // An empty source name makes the transition start from any state.
  c->addBoolTransition("", "stumble", "hit", true);
  Animator& a = make(c);
  // Nine frames bring the intro to 0.9, just short of its exit. The next check comes at twelve
  // frames, not ten, which leaves room for rounding in the sum of 0.1 steps.
  frames(9);
  EXPECT_EQ(a.currentStateName(), "intro");
  frames(3);
  EXPECT_EQ(a.currentStateName(), "running");
  a.setBool("hit", true);
  frames(1);
  EXPECT_EQ(a.currentStateName(), "stumble");
  const float t = a.normalizedTime();
  // The flag is still true, so the condition holds in these frames too. A restart would put the
  // time back to 0 and fail the check.
  frames(2);  // any-state transitions never restart the state they lead to
  EXPECT_GT(a.normalizedTime(), t);
}

TEST_F(AnimatorFixture, SpeedParameterZeroFreezesAndOneRuns) {
  auto c = std::make_shared<AnimatorController>();
  c->addFloat("progress_bar_speed", 1);
  // The named parameter sets how fast this state's time runs: three frames at 1 reach 0.3, five at
  // 0 add nothing, and two more at 1 reach 0.5.
  c->addState("revive_progress", slide("bar")).speedParameter = "progress_bar_speed";
  Animator& a = make(c);
  frames(3);
  const float x = a.transform().localPosition().x;
  EXPECT_NEAR(x, 3, 1e-3f);
  a.setFloat("progress_bar_speed", 0);
  frames(5);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, x);
  EXPECT_NEAR(a.normalizedTime(), 0.3f, 1e-4f);
  a.setFloat("progress_bar_speed", 1);
  frames(2);
  EXPECT_NEAR(a.normalizedTime(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(a.getFloat("progress_bar_speed"), 1);
}

TEST_F(AnimatorFixture, EventsFireOnceWhenCrossedEvenIfAStepJumpsOverThem) {
  auto once = clip("once", 1);
  once->addEvent(0.25f, "onQuarter");
  once->addEvent(1.0f, "onEnd");
  auto c = std::make_shared<AnimatorController>();
  c->addState("once", once);
  Animator& a = make(c);
  frames(1, 0.3f);  // jumps from 0 to 0.3 over the quarter
  EXPECT_EQ(probe->calls["onQuarter"], 1);
  EXPECT_EQ(probe->calls["onEnd"], 0);
  frames(3, 0.3f);  // reaches the end: the end event once
  frames(5, 0.3f);  // the held end fires nothing more
  EXPECT_EQ(probe->calls["onQuarter"], 1);
  EXPECT_EQ(probe->calls["onEnd"], 1);

  // A looping clip fires on every loop, also several loops in one long step.
  auto loop = clip("loop", 0.5f, true);
  loop->addEvent(0.1f, "onTick");
  auto lc = std::make_shared<AnimatorController>();
  lc->addState("loop", loop);
  // From here on probe belongs to the looper, so the onTick counts are its own.
  Animator& b = make(lc, "looper");
  // The ticks fall at 0.1, 0.6, 1.1, 1.6, 2.1 and 2.6 s. None is near the 3 s end, where rounding
  // could change the count.
  frames(10, 0.3f);  // 3 s: six loops
  EXPECT_EQ(probe->calls["onTick"], 6);
  // Moves this one animator directly, without an engine frame. The step covers 3 s to 5 s, with
  // ticks at 3.1, 3.6, 4.1 and 4.6.
  b.step(2.0f);      // four more in one step
  EXPECT_EQ(probe->calls["onTick"], 10);
  (void)a;
}

TEST_F(AnimatorFixture, AnEventThatSwitchesOrDestroysEndsTheStep) {
  auto first = clip("first", 1);
  first->addEvent(0.1f, "switchAway");
  first->addEvent(0.2f, "onQuarter");
  auto c = std::make_shared<AnimatorController>();
  c->addState("first", first);
  c->addState("other", nullptr);
  Animator& a = make(c);
  // One frame of 0.3 s crosses both events. The one at 0.1 comes first and switches the state, so
  // the one at 0.2 belongs to a state that has been left and must not be sent.
  frames(1, 0.3f);
  EXPECT_EQ(a.currentStateName(0), "other");
  EXPECT_EQ(probe->calls["switchAway"], 1);
  EXPECT_EQ(probe->calls["onQuarter"], 0);  // overtaken by the switch

  auto doomed = clip("doomed", 1);
  doomed->addEvent(0.1f, "selfDestruct");
  doomed->addEvent(0.2f, "onEnd");
  auto dc = std::make_shared<AnimatorController>();
  dc->addState("doomed", doomed);
  make(dc, "doomed");
  EventProbe* doomedProbe = probe;
  // Starts at -1 so that a render hook that never ran cannot pass for a count of 0.
  int ends = -1;
  doomedProbe->calls["onEnd"] = 0;
  // Read the probe inside the frame: the object goes away at its end.
  engine.addPhaseHook(FramePhase::Render, [&] { ends = doomedProbe->calls["onEnd"]; });
  frames(1, 0.3f);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(GameObject::find("doomed"), nullptr);
}

TEST_F(AnimatorFixture, UnscaledAnimatorRunsWhileTheClockStandsStill) {
  auto c = std::make_shared<AnimatorController>();
  c->addState("pause_counter", slide("count"));
  Animator& scaled = make(c, "scaled");
  // Both animators use the same controller object but keep their own time, so unscaledTime is the
  // only difference between them.
  Animator& unscaled = make(c, "unscaled");
  unscaled.unscaledTime = true;
  Time::setTimeScale(0);
  // At time scale 0 the scaled animator gets no time, while the other receives the full 5 * 0.1 =
  // 0.5 s.
  frames(5);
  EXPECT_FLOAT_EQ(scaled.normalizedTime(), 0);
  EXPECT_NEAR(unscaled.normalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(unscaled.transform().localPosition().x, 5, 1e-3f);
}

TEST_F(AnimatorFixture, DisabledOrInactiveAnimatorHoldsItsStateAndEvents) {
  auto c = std::make_shared<AnimatorController>();
  auto ticking = slide("tick");
  ticking->addEvent(0.5f, "onQuarter");
  c->addState("tick", ticking);
  Animator& a = make(c);
  frames(2);
  a.setEnabled(false);
  // A whole second passes here, enough to cross the event at 0.5 if the clip's time were still
  // running.
  frames(10);
  EXPECT_NEAR(a.normalizedTime(), 0.2f, 1e-4f);
  EXPECT_EQ(probe->calls["onQuarter"], 0);
  a.setEnabled(true);
  a.gameObject().setActive(false);
  frames(10);
  EXPECT_NEAR(a.normalizedTime(), 0.2f, 1e-4f);
  a.gameObject().setActive(true);
  // The clip goes on from 0.2 to 0.6 and crosses 0.5 once; the time spent switched off is not made
  // up.
  frames(4);
  EXPECT_NEAR(a.normalizedTime(), 0.6f, 1e-4f);
  EXPECT_EQ(probe->calls["onQuarter"], 1);
}

TEST_F(AnimatorFixture, TracksDriveChildrenAndCrossFade) {
  auto pose = clip("pose", 1);
  // Paths lead from the animated object downwards, so body/arm is the arm below its child body.
  pose->addTrack("body/arm", TrackProperty::RotationZ, AnimationCurve::constant(90));
  pose->addTrack("body", TrackProperty::ScaleY, AnimationCurve::constant(2));
  // UiScale sets x and y together. It comes after the ScaleY track on the same object, so y ends
  // at 0.5 and not at 2.
  pose->addTrack("body", TrackProperty::UiScale, AnimationCurve::constant(0.5f));
  pose->addTrack("badge", TrackProperty::Active, AnimationCurve::constant(0));
  pose->addTrack("panel", TrackProperty::Alpha, AnimationCurve::linear(0, 0, 1, 1));
  // No object has this path; the track must be passed over while the others still work.
  pose->addTrack("missing/child", TrackProperty::PositionX, AnimationCurve::constant(3));
  pose->addMaterialTrack("body", "_EmissionFactor", AnimationCurve::linear(0, 0, 1, 2));
  auto c = std::make_shared<AnimatorController>();
  c->addBool("away");
  c->addState("pose", pose);
  c->addState("left", slide("left"));
  c->addState("right", nullptr);
  auto right = clip("right", 1);
  right->addTrack("", TrackProperty::PositionX, AnimationCurve::constant(-10));
  // States are indexed in the order they were added: pose 0, left 1, right 2. The state right was
  // added without a clip and gets it here.
  c->layers[0].states[2].clip = right;
  // The last argument is the length of the cross-fade in seconds.
  c->addBoolTransition("left", "right", "away", true, 0.4f);

  Animator& a = make(c);
  // The children are created after the animator, so it has to find the track targets later than
  // its own creation.
  GameObject* body = GameObject::create("body", &a.transform());
  GameObject* arm = GameObject::create("arm", &body->transform());
  GameObject* badge = GameObject::create("badge", &a.transform());
  GameObject* panel = GameObject::create("panel", &a.transform());
  AlphaProbe& alpha = panel->addComponent<AlphaProbe>();
  auto shared = std::make_shared<Material>();
  body->addComponent<MeshRenderer>(nullptr, shared);
  frames(5);
  EXPECT_NEAR(body->getComponent<MeshRenderer>()->instanceMaterial().getFloat("_EmissionFactor"), 1, 1e-4f);
  EXPECT_FALSE(shared->hasFloat("_EmissionFactor"));  // the shared material is left alone
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 90, 1e-3f);
  EXPECT_NEAR(body->transform().localScale().x, 0.5f, 1e-6f);  // the later track wins x and y
  EXPECT_NEAR(body->transform().localScale().y, 0.5f, 1e-6f);
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_NEAR(alpha.alpha, 0.5f, 1e-4f);

  // A 0.4 s cross-fade from "left" (x = 10 t) to "right" (x = -10).
  a.play("left");
  frames(5);
  EXPECT_NEAR(a.transform().localPosition().x, 5, 1e-3f);
  a.setBool("away", true);
  frames(2);  // 0.2 s in: halfway between left at 0.7 (7) and right (-10)
  EXPECT_TRUE(a.isInTransition());
  EXPECT_NEAR(a.transform().localPosition().x, (7.0f + -10.0f) / 2, 1e-3f);
  // These bring the fade to 0.5 s, past its 0.4 s length, so right alone sets x.
  frames(3);
  EXPECT_FALSE(a.isInTransition());
  EXPECT_NEAR(a.transform().localPosition().x, -10, 1e-3f);
}

TEST_F(AnimatorFixture, MisuseIsLoggedNotFatal) {
  LogCapture log;
  auto c = std::make_shared<AnimatorController>();
  c->addBool("flag");
  Animator& a = make(c);  // a layer-less controller
  a.setFloat("flag", 1);  // wrong type
  a.setFloat("flag", 1);  // logged once per name
  a.setBool("nope", true);
  EXPECT_FALSE(a.getBool("flag"));
  EXPECT_EQ(a.currentStateName(), "");
  frames(2);
  // One line for flag, although the wrong type was used twice, and one for nope. Reading flag as a
  // bool, asking for a state without layers and running frames add nothing.
  EXPECT_EQ(log.lines().size(), 2u);

  // Without a controller there are no layers, and play() and setBool() must pass without a crash.
  Animator& none = make(nullptr, "bare");
  none.play("x");
  none.setBool("x", true);
  frames(1);
  EXPECT_EQ(none.layerCount(), 0);
  AnimationEvents::send(none.gameObject(), "nobodyListens");
  AnimationEvents::send(none.gameObject(), "nobodyListens");
  EXPECT_EQ(log.count("Animation event 'nobodyListens' on bare has no receiver"), 1);
}

}  // namespace
