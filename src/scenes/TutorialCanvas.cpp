/*
 * Builds the swipe-hint overlay and the animator controller that drives it from one table, kHints.
 * buildTutorialCanvas creates a dimming layer and a hidden group per hint (arrow, label, gloved
 * hand), then attaches the animator and the TutorialCanvasController that holds it.
 * tutorialCanvasAnimatorController makes an idle state and a state per table row, whose clips
 * switch the groups on and off and move the hand. Clips find their targets by object name, so
 * names used while building and names used in tracks must agree.
 */
#include "src/scenes/TutorialCanvas.h"

#include <array>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "src/game/TutorialCanvasController.h"
#include "src/scenes/TutorialHandMotion.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

using glm::vec2;
using glm::vec4;

namespace colour = theme::colour;

// Other key times in the clips are fixed seconds, the latest being 1.25, so a loop shorter than
// that would put the keys out of order.
constexpr float kLoop = 1.4f;        // s per swipe shown
constexpr float kHandTravel = 230;   // px either side of the hint's centre
constexpr float kHintCentreY = -220;  // px above the screen's centre: over the road ahead, clear of the child

// One row yields both an object group and an animator state; object is also the first part of the
// track paths in hintClip.
struct Hint {
  const char* state;
  const char* object;
  const char* text;
  tw::Icon arrow;
  vec2 direction;  // canvas pixels, y down
};

const std::array<Hint, 4> kHints{{
    {"swipe_left", "hint_left", "Swipe left!", tw::Icon::ArrowLeft, {-1, 0}},
    {"swipe_right", "hint_right", "Swipe right!", tw::Icon::ArrowRight, {1, 0}},
    {"swipe_up", "hint_up", "Swipe up to jump!", tw::Icon::ArrowUp, {0, -1}},
    {"swipe_down", "hint_down", "Swipe down to slide!", tw::Icon::ArrowDown, {0, 1}},
}};

// Hint parts are placed from the screen's centre.
tw::GameObject* node(const char* name, tw::GameObject& parent, vec2 position, vec2 size) {
  return tw::ui::node(name, &parent, {0.5f, 0.5f}, position, size);
}

tw::Image& shape(const char* name, tw::GameObject& parent, vec2 position, vec2 size, vec4 color, float radius) {
  tw::Image& image = node(name, parent, position, size)->addComponent<tw::Image>();
  image.color = color;
  image.cornerRadius = radius;
  image.raycastTarget = false;
  return image;
}

// A pointing glove: palm, index finger up, thumb, and a ring where the fingertip touches.
void buildHand(tw::GameObject& hint) {
  // Centred 60 px below the arrow's centre, at y = -220 + 60 = -160; TutorialHandMotion adds the
  // clip's offset to this position.
  tw::GameObject* hand = node("hand", hint, {0, kHintCentreY + 60}, {180, 240});
  hand->addComponent<tw::CanvasGroup>().alpha = 0;
  hand->addComponent<TutorialHandMotion>();
  // The radius of 42 is half of 84, which makes the square a circle. Its centre at y = -100 lies
  // just inside the finger's top edge, at -40 - 65 = -105.
  tw::Image& ring = shape("touch", *hand, {-22, -100}, {84, 84}, colour::kTouchRing, 42);
  ring.outlineThickness = 4;
  ring.outlineColor = colour::kTouchRingEdge;
  for (tw::Image* part : {&shape("finger", *hand, {-22, -40}, {46, 130}, colour::kWhite, 23),
                          &shape("thumb", *hand, {52, 30}, {40, 80}, colour::kWhite, 20),
                          &shape("palm", *hand, {0, 60}, {128, 120}, colour::kWhite, 40)}) {
    part->outlineThickness = 5;
    part->outlineColor = colour::kInk;
    part->shadowSize = 14;
    part->shadowOffset = {0, 6};
  }
}

void buildHint(tw::GameObject& canvas, const Hint& h) {
  tw::GameObject* hint = tw::GameObject::create(h.object, &canvas.transform());
  hint->addComponent<tw::RectTransform>().stretch();
  tw::Image& arrow = shape("arrow", *hint, {0, kHintCentreY}, {300, 300}, colour::kHintArrow, 0);
  arrow.icon = h.arrow;
  tw::Text& label = node("label", *hint, {0, kHintCentreY - 330}, {1000, 140})->addComponent<tw::Text>();
  label.text = h.text;
  label.fontSize = 86;
  label.bold = true;
  label.color = colour::kWhite;
  label.outline = true;
  label.outlineColor = colour::kInk;
  label.outlineWidth = 6;
  buildHand(*hint);
  hint->setActive(false);
}

// shown must point into kHints itself, because the matching hint is found by address; a copied row
// would match none. Null gives the idle clip, of zero length and not looping.
std::shared_ptr<tw::AnimationClip> hintClip(const Hint* shown) {
  auto clip = std::make_shared<tw::AnimationClip>(shown ? shown->state : "IDLE", shown ? kLoop : 0.0f, shown != nullptr);
  // Each clip sets the dim layer and all the hints, not just its own, so a change of state needs
  // no clean-up of the previous hint.
  clip->addTrack("dim", tw::TrackProperty::Active, tw::AnimationCurve::constant(shown ? 1.0f : 0.0f));
  for (const Hint& h : kHints)
    clip->addTrack(h.object, tw::TrackProperty::Active, tw::AnimationCurve::constant(&h == shown ? 1.0f : 0.0f));
  if (!shown) return clip;

  const std::string hand = std::string(shown->object) + "/hand";
  const std::string arrow = std::string(shown->object) + "/arrow";
  // Rest, slide across, rest: the swipe reads as a movement with a start and an end.
  auto slide = [](float from, float to) {
    return tw::AnimationCurve({{0.0f, from}, {0.25f, from}, {0.95f, to}, {kLoop, to}});
  };
  const vec2 d = shown->direction;
  // The hand starts on the side opposite the swipe: for swipe_left, d.x = -1, so it goes from +230
  // to -230.
  if (d.x != 0) clip->addTrack(hand, tw::TrackProperty::PositionX, slide(-d.x * kHandTravel, d.x * kHandTravel));
  if (d.y != 0) clip->addTrack(hand, tw::TrackProperty::PositionY, slide(-d.y * kHandTravel, d.y * kHandTravel));
  // Fully visible by 0.2 s, before the slide starts at 0.25, and gone by 1.25, so the jump back to
  // the start at the loop's end is unseen.
  clip->addTrack(hand, tw::TrackProperty::Alpha,
                 tw::AnimationCurve({{0.0f, 0.0f}, {0.2f, 1.0f}, {0.95f, 1.0f}, {1.25f, 0.0f}, {kLoop, 0.0f}}));
  // Largest at 0.95 s, as the hand arrives, and back at 0.92 at the end so the loop has no step.
  clip->addTrack(arrow, tw::TrackProperty::UiScale,
                 tw::AnimationCurve({{0.0f, 0.92f}, {0.95f, 1.12f}, {kLoop, 0.92f}}));
  return clip;
}

}  // namespace

std::shared_ptr<tw::AnimatorController> tutorialCanvasAnimatorController() {
  // Built on the first call and shared by every later one.
  static const std::shared_ptr<tw::AnimatorController> controller = [] {
    auto c = std::make_shared<tw::AnimatorController>();
    c->addState(TutorialCanvasController::kIdleState, hintClip(nullptr));
    for (const Hint& h : kHints) c->addState(h.state, hintClip(&h));
    return c;
  }();
  return controller;
}

TutorialCanvasController* buildTutorialCanvas() {
  tw::GameObject* root = tw::GameObject::create(kTutorialCanvasName);
  root->setTag(TutorialCanvasController::kTag);
  root->addComponent<tw::RectTransform>();
  auto& canvas = root->addComponent<tw::Canvas>();
  canvas.sortOrder = 10;  // over the run's panels
  // Swipes over the hint must reach the swipe detector, not stop at the overlay.
  root->addComponent<tw::CanvasGroup>().blocksRaycasts = false;

  tw::GameObject* dim = tw::GameObject::create("dim", &root->transform());
  dim->addComponent<tw::RectTransform>().stretch();
  tw::Image& shade = dim->addComponent<tw::Image>();
  shade.color = colour::kHintShade;
  shade.raycastTarget = false;
  dim->setActive(false);
  for (const Hint& h : kHints) buildHint(*root, h);

  auto& animator = root->addComponent<tw::Animator>(tutorialCanvasAnimatorController());
  animator.unscaledTime = true;
  auto& controller = root->addComponent<TutorialCanvasController>();
  controller.tutorialCanvasAnimator = &animator;
  return &controller;
}

}  // namespace tarnwick
