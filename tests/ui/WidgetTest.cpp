#include "UiFixture.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace tw;
using tw::test::UiFixture;

namespace {

using WidgetTest = UiFixture;

Button& button(GameObject* go, int& clicks) {
  go->addComponent<Image>().color = {0.3f, 0.5f, 1, 1};
  Button& b = go->addComponent<Button>();
  b.onClick.subscribe([&clicks] { ++clicks; });
  return b;
}

TEST_F(WidgetTest, APressGoesToTheTopmostInteractableWidget) {
  int lowClicks = 0, highClicks = 0, sideClicks = 0;
  GameObject* low = element("low", {0, 0}, {100, 100}, {400, 200});
  button(low, lowClicks);
  GameObject* high = element("high", {0, 0}, {300, 100}, {400, 200});  // overlaps low's right half
  Button& highButton = button(high, highClicks);
  GameObject* label = element("label", {0.5f, 0.5f}, {0, 0}, {400, 200}, high);
  label->addComponent<Text>().text = "Go";
  GameObject* side = element("side", {0, 0}, {100, 600}, {300, 200});
  button(side, sideClicks);
  frame();

  tap({200, 200});  // only low
  tap({500, 200});  // both: the later sibling is on top; its label passes the press on
  EXPECT_EQ(lowClicks, 1);
  EXPECT_EQ(highClicks, 1);
  // The raw touch stays visible to the game while the UI has it.
  touch(TouchPhase::Began, {500, 200});
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(UiSystem::isPointerOverUi(0));
  EXPECT_TRUE(highButton.isPressed());
  touch(TouchPhase::Ended, {900, 900});  // released off it: no click
  EXPECT_FALSE(highButton.isPressed());
  EXPECT_EQ(highClicks, 1);
  touch(TouchPhase::Began, {1000, 1800});
  EXPECT_FALSE(UiSystem::isPointerOverUi(0));
  touch(TouchPhase::Ended, {1000, 1800});

  // A disabled button swallows the press; so does a panel above it.
  highButton.interactable = false;
  tap({500, 200});
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 1);
  GameObject* sheet = element("sheet", {0, 0}, {0, 500}, {1080, 400});
  Image& sheetImage = sheet->addComponent<Image>();
  tap({200, 700});
  EXPECT_EQ(sideClicks, 0);
  // A group that does not block raycasts, or has faded out, lets presses through.
  CanvasGroup& group = sheet->addComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  tap({200, 700});
  group.blocksRaycasts = true;
  group.alpha = 0;
  tap({200, 700});
  EXPECT_EQ(sideClicks, 2);
  // A non-interactable group keeps its widgets from clicking but still blocks.
  group.alpha = 1;
  sheetImage.raycastTarget = false;
  side->addComponent<CanvasGroup>().interactable = false;
  tap({200, 700});
  EXPECT_EQ(sideClicks, 2);

  // A canvas sorted above wins over the one beneath.
  GameObject* overlay = GameObject::create("overlay");
  overlay->addComponent<Canvas>().sortOrder = 5;
  int overlayClicks = 0;
  GameObject* cover = GameObject::create("cover", &overlay->transform());
  cover->addComponent<RectTransform>().stretch();
  button(cover, overlayClicks);
  tap({200, 200});
  EXPECT_EQ(overlayClicks, 1);
  EXPECT_EQ(lowClicks, 1);
  EXPECT_EQ(UiSystem::hitTest(toScreen({200, 200})), cover->getComponent<Button>());
}

TEST_F(WidgetTest, SliderAndToggleReportTheirNewValues) {
  GameObject* go = element("slider", {0, 0}, {100, 100}, {880, 80});
  Slider& slider = go->addComponent<Slider>();
  std::vector<float> values;
  slider.onValueChanged.subscribe([&](float v) { values.push_back(v); });
  GameObject* tg = element("toggle", {0, 0}, {100, 400}, {180, 100});
  Toggle& toggle = tg->addComponent<Toggle>();
  std::vector<bool> flips;
  toggle.onValueChanged.subscribe([&](bool v) { flips.push_back(v); });
  frame();

  // The knob's centre runs from x = 140 to 940 (inset by half the height).
  tap({340, 140});
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NEAR(values[0], 0.25f, 1e-4f);
  drag({340, 140}, {2000, 300});  // dragging past the end clamps; off the slider still drags
  EXPECT_FLOAT_EQ(slider.value, 1);
  EXPECT_FLOAT_EQ(values.back(), 1);
  const size_t before = values.size();
  tap({1000, 140});  // already 1: no event
  EXPECT_EQ(values.size(), before);
  slider.setValue(-3);
  EXPECT_FLOAT_EQ(slider.value, 0);

  tap({190, 450});
  tap({190, 450});
  drag({190, 450}, {600, 900});  // released off it: no flip
  EXPECT_EQ(flips, (std::vector<bool>{true, false}));
  toggle.interactable = false;
  tap({190, 450});
  EXPECT_EQ(flips.size(), 2u);
}

TEST_F(WidgetTest, InputFieldCountsItsLimitInUtf16Units) {
  GameObject* go = element("field", {0, 0}, {100, 100}, {880, 120});
  InputField& field = go->addComponent<InputField>();
  field.characterLimit = 500;
  int changes = 0;
  std::vector<std::string> ends;
  field.onValueChanged.subscribe([&](const std::string&) { ++changes; });
  field.onEndEdit.subscribe([&](const std::string& s) { ends.push_back(s); });
  auto type = [&](const std::string& s) {
    Input::beginFrame();
    Input::injectText(s);
    frame();
  };
  type("ignored");  // not focused yet
  EXPECT_EQ(field.text, "");
  tap({300, 160});
  ASSERT_TRUE(field.isFocused());

  const std::string emoji = "\xF0\x9F\x8D\xAC";  // U+1F36C, two units
  type(std::string(498, 'a'));
  type(emoji);  // 500 exactly
  EXPECT_EQ(InputField::utf16Length(field.text), 500);
  type("b");  // the 501st is refused
  EXPECT_EQ(field.text, std::string(498, 'a') + emoji);
  EXPECT_EQ(changes, 2);

  // Backspace removes the whole emoji; at 499 another emoji does not fit, a letter does.
  Input::beginFrame();
  Input::injectKey(Key::Backspace, true);
  frame();
  Input::injectKey(Key::Backspace, false);
  type("a");
  EXPECT_EQ(InputField::utf16Length(field.text), 499);
  type(emoji + "c");
  EXPECT_EQ(InputField::utf16Length(field.text), 499);
  type("c");
  EXPECT_EQ(InputField::utf16Length(field.text), 500);
  EXPECT_EQ(field.text.back(), 'c');

  // A press elsewhere ends the edit; so does Return.
  tap({900, 1500});
  EXPECT_FALSE(field.isFocused());
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], field.text);
  field.text.clear();
  tap({300, 160});
  type("hi\n\x01");  // controls are dropped
  Input::beginFrame();
  Input::injectKey(Key::Return, true);
  frame();
  Input::injectKey(Key::Return, false);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends.back(), "hi");

  // A multi-line box keeps line breaks, typed or from Return, and they count one unit each.
  field.multiLine = true;
  field.text.clear();
  tap({300, 160});
  type("Dear\nTarnwick");
  Input::beginFrame();
  Input::injectKey(Key::Return, true);
  frame();
  Input::injectKey(Key::Return, false);
  type("!");
  EXPECT_TRUE(field.isFocused());
  EXPECT_EQ(field.text, "Dear\nTarnwick\n!");
  EXPECT_EQ(InputField::utf16Length(field.text), 15);

  struct Units {
    const char* text;
    int units;
  };
  for (const Units& u : {Units{"", 0}, Units{"abc", 3}, Units{"\xC3\xA9", 1}, Units{"\xE2\x82\xAC", 1},
                         Units{"\xF0\x9F\x98\x80x", 3}, Units{"\xFF", 1}})
    EXPECT_EQ(InputField::utf16Length(u.text), u.units) << u.text;
}

TEST_F(WidgetTest, ScrollListStaysWithinItsContent) {
  GameObject* view = element("view", {0, 0}, {100, 300}, {800, 600});
  ScrollList& list = view->addComponent<ScrollList>();
  view->addComponent<Image>().color = {0.9f, 0.9f, 0.95f, 1};
  GameObject* content = GameObject::create("content", &view->transform());
  auto& rt = content->addComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {0, 2000};
  list.content = &rt;
  int rowClicks = 0, hiddenClicks = 0;
  button(element("row", {0.5f, 0}, {0, 20}, {700, 160}, content), rowClicks);
  button(element("far", {0.5f, 0}, {0, 1800}, {700, 160}, content), hiddenClicks);
  int belowClicks = 0;
  button(element("below", {0.5f, 0}, {0, 700}, {700, 160}, content), belowClicks);
  frame();
  EXPECT_FLOAT_EQ(list.maxScroll(), 1400);

  tap({500, 400});  // a short tap on a row clicks it
  EXPECT_EQ(rowClicks, 1);
  drag({500, 400}, {500, 100});  // a drag that starts on the row scrolls instead
  EXPECT_EQ(rowClicks, 1);
  EXPECT_NEAR(list.scrollPosition, 300, 0.01f);
  drag({500, 850}, {500, -2000});
  EXPECT_FLOAT_EQ(list.scrollPosition, 1400);
  EXPECT_NEAR(content->getComponent<RectTransform>()->rect().min.y, 300 - 1400, 0.01f);
  tap({500, 780});  // the far row, now in view
  EXPECT_EQ(hiddenClicks, 1);

  auto wheel = [&](float notches) {
    Input::beginFrame();
    Input::injectMouse(toScreen({500, 500}), false);
    Input::injectWheel(notches);
    frame();
  };
  wheel(2);  // away from the user: back up by two steps
  EXPECT_FLOAT_EQ(list.scrollPosition, 1400 - 240);
  wheel(100);
  EXPECT_FLOAT_EQ(list.scrollPosition, 0);
  wheel(-1);
  EXPECT_FLOAT_EQ(list.scrollPosition, 120);

  // Rows scrolled out of the viewport cannot be hit; a shorter content cannot scroll.
  list.scrollTo(0);
  frame();
  tap({500, 1080});  // "below" sits at 1000..1160, under the viewport's bottom edge (900)
  EXPECT_EQ(belowClicks, 0);
  list.scrollTo(200);
  tap({500, 880});
  EXPECT_EQ(belowClicks, 1);
  rt.sizeDelta.y = 300;
  list.scrollTo(50);
  EXPECT_FLOAT_EQ(list.scrollPosition, 0);
}

}  // namespace

namespace {

// Random taps, drags and odd positions over a screen of every widget: values stay in range
// and nothing crashes, whatever order the phases come in.
TEST_F(WidgetTest, RandomTouchesLeaveWidgetsConsistent) {
  Random::seed(7);
  int clicks = 0;
  button(element("button", {0, 0}, {60, 60}, {400, 160}), clicks);
  Slider& slider = element("slider", {0, 0}, {60, 300}, {900, 80})->addComponent<Slider>();
  Toggle& toggle = element("toggle", {0, 0}, {60, 450}, {200, 100})->addComponent<Toggle>();
  InputField& field = element("field", {0, 0}, {60, 600}, {900, 120})->addComponent<InputField>();
  field.characterLimit = 10;
  GameObject* view = element("view", {0, 0}, {60, 800}, {900, 800});
  ScrollList& list = view->addComponent<ScrollList>();
  GameObject* content = GameObject::create("content", &view->transform());
  auto& rt = content->addComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {0, 3000};
  list.content = &rt;
  for (int i = 0; i < 10; ++i) button(element("row", {0.5f, 0}, {0, i * 300.0f}, {800, 250}, content), clicks);

  const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                               TouchPhase::Canceled};
  for (int i = 0; i < 3000; ++i) {
    Input::beginFrame();
    const int finger = Random::range(0, 3);
    glm::vec2 pos{Random::range(-100.0f, 640.0f), Random::range(-100.0f, 1060.0f)};
    if (i % 97 == 0) pos.x = std::numeric_limits<float>::quiet_NaN();
    Input::injectTouch(finger, phases[Random::range(0, 5)], pos);
    if (i % 13 == 0) Input::injectWheel(Random::range(-50.0f, 50.0f));
    if (i % 7 == 0) Input::injectText("x\xF0\x9F\x98\x80");
    if (i % 500 == 0) content->setActive(!content->activeSelf());
    frame();
    ASSERT_GE(slider.value, 0.0f);
    ASSERT_LE(slider.value, 1.0f);
    ASSERT_GE(list.scrollPosition, 0.0f);
    ASSERT_LE(list.scrollPosition, list.maxScroll());
    ASSERT_LE(InputField::utf16Length(field.text), 10);
  }
  (void)toggle;
  Input::reset();
  frame();
  EXPECT_EQ(UiSystem::focused() == &field, field.isFocused());
}

}  // namespace
