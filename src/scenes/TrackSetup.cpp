#include "src/scenes/TrackSetup.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/game/GameDifficultyController.h"
#include "src/game/GameLayers.h"
#include "src/game/LevelManager.h"
#include "src/game/ScoreController.h"
#include "src/scenes/TrackModels.h"
#include "src/scenes/TrackTemplates.h"
#include "src/track/CandyController.h"
#include "src/track/FogEffectController.h"
#include "src/track/ObstracleController.h"
#include "src/track/ObstraclePatternLoader.h"
#include "src/track/RepeatObjectAlongLength.h"

namespace tarnwick {

namespace {

using glm::vec2;
using glm::vec4;

// Tuned: at top speed a jump lands about ten units past its barrier, so patterns keep at least
// this much road between them (the pattern library's passability check assumes it).
constexpr float kMinimumGapBetweenPatterns = 12.0f;
constexpr float kMaximumGapBetweenPatterns = 18.0f;

std::shared_ptr<tw::AnimatorController> scorePanelController() {
  static std::shared_ptr<tw::AnimatorController> controller = [] {
    auto c = std::make_shared<tw::AnimatorController>();
    c->addState("idle", nullptr);
    auto pulse = std::make_shared<tw::AnimationClip>(ScoreController::kCandyCollectEffectState, 0.25f);
    pulse->addTrack("candies", tw::TrackProperty::UiScale,
                    tw::AnimationCurve({{0.0f, 1.0f}, {0.08f, 1.3f}, {0.25f, 1.0f}}));
    c->addState(ScoreController::kCandyCollectEffectState, pulse);
    c->addTransition(ScoreController::kCandyCollectEffectState, "idle").hasExitTime = true;
    return c;
  }();
  return controller;
}

tw::Text& label(tw::GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, tw::TextAlignment align) {
  tw::GameObject* go = tw::GameObject::create(name, &parent.transform());
  go->addComponent<tw::RectTransform>().place(anchor, pos, size);
  auto& t = go->addComponent<tw::Text>();
  t.text = "00";
  t.fontSize = 64;
  t.bold = true;
  t.alignment = align;
  t.color = vec4(1.0f);
  t.outline = true;
  t.outlineColor = vec4(0.15f, 0.12f, 0.3f, 0.9f);
  return t;
}

ScoreController& buildScorePanel(LevelManager& level) {
  tw::GameObject* root = tw::GameObject::create("score_canvas");
  root->addComponent<tw::RectTransform>();
  root->addComponent<tw::Canvas>().sortOrder = 1;
  tw::GameObject* panel = tw::GameObject::create("score_panel", &root->transform());
  panel->addComponent<tw::RectTransform>().place({0.5f, 0.0f}, {0.0f, 60.0f}, {980.0f, 130.0f});
  auto& back = panel->addComponent<tw::Image>();
  back.color = vec4(0.12f, 0.1f, 0.28f, 0.45f);
  back.cornerRadius = 40.0f;
  back.raycastTarget = false;

  auto& score = level.gameObject().getComponent<ScoreController>() ? *level.gameObject().getComponent<ScoreController>()
                                                                    : level.gameObject().addComponent<ScoreController>();
  score.mLevelManager = &level;
  score.scoreText = &label(*panel, "score", {0.0f, 0.5f}, {50.0f, 0.0f}, {500.0f, 110.0f}, tw::TextAlignment::Left);
  tw::GameObject* candies = tw::GameObject::create("candies", &panel->transform());
  candies->addComponent<tw::RectTransform>().place({1.0f, 0.5f}, {-40.0f, 0.0f}, {360.0f, 110.0f});
  tw::GameObject* icon = tw::GameObject::create("icon", &candies->transform());
  icon->addComponent<tw::RectTransform>().place({0.0f, 0.5f}, {10.0f, 0.0f}, {90.0f, 90.0f});
  auto& candyIcon = icon->addComponent<tw::Image>();
  candyIcon.icon = tw::Icon::Candy;
  candyIcon.color = vec4(1.0f, 0.45f, 0.7f, 1.0f);
  score.candyCountText =
      &label(*candies, "count", {1.0f, 0.5f}, {-10.0f, 0.0f}, {250.0f, 110.0f}, tw::TextAlignment::Right);
  score.mScoreCanavsPopupAnimator = &panel->addComponent<tw::Animator>(scorePanelController());
  score.mScoreCanavsPopupAnimator->unscaledTime = true;
  return score;
}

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

void buildTrack(tw::Scene& scene, const TrackSetupOptions& options) {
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

  if (options.scorePanel) level->mScoreController = &buildScorePanel(*level);
}

}  // namespace tarnwick
