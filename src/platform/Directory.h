// An open folder, and everything the tool does inside one.
//
// A run opens its folder once and then works relative to that descriptor:
// it lists, reads, creates, renames and deletes by name within it, so a
// path that comes to mean another folder meanwhile cannot mix two folders.
// Subfolders are opened never through a link (O_NOFOLLOW | O_DIRECTORY on
// POSIX; on Windows no reparse point: symbolic link, junction or mounted
// volume), so a link, or a folder swapped for one while a walk runs, is
// never entered. Entries are read whole, in the order of EntryNameLess
// (DirectorySearch.h), before the first is yielded: a walk holds no open
// listing per level.
//
// On Windows the folder is held open without delete sharing, so it cannot
// be renamed or removed while the run holds it; files are opened, listed,
// deleted and have their attributes changed relative to its handle, never
// through a path made from it: a name of the folder is always a file of the
// folder (nul.seq is a file, not the device), and long paths work.
//
// A file is deleted only through a hold (HeldFile): the entry is taken out
// of others' reach first and opened, the caller checks what it opened, and
// then exactly that file is deleted or given back.
//
//   Directory dir;  Directory::Open("/plate", dir)          => ok
//   dir.List(entries)                                        => ok, {{"A01.seq", false}, {"sub", true}}
//   dir.OpenSubfolder("link-to-folder", sub)                 => Status{...ELOOP/ENOTDIR}
//   dir.OpenForReading("A01.seq", file)                      => ok, read-locked
//   dir.DeleteFile("A01.seq")                                => ok
//   dir.HoldForDeletion("A01.seq", HoldFor::Reading, held)   => ok, held.Contents() readable
//   dir.DeleteHeld(held)                                     => ok, A01.seq gone
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Descriptor.h"
#include "platform/File.h"
#include "platform/FileId.h"
#include "platform/FileState.h"
#include "platform/Status.h"

namespace tw {

struct DirEntry {
  std::string name;
  bool isFolder = false;
  // Windows: a junction or a mounted volume (a folder that is a reparse
  // point of any kind but a symbolic link): a folder of another mount,
  // which a walk names and never enters. POSIX tells a mount only once the
  // folder is open (Directory::SameMount).
  bool otherMount = false;

  bool operator==(const DirEntry &) const = default;
};

enum class EntryKind { Missing, File, Folder, Link, CharDevice, Other };

// What an entry is, as seen without following a link (unless asked to).
struct EntryInfo {
  EntryKind kind = EntryKind::Missing;
  // The low twelve bits of the mode; on Windows 0444 for the read-only
  // attribute, 0666 otherwise.
  unsigned permissions = 0;
  FileState state;

  bool ReadOnly() const { return (permissions & 0200) == 0; }  // owner write clear
  bool operator==(const EntryInfo &) const = default;
};

// The private names files are held under for their deletion (POSIX): the
// prefix, then random letters. One found in a folder was left by a clean-up
// cut short (a power cut) between the move and the removal.
inline constexpr std::string_view kHeldFilePrefix = ".tidewell-deleting-";

enum class HoldFor {
  Reading,  // the file's bytes are read through the hold (a link: its file's)
  Removal,  // only the entry is removed (a link goes as a link)
};

// A file of a folder held for its deletion, from the moment it is held to
// its deletion or its release.
//
// POSIX: the entry was renamed, never over another, to a private name of
// the same folder (".tidewell-deleting-" and random letters) and opened
// there (never through a link but for HoldFor::Reading, whose link leads to
// what was read): a file saved anew by rename under its name meanwhile
// takes the name and is not touched. Where the file system cannot rename
// without replacing, the entry is opened under its own name (Moved() false),
// and a file saved by rename between the check and the deletion could be
// deleted unchecked (docs/reliability.md).
// Windows: the entry is opened relative to the folder's handle for deletion,
// never through a reparse point, sharing reading only: nobody can write,
// rename or delete it while it is held.
class HeldFile {
 public:
  // Opened for reading with HoldFor::Reading; its StateAtOpening is the
  // file's state through the hold.
  File &Contents() { return file_; }
  const FileState &State() const { return file_.StateAtOpening(); }
  // The state the entry's name gave just before the hold (by name, a link
  // followed for HoldFor::Reading); its change time is not yet the move's.
  const FileState &StateBefore() const { return before_; }
  EntryKind Kind() const { return kind_; }
  bool IsHeld() const { return file_.IsOpen(); }
  bool Moved() const { return !aside_.empty(); }

 private:
  friend class Directory;
  File file_;
  FileState before_;
  EntryKind kind_ = EntryKind::Missing;
  std::string name_;   // its name in the folder
  std::string aside_;  // POSIX: the private name it was moved to, if any
  std::uint64_t links_ = 0;  // POSIX: its names (hard links) as it was held
};

class Directory {
 public:
  Directory() = default;

  // Opens a folder by path; a link given as the folder itself is followed.
  static Status Open(const std::string &path, Directory &dir);

  // Opens a subfolder of this one, never through a link.
  Status OpenSubfolder(const std::string &name, Directory &sub) const;

  // A second descriptor of this same folder, never looked up by path.
  Status Duplicate(Directory &copy) const;

  bool IsOpen() const { return fd_.IsOpen(); }
  void Close() { fd_.Reset(); }

  // The identity of the folder, to recognise it when it is opened again.
  FileId Id() const { return id_; }

  // True when `other` is on the same mount as this folder: the same file
  // system, and not a mount of some other folder (a bind mount) either. A
  // folder whose mount the system does not tell (neither statx nor
  // name_to_handle_at gives its id) is on no known mount: never the same.
  bool SameMount(const Directory &other) const {
    return id_.device == other.id_.device && mountId_ != kUnknownMount && mountId_ == other.mountId_;
  }

  // The identity of the folder `levels` folders above this one, where this
  // folder stands now: ".." taken `levels` times from its descriptor. False
  // where the system cannot tell (Windows names no parent of a handle) or
  // the look fails.
  //   sub opened from /plate:            sub.IdAbove(1, id)  => true, id of /plate
  //   after sub was moved to /elsewhere: sub.IdAbove(1, id)  => true, id of /elsewhere
  bool IdAbove(std::size_t levels, FileId &id) const;

  // Every entry but "." and "..", sorted. A listing that fails gives its
  // status and the entries read before the failure.
  Status List(std::vector<DirEntry> &entries) const;
  // The entries whose names begin with `prefix`, in no particular order.
  Status ListStartingWith(std::string_view prefix, std::vector<DirEntry> &entries) const;

  // What the entry is; Missing when there is none. With followLink, a link
  // is described by what it points at (Missing when it dangles).
  Status Inspect(const std::string &name, EntryInfo &info, bool followLink = false) const;

  // Opens a sequence file for reading (see File.h). A link is followed.
  Status OpenForReading(const std::string &name, File &file, ReadLock lock = ReadLock::Held) const;

  // Opens, following a link, a character device (/dev/null, a terminal; on
  // Windows a device name such as NUL or CON) to write to it directly.
  Status OpenDevice(const std::string &name, File &file) const;

  // True when output to `name` goes to a device, written through: on
  // POSIX the null device (1:3), also through a link; on Windows a device
  // name (NUL, CON, ...). A link to any other device is no such name.
  bool WritesThrough(const std::string &name) const;

  // Code 32 when another descriptor holds a lock on the regular file of that
  // name (on Windows: holds it open for writing); ok when it holds none or
  // cannot be looked at.
  Status CheckNotLocked(const std::string &name) const;

  // Gives the entry the owner's write bit if it lacks it (on Windows clears
  // its read-only attribute). A link is left as it is; a failure is ignored.
  void ClearReadOnly(const std::string &name) const;

  // Brings the folder's entries (a rename, a new file) to the disk. On
  // Windows the rename itself is written through, and this does nothing.
  Status Sync() const;

  // Removes a file entry (a link is removed as a link). On Windows a file
  // whose read-only attribute alone refuses it loses the attribute and is
  // removed; when it still cannot be, it gets the attribute back. An entry
  // that opens as a file elsewhere (a link the system resolves by itself,
  // which cannot be removed as a link) is refused with code 1921.
  Status DeleteFile(const std::string &name) const;

  // Holds the entry `name` for its deletion (HeldFile above). A folder is
  // refused (EISDIR; code 5). On failure nothing is held and the entry is
  // where it was.
  Status HoldForDeletion(const std::string &name, HoldFor purpose, HeldFile &held) const;

  // Deletes the held file (on Windows a read-only file loses the attribute
  // first, and gets it back when the deletion is still refused). When the
  // deletion fails the file is still held. `left` is the state in which the
  // deletion left the file's other names (hard links), read through the
  // hold: on POSIX the removal moves the file's change time; its id is 0
  // when no other name is left, and on Windows, where a removal changes
  // nothing that a state holds.
  //   a.seq and b.seq one file: DeleteHeld(a) => left == b's state from now on
  Status DeleteHeld(HeldFile &held, FileState &left) const;

  // Lets the held file go, under its name again. When another entry took
  // the name meanwhile, the file keeps a visible name that says it was kept
  // (the name, ".kept-" and random letters; or the private name where even
  // that cannot be made), given back in keptAs; otherwise keptAs is empty.
  Status ReleaseHeld(HeldFile &held, std::string &keptAs) const;

 private:
  // A mount id no mount has: the system did not tell this folder's.
  static constexpr std::uint64_t kUnknownMount = ~std::uint64_t{0};

  friend class ResultLock;
  friend class TerminationCleanup;
  friend class WorkFile;
  Status Adopt(NativeHandle fd);

  Descriptor fd_;
  FileId id_;
  std::uint64_t mountId_ = kUnknownMount;
};

}  // namespace tw
