#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace tw;

namespace {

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

}  // namespace
