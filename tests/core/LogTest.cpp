#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/TempDir.h"

#include "engine/core/Log.h"

using namespace tw;

namespace {

// Counts how often a line carrying it is formatted.
struct FormatProbe {
  int* formatted;
};
std::ostream& operator<<(std::ostream& out, const FormatProbe& p) {
  ++*p.formatted;
  return out << "probe";
}

TEST(Log, SinksAddedOrRemovedByASinkTakeEffectFromTheNextLine) {
  std::vector<std::string> first, second;
  int secondId = 0;
  int firstId = 0;
  firstId = Log::addSink([&](LogLevel, std::string_view text) {
    first.emplace_back(text);
    // The first line hands over: this sink leaves and another joins, mid-dispatch.
    Log::removeSink(firstId);
    secondId = Log::addSink([&](LogLevel, std::string_view t) { second.emplace_back(t); });
  });
  LogCapture capture;  // registered after the first sink, so it hears every line
  Log::info("one");
  Log::info("two ", 2);
  Log::removeSink(secondId);
  Log::info("three");

  EXPECT_EQ(first, std::vector<std::string>{"one"});
  EXPECT_EQ(second, std::vector<std::string>{"two 2"});
  EXPECT_EQ(capture.texts(), (std::vector<std::string>{"one", "two 2", "three"}));
}

TEST(Log, InfoLinesAreFormattedOnlyWhenSomethingHearsThem) {
  Log::setVerbose(false);
  int formatted = 0;
  Log::info("quiet ", FormatProbe{&formatted});
  EXPECT_EQ(formatted, 0);
  {
    LogCapture capture;
    Log::info("heard ", FormatProbe{&formatted});
    EXPECT_EQ(formatted, 1);
    EXPECT_TRUE(capture.contains("heard probe"));
  }
  Log::info("quiet again ", FormatProbe{&formatted});
  EXPECT_EQ(formatted, 1);

  TempDir dir;
  ASSERT_TRUE(Log::setFile(dir.file("game.log")));
  Log::setFrame(42);
  Log::info("to the file ", FormatProbe{&formatted});
  Log::setFrame(0);
  Log::setFile("");
  EXPECT_EQ(formatted, 2);
  std::ostringstream written;
  written << std::ifstream(dir.file("game.log")).rdbuf();
  // Each file line carries the monotonic time and the frame it was written in.
  const std::string line = written.str();
  const std::string tail = " #42] to the file probe\n";
  ASSERT_GT(line.size(), tail.size() + 2) << line;
  EXPECT_EQ(line.front(), '[') << line;
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
  const std::string seconds = line.substr(1, line.size() - tail.size() - 1);
  EXPECT_EQ(seconds.find_first_not_of("0123456789."), std::string::npos) << line;
  EXPECT_EQ(seconds.size() - seconds.find('.'), 4u) << line;
  // Warnings always reach the console, so they are always formatted.
  Log::setConsoleEnabled(false);
  Log::info("nobody ", FormatProbe{&formatted});
  Log::setConsoleEnabled(true);
  EXPECT_EQ(formatted, 2);
}

}  // namespace
