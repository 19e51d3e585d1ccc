// The built-in software pod: the pod's side of the printer-port protocol,
// with pins of its own. It decodes the clocked bits from the control lines
// as the pod hardware does (data on AUTO FEED, clock on SELECT IN, reset on
// INIT), answers on the ERROR status line and raises attention there when
// its inputs change. Its outside world (input levels, RESET and IRQ lines,
// bouncing answers, no answer at all) comes from the file levels.txt in its
// folder, which it reads again whenever the file changes; every word it
// receives goes to transfers.log there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include "platform/printer_ports.h"

namespace plat {

struct SimPodLevels {
  std::uint8_t portA = 0;  // levels applied to PA7..PA0 where they are inputs
  std::uint8_t portB = 0;  // PB1, PB0
  bool reset = true;       // RESET line high
  bool irq = true;         // IRQ line high
  std::uint8_t version = 1;
  int unstable = 0;        // answers that bounce before they settle; kNeverSettles
  bool responding = true;  // false: the pod drives nothing (as if unpowered)
  bool operator==(const SimPodLevels&) const = default;
};
inline constexpr int kNeverSettles = -1;

// levels.txt: lines "NAME value" (PORTA, PORTB in hex; RESET, IRQ,
// RESPONDING 0 or 1; VERSION 0..15; UNSTABLE n or ALWAYS), '#' comments.
// A bad line makes the whole file count as unreadable; `error` says where.
std::optional<SimPodLevels> ParseSimPodLevels(std::string_view text, std::string& error);
// The file as the pod writes it when the folder has none: every setting
// with a line of explanation.
std::string SimPodLevelsText(const SimPodLevels& levels);

inline constexpr const char* kSimPodLevelsFile = "levels.txt";
inline constexpr const char* kSimPodLogFile = "transfers.log";

class SimPodPort final : public PrinterPort {
 public:
  using MicroClock = std::function<std::int64_t()>;  // microseconds, steady
  // The levels file is looked at no more often than this.
  static constexpr std::int64_t kLevelsCheckUs = 20000;

  // folder "": default levels, no files.
  explicit SimPodPort(std::filesystem::path folder = {}, MicroClock now = {});
  ~SimPodPort() override;
  SimPodPort(const SimPodPort&) = delete;
  SimPodPort& operator=(const SimPodPort&) = delete;

  void WriteData(std::uint8_t) override {}  // the pod protocol uses no data lines
  void WriteControl(std::uint8_t value) override;
  std::uint8_t ReadStatus() override;

  // What the folder's files would set, for tests and embedding.
  void SetLevels(const SimPodLevels& levels);
  const SimPodLevels& Levels() const { return levels_; }
  // Reads levels.txt now when it changed.
  void CheckLevelsFile();
  // The words received lately (the last kReceivedKept), command byte high.
  static constexpr std::size_t kReceivedKept = 1024;
  const std::deque<std::uint16_t>& Received() const { return received_; }
  // The log starts again (the old one kept beside it) at this size.
  static constexpr long kLogLimitBytes = 8L << 20;
  // The pin levels the pod reports now (outputs read back what is driven).
  std::uint8_t PinsA() const;
  std::uint8_t PinsB() const;
  std::uint16_t AnswerNow() const;

 private:
  void ClockActive(bool dataBit);
  void Finish(std::uint16_t word);
  bool ErrorLine();
  void Log(const std::string& line);
  void OpenLog(const char* mode);
  void MaybeCheckLevels();
  std::int64_t Now() const;

  std::filesystem::path folder_;
  MicroClock now_;
  std::FILE* log_ = nullptr;

  SimPodLevels levels_;
  int bounceLeft_ = 0;
  unsigned answersGiven_ = 0;
  std::uint8_t latchA_ = 0, latchB_ = 0, ddrA_ = 0, ddrB_ = 0;

  // The wires as last driven.
  bool inReset_ = false;
  bool clockActive_ = false;
  // The shift register.
  int bitCount_ = 0;
  std::uint16_t shiftIn_ = 0;
  std::uint16_t answer_ = 0;
  bool answerBit_ = true;
  bool holding_ = false;  // the word's last bit still on the line
  std::uint16_t lastReported_ = 0;
  bool reportedOnce_ = false;

  std::int64_t nextLevelsCheck_ = 0;
  std::optional<std::filesystem::file_time_type> levelsTime_;
  std::uintmax_t levelsSize_ = 0;
  std::deque<std::uint16_t> received_;
};

// "sim-pod" or "sim-pod:DIR": the folder is made when missing, with a
// levels.txt to edit; the log starts empty.
PrinterPortOpening OpenSimPodPort(const std::string& folder);

}  // namespace plat
