// Texts shown to the player in their language: which language that is, and the lookup of a text
// by its key that every screen calls directly.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace game {

// The dictionary's languages, in the order the menu's language picker shows their flags.
inline constexpr std::array<std::string_view, 11> allLanguages = {
    "en", "he", "es", "de", "fr", "ar", "ru", "it", "pl", "pt", "tr"};

// The language every missing text falls back to.
inline constexpr std::string_view defaultLanguage = "en";

// One key of the dictionary and its text in each language of `allLanguages`, in that order. An
// empty text means the language has no wording of its own: the lookup then gives the English one.
struct TranslationRow {
  std::string_view key;
  std::array<std::string_view, allLanguages.size()> texts;
};

// The game's dictionary (core/translation_table.cpp): every text a screen shows through a key.
// The rows live for the whole program.
std::span<const TranslationRow> dictionary();

// The column of a language code in `TranslationRow::texts`, or allLanguages.size() for a code the
// dictionary has no column for.
std::size_t languageIndex(std::string_view language);

// Maps the names some phones report as their interface language to our codes: "Hebrew" and
// "עברית" to "he"; "Italian", "italian" and "Italiano" to "it"; "uk" to "ru" (we have no
// Ukrainian texts). Any other value comes back as it is.
std::string normalizeLanguage(std::string_view language);

// The language to show: the game record's `language` when a record is in memory (gameData not
// null) and holds a non-empty text there, otherwise the interface language; then normalised.
// A code without a column (say "ja") is kept: its lookups give English.
std::string resolveLanguage(const nlohmann::json* gameData, std::string_view interfaceLanguage);

// Makes resolveLanguage(gameData, interfaceLanguage) the current language. Call it when the menu
// module loads (no record yet), after every game-record load, and after a pick in the language
// picker has set the record's `language`. Until the first call the current language is English.
void setCurrentLanguage(const nlohmann::json* gameData, std::string_view interfaceLanguage);

// The language getTransaltedText uses now.
const std::string& currentLanguage();

// The text of key in language from the given rows: that language's text when it has one, else
// the English text; the empty text when the rows lack the key, whatever the language.
std::string_view translatedText(std::span<const TranslationRow> rows, std::string_view key,
                                std::string_view language);

// The text of key in the current language from the game's dictionary ("" for an unknown key).
// Labels take it when they are made; a label that should follow a language pick must ask again.
std::string getTransaltedText(std::string_view key);

}  // namespace game
