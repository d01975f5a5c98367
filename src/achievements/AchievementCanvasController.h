#pragma once
// The achievement screen of the main menu: opens and closes the canvas, and fills the progress
// bar above the list to the achieved fraction over animationTime.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/achievements/AchievementItem.h"

namespace tw {
class Animator;
class Image;
class ScrollList;
class Text;
}  // namespace tw

namespace tarnwick {

class AchievementCanvasController : public tw::Component {
 public:
  static constexpr const char* kShowParameter = "show_achievement";

  tw::Ref<tw::Animator> mAchievementCanvasAnimator;  // the canvas; the list adapter sits on its object
  tw::Ref<tw::Image> mProgressBar;                   // filled to the progress
  // Configured in the scene; replaced by the stored list when progress is computed.
  AchievementsArray achievementArray;
  float animationTime = 2.0f;  // s: duration of the bar's fill
  float elapsedTime = 0.0f;    // s into the fill
  bool dooShowProgressAnimation = false;  // the bar is filling
  float progress = 0.0f;                  // target fraction, 0..1
  // Beside the bar: "3/12", the achieved goals of all.
  tw::Ref<tw::Text> progressText;
  // The rows' viewport, scrolled by the arrow keys and the pad while the screen is up (the
  // menu's back handling closes it).
  tw::Ref<tw::ScrollList> mScrollList;

  void showAchievementCanvas();
  void hideAchievementCanvas();
  void updateProgressBar();
  bool isShowing() const;

  void update() override;

 private:
  void handleKeys();
};

}  // namespace tarnwick
