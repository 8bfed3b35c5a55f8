// Helpers on nlohmann::json for the game's records, the stand-ins' files and the engine's
// loaders. Every JSON text the game reads goes through parseJsonObject, and every number read
// from such a text through jsonNumber, so no file can stop the game.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;

// The deepest nesting a JSON text may have: the top-level object is level 1. Every file we write
// stays within a few levels; a deeper one would overflow the stack of whatever walks it later
// (writing, copying, comparing), so it is refused as a garbled one is.
inline constexpr int maxJsonDepth = 64;

// The longest JSON text a reader takes when it names no bound of its own (the stand-ins' files).
inline constexpr std::size_t defaultJsonBytes = 16u << 20;

// The object the text holds, or nothing when it does not parse, is not a JSON object, nests
// deeper than maxJsonDepth or is longer than maxBytes.
std::optional<Json> parseJsonObject(std::string_view text, std::size_t maxBytes = defaultJsonBytes);

// The object a file holds, or nothing when the file is missing, unreadable, larger than
// maxBytes (it is then not read at all) or refused by parseJsonObject.
std::optional<Json> readJsonObjectFile(const std::filesystem::path& file,
                                       std::size_t maxBytes = defaultJsonBytes);

// Compact JSON text. Invalid UTF-8 in texts becomes U+FFFD rather than an error, so a bad name
// from outside never stops a save.
std::string jsonText(const Json& value);

// A JSON number as T (a whole or a floating type): nothing when the value is not a number, is
// not finite, or lies outside T's range, exactly as for a value of another type. A fraction is
// cut towards zero for a whole T.
template <typename T>
std::optional<T> jsonNumber(const Json& value);

// The same of a member of an object; nothing when it is absent or the record is no object.
template <typename T>
std::optional<T> memberNumber(const Json& record, std::string_view key);

// A count of a record: the member's number, 0 when absent, not a number or not finite.
double readCount(const Json& record, std::string_view key);

// A count of a record as a whole T, for readers that need a whole number (a remainder, a tag, a
// number of things to show): the member's number cut towards zero, and 0 when it is absent, not
// a number, not finite or outside T's range, as for a count never written.
template <typename T = int>
T readWholeCount(const Json& record, std::string_view key);

// A whole count whose range the game knows, held to [lo, hi]: a number beyond either end, however
// far, is that end, cut towards zero in between; lo when absent, not a number or not finite.
template <typename T = int>
T readCountIn(const Json& record, std::string_view key, T lo, T hi);

// A flag of a record: absent, null or false read as false; true and any other value as true.
bool readFlag(const Json& record, std::string_view key);

// A text member, or the fallback when absent or not a text.
std::string readText(const Json& record, std::string_view key, std::string fallback = {});

template <typename T>
std::optional<T> jsonNumber(const Json& value) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      return std::nullopt;
    }
    return static_cast<T>(d);
  } else {
    if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      if (!std::in_range<T>(v)) return std::nullopt;
      return static_cast<T>(v);
    }
    if (value.is_number_integer()) {
      const auto v = value.get<std::int64_t>();
      if (!std::in_range<T>(v)) return std::nullopt;
      return static_cast<T>(v);
    }
    if (!value.is_number_float()) return std::nullopt;
    const double d = std::trunc(value.get<double>());
    // Both ends are powers of two (or 0), so they are exact doubles: [lowest, 2^digits).
    const double lowest = static_cast<double>(std::numeric_limits<T>::min());
    const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (!std::isfinite(d) || d < lowest || d >= beyond) return std::nullopt;
    return static_cast<T>(d);
  }
}

template <typename T>
std::optional<T> memberNumber(const Json& record, std::string_view key) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find(key);
  if (it == record.end()) return std::nullopt;
  return jsonNumber<T>(*it);
}

template <typename T>
T readWholeCount(const Json& record, std::string_view key) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  return memberNumber<T>(record, key).value_or(T{0});
}

template <typename T>
T readCountIn(const Json& record, std::string_view key, T lo, T hi) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  if (!record.is_object()) return lo;
  auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return lo;
  const auto held = [lo, hi](auto v) {
    if (std::cmp_less(v, lo)) return lo;
    if (std::cmp_greater(v, hi)) return hi;
    return static_cast<T>(v);
  };
  if (it->is_number_unsigned()) return held(it->get<std::uint64_t>());
  if (it->is_number_integer()) return held(it->get<std::int64_t>());
  const double d = std::trunc(it->get<double>());
  if (!std::isfinite(d)) return lo;
  // Compared as doubles first: only a value strictly inside the ends is converted.
  if (d <= static_cast<double>(lo)) return lo;
  if (d >= static_cast<double>(hi)) return hi;
  return static_cast<T>(d);
}

}  // namespace eng
