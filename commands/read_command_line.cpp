// Where a command line comes from: a resumed free run first, then the
// running script, then the keyboard.
#include <string>

#include "commands/sim_context.h"
#include "commands/tokenizer.h"
#include "simcore/cell_value.h"

namespace zev {
namespace {

// The flag is cleared as it is taken, so a stopped run is resumed once. GO goes first; a GOTIL
// pending beside it stays for the next call. A target of $0234 gives "GOTIL 0234".
bool TakePendingResume(SimContext& context, std::string& line) {
  PendingResume& resume = context.state.pendingResume;
  if (resume.go) {
    resume.go = false;
    line = "GO";
    return true;
  }
  if (resume.gotil) {
    resume.gotil = false;
    line = "GOTIL " + Hex4(resume.gotilTarget);
    return true;
  }
  return false;
}

}  // namespace

// False means the input has ended: the line is then empty and the quit request is set.
bool ReadKeyboardLine(SimContext& context, std::string& line) {
  if (!context.keyboard.ReadLine(line)) {
    line.clear();
    context.state.quitRequested = true;
    return false;
  }
  line = CutCommandLine(line);
  return true;
}

bool ReadKeyboardAnswer(SimContext& context, std::string& line) {
  if (!context.keyboard.ReadAnswer(line)) {
    line.clear();
    context.state.quitRequested = true;
    return false;
  }
  line = CutCommandLine(line);
  return true;
}

// When the script source returns false, the keyboard is read in the same call, so the operator can
// type while a script waits.
bool ReadCommandLine(SimContext& context, std::string& line) {
  if (TakePendingResume(context, line)) return true;
  if (context.script != nullptr && context.script->NextScriptLine(context, line)) {
    line = CutCommandLine(line);
    return true;
  }
  return ReadKeyboardLine(context, line);
}

}  // namespace zev
