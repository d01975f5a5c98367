#pragma once
// Sharing on the desktop: the text goes to the clipboard (when a window system is there) and
// the share is recorded in "shares.sqlite" with its files, subject and text. The result is
// Shared with the app "Clipboard" (or "Share log" without a clipboard); a share whose attached
// file is missing is NotShared.

#include <string>

#include "engine/services/LocalStore.h"
#include "engine/services/ShareSheet.h"

namespace tw {

class LocalShareSheet : public ShareSheet {
 public:
  // Where "shares.sqlite" lives; empty: Paths::dataDir() at first use.
  explicit LocalShareSheet(std::string directory = "");

  void share(const ShareContent& content, Done done) override;

  int shareCount();
  // The last share recorded, for tests and the curious.
  ShareContent lastShare();

 private:
  LocalStore& store();

  std::string directory_;
  LocalStore store_;
};

}  // namespace tw
