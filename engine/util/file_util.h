// Whole-file reads and writes that never leave half a file behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The whole content of a regular file, or nothing when it is missing or cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

// Replaces the file's content with the bytes: they go into a temporary file in the same folder,
// which is synced and renamed over the target, so a crash leaves the old file or the new one,
// never a mix. The folder must exist. False when anything fails; the old file is then intact.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Removes the temporary files writeFileAtomically leaves beside `file` when the process dies
// between writing one and the rename (".<name>.tmp-XXXXXX"). Gives how many were removed.
int removeTemporaryFiles(const std::filesystem::path& file);

// Whether a name taken from outside can be used as one file name in one of our folders:
// letters, digits, ".", "_" and "-", not starting with ".", at most 128 characters.
bool isSafeFileName(const std::string& name);

// Appends one line (a newline is added) to a file, creating it. False when it cannot be written.
bool appendLine(const std::filesystem::path& file, std::string_view line);

}  // namespace eng
