#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CharacterScene.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "src/game/GameManager.h"
#include "src/game/STATE.h"
#include "src/game/TutorialCanvasController.h"
#include "src/game/TutorialConfig.h"
#include "src/scenes/TrackTemplates.h"
#include "src/scenes/TutorialTrigger.h"

using namespace tarnwick;
using tarnwick::testing::CharacterScene;

namespace {

constexpr TutorialSwipes kAll{true, true, true, true};

int bit(TUTORIAL_DIR d) { return tutorialBit(d); }

TEST(TutorialChoice, FollowsTheOrderTheMaskAndWhereTheObstacleStands) {
  struct Case {
    TutorialSwipes can;
    int shown;
    float x;
    TUTORIAL_DIR expected;
  };
  const int left = bit(TUTORIAL_DIR::LEFT), right = bit(TUTORIAL_DIR::RIGHT), up = bit(TUTORIAL_DIR::UP);
  const std::vector<Case> cases = {
      {kAll, 0, 0.0f, TUTORIAL_DIR::LEFT},
      {kAll, left, 0.0f, TUTORIAL_DIR::RIGHT},
      {kAll, left | right, 0.0f, TUTORIAL_DIR::UP},
      {kAll, left | right | up, 0.0f, TUTORIAL_DIR::DOWN},
      {kAll, 30, 0.0f, TUTORIAL_DIR::NONE},
      // Right of the middle there is no right to teach; left of it, no left.
      {kAll, left, 3.0f, TUTORIAL_DIR::UP},
      {{false, true, false, false}, 0, 3.0f, TUTORIAL_DIR::NONE},
      {kAll, 0, -3.0f, TUTORIAL_DIR::RIGHT},
      {{true, false, false, false}, 0, -0.01f, TUTORIAL_DIR::NONE},
      // Only what the obstacle can teach; the unused bits 0 and 5+ change nothing.
      {{false, false, false, true}, 0, 0.0f, TUTORIAL_DIR::DOWN},
      {{false, false, true, false}, 1 | 32, 0.0f, TUTORIAL_DIR::UP},
      {{false, false, false, false}, 0, 0.0f, TUTORIAL_DIR::NONE},
  };
  for (const Case& c : cases) {
    TutorialConfig config;
    config.canMoveLeft = c.can.left;
    config.canMoveRight = c.can.right;
    config.canMoveUp = c.can.up;
    config.canMoveDown = c.can.down;
    EXPECT_EQ(config.chooseDirection(c.shown, c.x), c.expected) << "mask " << c.shown << " x " << c.x;
  }
}

// The game scene with the runner released, and trigger-only obstacles placed ahead.
class Tutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    s.gm().mCurrentGameState = STATE::RUNNING;
    tw::GameObject* canvas = tw::GameObject::findWithTag("tutorial_canvas");
    ASSERT_NE(canvas, nullptr);
    overlay = canvas->getComponent<TutorialCanvasController>();
    ASSERT_NE(overlay, nullptr);
  }

  // An obstacle with nothing but its tutorial trigger, its near end z units down the road.
  TutorialConfig& trigger(float x, float z, TutorialSwipes swipes = kAll) {
    tw::GameObject* o = tw::GameObject::create("obstacle", &s.obstacles().transform());
    o->transform().setPosition({x, 0.0f, z});
    return addTutorialTrigger(*o, swipes, kTutorialLeadBarrier, 3.0f);
  }
  std::string hint() const { return overlay->tutorialCanvasAnimator->currentStateName(); }
  bool frozen() const { return tw::Time::timeScale() == 0.0f; }
  int mask() { return s.store().getInt("tutorial_shown", 0); }
  // A key press as a player would make it: down for a frame, then up.
  void swipe(tw::Key key) {
    tw::Input::injectKey(key, true);
    s.step();
    tw::Input::injectKey(key, false);
    s.step();
  }
  bool runUntilFrozen(float maxSeconds = 10.0f) {
    s.timeUntil([this] { return frozen(); }, maxSeconds);
    return frozen();
  }

  CharacterScene s;
  TutorialCanvasController* overlay = nullptr;
};

TEST_F(Tutorial, TeachesEachSwipeOnceInOrderAndThenNothing) {
  // The child follows each hint, so each trigger stands in the lane the child will be in.
  struct Lesson {
    float x;
    const char* state;
    int mask;
    tw::Key swipe;
  };
  const std::vector<Lesson> lessons = {
      {0.0f, "swipe_left", 2, tw::Key::Left},
      {-3.0f, "swipe_right", 6, tw::Key::Right},
      {0.0f, "swipe_up", 14, tw::Key::Up},
      {0.0f, "swipe_down", 30, tw::Key::Down},
  };
  float z = s.runner().transform().position().z + 20.0f;
  for (const Lesson& l : lessons) {
    trigger(l.x, z);
    z += 25.0f;
  }
  trigger(0.0f, z);  // every swipe taught: shows nothing

  for (const Lesson& l : lessons) {
    s.log().clear();
    ASSERT_TRUE(runUntilFrozen()) << l.state;
    EXPECT_EQ(hint(), l.state);
    EXPECT_EQ(mask(), l.mask);  // stored at once, before the player reacts
    EXPECT_TRUE(s.log().contains("Tutorial shown " + std::to_string(l.mask)));
    EXPECT_TRUE(s.log().contains("Show tutorial"));
    EXPECT_EQ(s.state(), STATE::RUNNING);
    swipe(l.swipe);
    EXPECT_FALSE(frozen()) << l.state;
    EXPECT_EQ(hint(), "IDLE");
  }
  s.log().clear();
  EXPECT_FALSE(runUntilFrozen(4.0f));
  EXPECT_TRUE(s.log().contains("Show tutorial"));
  EXPECT_FALSE(s.log().containsSubstring("Tutorial shown"));
  EXPECT_EQ(hint(), "IDLE");
  EXPECT_EQ(mask(), 30);
}

TEST_F(Tutorial, TheTaughtSwipeMadeAtOnceClearsTheTracksObstacles) {
  registerTrackTemplates(s.engine().templates());
  struct Case {
    const char* obstacle;
    float speed;
    tw::Key swipe;
    float length;
  };
  const std::vector<Case> cases = {
      {"obstracle_barrier_low", 8.0f, tw::Key::Up, 0.6f},     {"obstracle_barrier_low", 16.0f, tw::Key::Up, 0.6f},
      {"obstracle_barrier_high", 8.0f, tw::Key::Down, 0.5f},  {"obstracle_barrier_high", 16.0f, tw::Key::Down, 0.5f},
      {"obstracle_van", 8.0f, tw::Key::Left, 5.0f},           {"obstracle_van", 16.0f, tw::Key::Right, 5.0f},
  };
  for (const Case& c : cases) {
    s.store().setInt("tutorial_shown", 0);
    s.runner().linearVelocity = c.speed;
    s.runFor(4.0f);  // up to speed, back on the road after the last case
    const float x = s.runner().transform().position().x;
    const float at = s.runner().transform().position().z + 40.0f;
    // Held weakly: its recycler removes it once the camera has passed.
    tw::Ref<tw::GameObject> o = s.engine().templates().instantiate(c.obstacle, {x, 0.0f, at}, glm::quat(1, 0, 0, 0),
                                                                   &s.obstacles().transform());
    ASSERT_TRUE(o) << c.obstacle;
    if (c.swipe == tw::Key::Right) s.store().setInt("tutorial_shown", bit(TUTORIAL_DIR::LEFT));
    ASSERT_TRUE(runUntilFrozen()) << c.obstacle << " at " << c.speed;
    swipe(c.swipe);
    s.timeUntil([&] { return s.runner().transform().position().z > at + c.length + 1.0f || s.state() != STATE::RUNNING; });
    EXPECT_EQ(s.state(), STATE::RUNNING) << c.obstacle << " at " << c.speed;
    s.runFor(1.0f);  // the slide over and the capsule stood up again
    if (o) tw::GameObject::destroy(o.get());
  }
}

TEST_F(Tutorial, AnythingButTheChildPassesTheTriggerUnnoticed) {
  TutorialConfig& config = trigger(6.0f, 40.0f);  // far off the child's lanes
  tw::GameObject& volume = config.gameObject();
  for (const char* tag : {"Untagged", "candy", "magnet"}) {
    tw::GameObject* o = tw::GameObject::create(std::string("passer_") + tag);
    o->setTag(tag);
    auto& box = o->addComponent<tw::BoxCollider>();
    box.size = glm::vec3(1.0f);
    o->transform().setPosition(volume.transform().position() + glm::vec3(0, 1, -5));
    s.step();
    o->transform().setPosition(volume.transform().position() + glm::vec3(0, 1, 0));
    s.step(2);
    tw::GameObject::destroy(o);
    s.step();
  }
  EXPECT_FALSE(s.log().contains("Show tutorial"));
  EXPECT_FALSE(frozen());
  EXPECT_EQ(mask(), 0);
  EXPECT_EQ(hint(), "IDLE");
}

TEST_F(Tutorial, TheHintMovesWhileTheGameStandsStill) {
  trigger(0.0f, s.runner().transform().position().z + 15.0f);
  ASSERT_TRUE(runUntilFrozen());
  const float z = s.runner().transform().position().z;
  tw::GameObject* hand = tw::GameObject::find("hand");
  ASSERT_NE(hand, nullptr);
  std::vector<float> xs;
  for (int i = 0; i < 60; ++i) {
    s.step();
    xs.push_back(hand->getComponent<tw::RectTransform>()->anchoredPosition.x);
  }
  EXPECT_FLOAT_EQ(s.runner().transform().position().z, z);
  EXPECT_LT(xs.back(), xs.front() - 100.0f);  // the hand slides to the left
}

TEST_F(Tutorial, PauseDuringTheFreezeResumesToFullSpeedAndTheNextSwipeClearsTheHint) {
  trigger(0.0f, s.runner().transform().position().z + 15.0f);
  ASSERT_TRUE(runUntilFrozen());
  s.level().onPauseGame();
  EXPECT_EQ(s.state(), STATE::PAUSED);
  // Swipes do nothing while paused, the hint stays.
  swipe(tw::Key::Right);
  EXPECT_EQ(hint(), "swipe_left");
  s.level().onResumeGame();
  EXPECT_EQ(s.state(), STATE::RUNNING);
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
  s.step(3);
  EXPECT_EQ(hint(), "swipe_left");
  swipe(tw::Key::Right);  // any swipe ends it, not only the one taught
  EXPECT_EQ(hint(), "IDLE");
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
  EXPECT_EQ(s.runner().IndexX(), 1);
}

TEST_F(Tutorial, TheMaskOutlivesTheApp) {
  trigger(0.0f, s.runner().transform().position().z + 15.0f);
  ASSERT_TRUE(runUntilFrozen());
  // Quit during the freeze.
  s.relaunch();
  EXPECT_EQ(s.store().getInt("tutorial_shown", 0), bit(TUTORIAL_DIR::LEFT));
}

TEST_F(Tutorial, DuringTheStartSequenceNothingFreezesAndNothingIsRecorded) {
  // Swipes are not read before RUNNING, so a freeze then could never end.
  s.gm().mCurrentGameState = STATE::GAME_START_SEQUENCE;
  trigger(0.0f, s.runner().transform().position().z + 15.0f);
  EXPECT_FALSE(runUntilFrozen(4.0f));
  EXPECT_TRUE(s.log().contains("Show tutorial"));
  EXPECT_EQ(mask(), 0);
  EXPECT_EQ(hint(), "IDLE");
}

TEST_F(Tutorial, WithoutAnOverlayNothingFreezesAndNothingIsRecorded) {
  // Nothing could end such a freeze, since only a showing hint is cleared by a swipe.
  tw::GameObject::destroy(&overlay->gameObject());
  s.step();
  trigger(0.0f, s.runner().transform().position().z + 15.0f);
  EXPECT_FALSE(runUntilFrozen(4.0f));
  EXPECT_TRUE(s.log().contains("Show tutorial"));
  EXPECT_TRUE(s.log().containsSubstring("no tutorial overlay"));
  EXPECT_EQ(mask(), 0);
}

}  // namespace
