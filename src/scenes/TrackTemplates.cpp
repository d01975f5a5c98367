#include "src/scenes/TrackTemplates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "src/game/GameLayers.h"
#include "src/player/ViewFade.h"
#include "src/scenes/TrackModels.h"
#include "src/scenes/TrackShapes.h"
#include "src/scenes/TutorialTrigger.h"
#include "src/track/CandyBonusBubbleText.h"
#include "src/track/CandyCollisionDetection.h"
#include "src/track/FogEffectStart.h"
#include "src/track/ObstracleCandyController.h"
#include "src/track/ObstracleMotionController.h"
#include "src/track/PickupSpin.h"
#include "src/track/RecycleMesh.h"
#include "src/track/magnetAttractCandyController.h"

namespace tarnwick {

namespace {

using glm::vec3;
using glm::vec4;
namespace shapes = track_shapes;
namespace models = track_models;

constexpr float kCandyHalfSize = 0.4f;  // units: half the candy's pickup volume

// Meshes and materials are made on first use and shared by every copy.
struct Shared {
  std::shared_ptr<tw::Mesh> mesh;
  std::shared_ptr<tw::Material> material;
};
Shared shared(std::function<std::shared_ptr<tw::Mesh>()> make, vec3 emission = vec3(0.0f)) {
  Shared s{make(), std::make_shared<tw::Material>()};
  s.material->emission = emission;
  return s;
}

// The visible model as a child, turned so its lengthwise Y runs along the road; the recycler
// measures that mesh.
tw::MeshRenderer& addRoadModel(tw::GameObject& root, const Shared& s) {
  tw::GameObject* model = tw::GameObject::create("model", &root.transform());
  model->transform().setLocalRotation(models::alongRoad());
  return model->addComponent<tw::MeshRenderer>(s.mesh, s.material);
}

void addRecycler(tw::GameObject& root, tw::MeshRenderer* renderer) {
  auto& recycle = root.addComponent<RecycleMesh>();
  recycle.meshFilter = renderer;
  recycle.getMeshSizeAlongZ(recycle.getMeshForSegment());
}

void addBox(tw::GameObject& root, vec3 centre, vec3 size) {
  auto& box = root.addComponent<tw::BoxCollider>();
  box.center = centre;
  box.size = size;
}

// A formation built now, on this copy, and hidden until the candy placement reveals it.
void addFormation(tw::GameObject& root, const std::function<void(ObstracleCandyController&)>& shape) {
  tw::GameObject* holder = tw::GameObject::create("candies", &root.transform());
  auto& f = root.addComponent<ObstracleCandyController>();
  f.candyPrefab = kCandyTemplate;
  f.candyTransform = holder;
  shape(f);
  f.generateCandy();
  // The recycler spans the formation too: an object removed at the end of its model would take
  // the candies beyond it before the child reaches them.
  float reach = 0.0f;
  for (auto& candy : f.candyArray) {
    if (!candy) continue;
    candy->setActive(false);
    reach = std::max(reach, root.transform().inverseTransformPoint(candy->transform().position()).z + kCandyHalfSize);
  }
  if (auto* recycle = root.getComponent<RecycleMesh>())
    recycle->meshSizeAlongLength = std::max(recycle->meshSizeAlongLength, reach);
}

void obstacleRoot(tw::GameObject& root) {
  root.setLayer(kLayerRoadObstracle);
  root.addComponent<ViewFade>();  // passed over, under or beside, it must not hide the child
}

void buildBlank(tw::GameObject& root) {
  // Nothing to see or hit; the recycler still removes it behind the camera.
  root.addComponent<RecycleMesh>().getMeshSizeAlongZ(nullptr);
}

void buildCandyLine(tw::GameObject& root) {
  root.addComponent<RecycleMesh>().getMeshSizeAlongZ(nullptr);
  addFormation(root, [](ObstracleCandyController& f) {
    f.candyCount = 8;
    f.leadingCandyCount = 0;
    f.trailingCandyCount = 8;
    f.distanceBetweenCandy = 1.3f;
    f.offsetFromGround = 0.6f;
  });
}

void buildBarrierLow(tw::GameObject& root, const Shared& s) {
  obstacleRoot(root);
  addRecycler(root, &addRoadModel(root, s));
  addBox(root, {0, shapes::kBarrierLowHeight * 0.5f, shapes::kBarrierLowLength * 0.5f},
         {shapes::kLaneBodyWidth, shapes::kBarrierLowHeight, shapes::kBarrierLowLength});
  addFormation(root, [](ObstracleCandyController& f) { f.heightMiddleCandy = 2.6f; });  // an arc to jump along
  addTutorialTrigger(root, {.up = true}, kTutorialLeadBarrier, kLaneWidth);
}

void buildBarrierHigh(tw::GameObject& root, const Shared& s) {
  obstacleRoot(root);
  addRecycler(root, &addRoadModel(root, s));
  const float l = shapes::kBarrierHighLength, bottom = shapes::kBarrierHighBottom, top = shapes::kBarrierHighTop;
  addBox(root, {0, (bottom + top) * 0.5f, l * 0.5f}, {shapes::kLaneBodyWidth, top - bottom, l});
  for (float x : {-shapes::kLaneBodyWidth * 0.5f + 0.08f, shapes::kLaneBodyWidth * 0.5f - 0.08f})
    addBox(root, {x, bottom * 0.5f, l * 0.5f}, {0.16f, bottom, 0.16f});
  addFormation(root, [](ObstracleCandyController& f) {  // a low line to slide along
    f.candyCount = 8;
    f.leadingCandyCount = 4;
    f.trailingCandyCount = 4;
    f.offsetFromGround = 0.35f;
  });
  addTutorialTrigger(root, {.down = true}, kTutorialLeadBarrier, kLaneWidth);
}

void buildVan(tw::GameObject& root, const Shared& s) {
  obstacleRoot(root);
  addRecycler(root, &addRoadModel(root, s));
  addBox(root, {0, shapes::kVanHeight * 0.5f, shapes::kVanLength * 0.5f}, {2.3f, shapes::kVanHeight, shapes::kVanLength});
  addTutorialTrigger(root, {.left = true, .right = true}, kTutorialLeadBlocker, kLaneWidth);
}

void buildCar(tw::GameObject& root, const Shared& body, const Shared& lights) {
  obstacleRoot(root);
  addRecycler(root, &addRoadModel(root, body));
  addBox(root, {0, shapes::kCarHeight * 0.5f, shapes::kCarLength * 0.5f}, {2.0f, shapes::kCarHeight, shapes::kCarLength});
  auto& motion = root.addComponent<ObstracleMotionController>();
  // Only the light bar flashes, on this car's own copy of its material.
  tw::MeshRenderer& bar = addRoadModel(root, lights);
  bar.gameObject().setName("lights");
  bar.instanceMaterial().setFloat("_EmissionFactor", 0.0f);
  motion.setMaterial(bar.material);
  auto& horn = root.addComponent<tw::AudioSource>();
  horn.clip = tw::synth::shared(tw::synth::Sound::CarHorn);
  horn.volume = 0.55f;
  motion.hornAudio = &horn;
  root.addComponent<tw::BlobShadow>().radius = 1.6f;
}

void buildWagon(tw::GameObject& root, const Shared& s) {
  obstacleRoot(root);
  root.setTag("high_obstracle_required_ramp");
  addRecycler(root, &addRoadModel(root, s));
  addBox(root, {0, shapes::kWagonHeight * 0.5f, shapes::kWagonLength * 0.5f},
         {2.5f, shapes::kWagonHeight, shapes::kWagonLength});
  addFormation(root, [](ObstracleCandyController& f) {  // along the roof
    f.candyCount = 9;
    f.leadingCandyCount = 0;
    f.trailingCandyCount = 9;
    f.distanceBetweenCandy = 1.3f;
    f.offsetFromGround = shapes::kWagonHeight + 0.6f;
  });
}

void buildTruckRamp(tw::GameObject& root, const Shared& s) {
  obstacleRoot(root);
  root.setTag("truck_ramp");
  addRecycler(root, &addRoadModel(root, s));
  auto& hull = root.addComponent<tw::ConvexHullCollider>();
  const vec3 size(2.5f, shapes::kRampHeight, shapes::kRampLength);
  hull.points = tw::ConvexHullCollider::wedgePoints(size);
  for (vec3& p : hull.points) p += size * 0.5f * vec3(0, 1, 1);
  addFormation(root, [](ObstracleCandyController& f) {  // a line leading onto the ramp
    f.candyCount = 6;
    f.leadingCandyCount = 6;
    f.trailingCandyCount = 0;
    f.offsetFromGround = 0.6f;
  });
}

void buildCandy(tw::GameObject& root, const Shared& s) {
  root.setTag("candy");
  root.setLayer(kLayerPickup);
  auto& trigger = root.addComponent<tw::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = vec3(kCandyHalfSize * 2.0f);
  root.addComponent<CandyCollisionDetection>();
  root.addComponent<magnetAttractCandyController>();
  root.addComponent<ViewFade>();  // candies passing the camera would fill the screen
  tw::GameObject* model = tw::GameObject::create("model", &root.transform());
  model->addComponent<tw::MeshRenderer>(s.mesh, s.material);
  auto& spin = model->addComponent<PickupSpin>();
  spin.bobHeight = 0.06f;
}

void buildPower(tw::GameObject& root, const char* tag, const Shared& s) {
  root.setTag(tag);
  root.setLayer(kLayerPickup);
  auto& trigger = root.addComponent<tw::BoxCollider>();
  trigger.isTrigger = true;
  trigger.center = vec3(0, 0.9f, 0.0f);
  trigger.size = vec3(1.4f, 1.8f, 1.2f);
  root.addComponent<RecycleMesh>().meshSizeAlongLength = 1.0f;
  tw::GameObject* model = tw::GameObject::create("model", vec3(0, 1.0f, 0), &root.transform());
  model->transform().setLocalScale(vec3(1.6f));
  model->addComponent<tw::MeshRenderer>(s.mesh, s.material);
  model->addComponent<PickupSpin>().degreesPerSecond = 110.0f;
  root.addComponent<tw::BlobShadow>().radius = 0.5f;
  root.addComponent<ViewFade>();
}

// The scenery of a segment follows from where it lies, so every run lays the same street and
// the game's random draws are left alone. Chosen on waking, once the segment is in place.
class RoadSegmentScenery : public tw::Component {
 public:
  std::shared_ptr<const std::vector<Shared>> variants;
  tw::Ref<tw::MeshRenderer> renderer;

  void awake() override {
    if (!variants || variants->empty() || !renderer) return;
    const int n = static_cast<int>(variants->size());
    const int slot = static_cast<int>(std::floor(transform().position().z / models::kSegmentLength + 0.5f));
    renderer->mesh = (*variants)[static_cast<size_t>(((slot % n) + n) % n)].mesh;
  }
};

// The ground is one mesh under every segment and draws after everything standing on it (see
// Material::drawOrder); the recycler measures it, as it spans the whole segment.
void buildRoadSegment(tw::GameObject& root, const Shared& ground, const std::shared_ptr<const std::vector<Shared>>& variants) {
  root.setLayer(kLayerRoad);
  tw::MeshRenderer& model = addRoadModel(root, ground);
  addRecycler(root, &model);
  addBox(root, {0, -0.5f, 0}, {kLaneWidth * 3.0f + 6.6f, 1.0f, models::kSegmentLength});
  tw::MeshRenderer& scenery = addRoadModel(root, variants->front());
  scenery.gameObject().setName("scenery");
  auto& chooser = root.addComponent<RoadSegmentScenery>();
  chooser.variants = variants;
  chooser.renderer = &scenery;
}

void buildFog(tw::GameObject& root) {
  root.transform().setLocalPosition({0, 1.2f, 0});
  auto& ps = root.addComponent<tw::ParticleSystem>();
  tw::ParticleSettings& p = ps.settings;
  p.playOnAwake = false;
  p.looping = true;
  p.rateOverTime = 6.0f;
  p.lifetimeMin = 5.0f;
  p.lifetimeMax = 7.0f;
  p.speedMin = 0.15f;
  p.speedMax = 0.45f;
  p.sizeStart = 5.0f;
  p.sizeEnd = 9.0f;
  p.colorStart = vec4(0.96f, 0.97f, 1.0f, 0.18f);
  p.colorEnd = vec4(0.96f, 0.97f, 1.0f, 0.0f);
  p.shape = tw::EmitShape::Box;
  p.boxExtents = vec3(12.0f, 1.2f, 4.0f);
  p.maxParticles = 60;
  // Soft where the puffs meet the road and as the camera runs through the bank: banks, not bands.
  p.softGround = 2.0f;
  p.softNear = 7.0f;
  root.addComponent<FogEffectStart>().volumerricFogParticle = &ps;
  // Banks the camera has passed go too: left alone, an hour's run would keep hundreds of
  // particle systems simulating behind the player.
  root.addComponent<RecycleMesh>().meshSizeAlongLength = 2.0f * p.boxExtents.z + 2.0f;
}

// Pops up past full size, settles, rises a little and shrinks away; the label removes itself
// at the end. The clip is shared by every copy of the label (it holds no state).
std::shared_ptr<tw::AnimatorController> popTextController(float seconds) {
  auto clip = std::make_shared<tw::AnimationClip>("pop", seconds);
  const float k = seconds / 1.1f;
  tw::AnimationCurve scale({{0.0f, 0.0f}, {0.16f * k, 1.35f}, {0.3f * k, 1.0f}, {0.85f * k, 1.0f}, {seconds, 0.0f}});
  for (auto p : {tw::TrackProperty::ScaleX, tw::TrackProperty::ScaleY, tw::TrackProperty::ScaleZ})
    clip->addTrack("text", p, scale);
  clip->addTrack("text", tw::TrackProperty::PositionY, tw::AnimationCurve::easeInOut(0.0f, 0.0f, seconds, 0.9f));
  clip->addEvent(seconds, "onAnimationComplete");
  auto c = std::make_shared<tw::AnimatorController>();
  c->addState("pop", clip);
  return c;
}

void buildPopText(tw::GameObject& root, const std::shared_ptr<tw::AnimatorController>& clip, float height,
                  const vec4& colour, const vec4& outline, const char* text) {
  tw::GameObject* label = tw::GameObject::create("text", &root.transform());
  auto& t = label->addComponent<tw::WorldText>();
  t.height = height;
  t.color = colour;
  t.outlineColor = outline;
  t.text = text;
  auto& bubble = root.addComponent<CandyBonusBubbleText>();
  bubble.mText = &t;
  root.addComponent<tw::Animator>(clip);
}

void buildBonusText(tw::GameObject& root) {
  static const auto clip = popTextController(1.1f);
  buildPopText(root, clip, 0.85f, vec4(1.0f, 0.86f, 0.25f, 1.0f), vec4(0.55f, 0.12f, 0.35f, 0.9f), "");
}

void buildGoCue(tw::GameObject& root) {
  static const auto clip = popTextController(0.9f);
  buildPopText(root, clip, 1.3f, vec4(0.55f, 1.0f, 0.45f, 1.0f), vec4(0.08f, 0.3f, 0.12f, 0.95f), "Go!");
}

}  // namespace

std::vector<std::string> trackPowerTemplates() {
  return {kPowerMagnetTemplate, kPowerHammerTemplate, kPowerBoostTemplate};
}

void registerTrackTemplates(tw::Templates& templates) {
  tw::AnimationEvents::add<CandyBonusBubbleText>("onAnimationComplete", &CandyBonusBubbleText::onAnimationComplete);

  // Shared on first use: building every mesh at start-up would slow the menu for nothing.
  auto lazy = [](std::function<Shared()> make) {
    auto cell = std::make_shared<std::shared_ptr<Shared>>();
    return [cell, make]() -> const Shared& {
      if (!*cell) *cell = std::make_shared<Shared>(make());
      return **cell;
    };
  };
  auto barrierLow = lazy([] { return shared(models::barrierLow); });
  auto barrierHigh = lazy([] { return shared(models::barrierHigh); });
  auto van = lazy([] { return shared(models::van); });
  auto car = lazy([] { return shared(models::car); });
  auto carLights = lazy([] { return shared(models::carLights, vec3(1.6f, 0.7f, 0.3f)); });
  auto wagon = lazy([] { return shared(models::wagon); });
  auto ramp = lazy([] { return shared(models::truckRamp); });
  auto candy = lazy([] { return shared(models::candy, vec3(0.25f, 0.05f, 0.12f)); });
  auto magnet = lazy([] { return shared(models::magnet, vec3(0.25f, 0.05f, 0.05f)); });
  auto hammer = lazy([] { return shared(models::hammer, vec3(0.12f)); });
  auto boost = lazy([] { return shared(models::boost, vec3(0.1f, 0.3f, 0.5f)); });
  auto roads = std::make_shared<std::vector<Shared>>();  // filled on first use

  templates.add(std::string(shapes::kBlank), buildBlank);
  templates.add(std::string(shapes::kCandyLine), buildCandyLine);
  templates.add(std::string(shapes::kBarrierLow), [barrierLow](tw::GameObject& r) { buildBarrierLow(r, barrierLow()); });
  templates.add(std::string(shapes::kBarrierHigh), [barrierHigh](tw::GameObject& r) { buildBarrierHigh(r, barrierHigh()); });
  templates.add(std::string(shapes::kVan), [van](tw::GameObject& r) { buildVan(r, van()); });
  templates.add(std::string(shapes::kCar), [car, carLights](tw::GameObject& r) { buildCar(r, car(), carLights()); });
  templates.add(std::string(shapes::kWagon), [wagon](tw::GameObject& r) { buildWagon(r, wagon()); });
  templates.add(std::string(shapes::kTruckRamp), [ramp](tw::GameObject& r) { buildTruckRamp(r, ramp()); });
  templates.add(kCandyTemplate, [candy](tw::GameObject& r) { buildCandy(r, candy()); });
  templates.add(kPowerMagnetTemplate, [magnet](tw::GameObject& r) { buildPower(r, "magnet", magnet()); });
  templates.add(kPowerHammerTemplate, [hammer](tw::GameObject& r) { buildPower(r, "hammer", hammer()); });
  templates.add(kPowerBoostTemplate, [boost](tw::GameObject& r) { buildPower(r, "boost", boost()); });
  auto ground = lazy([] {
    Shared s = shared(models::roadGround);
    s.material->drawOrder = 1;
    return s;
  });
  templates.add(kRoadSegmentTemplate, [roads, ground](tw::GameObject& r) {
    if (roads->empty())
      for (int v = 0; v < models::kSegmentVariants; ++v) roads->push_back(shared([v] { return models::roadScenery(v); }));
    buildRoadSegment(r, ground(), roads);
  });
  templates.add(kVolumetricFogTemplate, buildFog);
  templates.add(kCandyBonusTextTemplate, buildBonusText);
  registerGoCueTemplate(templates);
}

void registerGoCueTemplate(tw::Templates& templates) {
  tw::AnimationEvents::add<CandyBonusBubbleText>("onAnimationComplete", &CandyBonusBubbleText::onAnimationComplete);
  templates.add(kGoCueTemplate, buildGoCue);
}

}  // namespace tarnwick
