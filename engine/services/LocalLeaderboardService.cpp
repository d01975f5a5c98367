/*
 * Signs a local player in by name and keeps best scores in SQLite. A session runs configure,
 * activate and signIn, then reportScore or showLeaderboards; player_ is the state they share, and
 * an empty one means signed out. signIn queues its callback and opens a dialog or schedules a
 * scripted reply; answerSignIn then saves the name and answers the queue. Score callbacks come
 * back through later(), after answerDelay.
 */
#include "engine/services/LocalLeaderboardService.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/services/LeaderboardScreen.h"
#include "engine/services/SignInDialog.h"

namespace tw {

namespace {

// The composite key is the conflict target reportScore relies on. CHECK (id = 1) holds profile to
// a single row, so an accepted sign-in replaces the previous name.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " leaderboard_id TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " reached_at INTEGER NOT NULL,"
    " PRIMARY KEY (leaderboard_id, player));"
    "CREATE TABLE IF NOT EXISTS profile (id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL)";

// Printable, trimmed and at most max code points; a name is shown on screens, never trusted.
std::string cleanName(const std::string& raw, size_t max) {
  // Control characters are dropped without counting towards max, but leading spaces do count,
  // because trimming comes last: with max 24, three spaces followed by 24 letters leave 21
  // letters.
  std::string out;
  size_t codePoints = 0;
  for (size_t i = 0; i < raw.size();) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    // The lead byte gives the length of the sequence: 0xC3 >> 5 is 0x6, so two bytes. A stray 0x80
    // matches no case and gives 0.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (len == 0 || i + len > raw.size()) break;  // broken UTF-8 ends the name
    if (len == 1 && (c < 0x20 || c == 0x7f)) {
      ++i;
      continue;
    }
    // Counting whole sequences instead of bytes keeps the limit from cutting a multi-byte
    // character in half.
    if (codePoints == max) break;
    out.append(raw, i, len);
    ++codePoints;
    i += len;
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace

LocalStore& LocalLeaderboardService::store() {
  if (!store_.isOpen()) {
    const std::string dir = directory.empty() ? Paths::dataDir() : directory;
    store_.open((std::filesystem::path(dir) / "leaderboard.sqlite").string(), kSchema, "LocalLeaderboardService");
  }
  return store_;
}

void LocalLeaderboardService::onDestroy() {
  closeSignInDialog();
  closeScreen();
}

void LocalLeaderboardService::later(std::function<void()> action) {
  delayAction(answerDelay, std::move(action), Clock::Realtime);
}

void LocalLeaderboardService::configure() {
  configured_ = true;
  if (debugLogging_) Log::info("LocalLeaderboardService: default client configuration built");
}

void LocalLeaderboardService::activate() {
  if (!configured_) {
    Log::warning("LocalLeaderboardService: activate without a configuration; using the default one");
    configured_ = true;
  }
  active_ = true;
  if (debugLogging_) Log::info("LocalLeaderboardService: activated as the social service");
}

// Calls that need no dialog (service not active, or player already signed in) are answered through
// later() too, so callers can expect a delayed answer on those paths as well.
void LocalLeaderboardService::signIn(std::function<void(bool success)> done) {
  if (!active_) {
    Log::warning("LocalLeaderboardService: sign-in before the service is active");
    later([done = std::move(done)] {
      if (done) done(false);
    });
    return;
  }
  if (isSignedIn()) {
    later([done = std::move(done)] {
      if (done) done(true);
    });
    return;
  }
  // One dialog answers every sign-in asked for while it is open.
  signInWaiters_.push_back(std::move(done));
  if (signInOpen_) return;
  signInOpen_ = true;
  if (scriptedSignIn) {
    // Copied so that editing scriptedSignIn during answerDelay cannot change this reply.
    const ScriptedSignIn script = *scriptedSignIn;
    later([this, script] {
      answerSignIn(script.accept ? std::optional<std::string>(script.profileName) : std::nullopt);
    });
  } else {
    openSignInDialog();
  }
}

// Cancel and a name that cleans to nothing are treated alike: three spaces become an empty string,
// player_ stays as it was and the waiters get false. Once answered, a second call returns at the
// signInOpen_ test.
void LocalLeaderboardService::answerSignIn(std::optional<std::string> profileName) {
  if (!signInOpen_) return;
  signInOpen_ = false;
  closeSignInDialog();
  const std::string name = profileName ? cleanName(*profileName, kMaxProfileName) : std::string();
  const bool ok = !name.empty();
  if (ok) {
    player_ = name;
    auto save = store().prepare("INSERT OR REPLACE INTO profile (id, name) VALUES (1, ?1)");
    save.bind(1, name).run();
  }
  if (debugLogging_) Log::info("LocalLeaderboardService: sign-in ", ok ? "succeeded as " + name : "cancelled");
  // Swapped out before the calls, because a callback may call signIn again and its push_back must
  // not grow the vector being looped over.
  std::vector<std::function<void(bool)>> waiters;
  waiters.swap(signInWaiters_);
  for (auto& w : waiters)
    if (w) w(ok);
}

std::string LocalLeaderboardService::lastProfileName() {
  auto select = store().prepare("SELECT name FROM profile WHERE id = 1");
  return select.step() ? select.text(0) : std::string("Player");
}

// Forgets the player in memory alone; the profile row stays, so lastProfileName() can still offer
// the name.
void LocalLeaderboardService::signOut() { player_.clear(); }

void LocalLeaderboardService::reportScore(int64_t score, const std::string& leaderboardId,
                                          std::function<void(bool success)> done) {
  // Stays false when nobody is signed in or the id is empty; done is told in those cases too.
  bool ok = false;
  if (!isSignedIn()) {
    if (debugLogging_) Log::info("LocalLeaderboardService: score ", score, " dropped, not signed in");
  } else if (leaderboardId.empty()) {
    Log::warning("LocalLeaderboardService: score ", score, " reported to an empty leaderboard id");
  } else {
    // The best per player stays; a lower score changes nothing.
    auto upsert = store().prepare(
        "INSERT INTO scores (leaderboard_id, player, score, reached_at) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (leaderboard_id, player) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at "
        "WHERE excluded.score > scores.score");
    // The comparison is strict: with 500 stored, another 500 fails the WHERE, so reached_at keeps
    // its first time and ties keep their order. ok is the result of run() and does not say whether
    // a new best was set.
    upsert.bind(1, leaderboardId).bind(2, player_).bind(3, score).bind(4, LocalStore::nowSeconds());
    ok = upsert.run();
  }
  if (done) later([done = std::move(done), ok] { done(ok); });
}

std::vector<LeaderboardEntry> LocalLeaderboardService::topScores(const std::string& leaderboardId, int limit) {
  std::vector<LeaderboardEntry> out;
  auto select = store().prepare(
      "SELECT player, score FROM scores WHERE leaderboard_id = ?1 ORDER BY score DESC, reached_at, player LIMIT ?2");
  // SQLite reads a negative LIMIT as no limit, so -1 is turned into 0 and gives an empty list.
  select.bind(1, leaderboardId).bind(2, static_cast<int64_t>(limit < 0 ? 0 : limit));
  while (select.step()) out.push_back({select.text(0), select.integer(1)});
  return out;
}

std::vector<std::string> LocalLeaderboardService::leaderboardIds() {
  std::vector<std::string> out;
  auto select = store().prepare("SELECT DISTINCT leaderboard_id FROM scores ORDER BY leaderboard_id");
  while (select.step()) out.push_back(select.text(0));
  return out;
}

void LocalLeaderboardService::showLeaderboards() {
  if (!active_ || !isSignedIn()) {
    Log::info("LocalLeaderboardService: leaderboard screen needs a signed-in player");
    return;
  }
  if (screenOpen_) return;
  // Counted before the drawOverlays test, so undrawn showings are included, while a request made
  // with the screen already open is not.
  ++screensShown_;
  if (!drawOverlays) return;  // shown and closed at once, undrawn
  screenOpen_ = true;
  openScreen();
}

void LocalLeaderboardService::closeScreen() {
  screenOpen_ = false;
  if (GameObject* s = screen_.get()) GameObject::destroy(s);
  screen_.reset();
}

void LocalLeaderboardService::openSignInDialog() {
  closeSignInDialog();
  if (drawOverlays) dialog_ = SignInDialog::open(*this);
}

// Removes the drawn dialog but leaves signInOpen_ and the waiters alone; answerSignIn settles
// those.
void LocalLeaderboardService::closeSignInDialog() {
  if (GameObject* d = dialog_.get()) GameObject::destroy(d);
  dialog_.reset();
}

void LocalLeaderboardService::openScreen() { screen_ = LeaderboardScreen::open(*this); }

}  // namespace tw
