// What File and Directory share on POSIX: opening a file relative to a
// folder descriptor with the layer's rules, and the lock that stands for
// sharing. Internal to the POSIX half.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/Descriptor.h"
#include "platform/File.h"
#include "platform/FileState.h"

namespace tw::posix {

inline constexpr const char *kNotRegularText = "Not a regular file";
inline constexpr const char *kLockedText = "The file is in use by another process";

FileId IdOf(const struct stat &st);
FileState StateOf(const struct stat &st);

// Takes an advisory lock of the open file description, never waiting, on
// `length` bytes from `start` (0: to the end, however far the file grows);
// F_UNLCK lets it go.
Status Lock(int fd, short type, off_t start = 0, off_t length = 0);

// Whether another descriptor holds a lock that conflicts with one of
// `type` on those bytes; nothing (errno set) when the look fails. Takes
// none.
std::optional<bool> OtherHoldsLock(int fd, short type, off_t start = 0, off_t length = 0);

// Code 32 when another descriptor holds a lock that conflicts with one of
// `type` on the whole file, as Lock would fail; takes none.
Status TestLock(int fd, short type);

// Syncs fd with the given call (fsync or fdatasync), retrying EINTR. A file
// system that cannot sync a descriptor says EINVAL; there is nothing more
// the tool could do there to bring the data to the disk.
Status SyncDescriptor(int (*sync)(int), int fd);

// Opens `path` relative to dirfd for reading, with File.h's rules, into the
// descriptor and stat given.
Status OpenForReadingAt(int dirfd, const std::string &path, Descriptor &fd, struct stat &st,
                        ReadLock lock = ReadLock::Held);

}  // namespace tw::posix
