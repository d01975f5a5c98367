/*
 * Checks how command-line arguments become LaunchOptions, and which message a bad one leaves
 * behind. Each parsing test goes through one helper that puts a program name in front and calls
 * the parser, then reads the returned options. A failure is reported only through the error
 * string, so the tests of good input check that it is empty before trusting other fields. The
 * table of bad input looks for a part of the message, and the last test searches the usage text
 * for flag names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/CommandLine.h"

namespace {

// Takes the vector by value so that it can insert the program name, which by convention fills
// argv[0], without touching the caller's list. The pointers are to string literals, so they stay
// valid however long the options are used.
tw::LaunchOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tarnwick");
  return tw::parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, DefaultsWithNoArguments) {
  tw::LaunchOptions o = parse({});
  EXPECT_TRUE(o.error.empty());
  EXPECT_FALSE(o.headless);
  // Zero can stand for "not given" because --frames refuses 0 as a value.
  EXPECT_EQ(o.frames, 0);
  EXPECT_FLOAT_EQ(o.step, 1.0f / 60.0f);
  EXPECT_FALSE(o.seed.has_value());
  // Scene 0 is a valid choice, so the absence of one needs a negative value.
  EXPECT_EQ(o.scene, -1);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
}

// Mixes the two spellings, "--name value" and "--name=value", so both paths through the parser are
// used.
TEST(CommandLine, EveryFlag) {
  tw::LaunchOptions o = parse({"--headless", "--frames", "120", "--step=0.02", "--seed", "4294967295",
                               "--data-dir", "/tmp/d", "--scene", "0", "--log", "run.log", "--verbose",
                               "--autopilot", "--autopilot-errors", "0.1", "--screenshot", "shot.png", "--width", "1080",
                               "--height=1920", "--fps", "30"});
  ASSERT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_FLOAT_EQ(o.step, 0.02f);
  // The largest 32-bit unsigned value: reading the seed as a signed int would lose it. One more,
  // 4294967296, is refused in the table of bad arguments.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.scene, 0);
  EXPECT_EQ(o.logFile, "run.log");
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.autopilot);
  EXPECT_FLOAT_EQ(o.autopilotErrors, 0.1f);
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.width, 1080);
  EXPECT_EQ(o.height, 1920);
  EXPECT_EQ(o.fps, 30);
  EXPECT_FALSE(o.help);

  // Parsed on its own because --seconds together with --frames is an error.
  tw::LaunchOptions s = parse({"--seconds", "2.5"});
  ASSERT_TRUE(s.error.empty()) << s.error;
  EXPECT_DOUBLE_EQ(s.seconds, 2.5);
  EXPECT_TRUE(parse({"--help"}).help);

  // The interval is refused without --screenshot, so the file name has to be in the same call.
  tw::LaunchOptions b = parse({"--screenshot", "b.png", "--screenshot-every", "50", "--screenshot-from=6.5",
                               "--screenshot-count", "12"});
  ASSERT_TRUE(b.error.empty()) << b.error;
  EXPECT_EQ(b.screenshotEvery, 50);
  EXPECT_DOUBLE_EQ(b.screenshotFrom, 6.5);
  EXPECT_EQ(b.screenshotCount, 12);
}

TEST(CommandLine, DailyTakesARealUtcDay) {
  struct Case {
    const char* arg;
    int year, month, day;
  };
  // The leap days cover two rules: 2028 divides by 4, and 2000 is a century that also divides by
  // 400. Naming Case in each element lets the loop deduce the list's type.
  for (const Case& c : {Case{"2026-12-24", 2026, 12, 24}, Case{"2028-02-29", 2028, 2, 29}, Case{"2000-02-29", 2000, 2, 29},
                        Case{"2026-01-31", 2026, 1, 31}, Case{"9999-12-31", 9999, 12, 31}}) {
    tw::LaunchOptions o = parse({"--headless", "--daily", c.arg});
    ASSERT_TRUE(o.error.empty()) << c.arg << ": " << o.error;
    ASSERT_TRUE(o.daily.has_value()) << c.arg;
    EXPECT_EQ(*o.daily, (tw::UtcDate{c.year, c.month, c.day})) << c.arg;
    // Printing must give back the argument character for character, which includes the leading
    // zeros of 2026-01-31.
    EXPECT_EQ(o.daily->toString(), c.arg);
  }
  // Comparing the optional with a plain date is true only if it holds a value, so this also proves
  // that the day was set.
  EXPECT_EQ(parse({"--daily=2027-03-01"}).daily, (tw::UtcDate{2027, 3, 1}));
  EXPECT_FALSE(parse({}).daily.has_value());
}

TEST(CommandLine, BadArgumentsAreErrors) {
  struct Case {
    std::vector<const char*> args;
    const char* messagePart;
  };
  for (const Case& c : {
           Case{{"--fly"}, "unknown option \"--fly\""},
           Case{{"-x"}, "unknown option"},
           Case{{"stray"}, "unknown option \"stray\""},
           Case{{"--frames"}, "--frames needs a value"},
           Case{{"--frames", "ten"}, "is not a frame count"},
           Case{{"--frames", "0"}, "is not a frame count"},
           Case{{"--frames", "-5"}, "is not a frame count"},
           Case{{"--frames", "12x"}, "is not a frame count"},
           Case{{"--frames", "99999999999999"}, "is not a frame count"},
           Case{{"--seconds", "nan"}, "is not a positive number"},
           Case{{"--seconds", "-1"}, "is not a positive number"},
           Case{{"--step", "0"}, "is not a step"},
           Case{{"--step", "inf"}, "is not a step"},
           Case{{"--step", "0.5"}, "is not a step"},
           Case{{"--seed", "-1"}, "is not a seed"},
           Case{{"--seed", "4294967296"}, "is not a seed"},
           Case{{"--scene", "-2"}, "is not a scene index"},
           Case{{"--width", "0"}, "is not a width"},
           Case{{"--fps", "0"}, "is not a frame rate"},
           Case{{"--fps", "1001"}, "is not a frame rate"},
           Case{{"--autopilot-errors", "1.5"}, "is not a chance"},
           Case{{"--autopilot-errors", "-0.1"}, "is not a chance"},
           Case{{"--autopilot-errors", "nan"}, "is not a chance"},
           Case{{"--data-dir", ""}, "--data-dir needs a value"},
           Case{{"--log="}, "--log needs a value"},
           Case{{"--headless=yes"}, "--headless takes no value"},
           Case{{"--frames", "10", "--seconds", "1"}, "not both"},
           Case{{"--screenshot", "b.png", "--screenshot-every", "0"}, "is not an interval"},
           Case{{"--screenshot-every", "50"}, "needs --screenshot"},
           Case{{"--daily"}, "--daily needs a value"},
           Case{{"--daily", "2026-13-01"}, "is not a day"},
           Case{{"--daily", "2026-02-30"}, "is not a day"},
           Case{{"--daily", "2027-02-29"}, "is not a day"},
           Case{{"--daily", "1900-02-29"}, "is not a day"},
           Case{{"--daily", "2026-00-10"}, "is not a day"},
           Case{{"--daily", "2026-04-31"}, "is not a day"},
           Case{{"--daily", "2026-4-3"}, "is not a day"},
           Case{{"--daily", "2026/04/03"}, "is not a day"},
           Case{{"--daily", "2026-04-03x"}, "is not a day"},
           Case{{"--daily", "+026-04-03"}, "is not a day"},
           Case{{"--daily", "today"}, "is not a day"},
           Case{{"--daily", "2026-12-24", "--scene", "0"}, "not both"},
       }) {
    tw::LaunchOptions o = parse(c.args);
    // Input that is wrongly accepted fails here too: its error is empty, and no non-empty part can
    // be found in it.
    EXPECT_NE(o.error.find(c.messagePart), std::string::npos) << c.args[0] << ": got \"" << o.error << "\"";
  }
}

TEST(CommandLine, UsageNamesEveryFlag) {
  const std::string text = tw::usage();
  // This list is kept by hand, so a new option is checked only once its name is added here.
  for (const char* flag : {"--headless", "--frames", "--seconds", "--step", "--seed", "--data-dir", "--scene",
                           "--daily", "--log", "--verbose", "--autopilot", "--autopilot-errors", "--screenshot", "--screenshot-every",
                           "--screenshot-from", "--screenshot-count", "--width", "--height", "--help"}) {
    EXPECT_NE(text.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
