#include "engine/platform/Json.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace tw {

std::optional<Json::Value> Json::parse(std::string_view text, std::string_view what) {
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
  std::optional<std::string> text = Files::readText(path);
  if (!text) return std::nullopt;
  return parse(*text, what);
}

bool Json::writeFile(const std::filesystem::path& path, const Value& value) {
  return Files::writeTextAtomic(path, dump(value));
}

}  // namespace tw
