// The three loaders that read bytes from outside the game (saved records and their cloud copies,
// skeleton files, emitter files), each driven by one input from a fuzzer or from the committed
// corpus. A target returns normally for any input it is handed; a broken promise (a non-finite
// transform, a completed record without its ten scores, a record that does not survive being
// saved again) aborts with a message, which both the fuzzer and the replay test report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz_targets {

// Input: a first byte that picks the form, then the body. Form 0: the body is a record file's
// ciphertext. Form 1: the body is a cloud copy's base64 text. Form 2: the body is a record's
// JSON text, encrypted with the record cipher first, so the fuzzer reaches the parser and the
// completion behind the padding check. A decoded record is completed, its ten scores checked,
// then encrypted, decoded again (as a file and as a cloud copy) and compared.
void recordDecoder(std::span<const std::uint8_t> input);

// Input: a first byte that picks the scale and whether only every other animation is read,
// then a skeleton file's JSON text. Every skin is put on and every animation applied at its
// start, half way and its end; every bone and every image must stay finite.
void skeletonLoader(std::span<const std::uint8_t> input);

// Input: an emitter file's JSON text. The emitter runs 60 frames of a small headless app with
// drawing on; it may never hold more than its particle limit.
void emitterLoader(std::span<const std::uint8_t> input);

}  // namespace fuzz_targets
