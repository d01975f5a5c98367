// Cost of the writes the game makes mid-play through the local stand-ins: an analytics event
// on a button, a leaderboard report at game over, the feedback write, and rescheduling the
// notification on every background change. Each is one committed SQLite transaction.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/services/LocalNotificationScheduler.h"
#include "engine/services/LocalRealtimeDatabase.h"

using namespace tw;

namespace {

// Times repeated writes through four local services. Each case makes a ScratchDir first and hands
// its path to the service, then does its setup before the timed loop. Being declared first, the
// directory is destroyed last, after the engine or store that was given its path. Two of the
// services are components and need a live Engine; the other two take the path in their
// constructor.
struct ScratchDir {
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

void BM_AnalyticsLogEvent(benchmark::State& state) {
  ScratchDir dir;
  Engine engine;
  auto& analytics = GameObject::create("Analytics")->addComponent<LocalAnalyticsService>();
  analytics.directory = dir.path;
  analytics.setCollectionEnabled(true);
  for (auto _ : state) analytics.logEvent("button_main_menu", "open_canvas", "cart");
}
BENCHMARK(BM_AnalyticsLogEvent)->Unit(benchmark::kMicrosecond);

void BM_LeaderboardReportScore(benchmark::State& state) {
  ScratchDir dir;
  Engine engine;
  auto& board = GameObject::create("Leaderboard")->addComponent<LocalLeaderboardService>();
  board.directory = dir.path;
  board.drawOverlays = false;
  board.answerDelay = 0.0f;
  board.scriptedSignIn = ScriptedSignIn{};
  board.configure();
  board.activate();
  board.signIn(nullptr);
  // These two frames run after the sign-in request and before the loop, so their work stays out of
  // the measured time.
  engine.frame(0.1f);
  engine.frame(0.1f);
  int64_t score = 0;
  // The score rises by one each pass, so every report beats the one before and none repeats a
  // value.
  for (auto _ : state) board.reportScore(++score, "CgkIhighscore01", nullptr);
}
BENCHMARK(BM_LeaderboardReportScore)->Unit(benchmark::kMicrosecond);

void BM_RealtimeDatabaseWrite(benchmark::State& state) {
  ScratchDir dir;
  LocalRealtimeDatabase db(dir.path);
  db.setDatabaseUrl("https://example.local/");
  // Built once, so the loop does not time making the 500-character text; each pass writes it to
  // the same path.
  const std::string message(500, 'm');
  for (auto _ : state) db.setValue("feedback/123456", message);
}
BENCHMARK(BM_RealtimeDatabaseWrite)->Unit(benchmark::kMicrosecond);

void BM_NotificationReschedule(benchmark::State& state) {
  ScratchDir dir;
  LocalNotificationScheduler scheduler(dir.path);
  NotificationChannel channel;
  channel.id = "channel";
  scheduler.registerChannel(channel);
  Notification n;
  n.title = "Catch the bus";
  n.text = "Hurry the school bus is leaving..";
  n.repeatInterval = std::chrono::hours(96);
  // Holds the id from the previous pass. The first pass cancels 0, before this loop has scheduled
  // anything.
  int last = 0;
  for (auto _ : state) {
    scheduler.cancel(last);
    // Taken afresh each pass, so the time is always six days ahead of the moment of scheduling;
    // the repeat interval is four days.
    n.fireTime = Notification::Clock::now() + std::chrono::hours(144);
    last = scheduler.schedule(n, "channel");
  }
}
BENCHMARK(BM_NotificationReschedule)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
