/*
 * Puts the garage into the main menu: an anchor on the podium that carries the
 * VehicleSelectController, and a layer of controls on the menu panel. Taps go from the buttons to
 * that controller, while one animator drives the look of the controls, with the price button on
 * its first layer and the arrows on layer 1. Clips find the buttons by object name, so both use
 * the same name constants. buildGarage also links menu and garage to each other, and needs the
 * menu's candy text to exist already.
 */
#include "src/scenes/GarageScreen.h"

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"
#include "src/garage/VehicleSelectController.h"
#include "src/ui/MainMenuButtonController.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

using glm::vec2;
using P = tw::TrackProperty;
using tw::AnimationClip;
using tw::AnimationCurve;
using Clip = std::shared_ptr<AnimationClip>;
namespace colour = theme::colour;
namespace type = theme::type;

// The price button's look in each state of the popup layer.
Clip priceClip(const char* name, float seconds, float alphaFrom, float alphaTo, AnimationCurve scale, bool interactable) {
  auto c = std::make_shared<AnimationClip>(name, seconds);
  c->addTrack(kGaragePriceButton, P::Alpha, AnimationCurve::easeInOut(0.0f, alphaFrom, seconds, alphaTo));
  c->addTrack(kGaragePriceButton, P::UiScale, std::move(scale));
  // Interactable holds one value for the whole clip, so the button takes taps from the first frame
  // of price_show and refuses them from the first frame of price_hide, while it is still fading.
  c->addTrack(kGaragePriceButton, P::Interactable, AnimationCurve::constant(interactable ? 1.0f : 0.0f));
  return c;
}

// One loop of the arrows: each at rest or beckoning with a gentle pulse.
Clip arrowClip(const char* name, bool pulseLeft, bool pulseRight) {
  constexpr float kPeriod = 1.2f;
  auto c = std::make_shared<AnimationClip>(name, kPeriod, true);
  // The pulse peaks at 1.12 after 0.6 s and ends on the 1.0 it began with, so the loop has no
  // jump.
  const AnimationCurve pulse({{0.0f, 1.0f}, {kPeriod * 0.5f, 1.12f}, {kPeriod, 1.0f}});
  // Both arrows get a track in every clip. An arrow at rest is held at 1.0, so one caught
  // mid-pulse by a change of state goes back to its normal size.
  c->addTrack(kGarageLeftButton, P::UiScale, pulseLeft ? pulse : AnimationCurve::constant(1.0f));
  c->addTrack(kGarageRightButton, P::UiScale, pulseRight ? pulse : AnimationCurve::constant(1.0f));
  return c;
}

// The row slides in a little under half a second, easing out past its place and settling.
AnimationCurve transitionCurve() {
  return AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.32f, 1.03f, 0.6f, 0.0f}, {0.45f, 1.05f, 0.0f, 0.0f}});
}

std::shared_ptr<tw::AnimatorController> buildControls() {
  auto c = std::make_shared<tw::AnimatorController>();
  c->addBool("show_candy_count_button");
  c->addState("price_hidden", priceClip("price_hidden", 0.01f, 0.0f, 0.0f, AnimationCurve::constant(0.85f), false));
  c->addState("price_show", priceClip("price_show", 0.22f, 0.0f, 1.0f,
                                      AnimationCurve({{0.0f, 0.85f}, {0.15f, 1.06f}, {0.22f, 1.0f}}), true));
  c->addState("price_hide", priceClip("price_hide", 0.15f, 1.0f, 0.0f, AnimationCurve::easeInOut(0.0f, 1.0f, 0.15f, 0.9f), false));
  // Once shown, the price button never returns to price_hidden: it rests at the end of price_hide,
  // equally transparent and untappable. That is why price_hide needs its own way back to
  // price_show.
  c->addBoolTransition("price_hidden", "price_show", "show_candy_count_button", true);
  c->addBoolTransition("price_hide", "price_show", "show_candy_count_button", true);
  c->addBoolTransition("price_show", "price_hide", "show_candy_count_button", false);

  // Both arrows at rest; both beckoning; only next (at the first entry); only previous (at the last).
  c->addState("IDLE", arrowClip("IDLE", false, false), 1);
  // No transition joins the four states of layer 1, and the flag does not touch them; they change
  // when a state is played by name.
  c->addState("IDLE_1", arrowClip("IDLE_1", true, true), 1);
  c->addState("vehicle_select_control_next_button", arrowClip("vehicle_select_control_next_button", false, true), 1);
  c->addState("vehicle_select_control_previous_button", arrowClip("vehicle_select_control_previous_button", true, false), 1);
  return c;
}

}  // namespace

std::shared_ptr<tw::AnimatorController> garageControlsAnimatorController() {
  // Built on the first call and shared by later ones, so a change made to the returned controller
  // would show wherever it is used.
  static const auto c = buildControls();
  return c;
}

VehicleSelectController& buildGarage(tw::GameObject* menuPanel, MainMenuButtonController& menu) {
  // The row stands on the podium's top.
  tw::GameObject* stage = tw::GameObject::create(kGarageStage, glm::vec3(0.0f, 0.3f, 0.0f));
  auto& garage = stage->addComponent<VehicleSelectController>();
  garage.characterTransform = stage;
  garage.transitionCurve = transitionCurve();
  garage.mMainMenuButtonController = &menu;
  // Taken as it is now: the menu must have its candy text before this runs, which buildMenuPanel
  // ensures by making the stat chips first.
  garage.totalCandyCountText = menu.candyCountText;
  auto& fanfare = stage->addComponent<tw::AudioSource>();
  fanfare.clip = tw::synth::shared(tw::synth::Sound::SuccessFanfare);
  garage.vehicleUnlockedSuccess = &fanfare;
  menu.mVehicleSelectController = &garage;

  // The controls cover the panel; only the buttons take taps, so a swipe across the stage
  // between them reaches the garage.
  tw::GameObject* controls = tw::GameObject::create("garage_controls", &menuPanel->transform());
  controls->addComponent<tw::RectTransform>().stretch();
  tw::Animator& animator = controls->addComponent<tw::Animator>(garageControlsAnimatorController());
  animator.unscaledTime = true;
  menu.vehicleSelectButtonAnimator = &animator;

  // The handlers hold a checked reference, so a tap that arrives after the garage is destroyed
  // does nothing.
  tw::Ref<VehicleSelectController> ref(&garage);
  // Either side of the stage, whatever the window's shape (the canvas widens in landscape).
  const float kArrowOffset = 540.0f - theme::metric::kSafeMargin - 75.0f;
  tw::Button& left = theme::iconButton(controls, kGarageLeftButton, tw::Icon::ArrowLeft, {0.5f, 0.5f}, {-kArrowOffset, 60.0f},
                                       theme::ButtonStyle::Secondary, [ref] { if (ref) ref->onPreviousClicked(); });
  tw::Button& right = theme::iconButton(controls, kGarageRightButton, tw::Icon::ArrowRight, {0.5f, 0.5f},
                                        {kArrowOffset, 60.0f}, theme::ButtonStyle::Secondary,
                                        [ref] { if (ref) ref->onNextClicked(); });
  garage.leftButton = &left.gameObject();
  garage.rightButton = &right.gameObject();

  // The showing entry's name over the slot where its price or its owned chip stands.
  garage.vehicleNameText = &theme::text(controls, "vehicle_name", {0.5f, 1.0f}, {0.0f, -778.0f}, {800.0f, 76.0f},
                                        type::kHeading, colour::kWhite, tw::TextAlignment::Center, true, true);
  tw::Button& price = theme::button(controls, kGaragePriceButton, "0", {0.5f, 1.0f}, {0.0f, -650.0f}, {520.0f, 140.0f},
                                    theme::ButtonStyle::Warning, [ref] { if (ref) ref->onUnlockVehicleUsingCandyClicked(); },
                                    tw::Icon::Candy);
  // Starts transparent, to match price_hidden before the animator has applied its first values.
  price.gameObject().addComponent<tw::CanvasGroup>().alpha = 0.0f;
  garage.unlockCandyCountButtonText = theme::buttonLabel(price);

  // Same anchor and offset as the price button, so the two must not show together; the chip starts
  // inactive and the price transparent.
  tw::Image& chip = theme::panel(controls, "owned_chip", {0.5f, 1.0f}, {0.0f, -650.0f}, {460.0f, 116.0f}, colour::kHudPanel);
  chip.cornerRadius = 60.0f;
  chip.shadowSize = 0.0f;
  // The chip and its tick let touches through, so a swipe that begins on them can still reach the
  // stage.
  chip.raycastTarget = false;
  tw::GameObject* tick = tw::ui::node("icon", &chip.gameObject(), {0.0f, 0.5f}, {70.0f, 0.0f}, {64.0f, 64.0f});
  tw::Image& glyph = tick->addComponent<tw::Image>();
  glyph.icon = tw::Icon::Check;
  glyph.color = colour::kBusYellow;
  glyph.raycastTarget = false;
  garage.ownedChipText = &theme::text(&chip.gameObject(), "OWNED", {0.5f, 0.5f}, {45.0f, 0.0f}, {320.0f, 80.0f},
                                      type::kButton, colour::kBusYellow, tw::TextAlignment::Center, true, true);
  garage.ownedChip = &chip.gameObject();
  chip.gameObject().setActive(false);
  return garage;
}

}  // namespace tarnwick
