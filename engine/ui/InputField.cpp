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
  for (size_t i = 0; i < s.size();) units += Font::decodeUtf8(s, i) >= 0x10000 ? 2 : 1;
  return units;
}

bool InputField::insert(std::string_view s) {
  int units = utf16Length(text);
  std::string added;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = Font::decodeUtf8(s, i);
    if (cp < 0x20 || cp == 0x7F) continue;  // one line: no newlines, tabs or other controls
    const int need = cp >= 0x10000 ? 2 : 1;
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
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::onBlur() {
  if (!focused_) return;
  focused_ = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  onEndEdit(text);
}

void InputField::onDisable() { blur(); }

void InputField::onPointerUp(const PointerEvent&, bool over) {
  if (over) focus();
}

void InputField::update() {
  if (!focused_) return;
  if (!Input::textInput().empty()) insert(Input::textInput());
  if (Input::getKeyDown(Key::Backspace)) backspace();
  if (Input::getKeyDown(Key::Return)) blur();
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
  list.addRoundedRect(r.min, r.max, radius, faded(focused_ ? focusColor : borderColor), 8);
  list.addRoundedRect(r.min + border, r.max - border, std::max(0.0f, radius - border), faded(backgroundColor), 8);

  auto font = Font::get();
  const float size = fontSize * s;
  const float pad = 28 * s;
  const UiRect inner{{r.min.x + pad, r.min.y}, {r.max.x - pad, r.max.y}};
  const bool empty = text.empty();
  const std::string& shown = empty ? placeholder : text;
  const float width = font->measure(shown, size).x;
  // Keep the end of a long text (where the caret is) in view.
  const float x = empty ? inner.min.x : std::min(inner.min.x, inner.max.x - width - 4 * s);
  const float y = r.center().y - font->lineHeight(size) * 0.5f + size * 0.04f;
  list.pushClip({inner.min.x - 2 * s, r.min.y, inner.max.x + 2 * s, r.max.y});
  font->draw(list, shown, {x, y}, size, faded(empty ? placeholderColor : textColor));
  const bool caretOn = std::fmod(ctx.time - focusedAt_, 1.0) < 0.6;
  if (focused_ && caretOn) {
    const float cx = empty ? inner.min.x : x + width + 2 * s;
    list.addRect({cx, r.center().y - size * 0.55f}, {cx + 3 * s, r.center().y + size * 0.55f}, faded(focusColor));
  }
  list.popClip();
}

}  // namespace tw
