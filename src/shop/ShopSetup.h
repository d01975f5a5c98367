#pragma once
// Puts the shop's persistent parts on the GameManager object: the purchase service (the local
// stand-in, charging the configured prices, unless a backend is already there), the shop list
// and the purchase controller, with GameManager's references set.

#include "src/shop/CartItemController.h"

namespace tw {
class GameObject;
}

namespace tarnwick {

class GameManager;

void installShop(tw::GameObject& host, GameManager& gameManager, const ShopConfig& config, bool headless);

}  // namespace tarnwick
