// The eight operations of the programmer menu, between the simulator's
// memory, MOR and personality array and the part in the socket.
#pragma once

#include <string_view>

#include "pod/programmer_console.h"
#include "pod/programmer_image.h"
#include "pod/socket_bus.h"
#include "simcore/machine.h"

namespace zev {

class Programmer {
 public:
  Programmer(SocketBus& bus, ProgrammerConsole& console, Machine& machine, ProgrammerState& state)
      : bus_(bus), console_(console), machine_(machine), state_(state) {}

  void ProgramEprom();        // P: the simulator's defined bytes into the EPROM
  void LoadSimulator();       // L: the EPROM into the simulator
  void BlankCheck();          // B
  void VerifyEprom();         // V: the EPROM against the simulator
  void ProgramPersonality();  // E
  void DumpPersonality();     // U: the personality EPROM into the simulator
  void ProgramMorByte();      // M
  void ReadMorByte();         // R

  // Menu item 1..8.
  void RunItem(int item);

 private:
  // PartSync, with "Cannot communicate with part." when it fails.
  bool Synchronise();
  // Read mode, then $200-$3FF into the image bytes.
  bool ReadEpromIntoImage();
  void VerifyProgrammed();
  // One personality bit; false (with the message) when the part is gone.
  bool ReadPersonalityBit(int bit, bool& value);

  // Progress: the label, then each number written over the last one.
  void StartProgress(std::string_view label, int width);
  void ShowProgress(unsigned value);

  SocketBus& bus_;
  ProgrammerConsole& console_;
  Machine& machine_;
  ProgrammerState& state_;
  int progressWidth_ = 4;
};

}  // namespace zev
