#pragma once
// The shop's configuration, on the persistent GameManager object: the candy packs in display
// order (which are also the store's products) and the advert-for-candy item. Read from the
// "shop" section of the configuration table.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Json.h"
#include "src/shop/SerializableCartItem.h"

namespace tarnwick {

class CartItemController : public tw::Component {
 public:
  std::vector<SerializableCartItem> IAPItemArray;  // the candy packs, in display order
  SerializableCartItem watchAdsForCandy;           // its candyToPurchase is the advert bonus
  // Ask a grown-up before a real-money purchase (the hero is a child; stores expect it).
  bool parentalGate = true;

  // The pack sold under this product id (the first one when the list names it twice).
  const SerializableCartItem* findPack(std::string_view sku) const;
  // How many packs are sold under this product id.
  int countPacks(std::string_view sku) const;
};

// A product as the store on this machine sells it (its localized price), from the table.
struct LocalStorePrice {
  std::string id;
  std::string title;
  std::string localizedPriceString;
  double price = 0.0;
  std::string isoCurrencyCode = "USD";
};

struct ShopConfig {
  std::vector<SerializableCartItem> packs;
  SerializableCartItem watchAdsForCandy;
  bool parentalGate = true;
  std::vector<LocalStorePrice> localStore;  // what the stand-in store charges
};

// The "shop" section: packs without a product id or with a non-positive amount are left out
// with a log line; a missing section leaves an empty shop.
ShopConfig readShopConfig(const tw::Json::Value& table);

}  // namespace tarnwick
