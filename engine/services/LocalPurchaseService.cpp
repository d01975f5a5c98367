/*
 * Plays the part of an app store, from product list to finished purchase, with purchases kept in
 * SQLite. initialize() schedules finishInitialize(), which builds products_, tells the listener
 * and delivers purchases still pending. initiatePurchase() opens a sheet or schedules a scripted
 * choice; answerSheet() records a paid purchase as pending and deliver() hands it to the listener.
 * The row becomes finished when the listener returns Complete or confirmPendingPurchase() is
 * called later. Until then it is delivered again at the next successful initialisation or restore.
 */
#include "engine/services/LocalPurchaseService.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/services/PurchaseSheet.h"

namespace tw {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS purchases ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " product_id TEXT NOT NULL,"
    " state TEXT NOT NULL CHECK (state IN ('pending', 'finished')),"
    " purchased_at INTEGER NOT NULL,"
    " finished_at INTEGER)";

// The row id is the transaction id: row 7 is "local-7" both when bought and when redelivered after
// a restart. markFinished() parses this form back.
std::string transactionName(int64_t id) { return "local-" + std::to_string(id); }

}  // namespace

LocalStore& LocalPurchaseService::store() {
  if (!store_.isOpen()) {
    const std::string dir = directory.empty() ? Paths::dataDir() : directory;
    store_.open((std::filesystem::path(dir) / "purchases.sqlite").string(), kSchema, "LocalPurchaseService");
  }
  return store_;
}

void LocalPurchaseService::onDestroy() { closeSheet(); }

// For a listener that is also an Object, listenerObject_ is tested first, so the raw pointer is
// not handed out once that reference is empty. A listener of another kind has no such test and
// must stay alive while it is registered.
StoreListener* LocalPurchaseService::listener() const {
  if (listenerIsObject_ && !listenerObject_) return nullptr;
  return listener_;
}

// The listener is replaced on each call, but products are taken over only when no initialisation
// is running or has succeeded.
void LocalPurchaseService::initialize(StoreListener* listener, std::vector<ProductDefinition> products) {
  listener_ = listener;
  auto* object = dynamic_cast<Object*>(listener);
  listenerIsObject_ = object != nullptr;
  listenerObject_ = object;
  if (initializing_) return;  // the answer on its way goes to the new listener
  if (initialized_) {
    // Already up: the products the game holds stay valid; the new listener hears so.
    delayAction(
        0.0f,
        [this] {
          // Looked up when the action runs, so the listener registered by then is told. this-> is
          // needed because the parameter hides the method's name.
          if (StoreListener* l = this->listener()) l->onInitialized();
        },
        Clock::Realtime);
    return;
  }
  definitions_ = std::move(products);
  initializing_ = true;
  delayAction(initDelay, [this] { finishInitialize(); }, Clock::Realtime);
}

void LocalPurchaseService::finishInitialize() {
  // Cleared before the listener is called, so that a listener may call initialize() again from
  // onInitializeFailed and start a new attempt.
  initializing_ = false;
  if (failInitialization) {
    initialized_ = false;
    if (StoreListener* l = listener()) l->onInitializeFailed(*failInitialization);
    return;
  }
  products_.clear();
  for (const ProductDefinition& d : definitions_) {
    Product p;
    p.definition = d;
    if (p.definition.storeSpecificId.empty()) p.definition.storeSpecificId = d.id;
    // With an empty catalogue each defined product can be bought at the default price. Otherwise a
    // product missing from the catalogue is left out, and one listed as not available is kept but
    // refused by initiatePurchase().
    if (catalogue.empty()) {
      p.availableToPurchase = true;
      p.hasMetadata = true;
      p.metadata.localizedPriceString = defaultPriceString;
      p.metadata.localizedTitle = d.id;
      p.metadata.isoCurrencyCode = "USD";
    } else {
      auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const StoreProduct& s) { return s.id == d.id; });
      if (it == catalogue.end()) continue;  // the store does not know it
      p.availableToPurchase = it->available;
      p.hasMetadata = true;
      p.metadata = {it->localizedPriceString, it->title.empty() ? it->id : it->title, "", it->isoCurrencyCode, it->price};
    }
    products_.push_back(std::move(p));
  }
  // Also reached when the game passed no products at all.
  if (products_.empty()) {
    initialized_ = false;
    if (StoreListener* l = listener()) l->onInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    return;
  }
  // Must be set before the listener is told and pending rows are delivered: product() returns null
  // until then, and deliver() would take each product for unknown.
  initialized_ = true;
  if (StoreListener* l = listener()) l->onInitialized();
  // Paid for but never finished (the app died, or the game left it pending): deliver again.
  for (const Pending& p : pendingRows()) deliver(p.transactionId, p.productId);
}

// The pointer goes into products_, which is not rebuilt once initialisation has succeeded, so it
// stays valid for the life of the service from then on.
const Product* LocalPurchaseService::product(std::string_view id) const {
  if (!initialized_) return nullptr;
  for (const Product& p : products_)
    if (p.definition.id == id) return &p;
  return nullptr;
}

void LocalPurchaseService::initiatePurchase(std::string_view productId) {
  const std::string id(productId);
  if (!initialized_) return failPurchase(id, PurchaseFailureReason::PurchasingUnavailable);
  const Product* p = product(id);
  if (!p || !p->availableToPurchase) return failPurchase(id, PurchaseFailureReason::ProductUnavailable);
  if (isSheetOpen()) return failPurchase(id, PurchaseFailureReason::ExistingPurchasePending);
  // Set before either branch, because openSheet() and answerSheet() both take the product from it.
  sheetProduct_ = id;
  if (scriptedChoice) {
    const PurchaseChoice choice = *scriptedChoice;
    delayAction(answerDelay, [this, choice] { answerSheet(choice); }, Clock::Realtime);
  } else {
    openSheet();
  }
}

void LocalPurchaseService::answerSheet(PurchaseChoice choice) {
  if (!isSheetOpen()) return;
  const std::string id = sheetProduct_;
  sheetProduct_.clear();
  closeSheet();
  if (choice == PurchaseChoice::Cancel) return failPurchase(id, PurchaseFailureReason::UserCancelled);
  if (choice == PurchaseChoice::Decline) return failPurchase(id, PurchaseFailureReason::PaymentDeclined);
  // Paid: on disk before anyone is told, so a crash from here on cannot lose it.
  LocalStore& db = store();
  {
    // The inner block ends the statement's life before deliver() runs the listener's code.
    auto insert = db.prepare("INSERT INTO purchases (product_id, state, purchased_at) VALUES (?1, 'pending', ?2)");
    insert.bind(1, id).bind(2, LocalStore::nowSeconds());
    if (!insert.run()) {
      Log::error("LocalPurchaseService: cannot record the purchase of ", id);
      return failPurchase(id, PurchaseFailureReason::Unknown);
    }
  }
  deliver(transactionName(db.lastInsertId()), id);
}

// Used for new purchases and for redelivery, so a listener can see the same transaction id more
// than once and should grant it once.
void LocalPurchaseService::deliver(const std::string& transactionId, const std::string& productId) {
  const Product* known = product(productId);
  if (!known) {
    Log::warning("LocalPurchaseService: pending purchase ", transactionId, " of unknown product ", productId,
                 " kept for a later initialisation");
    return;
  }
  // The transaction id goes on a copy, so the entry in products_ stays free of purchase data.
  Product p = *known;
  p.transactionId = transactionId;
  StoreListener* l = listener();
  if (!l) return;  // stays pending for the next listener
  if (l->processPurchase(p) == PurchaseProcessingResult::Complete) markFinished(transactionId);
}

// Finishes every pending row of the product: with two unfinished purchases of the same id, one
// call settles both.
void LocalPurchaseService::confirmPendingPurchase(std::string_view productId) {
  for (const Pending& p : pendingRows())
    if (p.productId == productId) markFinished(p.transactionId);
}

void LocalPurchaseService::markFinished(const std::string& transactionId) {
  const std::string prefix = "local-";
  // rfind with position 0 tests for the prefix at the start. "local-12" gives 12; an id with
  // another prefix or without a number is ignored.
  if (transactionId.rfind(prefix, 0) != 0) return;
  int64_t id = 0;
  try {
    id = std::stoll(transactionId.substr(prefix.size()));
  } catch (...) {
    return;
  }
  auto update = store().prepare("UPDATE purchases SET state = 'finished', finished_at = ?2 WHERE id = ?1");
  update.bind(1, id).bind(2, LocalStore::nowSeconds());
  if (!update.run()) Log::error("LocalPurchaseService: cannot finish purchase ", transactionId);
}

// Returns a finished list, not an open query, so callers can mark rows as finished while looping.
// Ordering by id delivers the oldest purchase first.
std::vector<LocalPurchaseService::Pending> LocalPurchaseService::pendingRows() {
  std::vector<Pending> out;
  auto select = store().prepare("SELECT id, product_id FROM purchases WHERE state = 'pending' ORDER BY id");
  while (select.step()) out.push_back({transactionName(select.integer(0)), select.text(1)});
  return out;
}

std::vector<std::string> LocalPurchaseService::pendingPurchases() {
  std::vector<std::string> out;
  for (const Pending& p : pendingRows()) out.push_back(p.productId);
  return out;
}

void LocalPurchaseService::failPurchase(const std::string& productId, PurchaseFailureReason reason) {
  // Answered on a later frame, as a store would.
  delayAction(
      0.0f,
      [this, productId, reason] {
        // The product is looked up when the action runs and can be null, for an unknown id or
        // before initialisation, so listeners have to allow for that.
        if (StoreListener* l = listener()) l->onPurchaseFailed(product(productId), reason);
      },
      Clock::Realtime);
}

// The result is this service itself, so the caller must not delete it; null means the platform
// offers no such extensions.
AppleStoreExtensions* LocalPurchaseService::appleExtensions() {
  const std::string platform = platformName();
  const bool apple = actAsApplePlatform || platform == "iOS" || platform == "Mac OS X" || platform == "macOS";
  return apple ? this : nullptr;
}

void LocalPurchaseService::restoreTransactions(std::function<void(bool success)> done) {
  delayAction(
      initDelay,
      [this, done = std::move(done)] {
        // Judged after the delay, so an initialisation that completes in the meantime counts. done
        // is called after the deliveries.
        const bool ok = initialized_ && !failRestore;
        // Consumables are gone once finished; what restore can bring back is the unfinished.
        if (ok)
          for (const Pending& p : pendingRows()) deliver(p.transactionId, p.productId);
        if (done) done(ok);
      },
      Clock::Realtime);
}

void LocalPurchaseService::openSheet() {
  closeSheet();
  if (const Product* p = product(sheetProduct_)) sheet_ = PurchaseSheet::open(*this, *p);
}

// Removes the drawn sheet alone and leaves sheetProduct_ set, which lets openSheet() call it first
// and still find its product.
void LocalPurchaseService::closeSheet() {
  if (GameObject* s = sheet_.get()) GameObject::destroy(s);
  sheet_.reset();
}

}  // namespace tw
