// The build run with a chosen output block, for the benchmark: the window
// writes through 128-byte blocks, tidewell-cli through large ones.
//
//   tidewell-bench-run 128 /data/plate result   => /data/plate/result.fasta
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "fasta/BuildRun.h"

namespace {

// A host for RunFastaBuild with no window: log, progress, messages and the file list are dropped.
// .seq files are never deleted, because DeleteOption is false. Only the folder, the result name
// and the output block size come from the command line.
class BlockHost final : public tw::BuildRunHost {
 public:
  BlockHost(std::size_t block, std::string folder, std::string name)
      : block_(block), folder_(std::move(folder)), name_(std::move(name)) {}
  std::string ResultName() const override { return name_; }
  bool DeleteOption() const override { return false; }
  std::string SeqFolder() const override { return folder_; }
  void SetSeqFileList(const tw::StringList &) override {}
  void ShowProgress(const tw::ProgressRange &) override {}
  void ClearLog() override {}
  void AppendLog(std::string_view) override {}
  void ShowMessage(std::string_view, tw::MessageKind) override {}
  std::size_t OutputBlockSize() const override { return block_; }

 private:
  std::size_t block_;
  std::string folder_, name_;
};

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tidewell-bench-run BLOCK FOLDER RESULT_NAME\n");
    return 64;
  }
  // BLOCK is read as decimal; text that is not a number gives 0, which is passed on as the block
  // size.
  BlockHost host(std::strtoull(argv[1], nullptr, 10), argv[2], argv[3]);
  try {
    tw::RunFastaBuild(host);
  } catch (const std::exception &failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 2;
  }
  return 0;
}
