#include "fasta/ResultRecords.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw {
namespace {

// The new result fed `step` bytes at a time, the existing one in the pieces
// given.
LostRecords Lost(std::string_view newResult, std::size_t step, const std::vector<std::string_view> &old) {
  ResultPieces pieces;
  for (std::size_t at = 0; at < newResult.size(); at += step) pieces.Take(newResult.substr(at, step));
  pieces.Finish();
  return pieces.Compare(old);
}

// What of an existing result the new one loses, wherever the reads of either
// cut it: the existing result whole, cut once at every place, and a byte at
// a time; the new one whole and a byte at a time.
TEST(ResultRecords, PiecesNotWrittenAgainAreLostWhereverTheReadsCut) {
  // a.seq, and b.seq, a .seq file in FASTA form whose lines begin with ">".
  const std::string written = ">a.seq\r\nACGT\r\n>b.seq\r\n>A01_M13F.seq\r\nGG\r\n>x.seq\r\n";
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char *what;
    std::string old;
    std::size_t lost;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"an unchanged re-run", written, 0, {}},
      {"fewer wells than now", ">a.seq\r\nACGT\r\n", 0, {}},
      {"a sequence's own header lines", ">b.seq\r\n>A01_M13F.seq\r\nGG\r\n>x.seq\r\n", 0, {}},
      {"a byte-order mark before the first header", bom + ">a.seq\r\nACGT\r\n", 0, {}},
      {"a byte-order mark hides nothing", bom + ">c.seq\r\nTT\r\n", 1, {"c.seq"}},
      {"empty", "", 0, {}},
      {"a byte-order mark alone", bom, 0, {}},
      {"the same names, other bytes", ">a.seq\r\nACGA\r\n>b.seq\r\n>A01_M13F.seq\r\nGG\r\n>x.seq\r\n", 1, {"a.seq"}},
      {"a piece twice, written once", ">a.seq\r\nACGT\r\n>a.seq\r\nACGT\r\n", 1, {"a.seq"}},
      {"other line ends", ">a.seq\nACGT\n", 1, {"a.seq"}},
      {"text before the first record", "notes\r\n>a.seq\r\nACGT\r\n", 1, {"the text before its first record"}},
      {"part of a byte-order mark", "\xEF\xBB", 1, {"the text before its first record"}},
      {"a > within a line cuts nothing", ">a.seq\r\nAC>GT\r\n", 1, {"a.seq"}},
      {"many lost, three named", ">c.seq\r\n>d.seq\r\nTT\r\n>e.seq\r\n>f.seq\r\n", 4, {"c.seq", "d.seq", "e.seq"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string_view all = c.old;
    for (const std::size_t step : {written.size(), std::size_t{1}}) {
      const LostRecords whole = Lost(written, step, {all});
      EXPECT_EQ(whole.count, c.lost) << "new result " << step << " bytes at a time";
      EXPECT_EQ(whole.names, c.names);
    }
    for (std::size_t cut = 0; cut <= all.size(); ++cut) {
      ASSERT_EQ(Lost(written, written.size(), {all.substr(0, cut), all.substr(cut)}).names, c.names)
          << "cut at " << cut;
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < all.size(); ++i) bytes.push_back(all.substr(i, 1));
    EXPECT_EQ(Lost(written, written.size(), bytes).count, c.lost) << "a byte at a time";
  }
}

TEST(ResultRecords, TheRefusalSaysHowManyWhichAndWhatToDo) {
  EXPECT_EQ(LostRecordsMessage("plate.fasta", {1, {"A01.seq"}}),
            "plate.fasta holds 1 record that this run would lose or change (A01.seq). "
            "Choose another result name, or move plate.fasta away.");
  EXPECT_EQ(LostRecordsMessage("plate.fasta", {96, {"A01.seq", "A02.seq", "A03.seq"}}),
            "plate.fasta holds 96 records that this run would lose or change (A01.seq, A02.seq, A03.seq, "
            "\xE2\x80\xA6). Choose another result name, or move plate.fasta away.");
}

}  // namespace
}  // namespace tw
