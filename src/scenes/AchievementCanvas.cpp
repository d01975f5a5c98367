/*
 * Builds the achievement popup from code and hands its widgets to the components that drive it.
 * The row builder is registered under a template name, and the list adapter is given only that
 * name, so registration has to come before the first row is made. The canvas controller and the
 * adapter sit on the popup's root object and are linked here, along with the scroll list and its
 * content node. Texts that depend on a goal are left empty.
 */
#include "src/scenes/AchievementCanvas.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "src/achievements/AchievementCanvasController.h"
#include "src/achievements/AchievementListAdapter.h"
#include "src/achievements/AchievementListItem.h"
#include "src/scenes/GameScene.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

using glm::vec2;
namespace colour = theme::colour;
namespace type = theme::type;

constexpr vec2 kCard{960.0f, 1720.0f};
constexpr float kListWidth = 880.0f;
constexpr float kListTop = 330.0f;     // below the ribbon and the progress bar
constexpr float kListBottom = 230.0f;  // room for the close button
constexpr float kStatus = 116.0f;      // the round status well
// 40 for the well's inset, 116 for the well and a gap of 28 give 184. With the 500 of text width
// that makes 684, leaving 196 of the row's 880 for the reward.
constexpr float kTextLeft = 40.0f + kStatus + 28.0f;
constexpr float kTextWidth = 500.0f;

// Places a glyph at the centre of its parent. It is no raycast target, so it doesn't catch touches
// meant for what lies around it.
tw::Image& icon(tw::GameObject* parent, const char* name, tw::Icon glyph, float size, const glm::vec4& colour) {
  tw::Image& image = tw::ui::node(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size})->addComponent<tw::Image>();
  image.icon = glyph;
  image.color = colour;
  image.raycastTarget = false;
  return image;
}

// Fills a bare object with one row's widgets and stores pointers to them in the row's item
// component. The widgets are children of the row, so those pointers are good only as long as the
// row keeps them.
void buildRow(tw::GameObject& row) {
  row.addComponent<tw::RectTransform>().place({0.5f, 0.0f}, {0.0f, 0.0f}, {kListWidth, AchievementListAdapter::kRowHeight});
  tw::Image& back = row.addComponent<tw::Image>();
  back.color = colour::kPaperShade;
  back.cornerRadius = 36.0f;
  back.raycastTarget = false;
  auto& view = row.addComponent<AchievementListItem>();

  tw::GameObject* well = tw::ui::node("status", &row, {0.0f, 0.5f}, {40.0f, 0.0f}, {kStatus, kStatus});
  tw::Image& disc = well->addComponent<tw::Image>();
  disc.color = colour::kPaper;
  // Half the side as corner radius, 58 of 116, turns the square into a disc.
  disc.cornerRadius = kStatus * 0.5f;
  disc.raycastTarget = false;
  // Both glyphs share the centre of the well and no choice between them is made here; the item
  // component receives a pointer to each.
  view.pendingImage = &icon(well, "pending", tw::Icon::Trophy, kStatus * 0.52f, colour::kLocked);
  view.statusImage = &icon(well, "achieved", tw::Icon::Check, kStatus * 0.62f, colour::kSuccess);

  view.titleText = &theme::text(&row, "", {0.0f, 0.0f}, {kTextLeft, 20.0f}, {kTextWidth, 56.0f}, type::kBody,
                                colour::kInk, tw::TextAlignment::Left, true);
  // Two lines for the longer goals, clear of the reward on the right.
  tw::Text& desc = theme::text(&row, "", {0.0f, 0.0f}, {kTextLeft, 78.0f}, {kTextWidth, 84.0f}, type::kSmall,
                               colour::kInkMuted, tw::TextAlignment::TopLeft);
  desc.wrap = true;
  view.descriptionText = &desc;

  // Bar and count hang under one node, so switching that node off hides both. The bar's 300, a gap
  // of 20 and the count's 180 add up to the text width of 500.
  tw::GameObject* progress = tw::ui::node("progress", &row, {0.0f, 0.0f}, {kTextLeft, 168.0f}, {kTextWidth, 40.0f});
  view.progressRoot = progress;
  view.progressFill = &theme::progressBar(progress, "bar", {0.0f, 0.5f}, {0.0f, 0.0f}, {300.0f, 22.0f},
                                          colour::kSecondary);
  view.progressText = &theme::text(progress, "", {0.0f, 0.5f}, {320.0f, 0.0f}, {180.0f, 40.0f}, type::kSmall * 0.85f,
                                   colour::kInkMuted, tw::TextAlignment::Left);

  // The candy's 56 and the text's 94 fill the box width of 150 exactly; widening one means
  // narrowing the other or growing the box.
  tw::GameObject* bonus = tw::ui::node("bonus", &row, {1.0f, 0.5f}, {-34.0f, 0.0f}, {150.0f, 70.0f});
  tw::GameObject* candy = tw::ui::node("candy", bonus, {0.0f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
  tw::Image& candyIcon = candy->addComponent<tw::Image>();
  candyIcon.icon = tw::Icon::Candy;
  candyIcon.color = colour::kCandy;
  candyIcon.raycastTarget = false;
  view.bonusIcon = candy;
  view.bonusText = &theme::text(bonus, "", {1.0f, 0.5f}, {0.0f, 0.0f}, {94.0f, 70.0f}, type::kBody, colour::kInk,
                                tw::TextAlignment::Right, true);
}

}  // namespace

void registerAchievementTemplates(tw::Templates& templates) { templates.add(kAchievementRowTemplate, buildRow); }

AchievementCanvasController* buildAchievementCanvas() {
  tw::GameObject* root = theme::canvas("achievement_canvas", theme::metric::kPopupSortOrder);
  theme::PopupParts parts =
      theme::popup(root, "achievement_popup", AchievementCanvasController::kShowParameter, kCard, "Achievements");
  tw::GameObject* card = parts.card;

  // The canvas and its list on the popup's object, as the canvas finds the list beside it.
  auto& canvas = parts.root->addComponent<AchievementCanvasController>();
  auto& list = parts.root->addComponent<AchievementListAdapter>();
  canvas.mAchievementCanvasAnimator = parts.animator;
  // The canvas and the list each take a clone of their own of the configured goals, here and
  // below, instead of sharing one array.
  canvas.achievementArray = configuredAchievements().clone();
  list.mAchievementCanvasController = &canvas;
  list.achievementArray = configuredAchievements().clone();
  list.listElementPrefab = kAchievementRowTemplate;

  theme::text(card, "Goals achieved", {0.0f, 0.0f}, {60.0f, 150.0f}, {560.0f, 70.0f}, type::kBody, colour::kInk,
              tw::TextAlignment::Left, true);
  canvas.progressText = &theme::text(card, "0/0", {1.0f, 0.0f}, {-60.0f, 150.0f}, {300.0f, 70.0f}, type::kHeading,
                                     colour::kInk, tw::TextAlignment::Right, true);
  canvas.mProgressBar = &theme::progressBar(card, "progress", {0.5f, 0.0f}, {0.0f, 236.0f}, {kCard.x - 120.0f, 50.0f});

  // 1720 - 330 - 230 = 1160. The viewport follows the card's height and both margins, so changing
  // one of them resizes the list.
  const float listHeight = kCard.y - kListTop - kListBottom;
  tw::GameObject* viewport = tw::ui::node("list", card, {0.5f, 0.0f}, {0.0f, kListTop}, {kListWidth, listHeight});
  auto& scroll = viewport->addComponent<tw::ScrollList>();
  // The content starts with no height because it has no rows yet. The scroll list and the adapter
  // must both get this same node, one to move it and one as the place for the rows.
  tw::GameObject* content = tw::ui::node("content", viewport, {0.5f, 0.0f}, {0.0f, 0.0f}, {kListWidth, 0.0f});
  scroll.content = content->getComponent<tw::RectTransform>();
  canvas.mScrollList = &scroll;
  list.listElementTransform = content;

  // The handler holds a reference that can be tested, not a bare pointer, so a tap after the
  // canvas is gone does nothing.
  theme::button(card, "close", "Close", {0.5f, 1.0f}, {0.0f, -60.0f}, {460.0f, theme::metric::kButtonHeight},
                theme::ButtonStyle::Neutral, [c = tw::Ref<AchievementCanvasController>(&canvas)] {
                  if (c) c->hideAchievementCanvas();
                });
  return &canvas;
}

}  // namespace tarnwick
