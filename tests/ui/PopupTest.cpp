#include "UiFixture.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"

using namespace tw;
using tw::test::UiFixture;

namespace {

using PopupTest = UiFixture;

// The pause popup's life while the game clock stands still: in on the bool, usable, out again.
TEST_F(PopupTest, AnimatesInAndOutOnABoolWhileTimeIsStopped) {
  GameObject* popup = element("pause_popup", {0.5f, 0.5f}, {0, 0}, {800, 600});
  popup->addComponent<Image>().color = {1, 1, 1, 1};
  Animator& animator = Popup::attach(*popup, "show_pause_canvas");
  CanvasGroup& group = *popup->getComponent<CanvasGroup>();
  int clicks = 0;
  GameObject* yes = element("yes", {0.5f, 1}, {0, -60}, {300, 120}, popup);
  yes->addComponent<Image>();
  yes->addComponent<Button>().onClick.subscribe([&] { ++clicks; });
  Time::setTimeScale(0);
  frame();
  EXPECT_EQ(animator.currentStateName(), "hidden");
  EXPECT_FLOAT_EQ(group.alpha, 0);
  tap({540, 1160});
  EXPECT_EQ(clicks, 0);  // a hidden popup takes no taps
  EXPECT_TRUE(canvas->drawList().vertices.empty());

  animator.setBool("show_pause_canvas", true);
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(animator.currentStateName(), "show");
  EXPECT_GT(group.alpha, 0.05f);  // on its way in
  EXPECT_LT(group.alpha, 0.95f);
  EXPECT_LT(popup->transform().localScale().x, 1.0f);
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_FLOAT_EQ(group.alpha, 1);
  EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(popup->transform().localScale().y, 1);
  EXPECT_FALSE(canvas->drawList().vertices.empty());
  tap({540, 1160});
  EXPECT_EQ(clicks, 1);

  animator.setBool("show_pause_canvas", false);
  frame();
  EXPECT_EQ(animator.currentStateName(), "hide");
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_FLOAT_EQ(group.alpha, 0);
  tap({540, 1160});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(Time::time(), 0);  // the game clock never moved
}

}  // namespace

namespace {

TEST_F(PopupTest, ClipsDriveTextColourAndIgnoreOtherWidgets) {
  GameObject* banner = element("banner", {0.5f, 0}, {0, 100}, {900, 200});
  Text& title = element("title", {0.5f, 0.5f}, {0, 0}, {900, 200}, banner)->addComponent<Text>();
  title.text = "New high score!";
  title.color = {1, 1, 1, 1};
  auto appear = std::make_shared<AnimationClip>("highscore_text_appear", 1.0f);
  appear->addTrack("title", TrackProperty::TextColorA, AnimationCurve::linear(0, 0, 1, 1));
  appear->addTrack("title", TrackProperty::TextColorG, AnimationCurve::constant(0.8f));
  appear->addTrack("", TrackProperty::Alpha, AnimationCurve::constant(0.5f));  // no canvas group here: ignored
  auto c = std::make_shared<AnimatorController>();
  c->addState("IDLE", nullptr);
  c->addState("highscore_text_appear", appear);
  Animator& a = banner->addComponent<Animator>(c);
  frame();
  a.play("highscore_text_appear");
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_NEAR(title.color.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(title.color.g, 0.8f);
  EXPECT_FLOAT_EQ(title.color.r, 1);
}

}  // namespace

namespace {

// An overlay kept across scene loads still draws and takes taps after the scene it was made in
// is gone, and so does a popup animator on it.
TEST_F(PopupTest, PersistentOverlaysOutliveTheirScene) {
  engine.scenes().registerScene(0, "menu", [](Scene&) {});
  engine.scenes().registerScene(1, "empty", [](Scene&) {});
  GameObject* overlay = GameObject::create("overlay");
  overlay->addComponent<Canvas>().sortOrder = 10;
  GameObject::dontDestroyOnLoad(overlay);
  GameObject* card = GameObject::create("card", &overlay->transform());
  card->addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {400, 200});
  card->addComponent<Image>();
  int clicks = 0;
  card->addComponent<Button>().onClick.subscribe([&] { ++clicks; });
  Animator& animator = Popup::attach(*card, "show");
  frame();
  GameObject::destroy(&canvas->gameObject());
  engine.scenes().loadSceneNow(1);
  frame();
  animator.setBool("show", true);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FLOAT_EQ(card->getComponent<CanvasGroup>()->alpha, 1);
  EXPECT_FALSE(overlay->getComponent<Canvas>()->drawList().vertices.empty());
  canvas = overlay->getComponent<Canvas>();  // taps are placed on this canvas now
  tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// A popup on its way out takes no taps: a quick second tap on "close" must not act twice, and
// what lies beneath does not get it either until the popup has gone.
TEST_F(PopupTest, APopupThatIsHidingTakesNoTaps) {
  int beneath = 0, onPopup = 0;
  GameObject* under = element("under", {0.5f, 0.5f}, {0, 0}, {1000, 1000});
  under->addComponent<Image>();
  under->addComponent<Button>().onClick.subscribe([&] { ++beneath; });
  GameObject* popup = element("popup", {0.5f, 0.5f}, {0, 0}, {800, 600});
  popup->addComponent<Image>();
  Animator& animator = Popup::attach(*popup, "show");
  GameObject* close = element("close", {0.5f, 0.5f}, {0, 0}, {300, 120}, popup);
  close->addComponent<Image>();
  close->addComponent<Button>().onClick.subscribe([&] {
    ++onPopup;
    animator.setBool("show", false);
  });
  animator.setBool("show", true);
  for (int i = 0; i < 30; ++i) frame();
  tap({540, 960});
  EXPECT_EQ(onPopup, 1);
  EXPECT_EQ(animator.currentStateName(), "hide");
  tap({540, 960});  // while it fades
  EXPECT_EQ(onPopup, 1);
  EXPECT_EQ(beneath, 0);
  for (int i = 0; i < 20; ++i) frame();
  tap({540, 960});  // gone
  EXPECT_EQ(onPopup, 1);
  EXPECT_EQ(beneath, 1);
  // Shown again, it takes taps from its first frame in.
  animator.setBool("show", true);
  frame();
  tap({540, 960});
  EXPECT_EQ(onPopup, 2);
}

TEST_F(PopupTest, SpeedParameterOneShotLayerAndEndEvents) {
  struct Listener : Component {
    int shown = 0, hidden = 0;
    void onShown() { ++shown; }
    void onHidden() { ++hidden; }
  };
  AnimationEvents::add<Listener>("onPopupShown", &Listener::onShown);
  AnimationEvents::add<Listener>("onPopupHidden", &Listener::onHidden);
  GameObject* popup = element("popup", {0.5f, 0.5f}, {0, 0}, {800, 600});
  GameObject* badge = element("badge", {0.5f, 0}, {0, 0}, {200, 200}, popup);
  PopupSettings settings;
  settings.shownEvent = "onPopupShown";
  settings.hiddenEvent = "onPopupHidden";
  auto controller = Popup::controller("show", settings);
  auto pulse = std::make_shared<AnimationClip>("pulse", 0.5f);
  pulse->addTrack("badge", TrackProperty::UiScale, AnimationCurve({{0, 1}, {0.25f, 1.5f}, {0.5f, 1}}));
  Popup::addOneShot(*controller, "pulse", pulse);
  popup->addComponent<CanvasGroup>().alpha = 0;
  Animator& a = popup->addComponent<Animator>(controller);
  a.unscaledTime = true;
  Listener& listener = popup->addComponent<Listener>();

  // Twice the speed: in within 0.15 s instead of 0.3 s.
  a.setFloat("popup_speed", 2.0f);
  a.setBool("show", true);
  for (int i = 0; i < 11; ++i) frame();
  EXPECT_FLOAT_EQ(popup->getComponent<CanvasGroup>()->alpha, 1);
  EXPECT_EQ(listener.shown, 1);

  // The one-shot plays over the shown popup and goes back to idle by itself.
  a.play("pulse");
  for (int i = 0; i < 15; ++i) frame();
  EXPECT_EQ(a.currentStateName(1), "pulse");
  EXPECT_GT(badge->transform().localScale().x, 1.2f);
  EXPECT_EQ(a.currentStateName(0), "show");
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(a.currentStateName(1), "idle");
  EXPECT_NEAR(badge->transform().localScale().x, 1.0f, 1e-3f);

  a.setBool("show", false);
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(listener.hidden, 1);
  EXPECT_EQ(listener.shown, 1);
}

}  // namespace
