/*
 * Builds and refreshes the rows that show the achievement goals. Both paths read the stored list
 * through AchievementToJSON, sort it by reward, fill one row per goal, then set the row positions
 * and the content height. start() builds the rows once; refreshListAchievements() reuses them by
 * index, so a row stands for a place in the sorted list and not for a particular goal.
 */
#include "src/achievements/AchievementListAdapter.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "src/achievements/AchievementCanvasController.h"
#include "src/achievements/AchievementController.h"
#include "src/achievements/AchievementListItem.h"
#include "src/achievements/AchievementToJSON.h"
#include "src/game/GameManager.h"

namespace tarnwick {

namespace {

using Variable = AchievementItem::FIRST_VARIABLE;

}  // namespace

void AchievementListAdapter::start() {
  if (started_) return;
  started_ = true;
  listArray.clear();
  createList();
  if (AchievementCanvasController* canvas = mAchievementCanvasController.get()) canvas->updateProgressBar();
}

bool AchievementListAdapter::loadAndSort() {
  AchievementToJSON().loadCurrentAchievementArrayFromJSON(achievementArray);
  auto& items = achievementArray.achievements;
  // Null entries go first: the sort's comparison and fillRow() both dereference every item.
  std::erase(items, nullptr);
  // Smallest reward first; equal rewards keep their list order.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->reward() < b->reward(); });
  return !items.empty();
}

void AchievementListAdapter::createList() {
  if (!loadAndSort()) {
    layoutRows(0);
    return;
  }
  for (const auto& item : achievementArray.achievements) {
    addRow();
    if (!listArray.empty() && listArray.back()) fillRow(*listArray.back(), *item);
  }
  layoutRows(achievementArray.achievements.size());
  tw::Log::info("Create list");
}

void AchievementListAdapter::refreshListAchievements() {
  // Set here too, so that a start() coming after a refresh returns at once instead of clearing
  // listArray and building a second set of rows.
  started_ = true;
  // Rows that are gone (their scene went) are not rows any more.
  std::erase_if(listArray, [](const tw::Ref<tw::GameObject>& row) { return !row; });
  if (listArray.empty()) {
    createList();
    return;
  }
  // The result is not needed: with an empty list the loop below finds no row in use and hides them
  // all.
  loadAndSort();
  const auto& items = achievementArray.achievements;
  // A stored list longer than the rows gets rows of its own; rows beyond it are hidden.
  while (listArray.size() < items.size()) {
    const size_t before = listArray.size();
    addRow();
    if (listArray.size() == before) break;  // no template: show what fits
  }
  for (size_t i = 0; i < listArray.size(); ++i) {
    tw::GameObject& row = *listArray[i];
    const bool used = i < items.size();
    row.setActive(used);
    if (used) fillRow(row, *items[i]);
  }
  // Without a row template there can be fewer rows than goals, and the content must not be sized
  // for rows that do not exist.
  layoutRows(std::min(items.size(), listArray.size()));
  tw::Log::info("Refresh list");
}

void AchievementListAdapter::addRow() {
  tw::Templates& templates = tw::Engine::instance().templates();
  if (listElementPrefab.empty() || !templates.has(listElementPrefab)) return;
  tw::Transform* parent = listElementTransform ? &listElementTransform->transform() : nullptr;
  if (tw::GameObject* row = templates.instantiate(listElementPrefab, parent)) listArray.emplace_back(row);
}

void AchievementListAdapter::fillRow(tw::GameObject& row, const AchievementItem& item) const {
  AchievementListItem* view = row.getComponent<AchievementListItem>();
  if (!view) return;
  view->updateListItem(item.titleAchievement, item.descriptionAchievement, item.bonusCandy, item.hasAchieved);
  // The best so far toward an open threshold goal: the stored best score, or the most candies
  // one run has brought.
  int32_t best = 0;
  bool measured = !item.hasAchieved;
  if (item.firstVariable == Variable::SCORE) {
    if (GameManager* gm = GameManager::instance.get()) best = gm->getHighScore();
  } else if (item.firstVariable == Variable::CANDY) {
    best = AchievementController::bestRunCandy();
  } else {
    // Goals granted by an event, and those with an unknown variable number, have no run value to
    // compare, so their bar stays hidden.
    measured = false;
  }
  view->updateGoalProgress(best, item.compareWith, measured);
}

void AchievementListAdapter::layoutRows(size_t shown) {
  size_t slot = 0;
  for (const auto& row : listArray) {
    // A hidden or vanished row takes no slot, so the visible ones close up without a gap.
    if (!row || !row->activeSelf()) continue;
    if (auto* rect = row->getComponent<tw::RectTransform>())
      rect->anchoredPosition.y = static_cast<float>(slot) * (kRowHeight + kRowSpacing);
    ++slot;
  }
  // The spacing lies only between rows, so the last one is taken off again: three rows give 3 *
  // 248 - 22 = 722 px, and none give 0.
  if (listElementTransform)
    if (auto* content = listElementTransform->getComponent<tw::RectTransform>())
      content->sizeDelta.y = shown > 0 ? static_cast<float>(shown) * (kRowHeight + kRowSpacing) - kRowSpacing : 0.0f;
}

}  // namespace tarnwick
