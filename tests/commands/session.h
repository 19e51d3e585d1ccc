#pragma once
// A headless simulator session in the test process: the same start-up,
// command loop and output as zev05k --batch, fed from a string, with the
// machine open to inspection. Files are read and written in a fresh
// temporary folder.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/batch_sink.h"
#include "commands/command_loop.h"
#include "commands/dispatcher.h"
#include "commands/object_services.h"
#include "commands/printer_ports.h"
#include "commands/sim_context.h"
#include "commands/startup.h"
#include "simcore/machine.h"

namespace zev::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> SplitLines(const std::string& text);

class Session {
 public:
  Session();

  // Start-up with these arguments; false when it ended the program.
  bool Start(std::vector<std::string> arguments = {});
  // Runs the command lines (one per line) to their end, as at the end of
  // the input, and returns what they printed.
  std::vector<std::string> Run(const std::string& input);
  // Runs the lines without ending the session at the end of the input.
  std::vector<std::string> Execute(const std::string& input);

  std::vector<std::string> StartupLines() const { return startupLines_; }

  TempFolder folder;
  Machine machine;
  std::ostringstream out;
  std::istringstream in;
  BatchSink sink{out};
  StreamLineInput keyboard{in, sink};
  SettingsPrinterPorts ports{{}, nullptr};
  SimContext context{machine, sink, keyboard};
  ObjectServices services{context, std::nullopt};
  Dispatcher dispatcher{BuiltInCommandFamilies()};

 private:
  std::vector<std::string> TakeOutput();
  std::vector<std::string> startupLines_;
};

}  // namespace zev::testing
