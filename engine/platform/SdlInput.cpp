/*
 * Translates SDL events into calls on Input, with positions in pixels from the bottom-left corner.
 * Everything enters through handle, which sorts by event type: fingers and the left mouse button
 * become touches, while keys and pad buttons go through lookup tables. Between events it keeps the
 * finger table, the mouse's touch id and the last raw stick position. cancelAll drops all three
 * along with Input's own state, so later events for a forgotten touch find nothing and are
 * ignored.
 */
#include "engine/platform/SdlInput.h"

#include <glm/geometric.hpp>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace tw {

namespace {

// Scancodes name physical key positions, so W, A, S and D keep their places on other keyboard
// layouts. For a key not listed, out is left unset and must not be read.
bool keyFor(SDL_Scancode sc, Key& out) {
  switch (sc) {
    case SDL_SCANCODE_LEFT: out = Key::Left; return true;
    case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
    case SDL_SCANCODE_UP: out = Key::Up; return true;
    case SDL_SCANCODE_DOWN: out = Key::Down; return true;
    case SDL_SCANCODE_W: out = Key::W; return true;
    case SDL_SCANCODE_A: out = Key::A; return true;
    case SDL_SCANCODE_S: out = Key::S; return true;
    case SDL_SCANCODE_D: out = Key::D; return true;
    case SDL_SCANCODE_SPACE: out = Key::Space; return true;
    case SDL_SCANCODE_ESCAPE: out = Key::Escape; return true;
    case SDL_SCANCODE_AC_BACK: out = Key::Escape; return true;  // Android back
    case SDL_SCANCODE_P: out = Key::P; return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: out = Key::Return; return true;
    case SDL_SCANCODE_BACKSPACE: out = Key::Backspace; return true;
    case SDL_SCANCODE_DELETE: out = Key::Delete; return true;
    case SDL_SCANCODE_TAB: out = Key::Tab; return true;
    case SDL_SCANCODE_F11: out = Key::F11; return true;
    case SDL_SCANCODE_F12: out = Key::F12; return true;
    case SDL_SCANCODE_HOME: out = Key::Home; return true;
    case SDL_SCANCODE_END: out = Key::End; return true;
    default: return false;
  }
}

// Buttons not listed, such as the shoulders, return false and handle drops them.
bool padFor(uint8_t button, PadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
    default: return false;
  }
}

}  // namespace

glm::vec2 SdlInput::fingerPosition(float x, float y) const {
  // SDL gives 0..1 from the top-left; the game wants pixels from the bottom-left.
  x = glm::clamp(x, 0.0f, 1.0f);
  y = glm::clamp(y, 0.0f, 1.0f);
  // On a 540 by 960 screen, x 0.25 and y 0.25 give (135, 720).
  return {x * float(Screen::width()), (1.0f - y) * float(Screen::height())};
}

glm::vec2 SdlInput::mousePixels(int x, int y) const {
  // With a scale of 2 and a drawable height of 1920, point (100, 200) gives (200, 1520). Unlike a
  // finger's, the position is not clamped, so a drag that leaves the window can give values
  // outside the screen.
  return {float(x) * pixelScale_.x, float(Screen::height()) - float(y) * pixelScale_.y};
}

void SdlInput::stickAxis(int axis, int16_t value) {
  // The range of int16_t reaches -32768, which would come out just below -1 without the clamp.
  float v = glm::clamp(float(value) / 32767.0f, -1.0f, 1.0f);
  // Each event carries one axis. The other keeps its value from an earlier event, so the length
  // below is that of the whole stick.
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) rawStick_.x = v;
  else if (axis == SDL_CONTROLLER_AXIS_LEFTY) rawStick_.y = -v;  // SDL's y grows downwards
  else return;
  // Radial dead zone, rescaled so the live range still reaches 1.
  float len = glm::length(rawStick_);
  // For dead zones from 0 up this also catches a length of zero, which would otherwise divide by
  // zero further down. The second test does the same for a dead zone of 1.
  if (len <= stickDeadZone || stickDeadZone >= 1.0f) {
    Input::injectLeftStick(glm::vec2(0.0f));
    return;
  }
  // With a dead zone of 0.2, a length of 0.6 becomes 0.5. The cap matters on diagonals, where two
  // full axes give a length of about 1.41.
  float scaled = glm::min((len - stickDeadZone) / (1.0f - stickDeadZone), 1.0f);
  Input::injectLeftStick(rawStick_ / len * scaled);
}

bool SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN: {
      int64_t key = int64_t(e.tfinger.fingerId);
      if (fingers_.count(key)) return true;  // a repeated down: keep the touch we have
      int id = Input::freeFingerId();
      fingers_[key] = id;
      Input::injectTouch(id, TouchPhase::Began, fingerPosition(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(int64_t(e.tfinger.fingerId));
      // A finger forgotten by cancelAll, or never seen going down, is ignored, but the event still
      // counts as input.
      if (it == fingers_.end()) return true;
      Input::injectTouch(it->second, TouchPhase::Moved, fingerPosition(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find(int64_t(e.tfinger.fingerId));
      if (it == fingers_.end()) return true;
      // The end is sent before the erase, because the erase invalidates the iterator that holds
      // the id.
      Input::injectTouch(it->second, TouchPhase::Ended, fingerPosition(e.tfinger.x, e.tfinger.y));
      fingers_.erase(it);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a finger: already seen
      glm::vec2 p = mousePixels(e.button.x, e.button.y);
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Input::injectMouse(p, down);
      // A second press without a release keeps the first touch, and a release after cancelAll has
      // nothing to end.
      if (down && mouseFinger_ < 0) {
        mouseFinger_ = Input::freeFingerId();
        Input::injectTouch(mouseFinger_, TouchPhase::Began, p, true);
      } else if (!down && mouseFinger_ >= 0) {
        Input::injectTouch(mouseFinger_, TouchPhase::Ended, p, true);
        mouseFinger_ = -1;
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      glm::vec2 p = mousePixels(e.motion.x, e.motion.y);
      // The held flag follows our touch, not SDL's button state, so after cancelAll a button still
      // held down reads as up until it is pressed again.
      Input::injectMouse(p, mouseFinger_ >= 0);
      if (mouseFinger_ >= 0) Input::injectTouch(mouseFinger_, TouchPhase::Moved, p, true);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float y = float(e.wheel.y);
      // SDL marks reversed scrolling this way; negating it gives the wheel one sign convention
      // under either setting.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      Input::injectWheel(y);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k;
      if (keyFor(e.key.keysym.scancode, k)) Input::injectKey(k, e.type == SDL_KEYDOWN);  // repeats keep it held
      return true;
    }
    case SDL_TEXTINPUT:
      Input::injectText(e.text.text);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      // The event's controller id is not looked at, so every pad drives the same buttons.
      if (padFor(e.cbutton.button, b)) Input::injectPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      stickAxis(e.caxis.axis, e.caxis.value);
      return true;
    default:
      return false;
  }
}

void SdlInput::cancelAll() {
  fingers_.clear();
  mouseFinger_ = -1;
  // Otherwise the next event for one axis would be combined with the other axis's old value.
  rawStick_ = glm::vec2(0.0f);
  Input::cancelAll();
}

}  // namespace tw
