// tidewell-cli.exe: names outside ASCII, paths past MAX_PATH, closed
// standard streams.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/Windows.h"
#include "support/ChildCli.h"
#include "support/TempDir.h"

namespace tw {
namespace {

using test::Exists;
using test::ReadBytes;
using test::TempDir;

TEST(Windows, NamesOutsideAsciiAndPathsPastMaxPathGoThroughWhole) {
  // A folder whose path is longer than MAX_PATH; names with characters of
  // the Basic Multilingual Plane and beyond it, and one of 244 characters.
  const std::string name = "L\xC3\xA4ufe-\xCE\xB1-\xF0\x9F\xA7\xAC.seq";
  const std::string longName = std::string(240, 'n') + ".seq";
  TempDir dir;
  const std::string deep = dir / ("plate-" + std::string(120, 'x') + "/" + std::string(120, 'y'));
  ASSERT_GT(deep.size(), 260u);
  const struct {
    std::string folder;
    std::string name;
  } cases[] = {{deep, "A01.seq"}, {dir / "named", name}, {dir / "wide", longName}};
  // Wine's GetFinalPathNameByHandleW gives no path past MAX_PATH.
  const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  for (const auto &c : cases) {
    if (wine && c.folder.size() >= MAX_PATH) continue;
    std::filesystem::create_directories(test::FsPath(c.folder));
    test::WriteBytes(c.folder + "\\" + c.name, "ACGT");
    const test::ChildResult result = test::RunCli({"--delete", c.folder, "r\xC3\xA9sultat"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Building your fasta files...\nWaiting for delete seq files......\nDeleted 1 .seq file.\nDone!!!\n");
    EXPECT_EQ(ReadBytes(c.folder + "\\r\xC3\xA9sultat.fasta"), ">" + c.name + "\r\nACGT\r\n");
    EXPECT_FALSE(Exists(c.folder + "\\" + c.name));
  }
}

TEST(Windows, ClosedStandardStreamsAreOpenedOnNul) {
  TempDir dir;
  dir.Write("a.seq", "ACGT");
  test::ChildStreams streams;
  streams.out = test::Stream::Closed;
  streams.err = test::Stream::Closed;
  const test::ChildResult result = test::RunCli({"--delete", dir.path(), "r"}, {}, {}, streams);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadBytes(dir / "r.fasta"), ">a.seq\r\nACGT\r\n");
  EXPECT_FALSE(Exists(dir / "a.seq"));
}

}  // namespace
}  // namespace tw
