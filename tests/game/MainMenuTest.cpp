#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/services/Browser.h"
#include "engine/services/LocalRealtimeDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"
#include "src/game/daily/DailyRun.h"
#include "src/garage/VehicleSelectController.h"
#include "src/game/SceneLoadManager.h"
#include "src/scenes/MainMenuScene.h"
#include "src/ui/FeedbackPopupController.h"
#include "src/ui/MainMenuButtonController.h"
#include "src/ui/PauseAudioManager.h"
#include "src/ui/SettingCanvasController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// Keeps the addresses asked for instead of opening them.
struct RecordingBrowser : tw::Browser {
  std::vector<std::string>* opened;
  explicit RecordingBrowser(std::vector<std::string>* o) : opened(o) {}
  bool openUrl(const std::string& url) override {
    opened->push_back(url);
    return true;
  }
};

// The app opened on the menu, as a player sees it: taps go where a finger would.
class Menu : public ::testing::Test {
 protected:
  GameHarness h;

  void SetUp() override {
    tw::AudioMixer::instance().reset();
    h.registerGame();
  }
  void TearDown() override {
    tw::AudioMixer::instance().reset();
    tw::RealtimeDatabase::setShared(nullptr);
    tw::Browser::setShared(nullptr);
  }
  // Opens the menu on a launch whose counter becomes `launch`.
  void open(int launch = 1) {
    h.store().setInt("number_times_opened", launch - 1);
    h.loadScene(0);
    h.advance(1.0f);  // popups and the transition settle
  }
  MainMenuButtonController& menu() { return *liveMainMenu(); }
  GameManager& gm() { return *GameManager::instance; }
  template <class T>
  T& widget(const char* name) {
    tw::GameObject* go = tw::GameObject::find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->getComponent<T>();
  }
  // A finger's tap on a widget, wherever it sits on screen now.
  void tap(const char* name) {
    auto at = tw::UiSystem::screenCentre(widget<tw::UiElement>(name));
    ASSERT_TRUE(at) << name << " is not showing";
    h.touchDown(*at);
    h.touchUp(*at);
    h.advance(0.5f);
  }
  void key(tw::Key k) {
    tw::Input::injectKey(k, true);
    h.step();
    tw::Input::injectKey(k, false);
    h.advance(0.5f);
  }
  bool up(tw::Animator* a, const char* parameter) { return a && a->getBool(parameter); }
  bool rateShown() { return up(menu().mRateNowAnimator.get(), "show_rate_now_popup"); }
  bool feedbackShown() { return up(menu().mFeedbackAnimator.get(), "show_feedback_popup"); }
};

TEST_F(Menu, FirstLaunchShowsTheBestScoreWithTwoDigitsAndTheBalance) {
  h.store().setInt("candy_count", 37);
  open();
  EXPECT_EQ(menu().highScoreText->text, "00");
  EXPECT_EQ(menu().candyCountText->text, "37");
  EXPECT_FALSE(rateShown());
  // The balance follows the store while the menu shows (the garage and the shop spend).
  gm().updateTotalCandyCount(-12);
  h.step();
  EXPECT_EQ(menu().candyCountText->text, "25");
  EXPECT_EQ(formatHighScore(7), "07");
  EXPECT_EQ(formatHighScore(1234), "1234");
}

TEST_F(Menu, TheRatePromptComesOnEveryFourthLaunchUntilRated) {
  struct Case {
    int launch;
    bool rated;
    bool shown;
  };
  const std::vector<Case> cases = {
      {1, false, false}, {3, false, false}, {4, false, true}, {8, false, true},
      {12, true, false},
      {0, false, false},  // a counter that reads 0 (lost or reset) is no fourth launch
  };
  for (const Case& c : cases) {
    h.relaunch();
    h.store().setInt("has_rated_app", c.rated ? 1 : 0);
    h.log().clear();
    open(c.launch);
    EXPECT_EQ(rateShown(), c.shown) << "launch " << c.launch;
    EXPECT_EQ(h.log().contains("Show rate now popup False"), c.shown) << "launch " << c.launch;
  }
}

TEST_F(Menu, ThePromptReturnsAfterARunAndGoesOnceRated) {
  open(4);
  ASSERT_TRUE(rateShown());
  key(tw::Key::Escape);  // declined for now
  EXPECT_FALSE(rateShown());
  gm().mSceneLaoder->loadScene(1);
  h.stepUntil([&] { return !gm().mSceneLaoder->isLoading(); });
  gm().mSceneLaoder->loadScene(0);
  h.stepUntil([&] { return !gm().mSceneLaoder->isLoading(); });
  h.advance(1.0f);
  EXPECT_TRUE(rateShown());
  std::vector<std::string> opened;
  tw::Browser::setShared(std::make_unique<RecordingBrowser>(&opened));
  tap("rate_yes_button");
  EXPECT_FALSE(rateShown());
  EXPECT_TRUE(gm().getHasRatedApp());
  tap("facebook_button");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], gm().androidAppUrl);  // the store page
  EXPECT_EQ(opened[1], gm().facebookUrl);
  EXPECT_FALSE(gm().androidAppUrl.empty());
}

TEST_F(Menu, DecliningLeadsToFeedbackAndOnlySendingMarksTheAppRated) {
  open(4);
  tap("rate_no_button");
  EXPECT_FALSE(rateShown());
  EXPECT_TRUE(feedbackShown());
  EXPECT_FALSE(gm().getHasRatedApp());
  tap("feedback_close_button");
  EXPECT_FALSE(feedbackShown());
  EXPECT_FALSE(gm().getHasRatedApp());
  h.relaunch();
  open(8);
  EXPECT_TRUE(rateShown());  // closed unsent: asked again

  tap("rate_no_button");
  tap("feedback_send_button");  // an empty box: nothing written, but the player has answered
  EXPECT_FALSE(feedbackShown());
  EXPECT_TRUE(gm().getHasRatedApp());
  h.relaunch();
  open(12);
  EXPECT_FALSE(rateShown());
}

TEST_F(Menu, SentFeedbackLandsUnderFeedbackWithAKeyOfItsOwn) {
  auto local = std::make_unique<tw::LocalRealtimeDatabase>(h.dataDir().string());
  tw::LocalRealtimeDatabase* db = local.get();
  tw::RealtimeDatabase::setShared(std::move(local));
  h.loadScene(0);
  FeedbackPopupController* box = menu().mFeedbackPopupController.get();
  ASSERT_FALSE(box->cloudRootURL.empty());  // from the configuration table

  // Before the analytics start-up has answered, a message is dropped.
  box->mInputText->text = "too early";
  box->sendFeedbackToCloudDatabase();
  EXPECT_FALSE(box->isInitialized());
  ASSERT_TRUE(h.stepUntil([&] { return box->isInitialized(); }, 120));
  EXPECT_TRUE(h.log().contains("Set database URL " + box->cloudRootURL));
  EXPECT_EQ(db->writeCount(), 0);

  // Back from a run, the menu's new box is ready at once: the answer came long ago.
  gm().mSceneLaoder->loadScene(1);
  h.stepUntil([&] { return !gm().mSceneLaoder->isLoading(); });
  gm().mSceneLaoder->loadScene(0);
  h.stepUntil([&] { return !gm().mSceneLaoder->isLoading(); });
  box = menu().mFeedbackPopupController.get();
  EXPECT_TRUE(box->isInitialized());
  h.advance(1.0f);

  h.log().clear();
  box->mInputText->text = "Love it\nbut the bus\tis fast";
  tap("feedback_button");
  tap("feedback_send_button");
  tap("feedback_button");
  tap("feedback_send_button");  // the box is not cleared: the same words again
  EXPECT_EQ(db->writeCount(), 2);
  // One line per message, its words kept and its control characters escaped.
  EXPECT_TRUE(h.log().contains("Upload feedback Love it\\nbut the bus\\tis fast"));
  EXPECT_FALSE(h.log().contains("Upload feedback Love it\n"));
  // Two sends, two records: the keys differ and are decimal.
  const std::string a = box->nextRecordKey(), b = box->nextRecordKey();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(Menu, TheBoxHoldsFiveHundredUnitsAndSendingHoldsToThem) {
  auto local = std::make_unique<tw::LocalRealtimeDatabase>(h.dataDir().string());
  tw::LocalRealtimeDatabase* db = local.get();
  tw::RealtimeDatabase::setShared(std::move(local));
  open();
  FeedbackPopupController& box = *menu().mFeedbackPopupController;
  ASSERT_TRUE(box.isInitialized());
  tw::InputField& field = *box.mInputText;
  EXPECT_EQ(field.characterLimit, 500);
  field.text.clear();
  EXPECT_TRUE(field.insert(std::string(499, 'a')));
  EXPECT_FALSE(field.insert("\xF0\x9F\x98\x80"));  // an emoji is two units: refused whole at 499
  EXPECT_TRUE(field.insert("b"));
  EXPECT_FALSE(field.insert("c"));
  EXPECT_EQ(tw::InputField::utf16Length(field.text), 500);
  box.sendFeedbackToCloudDatabase();
  EXPECT_EQ(db->writeCount(), 1);
  // Text put in the field some other way is held to the limit when sent.
  field.text = std::string(501, 'x');
  box.sendFeedbackToCloudDatabase();
  EXPECT_EQ(db->writeCount(), 1);
  EXPECT_TRUE(h.log().contains("Feedback not sent: 501 units is over the limit of 500"));
}

TEST_F(Menu, TheRunButtonLoadsOnceAndOnlyWithAnOwnedVehicle) {
  open();
  // The garage shows the locked one-wheel board: the run button only clicks.
  VehicleSelectController& garage = *menu().mVehicleSelectController;
  garage.onNextClicked();
  h.stepUntil([&] { return !garage.doScrollList; });
  ASSERT_FALSE(gm().vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs.at(1).hasUnlocked);
  tap(kMenuRunButton);
  EXPECT_FALSE(gm().mSceneLaoder->isLoading());
  EXPECT_EQ(gm().getVehicleIndexSelected(), 0);

  // Back on the owned runner.
  garage.onPreviousClicked();
  h.stepUntil([&] { return !garage.doScrollList; });
  h.log().clear();
  auto at = *tw::UiSystem::screenCentre(widget<tw::UiElement>(kMenuRunButton));
  h.touchDown(at);
  h.touchUp(at);
  h.touchDown(at);  // a quick second tap
  h.touchUp(at);
  EXPECT_TRUE(gm().mSceneLaoder->isLoading());
  h.stepUntil([&] { return !gm().mSceneLaoder->isLoading(); });
  EXPECT_EQ(h.engine().scenes().activeBuildIndex(), 1);
  EXPECT_EQ(h.log().count("Load scene 1"), 1);
}

TEST_F(Menu, TheDailyButtonStartsTodaysDailyRunOnceAndHomeEndsIt) {
  open();
  menu().today = [] { return *DailyDate::parse("2027-01-05"); };
  h.log().clear();
  auto at = *tw::UiSystem::screenCentre(widget<tw::UiElement>(kMenuDailyButton));
  h.touchDown(at);
  h.touchUp(at);
  h.touchDown(at);  // a quick second tap
  h.touchUp(at);
  h.stepUntil([&] { return !gm().mSceneLaoder->isLoading(); });
  ASSERT_EQ(h.engine().scenes().activeBuildIndex(), 1);
  EXPECT_EQ(h.log().count("Load scene 1"), 1);
  EXPECT_EQ(h.log().count("Daily run 2027-01-05 chosen"), 1);
  DailyRun* daily = DailyRun::active();
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->date().toString(), "2027-01-05");
  ASSERT_TRUE(daily->titleText);
  EXPECT_EQ(daily->titleText->text, "Daily run 2027-01-05");

  // Home, then the run button: a normal run again.
  h.loadScene(0);
  h.advance(1.0f);
  EXPECT_FALSE(gm().dailyRunDate.has_value());
  tap(kMenuRunButton);
  h.stepUntil([&] { return !gm().mSceneLaoder->isLoading(); });
  ASSERT_EQ(h.engine().scenes().activeBuildIndex(), 1);
  EXPECT_EQ(DailyRun::active(), nullptr);

  // Without an injected day the button takes today's UTC date from the clock.
  h.loadScene(0);
  h.advance(1.0f);
  const DailyDate before = DailyDate::todayUtc();
  tap(kMenuDailyButton);
  h.stepUntil([&] { return !gm().mSceneLaoder->isLoading(); });
  ASSERT_NE(DailyRun::active(), nullptr);
  const DailyDate taken = DailyRun::active()->date();
  EXPECT_TRUE(taken == before || taken == DailyDate::todayUtc()) << taken.toString();
}

TEST_F(Menu, EscapeClosesTheTopPopupAndOtherwiseAsksBeforeQuitting) {
  open();
  tap("setting_button");
  EXPECT_TRUE(up(menu().mSettingCanvasAnimator.get(), "show_setting_canvas"));
  key(tw::Key::Escape);
  EXPECT_FALSE(up(menu().mSettingCanvasAnimator.get(), "show_setting_canvas"));
  EXPECT_FALSE(up(menu().mQuitAnimator.get(), "show_quit_popup"));
  // A screen of another part registers its own step and is closed first.
  bool shopOpen = true;
  menu().addBackStep([&] { return std::exchange(shopOpen, false); });
  key(tw::Key::Escape);
  EXPECT_FALSE(shopOpen);
  EXPECT_FALSE(up(menu().mQuitAnimator.get(), "show_quit_popup"));
  key(tw::Key::Escape);
  EXPECT_TRUE(up(menu().mQuitAnimator.get(), "show_quit_popup"));
  tap("quit_no_button");
  EXPECT_FALSE(up(menu().mQuitAnimator.get(), "show_quit_popup"));
  EXPECT_FALSE(h.engine().quitRequested());
  key(tw::Key::Escape);
  tap("quit_yes_button");
  EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(Menu, ReturnOrTheGamepadStartsARunFromTheBareMenuOnly) {
  open();
  tap("setting_button");
  key(tw::Key::Return);  // the settings are up: not a run
  EXPECT_FALSE(gm().mSceneLaoder->isLoading());
  key(tw::Key::Escape);
  tw::Input::injectPadButton(tw::PadButton::A, true);
  h.step();
  tw::Input::injectPadButton(tw::PadButton::A, false);
  EXPECT_TRUE(gm().mSceneLaoder->isLoading());
}

// Keyboard and pad players walk the doors: the walk starts on the run button, the arrows move it
// (not the garage), and Return opens the door it rests on instead of starting a run.
TEST_F(Menu, TheKeyboardWalksTheDoorsAndReturnOpensTheOneItRestsOn) {
  open();
  key(tw::Key::Down);
  EXPECT_EQ(tw::UiSystem::navigationTarget(), &widget<tw::Button>(kMenuRunButton));
  key(tw::Key::Down);
  for (int i = 0; i < 6 && tw::UiSystem::navigationTarget() != &widget<tw::Button>("setting_button"); ++i)
    key(tw::Key::Right);
  ASSERT_EQ(tw::UiSystem::navigationTarget(), &widget<tw::Button>("setting_button"));
  ASSERT_TRUE(menu().mVehicleSelectController);
  EXPECT_EQ(menu().mVehicleSelectController->CurrentIndexShowing(), 0);  // the arrows did not browse
  key(tw::Key::Return);
  EXPECT_TRUE(up(menu().mSettingCanvasAnimator.get(), "show_setting_canvas"));
  EXPECT_FALSE(gm().mSceneLaoder->isLoading());
  // In the settings the walk reaches only the panel's controls.
  key(tw::Key::Down);
  ASSERT_NE(tw::UiSystem::navigationTarget(), nullptr);
  EXPECT_NE(tw::UiSystem::navigationTarget(), &widget<tw::Button>("setting_button"));
  key(tw::Key::Escape);
  EXPECT_FALSE(up(menu().mSettingCanvasAnimator.get(), "show_setting_canvas"));
  EXPECT_FALSE(gm().mSceneLaoder->isLoading());
}

// ---- settings and audio ------------------------------------------------------------------------

float mixerDb(const char* name) {
  float dB = 1.0f;
  EXPECT_TRUE(tw::AudioMixer::instance().getFloat(name, dB));
  return dB;
}

TEST_F(Menu, FirstLaunchSettingsAreFullVolumeWithVibration) {
  open();
  tap("setting_button");
  SettingCanvasController& s = *menu().mSettingCanvasController;
  EXPECT_FLOAT_EQ(s.musicSlider->value, 1.0f);
  EXPECT_FLOAT_EQ(s.sfxSlider->value, 1.0f);
  EXPECT_TRUE(s.vibrationToggle->isOn);
  EXPECT_FLOAT_EQ(mixerDb("musicLevel"), 0.0f);
  EXPECT_FLOAT_EQ(mixerDb("sfxLevel"), 0.0f);
  EXPECT_TRUE(h.log().contains("Load ui from setting"));
}

TEST_F(Menu, LevelsMapLinearlyInDecibels) {
  struct Case {
    float level, dB;
  };
  for (Case c : {Case{1.0f, 0.0f}, Case{0.5f, -40.0f}, Case{0.0f, -80.0f}, Case{1.5f, 0.0f}, Case{-1.0f, -80.0f}})
    EXPECT_FLOAT_EQ(levelToDecibels(c.level), c.dB) << c.level;
}

TEST_F(Menu, AMutedPlayerStaysMutedInARunOpenedStraightAway) {
  open();
  tap("setting_button");
  SettingCanvasController& s = *menu().mSettingCanvasController;
  s.musicSlider->setValue(0.0f);
  s.sfxSlider->setValue(0.5f);
  tap("toggle");
  EXPECT_FLOAT_EQ(mixerDb("musicLevel"), -80.0f);
  EXPECT_FLOAT_EQ(mixerDb("sfxLevel"), -40.0f);
  EXPECT_TRUE(h.log().contains("music level: 0"));
  EXPECT_TRUE(h.log().contains("Toggle vibration False"));
  EXPECT_FALSE(gm().getVibrationONOFF());

  // Next launch, straight into a run (no menu, no settings panel): the stored levels are heard.
  h.relaunch();
  tw::AudioMixer::instance().reset();
  h.loadScene(1);
  h.step();
  EXPECT_FLOAT_EQ(mixerDb("musicLevel"), -80.0f);
  EXPECT_FLOAT_EQ(mixerDb("sfxLevel"), -40.0f);
  EXPECT_FLOAT_EQ(h.store().getFloat("music_level", 1.0f), 0.0f);
  EXPECT_FALSE(GameManager::instance->getVibrationONOFF());
}

TEST_F(Menu, ThePausedMixFollowsTheGameFromACrashToTheNextStart) {
  open();
  GameManager& g = gm();
  PauseAudioManager& pause = *g.mPauseAudioManager;
  h.log().clear();
  g.mCurrentGameState = STATE::RUNNING;
  h.step(3);
  EXPECT_FALSE(pause.isPausedMix());
  g.mCurrentGameState = STATE::GAME_OVER;  // the crash
  h.step(10);
  EXPECT_TRUE(pause.isPausedMix());
  EXPECT_EQ(tw::AudioMixer::instance().snapshotName(), "paused");
  // Play again: the new run's start sequence brings the mix back.
  g.mSceneLaoder->loadScene(1);
  h.stepUntil([&] { return !g.mSceneLaoder->isLoading(); });
  h.step(3);
  EXPECT_EQ(g.mCurrentGameState, STATE::GAME_START_SEQUENCE);
  EXPECT_FALSE(pause.isPausedMix());
  EXPECT_EQ(tw::AudioMixer::instance().snapshotName(), "normal");
  // A freeze (time scale 0) is paused too, and comes back with the clock.
  tw::Time::setTimeScale(0.0f);
  h.step(5);
  tw::Time::setTimeScale(1.0f);
  h.step(5);
  EXPECT_EQ(h.log().count("Pause audio Snapshot Playing"), 2);
  EXPECT_EQ(h.log().count("UnPause audio Snapshot Playing"), 2);
}

}  // namespace
