#pragma once
// The scene transition overlay every scene carries: a canvas above everything, tagged
// "scene_loader", whose animator covers the screen ("scene_transition_unload"), uncovers it
// ("scene_transition_load") and, where asked, flashes it ("scene_flash", a second layer, so a
// flash never disturbs a transition). It runs in unscaled time and, while the cover shows, it
// takes every touch.

#include "engine/animation/Animator.h"

namespace tarnwick {

// flash: the game scene's revive flash.
tw::Animator& buildSceneLoaderOverlay(bool flash);

}  // namespace tarnwick
