/*
 * Builds the shop on the host object: purchase service first, then the item list filled from the
 * configuration, then the controller that refers to that list. Each call adds new components, so
 * run it once per host.
 */
#include "src/shop/ShopSetup.h"

#include "engine/core/GameObject.h"
#include "engine/services/LocalPurchaseService.h"
#include "engine/services/LocalServices.h"
#include "src/game/GameManager.h"
#include "src/shop/InAppPurchaseController.h"

namespace tarnwick {

void installShop(tw::GameObject& host, GameManager& gameManager, const ShopConfig& config, bool headless) {
  tw::LocalServiceOptions options;
  options.headless = headless;
  tw::PurchaseService& service = tw::LocalServices::installPurchases(host, options);
  // The configured prices go only into the local store; with any other service the cast gives null
  // and they are left unused.
  if (auto* local = dynamic_cast<tw::LocalPurchaseService*>(&service)) {
    for (const LocalStorePrice& p : config.localStore)
      local->catalogue.push_back({p.id, p.title, p.localizedPriceString, p.price, p.isoCurrencyCode, true});
  }
  auto& items = host.addComponent<CartItemController>();
  items.IAPItemArray = config.packs;
  items.watchAdsForCandy = config.watchAdsForCandy;
  items.parentalGate = config.parentalGate;
  auto& purchases = host.addComponent<InAppPurchaseController>();
  purchases.mCartItemController = &items;
  gameManager.mCartItemController = &items;
  gameManager.mInAppPurchaseController = &purchases;
}

}  // namespace tarnwick
