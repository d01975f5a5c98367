/*
 * Builds the advert card as a tree of UI objects and redraws its moving parts from the ads
 * service's playback state. open() constructs the tree once and keeps references to the parts that
 * change. After that, update() advances the card's own clock and refresh() copies the time left,
 * the progress and the close permission into those parts. The card holds no playback time of its
 * own, so the service must have started playback before open() runs.
 */
#include "engine/services/AdvertCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/OverlayBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tw {

namespace {

using B = OverlayBuilder;

// A soft hue wheel, so the card looks alive without any artwork.
glm::vec4 hue(float t) {
  // One turn of the wheel takes 2 * pi / 0.6, about 10.5 s. The channels are about a third of a
  // turn apart and stay inside 0..1 without clamping: red, for example, runs from 0.2 to 0.9.
  const float a = t * 0.6f;
  return {0.55f + 0.35f * std::sin(a), 0.5f + 0.35f * std::sin(a + 2.1f), 0.6f + 0.35f * std::sin(a + 4.2f), 1.0f};
}

}  // namespace

GameObject* AdvertCard::open(LocalAdsService& ads) {
  GameObject* root = B::root("AdvertCard", {0.02f, 0.03f, 0.06f, 0.92f});
  AdvertCard& self = root->addComponent<AdvertCard>();
  self.ads_ = &ads;

  Image& card = B::panel(root, {0.5f, 0.5f}, {0, -20}, {900, 1300}, hue(0.0f), 60);
  self.card_ = &card;
  GameObject* cardObject = &card.gameObject();
  B::label(cardObject, ads.showingRewarded() ? "Rewarded video" : "Advertisement", {0.5f, 0}, {0, 70}, {800, 80}, 46,
           {1, 1, 1, 0.85f}, TextAlignment::Center, true);

  Image& disc = B::panel(cardObject, {0.5f, 0.5f}, {0, -120}, {420, 420}, {1, 1, 1, 0.22f}, 210);
  disc.shadowSize = 0;
  Image& picture = B::node("picture", &disc.gameObject(), {0.5f, 0.5f}, {0, 0}, {260, 260})->addComponent<Image>();
  picture.icon = ads.showingRewarded() ? Icon::Candy : Icon::Star;
  picture.color = {1, 1, 1, 1};
  self.picture_ = &picture;

  B::label(cardObject, "Local Ads", {0.5f, 0.5f}, {0, 170}, {800, 90}, 70, {1, 1, 1, 1}, TextAlignment::Center, true);
  B::label(cardObject, "A sample advert from the local ads network", {0.5f, 0.5f}, {0, 250}, {800, 60}, 34,
           {1, 1, 1, 0.8f});
  Text& countdown = B::label(cardObject, "", {0.5f, 1}, {0, -150}, {800, 70}, 44, {1, 1, 1, 1});
  self.countdown_ = &countdown;

  Image& track = B::node("track", cardObject, {0.5f, 1}, {0, -80}, {760, 22})->addComponent<Image>();
  track.color = {1, 1, 1, 0.3f};
  // Half the height of 22, which makes the ends fully round.
  track.cornerRadius = 11;
  Image& bar = B::node("bar", &track.gameObject(), {0.5f, 0.5f}, {0, 0}, {760, 22})->addComponent<Image>();
  bar.color = {1, 1, 1, 1};
  bar.cornerRadius = 11;
  bar.fillMethod = Image::FillMethod::Horizontal;
  // The bar is as wide as its track, so fillAmount alone shows the progress and the layout never
  // changes.
  bar.fillAmount = 0;
  self.progress_ = &bar;

  // The click handler holds a Ref rather than the raw reference, so a click after the service is
  // gone does nothing.
  Ref<LocalAdsService> svc = &ads;
  Button& close = B::button(root, "", {1, 0}, {-70, 70}, {110, 110}, {1, 1, 1, 0.9f}, B::kInk,
                            [svc] {
                              if (svc) svc->closeAdvert();
                            },
                            Icon::Close);
  close.gameObject().setName(kCloseButton);
  // With the pivot in the same corner as the anchor, the offset places the button's corner, not
  // its centre.
  close.gameObject().getComponent<RectTransform>()->pivot = {1, 0};
  self.closeButton_ = &close.gameObject();
  // Fills in the countdown and sets the close button's visibility now, so the card does not wait
  // for its first update() to look right.
  self.refresh();
  return root;
}

void AdvertCard::update() {
  age_ += Time::unscaledDeltaTime();
  refresh();
}

void AdvertCard::refresh() {
  LocalAdsService* ads = ads_.get();
  // Once playback has ended, the card keeps its last look until the service destroys it.
  if (!ads || !ads->isShowing()) return;
  const float left = ads->secondsLeft();
  // The floor keeps the division below defined: a length of 0 leaves 0 s, and 1 - 0 / 0.001 gives
  // a full bar.
  const float length = std::max(0.001f, ads->showingRewarded() ? ads->videoLength : ads->interstitialLength);
  if (Text* t = countdown_.get()) {
    // Rounded up, so 4.2 s reads as 5 and the count shows 1 until the time has really run out.
    const int secs = static_cast<int>(std::ceil(left));
    if (left > 0.0f)
      t->text = ads->showingRewarded() ? concat("Reward in ", secs, " s") : concat("Advert ends in ", secs, " s");
    else
      t->text = ads->showingRewarded() ? "Reward earned! You may close the advert" : "Thanks for watching";
  }
  // With 7.5 s left of 30 the bar is at 1 - 0.25 = 0.75.
  if (Image* bar = progress_.get()) bar->fillAmount = std::clamp(1.0f - left / length, 0.0f, 1.0f);
  if (Image* card = card_.get()) card->color = hue(age_);
  if (Image* pic = picture_.get()) {
    // Scales between 0.92 and 1.08, one bob in about 1.6 s.
    const float bob = 1.0f + 0.08f * std::sin(age_ * 4.0f);
    pic->transform().setLocalScale({bob, bob, 1.0f});
  }
  if (GameObject* close = closeButton_.get()) close->setActive(ads->canClose());
}

}  // namespace tw
