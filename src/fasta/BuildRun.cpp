#include "fasta/BuildRun.h"

#include <climits>

#include "cleanup/DeleteFilesByExt.h"
#include "fasta/Failures.h"
#include "fasta/LineList.h"
#include "fasta/SeqFile.h"
#include "platform/ErrorCode.h"
#include "platform/Path.h"

namespace tw {
namespace {

int ClampToInt(std::size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

std::string FullPath(std::string_view folder, std::string_view name) {
  return AbsolutePath(JoinPath(folder, name));
}

// The chosen folder, opened once. One that is missing by now reads as the
// output's folder being missing ("Invalid filename."), as it always has.
void OpenChosenFolder(const std::string &folder, Directory &dir) {
  const Status status = Directory::Open(folder, dir);
  if (!status.ok()) throw EInOutError(ErrorCodeFromErrno(status.errnum, ErrnoContext::Creating));
}

void RefuseLineBreaksInNames(std::string_view folder, const StringList &names) {
  for (const std::string &name : names) {
    if (name.find_first_of("\r\n") != std::string::npos) throw ENameError(FullPath(folder, name));
  }
}

void WriteRecords(BuildRunHost &host, const Directory &dir, std::string_view folder,
                  const StringList &names, FastaFile &output) {
  LineList lines;
  std::string header = ">";
  for (const std::string &name : names) {
    host.SetProgressPosition(host.ProgressPosition() + 1);
    ReadSeqFile(dir, name, FullPath(folder, name), lines);
    header.resize(1);
    header.append(name);
    WriteFastaLine(output, header);
    for (std::size_t line = 0; line < lines.size(); ++line) WriteFastaLine(output, lines[line]);
  }
}

}  // namespace

void BuildRunHost::Abort() { throw EAbort(); }

std::string OutputPath(std::string_view folder, std::string_view resultName) {
  std::string name(resultName);
  name.append(kFastaExtension);
  return JoinPath(folder, name);
}

bool OutputPathTooLong(std::string_view folder, std::string_view resultName) {
  const std::string path = OutputPath(folder, resultName);
  if (path.size() > MaxPathBytes()) return true;
  // The components the result name brings (it may hold separators).
  const std::string_view added = std::string_view(path).substr(folder.size() + 1);
  std::size_t start = 0;
  while (start <= added.size()) {
    std::size_t end = added.find(kPathSeparator, start);
    if (end == std::string_view::npos) end = added.size();
    if (end - start > MaxNameBytes()) return true;
    start = end + 1;
  }
  return false;
}

void RunFastaBuild(BuildRunHost &host) {
  const std::string resultName = host.ResultName();
  if (resultName.empty()) {
    host.ShowMessage(kMsgNoResultName);
    host.Abort();
  }
  const std::string folder = host.SeqFolder();
  if (folder.empty()) {
    host.ShowMessage(kMsgNoFolder);
    host.Abort();
  }
  if (OutputPathTooLong(folder, resultName)) {
    host.ShowMessage(kMsgNameTooLong);
    host.Abort();
  }

  Directory dir;
  OpenChosenFolder(folder, dir);
  FastaFile output;
  CreateFastaFile(output, dir, resultName + std::string(kFastaExtension), host.OutputBlockSize());
  try {
    host.SetProgressPosition(0);
    host.SetProgressMin(0);
    StringList names;
    const Status listed = LoadSeqFileList(dir, names);
    if (!listed.ok() && host.ReportsUnlistableFolder()) {
      throw EListError(AbsolutePath(folder), StatusText(listed));
    }
    host.SetSeqFileList(names);
    host.SetProgressMax(ClampToInt(names.size()));

    if (names.empty()) {
      DiscardFastaFile(output);
      host.ShowMessage(kMsgNoSeqFiles);
      host.Abort();
    }
    RefuseLineBreaksInNames(folder, names);

    host.ClearLog();
    host.AppendLog(kLogBuilding);
    WriteRecords(host, dir, folder, names, output);
    CloseFastaFile(output);
  } catch (...) {
    DiscardFastaFile(output);
    throw;
  }

  // Output written through to a device (/dev/null, a terminal) keeps no
  // copy of the sequences, so their files are never deleted after it.
  if (host.DeleteOption() && !output.writeThrough) {
    host.AppendLog(kLogDeleting);
    DeleteFilesByExt(dir, std::string(kSeqExtension));
  }
  host.ShowMessage(kMsgDone);
}

}  // namespace tw
