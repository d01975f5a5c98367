/*
 * Edits a UTF-8 string at its end only and draws it with a blinking caret. Typed text, Backspace
 * and Return are polled in update() while the field has focus, and pass through insert(),
 * backspace() or blur(). Focus is requested from UiSystem; the focused_ flag itself changes only
 * in onFocus() and onBlur(), which also start and stop SDL text input. Drawing reads that state
 * and shifts long text so the caret end stays visible.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Font.h"
#include "engine/ui/UiSystem.h"

namespace tw {

int InputField::utf16Length(std::string_view s) {
  int units = 0;
  // decodeUtf8 moves i forward itself, which is why the loop has no increment.
  for (size_t i = 0; i < s.size();) units += Font::decodeUtf8(s, i) >= 0x10000 ? 2 : 1;
  return units;
}

// Filters and measures into a separate string first, so the text changes once and listeners get
// one event per call, however many characters were added.
bool InputField::insert(std::string_view s) {
  int units = utf16Length(text);
  std::string added;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = Font::decodeUtf8(s, i);
    if ((cp < 0x20 && !(cp == '\n' && multiLine)) || cp == 0x7F) continue;  // no tabs or other controls
    const int need = cp >= 0x10000 ? 2 : 1;
    // Stops instead of skipping: with a limit of 5 and 4 units used, an emoji needing 2 is
    // refused, and so is a plain letter after it that would have fitted.
    if (characterLimit > 0 && units + need > characterLimit) break;
    units += need;
    Font::appendUtf8(added, cp);
  }
  if (added.empty()) return false;
  text += added;
  onValueChanged(text);
  return true;
}

bool InputField::backspace() {
  if (text.empty()) return false;
  // Step back over continuation bytes to the start of the last character.
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // Cuts from the lead byte to the end, so a two-byte character such as C3 A9 goes as a whole and
  // the text stays valid UTF-8.
  text.erase(end);
  onValueChanged(text);
  return true;
}

void InputField::focus() {
  if (!focused_ && interactable && isActiveAndEnabled()) UiSystem::setFocus(this);
}

void InputField::blur() {
  if (focused_) UiSystem::setFocus(nullptr);
}

void InputField::onFocus() {
  focused_ = true;
  focusedAt_ = Time::unscaledTimeAsDouble();
  // Without SDL's video subsystem the field still takes focus, just without starting text input.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::onBlur() {
  // Together with clearing the flag before the event, this gives one onEndEdit per edit, and a
  // handler that calls blur() does nothing further.
  if (!focused_) return;
  focused_ = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  onEndEdit(text);
}

// Disabling a focused field ends its edit, so the text entered so far is still reported.
void InputField::onDisable() { blur(); }

void InputField::onPointerUp(const PointerEvent&, bool over) {
  if (over) focus();
}

void InputField::update() {
  if (!focused_) return;
  // Typed text goes in before Backspace is looked at, so when both arrive in one frame the newest
  // character is the one removed.
  if (!Input::textInput().empty()) insert(Input::textInput());
  if (Input::getKeyDown(Key::Backspace)) backspace();
  if (Input::getKeyDown(Key::Return)) {
    if (multiLine) insert("\n");
    else blur();
  }
}

void InputField::draw(const UiDrawContext& ctx) const {
  auto faded = [&](glm::vec4 c) {
    c *= ctx.tint;
    c.a *= ctx.alpha;
    return packColor(c);
  };
  const UiRect& r = ctx.rect;
  const float s = std::min(ctx.scale.x, ctx.scale.y);
  const float radius = std::min(cornerRadius * s, r.height() * 0.5f);
  const float border = (focused_ ? 4.0f : 3.0f) * s;
  DrawList2D& list = ctx.list;
  // The border is a full shape in the border colour with a smaller background over it; the inner
  // radius shrinks by the same width to keep the rim even.
  list.addRoundedRect(r.min, r.max, radius, faded(focused_ ? focusColor : borderColor), 8);
  list.addRoundedRect(r.min + border, r.max - border, std::max(0.0f, radius - border), faded(backgroundColor), 8);

  auto font = Font::get();
  const float size = fontSize * s;
  const float pad = 28 * s;
  // Lit for the first 0.6 s of every second since focus, so the caret shows as soon as editing
  // starts.
  const bool caretOn = focused_ && std::fmod(ctx.time - focusedAt_, 1.0) < 0.6;
  const bool empty = text.empty();
  const uint32_t color = faded(empty ? placeholderColor : textColor);
  if (multiLine) {
    drawMultiLine(ctx, {{r.min.x + pad, r.min.y + pad * 0.6f}, {r.max.x - pad, r.max.y - pad * 0.6f}}, size, color, caretOn);
    return;
  }
  const UiRect inner{{r.min.x + pad, r.min.y}, {r.max.x - pad, r.max.y}};
  const std::string& shown = empty ? placeholder : text;
  // With scale 1, an inner box from 100 to 500 and text 450 wide, x becomes 46: the text ends at
  // 496 and the caret spans 498 to 501, inside the clip edge at 502.
  const float width = font->measure(shown, size).x;
  // Keep the end of a long text (where the caret is) in view.
  const float x = empty ? inner.min.x : std::min(inner.min.x, inner.max.x - width - 4 * s);
  const float y = r.center().y - font->lineHeight(size) * 0.5f + size * 0.04f;
  list.pushClip({inner.min.x - 2 * s, r.min.y, inner.max.x + 2 * s, r.max.y});
  font->draw(list, shown, {x, y}, size, color);
  if (caretOn) {
    const float cx = empty ? inner.min.x : x + width + 2 * s;
    list.addRect({cx, r.center().y - size * 0.55f}, {cx + 3 * s, r.center().y + size * 0.55f}, faded(focusColor));
  }
  list.popClip();
}

void InputField::drawMultiLine(const UiDrawContext& ctx, const UiRect& inner, float size, uint32_t color,
                               bool caretOn) const {
  auto font = Font::get();
  const bool empty = text.empty();
  const auto lines = font->wrap(empty ? placeholder : text, size, inner.width());
  const float step = font->lineHeight(size);
  // When the text outgrows the box, its last lines (where the caret is) stay in view.
  const float overflow = std::max(0.0f, step * static_cast<float>(lines.size()) - inner.height());
  float y = inner.min.y - overflow;
  ctx.list.pushClip({inner.min.x - 4, inner.min.y, inner.max.x + 4, inner.max.y});
  for (const auto& line : lines) {
    font->draw(ctx.list, line, {inner.min.x, y}, size, color);
    y += step;
  }
  if (caretOn) {
    const float cx = inner.min.x + (empty ? 0.0f : font->measure(lines.back(), size).x + 2);
    // After the loop y is one step below the last line. An empty field puts the caret on the first
    // line, however many lines the placeholder wraps to.
    const float top = empty ? inner.min.y : y - step;
    glm::vec4 c = focusColor * ctx.tint;
    c.a *= ctx.alpha;
    ctx.list.addRect({cx, top + step * 0.1f}, {cx + 3 * ctx.scale.x, top + step * 0.9f}, packColor(c));
  }
  ctx.list.popClip();
}

}  // namespace tw
