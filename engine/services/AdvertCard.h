#pragma once
// The full-screen advert the local ads SDK shows: a card with a bobbing, colour-cycling
// picture, a countdown and a progress bar, and a close button that appears once the advert
// may be closed. It only reads the SDK's playback state; the close button calls closeAdvert().

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {

class Button;
class GameObject;
class Image;
class LocalAdsService;
class Text;

class AdvertCard : public Component {
 public:
  // The close button's object name, for tools that close an advert as a person would.
  static constexpr const char* kCloseButton = "advert_close";

  // Builds the card as a new root object driven by ads.
  static GameObject* open(LocalAdsService& ads);

  void update() override;

 private:
  void refresh();

  Ref<LocalAdsService> ads_;
  Ref<Image> picture_;
  Ref<Image> card_;
  Ref<Image> progress_;
  Ref<Text> countdown_;
  Ref<GameObject> closeButton_;
  float age_ = 0.0f;  // s, unscaled
};

}  // namespace tw
