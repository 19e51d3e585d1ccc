/*
 * Connects the map, script, capture, printer and waveform objects to one simulator context and to
 * the machine's hooks. ObjectServices owns them and plugs in pointers to its own members, which
 * the rest of the program then reaches through the context. Small adapters translate between those
 * objects and the interfaces the context and hooks expect. The set must therefore stay alive while
 * commands or steps run.
 */
#include "commands/object_services.h"

#include <algorithm>

#include "simcore/cell_value.h"

namespace zev {

std::optional<std::string> PrinterSettingFromEnvironment() {
  return plat::PrinterSetting(kPrinterSettingName);
}

// An address of $FFFF counts as not found, so no name can stand for that value.
std::optional<uint16_t> MapSymbols::ValueOf(std::string_view name) const {
  const auto value = map_.AddressForName(name);
  if (!value || *value == 0xFFFF) return std::nullopt;
  return value;
}

std::optional<std::string> MapSymbols::NameOf(uint16_t value) const {
  std::string name = map_.NameForAddress(value);
  // The hex fallback is not a name.
  if (name == Hex4(value)) return std::nullopt;
  return name;
}

bool ScriptSource::NextScriptLine(SimContext& context, std::string& line) {
  if (script_.NextLine(context.sink, line)) return true;
  script_.KeyboardLineRead();  // the keyboard has the next line
  return false;
}

// The script wait and the waveform receive the same cycle count, which keeps them on one time
// scale.
void StepClock::WaitCountdown(uint32_t cycles) {
  script_.WaitCountdown(context_.machine, context_.state.run, cycles);
  vcd_.Advance(context_.machine, cycles);
}

// Cycles matter as long as either user needs them.
bool StepClock::Counting() const { return script_.Waiting() || vcd_.On(); }

// The clock and adapters hold references to sibling members, so the declaration order in the
// struct must keep those siblings ahead of them.
ObjectServices::ObjectServices(SimContext& contextIn, std::optional<std::string> printerSetting)
    : context(contextIn), capture(contextIn.machine), printer(std::move(printerSetting)),
      clock(contextIn, script, vcd) {
  context.objects = this;
  context.symbols = &symbols;
  context.map = &map;
  context.script = &scriptSource;
  context.machine.hooks.wait = &clock;
  context.machine.hooks.capture = &capture;
}

ObjectServices::~ObjectServices() {
  const SimHooks none = DefaultHooks();
  SimHooks& hooks = context.machine.hooks;
  // A hook is reset only if it still points into this set, so one installed later by someone else
  // survives.
  if (hooks.wait == &clock) hooks.wait = none.wait;
  if (hooks.capture == &capture) hooks.capture = none.capture;
  if (hooks.messages == &echo) hooks.messages = echo.Screen();
  vcd.Stop();
  // The constructor sets these four pointers together, so objects alone shows whether they belong
  // to this set.
  if (context.objects == this) {
    context.objects = nullptr;
    context.symbols = nullptr;
    context.map = nullptr;
    context.script = nullptr;
  }
}

// The pointer is not checked: a set must be plugged in.
ObjectServices& Services(SimContext& context) { return *context.objects; }

void AfterCommand(SimContext& context) {
  ObjectServices& services = Services(context);
  services.vcd.Sample(context.machine);
  if (services.capture.TakeWriteFailure()) context.sink.WriteLine(kCaptureWriteFailed);
}

bool StartVcd(SimContext& context, const std::filesystem::path& file) {
  if (Services(context).vcd.Start(file, context.machine)) return true;
  ReportFailure(context, "Cannot create waveform file " + file.string());
  return false;
}

std::optional<std::string> TakeVcdOption(std::vector<std::string>& arguments, std::string& error) {
  std::optional<std::string> file;
  for (std::size_t i = 0; i < arguments.size();) {
    const std::string& word = arguments[i];
    if (word.rfind("--vcd=", 0) == 0) {
      // Copied before the erase, since word refers to an element of the vector.
      file = word.substr(6);
      arguments.erase(arguments.begin() + static_cast<long>(i));
    } else if (word == "--vcd") {
      file = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
      // For "--vcd a.vcd prog" both first words go and "prog" remains. The minimum keeps the end
      // in range when the option comes last. The index stays put because the next argument has
      // moved into its place; a repeated option overrides the earlier file.
      arguments.erase(arguments.begin() + static_cast<long>(i),
                      arguments.begin() + static_cast<long>(std::min(i + 2, arguments.size())));
    } else {
      ++i;
      continue;
    }
    if (file->empty()) error = "zev05k: --vcd needs a file name";
  }
  return file;
}

}  // namespace zev
