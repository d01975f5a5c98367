/*
 * Lays out the leaderboard screen in one pass from the service's current boards and scores. A
 * running y offset stacks headers and rows downwards, and its final value becomes the height of
 * the scrolled content. Nothing refreshes afterwards, so scores reported later do not appear until
 * the screen is opened again.
 */
#include "engine/services/LeaderboardScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/services/OverlayBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"

namespace tw {

namespace {
// The distance from row to row; the row itself is drawn 14 px shorter, 96 px, which leaves the
// gap.
constexpr float kRowHeight = 110.0f;      // px
constexpr float kHeaderHeight = 100.0f;   // px
}

GameObject* LeaderboardScreen::open(LocalLeaderboardService& service) {
  using B = OverlayBuilder;
  GameObject* root = B::root("LeaderboardScreen", {0.05f, 0.08f, 0.16f, 0.96f});
  Image& top = B::panel(root, {0.5f, 0}, {0, 0}, {1080, 260}, B::kAccent, 0);
  // The pivot on the top edge makes the bar grow downwards from the screen's top, covering 0 to
  // 260 px; the list starts below it at 300.
  top.getComponent<RectTransform>()->pivot = {0.5f, 0};
  GameObject* bar = &top.gameObject();
  B::node("icon", bar, {0, 0}, {70, 120}, {100, 100})->addComponent<Image>().icon = Icon::Leaderboard;
  Text& title = B::label(bar, "Leaderboards", {0, 0}, {200, 110}, {700, 110}, 70, {1, 1, 1, 1}, TextAlignment::Left, true);
  title.getComponent<RectTransform>()->pivot = {0, 0};
  // The button outlives this call, so it holds a Ref and does nothing once the service is gone. It
  // asks the service to close the screen instead of destroying it here.
  Ref<LocalLeaderboardService> svc = &service;
  Button& close = B::button(bar, "", {1, 0}, {-60, 110}, {110, 110}, {1, 1, 1, 0.25f}, {1, 1, 1, 1}, [svc] {
    if (svc) svc->closeScreen();
  }, Icon::Close);
  close.gameObject().getComponent<RectTransform>()->pivot = {1, 0};

  // The list: a viewport below the bar, its content as tall as its rows.
  GameObject* viewport = B::node("list", root, {0.5f, 0}, {0, 300}, {1000, 1560});
  viewport->getComponent<RectTransform>()->pivot = {0.5f, 0};
  ScrollList& list = viewport->addComponent<ScrollList>();
  // The height starts at 0 because it is not known until the rows have been placed.
  GameObject* content = B::node("content", viewport, {0.5f, 0}, {0, 0}, {1000, 0});
  content->getComponent<RectTransform>()->pivot = {0.5f, 0};
  list.content = content->getComponent<RectTransform>();

  float y = 0.0f;
  const std::string me = service.playerName();
  const std::vector<std::string> boards = service.leaderboardIds();
  if (boards.empty()) {
    B::label(content, "No scores yet. Play a run!", {0.5f, 0}, {0, 60}, {1000, 80}, 48, {1, 1, 1, 0.8f});
    // Gives the content room for the message, which sits 60 px down and is 80 px tall.
    y = 200.0f;
  }
  // One board with three scores takes 100 + 3 * 110 = 430 px, and the next header starts from
  // there.
  for (const std::string& board : boards) {
    Text& header = B::label(content, board, {0, 0}, {20, y + 20}, {960, kHeaderHeight - 20}, 40, {1, 1, 1, 0.65f},
                            TextAlignment::Left, true);
    header.getComponent<RectTransform>()->pivot = {0, 0};
    y += kHeaderHeight;
    // Rank is simply the position in the list topScores() returns, restarted for each board, so
    // equal scores still get different ranks.
    int rank = 1;
    for (const LeaderboardEntry& e : service.topScores(board, service.screenRows)) {
      // Matched by name, so each entry carrying the player's name is highlighted.
      const bool mine = e.player == me;
      Image& row = B::panel(content, {0.5f, 0}, {0, y}, {1000, kRowHeight - 14},
                            mine ? glm::vec4(1.0f, 0.85f, 0.35f, 1) : glm::vec4(1, 1, 1, 0.95f), 28);
      row.shadowSize = 0;
      row.getComponent<RectTransform>()->pivot = {0.5f, 0};
      GameObject* r = &row.gameObject();
      Text& place = B::label(r, concat(rank), {0, 0.5f}, {40, 0}, {100, 80}, 48, B::kAccent, TextAlignment::Left, true);
      place.getComponent<RectTransform>()->pivot = {0, 0.5f};
      Text& who = B::label(r, e.player, {0, 0.5f}, {150, 0}, {520, 80}, 46, B::kInk, TextAlignment::Left);
      who.getComponent<RectTransform>()->pivot = {0, 0.5f};
      Text& score = B::label(r, concat(e.score), {1, 0.5f}, {-40, 0}, {300, 80}, 48, B::kInk, TextAlignment::Right, true);
      score.getComponent<RectTransform>()->pivot = {1, 0.5f};
      y += kRowHeight;
      ++rank;
    }
  }
  content->getComponent<RectTransform>()->sizeDelta.y = y;
  return root;
}

}  // namespace tw
