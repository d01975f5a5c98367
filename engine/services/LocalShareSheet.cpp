/*
 * Checks the attachments, puts the subject and text on the clipboard where there is one, records
 * the share in SQLite and then reports the result. Refused shares are recorded too, with their
 * result, so shareCount() and lastShare() include them. File names are stored in one column joined
 * by newlines, which lastShare() splits again.
 */
#include "engine/services/LocalShareSheet.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace tw {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS shares ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, files TEXT NOT NULL, subject TEXT NOT NULL, text TEXT NOT NULL,"
    " result TEXT NOT NULL, shared_at INTEGER NOT NULL)";

// A clipboard needs a real window system; the offscreen and dummy drivers have none.
bool clipboardAvailable() {
  // SDL's video subsystem must be running before the clipboard can be used.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  return !name.empty() && name != "offscreen" && name != "dummy";
}

}  // namespace

LocalShareSheet::LocalShareSheet(std::string directory) : directory_(std::move(directory)) {}

LocalStore& LocalShareSheet::store() {
  if (!store_.isOpen()) {
    const std::string dir = directory_.empty() ? Paths::dataDir() : directory_;
    store_.open((std::filesystem::path(dir) / "shares.sqlite").string(), kSchema, "LocalShareSheet");
  }
  return store_;
}

void LocalShareSheet::share(const ShareContent& content, Done done) {
  ShareResult result = ShareResult::Shared;
  std::string app;
  std::string files;
  for (const std::string& f : content.files) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing. A directory is
    // refused as well. The loop carries on after a miss, so every missing file is logged and the
    // record lists all names.
    if (!std::filesystem::is_regular_file(f, ec)) {
      Log::warning("LocalShareSheet: attachment ", f, " is missing; nothing shared");
      result = ShareResult::NotShared;
    }
    if (!files.empty()) files += '\n';
    files += f;
  }
  if (result == ShareResult::Shared) {
    const std::string clip = content.subject.empty() ? content.text : content.subject + "\n" + content.text;
    if (clipboardAvailable() && SDL_SetClipboardText(clip.c_str()) == 0) {
      app = "Clipboard";
    } else {
      app = "Share log";
    }
  }
  {
    // The block ends the statement before done runs. A callback that shares again would otherwise
    // get the same cached statement while this one is still alive.
    auto insert =
        store().prepare("INSERT INTO shares (files, subject, text, result, shared_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, files).bind(2, content.subject).bind(3, content.text).bind(4, toString(result));
    insert.bind(5, LocalStore::nowSeconds()).run();
  }
  if (!done) return;
  // The sheet answers on a later frame, as a native one would; without an engine, at once.
  if (Engine* engine = Engine::current())
    engine->timers().after(this, 0.0f, Clock::Realtime, [done, result, app] { done(result, app); });
  else
    done(result, app);
}

int LocalShareSheet::shareCount() {
  auto select = store().prepare("SELECT COUNT(*) FROM shares");
  return select.step() ? static_cast<int>(select.integer(0)) : 0;
}

ShareContent LocalShareSheet::lastShare() {
  ShareContent c;
  auto select = store().prepare("SELECT files, subject, text FROM shares ORDER BY id DESC LIMIT 1");
  if (!select.step()) return c;
  const std::string files = select.text(0);
  // For "a.png\nb.png" the first pass finds the newline at 5, pushes "a.png" and moves start to 6;
  // the second finds none, pushes the rest and stops. An empty column gives no files.
  for (size_t start = 0; start < files.size();) {
    const size_t nl = files.find('\n', start);
    c.files.push_back(files.substr(start, nl == std::string::npos ? nl : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  c.subject = select.text(1);
  c.text = select.text(2);
  return c;
}

}  // namespace tw
