#pragma once
// A text label in DejaVu Sans (or its bold cut), aligned in its rect, with an optional outline
// or drop shadow. Without wrapping, lines break only at '\n'; with it, at spaces to fit the
// rect's width. Clips drive its colour through the TextColor tracks.

#include <string>

#include "engine/animation/AnimationTarget.h"
#include "engine/ui/UiElement.h"

namespace tw {

enum class TextAlignment {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};

class Text : public UiElement, public AnimationTarget {
 public:
  Text() { raycastTarget = false; }  // labels let presses through to what they sit on

  std::string text;
  float fontSize = 48;  // px of the canvas
  glm::vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::Center;
  bool bold = false;
  bool wrap = false;
  float lineSpacing = 1;     // times the font's line height

  bool outline = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 3;    // px
  bool shadow = false;
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.45f};
  glm::vec2 shadowOffset{0.0f, 4.0f};

  // Size the text takes laid out in a rect of the given width (wrapping only if enabled).
  glm::vec2 preferredSize(float width = 1e9f) const;

  void draw(const UiDrawContext& ctx) const override;
  bool setAnimatedValue(TrackProperty property, float value) override;
};

}  // namespace tw
