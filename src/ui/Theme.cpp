/*
 * Builds the game's UI pieces in code with shared colours and sizes, the larger ones from the
 * smaller: popup(), ribbon() and progressBar() start from panel(), and captions go through text().
 * Apart from canvas(), which makes a root, the builders hang their nodes under a given parent.
 * They hand back the part a caller goes on to change, such as the fill of a bar or the number of a
 * candy counter. Some child names matter, since buttonLabel() finds its text by name.
 */
#include "src/ui/Theme.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"

namespace tarnwick::theme {

glm::vec4 buttonColour(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return colour::kPrimary;
    case ButtonStyle::Secondary: return colour::kSecondary;
    case ButtonStyle::Warning: return colour::kWarning;
    case ButtonStyle::Danger: return colour::kDanger;
    case ButtonStyle::Neutral: return colour::kNeutral;
  }
  // Catches a value that no case above names; without it such a value would run off the end of the
  // function, which is undefined behaviour.
  return colour::kSecondary;
}

namespace {
// Light buttons take ink labels, saturated ones white.
glm::vec4 labelColour(ButtonStyle style) {
  return style == ButtonStyle::Neutral ? colour::kInk : colour::kWhite;
}
}  // namespace

tw::GameObject* canvas(const std::string& name, int sortOrder) {
  tw::GameObject* root = tw::GameObject::create(name);
  root->addComponent<tw::RectTransform>();
  root->addComponent<tw::Canvas>().sortOrder = sortOrder;
  return root;
}

tw::Image& panel(tw::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, const glm::vec4& colour) {
  tw::Image& image = tw::ui::node(name, parent, anchor, position, size)->addComponent<tw::Image>();
  image.color = colour;
  image.cornerRadius = metric::kCardRadius;
  image.shadowSize = metric::kShadow;
  // Panels do not take taps themselves. A tap on a popup's card goes through to the backdrop
  // behind it, which stops it there.
  image.raycastTarget = false;
  return image;
}

tw::Text& text(tw::GameObject* parent, const std::string& content, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, float fontSize, const glm::vec4& colour, tw::TextAlignment alignment, bool bold,
               bool outline) {
  tw::Text& t = tw::ui::label(parent, content, anchor, position, size, fontSize, colour, alignment, bold);
  if (outline) {
    t.outline = true;
    t.outlineColor = colour::kOutline;
  }
  return t;
}

tw::GameObject* ribbon(tw::GameObject* parent, const std::string& title, glm::vec2 anchor, glm::vec2 position,
                       float width) {
  tw::Image& band = panel(parent, "ribbon", anchor, position, {width, 130.0f}, colour::kBusYellow);
  band.cornerRadius = 30.0f;
  band.shadowSize = 12.0f;
  // The title box is 40 narrower than the band, so a ribbon 600 wide leaves 560 for its text.
  text(&band.gameObject(), title, {0.5f, 0.5f}, {0.0f, 0.0f}, {width - 40.0f, 120.0f}, type::kTitle, colour::kInk,
       tw::TextAlignment::Center, true);
  return &band.gameObject();
}

tw::Button& button(tw::GameObject* parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, ButtonStyle style, std::function<void()> onClick,
                   tw::Icon icon) {
  tw::GameObject* go = tw::ui::node(name, parent, anchor, position, size);
  tw::Image& back = go->addComponent<tw::Image>();
  back.color = buttonColour(style);
  back.cornerRadius = metric::kButtonRadius;
  back.shadowSize = 14.0f;
  back.shadowOffset = {0.0f, 8.0f};
  tw::Button& b = go->addComponent<tw::Button>();
  // An empty function is not subscribed, because calling one at the tap would throw. A button can
  // so be built first and given its handler later through onClick.
  if (onClick) b.onClick.subscribe(std::move(onClick));

  const float iconSize = icon == tw::Icon::None ? 0.0f : size.y * 0.55f;
  const float gap = iconSize > 0.0f ? 20.0f : 0.0f;
  if (icon != tw::Icon::None) {
    tw::GameObject* ic = tw::ui::node("icon", go, {0.0f, 0.5f}, {36.0f, 0.0f}, {iconSize, iconSize});
    tw::Image& glyph = ic->addComponent<tw::Image>();
    glyph.icon = icon;
    glyph.color = labelColour(style);
    // The glyph takes no taps, which leaves them to the button's own image behind it.
    glyph.raycastTarget = false;
    // With the pivot on the left edge, the x of 36 is where the icon begins and not where its
    // middle lies. The label below is placed in the same way.
    ic->getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  }
  // With an icon, the label begins after the left margin of 36, the icon and the gap. A button of
  // 400 by 120 has an icon of 66, so the text starts at 36 + 66 + 20 = 122 and is 400 - 122 - 20 =
  // 258 wide. Without an icon it starts at 20 and is 360 wide.
  const float textLeft = iconSize > 0.0f ? 36.0f + iconSize + gap : 20.0f;
  tw::Text& label = text(go, caption, {0.0f, 0.5f}, {textLeft, 0.0f}, {size.x - textLeft - 20.0f, size.y},
                         type::kButton, labelColour(style), tw::TextAlignment::Center, true);
  // buttonLabel() looks for this name, so the two must change together.
  label.gameObject().setName("label");
  label.gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  return b;
}

tw::Button& iconButton(tw::GameObject* parent, const std::string& name, tw::Icon icon, glm::vec2 anchor,
                       glm::vec2 position, ButtonStyle style, std::function<void()> onClick, float diameter) {
  tw::GameObject* go = tw::ui::node(name, parent, anchor, position, {diameter, diameter});
  tw::Image& back = go->addComponent<tw::Image>();
  back.color = buttonColour(style);
  // Half the side as corner radius turns the square into a circle.
  back.cornerRadius = diameter * 0.5f;
  back.shadowSize = 12.0f;
  back.shadowOffset = {0.0f, 6.0f};
  tw::Button& b = go->addComponent<tw::Button>();
  if (onClick) b.onClick.subscribe(std::move(onClick));
  tw::GameObject* ic = tw::ui::node("icon", go, {0.5f, 0.5f}, {0.0f, 0.0f}, {diameter * 0.56f, diameter * 0.56f});
  tw::Image& glyph = ic->addComponent<tw::Image>();
  glyph.icon = icon;
  glyph.color = labelColour(style);
  glyph.raycastTarget = false;
  return b;
}

// Gives null for a button made by iconButton(), which has no child called "label", so the result
// needs a test before use.
tw::Text* buttonLabel(tw::Button& button) {
  tw::Transform* label = button.gameObject().transform().find("label");
  return label ? label->gameObject().getComponent<tw::Text>() : nullptr;
}

PopupParts popup(tw::GameObject* canvasRoot, const std::string& name, const std::string& boolParameter,
                 glm::vec2 cardSize, const std::string& title) {
  PopupParts parts;
  parts.root = tw::GameObject::create(name, &canvasRoot->transform());
  parts.root->addComponent<tw::RectTransform>().stretch();
  // The backdrop is a raycast target, so taps on the dimmed scene reach nothing beneath it.
  tw::GameObject* shade = tw::GameObject::create("backdrop", &parts.root->transform());
  shade->addComponent<tw::RectTransform>().stretch();
  shade->addComponent<tw::Image>().color = colour::kBackdrop;
  parts.card = &panel(parts.root, "card", {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize).gameObject();
  // The ribbon takes 80% of the card's width, 720 on a card 900 wide. With an empty title the card
  // has no ribbon.
  if (!title.empty()) ribbon(parts.card, title, {0.5f, 0.0f}, {0.0f, 0.0f}, cardSize.x * 0.8f);
  // Attached to the root that holds both backdrop and card, so one bool governs the two together.
  parts.animator = &tw::Popup::attach(*parts.root, boolParameter);
  return parts;
}

tw::Image& progressBar(tw::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, const glm::vec4& fill) {
  tw::Image& track = panel(parent, name, anchor, position, size, colour::kProgressTrack);
  track.cornerRadius = size.y * 0.5f;
  track.shadowSize = 0.0f;
  tw::GameObject* f = tw::GameObject::create("fill", &track.gameObject().transform());
  // The fill covers the whole track and is cut by fillAmount, so progress changes that one number
  // and never the rectangle.
  f->addComponent<tw::RectTransform>().stretch();
  tw::Image& bar = f->addComponent<tw::Image>();
  bar.color = fill;
  bar.cornerRadius = size.y * 0.5f;
  bar.fillMethod = tw::Image::FillMethod::Horizontal;
  // The bar starts empty. The caller gets this image, not the track, and raises its fillAmount.
  bar.fillAmount = 0.0f;
  bar.raycastTarget = false;
  return bar;
}

tw::Text& candyAmount(tw::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, float fontSize, const glm::vec4& textColour, bool outline) {
  tw::GameObject* box = tw::ui::node(name, parent, anchor, position, size);
  tw::GameObject* icon = tw::ui::node("icon", box, {0.0f, 0.5f}, {0.0f, 0.0f}, {size.y * 0.8f, size.y * 0.8f});
  icon->getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  tw::Image& glyph = icon->addComponent<tw::Image>();
  glyph.icon = tw::Icon::Candy;
  glyph.color = colour::kCandy;
  glyph.raycastTarget = false;
  // The icon is a square of 80% of the box height, followed by a gap of 12. In a box of 200 by 60
  // the icon is 48, so the number starts at 60 and has 140 left.
  const float left = size.y * 0.8f + 12.0f;
  // The "0" stands until the caller writes an amount into the returned text.
  tw::Text& amount = text(box, "0", {0.0f, 0.5f}, {left, 0.0f}, {size.x - left, size.y}, fontSize, textColour,
                          tw::TextAlignment::Left, true, outline);
  amount.gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  amount.gameObject().setName("amount");
  return amount;
}

}  // namespace tarnwick::theme
