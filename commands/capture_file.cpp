/*
 * Formats and writes the port capture. Start opens the file and writes the heading, PortWritten
 * then adds a line per reported store, and a failed write closes the file and leaves a flag that
 * TakeWriteFailure hands out once.
 */
#include "commands/capture_file.h"

#include "simcore/cell_value.h"
#include "simcore/machine.h"

namespace zev {

namespace {

std::string PortColumn(CellValue cell) {
  std::string text = CellText(cell) + ":";
  // Bits run from 7 down to 0, so $A5 gives A5:10100101; a cell that isn't defined shows eight x.
  for (int bit = 7; bit >= 0; --bit) text += !IsDefined(cell) ? 'x' : (cell >> bit & 1) ? '1' : '0';
  return text;
}

}  // namespace

std::string CaptureLine(uint32_t cycleCounter, CellValue portA, CellValue portB) {
  // Only the low 16 bits fit the column: a count of $12345 prints as 2345.
  return " " + Hex4(cycleCounter & 0xFFFF) + "    " + PortColumn(portA) + "  " + PortColumn(portB);
}

bool CaptureFile::Start(const std::filesystem::path& file, bool append) {
  Stop();
  if (!out_.Open(file, append ? plat::OutputMode::kAppend : plat::OutputMode::kTruncate)) return false;
  failed_ = false;
  if (out_.Write("\ncycle#       A            B       \n  Hex    Hex:Binary   Hex:Binary  \n\n") &&
      out_.Flush())
    return true;
  Stop();
  return false;
}

void CaptureFile::Stop() {
  out_.Close();
}

bool CaptureFile::TakeWriteFailure() {
  const bool failed = failed_;
  failed_ = false;
  return failed;
}

void CaptureFile::PortWritten(uint16_t address, CellValue value, uint32_t cycleCounter) {
  (void)address;
  (void)value;
  if (!out_.IsOpen()) return;
  // Both ports are read from memory, whichever of them was written, so each line shows the pair.
  if (!out_.Write(CaptureLine(cycleCounter, machine_.memory.cells[kPortA], machine_.memory.cells[kPortB]) +
                  '\n')) {
    Stop();
    failed_ = true;
  }
}

}  // namespace zev
