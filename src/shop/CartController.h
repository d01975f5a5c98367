#pragma once
// The candy shop screen, a canvas of the main menu: the advert-for-candy row first, then one row
// per candy pack with the store's localized price, the player's candy total, a waiting
// indicator while a purchase runs and an empty view until the store is ready. It is the purchase
// controller's listener; the controller credits the candies, the screen only shows them.
//
// Per purchase:   idle --tap (gate passed)--> waiting (indicator up, rows take no taps)
//                 waiting --complete | failed--> idle
// Parental gate:  tap on a pack --gate on--> question --right answer--> buy
//                                                     --wrong / close--> back to the list
// Keys: Up/Down (or the pad's d-pad) move the highlight, Return/A takes the row; back (Escape, B)
// reaches onBackPressed through the menu, which closes the gate, then the shop.

#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/shop/InAppPurchaseController.h"

namespace tw {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace tw

namespace tarnwick {

class CartItemController;
class IAPItemConfig;
class RewardedVideoManager;
struct SerializableCartItem;

class CartController : public tw::Component, public InAppPurchaseController::IAP_LISTNER {
 public:
  static constexpr const char* kShowCart = "show_cart_canvas";
  static constexpr const char* kShowGate = "show_parental_gate";
  static constexpr const char* kNoVideo = "no video";
  static constexpr const char* kStoreOpening = "Opening the store...\nThe candy packs appear as soon as it answers.";
  static constexpr const char* kStoreUnavailable = "The store is not available right now.\nPlease try again later.";

  tw::Ref<tw::Text> totalCandyCountText;
  tw::Ref<tw::Text> emptyText;
  tw::Ref<tw::Animator> cartCanvasAnimator;
  tw::Ref<tw::GameObject> loadingElement;
  tw::Ref<tw::GameObject> IAPLIst;
  std::string iapCanvasItemPrefab;  // row template name
  tw::Ref<tw::RectTransform> iapCanvasGroupTransform;
  tw::Ref<RewardedVideoManager> mRewardedVideoManager;

  // Beyond the list: the waiting spinner and the parental gate's parts.
  tw::Ref<tw::Image> loadingSpinner;
  tw::Ref<tw::Animator> parentalGateAnimator;
  tw::Ref<tw::Text> parentalGateQuestion;
  tw::Ref<tw::Text> parentalGateHint;
  std::vector<tw::Ref<tw::Button>> parentalGateAnswers;
  float rowHeight = 230.0f;  // canvas px from one row's top to the next

  void showCart();
  void hideCart();
  void onRestorePurchaseClicked();
  bool isShowing() const;
  // Back (Escape, the pad's B): closes the gate, else the shop; false when neither was up.
  bool onBackPressed();

  void createIAPList();
  void updateIAPList();

  // The rows' handlers (public so keys, the autopilot and tests take the same path as a tap).
  void onWatchAdsClicked();
  void onBuyClicked(size_t packIndex);
  void onParentalGateAnswer(size_t answerIndex);
  void closeParentalGate();
  bool isParentalGateOpen() const;
  int parentalGateAnswer() const { return gateAnswer_; }
  bool isWaiting() const;

  // IAP_LISTNER
  void onPurchaseProductStarted(const tw::Product& product) override;
  void onPurchaseProductComplete(const InAppPurchaseController::PurchaseEventArgs& args) override;
  void onPurchaseProductFailed(const tw::Product* product) override;
  void onInitialzeIAPStarted() override;
  void onInitializedIAP() override;

  void awake() override;
  void start() override;
  void update() override;

 private:
  CartItemController* items() const;
  InAppPurchaseController* purchases() const;
  RewardedVideoManager* rewardedVideos();
  void fillRow(IAPItemConfig& row, const SerializableCartItem& item);
  void setEmptyView(bool empty);
  void setWaiting(bool waiting);
  void refreshTotal();
  void refreshAdvertRow();
  void refreshInteractable();
  void openParentalGate(const std::string& sku);
  void handleKeys();
  void highlight(int index);
  void playClick();
  std::vector<IAPItemConfig*> rows() const;

  bool listBuilt_ = false;
  std::string gatedSku_;
  int gateAnswer_ = 0;
  int focused_ = -1;      // row highlighted by the keys
  int gateFocused_ = -1;  // gate answer highlighted by the keys
  std::mt19937 gateRandom_;
};

}  // namespace tarnwick
