#pragma once
// The leaderboard on this machine: a local profile signs in through a small dialog (a name, OK
// or cancel), scores are kept in SQLite as the best per player and leaderboard, and the
// leaderboard screen is an overlay listing the top scores with a close button.
//
// Headless and in tests no dialog is drawn: scriptedSignIn stands in for the player, and the
// screen opens and closes without being drawn.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/LeaderboardService.h"
#include "engine/services/LocalStore.h"

namespace tw {

class GameObject;

struct LeaderboardEntry {
  std::string player;
  int64_t score = 0;
};

struct ScriptedSignIn {
  bool accept = true;               // false: the player cancels the dialog
  std::string profileName = "Player";
};

class LocalLeaderboardService : public LeaderboardService {
 public:
  std::string directory;            // where "leaderboard.sqlite" lives; empty: Paths::dataDir()
  float answerDelay = 0.3f;         // s (real time) until a completion is answered
  int screenRows = 10;              // scores listed on the screen
  bool drawOverlays = true;         // false: screens open and close without being drawn
  std::optional<ScriptedSignIn> scriptedSignIn;
  static constexpr size_t kMaxProfileName = 24;  // characters kept of a profile name

  void configure() override;
  void setDebugLogging(bool on) override { debugLogging_ = on; }
  void activate() override;
  bool isSignedIn() const override { return !player_.empty(); }
  void signIn(std::function<void(bool success)> done) override;
  void showLeaderboards() override;
  void reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done) override;

  bool isActive() const { return active_; }
  const std::string& playerName() const { return player_; }
  void signOut();
  // Best first; equal scores in the order they were reached.
  std::vector<LeaderboardEntry> topScores(const std::string& leaderboardId, int limit);
  std::vector<std::string> leaderboardIds();

  // The sign-in dialog: a name to sign in with, or nullopt for cancel.
  bool isSignInOpen() const { return signInOpen_; }
  void answerSignIn(std::optional<std::string> profileName);
  // The last name signed in with, offered by the dialog.
  std::string lastProfileName();

  bool isScreenOpen() const { return screenOpen_; }
  int screensShown() const { return screensShown_; }
  void closeScreen();

  void onDestroy() override;

 private:
  LocalStore& store();
  void later(std::function<void()> action);
  void openSignInDialog();
  void closeSignInDialog();
  void openScreen();

  bool configured_ = false;
  bool active_ = false;
  bool debugLogging_ = false;
  std::string player_;
  bool signInOpen_ = false;
  std::vector<std::function<void(bool)>> signInWaiters_;
  bool screenOpen_ = false;
  int screensShown_ = 0;
  LocalStore store_;
  Ref<GameObject> dialog_;
  Ref<GameObject> screen_;
};

}  // namespace tw
