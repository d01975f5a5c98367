#pragma once
// JSON for plain records on nlohmann's ordered_json, which keeps keys in the order they were
// written: the stored files have a fixed key order. Nothing here throws.
//
// Every document read here is first measured: one nested deeper than kMaxDepth or larger than
// kMaxBytes is refused before a value is built. ordered_json copies nested values recursively
// as its objects grow, so a hostile file a few hundred kilobytes deep would overflow the stack.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tw {

class Json {
 public:
  using Value = nlohmann::ordered_json;

  // Our documents nest four or five levels and weigh kilobytes.
  static constexpr int kMaxDepth = 64;
  static constexpr size_t kMaxBytes = 8u << 20;

  // nullopt and one log line naming `what` when the text is not JSON, is nested deeper than
  // kMaxDepth or is larger than kMaxBytes.
  static std::optional<Value> parse(std::string_view text, std::string_view what);
  // The deepest nesting of arrays and objects in text, counting no further than limit + 1.
  // Exact for valid JSON; brackets inside strings do not count.
  static int nestingDepth(std::string_view text, int limit = kMaxDepth);
  // Compact ("{"a":1,"b":[2,3]}"). Invalid UTF-8 in strings becomes U+FFFD instead of throwing.
  static std::string dump(const Value& value);
  static std::string dumpPretty(const Value& value, int indent = 4);

  // Whole-file helpers: read + parse (a file larger than kMaxBytes is not read), dump + atomic
  // write.
  static std::optional<Value> readFile(const std::filesystem::path& path, std::string_view what);
  static bool writeFile(const std::filesystem::path& path, const Value& value);

  // A field of an object, or `fallback` when it is missing or of another type. Integers and
  // floats convert into each other; nothing else does.
  template <class T>
  static T get(const Value& object, std::string_view key, T fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
      return it->is_boolean() ? it->template get<bool>() : fallback;
    } else if constexpr (std::is_integral_v<T>) {
      if (it->is_number_float()) {
        // Out-of-range floats would be undefined to convert.
        const double d = it->template get<double>();
        if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
              d <= static_cast<double>(std::numeric_limits<T>::max())))
          return fallback;
        return static_cast<T>(d);
      }
      // Whole numbers outside T would wrap around: 4294967295 is no -1.
      if (it->is_number_unsigned()) {
        const uint64_t u = it->template get<uint64_t>();
        return std::in_range<T>(u) ? static_cast<T>(u) : fallback;
      }
      if (it->is_number_integer()) {
        const int64_t i = it->template get<int64_t>();
        return std::in_range<T>(i) ? static_cast<T>(i) : fallback;
      }
      return fallback;
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!it->is_number()) return fallback;
      // A double beyond T's range has no value in T (1e300 is no float).
      const double d = it->template get<double>();
      if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return fallback;
      return static_cast<T>(d);
    } else if constexpr (std::is_convertible_v<std::string, T>) {
      return it->is_string() ? T(it->template get<std::string>()) : fallback;
    } else {
      try {
        return it->template get<T>();
      } catch (const nlohmann::json::exception&) {
        return fallback;
      }
    }
  }
};

}  // namespace tw
