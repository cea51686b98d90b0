#include "fasta/ResultRecords.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw {
namespace {

// The headers of a result whose names were not listed, wherever the bytes
// are cut as they are read: every cut into two pieces, and one byte a piece.
TEST(ResultRecords, HeadersNotListedAreCountedWhereverTheReadsCut) {
  struct Case {
    const char *what;
    std::string result;
    std::size_t lost;  // with a.seq and B.SEQ listed
  };
  const std::string overlong = ">" + std::string(2000, 'x') + ".seq\r\n";
  const Case cases[] = {
      {"all listed", ">a.seq\r\nACGT\r\n>B.SEQ\r\nGG\r\n", 0},
      {"two gone, CR LF", ">a.seq\r\nAC\r\n>b.seq\r\n>c.seq\r\nGG\r\n", 2},
      {"LF and CR ends", ">x.seq\nAC\r>y.seq\r\n", 2},
      {"no end after the last header", ">a.seq\r\nAC\r\n>z.seq", 1},
      {"names compare exactly", ">A.seq\r\n>b.SEQ\r\n", 2},
      {"a sequence's own > lines", ">a.seq\r\n>A01 forward\r\nAC>GT.seq\r\n", 0},
      {"a line that looks like a header is one", ">a.seq\r\n>gone.seq\r\n", 1},
      {"longer than any name", ">a.seq\r\n" + overlong, 0},
      {"empty", "", 0},
  };
  const StringList names = {"a.seq", "B.SEQ"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string_view all = c.result;
    EXPECT_EQ(CountLostRecordsIn({all}, names), c.lost);
    for (std::size_t cut = 0; cut <= all.size(); ++cut) {
      ASSERT_EQ(CountLostRecordsIn({all.substr(0, cut), all.substr(cut)}, names), c.lost) << "cut at " << cut;
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < all.size(); ++i) bytes.push_back(all.substr(i, 1));
    EXPECT_EQ(CountLostRecordsIn(bytes, names), c.lost) << "a byte at a time";
  }
}

}  // namespace
}  // namespace tw
