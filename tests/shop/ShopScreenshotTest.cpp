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
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "render/DriverAllocations.h"
#include "src/game/GameManager.h"
#include "src/scenes/MainMenuScene.h"
#include "src/shop/CartController.h"
#include "src/shop/CartItemController.h"
#include "src/shop/IAPItemConfig.h"
#include "src/ui/MainMenuButtonController.h"
#include "support/GameHarness.h"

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
  tw::LaunchOptions options;
  options.frames = frames;
  options.screenshot = (std::filesystem::path(::testing::TempDir()) / file).string();
  std::filesystem::remove(options.screenshot);
  int status = 0;
  {
    DriverAllocations ignore;
    status = tw::runWindowed(h.engine(), options);
  }
  tw::UiSystem::reset();
  if (status != 0) return false;
  EXPECT_TRUE(std::filesystem::exists(options.screenshot)) << options.screenshot;
  std::printf("screenshot: %s\n", options.screenshot.c_str());
  return true;
}

IAPItemConfig& row(int index) {
  return *tw::GameObject::find("cart_row_" + std::to_string(index))->getComponent<IAPItemConfig>();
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
  shoot("tarnwick_advert.png", 60, [](GameHarness& h, CartController&) {
    auto* ads = dynamic_cast<tw::LocalAdsService*>(tw::AdsService::instance());
    ads->scriptedViewer.reset();  // a person watches: the card is drawn
    h.advance(0.5f);
    row(0).IAPButton->click();
    h.advance(6.0f);  // past the close button's delay
  });
}

}  // namespace
