#pragma once
// Opening an address in the system browser. Only http and https addresses are opened; anything
// else (file:, javascript:, custom schemes, spaces or control characters) is refused with a log
// line, even when it comes from the game's own configuration.

#include <memory>
#include <string>
#include <string_view>

namespace tw {

class Browser {
 public:
  virtual ~Browser() = default;

  // The system browser; SDL until another backend is installed.
  static Browser& shared();
  static void setShared(std::unique_ptr<Browser> browser);

  // false when refused or the system could not open it.
  virtual bool openUrl(const std::string& url) = 0;

  static bool isWebAddress(std::string_view url);
};

}  // namespace tw
