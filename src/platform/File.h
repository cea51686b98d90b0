// Files: opening an input, writing the output, reading, closing.
//
// The access, sharing and creation rules, the same on both systems:
//   - Opening for reading refuses a folder and everything but a regular
//     file, and a file another program holds write-locked (on Windows: holds
//     open for writing). It holds an advisory read lock while the file is
//     open (on Windows: shares it for reading only), or, opened to be read
//     in one read, only tests for one, and takes it (HoldReadLock) if more
//     reads follow after all.
//   - The output is created inside its folder (WorkFile.h): a regular file
//     holding an advisory write lock while it is open (on Windows: shared
//     for reading only, and, once it is the result, held so until the
//     clean-up has ended), or a character device, which is written through.
//   - Nothing ever blocks: nodes are opened with O_NONBLOCK, then tested.
//   - A lock held by another descriptor is the sharing violation, code 32;
//     on Windows the system's own sharing violation is.
//
// Files are opened in an open folder (Directory.h):
//   plate.OpenForReading("a.seq", f)  => ok, f.Size() == 7
//   root.OpenForReading("tmp", f)     => Status{5, EISDIR}
//   dev.OpenForReading("zero", f)     => Status{5, "Not a regular file"}
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Descriptor.h"
#include "platform/FileId.h"
#include "platform/FileState.h"
#include "platform/NativeHandle.h"
#include "platform/Status.h"

namespace tw {

enum class FileKind { Disk, Char };

// Whether a file opened for reading holds its read lock from the start, or
// its opening only tests that no other program holds a write lock.
enum class ReadLock { Held, Tested };

class Directory;

class File {
 public:
  File() = default;

  bool IsOpen() const { return fd_.IsOpen(); }
  FileKind Kind() const { return kind_; }
  std::uint64_t Size() const { return opened_.size; }  // at opening
  FileId Id() const { return opened_.id; }
  // The file's identity, size and modification time when it was opened.
  const FileState &StateAtOpening() const { return opened_; }

  // The file's identity, size and times now.
  Status CurrentState(FileState &state) const;

  // Writes all of data, retrying EINTR and continuing short writes.
  Status Write(const char *data, std::size_t size);

  // Reads up to `size` bytes from the current position into `buffer`,
  // retrying EINTR; got == 0 at the end of the file. A file is read to the
  // end it has when that end is reached, whatever its size at opening.
  //   "ACGTGG", Read(buffer, 4, got)  => got == 4, then 2, then 0
  Status Read(char *buffer, std::size_t size, std::size_t &got);

  // Takes the read lock of a file opened with ReadLock::Tested, held until
  // it is closed; code 32 when another program holds a write lock by now.
  // Nothing for a file that holds it already, nor on Windows, where the
  // sharing holds from the opening.
  Status HoldReadLock();

  // Starts writing `count` bytes from `offset` to the disk, without waiting
  // for them: a later Sync has less left to wait for. Only a hint; where
  // the system cannot, nothing happens.
  void StartWriteBack(std::uint64_t offset, std::uint64_t count);

  // Brings the file's data to the disk (fdatasync; FlushFileBuffers).
  Status Sync();

  // Sets the permission bits (the low twelve bits of a mode); on Windows
  // the read-only attribute, set when the owner's write bit is clear.
  Status SetPermissions(unsigned permissions);

  // Empties a disk file through its descriptor.
  Status Truncate();

  // Releases the descriptor; the file is closed even when this fails.
  Status Close();

 private:
  friend class Directory;
  friend class WorkFile;
  // Where a half takes a disk file it has opened into a File (Windows).
  friend Status AdoptDiskFile(NativeHandle handle, File &file);

  // Holds `handle`, opened as `kind`, whose state at opening was `opened`.
  void Adopt(NativeHandle handle, FileKind kind, const FileState &opened) {
    fd_.Reset(handle);
    kind_ = kind;
    opened_ = opened;
    readLockTested_ = false;
  }

  Descriptor fd_;
  FileKind kind_ = FileKind::Disk;
  FileState opened_;
  bool readLockTested_ = false;  // opened for reading with ReadLock::Tested, no lock held yet
};

}  // namespace tw
