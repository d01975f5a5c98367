/*
 * Lays out the purchase sheet from OverlayBuilder pieces and wires its two buttons to the store's
 * answerSheet. The product is read only while open runs, and the button callbacks hold nothing but
 * a reference to the store. The returned root carries the whole sheet; closing it is not done
 * here.
 */
#include "engine/services/PurchaseSheet.h"

#include "engine/core/GameObject.h"
#include "engine/services/LocalPurchaseService.h"
#include "engine/services/OverlayBuilder.h"
#include "engine/ui/Image.h"

namespace tw {

GameObject* PurchaseSheet::open(LocalPurchaseService& store, const Product& product) {
  using B = OverlayBuilder;
  GameObject* root = B::root("PurchaseSheet", {0.0f, 0.0f, 0.0f, 0.5f});
  // Anchored to the bottom edge and shifted 40 down, so the lowest 40 units lie off screen.
  Image& sheet = B::panel(root, {0.5f, 1}, {0, 40}, {1080, 760}, {1, 1, 1, 1}, 56);
  sheet.getComponent<RectTransform>()->pivot = {0.5f, 1};
  GameObject* s = &sheet.gameObject();

  Image& grip = B::node("grip", s, {0.5f, 0}, {0, 36}, {140, 14})->addComponent<Image>();
  grip.color = B::kCancel;
  grip.cornerRadius = 7;
  B::label(s, "Local Store", {0.5f, 0}, {0, 100}, {960, 50}, 36, B::kMuted, TextAlignment::Center, true);

  Image& tile = B::panel(s, {0, 0}, {130, 250}, {170, 170}, {1.0f, 0.8f, 0.3f, 1}, 36);
  tile.shadowSize = 0;
  // A centred pivot makes the position the tile's middle: 170 wide around (130, 250), it spans 45
  // to 215 across and 165 to 335 down.
  tile.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  Image& icon = B::node("icon", &tile.gameObject(), {0.5f, 0.5f}, {0, 0}, {110, 110})->addComponent<Image>();
  icon.icon = Icon::Candy;
  // A product without a store title shows its identifier instead of an empty line.
  const std::string title = product.metadata.localizedTitle.empty() ? product.definition.id : product.metadata.localizedTitle;
  Text& name = B::label(s, title, {0, 0}, {250, 210}, {780, 70}, 54, B::kInk, TextAlignment::Left, true);
  name.getComponent<RectTransform>()->pivot = {0, 0};
  Text& kind = B::label(s, "Consumable in-app purchase", {0, 0}, {250, 280}, {780, 50}, 36, B::kMuted,
                        TextAlignment::Left);
  kind.getComponent<RectTransform>()->pivot = {0, 0};
  B::label(s, product.metadata.localizedPriceString, {0.5f, 0}, {0, 420}, {960, 90}, 80, B::kInk,
           TextAlignment::Center, true);

  // The callbacks test this reference, so a press after the store object is gone does nothing.
  Ref<LocalPurchaseService> svc = &store;
  B::button(s, "Cancel", {0.5f, 0}, {-225, 560}, {400, 130}, B::kCancel, B::kInk, [svc] {
    if (svc) svc->answerSheet(PurchaseChoice::Cancel);
  });
  B::button(s, "Buy", {0.5f, 0}, {225, 560}, {400, 130}, B::kConfirm, {1, 1, 1, 1}, [svc] {
    if (svc) svc->answerSheet(PurchaseChoice::Buy);
  }, Icon::Check);
  return root;
}

}  // namespace tw
