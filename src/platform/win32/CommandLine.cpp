/*
 * Gives the arguments after the program's own name, split from the process's wide command line and
 * narrowed, or taken from argv when that split fails.
 */
#include "platform/CommandLine.h"

#include "platform/win32/Wide.h"

#include <shellapi.h>

namespace tw {

std::vector<std::string> CommandLineArguments(int argc, char **argv) {
  int count = 0;
  wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(win32::Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace tw
