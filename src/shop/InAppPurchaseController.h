#pragma once
// The game's only contact with the in-app purchase service. It registers the shop's candy packs
// as consumable products, buys a pack by product id, restores purchases on Apple platforms and
// reports every step to one listener (the shop screen) through IAP_LISTNER.
//
// A paid purchase is never lost. This controller lives on the persistent GameManager object and
// credits the candies itself, from the product id, in one write with the purchase's transaction
// id; only then is the store told the purchase is complete. When nothing can credit it (no shop
// list, an unknown product, the write failed) it stays pending and the store delivers it again
// at the next initialisation. A transaction already credited (the app died between the credit
// and the store's answer) is finished again without a second credit.
//
// Purchase, step by step:
//   buyCandyWithSku -> listener started, store sheet -> processPurchase: credit + id stored ->
//   listener complete -> Complete
//                                        \-> onPurchaseFailed -> listener failed

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/PurchaseService.h"

namespace tarnwick {

class CartItemController;

class InAppPurchaseController : public tw::Component, public tw::StoreListener {
 public:
  // What the store reports with a completed purchase.
  struct PurchaseEventArgs {
    const tw::Product& purchasedProduct;
    int candiesCredited = 0;
  };

  class IAP_LISTNER {
   public:
    virtual ~IAP_LISTNER() = default;
    virtual void onPurchaseProductStarted(const tw::Product& product) = 0;
    // The candies are credited and stored by the time this is called.
    virtual void onPurchaseProductComplete(const PurchaseEventArgs& args) = 0;
    // product is null when the purchase never reached one.
    virtual void onPurchaseProductFailed(const tw::Product* product) = 0;
    virtual void onInitialzeIAPStarted() = 0;
    virtual void onInitializedIAP() = 0;
  };

  // The one listener, held weakly: a listener that is an engine object (the shop screen) is not
  // called once it is gone. Assign a pointer to set it, nullptr to clear it.
  class ListenerRef {
   public:
    ListenerRef& operator=(IAP_LISTNER* listener);
    IAP_LISTNER* get() const;
    explicit operator bool() const { return get() != nullptr; }

   private:
    IAP_LISTNER* listener_ = nullptr;
    tw::Ref<tw::Object> object_;
    bool isObject_ = false;
  };

  // Set by a successful initialisation and shared by every controller; null once the service
  // is gone. The store is both the controller and the extension provider here.
  static inline tw::Ref<tw::PurchaseService> m_StoreController;
  static inline tw::Ref<tw::PurchaseService> m_StoreExtensionProvider;

  float gameStartTime = 0.0f;  // unscaled s at which this controller started
  ListenerRef purchaseListner;
  // The shop's list: set at start-up; when unset, GameManager's mCartItemController.
  tw::Ref<CartItemController> mCartItemController;
  float initializationRetryWindow = 60.0f;  // s (unscaled) after start within which a failure retries
  float initializationRetryPause = 3.0f;    // s (unscaled) between a failure and the next attempt
  // Transaction ids remembered as credited; the oldest are forgotten beyond this many.
  size_t rememberedTransactions = 256;

  void InitializePurchasing();
  bool IsInitialized() const;
  // The product's metadata (its localized price) once initialised, else null.
  const tw::ProductMetadata* getProductMetadata(std::string_view productID) const;
  void buyCandyWithSku(const std::string& productSKU);
  void RestorePurchases();
  void showRestorePurchaseConfirmAlert(const std::string& message, const std::string& title);
  // A purchase was handed to the store and has not been answered yet.
  bool isPurchaseInProgress() const { return !purchaseInProgress_.empty(); }
  // Initialisation failed after the retry window: no more attempts until InitializePurchasing.
  bool initializationGaveUp() const { return gaveUp_; }

  void start() override;

  // The service's answers.
  void onInitialized() override;
  void onInitializeFailed(tw::InitializationFailureReason reason) override;
  tw::PurchaseProcessingResult processPurchase(const tw::Product& product) override;
  void onPurchaseFailed(const tw::Product* product, tw::PurchaseFailureReason reason) override;

 private:
  void BuyProductID(const std::string& productId);
  CartItemController* cartItems() const;
  bool wasCredited(const std::string& transactionId) const;
  // Adds the candies and remembers the transaction in one write; false if it did not land.
  bool credit(int candies, const std::string& transactionId);
  void keepPending(const tw::Product& product, const char* why);

  std::string purchaseInProgress_;
  bool retryScheduled_ = false;
  bool gaveUp_ = false;
};

}  // namespace tarnwick
