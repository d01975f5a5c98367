#pragma once
// A filled shape: a (rounded) rectangle, a texture, or one of the vector icons, with an
// optional soft drop shadow and outline. fillAmount shows part of it: a progress bar
// (Horizontal, Vertical) or a countdown pie or ring (Radial, clockwise from the top).

#include <memory>

#include "engine/ui/Icons.h"
#include "engine/ui/UiElement.h"

namespace tw {

class Image : public UiElement {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial };

  glm::vec4 color{1.0f};
  float cornerRadius = 0;  // px; clamped to half the shorter side
  Icon icon = Icon::None;  // when set, the icon is drawn (in color) instead of the rectangle
  std::shared_ptr<const ImageData> texture;

  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;      // 0..1
  float ringThickness = 0;   // Radial: 0 fills a pie, otherwise a ring this thick (px)

  float shadowSize = 0;      // px of soft shadow around the shape; 0 for none
  glm::vec2 shadowOffset{0.0f, 10.0f};
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.3f};
  float outlineThickness = 0;  // px
  glm::vec4 outlineColor{1.0f};

  void draw(const UiDrawContext& ctx) const override;
};

}  // namespace tw
