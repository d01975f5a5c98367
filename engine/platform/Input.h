#pragma once
// Touches, keys, gamepad and text for the current frame. The state lives here without SDL: the
// window's event translator (SdlInput) and tests inject into it alike.
//
// Touch phases over frames (beginFrame runs before each frame's events are injected):
//   finger down        -> Began       (next frame Stationary unless it moves)
//   finger moves       -> Moved       (next frame Stationary unless it moves again)
//   finger up          -> Ended       (gone the frame after)
//   down and up within one frame -> Began this frame, Ended the next, so no tap is lost.
// Touches are listed in the order their fingers went down; positions are pixels with the
// origin at the bottom-left of the screen.
//
// The phases above keep one state per finger and frame. A fast flick can move and lift within
// one frame; touchEvents() keeps every down, move and up of the frame in the order they came,
// for readers that must see each step.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // px, origin bottom-left
  glm::vec2 deltaPosition{0.0f};  // px moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
  bool fromMouse = false;         // the desktop mouse standing in for a finger
};

// One finger event as it arrived this frame.
struct TouchEvent {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended or Canceled
  glm::vec2 position{0.0f};              // px, origin bottom-left
  bool fromMouse = false;
};

enum class Key { Left, Right, Up, Down, W, A, S, D, Space, Escape, P, Return, Backspace, Delete, Tab, F11, F12, Home, End, Count };

enum class PadButton { A, B, X, Y, Start, Back, DPadUp, DPadDown, DPadLeft, DPadRight, Count };

class Input {
 public:
  static int touchCount() { return static_cast<int>(touches_.size()); }
  // A default Touch (fingerId -1, Canceled) for an index out of range.
  static Touch getTouch(int i);
  // Every touch event of this frame in arrival order (cleared by beginFrame). Events of fingers
  // that were never seen going down are dropped, as they are from the touches.
  static const std::vector<TouchEvent>& touchEvents() { return events_; }

  static bool getKey(Key k) { return keyBits(k, held_); }
  static bool getKeyDown(Key k) { return keyBits(k, pressed_); }
  static bool getKeyUp(Key k) { return keyBits(k, released_); }

  static bool getPadButton(PadButton b) { return padBits(b, padHeld_); }
  static bool getPadButtonDown(PadButton b) { return padBits(b, padPressed_); }
  static bool getPadButtonUp(PadButton b) { return padBits(b, padReleased_); }
  // Each axis in -1..1, +x right, +y up.
  static glm::vec2 leftStick() { return leftStick_; }

  static glm::vec2 mousePosition() { return mousePosition_; }  // px, origin bottom-left
  static bool mouseButton() { return mouseDown_; }
  static float mouseWheel() { return mouseWheel_; }  // notches this frame, + away from the user
  // Text typed this frame (UTF-8), for input fields.
  static const std::string& textInput() { return text_; }

  // Starts a new frame: ages touch phases, drops ended touches, clears the per-frame edges.
  static void beginFrame();

  // Injection (the SDL translator and tests).
  static void injectTouch(int fingerId, TouchPhase phase, glm::vec2 pos, bool fromMouse = false);
  static void injectKey(Key k, bool down);
  static void injectPadButton(PadButton b, bool down);
  static void injectLeftStick(glm::vec2 axes);
  static void injectMouse(glm::vec2 pos, bool buttonDown);
  static void injectWheel(float notches);
  static void injectText(std::string utf8);
  // Lowest finger id not held by a live touch: ids stay small and are reused as fingers lift.
  static int freeFingerId();
  // Forgets everything (tests, focus loss).
  static void reset();
  // Ends every live touch as Canceled and releases held keys and buttons (focus loss).
  static void cancelAll();

 private:
  struct Slot {
    Touch touch;
    bool endPending = false;  // ended in the frame it began
    TouchPhase pendingPhase = TouchPhase::Ended;
  };
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static constexpr size_t kPad = static_cast<size_t>(PadButton::Count);
  static bool keyBits(Key k, const std::array<bool, kKeys>& bits);
  static bool padBits(PadButton b, const std::array<bool, kPad>& bits);
  static Slot* find(int fingerId);

  static inline std::vector<Slot> touches_;
  static inline std::vector<TouchEvent> events_;
  static inline std::array<bool, kKeys> held_{}, pressed_{}, released_{};
  static inline std::array<bool, kPad> padHeld_{}, padPressed_{}, padReleased_{};
  static inline glm::vec2 leftStick_{0.0f};
  static inline glm::vec2 mousePosition_{0.0f};
  static inline bool mouseDown_ = false;
  static inline float mouseWheel_ = 0.0f;
  static inline std::string text_;
};

}  // namespace tw
