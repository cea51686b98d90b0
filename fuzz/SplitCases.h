// The split rule's own examples: bytes of a sequence file and the lines
// they hold. One table for both sides: the unit tests hold the code to it,
// the fuzz replay holds the model to it, so that neither can agree with a
// wrong other.
//
//   {"A\n\rB", {"A", "", "B"}}   LF CR is two line ends
#pragma once

#include <string>
#include <vector>

namespace tw::fuzz {

struct SplitCase {
  std::string bytes;
  std::vector<std::string> lines;
};

inline std::vector<SplitCase> SplitCases() {
  using namespace std::string_literals;
  const std::string longLine(100, 'A');  // beyond one 64-byte scan
  return {
      {"", {}},
      {"ACGT", {"ACGT"}},
      {"ACGT\r\n", {"ACGT"}},
      {"ACGT\nGG", {"ACGT", "GG"}},
      {"A\rB", {"A", "B"}},
      {"A\r\n\r\n", {"A", ""}},
      {"A\n\rB", {"A", "", "B"}},
      {"A\r\r\nB", {"A", "", "B"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"A\0B\nC"s, {"A"}},
      {"\0ACGT\n"s, {}},
      {longLine + "\n" + longLine + "\0tail"s, {longLine, longLine}},
      {"\xEF\xBB\xBF>x \t\n\x80\xFF", {"\xEF\xBB\xBF>x \t", "\x80\xFF"}},
      // Control bytes other than CR, LF and NUL inside a 64-byte scan,
      // and CR LF lines among LF lines.
      {"\t\x01\x0B\x0C\x0E" + longLine + "\x0C\t\r\nA\r\nB\nC\r\n",
       {"\t\x01\x0B\x0C\x0E" + longLine + "\x0C\t", "A", "B", "C"}},
  };
}

}  // namespace tw::fuzz
