// Helpers on nlohmann::json for the game's records and the stand-ins' files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;

// The object the text holds, or nothing when it does not parse or is not a JSON object.
std::optional<Json> parseJsonObject(std::string_view text);

// The object a file holds, or nothing when the file is missing, unreadable, garbled or holds
// something other than an object.
std::optional<Json> readJsonObjectFile(const std::filesystem::path& file);

// Compact JSON text. Invalid UTF-8 in texts becomes U+FFFD rather than an error, so a bad name
// from outside never stops a save.
std::string jsonText(const Json& value);

// A count of a record: the member's number, 0 when absent or not a number.
double readCount(const Json& record, std::string_view key);

// A flag of a record: absent, null or false read as false; true and any other value as true.
bool readFlag(const Json& record, std::string_view key);

// A text member, or the fallback when absent or not a text.
std::string readText(const Json& record, std::string_view key, std::string fallback = {});

}  // namespace eng
