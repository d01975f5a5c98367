/*
 * Turns the program's arguments into LaunchOptions and builds the help text. The parser walks the
 * words from left to right, and small lambdas bound to the current word fetch, check and store its
 * value. They share o.error: the first failure is kept there, ends the loop and skips the checks
 * between options. A caller has to look at error first, since options read before the failure stay
 * set.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "engine/core/Time.h"

namespace tw {

namespace {

// Succeeds only if the whole text is one number: for "10x" from_chars stops at the x, so end falls
// short and the text is refused.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars for doubles does not take a leading '+'; nobody types one.
    double d = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars also reads "inf" and "nan". NaN has to be stopped here, because it would pass
    // both range comparisons in number().
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return false;
    out = static_cast<T>(d);
    return true;
  } else {
    // An integer too large for T comes back as an error in ec instead of wrapping, and an unsigned
    // T takes no minus sign, so "--seed -1" fails.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
}

}  // namespace

// The limits and defaults are written out by hand here, so a change to a range in parseCommandLine
// needs the same change in this text.
std::string usage(const char* program) {
  return std::string("usage: ") + program + " [options]\n" +
         "  --headless          run without a window or sound\n"
         "  --frames N          run N frames, then quit (headless default: 600)\n"
         "  --seconds S         run S seconds of game clock, then quit\n"
         "  --step DT           fixed frame step in seconds (default 1/60, at most 1/3)\n"
         "  --seed S            seed the random generator (0 .. 4294967295)\n"
         "  --data-dir D        keep settings and progress in D\n"
         "  --scene N           start in scene N\n"
         "  --daily YYYY-MM-DD  start the daily run of that UTC day at once\n"
         "  --log FILE          append every log line to FILE\n"
         "  --verbose           show info lines on the console too\n"
         "  --autopilot         let a bot play\n"
         "  --autopilot-errors P  chance (0 .. 1) per obstacle that the bot misjudges it (default 0)\n"
         "  --screenshot FILE   save a PNG of the last frame\n"
         "  --screenshot-every MS  also save numbered PNGs every MS ms of game clock\n"
         "  --screenshot-from S    start that burst S seconds into the game clock (default 0)\n"
         "  --screenshot-count N   at most N pictures in the burst (default 40)\n"
         "  --fps N             draw at most N frames a second in a window (default: the display's\n"
         "                      refresh; runs with --frames or --seconds are uncapped unless given)\n"
         "  --width W           window width in pixels (default 540)\n"
         "  --height H          window height in pixels (default 960)\n"
         "  --help              show this text\n";
}

LaunchOptions parseCommandLine(int argc, const char* const* argv) {
  LaunchOptions o;
  // Keeps the first message only, so a later failure cannot hide the one that came first.
  auto fail = [&o](std::string message) {
    if (o.error.empty()) o.error = std::move(message);
  };

  for (int i = 1; i < argc && o.error.empty(); ++i) {
    // A null entry is read as an empty word, which then ends up as an unknown option.
    std::string_view arg = argv[i] ? argv[i] : "";
    std::string_view flag = arg;
    std::optional<std::string_view> inlineValue;
    // Both "--frames 10" and "--frames=10".
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      // Splits at the first '=' only, so "--log=a=b" gives the flag "--log" and the value "a=b".
      flag = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }

    // Returns false with the error already set, so callers just leave. An inline value may be
    // empty, as in "--log="; text() and parseNumber refuse that themselves.
    auto value = [&](std::string_view& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= argc || !argv[i + 1]) {
        fail(std::string(flag) + " needs a value");
        return false;
      }
      // Moves the loop's own index on, so that the value is not read as an option in the next
      // round.
      out = argv[++i];
      return true;
    };
    auto text = [&](std::string& out) {
      std::string_view v;
      if (!value(v)) return;
      if (v.empty()) return fail(std::string(flag) + " needs a value");
      out = std::string(v);
    };
    auto number = [&](auto& out, auto min, auto max, const char* what) {
      std::string_view v;
      if (!value(v)) return;
      // Parses into a fresh variable of the option's own type, so a refused value leaves the
      // option as it was.
      std::decay_t<decltype(out)> n{};
      if (!parseNumber(v, n) || n < min || n > max) {
        return fail(std::string(flag) + ": \"" + std::string(v) + "\" is not " + what);
      }
      out = n;
    };
    auto toggle = [&](bool& out) {
      // "--headless=0" is an error; ignoring the value would switch on what the user meant to
      // switch off.
      if (inlineValue) return fail(std::string(flag) + " takes no value");
      out = true;
    };

    if (flag == "--headless") {
      toggle(o.headless);
    } else if (flag == "--verbose") {
      toggle(o.verbose);
    } else if (flag == "--autopilot") {
      toggle(o.autopilot);
    } else if (flag == "--help" || flag == "-h") {
      toggle(o.help);
    } else if (flag == "--frames") {
      number(o.frames, 1, 1'000'000'000, "a frame count (1 or more)");
    } else if (flag == "--seconds") {
      number(o.seconds, 1e-6, 1e7, "a positive number of seconds");
    } else if (flag == "--step") {
      // The clock never takes more than kMaximumDeltaTime per frame; a longer step would
      // silently run the game slower than the flags say.
      number(o.step, 1e-5f, tw::Time::kMaximumDeltaTime, "a step in seconds (above 0, at most 1/3)");
    } else if (flag == "--seed") {
      uint32_t seed = 0;
      number(seed, 0u, UINT32_MAX, "a seed (0 .. 4294967295)");
      // The loop body starts with no error, so an empty error here means number() took the value.
      // Without this test a refused seed would be stored as 0.
      if (o.error.empty()) o.seed = seed;
    } else if (flag == "--autopilot-errors") {
      number(o.autopilotErrors, 0.0f, 1.0f, "a chance from 0 to 1");
    } else if (flag == "--scene") {
      number(o.scene, 0, 1000, "a scene index (0 or more)");
    } else if (flag == "--daily") {
      std::string_view v;
      // value() has set the error, so continue ends the loop through its condition.
      if (!value(v)) continue;
      o.daily = UtcDate::parse(v);
      if (!o.daily) fail("--daily: \"" + std::string(v) + "\" is not a day written YYYY-MM-DD");
    } else if (flag == "--fps") {
      number(o.fps, 1, 1000, "a frame rate (1 .. 1000)");
    } else if (flag == "--width") {
      number(o.width, 1, 16384, "a width in pixels");
    } else if (flag == "--height") {
      number(o.height, 1, 16384, "a height in pixels");
    } else if (flag == "--data-dir") {
      text(o.dataDir);
    } else if (flag == "--log") {
      text(o.logFile);
    } else if (flag == "--screenshot") {
      text(o.screenshot);
    } else if (flag == "--screenshot-every") {
      number(o.screenshotEvery, 1, 3'600'000, "an interval in milliseconds (1 or more)");
    } else if (flag == "--screenshot-from") {
      number(o.screenshotFrom, 0.0, 1e7, "a time in seconds (0 or more)");
    } else if (flag == "--screenshot-count") {
      number(o.screenshotCount, 1, 100'000, "a picture count (1 or more)");
    } else {
      // Quotes the whole word, including any "=value" part, as the user typed it.
      fail("unknown option \"" + std::string(arg) + "\"");
    }
  }
  // The checks between options wait until all words are read, so the order of the flags does not
  // matter. number() lets only positive values through for these two, so above zero stands for
  // given.
  if (o.error.empty() && o.frames > 0 && o.seconds > 0.0) fail("give --frames or --seconds, not both");
  // The daily run is a run of the game scene; another start scene would leave it waiting unseen.
  if (o.error.empty() && o.daily && o.scene >= 0) fail("give --daily or --scene, not both");
  if (o.error.empty() && o.screenshotEvery > 0 && o.screenshot.empty()) fail("--screenshot-every needs --screenshot FILE");
  return o;
}

}  // namespace tw
