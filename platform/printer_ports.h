// Which printer ports this computer has and what sits on each: the settings
// ZEV05K_LPT1..ZEV05K_LPT3, resolved once at start-up, and the factory that
// opens a port's back end for the pod link and the programming socket.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer_port.h"

namespace plat {

// One setting's text: "none", "unconnected", "sim-pod", "sim-pod:DIR",
// "sim-socket", "sim-socket:ARG"; anything else names a ppdev device. The
// words are taken in any case; the argument and a device path as written.
PrinterPortSetting ParsePrinterPortSetting(std::string_view text);

// The setting as a user would write it, for messages.
std::string PrinterPortSettingText(const PrinterPortSetting& setting);

class PrinterPortSettings {
 public:
  // The setting text of port 1..3, nullopt when it is not set.
  using Lookup = std::function<std::optional<std::string>(int port)>;
  using DeviceExists = std::function<bool(const std::string& path)>;

  // Nothing set and no devices: port 1 unconnected, ports 2 and 3 missing.
  PrinterPortSettings();
  // An unset (or empty) setting of port n takes /dev/parport(n-1) when that
  // device exists; otherwise port 1 is unconnected and ports 2 and 3 do
  // not exist.
  PrinterPortSettings(const Lookup& lookup, const DeviceExists& deviceExists);
  // From the environment, devices looked for on the file system.
  static PrinterPortSettings FromEnvironment();

  // kNone for a port outside 1..3.
  const PrinterPortSetting& Setting(int port) const;
  // Whether the port exists (what a PC's BIOS base address tells).
  bool Exists(int port) const { return Setting(port).kind != PrinterPortKind::kNone; }

 private:
  std::array<PrinterPortSetting, 3> settings_;
};

struct PrinterPortOpening {
  std::unique_ptr<PrinterPort> port;  // null when the back end could not be opened
  std::string error;                  // why not, for the user
};

// Opens the back end a setting names; kNone gives no port.
PrinterPortOpening OpenPrinterPort(const PrinterPortSetting& setting);

// A port with nothing plugged in: writes go nowhere, every status input
// floats high (BUSY reads 0 through the PC's inversion).
std::unique_ptr<PrinterPort> MakeUnconnectedPort();
inline constexpr std::uint8_t kUnconnectedStatus = 0x7F;

// The ports of one program run. Each is opened on first use and kept, so
// that the pod link and the programming socket share one claim on a device.
class PrinterPortBank {
 public:
  using Opener = std::function<PrinterPortOpening(const PrinterPortSetting& setting)>;

  explicit PrinterPortBank(PrinterPortSettings settings, Opener opener = OpenPrinterPort);

  const PrinterPortSettings& Settings() const { return settings_; }
  bool Exists(int port) const { return settings_.Exists(port); }
  // The back end of an existing port. One that cannot be opened acts as an
  // unconnected port; `error` then tells why, on the first call only.
  PrinterPort& Port(int port, std::string* error = nullptr);
  // Closes every opened back end (a ppdev claim is released).
  void CloseAll();

 private:
  PrinterPortSettings settings_;
  Opener opener_;
  std::array<std::unique_ptr<PrinterPort>, 3> opened_;
  std::unique_ptr<PrinterPort> nowhere_;  // for a port outside 1..3
};

}  // namespace plat
