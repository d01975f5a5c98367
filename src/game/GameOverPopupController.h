#pragma once
// The game-over popup: the run's score and candies counted up from 0, the candy balance, a
// "new best" mark, and the offer to double the run's candies for a rewarded video. Its appear
// animation calls showHideWatchAds, onScoreBackgroundAppear and onCandyBackgroundAppear at
// fixed points of its timeline.
//
// A count-up writes target x min(1, elapsed / duration) every 0.01 s of real time and ends on
// the target itself, whatever the frame times.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Timers.h"

namespace tw {
class AudioSource;
class GameObject;
class Text;
}  // namespace tw

namespace tarnwick {

class LevelManager;
class RewardedVideoManager;

class GameOverPopupController : public tw::Component {
 public:
  static constexpr float kScoreCountUpSeconds = 0.9f;
  static constexpr float kCandyCountUpSeconds = 0.5f;
  static constexpr float kCountUpStep = 0.01f;  // real s between written values

  tw::Ref<LevelManager> mLevelManager;
  tw::Ref<tw::Text> scoreText;
  tw::Ref<tw::Text> candyCountCurrentRunText;
  tw::Ref<tw::Text> totalCandyCountText;
  tw::Ref<tw::GameObject> candyMultiplier;
  tw::Ref<tw::GameObject> watchAdsButton;
  tw::Ref<tw::Text> unlockText;
  tw::Ref<tw::AudioSource> gameoverSuccessAudio;
  tw::Ref<tw::AudioSource> candyMultiplierBonusAudio;
  // Presentation beyond the bare numbers: the mark shown for a new best score, and the label
  // of the doubling button, which names the amount the advert would add.
  tw::Ref<tw::GameObject> newBestMark;
  tw::Ref<tw::Text> watchAdsAmountText;
  tw::Ref<tw::Text> newBestText;  // the mark's label

  void updateGameoverPopup(int32_t score, int32_t candyCount);
  void showHideWatchAds();
  void onScoreBackgroundAppear();
  void onCandyBackgroundAppear();
  void onWatchAdsClicked();
  void showWatchAdsButton();
  void hideWatchAdsButton();

  // Marks the popup's score as a new best (the run controller knows; the store cannot tell
  // after the fact, since the best was written as the score grew).
  void setNewBest(bool newBest);
  // A daily run: the mark shows the day's best instead ("New day's best!" when this run set it).
  void setDayBest(int32_t dayBest, bool newDayBest);

  // Counts from 0 up to score over duration seconds of real time, giving each value to
  // actionUpdate; the last value given is score itself. Replaces a count-up under way on the
  // same slot.
  void showScoreIncrement(int32_t score, float duration, std::function<void(int32_t)> actionUpdate,
                          tw::TimerId& slot);

  int32_t shownScore() const { return currentGameoverCanvasScore; }
  int32_t shownCandy() const { return currentGameoverCanvasCandy; }

 private:
  void refreshDoublingLabel();
  RewardedVideoManager* rewardedVideoManager();
  void onDoublingAnswered(bool rewarded);

  tw::Ref<RewardedVideoManager> mRewardedVideoManager;
  int32_t currentGameoverCanvasScore = 0;
  int32_t currentGameoverCanvasCandy = 0;
  tw::TimerId scoreCountUp_ = 0;
  tw::TimerId candyCountUp_ = 0;
  bool doubled_ = false;        // the doubling is paid once per popup
  bool advertPending_ = false;  // an advert for the doubling is on screen
};

}  // namespace tarnwick
