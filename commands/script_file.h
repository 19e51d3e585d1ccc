#pragma once
// The running script: a text file of command lines read in place of the
// keyboard, and its wait, which lets the program run a number of bus cycles
// and then hands control back to the script. A wait that stops a GO or
// GOTIL latches it, and the next WAIT resumes the same run.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "simcore/run_control.h"

namespace zev {

struct Machine;
class MessageSink;
struct PendingResume;

inline constexpr std::string_view kStartupScript = "startup.05k";
inline constexpr std::string_view kEndOfScript = "End of script file reached ";
inline constexpr std::string_view kWaitWithoutScript = "Script file cannot end with WAIT command.";
inline constexpr std::string_view kWaitTooLarge = "Wait value too large";
inline constexpr std::string_view kScriptLoop = "Script files call each other without end - script stopped.";

// Scripts that open scripts with no wait and no keyboard line between them:
// past this many the chain is taken for an endless loop.
inline constexpr int kMaxScriptChain = 16;

class ScriptFile {
 public:
  // Makes the file the running script, not waiting; an active script is
  // abandoned. False when it cannot be opened.
  bool Open(const std::filesystem::path& file);
  // The same for lines already open (a script held in memory).
  bool Open(std::unique_ptr<std::istream> lines);
  void Close();

  // A script line opened another script. False (and the script closed) when
  // that happened too often without a wait or a keyboard line.
  bool CountChainedOpen();
  // A line came from the keyboard: the operator is in control.
  void KeyboardLineRead() {
    chain_ = 0;
    lineFromScript_ = false;
  }
  // The command line in hand was read from a script (its last line too).
  bool LineFromScript() const { return lineFromScript_; }

  bool Active() const { return active_; }
  bool Waiting() const { return waiting_; }
  int32_t WaitCounter() const { return counter_; }

  // The next command line when active and not waiting: the script line up to
  // its first ";" or carriage return, at most 80 characters. The whole line
  // is echoed; at the end of the file the script closes and says so before
  // the line's command runs.
  bool NextLine(MessageSink& sink, std::string& line);

  // WAIT n.
  void Wait(MessageSink& sink, uint16_t cycles, PendingResume& resume);

  // Every step's cycles (0 from CY). When the wait runs out the run stops
  // and a GO or GOTIL in progress is latched for the next WAIT.
  void WaitCountdown(Machine& machine, const RunMarkers& run, uint32_t cycles);

 private:
  std::unique_ptr<std::istream> file_;
  bool active_ = false;
  bool waiting_ = false;
  int32_t counter_ = 0;
  bool goStopped_ = false;
  bool gotilStopped_ = false;
  uint16_t gotilTarget_ = 0;
  int chain_ = 0;
  bool lineFromScript_ = false;
};

}  // namespace zev
