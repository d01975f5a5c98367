/*
 * Checks the achievements screen from the list data to what is drawn: row order, texts, marks,
 * per-goal progress and the overall bar. The fixture builds the canvas from a configured list, and
 * a file saved through store() takes that list's place at the next refresh or opening. Rows are
 * made as needed and reused, so a refresh may hide rows instead of removing them. The last case
 * leaves the fixture aside and reaches the screen through the main menu, with a touch and the
 * Escape key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/achievements/AchievementCanvasController.h"
#include "src/achievements/AchievementListAdapter.h"
#include "src/achievements/AchievementListItem.h"
#include "src/achievements/AchievementToJSON.h"
#include "src/game/GameManager.h"
#include "src/scenes/AchievementCanvas.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/MainMenuScene.h"
#include "src/ui/MainMenuButtonController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;
using Variable = AchievementItem::FIRST_VARIABLE;

namespace {

std::shared_ptr<AchievementItem> goal(std::string id, Variable v, int32_t threshold, int32_t reward,
                                      bool achieved = false) {
  auto item = std::make_shared<AchievementItem>();
  item->idAchievement = id;
  item->titleAchievement = "Title " + id;
  item->descriptionAchievement = "About " + id;
  item->firstVariable = v;
  item->compareWith = threshold;
  item->bonusCandy = reward;
  item->hasAchieved = achieved;
  return item;
}

// Rewards rise with the index, so sorting by reward keeps this order, and 3 of 12 achieved gives a
// progress of exactly 0.25.
AchievementsArray twelveWithThreeAchieved() {
  AchievementsArray a;
  for (int i = 0; i < 12; ++i) a.achievements.push_back(goal(tw::concat("g", i), Variable::SCORE, 100 * i, i, i < 3));
  return a;
}

// The screen as the main menu builds it, from a configured list.
class ListScreen : public ::testing::Test {
 protected:
  // The configured list is shared state outside the fixture, so it is emptied here to keep one
  // case's goals out of the next.
  void TearDown() override { configuredAchievements() = {}; }
  // The row templates and the configured list must be set before the canvas is built and stepped,
  // as the rows are made from them during that step.
  void build(AchievementsArray configured) {
    h.gameManager();
    registerAchievementTemplates(h.engine().templates());
    configuredAchievements() = std::move(configured);
    canvas = buildAchievementCanvas();
    list = canvas->gameObject().getComponent<AchievementListAdapter>();
    h.step();  // the list builds itself and starts the bar
  }
  void store(const AchievementsArray& a) { AchievementToJSON().saveCurrentAchievementArrayToJSON(a); }
  // Returns the active rows in list order. Rows left over from a longer list stay in listArray but
  // inactive, so its size is not the number shown.
  std::vector<AchievementListItem*> visibleRows() {
    std::vector<AchievementListItem*> out;
    for (const auto& row : list->listArray)
      if (row && row->activeSelf()) out.push_back(row->getComponent<AchievementListItem>());
    return out;
  }
  // The fill as drawn, which trails canvas->progress while the animation runs.
  float bar() { return canvas->mProgressBar->fillAmount; }

  GameHarness h;
  AchievementCanvasController* canvas = nullptr;
  AchievementListAdapter* list = nullptr;
};

TEST_F(ListScreen, WithoutAFileTheConfiguredGoalsShowByRewardUnmarkedAndTheBarStaysEmpty) {
  AchievementsArray a;
  a.achievements = {goal("big", Variable::SCORE, 10, 25), goal("free", Variable::CANDY, 10, 0),
                    goal("tie_a", Variable::SCORE, 10, 5), goal("tie_b", Variable::CANDY, 10, 5),
                    goal("neg", Variable::SCORE, 10, -3)};
  // The rewards 25, 0, 5, 5, -3 sort as 0, 0, 5, 5, 25. "neg" follows "free" because both count as
  // 0 and "free" is listed first.
  build(a);
  const auto rows = visibleRows();
  ASSERT_EQ(rows.size(), 5u);
  std::vector<std::string> titles, bonuses;
  for (auto* r : rows) {
    titles.push_back(r->titleText->text);
    bonuses.push_back(r->bonusText->text);
    EXPECT_FALSE(r->statusImage->enabled());
  }
  // A negative reward counts as none; equal rewards keep their list order.
  EXPECT_EQ(titles, (std::vector<std::string>{"Title free", "Title neg", "Title tie_a", "Title tie_b", "Title big"}));
  // A reward of zero or less shows neither an amount nor, as the first row confirms, the candy
  // icon.
  EXPECT_EQ(bonuses, (std::vector<std::string>{"", "", "+5", "+5", "+25"}));
  EXPECT_FALSE(rows[0]->bonusIcon->activeSelf());
  EXPECT_TRUE(rows[4]->bonusIcon->activeSelf());
  EXPECT_TRUE(h.log().contains("Create list"));
  // Longer than the two-second fill, so a bar that was going to move would have done so.
  h.runFor(2.5f);
  EXPECT_EQ(bar(), 0.0f);
  EXPECT_EQ(canvas->progressText->text, "0/5");
}

TEST_F(ListScreen, ThreeOfTwelveFillsTheBarToAQuarterOverTwoSeconds) {
  build(twelveWithThreeAchieved());
  store(twelveWithThreeAchieved());
  canvas->showAchievementCanvas();
  EXPECT_TRUE(h.log().contains("Update progress 0.25"));
  EXPECT_EQ(canvas->progressText->text, "3/12");
  // Half of the two seconds gives half of 0.25. The tolerance allows for the animation advancing
  // in frames.
  h.runFor(1.0f);
  EXPECT_NEAR(bar(), 0.125f, 0.01f);
  // 2.2 seconds in total, past the end, where the bar must rest on the target itself and the
  // animation flag must be cleared.
  h.runFor(1.2f);
  EXPECT_FLOAT_EQ(bar(), 0.25f);
  EXPECT_FALSE(canvas->dooShowProgressAnimation);
  int marked = 0;
  for (auto* r : visibleRows()) marked += r->statusImage->enabled() ? 1 : 0;
  EXPECT_EQ(marked, 3);
}

TEST_F(ListScreen, NoGoalsAtAllShowAnEmptyBarAndNoRows) {
  build({});
  h.runFor(2.5f);
  EXPECT_EQ(bar(), 0.0f);
  // Zero achieved out of zero goals would be 0/0, which is NaN in floating point; progress has to
  // stay a number.
  EXPECT_FALSE(std::isnan(canvas->progress));
  EXPECT_EQ(canvas->progressText->text, "0/0");
  EXPECT_TRUE(visibleRows().empty());
  canvas->showAchievementCanvas();  // a refresh that finds nothing builds nothing
  EXPECT_TRUE(visibleRows().empty());
}

TEST_F(ListScreen, AStoredListLongerOrShorterThanTheRowsAddsOrHidesRows) {
  AchievementsArray three;
  three.achievements = {goal("a", Variable::SCORE, 1, 1), goal("b", Variable::SCORE, 2, 2), goal("c", Variable::SCORE, 3, 3)};
  build(three);
  ASSERT_EQ(visibleRows().size(), 3u);
  auto* content = list->listElementTransform->getComponent<tw::RectTransform>();
  const float rowStep = AchievementListAdapter::kRowHeight + AchievementListAdapter::kRowSpacing;

  struct Case {
    int stored;
    int achieved;
  };
  // Starting from three rows, 5 makes two more, 2 hides three, and 4 brings two hidden ones back.
  // The achieved counts differ too, so a reused row that kept its old mark would be caught.
  for (const Case c : {Case{5, 4}, Case{2, 1}, Case{4, 0}}) {
    AchievementsArray s;
    // Rewards of 10 + i keep the sorted order equal to the stored order, so row i must show goal
    // i.
    for (int i = 0; i < c.stored; ++i)
      s.achievements.push_back(goal(tw::concat("s", i), Variable::CANDY, i, 10 + i, i < c.achieved));
    store(s);
    list->refreshListAchievements();
    const auto rows = visibleRows();
    ASSERT_EQ(static_cast<int>(rows.size()), c.stored);
    for (int i = 0; i < c.stored; ++i) {
      EXPECT_EQ(rows[static_cast<size_t>(i)]->titleText->text, tw::concat("Title s", i));
      EXPECT_EQ(rows[static_cast<size_t>(i)]->statusImage->enabled(), i < c.achieved);
      EXPECT_FLOAT_EQ(rows[static_cast<size_t>(i)]->gameObject().getComponent<tw::RectTransform>()->anchoredPosition.y,
                      static_cast<float>(i) * rowStep);
    }
    // n rows have n - 1 gaps between them, hence one spacing less than n full steps.
    EXPECT_FLOAT_EQ(content->sizeDelta.y, static_cast<float>(c.stored) * rowStep - AchievementListAdapter::kRowSpacing);
  }
  // The largest list had five goals, and the shorter ones after it neither removed rows nor added
  // any.
  EXPECT_EQ(list->listArray.size(), 5u);  // rows are made once and then reused
  EXPECT_TRUE(h.log().contains("Refresh list"));
}

TEST_F(ListScreen, EachOpenGoalShowsTheBestSoFarTowardItsThreshold) {
  AchievementsArray a;
  a.achievements = {goal("score", Variable::SCORE, 500, 1), goal("candy", Variable::CANDY, 40, 2),
                    goal("done", Variable::SCORE, 100, 3, true), goal("candy_blast", Variable::EMPTY, 0, 4)};
  // Both bests are set before build(), because the rows read them when they are filled.
  h.gameManager().setHighScore(340);
  h.store().setInt("best_run_candy", 60);
  build(a);
  const auto rows = visibleRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0]->progressRoot->activeSelf());
  EXPECT_EQ(rows[0]->progressText->text, "340 / 500");
  // 340 / 500 = 0.68.
  EXPECT_FLOAT_EQ(rows[0]->progressFill->fillAmount, 0.68f);
  EXPECT_EQ(rows[1]->progressText->text, "60 / 40");
  // 60 / 40 would be 1.5: the text keeps the true numbers while the fill stops at 1.
  EXPECT_FLOAT_EQ(rows[1]->progressFill->fillAmount, 1.0f);
  EXPECT_FALSE(rows[2]->progressRoot->activeSelf());  // achieved: the mark says it
  EXPECT_FALSE(rows[3]->progressRoot->activeSelf());  // granted by an event, no threshold
}

TEST_F(ListScreen, OpeningRereadsTheFileAndSendsItsEvent) {
  // Installed before the canvas is opened so that the opening event is recorded; the cast gives
  // access to events().
  auto& analytics = static_cast<tw::LocalAnalyticsService&>(
      tw::LocalServices::installAnalytics(*tw::GameObject::create("services")));
  build(twelveWithThreeAchieved());
  EXPECT_FLOAT_EQ(canvas->progress, 0.25f);  // nothing stored yet: the configured list counts
  AchievementsArray stored = twelveWithThreeAchieved();
  // Every stored flag is set, unlike the configured list's three, so a progress of 1 can only come
  // from rereading the file.
  for (auto& item : stored.achievements) item->hasAchieved = true;
  store(stored);

  canvas->showAchievementCanvas();
  EXPECT_TRUE(canvas->isShowing());
  EXPECT_FLOAT_EQ(canvas->progress, 1.0f);
  for (auto* r : visibleRows()) EXPECT_TRUE(r->statusImage->enabled());
  const auto events = analytics.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "achievement_controller");
  EXPECT_EQ(events.back().parameter, "open_canvas");
  EXPECT_EQ(events.back().value, "achievement");
  canvas->hideAchievementCanvas();
  EXPECT_FALSE(canvas->isShowing());
}

TEST(AchievementMenu, TheAwardsButtonOpensTheListAndBackClosesItBeforeAskingToQuit) {
  GameHarness h;
  h.registerGame();
  h.loadScene(0);
  h.advance(1.0f);  // the scene cover is gone
  MainMenuButtonController* menu = liveMainMenu();
  ASSERT_NE(menu, nullptr);
  AchievementCanvasController* canvas = menu->mAchievementCanvasController.get();
  ASSERT_NE(canvas, nullptr);
  tw::Button* awards = tw::GameObject::find("achievement_button")->getComponent<tw::Button>();
  // The tap goes to the button's place on screen instead of calling its handler, so hit testing
  // and the menu's wiring are covered as well.
  const glm::vec2 at = *tw::UiSystem::screenCentre(*awards);
  h.touchDown(at);
  h.touchUp(at);
  h.step();
  EXPECT_TRUE(canvas->isShowing());
  EXPECT_TRUE(h.log().contains("Refresh list"));
  h.advance(0.5f);

  // Press and release are injected in separate steps, so the menu sees one complete key press.
  tw::Input::injectKey(tw::Key::Escape, true);
  h.step();
  tw::Input::injectKey(tw::Key::Escape, false);
  h.step();
  EXPECT_FALSE(canvas->isShowing());
  // That single press must be used up by closing the list; if it also reached the menu, the quit
  // popup would open behind it.
  EXPECT_FALSE(menu->mQuitAnimator->getBool("show_quit_popup"));
}

}  // namespace
