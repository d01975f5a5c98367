#pragma once
// The local store's confirm sheet: the product's title and price with Buy and Cancel, rising
// from the bottom of the screen over a dimmed game. The buttons answer the service.

namespace tw {

class GameObject;
class LocalPurchaseService;
struct Product;

class PurchaseSheet {
 public:
  static GameObject* open(LocalPurchaseService& store, const Product& product);
};

}  // namespace tw
