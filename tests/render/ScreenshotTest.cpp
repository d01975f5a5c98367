// Draws a small road scene through the real window loop under SDL's offscreen driver, writes the
// PNG and checks what it shows. Skips when no GL ES context can be made on this machine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "DriverAllocations.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/WindowApp.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

using namespace tw;

namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  glm::vec3 at(int x, int y) const {
    const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
  float luma(int x, int y) const { return glm::dot(at(x, y), glm::vec3(0.299f, 0.587f, 0.114f)); }
};

Image load(const std::string& path) {
  Image img;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
  if (data) {
    img.px.assign(data, data + size_t(img.w) * size_t(img.h) * 3);
    stbi_image_free(data);
  }
  return img;
}

GameObject* addMesh(const char* name, glm::vec3 pos, std::shared_ptr<Mesh> mesh, glm::vec4 color) {
  GameObject* g = GameObject::create(name, pos);
  g->addComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(color));
  return g;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RenderSettings::reset();
    RenderSettings::fogStart = 10;
    RenderSettings::fogEnd = 60;
    path_ = (std::filesystem::path(::testing::TempDir()) / ("tarnwick_road_" + std::to_string(getpid()) + ".png")).string();
    std::filesystem::remove(path_);
  }
  void TearDown() override {
    RenderSettings::reset();
    std::filesystem::remove(path_);
  }

  // Camera above the road looking down +z; the light travels towards +x, so faces turned to -x
  // (the left of the screen) are lit.
  void buildScene() {
    Engine::BuildScope scope;
    GameObject* cam = GameObject::create("cam", glm::vec3(0, 3, -6));
    cam->setTag("MainCamera");
    cam->transform().setEulerAngles(glm::vec3(12, 0, 0));
    cam->addComponent<Camera>().farClip = 300;
    GameObject* sun = GameObject::create("sun");
    sun->transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(1, -0.4f, 0.2f)), glm::vec3(0, 1, 0)));
    sun->addComponent<Light>();
    addMesh("road", glm::vec3(0, 0, 90), Mesh::plane(8, 200), glm::vec4(0.35f, 0.37f, 0.45f, 1));
    GameObject* box = addMesh("box", glm::vec3(0, 1, 4), Mesh::box(glm::vec3(2)), glm::vec4(0.95f, 0.95f, 0.95f, 1));
    box->transform().setEulerAngles(glm::vec3(0, 45, 0));
    addMesh("marker", glm::vec3(3, 0.5f, 3), Mesh::box(glm::vec3(1)), glm::vec4(1, 0, 0, 1))->getComponent<MeshRenderer>()
        ->instanceMaterial().unlit = true;
    GameObject* smoke = GameObject::create("smoke", glm::vec3(-2, 0.2f, 6));
    smoke->transform().setEulerAngles(glm::vec3(-90, 0, 0));
    ParticleSystem& ps = smoke->addComponent<ParticleSystem>();
    ps.settings.rateOverTime = 40;
    ps.settings.colorStart = {1, 1, 1, 0.8f};
    emitter_ = &ps;
  }

  std::string path_;
  ParticleSystem* emitter_ = nullptr;
};

TEST_F(ScreenshotTest, LitBoxOnFoggyRoad) {
  Engine engine;
  buildScene();
  LaunchOptions options;
  options.frames = 20;
  options.screenshot = path_;
  options.width = 270;
  options.height = 480;
  int code;
  {
    DriverAllocations ignore;
    code = runWindowed(engine, options);
  }
  if (code != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  ASSERT_TRUE(std::filesystem::exists(path_)) << path_;
  Image img = load(path_);
  ASSERT_GT(img.w, 0);
  EXPECT_EQ(img.w, 270);
  EXPECT_EQ(img.h, 480);
  EXPECT_GT(emitter_->aliveCount(), 0);

  // Not blank: the picture has real contrast.
  float lo = 1, hi = 0;
  for (int y = 0; y < img.h; y += 4)
    for (int x = 0; x < img.w; x += 4) {
      lo = std::min(lo, img.luma(x, y));
      hi = std::max(hi, img.luma(x, y));
    }
  EXPECT_GT(hi - lo, 0.3f);

  // The box faces the light on its left side: find the box by its bright pixels in a row through
  // its middle, then compare the two halves.
  const Camera& camera = *engine.activeScene().find("cam")->getComponent<Camera>();
  glm::vec3 boxScreen = camera.worldToScreenPoint({0, 1, 4});
  int row = img.h - 1 - int(boxScreen.y), mid = int(boxScreen.x);
  float left = 0, right = 0;
  for (int d = 3; d < 14; ++d) {
    left += img.luma(mid - d, row);
    right += img.luma(mid + d, row);
  }
  EXPECT_GT(left, right * 1.15f) << "left " << left << " right " << right;

  // +x is on the right: the red marker at x = +3 shows in the right half.
  int redRight = 0, redLeft = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      glm::vec3 c = img.at(x, y);
      if (c.r > 0.8f && c.g < 0.3f && c.b < 0.3f) (x > img.w / 2 ? redRight : redLeft)++;
    }
  EXPECT_GT(redRight, 20);
  EXPECT_EQ(redLeft, 0);

  // Fog: the road near the camera keeps its own grey; far down the road, past fogEnd, it has
  // turned to the fog colour. The sky above fades from that colour to the sky colour at the top.
  auto pixelOf = [&](glm::vec3 world) {
    glm::vec3 p = camera.worldToScreenPoint(world);
    return img.at(int(p.x), img.h - 1 - int(p.y));
  };
  glm::vec3 fog = RenderSettings::fogColor;
  glm::vec3 nearRoad = pixelOf({-2.5f, 0, 0});
  glm::vec3 farRoad = pixelOf({0.5f, 0, 150});
  EXPECT_GT(glm::length(nearRoad - fog), 0.25f);
  EXPECT_LT(glm::length(farRoad - fog), 0.06f);
  EXPECT_LT(glm::length(img.at(img.w / 2, 0) - RenderSettings::skyColor), glm::length(img.at(img.w / 2, 0) - fog));
}

// Ground drawn after what stands on it must still lose depth ties, so the picture is the one
// drawing it first gives: a mark laid on it at the very same depth shows, and a box on it covers it.
TEST_F(ScreenshotTest, LaterDrawOrderLosesDepthTies) {
  Engine engine;
  {
    Engine::BuildScope scope;
    GameObject* cam = GameObject::create("cam", glm::vec3(0, 3, -6));
    cam->setTag("MainCamera");
    cam->transform().setEulerAngles(glm::vec3(20, 0, 0));
    cam->addComponent<Camera>().farClip = 100;
    RenderSettings::fog = false;
    auto plane = Mesh::plane(8, 40);
    auto unlit = [](glm::vec4 c, int order) {
      auto m = std::make_shared<Material>(c);
      m->unlit = true;
      m->drawOrder = order;
      return m;
    };
    // The same mesh twice at the same place: every depth ties exactly.
    GameObject::create("ground", glm::vec3(0, 0, 15))->addComponent<MeshRenderer>(plane, unlit({0, 1, 0, 1}, 1));
    GameObject::create("mark", glm::vec3(0, 0, 15))->addComponent<MeshRenderer>(plane, unlit({1, 0, 0, 1}, 0));
    GameObject::create("box", glm::vec3(0, 0.5f, 4))
        ->addComponent<MeshRenderer>(Mesh::box(glm::vec3(1)), unlit({0, 0, 1, 1}, 0));
  }
  LaunchOptions options;
  options.frames = 3;
  options.screenshot = path_;
  options.width = 135;
  options.height = 240;
  int code;
  {
    DriverAllocations ignore;
    code = runWindowed(engine, options);
  }
  if (code != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  Image img = load(path_);
  ASSERT_GT(img.w, 0);
  int red = 0, green = 0, blue = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      glm::vec3 c = img.at(x, y);
      red += c.r > 0.9f && c.g < 0.1f && c.b < 0.1f;
      green += c.g > 0.9f && c.r < 0.1f && c.b < 0.1f;
      blue += c.b > 0.9f && c.r < 0.1f && c.g < 0.1f;
    }
  EXPECT_GT(red, img.w * img.h / 10);
  EXPECT_EQ(green, 0);
  EXPECT_GT(blue, 50);
}

}  // namespace
