// The register, flag, cycle, port, pin and timer fields. Values are written
// characters only where the layout's colour already stands, so a refresh
// never disturbs the DEBUG window's text or cursor.
#include <array>
#include <string>

#include "screen/debugger_screen.h"
#include "simcore/cell_value.h"
#include "simcore/core_internal.h"

namespace zev {
namespace {

// An undefined cell counts as 0 here, so its pins are drawn as inputs or at low level.
bool Bit(CellValue value, int bit) { return IsDefined(value) && ((value >> bit) & 1) != 0; }

// PB1 serves the oscillator when MOR bits 6 and 5 are both set.
bool OscillatorOnPb1(const Machine& machine) {
  // An undefined MOR does not count as selecting the oscillator. $60 and $E0 do, $40 does not, as
  // both bits are needed.
  const CellValue mor = machine.memory.cells[kMor];
  return IsDefined(mor) && (mor & 0x60) == 0x60;
}

struct FlagField {
  int col;
  char letter;
  // A pointer to member lets one loop in RefreshFlags read all five flags from the machine.
  std::uint8_t Machine::*flag;
};

constexpr std::array<FlagField, 5> kFlagFields{{
    {15, 'H', &Machine::H},
    {16, 'I', &Machine::I},
    {17, 'N', &Machine::N},
    {18, 'Z', &Machine::Z},
    {19, 'C', &Machine::C},
}};

}  // namespace

void DebuggerScreen::RefreshRegisters() {
  screen_.WriteCharsAt(2, 7, CellText(machine_.A));
  screen_.WriteCharsAt(3, 7, CellText(machine_.X));
  screen_.WriteCharsAt(4, 7, CellText(machine_.SP));
}

void DebuggerScreen::RefreshPc() {
  // PcUndefined is a marker and no address, so it is shown as "XXXX" and not as a number.
  screen_.WriteCharsAt(5, 5, machine_.PC == PcUndefined ? std::string("XXXX") : Hex4(machine_.PC));
}

void DebuggerScreen::ShowCycles() { screen_.WriteCharsAt(8, 5, Hex4(machine_.CycleCounter)); }

void DebuggerScreen::RefreshFlags() {
  for (const FlagField& field : kFlagFields) {
    const char shown = machine_.*field.flag != 0 ? field.letter : '.';
    screen_.WriteCharsAt(12, field.col, std::string(1, shown));
  }
}

// The digit stands on the outer side of the arrow's chip edge in neither case by chance: on the
// left it comes first, on the right last. The arrow gives the direction, so a high output reads
// "1<" on the left and ">1" on the right, and a high input "1>" and "<1".
void DebuggerScreen::WritePinPair(int row, int col, bool output, bool level, bool rightSide) {
  const char digit = level ? '1' : '0';
  std::string text;
  if (rightSide)
    text = {output ? '>' : '<', digit};
  else
    text = {digit, output ? '<' : '>'};
  screen_.WriteAt(row, col, text, Attr(ColourSlot::kText));
}

void DebuggerScreen::RefreshPortsAndPins() {
  const std::uint8_t text = Attr(ColourSlot::kText);
  const CellValue* cells = machine_.memory.cells.data();
  screen_.WriteAt(2, 17, CellText(core::PortLevel(machine_, 0)), text);
  screen_.WriteAt(3, 17, CellText(core::PortLevel(machine_, 1)), text);
  screen_.WriteAt(4, 17, CellText(cells[kDdrA]), text);
  screen_.WriteAt(5, 17, CellText(cells[kDdrB]), text);
  // The port values above are always written, but the pins lie under the large source window and
  // must not be drawn over it.
  if (source_ != nullptr && source_->CoversChip()) return;

  const CellValue ddrA = cells[kDdrA];
  const CellValue ddrB = cells[kDdrB];
  for (int bit = 0; bit < 8; ++bit) {
    const bool output = Bit(ddrA, bit);
    // An output pin shows the bit in the port's cell, an input pin the level applied from outside,
    // held in INPUTA.
    const bool level = output ? Bit(cells[kPortA], bit) : Bit(machine_.INPUTA, bit);
    // Bits 0 to 3 go down the left side on rows 6 to 9. Bits 4 to 7 go up the right side: 13 - 4
    // is row 9, 13 - 7 is row 6.
    if (bit < 4)
      WritePinPair(6 + bit, 21, output, level, false);
    else
      WritePinPair(13 - bit, 30, output, level, true);
  }
  for (int bit = 0; bit < 2; ++bit) {
    const bool output = Bit(ddrB, bit);
    const bool level = output ? Bit(cells[kPortB], bit) : Bit(machine_.INPUTB, bit);
    // Bit 0 lands on row 4 and bit 1 on row 3, where "Osc" may overwrite it below; that text
    // therefore has to be written after this loop.
    WritePinPair(4 - bit, 21, output, level, false);
  }
  // "Osc" reaches one column left of the pin; it goes again with the option.
  if (OscillatorOnPb1(machine_))
    screen_.WriteAt(3, 20, "Osc", text);
  else
    screen_.WriteAt(3, 20, " ", text);
  // The pod is asked only when attached; without one the reset line is shown high.
  const bool resetHigh = !machine_.PodAttached || !machine_.hooks.pod->ResetLineLow();
  screen_.WriteAt(2, 21, resetHigh ? "1>" : "0>", text);
  RefreshIrqPin();
}

void DebuggerScreen::RefreshIrqPin() {
  // This check is repeated here because the method is also called on its own, not only from
  // RefreshPortsAndPins.
  if (source_ != nullptr && source_->CoversChip()) return;
  screen_.WriteAt(5, 21, machine_.IrqPin != 0 ? "1>" : "0>", Attr(ColourSlot::kText));
}

void DebuggerScreen::RefreshTimerWindow() {
  const std::uint8_t timer = Attr(ColourSlot::kTimer);
  screen_.WriteAt(8, 17, CellText(machine_.memory.cells[kTcsr]), timer);
  screen_.WriteAt(9, 17, CellText(machine_.memory.cells[kTimer]), timer);
}

void DebuggerScreen::ShowPodState() {
  if (source_ != nullptr && source_->CoversChip()) return;
  if (machine_.PodAttached)
    screen_.WriteAt(12, 22, "POD:ENABLED", Attr(ColourSlot::kText));
  else
    screen_.WriteAt(12, 22, "POD:missing", Attr(ColourSlot::kHighlight));
}

void DebuggerScreen::ShowTraceIndicator(std::string_view text) {
  screen_.WriteAt(11, 2, text, Attr(ColourSlot::kText));
}

void DebuggerScreen::RefreshAll() {
  RefreshCodeArea();
  // The exchange with the pod comes before the fields are drawn, so that anything it changes in
  // the machine shows in this same refresh.
  if (machine_.PodAttached) machine_.hooks.pod->ExchangeStatus();
  RefreshPortsAndPins();
  RefreshTimerWindow();
  RefreshIrqPin();
  RefreshMemoryWindow();
  RefreshRegisters();
  RefreshFlags();
  RefreshPc();
  ShowPodState();
}

// No old value may look current while the program runs, so value fields get dashes and pin pairs
// blanks. RefreshAll does not call ShowCycles, so the cycle field needs that call of its own
// afterwards.
void DebuggerScreen::BlankForFreeRun() {
  for (int row = 2; row <= 4; ++row) screen_.WriteCharsAt(row, 7, "--");
  screen_.WriteCharsAt(5, 5, "----");
  // Rows 2 to 5 are the port levels and data direction registers, rows 8 and 9 the timer fields.
  for (int row : {2, 3, 4, 5, 8, 9}) screen_.WriteCharsAt(row, 17, "--");
  for (int row = 14; row <= 17; ++row)
    screen_.WriteCharsAt(row, 10,
                         "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --  ................  ");
  screen_.WriteCharsAt(8, 5, "----");
  for (int row = 6; row <= 9; ++row) {
    screen_.WriteCharsAt(row, 21, "  ");
    screen_.WriteCharsAt(row, 30, "  ");
  }
  // With the oscillator option set, row 3 holds the fixed text "Osc" and no level, so it stays.
  if (!OscillatorOnPb1(machine_)) screen_.WriteCharsAt(3, 21, "  ");
  for (int row : {2, 4, 5}) screen_.WriteCharsAt(row, 21, "  ");
  screen_.WriteCharsAt(12, 15, "-----");
  // The code area shows nothing while the program runs free; before a GO
  // the large source window is blanked from its own left edge, before a
  // GOTIL only from the code column.
  const bool wide = source_ != nullptr && source_->CoversChip() && !context_.state.run.runUntil;
  // The blanks run to column 79 in both cases: 59 characters from column 21, or 45 from the code
  // column.
  const int blankFrom = wide ? 21 : kCodeCol;
  for (int row = kCodeFirstRow; row <= kCodeLastRow; ++row)
    screen_.WriteCharsAt(row, blankFrom, std::string(static_cast<std::size_t>(80 - blankFrom), ' '));
  // Nothing else reaches the terminal until the run ends.
  screen_.Flush();
}

}  // namespace zev
