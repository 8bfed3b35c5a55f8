#include "core/translation.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace game {

namespace {

// The language of the labels made from now on; one per process, like the hub.
std::string& currentLanguageStore() {
  static std::string language{defaultLanguage};
  return language;
}

}  // namespace

std::size_t languageIndex(std::string_view language) {
  auto it = std::find(allLanguages.begin(), allLanguages.end(), language);
  return static_cast<std::size_t>(it - allLanguages.begin());
}

std::string normalizeLanguage(std::string_view language) {
  // Older phones report the interface language by its name rather than by its code, in English
  // or in the language itself; Ukrainian players read the Russian texts.
  if (language == "Hebrew" || language == "עברית") return "he";
  if (language == "Italian" || language == "italian" || language == "Italiano") return "it";
  if (language == "uk") return "ru";
  return std::string(language);
}

std::string resolveLanguage(const nlohmann::json* gameData, std::string_view interfaceLanguage) {
  // A record that lost its language (or holds something else there) is not a choice the player
  // made, so the phone's own language speaks for them.
  if (gameData != nullptr && gameData->is_object()) {
    auto it = gameData->find("language");
    if (it != gameData->end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
      return normalizeLanguage(it->get_ref<const std::string&>());
    }
  }
  return normalizeLanguage(interfaceLanguage);
}

void setCurrentLanguage(const nlohmann::json* gameData, std::string_view interfaceLanguage) {
  currentLanguageStore() = resolveLanguage(gameData, interfaceLanguage);
}

const std::string& currentLanguage() {
  return currentLanguageStore();
}

std::string_view translatedText(std::span<const TranslationRow> rows, std::string_view key,
                                std::string_view language) {
  // A few dozen rows, looked up when a label is made: a plain scan is all it takes.
  auto row = std::find_if(rows.begin(), rows.end(),
                          [key](const TranslationRow& r) { return r.key == key; });
  if (row == rows.end()) return {};
  std::size_t column = languageIndex(language);
  if (column < row->texts.size() && !row->texts[column].empty()) return row->texts[column];
  return row->texts[languageIndex(defaultLanguage)];
}

std::string getTransaltedText(std::string_view key) {
  return std::string(translatedText(dictionary(), key, currentLanguage()));
}

}  // namespace game
