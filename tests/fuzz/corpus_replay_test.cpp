// Replays every committed fuzz input through its target in the ordinary test build, one test
// case per file, so a crash once found stays fixed without a fuzzer at hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_targets.h"

namespace {

struct CorpusFile {
  std::string target;
  std::filesystem::path file;
};

// Names the file in test listings instead of dumping the struct's bytes.
void PrintTo(const CorpusFile& f, std::ostream* out) {
  *out << f.target << "/" << f.file.filename().string();
}

std::filesystem::path corpusDir() {
  return std::filesystem::path(__FILE__).parent_path() / "corpus";
}

std::vector<CorpusFile> corpusFiles() {
  std::vector<CorpusFile> files;
  for (const char* target : {"record", "skeleton", "emitter"}) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(corpusDir() / target)) {
      if (e.is_regular_file()) found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    for (auto& f : found) files.push_back({target, f});
  }
  return files;
}

class FuzzCorpus : public testing::TestWithParam<CorpusFile> {};

TEST_P(FuzzCorpus, RunsThroughItsTarget) {
  std::ifstream in(GetParam().file, std::ios::binary);
  ASSERT_TRUE(in) << GetParam().file;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  const std::string& target = GetParam().target;
  if (target == "record") fuzz_targets::recordDecoder(bytes);
  if (target == "skeleton") fuzz_targets::skeletonLoader(bytes);
  if (target == "emitter") fuzz_targets::emitterLoader(bytes);
}

std::string caseName(const testing::TestParamInfo<CorpusFile>& info) {
  std::string name = info.param.target + "_" + info.param.file.filename().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzCorpus, testing::ValuesIn(corpusFiles()), caseName);

}  // namespace
