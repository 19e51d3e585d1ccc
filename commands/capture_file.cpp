#include "commands/capture_file.h"

#include "simcore/cell_value.h"
#include "simcore/machine.h"

namespace zev {

namespace {

std::string PortColumn(CellValue cell) {
  std::string text = CellText(cell) + ":";
  for (int bit = 7; bit >= 0; --bit) text += !IsDefined(cell) ? 'x' : (cell >> bit & 1) ? '1' : '0';
  return text;
}

}  // namespace

std::string CaptureLine(uint32_t cycleCounter, CellValue portA, CellValue portB) {
  return " " + Hex4(cycleCounter & 0xFFFF) + "    " + PortColumn(portA) + "  " + PortColumn(portB);
}

bool CaptureFile::Start(const std::filesystem::path& file, bool append) {
  Stop();
  out_.open(file, append ? std::ios::app : std::ios::trunc);
  if (!out_) {
    out_.close();
    return false;
  }
  out_ << "\ncycle#       A            B       \n  Hex    Hex:Binary   Hex:Binary  \n\n";
  failed_ = false;
  return true;
}

void CaptureFile::Stop() {
  if (out_.is_open()) out_.close();
  out_.clear();
}

bool CaptureFile::TakeWriteFailure() {
  const bool failed = failed_;
  failed_ = false;
  return failed;
}

void CaptureFile::PortWritten(uint16_t address, CellValue value, uint32_t cycleCounter) {
  (void)address;
  (void)value;
  if (!out_.is_open()) return;
  out_ << CaptureLine(cycleCounter, machine_.memory.cells[kPortA], machine_.memory.cells[kPortB]) << '\n';
  if (!out_) {
    Stop();
    failed_ = true;
  }
}

}  // namespace zev
