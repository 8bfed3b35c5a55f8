/*
 * Turns an asset path into the bytes of a short mono WAV file, with no input other than the path
 * text. Substrings of the path pick a recipe of voice, length and pitch; a per-sample loop renders
 * it as doubles of arbitrary loudness, and the WAV writer then normalizes and packs them. A hash
 * of the path varies many of the pitches and seeds the noise, so the same path gives the same
 * sound on each call. No state outlives a call.
 */
#include "tools/assetgen/sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979;

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

enum class Voice { Click, Kick, BadKick, Chime, Whoosh, Hit, Jingle, Fanfare, Music, Speech, Thud };

struct Recipe {
  Voice voice;
  double seconds;
  double pitch;  // base frequency in Hz
};

// A stable number per path, so sounds of the same kind still differ from each other.
std::uint32_t hashOf(const std::string& s) {
  // FNV-1a: the multiplication relies on unsigned wraparound, and reading bytes as unsigned char
  // keeps non-ASCII paths independent of whether char is signed.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// The first matching test wins, so order matters: a "Kick_Bad" path also contains "Kick" and would
// get the ordinary kick if the two tests were swapped. Matching is case-sensitive.
Recipe recipeFor(const std::string& p) {
  // The remainder is 0 to 39, so the factor runs from 1.00 to 1.39; a base of 120 Hz ends up
  // between 120 and 166.8 Hz.
  double vary = 1 + (hashOf(p) % 40) / 100.0;
  if (has(p, "generic")) return {Voice::Music, 4.0, 110 * vary};
  if (has(p, "123 Zuno") || has(p, "Celebration") || has(p, "LevelUp") || has(p, "challenge")) {
    return {Voice::Fanfare, 1.6, 330 * vary};
  }
  if (has(p, "BtnPress")) return {Voice::Click, 0.06, 1800};
  if (has(p, "Kick_Bad")) return {Voice::BadKick, 0.2, 90};
  if (has(p, "Kick") || has(p, "kick")) return {Voice::Kick, 0.25, 120 * vary};
  if (has(p, "oin") || has(p, "Multiplier") || has(p, "Trophie") || has(p, "PackReward")) {
    double step = 1;
    // Index 11 is the character just after "Multiplier0". Each digit above 1 raises the pitch by
    // two semitones: '3' gives 2^(4/12), about 1.26, so 880 Hz becomes about 1109 Hz. These paths
    // skip the hash variation below, which would spoil the intervals.
    if (has(p, "Multiplier0")) step = std::pow(2.0, (p[p.find("Multiplier0") + 11] - '1') / 12.0 * 2);
    return {Voice::Chime, 0.35, 880 * step * (has(p, "Multiplier") ? 1 : vary)};
  }
  if (has(p, "Swoosh") || has(p, "Whoosh") || has(p, "Flip") || has(p, "Pack")) return {Voice::Whoosh, 0.4, 600};
  if (has(p, "Hit") || has(p, "GameOver") || has(p, "Fall")) return {Voice::Hit, 0.45, 150 * vary};
  if (has(p, "BallHitGround")) return {Voice::Thud, 0.2, 70};
  if (has(p, "combo") || has(p, "Croud") || has(p, "SpreeFire")) return {Voice::Jingle, 2.0, 220 * vary};
  if (has(p, "ResumeSound")) return {Voice::Jingle, 2.0, 440};
  // Voice lines (praise words, the players' jumps and starters, the coach's call).
  return {Voice::Speech, 0.7, 160 * vary};
}

double noise(std::uint32_t& state) {
  // Advances the caller's state, so successive calls give a sequence. The lowest 8 bits are
  // dropped because they repeat quickly in this kind of generator; the result lies in [-1, 1).
  state = state * 1664525u + 1013904223u;
  return ((state >> 8) & 0xFFFF) / 32768.0 - 1.0;
}

std::vector<double> synth(const Recipe& r, std::uint32_t seed) {
  int n = static_cast<int>(r.seconds * kSampleRate);
  std::vector<double> out(static_cast<std::size_t>(n), 0.0);
  std::uint32_t rng = seed | 1u;
  // Filter memory carried from one sample to the next; it must stay outside the loop.
  double lowpass = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double u = t / r.seconds;  // 0..1 through the sound
    double v = 0;
    switch (r.voice) {
      case Voice::Click:
        v = std::sin(2 * kPi * r.pitch * t) * std::exp(-t * 80);
        break;
      case Voice::Kick:
      case Voice::Thud: {
        double f = r.pitch * (1 + 2 * std::exp(-t * 30));  // a falling thump
        v = std::sin(2 * kPi * f * t) * std::exp(-t * 18) + 0.3 * noise(rng) * std::exp(-t * 60);
        break;
      }
      case Voice::BadKick:
        v = 0.6 * std::sin(2 * kPi * r.pitch * t) * std::exp(-t * 12) + 0.4 * noise(rng) * std::exp(-t * 25);
        break;
      case Voice::Chime:
        v = (std::sin(2 * kPi * r.pitch * t) + 0.5 * std::sin(2 * kPi * r.pitch * 1.5 * t)) * std::exp(-t * 9);
        break;
      case Voice::Whoosh:
        lowpass += (noise(rng) - lowpass) * (0.05 + 0.3 * u);  // a sweep that brightens
        v = lowpass * 3 * std::sin(kPi * u);
        break;
      case Voice::Hit:
        lowpass += (noise(rng) - lowpass) * 0.3;
        v = (lowpass + 0.5 * std::sin(2 * kPi * r.pitch * t)) * std::exp(-t * 8);
        break;
      case Voice::Fanfare:
      case Voice::Jingle: {
        // Rising arpeggio of a major chord, one note per slot.
        static const double steps[] = {1, 1.25, 1.5, 2, 1.5, 2};
        int slots = r.voice == Voice::Fanfare ? 4 : 6;
        // For a 1.6 s fanfare at t = 1.0, u * slots is 2.5, so k is 2 and local is 0.5: halfway
        // through the third note. The decay restarts with each slot because it uses local.
        int k = std::min(slots - 1, static_cast<int>(u * slots));
        double local = u * slots - k;
        v = std::sin(2 * kPi * r.pitch * steps[k] * t) * std::exp(-local * 3) * (1 - u * 0.3);
        break;
      }
      case Voice::Music: {
        // A seamless loop: a bass line and a melody whose notes all fit a whole number of cycles.
        static const double melody[] = {1, 1.5, 1.25, 1.5, 2, 1.5, 1.25, 1};
        double beat = r.seconds / 8;
        int k = static_cast<int>(t / beat) % 8;
        double local = std::fmod(t, beat) / beat;
        double env = std::min(1.0, local * 20) * (1 - local * 0.6);
        v = 0.5 * std::sin(2 * kPi * r.pitch * t) + 0.4 * std::sin(2 * kPi * r.pitch * 2 * melody[k] * t) * env;
        break;
      }
      case Voice::Speech: {
        // A vowel-like buzz that glides, like a short shout.
        double f0 = r.pitch * (1 + 0.3 * std::sin(kPi * u));
        double saw = std::fmod(f0 * t, 1.0) * 2 - 1;
        lowpass += (saw - lowpass) * 0.15;
        v = lowpass * 1.5 * std::sin(kPi * u);
        break;
      }
    }
    out[static_cast<std::size_t>(i)] = v;
  }
  // Short fades on both ends keep the placeholders click-free (loops need none).
  if (r.voice != Voice::Music) {
    // At most 110 samples, about 5 ms. The n / 4 limit stops the two ramps from overlapping in
    // very short sounds.
    int fade = std::min(n / 4, kSampleRate / 200);
    for (int i = 0; i < fade; ++i) {
      double g = static_cast<double>(i) / fade;
      out[static_cast<std::size_t>(i)] *= g;
      out[static_cast<std::size_t>(n - 1 - i)] *= g;
    }
  }
  return out;
}

void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(b, static_cast<std::uint16_t>(v >> 16));
}

std::vector<std::uint8_t> wav(const std::vector<double>& samples) {
  // A tiny nonzero start avoids dividing by zero when the samples are silent or empty.
  double peak = 1e-9;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  double gain = 0.6 / peak;
  std::vector<std::uint8_t> b;
  std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data chunk header make 36.
  put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, kSampleRate);
  put32(b, kSampleRate * 2);
  put16(b, 2);
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, data);
  for (double s : samples) {
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767));
    put16(b, static_cast<std::uint16_t>(v));
  }
  return b;
}

}  // namespace

std::vector<std::uint8_t> makeSound(const std::string& path) {
  return wav(synth(recipeFor(path), hashOf(path)));
}

double soundSeconds(const std::string& path) {
  // Repeats the truncation to whole samples done in synth, so both must change together. A 0.25 s
  // kick has 5512 samples, not 5512.5, and reports slightly less than 0.25.
  return static_cast<int>(recipeFor(path).seconds * kSampleRate) / static_cast<double>(kSampleRate);
}

}  // namespace assetgen
