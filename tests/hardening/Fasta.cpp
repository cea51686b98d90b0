/*
 * Builds test inputs and the FASTA bytes expected from a run: Bases makes sequence text,
 * ExpectedFasta writes a header plus one CR LF line per LF-ended line of each record, and Fill
 * writes the records into a plate.
 */
#include "hardening/Fasta.h"

namespace tw::test {

std::string Bases(std::size_t bytes, char seed) {
  static constexpr char kBases[] = "ACGT";
  std::string text;
  text.reserve(bytes);
  std::size_t i = static_cast<unsigned char>(seed);
  while (text.size() < bytes) {
    // Byte 60 of every 61 is LF; the seed's byte value picks the first base, e.g. 'C' (67) gives
    // 67 % 4 = 3, 'T'.
    text.push_back(text.size() % 61 == 60 ? '\n' : kBases[i++ % 4]);
  }
  return text;
}

std::string ExpectedFasta(const Records &records) {
  std::string fasta;
  for (const auto &[name, bytes] : records) {
    fasta += ">" + name + "\r\n";
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      fasta.append(bytes, start, end - start).append("\r\n");
      // A trailing LF adds no empty line, since start then equals the size.
      start = end + 1;
    }
  }
  return fasta;
}

void Fill(const Plate &plate, const Records &records) {
  for (const auto &[name, bytes] : records) plate.Write(name, bytes);
}

}  // namespace tw::test
