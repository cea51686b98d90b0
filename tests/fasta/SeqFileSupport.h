// What the sequence file's tests share: a file streamed into a result as a
// run streams it, and what came out.
//
//   Stream(dir, dir / "a.seq", /*readBlock=*/4)  => {"ACGT\r\nGG\r\n", {bytesRead 7}}
#pragma once

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "fasta/FastaFile.h"
#include "fasta/SeqFile.h"
#include "platform/Directory.h"
#include "support/TempDir.h"

namespace tw {

// The test's folder, open as a run holds it.
inline Directory Opened(const test::TempDir &dir) {
  Directory folder;
  EXPECT_TRUE(Directory::Open(dir.path(), folder).ok());
  return folder;
}

struct Streamed {
  std::string output;
  SeqFileRead read;
};

// The record lines ReadSeqFile writes for the file at path.
inline Streamed Stream(const test::TempDir &dir, const std::string &path,
                       std::size_t readBlock = kSeqBlockSize,
                       std::size_t outputBlock = kFastaBlockSize) {
  FastaFile out;
  const Directory folder = Opened(dir);
  CreateFastaFile(out, folder, "out.fasta", outputBlock);
  File file;
  OpenSeqFile(path, file);
  Streamed streamed;
  streamed.read = ReadSeqFile(file, out, path, readBlock);
  CloseFastaFile(out);
  streamed.output = test::ReadBytes(dir / "out.fasta");
  return streamed;
}

}  // namespace tw
