/*
 * Checks the local database in two steps: which paths are accepted, and what setValue keeps. A
 * write needs a database address and a valid path; accepted writes are appended, the newest one
 * answers a read, and the count survives reopening the same directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/services/LocalRealtimeDatabase.h"
#include "platform/TempDir.h"

using namespace tw;

namespace {

TEST(RealtimeDatabase, PathSegmentsAreValidated) {
  struct Case {
    std::string path;
    bool valid;
  };
  // Empty segments, dot segments and control characters are refused wherever they stand. The last
  // path is built with an explicit length of 3, since the text would otherwise end at its zero
  // byte.
  for (const Case& c : {Case{"feedback/123", true}, Case{"feedback", true}, Case{"a b/c-d_e", true},
                        Case{"feedback/../settings", false}, Case{"..", false}, Case{"feedback/./1", false},
                        Case{"", false}, Case{"/feedback", false}, Case{"feedback/", false}, Case{"a//b", false},
                        Case{std::string("feed\nback/1"), false}, Case{std::string("a/\x7f"), false},
                        Case{std::string("a\0b", 3), false}}) {
    EXPECT_EQ(RealtimeDatabase::isValidPath(c.path), c.valid) << c.path;
  }
}

TEST(RealtimeDatabase, WritesAreKeptAndRefusalsLeaveNoTrace) {
  TempDir dir;
  LocalRealtimeDatabase db(dir.path().string());
  LogCapture log;
  EXPECT_FALSE(db.setValue("feedback/1", "too early")) << "no address yet";
  db.setDatabaseUrl("https://example-tarnwick.local/");
  EXPECT_FALSE(db.setValue("feedback/../x", "escape"));
  EXPECT_TRUE(log.containsSubstring("invalid path"));
  // If this text were pasted into a statement, the quote would end the literal; the count and the
  // read further on would then not match.
  const std::string hostile = "it's \"fine\"'); DELETE FROM writes; --";
  EXPECT_TRUE(db.setValue("feedback/42", hostile));
  EXPECT_TRUE(db.setValue("feedback/42", "second message"));
  // Two also shows that neither refused write was stored.
  EXPECT_EQ(db.writeCount(), 2) << "a write to the same path is kept beside the first";
  EXPECT_EQ(db.value("feedback/42"), "second message");

  LocalRealtimeDatabase reopened(dir.path().string());
  reopened.setDatabaseUrl("https://example-tarnwick.local/");
  EXPECT_EQ(reopened.writeCount(), 2);
}

}  // namespace
