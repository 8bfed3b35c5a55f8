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

std::optional<Json> parseJsonObject(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes) return std::nullopt;
  // The parser itself keeps its nesting on the heap; the callback sees every container as it
  // opens, with the number of containers around it, and drops one too deep on the spot, so a
  // refused text never grows the tree that would overflow the stack later.
  bool tooDeep = false;
  auto depthCheck = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    const bool opens =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= maxJsonDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  };
  Json j = Json::parse(text.begin(), text.end(), depthCheck, false);
  if (tooDeep || j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

std::optional<Json> readJsonObjectFile(const std::filesystem::path& file, std::size_t maxBytes) {
  // The size is asked first: a huge file is refused without reading it into memory.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > maxBytes) return std::nullopt;
  auto text = readFile(file);
  if (!text) return std::nullopt;
  return parseJsonObject(*text, maxBytes);
}

std::string jsonText(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double readCount(const Json& record, std::string_view key) {
  const Json* m = member(record, key);
  return m ? jsonNumber<double>(*m).value_or(0.0) : 0.0;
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
