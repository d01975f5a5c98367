// Touch phases, keys, gamepad and text, fed through the SDL translator as recorded events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlInput.h"

using namespace tw;

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat;
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::reset();
    Screen::setSize(540, 960);
  }
  void TearDown() override { Input::reset(); }

  // One frame: age the state, then deliver that frame's events.
  void frame(std::vector<SDL_Event> events = {}) {
    Input::beginFrame();
    for (const SDL_Event& e : events) sdl.handle(e);
  }
  std::string phases() const {
    static const char* names[] = {"B", "M", "S", "E", "C"};
    std::string out;
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::getTouch(i);
      out += std::to_string(t.fingerId) + names[int(t.phase)] + " ";
    }
    return out;
  }
  SdlInput sdl;
};

}  // namespace

TEST_F(InputTest, OneFingerSwipeGoesThroughEveryPhase) {
  frame({finger(SDL_FINGERDOWN, 77, 0.5f, 0.75f)});
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::getTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_FALSE(t.fromMouse);
  // Origin bottom-left: 3/4 of the way down the screen is 1/4 of the way up.
  EXPECT_FLOAT_EQ(t.position.x, 270);
  EXPECT_FLOAT_EQ(t.position.y, 240);

  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);

  frame({finger(SDL_FINGERMOTION, 77, 0.5f, 0.70f), finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f)});
  t = Input::getTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(t.position.y, 480);
  EXPECT_FLOAT_EQ(t.deltaPosition.y, 240);  // both moves of the frame add up

  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(0));

  frame({finger(SDL_FINGERUP, 77, 0.6f, 0.5f)});
  t = Input::getTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(t.deltaPosition.x, 54);

  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::getTouch(0).fingerId, -1);  // out of range reads as no touch
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDown) {
  frame({finger(SDL_FINGERDOWN, 500, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 3, 0.9f, 0.9f)});
  EXPECT_EQ(phases(), "0B 1B ");
  frame({finger(SDL_FINGERUP, 500, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
  EXPECT_EQ(phases(), "0E 1S 2B ");
  frame({finger(SDL_FINGERMOTION, 3, 0.8f, 0.9f)});
  EXPECT_EQ(phases(), "1M 2S ");
  // The freed id is reused for the next new finger, after the ones still down.
  frame({finger(SDL_FINGERDOWN, 11, 0.2f, 0.2f)});
  EXPECT_EQ(phases(), "1S 2S 0B ");
  // Events for fingers never seen going down are ignored.
  frame({finger(SDL_FINGERMOTION, 1234, 0.2f, 0.2f), finger(SDL_FINGERUP, 1234, 0.2f, 0.2f)});
  EXPECT_EQ(phases(), "1S 2S 0S ");
}

TEST_F(InputTest, EveryTouchEventOfAFrameIsKeptInArrivalOrder) {
  frame({finger(SDL_FINGERDOWN, 40, 0.5f, 0.5f)});
  // A flick: two moves and the lift in one frame, a second finger in between, and events of a
  // finger never seen going down.
  frame({finger(SDL_FINGERMOTION, 40, 0.55f, 0.5f), finger(SDL_FINGERDOWN, 41, 0.1f, 0.1f),
         finger(SDL_FINGERMOTION, 40, 0.6f, 0.5f), finger(SDL_FINGERMOTION, 99, 0.2f, 0.2f),
         finger(SDL_FINGERUP, 40, 0.6f, 0.5f)});
  struct Want {
    int finger;
    TouchPhase phase;
    float x;
  };
  const std::vector<Want> want = {{0, TouchPhase::Moved, 297}, {1, TouchPhase::Began, 54},
                                  {0, TouchPhase::Moved, 324}, {0, TouchPhase::Ended, 324}};
  const std::vector<TouchEvent>& got = Input::touchEvents();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].fingerId, want[i].finger) << i;
    EXPECT_EQ(got[i].phase, want[i].phase) << i;
    EXPECT_FLOAT_EQ(got[i].position.x, want[i].x) << i;
  }
  // The frame's phases still show one state per finger.
  EXPECT_EQ(phases(), "0E 1B ");
  frame();
  EXPECT_TRUE(Input::touchEvents().empty());
  // The mouse's events are marked, and focus loss cancels what is still down.
  frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), mouseMove(40, 10)});
  sdl.cancelAll();
  ASSERT_EQ(Input::touchEvents().size(), 4u);
  EXPECT_TRUE(Input::touchEvents()[0].fromMouse);
  EXPECT_EQ(Input::touchEvents()[1].phase, TouchPhase::Moved);
  EXPECT_EQ(Input::touchEvents()[2].phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::touchEvents()[3].phase, TouchPhase::Canceled);
}

TEST_F(InputTest, TapWithinOneFrameStillBegins) {
  frame({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
  EXPECT_EQ(phases(), "0B ");
  frame();
  EXPECT_EQ(phases(), "0E ");
  frame();
  EXPECT_EQ(phases(), "");
}

TEST_F(InputTest, MouseStandsInForTheFirstTouch) {
  sdl.setPixelScale({2, 2});  // high-DPI: window points are two pixels
  frame({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 400)});
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::getTouch(0);
  EXPECT_TRUE(t.fromMouse);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, glm::vec2(200, 960 - 800));
  EXPECT_TRUE(Input::mouseButton());
  frame();
  EXPECT_EQ(phases(), "0S ");
  frame({mouseMove(110, 400)});
  EXPECT_EQ(phases(), "0M ");
  EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(20, 0));
  frame({mouseButton(SDL_MOUSEBUTTONUP, 110, 400)});
  EXPECT_EQ(phases(), "0E ");
  EXPECT_FALSE(Input::mouseButton());
  // Moving without a button is no touch; SDL's mouse copies of finger events are ignored.
  frame({mouseMove(50, 50), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 860));
}

TEST_F(InputTest, KeysHaveDownHeldAndUpEdges) {
  frame({key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), key(SDL_KEYDOWN, SDL_SCANCODE_W)});
  EXPECT_TRUE(Input::getKeyDown(Key::Left));
  EXPECT_TRUE(Input::getKey(Key::Left));
  EXPECT_TRUE(Input::getKeyDown(Key::W));
  EXPECT_FALSE(Input::getKey(Key::Right));
  frame({key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, true)});  // auto-repeat is not a new press
  EXPECT_FALSE(Input::getKeyDown(Key::Left));
  EXPECT_TRUE(Input::getKey(Key::Left));
  frame({key(SDL_KEYUP, SDL_SCANCODE_LEFT)});
  EXPECT_TRUE(Input::getKeyUp(Key::Left));
  EXPECT_FALSE(Input::getKey(Key::Left));
  frame();
  EXPECT_FALSE(Input::getKeyUp(Key::Left));
  // A press and release within one frame shows both edges.
  frame({key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), key(SDL_KEYUP, SDL_SCANCODE_SPACE)});
  EXPECT_TRUE(Input::getKeyDown(Key::Space));
  EXPECT_TRUE(Input::getKeyUp(Key::Space));
  EXPECT_FALSE(Input::getKey(Key::Space));
  // Keys the game does not use are consumed harmlessly.
  frame({key(SDL_KEYDOWN, SDL_SCANCODE_F5)});
  EXPECT_FALSE(Input::getKey(Key::Escape));
}

TEST_F(InputTest, GamepadButtonsAndStick) {
  SDL_Event down{};
  down.type = SDL_CONTROLLERBUTTONDOWN;
  down.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  SDL_Event a = down;
  a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  frame({down, a});
  EXPECT_TRUE(Input::getPadButtonDown(PadButton::DPadLeft));
  EXPECT_TRUE(Input::getPadButton(PadButton::A));
  SDL_Event up = down;
  up.type = SDL_CONTROLLERBUTTONUP;
  frame({up});
  EXPECT_TRUE(Input::getPadButtonUp(PadButton::DPadLeft));
  EXPECT_FALSE(Input::getPadButton(PadButton::DPadLeft));
  EXPECT_TRUE(Input::getPadButton(PadButton::A));

  auto axis = [](int which, int16_t v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = uint8_t(which);
    e.caxis.value = v;
    return e;
  };
  frame({axis(SDL_CONTROLLER_AXIS_LEFTX, 3000), axis(SDL_CONTROLLER_AXIS_LEFTY, 2000)});
  EXPECT_EQ(Input::leftStick(), glm::vec2(0));  // inside the dead zone
  frame({axis(SDL_CONTROLLER_AXIS_LEFTX, 0), axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)});
  EXPECT_NEAR(Input::leftStick().y, 1.0f, 1e-4);  // pushed up reads +y
  EXPECT_NEAR(Input::leftStick().x, 0.0f, 1e-4);
}

TEST_F(InputTest, TextInputLastsOneFrame) {
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "h\xc3\xa9");
  SDL_Event t2 = t;
  std::snprintf(t2.text.text, sizeof t2.text.text, "%s", "!");
  frame({t, t2});
  EXPECT_EQ(Input::textInput(), "h\xc3\xa9!");
  frame();
  EXPECT_EQ(Input::textInput(), "");
}

TEST_F(InputTest, FocusLossCancelsTouchesAndReleasesKeys) {
  frame({finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), key(SDL_KEYDOWN, SDL_SCANCODE_UP)});
  frame();
  sdl.cancelAll();
  EXPECT_EQ(phases(), "0C ");
  EXPECT_TRUE(Input::getKeyUp(Key::Up));
  EXPECT_FALSE(Input::getKey(Key::Up));
  frame({finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});  // its late up is ignored
  EXPECT_EQ(phases(), "");
}

TEST_F(InputTest, InjectionWithoutSdl) {
  Input::injectTouch(4, TouchPhase::Began, {10, 20});
  Input::injectTouch(4, TouchPhase::Moved, {15, 20});  // moving in its first frame stays Began
  EXPECT_EQ(phases(), "4B ");
  EXPECT_EQ(Input::getTouch(0).position, glm::vec2(15, 20));
  Input::beginFrame();
  Input::injectTouch(4, TouchPhase::Moved, {25, 20});
  EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(10, 0));
  Input::injectTouch(4, TouchPhase::Canceled, {25, 20});
  EXPECT_EQ(phases(), "4C ");
  Input::injectKey(Key::Count, true);  // out of range: ignored
  EXPECT_FALSE(Input::getKey(Key::Count));
}
