/*
 * Gives each test a temporary folder that is also the current folder from SetUp to TearDown, so
 * relative names resolve there. Sources are assembled in it either inside the test process,
 * through Assemble, or by the built program in a child, through RunTarn; both date the listing
 * 2026-03-07 09:05. The current folder belongs to the whole process, so TearDown returns to the
 * earlier one before deleting the scratch folder, and such tests cannot run in parallel threads of
 * one process.
 */
#include "batch_fixture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "workbench/batch_assemble.h"

namespace tarn::testing {

namespace fs = std::filesystem;

void BatchFolderTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "tarn-batch-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  previous_ = fs::current_path();
  fs::current_path(folder_);
}

void BatchFolderTest::TearDown() {
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void BatchFolderTest::Write(const std::string& name, const std::string& text) const {
  std::ofstream(folder_ / name, std::ios::binary) << text;
}

std::string BatchFolderTest::Read(const std::string& name) const {
  std::ifstream in(folder_ / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool BatchFolderTest::Exists(const std::string& name) const { return fs::exists(folder_ / name); }

BatchFolderTest::ProgramRun BatchFolderTest::RunTarn(const std::vector<std::string>& args) const {
  const std::string program = KIT_BINARY_DIR "/bin/tarn05k";
  const std::string outName = Path(".stdout"), errName = Path(".stderr");
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    // Set after fork, so the test process keeps its own environment.
    setenv("SOURCE_DATE_EPOCH", "1772874300", 1);  // 2026-03-07 09:05 UTC
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; 127 is what a shell gives for a missing command.
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  // A failed fork, a failed wait or a child killed by a signal leaves exitCode at -1, which no
  // normal exit gives.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = Read(".stdout");
  run.err = Read(".stderr");
  fs::remove(outName);
  fs::remove(errName);
  return run;
}

std::string BatchFolderTest::Assemble(const std::string& name, const AssemblerOptions& options) {
  BatchSettings settings;
  settings.clock = [] { return ListingClockTime{2026, 3, 7, 9, 5}; };
  std::ostringstream err;
  exitCode_ = RunBatchAssembly(name, options, settings, err);
  return err.str();
}

int BatchFolderTest::Shell(const std::string& command) const {
  const int status = std::system(("cd '" + folder_.string() + "' && " + command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tarn::testing
