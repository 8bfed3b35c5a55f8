// The placeholder sounds: short synthesized clicks, kicks, chimes, whooshes and music loops,
// written as 16-bit PCM WAV data (the game's ".mp3" names included; the audio layer reads the
// format from the content).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 22050;

// The WAV file bytes of the sound for an asset path.
std::vector<std::uint8_t> makeSound(const std::string& path);

// The length in seconds of the sound generated for a path.
double soundSeconds(const std::string& path);

}  // namespace assetgen
