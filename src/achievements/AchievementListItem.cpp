#include "src/achievements/AchievementListItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tarnwick {

std::string AchievementListItem::bonusLabel(int32_t bonus) {
  // A negative reward pays nothing, so it shows as no reward.
  return bonus > 0 ? tw::concat("+", bonus) : std::string();
}

void AchievementListItem::updateListItem(const std::string& title, const std::string& desc, int32_t bonus,
                                         bool status) {
  if (titleText) titleText->text = title;
  if (descriptionText) descriptionText->text = desc;
  const std::string label = bonusLabel(bonus);
  if (bonusText) bonusText->text = label;
  if (bonusIcon) bonusIcon->setActive(!label.empty());
  if (statusImage) statusImage->setEnabled(status);
  if (pendingImage) pendingImage->setEnabled(!status);
}

void AchievementListItem::updateGoalProgress(int32_t best, int32_t threshold, bool shown) {
  if (progressRoot) progressRoot->setActive(shown);
  if (!shown) return;
  // The goal asks for more than the threshold; a threshold of 0 or less is met by any value.
  const float fraction =
      threshold > 0 ? std::clamp(static_cast<float>(best) / static_cast<float>(threshold), 0.0f, 1.0f) : 1.0f;
  if (progressFill) progressFill->fillAmount = fraction;
  if (progressText) progressText->text = tw::concat(std::max(best, 0), " / ", threshold);
}

}  // namespace tarnwick
