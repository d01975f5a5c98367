/*
 * Builds the candy shop from code: a popup with the candy total, the list of packs and a waiting
 * veil, and a second popup with the parental gate. One controller sits on the canvas above both
 * popups, and the builders fill its pointers as they go. The shop rows aren't built here but
 * registered as a template, which the controller knows by name. Button handlers hold checked
 * references to the controller, so they do nothing once it is gone. The pack list and the veil
 * start hidden.
 */
#include "src/scenes/CartCanvas.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiBuild.h"
#include "src/shop/CartController.h"
#include "src/shop/IAPItemConfig.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

namespace colour = theme::colour;
namespace type = theme::type;
using Style = theme::ButtonStyle;

constexpr glm::vec2 kCard{960.0f, 1640.0f};
constexpr glm::vec2 kRow{860.0f, 210.0f};
constexpr float kRowGap = 20.0f;
constexpr glm::vec2 kListArea{880.0f, 1150.0f};
// The list takes 330 to 1480 of the card's 1640, which leaves 160 below it for the note about real
// money. Change these sizes together.
constexpr float kListTop = 330.0f;

// One shop row: picture, candies, and the price on the buy button.
void buildRow(tw::GameObject& root) {
  auto& rect = root.addComponent<tw::RectTransform>();
  rect.place({0.5f, 0.0f}, {0.0f, 0.0f}, kRow);
  tw::Image& back = root.addComponent<tw::Image>();
  back.color = colour::kPaperShade;
  back.cornerRadius = 36.0f;
  back.raycastTarget = false;
  // The item component gets a pointer to each widget whose content differs from pack to pack; the
  // caption is the same for all of them, so no pointer to it is kept.
  IAPItemConfig& row = root.addComponent<IAPItemConfig>();

  tw::GameObject* picture = tw::ui::node("picture", &root, {0.0f, 0.5f}, {30.0f, 0.0f}, {150.0f, 150.0f});
  // With the pivot on the left edge, the offset of 30 is where the picture begins. It spans 30 to
  // 180, and the texts, set up the same way, begin at 210.
  picture->getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  row.imageIAP = &picture->addComponent<tw::Image>();

  row.candyCountText = &theme::text(&root, "0", {0.0f, 0.5f}, {210.0f, -22.0f}, {300.0f, 90.0f}, type::kHeading,
                                    colour::kInk, tw::TextAlignment::Left, true);
  row.candyCountText->gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  tw::Text& caption = theme::text(&root, "candies", {0.0f, 0.5f}, {210.0f, 44.0f}, {300.0f, 56.0f}, type::kSmall,
                                  colour::kInkMuted, tw::TextAlignment::Left);
  caption.gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};

  tw::Button& buy = theme::button(&root, cart_canvas::kRowButton, "", {1.0f, 0.5f}, {-30.0f, 0.0f}, {330.0f, 140.0f},
                                  Style::Primary);
  // The pivot on the right edge makes the offset of -30 the gap between the button and the row's
  // edge, whatever the button's width.
  buy.gameObject().getComponent<tw::RectTransform>()->pivot = {1.0f, 0.5f};
  row.IAPButton = &buy;
  // The button is made with an empty label, and that label is kept as the place for the price.
  row.piceText = theme::buttonLabel(buy);
}

// Dims the card and swallows its taps while a purchase runs; a ring turns in the middle.
tw::GameObject* buildWaiting(tw::GameObject* card, CartController& cart) {
  tw::GameObject* waiting = tw::GameObject::create("loading", &card->transform());
  // Stretched over its parent, so the veil follows the card's size without numbers of its own.
  waiting->addComponent<tw::RectTransform>().stretch();
  tw::Image& veil = waiting->addComponent<tw::Image>();
  // The veil is left as a raycast target, unlike the spinner below. That is what stops taps from
  // reaching the buy buttons, so don't switch it off along with the spinner's.
  veil.color = {colour::kPaper.r, colour::kPaper.g, colour::kPaper.b, 0.82f};
  veil.cornerRadius = theme::metric::kCardRadius;
  tw::GameObject* ring = tw::ui::node("spinner", waiting, {0.5f, 0.5f}, {0.0f, -90.0f}, {190.0f, 190.0f});
  tw::Image& spinner = ring->addComponent<tw::Image>();
  spinner.color = colour::kCandy;
  spinner.fillMethod = tw::Image::FillMethod::Radial;
  // Three quarters of a ring: the gap is what makes the turning visible, as a full ring would look
  // still.
  spinner.fillAmount = 0.75f;
  spinner.ringThickness = 24.0f;
  spinner.raycastTarget = false;
  cart.loadingSpinner = &spinner;
  theme::text(waiting, "Waiting for the store...", {0.5f, 0.5f}, {0.0f, 130.0f}, {800.0f, 80.0f}, type::kBody,
              colour::kInk, tw::TextAlignment::Center, true);
  // Hidden from the start; the controller holds the returned object and the spinner inside it.
  waiting->setActive(false);
  return waiting;
}

// Builds the gate as a popup of its own on the same canvas, with its own animator, so it can open
// and close apart from the shop. The question and the three answers are made blank, and the
// controller gets pointers to all of them.
void buildParentalGate(tw::GameObject* canvas, CartController& cart) {
  theme::PopupParts gate =
      theme::popup(canvas, "parental_gate", CartController::kShowGate, {880.0f, 820.0f}, "Ask a grown-up");
  cart.parentalGateAnimator = gate.animator;
  cart.parentalGateHint = &theme::text(gate.card, "Ask a grown-up to answer", {0.5f, 0.0f}, {0.0f, 150.0f},
                                       {780.0f, 70.0f}, type::kBody, colour::kInkMuted);
  cart.parentalGateQuestion =
      &theme::text(gate.card, "", {0.5f, 0.0f}, {0.0f, 250.0f}, {780.0f, 130.0f}, type::kTitle, colour::kInk,
                   tw::TextAlignment::Center, true);
  tw::Ref<CartController> self(&cart);
  for (int i = 0; i < 3; ++i) {
    // The offsets (i - 1) * 250 put the buttons at -250, 0 and 250; at 220 wide they stand 30
    // apart. The index is captured by value, since the loop variable is gone by the time of a tap.
    tw::Button& answer = theme::button(gate.card, cart_canvas::kGateAnswerButton + std::to_string(i), "",
                                       {0.5f, 0.0f}, {(static_cast<float>(i) - 1.0f) * 250.0f, 440.0f},
                                       {220.0f, 160.0f}, Style::Secondary, [self, i] {
                                         if (self) self->onParentalGateAnswer(static_cast<size_t>(i));
                                       });
    // Added in loop order, so a button's place in the vector equals the index its handler reports.
    // Reordering one without the other would make a tap count for a different answer.
    cart.parentalGateAnswers.push_back(&answer);
  }
  // The pivot set at the end of this chain hangs the button by its bottom edge, 50 above the
  // card's.
  theme::button(gate.card, cart_canvas::kGateCloseButton, "Not now", {0.5f, 1.0f}, {0.0f, -50.0f}, {420.0f, 120.0f},
                Style::Neutral, [self] {
                  if (self) self->closeParentalGate();
                })
      .gameObject()
      .getComponent<tw::RectTransform>()
      ->pivot = {0.5f, 1.0f};
}

}  // namespace

CartController& buildCartCanvas() {
  tw::Templates& templates = tw::Engine::instance().templates();
  // The engine's template store outlives this call, so the check lets the canvas be built again
  // without adding the row twice.
  if (!templates.has(cart_canvas::kRowTemplate)) templates.add(cart_canvas::kRowTemplate, buildRow);

  tw::GameObject* canvas = theme::canvas("cart_canvas", theme::metric::kPopupSortOrder);
  CartController& cart = canvas->addComponent<CartController>();
  cart.iapCanvasItemPrefab = cart_canvas::kRowTemplate;
  // The step from one row to the next, 210 + 20 = 230, not the height of the row itself.
  cart.rowHeight = kRow.y + kRowGap;

  theme::PopupParts shop = theme::popup(canvas, "cart_popup", CartController::kShowCart, kCard, "Candy Shop");
  cart.cartCanvasAnimator = shop.animator;
  tw::Ref<CartController> self(&cart);
  theme::iconButton(shop.card, cart_canvas::kCloseButton, tw::Icon::Close, {1.0f, 0.0f}, {-20.0f, 20.0f},
                    Style::Danger, [self] {
                      if (self) self->hideCart();
                    },
                    120.0f);

  tw::Image& total = theme::panel(shop.card, "total_panel", {0.5f, 0.0f}, {0.0f, 170.0f}, {700.0f, 130.0f},
                                  colour::kPaperShade);
  total.shadowSize = 0.0f;
  theme::text(&total.gameObject(), "You have", {0.0f, 0.5f}, {40.0f, 0.0f}, {300.0f, 100.0f}, type::kBody,
              colour::kInkMuted, tw::TextAlignment::Left)
      .gameObject()
      .getComponent<tw::RectTransform>()
      ->pivot = {0.0f, 0.5f};
  // The call returns the amount's text, not the box around it, which is why the pivot below is set
  // on the text's parent.
  cart.totalCandyCountText = &theme::candyAmount(&total.gameObject(), "total", {1.0f, 0.5f}, {-40.0f, 0.0f},
                                                 {330.0f, 100.0f}, type::kHeading);
  // The amount's box hangs from the panel's right edge.
  cart.totalCandyCountText->transform().parent()->gameObject().getComponent<tw::RectTransform>()->pivot = {1.0f, 0.5f};

  // The list: a scrolling viewport whose content holds the rows; hidden until the store is ready.
  tw::GameObject* list = tw::ui::node("iap_list", shop.card, {0.5f, 0.0f}, {0.0f, kListTop}, kListArea);
  auto& scroll = list->addComponent<tw::ScrollList>();
  tw::GameObject* content = tw::ui::node("iap_content", list, {0.5f, 0.0f}, {0.0f, 0.0f}, {kListArea.x, 0.0f});
  scroll.content = content->getComponent<tw::RectTransform>();
  cart.IAPLIst = list;
  // The controller gets two different nodes: the viewport, switched off below to hide the whole
  // list, and the content inside it, which holds the rows.
  cart.iapCanvasGroupTransform = scroll.content;
  list->setActive(false);

  // Placed at 620, within the area of the list, so the message stands where the packs would be
  // while the list is hidden.
  tw::Text& empty = theme::text(shop.card, CartController::kStoreOpening,
                                {0.5f, 0.0f}, {0.0f, 620.0f}, {800.0f, 260.0f}, type::kBody, colour::kInkMuted);
  empty.wrap = true;
  empty.gameObject().setName("empty_text");
  cart.emptyText = &empty;

  tw::Text& note = theme::text(shop.card, "Packs cost real money: ask a grown-up first.", {0.5f, 1.0f},
                               {0.0f, -60.0f}, {820.0f, 60.0f}, type::kSmall, colour::kInkMuted);
  // Hung by its bottom edge, 60 above the card's, the note covers 1520 to 1580 of the 1640.
  note.gameObject().getComponent<tw::RectTransform>()->pivot = {0.5f, 1.0f};

  cart.loadingElement = buildWaiting(shop.card, cart);
  buildParentalGate(canvas, cart);
  return cart;
}

}  // namespace tarnwick
