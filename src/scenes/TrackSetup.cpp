#include "src/scenes/TrackSetup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "src/game/GameDifficultyController.h"
#include "src/game/GameLayers.h"
#include "src/game/LevelManager.h"
#include "src/player/CameraFraming.h"
#include "src/scenes/TrackModels.h"
#include "src/scenes/TrackTemplates.h"
#include "src/track/CandyController.h"
#include "src/track/FogEffectController.h"
#include "src/track/ObstracleController.h"
#include "src/track/ObstraclePatternLoader.h"
#include "src/track/RepeatObjectAlongLength.h"

namespace tarnwick {

namespace {

// Tuned: at top speed a jump lands about ten units past its barrier, so patterns keep at least
// this much road between them (the pattern library's passability check assumes it).
constexpr float kMinimumGapBetweenPatterns = 12.0f;
constexpr float kMaximumGapBetweenPatterns = 18.0f;
// Laying begins this far ahead of the spawn point, wherever the window's framing puts the camera.
constexpr float kFirstObstacleAheadOfChild = 3.8f;

void buildRoad() {
  tw::Templates& templates = tw::Engine::instance().templates();
  tw::Engine::BuildScope placing;  // segments wake where they lie: their scenery follows from it
  tw::GameObject* road = tw::GameObject::create("road");
  // One segment behind the start so the first frames show road under the camera, then the first
  // one the repeater lays from.
  tw::GameObject* behind = templates.instantiate(kRoadSegmentTemplate, &road->transform());
  if (behind) behind->transform().setLocalPosition({0.0f, 0.0f, -track_models::kSegmentLength});
  tw::GameObject* first = templates.instantiate(kRoadSegmentTemplate, &road->transform());
  auto& repeat = road->addComponent<RepeatObjectAlongLength>();
  repeat.meshSegmentPrefab = kRoadSegmentTemplate;
  repeat.lastSegmentRendered = first;
}

}  // namespace

void buildTrack(tw::Scene& scene) {
  tw::GameObject* cam = scene.findWithTag("MainCamera");
  LevelManager* level = cam ? cam->getComponent<LevelManager>() : nullptr;
  if (!cam || !level) {
    tw::Log::error("Track: no main camera with a LevelManager in the scene; no track built");
    return;
  }
  tw::Templates& templates = tw::Engine::instance().templates();
  if (!templates.has(kRoadSegmentTemplate)) registerTrackTemplates(templates);

  if (!level->mObstracleTransform) level->mObstracleTransform = tw::GameObject::create("obstracles");
  level->consecutiveCandyCollectBonusPrefab = kCandyBonusTextTemplate;

  auto& candies = cam->addComponent<CandyController>();
  auto& generator = cam->addComponent<ObstracleController>();
  ObstraclePatternLoader::Result patterns =
      ObstraclePatternLoader::load([&templates](std::string_view name) { return templates.has(name); });
  generator.mSerializedObstracleArrrayOFObstracleArray = std::move(patterns.library);
  generator.minimumLinearDistanceBetweenObstracle = kMinimumGapBetweenPatterns;
  generator.maximumLinearDistanceBetweenObstracle = kMaximumGapBetweenPatterns;
  generator.startRenderingObstracleFrom =
      kFirstObstacleAheadOfChild - CameraFraming::forAspect(tw::Screen::aspect()).offset.z;
  generator.obstracleTransform = level->mObstracleTransform;
  generator.obstracleXPositionShift = kLaneWidth;
  generator.mLevelManager = level;
  generator.mCandyController = &candies;
  generator.powerPrefabs = trackPowerTemplates();
  generator.setMaxLengthOfObstracleInEachRow();
  level->mObstracleController = &generator;

  GameDifficultyController* difficulty = cam->getComponent<GameDifficultyController>();
  if (!difficulty) difficulty = &cam->addComponent<GameDifficultyController>();
  difficulty->mLevelManager = level;
  level->mGameDifficultyController = difficulty;
  // A damaged library may hold fewer patterns than the ramp opens with; never draw past its end.
  int available = static_cast<int>(generator.mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray.size());
  difficulty->initialObstracleVariety = std::min(difficulty->initialObstracleVariety, available);

  buildRoad();

  tw::GameObject* fogBanks = tw::GameObject::create("fog_banks");
  auto& fog = cam->addComponent<FogEffectController>();
  fog.volumetricFogPrefab = kVolumetricFogTemplate;
  fog.fogTransform = fogBanks;

}

}  // namespace tarnwick
