#pragma once
// The native share sheet: share files with a subject and a text; later, on the main thread, the
// sheet reports its result and the name of the app the player chose.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace tw {

enum class ShareResult { Unknown, Shared, NotShared };
std::string_view toString(ShareResult result);  // "Shared", as a log line shows it

struct ShareContent {
  std::vector<std::string> files;
  std::string subject;
  std::string text;
};

class ShareSheet : public Object {
 public:
  using Done = std::function<void(ShareResult result, const std::string& chosenApp)>;

  // The app's sheet; a local one until a backend is installed.
  static ShareSheet& shared();
  static void setShared(std::unique_ptr<ShareSheet> sheet);

  virtual void share(const ShareContent& content, Done done) = 0;
};

}  // namespace tw
