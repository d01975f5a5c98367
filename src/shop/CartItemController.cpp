/*
 * Reads the shop's configuration out of JSON and answers lookups by product id over the resulting
 * pack list. readShopConfig builds a ShopConfig by value, passing packs and the advert item
 * through the same readItem, then judges each kind by its own rules. Bad entries are dropped one
 * at a time, so one faulty pack does not cost the rest.
 */
#include "src/shop/CartItemController.h"

#include "engine/core/Log.h"

namespace tarnwick {

// The result points into IAPItemArray, so it holds only until that vector is changed.
const SerializableCartItem* CartItemController::findPack(std::string_view sku) const {
  for (const SerializableCartItem& item : IAPItemArray)
    if (item.skuIAP == sku) return &item;
  return nullptr;
}

// Each match adds 1: for ids a, b, a, asking for a gives 2.
int CartItemController::countPacks(std::string_view sku) const {
  int n = 0;
  for (const SerializableCartItem& item : IAPItemArray) n += item.skuIAP == sku;
  return n;
}

namespace {

SerializableCartItem readItem(const tw::Json::Value& v) {
  SerializableCartItem item;
  item.skuIAP = tw::Json::get(v, "sku", std::string());
  item.candyToPurchase = tw::Json::get(v, "candies", 0);
  item.imageIAP = tw::Json::get(v, "image", std::string());
  item.priceIAPLocalizedString = tw::Json::get(v, "label", std::string());
  return item;
}

}  // namespace

ShopConfig readShopConfig(const tw::Json::Value& table) {
  ShopConfig config;
  auto section = table.is_object() ? table.find("shop") : table.end();
  // The order of the tests matters: section is dereferenced only once it is known not to be the
  // end.
  if (!table.is_object() || section == table.end() || !section->is_object()) {
    tw::Log::warning("Configuration: no \"shop\" section; the shop sells nothing");
    return config;
  }
  const tw::Json::Value& shop = *section;
  if (auto packs = shop.find("packs"); packs != shop.end() && packs->is_array()) {
    for (const auto& v : *packs) {
      SerializableCartItem item = readItem(v);
      if (item.skuIAP.empty() || item.candyToPurchase <= 0) {
        tw::Log::warning("Configuration: a shop pack without a product id or candies is left out");
        continue;
      }
      config.packs.push_back(std::move(item));
    }
  }
  if (auto ad = shop.find("watchAdsForCandy"); ad != shop.end() && ad->is_object()) {
    config.watchAdsForCandy = readItem(*ad);
    config.watchAdsForCandy.skuIAP.clear();  // the advert item is no product
  }
  // A section that omits the key keeps the gate on.
  config.parentalGate = tw::Json::get(shop, "parentalGate", true);
  if (auto store = shop.find("localStore"); store != shop.end() && store->is_array()) {
    for (const auto& v : *store) {
      LocalStorePrice p;
      p.id = tw::Json::get(v, "sku", std::string());
      p.title = tw::Json::get(v, "title", std::string());
      p.localizedPriceString = tw::Json::get(v, "price", std::string());
      p.price = tw::Json::get(v, "amount", 0.0);
      p.isoCurrencyCode = tw::Json::get(v, "currency", std::string("USD"));
      if (!p.id.empty()) config.localStore.push_back(std::move(p));
    }
  }
  return config;
}

}  // namespace tarnwick
