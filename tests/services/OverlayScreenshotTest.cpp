// Each service overlay drawn through the real window loop under SDL's offscreen driver and
// written as a PNG to look at. Skips when no GL ES context can be made on this machine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "support/WindowShot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Input.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/services/LocalPurchaseService.h"
#include "engine/ui/UiSystem.h"
#include "platform/TempDir.h"

using namespace tw;

namespace {

// Completes each purchase and ignores the other calls, since the pictures show the sheet and not
// its outcome.
struct Quiet : StoreListener {
  void onInitialized() override {}
  void onInitializeFailed(InitializationFailureReason) override {}
  PurchaseProcessingResult processPurchase(const Product&) override { return PurchaseProcessingResult::Complete; }
  void onPurchaseFailed(const Product*, PurchaseFailureReason) override {}
};

// Runs the window for a few frames after setup has put an overlay up; false when no window.
bool shoot(const std::string& file, const std::function<void(Engine&)>& setup) {
  // The last argument 0 keeps a video driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Input and UI state are static and would carry over from the previous shot, so both are cleared
  // before the new engine exists.
  Input::reset();
  UiSystem::reset();
  Engine engine;
  setup(engine);
  return test::drawToPng(engine, file, test::frames(12));
}

TEST(ServiceOverlays, Screenshots) {
  TempDir dir;
  // Lives outside the setup lambda because the store still holds its address when the window loop
  // runs, after setup has returned.
  Quiet quiet;
  const bool drawn = shoot("tarnwick_advert_card.png", [](Engine& engine) {
    auto& ads = GameObject::create("AdsManager")->addComponent<LocalAdsService>();
    // With both delays at zero, a frame or two is enough between initialising, requesting and
    // showing.
    ads.initDelay = ads.loadDelay = 0.0f;
    ads.loadRewardedVideoPlugins({"unit"});
    ads.initializeSdk("unit");
    engine.frame(0.1f);
    ads.requestRewardedVideo("unit");
    engine.frame(0.1f);
    engine.frame(0.1f);
    ads.showRewardedVideo("unit");
    // 60 frames of 0.1 s make 6 seconds on the card.
    for (int i = 0; i < 60; ++i) engine.frame(0.1f);  // past the close delay: the button shows
  });
  // The first shot decides for the whole test: without a context the later ones could not draw
  // either.
  if (!drawn) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";

  shoot("tarnwick_purchase_sheet.png", [&](Engine& engine) {
    auto& store = GameObject::create("Store")->addComponent<LocalPurchaseService>();
    store.directory = dir.path().string();
    store.initDelay = 0.0f;
    store.catalogue = {{"candy_500", "500 Candies", "€0.99", 0.99, "EUR", true}};
    store.initialize(&quiet, {{"candy_500", ProductType::Consumable, ""}});
    engine.frame(0.1f);
    engine.frame(0.1f);
    // No scripted choice is set, so the sheet stays up waiting for an answer and can be drawn.
    store.initiatePurchase("candy_500");
  });

  shoot("tarnwick_sign_in.png", [&](Engine& engine) {
    auto& board = GameObject::create("Leaderboard")->addComponent<LocalLeaderboardService>();
    board.directory = dir.path().string();
    board.configure();
    board.activate();
    // Nothing scripts the sign-in here, so the dialog itself appears; the null callback means
    // nobody hears the answer.
    board.signIn(nullptr);
    engine.frame(0.1f);
  });

  shoot("tarnwick_leaderboard.png", [&](Engine& engine) {
    auto& board = GameObject::create("Leaderboard")->addComponent<LocalLeaderboardService>();
    board.directory = dir.path().string();
    board.answerDelay = 0.0f;
    board.configure();
    board.activate();
    // The optional must hold a value before the loop writes through it; the name given here is
    // replaced before the first sign-in.
    board.scriptedSignIn = ScriptedSignIn{true, "Robin"};
    const char* names[] = {"Ada", "Bea", "Cy", "Dot", "Eli"};
    // Each pass signs in another player and reports one score, giving five rows: 1000, 1850, 2700,
    // 3550 and 4400.
    for (int i = 0; i < 5; ++i) {
      board.signOut();
      board.scriptedSignIn->profileName = names[i];
      board.signIn(nullptr);
      // The sign-in is answered during a frame, so the score waits for it in order to land under
      // the new name.
      engine.frame(0.1f);
      engine.frame(0.1f);
      board.reportScore(1000 + 850 * i, "CgkIhighscore01", nullptr);
    }
    board.showLeaderboards();
  });
}

}  // namespace
