#pragma once
// The game scene's switchboard for its UI: shows and hides the in-run score panel and the
// revive, game-over and pause popups (one animator bool each), puts the new-best and
// achievement banners on the overlay, shows the candy multiplier badge while a boost lasts, and
// handles every button of the run: pause and its two answers, revive, double the candies, play
// again, home, leaderboard and share.
//
// The overlay banner (mOverlayTextPopupAnimator) is a small state machine; each banner runs to
// its end and comes back to "IDLE" by itself:
//
//   layer 0  "IDLE" --play--> "overlay_background_appear" --(clip end)--> "IDLE"
//   layer 1  "IDLE" --play--> "highscore_text_appear" | "achievement_text_appear" --> "IDLE"
//
// A banner asked for while layer 0 is not "IDLE" is refused (achievements retry) or dropped
// (the new best).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Animator;
class AudioSource;
class Button;
class Text;
}  // namespace tw

namespace tarnwick {

class LevelManager;

class ButtonController : public tw::Component {
 public:
  // Animator parameters and states the popups and the overlay are built with.
  static constexpr const char* kReviveShow = "revive_popup_show";
  static constexpr const char* kReviveProgressState = "revive_progress";
  static constexpr const char* kProgressBarSpeed = "progress_bar_speed";
  static constexpr const char* kGameoverShow = "show_gameover_popup";
  static constexpr const char* kScoreCanvasShow = "show_score_canvas";
  static constexpr const char* kCandyMultiplierShow = "show_candy_multiplier";
  static constexpr const char* kPauseShow = "show_pause_canvas";
  static constexpr const char* kPauseCounterState = "pause_counter";
  static constexpr const char* kOverlayIdle = "IDLE";
  static constexpr const char* kOverlayBackground = "overlay_background_appear";
  static constexpr const char* kHighscoreText = "highscore_text_appear";
  static constexpr const char* kAchievementText = "achievement_text_appear";

  static constexpr int kMenuScene = 0;
  static constexpr int kGameScene = 1;

  static constexpr const char* kShareFileName = "shared_img.png";
  static constexpr const char* kShareSubject = "Download Tarnwick";
  static constexpr const char* kShareText = "Get Tarnwick and beat my score. Download: ";

  tw::Ref<LevelManager> mLevelManager;
  tw::Ref<tw::Animator> mRevivePopupAnimator;
  tw::Ref<tw::Animator> mGameoverPopupAnimator;
  tw::Ref<tw::Animator> mScoreCanavsPopupAnimator;
  tw::Ref<tw::Animator> mPausePopupAnimator;
  tw::Ref<tw::Animator> mOverlayTextPopupAnimator;
  tw::Ref<tw::Text> titleAchievement;
  tw::Ref<tw::Text> descriptionAchievement;
  tw::Ref<tw::Text> candyMultiplierText;
  tw::Ref<tw::AudioSource> achievementAchievedAudioSource;
  // The pause button of the score panel; hidden with the panel, so it takes no taps then.
  tw::Ref<tw::Button> pauseButton;

  void showScoreCanvasPopup();
  void hideScoreCanvasPopup();
  void showRevivePopup();
  void hideRevivePopup();
  void showGameoverPopup();
  void hideGameoverPopup();
  void showPausePopup();
  void hidePausePopup();
  void showCandyMultiplier(int multiplier);
  void hideCandyMultiplier();
  // False while another banner is on screen: the caller keeps its achievement and asks again.
  bool displayAchievement(const std::string& title, const std::string& description);
  void showHighScore();

  void onPauseButtonClicked();
  void onPauseMenuNoButtonClicked();
  void onPauseMenuYesButtonClicked();
  void onReviveWithCandyClicked();
  void onRevieWatchAdsClicked();
  void onGameOverWatchVideoAdsClicked();
  void onRunGameClicked();
  void onHomeButtonClicked();
  void onLeaderBoardButtonClciked();
  void onShareButtonClicked();

  // Whether the run's popups are on screen (the bool that shows them is set).
  bool isPausePopupShown() const;
  bool isRevivePopupShown() const;
  bool isGameoverPopupShown() const;
  // True once play again or home has asked for a scene: later taps on either do nothing.
  bool isLeavingScene() const { return leavingScene_; }

  void update() override;
  void onApplicationPause(bool paused) override;

 private:
  void setBool(tw::Animator* animator, const char* name, bool value);
  void playClick();
  void loadScene(int index, bool backToMenu);
  void shareScreenshot();
  bool overlayIdle() const;

  int boostsInForce_ = 0;      // boosts whose badge is up; the last one to end hides it
  bool leavingScene_ = false;  // a scene load was asked for: the run's buttons are done
};

}  // namespace tarnwick
