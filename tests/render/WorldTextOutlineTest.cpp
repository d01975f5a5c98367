// Outlined world text, drawn through the real renderer under SDL's offscreen driver, next to the
// stacked passes the outline stands for (eight plain copies shifted by the outline width, then
// the fill). Both halves of the picture must match. Skips when no GL ES context can be made.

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
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldText.h"
#include "tests/render/DriverAllocations.h"

using namespace tw;

namespace {

constexpr int kWidth = 640, kHeight = 640;
constexpr float kDepth = 10.0f, kFov = 60.0f;
const glm::vec4 kBackground{0.93f, 0.88f, 0.70f, 1.0f};
// World units per framebuffer pixel at kDepth: the reference is drawn half a window to the right.
const float kUnitsPerPixel = 2.0f * kDepth * std::tan(glm::radians(kFov) * 0.5f) / kHeight;
const float kShift = kWidth / 2.0f * kUnitsPerPixel;

struct Label {
  const char* text;
  bool bold;
  float height;  // world units
  glm::vec4 color, outline;
  glm::vec2 at;  // framebuffer pixels of the left half, y down, the label's centre
};
// The bonus and start cue looks, the regular face, a faded label, and two overlapping ones
// (the second one's outline must cover the first one's fill), and a close one (atlas texels
// magnified).
const Label kLabels[] = {
    {"+5", true, 1.2f, {1.0f, 0.86f, 0.25f, 1.0f}, {0.55f, 0.12f, 0.35f, 0.9f}, {50, 60}},
    {"Go!", true, 1.8f, {0.55f, 1.0f, 0.45f, 1.0f}, {0.08f, 0.3f, 0.12f, 0.95f}, {215, 65}},
    {"Best 120", false, 1.05f, {1, 1, 1, 1}, {0.05f, 0.2f, 0.35f, 0.6f}, {160, 170}},
    {"+12", true, 1.5f, {1.0f, 0.86f, 0.25f, 0.5f}, {0.55f, 0.12f, 0.35f, 0.45f}, {100, 270}},
    {"+7", true, 1.8f, {1.0f, 0.86f, 0.25f, 1.0f}, {0.55f, 0.12f, 0.35f, 0.9f}, {90, 390}},
    {"+8", true, 1.8f, {0.4f, 0.8f, 1.0f, 1.0f}, {0.1f, 0.1f, 0.4f, 0.9f}, {125, 405}},
    {"TEL", true, 2.2f, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 0.9f}, {160, 550}},
};

glm::vec3 worldAt(glm::vec2 px) {
  return {(px.x - kWidth / 2.0f) * kUnitsPerPixel, (kHeight / 2.0f - px.y) * kUnitsPerPixel, kDepth};
}

WorldText& addText(const glm::vec3& at, const Label& l, const glm::vec4& color, const glm::vec4& outline) {
  WorldText& t = GameObject::create("text", at)->addComponent<WorldText>();
  t.text = l.text;
  t.bold = l.bold;
  t.height = l.height;
  t.color = color;
  t.outlineColor = outline;
  return t;
}

int channelDiff(const unsigned char* a, const unsigned char* b) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[c]) - int(b[c])));
  return d;
}

}  // namespace

TEST(WorldTextOutline, OnePassMatchesEightShiftedCopies) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string path =
      (std::filesystem::path(::testing::TempDir()) / ("tarnwick_world_text_" + std::to_string(getpid()) + ".png"))
          .string();
  std::filesystem::remove(path);
  Engine engine;
  RenderSettings::skyGradient = false;
  // Fog goes by distance, which differs between the halves.
  RenderSettings::fog = false;
  {
    Engine::BuildScope scope;
    GameObject* cam = GameObject::create("camera", glm::vec3(0.0f));
    cam->setTag("MainCamera");
    Camera& camera = cam->addComponent<Camera>();
    camera.fieldOfView = kFov;
    camera.clearColor = kBackground;
    for (const Label& l : kLabels) {
      const glm::vec3 at = worldAt(l.at);
      addText(at, l, l.color, l.outline);
      // The reference: the copies at the outline's eight offsets (3 px of the 64 px layout,
      // y down in layout), then the fill, all without outline.
      const float scale = l.height / Font::get(l.bold)->lineHeight(64.0f);
      const glm::vec3 right(kShift, 0, 0);
      const glm::vec2 offsets[] = {{-3, 0}, {3, 0}, {0, -3}, {0, 3}, {-3, -3}, {3, 3}, {-3, 3}, {3, -3}};
      const glm::vec4 none(0.0f);
      for (glm::vec2 d : offsets)
        addText(at + right + glm::vec3(d.x * scale, -d.y * scale, 0.0f), l, l.outline, none);
      addText(at + right, l, l.color, none);
    }
  }
  LaunchOptions options;
  options.frames = 2;
  options.screenshot = path;
  options.width = kWidth;
  options.height = kHeight;
  int status = 0;
  {
    DriverAllocations ignore;
    status = runWindowed(engine, options);
  }
  RenderSettings::reset();
  if (status != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << path;
  std::vector<unsigned char> img(px, px + size_t(w) * size_t(h) * 3);
  stbi_image_free(px);
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  std::filesystem::remove(path);

  // Band by band. Edge pixels may differ by a rounding; a tap filtered just under the glyph
  // box mark at a box corner may lose one copy there.
  struct Band {
    const char* what;
    int y0, y1;
  };
  const Band bands[] = {{"bonus and cue", 0, 130}, {"regular face", 130, 215}, {"faded", 215, 330}, {"overlapping", 330, 480}, {"close up", 480, 640}};
  const unsigned char* clear = &img[0];  // the top-left corner shows the background
  for (const Band& b : bands) {
    SCOPED_TRACE(b.what);
    int marked = 0, off = 0, worst = 0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = 0; x < kWidth / 2; ++x) {
        const unsigned char* left = &img[(size_t(y) * kWidth + x) * 3];
        const unsigned char* right = left + size_t(kWidth / 2) * 3;
        if (channelDiff(right, clear) > 30) ++marked;
        const int d = channelDiff(left, right);
        worst = std::max(worst, d);
        off += d > 16;
      }
    EXPECT_GT(marked, 300);  // the reference half really shows text here
    EXPECT_LE(off, int(float(marked) * 0.005f) + 2) << "worst " << worst;
    EXPECT_LE(worst, 80);
  }
}
