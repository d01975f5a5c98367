// The candy shop screen in the real main menu scene, headless: the store's scripted player
// buys, the advert's scripted viewer watches to the end. Taps go through the rows' buttons.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalPurchaseService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/game/GameManager.h"
#include "src/scenes/CartCanvas.h"
#include "src/scenes/MainMenuScene.h"
#include "src/shop/CartController.h"
#include "src/shop/CartItemController.h"
#include "src/shop/IAPItemConfig.h"
#include "src/shop/InAppPurchaseController.h"
#include "src/shop/RewardedVideoManager.h"
#include "src/ui/Theme.h"
#include "src/ui/MainMenuButtonController.h"
#include "support/HeadlessHarness.h"

using namespace tarnwick;

namespace {

class CartFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    h.store().setInt("number_times_opened", 1);  // no rate prompt over the menu
    h.loadScene(0);
    h.step();
  }
  CartController& cart() { return *liveMainMenu()->mCartController; }
  CartItemController& items() { return *GameManager::instance->mCartItemController; }
  static IAPItemConfig* row(int index) {
    tw::GameObject* go = tw::GameObject::find("cart_row_" + std::to_string(index));
    return go ? go->getComponent<IAPItemConfig>() : nullptr;
  }
  static tw::Button& button(const std::string& name) { return *tw::GameObject::find(name)->getComponent<tw::Button>(); }
  // Opens the shop from the menu's own button.
  void openShop() {
    liveMainMenu()->showCartCanvas();
    h.advance(0.5f);  // the popup's appear animation
  }
  // Taps the gate's right answer.
  void passGate() {
    ASSERT_TRUE(cart().isParentalGateOpen());
    for (int i = 0; i < 3; ++i) {
      tw::Button& answer = button(cart_canvas::kGateAnswerButton + std::to_string(i));
      if (tw::Text* label = theme::buttonLabel(answer); label && label->text == std::to_string(cart().parentalGateAnswer()))
        return answer.click();
    }
    FAIL() << "no answer button shows the right answer";
  }
  std::string total() { return cart().totalCandyCountText->text; }

  HeadlessHarness h{HeadlessHarness::Options{1.0f / 60.0f, 1, true}};
};

TEST_F(CartFixture, TheShopWaitsForTheStoreThenListsTheAdvertFirstAndEveryPackWithItsPrice) {
  liveMainMenu()->showCartCanvas();
  EXPECT_TRUE(cart().emptyText->gameObject().activeSelf());  // the store has not answered yet
  EXPECT_FALSE(cart().IAPLIst->activeSelf());
  h.advance(1.0f);
  EXPECT_FALSE(cart().emptyText->gameObject().activeSelf());
  EXPECT_TRUE(cart().IAPLIst->activeSelf());
  EXPECT_TRUE(h.log().contains("Initialized with price available "));

  ASSERT_NE(row(0), nullptr);
  EXPECT_EQ(row(0)->candyCountText->text, "100");
  const char* prices[] = {"$0.99", "$1.99", "$4.99", "$9.99"};
  const char* candies[] = {"500", "1200", "3000", "8000"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(row(i + 1), nullptr);
    EXPECT_EQ(row(i + 1)->piceText->text, prices[i]);
    EXPECT_EQ(row(i + 1)->candyCountText->text, candies[i]);
  }
  EXPECT_EQ(row(5), nullptr);
}

TEST_F(CartFixture, AStoreReadyBeforeTheShopSceneStartedStillShowsThePricedList) {
  h.advance(1.0f);  // the store answers while the first menu is up
  h.loadScene(1);
  h.step();
  h.loadScene(0);  // a new menu and a new shop screen; the store stays initialised
  h.step();
  openShop();
  EXPECT_TRUE(cart().IAPLIst->activeSelf());
  EXPECT_EQ(row(1)->piceText->text, "$0.99");
}

TEST_F(CartFixture, BuyingA500PackAt20ShowsA520TotalAndHidesTheIndicator) {
  h.store().setInt("candy_count", 20);
  h.advance(1.0f);
  openShop();
  EXPECT_EQ(total(), "20");
  row(1)->IAPButton->click();
  passGate();
  EXPECT_TRUE(cart().isWaiting());
  // Rows take no taps while the purchase runs.
  EXPECT_FALSE(row(2)->IAPButton->interactable);
  row(2)->IAPButton->click();
  EXPECT_FALSE(cart().isParentalGateOpen());
  h.advance(1.0f);
  EXPECT_EQ(h.store().getInt("candy_count"), 520);
  EXPECT_EQ(total(), "520");
  EXPECT_FALSE(cart().isWaiting());
  EXPECT_TRUE(row(2)->IAPButton->interactable);
  auto* store = dynamic_cast<tw::LocalPurchaseService*>(tw::PurchaseService::instance());
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->pendingPurchases().empty());
}

TEST_F(CartFixture, AWrongGateAnswerOrBackBuysNothing) {
  h.advance(1.0f);
  openShop();
  row(1)->IAPButton->click();
  for (int i = 0; i < 3; ++i) {
    tw::Button& answer = button(cart_canvas::kGateAnswerButton + std::to_string(i));
    if (theme::buttonLabel(answer)->text != std::to_string(cart().parentalGateAnswer())) {
      answer.click();
      break;
    }
  }
  EXPECT_FALSE(cart().isParentalGateOpen());
  EXPECT_TRUE(h.log().contains("Parental gate not passed"));

  row(1)->IAPButton->click();
  liveMainMenu()->onBackPressed();  // back closes the gate, then the shop
  EXPECT_FALSE(cart().isParentalGateOpen());
  EXPECT_TRUE(cart().isShowing());
  liveMainMenu()->onBackPressed();
  EXPECT_FALSE(cart().isShowing());
  h.advance(1.0f);
  EXPECT_EQ(h.store().getInt("candy_count"), 0);
  EXPECT_FALSE(h.log().contains("Buy candy clicked"));
}

TEST_F(CartFixture, WithTheGateSwitchedOffATapBuysAtOnce) {
  items().parentalGate = false;
  h.advance(1.0f);
  openShop();
  row(2)->IAPButton->click();
  EXPECT_FALSE(cart().isParentalGateOpen());
  h.advance(1.0f);
  EXPECT_EQ(h.store().getInt("candy_count"), 1200);
}

TEST_F(CartFixture, TheAdvertRowIsGreyedUntilAVideoLoadsThenPaysItsBonusOnce) {
  openShop();
  h.advance(1.0f);
  auto* ads = dynamic_cast<tw::LocalAdsService*>(tw::AdsService::instance());
  ASSERT_NE(ads, nullptr);
  ads->fillRate = 0.0f;  // nothing fills: no video
  h.advance(3.0f);
  ASSERT_FALSE(RewardedVideoManager::onSdkManagerObject()->hasAdLoaded());
  EXPECT_EQ(row(0)->piceText->text, CartController::kNoVideo);
  EXPECT_FALSE(row(0)->IAPButton->interactable);
  ads->fillRate = 1.0f;
  h.advance(31.0f);  // the next load check requests again
  EXPECT_EQ(row(0)->piceText->text, "Watch");
  EXPECT_TRUE(row(0)->IAPButton->interactable);
  row(0)->IAPButton->click();
  h.advance(20.0f);  // the scripted viewer watches to the end
  EXPECT_EQ(h.store().getInt("candy_count"), 100);
  EXPECT_EQ(total(), "100");
  EXPECT_EQ(h.log().count("Rewarded video displayed bonus candy cartTrue"), 1);
  EXPECT_TRUE(h.log().contains("Candy bonus watch ads"));
}

TEST_F(CartFixture, AStoreThatNeverAnswersIsSaidToBeUnavailable) {
  auto* store = dynamic_cast<tw::LocalPurchaseService*>(tw::PurchaseService::instance());
  ASSERT_NE(store, nullptr);
  store->failInitialization = tw::InitializationFailureReason::PurchasingUnavailable;
  openShop();
  EXPECT_EQ(cart().emptyText->text, CartController::kStoreOpening);
  h.advance(70.0f);  // past the minute of retries
  EXPECT_EQ(cart().emptyText->text, CartController::kStoreUnavailable);
  EXPECT_FALSE(cart().IAPLIst->activeSelf());
}

TEST_F(CartFixture, RestoreFromTheMenuReachesTheStore) {
  h.advance(1.0f);
  liveMainMenu()->onRestorePurchaseClicked();
  EXPECT_TRUE(h.log().contains("Restore purvhase"));
  EXPECT_TRUE(h.log().containsSubstring("RestorePurchases FAIL. Not supported on this platform. Current = "));
}

}  // namespace

namespace {

// Keys reach the same rows a finger does: Down moves the highlight, Return takes the row, and on
// the gate Left/Right pick an answer.
TEST_F(CartFixture, KeysWalkTheRowsAndAnswerTheGate) {
  h.advance(1.0f);
  openShop();
  auto press = [this](tw::Key key) {
    tw::Input::injectKey(key, true);
    h.step();
    tw::Input::injectKey(key, false);
    h.step();
  };
  press(tw::Key::Down);  // the advert row
  press(tw::Key::Down);  // the 500 pack
  press(tw::Key::Return);
  ASSERT_TRUE(cart().isParentalGateOpen());
  int right = -1;
  for (int i = 0; i < 3; ++i)
    if (theme::buttonLabel(button(cart_canvas::kGateAnswerButton + std::to_string(i)))->text ==
        std::to_string(cart().parentalGateAnswer()))
      right = i;
  ASSERT_GE(right, 0);
  for (int i = 0; i <= right; ++i) press(tw::Key::Right);
  press(tw::Key::Return);
  h.advance(1.0f);
  EXPECT_EQ(h.store().getInt("candy_count"), 500);
}

}  // namespace
