// What the sequence file's tests share: a file streamed into a result as a
// run streams it, and what came out.
//
//   Stream(dir, dir / "a.seq", /*readBlock=*/4)  => {"ACGT\r\nGG\r\n", {bytesRead 7}}
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "fasta/FastaFile.h"
#include "fasta/SeqFile.h"
#include "platform/Directory.h"
#include "support/TempDir.h"

namespace tw {

struct Streamed {
  std::string output;
  ReadExtent read;
};

// Opens the sequence file at path as a run does: in its folder, by name.
inline void OpenSeqFileAt(const std::string &path, File &file) {
  const auto [folder, name] = test::FolderAndName(path);
  Directory dir;
  if (!Directory::Open(folder, dir).ok()) throw std::runtime_error("cannot open " + folder);
  OpenSeqFile(dir, name, path, file);
}

// An output in dir, and the sequence file at path opened as a run opens
// it, for a test that reads it itself.
struct OutputAndFile {
  Directory folder;
  FastaFile out;
  File file;

  OutputAndFile(const test::TempDir &dir, const std::string &path, std::size_t outputBlock = kFastaBlockSize)
      : folder(test::OpenedFolder(dir.path())) {
    CreateFastaFile(out, folder, "out.fasta", outputBlock);
    OpenSeqFileAt(path, file);
  }
};

// The record lines ReadSeqFile writes for the file at path.
inline Streamed Stream(const test::TempDir &dir, const std::string &path,
                       std::size_t readBlock = kSeqBlockSize,
                       std::size_t outputBlock = kFastaBlockSize) {
  // Each call's output is a new file, never compared with the last one's.
  std::filesystem::remove(test::FsPath(dir / "out.fasta"));
  FastaFile out;
  const Directory folder = test::OpenedFolder(dir.path());
  CreateFastaFile(out, folder, "out.fasta", outputBlock);
  File file;
  OpenSeqFileAt(path, file);
  Streamed streamed;
  streamed.read = ReadSeqFile(file, out, path, readBlock);
  CloseFastaFile(out);
  streamed.output = test::ReadBytes(dir / "out.fasta");
  return streamed;
}

}  // namespace tw
