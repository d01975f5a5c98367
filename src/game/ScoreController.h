#pragma once
// Writes the run's score and candy count into the in-run score panel. The score is written
// only when it changes; the candy count every time, with the panel's candy effect.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Text;
class Animator;
}  // namespace tw

namespace tarnwick {

class LevelManager;

class ScoreController : public tw::Component {
 public:
  static constexpr const char* kCandyCollectEffectState = "candy_collect_effect";

  tw::Ref<tw::Text> scoreText;
  tw::Ref<tw::Text> candyCountText;
  tw::Ref<LevelManager> mLevelManager;
  // The score panel's animator. The in-run buttons own the panel once they exist; until then
  // the track's own panel is wired here.
  tw::Ref<tw::Animator> mScoreCanavsPopupAnimator;

  void updateScoreText(int32_t score);
  void updateCandyCountText(int32_t candy);

  // At least two digits: 7 shows as 07, 123 as 123.
  static std::string twoDigits(int32_t value);

 private:
  int32_t lastUpdatedScore = 0;
};

}  // namespace tarnwick
