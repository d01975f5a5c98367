/*
 * Turns shapes into indexed triangles and groups them into commands that a renderer can replay in
 * order. Each shape first asks commandFor for a command matching the current texture, clip and
 * effect, then appends vertices and indices and raises that command's indexCount. Commands
 * therefore cover consecutive, gapless ranges of the index array, and paint order is call order.
 * Clip and effect are state that applies to shapes added afterwards, until changed or cleared.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace tw {

namespace {
const glm::vec4 kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};
constexpr float kPi = 3.14159265358979f;
}  // namespace

// Red lands in the lowest byte: opaque red packs to 0xFF0000FF. Components are clamped first, so
// values out of range cannot spill into a neighbouring byte; 0.5 rounds to 128.
uint32_t packColor(const glm::vec4& c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void DrawList2D::clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  clipStack_.clear();
  effect_ = {};
}

const glm::vec4& DrawList2D::currentClip() const { return clipStack_.empty() ? kNoClip : clipStack_.back(); }

// Each entry is already the intersection with its parents, so only the top one is ever consulted.
// Rects that do not overlap give a min above the max: 0..100 with 200..300 is stored as 200..100.
void DrawList2D::pushClip(const glm::vec4& r) {
  const glm::vec4& c = currentClip();
  clipStack_.push_back({std::max(r.x, c.x), std::max(r.y, c.y), std::min(r.z, c.z), std::min(r.w, c.w)});
}

void DrawList2D::popClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}

// Call this before appending indices, because a new command starts at the present end of the index
// array. Only the last command is a candidate for merging; joining an earlier one would change the
// paint order. The reference holds until the next command is pushed.
DrawCmd2D& DrawList2D::commandFor(const std::shared_ptr<const ImageData>& texture, uint32_t color) {
  const glm::vec4& clip = currentClip();
  const bool opaque = !texture && effect_.kind == DrawEffect2D::Kind::None && (color >> 24) == 0xFF;
  if (!commands.empty()) {
    DrawCmd2D& last = commands.back();
    if (last.texture == texture && last.clip == clip && last.effect == effect_) {
      // One translucent shape makes the whole run blended, since the flag must hold for every
      // triangle in it.
      last.opaque = last.opaque && opaque;
      return last;
    }
  }
  DrawCmd2D cmd;
  cmd.opaque = opaque;
  cmd.texture = texture;
  cmd.effect = effect_;
  cmd.firstIndex = static_cast<uint32_t>(indices.size());
  cmd.clip = clip;
  commands.push_back(cmd);
  return commands.back();
}

uint32_t DrawList2D::addVertex(const glm::vec2& p, const glm::vec2& uv, uint32_t color) {
  vertices.push_back({p, uv, color});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void DrawList2D::addTriangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, uint32_t color) {
  DrawCmd2D& cmd = commandFor(nullptr, color);
  uint32_t i0 = addVertex(a, {0, 0}, color), i1 = addVertex(b, {0, 0}, color), i2 = addVertex(c, {0, 0}, color);
  indices.insert(indices.end(), {i0, i1, i2});
  cmd.indexCount += 3;
}

void DrawList2D::addRect(const glm::vec2& min, const glm::vec2& max, uint32_t color) {
  glm::vec2 p[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  glm::vec2 uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  addQuad(nullptr, p, uv, color);
}

void DrawList2D::addQuad(const std::shared_ptr<const ImageData>& texture, const glm::vec2 p[4], const glm::vec2 uv[4],
                         uint32_t color) {
  DrawCmd2D& cmd = commandFor(texture, color);
  uint32_t base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], color});
  // Two triangles sharing the diagonal 0-2: a base of 8 gives 8, 9, 10 and 8, 10, 11.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  cmd.indexCount += 6;
}

void DrawList2D::addImage(const std::shared_ptr<const ImageData>& texture, const glm::vec2& min, const glm::vec2& max,
                          const glm::vec2& uvMin, const glm::vec2& uvMax, uint32_t color) {
  glm::vec2 p[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  glm::vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  addQuad(texture, p, uv, color);
}

void DrawList2D::addRoundedRect(const glm::vec2& min, const glm::vec2& max, float radius, uint32_t color,
                                int segments) {
  // The radius is held to half the shorter side so that corners cannot overlap: 100 x 40 with
  // radius 30 uses 20.
  float r = std::min(radius, 0.5f * std::min(max.x - min.x, max.y - min.y));
  if (r <= 0.5f) {
    addRect(min, max, color);
    return;
  }
  segments = std::max(1, segments);
  DrawCmd2D& cmd = commandFor(nullptr, color);
  const glm::vec2 corners[4] = {{max.x - r, min.y + r}, {max.x - r, max.y - r}, {min.x + r, max.y - r},
                                {min.x + r, min.y + r}};
  uint32_t first = static_cast<uint32_t>(vertices.size());
  for (int c = 0; c < 4; ++c) {
    float start = -0.5f * kPi + c * 0.5f * kPi;  // y down: top-right corner sweeps from up to right
    // Both ends of the quarter turn are included, giving segments + 1 points per corner, or 28 in
    // all at the default of 6. The straight edges are simply the gaps between corners.
    for (int s = 0; s <= segments; ++s) {
      float a = start + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      addVertex(corners[c] + r * glm::vec2(std::cos(a), std::sin(a)), {0, 0}, color);
    }
  }
  addConvexFill(cmd, first, static_cast<uint32_t>(vertices.size()) - first);
}

void DrawList2D::addConvexFill(DrawCmd2D& cmd, uint32_t first, uint32_t count) {
  // One big triangle through a third of the way round, then each cap it leaves split at its
  // middle, and so on: the same pixels as a fan from the centre, but mostly wide triangles.
  // A tiled rasteriser shades every 4x4 block a triangle touches, so a fan's slivers, all
  // meeting in one spot, cost several times the shape's area.
  if (count < 3) return;
  auto at = [&](uint32_t i) { return first + (i == count ? 0 : i); };
  auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
    indices.insert(indices.end(), {at(a), at(b), at(c)});
    cmd.indexCount += 3;
  };
  // With 12 vertices the first triangle is 0, 4, 8. The cap from 4 to 8 then adds 4, 6, 8,
  // followed by 4, 5, 6 and 6, 7, 8.
  const uint32_t b = count / 3, c = 2 * count / 3;
  tri(0, b, c);
  // Caps between outline positions i < j (position count is vertex 0 again); depth ~log2(count).
  struct Cap {
    uint32_t i, j;
  };
  // Each split replaces one entry by two halves and the latest is taken first, so the stack grows
  // by about one entry per halving; 64 is ample for 32-bit counts.
  Cap stack[64] = {{0, b}, {b, c}, {c, count}};
  int top = 3;
  while (top > 0) {
    const Cap cap = stack[--top];
    const uint32_t i = cap.i, j = cap.j;
    if (j - i < 2) continue;
    const uint32_t m = (i + j) / 2;
    tri(i, m, j);
    stack[top++] = {i, m};
    stack[top++] = {m, j};
  }
}

void DrawList2D::addRectOutline(const glm::vec2& min, const glm::vec2& max, float t, uint32_t color) {
  addRect(min, {max.x, min.y + t}, color);
  addRect({min.x, max.y - t}, max, color);
  // The sides stop short of the top and bottom strips, so a translucent colour is not blended
  // twice in the corners.
  addRect({min.x, min.y + t}, {min.x + t, max.y - t}, color);
  addRect({max.x - t, min.y + t}, {max.x, max.y - t}, color);
}

void DrawList2D::addCircle(const glm::vec2& center, float radius, uint32_t color, int segments) {
  segments = std::max(3, segments);
  DrawCmd2D& cmd = commandFor(nullptr, color);
  uint32_t first = static_cast<uint32_t>(vertices.size());
  for (int s = 0; s < segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    addVertex(center + radius * glm::vec2(std::cos(a), std::sin(a)), {0, 0}, color);
  }
  addConvexFill(cmd, first, static_cast<uint32_t>(segments));
}

void DrawList2D::addRing(const glm::vec2& center, float radius, float thickness, uint32_t color, int segments) {
  segments = std::max(3, segments);
  DrawCmd2D& cmd = commandFor(nullptr, color);
  uint32_t first = static_cast<uint32_t>(vertices.size());
  // A thickness beyond the radius gives a filled disc rather than an inside-out ring.
  float inner = std::max(0.0f, radius - thickness);
  for (int s = 0; s < segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    glm::vec2 d(std::cos(a), std::sin(a));
    addVertex(center + radius * d, {0, 0}, color);
    addVertex(center + inner * d, {0, 0}, color);
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    uint32_t o0 = first + 2 * s, i0 = o0 + 1;
    // The modulo joins the last pair of vertices to the first and closes the ring.
    uint32_t o1 = first + 2 * ((s + 1) % segments), i1 = o1 + 1;
    indices.insert(indices.end(), {o0, o1, i1, o0, i1, i0});
    cmd.indexCount += 6;
  }
}

void DrawList2D::addSoftShadow(const glm::vec2& min, const glm::vec2& max, float radius, float spread,
                               uint32_t color, int layers, const glm::vec2& coveredMin, const glm::vec2& coveredMax) {
  // The negated comparisons also turn away NaN, which a plain <= test would let through.
  if (layers <= 0 || !(spread > 0.0f) || !(max.x > min.x) || !(max.y > min.y)) return;
  DrawEffect2D e;
  e.kind = DrawEffect2D::Kind::SoftShadow;
  e.centre = (min + max) * 0.5f;
  e.halfSize = (max - min) * 0.5f;
  e.radius = std::clamp(radius, 0.0f, std::min(e.halfSize.x, e.halfSize.y));
  // A spread of 24 over 4 layers gives steps of 3, so the outermost lies 12 beyond the rect.
  e.step = spread * 0.5f / static_cast<float>(layers);
  e.layers = layers;
  const DrawEffect2D saved = effect_;
  // Must be set before any quad is added, because commandFor compares it; the caller's own effect
  // is put back at the end.
  effect_ = e;
  const glm::vec2 grow(spread * 0.5f + 1.0f);  // a pixel more so the outermost edge is never cut
  const glm::vec2 lo = min - grow, hi = max + grow;
  const glm::vec2 uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  auto band = [&](glm::vec2 a, glm::vec2 b) {
    if (!(b.x > a.x) || !(b.y > a.y)) return;
    const glm::vec2 p[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    addQuad(nullptr, p, uv, color);
  };
  // The default covered rect is empty and yields no positive width, so the whole quad is drawn.
  // Holes of 8 pixels or less are not cut out either.
  const glm::vec2 holeLo = glm::max(coveredMin, lo), holeHi = glm::min(coveredMax, hi);
  if (holeHi.x - holeLo.x > 8.0f && holeHi.y - holeLo.y > 8.0f) {
    // A frame round the part the caller will paint over anyway.
    band(lo, {hi.x, holeLo.y});
    band({lo.x, holeHi.y}, hi);
    // Left and right bands fill only the height between the top and bottom ones, so no pixel
    // receives the shadow twice.
    band({lo.x, holeLo.y}, {holeLo.x, holeHi.y});
    band({holeHi.x, holeLo.y}, {hi.x, holeHi.y});
  } else {
    band(lo, hi);
  }
  effect_ = saved;
}

void DrawList2D::addLine(const glm::vec2& a, const glm::vec2& b, float thickness, uint32_t color) {
  glm::vec2 d = b - a;
  float len = glm::length(d);
  if (len <= 0.0f) return;
  // Half the thickness along the normal: a line from (0, 0) to (10, 0) that is 4 thick is offset
  // by (0, 2). The length check above protects this division.
  glm::vec2 n = glm::vec2(-d.y, d.x) / len * (thickness * 0.5f);
  glm::vec2 p[4] = {a + n, b + n, b - n, a - n};
  glm::vec2 uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  addQuad(nullptr, p, uv, color);
}

}  // namespace tw
