#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace tw {

namespace {

// The lines to draw, as views into the text, or into wrapped, which then owns them.
void layoutLines(const Font& font, const Text& t, float size, float width, std::vector<std::string>& wrapped,
                 std::vector<std::string_view>& lines) {
  lines.clear();
  if (t.wrap) {
    wrapped = font.wrap(t.text, size, width);
    lines.assign(wrapped.begin(), wrapped.end());
    return;
  }
  const std::string_view text = t.text;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) return;
    start = nl + 1;
  }
}

// Every label is drawn every frame, on the main thread only: the line lists are reused.
struct LineScratch {
  std::vector<std::string> wrapped;
  std::vector<std::string_view> lines;
  std::vector<float> widths;
};
LineScratch& scratch() {
  static LineScratch s;
  return s;
}

}  // namespace

glm::vec2 Text::preferredSize(float width) const {
  auto font = Font::get(bold);
  glm::vec2 size{0.0f};
  std::vector<std::string> wrapped;
  std::vector<std::string_view> lines;
  layoutLines(*font, *this, fontSize, width, wrapped, lines);
  for (std::string_view l : lines) size.x = std::max(size.x, font->measure(l, fontSize).x);
  size.y = static_cast<float>(lines.size()) * font->lineHeight(fontSize) * lineSpacing;
  return size;
}

void Text::draw(const UiDrawContext& ctx) const {
  glm::vec4 c = color * ctx.tint;
  c.a *= ctx.alpha;
  const float scale = std::min(ctx.scale.x, ctx.scale.y);
  const float size = fontSize * scale;
  if (text.empty() || c.a <= 0.001f || !(size > 0.5f)) return;
  auto font = Font::get(bold);
  if (!font->valid()) return;

  const UiRect& r = ctx.rect;
  LineScratch& ls = scratch();
  layoutLines(*font, *this, size, r.width(), ls.wrapped, ls.lines);
  const std::vector<std::string_view>& lines = ls.lines;
  // Measured once: the shadow and outline passes reuse the widths.
  ls.widths.clear();
  for (std::string_view line : lines) ls.widths.push_back(font->measure(line, size).x);
  const float lineStep = font->lineHeight(size) * lineSpacing;
  const float blockHeight = lineStep * static_cast<float>(lines.size());
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float y = row == 0 ? r.min.y : row == 1 ? r.center().y - blockHeight * 0.5f : r.max.y - blockHeight;
  // Optical centring: the line box has more room below the baseline than caps need above it.
  if (row == 1) y += size * 0.04f;

  auto drawPass = [&](glm::vec2 offset, const glm::vec4& passColor, float grow = 0) {
    const uint32_t packed = packColor(passColor);
    float ly = y;
    for (size_t i = 0; i < lines.size(); ++i) {
      const float w = ls.widths[i];
      float x = column == 0 ? r.min.x : column == 1 ? r.center().x - w * 0.5f : r.max.x - w;
      font->draw(ctx.list, lines[i], glm::vec2(x, ly) + offset, size, packed, grow);
      ly += lineStep;
    }
  };
  // Shadow and outline fade with the text itself.
  const glm::vec4 fade{1.0f, 1.0f, 1.0f, c.a};
  if (shadow) drawPass(shadowOffset * scale, shadowColor * fade);
  if (outline) {
    const float o = outlineWidth * scale;
    const glm::vec4 oc = outlineColor * fade;
    if (std::abs(o) <= font->outlineReach(size)) {
      // All eight shifted copies in one pass; the fill still goes on top in its own.
      DrawEffect2D e;
      e.kind = DrawEffect2D::Kind::Outline;
      e.outlineUv = font->uvPerPixel(size) * o;
      const DrawEffect2D saved = ctx.list.effect();
      ctx.list.setEffect(e);
      drawPass({0, 0}, oc, std::abs(o));
      ctx.list.setEffect(saved);
    } else {
      for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 4;
        drawPass({std::cos(a) * o, std::sin(a) * o}, oc);
      }
    }
  }
  drawPass({0, 0}, c);
}

bool Text::setAnimatedValue(TrackProperty property, float value) {
  switch (property) {
    case TrackProperty::TextColorR: color.r = value; return true;
    case TrackProperty::TextColorG: color.g = value; return true;
    case TrackProperty::TextColorB: color.b = value; return true;
    case TrackProperty::TextColorA: color.a = value; return true;
    default: return false;
  }
}

}  // namespace tw
