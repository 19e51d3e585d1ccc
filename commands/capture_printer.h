#pragma once
// Printer echo (PRINTON / PRINTOFF): register lines, numbered messages, DASM
// lines and the capture notices also go to the printer. The printer is the
// file or device named by ZEV05K_PRINTER, else the lp command; the echo sits
// in front of the chip's message output and passes the screen text on.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "simcore/sim_hooks.h"

namespace zev {

inline constexpr std::string_view kPrinterMissing =
    "Printer not available - set ZEV05K_PRINTER to a file or device.";

class Printer {
 public:
  // setting: ZEV05K_PRINTER's value, or nullopt when unset (then lp).
  explicit Printer(std::optional<std::string> setting) : setting_(std::move(setting)) {}
  ~Printer() { Close(); }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Another setting takes effect at the next Open.
  void SetSetting(std::optional<std::string> setting) { setting_ = std::move(setting); }
  bool Open();
  void Close();  // an lp job is printed when its pipe closes
  bool IsOpen() const { return out_ != nullptr; }
  void Write(std::string_view text);

 private:
  std::optional<std::string> setting_;
  std::FILE* out_ = nullptr;
  int lpPid_ = -1;
};

class PrinterEcho : public MessageOutput {
 public:
  explicit PrinterEcho(Printer& printer) : printer_(printer) {}

  // Puts the echo in front of `screen` (the current message output).
  void Attach(MessageOutput* screen) { screen_ = screen; }
  MessageOutput* Screen() const { return screen_; }

  void Write(std::string_view text) override { screen_->Write(text); }
  void WriteLine(std::string_view text) override { screen_->WriteLine(text); }
  void Bell() override { screen_->Bell(); }
  void EchoWrite(std::string_view text) override { printer_.Write(text); }
  void EchoWriteLine(std::string_view text) override {
    printer_.Write(text);
    printer_.Write("\n");
  }

 private:
  Printer& printer_;
  MessageOutput* screen_ = nullptr;
};

}  // namespace zev
