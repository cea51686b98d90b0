/*
 * Writes each call a build run makes on its host as one line in the file named by the environment
 * variable, then passes the call on. Getters record the value they got back; the other calls
 * record first, so the line is on disk before the host acts. RunRecorded wraps RunFastaBuild with
 * a start line and an end line that says how the run left, then rethrows.
 */
#include "recording/RecordingHost.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "fasta/Failures.h"

namespace tw {
namespace {

// The variable is read on every call, and an empty value counts as unset.
const char *RecordPath() {
  const char *path = std::getenv(kRecordVariable);
  return path != nullptr && *path != '\0' ? path : nullptr;
}

// Line("SeqFolder", "plate") gives SeqFolder "plate".
std::string Line(std::string_view call, std::string_view text) {
  return std::string(call) + ' ' + Quoted(text);
}

}  // namespace

bool Recording() { return RecordPath() != nullptr; }

void RecordLine(std::string_view line) {
  const char *path = RecordPath();
  if (path == nullptr) return;
  // Opened for each line: a test reads the file while the program runs.
  std::FILE *file = std::fopen(path, "ab");
  if (file == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fputc('\n', file);
  std::fclose(file);
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': quoted += "\\\\"; break;
      case '"': quoted += "\\\""; break;
      case '\r': quoted += "\\r"; break;
      case '\n': quoted += "\\n"; break;
      default:
        // Other control bytes and DEL become \xHH, so a tab gives \x09 (four characters and the
        // NUL fit in escape). Bytes from 0x80 up, such as UTF-8, pass unchanged.
        if (byte < 0x20 || byte == 0x7F) {
          char escape[5];
          std::snprintf(escape, sizeof escape, "\\x%02X", byte);
          quoted += escape;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + '"';
}

// The getters ask the host first, since the line records the answer.
std::string RecordingHost::ResultName() const {
  std::string name = inner_.ResultName();
  RecordLine(Line("ResultName", name));
  return name;
}

bool RecordingHost::DeleteOption() const {
  const bool option = inner_.DeleteOption();
  RecordLine(option ? "DeleteOption true" : "DeleteOption false");
  return option;
}

std::string RecordingHost::SeqFolder() const {
  std::string folder = inner_.SeqFolder();
  RecordLine(Line("SeqFolder", folder));
  return folder;
}

void RecordingHost::SetSeqFileList(const StringList &names) {
  std::string line = "SetSeqFileList " + std::to_string(names.size());
  for (const std::string &name : names) line += ' ' + Quoted(name);
  RecordLine(line);
  inner_.SetSeqFileList(names);
}

void RecordingHost::ShowProgress(const ProgressRange &progress) {
  RecordLine("ShowProgress " + std::to_string(progress.Min()) + ' ' +
             std::to_string(progress.Max()) + ' ' + std::to_string(progress.Position()));
  inner_.ShowProgress(progress);
}

void RecordingHost::ClearLog() {
  RecordLine("ClearLog");
  inner_.ClearLog();
}

void RecordingHost::AppendLog(std::string_view line) {
  RecordLine(Line("AppendLog", line));
  inner_.AppendLog(line);
}

void RecordingHost::AppendKeptLine(std::string_view line) {
  RecordLine(Line("AppendKeptLine", line));
  inner_.AppendKeptLine(line);
}

void RecordingHost::CleanUpEnded(const CleanUpCount &count) {
  // The kept-anything word appears only when that flag is set.
  RecordLine("CleanUpEnded deleted " + std::to_string(count.deleted) + " in-subfolders " +
             std::to_string(count.inSubfolders) + " kept " + std::to_string(count.kept) +
             (count.keptAnything ? " kept-anything" : ""));
  inner_.CleanUpEnded(count);
}

void RecordingHost::ShowMessage(std::string_view text, MessageKind kind) {
  RecordLine(Line(kind == MessageKind::Done ? "ShowMessage Done" : "ShowMessage Stop", text));
  inner_.ShowMessage(text, kind);
}

bool RecordingHost::StopRequested() {
  const bool stop = inner_.StopRequested();
  // This is asked at every step, so only a request to stop is recorded.
  if (stop) RecordLine("StopRequested true");
  return stop;
}

void RunRecorded(BuildRunHost &host) {
  // Without recording, the host is used directly, with no start or end line.
  if (!Recording()) {
    RunFastaBuild(host);
    return;
  }
  RecordingHost recorded(host);
  RecordLine("run");
  try {
    RunFastaBuild(recorded);
  } catch (const EAbort &) {
    RecordLine("end stopped");
    throw;
  } catch (const std::exception &failure) {
    RecordLine(Line("end failed", MessageOf(failure)));
    throw;
  } catch (...) {
    // An exception of unknown type has no message, so the failure text is empty.
    RecordLine("end failed \"\"");
    throw;
  }
  // This is reached only when RunFastaBuild returns normally.
  RecordLine("end done");
}

}  // namespace tw
