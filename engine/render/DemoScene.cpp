/*
 * Fills a scene with hand-placed objects: camera and light first, then the road, crates, ramp,
 * runner and label. Meshes are built once and shared between objects through shared_ptr, while the
 * fields of each component are set right after addComponent returns it. The runner is returned so
 * the caller can go on to use it.
 */
#include "engine/render/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldText.h"

namespace tw {

namespace {

GameObject* meshObject(const char* name, glm::vec3 pos, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  GameObject* g = GameObject::create(name, pos);
  g->addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  return g;
}

}  // namespace

GameObject* DemoScene::build() {
  // Comes first so that settings left by an earlier scene do not carry over into this one.
  RenderSettings::reset();

  GameObject* cam = GameObject::create("Main Camera", glm::vec3(0, 5.5f, -8));
  cam->setTag("MainCamera");
  // Tips the view down by 18 degrees: from 5.5 units up it meets the ground about 17 units ahead,
  // near z = 9.
  cam->transform().setEulerAngles(glm::vec3(18, 0, 0));
  Camera& camera = cam->addComponent<Camera>();
  camera.farClip = 200.0f;

  GameObject* sun = GameObject::create("Sun");
  sun->transform().setEulerAngles(glm::vec3(60, -30, 0));  // high, from behind the camera on the right
  sun->addComponent<Light>();

  // The road: asphalt with kerbs and dashed lane lines, one mesh per 20-unit segment.
  MeshBuilder road;
  const glm::vec4 asphalt(0.36f, 0.38f, 0.46f, 1), kerb(0.96f, 0.93f, 0.86f, 1), line(1.0f, 0.97f, 0.85f, 1);
  const glm::vec4 grass(0.47f, 0.80f, 0.42f, 1);
  road.addBox({0, -0.1f, 0}, {9, 0.2f, 20}, asphalt);
  // The asphalt ends at x = 4.5, the kerb spans 4.5 to 4.9 and the grass starts at 4.9, so the
  // strips meet without gaps.
  road.addBox({-4.7f, -0.05f, 0}, {0.4f, 0.3f, 20}, kerb).addBox({4.7f, -0.05f, 0}, {0.4f, 0.3f, 20}, kerb);
  road.addBox({-12, -0.15f, 0}, {14.2f, 0.2f, 20}, grass).addBox({12, -0.15f, 0}, {14.2f, 0.2f, 20}, grass);
  // Dashes sit at z = -8, -3, 2 and 7. The next segment's first one falls at 12, so the spacing of
  // 5 carries on over the seam.
  for (float z = -8; z < 10; z += 5)
    road.addBox({-1.5f, 0.005f, z}, {0.18f, 0.02f, 2.2f}, line).addBox({1.5f, 0.005f, z}, {0.18f, 0.02f, 2.2f}, line);
  auto roadMesh = road.build();
  auto white = std::make_shared<Material>();
  // Centres run from z = -10 to 150, covering -20 to 160.
  for (int i = 0; i < 9; ++i) meshObject("road", {0, 0, -10.0f + 20.0f * float(i)}, roadMesh, white);

  // Crates in the lanes, in the saturated colours obstacles will use.
  auto crate = Mesh::roundedBox({1.6f, 1.6f, 1.6f}, 0.15f);
  const glm::vec4 colors[] = {{1.0f, 0.45f, 0.35f, 1}, {0.35f, 0.65f, 1.0f, 1}, {1.0f, 0.80f, 0.25f, 1}};
  for (int i = 0; i < 9; ++i) {
    auto mat = std::make_shared<Material>(colors[i % 3]);
    // The x term cycles through -3, 0 and 3, in step with the colours, so each lane keeps one
    // colour. A y of 0.8 is half the crate's height and rests it on the road.
    meshObject("crate", {float((i * 7) % 3 - 1) * 3.0f, 0.8f, 6.0f + 11.0f * float(i)}, crate, mat);
  }
  auto ramp = std::make_shared<Material>(glm::vec4(0.65f, 0.45f, 0.95f, 1));
  meshObject("ramp", {3, 0.75f, 30}, Mesh::wedge({2.4f, 1.5f, 4}), ramp);

  // The runner: capsule body with a glowing head, shadow underneath, dust at the heels.
  MeshBuilder body;
  body.addCapsule({0, 0.9f, 0}, 0.4f, 1.8f, {0.98f, 0.55f, 0.75f, 1});
  body.addSphere({0, 1.95f, 0}, 0.32f, {1.0f, 0.86f, 0.70f, 1});
  GameObject* runner = meshObject("runner", {0, 0, 1}, body.build(), std::make_shared<Material>());
  BlobShadow& shadow = runner->addComponent<BlobShadow>();
  shadow.radius = 0.7f;
  ParticleSystem& dust = runner->addComponent<ParticleSystem>();
  dust.settings.rateOverTime = 30;
  dust.settings.lifetimeMin = 0.6f;
  dust.settings.lifetimeMax = 1.1f;
  dust.settings.speedMin = 0.5f;
  dust.settings.speedMax = 1.5f;
  dust.settings.coneAngle = 35;
  dust.settings.sizeStart = 0.35f;
  dust.settings.sizeEnd = 0.9f;
  dust.settings.colorStart = {0.95f, 0.90f, 0.80f, 0.75f};
  // Same colour as the start but with zero alpha, so dust fades out instead of popping.
  dust.settings.colorEnd = {0.95f, 0.90f, 0.80f, 0.0f};
  dust.settings.gravity = {0, 0.6f, 0};
  runner->transform().setEulerAngles(glm::vec3(0, 180, 0));  // dust trails back towards the camera

  GameObject* label = GameObject::create("label", glm::vec3(-3, 2.6f, 6));
  WorldText& text = label->addComponent<WorldText>();
  text.text = "+5";
  text.height = 0.9f;
  text.color = {1.0f, 0.85f, 0.2f, 1};
  return runner;
}

}  // namespace tw
