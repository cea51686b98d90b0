/*
 * Tests how messages are shown to the user. A full stop is added unless the message already ends
 * in certain bytes, input and output errors get fixed texts by code, and running out of memory is
 * put in words with or without a file name.
 */
#include <new>

#include <gtest/gtest.h>

#include "fasta/Failures.h"
#include "fasta/ShownMessage.h"

namespace tw {
namespace {

TEST(ShownMessage, AppendsAStopAfterBytesAboveIt) {
  // The cases show that a stop follows letters, digits, '/' and bytes above 0x7F. No stop is added
  // after '.', '!', a blank or '-', or to an empty message.
  const std::pair<std::string, std::string> cases[] = {
      {"File access denied", "File access denied."},
      {"I/O error 112", "I/O error 112."},
      {"Done!!!", "Done!!!"},
      {"Already ends.", "Already ends."},
      {"", ""},
      {"ends in a blank ", "ends in a blank "},
      {"ends in a dash -", "ends in a dash -"},
      {"ends in a slash/", "ends in a slash/."},
      {"ends in \xC3\xA9", "ends in \xC3\xA9."},  // bytes compared unsigned
  };
  for (const auto &[message, shown] : cases) EXPECT_EQ(ShownMessage(message), shown) << message;
}

TEST(ShownMessage, InOutErrorMessagesByCode) {
  // Codes 2 to 5 have words of their own; other codes fall back to "I/O error" and the number.
  const std::pair<int, const char *> cases[] = {
      {2, "File not found"},           {3, "Invalid filename"},
      {4, "Too many open files"},      {5, "File access denied"},
      {32, "I/O error 32"},            {112, "I/O error 112"},
      {1117, "I/O error 1117"},
  };
  for (const auto &[code, message] : cases) EXPECT_STREQ(EInOutError(code).what(), message);
}

TEST(ShownMessage, MemoryThatRunsOutIsShownInWords) {
  EXPECT_EQ(ShownMessage(MessageOf(EOutOfMemory("/plate/a.seq"))),
            "Cannot read file \"/plate/a.seq\". Out of memory.");
  // A bad_alloc names no file, so only the words "Out of memory" are shown.
  EXPECT_EQ(ShownMessage(MessageOf(std::bad_alloc())), "Out of memory.");
  EXPECT_EQ(ShownMessage(MessageOf(EInOutError(5))), "File access denied.");
}

}  // namespace
}  // namespace tw
