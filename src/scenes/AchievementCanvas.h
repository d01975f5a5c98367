#pragma once
// The main menu's achievement screen: a popup card with the progress bar, the "3/12" count, a
// scroll list of goal rows and a close button, shown by "show_achievement".

namespace tw {
class GameObject;
class Templates;
}  // namespace tw

namespace tarnwick {

class AchievementCanvasController;

inline constexpr const char* kAchievementRowTemplate = "achievement_list_item";

// The row template the list instantiates, one per goal.
void registerAchievementTemplates(tw::Templates& templates);

// Builds the screen (hidden) on its own canvas; its lists start from configuredAchievements().
AchievementCanvasController* buildAchievementCanvas();

}  // namespace tarnwick
