/*
 * Drives the road and fog components frame by frame: each test builds objects on the fixture's
 * engine, moves the main camera along Z, steps, then checks which objects exist, where they lie
 * and what was logged. Camera Z is the only input that changes between steps, so it must be set
 * before the step that is meant to see it. Thresholds are probed from both sides, which pins
 * whether equality counts.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "src/track/FogEffectController.h"
#include "src/track/FogEffectStart.h"
#include "src/track/RecycleMesh.h"
#include "src/track/RepeatObjectAlongLength.h"

namespace tarnwick::testing {
namespace {

using RoadTest = TrackFixture;

TEST_F(RoadTest, ObjectIsRecycledOnceTheCameraIsAFullLengthPastItsOrigin) {
  tw::GameObject* obj = tw::GameObject::create("segment", glm::vec3(0, 0, 50));
  obj->addComponent<RecycleMesh>().meshSizeAlongLength = 10.0f;
  // The Ref turns false once the object is destroyed, so the test can ask about it without
  // touching the raw pointer.
  tw::Ref<tw::GameObject> ref(obj);
  // The limit is origin plus length, 50 + 10 = 60, and 60 itself still keeps the object.
  for (float z : {0.0f, 59.9f, 60.0f}) {
    setCameraZ(z);
    step();
    EXPECT_TRUE(ref) << z;
  }
  EXPECT_FALSE(log.contains("Recycle segment "));
  setCameraZ(60.01f);
  step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(log.count("Recycle segment "), 1);
}

TEST_F(RoadTest, RecycleLengthScalesWithTheObjectsYScale) {
  tw::GameObject* obj = tw::GameObject::create("segment", glm::vec3(0, 0, 50));
  // Only Y is scaled, since length is modelled along Y: 10 * 2 = 20 moves the limit from 60 to 70.
  obj->transform().setLocalScale({1, 2, 1});
  obj->addComponent<RecycleMesh>().meshSizeAlongLength = 10.0f;
  tw::Ref<tw::GameObject> ref(obj);
  setCameraZ(69.0f);
  step();
  EXPECT_TRUE(ref);
  setCameraZ(70.5f);
  step();
  EXPECT_FALSE(ref);
}

TEST_F(RoadTest, MeshSizeAlongZIsTheMeshsFullYExtent) {
  tw::GameObject* obj = tw::GameObject::create("segment");
  auto& r = obj->addComponent<RecycleMesh>();
  EXPECT_EQ(r.getMeshForSegment(), nullptr);
  // A null mesh measures 0, and the call also writes its result to meshSizeAlongLength, as the
  // next check and the 7 below show.
  EXPECT_FLOAT_EQ(r.getMeshSizeAlongZ(nullptr), 0.0f);
  EXPECT_FLOAT_EQ(r.meshSizeAlongLength, 0.0f);
  auto& renderer = obj->addComponent<tw::MeshRenderer>(tw::Mesh::box({2, 7, 3}), nullptr);
  r.meshFilter = &renderer;
  EXPECT_EQ(r.getMeshForSegment(), renderer.mesh);
  EXPECT_FLOAT_EQ(r.getMeshSizeAlongZ(r.getMeshForSegment()), 7.0f);
  EXPECT_FLOAT_EQ(r.meshSizeAlongLength, 7.0f);
}

TEST_F(RoadTest, SegmentsAreLaidOnePerFrameToTheFarClip) {
  camera->addComponent<tw::Camera>().farClip = 100.0f;
  auto mesh = tw::Mesh::box({6, 20, 0.2f});  // modelled lengthwise along Y
  engine.templates().add("segment", [mesh](tw::GameObject& root) {
    auto& r = root.addComponent<RecycleMesh>();
    r.meshFilter = &root.addComponent<tw::MeshRenderer>(mesh, nullptr);
    // Called for its side effect: it stores the mesh's Y extent, 20, as the segment's length.
    r.getMeshSizeAlongZ(mesh);
  });
  tw::GameObject* road = tw::GameObject::create("road");
  tw::GameObject* first = engine.templates().instantiate("segment", &road->transform());
  RepeatObjectAlongLength* repeat;
  {
    tw::Engine::BuildScope scope;
    repeat = &road->addComponent<RepeatObjectAlongLength>();
    repeat->meshSegmentPrefab = "segment";
    repeat->lastSegmentRendered = first;
  }
  // The first segment is centred on 0, so its far end is half a length on, at 10; the next centre
  // is 10 + 10 = 20.
  EXPECT_FLOAT_EQ(repeat->LastPointRendered().z, 10.0f);
  for (float want : {20.0f, 40.0f, 60.0f, 80.0f, 100.0f}) {
    step();
    ASSERT_TRUE(repeat->lastSegmentRendered);
    EXPECT_FLOAT_EQ(repeat->lastSegmentRendered->transform().position().z, want);
    EXPECT_EQ(repeat->lastSegmentRendered->transform().parent(), &road->transform());
  }
  // Extra frames add nothing once the centre at 100 has been laid: five new segments plus the
  // first make six children.
  step(3);
  EXPECT_EQ(road->transform().childCount(), 6);
  EXPECT_EQ(log.count("Render new segment (6, 20, 0.2) 1"), 5);
  // The camera moves on: one more segment per frame as the far end comes within reach.
  setCameraZ(30.0f);
  step(3);
  // Two segments, at 120 and 140, satisfy the new reach of 30 + 100, so the third frame lays none.
  EXPECT_FLOAT_EQ(repeat->lastSegmentRendered->transform().position().z, 140.0f);
}

TEST_F(RoadTest, FogBanksEveryHundredUnitsWithParticlesStartingNearTheCamera) {
  engine.templates().add("fog", [](tw::GameObject& root) {
    root.transform().setLocalPosition({0, 2, 0});
    auto& start = root.addComponent<FogEffectStart>();
    auto& ps = root.addComponent<tw::ParticleSystem>();
    // With autoplay off, playing particles can only mean that FogEffectStart started them.
    ps.settings.playOnAwake = false;
    start.volumerricFogParticle = &ps;
  });
  tw::GameObject* banks = tw::GameObject::create("fog banks");
  auto& fog = camera->addComponent<FogEffectController>();
  fog.volumetricFogPrefab = "fog";
  fog.fogTransform = banks;
  step(5);
  // An assert, because child(0) below needs a bank to exist. Five frames with the camera at 0
  // still give just one.
  ASSERT_EQ(banks->transform().childCount(), 1);
  tw::GameObject& first = banks->transform().child(0)->gameObject();
  // Height 2 comes from the template's own local position; the controller supplies the Z.
  EXPECT_EQ(first.transform().position(), glm::vec3(0, 2, 100));
  EXPECT_TRUE(first.getComponent<tw::ParticleSystem>()->isPlaying());  // 100 < 200 ahead
  EXPECT_EQ(log.count("Play volumetric fog"), 1);
  // The next bank comes once the camera passes the Z of the bank before the newest.
  setCameraZ(0.5f);
  step();
  EXPECT_EQ(banks->transform().childCount(), 2);
  EXPECT_FLOAT_EQ(fog.LastRenderedFogZPos(), 200.0f);
  setCameraZ(99.0f);
  step(3);
  EXPECT_EQ(banks->transform().childCount(), 2);
  // Passing the bank at 100 adds one at 300. The bank before the newest is then at 200, so the
  // remaining frames add no more.
  setCameraZ(100.5f);
  step(3);
  EXPECT_EQ(banks->transform().childCount(), 3);
}

TEST_F(RoadTest, FogParticlesWaitUntilTheBankIsNear) {
  tw::GameObject* bank = tw::GameObject::create("bank", glm::vec3(0, 0, 250));
  tw::ParticleSystem* particles;
  {
    tw::Engine::BuildScope scope;
    auto& start = bank->addComponent<FogEffectStart>();
    particles = &bank->addComponent<tw::ParticleSystem>();
    particles->settings.playOnAwake = false;
    start.volumerricFogParticle = particles;
  }
  tw::ParticleSystem& ps = *particles;
  step(3);
  EXPECT_FALSE(ps.isPlaying());
  // The distance is 250 - 50 = 200; at 50.5 it drops to 199.5 and the particles start.
  setCameraZ(50.0f);
  step();
  EXPECT_FALSE(ps.isPlaying());  // exactly 200: not less
  setCameraZ(50.5f);
  step(3);
  EXPECT_TRUE(ps.isPlaying());
  // Three frames ran within range, yet play was logged once, so the start is not repeated every
  // frame.
  EXPECT_EQ(log.count("Play volumetric fog"), 1);
}

}  // namespace
}  // namespace tarnwick::testing
