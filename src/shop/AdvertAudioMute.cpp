/*
 * Counts overlapping holds on the game's sound: the first saves the master level and silences the
 * mixer, and the last release puts the level back.
 */
#include "src/shop/AdvertAudioMute.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/AdsService.h"

namespace tarnwick {

namespace {
constexpr const char* kMasterLevel = "masterLevel";
}

AdvertAudioMute* AdvertAudioMute::onSdkManagerObject() {
  tw::AdsService* sdk = tw::AdsService::instance();
  if (!sdk) return nullptr;
  if (auto* mute = sdk->gameObject().getComponent<AdvertAudioMute>()) return mute;
  return &sdk->gameObject().addComponent<AdvertAudioMute>();
}

void AdvertAudioMute::hold() {
  // Later holds just count. Saving the level again here would store silence as the level to
  // restore.
  if (holds_++ > 0) return;
  tw::AudioMixer& mixer = tw::AudioMixer::instance();
  if (!mixer.getFloat(kMasterLevel, savedMasterDb_)) savedMasterDb_ = 0.0f;
  mixer.setFloat(kMasterLevel, tw::AudioMixer::kSilenceDb);
  tw::Log::info("Game sound muted for the advert");
}

void AdvertAudioMute::release() {
  // A release without a hold is ignored, so the count cannot go negative.
  if (holds_ == 0 || --holds_ > 0) return;
  tw::AudioMixer::instance().setFloat(kMasterLevel, savedMasterDb_);
  tw::Log::info("Game sound back after the advert");
}

void AdvertAudioMute::onDestroy() {
  // An advert still on screen when the SDK goes must not leave the game silent.
  if (holds_ > 0) {
    // Folds the remaining holds into one, so that a single release restores the level even from a
    // count of 2.
    holds_ = 1;
    release();
  }
}

}  // namespace tarnwick
