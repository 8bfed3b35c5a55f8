#include "engine/util/json_util.h"

#include "engine/util/file_util.h"

namespace eng {
namespace {

const Json* member(const Json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

}  // namespace

std::optional<Json> parseJsonObject(std::string_view text) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

std::optional<Json> readJsonObjectFile(const std::filesystem::path& file) {
  auto text = readFile(file);
  if (!text) return std::nullopt;
  return parseJsonObject(*text);
}

std::string jsonText(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double readCount(const Json& record, std::string_view key) {
  const Json* m = member(record, key);
  return m && m->is_number() ? m->get<double>() : 0.0;
}

bool readFlag(const Json& record, std::string_view key) {
  const Json* m = member(record, key);
  if (!m || m->is_null()) return false;
  if (m->is_boolean()) return m->get<bool>();
  return true;
}

std::string readText(const Json& record, std::string_view key, std::string fallback) {
  const Json* m = member(record, key);
  return m && m->is_string() ? m->get<std::string>() : fallback;
}

}  // namespace eng
