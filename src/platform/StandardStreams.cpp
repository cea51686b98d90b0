#include "platform/StandardStreams.h"

namespace tw {
namespace {

// Standard output and error, where they are regular files, as they were
// when the program started.
std::optional<FileState> ownOutputs[2];

}  // namespace

void NoteOwnOutput(int stream, const FileState &state) {
  if (stream == 1 || stream == 2) ownOutputs[stream - 1] = state;
}

std::optional<std::uint64_t> OwnOutputStart(const FileId &id) {
  for (const std::optional<FileState> &output : ownOutputs) {
    if (output && output->id == id) return output->size;
  }
  return std::nullopt;
}

}  // namespace tw
