/*
 * Holds the programmable cells of the simulated part, turns the setting text into a file name and
 * faults, and moves the cells between memory and the file. Programming ORs new ones into the cells
 * and marks the part changed only if a bit really changed, which is what SaveIfChanged goes by.
 * Stuck bits are laid over EPROM and MOR values on reading, so the cells and the file keep what
 * was programmed, not what the faults show.
 */
#include "platform/sim_socket_part.h"

#include "platform/file_save.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Takes one to four characters. std::stoul stops quietly at the first character that is not a hex
// digit, so the final length test is what rejects text such as "2G0".
bool ParseHex(const std::string& text, unsigned long& value) {
  if (text.empty() || text.size() > 4) return false;
  std::size_t used = 0;
  try {
    value = std::stoul(text, &used, 16);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

// "ADDR.BIT": a user EPROM address or the MOR, and a bit number.
bool ParseStuck(const std::string& text, int level, StuckBit& stuck) {
  const std::size_t dot = text.find('.');
  // Exactly one character must follow the dot. "$3FF.7" gives address $3FF and bit 7, while
  // "3FF.12" is refused.
  if (dot == std::string::npos || dot + 2 != text.size()) return false;
  unsigned long address = 0;
  std::string addressText = text.substr(0, dot);
  if (!addressText.empty() && addressText[0] == '$') addressText.erase(0, 1);
  if (!ParseHex(addressText, address)) return false;
  const char bit = text[dot + 1];
  if (bit < '0' || bit > '7') return false;
  const bool eprom = address >= kSocketEpromFirst && address < kSocketEpromFirst + kSocketEpromSize;
  if (!eprom && address != kSocketMorAddress) return false;
  stuck = StuckBit{static_cast<std::uint16_t>(address), bit - '0', level};
  return true;
}

bool ParseOption(const std::string& option, SocketFaults& faults) {
  if (option == "mute") {
    faults.mute = true;
    return true;
  }
  for (int level = 0; level <= 1; ++level) {
    const std::string prefix = "stuck" + std::to_string(level) + "=";
    if (option.rfind(prefix, 0) != 0) continue;
    StuckBit stuck;
    if (!ParseStuck(option.substr(prefix.size()), level, stuck)) return false;
    faults.stuck.push_back(stuck);
    return true;
  }
  return false;
}

}  // namespace

std::optional<SocketSetting> ParseSocketSetting(const std::string& argument, std::string& error) {
  SocketSetting setting;
  std::size_t start = argument.find(',');
  setting.file = argument.substr(0, start);
  // Each pass takes the text between two commas, or up to the end after the last one. An empty
  // option, as in "part.bin,", is an error, and a file name cannot contain a comma.
  while (start != std::string::npos) {
    const std::size_t next = argument.find(',', start + 1);
    const std::string option = argument.substr(start + 1, next == std::string::npos ? next : next - start - 1);
    if (!ParseOption(option, setting.faults)) {
      error = "unknown sim-socket option \"" + option +
              "\" (use mute, stuck0=ADDR.BIT or stuck1=ADDR.BIT)";
      return std::nullopt;
    }
    start = next;
  }
  return setting;
}

SimSocketPart::SimSocketPart(std::string file, SocketFaults faults)
    : file_(std::move(file)), faults_(std::move(faults)) {}

bool SimSocketPart::Load(std::string& error) {
  if (file_.empty()) return true;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return true;
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    error = "cannot read " + file_ + ": " + std::strerror(errno);
    return false;
  }
  // Asking for one byte more than the 521 of a part file makes a longer file show up as a wrong
  // count, just as a shorter one does. The cells are still untouched at that point.
  std::string bytes(kFileSize + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != kFileSize) {
    error = file_ + " is not a sim-socket part file (it must hold " + std::to_string(kFileSize) +
            " bytes)";
    return false;
  }
  for (std::size_t i = 0; i < kSocketEpromSize; ++i) eprom_[i] = static_cast<std::uint8_t>(bytes[i]);
  personality_ = 0;
  for (int i = 0; i < 8; ++i)
    personality_ |= std::uint64_t{static_cast<std::uint8_t>(bytes[kSocketEpromSize + i])} << (8 * i);
  mor_ = static_cast<std::uint8_t>(bytes[kSocketEpromSize + 8]);
  changed_ = false;
  return true;
}

bool SimSocketPart::SaveIfChanged(std::string& error) {
  if (!changed_ || file_.empty()) return true;
  std::string bytes(eprom_.begin(), eprom_.end());
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(personality_ >> (8 * i)));
  bytes.push_back(static_cast<char>(mor_));
  if (!SaveFile(file_, bytes)) {
    error = "cannot write " + file_ + ": " + std::strerror(errno);
    return false;
  }
  // Cleared only after a successful write, so a failed save is tried again at the next call.
  changed_ = false;
  return true;
}

// Faults are applied in the order given, so the later one wins when two name the same bit:
// stuck0=200.3 followed by stuck1=200.3 reads as 1.
std::uint8_t SimSocketPart::Apply(std::uint16_t address, std::uint8_t value) const {
  for (const StuckBit& stuck : faults_.stuck) {
    if (stuck.address != address) continue;
    const auto mask = static_cast<std::uint8_t>(1 << stuck.bit);
    value = static_cast<std::uint8_t>(stuck.level ? value | mask : value & ~mask);
  }
  return value;
}

std::uint8_t SimSocketPart::EpromByte(std::uint16_t address) const {
  if (address < kSocketEpromFirst || address >= kSocketEpromFirst + kSocketEpromSize) return 0;
  return Apply(address, eprom_[address - kSocketEpromFirst]);
}

std::uint8_t SimSocketPart::Mor() const { return Apply(kSocketMorAddress, mor_); }

// The bit number wraps at 64, and stuck bits have no effect on the personality EPROM.
bool SimSocketPart::PersonalityBit(int bit) const { return (personality_ >> (bit & 63)) & 1; }

void SimSocketPart::ProgramEprom(std::uint16_t address, std::uint8_t value) {
  if (address < kSocketEpromFirst || address >= kSocketEpromFirst + kSocketEpromSize) return;
  std::uint8_t& cell = eprom_[address - kSocketEpromFirst];
  // A cell holding $30 that is programmed with $0F becomes $3F; programming $10 into it changes
  // nothing and causes no save.
  const auto programmed = static_cast<std::uint8_t>(cell | value);
  if (programmed != cell) changed_ = true;
  cell = programmed;
}

void SimSocketPart::ProgramMor(std::uint8_t value) {
  const auto programmed = static_cast<std::uint8_t>(mor_ | value);
  if (programmed != mor_) changed_ = true;
  mor_ = programmed;
}

void SimSocketPart::ProgramPersonalityBit(int bit) {
  const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
  if ((personality_ & mask) == 0) changed_ = true;
  personality_ |= mask;
}

}  // namespace plat
