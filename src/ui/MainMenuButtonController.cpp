/*
 * Drives the menu from two sides: handlers called by its buttons, and update(), which polls the
 * keyboard and the pad every frame. The animators' bools hold which popups are open, so the show
 * and hide methods set them, and anyPopupOpen() and onBackPressed() read the same bools back. Both
 * run buttons end in startRun(), which checks the vehicle, leaves the choice in GameManager and
 * asks for the game scene once.
 */
#include "src/ui/MainMenuButtonController.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/services/Browser.h"
#include "engine/ui/UiSystem.h"
#include "src/achievements/AchievementCanvasController.h"
#include "src/game/GameManager.h"
#include "src/garage/VehicleSelectController.h"
#include "src/game/SceneLoadManager.h"
#include "src/services/AnalyticsEvents.h"
#include "src/services/LeaderBoardManager.h"
#include "src/shop/CartController.h"
#include "src/ui/AudioManager.h"
#include "src/ui/FeedbackPopupController.h"
#include "src/ui/SettingCanvasController.h"

namespace tarnwick {

namespace {

// An unset reference is ignored, so the show and hide methods can be called in a menu that lacks
// that popup.
void setBool(const tw::Ref<tw::Animator>& animator, const char* name, bool value) {
  if (tw::Animator* a = animator.get()) a->setBool(name, value);
}

// A missing animator counts as closed, so a popup that was never built neither blocks the run keys
// nor uses up a back press.
bool isUp(const tw::Ref<tw::Animator>& animator, const char* name) {
  tw::Animator* a = animator.get();
  return a && a->getBool(name);
}

}  // namespace

// Pads with a zero, so 7 shows as "07" and 123 stays "123". The 16 bytes hold any 32-bit int with
// its sign and terminator.
std::string formatHighScore(int score) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", score);
  return buf;
}

void MainMenuButtonController::start() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // Home from a daily run: the next run is a normal one unless the daily button says otherwise.
  gm->dailyRunDate.reset();
  if (highScoreText) highScoreText->text = formatHighScore(gm->getHighScore());
  refreshCandyCount();
  // Every fourth launch until rated. A count of 0 (a store that lost its counter) is not a
  // fourth launch.
  const int launches = gm->getNumberTimesAppLaunched();
  if (launches > 0 && launches % kRatePromptEvery == 0 && !gm->getHasRatedApp()) {
    showRateNowPopup();
    tw::Log::info("Show rate now popup ", gm->getHasRatedApp() ? "True" : "False");
  }
}

// Return, Space, A and Start begin a run only from the bare menu with no navigation target, which
// leaves those presses to a selected widget. Y asks only for the bare menu.
void MainMenuButtonController::update() {
  using tw::Input;
  refreshCandyCount();
  if (Input::getKeyDown(tw::Key::Escape) || Input::getPadButtonDown(tw::PadButton::Back) ||
      Input::getPadButtonDown(tw::PadButton::B)) {
    onBackPressed();
    // One press does one thing: without this return, a frame that closes the last popup could also
    // start a run from the menu just uncovered.
    return;
  }
  // Keyboard and gamepad players start a run from the bare menu as a tap on the button would;
  // the pad's Y takes the daily run.
  if (!anyPopupOpen() && !tw::UiSystem::navigationTarget() && (Input::getKeyDown(tw::Key::Return) || Input::getKeyDown(tw::Key::Space) ||
                          Input::getPadButtonDown(tw::PadButton::A) || Input::getPadButtonDown(tw::PadButton::Start)))
    onMainMenuRunButtonClicked();
  else if (!anyPopupOpen() && Input::getPadButtonDown(tw::PadButton::Y))
    onDailyRunButtonClicked();
}

// The achievement screen and the shop keep their own state and are asked for it; the others are
// read from their animators. A screen known only through addBackStep() is not seen here, because
// its step closes the screen when called and so cannot serve as a question.
bool MainMenuButtonController::anyPopupOpen() const {
  if (AchievementCanvasController* a = mAchievementCanvasController.get(); a && a->isShowing()) return true;
  if (CartController* cart = mCartController.get(); cart && cart->isShowing()) return true;
  return isUp(mQuitAnimator, "show_quit_popup") || isUp(mRateNowAnimator, "show_rate_now_popup") ||
         isUp(mFeedbackAnimator, "show_feedback_popup") || isUp(mSettingCanvasAnimator, "show_setting_canvas") ||
         isUp(vehicleSelectSuccessAnimator, "show_vehicle_unlock_success_popup") ||
         isUp(vehicleSelectPurchaseAnimator, "show_vehicle_unlock_failed_popup");
}

void MainMenuButtonController::refreshCandyCount() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !candyCountText) return;
  const int candies = gm->getTotalCandyCount();
  // This runs every frame, so the label is rewritten only on a change. shownCandies_ starts at -1,
  // which lets a balance of 0 be written the first time too.
  if (candies == shownCandies_) return;
  shownCandies_ = candies;
  candyCountText->text = std::to_string(candies);
}

// This parameter names the hidden state, so showing the menu clears it; the popups' bools name the
// shown state and work the other way round.
void MainMenuButtonController::showMainMenuPopup() { setBool(mMainMenuAnimator, "hide_main_menu", false); }
void MainMenuButtonController::hideMainMenuPopup() { setBool(mMainMenuAnimator, "hide_main_menu", true); }

void MainMenuButtonController::showSettingCanvas() {
  setBool(mSettingCanvasAnimator, "show_setting_canvas", true);
  if (SettingCanvasController* s = mSettingCanvasController.get()) s->loadUIFromSavedSetting();
  playClick();
}

void MainMenuButtonController::hideSettingCanvas() {
  setBool(mSettingCanvasAnimator, "show_setting_canvas", false);
  playClick();
}

void MainMenuButtonController::showCartCanvas() {
  if (CartController* cart = mCartController.get()) cart->showCart();
  playClick();
  analytics::send(analytics::kOpenCart);
}

void MainMenuButtonController::hideCartCanvas() {
  if (CartController* cart = mCartController.get()) cart->hideCart();
  playClick();
}

// Opened by start() and not by a tap, so it plays no click.
void MainMenuButtonController::showRateNowPopup() {
  setBool(mRateNowAnimator, "show_rate_now_popup", true);
  analytics::send(analytics::kOpenRateNow);
}

// Silent, because the yes and no answers and the back key each play the click themselves.
void MainMenuButtonController::hideRateNowPopup() { setBool(mRateNowAnimator, "show_rate_now_popup", false); }

void MainMenuButtonController::showFeedbackPopup() {
  setBool(mFeedbackAnimator, "show_feedback_popup", true);
  playClick();
}

// Silent for the same reason: the close and send handlers play the click, and back goes through
// the close handler.
void MainMenuButtonController::hideFeedbackPopup() { setBool(mFeedbackAnimator, "show_feedback_popup", false); }

void MainMenuButtonController::showVehicleUnlockCandyCountButton() {
  setBool(vehicleSelectButtonAnimator, "show_candy_count_button", true);
}

void MainMenuButtonController::hideVehicleUnlockCandyCountButton() {
  setBool(vehicleSelectButtonAnimator, "show_candy_count_button", false);
}

void MainMenuButtonController::showVehicleSelectPurchasePopupCanvas() {
  setBool(vehicleSelectPurchaseAnimator, "show_vehicle_unlock_failed_popup", true);
  playClick();
  analytics::send(analytics::kOpenVehiclePurchase);
}

void MainMenuButtonController::hideVehicleSelectPurchasePopupCanvas() {
  setBool(vehicleSelectPurchaseAnimator, "show_vehicle_unlock_failed_popup", false);
  playClick();
}

void MainMenuButtonController::showVehicleSelectSuccessPopupCanvas() {
  setBool(vehicleSelectSuccessAnimator, "show_vehicle_unlock_success_popup", true);
  playClick();
}

void MainMenuButtonController::hideVehicleSelectSuccessPopupCanvas() {
  setBool(vehicleSelectSuccessAnimator, "show_vehicle_unlock_success_popup", false);
  playClick();
}

void MainMenuButtonController::showQuitPopup() {
  setBool(mQuitAnimator, "show_quit_popup", true);
  playClick();
}

void MainMenuButtonController::hideQuitPopup() {
  setBool(mQuitAnimator, "show_quit_popup", false);
  playClick();
}

int MainMenuButtonController::showingVehicleIndex() const {
  if (const VehicleSelectController* garage = mVehicleSelectController.get()) return garage->CurrentIndexShowing();
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->getVehicleIndexSelected() : 0;
}

void MainMenuButtonController::onMainMenuRunButtonClicked() { startRun(std::nullopt); }

void MainMenuButtonController::onDailyRunButtonClicked() { startRun(today ? today() : DailyDate::todayUtc()); }

void MainMenuButtonController::startRun(std::optional<DailyDate> daily) {
  // The click answers the tap itself, so it sounds even when the checks below turn the run down.
  playClick();
  GameManager* gm = GameManager::instance.get();
  // One load per run: a second tap while the scene is on its way does nothing more.
  if (!gm || runRequested_) return;
  const int i = showingVehicleIndex();
  const auto& vehicles = gm->vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs;
  // The garage can show a vehicle the player does not own, so ownership is checked before the
  // index is stored. The range tests come first because they guard the array access.
  if (i < 0 || i >= static_cast<int>(vehicles.size()) || !vehicles[static_cast<size_t>(i)].hasUnlocked) return;
  gm->setVehicleIndexSelected(i);
  // Written for both kinds of run: the nullopt of the normal button clears any date left here, so
  // a normal run is never taken for a daily one.
  gm->dailyRunDate = daily;
  if (daily) tw::Log::info("Daily run ", daily->toString(), " chosen");
  hideMainMenuPopup();
  if (SceneLoadManager* loader = gm->mSceneLaoder.get()) {
    // Set only when there is a loader to ask, so without one the buttons stay live. Nothing in
    // this class clears it, so one controller asks for at most one run.
    runRequested_ = true;
    loader->loadScene(1);
  }
}

void MainMenuButtonController::onFacebookButtonClicked() {
  if (GameManager* gm = GameManager::instance.get()) tw::Browser::shared().openUrl(gm->facebookUrl);
  playClick();
}

void MainMenuButtonController::onLeaderBoardButtonClciked() {
  if (GameManager* gm = GameManager::instance.get())
    if (LeaderBoardManager* board = gm->mLeaderBoardManager.get()) board->showLeaderboard();
  playClick();
}

void MainMenuButtonController::onRestorePurchaseClicked() {
  if (CartController* cart = mCartController.get()) cart->onRestorePurchaseClicked();
  playClick();
  tw::Log::info("Restore purchase clicked");
}

void MainMenuButtonController::rateNowYesButtonClicked() {
  GameManager* gm = GameManager::instance.get();
  if (gm) tw::Browser::shared().openUrl(gm->androidAppUrl);
  hideRateNowPopup();
  // The app counts as rated once its page has been asked for, because nothing here learns whether
  // a rating was given. From then on start() no longer shows the prompt.
  if (gm) gm->setHasRatedApp(true);
  playClick();
}

// A no leads on to the feedback box and does not set the rated flag. Closing that box without
// sending leaves the prompt to come back on a later fourth launch.
void MainMenuButtonController::rateNowNoButtonClicked() {
  hideRateNowPopup();
  showFeedbackPopup();
  playClick();
}

void MainMenuButtonController::feedbackPopupCloseButtonClicked() {
  hideFeedbackPopup();
  playClick();
}

void MainMenuButtonController::feedbackPopupSendButtonClicked() {
  hideFeedbackPopup();
  if (GameManager* gm = GameManager::instance.get()) gm->setHasRatedApp(true);
  if (FeedbackPopupController* feedback = mFeedbackPopupController.get()) feedback->sendFeedbackToCloudDatabase();
  playClick();
}

void MainMenuButtonController::quitYesButtonClicked() {
  playClick();
  tw::Engine::instance().quit();
}

// Nothing removes a step again, so whatever it captures must live as long as this controller or be
// checked inside the step.
void MainMenuButtonController::addBackStep(std::function<bool()> closeIfOpen) {
  backSteps_.push_back(std::move(closeIfOpen));
}

void MainMenuButtonController::onBackPressed() {
  // The popup on top first: the quit question, the screens of the menu's other parts (latest
  // added first), then the menu's own popups, then the settings.
  if (isUp(mQuitAnimator, "show_quit_popup")) return hideQuitPopup();
  // Each branch returns once it has closed something, so one press takes away one layer.
  if (AchievementCanvasController* a = mAchievementCanvasController.get(); a && a->isShowing())
    return a->hideAchievementCanvas();
  // The shop sits over the menu: its parental gate, then the shop itself.
  if (CartController* cart = mCartController.get(); cart && cart->onBackPressed()) return playClick();
  // Empty functions are skipped. A step that returns false found its screen closed, and the search
  // moves on to the one added before it; the first true ends the press.
  for (auto it = backSteps_.rbegin(); it != backSteps_.rend(); ++it)
    if (*it && (*it)()) return;
  if (isUp(vehicleSelectSuccessAnimator, "show_vehicle_unlock_success_popup")) return hideVehicleSelectSuccessPopupCanvas();
  if (isUp(vehicleSelectPurchaseAnimator, "show_vehicle_unlock_failed_popup")) return hideVehicleSelectPurchasePopupCanvas();
  if (isUp(mFeedbackAnimator, "show_feedback_popup")) return feedbackPopupCloseButtonClicked();
  if (isUp(mRateNowAnimator, "show_rate_now_popup")) {
    // The hide method makes no sound, so the click is played here; the vehicle and settings
    // branches leave it to the methods they call.
    hideRateNowPopup();
    return playClick();
  }
  if (isUp(mSettingCanvasAnimator, "show_setting_canvas")) return hideSettingCanvas();
  // While a run is loading, back can still close an open popup but no longer brings up the quit
  // question.
  if (runRequested_) return;
  showQuitPopup();
}

}  // namespace tarnwick
