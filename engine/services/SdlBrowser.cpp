/*
 * Checks a web address and hands it to the system browser, with one shared Browser created on
 * first use or replaced through setShared. An address passes isWebAddress first, then goes to the
 * launcher if one is set, else to a log line when there is no window system, else to SDL.
 */
#include "engine/services/SdlBrowser.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/Log.h"

namespace tw {

namespace {

std::unique_ptr<Browser>& slot() {
  static std::unique_ptr<Browser> browser;
  return browser;
}

// True only when SDL video is running on a driver that can show windows; a missing driver name
// counts as none.
bool windowSystem() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  return !name.empty() && name != "offscreen" && name != "dummy";
}

}  // namespace

Browser& Browser::shared() {
  if (!slot()) slot() = std::make_unique<SdlBrowser>();
  return *slot();
}

void Browser::setShared(std::unique_ptr<Browser> browser) { slot() = std::move(browser); }

bool Browser::isWebAddress(std::string_view url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t rest;
  if (lower.rfind("https://", 0) == 0) rest = 8;
  else if (lower.rfind("http://", 0) == 0) rest = 7;
  else return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;  // no spaces or control characters anywhere
  }
  // A host must follow the scheme.
  const std::string_view after = url.substr(rest);
  // The authority ends at the first path, query or fragment mark, or at the end of the address.
  const size_t end = after.find_first_of("/?#");
  const std::string_view authority = after.substr(0, end);
  const size_t at = authority.rfind('@');
  const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host.front() != ':';
}

bool SdlBrowser::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    // Control characters become '?' in the copy, so a refused address cannot break up the log
    // line.
    std::string shown = url;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    Log::warning("Browser: refused to open \"", shown, "\": only http and https addresses are opened");
    return false;
  }
  // Recorded before the attempt, so it holds the last accepted address even when opening it fails.
  lastOpened_ = url;
  if (launcher) return launcher(url);
  if (!windowSystem()) {
    Log::info("Browser: open ", url, " (no window system)");
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::warning("Browser: cannot open ", url, ": ", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace tw
