/*
 * Reads the advert settings and builds the one object that carries the ads SDK. readAdsConfig
 * filters the table into an AdsConfig, registerAdsSdkManager stores a recipe holding that
 * configuration, and ensureAdsSdkManager runs the recipe when no SDK exists yet. Registration
 * therefore has to come before the first call to ensureAdsSdkManager, which otherwise returns
 * null.
 */
#include "src/shop/AdsSdkManager.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/services/AdsService.h"
#include "engine/services/LocalServices.h"
#include "src/shop/AdvertAudioMute.h"
#include "src/shop/RewardedVideoManager.h"

namespace tarnwick {

namespace {

// Filters entry by entry and keeps the order, so one bad id does not cost the others. A missing
// key is silent, while a value that is not a list is logged.
std::vector<std::string> readUnits(const tw::Json::Value& ads, const char* key) {
  std::vector<std::string> units;
  auto it = ads.find(key);
  if (it == ads.end()) return units;
  if (!it->is_array()) {
    tw::Log::warning("Configuration: ads.", key, " is not a list; no such adverts");
    return units;
  }
  for (const auto& v : *it) {
    if (v.is_string() && isAdUnitId(v.get<std::string>())) {
      units.push_back(v.get<std::string>());
    } else {
      tw::Log::warning("Configuration: ads.", key, " holds an entry that is no 32-hex-digit ad unit id; left out");
    }
  }
  return units;
}

}  // namespace

bool isAdUnitId(const std::string& id) {
  if (id.size() != 32) return false;
  // The unsigned type matters: isxdigit is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes. Upper and lower case digits both pass.
  for (unsigned char c : id)
    if (!std::isxdigit(c)) return false;
  return true;
}

AdsConfig readAdsConfig(const tw::Json::Value& table) {
  AdsConfig config;
  auto it = table.is_object() ? table.find("ads") : table.end();
  if (!table.is_object() || it == table.end() || !it->is_object()) {
    tw::Log::warning("Configuration: no \"ads\" section; the game runs without adverts");
    return config;
  }
  const tw::Json::Value& ads = *it;
  config.rewardedAdUnits = readUnits(ads, "rewardedAdUnits");
  config.interstitialAdUnits = readUnits(ads, "interstitialAdUnits");
  if (auto cap = ads.find("interstitialCap"); cap != ads.end() && cap->is_object()) {
    InterstitialCap& c = config.interstitialCap;
    // The present value of each field serves as the fallback for a missing key, and the result is
    // then clamped: freeGameOvers of -2 becomes 0, and everyGameOvers of 0 becomes 1.
    c.freeGameOvers = std::max(0, tw::Json::get(*cap, "freeGameOvers", c.freeGameOvers));
    c.everyGameOvers = std::max(1, tw::Json::get(*cap, "everyGameOvers", c.everyGameOvers));
    c.quietSecondsAfterRewarded =
        std::max(0.0f, tw::Json::get(*cap, "quietSecondsAfterRewarded", c.quietSecondsAfterRewarded));
  }
  return config;
}

void registerAdsSdkManager(tw::Templates& templates, const AdsConfig& config, bool headless) {
  // The configuration is captured by value because the recipe runs later, when the caller's copy
  // may be gone.
  templates.add(kAdsSdkManagerTemplate, [config, headless](tw::GameObject& root) {
    tw::LocalServiceOptions options;
    options.headless = headless;
    tw::AdsService& sdk = tw::LocalServices::installAds(root, options);
    root.addComponent<AdvertAudioMute>();
    auto& rewarded = root.addComponent<RewardedVideoManager>();
    rewarded._rewardedAdUnits = config.rewardedAdUnits;
    auto& interstitial = root.addComponent<InsterstialAdsManager>();
    interstitial._interstitialAdUnits = config.interstitialAdUnits;
    interstitial.cap = config.interstitialCap;
    // Start-up: the SDK answers with "initialised" a moment later, on a later frame.
    const std::string anyUnit = !config.rewardedAdUnits.empty()       ? config.rewardedAdUnits.front()
                                : !config.interstitialAdUnits.empty() ? config.interstitialAdUnits.front()
                                                                      : std::string();
    // One unit is enough to start the SDK, a rewarded one by preference. With no units at all the
    // object is still built, but the SDK is not started.
    if (!anyUnit.empty()) sdk.initializeSdk(anyUnit);
  });
}

tw::GameObject* ensureAdsSdkManager() {
  // An SDK that is already there answers with its own object, so repeated calls do not build a
  // second one.
  if (tw::AdsService* sdk = tw::AdsService::instance()) return &sdk->gameObject();
  tw::Templates& templates = tw::Engine::instance().templates();
  if (!templates.has(kAdsSdkManagerTemplate)) return nullptr;
  tw::GameObject* object = templates.instantiate(kAdsSdkManagerTemplate);
  // Keeps the object, and the SDK on it, alive across scene changes.
  if (object) tw::GameObject::dontDestroyOnLoad(object);
  return object;
}

}  // namespace tarnwick
