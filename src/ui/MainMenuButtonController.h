#pragma once
// Runs the main menu scene: the best score and the candy balance, the run button (a run with
// the vehicle showing in the garage, when it is owned), the settings, shop, feedback and
// rate-the-app popups, the leaderboard and the social page, the garage's unlock popups, and
// Escape / back (closes the top popup, else asks before quitting). Asks for a rating on every
// fourth launch until the player has rated the app or sent feedback.
//
// "Click" below is GameManager::instance->mAudioManager->playButtonAudio().

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/game/daily/DailyDate.h"

namespace tarnwick {

// Screens of other parts of the menu; the references stay empty until those screens exist.
class CartController;
class VehicleSelectController;
class FeedbackPopupController;
class SettingCanvasController;
class AchievementCanvasController;

class MainMenuButtonController : public tw::Component {
 public:
  tw::Ref<CartController> mCartController;
  tw::Ref<VehicleSelectController> mVehicleSelectController;
  tw::Ref<tw::Animator> mMainMenuAnimator;               // "hide_main_menu"
  tw::Ref<tw::Animator> mRateNowAnimator;                // "show_rate_now_popup"
  tw::Ref<tw::Animator> mFeedbackAnimator;               // "show_feedback_popup"
  tw::Ref<tw::Animator> vehicleSelectButtonAnimator;     // "show_candy_count_button"
  tw::Ref<tw::Animator> vehicleSelectSuccessAnimator;    // "show_vehicle_unlock_success_popup"
  tw::Ref<tw::Animator> vehicleSelectPurchaseAnimator;   // "show_vehicle_unlock_failed_popup"
  tw::Ref<tw::Animator> mSettingCanvasAnimator;          // "show_setting_canvas"
  tw::Ref<tw::Text> highScoreText;
  tw::Ref<FeedbackPopupController> mFeedbackPopupController;
  tw::Ref<SettingCanvasController> mSettingCanvasController;
  // Beyond the menu's own fields: the candy balance label, and the quit question that Escape
  // (or Android's back) opens on the menu.
  tw::Ref<tw::Text> candyCountText;
  tw::Ref<tw::Animator> mQuitAnimator;                   // "show_quit_popup"
  // The achievement screen over the menu, so back closes it before anything else.
  tw::Ref<AchievementCanvasController> mAchievementCanvasController;

  static constexpr int kRatePromptEvery = 4;  // launches

  void showMainMenuPopup();
  void hideMainMenuPopup();
  void showSettingCanvas();
  void hideSettingCanvas();
  void showCartCanvas();
  void hideCartCanvas();
  void showRateNowPopup();
  void hideRateNowPopup();
  void showFeedbackPopup();
  void hideFeedbackPopup();
  void showVehicleUnlockCandyCountButton();
  void hideVehicleUnlockCandyCountButton();
  void showVehicleSelectPurchasePopupCanvas();
  void hideVehicleSelectPurchasePopupCanvas();
  void showVehicleSelectSuccessPopupCanvas();
  void hideVehicleSelectSuccessPopupCanvas();
  void showQuitPopup();
  void hideQuitPopup();

  void onMainMenuRunButtonClicked();
  // Today's daily run, with the vehicle the run button would take (acts once, as run does).
  void onDailyRunButtonClicked();
  // The day the daily button starts; unset: today's UTC date from the system clock.
  std::function<DailyDate()> today;
  void onFacebookButtonClicked();
  void onLeaderBoardButtonClciked();
  void onRestorePurchaseClicked();
  void rateNowYesButtonClicked();
  void rateNowNoButtonClicked();
  void feedbackPopupCloseButtonClicked();
  void feedbackPopupSendButtonClicked();
  void quitYesButtonClicked();

  // Escape / back: the top popup closes; with none open, the quit question opens.
  void onBackPressed();
  // A screen of the menu (shop, achievements, garage popups) that Escape should close: the step
  // closes it and returns true when it is open, else returns false.
  void addBackStep(std::function<bool()> closeIfOpen);
  // Any of the menu's popups or screens is up (the bare menu takes Return / A as "run").
  bool anyPopupOpen() const;
  // The candy balance label follows the stored balance (the garage and shop change it).
  void refreshCandyCount();

  void start() override;
  void update() override;

 private:
  // The vehicle the garage shows, or the stored selection while there is no garage.
  int showingVehicleIndex() const;
  void startRun(std::optional<DailyDate> daily);
  std::vector<std::function<bool()>> backSteps_;
  bool runRequested_ = false;  // a run is being loaded: later taps on run do nothing
  int shownCandies_ = -1;
};

// The best score as the menu shows it: decimal, at least two digits.
std::string formatHighScore(int score);

}  // namespace tarnwick
