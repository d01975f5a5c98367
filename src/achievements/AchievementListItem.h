#pragma once
// One row of the achievement list: title, description, the reward and a mark when achieved,
// with a small bar of the player's best toward the goal's threshold.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class GameObject;
class Image;
class Text;
}  // namespace tw

namespace tarnwick {

class AchievementListItem : public tw::Component {
 public:
  tw::Ref<tw::Text> titleText;
  tw::Ref<tw::Text> descriptionText;
  tw::Ref<tw::Image> statusImage;  // the achieved mark: enabled exactly when achieved
  tw::Ref<tw::Text> bonusText;
  // Beside the Part's four: the row's look for a goal still open, and its progress.
  tw::Ref<tw::Image> pendingImage;          // shown instead of the mark
  tw::Ref<tw::GameObject> bonusIcon;        // the candy beside the reward; hidden with no reward
  tw::Ref<tw::GameObject> progressRoot;     // bar and numbers; hidden when there is no progress to show
  tw::Ref<tw::Image> progressFill;
  tw::Ref<tw::Text> progressText;

  void updateListItem(const std::string& title, const std::string& desc, int32_t bonus, bool status);
  // The player's best so far against the threshold ("340 / 500"); hidden when `shown` is false
  // (achieved goals and goals granted by an event).
  void updateGoalProgress(int32_t best, int32_t threshold, bool shown);

  // "+25", or "" for a reward of 0 or less.
  static std::string bonusLabel(int32_t bonus);
};

}  // namespace tarnwick
