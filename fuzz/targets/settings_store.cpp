// The settings store opened on whatever the file holds: a damaged, foreign or hand-edited
// database. Every key the game uses is read, written and deleted, and the store closed.

#include "engine/math/MathUtil.h"
#include "engine/platform/KeyValueStore.h"
#include "fuzz/FuzzTarget.h"

TW_FUZZ_TARGET(settings_store) {
  const std::string path = tw::fuzz::writeScratch("settings.sqlite", tw::fuzz::text(data, size));
  {
    tw::KeyValueStore store;
    store.open(path);
    static const char* const keys[] = {"highscore",  "candy_count", "last_notification_identifier",
                                       "number_times_opened", "has_rated_app", "selected_vehicle",
                                       "vibration_on_off", "music_level", "sfx_level", "tutorial_shown"};
    for (const char* key : keys) {
      store.setInt(key, tw::addSaturating(store.getInt(key, 0), 1));
      store.getFloat(key, 1.0f);
      store.getString(key, "");
    }
    store.setFloat("music_level", store.getFloat("music_level", 1.0f) * 0.5f);
    store.setString("credited_transactions", store.getString("credited_transactions", "[]"));
    store.writeTogether([&] { store.setInt("candy_count", tw::addSaturating(store.getInt("candy_count", 0), 25)); });
    store.deleteKey("highscore");
    store.flushPendingWrites();
  }
  tw::fuzz::clearScratch();
  return 0;
}
