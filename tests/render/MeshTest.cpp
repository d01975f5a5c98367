#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

using namespace tw;

namespace {

// Every triangle of a convex mesh must face away from its inside and agree with its vertex normals:
// the renderer culls back faces, so a flipped triangle would vanish on screen.
void expectOutwardFaces(const Mesh& m, const std::string& name) {
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  // The mean of the vertices lies inside any convex solid.
  glm::vec3 centre(0.0f);
  for (const MeshVertex& v : m.vertices) centre += v.position;
  centre /= float(m.vertices.size());
  int bad = 0, checked = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices.at(m.indices[i]);
    const MeshVertex& b = m.vertices.at(m.indices[i + 1]);
    const MeshVertex& c = m.vertices.at(m.indices[i + 2]);
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(n) < 1e-7f) continue;
    ++checked;
    glm::vec3 mid = (a.position + b.position + c.position) / 3.0f;
    glm::vec3 vn = a.normal + b.normal + c.normal;
    if (glm::dot(n, mid - centre) <= 0.0f || glm::dot(n, vn) <= 0.0f) ++bad;
  }
  EXPECT_GT(checked, 0) << name;
  EXPECT_EQ(bad, 0) << name << ": " << bad << " of " << checked << " triangles face inwards";
}

}  // namespace

TEST(MeshTest, PrimitivesHaveTheirSizeAndFaceOutwards) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size;
  };
  const Case cases[] = {
      {"box", [] { return Mesh::box({2, 3, 4}); }, {2, 3, 4}},
      {"roundedBox", [] { return Mesh::roundedBox({2, 1, 6}, 0.3f); }, {2, 1, 6}},
      {"roundedBox radius too big", [] { return Mesh::roundedBox({1, 1, 1}, 5.0f); }, {1, 1, 1}},
      {"cylinder", [] { return Mesh::cylinder(0.5f, 2, 16); }, {1, 2, 1}},
      {"cone", [] { return Mesh::cone(1, 3, 12); }, {2, 3, 2}},
      {"sphere", [] { return Mesh::sphere(1.5f, 8, 12); }, {3, 3, 3}},
      {"capsule", [] { return Mesh::capsule(0.5f, 2); }, {1, 2, 1}},
      {"capsule shorter than its caps", [] { return Mesh::capsule(0.5f, 0.4f); }, {1, 1, 1}},
      {"wedge", [] { return Mesh::wedge({2, 1.5f, 4}); }, {2, 1.5f, 4}},
  };
  for (const Case& c : cases) {
    auto m = c.make();
    Bounds b = m->bounds();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.size[k], c.size[k], 1e-3f) << c.name << " axis " << k;
    EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-4f) << c.name;
    expectOutwardFaces(*m, c.name);
  }
  // The plane is flat and faces up.
  auto plane = Mesh::plane(8, 200);
  EXPECT_NEAR(plane->bounds().size.x, 8, 1e-5);
  EXPECT_NEAR(plane->bounds().size.z, 200, 1e-5);
  EXPECT_NEAR(plane->bounds().size.y, 0, 1e-5);
  const MeshVertex& a = plane->vertices[plane->indices[0]];
  const MeshVertex& b = plane->vertices[plane->indices[1]];
  const MeshVertex& c = plane->vertices[plane->indices[2]];
  EXPECT_GT(glm::cross(b.position - a.position, c.position - a.position).y, 0.0f);
}

TEST(MeshTest, WedgeRisesAlongPlusZ) {
  auto m = Mesh::wedge({2, 1, 4});
  float highestAtFront = -1e9f, highestAtBack = -1e9f;
  for (const MeshVertex& v : m->vertices) {
    if (v.position.z < -1.99f) highestAtFront = std::max(highestAtFront, v.position.y);
    if (v.position.z > 1.99f) highestAtBack = std::max(highestAtBack, v.position.y);
  }
  EXPECT_NEAR(highestAtFront, -0.5f, 1e-5);
  EXPECT_NEAR(highestAtBack, 0.5f, 1e-5);
}

TEST(MeshTest, BuilderCombinesPartsWithColoursAndTransforms) {
  MeshBuilder b;
  b.addBox({0, 0.5f, 0}, {1, 1, 1}, {1, 0, 0, 1});
  b.addSphere({0, 2, 0}, 0.5f, {0, 0, 1, 1});
  auto m = b.build();
  Bounds bounds = m->bounds();
  EXPECT_NEAR(bounds.min().y, 0.0f, 1e-5);
  EXPECT_NEAR(bounds.max().y, 2.5f, 1e-5);
  EXPECT_EQ(m->vertices.front().color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m->vertices.back().color, glm::vec4(0, 0, 1, 1));

  // A mirrored copy keeps its faces pointing out.
  MeshBuilder mirrored;
  mirrored.addMesh(*Mesh::wedge({2, 1, 4}), glm::scale(glm::mat4(1.0f), {-1, 1, 1}), {0.5f, 0.5f, 0.5f, 1});
  auto mm = mirrored.build();
  expectOutwardFaces(*mm, "mirrored wedge");
  EXPECT_EQ(mm->vertices[0].color, glm::vec4(0.5f, 0.5f, 0.5f, 1));

  // Bad indices in a source mesh are dropped, not copied.
  Mesh broken;
  broken.vertices.resize(3);
  broken.indices = {0, 1, 2, 0, 1, 99};
  EXPECT_EQ(MeshBuilder().addMesh(broken, glm::mat4(1.0f)).build()->indices.size(), 3u);
}

TEST(MeshTest, VoxelsEmitOnlyOuterFaces) {
  // Two cells side by side: 12 faces less the 2 they share.
  std::vector<glm::vec4> palette = {{1, 0, 0, 1}, {0, 1, 0, 1}};
  auto two = MeshBuilder().addVoxels({2, 1, 1}, {1, 2}, palette, 0.5f).build();
  EXPECT_EQ(two->triangleCount(), 10u * 2u);
  EXPECT_NEAR(two->bounds().size.x, 1.0f, 1e-5);
  EXPECT_NEAR(two->bounds().min().x, 0.0f, 1e-5);
  expectOutwardFaces(*two, "voxels");
  // A palette index past the end draws magenta; a short cell list reads as empty.
  auto odd = MeshBuilder().addVoxels({2, 2, 2}, {9}, palette, 1.0f).build();
  EXPECT_EQ(odd->triangleCount(), 12u);
  EXPECT_EQ(odd->vertices[0].color, glm::vec4(1, 0, 1, 1));
  EXPECT_EQ(MeshBuilder().addVoxels({-1, 2, 2}, {1}, palette, 1.0f).vertexCount(), 0u);
}

TEST(MeshTest, BoundsFollowChanges) {
  auto m = Mesh::box({1, 1, 1});
  uint32_t v = m->version();
  EXPECT_NEAR(m->bounds().size.x, 1, 1e-6);
  for (MeshVertex& vert : m->vertices) vert.position *= 2.0f;
  m->markChanged();
  EXPECT_NEAR(m->bounds().size.x, 2, 1e-6);
  EXPECT_NE(m->version(), v);
  EXPECT_NE(Mesh::box({1, 1, 1})->id(), m->id());
  Mesh empty;
  EXPECT_EQ(empty.bounds().size, glm::vec3(0));
}

// A solid hides only what lies wholly inside it; faces that stick out or merely touch stay.
TEST(MeshTest, DropEnclosedRemovesOnlyWhatASolidHides) {
  const glm::vec4 c(1.0f);
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> inner;  // added after a 2x2x2 box at the origin
    size_t innerTriangles;
    size_t innerKept;
  };
  const Case cases[] = {
      {"small box inside", [&](MeshBuilder& b) { b.addBox({0.2f, 0, 0}, glm::vec3(0.5f), c); }, 12, 0},
      {"ball inside", [&](MeshBuilder& b) { b.addSphere({0, 0.3f, 0}, 0.5f, c, 6, 8); }, 80, 0},
      {"column through the top", [&](MeshBuilder& b) { b.addCylinder({0, 1.0f, 0}, 0.3f, 1.0f, c, 8); }, 32, 24},
      {"box resting on top", [&](MeshBuilder& b) { b.addBox({0, 1.5f, 0}, glm::vec3(1.0f), c); }, 12, 12},
      // Only its face inside the big box goes; every other triangle has a corner outside.
      {"box poking out the side", [&](MeshBuilder& b) { b.addBox({1.0f, 0, 0}, glm::vec3(1.0f), c); }, 12, 10},
      {"turned box inside", [&](MeshBuilder& b) {
         b.addBox({0, 0, 0}, glm::vec3(1.0f), c, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
       }, 12, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MeshBuilder b;
    b.addBox({0, 0, 0}, glm::vec3(2.0f), c);
    k.inner(b);
    ASSERT_EQ(b.triangleCount(), 12 + k.innerTriangles);
    b.dropEnclosed();
    // The outer box is never inside what it encloses.
    EXPECT_EQ(b.triangleCount(), 12 + k.innerKept);
  }
  // A ball round a box hides the box; the ball keeps its own faces.
  MeshBuilder b;
  b.addSphere({0, 0, 0}, 1.0f, c, 6, 8);
  b.addBox({0, 0, 0}, glm::vec3(0.9f), c);   // corners at 0.78: inside the faceted ball
  b.addBox({3, 0, 0}, glm::vec3(1.0f), c);   // elsewhere
  b.dropEnclosed();
  EXPECT_EQ(b.triangleCount(), 80u + 12u);
}
