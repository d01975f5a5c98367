/*
 * Keeps an on/off state and eases a knob towards it: taps and submit() go through setIsOn(),
 * update() moves knob_, and draw() places the knob and blends the track colour from it.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace tw {

void Toggle::setIsOnWithoutNotify(bool on) { isOn = on; }

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  onValueChanged(isOn);
}

void Toggle::onPointerUp(const PointerEvent&, bool over) {
  if (over && interactable) setIsOn(!isOn);
}

void Toggle::update() {
  const float target = isOn ? 1.0f : 0.0f;
  // A negative knob_ has not been placed yet, so it snaps to the state instead of sliding in.
  if (knob_ < 0 || slideSeconds <= 0) {
    knob_ = target;
    return;
  }
  const float step = Time::unscaledDeltaTime() / slideSeconds;
  knob_ = knob_ < target ? std::min(target, knob_ + step) : std::max(target, knob_ - step);
}

void Toggle::draw(const UiDrawContext& ctx) const {
  const float k = knob_ < 0 ? (isOn ? 1.0f : 0.0f) : knob_;
  const UiRect& r = ctx.rect;
  // Keeps the pill's shape in any rect: 100 x 40 gives h = 40 and w = 72, so the knob's centre
  // travels from 20 to 52.
  const float h = std::min(r.height(), r.width() * 0.6f);
  const float w = std::min(r.width(), h * 1.8f);
  const glm::vec2 min{r.min.x, r.center().y - h / 2}, max{r.min.x + w, r.center().y + h / 2};
  glm::vec4 track = offColor + (onColor - offColor) * k;
  auto faded = [&](glm::vec4 c) {
    c *= ctx.tint;
    c.a *= ctx.alpha;
    return packColor(c);
  };
  ctx.list.addRoundedRect(min, max, h / 2, faded(track), 10);
  const float knobR = h * 0.5f - h * 0.09f;
  const glm::vec2 c{min.x + h / 2 + (w - h) * k, r.center().y};
  ctx.list.addCircle(c + glm::vec2(0, h * 0.05f), knobR + h * 0.02f, faded({0, 0, 0, 0.12f}), 28);
  ctx.list.addCircle(c, knobR, faded(knobColor), 28);
}

}  // namespace tw
