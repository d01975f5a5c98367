// The overlays a person answers (advert card, purchase sheet, sign-in dialog, leaderboard
// screen), driven through their own buttons in a headless engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/AdvertCard.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/services/LocalPurchaseService.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "platform/TempDir.h"

using namespace tw;

namespace {

// Gives each test a fresh engine and directory, with the static UI state cleared on both sides so
// that an overlay left by one test cannot be found by the next.
class OverlayFixture : public ::testing::Test {
 protected:
  void SetUp() override { UiSystem::reset(); }
  void TearDown() override { UiSystem::reset(); }
  void step(float seconds) {
    // Rounds up to whole frames of 0.1 s: 0.2 gives two frames, at t = 0 and t = 0.1. The small
    // margin absorbs float error, which could otherwise leave t just short of the target and add
    // one frame too many.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) engine.frame(0.1f);
  }
  // The overlay root of that name, if one is up.
  static GameObject* overlay(const char* name) { return GameObject::find(name); }
  // A button of an overlay by its object name; inactive ones too.
  static Button* button(const char* overlayName, const std::string& name) {
    // Looked up afresh on each call, because an overlay goes away once it is answered; null means
    // that the overlay or the button is absent.
    GameObject* root = GameObject::find(overlayName);
    if (!root) return nullptr;
    for (Button* b : root->getComponentsInChildren<Button>(true))
      if (b->gameObject().name() == name) return b;
    return nullptr;
  }

  // Declared before the engine, so it is destroyed after it and the services keep their directory
  // until they are gone.
  TempDir dir;
  Engine engine;
};

TEST_F(OverlayFixture, AdvertCardOffersCloseOnlyAfterItsDelay) {
  auto& ads = GameObject::create("AdsManager")->addComponent<LocalAdsService>();
  std::vector<std::string> events;
  // Both events go into one list, so the final comparison shows their order and also that the
  // reward did not come.
  ads.rewardedVideoClosed.subscribe([&](std::string) { events.push_back("closed"); });
  ads.rewardedVideoReceivedReward.subscribe([&](std::string, std::string, float) { events.push_back("reward"); });
  ads.loadRewardedVideoPlugins({"unit"});
  ads.initializeSdk("unit");
  step(1.0f);
  ads.requestRewardedVideo("unit");
  step(3.0f);
  ads.showRewardedVideo("unit");
  step(0.2f);
  ASSERT_NE(overlay("AdvertCard"), nullptr);
  Button* close = button("AdvertCard", AdvertCard::kCloseButton);
  ASSERT_NE(close, nullptr);
  // The button exists from the start but is inactive, which is why the lookup has to include
  // inactive children.
  EXPECT_FALSE(close->gameObject().activeSelf());
  // The card has already been up for 0.2 s, so waiting the full delay again is sure to pass it.
  step(ads.closeButtonDelay);
  EXPECT_TRUE(close->gameObject().activeSelf());
  close->click();
  step(0.2f);
  // Closing as soon as the button appears earns no reward: only the close is reported.
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
  EXPECT_EQ(overlay("AdvertCard"), nullptr);
}

// Records purchases and failures in call order; the product may be null in a failure, so it is
// written as a dash then.
struct Shop : StoreListener {
  std::vector<std::string> calls;
  void onInitialized() override {}
  void onInitializeFailed(InitializationFailureReason) override {}
  PurchaseProcessingResult processPurchase(const Product& p) override {
    calls.push_back("process " + p.definition.id);
    return PurchaseProcessingResult::Complete;
  }
  void onPurchaseFailed(const Product* p, PurchaseFailureReason r) override {
    calls.push_back("failed " + (p ? p->definition.id : "-") + " " + std::string(toString(r)));
  }
};

TEST_F(OverlayFixture, PurchaseSheetBuysOrCancels) {
  auto& store = GameObject::create("Store")->addComponent<LocalPurchaseService>();
  store.directory = dir.path().string();
  Shop shop;
  store.initialize(&shop, {{"candy_500", ProductType::Consumable, ""}});
  // The default delays apply here, so the store gets a full second to initialise before a purchase
  // starts.
  step(1.0f);
  store.initiatePurchase("candy_500");
  step(0.2f);
  ASSERT_NE(button("PurchaseSheet", "Cancel"), nullptr);
  button("PurchaseSheet", "Cancel")->click();
  step(0.2f);
  EXPECT_EQ(overlay("PurchaseSheet"), nullptr);
  // Cancelling must release the store: the same product can be bought again straight away without
  // an ExistingPurchasePending failure.
  store.initiatePurchase("candy_500");
  step(0.2f);
  button("PurchaseSheet", "Buy")->click();
  step(0.2f);
  // One entry per attempt, so a cancelled sheet neither processes the product nor reports twice.
  EXPECT_EQ(shop.calls, (std::vector<std::string>{"failed candy_500 UserCancelled", "process candy_500"}));
}

TEST_F(OverlayFixture, SignInDialogTakesANameAndLeaderboardScreenCloses) {
  auto& board = GameObject::create("Leaderboard")->addComponent<LocalLeaderboardService>();
  board.directory = dir.path().string();
  board.configure();
  board.activate();
  std::vector<bool> answers;
  board.signIn([&](bool ok) { answers.push_back(ok); });
  step(0.2f);
  button("SignInDialog", "Cancel")->click();
  // Called with no frame after the Cancel click, so the cancelled attempt must not stand in the
  // way of the new one.
  board.signIn([&](bool ok) { answers.push_back(ok); });
  step(0.2f);
  GameObject* dialog = overlay("SignInDialog");
  ASSERT_NE(dialog, nullptr);
  InputField* name = dialog->getComponentInChildren<InputField>();
  ASSERT_NE(name, nullptr);
  // insert adds to what the field holds, so any text already there is removed to make the name
  // exactly Robin.
  name->text.clear();
  name->insert("Robin");
  button("SignInDialog", "Sign in")->click();
  step(0.2f);
  // One answer for each signIn call, in order: false from Cancel, true from the confirmed name.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(board.playerName(), "Robin");

  // A score needs a signed-in player, so this follows the dialog; the null callback skips the
  // result.
  board.reportScore(420, "board", nullptr);
  board.showLeaderboards();
  step(0.2f);
  ASSERT_TRUE(board.isScreenOpen());
  ASSERT_NE(overlay("LeaderboardScreen"), nullptr);
  // The close control is found by its plain object name, which differs from the captions used on
  // the other overlays.
  button("LeaderboardScreen", "button")->click();
  step(0.2f);
  EXPECT_FALSE(board.isScreenOpen());
  EXPECT_EQ(overlay("LeaderboardScreen"), nullptr);
}

}  // namespace
