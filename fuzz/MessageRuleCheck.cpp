/*
 * Fuzz check of the message rules in ShownMessage and TrimSystemText, and of the texts of
 * EFOpenError and EInOutError, each against a small model. CheckMessageRule runs the real function
 * on the input and compares the result with its model. It also requires ShownMessage to give the
 * same text when applied again to its own output. For the open-failure message the input is split
 * in half, as a path and a system text. For EInOutError its first bytes are read as a failure
 * code.
 */
#include "fuzz/MessageRuleCheck.h"

#include <cstdint>
#include <cstring>

#include "fasta/Failures.h"
#include "fasta/ShownMessage.h"
#include "platform/ErrorCode.h"

namespace tw::fuzz {
namespace {

// Bytes that trimming removes: space and every control byte up to 0x20, and '.'. So " ..\t" trims
// to nothing.
bool IsCut(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x2e;
}

// Reads up to four bytes, little-endian, with missing high bytes left at zero, so "p" gives 112.
// The memcpy turns the unsigned value into int, so a top byte of 0x80 or more gives a negative
// code.
int CodeOf(std::string_view input) {
  std::uint32_t code = 0;
  for (std::size_t i = 0; i < 4 && i < input.size(); ++i) {
    code |= static_cast<std::uint32_t>(static_cast<unsigned char>(input[i])) << (8 * i);
  }
  int signedCode;
  std::memcpy(&signedCode, &code, sizeof signedCode);
  return signedCode;
}

}  // namespace

std::string ModelShown(std::string_view message) {
  if (message.empty()) return {};
  // A dot is added only after a last byte above '.': letters, digits, '/', and bytes from 0x80 up
  // ("\xff" becomes "\xff."). "!", "-" and "." are left as they are.
  const unsigned last = static_cast<unsigned char>(message.back());
  return last > 0x2e ? std::string(message) + "." : std::string(message);
}

std::string ModelTrimmed(std::string_view text) {
  std::size_t keep = text.size();
  while (keep > 0 && IsCut(text[keep - 1])) --keep;
  return std::string(text.substr(0, keep));
}

std::string ModelInOutMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    // Any code outside 2 to 5, negative ones included, falls to the generic text with its number.
    default: return "I/O error " + std::to_string(code);
  }
}

Finding CheckMessageRule(std::string_view input) {
  const std::string shown = ShownMessage(input);
  if (shown != ModelShown(input)) {
    return "ShownMessage(" + Escaped(input) + ") gave " + Escaped(shown);
  }
  // Applied again, the shown text must not change, so for example no second dot may be added.
  if (ShownMessage(shown) != shown) {
    return "ShownMessage is not stable: " + Escaped(input) + " => " + Escaped(shown) + " => " +
           Escaped(ShownMessage(shown));
  }

  const std::string trimmed = TrimSystemText(std::string(input));
  if (trimmed != ModelTrimmed(input)) {
    return "TrimSystemText(" + Escaped(input) + ") gave " + Escaped(trimmed);
  }

  // Paths and the system's texts never hold a NUL (a failure's message is
  // a C string), so those inputs stop short of this part.
  const std::string_view path = input.substr(0, input.size() / 2);
  const std::string_view rawText = input.substr(input.size() / 2);
  if (input.find('\0') == std::string_view::npos) {
    const std::string openShown =
        ShownMessage(EFOpenError(std::string(path), TrimSystemText(std::string(rawText))).what());
    // The expected message follows the model: the path in quotes, then the trimmed system text,
    // then the stop rule.
    const std::string openWant =
        ModelShown("Cannot open file \"" + std::string(path) + "\". " + ModelTrimmed(rawText));
    if (openShown != openWant) {
      return "the message of an unopenable file " + Escaped(path) + " gave " +
             Escaped(openShown) + ", the model " + Escaped(openWant);
    }
  }

  const int code = CodeOf(input);
  const std::string ioShown = ShownMessage(EInOutError(code).what());
  // Every text of the model ends in a letter or digit, so the stop rule adds exactly one dot.
  const std::string ioWant = ModelInOutMessage(code) + ".";
  if (ioShown != ioWant) {
    return "the I/O failure " + std::to_string(code) + " is shown as " + Escaped(ioShown);
  }
  return {};
}

}  // namespace tw::fuzz
