/*
 * Builds a row of menu models from the game manager's vehicle catalogue and lets the player slide
 * through it and buy entries with candies. start() measures the spacing, places the row around the
 * selected entry, merges the saved unlock state and fills the labels, in that order. From then on
 * update() reads input first and advances a running scroll second: browse() sets targetIndex and
 * doScrollList, scrollStep() moves the models, and onScrollEnd() makes the target the showing
 * entry. Until that moment currentIndexShowing still names the old entry, which the labels and the
 * unlock go by.
 */
#include "src/garage/VehicleSelectController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"
#include "src/garage/VehiclesMainMenuAnimationController.h"
#include "src/services/AnalyticsEvents.h"
#include "src/ui/AudioManager.h"
#include "src/ui/MainMenuButtonController.h"

namespace tarnwick {

namespace {

// Bool on vehicleSelectButtonAnimator, read here as the sign that the price button is up: it
// decides whether browse() hides the button and whether Space or the pad's X may unlock.
constexpr const char* kPriceFlag = "show_candy_count_button";

// Points into the game manager's own array, so setting hasUnlocked through it changes the very
// data that is saved. Null without a game manager, which callers have to check.
std::vector<SerializableVehicleSelectItem>* catalogue() {
  GameManager* gm = GameManager::instance.get();
  return gm ? &gm->vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs : nullptr;
}

VehiclesMainMenuAnimationController* menuAnimationOf(const VehicleSelectController::scrollListItem& item) {
  tw::GameObject* o = item.getItem();
  return o ? o->getComponent<VehiclesMainMenuAnimationController>() : nullptr;
}

// An absent animator counts as a flag that is off, so a popup that is not wired up does not block
// input.
bool flagSet(const tw::Ref<tw::Animator>& animator, const char* flag) {
  const tw::Animator* a = animator.get();
  return a && a->getBool(flag);
}

}  // namespace

int VehicleSelectController::entryCount() const {
  const auto* entries = catalogue();
  return entries ? static_cast<int>(entries->size()) : 0;
}

// Full visible width: twice the half height zDis * tan(fov / 2), times the aspect. With a field of
// view of 60 degrees, a distance of 5 and a window half as wide as tall, 2 * 5 * 0.577 * 0.5 gives
// about 2.89. Without a camera 60 degrees is assumed, and a screen height of 0 counts as aspect 1
// to avoid the division.
float VehicleSelectController::getCameraWidthAtDistance(float zDis) const {
  const tw::Camera* cam = tw::Camera::main();
  const float fov = cam ? cam->fieldOfView : 60.0f;
  const float aspect = tw::Screen::height() > 0 ? static_cast<float>(tw::Screen::width()) / static_cast<float>(tw::Screen::height()) : 1.0f;
  return 2.0f * zDis * std::tan(fov * 0.5f * 0.017453292f) * aspect;
}

// Drops the vertical part so the row stays level even if the camera is rolled, then rescales to
// length 1 because callers multiply it by cameraWidth. A right vector that is nearly vertical
// leaves too little to normalize, so world X is used instead.
glm::vec3 VehicleSelectController::rowRight() const {
  const tw::Camera* cam = tw::Camera::main();
  if (!cam) return {1.0f, 0.0f, 0.0f};
  glm::vec3 r = cam->transform().right();
  r.y = 0.0f;
  return glm::length(r) > 1e-4f ? glm::normalize(r) : glm::vec3(1.0f, 0.0f, 0.0f);
}

// ---- start -------------------------------------------------------------------------------------

void VehicleSelectController::start() {
  GameManager* gm = GameManager::instance.get();
  if (entryCount() > 0) {
    // The models stand at the anchor: its distance along the camera's view, whichever way the
    // camera faces.
    const tw::Camera* cam = tw::Camera::main();
    if (cam && characterTransform)
      cameraWidth = getCameraWidthAtDistance(
          glm::dot(characterTransform->transform().position() - cam->transform().position(), cam->transform().forward()));
  }
  tw::Log::info("Camera width ", cameraWidth);
  // The stored selection, entry 0 when it lies outside the catalogue.
  currentIndexShowing = targetIndex = gm ? gm->getVehicleIndexSelected() : 0;
  // Needs cameraWidth and currentIndexShowing, both set above. The saved state can come later
  // because the row uses only the model names.
  createScrollList();
  enableAnimationForCurrentItemShowing();
  hideUnhideNextPrevButton();
  if (!mVehicleSelectStatusToJSON) mVehicleSelectStatusToJSON = std::make_unique<VehicleSelectStatusToJSON>();
  // Has to precede refreshLabels() and the lock test below, or they would go by the configured
  // prices and unlocks instead of the stored ones.
  if (gm) mVehicleSelectStatusToJSON->loadCurrentAchievementArrayFromJSON(gm->vehiclesToUnlockPrefabsArray);
  // Right from the start: the balance, the price and each entry's state as stored.
  refreshLabels();
  const auto* entries = catalogue();
  // Only a locked entry gets the price button; for an owned one refreshLabels() has already dealt
  // with the chip.
  if (entries && currentIndexShowing < entryCount() && !(*entries)[static_cast<size_t>(currentIndexShowing)].hasUnlocked)
    if (MainMenuButtonController* menu = mMainMenuButtonController.get()) menu->showVehicleUnlockCandyCountButton();
}

void VehicleSelectController::createScrollList() {
  scrollList.clear();
  const auto* entries = catalogue();
  tw::Transform* anchor = characterTransform ? &characterTransform->transform() : nullptr;
  tw::Templates& templates = tw::Engine::instance().templates();
  const glm::vec3 right = rowRight();
  for (int i = 0; entries && i < entryCount(); ++i) {
    const std::string& name = (*entries)[static_cast<size_t>(i)].prefabVehicleMenu;
    tw::GameObject* item = nullptr;
    if (templates.has(name)) {
      item = templates.instantiate(name, anchor);
    } else {
      // An empty place keeps the row's positions matching the catalogue's.
      tw::Log::warning("Garage model \"", name, "\" of vehicle ", i, " does not exist");
      item = tw::GameObject::create("missing_vehicle_model", anchor);
    }
    // The offset counts places from the showing entry, which therefore is not moved. With four
    // entries, entry 2 showing and a width of 3, the offsets are -6, -3, 0 and 3.
    item->transform().translate(right * cameraWidth * static_cast<float>(i - currentIndexShowing));
    // The position is read after the move, since scrollStep() measures every slide from it.
    scrollList.emplace_back(item, item->transform().position());
  }
  tw::Log::info("Update scroll list ", scrollList.size());
}

// Leaves at most one model running. Places without the animation component, such as an empty one,
// are skipped.
void VehicleSelectController::enableAnimationForCurrentItemShowing() {
  for (size_t i = 0; i < scrollList.size(); ++i) {
    VehiclesMainMenuAnimationController* m = menuAnimationOf(scrollList[i]);
    if (!m) continue;
    if (static_cast<int>(i) == currentIndexShowing) m->showAnimation();
    else m->pauseAnimation();
  }
}

void VehicleSelectController::hideUnhideNextPrevButton() {
  MainMenuButtonController* menu = mMainMenuButtonController.get();
  tw::Animator* controls = menu ? menu->vehicleSelectButtonAnimator.get() : nullptr;
  auto show = [](const tw::Ref<tw::GameObject>& o, bool on) {
    if (tw::GameObject* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
  };
  const int n = entryCount();
  // Tested first because a lone entry has index 0, and the next branch would show it a right
  // arrow. With four entries, index 0 shows only the right arrow, 3 only the left, 1 and 2 both.
  if (n <= 1) {
    // Nowhere to go: no arrows at all.
    show(leftButton, false);
    show(rightButton, false);
    if (controls) controls->play("IDLE");
  } else if (currentIndexShowing == 0) {
    show(rightButton, true);
    show(leftButton, false);
    if (controls) controls->play("vehicle_select_control_next_button");
  } else if (currentIndexShowing == n - 1) {
    if (controls) controls->play("vehicle_select_control_previous_button");
    show(leftButton, true);
    show(rightButton, false);
  } else {
    show(leftButton, true);
    show(rightButton, true);
    if (controls) {
      controls->play("IDLE");
      controls->play("IDLE_1");
    }
  }
  tw::Log::info("Index showing ", currentIndexShowing);
}

// ---- browsing ----------------------------------------------------------------------------------

void VehicleSelectController::onNextClicked() { browse(1); }
void VehicleSelectController::onPreviousClicked() { browse(-1); }

void VehicleSelectController::browse(int direction) {
  // Every tap is counted, also one that a running scroll then ignores.
  analytics::send(direction > 0 ? analytics::kVehicleNext : analytics::kVehiclePrevious);
  // targetIndex must stay fixed while the row moves, since scrollStep() derives the direction from
  // it on each call. A tap in that time is dropped, not queued.
  if (doScrollList) return;
  const int n = entryCount();
  if (n == 0) {
    playClick();
    return;
  }
  // Between scrolls targetIndex equals currentIndexShowing, so this steps from the showing entry.
  // At an end the clamp holds it: with four entries, 3 + 1 gives 3 again, and the scroll runs its
  // time over distance 0.
  targetIndex = std::clamp(targetIndex + direction, 0, n - 1);
  // The incoming model already moves while it slides in.
  if (targetIndex < static_cast<int>(scrollList.size()))
    if (VehiclesMainMenuAnimationController* m = menuAnimationOf(scrollList[static_cast<size_t>(targetIndex)]))
      m->showAnimation();
  doScrollList = true;
  elapsedTime = 0.0f;
  // The chip and the price button describe the entry that is leaving; onScrollEnd() brings back
  // whichever fits the new one.
  if (tw::GameObject* chip = ownedChip.get(); chip && chip->activeSelf()) chip->setActive(false);
  MainMenuButtonController* menu = mMainMenuButtonController.get();
  if (menu && flagSet(menu->vehicleSelectButtonAnimator, kPriceFlag)) menu->hideVehicleUnlockCandyCountButton();
  playClick();
}

void VehicleSelectController::update() {
  // Input comes first so that a scroll begun in this frame also takes its first step in it.
  readBrowseInput();
  if (doScrollList) scrollStep(tw::Time::deltaTime());
}

// Works from the stored start position instead of adding to the last one, so rounding errors do
// not pile up over the frames. With a width of 3, going from entry 1 to 2 at progress 0.5, the
// first model stands 1.5 to the left of its start and the others follow at steps of 3.
void VehicleSelectController::scrollStep(float dt) {
  elapsedTime += dt;
  const float p = transitionCurve.evaluate(elapsedTime);
  const int d = targetIndex - currentIndexShowing;
  // The authored curve rises past 1; one that never does still ends with its last key, at the
  // final place.
  const bool ended = p > 1.0f || elapsedTime > transitionCurve.lastKeyTime();
  // Ends at exactly 1, so a curve value of 1.04 on the last step does not push the row past its
  // place.
  const float progress = ended ? 1.0f : p;
  if (!scrollList.empty()) {
    const glm::vec3 right = rowRight();
    tw::GameObject* first = scrollList[0].getItem();
    glm::vec3 at = scrollList[0].getItemStartPosition() - right * static_cast<float>(d) * tw::lerp(0.0f, cameraWidth, progress);
    if (first) first->transform().setPosition(at);
    for (size_t i = 1; i < scrollList.size(); ++i) {
      at += right * cameraWidth;  // the row stays rigid
      if (tw::GameObject* o = scrollList[i].getItem()) o->transform().setPosition(at);
    }
  }
  // Runs after the models are placed because updateScrollList() takes their present positions as
  // the next start.
  if (ended) onScrollEnd();
  tw::Log::info("Scroll list animation ", p, " direction ", d);
}

void VehicleSelectController::onScrollEnd() {
  // Cleared before refreshLabels(), which keeps the chip hidden while it is set. Likewise the
  // index moves on before the animations, arrows and labels that read it.
  doScrollList = false;
  currentIndexShowing = targetIndex;
  enableAnimationForCurrentItemShowing();
  updateScrollList();
  hideUnhideNextPrevButton();
  refreshLabels();
  const auto* entries = catalogue();
  if (entries && currentIndexShowing < entryCount() && !(*entries)[static_cast<size_t>(currentIndexShowing)].hasUnlocked)
    if (MainMenuButtonController* menu = mMainMenuButtonController.get()) menu->showVehicleUnlockCandyCountButton();
}

// Without this the next slide would start from where the row stood before the last one, and the
// models would jump.
void VehicleSelectController::updateScrollList() {
  for (scrollListItem& item : scrollList)
    if (tw::GameObject* o = item.getItem()) item.setItemStartPosition(o->transform().position());
}

// A swipe across the stage (not one that began on a button), the arrow keys or A / D, the
// D-pad; Space or the pad's X unlocks while the price shows. Nothing while a popup is open.
void VehicleSelectController::readBrowseInput() {
  MainMenuButtonController* menu = mMainMenuButtonController.get();
  const bool blocked = menu && (flagSet(menu->mSettingCanvasAnimator, "show_setting_canvas") ||
                                flagSet(menu->mRateNowAnimator, "show_rate_now_popup") ||
                                flagSet(menu->mFeedbackAnimator, "show_feedback_popup") ||
                                flagSet(menu->vehicleSelectSuccessAnimator, "show_vehicle_unlock_success_popup") ||
                                flagSet(menu->vehicleSelectPurchaseAnimator, "show_vehicle_unlock_failed_popup") ||
                                flagSet(menu->mQuitAnimator, "show_quit_popup") ||
                                flagSet(menu->mMainMenuAnimator, "hide_main_menu"));
  if (blocked) {
    // Forgets a swipe in progress, so a finger that went down before the popup opened cannot
    // browse when it lifts after the popup has closed.
    swipeFinger_ = -1;
    return;
  }
  using tw::Input;
  using tw::Key;
  using tw::PadButton;
  // While the menu's keyboard walk runs, the arrows and Space are its own.
  if (!tw::UiSystem::navigationTarget()) {
    // Keys and pad go through the same handlers as the arrow buttons. If both directions are
    // pressed in one frame, the left one starts the scroll and browse() ignores the other.
    if (Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::A) || Input::getPadButtonDown(PadButton::DPadLeft))
      onPreviousClicked();
    if (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::D) || Input::getPadButtonDown(PadButton::DPadRight))
      onNextClicked();
    if ((Input::getKeyDown(Key::Space) || Input::getPadButtonDown(PadButton::X)) && menu &&
        flagSet(menu->vehicleSelectButtonAnimator, kPriceFlag))
      onUnlockVehicleUsingCandyClicked();
  }

  const float threshold = kSwipeShareOfWidth * static_cast<float>(tw::Screen::width());
  for (const tw::TouchEvent& e : Input::touchEvents()) {
    if (e.phase == tw::TouchPhase::Began) {
      // Follows one finger at a time: further touches are ignored until the followed one ends or
      // is canceled.
      if (swipeFinger_ < 0 && !tw::UiSystem::isPointerOverUi(e.fingerId)) {
        swipeFinger_ = e.fingerId;
        swipeStart_ = e.position;
      }
    } else if (e.fingerId == swipeFinger_ && (e.phase == tw::TouchPhase::Ended || e.phase == tw::TouchPhase::Canceled)) {
      const glm::vec2 moved = e.position - swipeStart_;
      // Freed before the tests below, so a rejected swipe still lets the next touch begin a new
      // one.
      swipeFinger_ = -1;
      // Wants a finished, long enough and mostly sideways movement. On a screen 1000 wide the
      // threshold is 80: (-90, 40) browses, while (-90, 120) and (-70, 0) do not.
      if (e.phase != tw::TouchPhase::Ended || std::fabs(moved.x) < threshold || std::fabs(moved.x) < std::fabs(moved.y)) continue;
      // The row follows the finger: dragged to the left, the next entry comes in from the right.
      if (moved.x < 0.0f) onNextClicked();
      else onPreviousClicked();
    }
  }
}

// ---- unlocking ---------------------------------------------------------------------------------

void VehicleSelectController::onUnlockVehicleUsingCandyClicked() {
  // Sent before any check, so attempts that fail for lack of candies are counted too;
  // kUnlockedVehicle follows only a purchase that went through.
  analytics::send(analytics::kUnlockVehicle, currentIndexShowing);
  GameManager* gm = GameManager::instance.get();
  auto* entries = catalogue();
  MainMenuButtonController* menu = mMainMenuButtonController.get();
  if (!gm || !entries || currentIndexShowing < 0 || currentIndexShowing >= entryCount()) {
    playClick();
    return;
  }
  // A reference, not a copy: the save below writes the whole catalogue and has to see the changed
  // flag.
  SerializableVehicleSelectItem& entry = (*entries)[static_cast<size_t>(currentIndexShowing)];
  // Owned already (a quick second tap on the button as it hides): nothing to buy.
  if (entry.hasUnlocked) {
    playClick();
    return;
  }
  const int total = gm->getTotalCandyCount();
  // A balance equal to the price is enough: 50 candies pass for a price of 50.
  if (total < entry.candyToUnlock) {
    if (menu) menu->showVehicleSelectPurchasePopupCanvas();
    tw::Log::info("Not enough candy");
  } else {
    // Saved first, charged only once the file holds the unlock: a failed write costs nothing.
    entry.hasUnlocked = true;
    // Also false when start() has not created the store yet.
    const bool saved =
        mVehicleSelectStatusToJSON && mVehicleSelectStatusToJSON->saveCurrentVehicleArrayToJSON(gm->vehiclesToUnlockPrefabsArray);
    if (!saved) {
      // Brings the entry in memory back in line with the failed save, so it stays locked and can
      // be tried again.
      entry.hasUnlocked = false;
      tw::Log::warning("Vehicle ", currentIndexShowing, " not unlocked: its state could not be saved; no candies taken");
    } else {
      gm->updateTotalCandyCount(-entry.candyToUnlock);
      if (menu) menu->hideVehicleUnlockCandyCountButton();
      if (tw::AudioSource* s = vehicleUnlockedSuccess.get()) s->play();
      // The event names the entry bought, even if the row has moved on by then.
      const int unlocked = currentIndexShowing;
      // The menu is looked up when the delay ends, not now, since the reference may be empty by
      // then.
      delayAction(kUnlockPopupDelay, [this, unlocked] {
        if (MainMenuButtonController* m = mMainMenuButtonController.get()) m->showVehicleSelectSuccessPopupCanvas();
        analytics::send(analytics::kUnlockedVehicle, unlocked);
      });
      tw::Log::info("Unlocked vehicle index ", currentIndexShowing);
      // Comes after the charge and the new flag, so the label shows the reduced balance and the
      // chip can take the price button's place.
      refreshLabels();
    }
  }
  playClick();
}

// ---- labels ------------------------------------------------------------------------------------

VehicleSelectController::EntryStatus VehicleSelectController::entryStatus(int index) const {
  const auto* entries = catalogue();
  // An index outside the catalogue counts as Locked. The lock is tested before the selection, so a
  // selected index whose entry is still locked is not reported as Selected.
  if (!entries || index < 0 || index >= entryCount() || !(*entries)[static_cast<size_t>(index)].hasUnlocked)
    return EntryStatus::Locked;
  const GameManager* gm = GameManager::instance.get();
  return gm && gm->getVehicleIndexSelected() == index ? EntryStatus::Selected : EntryStatus::Owned;
}

// Nothing here watches for changes, so this has to be called again after whatever alters the
// balance, an unlock or the showing entry. Each label is optional and skipped when absent.
void VehicleSelectController::refreshLabels() {
  const GameManager* gm = GameManager::instance.get();
  const auto* entries = catalogue();
  if (tw::Text* total = totalCandyCountText.get(); total && gm) total->text = std::to_string(gm->getTotalCandyCount());
  if (tw::Text* price = unlockCandyCountButtonText.get(); price && entries && currentIndexShowing < entryCount())
    price->text = std::to_string((*entries)[static_cast<size_t>(currentIndexShowing)].candyToUnlock);
  if (tw::Text* name = vehicleNameText.get()) {
    // The name comes from the placed model, not from the catalogue, so an empty place in the row
    // clears the text.
    const VehiclesMainMenuAnimationController* m =
        currentIndexShowing < static_cast<int>(scrollList.size()) ? menuAnimationOf(scrollList[static_cast<size_t>(currentIndexShowing)]) : nullptr;
    name->text = m ? m->displayName : std::string();
  }
  // The chip stands where the price button would: owned entries, and not while the row slides.
  const EntryStatus status = entryStatus(currentIndexShowing);
  if (tw::GameObject* chip = ownedChip.get()) {
    // The scroll test matters when an unlock lands in the middle of a slide: the status is then
    // still that of the old entry, and the chip has to wait for onScrollEnd().
    const bool show = !doScrollList && entryCount() > 0 && status != EntryStatus::Locked;
    if (chip->activeSelf() != show) chip->setActive(show);
  }
  if (tw::Text* chipText = ownedChipText.get()) chipText->text = status == EntryStatus::Selected ? "SELECTED" : "OWNED";
}

}  // namespace tarnwick
