/*
 * Plays the pod's end of a clocked serial link: WriteControl turns control-register writes into
 * reset and clock edges, ClockActive shifts one bit in and one out per edge, and Finish carries
 * out each complete 16-bit word. ReadStatus returns the outgoing bit during a word and the
 * attention level between words. The answer is fixed at a word's first bit, so it shows the pins
 * as they were before that word's command took effect. Outside levels come from a file that is
 * polled at limited intervals between words, and events go to a log that is started afresh when it
 * grows too large.
 */
#include "platform/sim_pod_port.h"

#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

namespace plat {
namespace {

// The pod's view of the control register: the PC inverts STROBE, AUTO FEED
// and SELECT IN on their way to the wires.
constexpr std::uint8_t kAutoFeedBit = 0x02;  // wire high = data bit 1
// INIT is not inverted on its way out, so a clear register bit means reset.
constexpr std::uint8_t kInitBit = 0x04;      // wire low = pod reset
// SELECT IN is inverted, so a set register bit pulls the wire low and makes the clock active.
constexpr std::uint8_t kSelectInBit = 0x08;  // wire low = clock active
constexpr std::uint8_t kErrorBit = 0x08;
// The other status inputs are not driven by the pod and float high.
constexpr std::uint8_t kFloatingStatus = kUnconnectedStatus & ~kErrorBit;

struct CommandName {
  std::uint8_t command;
  const char* name;
};
constexpr CommandName kCommandNames[] = {
    {0, "PORTA"}, {1, "PORTB"}, {4, "DDRA"}, {5, "DDRB"}, {2, "VERSION"}, {12, "STATUS"},
};

const char* NameOf(std::uint8_t command) {
  for (const CommandName& entry : kCommandNames)
    if (entry.command == command) return entry.name;
  // Finish logs every word, so an unlisted command still needs a text.
  return "?";
}

// Always gives exactly digits characters, filled from the right: Hex(0x1C, 4) is "001C". Higher
// digits that do not fit are dropped.
std::string Hex(unsigned value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

std::int64_t SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The whole text must be a number within the limit. stoul throws on text without digits and on
// overflow, stops quietly at trailing characters (caught by comparing used), and wraps "-1" to a
// huge value that the limit rejects.
std::optional<unsigned> Number(const std::string& text, int base, unsigned limit) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(text, &used, base);
  } catch (...) {
    return std::nullopt;
  }
  if (used != text.size() || value > limit) return std::nullopt;
  return static_cast<unsigned>(value);
}

// One "NAME value" line into the levels; false when it cannot be read.
bool ApplyLine(const std::string& name, const std::string& value, SimPodLevels& levels) {
  struct Field {
    const char* name;
    int base;
    unsigned limit;
    void (*set)(SimPodLevels&, unsigned);
  };
  static const Field kFields[] = {
      {"PORTA", 16, 0xFF, [](SimPodLevels& l, unsigned v) { l.portA = static_cast<std::uint8_t>(v); }},
      {"PORTB", 16, 3, [](SimPodLevels& l, unsigned v) { l.portB = static_cast<std::uint8_t>(v); }},
      {"RESET", 10, 1, [](SimPodLevels& l, unsigned v) { l.reset = v != 0; }},
      {"IRQ", 10, 1, [](SimPodLevels& l, unsigned v) { l.irq = v != 0; }},
      {"VERSION", 10, 15, [](SimPodLevels& l, unsigned v) { l.version = static_cast<std::uint8_t>(v); }},
      {"UNSTABLE", 10, 1000000, [](SimPodLevels& l, unsigned v) { l.unstable = static_cast<int>(v); }},
      {"RESPONDING", 10, 1, [](SimPodLevels& l, unsigned v) { l.responding = v != 0; }},
  };
  // Handled ahead of the table, whose setters take only numbers; kNeverSettles is negative and
  // cannot be entered as one.
  if (name == "UNSTABLE" && value == "ALWAYS") {
    levels.unstable = kNeverSettles;
    return true;
  }
  for (const Field& field : kFields) {
    if (name != field.name) continue;
    const auto number = Number(value, field.base, field.limit);
    if (!number) return false;
    field.set(levels, *number);
    return true;
  }
  return false;
}

}  // namespace

// Starts from the defaults, so a setting absent from the text gets its default and not its
// previous value; when a name occurs twice the later line wins. Names and values are read in
// either case.
std::optional<SimPodLevels> ParseSimPodLevels(std::string_view text, std::string& error) {
  SimPodLevels levels;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Cut before splitting into words, so a comment may follow a value; without a '#', find
    // returns npos and the line stays whole.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string name, value, extra;
    // A blank or comment-only line is skipped but still counted, which keeps the number in the
    // error message right.
    if (!(words >> name)) continue;
    words >> value >> extra;
    // A missing value arrives as an empty string, which Number rejects; a third word is an error
    // too.
    if (!extra.empty() || !ApplyLine(Upper(name), Upper(value), levels)) {
      error = std::string(kSimPodLevelsFile) + " line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      return std::nullopt;
    }
  }
  return levels;
}

// The result must stay readable by ParseSimPodLevels: explanations start with '#', ports are in
// hex, the other numbers in decimal.
std::string SimPodLevelsText(const SimPodLevels& levels) {
  auto flag = [](bool on) { return on ? "1" : "0"; };
  std::string unstable = levels.unstable == kNeverSettles ? "ALWAYS" : std::to_string(levels.unstable);
  return "# The software pod's outside world. zev05k reads this file again when it\n"
         "# changes; the pod then asks for attention and the simulator sees it.\n"
         "# Input levels (hex) of the pins the program has as inputs:\n"
         "PORTA " + Hex(levels.portA, 2) + "\n"
         "PORTB " + Hex(levels.portB, 1) + "\n"
         "# The RESET and IRQ lines: 1 high, 0 low.\n"
         "RESET " + flag(levels.reset) + "\n"
         "IRQ " + flag(levels.irq) + "\n"
         "# The version in the pod's answers: 1..14; 0 or 15 read as no pod.\n"
         "VERSION " + std::to_string(levels.version) + "\n"
         "# UNSTABLE n: the next n answers bounce before they settle; ALWAYS: never.\n"
         "UNSTABLE " + unstable + "\n"
         "# RESPONDING 0: the pod answers nothing, as if it had no power.\n"
         "RESPONDING " + flag(levels.responding) + "\n";
}

// Without a clock of the caller's, steady time is used. The log is opened before the levels are
// read so that the first load is recorded in it.
SimPodPort::SimPodPort(std::filesystem::path folder, MicroClock now)
    : folder_(std::move(folder)), now_(now ? std::move(now) : MicroClock(SteadyMicros)) {
  if (folder_.empty()) return;
  OpenLog("w");
  CheckLevelsFile();
}

SimPodPort::~SimPodPort() {
  if (log_ != nullptr) std::fclose(log_);
}

std::int64_t SimPodPort::Now() const { return now_(); }

void SimPodPort::OpenLog(const char* mode) {
  if (log_ != nullptr) std::fclose(log_);
  log_ = std::fopen((folder_ / kSimPodLogFile).c_str(), mode);
}

// Does nothing without an open log. At the size limit the log is renamed with ".old" added,
// replacing an earlier one, and a new log is begun; should that fail to open, logging stops while
// the pod goes on working.
void SimPodPort::Log(const std::string& line) {
  if (log_ == nullptr) return;
  if (std::ftell(log_) >= kLogLimitBytes) {
    std::fclose(log_);
    // OpenLog closes log_ when it is set, so without this the same stream would be closed twice.
    log_ = nullptr;
    std::error_code ignored;
    std::filesystem::rename(folder_ / kSimPodLogFile, folder_ / (std::string(kSimPodLogFile) + ".old"), ignored);
    OpenLog("w");
    if (log_ == nullptr) return;
  }
  std::fputs(line.c_str(), log_);
  std::fputc('\n', log_);
  std::fflush(log_);  // a user may follow it with tail -f
}

// The count of bouncing answers starts anew even when the levels are unchanged.
void SimPodPort::SetLevels(const SimPodLevels& levels) {
  levels_ = levels;
  bounceLeft_ = levels.unstable;
}

void SimPodPort::CheckLevelsFile() {
  if (folder_.empty()) return;
  // Set before anything can fail, so a missing file is not looked for at every call either.
  nextLevelsCheck_ = Now() + kLevelsCheckUs;
  const std::filesystem::path path = folder_ / kSimPodLevelsFile;
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return;
  const auto size = std::filesystem::file_size(path, error);
  // Either a new time or a new size counts as a change; the size catches an edit that leaves the
  // time stamp the same.
  if (error || (levelsTime_ && *levelsTime_ == time && levelsSize_ == size)) return;
  // Noted before parsing, so a bad file is logged once and not tried again until it changes.
  levelsTime_ = time;
  levelsSize_ = size;
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string problem;
  if (const auto levels = ParseSimPodLevels(text, problem)) {
    SetLevels(*levels);
    Log("levels " + Hex(levels_.portA, 2) + " " + Hex(levels_.portB, 1) + " reset " + (levels_.reset ? "1" : "0") +
        " irq " + (levels_.irq ? "1" : "0"));
  } else {
    Log(problem + " (levels kept)");
  }
}

// Output pins (direction bit 1) read back the latch, inputs read the outside level. With latch AA,
// direction F0 and outside 0F, the result is A0 | 0F = AF.
std::uint8_t SimPodPort::PinsA() const { return static_cast<std::uint8_t>((latchA_ & ddrA_) | (levels_.portA & ~ddrA_)); }

std::uint8_t SimPodPort::PinsB() const {
  // The mask is needed because ~ddrB_ sets every bit above the two pins.
  return static_cast<std::uint8_t>(((latchB_ & ddrB_) | (levels_.portB & ~ddrB_)) & 3);
}

// Port A in bits 15-8, version in 7-4, IRQ in 3, RESET in 2 and port B in 1-0. The default levels
// give 0x001C: version 1, both lines high, all pins low.
std::uint16_t SimPodPort::AnswerNow() const {
  return static_cast<std::uint16_t>(PinsA() << 8 | (levels_.version & 15) << 4 | (levels_.irq ? 8 : 0) |
                                    (levels_.reset ? 4 : 0) | PinsB());
}

// Works on edges: a bit is taken only when the clock goes from inactive to active, with the data
// level of that same write. Repeating a value therefore clocks nothing.
void SimPodPort::WriteControl(std::uint8_t value) {
  if (!levels_.responding) {
    // Without power the pod sees nothing and starts afresh afterwards.
    bitCount_ = 0;
    holding_ = false;
    return;
  }
  const bool reset = (value & kInitBit) == 0;
  const bool clock = (value & kSelectInBit) != 0;
  const bool dataBit = (value & kAutoFeedBit) == 0;
  if (reset) {
    // Logged once per reset, however many writes hold the line low.
    if (!inReset_) Log("reset");
    inReset_ = true;
    // Followed during reset as well, so a clock already active when reset ends is not taken for a
    // new edge.
    clockActive_ = clock;
    return;
  }
  if (inReset_) {
    // Leaving reset: a fresh word, the port directions back to inputs as
    // a 68HC05's reset leaves them; the data latches keep their values.
    inReset_ = false;
    bitCount_ = 0;
    holding_ = false;
    ddrA_ = ddrB_ = 0;
  }
  if (clock && !clockActive_) ClockActive(dataBit);
  clockActive_ = clock;
}

void SimPodPort::ClockActive(bool dataBit) {
  // A new word starts here. Levels are reread only now, before the answer is fixed, so one answer
  // never mixes old and new levels.
  if (bitCount_ == 0) {
    MaybeCheckLevels();
    const std::uint16_t settled = AnswerNow();
    // The settled value is remembered, not the bounced one sent below, so a bounce does not raise
    // attention by itself.
    lastReported_ = settled;
    reportedOnce_ = true;
    answer_ = settled;
    // A bouncing input: every other answer has PA0 the other way.
    if (bounceLeft_ != 0) {
      if ((answersGiven_ & 1) == 0) answer_ ^= 0x0100;
      // kNeverSettles is negative and is never counted down. With UNSTABLE 3 on a new port, the
      // answers go flipped, plain, flipped, and then stay settled.
      if (bounceLeft_ > 0) --bounceLeft_;
    }
    ++answersGiven_;
    shiftIn_ = 0;
  }
  // A last bit of the previous word that nobody read is given up once the next clock arrives.
  holding_ = false;
  shiftIn_ = static_cast<std::uint16_t>(shiftIn_ << 1 | (dataBit ? 1 : 0));
  // Highest bit first: bitCount_ 0 sends bit 15, bitCount_ 15 sends bit 0.
  answerBit_ = ((answer_ >> (15 - bitCount_)) & 1) != 0;
  if (++bitCount_ == 16) Finish(shiftIn_);
}

// The high byte is the command and the low byte its data: 0x04F0 makes PA7..PA4 outputs. If a
// command changes the pins reported, ErrorLine signals attention until the next word reports them.
void SimPodPort::Finish(std::uint16_t word) {
  bitCount_ = 0;
  holding_ = true;
  received_.push_back(word);
  if (received_.size() > kReceivedKept) received_.pop_front();
  const auto command = static_cast<std::uint8_t>(word >> 8);
  const auto data = static_cast<std::uint8_t>(word & 0xFF);
  switch (command) {
    case 0: latchA_ = data; break;
    // Port B has two pins, so the other data bits are dropped.
    case 1: latchB_ = data & 3; break;
    case 4: ddrA_ = data; break;
    case 5: ddrB_ = data & 3; break;
    default: break;  // queries change nothing
  }
  Log(Hex(command, 2) + " " + Hex(data, 2) + " " + NameOf(command) + " answer " + Hex(answer_, 4));
}

// A pod's firmware keeps the word's last bit on the line for a moment after
// the clock; the software pod keeps it until it has been read, so that the
// answer never depends on how fast the host runs.
bool SimPodPort::ErrorLine() {
  if (bitCount_ != 0) return answerBit_;
  // Reading uses up the held bit, so the next read already shows the attention level.
  if (holding_) {
    holding_ = false;
    return answerBit_;
  }
  // Attention (low) while the inputs differ from what was last reported.
  return !reportedOnce_ || AnswerNow() == lastReported_;
}

void SimPodPort::MaybeCheckLevels() {
  if (Now() >= nextLevelsCheck_) CheckLevelsFile();
}

std::uint8_t SimPodPort::ReadStatus() {
  // Only between words, where the status may carry attention. While the pod is not responding,
  // WriteControl returns before its own check, so this poll is what notices RESPONDING going back
  // to 1.
  if (bitCount_ == 0) MaybeCheckLevels();
  if (!levels_.responding) return kUnconnectedStatus;
  return static_cast<std::uint8_t>(kFloatingStatus | (ErrorLine() ? kErrorBit : 0));
}

// An empty folder name gives a pod without files. Otherwise a folder that cannot be made or used
// yields no port and a message.
PrinterPortOpening OpenSimPodPort(const std::string& folder) {
  if (folder.empty()) return {std::make_unique<SimPodPort>(), {}};
  const std::filesystem::path path(folder);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path, error))
    return {nullptr, "Cannot use the sim-pod folder " + folder + ": " +
                         (error ? error.message() : std::string("not a folder"))};
  const std::filesystem::path levels = path / kSimPodLevelsFile;
  // An existing file is left as it is. A new one is complete when this block ends and the stream
  // closes, in time for the constructor below to read it.
  if (!std::filesystem::exists(levels, error)) {
    std::ofstream out(levels);
    out << SimPodLevelsText({});
  }
  auto port = std::make_unique<SimPodPort>(path);
  return {std::move(port), {}};
}

}  // namespace plat
