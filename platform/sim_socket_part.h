// What the software 68HC705K1 keeps: its user EPROM ($200-$3FF), its 64-bit
// personality EPROM and its MOR, all erased to 0 and programmable to 1
// only, kept in a file between runs; and the faults it can be given for
// tests and demonstrations.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

inline constexpr std::uint16_t kSocketEpromFirst = 0x200;
inline constexpr std::uint16_t kSocketEpromSize = 0x200;
inline constexpr std::uint16_t kSocketMorAddress = 0x17;

// One EPROM (or MOR) bit that never changes: it reads `level` whatever was
// programmed.
struct StuckBit {
  std::uint16_t address = 0;  // $200-$3FF, or $17 for the MOR
  int bit = 0;                // 0..7
  int level = 0;              // 0 or 1
};

struct SocketFaults {
  bool mute = false;  // never answers the synchronisation
  std::vector<StuckBit> stuck;
};

// The text after "sim-socket:": FILE, then options after commas ("mute",
// "stuck0=ADDR.BIT", "stuck1=ADDR.BIT", ADDR in hexadecimal).
struct SocketSetting {
  std::string file;  // "" for a part that keeps nothing between runs
  SocketFaults faults;
};
std::optional<SocketSetting> ParseSocketSetting(const std::string& argument, std::string& error);

class SimSocketPart {
 public:
  SimSocketPart() = default;
  SimSocketPart(std::string file, SocketFaults faults);

  // Reads the file; a missing file is a fresh, erased part. False with a
  // reason when the file exists but cannot be read or is no part file.
  bool Load(std::string& error);
  // Writes the file (temporary file, then rename) when something was
  // programmed since the last save. False with a reason on failure.
  bool SaveIfChanged(std::string& error);

  // Reads as the part's bus sees them (stuck bits applied).
  std::uint8_t EpromByte(std::uint16_t address) const;
  std::uint8_t Mor() const;
  bool PersonalityBit(int bit) const;

  // Programming adds ones; zeros come only from erasing the part.
  void ProgramEprom(std::uint16_t address, std::uint8_t value);
  void ProgramMor(std::uint8_t value);
  void ProgramPersonalityBit(int bit);

  const SocketFaults& Faults() const { return faults_; }
  const std::string& File() const { return file_; }

  // The file's layout: 512 EPROM bytes ($200-$3FF), 8 personality bytes
  // (bit i in byte i / 8, bit i % 8), the MOR.
  static constexpr std::size_t kFileSize = kSocketEpromSize + 8 + 1;

 private:
  std::uint8_t Apply(std::uint16_t address, std::uint8_t value) const;

  std::string file_;
  SocketFaults faults_;
  std::array<std::uint8_t, kSocketEpromSize> eprom_{};
  std::uint64_t personality_ = 0;
  std::uint8_t mor_ = 0;
  bool changed_ = false;
};

}  // namespace plat
