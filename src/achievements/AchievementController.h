#pragma once
// Grants the run's goals. LevelManager hands it the run's score and candy count while the game
// is RUNNING; every goal whose threshold is exceeded is granted (at most one per run value and
// call, lowest threshold first), pays its reward into the run and the stored balance at once,
// is saved, and waits in a queue to be shown in the run's banner, one at a time.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/achievements/AchievementItem.h"

namespace tarnwick {

class LevelManager;

class AchievementController : public tw::Component {
 public:
  using ItemRef = std::shared_ptr<AchievementItem>;

  tw::Ref<LevelManager> mLevelManager;
  // Configured in the scene; replaced by the stored list when the component starts.
  AchievementsArray achievementArray;
  // Granted goals waiting for the banner.
  std::deque<ItemRef> achievedTextQueue;
  // The items by the run value they measure, each group ascending by threshold; the same
  // objects as achievementArray.
  std::map<AchievementItem::FIRST_VARIABLE, std::vector<ItemRef>> seperateVaribles;

  void checkForAchievements(int32_t score, int32_t candy);
  // Grants one goal (nothing if it is already achieved).
  void showAchievement(const ItemRef& item);
  // The first goal with this identifier, or null.
  ItemRef getAchievementByID(const std::string& id) const;
  // Every goal can be earned again; the file is saved.
  void resetAchievements();

  // The most candies one run has brought, kept for the list screen's progress toward candy
  // goals (the best score is the stored high score).
  static constexpr const char* BEST_RUN_CANDY_KEY = "best_run_candy";
  static int32_t bestRunCandy();

  void start() override;
  void update() override;

 private:
  void ensureStarted();
  void group();
  // Grants the first unmet goal of the group whose threshold value exceeds.
  void grantFirstExceeded(AchievementItem::FIRST_VARIABLE variable, int32_t value);
  bool displayOnBanner(const AchievementItem& item);
  void save();

  void noteRunCandy(int32_t candy);

  bool started_ = false;
  int32_t bestRunCandy_ = 0;  // as stored, read once per run: a write only when it is beaten
};

}  // namespace tarnwick
