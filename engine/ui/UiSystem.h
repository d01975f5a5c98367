#pragma once
// Lays out every live canvas, routes pointers to widgets and fills the canvases' draw lists.
// Canvases create an instance in their scene and in the persistent one; the work is global and
// the persistent scene's instance does it for every canvas, so an overlay kept across loads and
// the active scene's screens share one pointer routing and the topmost widget wins.
//
//   Collision phase (input already polled, before any update): lay out, route the touches and
//                    the mouse wheel of this frame
//   Render phase (after animators): lay out again and fill the draw lists
//
// Touches stay in Input for the game to read; isPointerOverUi tells whether a finger's press
// landed on the UI.
//
// The keyboard and gamepad walk: on canvases with keyNavigation, Tab, Up/Down or the pad's
// d-pad/stick start it on the largest control a tap could reach; then the arrows move it to the
// nearest reachable control that way, Return/Space/pad A submit it, and a touch or a click
// ends it. Controls under a popup's backdrop are out of reach, so the walk stays in the popup.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Scene.h"

namespace tw {

class UiElement;
class Canvas;

class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene) : SceneSystem(scene) {}
  void onPhase(FramePhase phase) override;

  // Drags shorter than this (canvas px) still count as taps on a button inside a scroll list.
  static constexpr float kDragThreshold = 24;

  // The two steps, callable directly (tools, tests).
  static void routeInput();
  static void drawCanvases();

  // The topmost element that handles pointers under a screen position (px, origin bottom-left),
  // or nullptr; ignores interactability.
  static UiElement* hitTest(glm::vec2 screen);
  // The centre of an element as it is laid out now (with its ancestors' scale), in screen
  // pixels (origin bottom-left), or nothing when it is not on a live canvas or not showing.
  // For tools that tap a button where a finger would (the autopilot, tests).
  static std::optional<glm::vec2> screenCentre(const UiElement& element);
  // Whether the press of this finger began on a UI element that blocks presses.
  static bool isPointerOverUi(int fingerId);

  // The control the walk rests on, or nullptr. Screens that read Return or the arrows
  // themselves leave them to the walk while it runs.
  static UiElement* navigationTarget();
  static void setNavigationTarget(UiElement* element);

  static UiElement* focused();
  // Moves keyboard focus (the old element hears onBlur, the new one onFocus); nullptr clears it.
  static void setFocus(UiElement* element);
  // Forgets presses and focus (tests, scene changes).
  static void reset();
};

}  // namespace tw
