#include "engine/app/app_config.h"

#include <charconv>
#include <functional>
#include <map>

namespace eng {
namespace {

template <typename T>
bool parseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool parseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 &&
         h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

std::string optionsHelp() {
  return "usage: zuno [options]\n"
         "  --headless          run without a window or sound device\n"
         "  --frames N          run N frames, then leave with exit code 0\n"
         "  --data DIR          data folder (documents, tmp, platform stand-ins)\n"
         "  --window WxH        window size (default 1136x640)\n"
         "  --platform NAME     android or ios (default android)\n"
         "  --seed N            seed of the random numbers\n"
         "  --capture FILE      write a PNG of the last frame at exit\n"
         "  --script FILE       drive the run from an input script\n"
         "  --time EPOCH        start of the wall clock, in seconds since 1970\n"
         "  --tz ZONE           time zone, e.g. Europe/Rome\n"
         "  --locale LANG       interface and locale language, e.g. he_IL\n"
         "  --help              this list\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  AppConfig cfg;
  auto fail = [](const std::string& msg) { return ParsedOptions{std::nullopt, msg, 2}; };

  using Setter = std::function<bool(const std::string&)>;
  const std::map<std::string, Setter> withValue = {
      {"--frames", [&](const std::string& v) { return parseNumber(v, cfg.frames) && cfg.frames >= 0; }},
      {"--data", [&](const std::string& v) { cfg.dataDir = v; return !v.empty(); }},
      {"--window", [&](const std::string& v) { return parseSize(v, cfg.windowWidth, cfg.windowHeight); }},
      {"--platform",
       [&](const std::string& v) {
         cfg.platform = v;
         return v == "android" || v == "ios";
       }},
      {"--seed",
       [&](const std::string& v) {
         std::uint64_t s = 0;
         if (!parseNumber(v, s)) return false;
         cfg.seed = s;
         return true;
       }},
      {"--capture", [&](const std::string& v) { cfg.captureFile = v; return !v.empty(); }},
      {"--script", [&](const std::string& v) { cfg.scriptFile = v; return !v.empty(); }},
      {"--time",
       [&](const std::string& v) {
         std::int64_t t = 0;
         if (!parseNumber(v, t) || t < 0) return false;
         cfg.timeEpoch = t;
         return true;
       }},
      {"--tz", [&](const std::string& v) { cfg.timeZone = v; return !v.empty(); }},
      {"--locale", [&](const std::string& v) { cfg.locale = v; return !v.empty(); }},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return ParsedOptions{std::nullopt, optionsHelp(), 0};
    if (arg == "--headless") {
      cfg.headless = true;
      continue;
    }
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    auto it = withValue.find(name);
    if (it == withValue.end()) return fail("zuno: unknown option '" + name + "' (see --help)");
    if (!hasValue) {
      if (i + 1 >= args.size()) return fail("zuno: option '" + name + "' needs a value");
      value = args[++i];
    }
    if (!it->second(value)) return fail("zuno: bad value '" + value + "' for option '" + name + "'");
  }
  return ParsedOptions{cfg, "", 0};
}

}  // namespace eng
