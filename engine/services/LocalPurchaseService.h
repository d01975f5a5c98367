#pragma once
// The purchase service on this machine: a local store that knows a catalogue of products with
// localized prices, asks the player on a confirm sheet (buy / cancel), and keeps every purchase
// in SQLite from the moment it is paid until the game has finished processing it, so a purchase
// interrupted by a crash is delivered again at the next initialisation.
//
// Purchase, step by step:
//   initiatePurchase -> confirm sheet (or scriptedChoice) -> Buy: recorded as pending, then
//   processPurchase; Complete (or a later confirmPendingPurchase) marks it finished.
//   Cancel -> onPurchaseFailed(UserCancelled); Decline -> onPurchaseFailed(PaymentDeclined).
//
// Headless and in tests no sheet is drawn: scriptedChoice stands in for the player.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/LocalStore.h"
#include "engine/services/PurchaseService.h"

namespace tw {

class GameObject;

// A product as the local store sells it.
struct StoreProduct {
  std::string id;
  std::string title;
  std::string localizedPriceString;  // shown as is
  double price = 0.0;
  std::string isoCurrencyCode = "USD";
  bool available = true;
};

enum class PurchaseChoice { Buy, Cancel, Decline };

class LocalPurchaseService : public PurchaseService, public AppleStoreExtensions {
 public:
  std::string directory;        // where "purchases.sqlite" lives; empty: Paths::dataDir()
  float initDelay = 0.5f;       // s (real time) until the initialisation answer
  float answerDelay = 0.3f;     // s (real time) from a scripted choice to its answer
  // Set to make initialisation fail with this reason.
  std::optional<InitializationFailureReason> failInitialization;
  // What the store sells; empty means it sells every product it is asked for at defaultPrice.
  std::vector<StoreProduct> catalogue;
  std::string defaultPriceString = "$0.99";
  // Offer the Apple extensions (restore) on any platform, for trying that path here.
  bool actAsApplePlatform = false;
  bool failRestore = false;
  // When set, no sheet is drawn and this is the player's answer to every purchase.
  std::optional<PurchaseChoice> scriptedChoice;

  void initialize(StoreListener* listener, std::vector<ProductDefinition> products) override;
  bool isInitialized() const override { return initialized_; }
  const Product* product(std::string_view id) const override;
  const std::vector<Product>& products() const override { return products_; }
  void initiatePurchase(std::string_view productId) override;
  void confirmPendingPurchase(std::string_view productId) override;
  AppleStoreExtensions* appleExtensions() override;
  void restoreTransactions(std::function<void(bool success)> done) override;

  // The sheet on screen, for its buttons and tests.
  bool isSheetOpen() const { return !sheetProduct_.empty(); }
  const std::string& sheetProductId() const { return sheetProduct_; }
  void answerSheet(PurchaseChoice choice);

  // Purchases paid for and not yet finished, oldest first (product ids).
  std::vector<std::string> pendingPurchases();

  void onDestroy() override;

 private:
  struct Pending {
    std::string transactionId;
    std::string productId;
  };
  LocalStore& store();
  StoreListener* listener() const;
  void finishInitialize();
  void deliver(const std::string& transactionId, const std::string& productId);
  void failPurchase(const std::string& productId, PurchaseFailureReason reason);
  std::vector<Pending> pendingRows();
  void markFinished(const std::string& transactionId);
  void openSheet();
  void closeSheet();

  StoreListener* listener_ = nullptr;
  Ref<Object> listenerObject_;
  bool listenerIsObject_ = false;
  std::vector<ProductDefinition> definitions_;
  std::vector<Product> products_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::string sheetProduct_;
  LocalStore store_;
  int64_t nextTransaction_ = 0;
  Ref<GameObject> sheet_;
};

}  // namespace tw
