// The built-in software 68HC705K1 in the programming socket, behind the
// printer-port registers (ZEV05K_LPTn=sim-socket or sim-socket:FILE). It
// follows the socket protocol at the register level: clocks held in reset
// bring it into its test mode (handshake on status bit 5), then every two
// clocks are one bus cycle whose data byte its core executes; status bit 6
// shows its address line A8 while the read modes drive it, which is how a
// BCC after a shift answers one bit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/printer_port.h"
#include "platform/sim_socket_cpu.h"
#include "platform/sim_socket_part.h"

namespace plat {

// Clocks the part must see while held in reset before it answers.
inline constexpr int kSocketSyncClocks = 18004;

class SimSocketPort final : public PrinterPort, private SocketMemory {
 public:
  explicit SimSocketPort(SimSocketPart part);
  // The part's file is written when anything was programmed.
  ~SimSocketPort() override;

  void WriteData(std::uint8_t value) override { data_ = value; }
  void WriteControl(std::uint8_t value) override;
  std::uint8_t ReadStatus() override;

  const SimSocketPart& Part() const { return part_; }
  const SimSocketCpu& Cpu() const { return cpu_; }
  // The last failure to write the part's file ("" when none).
  const std::string& SaveError() const { return saveError_; }

 private:
  // SocketMemory: the part's memory map in test mode.
  std::uint8_t Read(std::uint16_t address) override;
  void Write(std::uint16_t address, std::uint8_t value) override;

  void EnterReset();
  void ReleaseReset();
  void WriteEpcr(std::uint8_t value);
  void WritePecsr(std::uint8_t value);
  bool ProgramMode() const { return (testControl_ & 0x01) != 0; }
  bool AnswerDriven() const { return (testControl_ & 0x10) != 0; }

  SimSocketPart part_;
  SimSocketCpu cpu_;
  std::string saveError_;

  std::uint8_t data_ = 0;
  bool resetHeld_ = false;
  bool clockHigh_ = false;
  int syncClocks_ = 0;
  bool running_ = false;  // in test mode, out of reset
  bool secondClock_ = false;

  // The part's registers and RAM as the fed instructions reach them.
  std::uint8_t ram_[256] = {};
  std::uint8_t testControl_ = 0;  // $1F: $21 program mode, $30 read mode
  std::uint8_t epcr_ = 0;         // $18: ELAT bit 2, MPGM bit 1, EPGM bit 0
  std::uint8_t pebsr_ = 0;        // $0E
  std::uint8_t pecsr_ = 0;        // $0F, bit 5 PEPGM
  std::uint8_t morLatch_ = 0;
  std::uint16_t latchAddress_ = 0;
  std::uint8_t latchData_ = 0;
  bool latched_ = false;
};

// The back end for a "sim-socket" setting; `argument` is the text after
// "sim-socket:" ("" for none). Null with a reason when the setting or the
// part's file cannot be used.
std::unique_ptr<PrinterPort> OpenSimSocketPort(const std::string& argument, std::string& error);

}  // namespace plat
