#pragma once
// The ads SDK's manager object: one persistent object per launch that carries the SDK (the
// local stand-in unless a backend is already there), the two advert managers and the audio
// mute, and starts the SDK. Callers reach the managers through their onSdkManagerObject().

#include <string>
#include <vector>

#include "engine/platform/Json.h"
#include "src/shop/InsterstialAdsManager.h"

namespace tw {
class GameObject;
class Templates;
}  // namespace tw

namespace tarnwick {

inline constexpr const char* kAdsSdkManagerTemplate = "AdsSdkManager";

struct AdsConfig {
  std::vector<std::string> rewardedAdUnits;      // in order of preference
  std::vector<std::string> interstitialAdUnits;  // the first is used
  InterstitialCap interstitialCap;
};

// True for an ad unit identifier as the advertising account issues it: 32 hex digits.
bool isAdUnitId(const std::string& id);
// The "ads" section of the configuration table; units that are no ad unit id are left out
// with a log line, and a missing section leaves everything empty (no adverts).
AdsConfig readAdsConfig(const tw::Json::Value& table);

// Registers the template the manager object is built from; headless runs get a scripted viewer
// who watches every advert to the end.
void registerAdsSdkManager(tw::Templates& templates, const AdsConfig& config, bool headless);
// Creates the manager object once per launch (when its template is registered).
tw::GameObject* ensureAdsSdkManager();

}  // namespace tarnwick
