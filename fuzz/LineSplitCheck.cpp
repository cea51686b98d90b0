/*
 * Fuzz check of LineSplitter against a model written apart from it. NormalisedPrefix, ModelLines
 * and ModelOutput build the expected output. CheckBlocks feeds the splitter a list of blocks and
 * compares what a RecordingSink collects with that model. It also requires that no piece holds CR,
 * LF or NUL, that the splitter stops in exactly the block with the first NUL, and that it takes
 * nothing after it. CheckLineSplit runs CheckBlocks on the input whole, byte by byte, and in four
 * cuttings drawn from the input's own bytes, and returns the first Finding that is not empty.
 */
#include "fuzz/LineSplitCheck.h"

#include <cstdint>

#include "fasta/LineSplitter.h"

namespace tw::fuzz {
namespace {

// The length is given as 3 because the literal's NUL would otherwise end the view after two bytes.
constexpr std::string_view kLineEndBytes("\r\n\0", 3);

// Writes what the splitter hands on as the output would, and notes the
// first piece that breaks the rule.
struct RecordingSink {
  // The bytes as the output would hold them: every piece appended, with CR LF after each Line and
  // after each whole line of a Raw.
  std::string output;
  // Only the first break is kept: every later assignment checks that bad is still empty.
  std::string bad;

  void Take(std::string_view piece) {
    if (bad.empty() && piece.find_first_of(kLineEndBytes) != std::string_view::npos) {
      bad = std::string(piece);
    }
    output.append(piece);
  }
  void Bytes(std::string_view piece) { Take(piece); }
  // A Line call carries the last piece of a line, so its CR LF is written here and not by the
  // splitter.
  void Line(std::string_view rest) {
    Take(rest);
    output.append("\r\n");
  }
  // Whole lines, each ending in CR LF, and nothing else.
  void Raw(std::string_view lines) {
    // An empty Raw counts as a break of the rule even though it writes nothing.
    if (lines.empty() && bad.empty()) bad = "an empty Raw";
    for (std::size_t at = 0; at < lines.size();) {
      const std::size_t end = lines.find("\r\n", at);
      if (end == std::string_view::npos) {
        // Bytes after the last CR LF are recorded as the break, and the rest of this Raw is
        // dropped.
        if (bad.empty()) bad = "Raw without its CR LF: " + std::string(lines.substr(at));
        break;
      }
      Take(lines.substr(at, end - at));
      output.append("\r\n");
      at = end + 2;
    }
  }
};

// Formats blocks for a finding: {"AC", "G"} becomes {, then each block escaped and joined by ", ",
// then }.
std::string Shown(const std::vector<std::string_view> &blocks) {
  std::string shown = "{";
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i > 0) shown += ", ";
    shown += Escaped(blocks[i]);
  }
  return shown + "}";
}

// Block sizes drawn from a splitmix64 generator seeded with the input's
// FNV-1a hash.
class Cuts {
 public:
  // Starts from the round number and mixes in each byte with an FNV-1a step, so the same input and
  // round always give the same cuts and a finding can be replayed.
  explicit Cuts(std::string_view input, std::uint64_t round) : state_(round) {
    for (const char c : input) state_ = (state_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  }
  // One splitmix64 step, reduced into 0..most inclusive: Next(130) gives 0 to 130, and a 0 makes
  // an empty block.
  std::size_t Next(std::size_t most) {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::size_t>((z ^ (z >> 31)) % (most + 1));
  }

 private:
  std::uint64_t state_;
};

}  // namespace

std::vector<std::string_view> InBlocksOf(std::string_view input, std::size_t size) {
  std::vector<std::string_view> blocks;
  // substr clips at the end, so the last block is shorter: "ACGTG" in 2s gives "AC", "GT", "G".
  for (std::size_t at = 0; at < input.size(); at += size) blocks.push_back(input.substr(at, size));
  return blocks;
}

std::string NormalisedPrefix(std::string_view input) {
  // With no NUL, find returns npos and substr keeps the whole input.
  const std::string_view data = input.substr(0, input.find('\0'));
  std::string normalised;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\r') {
      // Every CR becomes one LF, and an LF right after it is skipped: "A\r\r\nB" gives "A\n\nB",
      // and "A\n\rB" keeps both ends as "A\n\nB".
      normalised.push_back('\n');
      if (i + 1 < data.size() && data[i + 1] == '\n') ++i;  // CR LF is one end
    } else {
      normalised.push_back(data[i]);
    }
  }
  return normalised;
}

std::vector<std::string> ModelLines(std::string_view input) {
  const std::string normalised = NormalisedPrefix(input);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The loop stops once start reaches the end, so a final LF adds no empty line: "\n\n" gives {"",
  // ""}.
  while (start < normalised.size()) {
    std::size_t end = normalised.find('\n', start);
    if (end == std::string::npos) end = normalised.size();
    lines.push_back(normalised.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string ModelOutput(std::string_view input) {
  std::string output;
  for (const std::string &line : ModelLines(input)) output.append(line).append("\r\n");
  return output;
}

Finding CheckBlocks(const std::vector<std::string_view> &blocks) {
  std::string input;
  std::size_t nulBlock = blocks.size();  // the first block holding a NUL
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    input.append(blocks[i]);
    if (nulBlock == blocks.size() && blocks[i].find('\0') != std::string_view::npos) nulBlock = i;
  }

  LineSplitter splitter;
  RecordingSink sink;
  // Stays at blocks.size() when every Feed returned true, which the NUL check below matches
  // against "no NUL".
  std::size_t stoppedAt = blocks.size();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Feed returns false at the end of the data, and no later block is fed, as a run stops reading
    // there.
    if (!splitter.Feed(blocks[i], sink)) {
      stoppedAt = i;
      break;
    }
  }
  // Finish is called even after a stop, so a last line without a line end still reaches the sink.
  splitter.Finish(sink);
  const std::string shown = "blocks " + Shown(blocks);

  if (!sink.bad.empty()) return shown + " gave a piece holding CR, LF or NUL: " + Escaped(sink.bad);
  const std::string want = ModelOutput(input);
  if (sink.output != want) return shown + " gave " + Escaped(sink.output) + ", the model " + Escaped(want);
  // The stop must come in the very block that holds the first NUL: for blocks {"A", "B\0C", "D"},
  // nulBlock is 1, so Feed must refuse block 1 and ended() must be true.
  if (stoppedAt != nulBlock || splitter.ended() != (nulBlock < blocks.size())) {
    return shown + ": the data ended at block " + std::to_string(stoppedAt) +
           ", its first NUL is in block " + std::to_string(nulBlock);
  }
  // After the end of the data nothing more is taken.
  if (splitter.ended() && (splitter.Feed("A\n", sink) || sink.output != want)) {
    return shown + ": a block after the NUL was taken";
  }
  return {};
}

Finding CheckLineSplit(std::string_view input) {
  // Each stage returns its first finding at once, so a finding from whole input is reported before
  // any finding from cut input.
  if (Finding f = CheckBlocks({input}); !f.empty()) return f;
  if (Finding f = CheckBlocks(InBlocksOf(input, 1)); !f.empty()) return f;
  for (std::uint64_t round = 0; round < 4; ++round) {
    // Sizes up to just past two 64-byte scans; an empty block now and then.
    Cuts cuts(input, round);
    std::vector<std::string_view> blocks;
    std::size_t at = 0;
    while (at < input.size()) {
      const std::size_t size = cuts.Next(130);
      blocks.push_back(input.substr(at, size));
      // The position moves by the block's real size, since substr clips the last one and an empty
      // block does not move it.
      at += blocks.back().size();
    }
    if (Finding f = CheckBlocks(blocks); !f.empty()) return f;
  }
  return {};
}

}  // namespace tw::fuzz
