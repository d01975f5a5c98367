// The main menu and its popups drawn through the real window loop under SDL's offscreen driver,
// written as PNGs to look at, in portrait and in a landscape window. Skips when no GL ES
// context can be made on this machine.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/GameHarness.h"
#include "support/WindowShot.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "src/scenes/MainMenuScene.h"
#include "src/ui/FeedbackPopupController.h"
#include "src/ui/MainMenuButtonController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

bool shoot(const std::string& file, int width, int height, const std::function<void(MainMenuButtonController&)>& setup,
           int frames = 40) {
  GameHarness h;
  h.store().setInt("highscore", 1482);
  h.store().setInt("candy_count", 265);
  h.registerGame();
  tw::Screen::setSize(width, height);
  h.loadScene(0);
  h.advance(0.5f);
  setup(*liveMainMenu());
  const bool drawn = tw::test::drawToPng(h.engine(), file, tw::test::frames(frames, width, height));
  tw::Screen::setSize(tw::Screen::kDefaultWidth, tw::Screen::kDefaultHeight);
  return drawn;
}

TEST(MainMenuScreens, Screenshots) {
  const bool drawn = shoot("tarnwick_menu.png", 540, 960, [](MainMenuButtonController&) {});
  if (!drawn) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  shoot("tarnwick_menu_settings.png", 540, 960, [](MainMenuButtonController& m) { m.showSettingCanvas(); });
  shoot("tarnwick_menu_feedback.png", 540, 960, [](MainMenuButtonController& m) {
    m.showFeedbackPopup();
    m.mFeedbackPopupController->mInputText->text = "The bus is great fun, but I would love a night-time street.";
  });
  // The keyboard walk resting on a door.
  shoot("tarnwick_menu_walk.png", 540, 960, [](MainMenuButtonController&) {
    tw::UiSystem::setNavigationTarget(tw::GameObject::find("setting_button")->getComponent<tw::Button>());
  });
  shoot("tarnwick_menu_rate.png", 540, 960, [](MainMenuButtonController& m) { m.showRateNowPopup(); });
  // The transition cover, just before the run loads under it.
  shoot("tarnwick_menu_transition.png", 540, 960, [](MainMenuButtonController& m) { m.onMainMenuRunButtonClicked(); }, 16);
  shoot("tarnwick_menu_landscape.png", 960, 540, [](MainMenuButtonController&) {});
  shoot("tarnwick_menu_settings_landscape.png", 960, 540, [](MainMenuButtonController& m) { m.showSettingCanvas(); });
}

}  // namespace
