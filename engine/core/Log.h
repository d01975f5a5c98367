#pragma once
// One-line logging: values are concatenated as they come, the way the game's log lines read.
// Booleans print as "True"/"False", floats in their shortest round-trip form ("0.1", "2").

#include <atomic>
#include <charconv>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

namespace detail {
void appendFloat(std::string& out, double v, bool isFloat);

template <class T>
void appendValue(std::string& out, const T& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, bool>) {
    out += v ? "True" : "False";
  } else if constexpr (std::is_same_v<D, char>) {
    out += v;
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(v);
  } else if constexpr (std::is_floating_point_v<D>) {
    appendFloat(out, static_cast<double>(v), std::is_same_v<D, float>);
  } else if constexpr (std::is_integral_v<D>) {
    out += std::to_string(v);
  } else if constexpr (std::is_enum_v<D>) {
    out += std::to_string(static_cast<long long>(v));
  } else if constexpr (std::is_same_v<D, glm::vec3>) {
    out += '(';
    appendFloat(out, v.x, true);
    out += ", ";
    appendFloat(out, v.y, true);
    out += ", ";
    appendFloat(out, v.z, true);
    out += ')';
  } else if constexpr (std::is_same_v<D, glm::vec2>) {
    out += '(';
    appendFloat(out, v.x, true);
    out += ", ";
    appendFloat(out, v.y, true);
    out += ')';
  } else {
    std::ostringstream s;
    s << v;
    out += s.str();
  }
}
}  // namespace detail

// Formats values exactly as a log line would show them.
template <class... Args>
std::string concat(const Args&... args) {
  std::string out;
  (detail::appendValue(out, args), ...);
  return out;
}

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // Info lines nobody reads (console quiet, no file, no sink) are not even formatted: the game
  // writes several every frame.
  template <class... Args>
  static void info(const Args&... args) {
    if (infoWanted_.load(std::memory_order_relaxed)) write(LogLevel::Info, concat(args...));
  }
  template <class... Args>
  static void warning(const Args&... args) { write(LogLevel::Warning, concat(args...)); }
  template <class... Args>
  static void error(const Args&... args) { write(LogLevel::Error, concat(args...)); }

  static void write(LogLevel level, std::string_view line);

  // Console output: warnings and errors always, info lines only when verbose.
  static void setVerbose(bool verbose);
  static void setConsoleEnabled(bool enabled);
  // Every line also goes to this file (appended); empty path closes it. File lines start with
  // "[<seconds> #<frame>] ": the monotonic clock (the one a frame-timing probe outside the
  // process reads too) and the engine frame the line was written in, so a slow frame can be
  // matched with what the game did in it.
  static bool setFile(const std::string& path);
  // The frame number file lines carry; the engine sets it at the start of each frame.
  static void setFrame(int64_t frame) { frame_.store(frame, std::memory_order_relaxed); }

  // Extra sinks (tests, overlays); returns an id for removeSink.
  static int addSink(Sink sink);
  static void removeSink(int id);

 private:
  friend struct LogListeners;
  static inline std::atomic<bool> infoWanted_{false};
  static inline std::atomic<int64_t> frame_{0};
};

// Collects every line written while it lives; tests read it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  bool contains(std::string_view exact) const;
  bool containsSubstring(std::string_view part) const;
  int count(std::string_view exact) const;
  void clear() { lines_.clear(); }

 private:
  int id_ = 0;
  std::vector<Line> lines_;
};

}  // namespace tw
