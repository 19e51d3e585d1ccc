#include "commands/command_table.h"

#include <array>

namespace zev {
namespace {

constexpr std::array<CommandName, 117> kCommandTable{{
    {"G", 0},           {"GO", 0},          {"RUN", 0},        {"RESET", 1},
    {"REG", 2},         {"LOADH", 3},       {"DASM", 4},       {"MEM", 5},
    {"MM", 5},          {"LOAD", 6},        {"LISTON", 7},     {"LISTOFF", 8},
    {"GOTIL", 9},       {"ST", 10},         {"STEP", 10},      {"T", 10},
    {"BREAKA", 11},     {"BR", 12},         {"STEPTIL", 13},   {"SCRIPT", 14},
    {"CAPTURE", 15},    {"CAPTUREOFF", 16}, {"INPUTS", 17},    {"ASM", 18},
    {"COLORS", 19},     {"UPLOAD", 20},     {"CY", 21},        {"CYCLES", 21},
    {"POD", 22},        {"CLEARMAP", 23},   {"PRINTON", 26},   {"PRINTOFF", 27},
    {"QUIT", 28},       {"EXIT", 28},       {"HELP", 29},      {"BW", 32},
    {"SOURCE", 33},     {"TESTPORT", 34},   {"SYMBOL", 37},    {"LOADMAP", 38},
    {"WHEREIS", 39},    {"NOBR", 40},       {"TRACE", 41},     {"BREAKX", 42},
    {"BREAKSP", 43},    {"TRACEFULL", 44},  {"FULLTRACE", 44}, {"STEPFOR", 45},
    {"PROGRAM", 46},    {"INFO", 47},       {"EVAL", 50},      {"PC", 51},
    {"A", 52},          {"ACC", 52},        {"X", 53},         {"XREG", 53},
    {"SP", 54},         {"IRQ", 55},        {"INT", 55},       {"FILL", 58},
    {"BF", 58},         {"BLOCKFILL", 58},  {"H", 62},         {"C", 63},
    {"N", 64},          {"Z", 65},          {"I", 66},         {"CCR", 67},
    {"PRTA", 70},       {"PORTA", 70},      {"PRTB", 71},      {"PORTB", 71},
    {"DDRA", 74},       {"DDRB", 75},       {"TCSR", 77},      {"TIMER", 78},
    {"MD", 87},         {"SHOW", 87},       {"WAIT", 99},      {"INPUTA", 101},
    {"INPUTB", 102},    {"ICSR", 106},      {"PEBSR", 107},    {"PECSR", 108},
    {"MOR", 109},       {"EPCR", 110},      {"PDRA", 112},     {"PDRB", 113},
    // Names kept from the HC05 family tools that select nothing on this chip.
    {"SAVE", 24, false}, {"RESTORE", 25, false}, {"HC05J1", 30, false}, {"HC05J2", 31, false},
    {"TCMP", 56, false}, {"TCAP", 59, false}, {"PRTC", 72, false}, {"PORTC", 72, false},
    {"PRTD", 73, false}, {"PORTD", 73, false}, {"DDRC", 79, false}, {"DDRD", 80, false},
    {"INPUTC", 103, false}, {"INPUTD", 104, false}, {"PROG", 111, false}, {"TCR", 115, false},
    {"TSR", 116, false}, {"ICH", 117, false}, {"ICL", 118, false}, {"OCH", 119, false},
    {"OCL", 120, false}, {"CNTH", 121, false}, {"CNTL", 122, false}, {"ACH", 123, false},
    {"ACL", 124, false}, {"COPON", 125, false}, {"COPOFF", 126, false}, {"INTEDGE", 127, false},
    {"INTLEVEL", 128, false},
}};

}  // namespace

std::span<const CommandName> CommandTable() { return kCommandTable; }

int LookupCommand(std::string_view word) {
  for (const CommandName& entry : kCommandTable)
    if (entry.name == word) return entry.code;
  return kNoCommand;
}

bool IsCodeWithoutCommand(int code) {
  for (const CommandName& entry : kCommandTable)
    if (entry.code == code) return !entry.hasCommand;
  return false;
}

std::string_view CommandNameOf(int code) {
  for (const CommandName& entry : kCommandTable)
    if (entry.code == code) return entry.name;
  return {};
}

}  // namespace zev
