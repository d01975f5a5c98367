/*
 * Builds the canvas that hides the screen during a scene change, together with the animator that
 * fades it. The clips address "cover", "cover/badge" and "flash" by path from the canvas root, so
 * the object names and the track names must change together. Cover states live on the base layer
 * and the flash on layer 1. A cover state stays until another is played, while the flash returns
 * to idle by itself.
 */
#include "src/scenes/SceneLoaderOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

constexpr float kUncoverSeconds = 0.45f;
constexpr float kFlashSeconds = 0.5f;

std::shared_ptr<tw::AnimatorController> overlayController() {
  // A zero-length clip that pins the cover's alpha at zero, so the resting state is invisible.
  auto hidden = std::make_shared<tw::AnimationClip>("scene_hidden", 0.0f);
  hidden->addTrack("cover", tw::TrackProperty::Alpha, tw::AnimationCurve::constant(0));
  // Covering takes exactly as long as the loader waits, so the load starts under a full cover.
  auto unload = std::make_shared<tw::AnimationClip>("scene_transition_unload", 0.3f);
  unload->addTrack("cover", tw::TrackProperty::Alpha, tw::AnimationCurve::easeInOut(0, 0, 0.3f, 1));
  unload->addTrack("cover/badge", tw::TrackProperty::UiScale, tw::AnimationCurve::easeInOut(0, 0.6f, 0.3f, 1));
  auto load = std::make_shared<tw::AnimationClip>("scene_transition_load", kUncoverSeconds);
  // The cover stays opaque for the first 0.1 s, which hides the new scene's first frames, and then
  // fades over the remaining 0.35 s.
  load->addTrack("cover", tw::TrackProperty::Alpha,
                 tw::AnimationCurve({{0.0f, 1.0f}, {0.1f, 1.0f}, {kUncoverSeconds, 0.0f}}));
  // The badge starts at scale 1, where the unload clip left it, so the change of state does not
  // show.
  load->addTrack("cover/badge", tw::TrackProperty::UiScale, tw::AnimationCurve::easeInOut(0, 1, kUncoverSeconds, 1.3f));
  auto flash = std::make_shared<tw::AnimationClip>("scene_flash", kFlashSeconds);
  // The flash is full after 0.06 s and takes the other 0.44 s to fade.
  flash->addTrack("flash", tw::TrackProperty::Alpha,
                  tw::AnimationCurve({{0.0f, 0.0f}, {0.06f, 1.0f}, {kFlashSeconds, 0.0f}}));

  auto c = std::make_shared<tw::AnimatorController>();
  c->addState("scene_hidden", hidden);
  c->addState("scene_transition_unload", unload);
  c->addState("scene_transition_load", load);
  // An idle state without a clip gives the flash layer somewhere to rest.
  c->addState("flash_idle", nullptr, 1);
  c->addState("scene_flash", flash, 1);
  auto& back = c->addTransition("scene_flash", "flash_idle", 1);
  back.hasExitTime = true;
  return c;
}

tw::GameObject* fullScreen(const char* name, tw::GameObject* parent, const glm::vec4& colour, bool blocks) {
  tw::GameObject* go = tw::GameObject::create(name, &parent->transform());
  go->addComponent<tw::RectTransform>().stretch();
  // Visibility is governed by the group's alpha, which the clips animate. Starting at zero avoids
  // a covered frame before the animator first runs.
  go->addComponent<tw::CanvasGroup>().alpha = 0;
  tw::Image& image = go->addComponent<tw::Image>();
  image.color = colour;
  // The cover swallows every touch while it shows (an invisible one takes none).
  image.raycastTarget = blocks;
  return go;
}

}  // namespace

tw::Animator& buildSceneLoaderOverlay(bool withFlash) {
  tw::GameObject* root = theme::canvas("scene_loader", theme::metric::kTransitionSortOrder);
  root->setTag("scene_loader");
  if (withFlash) fullScreen("flash", root, theme::colour::kFlash, false);
  tw::GameObject* cover = fullScreen("cover", root, theme::colour::kCover, true);
  // A candy badge in the middle, so the cover reads as the game's own and not a blank screen.
  tw::GameObject* badge = &theme::panel(cover, "badge", {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 260.0f},
                                        theme::colour::kBusYellow).gameObject();
  // Half of the 260 side, which rounds the square panel into a disc.
  badge->getComponent<tw::Image>()->cornerRadius = 130.0f;
  tw::GameObject* icon = tw::GameObject::create("icon", &badge->transform());
  icon->addComponent<tw::RectTransform>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
  tw::Image& glyph = icon->addComponent<tw::Image>();
  glyph.icon = tw::Icon::Candy;
  glyph.color = theme::colour::kCandy;
  glyph.raycastTarget = false;
  tw::Animator& animator = root->addComponent<tw::Animator>(overlayController());
  // Game time may be stopped when a scene is left, and the cover must still move then.
  animator.unscaledTime = true;
  return animator;
}

}  // namespace tarnwick
