/*
 * Turns text into JSON values and back, and measures the text before the library builds anything
 * from it. parse runs the cheap size check first, then a scan of the brackets, and only then the
 * parser. readFile feeds it, writeFile goes through dump, and failures come back as nullopt or
 * false.
 */
#include "engine/platform/Json.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace tw {

int Json::nestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Without the skip, an escaped quote would end the string early and the brackets after it
      // would be counted.
      if (c == '\\') {
        ++i;  // the escaped character, whatever it is
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Stops at the first bracket past the limit: with limit 2, [[[[ returns 3 at the third
      // bracket and the fourth is not looked at.
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<Json::Value> Json::parse(std::string_view text, std::string_view what) {
  if (text.size() > kMaxBytes) {
    Log::warning("Json: ", what, " is larger than ", kMaxBytes, " bytes; not read");
    return std::nullopt;
  }
  if (nestingDepth(text) > kMaxDepth) {
    Log::warning("Json: ", what, " is nested deeper than ", kMaxDepth, " levels; not read");
    return std::nullopt;
  }
  // No exceptions: a parse error yields a discarded value we can test for.
  Value v = Value::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (v.is_discarded()) {
    Log::warning("Json: ", what, " is not valid JSON");
    return std::nullopt;
  }
  return v;
}

std::string Json::dump(const Value& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Json::dumpPretty(const Value& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Json::Value> Json::readFile(const std::filesystem::path& path, std::string_view what) {
  std::optional<std::string> text = Files::readText(path, kMaxBytes);
  if (!text) return std::nullopt;
  return parse(*text, what);
}

bool Json::writeFile(const std::filesystem::path& path, const Value& value) {
  return Files::writeTextAtomic(path, dump(value));
}

}  // namespace tw
