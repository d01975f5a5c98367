#pragma once
// The one look of every game screen: the palette, the type sizes and the builders of panels,
// ribbons, buttons and popups. Screens (menu, popups of a run, garage, shop, settings,
// achievements) build from these, so the game reads as one game and a restyle is this file.
//
// Sizes are canvas pixels of the 1080 x 1920 portrait reference (see tw::Canvas); the canvas
// scales them to the window.

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Icons.h"
#include "engine/ui/Text.h"

namespace tw {
class Animator;
class Button;
class GameObject;
class Image;
}  // namespace tw

namespace tarnwick::theme {

// Palette: a warm school-day look, deep ink on cream cards, candy pink and bus yellow accents.
namespace colour {
inline const glm::vec4 kInk{0.15f, 0.12f, 0.30f, 1.0f};        // text on light cards
inline const glm::vec4 kInkMuted{0.42f, 0.40f, 0.55f, 1.0f};   // secondary text
inline const glm::vec4 kPaper{1.0f, 0.98f, 0.94f, 1.0f};       // popup cards
inline const glm::vec4 kPaperShade{0.93f, 0.90f, 0.84f, 1.0f}; // rows and wells on cards
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kOutline{0.15f, 0.12f, 0.30f, 0.9f};    // outline of text over the 3D scene
inline const glm::vec4 kHudPanel{0.12f, 0.10f, 0.28f, 0.45f};  // translucent panels over the run
inline const glm::vec4 kBackdrop{0.05f, 0.04f, 0.12f, 0.55f};  // dims the scene behind a popup
inline const glm::vec4 kPrimary{0.18f, 0.72f, 0.36f, 1.0f};    // go: run, play again, buy, confirm
inline const glm::vec4 kSecondary{0.22f, 0.48f, 0.92f, 1.0f};  // other actions
inline const glm::vec4 kWarning{0.95f, 0.55f, 0.15f, 1.0f};    // adverts, offers
inline const glm::vec4 kDanger{0.88f, 0.25f, 0.30f, 1.0f};     // close, quit, refuse
inline const glm::vec4 kNeutral{0.80f, 0.78f, 0.86f, 1.0f};    // cancel, back
inline const glm::vec4 kBusYellow{1.0f, 0.80f, 0.16f, 1.0f};   // ribbons, highlights, "new best"
inline const glm::vec4 kCandy{1.0f, 0.45f, 0.70f, 1.0f};       // the candy icon and amounts
inline const glm::vec4 kLocked{0.55f, 0.55f, 0.62f, 1.0f};
inline const glm::vec4 kSuccess{0.18f, 0.72f, 0.36f, 1.0f};
inline const glm::vec4 kProgressTrack{0.86f, 0.83f, 0.92f, 1.0f};
inline const glm::vec4 kCover{0.13f, 0.10f, 0.27f, 1.0f};      // the scene transition's full-screen cover
inline const glm::vec4 kFlash{1.0f, 0.98f, 0.90f, 0.85f};      // the flash over the run on a revive
inline const glm::vec4 kShopBag{0.98f, 0.52f, 0.25f, 1.0f};     // the shop's bigger candy packs
inline const glm::vec4 kShopJar{0.62f, 0.38f, 0.92f, 1.0f};
inline const glm::vec4 kHintShade{0.05f, 0.04f, 0.12f, 0.3f};  // the light dimming behind a tutorial hint
inline const glm::vec4 kHintArrow{1.0f, 0.85f, 0.25f, 0.95f};  // a tutorial hint's arrow
inline const glm::vec4 kTouchRing{1.0f, 1.0f, 1.0f, 0.45f};    // where a hint's fingertip touches
inline const glm::vec4 kTouchRingEdge{1.0f, 1.0f, 1.0f, 0.9f};
}  // namespace colour

// Type sizes, canvas px.
namespace type {
inline constexpr float kHuge = 120.0f;    // the score on the game-over card, countdowns
inline constexpr float kTitle = 76.0f;    // ribbon and screen titles
inline constexpr float kHeading = 58.0f;  // HUD numbers, section headings
inline constexpr float kButton = 52.0f;   // button labels
inline constexpr float kBody = 44.0f;     // running text, rows
inline constexpr float kSmall = 34.0f;    // hints, captions
}  // namespace type

// Metrics, canvas px.
namespace metric {
inline constexpr float kCardRadius = 48.0f;
inline constexpr float kButtonRadius = 40.0f;
inline constexpr float kButtonHeight = 140.0f;   // large enough for a thumb on a phone
inline constexpr float kIconButton = 150.0f;     // round icon buttons (pause, home, share)
inline constexpr float kSafeMargin = 60.0f;      // kept clear along the screen's edges
inline constexpr float kShadow = 24.0f;
inline constexpr int kPopupSortOrder = 50;       // popups draw above the HUD (sort order 1..10)
inline constexpr int kTransitionSortOrder = 1000;  // the scene transition covers everything
}  // namespace metric

enum class ButtonStyle { Primary, Secondary, Warning, Danger, Neutral };
glm::vec4 buttonColour(ButtonStyle style);

// A full-screen canvas root with a RectTransform; sortOrder decides what draws on top.
tw::GameObject* canvas(const std::string& name, int sortOrder);

// A rounded card with a soft shadow.
tw::Image& panel(tw::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, const glm::vec4& colour = colour::kPaper);

// Text in the game's face; over the 3D scene pass outline = true so it reads on any background.
tw::Text& text(tw::GameObject* parent, const std::string& content, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, float fontSize, const glm::vec4& colour = colour::kInk,
               tw::TextAlignment alignment = tw::TextAlignment::Center, bool bold = false, bool outline = false);

// A title ribbon (bus yellow band, bold ink text) across the top of a card.
tw::GameObject* ribbon(tw::GameObject* parent, const std::string& title, glm::vec2 anchor, glm::vec2 position,
                       float width);

// A rounded button with a label and an optional icon left of it. The label is the child "label"
// of the returned button's object, so controllers can change its text.
tw::Button& button(tw::GameObject* parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, ButtonStyle style, std::function<void()> onClick = {},
                   tw::Icon icon = tw::Icon::None);

// A round button showing only an icon (pause, home, share, arrows, close).
tw::Button& iconButton(tw::GameObject* parent, const std::string& name, tw::Icon icon, glm::vec2 anchor,
                       glm::vec2 position, ButtonStyle style, std::function<void()> onClick = {},
                       float diameter = metric::kIconButton);

// The label a theme button carries (its child "label"), or null.
tw::Text* buttonLabel(tw::Button& button);

// A popup: under a canvas, a full-screen dimming backdrop that swallows taps, and a centred
// card of the given size, shown and hidden by boolParameter through tw::Popup. Returns the
// popup root (fill `card` with content); the animator is on the root.
struct PopupParts {
  tw::GameObject* root = nullptr;  // carries the CanvasGroup and the popup animator
  tw::GameObject* card = nullptr;  // the centred card to put content on
  tw::Animator* animator = nullptr;
};
PopupParts popup(tw::GameObject* canvasRoot, const std::string& name, const std::string& boolParameter,
                 glm::vec2 cardSize, const std::string& title = "");

// A horizontal progress bar (track and fill); returns the fill image (set fillAmount 0..1).
tw::Image& progressBar(tw::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, const glm::vec4& fill = colour::kSuccess);

// A candy icon followed by an amount, right-aligned in its rect; returns the amount's label.
tw::Text& candyAmount(tw::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, float fontSize, const glm::vec4& textColour = colour::kInk,
                      bool outline = false);

}  // namespace tarnwick::theme
