/*
 * Exercises LocalLeaderboardService from sign-in to stored scores, with scripted answers in place
 * of the dialog. Callbacks are given engine frames in which to arrive. Scores live in the
 * fixture's temporary directory, which lets a second engine read what the first one saved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalLeaderboardService.h"
#include "platform/TempDir.h"

using namespace tw;

namespace {

const std::string kBoard = "CgkI0123456789AB";

class LeaderboardFixture : public ::testing::Test {
 protected:
  // Sets the directory before configure() and activate(), so the service starts on the test's own
  // files. A service without these two calls refuses sign-in.
  LocalLeaderboardService& makeService() {
    auto& s = GameObject::create("Leaderboard")->addComponent<LocalLeaderboardService>();
    s.directory = dir.path().string();
    s.drawOverlays = false;
    s.configure();
    s.activate();
    return s;
  }
  void step(int frames = 10) {
    for (int i = 0; i < frames; ++i) Engine::instance().frame(0.1f);
  }
  // Runs ten frames for the callback to set result. If none comes, the test is marked as failed
  // and false is returned, so silence can't pass for a cancelled sign-in unnoticed.
  bool signIn(LocalLeaderboardService& s, ScriptedSignIn script) {
    s.scriptedSignIn = script;
    std::optional<bool> result;
    s.signIn([&](bool ok) { result = ok; });
    step();
    EXPECT_TRUE(result.has_value());
    return result.value_or(false);
  }

  TempDir dir;
  // Held by pointer so that a test can replace it to act out a new launch, while dir and its files
  // stay.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(LeaderboardFixture, SignInSucceedsOrIsCancelled) {
  LocalLeaderboardService& s = makeService();
  EXPECT_FALSE(signIn(s, {false, "Ann"}));
  EXPECT_FALSE(s.isSignedIn());
  // Cancelling leaves nothing behind: the next attempt opens a new dialog.
  EXPECT_TRUE(signIn(s, {true, "  Ann\x01 "}));
  EXPECT_TRUE(s.isSignedIn());
  // The spaces and the control character around the scripted name are stripped before it is
  // stored.
  EXPECT_EQ(s.playerName(), "Ann");
  EXPECT_EQ(s.lastProfileName(), "Ann");
  EXPECT_EQ(LeaderboardService::instance(), &s);
}

TEST_F(LeaderboardFixture, SignInNeedsAnActiveServiceAndAName) {
  auto& idle = GameObject::create("Leaderboard")->addComponent<LocalLeaderboardService>();
  idle.directory = dir.path().string();
  EXPECT_FALSE(signIn(idle, {true, "Ann"}));
  LocalLeaderboardService& s = makeService();
  // A name of spaces alone counts as no name, even though the script accepts the dialog.
  EXPECT_FALSE(signIn(s, {true, "   "}));
}

TEST_F(LeaderboardFixture, ScoreReportedWhileSignedOutIsDropped) {
  LocalLeaderboardService& s = makeService();
  std::optional<bool> result;
  // The callback still answers, with false, so the caller isn't left waiting.
  s.reportScore(1234, kBoard, [&](bool ok) { result = ok; });
  step();
  EXPECT_EQ(result, false);
  EXPECT_TRUE(s.topScores(kBoard, 10).empty());
  // Nothing was queued: signing in later reports nothing by itself.
  ASSERT_TRUE(signIn(s, {true, "Ann"}));
  step();
  EXPECT_TRUE(s.topScores(kBoard, 10).empty());
}

TEST_F(LeaderboardFixture, BestScorePerPlayerIsKeptAcrossLaunches) {
  {
    LocalLeaderboardService& s = makeService();
    ASSERT_TRUE(signIn(s, {true, "Ann"}));
    const int64_t big = 5'000'000'000LL;  // wider than 32 bits
    // The lower 120 follows 300 and the largest comes last; Ann must end up with a single entry
    // holding the largest.
    for (int64_t score : {int64_t{300}, int64_t{120}, big}) s.reportScore(score, kBoard, nullptr);
    s.signOut();
    ASSERT_TRUE(signIn(s, {true, "Bob"}));
    s.reportScore(450, kBoard, nullptr);
    s.reportScore(99, "another", nullptr);
  }
  engine = std::make_unique<Engine>();
  LocalLeaderboardService& s = makeService();
  // Read without signing in again. The order is highest score first, so Ann's 5,000,000,000 stands
  // above Bob's 450.
  const auto top = s.topScores(kBoard, 10);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].player, "Ann");
  EXPECT_EQ(top[0].score, 5'000'000'000LL);
  EXPECT_EQ(top[1].player, "Bob");
  EXPECT_EQ(top[1].score, 450);
  EXPECT_EQ(s.topScores(kBoard, 1).size(), 1u);
  EXPECT_EQ(s.leaderboardIds(), (std::vector<std::string>{kBoard, "another"}));
}

TEST_F(LeaderboardFixture, ScreenOpensOnlyForASignedInPlayer) {
  LocalLeaderboardService& s = makeService();
  s.showLeaderboards();
  EXPECT_EQ(s.screensShown(), 0);
  ASSERT_TRUE(signIn(s, {true, "Ann"}));
  s.showLeaderboards();
  EXPECT_EQ(s.screensShown(), 1);
}

}  // namespace
