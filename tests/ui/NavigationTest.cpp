#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

using namespace tw;
using tw::test::UiFixture;

namespace {

// A run button, a row of three doors under it and a slider above, on a canvas that allows the walk.
class Navigation : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas->keyNavigation = true;
    run = &button("run", {240, 1200}, {600, 160});
    left = &button("left", {100, 1500}, {200, 200});
    middle = &button("middle", {440, 1500}, {200, 200});
    right = &button("right", {780, 1500}, {200, 200});
    GameObject* s = element("volume", {0, 0}, {240, 300}, {600, 80});
    slider = &s->addComponent<Slider>();
    slider->value = 0.5f;
  }
  Button& button(const char* name, glm::vec2 topLeft, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* go = element(name, {0, 0}, topLeft, size, parent);
    go->addComponent<Image>();
    auto& b = go->addComponent<Button>();
    b.onClick.subscribe([this, name] { clicks.push_back(name); });
    return b;
  }
  void press(Key k) {
    Input::beginFrame();
    Input::injectKey(k, true);
    frame();
    Input::injectKey(k, false);
    Input::beginFrame();
    frame();
  }
  UiElement* at() const { return UiSystem::navigationTarget(); }

  Button *run = nullptr, *left = nullptr, *middle = nullptr, *right = nullptr;
  Slider* slider = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(Navigation, ArrowsWalkToTheNearestControlThatWayAndReturnPressesItOnce) {
  press(Key::Return);  // Return alone does not start the walk: the screen may use it
  press(Key::Right);   // nor do Left/Right (a screen may browse with them)
  EXPECT_EQ(at(), nullptr);
  EXPECT_TRUE(clicks.empty());

  press(Key::Down);
  EXPECT_EQ(at(), run);  // starts on the largest control
  const struct {
    Key key;
    UiElement* expected;
  } walk[] = {{Key::Down, middle}, {Key::Right, right}, {Key::Right, right}, {Key::Left, middle},
              {Key::Left, left},   {Key::Up, run},      {Key::Up, slider}};
  for (const auto& step : walk) {
    press(step.key);
    EXPECT_EQ(at(), step.expected);
  }
  // Left/Right change a slider rather than leave it.
  press(Key::Right);
  EXPECT_EQ(at(), slider);
  EXPECT_NEAR(slider->value, 0.6f, 1e-5f);

  press(Key::Down);
  press(Key::Return);
  EXPECT_EQ(clicks, std::vector<std::string>{"run"});

  // The ring shows on top of the canvas while the walk runs; a touch ends the walk.
  frame();
  const size_t withRing = canvas->drawList().vertices.size();
  tap({540, 100});
  EXPECT_EQ(at(), nullptr);
  EXPECT_LT(canvas->drawList().vertices.size(), withRing);
}

TEST_F(Navigation, TabCyclesAndAGamepadWalksToo) {
  press(Key::Tab);
  EXPECT_EQ(at(), run);
  press(Key::Tab);
  press(Key::Tab);
  press(Key::Tab);
  press(Key::Tab);
  EXPECT_EQ(at(), slider);  // every stop once, in the order they were built
  press(Key::Tab);
  EXPECT_EQ(at(), run);

  // The stick counts once per push.
  Input::injectLeftStick({0, -1});
  press(Key::Count);
  press(Key::Count);
  EXPECT_EQ(at(), middle);
  Input::injectLeftStick({0, 0});
  press(Key::Count);
  Input::beginFrame();
  Input::injectPadButton(PadButton::A, true);
  frame();
  Input::injectPadButton(PadButton::A, false);
  EXPECT_EQ(clicks, std::vector<std::string>{"middle"});
}

TEST_F(Navigation, APopupKeepsTheWalkToItselfAndCanvasesWithoutTheWalkHaveNone) {
  GameObject* popupRoot = GameObject::create("popups");
  Canvas& popups = popupRoot->addComponent<Canvas>();
  popups.sortOrder = 10;
  popups.keyNavigation = true;
  GameObject* backdrop = GameObject::create("backdrop", &popupRoot->transform());
  backdrop->addComponent<RectTransform>().stretch();
  backdrop->addComponent<Image>().color = {0, 0, 0, 0.5f};
  Button& ok = button("ok", {390, 900}, {300, 120}, popupRoot);
  Button& no = button("no", {390, 1100}, {300, 120}, popupRoot);
  press(Key::Down);
  EXPECT_EQ(at(), &ok);
  for (Key k : {Key::Down, Key::Down, Key::Tab, Key::Up}) {
    press(k);
    EXPECT_TRUE(at() == &ok || at() == &no);  // never the buttons under the backdrop
  }
  // The popup goes: the walk it rested on ends with it.
  popupRoot->setActive(false);
  frame();
  EXPECT_EQ(at(), nullptr);

  canvas->keyNavigation = false;
  press(Key::Down);
  EXPECT_EQ(at(), nullptr);
}

TEST_F(Navigation, ATextFieldBeingEditedKeepsTheKeys) {
  GameObject* go = element("field", {0, 0}, {240, 60}, {600, 100});
  InputField& field = go->addComponent<InputField>();
  tap({540, 110});
  ASSERT_TRUE(field.isFocused());
  press(Key::Down);
  press(Key::Tab);
  EXPECT_EQ(at(), nullptr);
}

}  // namespace
