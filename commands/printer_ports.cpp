#include "commands/printer_ports.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace zev {

SettingsPrinterPorts::SettingsPrinterPorts(Settings settings, DeviceExists deviceExists)
    : settings_(std::move(settings)), deviceExists_(std::move(deviceExists)) {}

std::string SettingsPrinterPorts::PortDevice(int port) const {
  if (port < 1 || port > 3) return {};
  const auto& setting = settings_[port - 1];
  if (setting && !setting->empty()) return *setting == "none" ? std::string() : *setting;
  const std::string device = "/dev/parport" + std::to_string(port - 1);
  if (deviceExists_ && deviceExists_(device)) return device;
  return port == 1 ? "unconnected" : std::string();
}

bool SettingsPrinterPorts::PortExists(int port) const { return !PortDevice(port).empty(); }

SettingsPrinterPorts PrinterPortsFromEnvironment() {
  SettingsPrinterPorts::Settings settings;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "ZEV05K_LPT" + std::to_string(i + 1);
    if (const char* value = std::getenv(name.c_str())) settings[i] = value;
  }
  return SettingsPrinterPorts(settings, [](const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
  });
}

}  // namespace zev
