#pragma once
// Which printer ports exist: ZEV05K_LPT1..ZEV05K_LPT3 name a ppdev device,
// "sim-pod", "sim-socket" or "none". Unset, port n is /dev/parport(n-1)
// when that device exists; otherwise port 1 is an unconnected port (the
// pod reads as missing) and ports 2 and 3 do not exist.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "commands/sim_context.h"

namespace zev {

class SettingsPrinterPorts : public PrinterPorts {
 public:
  using Settings = std::array<std::optional<std::string>, 3>;
  using DeviceExists = std::function<bool(const std::string& path)>;

  SettingsPrinterPorts(Settings settings, DeviceExists deviceExists);

  bool PortExists(int port) const override;
  // What the port is: the setting, the default device, "unconnected" or "".
  std::string PortDevice(int port) const;

 private:
  Settings settings_;
  DeviceExists deviceExists_;
};

// The settings from the environment, devices checked on the file system.
SettingsPrinterPorts PrinterPortsFromEnvironment();

}  // namespace zev
