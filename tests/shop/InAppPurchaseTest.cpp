// The purchase controller on the persistent object, against the local store with a scripted
// player: crediting, redelivery after a crash, the initialisation retry and restore.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/LocalPurchaseService.h"
#include "src/game/GameManager.h"
#include "src/shop/CartItemController.h"
#include "src/shop/InAppPurchaseController.h"
#include "src/shop/ShopSetup.h"
#include "support/HeadlessHarness.h"

using namespace tarnwick;

namespace {

// A shop screen stand-in that writes down what it is told.
struct RecordingListener : tw::Component, InAppPurchaseController::IAP_LISTNER {
  // One list for all callbacks, so tests can check their order as well as their content.
  std::vector<std::string> calls;
  void onPurchaseProductStarted(const tw::Product& p) override { calls.push_back("started " + p.definition.id); }
  void onPurchaseProductComplete(const InAppPurchaseController::PurchaseEventArgs& a) override {
    calls.push_back("complete " + a.purchasedProduct.definition.id);
  }
  // The product is null when the store does not know the id, so it is tested before its id is read
  // and recorded as "(none)".
  void onPurchaseProductFailed(const tw::Product* p) override {
    calls.push_back("failed " + (p ? p->definition.id : std::string("(none)")));
  }
  void onInitialzeIAPStarted() override { calls.push_back("init started"); }
  void onInitializedIAP() override { calls.push_back("initialized"); }
};

// The packs are what the shop sells and credits, while localStore is what the store knows. The
// store side stays at the same three products whatever is passed, so a test can list an id the
// store lacks, such as candy_9999. Repeated ids are kept as given, which the duplicate test relies
// on.
ShopConfig packs(std::vector<std::pair<std::string, int>> list) {
  ShopConfig config;
  for (auto& [sku, candies] : list) config.packs.push_back({sku, candies, "", "Buy", {}});
  config.localStore = {{"candy_500", "Handful", "$0.99", 0.99, "USD"},
                       {"candy_1200", "Bag", "$1.99", 1.99, "USD"},
                       {"candy_3000", "Jar", "$4.99", 4.99, "USD"}};
  return config;
}

class PurchaseFixture : public ::testing::Test {
 protected:
  // The persistent object as start-up builds it, with the store in the test's data directory.
  void launch(const ShopConfig& config, bool withListener = true) {
    tw::GameObject* host = tw::GameObject::create("GameManager");
    gm = &host->addComponent<GameManager>();
    installShop(*host, *gm, config, /*headless=*/true);
    store = host->getComponent<tw::LocalPurchaseService>();
    // Keeps the purchases in the test's own data directory, where forgetFinishing() opens the same
    // database.
    store->directory = h.dataDir().string();
    controller = gm->mInAppPurchaseController.get();
    if (withListener) {
      // The listener sits on an object of its own, so a test can destroy the shop screen while the
      // controller lives on. It is attached before time is stepped, early enough to hear "init
      // started".
      listener = &tw::GameObject::create("cart_canvas")->addComponent<RecordingListener>();
      controller->purchaseListner = listener;
    }
  }
  // Sets every finished purchase back to pending, as if the app had died before the store heard.
  void forgetFinishing() {
    // Edits the store's database directly, so it belongs between h.relaunch() and launch(), before
    // initialisation looks for pending purchases. A failed ASSERT here leaves this helper but does
    // not stop the calling test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(h.dataPath("purchases.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE purchases SET state = 'pending'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  // Reads the saved value, which outlives h.relaunch(), so a credit from an earlier launch is
  // included.
  int balance() { return h.store().getInt("candy_count"); }

  HeadlessHarness h;
  // These point into the current launch. After h.relaunch() they are stale until launch() sets
  // them again.
  GameManager* gm = nullptr;
  tw::LocalPurchaseService* store = nullptr;
  InAppPurchaseController* controller = nullptr;
  RecordingListener* listener = nullptr;
};

TEST_F(PurchaseFixture, BuyingAPackCreditsItOnceAndFinishesItWithTheStore) {
  // Starting from 20 tells adding from overwriting: the balance must become 520, not 500.
  h.store().setInt("candy_count", 20);
  launch(packs({{"candy_500", 500}, {"candy_1200", 1200}}));
  h.advance(1.0f);
  ASSERT_TRUE(controller->IsInitialized());
  EXPECT_TRUE(h.log().contains("OnInitialized: PASS"));
  EXPECT_TRUE(h.log().contains("Price $0.99"));
  EXPECT_EQ(gm->mCartItemController->IAPItemArray[1].priceIAPLocalizedString, "$1.99");

  controller->buyCandyWithSku("candy_500");
  EXPECT_TRUE(controller->isPurchaseInProgress());
  h.advance(1.0f);
  EXPECT_EQ(balance(), 520);
  EXPECT_FALSE(controller->isPurchaseInProgress());
  EXPECT_EQ(listener->calls,
            (std::vector<std::string>{"init started", "initialized", "started candy_500", "complete candy_500"}));
  EXPECT_TRUE(h.log().contains("Purchasing product asychronously: 'candy_500'"));
  EXPECT_TRUE(h.log().contains("ProcessPurchase: PASS. Product: 'candy_500'"));
  EXPECT_TRUE(h.log().contains(" purchased candy_500"));
  EXPECT_TRUE(store->pendingPurchases().empty());
}

TEST_F(PurchaseFixture, APurchaseCompletedWhileTheShopSceneIsGoneStillCredits) {
  launch(packs({{"candy_500", 500}}));
  h.advance(1.0f);
  controller->buyCandyWithSku("candy_500");
  // From here the controller's listener is gone. The credit must not depend on it, and the test
  // must not use the pointer again.
  tw::GameObject::destroy(&listener->gameObject());  // the menu scene went away mid-purchase
  h.advance(1.0f);
  EXPECT_EQ(balance(), 500);
  EXPECT_TRUE(store->pendingPurchases().empty());
}

TEST_F(PurchaseFixture, ACrashBetweenCreditAndCompletionCreditsOnceAfterRestart) {
  launch(packs({{"candy_500", 500}}));
  h.advance(1.0f);
  controller->buyCandyWithSku("candy_500");
  h.advance(1.0f);
  ASSERT_EQ(balance(), 500);

  h.relaunch();
  forgetFinishing();  // the store never heard "complete"
  launch(packs({{"candy_500", 500}}));
  h.advance(1.0f);  // initialisation redelivers the purchase
  // 500 and not 1000: the record of the first credit survived the restart, so the redelivered
  // purchase is recognised. It is still finished with the store, or it would come back at later
  // launches.
  EXPECT_EQ(balance(), 500);
  EXPECT_TRUE(h.log().containsSubstring("was credited before; finishing it"));
  EXPECT_TRUE(store->pendingPurchases().empty());
}

TEST_F(PurchaseFixture, APurchaseNothingCouldCreditStaysPendingAndIsCreditedOnceLater) {
  // Paid, but this launch's shop list does not sell it (an older list, a bad table).
  launch(packs({{"candy_1200", 1200}}));
  h.advance(1.0f);
  tw::Product stray;
  stray.definition.id = "candy_500";
  stray.transactionId = "local-77";
  // Pending leaves the paid purchase with the store. Complete would end its delivery with nothing
  // credited.
  EXPECT_EQ(controller->processPurchase(stray), tw::PurchaseProcessingResult::Pending);
  EXPECT_EQ(balance(), 0);
  EXPECT_TRUE(h.log().containsSubstring("kept pending for a later delivery, no pack of the shop is sold under this id"));

  // A launch whose list is missing altogether credits nothing either; the next one credits once.
  h.relaunch();
  tw::GameObject* host = tw::GameObject::create("GameManager");
  host->addComponent<GameManager>();
  // Added without installShop(), so this controller has no shop list to look the product up in.
  auto& bare = host->addComponent<InAppPurchaseController>();
  stray.transactionId = "local-78";
  EXPECT_EQ(bare.processPurchase(stray), tw::PurchaseProcessingResult::Pending);
  EXPECT_EQ(balance(), 0);
  h.relaunch();
  launch(packs({{"candy_500", 500}}));
  h.advance(1.0f);
  EXPECT_EQ(controller->processPurchase(stray), tw::PurchaseProcessingResult::Complete);
  // The same transaction again: it is answered Complete so that the store stops delivering it, but
  // the balance stays at 500.
  EXPECT_EQ(controller->processPurchase(stray), tw::PurchaseProcessingResult::Complete);  // delivered twice
  EXPECT_EQ(balance(), 500);
}

TEST_F(PurchaseFixture, ADuplicateProductInTheListCreditsOnceAndSaysSo) {
  launch(packs({{"candy_500", 500}, {"candy_500", 500}, {"candy_1200", 1200}}));
  h.advance(1.0f);
  EXPECT_TRUE(h.log().containsSubstring("Shop list names product 'candy_500' more than once"));
  controller->buyCandyWithSku("candy_500");
  h.advance(1.0f);
  // Two matching entries of 500 must not add up to 1000.
  EXPECT_EQ(balance(), 500);
  EXPECT_TRUE(h.log().contains("Shop list names product 'candy_500' 2 times; credited once"));
}

TEST_F(PurchaseFixture, BuyingBeforeInitialisationOnlyLogs) {
  launch(packs({{"candy_500", 500}}));
  h.step();
  // Drops what initialisation reported, so that the empty check below speaks for the buy request
  // alone.
  listener->calls.clear();
  controller->buyCandyWithSku("candy_500");
  EXPECT_TRUE(h.log().contains("Buy candy clicked"));
  EXPECT_TRUE(listener->calls.empty());
  EXPECT_FALSE(store->isSheetOpen());
}

TEST_F(PurchaseFixture, ASecondBuyWhileOneIsInProgressIsIgnored) {
  launch(packs({{"candy_500", 500}, {"candy_1200", 1200}}));
  h.advance(1.0f);
  controller->buyCandyWithSku("candy_500");
  // No time passes between the two requests, so the first purchase is certainly still open.
  controller->buyCandyWithSku("candy_1200");
  h.advance(1.0f);
  EXPECT_EQ(balance(), 500);
  EXPECT_TRUE(h.log().contains("Purchase of 'candy_500' in progress; buy request ignored"));
}

TEST_F(PurchaseFixture, FailuresReachTheListenerAndNameTheProductOrNone) {
  ShopConfig config = packs({{"candy_500", 500}, {"candy_3000", 3000}, {"candy_9999", 9999}});
  config.localStore[2].id = "candy_3000";
  launch(config);
  // Index 2 is candy_3000 in the order packs() lists the store's products. It is changed before
  // time is stepped, so initialisation already sees it as unavailable.
  store->catalogue[2].available = false;  // known to the store, not for sale
  h.advance(1.0f);

  store->scriptedChoice = tw::PurchaseChoice::Cancel;
  controller->buyCandyWithSku("candy_500");
  h.advance(1.0f);
  EXPECT_TRUE(h.log().contains("OnPurchaseFailed: FAIL. Product: 'candy_500', PurchaseFailureReason: UserCancelled"));
  EXPECT_FALSE(controller->isPurchaseInProgress());

  controller->buyCandyWithSku("candy_3000");  // unavailable
  // The store has no product to hand over for this id, so the listener gets null, unlike the
  // unavailable candy_3000, which is still named.
  controller->buyCandyWithSku("candy_9999");  // unknown to the store
  EXPECT_TRUE(h.log().contains(
      "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"));
  controller->onPurchaseFailed(nullptr, tw::PurchaseFailureReason::Unknown);
  EXPECT_TRUE(h.log().contains("OnPurchaseFailed: FAIL. Product: 'none', PurchaseFailureReason: Unknown"));
  // The last four calls leave out the initialisation and the start of candy_500. As they are
  // consecutive, they also show that the two refused products never reported a start.
  const std::vector<std::string> tail(listener->calls.end() - 4, listener->calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"failed candy_500", "failed candy_3000", "failed (none)", "failed (none)"}));
  EXPECT_EQ(balance(), 0);
}

// Failures within the first minute (unscaled, so a paused game counts too) try again after a
// short pause; later ones give up.
TEST_F(PurchaseFixture, InitialisationRetriesForAMinuteOfRealTime) {
  launch(packs({{"candy_500", 500}}));
  store->failInitialization = tw::InitializationFailureReason::PurchasingUnavailable;
  // With scaled time standing still, a retry timer that used it would never fire.
  tw::Time::setTimeScale(0.0f);  // the game stands paused throughout
  h.advance(10.0f);
  const int retriesBy10s = h.log().count("Retry in app purchase initialization");
  EXPECT_GE(retriesBy10s, 2);
  EXPECT_LE(retriesBy10s, 4);  // a few seconds apart, not every frame
  EXPECT_TRUE(h.log().contains("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
  h.advance(60.0f);
  const int retries = h.log().count("Retry in app purchase initialization");
  // Clearing the log after 70 s, past the minute of retries, means that a failure line in the next
  // 30 s could come only from an attempt made after giving up.
  h.log().clear();
  h.advance(30.0f);
  EXPECT_EQ(h.log().count("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"), 0);
  EXPECT_GT(retries, retriesBy10s);
  EXPECT_FALSE(controller->IsInitialized());
  EXPECT_TRUE(controller->initializationGaveUp());
  // The time scale is global, so it has to be put back for the tests that follow.
  tw::Time::setTimeScale(1.0f);
}

TEST_F(PurchaseFixture, ARetryThatSucceedsOpensTheStore) {
  launch(packs({{"candy_500", 500}}));
  store->failInitialization = tw::InitializationFailureReason::PurchasingUnavailable;
  h.advance(1.0f);
  // Clears the scripted failure, so the next attempt succeeds; the 5 s below leave room for the
  // pause before it.
  store->failInitialization.reset();
  h.advance(5.0f);
  EXPECT_TRUE(controller->IsInitialized());
  EXPECT_EQ(listener->calls.back(), "initialized");
}

TEST_F(PurchaseFixture, RestoreOffApplePlatformsOnlyNamesThePlatform) {
  launch(packs({{"candy_500", 500}}));
  controller->RestorePurchases();
  EXPECT_TRUE(h.log().contains("RestorePurchases FAIL. Not initialized."));
  h.advance(1.0f);
  // Removes the "Not initialized" line and the start-up messages, so that exactly one line can be
  // demanded below.
  h.log().clear();
  controller->RestorePurchases();
  h.advance(1.0f);
  ASSERT_EQ(h.log().texts().size(), 1u);
  EXPECT_EQ(h.log().texts()[0],
            "RestorePurchases FAIL. Not supported on this platform. Current = " + tw::PurchaseService::platformName());
}

TEST_F(PurchaseFixture, RestoreOnApplePlatformsShowsItsAlert) {
  struct Case {
    bool fail;
    const char* line;
    const char* alert;
  };
  for (const Case& c : {Case{false, "RestorePurchases continuing: True", "Alert: Success: Restore purchase succeed"},
                        Case{true, "RestorePurchases continuing: False", "Alert: failed: Restore purchase failed"}}) {
    launch(packs({{"candy_500", 500}}));
    // Takes the Apple branch on whatever platform the test runs.
    store->actAsApplePlatform = true;
    store->failRestore = c.fail;
    h.advance(1.0f);
    controller->RestorePurchases();
    EXPECT_TRUE(h.log().contains("RestorePurchases started ..."));
    h.advance(1.0f);
    EXPECT_TRUE(h.log().contains(std::string(c.line) + ". If no further messages, no purchases available to restore."));
    EXPECT_TRUE(h.log().contains(c.alert));
    // Removes this round's GameManager and shop, so the next launch() does not build a second set
    // beside them.
    tw::GameObject::destroy(&gm->gameObject());
    h.step();
  }
}

}  // namespace
