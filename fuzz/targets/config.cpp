// The configuration table (assets/data/config.json) and the sections the shop and the adverts
// read from it.

#include "fuzz/FuzzTarget.h"
#include "src/services/GameConfig.h"
#include "src/shop/AdsSdkManager.h"
#include "src/shop/CartItemController.h"

TW_FUZZ_TARGET(config) {
  const tarnwick::GameConfig config = tarnwick::GameConfig::fromText(tw::fuzz::text(data, size), "config.json");
  tarnwick::readAdsConfig(config.document);
  tarnwick::readShopConfig(config.document);
  return 0;
}
