/*
 * Assembles the scene a run is played in: light and fog, the camera with the run's logic on it,
 * the ground, the school bus, the canvases and the loading overlay. buildGameScene makes the spawn
 * point and the parents for obstacles and effects first, because buildCamera passes their
 * addresses to the components it adds and links together. The ground is either the track or a
 * plain road with optional demo obstacles. The daily run, its ghost and the start sequence are
 * then tied to the LevelManager that buildCamera put on the camera.
 */
#include "src/scenes/GameScene.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/CameraShaker.h"
#include "src/achievements/AchievementController.h"
#include "src/game/GameDifficultyController.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/game/Loader.h"
#include "src/game/daily/DailyRun.h"
#include "src/game/daily/Ghost.h"
#include "src/game/LevelManager.h"
#include "src/player/CameraFraming.h"
#include "src/player/CharacterSpawnController.h"
#include "src/player/FollowCamera.h"
#include "src/player/TouchController.h"
#include "src/scenes/RunCanvas.h"
#include "src/scenes/SceneLoaderOverlay.h"
#include "src/scenes/SchoolBusTemplate.h"
#include "src/scenes/TrackSetup.h"
#include "src/scenes/TutorialCanvas.h"
#include "src/services/GameNotificationRespondManager.h"
#include "src/shop/AdsSdkManager.h"

namespace tarnwick {

namespace {

using glm::vec3;
using glm::vec4;

constexpr float kRoadLength = 3000.0f;
// Three lanes plus half a unit of margin on either side.
constexpr float kRoadWidth = kLaneWidth * 3.0f + 1.0f;

tw::AudioSource& sound(tw::GameObject& host, tw::synth::Sound s, float volume = 1.0f) {
  auto& src = host.addComponent<tw::AudioSource>();
  src.clip = tw::synth::shared(s);
  src.volume = volume;
  return src;
}

// The camera object carries the run's logic as well as the view. Components are added in an order
// that lets each be pointed at the ones before it; links that run the other way, such as the
// level's to its difficulty controller or the framing's to the follow camera, are filled in once
// the target exists.
void buildCamera(tw::GameObject& cam, const GameSceneOptions& options, tw::GameObject& spawn,
                 tw::GameObject& obstacles, tw::GameObject& effects) {
  cam.setTag("MainCamera");
  auto& camera = cam.addComponent<tw::Camera>();
  camera.farClip = 180.0f;
  // Behind and above the runner, looking a little down the road, as far back as the window's
  // shape asks for the three lanes to fit.
  auto& framing = cam.addComponent<CameraFraming>();
  framing.anchor = &spawn;

  auto& spawner = cam.addComponent<CharacterSpawnController>();
  spawner.mCharacterTransform = &spawn;

  auto& level = cam.addComponent<LevelManager>();
  level.mCharacterSpawnController = &spawner;
  level.mObstracleTransform = &obstacles;
  level.mEffectTransform = &effects;
  level.effectTransform = &effects;
  level.skipStartSequence = options.releaseAtStart;
  auto& difficulty = cam.addComponent<GameDifficultyController>();
  difficulty.mLevelManager = &level;
  level.mGameDifficultyController = &difficulty;
  auto& goals = cam.addComponent<AchievementController>();
  goals.mLevelManager = &level;
  // The scene takes a clone because the configured list is static and outlives it. Entries added
  // to that list after this point do not reach this scene.
  goals.achievementArray = configuredAchievements().clone();
  level.mAchievementController = &goals;

  cam.addComponent<TouchController>();
  cam.addComponent<tw::CameraShaker>();
  auto& follow = cam.addComponent<FollowCamera>();
  follow.mLevelManager = &level;
  framing.follow = &follow;

  tw::GameObject* audio = tw::GameObject::create("run_sounds", &cam.transform());
  using tw::synth::Sound;
  level.candyCollectAudioSource = &sound(*audio, Sound::CandyChime, 0.6f);
  level.candyBonusAudioSource = &sound(*audio, Sound::CandyBonus, 0.8f);
  level.reviveGameAudioSource = &sound(*audio, Sound::ReviveSparkle);
  level.gameoverCharacterHitAudio = &sound(*audio, Sound::CrashHit);
  tw::AudioSource& music = sound(*audio, Sound::MusicLoop, 0.5f);
  music.loop = true;
  music.group = "Music";
  music.playOnAwake = true;
  level.backGroundMusicAudioSource = &music;
}

// One long strip of road with lane markings and kerbs, for scenes without the track.
void buildFloor() {
  tw::GameObject* road = tw::GameObject::create("road");
  road->setLayer(kLayerRoad);
  auto& box = road->addComponent<tw::BoxCollider>();
  box.size = vec3(kRoadWidth, 1.0f, kRoadLength);
  // Puts the top of the one unit thick collider at y 0 and runs it from z -20 to 2980, so there is
  // road behind the spawn point at the origin too.
  box.center = vec3(0.0f, -0.5f, kRoadLength * 0.5f - 20.0f);

  tw::MeshBuilder mb;
  const float z0 = -20.0f;
  // Centred 0.05 down and 0.1 thick, so the visible surface is at y 0, flush with the collider's
  // top.
  mb.addBox({0, -0.05f, z0 + kRoadLength * 0.5f}, {kRoadWidth, 0.1f, kRoadLength}, vec4(0.33f, 0.34f, 0.38f, 1.0f));
  // The kerb is 2 wide and centred 1 beyond the road's edge, so it begins right at that edge. The
  // grass is 10 wide and centred 6 further out, so it begins where the kerb ends. Both are drawn
  // without a collider.
  for (int side : {-1, 1}) {
    const float x = static_cast<float>(side) * (kRoadWidth * 0.5f + 1.0f);
    mb.addBox({x, 0.05f, z0 + kRoadLength * 0.5f}, {2.0f, 0.3f, kRoadLength}, vec4(0.78f, 0.76f, 0.72f, 1.0f));
    mb.addBox({x + static_cast<float>(side) * 6.0f, -0.05f, z0 + kRoadLength * 0.5f}, {10.0f, 0.1f, kRoadLength},
              vec4(0.45f, 0.72f, 0.35f, 1.0f));
  }
  // Dashed lines between the lanes, every 6 units.
  for (float z = z0; z < z0 + kRoadLength; z += 6.0f)
    for (float x : {-kLaneWidth * 0.5f, kLaneWidth * 0.5f}) mb.addBox({x, 0.005f, z}, {0.12f, 0.01f, 2.5f}, vec4(0.95f, 0.95f, 0.9f, 1.0f));
  // The road, kerbs, grass and 1000 dashes (500 steps of 6 units, two lines each) all go into this
  // one mesh.
  road->addComponent<tw::MeshRenderer>(mb.build(), std::make_shared<tw::Material>());
}

// Obstacles to run into, jump over and slide under on the plain road.
void buildDemoObstacles(tw::GameObject& parent) {
  // lane counts lanes from the middle one, -1 to 1, and is multiplied by kLaneWidth when placed; z
  // is in world units, and bottom is the height of the box's underside above the road.
  struct Box {
    const char* name;
    float lane, z;
    vec3 size;
    float bottom;
    vec4 colour;
  };
  const Box boxes[] = {
      {"demo_barrier_low", 0.0f, 45.0f, {2.4f, 0.9f, 0.4f}, 0.0f, {0.95f, 0.55f, 0.15f, 1.0f}},
      {"demo_block", -1.0f, 70.0f, {2.6f, 2.6f, 6.0f}, 0.0f, {0.3f, 0.5f, 0.85f, 1.0f}},
      {"demo_barrier_high", 1.0f, 95.0f, {2.6f, 1.2f, 0.4f}, 1.1f, {0.9f, 0.2f, 0.25f, 1.0f}},
      {"demo_wall", 0.0f, 130.0f, {2.6f, 3.0f, 1.0f}, 0.0f, {0.55f, 0.55f, 0.6f, 1.0f}},
  };
  for (const Box& b : boxes) {
    tw::GameObject* o = tw::GameObject::create(b.name, &parent.transform());
    o->setLayer(kLayerRoadObstracle);
    o->transform().setLocalPosition({b.lane * kLaneWidth, b.bottom, b.z});
    auto& c = o->addComponent<tw::BoxCollider>();
    c.size = b.size;
    // The object's origin is at the box's underside, so the collider and the mesh are both raised
    // by half the height. demo_barrier_high, placed at 1.1 and 1.2 tall, fills y 1.1 to 2.3 and
    // leaves the space below it open; its posts are drawn but are not part of the collider.
    c.center = vec3(0.0f, b.size.y * 0.5f, 0.0f);
    tw::MeshBuilder mb;
    mb.addRoundedBox({0, b.size.y * 0.5f, 0}, b.size, 0.05f, b.colour);
    if (b.bottom > 0.0f)  // posts down to the road
      for (float x : {-b.size.x * 0.5f + 0.1f, b.size.x * 0.5f - 0.1f})
        mb.addBox({x, -b.bottom * 0.5f, 0}, {0.1f, b.bottom, 0.1f}, vec4(0.8f, 0.8f, 0.8f, 1.0f));
    o->addComponent<tw::MeshRenderer>(mb.build(), std::make_shared<tw::Material>());
  }
}

void buildLightAndFog() {
  tw::GameObject* sun = tw::GameObject::create("sun");
  sun->transform().setLocalEulerAngles({48.0f, -35.0f, 0.0f});
  auto& light = sun->addComponent<tw::Light>();
  light.intensity = 1.05f;
  // The settings are static and may still hold values from an earlier scene. The reset has to come
  // before the fog values, or it would wipe them.
  tw::RenderSettings::reset();
  tw::RenderSettings::fog = true;
  tw::RenderSettings::fogStart = 45.0f;
  // Less than the camera's far clip of 180, so distant things have faded fully into the fog before
  // they are cut off.
  tw::RenderSettings::fogEnd = 165.0f;
}

}  // namespace

// Returns the one static list by reference, for callers to fill. It starts empty and must be
// filled before buildGameScene, which clones it while building the camera.
AchievementsArray& configuredAchievements() {
  static AchievementsArray list;
  return list;
}

void addLoader() {
  // Beside the game's persistent object, the ads SDK's own one.
  tw::GameObject::create("loader")->addComponent<Loader>().companions = {[] { ensureAdsSdkManager(); }};
}

void buildGameScene(tw::Scene& scene, const GameSceneOptions& options) {
  // First, so the persistent GameManager exists for everything after it (a run can be the
  // app's first scene).
  addLoader();
  buildLightAndFog();
  tw::GameObject* obstacles = tw::GameObject::create("obstracles");
  tw::GameObject* effects = tw::GameObject::create("effects");
  tw::GameObject* spawn = tw::GameObject::create("character_spawn", vec3(0.0f));
  tw::GameObject* cam = tw::GameObject::create("Main Camera");
  buildCamera(*cam, options, *spawn, *obstacles, *effects);
  if (options.track) {
    buildTrack(scene);
  } else {
    // The demo obstacles belong to the plain road; with the track chosen, demoObstacles has no
    // effect.
    buildFloor();
    if (options.demoObstacles) buildDemoObstacles(*obstacles);
  }
  // The bus stands in the right-hand lane, its rear just ahead of the child.
  SchoolBusController* bus = placeSchoolBus(4.0f, kLaneWidth);
  // buildCamera returns nothing, so the level it added is fetched back from the camera here.
  LevelManager* level = cam->getComponent<LevelManager>();
  if (level) {
    // Decides in its awake, once GameManager exists, whether this is a daily run.
    auto& daily = cam->addComponent<DailyRun>();
    daily.mLevelManager = level;
    level->mDailyRun = &daily;
    auto& ghost = cam->addComponent<DailyGhost>();
    ghost.mLevelManager = level;
    ghost.mDailyRun = &daily;
  }
  // Has to follow placeSchoolBus, since it takes the bus's controller along with the level.
  if (level) buildStartSequence(*level, bus);
  buildTutorialCanvas();
  if (level && options.runCanvas) buildRunCanvas(*level);
  buildSceneLoaderOverlay(true);
  tw::GameObject::create("notification_respond")->addComponent<GameNotificationRespondManager>();
}

}  // namespace tarnwick
