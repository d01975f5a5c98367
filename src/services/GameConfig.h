#pragma once
// The configured values of the game that are not tuning: store and social addresses, advert
// units, the leaderboard identifier, the feedback database, the shop's products. They come
// from one authored table, assets/data/config.json, read once at start-up.
//
// A missing or unreadable table logs one line and leaves every value empty; each caller then
// skips the step that needs its value. A value of the wrong type is left out and named in one
// line.
//
// Sections this record does not read stay in `document`, so a subsystem keeps its own settings
// in the table without a change here: the advert units and their cap are the "ads" section,
// read by readAdsConfig (src/shop/AdsSdkManager.h); the candy packs are the "shop" section,
// read by readShopConfig (src/shop/CartItemController.h).

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Json.h"

namespace tarnwick {

struct GameConfig {
  static constexpr const char* kFileName = "data/config.json";  // under the asset directory
  static constexpr size_t kMaxBytes = 256 * 1024;
  static constexpr int kMaxDepth = 8;

  // "store"
  std::string androidAppUrl;  // the game's store page
  std::string iosAppUrl;      // the store page on the other mobile platform
  std::string facebookUrl;    // the game's social page
  // "leaderboard": the identifier the leaderboard service issued for the high score.
  std::string leaderboard_tarnwick;
  // "feedback": root address of the realtime database that keeps feedback records.
  std::string feedbackDatabaseUrl;
  // The whole table as read (an empty object when there is none).
  tw::Json::Value document = tw::Json::Value::object();

  // A top-level section of the table, or an empty object.
  const tw::Json::Value& section(std::string_view name) const;

  // Reads what it can; `rejected` (when given) gets the "section.key" of every value left out.
  static GameConfig fromJson(const tw::Json::Value& document, std::vector<std::string>* rejected = nullptr);
  static GameConfig fromText(std::string_view text, std::string_view source);
  static GameConfig load(const std::string& path);
  // The table at the asset directory's kFileName.
  static GameConfig loadDefault();

  // The table the running game uses; start-up installs it, tests may replace it.
  static const GameConfig& shared();
  static void setShared(GameConfig config);
};

}  // namespace tarnwick
