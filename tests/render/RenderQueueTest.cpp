/*
 * Fills a small scene with mesh renderers and checks what the render queue makes of it: which
 * objects survive culling, how they group into batches and in what order they are drawn. The
 * fixture's helper runs collect and then build on a new queue, so a test can change the scene and
 * gather it again without leftovers. A batch is a range of the item list, so the order of items
 * and the order of batches are checked together.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

using namespace tw;

namespace {

struct RenderQueueTest : ::testing::Test {
  Engine engine;
  Camera* camera = nullptr;
  void SetUp() override {
    GameObject* g = GameObject::create("cam");
    g->setTag("MainCamera");
    camera = &g->addComponent<Camera>();
    camera->farClip = 100;
  }
  MeshRenderer& add(glm::vec3 pos, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
    return GameObject::create("obj", pos)->addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  }
  RenderQueue collect() {
    RenderQueue q;
    // The eye at the origin and the view along +z are constants that match the camera as SetUp
    // leaves it, so a test that moves the camera must change them too.
    q.collect(Frustum(camera->viewProjection(540.0f / 960.0f)), glm::vec3(0), glm::vec3(0, 0, 1));
    q.build();
    return q;
  }
};

}  // namespace

TEST_F(RenderQueueTest, CullsWhatTheCameraCannotSee) {
  auto box = Mesh::box({1, 1, 1});
  auto mat = std::make_shared<Material>();
  struct Case {
    glm::vec3 pos;
    bool visible;
  };
  // The boxes are 1 across: the one at 99.8 spans 99.3 to 100.3 around the far clip of 100, and
  // the one at 0.2 starts behind the camera at -0.3.
  const Case cases[] = {
      {{0, 0, 10}, true},      // straight ahead
      {{0, 0, -10}, false},    // behind
      {{0, 0, 150}, false},    // past the far clip
      {{60, 0, 10}, false},    // far off to the side
      {{0, 0, 99.8f}, true},   // straddles the far clip
      {{0, 0, 0.2f}, true},    // straddles the near clip
  };
  for (const Case& c : cases) add(c.pos, box, mat);
  RenderQueue q = collect();
  int expected = 0;
  for (const Case& c : cases) expected += c.visible;
  EXPECT_EQ(int(q.items().size()), expected);
  EXPECT_EQ(q.culledCount(), int(std::size(cases)) - expected);
}

TEST_F(RenderQueueTest, CullingUsesTheTransformedBounds) {
  // A long thin bar centred off screen whose end reaches into view.
  MeshRenderer& bar = add({40, 0, 20}, Mesh::box({1, 1, 1}), std::make_shared<Material>());
  // Scaled, the bar spans x from 0 to 80 and its end reaches the middle of the view; unscaled it
  // spans 39.5 to 40.5. A test of the centre alone would cull both.
  bar.transform().setLocalScale({80, 1, 1});
  EXPECT_EQ(collect().items().size(), 1u);
  bar.transform().setLocalScale({1, 1, 1});
  EXPECT_EQ(collect().items().size(), 0u);
}

TEST_F(RenderQueueTest, SkipsHiddenDisabledAndEmpty) {
  auto box = Mesh::box({1, 1, 1});
  auto mat = std::make_shared<Material>();
  // The first five each have one reason of their own to be skipped, so the single item left must
  // be the last.
  add({0, 0, 10}, box, mat).visible = false;
  add({0, 0, 10}, box, mat).setEnabled(false);
  add({0, 0, 10}, box, mat).gameObject().setActive(false);
  add({0, 0, 10}, nullptr, mat);
  add({0, 0, 10}, std::make_shared<Mesh>(), mat);
  add({0, 0, 10}, box, nullptr);  // no material: still drawn, in white
  EXPECT_EQ(collect().items().size(), 1u);
}

TEST_F(RenderQueueTest, BatchesEqualMeshAndMaterialTogether) {
  auto boxA = Mesh::box({1, 1, 1}), boxB = Mesh::sphere(0.5f);
  std::vector<std::shared_ptr<Material>> mats = {std::make_shared<Material>(), std::make_shared<Material>(),
                                                 std::make_shared<Material>()};
  // 60 objects interleaved over 3 materials x 2 meshes.
  for (int i = 0; i < 60; ++i) add({float(i % 5) - 2, 0, 10.0f + float(i)}, i % 2 ? boxA : boxB, mats[i % 3]);
  RenderQueue q = collect();
  ASSERT_EQ(q.items().size(), 60u);
  // The mesh and material choices together repeat every 6 objects, giving 6 pairs with 10 objects
  // each.
  EXPECT_EQ(q.batches().size(), 6u);
  uint32_t total = 0;
  for (const DrawBatch& b : q.batches()) {
    EXPECT_EQ(b.count, 10u);
    for (uint32_t i = b.first; i < b.first + b.count; ++i) {
      EXPECT_EQ(q.items()[i].mesh, b.mesh);
      EXPECT_EQ(q.items()[i].material, b.material);
    }
    total += b.count;
  }
  EXPECT_EQ(total, 60u);

  // One object taking its own material leaves its batch.
  MeshRenderer& first = *GameObject::find("obj")->getComponent<MeshRenderer>();
  first.instanceMaterial().setFloat("_EmissionFactor", 2);
  // The changed object now has a batch to itself while the other nine keep theirs, so 6 becomes 7.
  EXPECT_EQ(collect().batches().size(), 7u);
  // A fallback of -1 tells a value that was never set from a stored 0.
  EXPECT_EQ(mats[0]->getFloat("_EmissionFactor", -1), -1);
}

TEST_F(RenderQueueTest, TransparentDrawsLastFarToNear) {
  auto box = Mesh::box({1, 1, 1});
  auto opaque = std::make_shared<Material>();
  auto glass = std::make_shared<Material>(glm::vec4(1, 1, 1, 0.5f));
  add({0, 0, 20}, box, glass);
  add({0, 0, 5}, box, opaque);
  add({0, 0, 40}, box, glass);
  add({0, 0, 10}, box, glass);
  // Blending needs what lies behind to be drawn already, so the expected depths are 5 for the
  // opaque box, then 40, 20 and 10.
  RenderQueue q = collect();
  ASSERT_EQ(q.items().size(), 4u);
  EXPECT_FALSE(q.items()[0].transparent);
  EXPECT_TRUE(q.items()[1].transparent);
  EXPECT_GT(q.items()[1].depth, q.items()[2].depth);
  EXPECT_GT(q.items()[2].depth, q.items()[3].depth);
}

TEST_F(RenderQueueTest, OpaqueBatchesGoNearestFirst) {
  // Two materials and two meshes at interleaved depths; a long road slab whose centre is far
  // but whose near end is at the camera.
  auto box = Mesh::box({1, 1, 1}), ball = Mesh::sphere(0.5f);
  auto red = std::make_shared<Material>(), blue = std::make_shared<Material>();
  add({0, 0, 30}, box, red);
  add({0, 0, 8}, ball, blue);
  add({1, 0, 20}, box, red);
  add({0, 0, 12}, box, blue);
  MeshRenderer& road = add({0, -2, 40}, box, std::make_shared<Material>());
  road.transform().setLocalScale({4, 0.2f, 78});
  RenderQueue q = collect();
  // The near ends are 40 - 39 = 1 for the road, 7.5 for the ball, 11.5 for the blue box and 19.5
  // for the nearer red one. Sorted by centres, the road would come last.
  ASSERT_EQ(q.batches().size(), 4u);
  EXPECT_EQ(q.batches()[0].mesh, box.get());  // the road: nearest end at 1
  EXPECT_EQ(q.batches()[1].mesh, ball.get());
  EXPECT_EQ(q.batches()[2].material, blue.get());
  EXPECT_EQ(q.batches()[3].material, red.get());
  for (size_t i = 1; i < q.batches().size(); ++i) EXPECT_LE(q.batches()[i - 1].nearDepth, q.batches()[i].nearDepth);
  // Within a batch, instances near to far.
  const DrawBatch& reds = q.batches()[3];
  ASSERT_EQ(reds.count, 2u);
  EXPECT_LT(q.items()[reds.first].depth, q.items()[reds.first + 1].depth);
}

TEST_F(RenderQueueTest, LaterDrawOrderGoesAfterNearerBatches) {
  // Ground under the camera is the nearest thing, yet it goes after what stands on it.
  auto box = Mesh::box({1, 1, 1}), ball = Mesh::sphere(0.5f);
  auto ground = std::make_shared<Material>();
  ground->drawOrder = 1;
  MeshRenderer& road = add({0, -1, 40}, box, ground);
  road.transform().setLocalScale({8, 0.2f, 80});
  add({0, 0, 30}, box, std::make_shared<Material>());
  add({0, 0, 8}, ball, std::make_shared<Material>());
  // The road runs from 0 to 80, so by depth alone it would come first; drawOrder has to outrank
  // depth.
  RenderQueue q = collect();
  ASSERT_EQ(q.batches().size(), 3u);
  EXPECT_EQ(q.batches()[0].mesh, ball.get());
  EXPECT_EQ(q.batches()[1].nearDepth, q.items()[q.batches()[1].first].nearDepth);
  EXPECT_EQ(q.batches()[2].material, ground.get());
  EXPECT_EQ(q.batches()[2].drawOrder, 1);
  // A copy of the material keeps its order.
  EXPECT_EQ(ground->clone()->drawOrder, 1);
}
