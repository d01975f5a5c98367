// The popups of a run through the real game scene: pause, the revive offer and its countdown,
// the game-over path with its count-ups, the overlay banners, the multiplier badge and share.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screenshot.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/services/LocalServices.h"
#include "engine/services/LocalShareSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/achievements/AchievementController.h"
#include "src/game/GameManager.h"
#include "src/game/GameOverPopupController.h"
#include "src/game/LevelManager.h"
#include "src/game/RevivePopupController.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameSetup.h"
#include "src/scenes/RunCanvas.h"
#include "src/services/GameConfig.h"
#include "src/shop/RewardedVideoManager.h"
#include "src/ui/ButtonController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// The game scene on a plain empty road; with `sequence` the run opens with its start sequence,
// otherwise it is RUNNING from the first frame. Local analytics record the events.
class RunScene {
 public:
  explicit RunScene(bool sequence = false) {
    h.store().setInt("tutorial_shown", 30);
    h.registerGame();
    saved = gameSceneOptions();
    gameSceneOptions() = GameSceneOptions{!sequence, false, false};
    h.loadScene(1);
    analytics = &static_cast<tw::LocalAnalyticsService&>(tw::LocalServices::installAnalytics(*tw::GameObject::create("services")));
    h.step();
    level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
    buttons = level->mButtonController.get();
    revive = level->mRevivePopupController.get();
    gameover = level->mGameOverPopupController.get();
    EXPECT_TRUE(buttons && revive && gameover);
  }
  ~RunScene() {
    gameSceneOptions() = saved;
    tw::Time::setTimeScale(1.0f);
  }

  STATE state() const { return GameManager::instance->mCurrentGameState; }
  GameManager& gm() { return *GameManager::instance; }
  void setBalance(int candies) { gm().updateTotalCandyCount(candies - gm().getTotalCandyCount()); }
  tw::Animator& reviveAnimator() { return *buttons->mRevivePopupAnimator; }
  bool countdownRunning() { return reviveAnimator().isInState(ButtonController::kReviveProgressState, 1); }
  // Real seconds at the harness's step, whatever the time scale.
  void wait(float seconds) { h.advance(seconds); }
  bool waitFor(const std::function<bool()>& pred, float seconds) {
    return h.stepUntil(pred, static_cast<int>(seconds / h.frameStep()) + 1);
  }
  std::vector<std::string> eventValues(const std::string& name) {
    std::vector<std::string> out;
    for (const tw::AnalyticsEvent& e : analytics->events())
      if (e.name == name) out.push_back(e.value);
    return out;
  }

  // The local ads network with short videos, and a rewarded video loaded.
  tw::LocalAdsService& advertsReady(tw::AdViewerAction viewer = tw::AdViewerAction::WatchToEnd) {
    auto& ads = static_cast<tw::LocalAdsService&>(*tw::AdsService::instance());
    ads.videoLength = 1.0f;
    ads.closeButtonDelay = 0.5f;
    ads.interstitialLength = 0.5f;
    ads.interstitialCloseDelay = 0.2f;
    ads.scriptedViewer = viewer;
    EXPECT_TRUE(waitFor([] { return RewardedVideoManager::onSdkManagerObject()->hasAdLoaded(); }, 10.0f));
    return ads;
  }
  // A second crash after a used revive: the game-over popup opens 1 s later.
  void crashIntoGameOver() {
    level->getGameStat().hasRevived = true;
    level->onGameOver();
    EXPECT_TRUE(waitFor([this] { return buttons->isGameoverPopupShown(); }, 1.5f));
  }

  // Crashes and waits until the countdown bar runs.
  void crashIntoTheOffer() {
    level->onGameOver();
    EXPECT_TRUE(waitFor([this] { return countdownRunning(); }, 1.0f));
  }

  GameHarness h;
  GameSceneOptions saved;
  tw::LocalAnalyticsService* analytics = nullptr;
  LevelManager* level = nullptr;
  ButtonController* buttons = nullptr;
  RevivePopupController* revive = nullptr;
  GameOverPopupController* gameover = nullptr;
};

TEST(RunPopups, PauseActsOnlyInARunningGame) {
  RunScene r(true);
  ASSERT_EQ(r.state(), STATE::GAME_START_SEQUENCE);
  r.buttons->onPauseButtonClicked();
  EXPECT_EQ(r.state(), STATE::GAME_START_SEQUENCE);
  EXPECT_FALSE(r.buttons->isPausePopupShown());
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);

  // The end of the sequence shows the score panel, and from then on pause acts.
  ASSERT_TRUE(r.waitFor([&] { return r.state() == STATE::RUNNING; }, 8.0f));
  EXPECT_TRUE(r.buttons->mScoreCanavsPopupAnimator->getBool(ButtonController::kScoreCanvasShow));
  r.buttons->onPauseButtonClicked();
  EXPECT_EQ(r.state(), STATE::PAUSED);
  EXPECT_TRUE(r.buttons->isPausePopupShown());
  EXPECT_EQ(tw::Time::timeScale(), 0.0f);
}

TEST(RunPopups, GoingToTheBackgroundPausesAndComingBackDoesNotResume) {
  RunScene r;
  ASSERT_EQ(r.state(), STATE::RUNNING);
  r.h.engine().sendApplicationPause(true);
  EXPECT_EQ(r.state(), STATE::PAUSED);
  EXPECT_TRUE(r.buttons->isPausePopupShown());
  r.h.engine().sendApplicationPause(false);
  const float clock = tw::Time::time();
  r.wait(2.0f);
  EXPECT_EQ(r.state(), STATE::PAUSED);
  EXPECT_EQ(tw::Time::time(), clock);  // the game clock stands still
  EXPECT_TRUE(r.buttons->isPausePopupShown());

  // Away again during the resume countdown: the countdown stops and the popup asks again.
  r.buttons->onPauseMenuNoButtonClicked();
  r.wait(1.0f);
  r.h.engine().sendApplicationPause(true);
  r.wait(3.0f);
  EXPECT_EQ(r.state(), STATE::PAUSED);
  EXPECT_TRUE(r.buttons->isPausePopupShown());
}

TEST(RunPopups, EscapePausesAndContinueResumesAfterItsCountdownOnce) {
  RunScene r;
  tw::Input::injectKey(tw::Key::Escape, true);
  r.h.step();
  tw::Input::injectKey(tw::Key::Escape, false);
  ASSERT_EQ(r.state(), STATE::PAUSED);

  r.buttons->onPauseMenuNoButtonClicked();
  r.wait(1.0f);
  r.buttons->onPauseMenuNoButtonClicked();  // the popup is gone: nothing more
  EXPECT_EQ(r.state(), STATE::PAUSED);
  EXPECT_EQ(tw::Time::timeScale(), 0.0f);
  // Not restarted by the second tap: the run goes on 3 s after the first.
  r.wait(2.1f);
  EXPECT_EQ(r.state(), STATE::RUNNING);
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
}

TEST(RunPopups, ReviveCostsExactlyTwentyFiveCandiesAndIsRefusedBelow) {
  struct Case {
    int balance;
    bool revives;
    int left;
  } cases[] = {{25, true, 0}, {24, false, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    RunScene r;
    r.setBalance(c.balance);
    r.crashIntoTheOffer();
    r.buttons->onReviveWithCandyClicked();
    EXPECT_EQ(r.gm().getTotalCandyCount(), c.left);
    EXPECT_EQ(r.state(), c.revives ? STATE::RUNNING : STATE::GAME_OVER);
    // The tap is counted either way.
    EXPECT_EQ(r.eventValues("revive_controller"), std::vector<std::string>{"revive_candy"});
  }
}

// A keyboard player answers the offer: the arrows steer in the run and ring nothing, and on the
// offer the walk reaches the revive button, whose Return revives once.
TEST(RunPopups, TheKeyboardWalkReachesTheReviveButtonOnlyOnceThePopupShows) {
  RunScene r;
  r.setBalance(60);
  auto press = [&](tw::Key k) {
    tw::Input::injectKey(k, true);
    r.h.step();
    tw::Input::injectKey(k, false);
    r.h.step();
  };
  press(tw::Key::Down);
  EXPECT_EQ(tw::UiSystem::navigationTarget(), nullptr);
  r.crashIntoTheOffer();
  tw::UiElement* candyButton = tw::GameObject::find(run_canvas::kReviveCandyButton)->getComponent<tw::Button>();
  press(tw::Key::Tab);
  for (int i = 0; i < 6 && tw::UiSystem::navigationTarget() != candyButton; ++i) press(tw::Key::Tab);
  ASSERT_EQ(tw::UiSystem::navigationTarget(), candyButton);
  press(tw::Key::Return);
  press(tw::Key::Return);  // the popup is on its way out
  EXPECT_EQ(r.gm().getTotalCandyCount(), 35);
  EXPECT_EQ(r.state(), STATE::RUNNING);
}

TEST(RunPopups, OneChoicePerOfferSoASecondTapDuringTheFadeNeitherChargesNorRevivesAgain) {
  RunScene r;
  r.setBalance(60);
  r.crashIntoTheOffer();
  r.buttons->onReviveWithCandyClicked();
  r.h.step();  // the popup is fading out
  r.buttons->onReviveWithCandyClicked();
  EXPECT_EQ(r.gm().getTotalCandyCount(), 35);
  EXPECT_EQ(r.eventValues("levelmanager"), (std::vector<std::string>{"new_game", "revived"}));
}

TEST(RunPopups, ARevivePickedJustBeforeTheCountdownEndsPassesTrueAndNoGameOverFollows) {
  RunScene r;
  r.setBalance(25);
  std::vector<bool> answers;
  r.crashIntoTheOffer();
  auto action = r.revive->actionProgressComplete;
  r.revive->actionProgressComplete = [&answers, action](bool revived) {
    answers.push_back(revived);
    action(revived);
  };
  // A frame before the bar's end.
  ASSERT_TRUE(r.waitFor([&] { return r.reviveAnimator().normalizedTime(1) > 0.99f; }, 6.0f));
  r.buttons->onReviveWithCandyClicked();
  r.wait(0.2f);  // the bar runs out behind the fading popup
  EXPECT_EQ(answers, std::vector<bool>{true});
  r.wait(3.0f);
  EXPECT_EQ(r.state(), STATE::RUNNING);
  EXPECT_FALSE(r.buttons->isGameoverPopupShown());
}

TEST(RunPopups, CountdownRunningOutLeadsToTheGameOverPopupAndLaterTapsDoNothing) {
  RunScene r;
  r.setBalance(100);
  r.crashIntoTheOffer();
  ASSERT_TRUE(r.waitFor([&] { return !r.buttons->isRevivePopupShown(); }, RevivePopupController::kCountdownSeconds + 0.5f));
  EXPECT_FALSE(r.buttons->isGameoverPopupShown());  // 1.3 s later
  r.buttons->onReviveWithCandyClicked();             // too late: no charge, no revive
  EXPECT_EQ(r.gm().getTotalCandyCount(), 100);
  r.wait(LevelManager::kGameOverDelayAfterCountdown + 0.1f);
  EXPECT_TRUE(r.buttons->isGameoverPopupShown());
  EXPECT_FALSE(r.buttons->mScoreCanavsPopupAnimator->getBool(ButtonController::kScoreCanvasShow));
  EXPECT_EQ(r.state(), STATE::GAME_OVER);
}

TEST(RunPopups, ACrashDuringTheSlowMotionAfterAReviveEndsTheRun) {
  RunScene r;
  r.setBalance(25);
  r.crashIntoTheOffer();
  r.buttons->onReviveWithCandyClicked();
  ASSERT_EQ(tw::Time::timeScale(), 0.5f);
  r.wait(0.5f);
  r.level->onGameOver();  // still in slow motion: the record has not marked the revive yet
  EXPECT_FALSE(r.buttons->isRevivePopupShown());
  r.wait(3.0f);  // 1 s of game time at half speed, then the slow motion's own end
  EXPECT_TRUE(r.buttons->isGameoverPopupShown());
  EXPECT_EQ(r.state(), STATE::GAME_OVER);
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
  // The slow motion's end leaves the panel away under the game-over popup.
  EXPECT_FALSE(r.buttons->mScoreCanavsPopupAnimator->getBool(ButtonController::kScoreCanvasShow));
}

TEST(RunPopups, CountUpEndsExactlyOnTheTargetAfterALongFrame) {
  RunScene r;
  r.gameover->updateGameoverPopup(1234, 0);
  r.gameover->onScoreBackgroundAppear();
  std::vector<int> shown;
  auto read = [&] { shown.push_back(std::stoi(r.gameover->scoreText->text)); };
  for (int i = 0; i < 10; ++i) {
    r.h.step();
    read();
  }
  r.h.engine().frame(0.3f);  // a long frame in the middle of the count
  read();
  for (int i = 0; i < 60; ++i) {
    r.h.step();
    read();
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(shown.front(), 0);
  EXPECT_LT(shown.front(), 1234);
  EXPECT_EQ(shown.back(), 1234);
  EXPECT_TRUE(r.h.log().containsSubstring("Score update complete "));
}

TEST(RunPopups, ANewBestUnderAnAchievementBannerIsDroppedForTheRun) {
  RunScene r;
  // The goals the jumps in distance earn would take the banner themselves; kept off it here.
  r.level->mAchievementController->setEnabled(false);
  ASSERT_TRUE(r.buttons->displayAchievement("Sweet tooth", "Collect 100 candies"));
  EXPECT_FALSE(r.buttons->displayAchievement("Another", "refused while the first shows"));
  tw::Animator& overlay = *r.buttons->mOverlayTextPopupAnimator;
  r.level->onCharacterDistanceChange(1100.0f);  // score 550, a new best
  EXPECT_TRUE(r.level->getGameStat().hasShownHighScore);
  EXPECT_TRUE(overlay.isInState(ButtonController::kAchievementText, 1));
  // Back to IDLE once the banner has run; later bests in this run show nothing.
  ASSERT_TRUE(r.waitFor([&] { return overlay.isInState(ButtonController::kOverlayIdle, 0); }, 4.0f));
  r.level->onCharacterDistanceChange(1300.0f);
  r.h.step();
  EXPECT_TRUE(overlay.isInState(ButtonController::kOverlayIdle, 0));
  EXPECT_TRUE(r.buttons->displayAchievement("Third", "shows now"));
}

TEST(RunPopups, ANewBestShowsItsBannerOnceAboveFiveHundred) {
  RunScene r;
  tw::Animator& overlay = *r.buttons->mOverlayTextPopupAnimator;
  r.level->onCharacterDistanceChange(1000.0f);  // 500 is not enough
  EXPECT_TRUE(overlay.isInState(ButtonController::kOverlayIdle, 0));
  r.level->onCharacterDistanceChange(1002.0f);
  EXPECT_TRUE(overlay.isInState(ButtonController::kHighscoreText, 1));
  EXPECT_TRUE(overlay.isInState(ButtonController::kOverlayBackground, 0));
}

TEST(RunPopups, TheMultiplierBadgeStaysWhileAnyBoostIsInForce) {
  RunScene r;
  tw::Animator& hud = *r.buttons->mScoreCanavsPopupAnimator;
  r.buttons->showCandyMultiplier(2);
  r.buttons->showCandyMultiplier(2);  // a second boost before the first ends
  EXPECT_EQ(r.buttons->candyMultiplierText->text, "2");
  r.buttons->hideCandyMultiplier();   // the first one's timer
  EXPECT_TRUE(hud.getBool(ButtonController::kCandyMultiplierShow));
  r.buttons->hideCandyMultiplier();
  EXPECT_FALSE(hud.getBool(ButtonController::kCandyMultiplierShow));
}

TEST(RunPopups, ShareOverwritesThePictureAndSharesTheTextAloneWhenTheCaptureFails) {
  RunScene r;
  auto* sheet = new tw::LocalShareSheet(r.h.dataDir().string());
  tw::ShareSheet::setShared(std::unique_ptr<tw::ShareSheet>(sheet));
  const std::filesystem::path picture = r.h.cacheDir() / ButtonController::kShareFileName;
  auto shareWith = [&](int width) {
    tw::Screenshot::setReader([width](tw::RgbImage& out) {
      out.width = width;
      out.height = 4;
      out.rgb.assign(static_cast<size_t>(width) * 4 * 3, 200);
      return true;
    });
    r.buttons->onShareButtonClicked();
    r.wait(0.5f);
    return std::filesystem::exists(picture) ? std::filesystem::file_size(picture) : 0;
  };
  const auto first = shareWith(4);
  const auto second = shareWith(64);
  EXPECT_GT(first, 0u);
  EXPECT_NE(second, first);  // the second picture replaced the first
  tw::ShareContent last = sheet->lastShare();
  EXPECT_EQ(last.files, std::vector<std::string>{picture.string()});
  EXPECT_EQ(last.subject, "Download Tarnwick");
  EXPECT_TRUE(last.text.starts_with("Get Tarnwick and beat my score. Download: "));

  tw::Screenshot::setReader(nullptr);  // headless: nothing to capture
  r.buttons->onShareButtonClicked();
  r.wait(0.5f);
  last = sheet->lastShare();
  EXPECT_TRUE(last.files.empty());
  EXPECT_TRUE(last.text.starts_with("Get Tarnwick and beat my score."));
  EXPECT_EQ(sheet->shareCount(), 3);
  EXPECT_TRUE(r.h.log().containsSubstring("Share result: Shared"));
  EXPECT_EQ(r.eventValues("button_controller"), (std::vector<std::string>{"share", "share", "share"}));
  tw::ShareSheet::setShared(nullptr);
}

TEST(RunPopups, ReviveByAdvertHoldsTheRunUntilTheAdvertHasClosed) {
  RunScene r;
  r.advertsReady();
  r.crashIntoTheOffer();
  r.buttons->onRevieWatchAdsClicked();
  RewardedVideoManager& ads = *RewardedVideoManager::onSdkManagerObject();
  ASSERT_TRUE(ads.isShowing());
  const float bar = r.reviveAnimator().normalizedTime(1);
  const float clock = tw::Time::time();
  ASSERT_TRUE(r.waitFor([&] {
    if (ads.isShowing()) {
      // Behind the advert nothing moves, and the run is not resumed, reward or not.
      EXPECT_EQ(r.state(), STATE::GAME_OVER);
      EXPECT_EQ(tw::Time::time(), clock);
    }
    return r.state() == STATE::RUNNING;
  }, 5.0f));
  EXPECT_FALSE(ads.isShowing());
  EXPECT_FLOAT_EQ(r.reviveAnimator().normalizedTime(1), bar);  // the countdown stood still
  // The reward, then the advert's close, then the revive.
  auto at = [&](std::string_view text) {
    const auto texts = r.h.log().texts();
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i].starts_with(text)) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GE(at("Rewarded video displayed True"), 0);
  EXPECT_LT(at("Rewarded video displayed True"), at("Ads slosed"));
  EXPECT_LT(at("Ads slosed"), at("Revive character"));
  EXPECT_EQ(tw::Time::timeScale(), 0.5f);  // the revive's slow motion
  EXPECT_EQ(r.eventValues("revive_controller"), std::vector<std::string>{"revive_watch_ads"});
}

TEST(RunPopups, AnAdvertThatFailsToPlayLetsTheCountdownRunOn) {
  RunScene r;
  r.advertsReady(tw::AdViewerAction::FailToPlay);
  r.crashIntoTheOffer();
  r.buttons->onRevieWatchAdsClicked();
  ASSERT_TRUE(r.waitFor([&] { return r.h.log().containsSubstring("Rewarded video displayed False"); }, 2.0f));
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
  EXPECT_EQ(r.reviveAnimator().getFloat(ButtonController::kProgressBarSpeed), 1.0f);
  EXPECT_TRUE(r.revive->isOfferOpen());
  ASSERT_TRUE(r.waitFor([&] { return r.buttons->isGameoverPopupShown(); }, RevivePopupController::kCountdownSeconds + 2.0f));
}

TEST(RunPopups, DoublingTenRunCandiesShowsTwentyAndAddsTenToTheBalanceOnce) {
  RunScene r;
  tw::LocalAdsService& ads = r.advertsReady();
  r.setBalance(90);
  for (int i = 0; i < 10; ++i) r.level->getGameStat().updateCandyCount(1);  // the run's ten candies
  ASSERT_EQ(r.gm().getTotalCandyCount(), 100);
  r.crashIntoGameOver();
  // The interstitial of the game over comes first; the doubling is offered behind it.
  ASSERT_TRUE(r.h.log().containsSubstring("Show insterstial ads"));
  r.wait(ads.interstitialLength + 0.2f);
  ASSERT_TRUE(r.gameover->watchAdsButton->activeSelf());
  EXPECT_EQ(r.gameover->watchAdsAmountText->text, "Double +10");
  r.buttons->onGameOverWatchVideoAdsClicked();
  r.buttons->onGameOverWatchVideoAdsClicked();  // a second tap while the advert shows
  ASSERT_TRUE(r.waitFor([&] { return r.h.log().containsSubstring("Rewarded video displayed True"); }, 3.0f));
  r.wait(1.0f);  // count-ups done
  EXPECT_EQ(r.level->getGameStat().candyCount, 20);
  EXPECT_EQ(r.gm().getTotalCandyCount(), 110);
  EXPECT_EQ(r.gameover->candyCountCurrentRunText->text, "20");
  EXPECT_EQ(r.gameover->totalCandyCountText->text, "0110");
  EXPECT_FALSE(r.gameover->watchAdsButton->activeSelf());
  EXPECT_TRUE(r.gameover->unlockText->gameObject().activeSelf());
  r.buttons->onGameOverWatchVideoAdsClicked();  // hidden now; a stray call pays nothing more
  r.wait(3.0f);
  EXPECT_EQ(r.gm().getTotalCandyCount(), 110);
}

TEST(RunPopups, PlayAgainAndHomeLoadTheirSceneOnceWhateverTheTaps) {
  struct Case {
    const char* what;
    void (ButtonController::*tap)();
    bool fromPause;
    int runsStarted;  // "Start game" lines: the first run, and one more for play again
    STATE after;
  } cases[] = {
      {"play again", &ButtonController::onRunGameClicked, false, 2, STATE::RUNNING},
      {"home", &ButtonController::onHomeButtonClicked, false, 1, STATE::MAIN_MENU},
      {"quit from pause", &ButtonController::onPauseMenuYesButtonClicked, true, 1, STATE::MAIN_MENU},
      {"escape on the game-over popup", nullptr, false, 1, STATE::MAIN_MENU},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunScene r;
    if (c.fromPause) {
      r.buttons->onPauseButtonClicked();
      ASSERT_EQ(tw::Time::timeScale(), 0.0f);
    } else {
      r.crashIntoGameOver();
    }
    ButtonController* buttons = r.buttons;
    if (c.tap) {
      (buttons->*c.tap)();
      (buttons->*c.tap)();  // a second tap before the scene goes
    } else {
      for (int i = 0; i < 2; ++i) {  // Escape twice
        tw::Input::injectKey(tw::Key::Escape, true);
        r.h.step();
        tw::Input::injectKey(tw::Key::Escape, false);
        r.h.step();
      }
    }
    r.wait(1.0f);
    auto texts = r.h.log().texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Start game"), c.runsStarted);
    EXPECT_EQ(r.state(), c.after);
    EXPECT_EQ(tw::Time::timeScale(), 1.0f);
  }
}

TEST(RunPopups, TheGameOverPathSubmitsTheBestScoreToTheLeaderboard) {
  // The run's score and the stored best: the larger one is reported.
  struct Case {
    int best, score;
    int64_t reported;
  } cases[] = {{900, 300, 900}, {100, 300, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    RunScene r;
    auto& board = static_cast<tw::LocalLeaderboardService&>(*tw::LeaderboardService::instance());
    board.scriptedSignIn = tw::ScriptedSignIn{};
    board.configure();
    board.activate();
    board.signIn(nullptr);
    ASSERT_TRUE(r.waitFor([&] { return board.isSignedIn(); }, 2.0f));
    r.gm().setHighScore(c.best);
    r.level->getGameStat().score = c.score;
    r.crashIntoGameOver();
    r.wait(1.0f);
    const std::vector<tw::LeaderboardEntry> top = board.topScores(GameConfig::shared().leaderboard_tarnwick, 1);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, c.reported);
  }
}

}  // namespace
