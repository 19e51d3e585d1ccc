#pragma once
// A scratch folder that is also the current folder while a test runs (the
// assembler takes INCLUDE names from the current folder), and a way to run
// the tarn05k program in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assembler/assembler.h"

namespace tarn::testing {

class BatchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Write(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
  };
  // Runs bin/tarn05k with args in the scratch folder, SOURCE_DATE_EPOCH set
  // to 2026-03-07 09:05 UTC so that listings do not change by date.
  ProgramRun RunTarn(const std::vector<std::string>& args) const;
  // Assembles name in the scratch folder as tarn05k --assemble does, the
  // listing dated 2026-03-07 09:05; the stderr text, "" on success, and the
  // exit code in exitCode_.
  std::string Assemble(const std::string& name, const AssemblerOptions& options = {});
  int exitCode_ = -1;

  // Runs a shell command line in the scratch folder; its exit code.
  int Shell(const std::string& command) const;

  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

}  // namespace tarn::testing
