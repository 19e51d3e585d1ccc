/*
 * Carries out the commands that set or show chip state directly. The table at the end binds each
 * command code to a handler, which gets its parsed number in args.value. A typical handler checks
 * or masks the value, stores it in the Machine, refreshes the affected screen areas and calls
 * DecodeAtPc so that the decoded state follows the change. Refused values are reported before
 * anything is stored, so the machine stays as it was.
 */
#include "commands/value_commands.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "commands/eval_command.h"
#include "commands/memory_commands.h"
#include "commands/memory_rows.h"
#include "commands/parse_value.h"
#include "commands/sim_context.h"
#include "simcore/execute.h"
#include "simcore/peripherals.h"
#include "simcore/sim_errors.h"

namespace zev {
namespace {

constexpr SimMessage kMessageBothZAndN = SimMessage::BothZAndN;
constexpr SimMessage kMessagePcRange = SimMessage::PcOutOfRange;
constexpr SimMessage kMessageSpRange = SimMessage::SpOutOfRange;
constexpr std::string_view kPodAttached = "Command invalid with POD attached";

// This is the machine's refresh hook, not c.screen: c.screen may be null in batch mode, but the
// hook is dereferenced by nearly every setter and must be set.
ScreenRefresh& Screen(SimContext& c) { return *c.machine.hooks.screen; }

// Addresses run from 0 to kMemorySize - 1; anything above is refused, not wrapped. PC is stored
// before the refreshes and the decode, which work from the new address.
void SetPc(SimContext& c, const CommandArgs& args) {
  if (args.value >= kMemorySize) {
    ReportSimError(c.machine, kMessagePcRange);
    return;
  }
  c.machine.PC = args.value;
  Screen(c).RefreshPc();
  Screen(c).RefreshCodeArea();
  DecodeAtPc(c.machine);
}

// Keeps the low eight bits without complaint, so $1FF stores $FF.
void SetA(SimContext& c, const CommandArgs& args) {
  c.machine.A = args.value & 0xFF;
  Screen(c).RefreshRegisters();
  DecodeAtPc(c.machine);
}

void SetX(SimContext& c, const CommandArgs& args) {
  c.machine.X = args.value & 0xFF;
  Screen(c).RefreshRegisters();
  DecodeAtPc(c.machine);
}

// Unlike A and X, a value outside $E0 to $FF is refused instead of masked, so SP always keeps a
// stack address when set here.
void SetSp(SimContext& c, const CommandArgs& args) {
  if (args.value < 0xE0 || args.value > 0xFF) {
    ReportSimError(c.machine, kMessageSpRange);
    return;
  }
  c.machine.SP = static_cast<uint8_t>(args.value);
  Screen(c).RefreshRegisters();
  DecodeAtPc(c.machine);
}

// H, C and I take any bit; N and Z refuse to be set together.
void SetFlag(SimContext& c, uint8_t& flag, uint8_t value) {
  // The reference points into c.machine, so the refresh and the decode below already see the new
  // flag.
  flag = value;
  Screen(c).RefreshFlags();
  DecodeAtPc(c.machine);
}

// Bit 0 alone counts, so a value of 2 clears the flag.
void SetH(SimContext& c, const CommandArgs& args) { SetFlag(c, c.machine.H, args.value & 1); }
void SetC(SimContext& c, const CommandArgs& args) { SetFlag(c, c.machine.C, args.value & 1); }
void SetI(SimContext& c, const CommandArgs& args) { SetFlag(c, c.machine.I, args.value & 1); }

// Setting N is refused while Z is 1, but clearing it is always allowed. To go from Z to N, clear Z
// first or set both at once through SetCcrCommand.
void SetN(SimContext& c, const CommandArgs& args) {
  if ((args.value & 1) != 0 && c.machine.Z == 1) {
    ReportSimError(c.machine, kMessageBothZAndN);
    return;
  }
  SetFlag(c, c.machine.N, args.value & 1);
}

// The mirror of SetN: together they keep N and Z from both being 1.
void SetZ(SimContext& c, const CommandArgs& args) {
  if ((args.value & 1) != 0 && c.machine.N == 1) {
    ReportSimError(c.machine, kMessageBothZAndN);
    return;
  }
  SetFlag(c, c.machine.Z, args.value & 1);
}

// Bits 0..4 are C, Z, N, I, H.
void SetCcrCommand(SimContext& c, const CommandArgs& args) {
  // Mask $06 covers Z and N. The test looks at the new value alone, since all five flags are
  // replaced. For example, $15 sets C, N and H and clears Z and I.
  if ((args.value & 0x06) == 0x06) {
    ReportSimError(c.machine, kMessageBothZAndN);
    return;
  }
  Machine& m = c.machine;
  m.C = args.value & 1;
  m.Z = (args.value >> 1) & 1;
  m.N = (args.value >> 2) & 1;
  m.I = (args.value >> 3) & 1;
  m.H = (args.value >> 4) & 1;
  Screen(c).RefreshFlags();
}

// With a pod attached the pin cannot be set from here; the command shows a message and changes
// nothing.
void SetIrq(SimContext& c, const CommandArgs& args) {
  if (c.machine.PodAttached) {
    c.sink.WriteLine(kPodAttached);
    return;
  }
  SetIrqPin(c.machine, args.value & 1);
  Screen(c).RefreshIrqPin();
  Screen(c).RefreshMemoryWindow();
  DecodeAtPc(c.machine);
}

void ShowInputs(SimContext& c, const CommandArgs&) {
  c.sink.WriteLine("Port A - " + CellText(c.machine.INPUTA) + "  Port B - " +
                   CellText(c.machine.INPUTB));
}

void SetInputs(SimContext& c, const CommandArgs& args, bool portA) {
  if (c.machine.PodAttached) {
    c.sink.WriteLine(kPodAttached);
    return;
  }
  // Port A takes eight bits and port B two, so $FF becomes 3 on port B.
  if (portA)
    SetInputA(c.machine, args.value & 0xFF);
  else
    SetInputB(c.machine, args.value & 0x03);
  Screen(c).RefreshPortsAndPins();
  // Answers with both ports, whichever one was changed, so the user sees the masked result.
  ShowInputs(c, args);
}

void InputA(SimContext& c, const CommandArgs& args) { SetInputs(c, args, true); }
void InputB(SimContext& c, const CommandArgs& args) { SetInputs(c, args, false); }

// The I/O register commands, by command code.
struct RegisterCommand {
  CommandCode code;
  uint16_t address;
};

// A code bound to WriteRegister in kBindings needs a row here; without one the command would find
// no address and write nothing.
constexpr std::array<RegisterCommand, 13> kRegisterCommands{{
    {CommandCode::kPortA, kPortA}, {CommandCode::kPortB, kPortB}, {CommandCode::kDdra, kDdrA}, {CommandCode::kDdrb, kDdrB}, {CommandCode::kTcsr, kTcsr},
    {CommandCode::kTimer, kTimer}, {CommandCode::kIcsr, kIcsr}, {CommandCode::kPebsr, kPebsr}, {CommandCode::kPecsr, kPecsr}, {CommandCode::kMor, kMor},
    {CommandCode::kEpcr, kEpcr}, {CommandCode::kPdra, kPdrA}, {CommandCode::kPdrb, kPdrB},
}};

// One handler serves all the register commands: args.code picks the address, and the low byte of
// the value goes through PokeCell rather than straight into the cell array.
void WriteRegister(SimContext& c, const CommandArgs& args) {
  for (const RegisterCommand& r : kRegisterCommands)
    if (r.code == args.code) PokeCell(c.machine, r.address, args.value & 0xFF);
}

void MemoryWindow(SimContext& c, const CommandArgs& args) {
  // Keeps bits 4 to 9, which rounds the start down to a multiple of 16 and limits it to $3F0. For
  // example, $1234 becomes $230.
  c.machine.MemoryWindowStart = args.value & 0x3F0;
  Screen(c).RefreshMemoryWindow();
  // Without a screen the window's new rows are the only way to see memory.
  if (c.screen == nullptr)
    for (int row = 0; row < kMemoryRows; ++row) c.sink.WriteLine(MemoryRowText(c.machine, row));
}

void ListOn(SimContext& c, const CommandArgs&) { c.machine.ListingOn = true; }
void ListOff(SimContext& c, const CommandArgs&) { c.machine.ListingOn = false; }

// REG shows the register line even while the listing after each step is off.
void ShowRegisters(SimContext& c, const CommandArgs&) {
  // DecodeAtPc prints the line when ListingOn is set, so the flag is forced on for this one call
  // and then put back; without the restore, REG would switch the listing on for good.
  const bool listing = c.machine.ListingOn;
  c.machine.ListingOn = true;
  DecodeAtPc(c.machine);
  c.machine.ListingOn = listing;
}

void Reset(SimContext& c, const CommandArgs&) { ResetChip(c.machine); }

// ModifyMemory, FillBlock and Evaluate come from other command files; the rest are defined above.
// Several codes may share a handler, which then tells them apart by args.code.
constexpr CommandBinding kBindings[] = {
    {CommandCode::kReset, Reset},          {CommandCode::kReg, ShowRegisters}, {CommandCode::kModifyMemory, ModifyMemory},   {CommandCode::kListOn, ListOn},
    {CommandCode::kListOff, ListOff},        {CommandCode::kInputs, ShowInputs},   {CommandCode::kEval, Evaluate},
    {CommandCode::kPc, SetPc},         {CommandCode::kAcc, SetA},         {CommandCode::kXreg, SetX},          {CommandCode::kSp, SetSp},
    {CommandCode::kIrq, SetIrq},        {CommandCode::kFill, FillBlock},    {CommandCode::kFlagH, SetH},          {CommandCode::kFlagC, SetC},
    {CommandCode::kFlagN, SetN},          {CommandCode::kFlagZ, SetZ},         {CommandCode::kFlagI, SetI},          {CommandCode::kCcr, SetCcrCommand},
    {CommandCode::kPortA, WriteRegister}, {CommandCode::kPortB, WriteRegister}, {CommandCode::kDdra, WriteRegister}, {CommandCode::kDdrb, WriteRegister},
    {CommandCode::kTcsr, WriteRegister}, {CommandCode::kTimer, WriteRegister}, {CommandCode::kMemoryWindow, MemoryWindow},  {CommandCode::kInputA, InputA},
    {CommandCode::kInputB, InputB},       {CommandCode::kIcsr, WriteRegister}, {CommandCode::kPebsr, WriteRegister}, {CommandCode::kPecsr, WriteRegister},
    {CommandCode::kMor, WriteRegister}, {CommandCode::kEpcr, WriteRegister}, {CommandCode::kPdra, WriteRegister}, {CommandCode::kPdrb, WriteRegister},
};

}  // namespace

// The span refers to a static array, so callers may keep it for the whole run.
std::span<const CommandBinding> ValueCommandBindings() { return kBindings; }

}  // namespace zev
