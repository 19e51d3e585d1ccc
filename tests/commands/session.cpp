/*
 * Wires a simulator to string streams so that a test types lines and gets the printed lines back.
 * Start keeps the start-up output aside, while Execute and Run feed the command loop and return
 * what it printed; only Run then shuts down with the session's folder. All three empty the same
 * output buffer, so each result holds the lines of its own call.
 */
#include "session.h"

#include <atomic>
#include <random>

namespace zev::testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("zev05k-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

void TempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string TempFolder::ReadFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

Session::Session() {
  machine.hooks.messages = &sink;
  context.ports = &ports;
}

std::vector<std::string> Session::TakeOutput() {
  auto lines = SplitLines(out.str());
  out.str("");
  return lines;
}

bool Session::Start(std::vector<std::string> arguments) {
  const bool started = RunStartup(context, folder.path(), arguments, BuiltInStartupHooks());
  startupLines_ = TakeOutput();
  return started;
}

std::vector<std::string> Session::Execute(const std::string& input) {
  // Reading to the end leaves eofbit set, and str() does not reset it.
  in.clear();
  in.str(input);
  RunCommandLoop(context, dispatcher);
  context.state.quitRequested = false;
  return TakeOutput();
}

std::vector<std::string> Session::Run(const std::string& input) {
  in.clear();
  in.str(input);
  RunCommandLoop(context, dispatcher);
  ShutDown(context, folder.path());
  return TakeOutput();
}

}  // namespace zev::testing
