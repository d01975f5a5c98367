// The candy shop and an advert drawn through the real window loop under SDL's offscreen driver,
// written as PNGs to look at. Skips when no GL ES context can be made on this machine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/WindowApp.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalPurchaseService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "render/DriverAllocations.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/scenes/GameSetup.h"
#include "src/scenes/RunCanvas.h"
#include "src/shop/RewardedVideoManager.h"
#include "src/scenes/CartCanvas.h"
#include "src/scenes/MainMenuScene.h"
#include "src/shop/CartController.h"
#include "src/shop/CartItemController.h"
#include "src/shop/IAPItemConfig.h"
#include "src/ui/MainMenuButtonController.h"
#include "src/ui/Theme.h"
#include "support/GameHarness.h"
#include "support/WindowShot.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// The main menu with the store ready, setup puts the shop in a state, then `frames` are drawn.
bool shoot(const std::string& file, int frames, const std::function<void(GameHarness&, CartController&)>& setup) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GameHarness h;
  h.store().setInt("number_times_opened", 1);
  h.store().setInt("candy_count", 1340);
  h.registerGame();
  h.loadScene(0);
  h.advance(3.0f);  // the store and the first videos answer
  CartController& cart = *liveMainMenu()->mCartController;
  liveMainMenu()->showCartCanvas();
  setup(h, cart);
  return tw::test::drawToPng(h.engine(), file, tw::test::frames(frames));
}

IAPItemConfig& row(int index) {
  return *tw::GameObject::find("cart_row_" + std::to_string(index))->getComponent<IAPItemConfig>();
}

void passGate(CartController& cart) {
  for (int i = 0; i < 3; ++i) {
    tw::Button& answer =
        *tw::GameObject::find(cart_canvas::kGateAnswerButton + std::to_string(i))->getComponent<tw::Button>();
    if (theme::buttonLabel(answer)->text == std::to_string(cart.parentalGateAnswer())) return answer.click();
  }
}

// A button of the store's sheet by its caption.
tw::Button* sheetButton(const std::string& caption) {
  tw::GameObject* sheet = tw::GameObject::find("PurchaseSheet");
  if (!sheet) return nullptr;
  for (tw::Button* b : sheet->getComponentsInChildren<tw::Button>())
    for (tw::Text* t : b->gameObject().getComponentsInChildren<tw::Text>())
      if (t->text == caption) return b;
  return nullptr;
}

TEST(ShopScreens, Screenshots) {
  const bool drawn = shoot("tarnwick_shop.png", 40, [](GameHarness&, CartController&) {});
  if (!drawn) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  shoot("tarnwick_shop_gate.png", 40, [](GameHarness& h, CartController&) {
    h.advance(0.5f);
    row(2).IAPButton->click();
  });
  shoot("tarnwick_shop_waiting.png", 12, [](GameHarness& h, CartController&) {
    h.advance(0.5f);
    GameManager::instance->mCartItemController->parentalGate = false;
    row(3).IAPButton->click();
  });
  // A person buys through the store's own sheet: the gate, the sheet, its Buy button, the total.
  shoot("tarnwick_shop_sheet.png", 30, [](GameHarness& h, CartController& cart) {
    auto* store = dynamic_cast<tw::LocalPurchaseService*>(tw::PurchaseService::instance());
    store->scriptedChoice.reset();  // the sheet is drawn and waits for a tap
    h.advance(0.5f);
    row(1).IAPButton->click();
    passGate(cart);
    h.advance(0.5f);
  });
  shoot("tarnwick_shop_bought.png", 30, [](GameHarness& h, CartController& cart) {
    auto* store = dynamic_cast<tw::LocalPurchaseService*>(tw::PurchaseService::instance());
    store->scriptedChoice.reset();
    h.advance(0.5f);
    row(1).IAPButton->click();
    passGate(cart);
    h.advance(0.5f);
    ASSERT_TRUE(store->isSheetOpen());
    sheetButton("Buy")->click();
    h.advance(0.5f);
    EXPECT_EQ(cart.totalCandyCountText->text, "1840");
  });
  shoot("tarnwick_advert.png", 60, [](GameHarness& h, CartController&) {
    auto* ads = dynamic_cast<tw::LocalAdsService*>(tw::AdsService::instance());
    ads->scriptedViewer.reset();  // a person watches: the card is drawn
    h.advance(0.5f);
    row(0).IAPButton->click();
    h.advance(6.0f);  // past the close button's delay
  });
}

}  // namespace

namespace {

// A revive by advert in the window: the card over the run's revive popup, watched to its end,
// closed with its own button, and the run goes on.
TEST(AdvertScreens, ReviveByAdvertInTheWindow) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GameHarness h;
  h.store().setInt("tutorial_shown", 30);
  h.registerGame();
  const GameSceneOptions saved = gameSceneOptions();
  gameSceneOptions() = GameSceneOptions{true, true, false};
  h.loadScene(1);
  auto* ads = dynamic_cast<tw::LocalAdsService*>(tw::AdsService::instance());
  ASSERT_NE(ads, nullptr);
  ads->scriptedViewer.reset();  // a person watches: the card is drawn
  ads->videoLength = 4.0f;
  ads->closeButtonDelay = 2.0f;
  ASSERT_TRUE(h.stepUntil([] { return RewardedVideoManager::onSdkManagerObject()->hasAdLoaded(); }));
  h.advance(6.5f);  // the start sequence is over: the run is on
  LevelManager& level = *tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  level.onGameOver();
  h.advance(0.8f);
  tw::GameObject::find(run_canvas::kReviveAdvertButton)->getComponent<tw::Button>()->click();
  ASSERT_TRUE(ads->isShowing());

  tw::LaunchOptions options;
  options.frames = 60;
  options.screenshot = (std::filesystem::path(::testing::TempDir()) / "tarnwick_revive_advert.png").string();
  std::filesystem::remove(options.screenshot);
  int status = 0;
  {
    DriverAllocations ignore;
    status = tw::runWindowed(h.engine(), options);
  }
  if (status != 0) {
    gameSceneOptions() = saved;
    tw::UiSystem::reset();
    GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  }
  std::printf("screenshot: %s\n", options.screenshot.c_str());
  ASSERT_TRUE(h.stepUntil([&] { return ads->canClose() && ads->secondsLeft() <= 0.0f; }, 600));
  ads->closeAdvert();  // the card's close button calls this
  EXPECT_TRUE(h.stepUntil([] { return GameManager::instance->mCurrentGameState == STATE::RUNNING; }, 120));
  EXPECT_TRUE(h.log().contains("Rewarded video displayed True"));
  gameSceneOptions() = saved;
  tw::UiSystem::reset();
}

}  // namespace
