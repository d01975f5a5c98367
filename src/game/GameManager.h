#pragma once
// The one object that lives for the whole app: the game state, every value kept between
// launches (read and written straight through the settings store, never cached), the launch
// counter, the notification that invites an absent player back, and the app-wide services.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/game/STATE.h"
#include "src/game/daily/DailyDate.h"
#include "src/garage/SerializableVehicleSelectItem.h"
#include "src/services/GameNotificationManager.h"

namespace tarnwick {

// App-wide service components; each is built by its own subsystem. References stay empty until
// that component exists, and a step that needs a missing one is skipped.
class SceneLoadManager;
class cloudGameAnalytics;
class InAppPurchaseController;
class AudioManager;
class PauseAudioManager;
class CartItemController;
class LeaderBoardManager;

class GameManager : public tw::Component {
 public:
  // The single live instance; reads as null once its object is gone.
  static inline tw::Ref<GameManager> instance;

  STATE mCurrentGameState = STATE::MAIN_MENU;

  // Set: the game scene runs the daily run of this day (its own track stream, its own best
  // score); empty: a normal run. Set by the menu's daily button or --daily, kept through "play
  // again", cleared when the main menu starts.
  std::optional<DailyDate> dailyRunDate;

  // Store keys; configurable, but they hold these values.
  std::string HIGHSCORE_KEY = "highscore";
  std::string CANDY_COUNT_KEY = "candy_count";
  std::string LAST_NOTIFICATION_IDENTIFIER = "last_notification_identifier";
  std::string NUMBER_TIMES_APP_OPENED = "number_times_opened";
  std::string HAS_RATED = "has_rated_app";
  std::string SELECTED_VEHICLE = "selected_vehicle";
  std::string VIBRATION_ON_OFF = "vibration_on_off";
  std::string MUSIC_LEVEL = "music_level";
  std::string SFX_LEVEL = "sfx_level";
  std::string TUTORIAL_SHOWN = "tutorial_shown";

  std::string iosAppUrl;      // store page on the other mobile platform; nothing reads it
  std::string androidAppUrl;  // the game's store page: share text and the rate-now path
  std::string facebookUrl;    // the game's social page, opened from the main menu

  tw::Ref<SceneLoadManager> mSceneLaoder;
  tw::Ref<cloudGameAnalytics> mCloudAnalytics;
  tw::Ref<InAppPurchaseController> mInAppPurchaseController;
  tw::Ref<AudioManager> mAudioManager;
  tw::Ref<PauseAudioManager> mPauseAudioManager;
  tw::Ref<CartItemController> mCartItemController;
  tw::Ref<LeaderBoardManager> mLeaderBoardManager;
  // The vehicle catalogue: the one instance every part reads and changes in place.
  SerializableVehicleSelectItemArray vehiclesToUnlockPrefabsArray;
  // Created at start-up: the scheduler's front, or what notificationFrontFactory makes.
  std::shared_ptr<GameNotificationManager> mGameNotificationManager;

  // Replaces the notification front made at start-up (tests; a platform without the
  // scheduler returns null and goes without the notification).
  static inline std::function<std::shared_ptr<GameNotificationManager>()> notificationFrontFactory;

  int getHighScore() const;
  // Keeps the larger of the stored best and score; true only for a strictly new best.
  bool setHighScore(int score);
  int getTotalCandyCount() const;
  // Adds increment (may be negative) with no floor: spenders check the balance first. The sum
  // saturates at the ends of the 32-bit range.
  void updateTotalCandyCount(int increment);
  int getNumberTimesAppLaunched() const;
  void setLastNotificationIdentifier(int identifier);
  int getLastNotificationIdentifier() const;
  void cancelNotificationsIfDelivered();
  void initializeNotificationManager();
  void createNotification(const std::string& title, const std::string& message,
                          GameNotificationManager::DeliveryTime deliveryTime);
  void setHasRatedApp(bool hasRated);
  bool getHasRatedApp() const;
  void setVehicleIndexSelected(int index);
  // Entry 0 when the stored index lies outside the catalogue.
  int getVehicleIndexSelected() const;
  void setVibrationONOFF(bool on);
  // Only a stored 1 means on, so a stray value turns vibration off rather than on.
  bool getVibrationONOFF() const;
  void setMusicLevel(float level);
  void setSFXLevel(float level);
  float getMusicLevel() const;
  float getSFXLevel() const;
  void setTutorialShown(int shown);
  int getTutorialShown() const;

  void awake() override;
  void onDestroy() override;
  // Both directions re-schedule the come-back notification.
  void onApplicationPause(bool paused) override;

 private:
  void incrementAppLaunchCounter();
};

}  // namespace tarnwick
