#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/core/GameObject.h"
#include "src/game/GameManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "src/player/TouchController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

struct Recorder : TouchController::swipeDetectListner {
  std::vector<std::string> got;
  void onSwipeRight() override { got.push_back("right"); }
  void onSwipeLeft() override { got.push_back("left"); }
  void onSwipeUp() override { got.push_back("up"); }
  void onSwipeDown() override { got.push_back("down"); }
};

struct RecorderComponent : tw::Component, Recorder {};

class Swipe : public ::testing::Test {
 protected:
  // The thresholds are reference-screen pixels; at the reference size they are window pixels.
  void SetUp() override {
    tw::Screen::setSize(1080, 1920);
    h.gameManager().mCurrentGameState = STATE::RUNNING;
    touch = &tw::GameObject::create("Main Camera")->addComponent<TouchController>();
    touch->setSwipeListener(&rec);
    h.step();
  }
  void TearDown() override { tw::Screen::setSize(tw::Screen::kDefaultWidth, tw::Screen::kDefaultHeight); }
  void state(STATE s) { GameManager::instance->mCurrentGameState = s; }
  using Strings = std::vector<std::string>;

  GameHarness h;
  TouchController* touch = nullptr;
  Recorder rec;
};

TEST_F(Swipe, ThresholdAndDirectionAreJudgedAtTheFirstFramePastIt) {
  struct Case {
    glm::vec2 d;
    bool mouse;
    Strings want;
  };
  const std::vector<Case> cases = {
      {{50, 0}, false, {}},            // exactly the threshold: nothing
      {{51, 0}, false, {"right"}},
      {{-51, 0}, false, {"left"}},
      {{0, 51}, false, {"up"}},         // y grows upwards
      {{0, -51}, false, {"down"}},
      {{60, -60}, false, {"right"}},    // an exact diagonal counts as horizontal
      {{-60, 60}, false, {"left"}},
      {{40, -60}, false, {"down"}},
      {{99, 0}, true, {}},              // the mouse needs 100 px
      {{100, 0}, true, {}},
      {{101, 0}, true, {"right"}},
  };
  for (const Case& c : cases) {
    rec.got.clear();
    const glm::vec2 start(200, 300);
    h.touchDown(start, c.mouse);
    h.touchMove(start + c.d, c.mouse);
    h.touchUp(start + c.d, c.mouse);
    EXPECT_EQ(rec.got, c.want) << c.d.x << "," << c.d.y << (c.mouse ? " mouse" : "");
  }
}

TEST_F(Swipe, AFlickWhoseLastMoveAndLiftShareAFrameSwipes) {
  // The finger is down a frame, then moves past the threshold and lifts before the next frame.
  h.touchDown({100, 100});
  tw::Input::injectTouch(0, tw::TouchPhase::Moved, {130, 100});
  tw::Input::injectTouch(0, tw::TouchPhase::Moved, {190, 104});
  tw::Input::injectTouch(0, tw::TouchPhase::Ended, {190, 104});
  h.step();
  EXPECT_EQ(rec.got, Strings{"right"});
  // The whole flick within one frame, down to up.
  rec.got.clear();
  h.step();
  tw::Input::injectTouch(0, tw::TouchPhase::Began, {400, 400});
  tw::Input::injectTouch(0, tw::TouchPhase::Moved, {400, 330});
  tw::Input::injectTouch(0, tw::TouchPhase::Ended, {400, 330});
  h.step();
  h.step();
  EXPECT_EQ(rec.got, Strings{"down"});
  // A second finger's moves in the same frame are not the first touch's.
  rec.got.clear();
  h.touchDown({100, 100});
  tw::Input::injectTouch(1, tw::TouchPhase::Began, {600, 600});
  tw::Input::injectTouch(1, tw::TouchPhase::Moved, {900, 600});
  tw::Input::injectTouch(0, tw::TouchPhase::Moved, {100, 120});
  h.step();
  EXPECT_TRUE(rec.got.empty());
  EXPECT_TRUE(touch->isSwipping);
}

TEST_F(Swipe, ThresholdsScaleWithTheWindowAsTheInterfaceDoes) {
  struct Case {
    int width, height;
    float touchPx;  // 50 reference px on this window; the mouse needs twice as far
  };
  const std::vector<Case> cases = {
      {540, 960, 25.0f},     // the default window: half the reference
      {1080, 2520, 50.0f},   // 9:21, as wide as the reference
      {1920, 1080, 28.125f}, // 16:9 landscape: the reference's height sets the scale
  };
  for (const Case& c : cases) {
    tw::Screen::setSize(c.width, c.height);
    for (bool mouse : {false, true}) {
      const float px = c.touchPx * (mouse ? 2.0f : 1.0f);
      for (float d : {px - 0.5f, px + 0.5f}) {
        rec.got.clear();
        h.touchDown({10, 10}, mouse);
        h.touchMove({10 + d, 10}, mouse);
        h.touchUp({10 + d, 10}, mouse);
        EXPECT_EQ(rec.got.size(), d > px ? 1u : 0u) << c.width << "x" << c.height << (mouse ? " mouse " : " touch ") << d;
      }
    }
  }
}

TEST_F(Swipe, ADragThatBeginsOnTheInterfaceIsNotASwipe) {
  tw::UiSystem::reset();
  tw::GameObject* root = tw::GameObject::create("canvas");
  root->addComponent<tw::RectTransform>();
  root->addComponent<tw::Canvas>();
  tw::GameObject* pause = tw::GameObject::create("pause", &root->transform());
  // The canvas's top-left corner: window pixels x 0..300, y 1620..1920 from the bottom-left.
  pause->addComponent<tw::RectTransform>().place({0, 0}, {0, 0}, {300, 300});
  pause->addComponent<tw::Image>();
  pause->addComponent<tw::Button>();
  h.step();
  h.touchDown({100, 1800});
  h.touchMove({400, 1800});
  h.touchUp({400, 1800});
  EXPECT_TRUE(rec.got.empty());
  // Beside the button the same drag swipes.
  h.touchDown({100, 1000});
  h.touchMove({400, 1000});
  h.touchUp({400, 1000});
  EXPECT_EQ(rec.got, Strings{"right"});
  tw::UiSystem::reset();
}

TEST_F(Swipe, OneSwipePerTouchAtTheFrameThatPassesTheThreshold) {
  h.touchDown({100, 100});
  h.touchMove({130, 100});
  EXPECT_TRUE(rec.got.empty());
  h.touchMove({160, 100});
  EXPECT_EQ(rec.got, Strings{"right"});
  EXPECT_FALSE(touch->isSwipping);
  for (int x = 190; x <= 400; x += 30) h.touchMove({static_cast<float>(x), 100});
  h.touchUp({400, 100});
  EXPECT_EQ(rec.got, Strings{"right"});
}

TEST_F(Swipe, ASlowDragCountsFromTheTouchDownPoint) {
  h.touchDown({100, 100});
  h.touchMove({100, 70});
  h.step(300);  // five seconds standing still
  EXPECT_TRUE(rec.got.empty());
  h.touchMove({100, 40});
  EXPECT_EQ(rec.got, Strings{"down"});
}

TEST_F(Swipe, OutsideRunningTouchesChangeNothing) {
  for (STATE s : {STATE::MAIN_MENU, STATE::GAME_START_SEQUENCE, STATE::PAUSED, STATE::GAME_OVER}) {
    state(s);
    const glm::vec3 before = touch->dragStartPosition;
    h.touchDown({10, 10});
    h.touchMove({200, 10});
    h.touchUp({200, 10});
    EXPECT_TRUE(rec.got.empty());
    EXPECT_EQ(touch->dragStartPosition, before);
    EXPECT_FALSE(touch->isSwipping);
  }
}

TEST_F(Swipe, ATouchBegunBeforeRunningIsJudgedByTheLastTouchSeenBeginning) {
  // Armed while running, then a pause: the finger lifts and a new one goes down unseen.
  h.touchDown({100, 100});
  state(STATE::PAUSED);
  h.touchUp({100, 100});
  h.touchDown({500, 500});
  state(STATE::RUNNING);
  // Judged against (100, 100) and still armed: a move to (500, 520) is far up-right of it.
  h.touchMove({500, 520});
  EXPECT_EQ(rec.got, Strings{"up"});
  rec.got.clear();
  // After that swipe it is disarmed and produces nothing more.
  h.touchMove({900, 520});
  EXPECT_TRUE(rec.got.empty());
}

TEST_F(Swipe, ASecondFingerNeverSwipesWhileTheFirstIsDown) {
  h.touchDown({100, 100});
  tw::Input::injectTouch(1, tw::TouchPhase::Began, {300, 300});
  h.step();
  tw::Input::injectTouch(1, tw::TouchPhase::Moved, {600, 300});
  h.step();
  EXPECT_TRUE(rec.got.empty());
}

TEST_F(Swipe, KeysAndGamepadGiveTheFourSwipesOnlyWhileRunning) {
  const std::vector<std::pair<tw::Key, std::string>> keys = {
      {tw::Key::Left, "left"}, {tw::Key::A, "left"},  {tw::Key::Right, "right"}, {tw::Key::D, "right"},
      {tw::Key::Up, "up"},     {tw::Key::W, "up"},    {tw::Key::Down, "down"},   {tw::Key::S, "down"}};
  for (const auto& [key, name] : keys) {
    rec.got.clear();
    tw::Input::injectKey(key, true);
    h.step();
    h.step();  // held: no repeat
    tw::Input::injectKey(key, false);
    h.step();
    EXPECT_EQ(rec.got, Strings{name});
  }
  rec.got.clear();
  tw::Input::injectPadButton(tw::PadButton::DPadDown, true);
  h.step();
  tw::Input::injectPadButton(tw::PadButton::DPadDown, false);
  tw::Input::injectLeftStick({0.9f, 0.2f});
  h.step();
  h.step();  // still deflected: once per deflection
  tw::Input::injectLeftStick({0.0f, 0.0f});
  h.step();
  tw::Input::injectLeftStick({0.1f, 0.95f});
  h.step();
  EXPECT_EQ(rec.got, (Strings{"down", "right", "up"}));

  rec.got.clear();
  state(STATE::PAUSED);
  tw::Input::injectKey(tw::Key::Left, true);
  h.step();
  tw::Input::injectKey(tw::Key::Left, false);
  h.step();
  EXPECT_TRUE(rec.got.empty());
}

TEST_F(Swipe, NoListenerOrADestroyedOneConsumesTheSwipeSilently) {
  tw::GameObject* owner = tw::GameObject::create("character");
  auto& comp = owner->addComponent<RecorderComponent>();
  touch->setSwipeListener(&comp);
  tw::GameObject::destroy(owner);
  h.step();
  h.touchDown({100, 100});
  h.touchMove({300, 100});
  EXPECT_FALSE(touch->isSwipping);
  touch->setSwipeListener(nullptr);
  h.touchUp({300, 100});
  h.touchDown({100, 100});
  h.touchMove({300, 100});
  EXPECT_FALSE(touch->isSwipping);
  EXPECT_TRUE(rec.got.empty());
}

}  // namespace
