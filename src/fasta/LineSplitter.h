// Splitting a stream of bytes into lines as its blocks arrive.
//
// The split rule: CR LF, a lone LF and a lone CR each end a line; LF CR is
// two line ends; a last line without a line end is a line like the others;
// a line end at the very end adds no empty line; a NUL byte ends the data.
// Blocks may end anywhere, and may be empty: a CR at the end of one block
// and an LF at the start of the next are one line end.
//
// Lines go to a sink as they are found, without a copy; a line that runs
// over the end of a block reaches it in pieces:
//   sink.Bytes(piece)  bytes of a line that goes on in a later block
//   sink.Line(rest)    the line's last bytes (maybe none), then its end
//   sink.Raw(lines)    whole lines of this block that each end in CR LF,
//                      their line ends included: the bytes the output has
//                      for them. Only for a sink that has Raw; others get
//                      each of those lines through Line.
//
//   Feed("AC"), Feed("GT\r"), Feed("\nGG"), Finish()
//       => Bytes("AC"), Line("GT"), Bytes("GG"), Line("")
//   Feed("A\n\rB"), Finish()    => Line("A"), Line(""), Bytes("B"), Line("")
//   Feed("A\r\nB\r\nC\nD")      => Raw("A\r\nB\r\n"), Line("C"), Bytes("D")
//   Feed("A\0B\nC")             => Line("A"), and false: the data has ended
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

namespace line_ends {

inline bool EndsLine(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// EndsLine for a byte known to be at most 0x0D: one bit of 0x2401 (bits 0,
// 10 and 13) a byte.
inline bool CandidateEndsLine(char c) { return ((0x2401u >> static_cast<unsigned char>(c)) & 1u) != 0; }

// Bit i set when p[i] may end a line, for the 64 bytes at p: every CR, LF
// and NUL, and the other bytes from 0x01 to 0x0C (tabs among them), which
// the caller tells apart with CandidateEndsLine. One comparison a byte,
// not three.
inline std::uint64_t Candidates64(const char *p) {
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(0x0D);
  std::uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
    const __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, limit), v);  // v <= 0x0D, unsigned
    mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * k);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(EndsLine(p[i])) << i;
  return mask;
#endif
}

}  // namespace line_ends

class LineSplitter {
 public:
  // Splits one block. False once a NUL has ended the data: nothing after
  // it, in this block or a later one, is looked at.
  template <class Sink>
  bool Feed(std::string_view block, Sink &sink);

  // At the end of the data: ends the line the last block left open.
  template <class Sink>
  void Finish(Sink &sink);

  bool ended() const { return ended_; }  // a NUL ended the data

 private:
  bool open_ = false;     // bytes of a line went to the sink, its end has not
  bool afterCr_ = false;  // the last block ended in a CR: an LF may follow
  bool ended_ = false;
};

template <class Sink>
bool LineSplitter::Feed(std::string_view block, Sink &sink) {
  if (ended_) return false;
  const char *text = block.data();
  const std::size_t size = block.size();
  std::size_t pos = 0;  // start of the current line in this block
  if (afterCr_ && size > 0) {
    afterCr_ = false;
    if (text[0] == '\n') pos = 1;
  }
  // Whole lines ending in CR LF since runStart go to the sink as they are,
  // in one piece, when something else comes.
  constexpr bool kRaw = requires(Sink &s, std::string_view v) { s.Raw(v); };
  constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);
  std::size_t runStart = kNoRun;
  const auto endRun = [&] {
    if constexpr (kRaw) {
      if (runStart != kNoRun) sink.Raw(std::string_view(text + runStart, pos - runStart));
      runStart = kNoRun;
    }
  };

  // Handles the CR, LF or NUL at i; false when the data ends there.
  const auto lineEnd = [&](std::size_t i) {
    if (i < pos) return true;  // the LF of a CR LF, already stepped over
    const char end = text[i];
    if (end == '\n') {  // first: every line end of an LF file
      endRun();
      sink.Line(std::string_view(text + pos, i - pos));
      open_ = false;
      pos = i + 1;
      return true;
    }
    if (end == '\r') {
      const bool lf = i + 1 < size && text[i + 1] == '\n';
      if constexpr (kRaw) {
        if (lf && !open_) {
          if (runStart == kNoRun) runStart = pos;
          pos = i + 2;
          return true;
        }
      }
      endRun();
      sink.Line(std::string_view(text + pos, i - pos));
      open_ = false;
      pos = i + (lf ? 2 : 1);
      afterCr_ = !lf && pos == size;  // an LF in the next block ends nothing more
      return true;
    }
    endRun();  // a NUL
    if (open_ || i > pos) sink.Line(std::string_view(text + pos, i - pos));
    open_ = false;
    ended_ = true;
    return false;
  };

  // Line ends are found 64 bytes at a time and taken bit by bit.
  std::size_t at = 0;
  for (; at + 64 <= size; at += 64) {
    for (std::uint64_t mask = line_ends::Candidates64(text + at); mask != 0; mask &= mask - 1) {
      const std::size_t i = at + static_cast<std::size_t>(__builtin_ctzll(mask));
      if (line_ends::CandidateEndsLine(text[i]) && !lineEnd(i)) return false;
    }
  }
  for (std::size_t i = at; i < size; ++i) {
    if (line_ends::EndsLine(text[i]) && !lineEnd(i)) return false;
  }
  endRun();
  if (pos < size) {
    sink.Bytes(std::string_view(text + pos, size - pos));
    open_ = true;
  }
  return true;
}

template <class Sink>
void LineSplitter::Finish(Sink &sink) {
  if (open_) sink.Line(std::string_view(""));  // never a null pointer, even for no bytes
  open_ = false;
}

}  // namespace tw
