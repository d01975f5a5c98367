/*
 * Sends each finished log line to the console, a file and any registered sinks, all configured
 * through one shared state behind a mutex. Every setter changes that state under the lock and then
 * refreshes an atomic flag, which lets info() skip formatting when nobody would read the line.
 * write() does its console and file output under the lock and calls the sinks after releasing it.
 * LogCapture is one such sink, storing the lines for later queries.
 */
#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tw {

namespace detail {
void appendFloat(std::string& out, double v, bool isFloat) {
  if (std::isnan(v)) { out += "NaN"; return; }
  if (std::isinf(v)) { out += v > 0 ? "Infinity" : "-Infinity"; return; }
  char buf[64];
  // The float overload matters: 0.1f prints as "0.1", but the same value widened to double would
  // print as 0.10000000149011612.
  std::to_chars_result r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                                   : std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
}  // namespace detail

namespace {
struct LogState {
  std::mutex mutex;
  bool verbose = false;
  bool console = true;
  std::FILE* file = nullptr;
  int nextId = 1;
  // Replaced whole on every add and remove, never changed in place: a line in flight keeps the
  // list it started with, so a sink may add or remove sinks, and a line costs no copy of them.
  using Sinks = std::vector<std::pair<int, Log::Sink>>;
  std::shared_ptr<const Sinks> sinks = std::make_shared<const Sinks>();
};
LogState& state() {
  // Built on first use, so logging also works from the initialisers of other static objects.
  static LogState s;
  return s;
}
}  // namespace

// Called with the state's mutex held after any change to who hears info lines.
struct LogListeners {
  static void refresh(const LogState& s) {
    // A verbose setting counts only while the console is on. Relaxed order is enough because
    // write() reads the real state under the mutex.
    Log::infoWanted_.store((s.console && s.verbose) || s.file || !s.sinks->empty(), std::memory_order_relaxed);
  }
};

namespace {
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  LogState& s = state();
  std::shared_ptr<const LogState::Sinks> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.console && (s.verbose || level != LogLevel::Info)) {
      // The precision argument bounds the read, since a string_view need not end in a null
      // character.
      std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      // Nanoseconds are cut down to milliseconds and padded to three digits: 12 s and 45678901 ns
      // print as 12.045.
      std::fprintf(s.file, "[%lld.%03ld #%lld] %s%.*s\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000000,
                   static_cast<long long>(frame_.load(std::memory_order_relaxed)), prefix(level),
                   static_cast<int>(line.size()), line.data());
      // Flushed per line, so the last lines before a crash have already left the process's buffer.
      std::fflush(s.file);
    }
    if (s.sinks->empty()) return;
    // Copying the pointer holds this list alive past the unlock. The sinks must run without the
    // mutex, because a sink that logs or calls removeSink() would otherwise lock it a second time.
    // A sink removed meanwhile can still receive this line.
    sinks = s.sinks;
  }
  for (const auto& [id, sink] : *sinks) sink(level, line);
}

void Log::setVerbose(bool verbose) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.verbose = verbose;
  LogListeners::refresh(s);
}

void Log::setConsoleEnabled(bool enabled) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
  LogListeners::refresh(s);
}

bool Log::setFile(const std::string& path) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // The old file is closed before the new one is tried, so a failed open leaves no file at all and
  // returns false.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (!path.empty()) s.file = std::fopen(path.c_str(), "a");
  LogListeners::refresh(s);
  return path.empty() || s.file != nullptr;
}

int Log::addSink(Sink sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  auto next = std::make_shared<LogState::Sinks>(*s.sinks);
  next->emplace_back(id, std::move(sink));
  s.sinks = std::move(next);
  LogListeners::refresh(s);
  return id;
}

void Log::removeSink(int id) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  auto next = std::make_shared<LogState::Sinks>(*s.sinks);
  std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
  s.sinks = std::move(next);
  LogListeners::refresh(s);
}

LogCapture::LogCapture() {
  // The sink holds this object's address, which is why a capture can't be copied.
  id_ = Log::addSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const Line& l : lines_) out.push_back(l.text);
  return out;
}
bool LogCapture::contains(std::string_view exact) const { return count(exact) > 0; }
bool LogCapture::containsSubstring(std::string_view part) const {
  for (const Line& l : lines_)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}
int LogCapture::count(std::string_view exact) const {
  int n = 0;
  for (const Line& l : lines_) n += l.text == exact;
  return n;
}

}  // namespace tw
