// The fuzz targets as ordinary tests: every input of the corpus kept in the
// repository (fuzz/corpus/<target>/) goes through the target's check, and
// each model is held against the rule's own examples, so that a wrong model
// cannot make its check pass by agreeing with wrong code. This runs in every
// build, with or without clang.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/ExtensionRuleCheck.h"
#include "fuzz/LineSplitCheck.h"
#include "fuzz/MessageRuleCheck.h"
#include "fuzz/SplitCases.h"

namespace tw::fuzz {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Binary mode leaves the bytes untranslated, so each corpus input reaches its check exactly as the
// fuzzer wrote it.
std::string ReadAll(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One fuzz target: its folder name under the corpus root, and its check, which returns an empty
// Finding when the input passes.
struct Target {
  const char *name;
  Finding (*check)(std::string_view);
};

// Lets gtest print a Target by its name in failure output instead of as raw bytes.
void PrintTo(const Target &target, std::ostream *out) { *out << target.name; }

class CorpusReplay : public testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryKeptInputPassesItsCheck) {
  const fs::path folder = fs::path(TIDEWELL_FUZZ_CORPUS) / GetParam().name;
  std::vector<fs::path> inputs;
  for (const auto &entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  // directory_iterator order is unspecified, so sorting gives the same replay order, and the same
  // order of failures, on every run.
  std::sort(inputs.begin(), inputs.end());
  // An empty folder fails the test instead of passing with nothing checked.
  ASSERT_FALSE(inputs.empty()) << "no corpus kept in " << folder;
  for (const fs::path &input : inputs) {
    // The input's path follows any failure, so that file can be replayed alone.
    EXPECT_EQ(GetParam().check(ReadAll(input)), "") << input;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay,
                         testing::Values(Target{"line_split", CheckLineSplit},
                                         Target{"extension_rule", CheckExtensionRule},
                                         Target{"message_rule", CheckMessageRule}),
                         [](const testing::TestParamInfo<Target> &info) {
                           // The target's name becomes the test's suffix, for example
                           // Targets/CorpusReplay.EveryKeptInputPassesItsCheck/line_split.
                           return std::string(info.param.name);
                         });

TEST(FuzzModels, TheLineModelFollowsTheSplitRule) {
  using namespace std::string_literals;
  // The shared table also holds the code, so model and code are measured against the same
  // examples.
  for (const SplitCase &c : SplitCases()) EXPECT_EQ(ModelLines(c.bytes), c.lines) << Escaped(c.bytes);
  // A lone CR, then CR LF, then LF and a lone CR each become one LF, and everything from the NUL
  // on is dropped.
  EXPECT_EQ(NormalisedPrefix("A\r\r\nB\n\rC\0D"s), "A\n\nB\n\nC");
  // Lines "A" and "B" each get CR LF; "C" after the NUL never appears.
  EXPECT_EQ(ModelOutput("A\rB\n\0C"s), "A\r\nB\r\n");
}

TEST(FuzzModels, TheExtensionModelFollowsTheDeletionRule) {
  // Pairs of a wanted extension and the model's normal form. "seq" gains a leading dot, "tar.gz"
  // is left as it is, and an empty wanted extension becomes ".".
  const std::pair<const char *, const char *> normalised[] = {
      {"seq", ".seq"}, {".seq", ".seq"}, {"*", ".*"}, {"tar.gz", "tar.gz"}, {"", "."},
  };
  for (const auto &[wanted, model] : normalised) EXPECT_EQ(ModelNormalised(wanted), model);

  // Pairs of a name and its extension: the part from the last dot. There is none when a backslash
  // or colon comes after that dot, as in "a.b\\c" and "c:d".
  const std::pair<const char *, const char *> extensions[] = {
      {"a.b.seq", ".seq"}, {".seq", ".seq"}, {"readme", ""}, {"a.b\\c", ""},
      {"c:d", ""},         {"c:d.seq", ".seq"}, {"name.", "."}, {"", ""},
  };
  for (const auto &[name, model] : extensions) EXPECT_EQ(ModelExtensionOf(name), model) << name;

  EXPECT_TRUE(ModelSameExtension(".SEQ", ".seq"));
  EXPECT_TRUE(ModelSameExtension(".Seq", ".sEQ"));
  EXPECT_FALSE(ModelSameExtension(".seq", ".seq."));
  EXPECT_FALSE(ModelSameExtension("[", "{"));  // 0x5b and 0x7b differ in bit 0x20 too
  // '@' and '`' differ only in bit 0x20 but are not letters, so the model must fold letters only.
  EXPECT_FALSE(ModelSameExtension("@", "`"));
  EXPECT_FALSE(ModelSameExtension("\xc9", "\xe9"));  // no folding above ASCII
}

TEST(FuzzModels, TheMessageModelFollowsTheStopRule) {
  const std::pair<std::string, std::string> shown[] = {
      {"File access denied", "File access denied."},
      {"Done!!!", "Done!!!"},
      {"Ends.", "Ends."},
      {"", ""},
      {"slash/", "slash/."},
      {"dash -", "dash -"},
      {"\xff", "\xff."},
  };
  // Pairs of a message and its shown form: a dot is added after a letter, a '/' or a high byte,
  // but not after '!', '-' or '.', and an empty message stays empty.
  for (const auto &[message, model] : shown) EXPECT_EQ(ModelShown(message), model);
  EXPECT_EQ(ModelTrimmed("Access is denied.\r\n"), "Access is denied");
  EXPECT_EQ(ModelTrimmed(" ..\t"), "");
  // A code with no text of its own keeps its number, even a negative one, while code 4 has its own
  // text.
  EXPECT_EQ(ModelInOutMessage(112), "I/O error 112");
  EXPECT_EQ(ModelInOutMessage(-1), "I/O error -1");
  EXPECT_EQ(ModelInOutMessage(4), "Too many open files");
}

}  // namespace
}  // namespace tw::fuzz
