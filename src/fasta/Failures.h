// The failures the system raises. Each carries the message the user sees
// (before the "." rule of ShownMessage.h).
//
//   EInOutError(5)   .what() => "File access denied"
//   EInOutError(112) .what() => "I/O error 112"
//   EFOpenError("/plate/x.seq", "Is a directory")
//                    .what() => "Cannot open file \"/plate/x.seq\". Is a directory"
//   EListError("/plate", "Too many open files")
//                    .what() => "Cannot list folder \"/plate\". Too many open files"
//   ENameError("/plate/b.seq\r\n>x.seq")
//                    .what() => "Cannot use the file \"/plate/b.seq<CR><LF>>x.seq\": its name
//                                holds a line break"
//   EOutOfMemory("/plate/x.seq")
//                    .what() => "Cannot read file \"/plate/x.seq\". Out of memory"
//   EAbort()         .what() => "Operation aborted"   (never shown)
//   EStopped()       .what() => "Operation aborted"   (never shown)
#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>

namespace tw {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The silent stop: an action that has told the user why it cannot go on.
class EAbort : public Failure {
 public:
  EAbort() : Failure("Operation aborted") {}
};

// A run that ended at a safe point because its host asked it to stop (the
// window was closed during the run): silent like the silent stop, since
// the host itself asked for it. A stop during the clean-up carries how many
// .seq files it kept (those it had not reached, and those it kept for a
// reason), so that the host can say so before the program ends.
//   EStopped()      .DuringCleanUp() => false
//   EStopped(270)   .DuringCleanUp() => true, .KeptSeqFiles() => 270
class EStopped : public EAbort {
 public:
  EStopped() = default;
  explicit EStopped(std::size_t keptSeqFiles) : duringCleanUp_(true), keptSeqFiles_(keptSeqFiles) {}

  bool DuringCleanUp() const { return duringCleanUp_; }
  std::size_t KeptSeqFiles() const { return keptSeqFiles_; }

 private:
  bool duringCleanUp_ = false;
  std::size_t keptSeqFiles_ = 0;
};

class EInOutError : public Failure {
 public:
  explicit EInOutError(int code);
  int code() const { return code_; }

 private:
  int code_;
};

class EFOpenError : public Failure {
 public:
  EFOpenError(const std::string &fullPath, const std::string &systemText);
};

// A folder whose entries cannot be read (where that is not simply taken
// for a folder without sequence files).
class EListError : public Failure {
 public:
  EListError(const std::string &fullPath, const std::string &systemText);
};

// A file whose name holds CR or LF: as a header line it would break the
// file's lines (and could forge records). CR and LF are shown as <CR> and
// <LF>.
class ENameError : public Failure {
 public:
  explicit ENameError(const std::string &fullPath);
};

// An existing result holds records that the run would not write again:
// replacing it would lose them (ResultRecords.h). The message says how
// many and what to do.
class ELostRecords : public Failure {
 public:
  using Failure::Failure;
};

inline constexpr const char *kOutOfMemory = "Out of memory";

// Memory ran out while the file at fullPath was being read into the output.
class EOutOfMemory : public Failure {
 public:
  explicit EOutOfMemory(const std::string &fullPath);
};

// The message of an EInOutError of a given code.
std::string InOutErrorMessage(int code);

// The message a failure carries; memory that ran out where no file was
// being read has the library's own text, which is no message for a user.
//   MessageOf(EInOutError(5))    => "File access denied"
//   MessageOf(std::bad_alloc())  => "Out of memory"
const char *MessageOf(const std::exception &failure) noexcept;

}  // namespace tw
