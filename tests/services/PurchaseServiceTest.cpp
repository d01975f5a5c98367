/*
 * Runs the local purchase service through initialisation, buying, refusal, redelivery and restore,
 * with a listener that logs each call as a string. Answers arrive during engine frames, so tests
 * call the store, step the engine and then compare the log. Replacing the engine while keeping the
 * temporary directory stands for a new launch: objects are gone, but unfinished purchases remain
 * on disk. A purchase leaves the pending list when the listener answers Complete or when it is
 * confirmed later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalPurchaseService.h"
#include "platform/TempDir.h"

using namespace tw;

namespace {

// A listener that writes down what the store tells it.
struct Listener : StoreListener {
  std::vector<std::string> calls;
  // Set to Pending by tests that need a purchase to stay unfinished after it was delivered.
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  void onInitialized() override { calls.push_back("initialized"); }
  void onInitializeFailed(InitializationFailureReason r) override {
    calls.push_back("init failed " + std::string(toString(r)));
  }
  PurchaseProcessingResult processPurchase(const Product& p) override {
    // A missing transaction id changes the text, so each plain "process candy_500" expected below
    // also proves that an id was given.
    calls.push_back("process " + p.definition.id + (p.transactionId.empty() ? " (no transaction)" : ""));
    return answer;
  }
  void onPurchaseFailed(const Product* p, PurchaseFailureReason r) override {
    // The product is null when the store cannot name one, for instance before initialisation or
    // for an unknown id.
    calls.push_back("failed " + (p ? p->definition.id : std::string("(none)")) + " " + std::string(toString(r)));
  }
};

// The listener as a component, to show that a destroyed one is never called.
struct ListenerComponent : Component, Listener {};

// The ids that the tests ask the store for; whether each can be bought depends on the catalogue a
// test sets.
const std::vector<ProductDefinition> kPacks = {{"candy_500", ProductType::Consumable, ""},
                                               {"candy_1200", ProductType::Consumable, ""}};

class PurchaseFixture : public ::testing::Test {
 protected:
  // Creates the store on the current engine and scripts Buy, so a sheet answers itself; tests
  // about waiting or refusal change scriptedChoice afterwards. Each store uses the same directory,
  // which is what carries purchases across launches.
  LocalPurchaseService& makeStore() {
    auto& s = GameObject::create("Store")->addComponent<LocalPurchaseService>();
    s.directory = dir.path().string();
    s.scriptedChoice = PurchaseChoice::Buy;
    return s;
  }
  // Ten frames of 0.1 s make one second. The engine is fetched through instance() on each frame,
  // so stepping follows whichever engine a test has put in place.
  void step(int frames = 10) {
    for (int i = 0; i < frames; ++i) Engine::instance().frame(0.1f);
  }

  TempDir dir;
  // Held by pointer so that a test can replace it in mid-run to play a restart, while dir and
  // listener live on.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Listener listener;
};

TEST_F(PurchaseFixture, InitialisationAnswersLaterWithThePrices) {
  LocalPurchaseService& store = makeStore();
  store.catalogue = {{"candy_500", "500 candies", "€0.99", 0.99, "EUR", true},
                     {"candy_1200", "1200 candies", "€1.99", 1.99, "EUR", false}};
  store.initialize(&listener, kPacks);
  // Nothing may happen inside the initialize call itself: no product, no callback. A caller can
  // therefore finish its own setup before the answer comes.
  EXPECT_FALSE(store.isInitialized());
  EXPECT_EQ(store.product("candy_500"), nullptr);
  EXPECT_TRUE(listener.calls.empty());
  step();
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"initialized"}));
  ASSERT_NE(store.product("candy_500"), nullptr);
  EXPECT_EQ(store.product("candy_500")->metadata.localizedPriceString, "€0.99");
  EXPECT_TRUE(store.product("candy_500")->availableToPurchase);
  // Known but not for sale: the product is listed with its flag false, unlike candy_9000, which
  // gives null.
  EXPECT_FALSE(store.product("candy_1200")->availableToPurchase);
  EXPECT_EQ(store.product("candy_9000"), nullptr);
  EXPECT_EQ(PurchaseService::instance(), &store);

  // A second initialize must answer its new listener yet keep the Product objects where they are,
  // since callers may still hold pointers to them.
  const Product* held = store.product("candy_500");
  Listener later;
  store.initialize(&later, kPacks);
  step();
  EXPECT_EQ(later.calls, (std::vector<std::string>{"initialized"}));
  EXPECT_EQ(store.product("candy_500"), held);
}

TEST_F(PurchaseFixture, InitialisationFailures) {
  struct Case {
    std::optional<InitializationFailureReason> configured;
    std::vector<StoreProduct> catalogue;
    std::string expected;
  };
  // The second case has a catalogue, but none of its ids is among the requested packs, so it
  // counts as no products at all.
  const std::vector<Case> cases = {
      {InitializationFailureReason::PurchasingUnavailable, {}, "init failed PurchasingUnavailable"},
      {std::nullopt, {{"other_product", "", "$1", 1.0, "USD", true}}, "init failed NoProductsAvailable"},
  };
  for (const Case& c : cases) {
    // A fresh engine per case, so that a failed store does not stay registered for the next one.
    engine = std::make_unique<Engine>();
    listener.calls.clear();
    LocalPurchaseService& store = makeStore();
    store.failInitialization = c.configured;
    store.catalogue = c.catalogue;
    store.initialize(&listener, kPacks);
    step();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{c.expected}));
    EXPECT_FALSE(store.isInitialized());
  }
}

TEST_F(PurchaseFixture, BuyingProcessesAndFinishes) {
  LocalPurchaseService& store = makeStore();
  store.initialize(&listener, kPacks);
  step();
  store.initiatePurchase("candy_500");
  // Even a scripted answer waits for a frame, so the sheet is open right after the call.
  EXPECT_TRUE(store.isSheetOpen());
  step();
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"initialized", "process candy_500"}));
  // The listener answered Complete, which finishes the purchase without a separate confirmation.
  EXPECT_TRUE(store.pendingPurchases().empty());
  EXPECT_FALSE(store.isSheetOpen());
}

TEST_F(PurchaseFixture, RefusedPurchasesNameTheirProduct) {
  struct Case {
    const char* what;
    bool initialise;
    std::optional<PurchaseChoice> choice;
    std::string product;
    std::string expected;
  };
  // The expected text shows which refusals can name a product: candy_1200 is in the catalogue but
  // not for sale, so it is named, while candy_9000 is unknown and an uninitialised store knows no
  // products, so both give (none).
  const std::vector<Case> cases = {
      {"not initialised", false, PurchaseChoice::Buy, "candy_500", "failed (none) PurchasingUnavailable"},
      {"unavailable", true, PurchaseChoice::Buy, "candy_1200", "failed candy_1200 ProductUnavailable"},
      {"unknown", true, PurchaseChoice::Buy, "candy_9000", "failed (none) ProductUnavailable"},
      {"cancelled", true, PurchaseChoice::Cancel, "candy_500", "failed candy_500 UserCancelled"},
      {"declined", true, PurchaseChoice::Decline, "candy_500", "failed candy_500 PaymentDeclined"},
  };
  for (const Case& c : cases) {
    engine = std::make_unique<Engine>();
    listener.calls.clear();
    LocalPurchaseService& store = makeStore();
    store.catalogue = {{"candy_500", "", "$0.99", 0.99, "USD", true}, {"candy_1200", "", "$1.99", 1.99, "USD", false}};
    store.scriptedChoice = c.choice;
    // The uninitialised state is reached by making initialisation fail, not by leaving out the
    // call.
    if (!c.initialise) store.failInitialization = InitializationFailureReason::PurchasingUnavailable;
    store.initialize(&listener, kPacks);
    step();
    // Drops the initialisation message, so that the comparison covers the purchase alone.
    listener.calls.clear();
    store.initiatePurchase(c.product);
    step(5);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{c.expected})) << c.what;
    // A refusal must not leave an entry behind, or the product would be delivered at the next
    // launch without having been bought.
    EXPECT_TRUE(store.pendingPurchases().empty()) << c.what;
  }
}

TEST_F(PurchaseFixture, OnePurchaseAtATime) {
  LocalPurchaseService& store = makeStore();
  store.scriptedChoice.reset();  // the sheet waits for the player
  store.initialize(&listener, kPacks);
  step();
  store.initiatePurchase("candy_500");
  // The second request is refused rather than queued, and the open sheet keeps its product.
  store.initiatePurchase("candy_1200");
  step(2);
  EXPECT_EQ(listener.calls.back(), "failed candy_1200 ExistingPurchasePending");
  EXPECT_EQ(store.sheetProductId(), "candy_500");
  store.answerSheet(PurchaseChoice::Buy);
  // No step comes between: answering the sheet calls the listener before answerSheet returns.
  EXPECT_EQ(listener.calls.back(), "process candy_500");
}

// The game credits and finishes at once; a purchase whose processing never finished (pending,
// or the app died in between) comes back at the next initialisation, and only until finished.
TEST_F(PurchaseFixture, UnfinishedPurchaseIsDeliveredAgainAtNextInitialisation) {
  {
    LocalPurchaseService& store = makeStore();
    listener.answer = PurchaseProcessingResult::Pending;
    store.initialize(&listener, kPacks);
    step();
    store.initiatePurchase("candy_1200");
    step();
    // The listener was called but answered Pending, so the purchase stays recorded for the next
    // launch.
    EXPECT_EQ(store.pendingPurchases(), (std::vector<std::string>{"candy_1200"}));
  }
  // Next launch.
  engine = std::make_unique<Engine>();
  listener.calls.clear();
  listener.answer = PurchaseProcessingResult::Complete;
  LocalPurchaseService& again = makeStore();
  again.initialize(&listener, kPacks);
  step();
  // Redelivery comes after the initialized call, so the listener can count on a ready store when
  // it credits the product.
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"initialized", "process candy_1200"}));
  EXPECT_TRUE(again.pendingPurchases().empty());

  // A third launch shows that the Complete answer was itself saved: the purchase is not delivered
  // twice.
  engine = std::make_unique<Engine>();
  listener.calls.clear();
  LocalPurchaseService& third = makeStore();
  third.initialize(&listener, kPacks);
  step();
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"initialized"}));
}

TEST_F(PurchaseFixture, ConfirmPendingPurchaseFinishesIt) {
  LocalPurchaseService& store = makeStore();
  listener.answer = PurchaseProcessingResult::Pending;
  store.initialize(&listener, kPacks);
  step();
  store.initiatePurchase("candy_500");
  step();
  ASSERT_EQ(store.pendingPurchases().size(), 1u);
  // Takes the product id and removes the entry at once, with no frame needed.
  store.confirmPendingPurchase("candy_500");
  EXPECT_TRUE(store.pendingPurchases().empty());
}

TEST_F(PurchaseFixture, DestroyedListenerIsNotCalledAndThePurchaseWaits) {
  LocalPurchaseService& store = makeStore();
  GameObject* shop = GameObject::create("Shop");
  ListenerComponent& screen = shop->addComponent<ListenerComponent>();
  store.initialize(&screen, kPacks);
  step();
  store.initiatePurchase("candy_500");
  // Destroyed while the purchase is under way, before a frame has delivered it.
  GameObject::destroy(shop);
  step();
  // The purchase goes through with nobody to credit it, so it is kept as pending instead of being
  // lost.
  EXPECT_EQ(store.pendingPurchases(), (std::vector<std::string>{"candy_500"}));
}

TEST_F(PurchaseFixture, RestoreIsOfferedOnApplePlatformsOnly) {
  LocalPurchaseService& store = makeStore();
  store.initialize(&listener, kPacks);
  step();
  const std::string platform = PurchaseService::platformName();
  // On a real Apple platform the extensions exist without the override, so the null check holds
  // only elsewhere.
  if (platform != "iOS" && platform != "Mac OS X") {
    EXPECT_EQ(store.appleExtensions(), nullptr);
  }
  store.actAsApplePlatform = true;
  ASSERT_NE(store.appleExtensions(), nullptr);
  std::vector<bool> answers;
  store.appleExtensions()->restoreTransactions([&](bool ok) { answers.push_back(ok); });
  step();
  // Switched on after the first restore was answered, so one store shows both results: true, then
  // false.
  store.failRestore = true;
  store.appleExtensions()->restoreTransactions([&](bool ok) { answers.push_back(ok); });
  step();
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

}  // namespace
