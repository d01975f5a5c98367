/*
 * Checks how candies are pulled in, collected and rewarded, in a scene whose runner is kept from
 * moving. The attraction tests hang a controller on a bare object near the runner, step some
 * frames, then read whether it is in flight and where it is. The collecting and label tests use
 * real templates, so they register them first and call the trigger or label methods directly. Time
 * passes through the scene's step and run calls, so a power or time scale set beforehand is seen
 * at the next one.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/WorldText.h"
#include "src/player/CharacterBasicController.h"
#include "src/scenes/TrackTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "src/track/CandyBonusBubbleText.h"
#include "src/track/CandyCollisionDetection.h"
#include "src/track/magnetAttractCandyController.h"
#include "support/CharacterScene.h"

namespace tarnwick::testing {
namespace {

using POWER = CharacterBasicController::POWER;

class MagnetTest : public ::testing::Test {
 protected:
  MagnetTest() {
    s.gm().setTutorialShown(30);  // no swipe hints freezing the clock
    s.runner().DoMoveCharacter(false);  // a still target keeps distances exact
  }
  // The offset counts from where the runner stands at the time of the call, so its length is also
  // the distance the range check sees.
  magnetAttractCandyController& candy(glm::vec3 offset) {
    tw::GameObject* o = tw::GameObject::create("candy", s.runner().transform().position() + offset);
    return o->addComponent<magnetAttractCandyController>();
  }
  glm::vec3 pos(const magnetAttractCandyController& m) const { return m.transform().position(); }
  CharacterScene s;
};

TEST_F(MagnetTest, RangeIsStrictlyBelowFiveUnits) {
  s.runner().characterCurrentPower = POWER::MAGNET;
  auto& in = candy({0, 0, 4.9f});
  auto& out = candy({0, 0, 5.0f});
  s.step();
  EXPECT_TRUE(in.DoAttract());
  EXPECT_FALSE(out.DoAttract());
  EXPECT_TRUE(s.log().containsSubstring("Start candy attract "));
}

TEST_F(MagnetTest, NoMagnetNoFlight) {
  // Candies of earlier rounds stay in the scene; each round checks its own new one, which at 1
  // unit is well inside the magnet's range.
  for (POWER p : {POWER::NONE, POWER::HAMMER, POWER::BOOST}) {
    s.runner().characterCurrentPower = p;
    auto& c = candy({0, 0, 1.0f});
    s.step(5);
    EXPECT_FALSE(c.DoAttract());
  }
}

TEST_F(MagnetTest, FlightFinishesAfterTheMagnetEndsAndIgnoresASecondStart) {
  s.runner().characterCurrentPower = POWER::MAGNET;
  // The candy starts sqrt(1 + 16) = 4.12 units away, inside the range of 5. A whole flight covers
  // that distance, hence the demand for more than 3.9 at the end.
  auto& c = candy({0.0f, 1.0f, 4.0f});
  glm::vec3 from = pos(c);
  s.step();
  ASSERT_TRUE(c.DoAttract());
  s.runner().characterCurrentPower = POWER::NONE;
  // Had the second start replaced the target, the candy could not end within 0.01 of the runner.
  tw::GameObject* other = tw::GameObject::create("elsewhere", glm::vec3(50, 0, 0));
  c.startAttractEffect(other);  // mid-flight: target and start stay
  s.runFor(0.6f);
  EXPECT_FALSE(c.DoAttract());
  EXPECT_NEAR(glm::distance(pos(c), s.runner().transform().position()), 0.0f, 0.01f);
  EXPECT_GT(glm::distance(from, pos(c)), 3.9f);
}

TEST_F(MagnetTest, FlightStandsStillWhilePaused) {
  s.runner().characterCurrentPower = POWER::MAGNET;
  auto& c = candy({0, 0, 4.0f});
  s.step(3);
  glm::vec3 at = pos(c);
  tw::Time::setTimeScale(0.0f);
  s.step(30);
  EXPECT_EQ(pos(c), at);
  // The scale is set through a static call, so it is put back instead of being left at 0.
  tw::Time::setTimeScale(1.0f);
}

TEST_F(MagnetTest, OnlyTheCharacterCollectsACandy) {
  registerTrackTemplates(s.engine().templates());
  tw::GameObject* candy = s.engine().templates().instantiate(kCandyTemplate);
  // Well away from the runner, so that the count comes from the hand-made contacts below.
  candy->transform().setPosition({30, 0, 30});
  tw::Ref<tw::GameObject> ref(candy);
  auto* pickup = candy->getComponent<CandyCollisionDetection>();
  tw::GameObject* obstacle = tw::GameObject::create("obstacle");
  pickup->onTriggerEnter(obstacle->addComponent<tw::BoxCollider>());
  s.step();
  EXPECT_TRUE(ref);
  EXPECT_EQ(s.level().getGameStat().candyCount, 0);
  pickup->onTriggerEnter(*s.runner().gameObject().getComponent<tw::CharacterController>());
  // A second contact before the next step must not count again: the total stays 1, not 2.
  pickup->onTriggerEnter(*s.runner().gameObject().getComponent<tw::CharacterController>());  // same frame
  s.step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(s.level().getGameStat().candyCount, 1);
}

TEST_F(MagnetTest, BonusLabelShowsPlusCountTravelsWithTheCameraAndRemovesItself) {
  registerTrackTemplates(s.engine().templates());
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  tw::GameObject* label = s.engine().templates().instantiate(kCandyBonusTextTemplate);
  label->transform().setPosition(cam->transform().position() + glm::vec3(1, 2, 8));
  auto* bubble = label->getComponent<CandyBonusBubbleText>();
  bubble->updateBonusText(12);
  EXPECT_EQ(bubble->mText->text, "+12");
  tw::Ref<tw::GameObject> ref(label);
  s.step();
  // A label fixed in the world would now be 5 units off its place in front of the camera, against
  // a tolerance of 0.1.
  cam->transform().translate({0, 0, 5});
  s.step();
  EXPECT_NEAR(glm::distance(label->transform().position() - cam->transform().position(), glm::vec3(1, 2, 8)), 0.0f, 0.1f);
  s.runFor(1.3f);  // the pop-up clip's end event
  EXPECT_FALSE(ref);
}

TEST_F(MagnetTest, AStreakShowsItsBonusOverTheChildsHeadNotAtTheCandy) {
  registerTrackTemplates(s.engine().templates());
  s.level().consecutiveCandyCollectBonusPrefab = kCandyBonusTextTemplate;
  s.runFor(3.0f);
  // The last candies come in from the next lane, as the magnet pulls them.
  const glm::vec3 child = s.runner().transform().position();
  // Six candies lie in the child's own lane, then three lie 1.6 to the side. A label put at the
  // last candy would miss the child's x by 1.6, where 0.05 is allowed.
  for (int i = 0; i < 9; ++i) {
    s.level().onNewCandyAcquired(tw::GameObject::create("candy", child + glm::vec3(i < 6 ? 0.0f : 1.6f, 0.7f, 0.3f)));
    s.step();
  }
  const CandyBonusBubbleText* shown = nullptr;
  for (tw::WorldText* t : tw::RenderRegistry<tw::WorldText>::all())
    if (t->text == "+5") shown = t->gameObject().getComponentInParent<CandyBonusBubbleText>();
  ASSERT_NE(shown, nullptr);
  const float head = s.runner().mCharacterController->bounds().max().y;
  EXPECT_GT(shown->transform().position().y, head);
  EXPECT_NEAR(shown->transform().position().x, s.runner().transform().position().x, 0.05f);
}

}  // namespace
}  // namespace tarnwick::testing
