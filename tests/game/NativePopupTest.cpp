/*
 * Checks both routes an alert can take. With a recording dialog installed as the shared one,
 * titles and messages must arrive in call order and unchanged; with none installed, the alert must
 * turn up in the log as a single line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/NativeDialog.h"
#include "src/services/NativePopup.h"

using namespace tarnwick;

namespace {

struct RecordingDialog : tw::NativeDialog {
  // Points at a vector owned by the test, because the dialog itself is moved into setShared and
  // the test keeps no handle to it.
  std::vector<std::pair<std::string, std::string>>* shown;
  explicit RecordingDialog(std::vector<std::pair<std::string, std::string>>* s) : shown(s) {}
  void showAlert(const std::string& title, const std::string& message) override { shown->emplace_back(title, message); }
};

TEST(NativePopup, TheTextsReachThePlatformDialogUnchanged) {
  std::vector<std::pair<std::string, std::string>> shown;
  tw::NativeDialog::setShared(std::make_unique<RecordingDialog>(&shown));
  NativePopup::showAlert("Success", "Restore purchase succeed");
  NativePopup::showAlert("failed", "Restore purchase failed");
  NativePopup::showAlert("", "Ünïcödé ✓ 🚌\nline two");
  // Takes the recorder out while `shown`, which it writes to, is still alive.
  tw::NativeDialog::setShared(nullptr);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Success", "Restore purchase succeed"}, {"failed", "Restore purchase failed"}, {"", "Ünïcödé ✓ 🚌\nline two"}};
  EXPECT_EQ(shown, want);
}

TEST(NativePopup, HeadlessTheAlertIsALogLine) {
  tw::NativeDialog::setShared(nullptr);
  tw::LogCapture log;
  NativePopup::showAlert("Success", "Restore purchase succeed");
  EXPECT_TRUE(log.contains("Alert: Success: Restore purchase succeed"));
}

}  // namespace
