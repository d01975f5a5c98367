#pragma once
// One item of the candy shop: a real-money candy pack (with its store product id) or the
// advert-for-candy item (no product id). Configured in the shop's table; the row that shows it
// is set when the shop screen builds its list.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace tarnwick {

class IAPItemConfig;

struct SerializableCartItem {
  std::string skuIAP;           // store product id; empty for the advert item
  int32_t candyToPurchase = 0;  // candies the item grants
  std::string imageIAP;         // picture name (see the shop screen's pictures); unknown: a plain candy
  // The configured label at first; for every pack the store's localized price once it is ready.
  std::string priceIAPLocalizedString;
  // The row showing this item; the shop screen lives in a scene, so the reference is weak.
  tw::Ref<IAPItemConfig> mIAPItemConfig;
};

}  // namespace tarnwick
