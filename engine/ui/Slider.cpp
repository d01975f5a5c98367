/*
 * Maps pointer positions to a 0..1 value and draws the track, fill and knob from it. Press and
 * drag both go through valueAt() and setValue(), so they clamp and notify alike; draw() places the
 * knob with the inverse mapping.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {
glm::vec4 faded(glm::vec4 c, const UiDrawContext& ctx) {
  c *= ctx.tint;
  c.a *= ctx.alpha;
  return c;
}
}  // namespace

// Non-finite input becomes 0, which also keeps NaN out of the comparison in setValue().
void Slider::setValueWithoutNotify(float v) { value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void Slider::setValue(float v) {
  const float before = value;
  setValueWithoutNotify(v);
  if (value != before) onValueChanged(value);
}

// The knob's centre travels between the two ends inset by its radius (half the height).
float Slider::valueAt(const UiRect& rect, float x) {
  // For a rect from x 0 to 300 and 40 high, the inset is 20 and the span 260, so x 150 gives 0.5
  // and anything up to 20 gives 0. A rect no wider than its height has no travel and gives 0.
  const float inset = rect.height() * 0.5f;
  const float span = rect.width() - 2 * inset;
  return span > 0 ? std::clamp((x - rect.min.x - inset) / span, 0.0f, 1.0f) : 0.0f;
}

void Slider::onPointerDown(const PointerEvent& e) { setValue(valueAt(e.rect, e.position.x)); }
void Slider::onDrag(const PointerEvent& e) { setValue(valueAt(e.rect, e.position.x)); }

void Slider::draw(const UiDrawContext& ctx) const {
  const UiRect& r = ctx.rect;
  const float knobR = r.height() * 0.5f;
  const float trackH = r.height() * 0.3f;
  const float cy = r.center().y;
  // Clamped again because value is public and can be set without setValue().
  const float knobX = r.min.x + knobR + (r.width() - 2 * knobR) * std::clamp(value, 0.0f, 1.0f);
  DrawList2D& list = ctx.list;
  list.addRoundedRect({r.min.x + knobR * 0.4f, cy - trackH / 2}, {r.max.x - knobR * 0.4f, cy + trackH / 2}, trackH / 2,
                      packColor(faded(trackColor, ctx)), 8);
  // The fill stops at the knob's centre, and the knob drawn later covers its end.
  list.addRoundedRect({r.min.x + knobR * 0.4f, cy - trackH / 2}, {knobX, cy + trackH / 2}, trackH / 2,
                      packColor(faded(fillColor, ctx)), 8);
  // Soft shadow under the knob, then the knob with a ring of the fill colour.
  for (int i = 3; i >= 1; --i)
    list.addCircle({knobX, cy + knobR * 0.12f}, knobR * (0.92f + 0.06f * static_cast<float>(i)),
                   packColor(faded({0, 0, 0, 0.08f}, ctx)), 32);
  list.addCircle({knobX, cy}, knobR * 0.9f, packColor(faded(knobColor, ctx)), 32);
  list.addCircle({knobX, cy}, knobR * 0.36f, packColor(faded(fillColor, ctx)), 24);
}

}  // namespace tw
