// Outlined text and soft shadows, drawn by the widgets through the real renderer under SDL's
// offscreen driver, next to the stacked passes they stand for (eight shifted copies of the
// glyphs under the fill; six growing translucent rounded rects). Both halves of the picture
// must match. Skips when no GL ES context can be made on this machine.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <stb/stb_image.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/WindowApp.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/render/DriverAllocations.h"

using namespace tw;

namespace {

constexpr int kWidth = 640, kHeight = 720;
constexpr float kHalf = kWidth / 2.0f;  // the reference is drawn this far to the right
const glm::vec4 kBackground{0.93f, 0.88f, 0.70f, 1.0f};

struct Label {
  const char* text;
  float fontSize, outlineWidth, alpha;
  bool bold;
  glm::vec2 at;
};
// Theme sizes and the tutorial's wide outline; a faded one; kerned pairs whose outlines reach
// into the neighbour's fill.
const Label kLabels[] = {
    {"WAVY", 76, 3, 1.0f, true, {16, 20}},
    {"Catch a bus!", 34, 3, 1.0f, false, {16, 120}},
    {"Go 7", 86, 6, 1.0f, true, {16, 170}},
    {"To fade", 52, 3, 0.5f, true, {16, 290}},
};

struct Shape {
  glm::vec2 min, max;
  float radius, shadowSize;
  glm::vec2 shadowOffset;
  glm::vec4 shadowColor;
};
// A theme button, a round icon button, a card, and a square one with a thin offset shadow.
const Shape kShapes[] = {
    {{30, 380}, {270, 450}, 40, 14, {0, 8}, {0, 0, 0, 0.3f}},
    {{40, 490}, {115, 565}, 37.5f, 12, {0, 6}, {0, 0, 0, 0.3f}},
    {{150, 480}, {290, 600}, 24, 24, {0, 10}, {0.1f, 0.15f, 0.3f, 0.35f}},
    {{60, 630}, {120, 690}, 0, 4, {3, 3}, {0, 0, 0, 0.6f}},
};

// The old way: eight shifted copies of the glyphs, then the fill.
void stackedText(DrawList2D& list, const Label& l) {
  auto font = Font::get(l.bold);
  const glm::vec2 at = l.at + glm::vec2(kHalf, 0);
  const uint32_t outline = packColor({0.15f, 0.12f, 0.30f, 0.9f * l.alpha});
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 4;
    font->draw(list, l.text, at + glm::vec2(std::cos(a), std::sin(a)) * l.outlineWidth, l.fontSize, outline);
  }
  font->draw(list, l.text, at, l.fontSize, packColor({1, 1, 1, l.alpha}));
}

// The old way: six rounded rects growing outwards, the outermost first, then the shape.
void stackedShadow(DrawList2D& list, const Shape& s) {
  const glm::vec2 shift(kHalf, 0);
  glm::vec4 sc = s.shadowColor;
  sc.a /= 6;
  for (int i = 6; i >= 1; --i) {
    float grow = s.shadowSize * static_cast<float>(i) / 6;
    list.addRoundedRect(s.min + shift + s.shadowOffset - grow * 0.5f, s.max + shift + s.shadowOffset + grow * 0.5f,
                        s.radius + grow * 0.5f, packColor(sc), 8);
  }
  list.addRoundedRect(s.min + shift, s.max + shift, s.radius, packColor({1, 1, 1, 1}), 8);
}

struct Png {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  int diff(int x0, int y0, int x1, int y1) const {  // largest channel difference
    int d = 0;
    for (int c = 0; c < 3; ++c)
      d = std::max(d, std::abs(px[(size_t(y0) * w + x0) * 3 + c] - px[(size_t(y1) * w + x1) * 3 + c]));
    return d;
  }
  int darkness(int x, int y) const {  // how far below the background
    const uint8_t* p = &px[(size_t(y) * w + x) * 3];
    return int(kBackground.r * 255) - p[0] + int(kBackground.g * 255) - p[1] + int(kBackground.b * 255) - p[2];
  }
};

TEST(OverlayEffects, OnePassOutlineAndShadowMatchStackedPasses) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string path =
      (std::filesystem::path(::testing::TempDir()) / ("tarnwick_overlay_" + std::to_string(getpid()) + ".png")).string();
  std::filesystem::remove(path);
  for (const Label& l : kLabels)
    ASSERT_LT(l.at.x + Font::get(l.bold)->measure(l.text, l.fontSize).x + 2 * l.outlineWidth, kHalf) << l.text;
  Engine engine;
  std::vector<Text*> texts;
  std::vector<Image*> images;
  {
    Engine::BuildScope scope;
    for (const Label& l : kLabels) {
      Text& t = GameObject::create("label")->addComponent<Text>();
      t.text = l.text;
      t.fontSize = l.fontSize;
      t.bold = l.bold;
      t.alignment = TextAlignment::TopLeft;
      t.outline = true;
      t.outlineWidth = l.outlineWidth;
      t.outlineColor = {0.15f, 0.12f, 0.30f, 0.9f};
      texts.push_back(&t);
    }
    for (const Shape& s : kShapes) {
      Image& img = GameObject::create("shape")->addComponent<Image>();
      img.cornerRadius = s.radius;
      img.shadowSize = s.shadowSize;
      img.shadowOffset = s.shadowOffset;
      img.shadowColor = s.shadowColor;
      images.push_back(&img);
    }
  }
  // One pixel of canvas per pixel of the window, so the two halves rasterise alike.
  DrawList2D list;
  const int overlay = Renderer::addOverlay([&]() -> const DrawList2D* {
    list.clear();
    list.canvasSize = {kWidth, kHeight};
    list.addRect({0, 0}, {kWidth, kHeight}, packColor(kBackground));
    for (size_t i = 0; i < texts.size(); ++i) {
      const Label& l = kLabels[i];
      texts[i]->draw({list, UiRect{l.at, l.at + glm::vec2(300, 120)}, glm::vec2(1), l.alpha, glm::vec4(1), 0});
      stackedText(list, l);
    }
    for (size_t i = 0; i < images.size(); ++i) {
      images[i]->draw({list, UiRect{kShapes[i].min, kShapes[i].max}, glm::vec2(1), 1.0f, glm::vec4(1), 0});
      stackedShadow(list, kShapes[i]);
    }
    return &list;
  });
  LaunchOptions options;
  options.frames = 3;
  options.screenshot = path;
  options.width = kWidth;
  options.height = kHeight;
  int status = 0;
  {
    DriverAllocations ignore;
    status = runWindowed(engine, options);
  }
  Renderer::removeOverlay(overlay);
  if (status != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";

  Png img;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
  ASSERT_NE(data, nullptr) << path;
  img.px.assign(data, data + size_t(img.w) * size_t(img.h) * 3);
  stbi_image_free(data);
  ASSERT_EQ(img.w, kWidth);
  ASSERT_EQ(img.h, kHeight);
  std::filesystem::remove(path);

  // Band by band: the labels' rows and the shapes' rows. Edge pixels may differ by a rounding
  // or where a polygon's corner chord meets a true arc (one layer: ~1/20 of the contrast).
  // A shadow layer is faint (0.05 alpha), so there any pixel more than a rounding off counts,
  // and the arcs' edge pixels may each be one layer off.
  struct Band {
    const char* what;
    int y0, y1, tolerance;
    float share;  // of the marked pixels that may be off
  };
  const Band bands[] = {{"big outline", 0, 118, 16, 0.005f},
                        {"small text", 118, 168, 16, 0.005f},
                        {"wide outline", 168, 288, 16, 0.005f},
                        {"faded", 288, 370, 16, 0.005f},
                        {"shadows", 370, kHeight, 4, 0.1f}};
  for (const Band& b : bands) {
    SCOPED_TRACE(b.what);
    int marked = 0, off = 0, worst = 0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = 0; x < kWidth / 2; ++x) {
        if (img.darkness(x + kWidth / 2, y) > 30) ++marked;
        const int d = img.diff(x, y, x + kWidth / 2, y);
        worst = std::max(worst, d);
        off += d > b.tolerance;
      }
    EXPECT_GT(marked, 300);  // the reference half really shows outline or shadow here
    EXPECT_LE(off, int(float(marked) * b.share) + 2) << "worst " << worst;
    EXPECT_LE(worst, 80);
  }
}

}  // namespace
