/*
 * Opens folders as O_DIRECTORY descriptors and records, through Adopt, each folder's identity and
 * mount; every entry is then reached relative to that descriptor with the *at calls of sys::Sys(),
 * so a test's table of calls sees all of them. Inspect, the listing, the openings and the lock
 * check read entries, following a link only where asked to. A file is deleted in steps:
 * HoldForDeletion moves it aside under a unique name where the file system can and opens it there,
 * then DeleteHeld unlinks whichever name it has, or ReleaseHeld gives it its name back or a
 * ".kept-" name; either one leaves the HeldFile empty.
 */
#include "platform/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/UniqueName.h"
#include "platform/posix/Errno.h"
#include "platform/posix/SysCalls.h"
#include "platform/posix/FileOpen.h"

namespace tw {
namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

// What a held file that could not have its name back is called instead.
constexpr std::string_view kKeptInfix = ".kept-";

// True only for "." and ".."; a name such as "..x" fails, because name[2] must then be '\0', and
// the short-circuit never reads past a name's end.
bool IsDot(const char *name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Block devices, FIFOs and sockets all fall to Other.
EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  if (S_ISCHR(mode)) return EntryKind::CharDevice;
  return EntryKind::Other;
}

// The mount a folder is on: statx's mount id, or, on kernels before 5.8,
// the one name_to_handle_at gives; kUnknown where neither does.
std::uint64_t MountIdOf(int fd, std::uint64_t unknown) {
  const sys::SysCalls &sys = sys::Sys();
  struct statx stx;
  // The folder's own descriptor is queried through an empty path; the mask is checked as well,
  // because a kernel that succeeds may still leave the mount id unfilled.
  if (sys.statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &stx) == 0 && (stx.stx_mask & STATX_MNT_ID) != 0) {
    return stx.stx_mnt_id;
  }
  // The buffer has room for the largest handle, and handle_bytes tells the call that capacity.
  alignas(struct file_handle) unsigned char buffer[sizeof(struct file_handle) + MAX_HANDLE_SZ];
  auto *handle = reinterpret_cast<struct file_handle *>(buffer);
  handle->handle_bytes = MAX_HANDLE_SZ;
  int mountId = 0;
  if (sys.nametohandle(fd, "", handle, &mountId, AT_EMPTY_PATH) == 0) {
    // Cast through unsigned so that the 32-bit id is zero-extended, not sign-extended, into 64
    // bits.
    return static_cast<std::uint64_t>(static_cast<unsigned>(mountId));
  }
  return unknown;
}

// Renames within one folder, never over an entry (EEXIST then).
int RenameNoReplace(int dirfd, const std::string &from, const std::string &to) {
  return sys::Sys().renameat2(dirfd, from.c_str(), dirfd, to.c_str(), RENAME_NOREPLACE);
}

}  // namespace

Status Directory::Adopt(int fd) {
  // Owned at once, so the descriptor is closed if fstat fails; fd_ changes only on success.
  Descriptor owned(fd);
  struct stat st;
  if (sys::Sys().fstat(fd, &st) != 0) return StatusFromErrno(errno);
  id_ = posix::IdOf(st);
  mountId_ = MountIdOf(fd, kUnknownMount);
  fd_ = std::move(owned);
  return Status::Ok();
}

Status Directory::Open(const std::string &path, Directory &dir) {
  // Closed first, so a failed open leaves dir closed rather than still on its old folder.
  dir.Close();
  const int fd = sys::Sys().open(path.c_str(), kDirFlags, 0);
  if (fd < 0) return StatusFromErrno(errno);
  return dir.Adopt(fd);
}

Status Directory::OpenSubfolder(const std::string &name, Directory &sub) const {
  sub.Close();
  // With O_NOFOLLOW a link at name makes the open fail instead of leading to some other folder.
  const int fd = sys::Sys().openat(fd_.Get(), name.c_str(), kDirFlags | O_NOFOLLOW, 0);
  if (fd < 0) return StatusFromErrno(errno);
  return sub.Adopt(fd);
}

Status Directory::Duplicate(Directory &copy) const {
  copy.Close();
  // Reopening "." gives a descriptor with its own read position, which a dup would share with fd_.
  const int fd = sys::Sys().openat(fd_.Get(), ".", kDirFlags, 0);
  if (fd < 0) return StatusFromErrno(errno);
  return copy.Adopt(fd);
}

// Climbs in hops of kStep: for levels 2500 it makes two hops (2500, then 1500), then reads the id
// through a path of 500 "..". Levels 0 gives the folder's own id.
bool Directory::IdAbove(std::size_t levels, FileId &id) const {
  // ".." a thousand times is well within the longest path the system takes.
  constexpr std::size_t kStep = 1000;
  const sys::SysCalls &sys = sys::Sys();
  // ups(3) gives "../../..", ups(1) gives "..".
  const auto ups = [](std::size_t n) {
    std::string path = n == 0 ? "." : "..";
    for (std::size_t i = 1; i < n; ++i) path += "/..";
    return path;
  };
  Descriptor hop;  // a folder on the way up
  int from = fd_.Get();
  for (; levels > kStep; levels -= kStep) {
    // The openat runs on `from` before Reset closes the previous hop, so `from` is still valid
    // when it is used.
    hop.Reset(sys.openat(from, ups(kStep).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (!hop.IsOpen()) return false;
    from = hop.Get();
  }
  struct stat st;
  if (sys.fstatat(from, ups(levels).c_str(), &st, 0) != 0) return false;
  id = posix::IdOf(st);
  return true;
}

Status Directory::ListStartingWith(std::string_view prefix, std::vector<DirEntry> &entries) const {
  entries.clear();
  if (!fd_.IsOpen()) return {kErrInvalidHandle, EBADF, nullptr};
  // Read from the start, whatever an earlier listing left behind.
  const Descriptor listing(sys::Sys().openat(fd_.Get(), ".", kDirFlags, 0));
  const int fd = listing.Get();
  if (fd < 0) return StatusFromErrno(errno);

  Status status;
  alignas(struct dirent64) char buffer[32 * 1024];
  for (;;) {
    const ssize_t got = sys::Sys().getdents(fd, buffer, sizeof buffer);
    // An interrupted read is retried. Any other error stops the listing with the entries found so
    // far kept, and 0 means the end.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) status = StatusFromErrno(errno);
    if (got <= 0) break;
    for (ssize_t offset = 0; offset < got;) {
      const auto *d = reinterpret_cast<const struct dirent64 *>(buffer + offset);
      // The offset moves on before the filters, so each continue goes on to the next record.
      offset += d->d_reclen;
      // An empty prefix keeps every entry except "." and "..".
      if (IsDot(d->d_name) || std::string_view(d->d_name).substr(0, prefix.size()) != prefix) {
        continue;
      }
      bool isFolder = d->d_type == DT_DIR;
      // Where the file system leaves d_type unset, the entry is looked at without following a
      // link; a failed look counts as not a folder.
      if (d->d_type == DT_UNKNOWN) {
        struct stat st;
        isFolder = sys::Sys().fstatat(fd_.Get(), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISDIR(st.st_mode);
      }
      entries.push_back(DirEntry{d->d_name, isFolder});
    }
  }
  return status;
}

Status Directory::Inspect(const std::string &name, EntryInfo &info, bool followLink) const {
  info = EntryInfo();
  struct stat st;
  if (sys::Sys().fstatat(fd_.Get(), name.c_str(), &st, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    // A missing entry is not an error: info stays as it was default-constructed.
    return errno == ENOENT ? Status::Ok() : StatusFromErrno(errno);
  }
  info.kind = KindOf(st.st_mode);
  // The permission bits, setuid, setgid and sticky included.
  info.permissions = static_cast<unsigned>(st.st_mode & 07777);
  info.state = posix::StateOf(st);
  return Status::Ok();
}

Status Directory::OpenForReading(const std::string &name, File &file, ReadLock lock) const {
  // Reset first, so a failure leaves file empty.
  file = File();
  Descriptor fd;
  struct stat st;
  const Status status = posix::OpenForReadingAt(fd_.Get(), name, fd, st, lock);
  if (!status.ok()) return status;
  file.Adopt(fd.Release(), FileKind::Disk, posix::StateOf(st));
  file.readLockTested_ = lock == ReadLock::Tested;
  return Status::Ok();
}

Status Directory::OpenDevice(const std::string &name, File &file) const {
  const sys::SysCalls &sys = sys::Sys();
  file = File();
  // O_NONBLOCK keeps the open from waiting; a FIFO without a reader then fails with ENXIO instead
  // of blocking.
  const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  Descriptor fd(sys.openat(fd_.Get(), name.c_str(), flags, 0));
  if (!fd.IsOpen()) return StatusFromErrno(errno, ErrnoContext::Creating);
  struct stat st;
  if (sys.fstat(fd.Get(), &st) != 0) return StatusFromErrno(errno);
  // Anything but a character device is refused with the layer's fixed text.
  if (!S_ISCHR(st.st_mode)) return {kErrAccessDenied, 0, posix::kNotRegularText};
  // A device gets its blocking writes back.
  if (sys.setflags(fd.Get(), flags & ~O_NONBLOCK) != 0) return StatusFromErrno(errno);
  file.Adopt(fd.Release(), FileKind::Char, posix::StateOf(st));
  return Status::Ok();
}

bool Directory::WritesThrough(const std::string &name) const {
  struct stat st;
  // Follows links; true only for a character device whose major and minor numbers are 1 and 3.
  return sys::Sys().fstatat(fd_.Get(), name.c_str(), &st, 0) == 0 && S_ISCHR(st.st_mode) &&
         major(st.st_rdev) == 1 && minor(st.st_rdev) == 3;
}

// An entry that cannot be opened counts as unlocked. Only regular files are checked, and a lock
// state that cannot be learned counts as unlocked.
Status Directory::CheckNotLocked(const std::string &name) const {
  const sys::SysCalls &sys = sys::Sys();
  const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const Descriptor owned(sys.openat(fd_.Get(), name.c_str(), flags, 0));
  const int fd = owned.Get();
  if (fd < 0) return Status::Ok();
  struct stat st;
  const bool locked = sys.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      posix::OtherHoldsLock(fd, F_WRLCK).value_or(false);
  if (locked) return {kErrSharingViolation, 0, posix::kLockedText};
  return Status::Ok();
}

void Directory::ClearReadOnly(const std::string &name) const {
  struct stat st;
  // A missing entry, a link or one already writable by its owner is left as it is; only the
  // owner's write bit is added.
  if (sys::Sys().fstatat(fd_.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (S_ISLNK(st.st_mode) || (st.st_mode & S_IWUSR) != 0) return;
  // Never follows a link: one swapped in since the test fails with ENOTSUP,
  // which counts as nothing to change.
  sys::Sys().fchmodat(fd_.Get(), name.c_str(), (st.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW);
}

Status Directory::Sync() const { return posix::SyncDescriptor(sys::Sys().fsync, fd_.Get()); }

Status Directory::DeleteFile(const std::string &name) const {
  if (sys::Sys().unlinkat(fd_.Get(), name.c_str(), 0) == 0) return Status::Ok();
  return StatusFromErrno(errno);
}

// For Reading, the first look follows a link, so a link to a folder is refused too. A folder is
// refused with EISDIR, and before_ keeps the state from before any rename.
Status Directory::HoldForDeletion(const std::string &name, HoldFor purpose, HeldFile &held) const {
  const sys::SysCalls &sys = sys::Sys();
  held = HeldFile();
  struct stat st;
  const int statFlags = purpose == HoldFor::Reading ? 0 : AT_SYMLINK_NOFOLLOW;
  if (sys.fstatat(fd_.Get(), name.c_str(), &st, statFlags) != 0) return StatusFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return {kErrAccessDenied, EISDIR, nullptr};
  held.before_ = posix::StateOf(st);
  held.name_ = name;

  // Out of reach under a private name first: whatever takes the name from
  // now on is another entry, and stays.
  const Status moved =
      TryUniqueNames(kHeldFilePrefix, Status::Ok(), [&](const std::string &aside) -> std::optional<Status> {
        if (RenameNoReplace(fd_.Get(), name, aside) == 0) {
          held.aside_ = aside;
          return Status::Ok();
        }
        // The name is taken: the next one. When all kUniqueNameAttempts names are taken, the
        // outcome is Status::Ok() with no aside name, so the file is held by its own name.
        if (errno == EEXIST) return std::nullopt;
        // The file system cannot rename without replacing: held by its name.
        if (errno == EINVAL || errno == ENOSYS) return Status::Ok();
        return StatusFromErrno(errno);
      });
  if (!moved.ok()) return moved;

  const std::string &at = held.Moved() ? held.aside_ : name;
  // Reading opens the file itself without blocking; otherwise O_PATH with O_NOFOLLOW refers to the
  // entry as it is, a link included, without needing read access.
  const int flags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY |
                    (purpose == HoldFor::Reading ? O_RDONLY | O_NONBLOCK : O_PATH);
  Descriptor fd(sys.openat(fd_.Get(), at.c_str(), flags, 0));
  // A link, for reading, leads to what was read through it.
  if (!fd.IsOpen() && errno == ELOOP && purpose == HoldFor::Reading) {
    fd.Reset(sys.openat(fd_.Get(), at.c_str(), flags & ~O_NOFOLLOW, 0));
  }
  Status status = fd.IsOpen() ? Status::Ok() : StatusFromErrno(errno);
  if (status.ok() && sys.fstat(fd.Get(), &st) != 0) status = StatusFromErrno(errno);
  // On a failure the file gets its name back, and the name it was kept under is dropped.
  if (!status.ok()) {
    std::string keptAs;
    ReleaseHeld(held, keptAs);
    return status;
  }
  held.kind_ = KindOf(st.st_mode);
  // DeleteHeld reads the link count to decide whether other names still see the file.
  held.links_ = st.st_nlink;
  held.file_.Adopt(fd.Release(), FileKind::Disk, posix::StateOf(st));
  return Status::Ok();
}

// A failed unlink leaves held as it was, so the caller can still release it.
Status Directory::DeleteHeld(HeldFile &held, FileState &left) const {
  const sys::SysCalls &sys = sys::Sys();
  left = FileState();
  const std::string &at = held.Moved() ? held.aside_ : held.name_;
  if (sys.unlinkat(fd_.Get(), at.c_str(), 0) != 0) return StatusFromErrno(errno);
  // The state the file's other names see now, where it has any.
  struct stat st;
  // left is filled only when the file had other names and at least one still remains after the
  // unlink.
  if (held.links_ > 1 && sys.fstat(held.file_.fd_.Get(), &st) == 0 && st.st_nlink > 0) left = posix::StateOf(st);
  held = HeldFile();
  return Status::Ok();
}

Status Directory::ReleaseHeld(HeldFile &held, std::string &keptAs) const {
  keptAs.clear();
  // Moved out and emptied first, so held is released whatever follows.
  const HeldFile released = std::move(held);
  held = HeldFile();
  if (!released.Moved()) return Status::Ok();
  if (RenameNoReplace(fd_.Get(), released.aside_, released.name_) == 0) return Status::Ok();
  // Its name was taken meanwhile (a file saved anew by rename): both stay.
  int err = errno;
  if (err == EEXIST) {
    // Tries the name with ".kept-" and six letters, for example "r.fasta.kept-Q7F2K9"; when every
    // try is taken, the outcome carries EEXIST.
    const Status renamed = TryUniqueNames(released.name_ + std::string(kKeptInfix), StatusFromErrno(EEXIST),
                                          [&](const std::string &kept) -> std::optional<Status> {
                                            if (RenameNoReplace(fd_.Get(), released.aside_, kept) == 0) {
                                              keptAs = kept;
                                              return Status::Ok();
                                            }
                                            if (errno == EEXIST) return std::nullopt;
                                            return StatusFromErrno(errno);
                                          });
    if (renamed.ok()) return renamed;
    err = renamed.systemError;
  }
  keptAs = released.aside_;  // no other name could be made: it stays where it is
  // ENAMETOOLONG and EEXIST still count as success, with keptAs naming the aside name; other
  // errors are reported with keptAs set just the same.
  return err == ENAMETOOLONG || err == EEXIST ? Status::Ok() : StatusFromErrno(err);
}

}  // namespace tw
