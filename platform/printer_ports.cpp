/*
 * Turns each printer port's setting into an open back end. The kBackEnds table drives both
 * directions of the text conversion and also holds the function that opens each kind.
 * PrinterPortSettings settles ports 1 to 3 in its constructor; PrinterPortBank then opens a port
 * from those settings when it is first asked for and keeps the object in a slot for later calls.
 * If the opening fails, an unconnected port fills the slot, so Port has something to return either
 * way.
 */
#include "platform/printer_ports.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/ppdev_port.h"
#include "platform/sim_socket_port.h"
#include "platform/sim_pod_port.h"

namespace plat {
namespace {

class UnconnectedPort final : public PrinterPort {
 public:
  void WriteData(std::uint8_t) override {}
  void WriteControl(std::uint8_t) override {}
  std::uint8_t ReadStatus() override { return kUnconnectedStatus; }
};

PrinterPortOpening OpenUnconnected(const std::string&) { return {MakeUnconnectedPort(), {}}; }

PrinterPortOpening OpenPpdev(const std::string& device) { return OpenPpdevPort(device); }

// Adapts OpenSimSocketPort, which gives its reason through an out parameter, to the table's opener
// signature.
PrinterPortOpening OpenSimSocket(const std::string& argument) {
  PrinterPortOpening opening;
  opening.port = OpenSimSocketPort(argument, opening.error);
  if (!opening.port) opening.error = "sim-socket: " + opening.error;
  return opening;
}

// The back ends by kind. A kind without an opener is not in this build.
struct BackEnd {
  PrinterPortKind kind;
  std::string_view word;  // the setting's word; "" for a device path
  PrinterPortOpening (*open)(const std::string& argument);
};

// The kNone row has to stay first, because BackEndOf falls back to it. The empty word keeps kPpdev
// out of the word matching.
constexpr BackEnd kBackEnds[] = {
    {PrinterPortKind::kNone, "none", nullptr},
    {PrinterPortKind::kUnconnected, "unconnected", OpenUnconnected},
    {PrinterPortKind::kPpdev, "", OpenPpdev},
    {PrinterPortKind::kSimPod, "sim-pod", OpenSimPodPort},
    {PrinterPortKind::kSimSocket, "sim-socket", OpenSimSocket},
};

const BackEnd& BackEndOf(PrinterPortKind kind) {
  for (const BackEnd& backEnd : kBackEnds)
    if (backEnd.kind == kind) return backEnd;
  return kBackEnds[0];
}

// Only `text` is folded, so `word` must be lower case. The cast is needed because tolower is
// undefined for a negative char.
bool SameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

PrinterPortSetting DefaultSetting(int port, const PrinterPortSettings::DeviceExists& deviceExists) {
  const std::string device = "/dev/parport" + std::to_string(port - 1);
  if (deviceExists && deviceExists(device)) return {PrinterPortKind::kPpdev, device};
  if (port == 1) return {PrinterPortKind::kUnconnected, {}};
  return {};
}

}  // namespace

// "SIM-POD:Dir" gives kSimPod with the argument "Dir". A word followed by anything unexpected is
// no match: "nonesuch" leaves "such" after "none", the loop runs out and the whole text becomes a
// device path, as does "unconnected:x".
PrinterPortSetting ParsePrinterPortSetting(std::string_view text) {
  for (const BackEnd& backEnd : kBackEnds) {
    if (backEnd.word.empty()) continue;
    const std::string_view head = text.substr(0, backEnd.word.size());
    if (!SameWord(head, backEnd.word)) continue;
    const std::string_view rest = text.substr(head.size());
    if (rest.empty()) return {backEnd.kind, {}};
    // Only the software back ends take an argument after a colon.
    const bool takesArgument = backEnd.kind == PrinterPortKind::kSimPod || backEnd.kind == PrinterPortKind::kSimSocket;
    if (takesArgument && rest.front() == ':') return {backEnd.kind, std::string(rest.substr(1))};
  }
  return {PrinterPortKind::kPpdev, std::string(text)};
}

std::string PrinterPortSettingText(const PrinterPortSetting& setting) {
  if (setting.kind == PrinterPortKind::kPpdev) return setting.argument;
  std::string text(BackEndOf(setting.kind).word);
  if (!setting.argument.empty()) text += ":" + setting.argument;
  return text;
}

PrinterPortSettings::PrinterPortSettings() : PrinterPortSettings(nullptr, nullptr) {}

PrinterPortSettings::PrinterPortSettings(const Lookup& lookup, const DeviceExists& deviceExists) {
  for (int port = 1; port <= 3; ++port) {
    const std::optional<std::string> text = lookup ? lookup(port) : std::nullopt;
    // An empty text counts as unset; parsed, it would become a device with an empty path.
    settings_[port - 1] =
        text && !text->empty() ? ParsePrinterPortSetting(*text) : DefaultSetting(port, deviceExists);
  }
}

PrinterPortSettings PrinterPortSettings::FromEnvironment() {
  return PrinterPortSettings(
      [](int port) -> std::optional<std::string> {
        const std::string name = "ZEV05K_LPT" + std::to_string(port);
        if (const char* value = std::getenv(name.c_str())) return std::string(value);
        return std::nullopt;
      },
      [](const std::string& path) {
        // The error_code overload does not throw; a path that cannot be examined counts as absent.
        std::error_code error;
        return std::filesystem::exists(path, error);
      });
}

const PrinterPortSetting& PrinterPortSettings::Setting(int port) const {
  // Returned by reference, so it has to outlive the call.
  static const PrinterPortSetting kMissing{};
  if (port < 1 || port > 3) return kMissing;
  return settings_[port - 1];
}

PrinterPortOpening OpenPrinterPort(const PrinterPortSetting& setting) {
  if (setting.kind == PrinterPortKind::kNone) return {nullptr, "the printer port does not exist"};
  const BackEnd& backEnd = BackEndOf(setting.kind);
  // A kind that is not in the table also ends here, since BackEndOf then returns the kNone row
  // with its null opener.
  if (backEnd.open == nullptr)
    return {nullptr, PrinterPortSettingText(setting) + " is not available in this build"};
  return backEnd.open(setting.argument);
}

std::unique_ptr<PrinterPort> MakeUnconnectedPort() { return std::make_unique<UnconnectedPort>(); }

PrinterPortBank::PrinterPortBank(PrinterPortSettings settings, Opener opener)
    : settings_(std::move(settings)), opener_(std::move(opener)) {}

// `error` is written only when an opening fails, so the caller should clear it beforehand. The
// failed port's slot is filled too, which means no second attempt until CloseAll empties it.
PrinterPort& PrinterPortBank::Port(int port, std::string* error) {
  if (port < 1 || port > 3) {
    if (!nowhere_) nowhere_ = MakeUnconnectedPort();
    return *nowhere_;
  }
  std::unique_ptr<PrinterPort>& slot = opened_[port - 1];
  if (slot) return *slot;
  PrinterPortOpening opening = opener_ ? opener_(settings_.Setting(port)) : PrinterPortOpening{};
  if (!opening.port) {
    if (error != nullptr) *error = opening.error;
    opening.port = MakeUnconnectedPort();
  }
  slot = std::move(opening.port);
  return *slot;
}

// References that Port returned for ports 1 to 3 dangle after this; the next Port call opens the
// back end again.
void PrinterPortBank::CloseAll() {
  for (auto& slot : opened_) slot.reset();
}

}  // namespace plat
