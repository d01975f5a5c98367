/*
 * Keeps the app-wide instance alive across scenes and turns each setting, balance and counter into
 * a direct read or write of the shared key-value store. Getters supply the default for a key not
 * yet stored, so a fresh install needs no set-up step. Start-up claims the instance first, then
 * prepares the notification front, and counts the launch last; pausing or resuming goes through
 * the same front to schedule the invitation.
 */
#include "src/game/GameManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/KeyValueStore.h"
#include "src/services/AndroidNotificationManager.h"

namespace tarnwick {

namespace {

tw::KeyValueStore& store() { return tw::KeyValueStore::shared(); }

}  // namespace

void GameManager::awake() {
  // A second GameManager (a scene loaded again) removes itself at the end of the frame; the
  // start-up steps still run for it, as they always have.
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    tw::GameObject::destroy(&gameObject());
  }
  // The front has to exist before the next two steps, which skip their work while it is null.
  initializeNotificationManager();
  if (mGameNotificationManager) mGameNotificationManager->requestPermission();
  cancelNotificationsIfDelivered();
  incrementAppLaunchCounter();
  // Applied to a root object only; under a parent, this object's lifetime follows that parent.
  if (!gameObject().transform().parent()) tw::GameObject::dontDestroyOnLoad(&gameObject());
}

void GameManager::onDestroy() {
  // A duplicate being destroyed must leave the live instance registered, hence the identity test.
  if (instance.get() == this) instance.reset();
}

void GameManager::onApplicationPause(bool /*paused*/) {
  using namespace std::chrono;
  // 24 * 6 = 144 hours, so the invitation falls due six days after the latest pause or resume.
  const auto when = system_clock::now() + hours(24 * 6);
  createNotification("Catch the bus", "Hurry the school bus is leaving..", when);
  tw::Log::info("Show notification at ", formatDeliveryTime(when));
}

void GameManager::initializeNotificationManager() {
  // An existing front is kept. If the factory returned null, the pointer stays empty and a later
  // call asks the factory again.
  if (mGameNotificationManager) return;
  mGameNotificationManager =
      notificationFrontFactory ? notificationFrontFactory() : std::make_shared<AndroidNotificationManager>();
}

void GameManager::cancelNotificationsIfDelivered() {
  const int id = getLastNotificationIdentifier();
  if (mGameNotificationManager) mGameNotificationManager->cancelNotificationIfDelivered(id);
  tw::Log::info("cancel notification ", id);
}

void GameManager::createNotification(const std::string& title, const std::string& message,
                                     GameNotificationManager::DeliveryTime deliveryTime) {
  if (!mGameNotificationManager) return;
  cancelNotificationsIfDelivered();
  mGameNotificationManager->createNotification(title, message, deliveryTime);
  tw::Log::info("Create notification ", formatDeliveryTime(deliveryTime));
}

void GameManager::incrementAppLaunchCounter() {
  // Saturating addition holds the counter at the largest int instead of wrapping to a negative
  // count.
  store().setInt(NUMBER_TIMES_APP_OPENED, tw::addSaturating(store().getInt(NUMBER_TIMES_APP_OPENED, 0), 1));
  tw::Log::info("App launch counter ", store().getInt(NUMBER_TIMES_APP_OPENED, 0));
}

int GameManager::getHighScore() const { return store().getInt(HIGHSCORE_KEY, 0); }

bool GameManager::setHighScore(int score) {
  const int best = getHighScore();
  // Equal scores do not count as a new best, and since a missing record reads as 0, a first run
  // scoring 0 returns false.
  if (best < score) {
    store().setInt(HIGHSCORE_KEY, score);
    return true;
  }
  return false;
}

int GameManager::getTotalCandyCount() const { return store().getInt(CANDY_COUNT_KEY, 0); }

void GameManager::updateTotalCandyCount(int increment) {
  // Read, add and write back: a balance of 100 with increment -30 is stored as 70.
  store().setInt(CANDY_COUNT_KEY, tw::addSaturating(getTotalCandyCount(), increment));
}

int GameManager::getNumberTimesAppLaunched() const { return store().getInt(NUMBER_TIMES_APP_OPENED, 0); }

void GameManager::setLastNotificationIdentifier(int identifier) {
  store().setInt(LAST_NOTIFICATION_IDENTIFIER, identifier);
}

int GameManager::getLastNotificationIdentifier() const { return store().getInt(LAST_NOTIFICATION_IDENTIFIER, 0); }

void GameManager::setHasRatedApp(bool hasRated) { store().setInt(HAS_RATED, hasRated ? 1 : 0); }
// Any non-zero value counts as rated, unlike the vibration flag below, which must be exactly 1.
bool GameManager::getHasRatedApp() const { return store().getInt(HAS_RATED, 0) != 0; }

void GameManager::setVehicleIndexSelected(int index) { store().setInt(SELECTED_VEHICLE, index); }
int GameManager::getVehicleIndexSelected() const {
  // A stored index outside the catalogue (a damaged store, an entry gone) means entry 0.
  const int index = store().getInt(SELECTED_VEHICLE, 0);
  const auto n = vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs.size();
  // The sign is tested before the cast, because a negative index would become a huge unsigned one.
  // An empty catalogue also yields 0, so callers must check its size before indexing.
  return index >= 0 && static_cast<size_t>(index) < n ? index : 0;
}

void GameManager::setVibrationONOFF(bool on) { store().setInt(VIBRATION_ON_OFF, on ? 1 : 0); }
bool GameManager::getVibrationONOFF() const { return store().getInt(VIBRATION_ON_OFF, 1) == 1; }

void GameManager::setMusicLevel(float level) { store().setFloat(MUSIC_LEVEL, level); }
void GameManager::setSFXLevel(float level) { store().setFloat(SFX_LEVEL, level); }
// Both levels read as 1.0 until one is stored, and neither the setters nor the getters limit the
// range.
float GameManager::getMusicLevel() const { return store().getFloat(MUSIC_LEVEL, 1.0f); }
float GameManager::getSFXLevel() const { return store().getFloat(SFX_LEVEL, 1.0f); }

void GameManager::setTutorialShown(int shown) {
  store().setInt(TUTORIAL_SHOWN, shown);
  tw::Log::info("Tutorial shown ", shown);
}

int GameManager::getTutorialShown() const { return store().getInt(TUTORIAL_SHOWN, 0); }

}  // namespace tarnwick
