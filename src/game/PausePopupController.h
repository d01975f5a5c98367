#pragma once
// The pause popup's logic: the end of its resume countdown ("pause_counter", run in real time
// since the game clock stands still) lets the run go on. While the countdown runs, the number
// left is shown in countdownText.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Text;
}

namespace tarnwick {

class LevelManager;

class PausePopupController : public tw::Component {
 public:
  static constexpr float kCountdownSeconds = 3.0f;  // real s of the resume countdown

  tw::Ref<LevelManager> mLevelManager;
  tw::Ref<tw::Text> countdownText;  // on a layer of its own: the popup is gone while it counts

  void onPauseCounterEnd();

  void update() override;
};

}  // namespace tarnwick
