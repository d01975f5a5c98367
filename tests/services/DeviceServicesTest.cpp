/*
 * Checks the browser, dialog and haptics services by what can be seen without a real device: the
 * URLs handed to a replaceable launcher, the captured log and the call counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/DesktopNativeDialog.h"
#include "engine/services/SdlBrowser.h"
#include "engine/services/SdlHaptics.h"

using namespace tw;

namespace {

TEST(Browser, OnlyWebAddressesAreOpened) {
  struct Case {
    std::string url;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"https://play.example.com/store/apps/details?id=x", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/page", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n--flag", false},
      {"", false},
      {"example.com", false},
  };
  SdlBrowser browser;
  std::vector<std::string> launched;
  // Reports success each time, so a false from openUrl() comes from its own check, made before the
  // launcher is reached.
  browser.launcher = [&](const std::string& url) {
    launched.push_back(url);
    return true;
  };
  LogCapture log;
  for (const Case& c : cases) {
    launched.clear();
    EXPECT_EQ(browser.openUrl(c.url), c.opened) << c.url;
    EXPECT_EQ(launched.size(), c.opened ? 1u : 0u) << c.url;
  }
  EXPECT_TRUE(log.containsSubstring("refused to open"));
}

TEST(DeviceServices, WithoutDevicesALogLineStandsIn) {
  LogCapture log;
  DesktopNativeDialog dialog;
  dialog.showAlert("Success", "Restore purchase succeed");
  EXPECT_EQ(dialog.alertsShown(), 1);
  EXPECT_TRUE(log.contains("Alert: Success: Restore purchase succeed"));

  SdlHaptics haptics;
  haptics.vibrate();  // no device on a test machine; either way it must not fail loudly
  EXPECT_EQ(haptics.vibrations(), 1);
}

}  // namespace
