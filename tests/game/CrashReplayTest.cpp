// The crash replay through the real game scene: what the ring keeps, what the replay shows at
// its end and when, and that the revive offer waits behind it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <glm/geometric.hpp>

#include "support/GameHarness.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowApp.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "render/DriverAllocations.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/RevivePopupController.h"
#include "src/game/replay/CrashReplay.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/player/TouchController.h"
#include "src/scenes/GameSetup.h"
#include "src/ui/ButtonController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

class ReplayRun {
 public:
  explicit ReplayRun(bool track = false) {
    h.store().setInt("tutorial_shown", 30);
    h.registerGame();
    saved = gameSceneOptions();
    gameSceneOptions() = GameSceneOptions{true, track, false};
    h.loadScene(1);
    h.step();
    level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
    replay = level->gameObject().getComponent<CrashReplay>();
    buttons = level->mButtonController.get();
    EXPECT_TRUE(replay && buttons);
  }
  ~ReplayRun() {
    gameSceneOptions() = saved;
    tw::Time::setTimeScale(1.0f);
  }
  tw::Transform& child() { return level->mCharacterSpawnController->mCharacterBasicController->transform(); }
  TouchController& touch() { return *level->gameObject().getComponent<TouchController>(); }
  STATE state() const { return GameManager::instance->mCurrentGameState; }
  void crash() {
    level->onGameOver();
    h.step();  // the frame that turns GAME_OVER is the crash frame
  }

  GameHarness h;
  GameSceneOptions saved;
  LevelManager* level = nullptr;
  CrashReplay* replay = nullptr;
  ButtonController* buttons = nullptr;
};

TEST(CrashReplayBuffer, KeepsOnlyTheLastSecondsAndAtMostItsFrames) {
  auto buffer = std::make_unique<CrashReplayBuffer>();
  for (int i = 0; i < 3 * CrashReplayBuffer::kMaxFrames; ++i) {
    CrashReplayBuffer::Frame& f = buffer->next();
    f.time = i * 0.001;
    buffer->commit();
    if (i % 20 == 0) buffer->addSwipe(f.time, SwipeDir::Up);
    buffer->trim(0.25);
  }
  // The ring is full before the window of 0.25 s (250 frames) is: the window decides.
  const double newest = (3 * CrashReplayBuffer::kMaxFrames - 1) * 0.001;
  EXPECT_NEAR(buffer->newest().time, newest, 1e-9);
  EXPECT_GE(buffer->frame(0).time, newest - 0.25 - 1e-9);
  EXPECT_LE(buffer->frameCount(), 251);
  for (int i = 0; i < buffer->swipeCount(); ++i) EXPECT_GE(buffer->swipe(i).time, newest - 0.25 - 1e-9);
  // Over 1 MB would break the budget on a phone.
  EXPECT_LE(CrashReplayBuffer::byteSize(), 1u << 20);
}

TEST(CrashReplay, TheLastFrameShowsTheCrashFramePlacementsAndATapPutsEverythingBack) {
  ReplayRun r(true);
  // Left to itself on the real track the child runs into the first row it meets.
  r.h.advance(1.0f);
  ASSERT_TRUE(r.h.stepUntil([&] { return r.state() == STATE::GAME_OVER; }, 60 * 20));
  const double ranFor = tw::Time::timeAsDouble() - 1.0;
  ASSERT_TRUE(r.replay->hasCrash());
  const CrashReplayBuffer::Frame crashFrame = r.replay->buffer().newest();
  EXPECT_NEAR(crashFrame.time, tw::Time::timeAsDouble(), 1e-6);
  // The recording covers the last 4 s, no more.
  EXPECT_LE(crashFrame.time - r.replay->buffer().frame(0).time, CrashReplay::kKeepSeconds + 1e-3);
  if (ranFor > CrashReplay::kKeepSeconds + 0.1) {
    EXPECT_NEAR(crashFrame.time - r.replay->buffer().frame(0).time, CrashReplay::kKeepSeconds, 0.05);
  }
  EXPECT_GT(crashFrame.itemCount, 1);
  const glm::vec3 childBefore = r.child().position();
  const glm::vec3 cameraBefore = r.level->transform().position();
  const int candiesBefore = r.level->getGameStat().candyCount;

  r.replay->play();
  r.h.step();
  // Three seconds back, from the side: the child is well behind where it crashed.
  EXPECT_LT(r.child().position().z, crashFrame.character.position.z - 5.0f);
  EXPECT_GT(std::fabs(r.level->transform().position().x - r.child().position().x), 5.0f);
  r.h.advance(CrashReplay::kEndHoldAt + 0.5f);  // half speed: 6 s of real time, then it holds
  ASSERT_TRUE(r.replay->isPlaying());
  EXPECT_LT(glm::distance(r.child().position(), crashFrame.character.position), 1e-4f);
  for (int k = 0; k < crashFrame.itemCount; ++k) {
    const CrashReplayBuffer::Item& item = crashFrame.items[static_cast<size_t>(k)];
    for (tw::Transform* t : r.level->mObstracleTransform->transform().children())
      if (t->gameObject().instanceId() == item.id) {
        EXPECT_LT(glm::distance(t->position(), item.pose.position), 1e-4f);
      }
  }
  ASSERT_TRUE(r.replay->impactMarker3d);
  EXPECT_TRUE(r.replay->impactMarker3d->activeInHierarchy());
  EXPECT_FALSE(r.replay->popupCanvas->activeInHierarchy());

  r.h.touchDown({270.0f, 480.0f});
  r.h.touchUp({270.0f, 480.0f});
  EXPECT_FALSE(r.replay->isPlaying());
  EXPECT_LT(glm::distance(r.child().position(), childBefore), 1e-4f);
  EXPECT_LT(glm::distance(r.level->transform().position(), cameraBefore), 0.5f);  // the follow goes on from there
  EXPECT_TRUE(r.replay->popupCanvas->activeInHierarchy());
  EXPECT_EQ(r.state(), STATE::GAME_OVER);
  EXPECT_EQ(r.level->getGameStat().candyCount, candiesBefore);  // nothing picked up twice
}

TEST(CrashReplay, ASwipeHalfASecondBeforeTheCrashIsDrawnHalfASecondBeforeTheEnd) {
  ReplayRun r;
  r.h.advance(2.0f);
  r.touch().swiped(0);  // right, as TouchController reports it after the character
  const double swipeAt = tw::Time::timeAsDouble();
  r.h.runFor(0.5f);
  r.crash();
  ASSERT_EQ(r.replay->buffer().swipeCount(), 1);
  const double crashAt = r.replay->buffer().newest().time;
  ASSERT_NEAR(crashAt - swipeAt, 0.5, 0.04);

  r.replay->play();
  bool drawnEarly = false;
  double firstDrawn = -1.0;
  SwipeDir dir = SwipeDir::Up;
  while (r.replay->playbackTime() < CrashReplay::kEndHoldAt) {
    r.h.step();
    if (r.replay->arrowShown(&dir) && firstDrawn < 0.0) firstDrawn = r.replay->shownTime();
    drawnEarly |= r.replay->shownTime() < swipeAt - 1e-6 && r.replay->arrowShown();
  }
  EXPECT_FALSE(drawnEarly);
  EXPECT_EQ(dir, SwipeDir::Right);
  // Shown at the swipe's own moment: 0.5 s of the replayed clock before its end (1 s real).
  EXPECT_NEAR(crashAt - firstDrawn, 0.5, 0.03);
  EXPECT_TRUE(r.replay->arrow->gameObject().activeInHierarchy() == r.replay->arrowShown());
}

TEST(CrashReplay, AReplayDuringTheReviveOfferDoesNotLetTheCountdownRunOut) {
  ReplayRun r;
  r.h.advance(2.0f);
  r.crash();
  RevivePopupController* revive = r.level->mRevivePopupController.get();
  tw::Animator& bar = *r.buttons->mRevivePopupAnimator;
  ASSERT_TRUE(r.h.stepUntil([&] { return bar.isInState(ButtonController::kReviveProgressState, 1); }, 60));
  r.h.advance(1.0f);
  const float left = bar.normalizedTime(1);
  r.replay->play();
  r.h.advance(RevivePopupController::kCountdownSeconds + CrashReplay::kEndHoldAt);
  EXPECT_TRUE(revive->isOfferOpen());
  EXPECT_NEAR(bar.normalizedTime(1), left, 0.02f);
  EXPECT_EQ(r.state(), STATE::GAME_OVER);
  tw::Input::injectKey(tw::Key::Escape, true);
  r.h.step();
  tw::Input::injectKey(tw::Key::Escape, false);
  ASSERT_FALSE(r.replay->isPlaying());
  EXPECT_TRUE(r.buttons->isRevivePopupShown());
  // Back at the popup the countdown goes on from where it stood and still ends the offer.
  r.h.advance(0.5f);
  EXPECT_GT(bar.normalizedTime(1), left + 0.05f);
  ASSERT_TRUE(r.h.stepUntil([&] { return !revive->isOfferOpen(); }, 60 * 6));
}

TEST(CrashReplay, EscapeOnAGameOverReplayEndsTheReplayAndDoesNotLeaveTheRun) {
  ReplayRun r;
  r.h.advance(2.0f);
  r.level->getGameStat().hasRevived = true;
  r.crash();
  ASSERT_TRUE(r.h.stepUntil([&] { return r.buttons->isGameoverPopupShown(); }, 120));
  r.replay->play();
  r.h.advance(1.0f);
  tw::Input::injectKey(tw::Key::Escape, true);
  r.h.step();
  tw::Input::injectKey(tw::Key::Escape, false);
  r.h.advance(1.0f);
  EXPECT_FALSE(r.replay->isPlaying());
  EXPECT_TRUE(r.buttons->isGameoverPopupShown());
  EXPECT_EQ(r.h.engine().activeScene().buildIndex(), 1);
}

TEST(CrashReplay, NothingToReplayBeforeACrashAndARevivedRunStartsAfresh) {
  ReplayRun r;
  r.h.advance(1.0f);
  r.replay->play();
  EXPECT_FALSE(r.replay->isPlaying());
  r.crash();
  ASSERT_TRUE(r.replay->hasCrash());
  r.level->onReviveGame();
  r.h.advance(0.5f);
  EXPECT_FALSE(r.replay->hasCrash());
}

TEST(CrashReplayScreens, Screenshot) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ReplayRun r(true);
  r.h.advance(2.0f);
  ASSERT_EQ(r.state(), STATE::RUNNING);
  r.touch().swiped(2);
  r.h.runFor(0.7f);
  if (r.state() == STATE::RUNNING) r.crash();
  r.h.advance(0.5f);
  r.replay->play();
  r.h.advance(CrashReplay::kEndHoldAt - 0.6f);  // 0.3 s of the run before the crash
  tw::LaunchOptions options;
  options.frames = 2;
  options.screenshot = (std::filesystem::path(::testing::TempDir()) / "tarnwick_crash_replay.png").string();
  int status = 0;
  {
    DriverAllocations ignore;
    status = tw::runWindowed(r.h.engine(), options);
  }
  tw::UiSystem::reset();
  if (status != 0) GTEST_SKIP() << "no GL ES context here";
  EXPECT_TRUE(std::filesystem::exists(options.screenshot));
  std::printf("screenshot: %s\n", options.screenshot.c_str());

  // Back at the revive popup with its Replay button.
  r.replay->stop();
  r.h.advance(0.6f);
  options.screenshot = (std::filesystem::path(::testing::TempDir()) / "tarnwick_revive_with_replay.png").string();
  {
    DriverAllocations ignore;
    tw::runWindowed(r.h.engine(), options);
  }
  tw::UiSystem::reset();
  // And the game-over popup once the countdown has run out.
  r.h.advance(RevivePopupController::kCountdownSeconds + 3.0f);
  options.screenshot = (std::filesystem::path(::testing::TempDir()) / "tarnwick_gameover_with_replay.png").string();
  {
    DriverAllocations ignore;
    tw::runWindowed(r.h.engine(), options);
  }
  tw::UiSystem::reset();
}

}  // namespace
