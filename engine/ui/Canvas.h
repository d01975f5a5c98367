#pragma once
// A screen-space UI root. Layout is in canvas pixels of a portrait reference resolution; the
// canvas is scaled to the window (tw::Screen) so the reference fits. Expand (the default) keeps
// the whole reference area visible in either orientation, adding room along the longer side;
// MatchWidthOrHeight blends, in log space, between fitting the width (0) and the height (1).
//
// Each frame the UiSystem fills the canvas's DrawList2D, whose size is canvasSize(); the
// renderer draws the live canvases in sortOrder after the 3D scene.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"

namespace tw {

class Canvas : public Component {
 public:
  static inline const glm::vec2 kReferenceResolution{1080.0f, 1920.0f};
  enum class ScaleMode { Expand, MatchWidthOrHeight };

  glm::vec2 referenceResolution = kReferenceResolution;
  ScaleMode scaleMode = ScaleMode::Expand;
  float matchWidthOrHeight = 0;  // MatchWidthOrHeight only: 0 width .. 1 height
  int sortOrder = 0;             // higher draws later, on top, and is hit first
  // Whether the keyboard/gamepad walk (UiSystem) may rest on this canvas's controls. Off where a
  // screen reads the arrows itself.
  bool keyNavigation = false;
  glm::vec4 navigationColor{1.0f, 0.82f, 0.18f, 1.0f};

  // Screen pixels per canvas pixel, and the canvas's size in canvas pixels.
  float scaleFactor() const;
  glm::vec2 canvasSize() const;
  // A screen position (pixels, origin bottom-left, as Input reports) in canvas pixels (y down).
  glm::vec2 screenToCanvas(glm::vec2 screen) const;
  // The way back: canvas pixels (y down) to a screen position (pixels, origin bottom-left).
  glm::vec2 canvasToScreen(glm::vec2 canvas) const;

  const DrawList2D& drawList() const { return drawList_; }
  DrawList2D& drawList() { return drawList_; }

  // Live canvases (enabled, active), in drawing order: sortOrder, then creation.
  static std::vector<Canvas*> liveCanvases();

  void onEnable() override;
  void onDisable() override;
  ~Canvas() override;

 private:
  DrawList2D drawList_;
  long long order_ = 0;
};

}  // namespace tw
