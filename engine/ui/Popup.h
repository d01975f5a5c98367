#pragma once
// The popup look shared by every screen: shown and hidden by one bool parameter of its
// animator, fading (CanvasGroup alpha) and popping (UI scale, with a small overshoot) in, and
// fading and shrinking a little on the way out. The animator runs in unscaled time, so popups
// work while the game clock stands still (pause, revive).
//
//   states: "hidden" (default, alpha 0) -> "show" while the bool is true
//           "show" -> "hide" when it turns false; "hide" -> "show" when it turns true again

#include <memory>
#include <string>

#include "engine/animation/Animator.h"

namespace tw {

class GameObject;

struct PopupSettings {
  float inSeconds = 0.3f;
  float outSeconds = 0.2f;
  float fromScale = 0.85f;    // scale the popup grows from
  float overshoot = 1.04f;    // peak scale before settling at 1
  float hiddenScale = 0.92f;  // scale it shrinks to on the way out
};

class Popup {
 public:
  static std::shared_ptr<AnimatorController> controller(const std::string& boolParameter,
                                                        const PopupSettings& settings = {});
  // Adds a canvas group (if missing) and an unscaled animator with that controller to root.
  static Animator& attach(GameObject& root, const std::string& boolParameter, const PopupSettings& settings = {});
};

}  // namespace tw
