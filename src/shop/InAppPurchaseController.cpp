/*
 * Runs the purchase cycle between the shop and the store service: registration with retries,
 * buying, crediting and restoring. start leads to InitializePurchasing, whose answer arrives in
 * onInitialized or onInitializeFailed; buying works only after the former has set the shared store
 * reference. purchaseInProgress_ is the lock that lets one purchase run at a time, and each path
 * that answers that purchase must clear it. processPurchase can also be called for a purchase
 * nobody just asked for, so it depends on the product and the stored transaction ids, not on the
 * lock.
 */
#include "src/shop/InAppPurchaseController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Json.h"
#include "engine/platform/KeyValueStore.h"
#include "src/services/NativePopup.h"
#include "src/game/GameManager.h"
#include "src/shop/CartItemController.h"

namespace tarnwick {

namespace {

// The transactions already credited, kept in the settings store beside the candy balance so
// that both change in one write.
constexpr const char* kCreditedTransactionsKey = "iap_credited_transactions";

// Text that does not parse or is not an array gives an empty list, and entries that are not
// strings are skipped. The order is oldest first, because credit appends at the end.
std::vector<std::string> creditedTransactions() {
  std::vector<std::string> ids;
  const std::string text = tw::KeyValueStore::shared().getString(kCreditedTransactionsKey, "[]");
  if (auto parsed = tw::Json::parse(text, "credited purchases"); parsed && parsed->is_array())
    for (const auto& v : *parsed)
      if (v.is_string()) ids.push_back(v.get<std::string>());
  return ids;
}

}  // namespace

InAppPurchaseController::ListenerRef& InAppPurchaseController::ListenerRef::operator=(IAP_LISTNER* listener) {
  listener_ = listener;
  // The cast finds out whether the listener is also an engine object. If so, object_ can tell when
  // it is gone; a plain listener has no such check and must be cleared by its owner before it
  // dies.
  auto* object = dynamic_cast<tw::Object*>(listener);
  isObject_ = object != nullptr;
  object_ = object;
  return *this;
}

InAppPurchaseController::IAP_LISTNER* InAppPurchaseController::ListenerRef::get() const {
  // isObject_ keeps apart two cases in which object_ is empty: an engine object that has vanished,
  // where listener_ would dangle, and a listener that never was one.
  if (isObject_ && (!object_ || object_->isGoingAway())) return nullptr;
  return listener_;
}

void InAppPurchaseController::start() {
  // Unscaled: a game paused (time scale 0) or in slow motion must not stretch the window.
  gameStartTime = tw::Time::unscaledTime();
  // The store reference is static, so a controller that starts after another one succeeded does
  // not register the products again.
  if (!m_StoreController) InitializePurchasing();
}

// Null when neither this controller nor the GameManager has a list, so callers must test it.
CartItemController* InAppPurchaseController::cartItems() const {
  if (CartItemController* own = mCartItemController.get()) return own;
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->mCartItemController.get() : nullptr;
}

bool InAppPurchaseController::IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }

void InAppPurchaseController::InitializePurchasing() {
  if (IsInitialized()) return;
  tw::PurchaseService* service = tw::PurchaseService::instance();
  if (!service) {
    tw::Log::warning("InitializePurchasing: no purchase service; the shop stays closed");
    return;
  }
  std::vector<tw::ProductDefinition> products;
  if (CartItemController* items = cartItems()) {
    for (const SerializableCartItem& item : items->IAPItemArray) {
      // The store gets each id once. With ids a, b, a it receives a and b, and the first a is also
      // the pack findPack returns when the purchase is credited.
      const bool known = std::any_of(products.begin(), products.end(),
                                     [&](const tw::ProductDefinition& d) { return d.id == item.skuIAP; });
      if (known) {
        tw::Log::error("Shop list names product '", item.skuIAP, "' more than once; a purchase credits it once");
        continue;
      }
      products.push_back({item.skuIAP, tw::ProductType::Consumable, ""});
    }
  }
  // Reset before the listener is called, so a listener that asks initializationGaveUp sees the new
  // attempt, not the old failure.
  gaveUp_ = false;
  if (IAP_LISTNER* l = purchaseListner.get()) l->onInitialzeIAPStarted();
  service->initialize(this, std::move(products));
}

void InAppPurchaseController::onInitialized() {
  tw::Log::info("OnInitialized: PASS");
  // Must come before the price loop: getProductMetadata returns null until both references are
  // set. The listener is called last, when the items already carry the store's prices.
  m_StoreController = tw::PurchaseService::instance();
  m_StoreExtensionProvider = m_StoreController;
  if (CartItemController* items = cartItems()) {
    for (SerializableCartItem& item : items->IAPItemArray) {
      const tw::ProductMetadata* meta = getProductMetadata(item.skuIAP);
      if (!meta) continue;  // unknown to the store: keeps its configured label
      item.priceIAPLocalizedString = meta->localizedPriceString;
      tw::Log::info("Price ", item.priceIAPLocalizedString);
    }
  }
  if (IAP_LISTNER* l = purchaseListner.get()) l->onInitializedIAP();
}

void InAppPurchaseController::onInitializeFailed(tw::InitializationFailureReason reason) {
  tw::Log::info("OnInitializeFailed InitializationFailureReason:", tw::toString(reason));
  // Example with the default 60 s window and 3 s pause: started at 2 s, a failure at 50 s has 48 s
  // elapsed and is retried at about 53 s; a failure at 62 s has 60 s elapsed and gives up.
  const float elapsed = tw::Time::unscaledTime() - gameStartTime;
  if (m_StoreController || retryScheduled_) return;
  if (elapsed >= initializationRetryWindow) {
    gaveUp_ = true;
    return;
  }
  // A short pause between attempts, so a store that is down is not asked many times a second.
  retryScheduled_ = true;
  delayAction(
      initializationRetryPause,
      [this] {
        // Lowered before the new attempt, because a further failure would otherwise return early
        // in onInitializeFailed and end the retries.
        retryScheduled_ = false;
        InitializePurchasing();
      },
      tw::Clock::Realtime);
  tw::Log::info("Retry in app purchase initialization");
}

// The pointer leads into the store's own product, not to a copy. Null covers three cases: not
// initialised, unknown id, or a product without metadata.
const tw::ProductMetadata* InAppPurchaseController::getProductMetadata(std::string_view productID) const {
  if (!IsInitialized()) return nullptr;
  const tw::Product* product = m_StoreController->product(productID);
  return product && product->hasMetadata ? &product->metadata : nullptr;
}

void InAppPurchaseController::buyCandyWithSku(const std::string& productSKU) {
  if (IsInitialized()) {
    // A second request is dropped, not queued, so the running purchase keeps its id in
    // purchaseInProgress_.
    if (isPurchaseInProgress()) {
      tw::Log::info("Purchase of '", purchaseInProgress_, "' in progress; buy request ignored");
    } else {
      BuyProductID(productSKU);
    }
  }
  tw::Log::info("Buy candy clicked");
}

void InAppPurchaseController::BuyProductID(const std::string& productId) {
  IAP_LISTNER* l = purchaseListner.get();
  if (!IsInitialized()) {
    if (l) l->onPurchaseProductFailed(nullptr);
    tw::Log::info("BuyProductID FAIL. Not initialized.");
    return;
  }
  const tw::Product* product = m_StoreController->product(productId);
  if (product && product->availableToPurchase) {
    // Set before the listener and the store are called. An answer that came from within
    // initiatePurchase would find the id and clear it; setting it afterwards would leave the lock
    // on with nothing left to release it.
    purchaseInProgress_ = productId;
    if (l) l->onPurchaseProductStarted(*product);
    tw::Log::info("Purchasing product asychronously: '", product->definition.id, "'");
    m_StoreController->initiatePurchase(productId);
    return;
  }
  if (l) l->onPurchaseProductFailed(product);
  tw::Log::info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
}

bool InAppPurchaseController::wasCredited(const std::string& transactionId) const {
  // An empty id matches nothing, in line with credit, which never stores one.
  if (transactionId.empty()) return false;
  const std::vector<std::string> ids = creditedTransactions();
  return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

// The caller must have checked that GameManager exists, since it is used here without a test. The
// result is that of the combined write, and processPurchase completes the purchase only when it is
// true.
bool InAppPurchaseController::credit(int candies, const std::string& transactionId) {
  tw::KeyValueStore& store = tw::KeyValueStore::shared();
  GameManager* gm = GameManager::instance.get();
  return store.writeTogether([&] {
    gm->updateTotalCandyCount(candies);
    if (transactionId.empty()) return;  // a store without ids cannot be told apart; credit as is
    std::vector<std::string> ids = creditedTransactions();
    ids.push_back(transactionId);
    // Drops from the front, where the oldest ids are. With the default of 256, the 257th id pushes
    // out exactly one.
    if (ids.size() > rememberedTransactions) ids.erase(ids.begin(), ids.end() - rememberedTransactions);
    store.setString(kCreditedTransactionsKey, tw::Json::dump(tw::Json::Value(ids)));
  });
}

void InAppPurchaseController::keepPending(const tw::Product& product, const char* why) {
  tw::Log::error("ProcessPurchase: kept pending for a later delivery, ", why, ". Product: '", product.definition.id,
                 "'");
  // Only the product being bought releases the lock; a late delivery of another product leaves it
  // on.
  if (purchaseInProgress_ == product.definition.id) purchaseInProgress_.clear();
  if (IAP_LISTNER* l = purchaseListner.get()) l->onPurchaseProductFailed(&product);
}

tw::PurchaseProcessingResult InAppPurchaseController::processPurchase(const tw::Product& product) {
  const std::string& sku = product.definition.id;
  // Tested before the shop list, so a transaction that was credited earlier can be finished even
  // if its pack has since been removed.
  if (wasCredited(product.transactionId)) {
    // Credited before the app could tell the store: finish it, credit nothing.
    tw::Log::info("ProcessPurchase: transaction ", product.transactionId, " of '", sku,
                  "' was credited before; finishing it");
    if (purchaseInProgress_ == sku) purchaseInProgress_.clear();
    return tw::PurchaseProcessingResult::Complete;
  }
  CartItemController* items = cartItems();
  // Both are needed: the list may come from this controller's own reference while GameManager,
  // which credit uses, is absent.
  if (!items || !GameManager::instance) {
    keepPending(product, "the shop list is not there");
    return tw::PurchaseProcessingResult::Pending;
  }
  const SerializableCartItem* pack = items->findPack(sku);
  if (!pack) {
    keepPending(product, "no pack of the shop is sold under this id");
    return tw::PurchaseProcessingResult::Pending;
  }
  if (const int copies = items->countPacks(sku); copies > 1)
    tw::Log::error("Shop list names product '", sku, "' ", copies, " times; credited once");
  if (!credit(pack->candyToPurchase, product.transactionId)) {
    keepPending(product, "the credit could not be stored");
    return tw::PurchaseProcessingResult::Pending;
  }
  tw::Log::info("ProcessPurchase: PASS. Product: '", sku, "'");
  // Released before the listener runs, so a listener that asks isPurchaseInProgress gets false and
  // can start the next purchase.
  if (purchaseInProgress_ == sku) purchaseInProgress_.clear();
  if (IAP_LISTNER* l = purchaseListner.get()) l->onPurchaseProductComplete({product, pack->candyToPurchase});
  tw::Log::info(" purchased ", sku);
  return tw::PurchaseProcessingResult::Complete;
}

void InAppPurchaseController::onPurchaseFailed(const tw::Product* product, tw::PurchaseFailureReason reason) {
  // The store may answer without a product; the line still names what was being bought.
  const std::string id = product                       ? product->definition.storeSpecificId
                         : !purchaseInProgress_.empty() ? purchaseInProgress_
                                                        : std::string("none");
  // The id for the log line was copied above, since clearing this would empty its fallback.
  purchaseInProgress_.clear();
  if (IAP_LISTNER* l = purchaseListner.get()) l->onPurchaseProductFailed(product);
  tw::Log::info("OnPurchaseFailed: FAIL. Product: '", id, "', PurchaseFailureReason: ", tw::toString(reason));
}

void InAppPurchaseController::RestorePurchases() {
  if (!IsInitialized()) {
    tw::Log::info("RestorePurchases FAIL. Not initialized.");
    return;
  }
  tw::AppleStoreExtensions* apple = m_StoreExtensionProvider->appleExtensions();
  if (!apple) {
    tw::Log::info("RestorePurchases FAIL. Not supported on this platform. Current = ",
                  tw::PurchaseService::platformName());
    return;
  }
  tw::Log::info("RestorePurchases started ...");
  // The answer may arrive after this controller is gone, so the callback holds a Ref and tests it
  // instead of capturing this.
  tw::Ref<InAppPurchaseController> self(this);
  apple->restoreTransactions([self](bool success) {
    tw::Log::info("RestorePurchases continuing: ", success,
                  ". If no further messages, no purchases available to restore.");
    if (!self) return;
    if (success)
      self->showRestorePurchaseConfirmAlert("Restore purchase succeed", "Success");
    else
      self->showRestorePurchaseConfirmAlert("Restore purchase failed", "failed");
  });
}

void InAppPurchaseController::showRestorePurchaseConfirmAlert(const std::string& message, const std::string& title) {
  NativePopup::showAlert(title, message);
}

}  // namespace tarnwick
