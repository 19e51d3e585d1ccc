/*
 * Builds the printer port bank from given setting texts or from the environment.
 */
#include "commands/printer_ports.h"

#include <utility>

namespace zev {

// The lambda keeps its own copy of the settings; ports outside 1 to 3 read as unset.
SettingsPrinterPorts::SettingsPrinterPorts(Settings settings, DeviceExists deviceExists)
    : bank_(plat::PrinterPortSettings(
          [settings](int port) { return port >= 1 && port <= 3 ? settings[port - 1] : std::nullopt; },
          deviceExists)) {}

SettingsPrinterPorts::SettingsPrinterPorts(plat::PrinterPortSettings settings) : bank_(std::move(settings)) {}

SettingsPrinterPorts PrinterPortsFromEnvironment() {
  return SettingsPrinterPorts(plat::PrinterPortSettings::FromEnvironment());
}

}  // namespace zev
