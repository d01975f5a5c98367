/*
 * Checks the camera's projection, its screen coordinates and the choice of the main camera. Each
 * test creates an Engine first and then places cameras through makeCamera. The projection tests
 * push world points through ndc and judge mostly by sign and range, which fixes the axis
 * directions without depending on the field of view.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace tw;

namespace {

// Projects with a portrait aspect of 0.5625 and divides by w, so visible points end up between -1
// and 1 on each axis.
glm::vec3 ndc(const Camera& c, glm::vec3 world) {
  glm::vec4 p = c.viewProjection(540.0f / 960.0f) * glm::vec4(world, 1.0f);
  return glm::vec3(p) / p.w;
}

Camera& makeCamera(glm::vec3 pos, glm::vec3 euler, const char* tag = "MainCamera") {
  GameObject* g = GameObject::create("cam", pos);
  g->setTag(tag);
  g->transform().setEulerAngles(euler);
  return g->addComponent<Camera>();
}

}  // namespace

TEST(CameraTest, LooksAlongPlusZWithPlusXRightAndPlusYUp) {
  Engine engine;
  Camera& cam = makeCamera({0, 0, 0}, {0, 0, 0});
  glm::vec3 ahead = ndc(cam, {0, 0, 10});
  EXPECT_NEAR(ahead.x, 0, 1e-5);
  EXPECT_NEAR(ahead.y, 0, 1e-5);
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  EXPECT_GT(ndc(cam, {1, 0, 10}).x, 0.0f);
  EXPECT_GT(ndc(cam, {0, 1, 10}).y, 0.0f);
  // Nearer points get smaller depth, so the depth test keeps the near one.
  EXPECT_LT(ndc(cam, {0, 0, 5}).z, ndc(cam, {0, 0, 50}).z);
  // Far clip and near clip bound the depth range.
  EXPECT_GT(ndc(cam, {0, 0, cam.farClip * 1.5f}).z, 1.0f);
  // Half the near distance is still in front of the camera but must fall outside the depth range.
  EXPECT_LT(ndc(cam, {0, 0, cam.nearClip * 0.5f}).z, -1.0f);
}

TEST(CameraTest, FollowsItsTransform) {
  Engine engine;
  // Turned to face +x: a point further along +x is straight ahead, one at +z is on the left.
  Camera& cam = makeCamera({2, 1, 0}, {0, 90, 0});
  glm::vec3 ahead = ndc(cam, {12, 1, 0});
  EXPECT_NEAR(ahead.x, 0, 1e-4);
  EXPECT_NEAR(ahead.y, 0, 1e-4);
  EXPECT_LT(ndc(cam, {12, 1, 3}).x, 0.0f);
  // Scale on the camera does not distort the view.
  cam.transform().setLocalScale({3, 3, 3});
  EXPECT_NEAR(ndc(cam, {12, 1, 0}).x, 0, 1e-4);
}

TEST(CameraTest, WorldToScreenPointUsesPixelsFromBottomLeft) {
  Engine engine;
  Screen::setSize(540, 960);
  Camera& cam = makeCamera({0, 0, 0}, {0, 0, 0});
  glm::vec3 centre = cam.worldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 270, 0.01);
  EXPECT_NEAR(centre.y, 480, 0.01);
  // The z result is the distance ahead in world units, not a depth value, and turns negative
  // behind the camera.
  EXPECT_NEAR(centre.z, 10, 1e-4);
  EXPECT_GT(cam.worldToScreenPoint({0, 1, 10}).y, 480);
  EXPECT_LT(cam.worldToScreenPoint({0, 0, -10}).z, 0);
}

TEST(CameraTest, MainIsTheLiveCameraTaggedMainCamera) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& other = makeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& main = makeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), &main);
  // An inactive object and a disabled component must each hide the camera from the lookup, and
  // reactivating the object must bring it back.
  main.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main.gameObject().setActive(true);
  EXPECT_EQ(Camera::main(), &main);
  main.setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  other.gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &other);
  GameObject::destroy(&other.gameObject());
  // Runs a frame so that the destruction has been carried out before the lookup.
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(Camera::main(), nullptr);
}
