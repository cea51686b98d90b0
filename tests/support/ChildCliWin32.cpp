/*
 * Runs the program in a child process on Windows for the tests. RunCli refuses every POSIX limit
 * by returning kChildSetupFailed without starting anything. Otherwise it quotes each argument into
 * one command line and opens inheritable handles: NUL for stdin, and stdout and stderr as
 * ChildStreams asks. It starts the child with those handles and waits up to the timeout; a child
 * still running then is terminated and reported as hung, and otherwise its exit code becomes the
 * status. Captured output is read back from files in a temporary folder.
 */
#include "support/ChildCli.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/win32/Wide.h"
#include "support/TempDir.h"

namespace tw::test {
namespace {

// One argument as CommandLineToArgvW reads it back: quoted when it is empty
// or holds a blank or a quote; backslashes doubled before a quote.
std::wstring Quoted(const std::wstring &arg) {
  // An argument with no blank, tab, newline, vertical tab or quote goes through unchanged.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  // Backslashes are only counted until it is known whether a quote follows them.
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n+1; elsewhere they stay n. For example, a\"b becomes
    // "a\\\"b".
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

// Owns one handle and closes it when it goes out of scope. get() returns a reference so the
// creating calls can write into it directly. Both null and INVALID_HANDLE_VALUE count as no
// handle.
class Inheritable {
 public:
  Inheritable() = default;
  ~Inheritable() { Close(); }
  Inheritable(const Inheritable &) = delete;
  Inheritable &operator=(const Inheritable &) = delete;
  HANDLE &get() { return handle_; }
  void Close() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

void OpenStream(Stream stream, const std::string &capture, const std::string &file, HANDLE &handle) {
  // The TRUE flag makes every handle created here inheritable, so the child receives it.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  const auto create = [&](const std::string &path) {
    return ::CreateFileW(win32::LongPath(path).c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  switch (stream) {
    case Stream::Captured:
      handle = create(capture);
      break;
    case Stream::Closed:
      // The child is given a null handle as this stream.
      handle = nullptr;
      return;
    case Stream::DevFull:
      throw std::runtime_error("Windows has no /dev/full");
    case Stream::BrokenPipe: {
      HANDLE reader = nullptr;
      // Only the write end is kept, so the child writes into a pipe that has no reader.
      if (!::CreatePipe(&reader, &handle, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
      ::CloseHandle(reader);  // the reader is gone before the child starts
      break;
    }
    case Stream::File:
      handle = create(file);
      break;
  }
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open the capture files");
}

}  // namespace

// TIDEWELL_CLI as ctest sets it under Wine is a Unix path; Wine's drive Z:
// is the Unix root.
std::string CliPath() {
  const char *cli = std::getenv("TIDEWELL_CLI");
  if (cli == nullptr) throw std::runtime_error("TIDEWELL_CLI is not set");
  std::string path = cli;
  // A Unix path such as /opt/t/cli becomes Z:\opt\t\cli; any other path is kept as it is.
  if (!path.empty() && path.front() == '/') {
    for (char &c : path) c = c == '/' ? '\\' : c;
    path = "Z:" + path;
  }
  return path;
}

ChildResult RunCli(const std::vector<std::string> &args, const ChildLimits &limits,
                   const std::string &workingDir, const ChildStreams &streams) {
  // Any limit other than the timeout ends the call here: the result carries kChildSetupFailed and
  // no process is started.
  if (limits.fileSize || limits.openFiles || limits.memory || limits.permissionBitsBind) {
    ChildResult refused;
    refused.status = kChildSetupFailed;
    return refused;
  }
  TempDir capture;
  const std::string outPath = capture / "out";
  const std::string errPath = capture / "err";
  // The program path is quoted like every argument, so a blank in it cannot split it.
  std::wstring commandLine = Quoted(win32::Widen(CliPath()));
  for (const std::string &arg : args) commandLine += L" " + Quoted(win32::Widen(arg));

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  Inheritable in, out, err;
  in.get() = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                           nullptr);
  OpenStream(streams.out, outPath, streams.outFile, out.get());
  OpenStream(streams.err, errPath, streams.outFile, err.get());

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out.get();
  startup.hStdError = err.get();
  PROCESS_INFORMATION process = {};
  const std::wstring folder = win32::Widen(workingDir);
  // Handle inheritance is on so the child gets the three handles; an empty workingDir passes null,
  // and the child then starts in the caller's folder.
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        workingDir.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    throw std::runtime_error("CreateProcessW failed: " + std::to_string(::GetLastError()));
  }
  ::CloseHandle(process.hThread);

  ChildResult result;
  // The timeout is given in milliseconds; the default of 60 seconds waits 60000 ms.
  const DWORD waited = ::WaitForSingleObject(process.hProcess, static_cast<DWORD>(limits.timeoutSeconds) * 1000);
  // Anything other than WAIT_OBJECT_0 is treated as a hang: the child is killed and then waited
  // on.
  if (waited != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    result.hung = true;
  } else {
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    result.status = static_cast<int>(code);
  }
  ::CloseHandle(process.hProcess);
  // The parent's copies of the write handles are closed before the capture files are read back.
  out.Close();
  err.Close();
  if (streams.out == Stream::Captured) result.out = ReadBytes(outPath);
  if (streams.err == Stream::Captured) result.err = ReadBytes(errPath);
  return result;
}

}  // namespace tw::test
