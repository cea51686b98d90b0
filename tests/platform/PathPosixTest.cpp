/*
 * Checks POSIX paths. JoinPath puts exactly one '/' between its parts without normalising either
 * of them. AbsolutePath folds repeated slashes, '.' and '..' by text alone, and prefixes a
 * relative path with the working directory.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Path.h"
#include "platform/posix/Path.h"

namespace tw {
namespace {

TEST(Path, JoinAddsOneSeparatorAndNothingElse) {
  EXPECT_EQ(JoinPath("/data/plate", "a.seq"), "/data/plate/a.seq");
  // JoinPath ignores a trailing separator, so '/' and 'a.seq' give '//a.seq', and a backslash is
  // kept as an ordinary character.
  EXPECT_EQ(JoinPath("/", "a.seq"), "//a.seq");
  EXPECT_EQ(JoinPath("/data/", "a.seq"), "/data//a.seq");
  EXPECT_EQ(JoinPath("rel", "a\\b.seq"), "rel/a\\b.seq");
}

TEST(Path, AbsolutePathFoldsLexically) {
  // '..' at the root stays at the root, and a trailing slash is dropped unless the path is '/'
  // itself.
  const std::pair<const char *, const char *> cases[] = {
      {"/data/plate/a.seq", "/data/plate/a.seq"},
      {"//data//plate/./a.seq", "/data/plate/a.seq"},
      {"/data/x/../plate/a.seq", "/data/plate/a.seq"},
      {"/../a.seq", "/a.seq"},
      {"/data/plate/", "/data/plate"},
      {"/", "/"},
  };
  for (const auto &[in, out] : cases) EXPECT_EQ(AbsolutePath(in), out) << in;

  // getcwd with a null buffer allocates the result, which is freed once it has been copied.
  char *cwd = ::getcwd(nullptr, 0);
  ASSERT_NE(cwd, nullptr);
  // The expected path is built from the current directory, so the check holds wherever the test
  // runs.
  const std::string expected = FoldAbsolutePath(std::string(cwd) + "/sub/a.seq");
  ::free(cwd);
  EXPECT_EQ(AbsolutePath("./sub/x/../a.seq"), expected);
}

}  // namespace
}  // namespace tw
