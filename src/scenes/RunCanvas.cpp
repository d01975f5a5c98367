/*
 * Builds the user interface shown during a run, all in code: the score panel, the banner overlay,
 * and the revive, game-over and pause popups. Each builder creates its widgets, gives its animator
 * a controller made of clips and states, and stores pointers to both in the controllers that drive
 * them later. Control comes back two ways: button callbacks go through a checked reference to the
 * one ButtonController, and animation clips call popup methods by registered event name. Clip
 * tracks find their targets by object path, so the object names here and the paths in the clips
 * have to match. buildRunCanvas sets the order: event names first, then the ButtonController, then
 * the builders that fill it in.
 */
#include "src/scenes/RunCanvas.h"

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "src/game/GameOverPopupController.h"
#include "src/game/LevelManager.h"
#include "src/game/daily/DailyRun.h"
#include "src/game/PausePopupController.h"
#include "src/game/RevivePopupController.h"
#include "src/game/ScoreController.h"
#include "src/game/replay/CrashReplay.h"
#include "src/ui/AudioManager.h"
#include "src/ui/ButtonController.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

using glm::vec2;
using tw::AnimationClip;
using tw::AnimationCurve;
using tw::TrackProperty;
namespace colour = theme::colour;
namespace type = theme::type;
namespace metric = theme::metric;
using Style = theme::ButtonStyle;

constexpr float kBannerSeconds = 3.0f;        // real s a banner stays, fade in and out included
// Used at both ends of a banner, so of its 3.0 s the text stands at full alpha for 2.4 s.
constexpr float kBannerFade = 0.3f;
constexpr float kMultiplierFade = 0.2f;
// Has to outlast the last panel's entrance: the candy panel starts at 0.8 and its scale settles
// 0.3 s later, at 1.1, which leaves 0.5 s to spare.
constexpr float kGameoverSequence = 1.6f;     // the game-over card's panels come in over this
constexpr float kWatchAdsAt = 0.05f;          // s into it: the advert offer is decided
constexpr float kScorePanelAt = 0.3f;         // the score panel appears and counts up
constexpr float kCandyPanelAt = 0.8f;         // the candy panel appears and counts up

// Fades a child in (0 -> 1 over fade), holds, and fades it out by the end.
AnimationCurve fadeInHoldOut(float length, float fade) {
  // For a 3.0 s banner with a 0.3 s fade the keys fall at 0, 0.3, 2.7 and 3.0. The length must be
  // more than twice the fade, or the two middle keys would swap order.
  return AnimationCurve({{0.0f, 0.0f}, {fade, 1.0f}, {length - fade, 1.0f}, {length, 0.0f}});
}

// A child the animator fades: it needs a canvas group for its alpha.
tw::GameObject* fading(tw::GameObject* go, float alpha = 0.0f) {
  // The default alpha of 0 keeps the child invisible from the moment it is built until a clip's
  // alpha track raises it.
  go->addComponent<tw::CanvasGroup>().alpha = alpha;
  return go;
}

// Ties the names used in the clips' addEvent calls to member functions. The link is by string
// alone, so a method renamed here but not in its clip still compiles and the event no longer finds
// it. Each class listed is the component placed on its popup's root object.
void registerEvents() {
  tw::AnimationEvents::add<RevivePopupController>("onReviveCounterFinished", &RevivePopupController::onReviveCounterFinished);
  tw::AnimationEvents::add<PausePopupController>("onPauseCounterEnd", &PausePopupController::onPauseCounterEnd);
  tw::AnimationEvents::add<GameOverPopupController>("showHideWatchAds", &GameOverPopupController::showHideWatchAds);
  tw::AnimationEvents::add<GameOverPopupController>("onScoreBackgroundAppear", &GameOverPopupController::onScoreBackgroundAppear);
  tw::AnimationEvents::add<GameOverPopupController>("onCandyBackgroundAppear", &GameOverPopupController::onCandyBackgroundAppear);
}

// Adds a new source on every call, so one host can carry several sounds, as the game-over popup's
// does. The clip comes from the shared set, and callers keep the address of the returned
// component.
tw::AudioSource& sound(tw::GameObject& host, tw::synth::Sound s, float volume = 1.0f) {
  auto& src = host.addComponent<tw::AudioSource>();
  src.clip = tw::synth::shared(s);
  src.volume = volume;
  return src;
}

// ---------------------------------------------------------------------------------------------
// Score panel: layer 0 shows it ("show_score_canvas"), layer 1 pulses the candy count, layer 2
// fades the multiplier badge ("show_candy_multiplier").

std::shared_ptr<tw::AnimatorController> scoreCanvasController() {
  // Starts from the standard popup controller, which brings the show/hide parameter, and adds the
  // candy pulse and the badge on layers of their own. That way a pulse or a badge fade can run
  // without disturbing the panel's own show state.
  auto c = tw::Popup::controller(ButtonController::kScoreCanvasShow);
  // A quick bump: the candy count grows to 1.3 times its size in 0.08 s and is back to normal at
  // 0.25 s. The track's path starts from the HUD node that carries the animator.
  auto pulse = std::make_shared<AnimationClip>(ScoreController::kCandyCollectEffectState, 0.25f);
  pulse->addTrack("score_panel/candies", TrackProperty::UiScale, AnimationCurve({{0.0f, 1.0f}, {0.08f, 1.3f}, {0.25f, 1.0f}}));
  tw::Popup::addOneShot(*c, ScoreController::kCandyCollectEffectState, pulse);

  c->addBool(ButtonController::kCandyMultiplierShow);
  // A zero-length clip that pins the badge at alpha 0. No transition leads back to this state, so
  // it only serves until the first boost; after that the badge moves between show and hide.
  auto hidden = std::make_shared<AnimationClip>("multiplier_hidden", 0.0f);
  hidden->addTrack("multiplier", TrackProperty::Alpha, AnimationCurve::constant(0.0f));
  auto show = std::make_shared<AnimationClip>("multiplier_show", kMultiplierFade);
  show->addTrack("multiplier", TrackProperty::Alpha, AnimationCurve::linear(0.0f, 0.0f, kMultiplierFade, 1.0f));
  // The badge pops in: from 0.6 of its size to 1.15 at 0.14 s, then down to 1.0 at 0.2 s, as the
  // fade completes. Hiding has no scale track, so it only fades.
  show->addTrack("multiplier", TrackProperty::UiScale, AnimationCurve({{0.0f, 0.6f}, {kMultiplierFade * 0.7f, 1.15f}, {kMultiplierFade, 1.0f}}));
  auto hide = std::make_shared<AnimationClip>("multiplier_hide", kMultiplierFade);
  hide->addTrack("multiplier", TrackProperty::Alpha, AnimationCurve::linear(0.0f, 1.0f, kMultiplierFade, 0.0f));
  c->addState("multiplier_hidden", hidden, 2);
  c->addState("multiplier_show", show, 2);
  c->addState("multiplier_hide", hide, 2);
  c->addBoolTransition("multiplier_hidden", "multiplier_show", ButtonController::kCandyMultiplierShow, true, 0, 2);
  c->addBoolTransition("multiplier_show", "multiplier_hide", ButtonController::kCandyMultiplierShow, false, 0, 2);
  // Lets a later boost bring the badge back. Without it the layer would stay in the hide state
  // after the first boost ended.
  c->addBoolTransition("multiplier_hide", "multiplier_show", ButtonController::kCandyMultiplierShow, true, 0, 2);
  return c;
}

// Builds the HUD on a low sort order, under the banners and popups, and links the score, button
// and daily-run controllers to its widgets. It reads level.mDailyRun while building, so a daily
// run has to be set on the level beforehand.
void buildScoreCanvas(LevelManager& level, ButtonController& buttons, tw::Ref<ButtonController> self) {
  tw::GameObject* canvas = theme::canvas("score_canvas", 1);
  tw::GameObject* hud = tw::ui::node("score_hud", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // The node is created with zero size and then stretched over the canvas, so the corner anchors
  // used below refer to the canvas corners.
  hud->getComponent<tw::RectTransform>()->stretch();

  // Top row, inside the safe margin: the pause button, then the score and the candies.
  const float m = metric::kSafeMargin;
  tw::Button& pause = theme::iconButton(hud, run_canvas::kPauseButton, tw::Icon::Pause, {0.0f, 0.0f}, {m, m},
                                        Style::Secondary, [self] { if (self) self->onPauseButtonClicked(); });
  pause.interactable = false;  // until the run starts
  buttons.pauseButton = &pause;

  const float rowHeight = metric::kIconButton;
  // The terms add up to 1080 - 2m - kIconButton: what is left of a 1080-wide row after both
  // margins and the pause button. The panel hangs from the right edge, the button from the left.
  tw::Image& panel = theme::panel(hud, "score_panel", {1.0f, 0.0f}, {-m, m},
                                  {1080.0f - 3.0f * m - metric::kIconButton + m, rowHeight}, colour::kHudPanel);
  // Half the row height makes the panel's ends fully round.
  panel.cornerRadius = rowHeight * 0.5f;
  panel.shadowSize = 0.0f;
  tw::GameObject* p = &panel.gameObject();

  // Reuses the level object's ScoreController when it has one and adds one only if it doesn't, so
  // the level never gets a second through this path. The two then point at each other.
  auto& score = level.gameObject().getComponent<ScoreController>() ? *level.gameObject().getComponent<ScoreController>()
                                                                    : level.gameObject().addComponent<ScoreController>();
  score.mLevelManager = &level;
  level.mScoreController = &score;
  score.scoreText = &theme::text(p, "00", {0.0f, 0.5f}, {50.0f, 0.0f}, {420.0f, 120.0f}, type::kTitle, colour::kWhite,
                                 tw::TextAlignment::Left, true, true);
  score.scoreText->gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  tw::Text& candies = theme::candyAmount(p, "candies", {1.0f, 0.5f}, {-40.0f, 0.0f}, {300.0f, 100.0f}, type::kHeading,
                                         colour::kWhite, true);
  candies.text = "00";
  candies.gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  score.candyCountText = &candies;

  // The multiplier badge under the candies: "x2" while a boost doubles them.
  tw::Image& badge = theme::panel(hud, "multiplier", {1.0f, 0.0f}, {-m, m + rowHeight + 20.0f}, {230.0f, 110.0f},
                                  colour::kBusYellow);
  badge.cornerRadius = 55.0f;
  badge.shadowSize = 12.0f;
  // Starts the badge at alpha 0 and gives it the canvas group that the layer 2 clips fade.
  fading(&badge.gameObject());
  tw::GameObject* b = &badge.gameObject();
  // The "x" is a text of its own, so the controller is handed only the number beside it and can
  // change that without rebuilding the sign.
  theme::text(b, "x", {0.0f, 0.5f}, {30.0f, 0.0f}, {60.0f, 100.0f}, type::kHeading, colour::kInk, tw::TextAlignment::Center, true)
      .gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  tw::Text& multiplier = theme::text(b, "2", {0.0f, 0.5f}, {90.0f, 0.0f}, {110.0f, 100.0f}, type::kTitle, colour::kInk,
                                     tw::TextAlignment::Left, true);
  multiplier.gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  buttons.candyMultiplierText = &multiplier;

  // A daily run names its day under the pause button; DailyRun fills it in or leaves it hidden.
  tw::Image& dailyTag = theme::panel(hud, "daily_title", {0.0f, 0.0f}, {m, m + rowHeight + 20.0f}, {470.0f, 80.0f},
                                     colour::kHudPanel);
  dailyTag.cornerRadius = 40.0f;
  dailyTag.shadowSize = 0.0f;
  tw::Text& dailyText = theme::text(&dailyTag.gameObject(), "", {0.5f, 0.5f}, {0.0f, 0.0f}, {440.0f, 70.0f}, type::kSmall,
                                    colour::kBusYellow, tw::TextAlignment::Center, true);
  // Hidden by default, so a run without a DailyRun shows no empty tag. With one, DailyRun gets
  // both the tag object and its text.
  dailyTag.gameObject().setActive(false);
  if (DailyRun* daily = level.mDailyRun.get()) {
    daily->titleTag = &dailyTag.gameObject();
    daily->titleText = &dailyText;
  }

  // The popup helper supplies the animator, and its controller is then replaced with the
  // three-layer one above. Both are built with the same show parameter, and the same animator goes
  // to the ScoreController and the ButtonController.
  tw::Animator& animator = tw::Popup::attach(*hud, ButtonController::kScoreCanvasShow);
  animator.controller = scoreCanvasController();
  score.mScoreCanavsPopupAnimator = &animator;
  buttons.mScoreCanavsPopupAnimator = &animator;
}

// ---------------------------------------------------------------------------------------------
// Overlay banners.

std::shared_ptr<tw::AnimatorController> overlayController() {
  // Two layers that play together: layer 0 brings in the band and layer 1 the text on it. No
  // transition leaves idle, so a banner starts only when both states are played by name; playing
  // one alone gives a band without text, or text without its band.
  auto c = std::make_shared<tw::AnimatorController>();
  // Idle has no clip. The banner clips end at alpha 0 themselves, so nothing is left on screen
  // when a layer returns here.
  c->addState(ButtonController::kOverlayIdle, nullptr, 0);
  auto back = std::make_shared<AnimationClip>(ButtonController::kOverlayBackground, kBannerSeconds);
  back->addTrack("band", TrackProperty::Alpha, fadeInHoldOut(kBannerSeconds, kBannerFade));
  // The band overshoots to 1.05 at 0.3 s and settles at 0.45 s. The texts below settle at 0.54 s,
  // so they land just after it.
  back->addTrack("band", TrackProperty::UiScale, AnimationCurve({{0.0f, 0.8f}, {kBannerFade, 1.05f}, {kBannerFade * 1.5f, 1.0f}}));
  c->addState(ButtonController::kOverlayBackground, back, 0);
  // Returns to idle when the clip has run out, with no parameter to reset, so the banner is ready
  // to be played again.
  c->addTransition(ButtonController::kOverlayBackground, ButtonController::kOverlayIdle, 0).hasExitTime = true;

  c->addState(ButtonController::kOverlayIdle, nullptr, 1);
  for (const char* state : {ButtonController::kHighscoreText, ButtonController::kAchievementText}) {
    // This compares pointers, not characters. It works because the loop variable is copied from
    // the same constant, so keep the constants themselves in the list above rather than string
    // copies.
    const char* child = state == ButtonController::kHighscoreText ? "band/highscore" : "band/achievement";
    auto clip = std::make_shared<AnimationClip>(state, kBannerSeconds);
    clip->addTrack(child, TrackProperty::Alpha, fadeInHoldOut(kBannerSeconds, kBannerFade));
    clip->addTrack(child, TrackProperty::UiScale, AnimationCurve({{0.0f, 0.6f}, {kBannerFade * 1.2f, 1.1f}, {kBannerFade * 1.8f, 1.0f}}));
    c->addState(state, clip, 1);
    c->addTransition(state, ButtonController::kOverlayIdle, 1).hasExitTime = true;
  }
  return c;
}

// Builds the banner band with two texts stacked in the same place. Both start at alpha 0, and the
// state played on layer 1 decides which one appears. The sort order keeps banners below the
// popups.
void buildOverlay(ButtonController& buttons) {
  tw::GameObject* canvas = theme::canvas("overlay_canvas", metric::kPopupSortOrder - 10);
  tw::GameObject* overlay = tw::ui::node("overlay", canvas, {0.5f, 0.0f}, {0.0f, 380.0f}, {940.0f, 260.0f});
  tw::Image& band = theme::panel(overlay, "band", {0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 260.0f}, colour::kPaper);
  fading(&band.gameObject());
  tw::GameObject* b = &band.gameObject();

  tw::GameObject* best = fading(tw::ui::node("highscore", b, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 240.0f}));
  tw::GameObject* star = tw::ui::node("star", best, {0.0f, 0.5f}, {40.0f, 0.0f}, {150.0f, 150.0f});
  star->getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  auto& glyph = star->addComponent<tw::Image>();
  glyph.icon = tw::Icon::Star;
  glyph.color = colour::kBusYellow;
  // The icon is decoration, so it is kept from catching touches meant for the run.
  glyph.raycastTarget = false;
  theme::text(best, "New best!", {0.0f, 0.5f}, {220.0f, -30.0f}, {640.0f, 110.0f}, type::kTitle, colour::kInk,
              tw::TextAlignment::Left, true).gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  theme::text(best, "Keep going!", {0.0f, 0.5f}, {220.0f, 55.0f}, {640.0f, 70.0f}, type::kBody, colour::kInkMuted,
              tw::TextAlignment::Left).gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};

  tw::GameObject* ach = fading(tw::ui::node("achievement", b, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 240.0f}));
  tw::GameObject* trophy = tw::ui::node("trophy", ach, {0.0f, 0.5f}, {40.0f, 0.0f}, {150.0f, 150.0f});
  trophy->getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  auto& cup = trophy->addComponent<tw::Image>();
  cup.icon = tw::Icon::Trophy;
  cup.color = colour::kWarning;
  cup.raycastTarget = false;
  // The title and the description start empty because one banner serves every achievement; the
  // ButtonController receives both texts to fill in before it plays.
  tw::Text& title = theme::text(ach, "", {0.0f, 0.5f}, {220.0f, -35.0f}, {650.0f, 90.0f}, type::kHeading, colour::kInk,
                                tw::TextAlignment::Left, true);
  title.gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};
  tw::Text& description = theme::text(ach, "", {0.0f, 0.5f}, {220.0f, 45.0f}, {650.0f, 90.0f}, type::kSmall,
                                      colour::kInkMuted, tw::TextAlignment::Left);
  description.wrap = true;
  description.gameObject().getComponent<tw::RectTransform>()->pivot = {0.0f, 0.5f};

  // The animator sits on the overlay node, which is why its clips address "band" and
  // "band/highscore" rather than full paths.
  tw::Animator& animator = overlay->addComponent<tw::Animator>(overlayController());
  animator.unscaledTime = true;  // a banner up at a pause still ends, and the next can show
  buttons.mOverlayTextPopupAnimator = &animator;
  buttons.titleAchievement = &title;
  buttons.descriptionAchievement = &description;
  buttons.achievementAchievedAudioSource = &sound(*overlay, tw::synth::Sound::SuccessFanfare, 0.8f);
}

// The popups' "Replay": plays the crash again (once a crash is recorded, and while `open` says yes).
void replayButton(tw::GameObject* card, const char* name, LevelManager& level, vec2 position, vec2 size,
                  std::function<bool()> open) {
  // The callback holds a checked reference, so a press after the level is gone does nothing.
  tw::Ref<LevelManager> lm(&level);
  theme::button(card, name, "Replay", {0.5f, 0.0f}, position, size, Style::Secondary, [lm, open] {
    // Looked up at each press, not while building, so the CrashReplay component may be added after
    // the buttons. buildRunCanvas does call buildCrashReplay last.
    CrashReplay* replay = lm ? lm->gameObject().getComponent<CrashReplay>() : nullptr;
    // An empty `open` adds no condition of its own. The click sound comes after these tests, so a
    // refused press is silent as well as without effect.
    if (!replay || !replay->hasCrash() || replay->isPlaying() || (open && !open())) return;
    playClick();
    replay->play();
  });
}

// ---------------------------------------------------------------------------------------------
// Revive popup: layer 1 runs the countdown ("revive_progress", speed "progress_bar_speed").

void buildRevivePopup(tw::GameObject* canvas, LevelManager& level, ButtonController& buttons, tw::Ref<ButtonController> self) {
  // Rows are placed by their top edge, measured down from the top of the card. The last one, the
  // replay button, starts at 1075 and is 125 high, so it ends at 1200 and leaves 50 below it.
  const vec2 card{900.0f, 1250.0f};
  theme::PopupParts parts = theme::popup(canvas, "revive_popup", ButtonController::kReviveShow, card, "Keep running?");
  auto controller = tw::Popup::controller(ButtonController::kReviveShow);
  // The countdown state takes its speed from this parameter, so its pace can change during an
  // offer without touching the clip. The default of 1 plays it in real clip time.
  controller->addFloat(ButtonController::kProgressBarSpeed, 1.0f);
  // Not a one-shot: at its end the bar stays empty until the next offer plays "idle".
  auto progress = std::make_shared<AnimationClip>(ButtonController::kReviveProgressState, RevivePopupController::kCountdownSeconds);
  progress->addEvent(RevivePopupController::kCountdownSeconds, "onReviveCounterFinished");
  controller->addState(ButtonController::kReviveProgressState, progress, tw::Popup::kOneShotLayer).speedParameter = ButtonController::kProgressBarSpeed;
  parts.animator->controller = controller;
  buttons.mRevivePopupAnimator = parts.animator;

  auto& revive = parts.root->addComponent<RevivePopupController>();
  revive.mLevelManager = &level;
  // The popup and the level point at each other, so either can reach the other without a search.
  level.mRevivePopupController = &revive;

  tw::GameObject* c = parts.card;
  revive.countdownText = &theme::text(c, "5", {0.5f, 0.0f}, {0.0f, 160.0f}, {300.0f, 170.0f}, type::kHuge, colour::kInk,
                                      tw::TextAlignment::Center, true);
  revive.progressFill = &theme::progressBar(c, "countdown_bar", {0.5f, 0.0f}, {0.0f, 350.0f}, {760.0f, 48.0f},
                                            colour::kWarning);
  revive.progressFill->fillAmount = 1.0f;

  tw::Button& candy = theme::button(c, run_canvas::kReviveCandyButton, "Revive for 25", {0.5f, 0.0f}, {0.0f, 460.0f},
                                    {760.0f, 170.0f}, Style::Primary, [self] { if (self) self->onReviveWithCandyClicked(); },
                                    tw::Icon::Candy);
  // The button and its label are both handed over: the first so it can be switched on or off, the
  // second so the price can be rewritten. The texts set here are only starting values.
  revive.candyButton = &candy;
  revive.candyButtonText = theme::buttonLabel(candy);
  revive.balanceText = &theme::text(c, "You have 0", {0.5f, 0.0f}, {0.0f, 645.0f}, {760.0f, 60.0f}, type::kSmall,
                                    colour::kInkMuted);
  tw::Text& hint = theme::text(c, "Not enough candies: watch a video instead", {0.5f, 0.0f}, {0.0f, 705.0f},
                               {800.0f, 60.0f}, type::kSmall, colour::kDanger);
  revive.shortHint = &hint.gameObject();
  theme::button(c, run_canvas::kReviveAdvertButton, "Watch a video", {0.5f, 0.0f}, {0.0f, 790.0f}, {760.0f, 170.0f},
                Style::Warning, [self] { if (self) self->onRevieWatchAdsClicked(); }, tw::Icon::Video);
  tw::Text& noVideo = theme::text(c, "No video right now, try again in a moment", {0.5f, 0.0f}, {0.0f, 985.0f},
                                  {820.0f, 60.0f}, type::kSmall, colour::kInkMuted);
  // Hidden until it is needed, so a fresh offer doesn't open with a message about a missing video.
  noVideo.gameObject().setActive(false);
  revive.noVideoText = &noVideo;
  // Replay on this card also depends on the offer: once it has closed, or its controller is gone,
  // the button does nothing.
  tw::Ref<RevivePopupController> offer(&revive);
  replayButton(c, run_canvas::kReviveReplayButton, level, {0.0f, 1075.0f}, {520.0f, 125.0f},
               [offer] { return offer && offer->isOfferOpen(); });
}

// ---------------------------------------------------------------------------------------------
// Game-over popup: layer 1 brings in the card's panels and calls the count-ups.

void buildGameoverPopup(tw::GameObject* canvas, LevelManager& level, ButtonController& buttons, tw::Ref<ButtonController> self) {
  const vec2 card{940.0f, 1480.0f};
  theme::PopupParts parts = theme::popup(canvas, "gameover_popup", ButtonController::kGameoverShow, card, "Game over");
  auto controller = tw::Popup::controller(ButtonController::kGameoverShow);
  auto sequence = std::make_shared<AnimationClip>("gameover_sequence", kGameoverSequence);
  // Fires before either panel appears, so the choice between the advert button and the plain text
  // is made by the time the player sees the figures.
  sequence->addEvent(kWatchAdsAt, "showHideWatchAds");
  sequence->addEvent(kScorePanelAt, "onScoreBackgroundAppear");
  sequence->addEvent(kCandyPanelAt, "onCandyBackgroundAppear");
  // Each panel is held at alpha 0 and 0.7 scale until its start time, then fades in over 0.2 s and
  // settles after 0.3 s. For the score panel that means full alpha at 0.5 s, a peak of 1.06 at
  // 0.45 s and rest at 0.6 s. The start times are shared with the events, so counting begins as
  // the panel does.
  for (auto [path, at] : {std::pair{"card/score_panel", kScorePanelAt}, std::pair{"card/candy_panel", kCandyPanelAt}}) {
    sequence->addTrack(path, TrackProperty::Alpha, AnimationCurve({{0.0f, 0.0f}, {at, 0.0f}, {at + 0.2f, 1.0f}}));
    sequence->addTrack(path, TrackProperty::UiScale, AnimationCurve({{0.0f, 0.7f}, {at, 0.7f}, {at + 0.15f, 1.06f}, {at + 0.3f, 1.0f}}));
  }
  controller->addState("gameover_sequence", sequence, 1);
  // The bool that opens the popup also starts the sequence, so the two can't drift apart. Clearing
  // it returns the layer to idle, from where the next game over plays the sequence from its start.
  // The state above must be on the same layer as these transitions.
  controller->addBoolTransition("idle", "gameover_sequence", ButtonController::kGameoverShow, true, 0, tw::Popup::kOneShotLayer);
  controller->addBoolTransition("gameover_sequence", "idle", ButtonController::kGameoverShow, false, 0, tw::Popup::kOneShotLayer);
  parts.animator->controller = controller;
  buttons.mGameoverPopupAnimator = parts.animator;

  auto& popup = parts.root->addComponent<GameOverPopupController>();
  popup.mLevelManager = &level;
  level.mGameOverPopupController = &popup;
  tw::GameObject* c = parts.card;

  tw::Image& best = theme::panel(c, "new_best", {0.5f, 0.0f}, {0.0f, 150.0f}, {420.0f, 90.0f}, colour::kBusYellow);
  best.cornerRadius = 45.0f;
  best.shadowSize = 8.0f;
  popup.newBestText = &theme::text(&best.gameObject(), "New best!", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 80.0f},
                                   type::kBody, colour::kInk, tw::TextAlignment::Center, true);
  best.gameObject().setActive(false);
  // The mark is the whole yellow panel, so showing or hiding it takes its text along.
  popup.newBestMark = &best.gameObject();

  tw::Image& scorePanel = theme::panel(c, "score_panel", {0.5f, 0.0f}, {0.0f, 260.0f}, {820.0f, 300.0f}, colour::kPaperShade);
  scorePanel.shadowSize = 0.0f;
  // Invisible until the sequence fades it in. It shares its name with the HUD's panel, but each
  // animator's paths start at its own object, so the two don't clash.
  fading(&scorePanel.gameObject());
  theme::text(&scorePanel.gameObject(), "SCORE", {0.5f, 0.0f}, {0.0f, 20.0f}, {600.0f, 60.0f}, type::kSmall,
              colour::kInkMuted, tw::TextAlignment::Center, true);
  popup.scoreText = &theme::text(&scorePanel.gameObject(), "00", {0.5f, 0.0f}, {0.0f, 90.0f}, {780.0f, 190.0f},
                                 type::kHuge * 1.3f, colour::kInk, tw::TextAlignment::Center, true);

  tw::Image& candyPanel = theme::panel(c, "candy_panel", {0.5f, 0.0f}, {0.0f, 590.0f}, {820.0f, 200.0f}, colour::kPaperShade);
  candyPanel.shadowSize = 0.0f;
  fading(&candyPanel.gameObject());
  tw::GameObject* cp = &candyPanel.gameObject();
  theme::text(cp, "THIS RUN", {0.0f, 0.0f}, {40.0f, 20.0f}, {360.0f, 50.0f}, type::kSmall, colour::kInkMuted,
              tw::TextAlignment::Left, true);
  popup.candyCountCurrentRunText = &theme::candyAmount(cp, "run_candies", {0.0f, 0.0f}, {40.0f, 80.0f}, {360.0f, 100.0f},
                                                       type::kTitle);
  popup.candyCountCurrentRunText->text = "00";
  theme::text(cp, "BALANCE", {1.0f, 0.0f}, {-40.0f, 20.0f}, {330.0f, 50.0f}, type::kSmall, colour::kInkMuted,
              tw::TextAlignment::Left, true);
  popup.totalCandyCountText = &theme::candyAmount(cp, "balance", {1.0f, 0.0f}, {-40.0f, 80.0f}, {330.0f, 100.0f},
                                                  type::kHeading);
  popup.totalCandyCountText->text = "0000";

  // The doubling offer: the badge, and the button naming what it adds; or the text instead.
  tw::Button& doubling = theme::button(c, run_canvas::kDoubleButton, "Double +0", {0.5f, 0.0f}, {70.0f, 830.0f},
                                       {680.0f, 150.0f}, Style::Warning,
                                       [self] { if (self) self->onGameOverWatchVideoAdsClicked(); }, tw::Icon::Video);
  // Kept as an object rather than a button, because the whole offer is shown or hidden.
  popup.watchAdsButton = &doubling.gameObject();
  popup.watchAdsAmountText = theme::buttonLabel(doubling);
  // The badge spans -425 to -295 from the card's centre and the button -270 to 410, so together
  // they read as one row with a gap of 25.
  tw::Image& x2 = theme::panel(c, "candy_multiplier", {0.5f, 0.0f}, {-360.0f, 840.0f}, {130.0f, 130.0f}, colour::kBusYellow);
  x2.cornerRadius = 65.0f;
  x2.shadowSize = 8.0f;
  theme::text(&x2.gameObject(), "x2", {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 110.0f}, type::kHeading, colour::kInk,
              tw::TextAlignment::Center, true);
  popup.candyMultiplier = &x2.gameObject();
  // Takes the same place as the doubling button (860 to 950 against 830 to 980), so only one of
  // the two may be visible at a time.
  tw::Text& unlock = theme::text(c, "Spend candies in the garage to unlock rides", {0.5f, 0.0f}, {0.0f, 860.0f},
                                 {840.0f, 90.0f}, type::kSmall, colour::kInkMuted);
  unlock.wrap = true;
  // This and the offer's other pointers have to be set before the hideWatchAdsButton call below,
  // which works on them.
  popup.unlockText = &unlock;
  // Without an advert to offer (no advert manager, nothing loaded) the popup shows the text.
  popup.hideWatchAdsButton();

  theme::button(c, run_canvas::kPlayAgainButton, "Play again", {0.5f, 0.0f}, {0.0f, 1020.0f}, {820.0f, 170.0f},
                Style::Primary, [self] { if (self) self->onRunGameClicked(); }, tw::Icon::Play);
  // Four controls share this row, with centres 220 apart from -330 to 330.
  const float row = 1240.0f;
  theme::iconButton(c, run_canvas::kHomeButton, tw::Icon::Home, {0.5f, 0.0f}, {-330.0f, row}, Style::Neutral,
                    [self] { if (self) self->onHomeButtonClicked(); });
  theme::iconButton(c, run_canvas::kLeaderboardButton, tw::Icon::Leaderboard, {0.5f, 0.0f}, {-110.0f, row}, Style::Secondary,
                    [self] { if (self) self->onLeaderBoardButtonClciked(); });
  theme::iconButton(c, run_canvas::kShareButton, tw::Icon::Share, {0.5f, 0.0f}, {110.0f, row}, Style::Secondary,
                    [self] { if (self) self->onShareButtonClicked(); });
  // No extra condition is passed: once the run is over, a recorded crash that isn't already
  // playing is enough.
  replayButton(c, run_canvas::kGameoverReplayButton, level, {330.0f, row}, {230.0f, metric::kIconButton}, {});

  // Both sounds live on a child of the popup's root, so they belong to the popup but stay apart
  // from the card's layout.
  tw::GameObject* sounds = tw::GameObject::create("gameover_sounds", &parts.root->transform());
  popup.gameoverSuccessAudio = &sound(*sounds, tw::synth::Sound::SuccessFanfare, 0.7f);
  popup.candyMultiplierBonusAudio = &sound(*sounds, tw::synth::Sound::CandyBonus, 0.9f);
}

// ---------------------------------------------------------------------------------------------
// Pause popup: layer 1 runs the resume countdown ("pause_counter") after continue.

void buildPausePopup(tw::GameObject* canvas, LevelManager& level, ButtonController& buttons, tw::Ref<ButtonController> self) {
  const vec2 card{860.0f, 780.0f};
  theme::PopupParts parts = theme::popup(canvas, "pause_popup", ButtonController::kPauseShow, card, "Paused");
  auto controller = tw::Popup::controller(ButtonController::kPauseShow);
  // Like the revive countdown, this clip only keeps time and fires its event at the last moment.
  // It is added as a one-shot because nothing has to hold its end state.
  auto counter = std::make_shared<AnimationClip>(ButtonController::kPauseCounterState, PausePopupController::kCountdownSeconds);
  counter->addEvent(PausePopupController::kCountdownSeconds, "onPauseCounterEnd");
  tw::Popup::addOneShot(*controller, ButtonController::kPauseCounterState, counter);
  parts.animator->controller = controller;
  buttons.mPausePopupAnimator = parts.animator;

  auto& pause = parts.root->addComponent<PausePopupController>();
  // The link goes one way here: unlike the revive and game-over controllers, this one isn't stored
  // in the level.
  pause.mLevelManager = &level;

  tw::GameObject* c = parts.card;
  theme::text(c, "Quit this run?", {0.5f, 0.0f}, {0.0f, 190.0f}, {760.0f, 90.0f}, type::kHeading, colour::kInk,
              tw::TextAlignment::Center, true);
  theme::text(c, "The candies you collected are yours to keep.", {0.5f, 0.0f}, {0.0f, 280.0f}, {760.0f, 70.0f},
              type::kSmall, colour::kInkMuted);
  // The buttons answer the question "Quit this run?", which is why Continue calls the "No" handler
  // and Quit the "Yes" one.
  theme::button(c, run_canvas::kContinueButton, "Continue", {0.5f, 0.0f}, {0.0f, 390.0f}, {720.0f, 160.0f},
                Style::Primary, [self] { if (self) self->onPauseMenuNoButtonClicked(); }, tw::Icon::Play);
  theme::button(c, run_canvas::kQuitButton, "Quit", {0.5f, 0.0f}, {0.0f, 580.0f}, {720.0f, 150.0f}, Style::Danger,
                [self] { if (self) self->onPauseMenuYesButtonClicked(); }, tw::Icon::Home);

  // The resume countdown shows over the run once the popup has gone.
  tw::GameObject* counterCanvas = theme::canvas("pause_counter_canvas", metric::kPopupSortOrder + 1);
  // The digits have a canvas of their own, one step above the popups, because the pause card is
  // closed while they count. As a child of the card they would disappear with it.
  tw::Text& number = theme::text(counterCanvas, "3", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 300.0f}, type::kHuge * 2.0f,
                                 colour::kWhite, tw::TextAlignment::Center, true, true);
  // Stays hidden until the PausePopupController, which is given the text, needs it for the
  // countdown.
  number.gameObject().setActive(false);
  pause.countdownText = &number;
}

}  // namespace

// Builds everything for one level, which must already exist because the builders store its address
// and write their controllers into it.
void buildRunCanvas(LevelManager& level) {
  registerEvents();
  tw::GameObject* host = tw::GameObject::create("run_buttons");
  auto& buttons = host->addComponent<ButtonController>();
  buttons.mLevelManager = &level;
  level.mButtonController = &buttons;
  // The button callbacks copy this reference and test it before each call, so a press that arrives
  // after the controller is destroyed is ignored.
  tw::Ref<ButtonController> self(&buttons);

  // The builders need the ButtonController in place, as each stores its animator or widgets in it.
  // The three popups then share one canvas, while the HUD and the banners have their own.
  buildScoreCanvas(level, buttons, self);
  buildOverlay(buttons);
  tw::GameObject* popups = theme::canvas("popup_canvas", metric::kPopupSortOrder);
  // The walk covers the popups only: during play the arrows steer the child, and no popup shows.
  popups->getComponent<tw::Canvas>()->keyNavigation = true;
  buildRevivePopup(popups, level, buttons, self);
  buildGameoverPopup(popups, level, buttons, self);
  buildPausePopup(popups, level, buttons, self);
  buildCrashReplay(level, popups);
}

}  // namespace tarnwick
