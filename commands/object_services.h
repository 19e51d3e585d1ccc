#pragma once
// The simulator's files beyond the machine itself: the debug map and its
// symbols, the running script and its wait, the capture file, printer echo
// and the waveform dump. The program makes one set per SimContext; it plugs
// itself into the context (services, symbols, map, script) and into the
// chip's hooks (wait clock, port capture), and takes itself out at its end.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/capture_file.h"
#include "commands/capture_printer.h"
#include "commands/script_file.h"
#include "commands/sim_context.h"
#include "commands/vcd_writer.h"
#include "simcore/sim_hooks.h"
#include "sourcedebug/debug_map.h"

namespace zev {

// ParseValue's and the disassembler's view of the map and the temporary
// symbols. The map's search cursor moves with each lookup, as it should.
class MapSymbols : public SymbolLookup {
 public:
  explicit MapSymbols(DebugMap& map) : map_(map) {}
  std::optional<uint16_t> ValueOf(std::string_view name) const override;
  std::optional<std::string> NameOf(uint16_t value) const override;

 private:
  DebugMap& map_;
};

class ScriptSource : public ScriptReader {
 public:
  explicit ScriptSource(ScriptFile& script) : script_(script) {}
  bool NextScriptLine(SimContext& context, std::string& line) override;

 private:
  ScriptFile& script_;
};

// Every step's cycles: the script wait and the waveform's time.
class StepClock : public WaitClock {
 public:
  StepClock(SimContext& context, ScriptFile& script, VcdRecorder& vcd)
      : context_(context), script_(script), vcd_(vcd) {}
  void WaitCountdown(uint32_t cycles) override;
  bool Counting() const override;

 private:
  SimContext& context_;
  ScriptFile& script_;
  VcdRecorder& vcd_;
};

struct ObjectServices {
  // printerSetting: the file or device of ZEV05K_PRINTER; nullopt for lp.
  ObjectServices(SimContext& context, std::optional<std::string> printerSetting);
  ~ObjectServices();
  ObjectServices(const ObjectServices&) = delete;
  ObjectServices& operator=(const ObjectServices&) = delete;

  SimContext& context;
  DebugMap map;
  MapSymbols symbols{map};
  ScriptFile script;
  ScriptSource scriptSource{script};
  CaptureFile capture;
  plat::PrinterSink printer;
  PrinterEcho echo{printer};
  VcdRecorder vcd;
  StepClock clock;
};

// The services plugged into a context.
ObjectServices& Services(SimContext& context);

// The printer setting of the environment (ZEV05K_PRINTER), for the program.
std::optional<std::string> PrinterSettingFromEnvironment();

// After every command line: the waveform sees what the command changed, and
// a capture file that failed is reported once.
void AfterCommand(SimContext& context);

// `zev05k --vcd FILE`: starts the waveform dump; false with a message when
// the file cannot be made.
bool StartVcd(SimContext& context, const std::filesystem::path& file);

// Takes "--vcd FILE" or "--vcd=FILE" out of the program arguments. An
// option without a file name sets `error`.
std::optional<std::string> TakeVcdOption(std::vector<std::string>& arguments, std::string& error);

}  // namespace zev
