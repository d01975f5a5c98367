/*
 * Checks that sharing records its content and answers through a callback during a later engine
 * frame, and that a missing attachment turns the answer into NotShared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/LocalShareSheet.h"
#include "platform/TempDir.h"

using namespace tw;

namespace {

// Copies the callback's arguments, as the app name arrives by reference and is examined only after
// the callback has returned.
struct Answer {
  ShareResult result;
  std::string app;
};

TEST(ShareSheet, ShareIsRecordedAndAnsweredOnALaterFrame) {
  TempDir dir;
  Engine engine;
  const std::string picture = dir.file("shared_img.png");
  // The attachment has to exist on disk; its content is not a real picture, and that does not
  // matter here.
  std::ofstream(picture) << "png";
  LocalShareSheet sheet(dir.path().string());
  std::optional<Answer> answer;
  sheet.share({{picture}, "Download", "Beat my score: https://example.org/app"},
              [&](ShareResult r, const std::string& app) { answer = Answer{r, app}; });
  // The callback must not run inside share, so a caller can rely on share returning first.
  EXPECT_FALSE(answer.has_value());
  engine.frame(0.1f);
  engine.frame(0.1f);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->result, ShareResult::Shared);
  EXPECT_FALSE(answer->app.empty());
  EXPECT_EQ(sheet.shareCount(), 1);
  const ShareContent last = sheet.lastShare();
  EXPECT_EQ(last.files, (std::vector<std::string>{picture}));
  EXPECT_EQ(last.subject, "Download");
  EXPECT_EQ(last.text, "Beat my score: https://example.org/app");
}

TEST(ShareSheet, MissingAttachmentIsNotShared) {
  TempDir dir;
  Engine engine;
  LocalShareSheet sheet(dir.path().string());
  std::optional<Answer> answer;
  // The path lies in the temporary directory but no file was written there, so the share fails yet
  // still answers.
  sheet.share({{dir.file("gone.png")}, "s", "t"}, [&](ShareResult r, const std::string& app) { answer = Answer{r, app}; });
  engine.frame(0.1f);
  engine.frame(0.1f);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->result, ShareResult::NotShared);
}

}  // namespace
