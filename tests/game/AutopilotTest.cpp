#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/CharacterScene.h"
#include "support/GameHarness.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/core/Time.h"
#include "engine/services/AdvertCard.h"
#include "engine/services/LocalAdsService.h"
#include "src/autopilot/Autopilot.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/TutorialCanvasController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/player/TouchController.h"
#include "src/scenes/GameSetup.h"
#include "src/scenes/TrackShapes.h"
#include "src/scenes/TutorialTrigger.h"

using namespace tarnwick;
using tarnwick::testing::CharacterScene;
using tarnwick::testing::GameHarness;
namespace shapes = tarnwick::track_shapes;

namespace {

constexpr float kLane = 3.0f;

// The runner released on a plain road, with the bot playing and nothing taught yet.
class Bot : public ::testing::Test {
 protected:
  void SetUp() override {
    pilot = &tw::GameObject::create("autopilot")->addComponent<Autopilot>();
    s.step();
  }
  float z() { return s.runner().transform().position().z; }
  // The track's obstacle shapes as boxes, each from its near end at z = at on, as laid.
  tw::GameObject* place(const char* name, float x, float at, glm::vec3 size, float bottom = 0.0f) {
    tw::GameObject* o = s.box(name, x, at, size, bottom);
    o->getComponent<tw::BoxCollider>()->center.z = size.z * 0.5f;
    return o;
  }
  void lowBarrier(float x, float at) {
    place("barrier_low", x, at, {shapes::kLaneBodyWidth, shapes::kBarrierLowHeight, shapes::kBarrierLowLength});
  }
  void highBarrier(float x, float at) {
    place("barrier_high", x, at,
          {shapes::kLaneBodyWidth, shapes::kBarrierHighTop - shapes::kBarrierHighBottom, shapes::kBarrierHighLength},
          shapes::kBarrierHighBottom);
  }
  void van(float x, float at) { place("van", x, at, {2.3f, shapes::kVanHeight, shapes::kVanLength}); }
  tw::GameObject* wagon(float x, float at) {
    return place("wagon", x, at, {2.5f, shapes::kWagonHeight, shapes::kWagonLength});
  }
  bool runPast(float farZ, float maxSeconds = 20.0f) {
    s.timeUntil([&] { return z() > farZ || s.state() != STATE::RUNNING; }, maxSeconds);
    return s.state() == STATE::RUNNING && z() > farZ;
  }

  CharacterScene s;
  Autopilot* pilot = nullptr;
};

TEST_F(Bot, JumpsSlidesAndStepsAsideAsEachObstacleAsks) {
  struct Case {
    const char* what;
    std::function<void(float at)> place;
    float length;
    const char* action;  // the log line the character writes for the swipe it was given
  };
  const std::vector<Case> cases = {
      {"low barrier", [this](float at) { lowBarrier(0.0f, at); }, shapes::kBarrierLowLength, "Turn up 1"},
      {"high barrier", [this](float at) { highBarrier(0.0f, at); }, shapes::kBarrierHighLength, "Turn down -1"},
      {"van", [this](float at) { van(0.0f, at); }, shapes::kVanLength, "Turn "},
  };
  for (const Case& c : cases) {
    s.runFor(2.0f);  // back in the middle, at speed
    ASSERT_EQ(s.runner().IndexX(), 0) << c.what;
    const float at = z() + 30.0f;
    c.place(at);
    s.log().clear();
    EXPECT_TRUE(runPast(at + c.length + 1.0f)) << c.what;
    EXPECT_TRUE(s.log().containsSubstring(c.action)) << c.what;
  }
}

TEST_F(Bot, CrossesTwoLanesWhenOnlyTheFarOneIsOpen) {
  s.runFor(2.0f);
  s.runner().mTouchController->listener()->onSwipeLeft();
  pilot->setEnabled(false);  // let it settle in the left lane first
  s.runFor(0.5f);
  ASSERT_EQ(s.runner().IndexX(), -1);
  pilot->setEnabled(true);
  const float at = z() + 40.0f;
  wagon(-kLane, at);
  wagon(0.0f, at);
  ASSERT_TRUE(runPast(at + 1.0f));
  EXPECT_EQ(s.runner().IndexX(), 1);
  EXPECT_TRUE(runPast(at + shapes::kWagonLength + 1.0f));
}

TEST_F(Bot, RunsUpARampOntoTheWagonRoof) {
  s.runFor(2.0f);
  const float at = z() + 40.0f;
  // Both sides closed, so the only way on is up the ramp.
  wagon(-kLane, at);
  wagon(kLane, at);
  tw::GameObject* ramp = s.box("ramp", 0.0f, at - shapes::kRampLength, {2.5f, shapes::kRampHeight, shapes::kRampLength});
  ramp->setTag("truck_ramp");
  // A wedge rising along +z in place of the box.
  tw::GameObject::destroy(ramp->getComponent<tw::BoxCollider>());
  auto& hull = ramp->addComponent<tw::ConvexHullCollider>();
  const glm::vec3 size(2.5f, shapes::kRampHeight, shapes::kRampLength);
  hull.points = tw::ConvexHullCollider::wedgePoints(size);
  for (glm::vec3& p : hull.points) p += size * 0.5f * glm::vec3(0, 1, 1);
  wagon(0.0f, at)->setTag("high_obstracle_required_ramp");
  EXPECT_TRUE(runPast(at + shapes::kWagonLength + 1.0f));
  EXPECT_EQ(s.runner().IndexX(), 0);
}

// Stands in for the character as the swipe detector's listener.
struct SwipeRecorder : TouchController::swipeDetectListner {
  std::vector<std::string> swipes;
  void onSwipeRight() override { swipes.push_back("right"); }
  void onSwipeLeft() override { swipes.push_back("left"); }
  void onSwipeUp() override { swipes.push_back("up"); }
  void onSwipeDown() override { swipes.push_back("down"); }
};

TEST_F(Bot, SwipesOnlyThroughTheSwipeListenerAndNotOnceTheRunIsOver) {
  SwipeRecorder recorder;
  s.runner().mTouchController->setSwipeListener(&recorder);
  s.runFor(2.0f);
  van(0.0f, z() + 25.0f);
  s.timeUntil([&] { return s.state() != STATE::RUNNING; }, 10.0f);
  // The bot asked to step aside, but only a listener could have moved the child: it ran on.
  ASSERT_FALSE(recorder.swipes.empty());
  EXPECT_TRUE(recorder.swipes.front() == "left" || recorder.swipes.front() == "right");
  EXPECT_EQ(s.runner().IndexX(), 0);
  EXPECT_EQ(s.state(), STATE::GAME_OVER);
  EXPECT_EQ(pilot->swipesMade(), static_cast<int>(recorder.swipes.size()));
  const size_t made = recorder.swipes.size();
  s.runFor(2.0f);
  EXPECT_EQ(recorder.swipes.size(), made);
  EXPECT_TRUE(s.log().containsSubstring("Autopilot: crashed at "));
  s.runner().mTouchController->setSwipeListener(&s.runner());
}

TEST_F(Bot, EndsATutorialFreezeWithTheSwipeItTeaches) {
  struct Case {
    TutorialSwipes swipes;
    const char* shown;  // the mask stored as the hint came up
    const char* action;
  };
  const std::vector<Case> cases = {
      {{.down = true}, "Tutorial shown 16", "Turn down -1"},
      {{.left = true, .right = true}, "Tutorial shown 18", "Turn left -1"},
  };
  TutorialCanvasController* overlay =
      tw::GameObject::findWithTag("tutorial_canvas")->getComponent<TutorialCanvasController>();
  for (const Case& c : cases) {
    s.runFor(2.0f);
    tw::GameObject* o = tw::GameObject::create("obstacle", &s.obstacles().transform());
    o->transform().setPosition({0.0f, 0.0f, z() + 20.0f});
    addTutorialTrigger(*o, c.swipes, kTutorialLeadBlocker, kLane);
    s.log().clear();
    s.timeUntil([&] { return s.log().contains("Show tutorial"); }, 5.0f);
    // Frozen on the hint and released by the bot's swipe in the same frame, before the
    // overlay had drawn once.
    ASSERT_TRUE(s.log().contains(c.shown)) << c.shown;
    EXPECT_EQ(overlay->tutorialCanvasAnimator->currentStateName(), "IDLE") << c.shown;
    EXPECT_EQ(tw::Time::timeScale(), 1.0f) << c.shown;
    EXPECT_TRUE(s.log().contains(c.action)) << c.shown;
  }
  EXPECT_EQ(pilot->tutorialsEnded(), 2);
}

TEST(BotOnTheTrack, ReachesAScoreAbove500OnMostSeeds) {
  // The whole game scene as the app opens it, start sequence and tutorials included, for the
  // five minutes of a headless soak.
  int above = 0;
  std::string scores;
  for (uint32_t seed : {1u, 2u, 3u}) {
    GameHarness h(seed);
    h.registerGame();
    const GameSceneOptions saved = gameSceneOptions();
    gameSceneOptions() = GameSceneOptions{};
    h.loadScene(1);
    tw::GameObject::create("autopilot")->addComponent<Autopilot>();
    h.runFor(300.0f);
    LevelManager* level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
    const int score = level->getGameStat().score;
    scores += tw::concat(" ", score);
    if (score > 500) ++above;
    gameSceneOptions() = saved;
  }
  EXPECT_GE(above, 2) << "scores:" << scores;
}

TEST(BotOnTheTrack, GoesRoundThePopupsRevivingWhenItCanAndAlternatingPlayAgainAndHome) {
  // A bot that misjudges every obstacle crashes at the first one: the popups come quickly.
  GameHarness h(2);
  h.store().setInt("tutorial_shown", 30);
  h.store().setInt("candy_count", 25);  // one revive's worth
  tw::LaunchOptions options = h.launchOptions();
  options.autopilot = true;
  options.autopilotErrors = 1.0f;
  registerGame(h.engine(), options);
  h.loadScene(0);
  std::vector<std::string> taps;
  for (int i = 0; i < 60 * 120 && taps.size() < 6; ++i) {
    h.step();
    for (const tw::LogCapture::Line& line : h.log().lines())
      if (line.text.starts_with("Autopilot: tap ")) taps.push_back(line.text.substr(15));
    h.log().clear();
  }
  // Seed 2 answers its first game over with play again, the next with home; the revive is paid
  // once, while the balance allows.
  const std::vector<std::string> expected = {"run_button", "revive_candy_button", "play_again_button",
                                             "home_button", "run_button"};
  ASSERT_GE(taps.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(taps.begin(), taps.begin() + 5), expected);
}

TEST(BotOnTheTrack, ClosesTheAdvertAtGameOverAsAPlayerWouldBeforeAnsweringThePopup) {
  // In a window nobody scripts the viewer: the interstitial's card stays up until its close
  // button is tapped, and a bot that only knew the popups would wait behind it for ever.
  GameHarness h(2);
  h.store().setInt("tutorial_shown", 30);
  h.store().setInt("candy_count", 0);  // no revive: the countdown runs out
  tw::LaunchOptions options = h.launchOptions();
  options.autopilot = true;
  options.autopilotErrors = 1.0f;
  registerGame(h.engine(), options);
  h.loadScene(0);
  auto* ads = dynamic_cast<tw::LocalAdsService*>(tw::AdsService::instance());
  ASSERT_NE(ads, nullptr);
  ads->scriptedViewer.reset();  // a person at the card
  std::vector<std::string> taps;
  for (int i = 0; i < 60 * 120 && taps.size() < 3; ++i) {
    h.step();
    for (const tw::LogCapture::Line& line : h.log().lines())
      if (line.text.starts_with("Autopilot: tap ")) taps.push_back(line.text.substr(15));
    h.log().clear();
  }
  const std::vector<std::string> expected = {"run_button", tw::AdvertCard::kCloseButton, "play_again_button"};
  EXPECT_EQ(taps, expected);
}

}  // namespace
