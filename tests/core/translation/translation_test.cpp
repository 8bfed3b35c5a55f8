/*
 * Checks how the game picks a language, how it turns a key into a text, and whether the built-in
 * dictionary is complete. The language tests feed a record and an interface language to the
 * resolver, while the lookup tests set the current language and compare the answer with the
 * dictionary cell read directly by rowOf and textOf. The current language is shared by the whole
 * module, so the tests that change it set it back to English at their end. The dictionary tests
 * then go over the rows themselves for gaps, duplicates, bad encoding, texts in the wrong column
 * and fixed wording.
 */
#include "core/translation.h"

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using game::TranslationRow;

// Searches for the exact key. The result refers to the row itself, so what dictionary() returns
// has to be a view of lasting rows and not a copy that ends with this function.
const TranslationRow& rowOf(std::string_view key) {
  auto rows = game::dictionary();
  auto it = std::find_if(rows.begin(), rows.end(), [key](const auto& r) { return r.key == key; });
  // A mistyped key in a test stops it with a clear message; an empty result could match another
  // empty result and pass.
  if (it == rows.end()) throw std::runtime_error("no row " + std::string(key));
  return *it;
}

// Reads the stored cell with no fallback to English, which makes it an independent source for the
// expected value.
std::string_view textOf(std::string_view key, std::string_view language) {
  return rowOf(key).texts[game::languageIndex(language)];
}

// Each case: the record (null for none), the interface language, the language expected.
struct ResolveCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  const char* record;  // JSON text of the game record, or nullptr when none is in memory
  const char* interfaceLanguage;
  const char* expected;
};

class LanguageResolution : public testing::TestWithParam<ResolveCase> {};

TEST_P(LanguageResolution, PicksAndNormalisesTheLanguage) {
  const ResolveCase& c = GetParam();
  // Stays out of use when the case has no record: the resolver then gets a null pointer, which is
  // not the same case as a record without a language.
  nlohmann::json record;
  if (c.record != nullptr) record = nlohmann::json::parse(c.record);
  EXPECT_EQ(game::resolveLanguage(c.record != nullptr ? &record : nullptr, c.interfaceLanguage),
            c.expected);
}

// A usable language in the record wins over the interface. One that is absent, empty or not a
// string is passed over, so {"language":7} with interface "pt" gives "pt". The result is then
// normalised from either source: "uk" becomes "ru" and "Italiano" becomes "it". Names must match
// as listed, so "ITALIANO" comes back unchanged, as does an unknown code such as "ja".
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageResolution,
    testing::Values(ResolveCase{"NoRecordUsesInterface", nullptr, "de", "de"},
                    ResolveCase{"InterfaceItaliano", nullptr, "Italiano", "it"},
                    ResolveCase{"InterfaceItalian", nullptr, "Italian", "it"},
                    ResolveCase{"InterfaceItalianLower", nullptr, "italian", "it"},
                    ResolveCase{"InterfaceHebrew", nullptr, "Hebrew", "he"},
                    ResolveCase{"InterfaceHebrewNative", nullptr, "עברית", "he"},
                    ResolveCase{"InterfaceUkrainian", nullptr, "uk", "ru"},
                    ResolveCase{"UnknownCodeKept", nullptr, "ja", "ja"},
                    ResolveCase{"NamesAreExact", nullptr, "ITALIANO", "ITALIANO"},
                    ResolveCase{"RecordBeatsInterface", R"({"language":"he"})", "fr", "he"},
                    ResolveCase{"RecordUkrainian", R"({"language":"uk"})", "en", "ru"},
                    ResolveCase{"RecordItaliano", R"({"language":"Italiano"})", "en", "it"},
                    ResolveCase{"RecordWithoutLanguage", R"({"coins":5})", "Italiano", "it"},
                    ResolveCase{"RecordEmptyLanguage", R"({"language":""})", "es", "es"},
                    ResolveCase{"RecordLanguageNotText", R"({"language":7})", "pt", "pt"}),
    [](const testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

TEST(Translation, LooksUpInTheCurrentLanguage) {
  // The issue's cases through the module-wide lookup, as a screen would call it.
  game::setCurrentLanguage(nullptr, "Italiano");
  EXPECT_EQ(game::currentLanguage(), "it");
  EXPECT_EQ(game::getTransaltedText("Play"), textOf("Play", "it"));
  // Makes sure the two wordings differ; otherwise a lookup that just fell back to English would
  // pass the check above.
  EXPECT_NE(game::getTransaltedText("Play"), textOf("Play", "en"));

  nlohmann::json record = {{"language", "uk"}};
  game::setCurrentLanguage(&record, "Italiano");
  EXPECT_EQ(game::getTransaltedText("MainMenu"), textOf("MainMenu", "ru"));

  // A pick in the picker changes the record, and the next labels follow it.
  record["language"] = "ar";
  // The language is set again after the record changes, and only then is the next label looked up.
  game::setCurrentLanguage(&record, "Italiano");
  EXPECT_EQ(game::getTransaltedText("Back"), textOf("Back", "ar"));

  // A code without a column is kept as the current language, and lookups then give the English
  // text.
  game::setCurrentLanguage(nullptr, "ja");
  EXPECT_EQ(game::getTransaltedText("Play"), "Play");
  EXPECT_EQ(game::getTransaltedText("scoreGoal"), textOf("scoreGoal", "en"));

  game::setCurrentLanguage(nullptr, "en");
}

TEST(Translation, FallsBackToEnglishAndGivesNothingForUnknownKeys) {
  // A small table where Turkish and Hebrew have no wording of their own.
  std::array<std::string_view, 11> texts = {"Kick", "",       "Chuta",  "Schieß", "Frappe", "اركل",
                                            "Бей",  "Calcia", "Kopnij", "Chute",  ""};
  // The texts are matched to languages by position, so they must follow the order of
  // languageIndex: the fourth one, "Schieß", is what "de" reads.
  const std::array<TranslationRow, 1> rows = {TranslationRow{"Kick", texts}};

  EXPECT_EQ(game::translatedText(rows, "Kick", "tr"), "Kick");
  EXPECT_EQ(game::translatedText(rows, "Kick", "he"), "Kick");
  EXPECT_EQ(game::translatedText(rows, "Kick", "ja"), "Kick");
  EXPECT_EQ(game::translatedText(rows, "Kick", "de"), "Schieß");
  for (std::string_view language : game::allLanguages) {
    // Keys are compared with case, so "kick" does not find "Kick". An unknown key gives an empty
    // text in each language, not the key itself.
    EXPECT_EQ(game::translatedText(rows, "kick", language), "") << language;
    EXPECT_EQ(game::translatedText(game::dictionary(), "NoSuchKey", language), "") << language;
  }
  game::setCurrentLanguage(nullptr, "he");
  EXPECT_EQ(game::getTransaltedText(""), "");
  EXPECT_EQ(game::getTransaltedText("NoSuchKey"), "");
  game::setCurrentLanguage(nullptr, "en");
}

// True when text is well-formed UTF-8 (the text renderer shows anything else as boxes).
bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    // The lead byte tells how many bytes follow. The range starts at C2 because C0 and C1 could
    // only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      // F4 is the last possible lead byte, since anything above it would encode values past
      // U+10FFFF.
      extra = 3;
    } else if (lead >= 0x80) {
      // Reached by a continuation byte with no lead before it, and by lead bytes that UTF-8 does
      // not allow.
      return false;
    }
    // The remaining length includes the lead byte, so it must be larger than extra. A lone C3 at
    // the end has 1 byte left and needs 1 more, and 1 <= 1 rejects it before the loop reads past
    // the end.
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// True when text holds a character of the Unicode block [first, last] (code points).
bool hasScript(std::string_view text, char32_t first, char32_t last) {
  // Written as i + 1 < size so that the second byte exists and an empty text does not make an
  // unsigned size wrap around.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    auto b0 = static_cast<unsigned char>(text[i]);
    auto b1 = static_cast<unsigned char>(text[i + 1]);
    // Only two-byte characters are decoded, which is enough for the blocks asked for, all below
    // U+0800. Continuation bytes shift down to 4 or 5, never 6, so stepping one byte at a time
    // cannot start in the middle of a character.
    if ((b0 >> 5) != 0x6) continue;
    // Joins five bits of the lead with six of the next byte: "Б" is D0 91, so 0x10 << 6 is 0x400,
    // and with 0x11 it gives 0x411, a Cyrillic letter.
    char32_t cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);
    if (cp >= first && cp <= last) return true;
  }
  return false;
}

TEST(Dictionary, EveryRowIsCompleteAndInItsColumns) {
  std::set<std::string_view> keys;
  for (const TranslationRow& row : game::dictionary()) {
    // insert reports false for a key already in the set. Of two rows with one key, a first-match
    // search such as rowOf would only ever find the earlier.
    EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key " << row.key;
    for (std::size_t i = 0; i < row.texts.size(); ++i) {
      EXPECT_FALSE(row.texts[i].empty()) << row.key << " has no " << game::allLanguages[i];
      EXPECT_TRUE(isUtf8(row.texts[i])) << row.key << " in " << game::allLanguages[i];
    }
    // A text in the wrong column shows up as the wrong script; rows may repeat the English text.
    std::string_view en = row.texts[game::languageIndex("en")];
    auto check = [&](std::string_view language, char32_t first, char32_t last) {
      std::string_view text = row.texts[game::languageIndex(language)];
      // One letter of the right script is enough, because a text may also hold digits or Latin
      // names. A Turkish "Hız" in the Hebrew column would fail: it is not the English text and has
      // no Hebrew letter.
      EXPECT_TRUE(text == en || hasScript(text, first, last)) << row.key << " in " << language;
    };
    check("he", 0x0590, 0x05FF);
    check("ar", 0x0600, 0x06FF);
    check("ru", 0x0400, 0x04FF);
  }
}

TEST(Dictionary, HoldsEveryKeyTheScreensLookUp) {
  const char* keys[] = {
      // menu, daily reward, statistics
      "Play", "Shop", "Packs", "DailyRewardTitle", "DailyRewardText", "DailyRewardDay", "Claim",
      "ZunoGems", "Highscore", "GamesPlayed", "totalMeters", "HighestCombo", "AverageScore",
      "PerfectRatio", "Back",
      // runner, game-over overlay, shop, prize-ball packs
      "OK", "ZunoTip", "TimingTip", "Yes", "No", "Cancel", "MainMenu", "ShareScore", "Score",
      "Challenges", "youReached", "levelUp", "levelNewItems", "Buy", "Use", "Skills",
      "SpeedSkillHeader", "SpeedSkillDetails", "TechniqueSkillHeader", "TechniqueSkillDetails",
      "AttackSkillHeader", "AttackSkillDetails", "PowerSkillHeader", "PowerSkillDetails",
      "Continue", "TryAgain", "YouWon",
      // the 26 challenges
      "kick5time", "reacehedMeters10", "collectCoin", "jumpObstecale", "reacehedMeters20",
      "perfect4", "reacehedMeters50", "scoreGoal", "perfect6", "reacehedMeters100", "topScore350",
      "reacehedMeters150", "goldDigger", "noJump60", "runFromBully", "collectSpreeCoins",
      "maxSpeed", "headerGoal", "topScore3100", "hattrick", "reacehedMeters200",
      "reacehedMeters300", "saltaGoal", "collectSpreeCoins2", "fireGoal", "marathon"};
  for (const char* key : keys) {
    // Checking English is enough to show that the key exists, since an unknown key gives an empty
    // text and English is the fallback for the other languages.
    EXPECT_FALSE(game::translatedText(game::dictionary(), key, "en").empty()) << key;
  }
}

TEST(Dictionary, KeepsTheSkillCardWording) {
  // The skill card's rows as the shop's designers wrote them: English, Hebrew and Turkish, the
  // other languages repeating the English text.
  struct Given {
    const char* key;
    const char* en;
    const char* he;
    const char* tr;
  };
  const Given given[] = {
      {"Skills", "Skills", "יכולות", "Skills"},
      {"SpeedSkillHeader", "Speed", "מהירות", "Hız"},
      {"SpeedSkillDetails", "Higher top speed", "באיזה קצב אתה יכול לרוץ", "Yüksek hız"},
      {"TechniqueSkillHeader", "Technique", "טכניקה", "Teknik"},
      {"TechniqueSkillDetails", "Better control in low kicks", "שליטה בכדור בבעיטות נמוכות",
       "Düşük vuruşlarda daha iyi kontrol"},
      {"AttackSkillHeader", "Attack", "התקפה", "Saldırı"},
      {"AttackSkillDetails", "Find more goals", "היכולת להבקיע שערים", "Daha fazla gol bulmak"},
      {"PowerSkillHeader", "Power", "עוצמה", "Güç"},
  };
  for (const Given& g : given) {
    for (std::string_view language : game::allLanguages) {
      std::string_view expected = language == "he" ? g.he : language == "tr" ? g.tr : g.en;
      // textOf reads the cell itself, so the repeated English has to be stored in each column; an
      // empty cell that relied on the fallback would fail here.
      EXPECT_EQ(textOf(g.key, language), expected) << g.key << " in " << language;
    }
  }
}

}  // namespace
