#include "engine/ui/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace tw {

std::shared_ptr<AnimatorController> Popup::controller(const std::string& boolParameter, const PopupSettings& s) {
  auto hidden = std::make_shared<AnimationClip>("popup_hidden", 0.0f);
  hidden->addTrack("", TrackProperty::Alpha, AnimationCurve::constant(0));
  hidden->addTrack("", TrackProperty::UiScale, AnimationCurve::constant(s.fromScale));

  auto show = std::make_shared<AnimationClip>("popup_show", s.inSeconds);
  show->addTrack("", TrackProperty::Alpha, AnimationCurve::easeInOut(0, 0, s.inSeconds * 0.6f, 1));
  AnimationCurve grow = AnimationCurve::easeInOut(0, s.fromScale, s.inSeconds * 0.7f, s.overshoot);
  grow.addKey({s.inSeconds, 1.0f, 0, 0});
  show->addTrack("", TrackProperty::UiScale, grow);

  auto hide = std::make_shared<AnimationClip>("popup_hide", s.outSeconds);
  hide->addTrack("", TrackProperty::Alpha, AnimationCurve::easeInOut(0, 1, s.outSeconds, 0));
  hide->addTrack("", TrackProperty::UiScale, AnimationCurve::easeInOut(0, 1, s.outSeconds, s.hiddenScale));

  auto c = std::make_shared<AnimatorController>();
  c->addBool(boolParameter);
  c->addState("hidden", hidden);
  c->addState("show", show);
  c->addState("hide", hide);
  c->addBoolTransition("hidden", "show", boolParameter, true);
  c->addBoolTransition("show", "hide", boolParameter, false);
  c->addBoolTransition("hide", "show", boolParameter, true);
  return c;
}

Animator& Popup::attach(GameObject& root, const std::string& boolParameter, const PopupSettings& settings) {
  if (!root.getComponent<CanvasGroup>()) root.addComponent<CanvasGroup>().alpha = 0;
  Animator& a = root.addComponent<Animator>(controller(boolParameter, settings));
  a.unscaledTime = true;
  return a;
}

}  // namespace tw
