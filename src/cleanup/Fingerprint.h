// A fingerprint of a file's bytes: what the deletion compares to prove that
// a file still holds exactly what went into the result.
//
// It is xxHash's XXH3 with 128 bits. Chosen because it is far faster than
// any disk (tens of GB/s), so fingerprinting every file as it is read costs
// next to nothing, and because 128 bits leave no practical chance that a
// rewritten file hashes like the bytes it had; it comes from a maintained
// library that Debian ships (libxxhash). It is no cryptographic hash: it
// tells changed contents from the same, it does not stand against someone
// who forges a file to match (who could as well delete it).
//
//   FingerprintHasher h;  h.Add("ACGT");  h.Add("\nGG");
//   h.Result() == Fingerprint::Of("ACGT\nGG")      => true
//   Fingerprint::Of("ACGT\nGG") == Fingerprint::Of("ACGT\nGC")  => false
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tw {

struct Fingerprint {
  std::uint64_t low = 0;
  std::uint64_t high = 0;

  // Equal, and in an order of their own (for sorting and searching many).
  auto operator<=>(const Fingerprint &) const = default;

  static Fingerprint Of(std::string_view bytes);
};

// Takes bytes in pieces of any size; the result is the fingerprint of all of
// them in order.
class FingerprintHasher {
 public:
  FingerprintHasher();
  ~FingerprintHasher();
  FingerprintHasher(const FingerprintHasher &) = delete;
  FingerprintHasher &operator=(const FingerprintHasher &) = delete;

  void Add(std::string_view bytes);
  Fingerprint Result() const;

  // Starts again, as if new.
  void Reset();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tw
