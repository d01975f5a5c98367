/*
 * Checks how the score and candy numbers reach their labels. The fixture wires a ScoreController
 * to two text components, and a log capture counts the calls that report an update. The score
 * label is rewritten only on a change, while the candy path runs on each call.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/game/ScoreController.h"

namespace tarnwick {
namespace {

struct ScoreFixture : ::testing::Test {
  ScoreFixture() {
    tw::GameObject* go = tw::GameObject::create("score");
    score = &go->addComponent<ScoreController>();
    scoreLabel = &go->addComponent<tw::Text>();
    candyLabel = &tw::GameObject::create("candy")->addComponent<tw::Text>();
    scoreLabel->text = "authored";
    score->scoreText = scoreLabel;
    score->candyCountText = candyLabel;
  }
  // Declared first, so it is built before the constructor body creates objects and is destroyed
  // last.
  tw::Engine engine;
  tw::LogCapture log;
  ScoreController* score;
  tw::Text* scoreLabel;
  tw::Text* candyLabel;
};

TEST(ScoreDigits, AtLeastTwoDigits) {
  // Short values are padded, as 7 gives "07", and long ones are never cut, as 100000 keeps its six
  // digits.
  const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {10, "10"}, {123, "123"}, {100000, "100000"}};
  for (auto [value, text] : cases) EXPECT_EQ(ScoreController::twoDigits(value), text);
}

TEST_F(ScoreFixture, ScoreIsWrittenOnlyWhenItChanges) {
  score->updateScoreText(0);  // equals the initial value: the authored label stays
  EXPECT_EQ(scoreLabel->text, "authored");
  EXPECT_EQ(log.count("Update score text"), 0);
  score->updateScoreText(7);
  score->updateScoreText(7);
  EXPECT_EQ(scoreLabel->text, "07");
  EXPECT_EQ(log.count("Update score text"), 1);
  score->updateScoreText(0);
  EXPECT_EQ(scoreLabel->text, "00");
}

TEST_F(ScoreFixture, CandyCountIsWrittenEveryCallEvenWithoutAnAnimator) {
  score->updateCandyCountText(3);
  score->updateCandyCountText(3);
  EXPECT_EQ(candyLabel->text, "03");
  EXPECT_EQ(log.count("Update candy text"), 2);
  // The log line does not depend on the label: the count still rises from 2 to 3.
  score->candyCountText = nullptr;  // a panel without its label: the step is skipped
  score->updateCandyCountText(4);
  EXPECT_EQ(log.count("Update candy text"), 3);
}

}  // namespace
}  // namespace tarnwick
