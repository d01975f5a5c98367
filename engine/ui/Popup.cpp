/*
 * Builds the animator controller that shows and hides a popup, and attaches it to a root object.
 * Three clips drive the root's alpha, UI scale and interactable flag on the base layer, switched
 * by one bool; a second layer rests in "idle" for one-shot clips. attach() supplies the canvas
 * group and runs the animator on unscaled time.
 */
#include "engine/ui/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace tw {

std::shared_ptr<AnimatorController> Popup::controller(const std::string& boolParameter, const PopupSettings& s) {
  // A zero-length clip of constants holds the resting values until the bool first turns true.
  auto hidden = std::make_shared<AnimationClip>("popup_hidden", 0.0f);
  hidden->addTrack("", TrackProperty::Alpha, AnimationCurve::constant(0));
  hidden->addTrack("", TrackProperty::UiScale, AnimationCurve::constant(s.fromScale));
  hidden->addTrack("", TrackProperty::Interactable, AnimationCurve::constant(0));

  auto show = std::make_shared<AnimationClip>("popup_show", s.inSeconds);
  show->addTrack("", TrackProperty::Alpha, AnimationCurve::easeInOut(0, 0, s.inSeconds * 0.6f, 1));
  // With the defaults the scale peaks at 1.04 after 0.21 s and settles at 1 at 0.3 s, while alpha
  // is already full at 0.18 s.
  AnimationCurve grow = AnimationCurve::easeInOut(0, s.fromScale, s.inSeconds * 0.7f, s.overshoot);
  grow.addKey({s.inSeconds, 1.0f, 0, 0});
  show->addTrack("", TrackProperty::UiScale, grow);
  show->addTrack("", TrackProperty::Interactable, AnimationCurve::constant(1));
  if (!s.shownEvent.empty()) show->addEvent(s.inSeconds, s.shownEvent);

  auto hide = std::make_shared<AnimationClip>("popup_hide", s.outSeconds);
  hide->addTrack("", TrackProperty::Alpha, AnimationCurve::easeInOut(0, 1, s.outSeconds, 0));
  hide->addTrack("", TrackProperty::UiScale, AnimationCurve::easeInOut(0, 1, s.outSeconds, s.hiddenScale));
  hide->addTrack("", TrackProperty::Interactable, AnimationCurve::constant(0));
  if (!s.hiddenEvent.empty()) hide->addEvent(s.outSeconds, s.hiddenEvent);

  auto c = std::make_shared<AnimatorController>();
  c->addBool(boolParameter);
  c->addState("hidden", hidden);
  c->addState("show", show).speedParameter = s.speedParameter;
  c->addState("hide", hide).speedParameter = s.speedParameter;
  if (!s.speedParameter.empty()) c->addFloat(s.speedParameter, 1.0f);
  c->addBoolTransition("hidden", "show", boolParameter, true);
  c->addBoolTransition("show", "hide", boolParameter, false);
  // No transition leads from "hide" to "hidden": a closed popup stays in "hide", whose curves end
  // at alpha 0, until it is shown again.
  c->addBoolTransition("hide", "show", boolParameter, true);
  c->addState("idle", nullptr, kOneShotLayer);
  return c;
}

AnimatorState& Popup::addOneShot(AnimatorController& c, const std::string& state,
                                 std::shared_ptr<const AnimationClip> clip) {
  AnimatorState& s = c.addState(state, std::move(clip), kOneShotLayer);
  // Relies on the "idle" state that controller() adds to this layer.
  AnimatorTransition& back = c.addTransition(state, "idle", kOneShotLayer);
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  return s;
}

Animator& Popup::attach(GameObject& root, const std::string& boolParameter, const PopupSettings& settings) {
  // Starting a new group at alpha 0 keeps the popup from flashing up before the animator has run.
  // A group already there keeps its alpha.
  if (!root.getComponent<CanvasGroup>()) root.addComponent<CanvasGroup>().alpha = 0;
  Animator& a = root.addComponent<Animator>(controller(boolParameter, settings));
  a.unscaledTime = true;
  return a;
}

}  // namespace tw
