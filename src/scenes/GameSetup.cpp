#include "src/scenes/GameSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Json.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "src/achievements/AchievementItem.h"
#include "src/autopilot/Autopilot.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/daily/DailyRun.h"
#include "src/garage/SerializableVehicleSelectItem.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/AchievementCanvas.h"
#include "src/scenes/GameManagerTemplate.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/MainMenuScene.h"
#include "src/scenes/RunnerTemplate.h"
#include "src/scenes/VehicleTemplates.h"
#include "src/services/GameConfig.h"
#include "src/shop/AdsSdkManager.h"

namespace tarnwick {

namespace {

// The runner alone, when the authored catalogue cannot be read: the game still starts.
SerializableVehicleSelectItemArray fallbackCatalogue() {
  SerializableVehicleSelectItemArray a;
  a.vehiclesToUnlockPrefabs.push_back({kRunnerTemplate, kRunnerMenuTemplate, 0, 0.0f, true});
  return a;
}

LevelManager* liveLevelManager() {
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  return cam ? cam->getComponent<LevelManager>() : nullptr;
}

}  // namespace

GameSceneOptions& gameSceneOptions() {
  static GameSceneOptions options;
  return options;
}

void registerGame(tw::Engine& engine, const tw::LaunchOptions& options) {
  defineGameLayers();
  // Sets the store could not commit (another process holding its lock, a full disk) are tried
  // again between frames rather than waited for inside one.
  engine.addPhaseHook(tw::FramePhase::EndOfFrame, [] {
    tw::KeyValueStore::shared().retryPendingWrites();
    tw::FileWriter::shared().poll();
  });
  // A scene change is a point where everything saved so far is on disk.
  engine.scenes().sceneLoading.subscribe([](int) {
    tw::FileWriter::shared().flush();
    tw::KeyValueStore::shared().flushPendingWrites();
  });

  SerializableVehicleSelectItemArray catalogue;
  if (auto loaded = loadVehicleCatalogue(tw::Paths::assetPath("data/vehicles.json")); loaded && !loaded->vehiclesToUnlockPrefabs.empty()) {
    catalogue = std::move(*loaded);
  } else {
    tw::Log::warning("Using the built-in vehicle catalogue (the runner alone)");
    catalogue = fallbackCatalogue();
  }

  configuredAchievements() = loadAuthoredAchievements(tw::Paths::assetPath("data/achievements.json"));
  GameConfig::setShared(GameConfig::loadDefault());
  const tw::Json::Value& config = GameConfig::shared().document;

  tw::Templates& templates = engine.templates();
  registerGameManagerTemplate(templates, {options.headless, std::move(catalogue), readShopConfig(config), options.daily});
  registerRunnerTemplates(templates);
  registerVehicleTemplates(templates);
  registerAdsSdkManager(templates, readAdsConfig(config), options.headless);
  registerAchievementTemplates(templates);

  // The bot is built anew in every scene; what it carries from one to the next lives here, with
  // this registration, so a second launch in one process starts like the first.
  std::shared_ptr<AutopilotPlan> plan;
  if (options.autopilot) {
    plan = std::make_shared<AutopilotPlan>();
    plan->seed = options.seed.value_or(0u);
    plan->errorRate = options.autopilotErrors;
  }
  auto addAutopilot = [plan] {
    if (plan) tw::GameObject::create("autopilot")->addComponent<Autopilot>().plan = plan;
  };
  engine.scenes().registerScene(0, "main_menu", [addAutopilot](tw::Scene& scene) {
    buildMainMenuScene(scene);
    // On the menu the bot taps the run button where a finger would.
    addAutopilot();
  });
  engine.scenes().registerScene(1, "game", [addAutopilot](tw::Scene& scene) {
    buildGameScene(scene, gameSceneOptions());
    // The bot plays through the same swipe listener a finger reaches, and the popups' buttons
    // where a finger would tap them; the game knows nothing of it.
    addAutopilot();
  });

  runSummary() = [plan] {
    const std::string runs =
        plan ? tw::concat(" game_overs=", plan->gameOvers, " rss_kb_first_run=", plan->firstRunRssKb,
                          " rss_kb_last_run=", plan->lastRunRssKb, " peak_kb_first_run=", plan->firstRunPeakKb,
                          " peak_kb_last_run=", plan->lastRunPeakKb)
             : std::string();
    LevelManager* level = liveLevelManager();
    if (!level) return runs.empty() ? runs : runs.substr(1);
    const GameStats& record = level->getGameStat();
    float distance = 0.0f;
    if (CharacterSpawnController* spawn = level->mCharacterSpawnController.get())
      if (CharacterBasicController* c = spawn->getCharacterBasicController()) distance = c->getCharacterZDisplaceMentFromGameStart();
    GameManager* gm = GameManager::instance.get();
    const DailyRun* daily = DailyRun::active();
    const std::string day = daily ? tw::concat(" daily=", daily->date().toString(), " day_best=", daily->dayBest()) : "";
    return tw::concat("distance=", distance, " score=", record.score, " candies=", record.candyCount,
                      " state=", gm ? static_cast<int>(gm->mCurrentGameState) : -1, day, runs);
  };
}

std::function<std::string()>& runSummary() {
  static std::function<std::string()> summary;
  return summary;
}

}  // namespace tarnwick
