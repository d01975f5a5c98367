/*
 * Turns JSON text into the pattern library and gathers an error line for each pattern it refuses.
 * load and loadFile find and read the text, and parse does the rest: readRow, readEntry and
 * readNumber convert the types, then check tests the values. The readers return false with the
 * reason in why, and an empty why is what marks a pattern as good.
 */
#include "src/track/ObstraclePatternLoader.h"

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Paths.h"

namespace tarnwick {

namespace {

using json = tw::Json::Value;

// A lane entry is either a template name or {"obstraclePrefab": name, "velocityObstracle": v}.
bool readEntry(const json& j, SerializableObstracleInfo& out, std::string& why) {
  // The short form leaves velocityObstracle at its default.
  if (j.is_string()) {
    out.obstraclePrefab = j.get<std::string>();
    return true;
  }
  if (!j.is_object()) {
    why = "a lane entry is neither a template name nor an object";
    return false;
  }
  // A missing or non-text name is not refused here; it stays as it was, and check then reports an
  // empty one as naming no template.
  if (auto it = j.find("obstraclePrefab"); it != j.end() && it->is_string()) out.obstraclePrefab = it->get<std::string>();
  if (auto it = j.find("velocityObstracle"); it != j.end()) {
    if (!it->is_number()) {
      why = "velocityObstracle is not a number";
      return false;
    }
    out.velocityObstracle = it->get<float>();
  }
  return true;
}

bool readNumber(const json& row, const char* key, float& out, std::string& why) {
  auto it = row.find(key);
  // An absent key is accepted and leaves out at its default; only a value of the wrong type is
  // refused.
  if (it == row.end()) return true;
  if (!it->is_number()) {
    why = std::string(key) + " is not a number";
    return false;
  }
  out = it->get<float>();
  return true;
}

bool readRow(const json& j, SerializedObstracle& row, std::string& why) {
  if (!j.is_object()) {
    why = "a row is not an object";
    return false;
  }
  if (!readNumber(j, "positionWRTToPreviousElement", row.positionWRTToPreviousElement, why)) return false;
  if (auto it = j.find("interchangeLaneForElements"); it != j.end()) {
    if (!it->is_boolean()) {
      why = "interchangeLaneForElements is not true or false";
      return false;
    }
    row.interchangeLaneForElements = it->get<bool>();
  }
  auto lanes = j.find("obstracleArray");
  // Unlike the other keys of a row, this one is required.
  if (lanes == j.end() || !lanes->is_array()) {
    why = "a row has no obstracleArray";
    return false;
  }
  // Drops entries a fresh row may start with, so the size check later counts only what was read.
  row.obstracleArray.clear();
  for (const json& e : *lanes) {
    SerializableObstracleInfo info;
    if (!readEntry(e, info, why)) return false;
    row.obstracleArray.push_back(std::move(info));
  }
  return true;
}

}  // namespace

// Stops at the first broken rule and returns its reason. The test for three entries has to come
// before the lane loop, which indexes 0 to 2 directly.
std::string ObstraclePatternLoader::check(const SerializedObstracleArray& pattern, const TemplateCheck& templateExists) {
  if (pattern.mObstracleArray.size() > kMaxRows)
    return tw::concat(pattern.mObstracleArray.size(), " rows, more than the ", kMaxRows, " a pattern may have");
  for (size_t r = 0; r < pattern.mObstracleArray.size(); ++r) {
    const SerializedObstracle& row = pattern.mObstracleArray[r];
    std::string where = tw::concat("row ", r, ": ");
    if (row.obstracleArray.size() != 3) return tw::concat(where, row.obstracleArray.size(), " lane entries instead of 3");
    // The finite test is needed beside the sign test, because NaN < 0 is false and would pass.
    if (!std::isfinite(row.positionWRTToPreviousElement) || row.positionWRTToPreviousElement < 0.0f)
      return where + "negative or non-finite positionWRTToPreviousElement";
    // readRow does not set this length; the test matters for patterns that reach check with their
    // lengths filled in.
    if (!std::isfinite(row.elementsMaxLengthAlongZ) || row.elementsMaxLengthAlongZ < 0.0f)
      return where + "negative or non-finite elementsMaxLengthAlongZ";
    for (size_t k = 0; k < 3; ++k) {
      const SerializableObstracleInfo& e = row.obstracleArray[k];
      if (e.obstraclePrefab.empty()) return tw::concat(where, "lane ", k, " names no template");
      if (templateExists && !templateExists(e.obstraclePrefab))
        return tw::concat(where, "lane ", k, " names the unknown template \"", e.obstraclePrefab, "\"");
      if (!std::isfinite(e.velocityObstracle) || e.velocityObstracle < 0.0f)
        return tw::concat(where, "lane ", k, " has a negative or non-finite velocityObstracle");
    }
  }
  return {};
}

// A document that cannot be used returns early with an empty library, while a bad pattern costs
// only its own rows. A pattern without mObstracleArray is accepted as one with no rows.
ObstraclePatternLoader::Result ObstraclePatternLoader::parse(std::string_view text, const TemplateCheck& templateExists) {
  Result result;
  std::optional<json> parsed = tw::Json::parse(text, "obstacle pattern library");
  auto fail = [&](std::string why) {
    std::string line = "Obstracle patterns: " + why;
    // Logged before the move below empties the string.
    tw::Log::error(line);
    result.errors.push_back(std::move(line));
  };
  if (!parsed) {
    fail("the file is not valid JSON; no patterns loaded");
    return result;
  }
  const json& doc = *parsed;
  auto list = doc.is_object() ? doc.find("mSerializedObstracleArray") : doc.end();
  // The tests run left to right, so list is dereferenced only when the document is an object and
  // the key was found.
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    fail("no mSerializedObstracleArray list; no patterns loaded");
    return result;
  }
  int index = 0;
  for (const json& p : *list) {
    SerializedObstracleArray pattern;
    std::string why;
    bool ok = p.is_object();
    if (!ok) why = "not an object";
    if (ok) {
      if (auto n = p.find("name"); n != p.end() && n->is_string()) pattern.name = n->get<std::string>();
      auto rows = p.find("mObstracleArray");
      if (rows != p.end() && !rows->is_array()) {
        ok = false;
        why = "mObstracleArray is not a list";
      } else if (rows != p.end() && rows->size() > kMaxRows) {
        // Refused before a row is built: a hostile pattern must not cost its size in memory.
        ok = false;
        why = tw::concat(rows->size(), " rows, more than the ", kMaxRows, " a pattern may have");
      } else if (rows != p.end()) {
        for (const json& r : *rows) {
          SerializedObstracle row;
          if (!readRow(r, row, why)) {
            ok = false;
            break;
          }
          pattern.mObstracleArray.push_back(std::move(row));
        }
      }
    }
    // Skipped after an earlier failure, since the assignment would overwrite the reason already in
    // why.
    if (ok) why = check(pattern, templateExists);
    if (!why.empty()) {
      fail(tw::concat("pattern ", index, " \"", pattern.name, "\" left out: ", why));
      // Its slot stays, empty: closing the gap would move every later pattern down one index and
      // let the difficulty ramp unlock it earlier than authored.
      pattern.mObstracleArray.clear();
    }
    // Kept and refused patterns are both pushed, so index stays equal to the slot number named in
    // the error lines.
    result.library.mSerializedObstracleArray.push_back(std::move(pattern));
    ++index;
  }
  return result;
}

// A failed read is logged and recorded here, because parse and its fail helper are never reached;
// the library comes back empty.
ObstraclePatternLoader::Result ObstraclePatternLoader::loadFile(const std::string& path, const TemplateCheck& templateExists) {
  std::optional<std::string> text = tw::Files::readText(path, tw::Json::kMaxBytes);
  if (!text) {
    Result r;
    r.errors.push_back("Obstracle patterns: cannot read " + path + "; no patterns loaded");
    tw::Log::error(r.errors.back());
    return r;
  }
  return parse(*text, templateExists);
}

ObstraclePatternLoader::Result ObstraclePatternLoader::load(const TemplateCheck& templateExists) {
  return loadFile(tw::Paths::assetPath(kFileName), templateExists);
}

}  // namespace tarnwick
