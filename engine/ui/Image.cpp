/*
 * Draws one shape per call from the context's rect, scale, tint and alpha, keeping no state
 * between calls. A linear fill first cuts the rect, so shadow, outline, icon and body all follow
 * the cut shape. The shadow goes down first; an icon or a radial fill then ends the call early,
 * otherwise the outline and finally the body are painted over it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec4 faded(glm::vec4 c, const UiDrawContext& ctx) {
  c *= ctx.tint;
  c.a *= ctx.alpha;
  return c;
}

// Clockwise from 12 o'clock; a pie when inner is 0, else a ring between inner and outer.
void addArc(DrawList2D& list, glm::vec2 c, float outer, float inner, float fraction, uint32_t color) {
  // A full turn gets 48 segments and a quarter 12; tiny fractions still get two.
  const int segments = std::max(2, static_cast<int>(std::ceil(48 * fraction)));
  auto point = [&](float r, int i) {
    // With y pointing down, -pi/2 is the top and growing angles run clockwise.
    float a = -kPi / 2 + 2 * kPi * fraction * static_cast<float>(i) / static_cast<float>(segments);
    return c + glm::vec2(std::cos(a), std::sin(a)) * r;
  };
  for (int i = 0; i < segments; ++i) {
    if (inner <= 0) {
      list.addTriangle(c, point(outer, i), point(outer, i + 1), color);
    } else {
      list.addTriangle(point(inner, i), point(outer, i), point(outer, i + 1), color);
      list.addTriangle(point(inner, i), point(outer, i + 1), point(inner, i + 1), color);
    }
  }
}

}  // namespace

void Image::draw(const UiDrawContext& ctx) const {
  const glm::vec4 c = faded(color, ctx);
  if (c.a <= 0.001f) return;
  DrawList2D& list = ctx.list;
  UiRect r = ctx.rect;
  const float scale = std::min(ctx.scale.x, ctx.scale.y);
  // A non-finite amount counts as full, because clamp would pass NaN on into the rect.
  const float fill = std::clamp(std::isfinite(fillAmount) ? fillAmount : 1.0f, 0.0f, 1.0f);
  if (fillMethod == FillMethod::Horizontal) r.max.x = r.min.x + r.width() * fill;
  // Fills from the bottom: a quarter of a 200 px tall rect starting at y 0 moves min.y to 150.
  if (fillMethod == FillMethod::Vertical) r.min.y = r.max.y - r.height() * fill;
  if (r.width() <= 0 || r.height() <= 0) return;
  // Taken after the cut, so a bar filled to only 10 px wide has its radius limited to 5.
  const float radius = std::clamp(cornerRadius * scale, 0.0f, std::min(r.width(), r.height()) * 0.5f);

  if (shadowSize > 0 && icon == Icon::None) {
    // Translucent layers growing outwards read as a soft shadow; drawn as one quad.
    constexpr int kLayers = 6;
    glm::vec4 sc = faded(shadowColor, ctx);
    sc.a /= kLayers;
    const glm::vec2 off = shadowOffset * ctx.scale;
    // An opaque plain shape hides the shadow under it: the shadow leaves out the rect inside
    // its rounded corners (with a pixel to spare).
    glm::vec2 coveredMin(0.0f), coveredMax(0.0f);
    if (!texture && fillMethod != FillMethod::Radial && (packColor(c) >> 24) == 0xFF) {
      // A corner arc comes nearest its square's corner at radius * (1 - 1/sqrt 2) from both sides,
      // so radius 20 insets by about 5.9 px plus the 2 px margin.
      const float inset = radius * (1.0f - 0.70710678f) + 2.0f;
      coveredMin = r.min + inset;
      coveredMax = r.max - inset;
    }
    list.addSoftShadow(r.min + off, r.max + off, radius, shadowSize * scale, packColor(sc), kLayers, coveredMin,
                       coveredMax);
  }

  const uint32_t packed = packColor(c);
  if (icon != Icon::None) {
    drawIcon(list, icon, r, packed);
    return;
  }
  if (fillMethod == FillMethod::Radial) {
    if (fill > 0)
      addArc(list, r.center(), std::min(r.width(), r.height()) * 0.5f,
             ringThickness > 0 ? std::min(r.width(), r.height()) * 0.5f - ringThickness * scale : 0.0f, fill, packed);
    return;
  }
  if (outlineThickness > 0) {
    const float t = outlineThickness * scale;
    // The outline is a larger filled shape, and the body drawn next leaves a rim t wide. Adding t
    // to the radius keeps both corner arcs concentric.
    list.addRoundedRect(r.min - t, r.max + t, radius + t, packColor(faded(outlineColor, ctx)), 8);
  }
  if (texture) {
    list.addImage(texture, r.min, r.max, {0, 0}, {1, 1}, packed);
  } else if (radius > 0.5f) {
    list.addRoundedRect(r.min, r.max, radius, packed, 8);
  } else {
    list.addRect(r.min, r.max, packed);
  }
}

}  // namespace tw
