#pragma once
// The system browser through SDL_OpenURL. Without a window system (headless runs, tests with the
// offscreen driver) a log line stands in for the browser.

#include <functional>
#include <string>

#include "engine/services/Browser.h"

namespace tw {

class SdlBrowser : public Browser {
 public:
  bool openUrl(const std::string& url) override;

  // What actually opens an address; tests replace it. Default: SDL_OpenURL with a window system.
  std::function<bool(const std::string&)> launcher;
  const std::string& lastOpened() const { return lastOpened_; }

 private:
  std::string lastOpened_;
};

}  // namespace tw
