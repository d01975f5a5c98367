#include "src/scenes/GameManagerTemplate.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalServices.h"
#include "src/game/GameManager.h"
#include "src/game/SceneLoadManager.h"
#include "src/services/GameConfig.h"
#include "src/services/LeaderBoardManager.h"
#include "src/services/cloudGameAnalytics.h"
#include "src/shop/ShopSetup.h"
#include "src/ui/AudioManager.h"
#include "src/ui/PauseAudioManager.h"

namespace tarnwick {

namespace {

void buildGameManager(tw::GameObject& root, const GameManagerTemplateOptions& options) {
  const GameConfig& config = GameConfig::shared();
  const tw::LocalServiceOptions local{options.headless, ""};

  // Stand-ins first: every service component below finds its service when it wakes. The plain
  // services (notification scheduler, realtime database, native dialog, share sheet) are the
  // local ones until a platform backend is installed, so they need nothing here.
  tw::LocalServices::installAnalytics(root, local);
  tw::LocalServices::installPurchases(root, local);
  tw::LocalServices::installLeaderboard(root, local);

  // GameManager wakes first of the game's components: instance, notification front, launch count.
  GameManager& gm = root.addComponent<GameManager>();
  gm.androidAppUrl = config.androidAppUrl;
  gm.iosAppUrl = config.iosAppUrl;
  gm.facebookUrl = config.facebookUrl;
  gm.dailyRunDate = options.dailyRun;

  // The service components, in the order they start up. Each subsystem keeps its spot.
  // Scene loading.
  gm.mSceneLaoder = &root.addComponent<SceneLoadManager>();

  // Analytics start-up.
  gm.mCloudAnalytics = &root.addComponent<cloudGameAnalytics>();

  // Purchases with the shop catalogue they sell (CartItemController, InAppPurchaseController):
  // gm.mCartItemController, gm.mInAppPurchaseController.
  installShop(root, gm, options.shop, options.headless);

  // Audio: the button click and the paused-audio snapshot.
  tw::GameObject* click = tw::GameObject::create("button_audio", &root.transform());
  auto& clickSource = click->addComponent<tw::AudioSource>();
  clickSource.clip = tw::synth::shared(tw::synth::Sound::UiClick);
  clickSource.volume = 0.7f;
  auto& audio = root.addComponent<AudioManager>();
  audio.mButtonAudioSource = &clickSource;
  gm.mAudioManager = &audio;
  gm.mPauseAudioManager = &root.addComponent<PauseAudioManager>();

  // Leaderboard.
  gm.mLeaderBoardManager = &root.addComponent<LeaderBoardManager>();

  // The vehicle catalogue.
  gm.vehiclesToUnlockPrefabsArray = options.catalogue;

  // The ads SDK and the advert managers are not here: they live on their own persistent object,
  // made from the "AdsSdkManager" template by the scene's Loader.
}

}  // namespace

void registerGameManagerTemplate(tw::Templates& templates, GameManagerTemplateOptions options) {
  templates.add(kGameManagerTemplate, [options = std::move(options)](tw::GameObject& root) {
    buildGameManager(root, options);
  });
}

}  // namespace tarnwick
