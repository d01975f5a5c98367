#pragma once
// The in-app purchase service: consumable (and other) products by identifier. Initialise with
// a listener and the product definitions; the service answers later, on the main thread, with
// exactly one of onInitialized / onInitializeFailed. A purchase is answered by processPurchase or
// onPurchaseFailed. A purchase the listener leaves Pending (or never answers because the app
// died) is delivered again at the next initialisation until confirmPendingPurchase finishes it.
//
// The service lives as a component on a persistent object; instance() is the live one.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string storeSpecificId;  // empty: the same as id
};

struct ProductMetadata {
  std::string localizedPriceString;  // "€0.99", as the store formats it for the player
  std::string localizedTitle;
  std::string localizedDescription;
  std::string isoCurrencyCode;
  double localizedPrice = 0.0;
};

struct Product {
  ProductDefinition definition;
  bool availableToPurchase = false;
  bool hasMetadata = false;
  ProductMetadata metadata;
  std::string transactionId;  // set on a product handed to processPurchase
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
enum class PurchaseProcessingResult { Complete, Pending };

// The reason's name as a log line shows it ("UserCancelled").
std::string_view toString(InitializationFailureReason reason);
std::string_view toString(PurchaseFailureReason reason);

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void onInitialized() = 0;
  virtual void onInitializeFailed(InitializationFailureReason reason) = 0;
  // Complete finishes the purchase at once; Pending keeps it until confirmPendingPurchase.
  virtual PurchaseProcessingResult processPurchase(const Product& product) = 0;
  // product is null when the purchase never reached a product.
  virtual void onPurchaseFailed(const Product* product, PurchaseFailureReason reason) = 0;
};

// Only on Apple platforms.
class AppleStoreExtensions {
 public:
  virtual ~AppleStoreExtensions() = default;
  // Restored transactions arrive as processPurchase; then done(success).
  virtual void restoreTransactions(std::function<void(bool success)> done) = 0;
};

class PurchaseService : public Component {
 public:
  PurchaseService();
  static PurchaseService* instance() { return current_.get(); }

  // A listener that is also an engine Object is not called once it has been destroyed. Once
  // initialised, another call keeps the products (and pointers to them) and answers again.
  virtual void initialize(StoreListener* listener, std::vector<ProductDefinition> products) = 0;
  virtual bool isInitialized() const = 0;
  // The product with that identifier, or null (unknown to the store, or not initialised).
  virtual const Product* product(std::string_view id) const = 0;
  virtual const std::vector<Product>& products() const = 0;
  virtual void initiatePurchase(std::string_view productId) = 0;
  // Finishes every pending purchase of the product.
  virtual void confirmPendingPurchase(std::string_view productId) = 0;
  // Null on every platform but Apple's.
  virtual AppleStoreExtensions* appleExtensions() = 0;
  // The platform the app runs on, as SDL names it ("Linux", "Android", "iOS", "Mac OS X").
  static std::string platformName();

 private:
  static inline Ref<PurchaseService> current_;
};

}  // namespace tw
