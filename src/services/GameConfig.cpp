/*
 * Turns the JSON configuration table into a GameConfig in stages: load checks the file, fromText
 * checks and parses the text, and fromJson picks out the typed values. A failure in the first two
 * logs one reason and returns a default record, so callers get empty strings rather than an error.
 * The record in use is one function-local static, read through shared and replaced through
 * setShared.
 */
#include "src/services/GameConfig.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace tarnwick {

namespace {

using Value = tw::Json::Value;

// Static because section hands out references: a temporary empty object would be gone before the
// caller read it.
const Value& emptyObject() {
  static const Value empty = Value::object();
  return empty;
}

void logEmpty(std::string_view source, std::string_view why) {
  tw::Log::warning("Configuration table ", source, " ", why, "; configured values are empty");
}

// A text value of a section, or empty (and named in `rejected`) when present with another type.
std::string text(const Value& section, std::string_view sectionName, std::string_view key,
                 std::vector<std::string>* rejected) {
  if (!section.is_object()) return {};
  auto it = section.find(key);
  if (it == section.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (rejected) rejected->push_back(tw::concat(sectionName, ".", key));
  return {};
}

GameConfig& current() {
  static GameConfig config;
  return config;
}

}  // namespace

// The result points into document or at the static empty object, so it must not be kept once this
// record is reassigned or destroyed.
const Value& GameConfig::section(std::string_view name) const {
  if (!document.is_object()) return emptyObject();
  auto it = document.find(name);
  return it != document.end() && it->is_object() ? *it : emptyObject();
}

GameConfig GameConfig::fromJson(const Value& doc, std::vector<std::string>* rejected) {
  GameConfig c;
  if (!doc.is_object()) return c;
  c.document = doc;
  // A section that is there but not an object is a mistake worth naming; its keys read as empty.
  for (const char* name : {"store", "leaderboard", "feedback"}) {
    auto it = doc.find(name);
    if (it != doc.end() && !it->is_object() && rejected) rejected->push_back(name);
  }
  // A section of the wrong type was named above and comes back empty here, so its keys are not
  // reported a second time.
  const Value& store = c.section("store");
  c.androidAppUrl = text(store, "store", "androidAppUrl", rejected);
  c.iosAppUrl = text(store, "store", "iosAppUrl", rejected);
  c.facebookUrl = text(store, "store", "facebookUrl", rejected);
  c.leaderboard_tarnwick = text(c.section("leaderboard"), "leaderboard", "leaderboard_tarnwick", rejected);
  c.feedbackDatabaseUrl = text(c.section("feedback"), "feedback", "databaseUrl", rejected);
  return c;
}

GameConfig GameConfig::fromText(std::string_view text, std::string_view source) {
  if (text.size() > kMaxBytes) {
    logEmpty(source, tw::concat("is larger than ", kMaxBytes, " bytes"));
    return {};
  }
  // The parser calls back with the nesting depth, where the outermost object is 0 and
  // store.androidAppUrl is at 2. Once a depth of 9 is seen, everything after it is refused too.
  bool tooDeep = false;
  Value doc = Value::parse(
      text.begin(), text.end(),
      [&tooDeep](int depth, nlohmann::json::parse_event_t, Value&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
      },
      /*allow_exceptions=*/false);
  // Tested before the other two checks because refusing values also spoils the parsed result,
  // which would then be logged under the wrong reason.
  if (tooDeep) {
    logEmpty(source, tw::concat("nests deeper than ", kMaxDepth, " levels"));
    return {};
  }
  if (doc.is_discarded()) {
    logEmpty(source, "is not valid JSON");
    return {};
  }
  if (!doc.is_object()) {
    logEmpty(source, "is not a JSON object");
    return {};
  }
  std::vector<std::string> rejected;
  GameConfig c = fromJson(doc, &rejected);
  if (!rejected.empty()) {
    std::string names;
    for (const std::string& r : rejected) {
      if (!names.empty()) names += ", ";
      names += r;
    }
    tw::Log::warning("Configuration table ", source, ": left out ", names);
  }
  return c;
}

GameConfig GameConfig::load(const std::string& path) {
  if (!tw::Files::exists(path)) {
    logEmpty(path, "is missing");
    return {};
  }
  // The size is checked first so that an oversized file is not read into memory. If the size
  // cannot be had, reading goes on and fromText applies the same limit to the text.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxBytes) {
    logEmpty(path, tw::concat("is larger than ", kMaxBytes, " bytes"));
    return {};
  }
  std::optional<std::string> text = tw::Files::readText(path);
  if (!text) {
    logEmpty(path, "cannot be read");
    return {};
  }
  return fromText(*text, path);
}

GameConfig GameConfig::loadDefault() { return load(tw::Paths::assetPath(kFileName)); }

const GameConfig& GameConfig::shared() { return current(); }

// Assigns into the same static object, so references from shared stay valid but see the new
// values.
void GameConfig::setShared(GameConfig config) { current() = std::move(config); }

}  // namespace tarnwick
