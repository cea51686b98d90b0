// Fuzz check of the streaming line split (LineSplitter), against a model
// written apart from it.
//
// The model takes the input up to its first NUL and writes every line end
// in it as one LF: CR LF first, then a lone CR or a lone LF, scanning left
// to right, so that LF CR stays two line ends. Its lines are the pieces
// between those LFs, without an empty piece after a final LF.
//
// The check feeds the input to the splitter in blocks, as a file's reads
// would bring it: whole, a byte at a time, and cut at random places (empty
// blocks included; the cuts follow from the input, so a finding can be
// replayed). Each time the pieces the sink receives, written as the output
// writes them, must give exactly the model's lines, each followed by CR LF;
// no piece may hold a CR, LF or NUL; and the splitter must report the end
// of the data exactly when the input holds a NUL, taking nothing after it.
//
//   ModelLines("A\n\rB")               => {"A", "", "B"}
//   ModelLines("A\0B\nC")              => {"A"}
//   ModelOutput("A\rB")                => "A\r\nB\r\n"
//   CheckBlocks({"A\r", "", "\nB"})    => ""  (no finding)
//   CheckLineSplit("A\r\nB")           => ""
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Finding.h"

namespace tw::fuzz {

// The input up to its first NUL, each line end written as one LF.
std::string NormalisedPrefix(std::string_view input);

std::vector<std::string> ModelLines(std::string_view input);

// The model's lines, each followed by CR LF: the bytes of a record's lines.
std::string ModelOutput(std::string_view input);

// The input cut into blocks of a size (the last one shorter).
//   InBlocksOf("ACGTG", 2)  => {"AC", "GT", "G"}
std::vector<std::string_view> InBlocksOf(std::string_view input, std::size_t size);

// The splitter fed exactly these blocks, against the model of their bytes.
Finding CheckBlocks(const std::vector<std::string_view> &blocks);

Finding CheckLineSplit(std::string_view input);

}  // namespace tw::fuzz
