#include "cleanup/Fingerprint.h"

#include <new>

#if defined(TIDEWELL_XXHASH_INLINE)
// The Windows build takes the library from its header alone.
#define XXH_INLINE_ALL
#endif
#include <xxhash.h>

namespace tw {
namespace {

Fingerprint From(XXH128_hash_t hash) { return Fingerprint{hash.low64, hash.high64}; }

}  // namespace

// Allocated by the library itself: its layout is the library's business.
struct FingerprintHasher::State {
  XXH3_state_t *xxh = XXH3_createState();
  ~State() { XXH3_freeState(xxh); }
};

Fingerprint Fingerprint::Of(std::string_view bytes) {
  return From(XXH3_128bits(bytes.data(), bytes.size()));
}

FingerprintHasher::FingerprintHasher() : state_(new State) {
  if (state_->xxh == nullptr) throw std::bad_alloc();
  Reset();
}

void FingerprintHasher::Reset() { XXH3_128bits_reset(state_->xxh); }

FingerprintHasher::~FingerprintHasher() = default;

void FingerprintHasher::Add(std::string_view bytes) {
  XXH3_128bits_update(state_->xxh, bytes.data(), bytes.size());
}

Fingerprint FingerprintHasher::Result() const { return From(XXH3_128bits_digest(state_->xxh)); }

}  // namespace tw
