// The program's arguments as UTF-8 texts.
//
// POSIX hands them over as bytes, taken as they are. Windows keeps the
// command line as UTF-16; its narrow argv would be in the ANSI code page,
// where characters outside it are lost, so the arguments are taken from the
// wide command line instead.
//
//   CommandLineArguments(argc, argv) => {"--delete", "D:\\Läufe\\plate", "run"}
//                                       (argv[0] left out)
#pragma once

#include <string>
#include <vector>

namespace tw {

std::vector<std::string> CommandLineArguments(int argc, char **argv);

}  // namespace tw
