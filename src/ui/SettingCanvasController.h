#pragma once
// The settings panel of the main menu: music and effects sliders and the vibration switch,
// stored through GameManager at every change and applied to the mixer. A stored level L
// becomes lerp(-80, 0, L) dB: 1 is 0 dB, 0.5 is -40 dB, 0 is silence.

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace tarnwick {

// Level 0..1 (clamped; anything not a number counts as the default, full) to decibels.
float levelToDecibels(float level);
// The stored music and effects levels into the mixer's "musicLevel" and "sfxLevel".
void applyStoredAudioLevels(tw::AudioMixer& mixer);

class SettingCanvasController : public tw::Component {
 public:
  tw::Ref<tw::Slider> musicSlider;
  tw::Ref<tw::Slider> sfxSlider;
  tw::Ref<tw::Toggle> vibrationToggle;
  tw::AudioMixer* mainMixer = &tw::AudioMixer::instance();

  void applySetting();
  // Each time the panel opens: the widgets take the stored values.
  void loadUIFromSavedSetting();
  void onMusicLevelSliderValueChanged();
  void onSFXLevelSliderValueChanged();
  void onToggleVibration();

  void start() override;
};

}  // namespace tarnwick
