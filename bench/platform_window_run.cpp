// A fixed, seeded autopilot run of the game in a window (SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise), measured from outside by the preloaded present probe:
//   CPU per presented frame (every thread, getrusage), frames over twice the median frame,
//   peak memory (VmHWM), resident size early and late in the run, exec -> first and second
//   presented frames.
// Give a second binary (--against) to run the two interleaved, so both see the same machine load.
//
//   bench_platform_window_run [--app PATH] [--against PATH] [--runs 3] [--seconds 60] [--seed 7]
//                             [--scene 1] [--width 540] [--height 960] [--list-slow 10] [--explain N]
//                             [-- extra game flags]
//   bench_platform_window_run --first-frame   (menu start: exec -> first frame only, 1 s runs)
//
// Every run also names its slowest frames over twice the median (index, time since exec,
// duration, the game thread's CPU in it) and compares the first 10 frames after the first with
// the rest. --explain N gives the game a log file (--log) and prints, for the N slowest frames,
// the log lines written while each was made (the log carries the same clock); it turns every
// info line on, so its CPU figures are not the plain run's.

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Slow {
  size_t index = 0;
  double atMs = 0, frameMs = 0, threadMs = 0;
  std::vector<std::string> log;
};

struct Run {
  double cpuPerFrameMs = 0, steadyCpuPerFrameMs = 0, medianFrameMs = 0, firstFrameMs = 0, secondFrameMs = 0;
  // Frames 2-11 (after the start-up frame) against every later one: mean wall and game-thread CPU.
  double earlyFrameMs = 0, laterFrameMs = 0, earlyThreadMs = 0, laterThreadMs = 0;
  std::vector<Slow> slow;        // slowest first
  std::vector<Slow> slowThread;  // most game-thread CPU first
  int frames = 0, slowFrames = 0;
  // Frames whose game-thread CPU alone is over twice its median: the game's own stalls, which a
  // busy rasteriser cannot explain.
  int slowThreadFrames = 0;
  double medianThreadMs = 0;
  long hwmKb = 0, earlyRssKb = 0, lateRssKb = 0;
  bool ok = false;
};

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Options {
  size_t listSlow = 10;  // slow frames named per run
  size_t explain = 0;    // slow frames given their log lines (turns the game's log file on)
};

// "[<monotonic s> #<frame>] text" -> ms and the whole line; false for lines without the stamp.
bool stampedLine(const std::string& line, double& ms) {
  if (line.size() < 4 || line[0] != '[') return false;
  char* end = nullptr;
  const double s = std::strtod(line.c_str() + 1, &end);
  if (end == line.c_str() + 1 || *end != ' ') return false;
  ms = s * 1e3;
  return true;
}

double mean(const std::vector<double>& v, size_t from, size_t to) {
  to = std::min(to, v.size());
  if (from >= to) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += v[i];
  return sum / double(to - from);
}

Run runOnce(const std::string& app, const std::vector<std::string>& args, const std::string& probeLib, int index,
            const Options& opts) {
  Run r;
  std::string dir = "/tmp/tw_window_run_" + std::to_string(getpid()) + "_" + std::to_string(index);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string out = dir + "/probe.txt";
  std::string logPath = dir + "/game.log";
  std::vector<std::string> argv{app, "--data-dir", dir};
  if (opts.explain > 0) argv.insert(argv.end(), {"--log", logPath});
  argv.insert(argv.end(), args.begin(), args.end());

  char t0[64];
  double start = nowMs();
  std::snprintf(t0, sizeof t0, "%.4f", start);
  pid_t pid = fork();
  if (pid == 0) {
    setenv("LD_PRELOAD", probeLib.c_str(), 1);
    setenv("TW_PROBE_OUT", out.c_str(), 1);
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(app.c_str(), cargv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "run %d: %s exited badly (%d)\n", index, app.c_str(), status);
    return r;
  }
  std::ifstream in(out);
  std::string key;
  std::vector<double> presents, threads;
  std::vector<long> rss;
  double cpu = 0, cpuFirst = 0;
  while (in >> key) {
    if (key == "cpu_ms") in >> cpu;
    else if (key == "cpu_at_first_ms") in >> cpuFirst;
    else if (key == "hwm_kb") in >> r.hwmKb;
    else if (key == "present") {
      double t = 0, c = 0;
      in >> t >> c;
      presents.push_back(t);
      threads.push_back(c);
    }
    else if (key == "rss") { long k; in >> k; rss.push_back(k); }
  }
  std::vector<std::pair<double, std::string>> logLines;
  if (opts.explain > 0) {
    std::ifstream log(logPath);
    std::string line;
    double ms = 0;
    while (std::getline(log, line))
      if (stampedLine(line, ms)) logLines.emplace_back(ms, line);
  }
  std::filesystem::remove_all(dir);
  if (presents.empty()) return r;
  r.frames = int(presents.size());
  r.firstFrameMs = presents.front() - start;
  // A build that shows a plain frame before loading draws its first scene frame second.
  r.secondFrameMs = presents.size() > 1 ? presents[1] - start : 0;
  r.cpuPerFrameMs = cpu / r.frames;
  r.steadyCpuPerFrameMs = r.frames > 1 ? (cpu - cpuFirst) / (r.frames - 1) : 0;
  std::vector<double> gaps;
  for (size_t i = 1; i < presents.size(); ++i) gaps.push_back(presents[i] - presents[i - 1]);
  if (!gaps.empty()) {
    std::vector<double> sorted = gaps;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    r.medianFrameMs = sorted[sorted.size() / 2];
    // The first frame (start-up) is reported on its own; every later one counts.
    for (size_t i = 1; i < gaps.size(); ++i) r.slowFrames += gaps[i] > 2.0 * r.medianFrameMs;
    // Frame i ends at present i + 1; its game-thread CPU is the thread's time between presents.
    std::vector<double> threadGaps;
    for (size_t i = 1; i < threads.size(); ++i) threadGaps.push_back(threads[i] - threads[i - 1]);
    r.earlyFrameMs = mean(gaps, 1, 11);
    r.laterFrameMs = mean(gaps, 11, gaps.size());
    r.earlyThreadMs = mean(threadGaps, 1, 11);
    r.laterThreadMs = mean(threadGaps, 11, threadGaps.size());
    if (!threadGaps.empty()) {
      std::vector<double> sorted = threadGaps;
      std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
      r.medianThreadMs = sorted[sorted.size() / 2];
    }
    auto name = [&](const std::vector<double>& cost, double median, std::vector<Slow>& out) {
      std::vector<size_t> order;
      for (size_t i = 1; i < cost.size(); ++i)
        if (cost[i] > 2.0 * median) order.push_back(i);
      std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost[a] > cost[b]; });
      for (size_t k = 0; k < order.size() && k < std::max(opts.listSlow, opts.explain); ++k) {
        const size_t i = order[k];
        Slow& s = out.emplace_back();
        s.index = i + 1;  // the present that ended the frame
        s.atMs = presents[i + 1] - start;
        s.frameMs = gaps[i];
        s.threadMs = threadGaps[i];
        if (k < opts.explain)
          for (const auto& [ms, line] : logLines)
            if (ms >= presents[i] && ms < presents[i + 1]) s.log.push_back(line);
      }
      return int(order.size());
    };
    name(gaps, r.medianFrameMs, r.slow);
    r.slowThreadFrames = name(threadGaps, r.medianThreadMs, r.slowThread);
  }
  if (!rss.empty()) {
    r.earlyRssKb = rss[std::min<size_t>(rss.size() - 1, 2)];
    r.lateRssKb = rss.back();
  }
  r.ok = true;
  return r;
}

void printRun(const char* label, int i, const Run& r) {
  std::printf("%-7s run %d: frames=%d cpu_ms_per_frame=%.2f steady_cpu_ms_per_frame=%.2f median_frame_ms=%.2f "
              "slow_frames=%d first_frame_ms=%.1f second_frame_ms=%.1f peak_kb=%ld rss_kb_early=%ld rss_kb_late=%ld\n",
              label, i, r.frames, r.cpuPerFrameMs, r.steadyCpuPerFrameMs, r.medianFrameMs, r.slowFrames,
              r.firstFrameMs, r.secondFrameMs, r.hwmKb, r.earlyRssKb, r.lateRssKb);
  std::printf("        frames 2-11: %.2f ms wall %.2f ms game thread; later: %.2f ms wall %.2f ms game thread\n",
              r.earlyFrameMs, r.earlyThreadMs, r.laterFrameMs, r.laterThreadMs);
  auto list = [](const char* what, const std::vector<Slow>& slow) {
    for (const Slow& s : slow) {
      std::printf("        %s %zu at %.1f ms: %.2f ms (game thread %.2f ms)\n", what, s.index, s.atMs, s.frameMs,
                  s.threadMs);
      for (const std::string& line : s.log) std::printf("            %s\n", line.c_str());
    }
  };
  list("slow frame", r.slow);
  std::printf("        game thread: median %.2f ms, %d frames over twice it\n", r.medianThreadMs, r.slowThreadFrames);
  list("slow game-thread frame", r.slowThread);
  std::fflush(stdout);
}

template <class F>
void summary(const char* label, const std::vector<Run>& runs, const char* name, F field) {
  std::vector<double> v;
  for (const Run& r : runs)
    if (r.ok) v.push_back(double(field(r)));
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  std::printf("%-7s %-26s min=%.2f median=%.2f max=%.2f\n", label, name, v.front(), v[v.size() / 2], v.back());
}

void summarise(const char* label, const std::vector<Run>& runs) {
  summary(label, runs, "cpu_ms_per_frame", [](const Run& r) { return r.cpuPerFrameMs; });
  summary(label, runs, "steady_cpu_ms_per_frame", [](const Run& r) { return r.steadyCpuPerFrameMs; });
  summary(label, runs, "slow_frames", [](const Run& r) { return r.slowFrames; });
  summary(label, runs, "slow_game_thread_frames", [](const Run& r) { return r.slowThreadFrames; });
  summary(label, runs, "first_frame_ms", [](const Run& r) { return r.firstFrameMs; });
  summary(label, runs, "frames_2_11_ms", [](const Run& r) { return r.earlyFrameMs; });
  summary(label, runs, "later_frames_ms", [](const Run& r) { return r.laterFrameMs; });
  summary(label, runs, "second_frame_ms", [](const Run& r) { return r.secondFrameMs; });
  summary(label, runs, "peak_kb", [](const Run& r) { return r.hwmKb; });
  summary(label, runs, "rss_growth_kb", [](const Run& r) { return r.lateRssKb - r.earlyRssKb; });
}

}  // namespace

int main(int argc, char** argv) {
  std::string app = TW_APP_PATH, against, probe = TW_PROBE_PATH;
  int runs = 3;
  std::map<std::string, std::string> flags{{"--seconds", "60"}, {"--seed", "7"}, {"--scene", "1"},
                                           {"--width", "540"}, {"--height", "960"}};
  bool firstFrame = false;
  Options opts;
  std::vector<std::string> extra;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--app") app = value();
    else if (a == "--against") against = value();
    else if (a == "--runs") runs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--first-frame") firstFrame = true;
    else if (a == "--list-slow") opts.listSlow = size_t(std::max(0, std::atoi(value().c_str())));
    else if (a == "--explain") opts.explain = size_t(std::max(0, std::atoi(value().c_str())));
    else if (a == "--") { for (++i; i < argc; ++i) extra.push_back(argv[i]); }
    else if (flags.count(a)) flags[a] = value();
    else {
      std::fprintf(stderr, "bench_platform_window_run: unknown flag %s\n", a.c_str());
      return 2;
    }
  }
  std::vector<std::string> args;
  if (firstFrame) {
    // The menu, as a player opens the app: a short run just to see the first frame arrive.
    args = {"--scene", "0", "--frames", "30", "--width", flags["--width"], "--height", flags["--height"]};
  } else {
    args = {"--autopilot"};
    for (auto& [k, v] : flags) args.insert(args.end(), {k, v});
  }
  args.insert(args.end(), extra.begin(), extra.end());

  std::vector<Run> mine, theirs;
  for (int i = 0; i < runs; ++i) {
    // Interleaved: the other binary first in each pair so neither always runs on a warmer cache.
    if (!against.empty()) printRun("against", i, theirs.emplace_back(runOnce(against, args, probe, 2 * i + 1, opts)));
    printRun("app", i, mine.emplace_back(runOnce(app, args, probe, 2 * i, opts)));
  }
  summarise("app", mine);
  if (!against.empty()) summarise("against", theirs);
  return 0;
}
