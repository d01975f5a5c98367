#include "src/achievements/AchievementController.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "src/achievements/AchievementToJSON.h"
#include "src/game/GameManager.h"
#include "src/game/GameStats.h"
#include "src/game/LevelManager.h"
#include "src/game/ScoreController.h"
#include "src/ui/ButtonController.h"

namespace tarnwick {

namespace {

using Variable = AchievementItem::FIRST_VARIABLE;

constexpr const char* kModifiedDuringWalk = "Another method is modyfying same array";

}  // namespace

void AchievementController::start() { ensureStarted(); }

void AchievementController::ensureStarted() {
  if (started_) return;
  started_ = true;
  achievedTextQueue.clear();
  seperateVaribles.clear();
  AchievementToJSON().loadCurrentAchievementArrayFromJSON(achievementArray);
  group();
  bestRunCandy_ = bestRunCandy();
}

int32_t AchievementController::bestRunCandy() { return tw::KeyValueStore::shared().getInt(BEST_RUN_CANDY_KEY, 0); }

void AchievementController::noteRunCandy(int32_t candy) {
  if (candy <= bestRunCandy_) return;
  bestRunCandy_ = candy;
  tw::KeyValueStore::shared().setInt(BEST_RUN_CANDY_KEY, candy);
}

void AchievementController::group() {
  seperateVaribles.clear();
  for (const ItemRef& item : achievementArray.achievements)
    if (item) seperateVaribles[item->firstVariable].push_back(item);
  // Ascending thresholds, so the lowest one passed is granted first; equal ones keep list order.
  for (auto& [variable, items] : seperateVaribles)
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemRef& a, const ItemRef& b) { return a->compareWith < b->compareWith; });
}

void AchievementController::checkForAchievements(int32_t score, int32_t candy) {
  ensureStarted();
  noteRunCandy(candy);
  // Only the threshold variables are evaluated; EMPTY and unknown ones are granted by id alone.
  const std::pair<Variable, int32_t> measured[] = {{Variable::SCORE, score}, {Variable::CANDY, candy}};
  try {
    for (const auto& [variable, value] : measured) grantFirstExceeded(variable, value);
  } catch (const std::exception&) {
    // Items granted before the failure stay granted and saved.
    tw::Log::info(kModifiedDuringWalk);
  }
  tw::Log::info("Check for achievements ");
}

void AchievementController::grantFirstExceeded(Variable variable, int32_t value) {
  // By index and through a held reference: a grant may change the lists (a reset, a reload)
  // without leaving the walk on a freed or moved element.
  for (size_t i = 0;; ++i) {
    auto group = seperateVaribles.find(variable);
    if (group == seperateVaribles.end() || i >= group->second.size()) return;
    const ItemRef item = group->second[i];
    if (!item || item->hasAchieved || !(item->compareWith < value)) continue;
    showAchievement(item);
    // The grant flags this item alone: flagging "the item with this id" as well would mark a
    // different goal when two share an identifier or have none.
    if (variable == Variable::SCORE) {
      tw::Log::info("dd Achieved achievement with id: ", item->idAchievement, " ", variableName(variable));
    } else {
      tw::Log::info("Achieved achievement with id: ", item->idAchievement, " ", variableName(variable));
    }
    return;
  }
}

void AchievementController::showAchievement(const ItemRef& item) {
  if (!item || item->hasAchieved) return;
  achievedTextQueue.push_back(item);
  LevelManager* level = mLevelManager.get();
  if (level && level->hasGameStat()) {
    GameStats& record = level->getGameStat();
    if (item->reward() > 0) record.updateCandyCount(item->reward());
    if (ScoreController* texts = level->mScoreController.get()) texts->updateCandyCountText(record.candyCount);
  }
  item->hasAchieved = true;
  save();
  tw::Log::info("Add achievement to queue ", achievedTextQueue.size());
}

AchievementController::ItemRef AchievementController::getAchievementByID(const std::string& id) const {
  for (const ItemRef& item : achievementArray.achievements)
    if (item && item->idAchievement == id) return item;
  return nullptr;
}

void AchievementController::resetAchievements() {
  ensureStarted();
  // The groups hold the same objects, so the cleared flags count at once.
  for (const ItemRef& item : achievementArray.achievements)
    if (item) item->hasAchieved = false;
  save();
}

void AchievementController::update() {
  // One goal per frame leaves the queue, and only while the run is on: a paused or ended run
  // keeps its goals waiting.
  if (achievedTextQueue.empty()) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->mCurrentGameState != STATE::RUNNING) return;
  const ItemRef head = achievedTextQueue.front();
  if (!displayOnBanner(*head)) return;
  achievedTextQueue.pop_front();
  tw::Log::info("Shown achievement ", head->idAchievement);
}

bool AchievementController::displayOnBanner(const AchievementItem& item) {
  LevelManager* level = mLevelManager.get();
  ButtonController* buttons = level ? level->mButtonController.get() : nullptr;
  // Without the run's banner the goal keeps its place in the queue.
  return buttons && buttons->displayAchievement(item.titleAchievement, item.descriptionAchievement);
}

void AchievementController::save() { AchievementToJSON().saveCurrentAchievementArrayToJSON(achievementArray); }

}  // namespace tarnwick
