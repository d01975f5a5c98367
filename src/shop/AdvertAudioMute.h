#pragma once
// Keeps the game silent while an advert is on screen: the advert brings its own sound, and the
// game's music under it would play on for the whole video. Lives on the ads SDK's manager
// object beside the two advert managers; each takes a hold for the advert it shows and lets go
// when that advert ends. The master level the player had comes back when the last hold ends.

#include "engine/core/Component.h"

namespace tarnwick {

class AdvertAudioMute : public tw::Component {
 public:
  // The mute on the ads SDK's manager object, added there on first use; null without an SDK.
  static AdvertAudioMute* onSdkManagerObject();

  void hold();
  void release();
  bool isMuted() const { return holds_ > 0; }

  void onDestroy() override;

 private:
  int holds_ = 0;
  float savedMasterDb_ = 0.0f;  // dB, the level in force before the first hold
};

}  // namespace tarnwick
