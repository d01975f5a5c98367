#pragma once
// The popup look shared by every screen: shown and hidden by one bool parameter of its
// animator, fading (CanvasGroup alpha) and popping (UI scale, with a small overshoot) in, and
// fading and shrinking a little on the way out. The animator runs in unscaled time, so popups
// work while the game clock stands still (pause, revive).
//
//   layer 0: "hidden" (default, alpha 0, not interactable)
//            -> "show" while the bool is true (interactable from its first frame)
//            "show" -> "hide" when it turns false (not interactable at once: a popup on its
//            way out takes no taps, so a quick second tap cannot act twice)
//            "hide" -> "show" when it turns true again
//   layer 1: "idle" (default, drives nothing) and the one-shot states added with addOneShot;
//            play("name") runs one, which returns to "idle" at its end. They play over the
//            show/hide layer, so they should animate other children or channels (a card's
//            shake, a badge's pulse) and end where they began.
//
// The show and hide clips run at speed x the float parameter named by speedParameter (1 until
// set), and may carry clip events at their ends (AnimationEvents names).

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
  std::string speedParameter = "popup_speed";  // float parameter multiplying show and hide; "" for none
  std::string shownEvent;   // clip event at the end of "show"; "" for none
  std::string hiddenEvent;  // clip event at the end of "hide"; "" for none
};

class Popup {
 public:
  static constexpr int kOneShotLayer = 1;

  static std::shared_ptr<AnimatorController> controller(const std::string& boolParameter,
                                                        const PopupSettings& settings = {});
  // Adds a canvas group (if missing) and an unscaled animator with that controller to root.
  static Animator& attach(GameObject& root, const std::string& boolParameter, const PopupSettings& settings = {});
  // A state on the one-shot layer that plays clip once and goes back to "idle". Add before the
  // controller is first used by an animator.
  static AnimatorState& addOneShot(AnimatorController& controller, const std::string& state,
                                   std::shared_ptr<const AnimationClip> clip);
};

}  // namespace tw
