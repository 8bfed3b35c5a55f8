/*
 * Turns command-line arguments into an AppConfig, or into a message and an exit code. parseOptions
 * walks the arguments from left to right and looks up each option that takes a value in a table of
 * setters. The setters write into one shared config and report what is wrong; the first problem
 * ends the parse and drops the config, half-filled or not. The time zone and file name checks
 * behind --tz and --capture can also be called on their own.
 */
#include "engine/app/app_config.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace eng {
namespace {

// The whole text has to be the number: "12x" reads as 12 but stops before the end, so it is
// refused. std::from_chars also takes no leading space or plus sign, and a number too large for T
// comes back as an error instead of wrapping.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits at the first 'x': "1136x640" gives 1136 and 640, while "10x20x30" fails because "20x30"
// is not a number. When only the height is bad, w has already been written, so use neither after
// false.
bool parseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h);
}

// Where the time zone database lives: $TZDIR, as the C library reads it, else the system's.
std::filesystem::path zoneInfoDir() {
  const char* dir = std::getenv("TZDIR");
  // A TZDIR that is set but empty counts as unset.
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path("/usr/share/zoneinfo");
}

}  // namespace

bool isKnownTimeZone(const std::string& zone) {
  // A name of the database, never a path out of it.
  std::filesystem::path rel(zone);
  if (zone.empty() || rel.is_absolute()) return false;
  for (const auto& part : rel) {
    // A trailing slash, as in "Europe/", shows up as an empty last part.
    if (part.empty() || part == "." || part == "..") return false;
  }
  // Every compiled zone file starts so; the database's folders and tables do not.
  std::ifstream in(zoneInfoDir() / rel, std::ios::binary);
  char magic[4] = {};
  // The read fails for a file that did not open or is shorter than four bytes, so the comparison
  // only sees a full header.
  return in.read(magic, sizeof magic) && std::memcmp(magic, "TZif", sizeof magic) == 0;
}

bool isPngFileName(std::string_view name) {
  // The length test refuses a bare ".png", and the match is case-sensitive: "a.png" passes,
  // "a.PNG" does not.
  return name.size() > 4 && name.substr(name.size() - 4) == ".png";
}

std::string optionsHelp() {
  return "usage: zuno [options]\n"
         "  --headless          run without a window or sound device\n"
         "  --frames N          run N frames, then leave with exit code 0\n"
         "  --data DIR          data folder (documents, tmp, platform stand-ins)\n"
         "  --window WxH        window size, at most 8192 a side (default 1136x640)\n"
         "  --platform NAME     android or ios (default android)\n"
         "  --seed N            seed of the random numbers\n"
         "  --capture FILE      write a PNG of the last frame at exit (a name ending .png)\n"
         "  --script FILE       drive the run from an input script\n"
         "  --time EPOCH        start of the wall clock, in seconds since 1970 (to the end of "
         "9999)\n"
         "  --tz ZONE           time zone of the time zone database, e.g. Europe/Rome\n"
         "  --locale LANG       interface and locale language, e.g. he_IL\n"
         "  --help              this list\n";
}

// The walk starts at index 0, so args must come without the program name, which would be refused
// as an unknown option.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  AppConfig cfg;
  auto fail = [](const std::string& msg) { return ParsedOptions{std::nullopt, msg, 2}; };

  // Each setter takes the option's value and gives what is wrong with it: nothing when it is
  // good, an empty text when it is plainly malformed, else the reason.
  using Problem = std::optional<std::string>;
  using Setter = std::function<Problem(const std::string&)>;
  auto check = [](bool ok) { return ok ? Problem() : Problem(""); };
  const std::map<std::string, Setter> withValue = {
      {"--frames",
       [&](const std::string& v) { return check(parseNumber(v, cfg.frames) && cfg.frames >= 0); }},
      {"--data",
       [&](const std::string& v) {
         // Storing before checking is harmless, since a refused value discards cfg as a whole.
         cfg.dataDir = v;
         return check(!v.empty());
       }},
      {"--window",
       [&](const std::string& v) -> Problem {
         if (!parseSize(v, cfg.windowWidth, cfg.windowHeight)) return "";
         if (cfg.windowWidth < 1 || cfg.windowHeight < 1 || cfg.windowWidth > maxWindowSide ||
             cfg.windowHeight > maxWindowSide) {
           return "each side is 1 to " + std::to_string(maxWindowSide);
         }
         return std::nullopt;
       }},
      {"--platform",
       [&](const std::string& v) {
         cfg.platform = v;
         return check(v == "android" || v == "ios");
       }},
      {"--seed",
       [&](const std::string& v) {
         // Read into a plain integer first, so cfg.seed stays absent unless a seed was given; 0 is
         // a seed like any other.
         std::uint64_t s = 0;
         if (!parseNumber(v, s)) return check(false);
         cfg.seed = s;
         return check(true);
       }},
      {"--capture",
       [&](const std::string& v) -> Problem {
         cfg.captureFile = v;
         if (isPngFileName(v)) return std::nullopt;
         return "the capture is a PNG file, its name ends in .png";
       }},
      {"--script",
       [&](const std::string& v) {
         cfg.scriptFile = v;
         return check(!v.empty());
       }},
      {"--time",
       [&](const std::string& v) -> Problem {
         std::int64_t t = 0;
         if (!parseNumber(v, t) || t < 0) return "";
         // The clock counts milliseconds from there on and breaks them into calendar dates.
         if (t > maxTimeEpoch) {
           return "beyond the clock, which reaches " + std::to_string(maxTimeEpoch) +
                  " (the end of 9999)";
         }
         cfg.timeEpoch = t;
         return std::nullopt;
       }},
      {"--tz",
       [&](const std::string& v) -> Problem {
         cfg.timeZone = v;
         if (isKnownTimeZone(v)) return std::nullopt;
         return "no such time zone in " + zoneInfoDir().string();
       }},
      {"--locale",
       [&](const std::string& v) {
         cfg.locale = v;
         return check(!v.empty());
       }},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help wins only when the walk reaches it: after a bad option the error has already been
    // returned, and right after "--frames" it is taken as that option's value.
    if (arg == "--help" || arg == "-h") return ParsedOptions{std::nullopt, optionsHelp(), 0};
    if (arg == "--headless") {
      cfg.headless = true;
      continue;
    }
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    // Only the first '=' splits, so "--data=a=b" gives the value "a=b". "--frames=" has a value,
    // an empty one, and does not take the next argument.
    if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    auto it = withValue.find(name);
    if (it == withValue.end()) return fail("zuno: unknown option '" + name + "' (see --help)");
    if (!hasValue) {
      if (i + 1 >= args.size()) return fail("zuno: option '" + name + "' needs a value");
      // The next argument is taken whatever it looks like, even if it starts with "--"; the extra
      // step of i keeps it from being read as an option.
      value = args[++i];
    }
    // A Problem holding an empty text is still a failure; only an absent one lets the walk go on.
    // A repeated option overwrites the earlier value.
    if (Problem why = it->second(value)) {
      return fail("zuno: bad value '" + value + "' for option '" + name + "'" +
                  (why->empty() ? "" : ": " + *why));
    }
  }
  return ParsedOptions{cfg, "", 0};
}

}  // namespace eng
