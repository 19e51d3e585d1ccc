#pragma once
// The numbered simulation messages and the one routine that prints them.

#include <cstdint>
#include <string_view>

namespace zev {

struct Machine;

inline constexpr int kSimMessageCount = 49;

// The simulation messages by number; several are kept for numbering only
// and never raised.
enum class SimMessage : int {
  ImproperParameter = 1,
  UndefinedOpcode = 2,
  UnimplementedOpcode = 3,
  PresetBreakpoint = 4,
  OperatorInterrupt = 5,
  UninitializedOpcode = 6,
  ChecksumError = 7,
  InvalidErrorCall = 8,
  RamAddressTooLarge = 9,
  UndefinedSpOnIntr = 10,
  SkipUnspecified = 11,
  UndefinedSpOnJsr = 12,
  UndefinedSpOnInterrupt = 13,
  WriteToUnimplemented = 14,
  WriteToRom = 15,
  NoSuchCommand = 16,
  ExecuteFromUnimplemented = 17,
  UninitializedAccumulator = 18,
  MissingFileName = 19,
  UninitializedMemory = 20,
  UnimplementedMemory = 21,
  WriteWatch = 22,
  InappropriateTimerMode = 23,
  RamSpaceExceeded = 24,
  RomSpaceExceeded = 25,
  OpcodeFormNotValid = 26,
  UninitializedX = 27,
  WriteToReadOnly = 28,
  WriteToTimerCounter = 29,
  StackToInvalidRam = 30,
  UndefinedSpOnReturn = 31,
  InvalidStackOnReturn = 32,
  TcapUndefined = 33,
  PortInputUndefined = 34,
  PortOutputUndefined = 35,
  InterruptFailed = 36,
  ReadUnimplementedRam = 37,
  PortUndefined = 38,
  BothZAndN = 39,
  PcOutOfRange = 40,
  StopModeEntered = 41,
  SpOutOfRange = 42,
  IllegalAddressReset = 43,
  MorOnlyInTestMode = 44,
  CopTimerOverflow = 45,
  BreakOnA = 46,
  BreakOnX = 47,
  BreakOnSp = 48,
  PcUndefined = 49,
  ShortLocationPrefix = 98,  // "At location XX - ", no line end
  LocationPrefix = 99,       // "At location XXXX - ", no line end
};

// Text of message n (1..49); empty for any other n.
std::string_view SimMessageText(int n);

// 1..49: bell, the text and a line end (and the printer copy); the two
// prefixes: the location from ErrorLocation, completed by the next message;
// anything else: "Invalid error call - consult system programmer." on the
// screen only, without a bell.
void ReportSimError(Machine& machine, SimMessage message);

// ErrorLocation := address, the prefix, then UninitializedMemory for an XX
// cell below $400, else UnimplementedMemory; sets HaltRequested.
void ReportReadError(Machine& machine, std::uint32_t address);

}  // namespace zev
