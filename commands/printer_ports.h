#pragma once
// The printer ports as the commands see them: whether port 1..3 exists,
// and the ports' back ends for the pod link and the programming socket
// (platform/printer_ports.h resolves ZEV05K_LPT1..ZEV05K_LPT3).

#include <array>
#include <optional>
#include <string>

#include "commands/sim_context.h"
#include "platform/printer_ports.h"

namespace zev {

class SettingsPrinterPorts : public PrinterPorts {
 public:
  using Settings = std::array<std::optional<std::string>, 3>;
  using DeviceExists = plat::PrinterPortSettings::DeviceExists;

  // Setting texts of ports 1..3 (nullopt: unset), devices checked with
  // `deviceExists`.
  SettingsPrinterPorts(Settings settings, DeviceExists deviceExists);
  explicit SettingsPrinterPorts(plat::PrinterPortSettings settings);

  bool PortExists(int port) const override { return bank_.Exists(port); }
  plat::PrinterPortBank& Bank() { return bank_; }
  const plat::PrinterPortSetting& Setting(int port) const { return bank_.Settings().Setting(port); }

 private:
  plat::PrinterPortBank bank_;
};

// The settings from the environment, devices checked on the file system.
SettingsPrinterPorts PrinterPortsFromEnvironment();

}  // namespace zev
