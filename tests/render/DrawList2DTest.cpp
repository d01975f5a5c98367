#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/DrawList2D.h"

using namespace tw;

namespace {

float cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y); }

// Every sample point inside the outline lies in exactly one triangle, none outside: the fill
// covers the same pixels a fan would, each once (no double blending, no holes).
void expectTiled(const DrawList2D& list, const std::vector<glm::vec2>& outline, glm::vec2 min, glm::vec2 max) {
  ASSERT_EQ(list.commands.size(), 1u);
  const auto& idx = list.indices;
  ASSERT_EQ(idx.size() % 3, 0u);
  for (size_t t = 0; t < idx.size(); t += 3)
    EXPECT_GE(cross(list.vertices[idx[t]].pos, list.vertices[idx[t + 1]].pos, list.vertices[idx[t + 2]].pos), -1e-3f)
        << "triangle " << t / 3 << " turns the other way";  // a pill's meeting arcs give empty ones
  auto insideOutline = [&](glm::vec2 p) {
    for (size_t i = 0; i < outline.size(); ++i)
      if (cross(outline[i], outline[(i + 1) % outline.size()], p) < 0) return false;
    return true;
  };
  int misses = 0;
  for (float y = min.y + 0.37f; y < max.y; y += 1.0f)
    for (float x = min.x + 0.61f; x < max.x; x += 1.0f) {
      const glm::vec2 p(x, y);
      int hits = 0;
      bool onEdge = false;
      for (size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec2 a = list.vertices[idx[t]].pos, b = list.vertices[idx[t + 1]].pos, c = list.vertices[idx[t + 2]].pos;
        const float e0 = cross(a, b, p), e1 = cross(b, c, p), e2 = cross(c, a, p);
        if (std::min({std::abs(e0), std::abs(e1), std::abs(e2)}) < 1e-3f) onEdge = true;
        hits += e0 >= 0 && e1 >= 0 && e2 >= 0;
      }
      if (onEdge) continue;  // shared edges are the rasteriser's business
      misses += hits != (insideOutline(p) ? 1 : 0);
    }
  EXPECT_EQ(misses, 0);
}

TEST(DrawList2D, RoundedRectsAndCirclesCoverTheirOutlineOnce) {
  struct Case {
    float radius;
    int segments;
  };
  // A circle's segment counts from a triangle up; rounded rects from one segment a corner to
  // the UI's eight, and a radius past half the short side (clamped to a pill).
  for (int segments : {3, 4, 5, 7, 10, 24, 32, 97}) {
    SCOPED_TRACE(segments);
    DrawList2D list;
    list.addCircle({50, 40}, 30, 0xFFFFFFFFu, segments);
    std::vector<glm::vec2> outline;
    for (const Vertex2D& v : list.vertices) outline.push_back(v.pos);
    ASSERT_EQ(outline.size(), size_t(segments));
    expectTiled(list, outline, {18, 8}, {82, 72});
  }
  for (Case c : {Case{10, 1}, Case{10, 6}, Case{24, 8}, Case{80, 8}}) {
    SCOPED_TRACE(testing::Message() << c.radius << " " << c.segments);
    DrawList2D list;
    list.addRoundedRect({5, 7}, {125, 67}, c.radius, 0xFFFFFFFFu, c.segments);
    std::vector<glm::vec2> outline;
    for (const Vertex2D& v : list.vertices) outline.push_back(v.pos);
    expectTiled(list, outline, {4, 6}, {126, 68});
  }
}

TEST(DrawList2D, OnlySolidFullAlphaCommandsSkipBlending) {
  auto image = std::make_shared<ImageData>();
  struct Case {
    const char* what;
    uint32_t first, second;
    bool textured, opaque;
  };
  const Case cases[] = {
      {"two opaque rects", 0xFF112233u, 0xFF445566u, false, true},
      {"a translucent one after an opaque one", 0xFF112233u, 0xFE445566u, false, false},
      {"a translucent one first", 0x80112233u, 0xFF445566u, false, false},
      {"an opaque tint on an image", 0xFFFFFFFFu, 0xFFFFFFFFu, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList2D list;
    if (c.textured) {
      list.addImage(image, {0, 0}, {10, 10}, {0, 0}, {1, 1}, c.first);
      list.addImage(image, {20, 0}, {30, 10}, {0, 0}, {1, 1}, c.second);
    } else {
      list.addRect({0, 0}, {10, 10}, c.first);
      list.addRoundedRect({20, 0}, {40, 20}, 5, c.second);
    }
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].opaque, c.opaque);
  }
  // A soft shadow is never opaque, whatever its colour, and starts a command of its own.
  DrawList2D list;
  list.addRect({0, 0}, {10, 10}, 0xFF000000u);
  list.addSoftShadow({0, 0}, {10, 10}, 2, 6, 0xFF000000u, 6);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_FALSE(list.commands[1].opaque);
  EXPECT_EQ(list.commands[1].effect.kind, DrawEffect2D::Kind::SoftShadow);
}

}  // namespace
