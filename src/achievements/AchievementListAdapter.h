#pragma once
// The rows of the achievement list, one per goal, sorted by reward. The stored file is read
// afresh on every build and refresh, so goals earned in the last run show at once.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/achievements/AchievementItem.h"

namespace tarnwick {

class AchievementCanvasController;

class AchievementListAdapter : public tw::Component {
 public:
  static constexpr float kRowHeight = 226.0f;   // canvas px per row
  static constexpr float kRowSpacing = 22.0f;   // canvas px between rows

  tw::Ref<AchievementCanvasController> mAchievementCanvasController;
  // Configured in the scene; replaced by the stored list on each build or refresh.
  AchievementsArray achievementArray;
  std::string listElementPrefab;              // row template, carries AchievementListItem
  tw::Ref<tw::GameObject> listElementTransform;  // parent of the rows (the scroll list's content)
  std::vector<tw::Ref<tw::GameObject>> listArray;  // the rows, in the order they were created

  void refreshListAchievements();

  void start() override;

 private:
  void createList();
  // Loads the stored list and sorts it by reward; false when there is nothing to show.
  bool loadAndSort();
  void addRow();
  void fillRow(tw::GameObject& row, const AchievementItem& item) const;
  // Places the visible rows one under another and sizes the content to them.
  void layoutRows(size_t shown);

  bool started_ = false;
};

}  // namespace tarnwick
