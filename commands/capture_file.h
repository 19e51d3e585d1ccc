#pragma once
// The capture file: one line for every store a running program makes to
// PORTA or PORTB, stamped with the cycle counter before that instruction's
// cycles, so a port-driving routine can be checked against its timing.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/output_file.h"
#include "simcore/cell_value.h"
#include "simcore/sim_hooks.h"

namespace zev {

struct Machine;

inline constexpr std::string_view kCaptureUsage = "Correct usage - CAPTURE filename  -or- CAPTUREOFF";
inline constexpr std::string_view kCaptureExists = "File exists :  A - append  R - rewrite ";
inline constexpr std::string_view kCaptureStarted = "Output being captured in file ";
inline constexpr std::string_view kCaptureClosed = "Capture file closed";
inline constexpr std::string_view kCaptureWriteFailed = "Error writing capture file - capture stopped.";

// " 1234    A5:10100101  01:00000001"
std::string CaptureLine(uint32_t cycleCounter, CellValue portA, CellValue portB);

class CaptureFile : public PortCapture {
 public:
  explicit CaptureFile(const Machine& machine) : machine_(machine) {}

  // Opens (appending or rewriting) and writes the column heading. False when
  // the file cannot be opened or does not take the heading at once (a FIFO
  // nobody reads): the program never waits for it.
  bool Start(const std::filesystem::path& file, bool append);
  void Stop();
  bool On() const { return out_.IsOpen(); }
  // Set once a write failed; the next command reports it.
  bool TakeWriteFailure();

  void PortWritten(uint16_t address, CellValue value, uint32_t cycleCounter) override;

 private:
  const Machine& machine_;
  plat::OutputFile out_;
  bool failed_ = false;
};

}  // namespace zev
