// Preloaded into a game process by bench_platform_window_run: it wraps SDL_GL_SwapWindow to time
// every presented frame and, when the process ends, writes what it saw to $TW_PROBE_OUT. Living
// outside the game, it measures any build the same way, so one binary can be compared with another.
// The game thread's own CPU time at each present tells a frame that computed for long from one
// that waited (a disk flush, a lock).

#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Probe {
  std::vector<double> presentMs;  // monotonic time of each present
  std::vector<double> threadMs;   // CPU time of the presenting (game) thread at each present
  std::vector<long> rssKb;        // resident size every kRssEvery presents
  double cpuAtFirstMs = 0.0;
};

constexpr size_t kRssEvery = 60;

Probe& probe() {
  static Probe* p = new Probe;  // never freed: the destructor below still reads it at exit
  return *p;
}

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);  // every thread of the process, the driver's too
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

long statusKb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) {
      kb = std::atol(line + n);
      break;
    }
  std::fclose(f);
  return kb;
}

__attribute__((destructor)) void report() {
  const char* out = std::getenv("TW_PROBE_OUT");
  if (!out) return;
  FILE* f = std::fopen(out, "w");
  if (!f) return;
  Probe& p = probe();
  std::fprintf(f, "cpu_ms %.3f\ncpu_at_first_ms %.3f\nhwm_kb %ld\n", cpuMs(), p.cpuAtFirstMs, statusKb("VmHWM:"));
  for (size_t i = 0; i < p.presentMs.size(); ++i) std::fprintf(f, "present %.4f %.4f\n", p.presentMs[i], p.threadMs[i]);
  for (long r : p.rssKb) std::fprintf(f, "rss %ld\n", r);
  std::fclose(f);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
  using Swap = void (*)(void*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  Probe& p = probe();
  p.presentMs.push_back(nowMs());
  p.threadMs.push_back(threadCpuMs());
  if (p.presentMs.size() == 1) p.cpuAtFirstMs = cpuMs();
  if (p.presentMs.size() % kRssEvery == 0) p.rssKb.push_back(statusKb("VmRSS:"));
}
