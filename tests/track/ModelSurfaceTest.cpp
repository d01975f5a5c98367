#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "support/HeadlessHarness.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "src/scenes/SchoolBusTemplate.h"
#include "src/scenes/TrackShapes.h"
#include "src/scenes/TrackTemplates.h"

using namespace tarnwick;
namespace shapes = tarnwick::track_shapes;

namespace {

// Two differently coloured faces that look the same way and lie this close (in one plane, or a
// centimetre apart) take turns in front from frame to frame (lamps, bumpers, stripes, hubs).
constexpr float kTooClose = 0.012f;

struct Face {
  glm::vec3 p[3];
  glm::vec3 normal;
  float offset;  // normal . p
  glm::vec4 colour;
  const void* part;  // the renderer it belongs to: lit and unlit parts differ even in one colour
};

std::vector<Face> facesOf(tw::GameObject& root) {
  std::vector<Face> out;
  for (tw::MeshRenderer* r : root.getComponentsInChildren<tw::MeshRenderer>()) {
    if (!r->mesh) continue;
    const auto& v = r->mesh->vertices;
    const auto& idx = r->mesh->indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      Face f;
      for (int k = 0; k < 3; ++k) f.p[k] = r->transform().transformPoint(v[idx[i + k]].position);
      const glm::vec3 n = glm::cross(f.p[1] - f.p[0], f.p[2] - f.p[0]);
      if (glm::length(n) < 1e-7f) continue;
      f.normal = glm::normalize(n);
      // Undersides standing on the road are never seen.
      if (f.normal.y < -0.99f && std::max({f.p[0].y, f.p[1].y, f.p[2].y}) < 1e-3f) continue;
      f.offset = glm::dot(f.normal, f.p[0]);
      f.colour = v[idx[i]].color;
      f.part = r;
      out.push_back(f);
    }
  }
  return out;
}

// Whether two triangles in (nearly) one plane cover a common area, not just an edge or a corner.
bool overlapInPlane(const Face& a, const Face& b) {
  const glm::vec3 u = glm::normalize(std::abs(a.normal.x) < 0.9f ? glm::cross(a.normal, glm::vec3(1, 0, 0))
                                                                  : glm::cross(a.normal, glm::vec3(0, 1, 0)));
  const glm::vec3 w = glm::cross(a.normal, u);
  glm::vec2 ta[3], tb[3];
  for (int k = 0; k < 3; ++k) {
    ta[k] = {glm::dot(a.p[k], u), glm::dot(a.p[k], w)};
    tb[k] = {glm::dot(b.p[k], u), glm::dot(b.p[k], w)};
  }
  // Separating axes: the edge normals of both triangles. A gap or mere touching separates.
  constexpr float kEps = 1e-3f;
  for (const glm::vec2* t : {ta, tb})
    for (int e = 0; e < 3; ++e) {
      const glm::vec2 d = t[(e + 1) % 3] - t[e];
      const glm::vec2 axis(-d.y, d.x);
      float minA = 1e9f, maxA = -1e9f, minB = 1e9f, maxB = -1e9f;
      for (int k = 0; k < 3; ++k) {
        minA = std::min(minA, glm::dot(axis, ta[k]));
        maxA = std::max(maxA, glm::dot(axis, ta[k]));
        minB = std::min(minB, glm::dot(axis, tb[k]));
        maxB = std::max(maxB, glm::dot(axis, tb[k]));
      }
      const float slack = kEps * glm::length(axis);
      if (maxA <= minB + slack || maxB <= minA + slack) return false;
    }
  return true;
}

TEST(ModelSurfaces, NoPaintedPartLiesInTheSurfaceUnderIt) {
  HeadlessHarness h;
  registerTrackTemplates(h.engine().templates());
  registerSchoolBusTemplate(h.engine().templates());
  for (std::string_view name : {shapes::kBarrierLow, shapes::kBarrierHigh, shapes::kVan, shapes::kCar, shapes::kWagon,
                                shapes::kTruckRamp, std::string_view(kSchoolBusTemplate)}) {
    tw::GameObject* o = h.engine().templates().instantiate(name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(o, nullptr) << name;
    const std::vector<Face> faces = facesOf(*o);
    int clashes = 0;
    std::string first;
    for (size_t i = 0; i < faces.size(); ++i)
      for (size_t j = i + 1; j < faces.size(); ++j) {
        const Face& a = faces[i];
        const Face& b = faces[j];
        if (a.colour == b.colour && a.part == b.part) continue;
        if (glm::dot(a.normal, b.normal) < 0.9999f || std::abs(a.offset - b.offset) >= kTooClose) continue;
        if (!overlapInPlane(a, b)) continue;
        if (clashes++ < 12)
          first += tw::concat("\n  at ", (a.p[0] + a.p[1] + a.p[2]) / 3.0f, " facing ", a.normal, ", ",
                             std::abs(a.offset - b.offset), " apart ", glm::vec3(a.colour), glm::vec3(b.colour), "\n");
      }
    EXPECT_EQ(clashes, 0) << name << first;
    tw::GameObject::destroy(o);
  }
}

}  // namespace
