#pragma once
// The garage on the main menu's stage: the models of every catalogue entry stand in a row one
// screen width apart, the showing one in the middle; next and previous (the arrow buttons, a
// swipe across the stage, the arrow keys or the D-pad) slide the row by one entry along an
// authored curve. Under a locked entry a button shows its price; tapping it unlocks the entry
// with candies (saved first, charged once the file is written) or opens the popup that says the
// candies do not suffice. Each entry says whether it is locked, owned or the selected one.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "src/garage/VehicleSelectStatusToJSON.h"

namespace tw {
class AudioSource;
class Text;
}  // namespace tw

namespace tarnwick {

class MainMenuButtonController;

class VehicleSelectController : public tw::Component {
 public:
  // One element of the row: the placed menu model and where it stood when the scroll began.
  class scrollListItem {
   public:
    scrollListItem(tw::GameObject* item, const glm::vec3& position) : itemList(item), positionStart(position) {}
    tw::GameObject* getItem() const { return itemList.get(); }
    glm::vec3 getItemStartPosition() const { return positionStart; }
    void setItemStartPosition(const glm::vec3& position) { positionStart = position; }

    tw::Ref<tw::GameObject> itemList;
    glm::vec3 positionStart{0.0f};
  };

  // A swipe across the stage browses once it has moved this share of the screen's width.
  static constexpr float kSwipeShareOfWidth = 0.08f;
  static constexpr float kUnlockPopupDelay = 1.0f;  // game s from the unlock to the success popup

  tw::Ref<tw::GameObject> leftButton;
  tw::Ref<tw::GameObject> rightButton;
  tw::Ref<tw::GameObject> characterTransform;  // anchor the menu models stand under
  tw::AnimationCurve transitionCurve;          // scroll progress against seconds
  tw::Ref<tw::Text> unlockCandyCountButtonText;
  tw::Ref<tw::Text> totalCandyCountText;
  tw::Ref<MainMenuButtonController> mMainMenuButtonController;
  std::vector<scrollListItem> scrollList;
  int currentIndexShowing = 0;
  int targetIndex = 0;
  float elapsedTime = 0.0f;
  bool doScrollList = false;
  float cameraWidth = 0.0f;
  std::unique_ptr<VehicleSelectStatusToJSON> mVehicleSelectStatusToJSON;
  tw::Ref<tw::AudioSource> vehicleUnlockedSuccess;
  // Beyond the price: the showing entry's name, and in place of the price button a chip saying
  // it is owned or the selected one.
  tw::Ref<tw::Text> vehicleNameText;
  tw::Ref<tw::GameObject> ownedChip;
  tw::Ref<tw::Text> ownedChipText;

  int CurrentIndexShowing() const { return currentIndexShowing; }

  void onNextClicked();
  void onPreviousClicked();
  void onUnlockVehicleUsingCandyClicked();

  // Width of the main camera's view at a distance in front of it: the spacing of the row.
  float getCameraWidthAtDistance(float zDis) const;

  // What the garage says of an entry under its name.
  enum class EntryStatus { Locked, Owned, Selected };
  EntryStatus entryStatus(int index) const;

  void start() override;
  void update() override;

 private:
  int entryCount() const;
  void createScrollList();
  void enableAnimationForCurrentItemShowing();
  void hideUnhideNextPrevButton();
  void browse(int direction);
  void scrollStep(float dt);
  void onScrollEnd();
  void updateScrollList();
  void refreshLabels();
  void readBrowseInput();
  // Along the row, from the camera's point of view: the next entry stands to the right.
  glm::vec3 rowRight() const;

  int swipeFinger_ = -1;
  glm::vec2 swipeStart_{0.0f};
};

}  // namespace tarnwick
