/*
 * Translates between command words and codes by scanning one constant table from the top. The
 * dispatcher depends on it after the word has become a code: it asks whether a command stands
 * behind the name, and which name a message should show. Several words can share a code and the
 * first match ends each scan, so the order of the entries decides what the searches by code
 * return.
 */
#include "commands/command_table.h"

#include <array>

namespace zev {
namespace {

// The size is written out and must change with the entries: one entry too many does not compile,
// while one too few leaves a blank entry whose empty name would match an empty word. Among
// aliases, put the name that messages should show first, as MEM stands before MM, and give them
// all the same hasCommand, because the search by code asks only the first.
constexpr std::array<CommandName, 117> kCommandTable{{
    {"G", CommandCode::kGo},
    {"GO", CommandCode::kGo},
    {"RUN", CommandCode::kGo},
    {"RESET", CommandCode::kReset},
    {"REG", CommandCode::kReg},
    {"LOADH", CommandCode::kLoadHex},
    {"DASM", CommandCode::kDasm},
    {"MEM", CommandCode::kModifyMemory},
    {"MM", CommandCode::kModifyMemory},
    {"LOAD", CommandCode::kLoad},
    {"LISTON", CommandCode::kListOn},
    {"LISTOFF", CommandCode::kListOff},
    {"GOTIL", CommandCode::kGoTil},
    {"ST", CommandCode::kStep},
    {"STEP", CommandCode::kStep},
    {"T", CommandCode::kStep},
    {"BREAKA", CommandCode::kBreakA},
    {"BR", CommandCode::kBreakpoint},
    {"STEPTIL", CommandCode::kStepTil},
    {"SCRIPT", CommandCode::kScript},
    {"CAPTURE", CommandCode::kCapture},
    {"CAPTUREOFF", CommandCode::kCaptureOff},
    {"INPUTS", CommandCode::kInputs},
    {"ASM", CommandCode::kAsm},
    {"COLORS", CommandCode::kColors},
    {"UPLOAD", CommandCode::kUpload},
    {"CY", CommandCode::kCycles},
    {"CYCLES", CommandCode::kCycles},
    {"POD", CommandCode::kPod},
    {"CLEARMAP", CommandCode::kClearMap},
    {"PRINTON", CommandCode::kPrintOn},
    {"PRINTOFF", CommandCode::kPrintOff},
    {"QUIT", CommandCode::kQuit},
    {"EXIT", CommandCode::kQuit},
    {"HELP", CommandCode::kHelp},
    {"BW", CommandCode::kBw},
    {"SOURCE", CommandCode::kSource},
    {"TESTPORT", CommandCode::kTestPort},
    {"SYMBOL", CommandCode::kSymbol},
    {"LOADMAP", CommandCode::kLoadMap},
    {"WHEREIS", CommandCode::kWhereIs},
    {"NOBR", CommandCode::kNoBreakpoints},
    {"TRACE", CommandCode::kTrace},
    {"BREAKX", CommandCode::kBreakX},
    {"BREAKSP", CommandCode::kBreakSp},
    {"TRACEFULL", CommandCode::kTraceFull},
    {"FULLTRACE", CommandCode::kTraceFull},
    {"STEPFOR", CommandCode::kStepFor},
    {"PROGRAM", CommandCode::kProgram},
    {"INFO", CommandCode::kInfo},
    {"EVAL", CommandCode::kEval},
    {"PC", CommandCode::kPc},
    {"A", CommandCode::kAcc},
    {"ACC", CommandCode::kAcc},
    {"X", CommandCode::kXreg},
    {"XREG", CommandCode::kXreg},
    {"SP", CommandCode::kSp},
    {"IRQ", CommandCode::kIrq},
    {"INT", CommandCode::kIrq},
    {"FILL", CommandCode::kFill},
    {"BF", CommandCode::kFill},
    {"BLOCKFILL", CommandCode::kFill},
    {"H", CommandCode::kFlagH},
    {"C", CommandCode::kFlagC},
    {"N", CommandCode::kFlagN},
    {"Z", CommandCode::kFlagZ},
    {"I", CommandCode::kFlagI},
    {"CCR", CommandCode::kCcr},
    {"PRTA", CommandCode::kPortA},
    {"PORTA", CommandCode::kPortA},
    {"PRTB", CommandCode::kPortB},
    {"PORTB", CommandCode::kPortB},
    {"DDRA", CommandCode::kDdra},
    {"DDRB", CommandCode::kDdrb},
    {"TCSR", CommandCode::kTcsr},
    {"TIMER", CommandCode::kTimer},
    {"MD", CommandCode::kMemoryWindow},
    {"SHOW", CommandCode::kMemoryWindow},
    {"WAIT", CommandCode::kWait},
    {"INPUTA", CommandCode::kInputA},
    {"INPUTB", CommandCode::kInputB},
    {"ICSR", CommandCode::kIcsr},
    {"PEBSR", CommandCode::kPebsr},
    {"PECSR", CommandCode::kPecsr},
    {"MOR", CommandCode::kMor},
    {"EPCR", CommandCode::kEpcr},
    {"PDRA", CommandCode::kPdra},
    {"PDRB", CommandCode::kPdrb},
    // Names kept from the HC05 family tools that select nothing on this chip.
    {"SAVE", CommandCode::kSave, false},
    {"RESTORE", CommandCode::kRestore, false},
    {"HC05J1", CommandCode::kHc05J1, false},
    {"HC05J2", CommandCode::kHc05J2, false},
    {"TCMP", CommandCode::kTcmp, false},
    {"TCAP", CommandCode::kTcap, false},
    {"PRTC", CommandCode::kPortC, false},
    {"PORTC", CommandCode::kPortC, false},
    {"PRTD", CommandCode::kPortD, false},
    {"PORTD", CommandCode::kPortD, false},
    {"DDRC", CommandCode::kDdrc, false},
    {"DDRD", CommandCode::kDdrd, false},
    {"INPUTC", CommandCode::kInputC, false},
    {"INPUTD", CommandCode::kInputD, false},
    {"PROG", CommandCode::kProg, false},
    {"TCR", CommandCode::kTcr, false},
    {"TSR", CommandCode::kTsr, false},
    {"ICH", CommandCode::kIch, false},
    {"ICL", CommandCode::kIcl, false},
    {"OCH", CommandCode::kOch, false},
    {"OCL", CommandCode::kOcl, false},
    {"CNTH", CommandCode::kCnth, false},
    {"CNTL", CommandCode::kCntl, false},
    {"ACH", CommandCode::kAch, false},
    {"ACL", CommandCode::kAcl, false},
    {"COPON", CommandCode::kCopOn, false},
    {"COPOFF", CommandCode::kCopOff, false},
    {"INTEDGE", CommandCode::kIntEdge, false},
    {"INTLEVEL", CommandCode::kIntLevel, false},
}};

}  // namespace

// The span refers to static storage, so it stays valid for the whole run.
std::span<const CommandName> CommandTable() { return kCommandTable; }

// Compares whole words exactly: "STEPT" matches neither STEP nor STEPTIL, and lower-case input
// finds nothing. Names that have no command are found too and return their own code;
// IsCodeWithoutCommand tells them apart afterwards.
CommandCode LookupCommand(std::string_view word) {
  for (const CommandName& entry : kCommandTable)
    if (entry.name == word) return entry.code;
  return kNoCommand;
}

// The first entry with the code decides. For PORTC that is PRTC, whose hasCommand is false, so the
// answer is true.
bool IsCodeWithoutCommand(CommandCode code) {
  for (const CommandName& entry : kCommandTable)
    if (entry.code == code) return !entry.hasCommand;
  // A code that has no entry, kNoCommand among them, gives false, which is why the dispatcher
  // tests for kNoCommand separately.
  return false;
}

// The word the user typed plays no part: kStep gives "ST" even when the line said STEP or T. The
// view points at a string literal, so a caller may keep it.
std::string_view CommandNameOf(CommandCode code) {
  for (const CommandName& entry : kCommandTable)
    if (entry.code == code) return entry.name;
  return {};
}

}  // namespace zev
