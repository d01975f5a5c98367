#pragma once
// A canvas in a headless engine, with taps and drags injected in canvas pixels.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tw::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(540, 960);
    Input::reset();
    UiSystem::reset();
    GameObject* go = GameObject::create("canvas");
    canvas = &go->addComponent<Canvas>();
  }
  void TearDown() override {
    Input::reset();
    UiSystem::reset();
    Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Time::setTimeScale(1);
  }

  // An object with a rect under parent (the canvas by default), pinned at an anchor point.
  GameObject* element(const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* go = GameObject::create(name, &(parent ? parent : &canvas->gameObject())->transform());
    go->addComponent<RectTransform>().place(anchor, pos, size);
    return go;
  }

  glm::vec2 toScreen(glm::vec2 c) const {
    const float s = canvas->scaleFactor();
    return {c.x * s, static_cast<float>(Screen::height()) - c.y * s};
  }
  void frame() { engine.frame(1.0f / 60.0f); }
  void touch(TouchPhase phase, glm::vec2 canvasPos, int finger = 0) {
    Input::beginFrame();
    Input::injectTouch(finger, phase, toScreen(canvasPos));
    frame();
  }
  void tap(glm::vec2 p) {
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Ended, p);
    Input::beginFrame();
    frame();
  }
  // Press at a, move to b in steps, release at b.
  void drag(glm::vec2 a, glm::vec2 b, int steps = 4) {
    touch(TouchPhase::Began, a);
    for (int i = 1; i <= steps; ++i) touch(TouchPhase::Moved, a + (b - a) * (static_cast<float>(i) / steps));
    touch(TouchPhase::Ended, b);
    Input::beginFrame();
    frame();
  }

  Engine engine;
  Canvas* canvas = nullptr;
};

}  // namespace tw::test
