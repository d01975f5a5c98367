/*
 * Builds the main menu scene from code: camera and light, the podium with its street, the menu
 * panel and the popups. MainMenuButtonController sits on the root canvas and is the hub: the
 * builders store the animators, texts and controllers they make in it, and the buttons call back
 * into it. It must therefore exist before those builders run, and its candy text before the garage
 * is built. The popups go on a second canvas, outside the group that fades the panel out.
 */
#include "src/scenes/MainMenuScene.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/PurchaseService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "src/achievements/AchievementCanvasController.h"
#include "src/game/GameManager.h"
#include "src/scenes/AchievementCanvas.h"
#include "src/scenes/CartCanvas.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/GarageScreen.h"
#include "src/scenes/SceneLoaderOverlay.h"
#include "src/scenes/TrackModels.h"
#include "src/services/GameConfig.h"
#include "src/shop/CartController.h"
#include "src/track/PickupSpin.h"
#include "src/ui/FeedbackPopupController.h"
#include "src/ui/MainMenuButtonController.h"
#include "src/ui/SettingCanvasController.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using theme::ButtonStyle;
namespace colour = theme::colour;
namespace type = theme::type;

// The podium's other radii come from this: the dark rim is 1.82, the yellow disc 1.7 and the cream
// top 1.48, which leaves a yellow ring 0.22 wide.
constexpr float kStageRadius = 1.7f;

// ---- the stage -------------------------------------------------------------------------------

void buildCameraAndLight() {
  tw::GameObject* cam = tw::GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  // In front of the stage, a little above, looking back at the child (who faces +z).
  cam->transform().setLocalPosition({0.0f, 3.6f, 9.5f});
  // The half turn points the camera down -z. Over the 9.5 units to the stage a 17 degree pitch
  // drops about 2.9, so the centre of the view meets the podium's axis at a height of about 0.7.
  cam->transform().setLocalEulerAngles({17.0f, 180.0f, 0.0f});
  auto& camera = cam->addComponent<tw::Camera>();
  camera.fieldOfView = 42.0f;
  // Well beyond the fog's end at 70, so the street has faded into the haze before the far plane
  // cuts it off.
  camera.farClip = 160.0f;

  tw::GameObject* sun = tw::GameObject::create("sun");
  sun->transform().setLocalEulerAngles({40.0f, 150.0f, 0.0f});
  sun->addComponent<tw::Light>().intensity = 1.1f;
  // These settings are static and outlive a scene, so they are reset before the menu sets its own.
  // Resetting later would wipe the fog and sky given below.
  tw::RenderSettings::reset();
  tw::RenderSettings::fog = true;
  tw::RenderSettings::fogStart = 18.0f;
  tw::RenderSettings::fogEnd = 70.0f;
  tw::RenderSettings::fogColor = {0.96f, 0.86f, 0.78f};  // a warm morning haze
  tw::RenderSettings::skyColor = {0.45f, 0.66f, 0.96f};
}

void buildStage() {
  tw::GameObject* stage = tw::GameObject::create("stage");
  tw::MeshBuilder mb;
  // A round podium: a dark rim and a cream top with a yellow ring.
  mb.addCylinder({0, 0.12f, 0}, kStageRadius + 0.12f, 0.24f, vec4(0.25f, 0.22f, 0.40f, 1), 40);
  // Each disc is placed by its centre: the rim fills 0 to 0.24, the yellow 0.24 to 0.28 and the
  // cream 0.275 to 0.295. The cream sinks a little into the yellow, so there is no gap, and its
  // top ends just under the 0.3 where the garage puts its anchor.
  mb.addCylinder({0, 0.26f, 0}, kStageRadius, 0.04f, colour::kBusYellow, 40);
  mb.addCylinder({0, 0.285f, 0}, kStageRadius - 0.22f, 0.02f, colour::kPaper, 40);
  stage->addComponent<tw::MeshRenderer>(mb.build(), std::make_shared<tw::Material>());

  // The podium stands on the street, which runs off into the haze behind it.
  auto ground = std::make_shared<tw::Material>();
  ground->drawOrder = 1;  // after what stands on it
  auto groundMesh = track_models::roadGround();
  for (int i = 0; i < 3; ++i) {
    tw::GameObject* road = tw::GameObject::create("street", &stage->transform());
    // Each piece lies one segment length further from the camera than the last. The ground sits
    // 0.01 below zero, so it does not share a plane with the podium's underside.
    road->transform().setLocalPosition({0.0f, -0.01f, -8.0f - track_models::kSegmentLength * static_cast<float>(i)});
    road->transform().setLocalRotation(track_models::alongRoad());
    road->addComponent<tw::MeshRenderer>(groundMesh, ground);
    tw::GameObject::create("scenery", &road->transform())
        ->addComponent<tw::MeshRenderer>(track_models::roadScenery(i % track_models::kSegmentVariants),
                                         std::make_shared<tw::Material>());
  }
  // Two candies spinning either side of the podium.
  for (float x : {-1.6f, 1.6f}) {
    tw::GameObject* candy = tw::GameObject::create("stage_candy", &stage->transform());
    // At x 1.6 and z -1.2 a candy is 2.0 from the podium's axis, just outside the 1.82 rim, and on
    // the far side from the camera.
    candy->transform().setLocalPosition({x, 1.6f, -1.2f});
    candy->addComponent<tw::MeshRenderer>(track_models::candy(), std::make_shared<tw::Material>());
    candy->addComponent<PickupSpin>().degreesPerSecond = 90.0f;
  }
}

// ---- the menu panel --------------------------------------------------------------------------

std::shared_ptr<tw::AnimatorController> mainMenuPanelController() {
  // The panel shows by default and fades away while "hide_main_menu" holds (the run is loading).
  auto shown = std::make_shared<tw::AnimationClip>("main_menu_shown", 0.0f);
  // An empty target name means the object the animator is on, here the whole panel.
  shown->addTrack("", tw::TrackProperty::Alpha, tw::AnimationCurve::constant(1));
  shown->addTrack("", tw::TrackProperty::Interactable, tw::AnimationCurve::constant(1));
  auto hidden = std::make_shared<tw::AnimationClip>("main_menu_hidden", 0.25f);
  hidden->addTrack("", tw::TrackProperty::Alpha, tw::AnimationCurve::easeInOut(0, 1, 0.25f, 0));
  // Taps are refused from the first frame of the fade, so a second button cannot be pressed while
  // the panel is going away.
  hidden->addTrack("", tw::TrackProperty::Interactable, tw::AnimationCurve::constant(0));
  auto back = std::make_shared<tw::AnimationClip>("main_menu_show", 0.25f);
  back->addTrack("", tw::TrackProperty::Alpha, tw::AnimationCurve::easeInOut(0, 0, 0.25f, 1));
  back->addTrack("", tw::TrackProperty::Interactable, tw::AnimationCurve::constant(1));
  auto c = std::make_shared<tw::AnimatorController>();
  c->addBool("hide_main_menu");
  c->addState("shown", shown);
  c->addState("hidden", hidden);
  c->addState("show", back);
  c->addBoolTransition("shown", "hidden", "hide_main_menu", true);
  // After its first return the panel rests in "show", not in "shown", so both need a way to
  // "hidden"; without this one the panel could be hidden just once.
  c->addBoolTransition("show", "hidden", "hide_main_menu", true);
  c->addBoolTransition("hidden", "show", "hide_main_menu", false);
  return c;
}

// A HUD chip over the stage: a translucent pill with an icon and a bold number.
tw::Text& statChip(tw::GameObject* parent, const char* name, tw::Icon icon, const vec4& iconColour, vec2 anchor,
                   vec2 position, const char* caption) {
  tw::Image& chip = theme::panel(parent, name, anchor, position, {440.0f, 150.0f}, colour::kHudPanel);
  chip.cornerRadius = 75.0f;
  chip.shadowSize = 0.0f;
  tw::GameObject* ic = tw::ui::node("icon", &chip.gameObject(), {0.0f, 0.5f}, {30.0f, 0.0f}, {96.0f, 96.0f});
  // With the pivot on its left edge the icon covers 30 to 126, and the two texts below, set up the
  // same way, cover 150 to 420 of the chip's 440.
  ic->getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  tw::Image& glyph = ic->addComponent<tw::Image>();
  glyph.icon = icon;
  glyph.color = iconColour;
  glyph.raycastTarget = false;
  theme::text(&chip.gameObject(), caption, {0.0f, 0.5f}, {150.0f, -34.0f}, {270.0f, 50.0f}, type::kSmall,
              colour::kWhite, tw::TextAlignment::Left, true, true)
      .gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  tw::Text& value = theme::text(&chip.gameObject(), "00", {0.0f, 0.5f}, {150.0f, 18.0f}, {270.0f, 80.0f},
                                type::kHeading, colour::kWhite, tw::TextAlignment::Left, true, true);
  value.gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  // Gives the number a fixed name, independent of what it shows. Both chips use the same one, so a
  // search has to start from the chip.
  value.gameObject().setName("value");
  return value;
}

// A round icon button with a caption under it.
tw::Button& menuIcon(tw::GameObject* parent, const char* name, tw::Icon icon, const char* caption, vec2 position,
                     ButtonStyle style, std::function<void()> onClick) {
  // Icon and caption hang in one slot, so a single position moves both. The slot's name gets a
  // suffix, which leaves the plain name to the button itself.
  tw::GameObject* slot = tw::ui::node(std::string(name) + "_slot", parent, {0.5f, 1.0f}, position, {170.0f, 220.0f});
  tw::Button& b = theme::iconButton(slot, name, icon, {0.5f, 0.0f}, {0.0f, 0.0f}, style, std::move(onClick), 150.0f);
  theme::text(slot, caption, {0.5f, 1.0f}, {0.0f, -8.0f}, {190.0f, 44.0f}, type::kSmall, colour::kWhite,
              tw::TextAlignment::Center, true, true);
  return b;
}

void buildMenuPanel(tw::GameObject* canvasRoot, MainMenuButtonController& menu) {
  // The handlers below capture the menu by reference. The panel is a child of the canvas the menu
  // sits on, so its buttons do not outlive the controller.
  tw::GameObject* panel = tw::GameObject::create("main_menu_panel", &canvasRoot->transform());
  panel->addComponent<tw::RectTransform>().stretch();
  panel->addComponent<tw::CanvasGroup>();
  tw::Animator& panelAnimator = panel->addComponent<tw::Animator>(mainMenuPanelController());
  panelAnimator.unscaledTime = true;
  menu.mMainMenuAnimator = &panelAnimator;

  const float m = theme::metric::kSafeMargin;
  menu.highScoreText = &statChip(panel, "best_score", tw::Icon::Trophy, colour::kBusYellow, {0.0f, 0.0f},
                                 {m, m}, "BEST");
  // Must come before buildGarage, which copies this pointer for the garage's own use.
  menu.candyCountText = &statChip(panel, "candy_balance", tw::Icon::Candy, colour::kCandy, {1.0f, 0.0f},
                                  {-m, m}, "CANDIES");

  // The title, over the sky.
  theme::text(panel, "TARNWICK", {0.5f, 0.0f}, {0.0f, 380.0f}, {1000.0f, 170.0f}, type::kHuge, colour::kBusYellow,
              tw::TextAlignment::Center, true, true);
  theme::text(panel, "Catch the school bus!", {0.5f, 0.0f}, {0.0f, 560.0f}, {900.0f, 70.0f}, type::kBody,
              colour::kWhite, tw::TextAlignment::Center, true, true);

  // Restore purchases only where the platform asks for it.
  if (tw::PurchaseService::platformName() == "iOS") {
    // On other platforms the button is not created at all. Its offset of 240 below the margin
    // clears the candy chip, which is 150 high.
    theme::button(panel, "restore_button", "Restore", {1.0f, 0.0f}, {-m - 160.0f, m + 240.0f}, {320.0f, 100.0f},
                  ButtonStyle::Neutral, [&menu] { menu.onRestorePurchaseClicked(); });
  }

  // The garage: the row of models on the stage, its arrows and the unlock price button.
  buildGarage(panel, menu);

  theme::button(panel, kMenuRunButton, "RUN", {0.5f, 1.0f}, {0.0f, -470.0f}, {620.0f, 180.0f}, ButtonStyle::Primary,
                [&menu] { menu.onMainMenuRunButtonClicked(); }, tw::Icon::Play);

  // The day's shared track, under the row of doors.
  theme::button(panel, kMenuDailyButton, "DAILY RUN", {0.5f, 1.0f}, {0.0f, -m}, {620.0f, 115.0f},
                ButtonStyle::Warning, [&menu] { menu.onDailyRunButtonClicked(); }, tw::Icon::Star);

  // One row of the menu's other doors.
  struct Door {
    const char* name;
    tw::Icon icon;
    const char* caption;
    ButtonStyle style;
    std::function<void()> onClick;
  };
  // The array dies when this function returns; each button is given its own copy of the handler,
  // so the taps go on working.
  const Door doors[] = {
      {"shop_button", tw::Icon::Cart, "Shop", ButtonStyle::Warning, [&menu] { menu.showCartCanvas(); }},
      {"achievement_button", tw::Icon::Trophy, "Awards", ButtonStyle::Secondary,
       [&menu] {
         // Looked up at the tap rather than now: the achievement canvas is built after this panel,
         // so the pointer is still unset here. If it is missing, the tap does nothing.
         if (AchievementCanvasController* a = menu.mAchievementCanvasController.get()) a->showAchievementCanvas();
       }},
      {"leaderboard_button", tw::Icon::Leaderboard, "Ranks", ButtonStyle::Secondary,
       [&menu] { menu.onLeaderBoardButtonClciked(); }},
      {"setting_button", tw::Icon::Gear, "Settings", ButtonStyle::Secondary, [&menu] { menu.showSettingCanvas(); }},
      {"facebook_button", tw::Icon::Heart, "Like us", ButtonStyle::Danger, [&menu] { menu.onFacebookButtonClicked(); }},
      {"feedback_button", tw::Icon::Star, "Feedback", ButtonStyle::Neutral, [&menu] { menu.showFeedbackPopup(); }},
  };
  const float spacing = 165.0f;
  // Half of the five gaps between six doors, which centres the row: the doors stand at -412.5,
  // -247.5, -82.5, 82.5, 247.5 and 412.5. Adding or removing a door means changing 2.5 to half the
  // new number of gaps.
  const float first = -spacing * 2.5f;
  int i = 0;
  for (const Door& d : doors)
    menuIcon(panel, d.name, d.icon, d.caption, {first + spacing * static_cast<float>(i++), -m - 170.0f}, d.style,
             d.onClick);
}

// ---- popups ----------------------------------------------------------------------------------

// A popup card's body text under its ribbon.
void bodyText(tw::GameObject* card, const std::string& words, float y, float height = 200.0f) {
  // The offset y is measured down from the card's top edge. The 760 width leaves 50 on each side
  // of the narrowest card here (860), and wrapping breaks longer sentences inside it.
  tw::Text& t = theme::text(card, words, {0.5f, 0.0f}, {0.0f, y}, {760.0f, height}, type::kBody, colour::kInk);
  t.wrap = true;
}

// Two buttons side by side along a card's bottom edge.
void buttonPair(tw::GameObject* card, float cardWidth, const char* leftName, const char* leftCaption,
                ButtonStyle leftStyle, std::function<void()> left, const char* rightName, const char* rightCaption,
                ButtonStyle rightStyle, std::function<void()> right) {
  // Three gaps of 50 (left, middle, right) come off the width and the buttons share the rest. A
  // card 920 wide gives buttons of 385 with centres 217.5 either side of the middle, so their
  // outer edges reach 410, which is 50 short of the card's edge at 460.
  const float w = (cardWidth - 3 * 50.0f) * 0.5f;
  theme::button(card, leftName, leftCaption, {0.5f, 1.0f}, {-(w + 50.0f) * 0.5f, -110.0f}, {w, 140.0f}, leftStyle,
                std::move(left));
  theme::button(card, rightName, rightCaption, {0.5f, 1.0f}, {(w + 50.0f) * 0.5f, -110.0f}, {w, 140.0f}, rightStyle,
                std::move(right));
}

void closeCorner(tw::GameObject* card, std::function<void()> onClick) {
  theme::iconButton(card, "close_button", tw::Icon::Close, {1.0f, 0.0f}, {-20.0f, 20.0f}, ButtonStyle::Danger,
                    std::move(onClick), 110.0f);
}

// One row of the settings card: an icon, a caption and a control area to its right.
tw::GameObject* settingRow(tw::GameObject* card, const char* name, tw::Icon icon, const char* caption, float y) {
  tw::Image& row = theme::panel(card, name, {0.5f, 0.0f}, {0.0f, y}, {820.0f, 150.0f}, colour::kPaperShade);
  row.cornerRadius = 36.0f;
  row.shadowSize = 0.0f;
  if (icon != tw::Icon::None) {
    tw::GameObject* ic = tw::ui::node("icon", &row.gameObject(), {0.0f, 0.5f}, {40.0f, 0.0f}, {80.0f, 80.0f});
    tw::Image& glyph = ic->addComponent<tw::Image>();
    glyph.icon = icon;
    glyph.color = colour::kSecondary;
    glyph.raycastTarget = false;
  }
  // The caption keeps its place when the row has no icon, so the captions of all rows line up. Its
  // box ends at 360, and the control goes to the right of that.
  theme::text(&row.gameObject(), caption, {0.0f, 0.5f}, {150.0f, 0.0f}, {210.0f, 80.0f}, type::kBody, colour::kInk,
              tw::TextAlignment::Left, true)
      .gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  return &row.gameObject();
}

void buildSettingsPopup(tw::GameObject* popups, tw::GameObject* canvasRoot, MainMenuButtonController& menu) {
  const vec2 size{920.0f, 1000.0f};
  theme::PopupParts p = theme::popup(popups, "setting_canvas", "show_setting_canvas", size, "Settings");
  menu.mSettingCanvasAnimator = p.animator;
  // The controller sits on the always-active canvas, so it starts (and applies the stored
  // levels) whether or not the panel has ever been shown.
  auto& settings = canvasRoot->addComponent<SettingCanvasController>();
  menu.mSettingCanvasController = &settings;

  auto slider = [&](const char* name, tw::Icon icon, const char* caption, float y) -> tw::Slider& {
    tw::GameObject* row = settingRow(p.card, name, icon, caption, y);
    tw::Slider& s = tw::ui::node("slider", row, {1.0f, 0.5f}, {-50.0f, 0.0f}, {400.0f, 70.0f})->addComponent<tw::Slider>();
    s.fillColor = colour::kSecondary;
    s.trackColor = colour::kProgressTrack;
    return s;
  };
  tw::Slider& music = slider("music_row", tw::Icon::Music, "Music", 190.0f);
  tw::Slider& sfx = slider("sfx_row", tw::Icon::Sound, "Effects", 360.0f);
  tw::GameObject* vib = settingRow(p.card, "vibration_row", tw::Icon::None, "Vibration", 530.0f);
  tw::Toggle& toggle = tw::ui::node("toggle", vib, {1.0f, 0.5f}, {-50.0f, 0.0f}, {170.0f, 86.0f})->addComponent<tw::Toggle>();
  toggle.onColor = colour::kPrimary;
  settings.musicSlider = &music;
  settings.sfxSlider = &sfx;
  settings.vibrationToggle = &toggle;
  tw::Ref<SettingCanvasController> ref(&settings);
  // The methods take no arguments, so the controller has to read the new values from the widgets,
  // through the pointers set above. The checked reference matters because these widgets and the
  // controller are on different canvases and need not be destroyed together.
  music.onValueChanged.subscribe([ref](float) { if (ref) ref->onMusicLevelSliderValueChanged(); });
  sfx.onValueChanged.subscribe([ref](float) { if (ref) ref->onSFXLevelSliderValueChanged(); });
  toggle.onValueChanged.subscribe([ref](bool) { if (ref) ref->onToggleVibration(); });

  theme::button(p.card, "done_button", "Done", {0.5f, 1.0f}, {0.0f, -80.0f}, {420.0f, 140.0f}, ButtonStyle::Primary,
                [&menu] { menu.hideSettingCanvas(); });
  closeCorner(p.card, [&menu] { menu.hideSettingCanvas(); });
}

void buildRatePopup(tw::GameObject* popups, MainMenuButtonController& menu) {
  const vec2 size{920.0f, 860.0f};
  theme::PopupParts p = theme::popup(popups, "rate_now_popup", "show_rate_now_popup", size, "Enjoying it?");
  menu.mRateNowAnimator = p.animator;
  // Five stars across the card.
  for (int i = 0; i < 5; ++i) {
    // Offsets of -240, -120, 0, 120 and 240 centre the row, with 20 between stars 100 wide. They
    // are decoration and take no taps; the choice is made with the buttons.
    tw::GameObject* star = tw::ui::node("star", p.card, {0.5f, 0.0f}, {-240.0f + 120.0f * static_cast<float>(i), 220.0f},
                                        {100.0f, 100.0f});
    tw::Image& glyph = star->addComponent<tw::Image>();
    glyph.icon = tw::Icon::Star;
    glyph.color = colour::kBusYellow;
    glyph.raycastTarget = false;
  }
  bodyText(p.card, "If you like the game, a rating on the store helps other players find it.", 340.0f, 170.0f);
  buttonPair(p.card, size.x, "rate_no_button", "Not really", ButtonStyle::Neutral, [&menu] { menu.rateNowNoButtonClicked(); },
             "rate_yes_button", "Rate now", ButtonStyle::Primary, [&menu] { menu.rateNowYesButtonClicked(); });
}

void buildFeedbackPopup(tw::GameObject* popups, MainMenuButtonController& menu) {
  const vec2 size{940.0f, 1100.0f};
  theme::PopupParts p = theme::popup(popups, "feedback_popup", "show_feedback_popup", size, "Feedback");
  menu.mFeedbackAnimator = p.animator;
  bodyText(p.card, "Tell us what would make the game better. No name or address is sent.", 190.0f, 130.0f);
  tw::InputField& field =
      tw::ui::node("feedback_input", p.card, {0.5f, 0.0f}, {0.0f, 340.0f}, {820.0f, 460.0f})->addComponent<tw::InputField>();
  field.multiLine = true;
  field.placeholder = "Type your message here";
  field.fontSize = type::kBody;
  field.textColor = colour::kInk;
  field.placeholderColor = colour::kInkMuted;
  field.backgroundColor = colour::kWhite;
  field.borderColor = colour::kPaperShade;
  field.focusColor = colour::kSecondary;
  auto& feedback = p.root->addComponent<FeedbackPopupController>();
  feedback.mInputText = &field;
  // Read as the scene is built, so the shared GameConfig must be in place by then; registerGame
  // sets it before it registers the scenes.
  feedback.cloudRootURL = GameConfig::shared().feedbackDatabaseUrl;
  menu.mFeedbackPopupController = &feedback;
  tw::Ref<FeedbackPopupController> ref(&feedback);
  field.onValueChanged.subscribe([ref](const std::string&) { if (ref) ref->onFeedbackTextChanged(); });
  field.onEndEdit.subscribe([ref](const std::string&) { if (ref) ref->onFeedbackEndEditing(); });
  buttonPair(p.card, size.x, "feedback_close_button", "Close", ButtonStyle::Neutral,
             [&menu] { menu.feedbackPopupCloseButtonClicked(); }, "feedback_send_button", "Send", ButtonStyle::Primary,
             [&menu] { menu.feedbackPopupSendButtonClicked(); });
}

void buildUnlockPopups(tw::GameObject* popups, MainMenuButtonController& menu) {
  const vec2 size{880.0f, 680.0f};
  theme::PopupParts ok = theme::popup(popups, "vehicle_unlock_success_popup", "show_vehicle_unlock_success_popup", size,
                                      "Unlocked!");
  menu.vehicleSelectSuccessAnimator = ok.animator;
  bodyText(ok.card, "It is yours now. Take it for a run!", 220.0f, 180.0f);
  theme::button(ok.card, "unlock_ok_button", "Great", {0.5f, 1.0f}, {0.0f, -110.0f}, {420.0f, 140.0f},
                ButtonStyle::Primary, [&menu] { menu.hideVehicleSelectSuccessPopupCanvas(); });

  theme::PopupParts no = theme::popup(popups, "vehicle_unlock_failed_popup", "show_vehicle_unlock_failed_popup", size,
                                      "Not enough candies");
  // Despite the name, this is the popup for an unlock that failed for want of candies; the success
  // popup has its own animator above.
  menu.vehicleSelectPurchaseAnimator = no.animator;
  bodyText(no.card, "Collect more candies on your runs, or get some in the shop.", 220.0f, 180.0f);
  buttonPair(no.card, size.x, "unlock_failed_ok_button", "OK", ButtonStyle::Neutral,
             [&menu] { menu.hideVehicleSelectPurchasePopupCanvas(); }, "unlock_failed_shop_button", "Shop",
             ButtonStyle::Warning, [&menu] {
               // Closes this popup before the shop opens, so it is not left standing when the shop
               // is closed.
               menu.hideVehicleSelectPurchasePopupCanvas();
               menu.showCartCanvas();
             });
}

void buildQuitPopup(tw::GameObject* popups, MainMenuButtonController& menu) {
  const vec2 size{860.0f, 600.0f};
  theme::PopupParts p = theme::popup(popups, "quit_popup", "show_quit_popup", size, "Leaving?");
  menu.mQuitAnimator = p.animator;
  bodyText(p.card, "The bus will wait for you.", 230.0f, 120.0f);
  buttonPair(p.card, size.x, "quit_no_button", "Stay", ButtonStyle::Primary, [&menu] { menu.hideQuitPopup(); },
             "quit_yes_button", "Quit", ButtonStyle::Danger, [&menu] { menu.quitYesButtonClicked(); });
}

}  // namespace

// Looks the menu up afresh on each call instead of keeping a pointer that a scene change would
// leave dangling. The name must match the one buildMainMenuScene gives the canvas. Returns null
// when no such object is found, so callers have to check.
MainMenuButtonController* liveMainMenu() {
  tw::GameObject* go = tw::GameObject::find("main_menu_canvas");
  return go ? go->getComponent<MainMenuButtonController>() : nullptr;
}

// Runs as the builder of scene 0. The scene argument is unused, as the objects are made through
// GameObject::create. The order matters: the loader, then the canvas with its controller, then the
// parts that fill that controller in.
void buildMainMenuScene(tw::Scene& /*scene*/) {
  // First, so the persistent GameManager exists for everything after it.
  addLoader();
  buildCameraAndLight();
  buildStage();

  tw::GameObject* root = theme::canvas("main_menu_canvas", 5);
  root->getComponent<tw::Canvas>()->keyNavigation = true;
  auto& menu = root->addComponent<MainMenuButtonController>();
  buildMenuPanel(root, menu);
  // A canvas of its own keeps the popups out of the panel's group, so fading the panel does not
  // fade them, and gives them their own sort order.
  tw::GameObject* popups = theme::canvas("main_menu_popups", theme::metric::kPopupSortOrder);
  popups->getComponent<tw::Canvas>()->keyNavigation = true;
  buildSettingsPopup(popups, root, menu);
  buildRatePopup(popups, menu);
  buildFeedbackPopup(popups, menu);
  buildUnlockPopups(popups, menu);
  buildQuitPopup(popups, menu);
  // These can be set last: the buttons built earlier go through the menu when tapped, by which
  // time both pointers are in place.
  menu.mAchievementCanvasController = buildAchievementCanvas();
  menu.mCartController = &buildCartCanvas();
  buildSceneLoaderOverlay(false);
}

}  // namespace tarnwick
