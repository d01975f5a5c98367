/*
 * Drives the shop screen from the table in the cart item controller and the state of the purchase
 * controller. At start it registers as purchase listener and builds the rows once; the items keep
 * links to their rows, through which later refreshes find them. A tap on a pack leads, through the
 * parental gate when that is switched on, to buyCandyWithSku, and the listener callbacks then
 * switch the waiting state on and off. Open and waiting states live in animator flags and in the
 * loading element's active flag, so a missing widget reads as closed or idle.
 */
#include "src/shop/CartController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/game/GameManager.h"
#include "src/services/AnalyticsEvents.h"
#include "src/shop/CartItemController.h"
#include "src/shop/IAPItemConfig.h"
#include "src/shop/RewardedVideoManager.h"
#include "src/shop/ShopPictures.h"
#include "src/ui/AudioManager.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

using tw::Input;
using tw::Key;
using tw::PadButton;

// One full turn takes 1.2 seconds, and being unscaled it keeps turning while game time stands
// still.
constexpr float kSpinnerTurn = 300.0f;  // degrees per second, unscaled

}  // namespace

void CartController::awake() {
  // The gate's questions need no reproducibility and must not draw from the game's generator.
  gateRandom_.seed(std::random_device{}());
}

void CartController::start() {
  // Takes the controller's listener slot before the list is built. With no purchase controller at
  // this moment, nothing is registered and the list is still built.
  if (InAppPurchaseController* p = purchases()) p->purchaseListner = this;
  createIAPList();
}

// Looked up on every call instead of being kept, so callers must be ready for null whenever the
// GameManager or its controller is absent.
CartItemController* CartController::items() const {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->mCartItemController.get() : nullptr;
}

InAppPurchaseController* CartController::purchases() const {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->mInAppPurchaseController.get() : nullptr;
}

RewardedVideoManager* CartController::rewardedVideos() {
  // Asked again for as long as nothing was found, so an ads object created after this screen is
  // still picked up.
  if (!mRewardedVideoManager) mRewardedVideoManager = RewardedVideoManager::onSdkManagerObject();
  return mRewardedVideoManager.get();
}

// ---- the list ----

void CartController::createIAPList() {
  CartItemController* config = items();
  tw::RectTransform* parent = iapCanvasGroupTransform.get();
  // The flag is set after the config and the parent are known to exist, so a call that came too
  // early leaves it clear. Once set, it prevents duplicate rows and double click subscriptions.
  if (listBuilt_ || !config || !parent) return;
  listBuilt_ = true;
  tw::Templates& templates = tw::Engine::instance().templates();
  // Gives null when the prefab cannot be built or carries no IAPItemConfig; the callers skip such
  // a row, and its slot in the list stays blank.
  auto makeRow = [&](size_t index) -> IAPItemConfig* {
    tw::GameObject* go = templates.instantiate(iapCanvasItemPrefab, &parent->transform());
    if (!go) return nullptr;
    go->setName("cart_row_" + std::to_string(index));
    if (auto* rect = go->getComponent<tw::RectTransform>()) rect->anchoredPosition.y = static_cast<float>(index) * rowHeight;
    return go->getComponent<IAPItemConfig>();
  };
  tw::Ref<CartController> self(this);

  // The advert row first.
  if (IAPItemConfig* row = makeRow(0)) {
    fillRow(*row, config->watchAdsForCandy);
    // Set apart from the paid rows: the offer colour, as every advert button of the game.
    if (tw::Button* b = row->IAPButton.get())
      if (auto* back = b->gameObject().getComponent<tw::Image>()) back->color = theme::buttonColour(theme::ButtonStyle::Warning);
    // This link is how the refresh methods and rows find the row again; without it the row would
    // keep its first text and take no key focus.
    config->watchAdsForCandy.mIAPItemConfig = row;
    if (tw::Button* b = row->IAPButton.get()) b->onClick.subscribe([self] {
      if (self) self->onWatchAdsClicked();
    });
  }
  for (size_t i = 0; i < config->IAPItemArray.size(); ++i) {
    // Slot 0 belongs to the advert, so pack 0 sits at one rowHeight, pack 1 at two, and so on.
    IAPItemConfig* row = makeRow(i + 1);
    if (!row) continue;
    fillRow(*row, config->IAPItemArray[i]);
    config->IAPItemArray[i].mIAPItemConfig = row;
    // Captures the pack's index, not its sku, so the table is read at the time of the tap;
    // onBuyClicked checks the range again.
    if (tw::Button* b = row->IAPButton.get()) b->onClick.subscribe([self, i] {
      if (self) self->onBuyClicked(i);
    });
  }
  // Tall enough for every pack plus the advert row: five packs make six times rowHeight.
  parent->sizeDelta.y = static_cast<float>(config->IAPItemArray.size() + 1) * rowHeight;
  refreshAdvertRow();
}

void CartController::fillRow(IAPItemConfig& row, const SerializableCartItem& item) {
  if (tw::Text* t = row.candyCountText.get()) t->text = std::to_string(item.candyToPurchase);
  if (tw::Text* t = row.piceText.get()) t->text = item.priceIAPLocalizedString;
  if (tw::Image* image = row.imageIAP.get()) applyShopPicture(*image, item.imageIAP);
}

// Refills the paid rows after the store has supplied prices. The advert row is left out because
// refreshAdvertRow decides its price text.
void CartController::updateIAPList() {
  CartItemController* config = items();
  if (!config) return;
  for (const SerializableCartItem& item : config->IAPItemArray)
    if (IAPItemConfig* row = item.mIAPItemConfig.get()) fillRow(*row, item);
}

// The advert row comes first and missing rows are skipped, so a position here is a place on screen
// for key focus, not a pack index.
std::vector<IAPItemConfig*> CartController::rows() const {
  std::vector<IAPItemConfig*> out;
  CartItemController* config = items();
  if (!config) return out;
  if (IAPItemConfig* row = config->watchAdsForCandy.mIAPItemConfig.get()) out.push_back(row);
  for (const SerializableCartItem& item : config->IAPItemArray)
    if (IAPItemConfig* row = item.mIAPItemConfig.get()) out.push_back(row);
  return out;
}

// ---- showing ----

void CartController::showCart() {
  if (InAppPurchaseController* p = purchases(); p && p->IsInitialized()) {
    // Also covers a store that was ready before this screen listened.
    updateIAPList();
    setEmptyView(false);
  }
  // Taken from the controller on each opening, because a purchase may have begun or ended while
  // the cart was hidden.
  setWaiting(purchases() && purchases()->isPurchaseInProgress());
  refreshTotal();
  refreshAdvertRow();
  if (tw::Animator* a = cartCanvasAnimator.get()) a->setBool(kShowCart, true);
}

void CartController::hideCart() {
  // The gate goes first, so no sku stays pending behind a hidden cart.
  closeParentalGate();
  if (tw::Animator* a = cartCanvasAnimator.get()) a->setBool(kShowCart, false);
}

// Closes one layer per press, the gate before the cart. True means the press was used; false
// leaves it to the caller.
bool CartController::onBackPressed() {
  if (isParentalGateOpen()) {
    closeParentalGate();
    return true;
  }
  if (!isShowing()) return false;
  hideCart();
  return true;
}

bool CartController::isShowing() const {
  const tw::Animator* a = cartCanvasAnimator.get();
  return a && a->getBool(kShowCart);
}

void CartController::onRestorePurchaseClicked() {
  if (InAppPurchaseController* p = purchases()) p->RestorePurchases();
  tw::Log::info("Restore purvhase");
}

void CartController::setEmptyView(bool empty) {
  if (tw::Text* t = emptyText.get()) t->gameObject().setActive(empty);
  if (tw::GameObject* list = IAPLIst.get()) list->setActive(!empty);
}

void CartController::setWaiting(bool waiting) {
  // Must come before refreshInteractable, which reads this same active flag through isWaiting.
  if (tw::GameObject* l = loadingElement.get()) l->setActive(waiting);
  refreshInteractable();
}

bool CartController::isWaiting() const {
  const tw::GameObject* l = loadingElement.get();
  return l && l->activeSelf();
}

void CartController::refreshTotal() {
  GameManager* gm = GameManager::instance.get();
  if (tw::Text* t = totalCandyCountText.get()) t->text = std::to_string(gm ? gm->getTotalCandyCount() : 0);
}

// Greyed with "no video" while no advert is loaded, so the row never promises what it cannot give.
void CartController::refreshAdvertRow() {
  CartItemController* config = items();
  IAPItemConfig* row = config ? config->watchAdsForCandy.mIAPItemConfig.get() : nullptr;
  if (!row) return;
  RewardedVideoManager* ads = rewardedVideos();
  const bool ready = ads && ads->hasAdLoaded();
  // The text is set here, while whether the row takes taps is left to refreshInteractable, so that
  // both the advert and a running purchase count.
  if (tw::Text* t = row->piceText.get()) t->text = ready ? config->watchAdsForCandy.priceIAPLocalizedString : kNoVideo;
  refreshInteractable();
}

// Rows take no taps while a purchase runs, and the advert row none while no video is loaded.
void CartController::refreshInteractable() {
  // The controller is asked as well as the loading element, because without that element isWaiting
  // is false even during a purchase.
  const bool waiting = isWaiting() || (purchases() && purchases()->isPurchaseInProgress());
  CartItemController* config = items();
  if (!config) return;
  // Reads the kept reference without looking it up; until rewardedVideos has found the manager,
  // the advert row stays disabled.
  RewardedVideoManager* ads = mRewardedVideoManager.get();
  const bool adReady = ads && ads->hasAdLoaded();
  if (IAPItemConfig* row = config->watchAdsForCandy.mIAPItemConfig.get())
    if (tw::Button* b = row->IAPButton.get()) b->interactable = !waiting && adReady;
  for (const SerializableCartItem& item : config->IAPItemArray)
    if (IAPItemConfig* row = item.mIAPItemConfig.get())
      if (tw::Button* b = row->IAPButton.get()) b->interactable = !waiting;
}

// ---- taps ----

void CartController::playClick() {
  if (GameManager* gm = GameManager::instance.get())
    if (AudioManager* audio = gm->mAudioManager.get()) audio->playButtonAudio();
}

void CartController::onBuyClicked(size_t packIndex) {
  CartItemController* config = items();
  InAppPurchaseController* p = purchases();
  // Sounds before the checks, so a tap that is then refused is still heard.
  playClick();
  if (!config || !p || packIndex >= config->IAPItemArray.size()) return;
  if (isWaiting() || p->isPurchaseInProgress()) return;  // one purchase at a time
  // The gate is given the sku rather than the index, so the answer buys exactly the pack that was
  // tapped.
  const std::string sku = config->IAPItemArray[packIndex].skuIAP;
  if (config->parentalGate) {
    openParentalGate(sku);
    return;
  }
  p->buyCandyWithSku(sku);
}

void CartController::onWatchAdsClicked() {
  analytics::send(analytics::kCartWatchAds);
  if (RewardedVideoManager* ads = rewardedVideos()) {
    tw::Ref<CartController> self(this);
    // Candy is added just when the answer says the advert was rewarded, and the advert item's
    // candyToPurchase is the bonus. The Ref is tested because the advert may outlast this screen.
    ads->showRewardedVideo(
        [self](bool rewarded) {
          if (rewarded) {
            CartItemController* config = self ? self->items() : nullptr;
            if (GameManager* gm = GameManager::instance.get(); gm && config)
              gm->updateTotalCandyCount(config->watchAdsForCandy.candyToPurchase);
            if (self) self->refreshTotal();
          }
          tw::Log::info("Rewarded video displayed bonus candy cart", rewarded);
        },
        *this);
  }
  playClick();
  tw::Log::info("Candy bonus watch ads");
}

// ---- parental gate ----

void CartController::openParentalGate(const std::string& sku) {
  // Two one-digit factors from 6 to 9: easy for a parent, out of reach for the youngest players.
  std::uniform_int_distribution<int> factor(6, 9);
  const int a = factor(gateRandom_);
  const int b = factor(gateRandom_);
  gateAnswer_ = a * b;
  // Kept until the gate closes; the purchase itself starts from onParentalGateAnswer.
  gatedSku_ = sku;
  if (tw::Text* q = parentalGateQuestion.get()) q->text = "What is " + std::to_string(a) + " x " + std::to_string(b) + "?";
  if (tw::Text* hint = parentalGateHint.get()) hint->text = "Ask a grown-up to answer";
  // The right answer in a random place among two near misses.
  std::vector<int> choices = {gateAnswer_, gateAnswer_ + a, gateAnswer_ - b};
  std::shuffle(choices.begin(), choices.end(), gateRandom_);
  for (size_t i = 0; i < parentalGateAnswers.size() && i < choices.size(); ++i)
    if (tw::Button* button = parentalGateAnswers[i].get())
      if (tw::Text* label = theme::buttonLabel(*button)) label->text = std::to_string(choices[i]);
  // No answer is focused at first, so Return does nothing until an arrow key has picked one.
  gateFocused_ = -1;
  if (tw::Animator* g = parentalGateAnimator.get()) g->setBool(kShowGate, true);
  tw::Log::info("Parental gate asked before buying '", sku, "'");
}

void CartController::onParentalGateAnswer(size_t answerIndex) {
  playClick();
  if (!isParentalGateOpen() || answerIndex >= parentalGateAnswers.size()) return;
  tw::Button* button = parentalGateAnswers[answerIndex].get();
  tw::Text* label = button ? theme::buttonLabel(*button) : nullptr;
  // The shuffled position is not stored, so the label's number is compared with the answer. A
  // button without a label counts as wrong.
  const bool right = label && label->text == std::to_string(gateAnswer_);
  // Copied before the gate closes, since closeParentalGate clears gatedSku_ and the purchase would
  // otherwise be asked for with an empty sku.
  const std::string sku = gatedSku_;
  if (!right) {
    // A wrong answer closes the gate: a child guessing among three gets no second try.
    tw::Log::info("Parental gate not passed");
    closeParentalGate();
    return;
  }
  closeParentalGate();
  tw::Log::info("Parental gate passed");
  if (InAppPurchaseController* p = purchases()) p->buyCandyWithSku(sku);
}

// Used for right and wrong answers, for the back button and for hiding the cart; calling it with
// the gate already closed is harmless.
void CartController::closeParentalGate() {
  gatedSku_.clear();
  if (tw::Animator* g = parentalGateAnimator.get()) g->setBool(kShowGate, false);
}

bool CartController::isParentalGateOpen() const {
  const tw::Animator* g = parentalGateAnimator.get();
  return g && g->getBool(kShowGate);
}

// ---- IAP_LISTNER ----

void CartController::onPurchaseProductStarted(const tw::Product& /*product*/) { setWaiting(true); }

void CartController::onPurchaseProductComplete(const InAppPurchaseController::PurchaseEventArgs& /*args*/) {
  // Credited and stored by the purchase controller already; show the new total.
  refreshTotal();
  // Clears the loading element and lets the rows take taps again, unless the controller still
  // reports a purchase in progress.
  setWaiting(false);
}

void CartController::onPurchaseProductFailed(const tw::Product* /*product*/) { setWaiting(false); }

void CartController::onInitialzeIAPStarted() {}

void CartController::onInitializedIAP() {
  // Prices go in before the list is shown, so the rows do not appear with their old text.
  updateIAPList();
  setEmptyView(false);
  tw::Log::info("Initialized with price available ");
}

// ---- every frame ----

void CartController::update() {
  if (!isShowing()) return;
  // Polled every frame, as an advert can become ready or be used up while the cart is open.
  refreshAdvertRow();
  // A store that stays away: say so instead of promising it is on its way.
  if (tw::Text* empty = emptyText.get(); empty && empty->gameObject().activeSelf())
    if (InAppPurchaseController* p = purchases())
      empty->text = p->initializationGaveUp() ? kStoreUnavailable : kStoreOpening;
  if (tw::Image* spinner = loadingSpinner.get(); spinner && isWaiting())
    spinner->transform().setLocalEulerAngles({0.0f, 0.0f, std::fmod(tw::Time::unscaledTime() * kSpinnerTurn, 360.0f)});
  handleKeys();
}

void CartController::handleKeys() {
  // An open gate takes all key input and returns early, so the same Return press cannot also buy
  // the row behind it.
  if (isParentalGateOpen()) {
    // The answers sit side by side: Left/Right pick one, Return/A takes it.
    const int n = static_cast<int>(parentalGateAnswers.size());
    if (n == 0) return;
    // From -1 either direction lands on the first answer: Right gives 0, and Left gives -2, which
    // is raised to 0. At the ends the focus stays put instead of wrapping round.
    if (Input::getKeyDown(Key::Right) || Input::getPadButtonDown(PadButton::DPadRight)) gateFocused_ = std::min(n - 1, gateFocused_ + 1);
    if (Input::getKeyDown(Key::Left) || Input::getPadButtonDown(PadButton::DPadLeft)) gateFocused_ = std::max(0, gateFocused_ - 1);
    // Outlines are redrawn on each frame with the gate open, which also wipes the mark left by the
    // previous question.
    for (int i = 0; i < n; ++i)
      if (tw::Button* b = parentalGateAnswers[static_cast<size_t>(i)].get())
        if (auto* back = b->gameObject().getComponent<tw::Image>()) {
          back->outlineThickness = i == gateFocused_ ? 8.0f : 0.0f;
          back->outlineColor = theme::colour::kBusYellow;
        }
    if ((Input::getKeyDown(Key::Return) || Input::getPadButtonDown(PadButton::A)) && gateFocused_ >= 0)
      onParentalGateAnswer(static_cast<size_t>(gateFocused_));
    return;
  }
  const std::vector<IAPItemConfig*> list = rows();
  if (list.empty() || isWaiting()) return;
  const int n = static_cast<int>(list.size());
  // Stops at the ends: with six rows, Down on row 5 stays on 5 and Up on row 0 stays on 0.
  if (Input::getKeyDown(Key::Down) || Input::getPadButtonDown(PadButton::DPadDown)) highlight(std::min(n - 1, focused_ + 1));
  if (Input::getKeyDown(Key::Up) || Input::getPadButtonDown(PadButton::DPadUp)) highlight(std::max(0, focused_ - 1));
  const bool take = Input::getKeyDown(Key::Return) || Input::getPadButtonDown(PadButton::A);
  // The range is checked again because the list is rebuilt each frame and may be shorter than when
  // the focus was set. The press goes through the button's own click, not straight to a purchase.
  if (take && focused_ >= 0 && focused_ < n)
    if (tw::Button* b = list[static_cast<size_t>(focused_)]->IAPButton.get()) b->click();
}

// Stores the index unchecked, relying on the callers to clamp it, and goes over every row so that
// the former one loses its outline.
void CartController::highlight(int index) {
  const std::vector<IAPItemConfig*> list = rows();
  focused_ = index;
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (auto* back = list[static_cast<size_t>(i)]->gameObject().getComponent<tw::Image>()) {
      back->outlineThickness = i == focused_ ? 8.0f : 0.0f;
      back->outlineColor = theme::colour::kBusYellow;
    }
}

}  // namespace tarnwick
