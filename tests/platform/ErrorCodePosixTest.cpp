/*
 * Checks that ErrorCodeFromErrno maps each errno to the code the table gives it. The context
 * (opening, creating or locking) picks between codes where one errno has more than one meaning. An
 * errno missing from the table must get a nonzero code that no listed cause uses. System error
 * text must come back with no trailing full stop, blank or line end.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/posix/Errno.h"

namespace tw {
namespace {

TEST(ErrorCode, ErrnoMapsToTheCodeOfTheSameMeaning) {
  struct Case {
    int errnum;
    ErrnoContext context;
    int code;
  };
  // The same errno can map differently by context: ENOENT gives 2 when opening but 3 when
  // creating, and EACCES gives 5 when opening but 32 when locking.
  const Case cases[] = {
      {ENOENT, ErrnoContext::Opening, 2},     {ENOENT, ErrnoContext::Creating, 3},
      {ENOTDIR, ErrnoContext::Creating, 3},   {EMFILE, ErrnoContext::Opening, 4},
      {ENFILE, ErrnoContext::Creating, 4},    {EACCES, ErrnoContext::Opening, 5},
      {EPERM, ErrnoContext::Opening, 5},      {EISDIR, ErrnoContext::Creating, 5},
      {EROFS, ErrnoContext::Creating, 5},     {ETXTBSY, ErrnoContext::Creating, 5},
      {EAGAIN, ErrnoContext::Locking, 32},    {EACCES, ErrnoContext::Locking, 32},
      {ENOSPC, ErrnoContext::Opening, 112},   {EDQUOT, ErrnoContext::Opening, 112},
      {EFBIG, ErrnoContext::Opening, 112},    {EINVAL, ErrnoContext::Creating, 123},
      {EILSEQ, ErrnoContext::Creating, 123},  {ENAMETOOLONG, ErrnoContext::Opening, 206},
      {EIO, ErrnoContext::Opening, 1117},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ErrorCodeFromErrno(c.errnum, c.context), c.code) << "errno " << c.errnum;
  }
}

TEST(ErrorCode, UnlistedErrnoNeverBorrowsTheCodeOfAnotherCause) {
  // Every distinct code the table above produces; an unlisted errno must land on none of them.
  const int listed[] = {2, 3, 4, 5, 32, 112, 123, 206, 1117};
  for (int errnum : {ECONNRESET, EDOM, ENOLCK, EOVERFLOW}) {
    // Called without a context, so whatever the one-argument form chooses must still avoid every
    // listed code.
    const int code = ErrorCodeFromErrno(errnum);
    EXPECT_NE(code, 0);
    for (int other : listed) EXPECT_NE(code, other) << "errno " << errnum;
  }
}

TEST(ErrorCode, SystemTextIsEnglishWithoutTrailingStopOrBlanks) {
  EXPECT_EQ(SystemErrorText(EISDIR), "Is a directory");
  EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(TrimSystemText("Access is denied.\r\n"), "Access is denied");
  // A text made only of stops and blanks trims to the empty string, while a closing '!' is left in
  // place.
  EXPECT_EQ(TrimSystemText(". . \t"), "");
  EXPECT_EQ(TrimSystemText("ends!"), "ends!");
}

}  // namespace
}  // namespace tw
