/*
 * Carries the sound and vibration settings between the widgets, GameManager and the mixer. A
 * widget's handler stores its value first and then calls applySetting(), which reads the levels
 * back from GameManager, so the order matters: the mixer follows what is stored, not the widget.
 * loadUIFromSavedSetting() goes the other way.
 */
#include "src/ui/SettingCanvasController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "src/game/GameManager.h"

namespace tarnwick {

float levelToDecibels(float level) {
  // Has to come before the clamp, which would hand a NaN on because comparisons with it are false.
  // Infinities of either sign also become full level.
  if (!std::isfinite(level)) level = 1.0f;
  // A level of 0.25 gives -80 + 20 = -60 dB; 1.3 is held to 1 and gives 0 dB.
  return -80.0f + 80.0f * std::clamp(level, 0.0f, 1.0f);
}

void applyStoredAudioLevels(tw::AudioMixer& mixer) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  mixer.setFloat("musicLevel", levelToDecibels(gm->getMusicLevel()));
  mixer.setFloat("sfxLevel", levelToDecibels(gm->getSFXLevel()));
}

// Brings the mixer to the stored levels without waiting for the panel to be opened.
void SettingCanvasController::start() { applySetting(); }

void SettingCanvasController::applySetting() {
  if (mainMixer) applyStoredAudioLevels(*mainMixer);
  tw::Log::info("Apply setting");
}

void SettingCanvasController::onMusicLevelSliderValueChanged() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !musicSlider) return;
  gm->setMusicLevel(musicSlider->value);
  applySetting();
  tw::Log::info("music level: ", musicSlider->value);
}

void SettingCanvasController::onSFXLevelSliderValueChanged() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !sfxSlider) return;
  gm->setSFXLevel(sfxSlider->value);
  applySetting();
  tw::Log::info("sfx level: ", sfxSlider->value);
}

void SettingCanvasController::onToggleVibration() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !vibrationToggle) return;
  gm->setVibrationONOFF(vibrationToggle->isOn);
  applySetting();
  tw::Log::info("Toggle vibration ", vibrationToggle->isOn ? "True" : "False");
}

void SettingCanvasController::loadUIFromSavedSetting() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // Without notifying: the handlers would only store the same values again.
  if (musicSlider) musicSlider->setValueWithoutNotify(gm->getMusicLevel());
  if (sfxSlider) sfxSlider->setValueWithoutNotify(gm->getSFXLevel());
  if (vibrationToggle) vibrationToggle->setIsOnWithoutNotify(gm->getVibrationONOFF());
  tw::Log::info("Load ui from setting");
}

}  // namespace tarnwick
