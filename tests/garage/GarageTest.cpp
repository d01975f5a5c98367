/*
 * Drives the main menu's vehicle garage by calls, touches, keys and a pad button, and checks the
 * row of models, the labels, the balance, the saved file and the logged events. The fixture's
 * open() writes selection and balance into the settings store and then loads the menu scene.
 * Browsing moves one entry per scroll, which runs over several frames and has to end before
 * another tap moves the row. A purchase changes entry, balance and file together or not at all,
 * and its success popup follows a second later.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "support/GameHarness.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/ui/Text.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterSpawnController.h"
#include "src/player/ScooterCharacterController.h"
#include "src/garage/VehicleSelectController.h"
#include "src/garage/VehiclesMainMenuAnimationController.h"
#include "src/scenes/GarageScreen.h"
#include "src/scenes/MainMenuScene.h"
#include "src/ui/MainMenuButtonController.h"

using namespace tarnwick;

namespace {

constexpr const char* kPriceFlag = "show_candy_count_button";
constexpr const char* kSuccessFlag = "show_vehicle_unlock_success_popup";
constexpr const char* kFailedFlag = "show_vehicle_unlock_failed_popup";

// The main menu with the authored catalogue, after what the store and the file say.
class Garage : public tarnwick::testing::GameHarness {
 public:
  Garage() { registerGame(); }

  // The store is filled before the scene loads, because the menu takes its selection and balance
  // from there as it opens. A second call after relaunch() overwrites both values but leaves the
  // saved vehicle file alone.
  VehicleSelectController& open(int selected = 0, int candies = 0) {
    store().setInt("selected_vehicle", selected);
    store().setInt("candy_count", candies);
    loadScene(0);
    step(2);
    return garage();
  }
  // Looked up afresh on each call, since loading the scene again makes a new controller. Call it
  // only while the menu scene is loaded.
  VehicleSelectController& garage() {
    return *tw::GameObject::find(kGarageStage)->getComponent<VehicleSelectController>();
  }
  MainMenuButtonController& menu() { return *liveMainMenu(); }
  GameManager& gm() { return *GameManager::instance; }
  // The game manager's own list, not a copy, so edits made through it before the menu loads shape
  // the row.
  std::vector<SerializableVehicleSelectItem>& entries() { return gm().vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs; }
  bool flag(const tw::Ref<tw::Animator>& a, const char* name) { return a && a->getBool(name); }
  bool priceShown() { return flag(menu().vehicleSelectButtonAnimator, kPriceFlag); }
  // Returns the matching values in the order the service holds them; the event name has to match
  // letter for letter as spelled here. The cast is needed because the service is reached through
  // its base type, while the event list is read from the local one.
  std::vector<std::string> events(const std::string& parameter) {
    std::vector<std::string> out;
    auto* service = dynamic_cast<tw::LocalAnalyticsService*>(tw::AnalyticsService::instance());
    EXPECT_NE(service, nullptr);
    if (service)
      for (const tw::AnalyticsEvent& e : service->events())
        if (e.name == "vehcile_select" && e.parameter == parameter) out.push_back(e.value);
    return out;
  }
  // Each pass clicks one arrow towards the target and waits out the scroll, for at most 120
  // frames. The clicks are recorded like a player's, so scrollTo(1) from entry 0 adds a "next" to
  // the events a test reads later.
  void scrollTo(int index) {
    while (garage().currentIndexShowing != index) {
      if (index > garage().currentIndexShowing) garage().onNextClicked();
      else garage().onPreviousClicked();
      stepUntil([&] { return !garage().doScrollList; }, 120);
    }
  }
  std::string fileText() { return tw::Files::readText(dataPath("vehicle_select_json")).value_or(""); }
};

TEST(GarageRow, AStoredSelectionOfThreeOpensOnItWithTheRowSpacedAndBothArrowsUp) {
  Garage g;
  VehicleSelectController& v = g.open(3);
  ASSERT_EQ(v.scrollList.size(), g.entries().size());
  ASSERT_EQ(v.scrollList.size(), 6u);
  EXPECT_EQ(v.CurrentIndexShowing(), 3);
  EXPECT_GT(v.cameraWidth, 2.0f);
  // Entry 3 stands on the stage; the rest line up on either side, one view width apart, the
  // next ones to the camera's right.
  const glm::vec3 stage = g.garage().characterTransform->transform().position();
  const glm::vec3 right = tw::Camera::main()->transform().right();
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 at = v.scrollList[static_cast<size_t>(i)].getItem()->transform().position();
    // Entry i belongs i - 3 view widths to the camera's right: entry 5 sits two widths right of
    // the stage, entry 0 three widths left.
    EXPECT_NEAR(glm::distance(at, stage + right * v.cameraWidth * static_cast<float>(i - 3)), 0.0f, 1e-4f) << i;
  }
  EXPECT_TRUE(v.leftButton->activeSelf());
  EXPECT_TRUE(v.rightButton->activeSelf());
  EXPECT_TRUE(g.menu().vehicleSelectButtonAnimator->isInState("IDLE_1", 1));
  EXPECT_TRUE(g.log().contains("Index showing 3"));
  // Only the showing model moves; the others stand still.
  for (int i = 0; i < 6; ++i) {
    auto* m = v.scrollList[static_cast<size_t>(i)].getItem()->getComponent<VehiclesMainMenuAnimationController>();
    ASSERT_NE(m, nullptr);
    for (const auto& a : m->vehicleAnimators) EXPECT_EQ(a->enabled(), i == 3) << i;
  }
  // Right from the start: its name, its price and the balance.
  EXPECT_EQ(v.vehicleNameText->text, "Skateboard");
  EXPECT_EQ(v.unlockCandyCountButtonText->text, "750");
  EXPECT_TRUE(g.priceShown());
}

TEST(GarageRow, TheEndsOfTheRowShowOneArrowAndAStrayStoredSelectionOpensOnEntryZero) {
  // An index outside 0 to 5 is not moved to the nearest end: 9 opens on entry 0, not on 5, and the
  // game manager's selection has to follow.
  struct Case {
    int stored;
    int showing;
    bool left, right;
    const char* state;
  };
  for (const Case k : {Case{0, 0, false, true, "vehicle_select_control_next_button"},
                       Case{5, 5, true, false, "vehicle_select_control_previous_button"},
                       Case{9, 0, false, true, "vehicle_select_control_next_button"},
                       Case{-2, 0, false, true, "vehicle_select_control_next_button"}}) {
    Garage g;
    VehicleSelectController& v = g.open(k.stored);
    EXPECT_EQ(v.CurrentIndexShowing(), k.showing) << k.stored;
    EXPECT_EQ(v.leftButton->activeSelf(), k.left) << k.stored;
    EXPECT_EQ(v.rightButton->activeSelf(), k.right) << k.stored;
    EXPECT_TRUE(g.menu().vehicleSelectButtonAnimator->isInState(k.state, 1)) << k.stored;
    EXPECT_EQ(g.gm().getVehicleIndexSelected(), k.showing);
  }
}

TEST(GarageRow, ASecondTapDuringAScrollIsIgnoredButCountedAndTheRowLandsOneOver) {
  Garage g;
  VehicleSelectController& v = g.open(0);
  const glm::vec3 stage = v.characterTransform->transform().position();
  v.onNextClicked();
  EXPECT_TRUE(v.doScrollList);
  g.step(3);
  v.onNextClicked();  // mid-scroll
  g.stepUntil([&] { return !v.doScrollList; }, 120);
  EXPECT_EQ(v.CurrentIndexShowing(), 1);
  // Both taps reach the analytics while the index moved by one, so these events count taps, not
  // moves.
  EXPECT_EQ(g.events("click"), (std::vector<std::string>{"next", "next"}));
  EXPECT_NEAR(glm::distance(v.scrollList[1].getItem()->transform().position(), stage), 0.0f, 1e-4f);
  // The showing model runs, the one that slid out stands still; the price of the locked one-wheel shows.
  auto* runner = v.scrollList[0].getItem()->getComponent<VehiclesMainMenuAnimationController>();
  auto* wheel = v.scrollList[1].getItem()->getComponent<VehiclesMainMenuAnimationController>();
  EXPECT_FALSE(runner->vehicleAnimators[0]->enabled());
  EXPECT_TRUE(wheel->vehicleAnimators[0]->enabled());
  EXPECT_TRUE(g.priceShown());
  EXPECT_EQ(v.unlockCandyCountButtonText->text, "250");
  // The price button goes as soon as the next scroll begins.
  v.onPreviousClicked();
  // No frame is stepped between the click and this check, so the flag has to drop within the call
  // itself.
  EXPECT_FALSE(g.priceShown());
  g.stepUntil([&] { return !v.doScrollList; }, 120);
  EXPECT_EQ(v.CurrentIndexShowing(), 0);
  EXPECT_FALSE(g.priceShown());
  EXPECT_EQ(v.ownedChipText->text, "SELECTED");
}

TEST(GarageRow, ACurveThatNeverPassesOneStillEndsTheScrollInPlace) {
  Garage g;
  VehicleSelectController& v = g.open(0);
  const glm::vec3 stage = v.characterTransform->transform().position();
  // The curve ends at 0.9 after 0.4 s, so a scroll that waited for the value to reach one would
  // never stop. It has to end by time and then set the models in place; left at 0.9, the row would
  // be a tenth of a view width short.
  v.transitionCurve = tw::AnimationCurve::easeInOut(0.0f, 0.0f, 0.4f, 0.9f);
  v.onNextClicked();
  EXPECT_TRUE(g.stepUntil([&] { return !v.doScrollList; }, 60));
  EXPECT_EQ(v.CurrentIndexShowing(), 1);
  EXPECT_NEAR(glm::distance(v.scrollList[1].getItem()->transform().position(), stage), 0.0f, 1e-4f);
}

TEST(GarageRow, SwipesAcrossTheStageAndTheArrowKeysBrowse) {
  Garage g;
  VehicleSelectController& v = g.open(2);
  const float w = static_cast<float>(tw::Screen::width());
  const float y = static_cast<float>(tw::Screen::height()) * 0.6f;  // over the stage, between the arrows
  // Positions are fractions of the screen width, so the drags scale with the window. The one from
  // 0.7 to 0.3 covers 40 percent of it, the short one only 2 percent.
  auto swipe = [&](float from, float to) {
    g.touchDown({from, y});
    g.touchMove({to, y});
    g.touchUp({to, y});
    g.stepUntil([&] { return !v.doScrollList; }, 120);
  };
  swipe(w * 0.7f, w * 0.3f);  // dragged left: the next entry comes in
  EXPECT_EQ(v.CurrentIndexShowing(), 3);
  swipe(w * 0.3f, w * 0.7f);
  EXPECT_EQ(v.CurrentIndexShowing(), 2);
  swipe(w * 0.5f, w * 0.52f);  // too short to browse
  EXPECT_EQ(v.CurrentIndexShowing(), 2);

  struct Press {
    tw::Key key;
    int showing;
  };
  // The presses run on from entry 2, each starting where the last one ended: 3, 4, 3, 2. Each key
  // is released after one frame so that the next press is a new one.
  for (const Press p : {Press{tw::Key::Right, 3}, Press{tw::Key::D, 4}, Press{tw::Key::Left, 3}, Press{tw::Key::A, 2}}) {
    tw::Input::injectKey(p.key, true);
    g.step();
    tw::Input::injectKey(p.key, false);
    g.stepUntil([&] { return !v.doScrollList; }, 120);
    EXPECT_EQ(v.CurrentIndexShowing(), p.showing);
  }
  tw::Input::injectPadButton(tw::PadButton::DPadRight, true);
  g.step();
  tw::Input::injectPadButton(tw::PadButton::DPadRight, false);
  g.stepUntil([&] { return !v.doScrollList; }, 120);
  EXPECT_EQ(v.CurrentIndexShowing(), 3);
}

TEST(GarageUnlock, AnExactBalanceUnlocksOnceLeavesNothingAndTheSuccessPopupFollowsASecondLater) {
  Garage g;
  VehicleSelectController& v = g.open(0, 250);
  g.scrollTo(1);
  ASSERT_TRUE(g.priceShown());
  v.onUnlockVehicleUsingCandyClicked();
  EXPECT_TRUE(g.entries()[1].hasUnlocked);
  EXPECT_EQ(g.gm().getTotalCandyCount(), 0);
  EXPECT_FALSE(g.priceShown());
  EXPECT_EQ(g.log().count("Unlocked vehicle index 1"), 1);
  // Both labels at once: the balance and the entry's state.
  EXPECT_EQ(v.totalCandyCountText->text, "0");
  EXPECT_EQ(v.ownedChipText->text, "OWNED");
  EXPECT_TRUE(v.ownedChip->activeSelf());
  // The row moves on before the popup opens; its event still names the entry bought.
  v.onNextClicked();
  // 0.9 s falls short of the one-second delay and the further 0.15 s passes it, which pins the
  // popup to between 0.9 and 1.05 s after the purchase.
  g.runFor(0.9f);
  EXPECT_FALSE(g.flag(g.menu().vehicleSelectSuccessAnimator, kSuccessFlag));
  g.runFor(0.15f);
  EXPECT_TRUE(g.flag(g.menu().vehicleSelectSuccessAnimator, kSuccessFlag));
  EXPECT_EQ(g.events("open_canvas"), std::vector<std::string>{"successful_unlocked_vehicle 1"});
  // The first "next" is the click scrollTo(1) made, the second the one after the purchase.
  EXPECT_EQ(g.events("click"), (std::vector<std::string>{"next", "unlock_vehicle 1", "next"}));
  // The file holds the whole catalogue, the bought entry unlocked, prices in their short form.
  const std::string text = g.fileText();
  EXPECT_NE(text.find(R"("candyToUnlock":250,"price":0.99,"hasUnlocked":true)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("candyToUnlock":2000,"price":4.99,"hasUnlocked":false)"), std::string::npos) << text;
}

TEST(GarageUnlock, AQuickSecondTapOnAnOwnedEntryChargesNothingMore) {
  Garage g;
  VehicleSelectController& v = g.open(0, 1000);
  g.scrollTo(1);
  v.onUnlockVehicleUsingCandyClicked();
  v.onUnlockVehicleUsingCandyClicked();  // the button is on its way out
  // 1000 - 250 = 750; a second charge would leave 500.
  EXPECT_EQ(g.gm().getTotalCandyCount(), 750);
  EXPECT_EQ(g.log().count("Unlocked vehicle index 1"), 1);
  g.runFor(1.1f);
  EXPECT_EQ(g.events("open_canvas").size(), 1u);
}

TEST(GarageUnlock, TooFewCandiesOpenTheFailedPopupAndChangeNothing) {
  Garage g;
  // One candy short of the 250 that entry 1 costs, the closest balance that must still fail.
  VehicleSelectController& v = g.open(0, 249);
  g.scrollTo(1);
  v.onUnlockVehicleUsingCandyClicked();
  EXPECT_TRUE(g.flag(g.menu().vehicleSelectPurchaseAnimator, kFailedFlag));
  EXPECT_TRUE(g.log().contains("Not enough candy"));
  EXPECT_FALSE(g.entries()[1].hasUnlocked);
  EXPECT_EQ(g.gm().getTotalCandyCount(), 249);
  EXPECT_TRUE(g.priceShown());
  // A refused purchase does not even write the file: none existed before, and none may exist now.
  EXPECT_FALSE(std::filesystem::exists(g.dataPath("vehicle_select_json")));
}

TEST(GarageUnlock, AFailedSaveChargesNothingAndClaimsNoSave) {
  Garage g;
  // A directory where the file should go: the write cannot replace it.
  std::filesystem::create_directories(g.dataPath("vehicle_select_json"));
  VehicleSelectController& v = g.open(0, 1000);
  g.scrollTo(2);
  v.onUnlockVehicleUsingCandyClicked();
  // Entry and balance must be as they were before the click. An unlock kept only in memory would
  // be gone at the next start, and the candies spent on it with it.
  EXPECT_FALSE(g.entries()[2].hasUnlocked);
  EXPECT_EQ(g.gm().getTotalCandyCount(), 1000);
  EXPECT_FALSE(g.log().containsSubstring("Saved vehicle select status"));
  EXPECT_TRUE(g.log().containsSubstring("Could not save vehicle select status"));
  EXPECT_TRUE(g.priceShown());
  g.runFor(1.2f);
  EXPECT_FALSE(g.flag(g.menu().vehicleSelectSuccessAnimator, kSuccessFlag));
}

TEST(GarageUnlock, TheUnlockSurvivesARestartAndTheRunStartsOnIt) {
  Garage g;
  VehicleSelectController& v = g.open(0, 600);
  g.scrollTo(2);
  v.onUnlockVehicleUsingCandyClicked();
  ASSERT_TRUE(g.entries()[2].hasUnlocked);
  // The menu and its controllers are made anew after this, so v is not used again and the next
  // open() supplies its successor.
  g.relaunch();
  VehicleSelectController& again = g.open(0, 100);
  // Selection and balance were just overwritten, so entry 2's unlocked state can only come from
  // the saved file. Entry 1 shows that the unlock stayed with its own position.
  EXPECT_TRUE(g.entries()[2].hasUnlocked);
  EXPECT_FALSE(g.entries()[1].hasUnlocked);
  EXPECT_EQ(g.entries()[3].candyToUnlock, 750);
  g.scrollTo(2);
  EXPECT_FALSE(g.priceShown());
  EXPECT_EQ(again.ownedChipText->text, "OWNED");
  // The run button takes the showing, owned scooter into a run, and the scooter is what rides.
  g.menu().onMainMenuRunButtonClicked();
  EXPECT_EQ(g.gm().getVehicleIndexSelected(), 2);
  ASSERT_TRUE(g.stepUntil([&] { return g.engine().scenes().activeBuildIndex() == 1; }, 600));
  g.step(2);
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  ASSERT_NE(cam, nullptr);
  CharacterSpawnController* spawn = cam->getComponent<LevelManager>()->mCharacterSpawnController.get();
  ASSERT_NE(spawn, nullptr);
  // The cast gives null for an unrelated controller type, so this proves which vehicle was spawned
  // and not just which index was stored.
  EXPECT_NE(dynamic_cast<ScooterCharacterController*>(spawn->getCharacterBasicController()), nullptr);
}

TEST(GarageUnlock, AnEmptyCatalogueOrAMissingModelNeverReachesPastTheList) {
  {
    Garage g;
    g.gameManager();  // made before the menu, so the scene keeps this one
    g.entries().clear();
    VehicleSelectController& v = g.open(0, 5000);
    EXPECT_TRUE(v.scrollList.empty());
    EXPECT_FALSE(v.leftButton->activeSelf());
    EXPECT_FALSE(v.rightButton->activeSelf());
    // None of the three clicks may index the empty list, and the unspent 5000 shows that nothing
    // was bought.
    v.onNextClicked();
    v.onPreviousClicked();
    v.onUnlockVehicleUsingCandyClicked();
    g.runFor(0.5f);
    EXPECT_EQ(g.gm().getTotalCandyCount(), 5000);
  }
  {
    Garage g;
    g.gameManager().vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs = {
        {"runner", "runner_menu", 0, 0.0f, true}, {"car", "no_such_model", 10, 0.0f, false}};
    VehicleSelectController& v = g.open(0, 50);
    // The entry without a model still takes up a place in the row, so row and catalogue positions
    // stay in step and entry 1 can be bought: 50 - 10 = 40.
    ASSERT_EQ(v.scrollList.size(), 2u);
    EXPECT_TRUE(g.log().containsSubstring("Garage model \"no_such_model\" of vehicle 1 does not exist"));
    g.scrollTo(1);
    v.onUnlockVehicleUsingCandyClicked();
    EXPECT_TRUE(g.entries()[1].hasUnlocked);
    EXPECT_EQ(g.gm().getTotalCandyCount(), 40);
  }
}

}  // namespace
