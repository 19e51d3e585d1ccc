#pragma once
// Printer echo (PRINTON / PRINTOFF): register lines, numbered messages, DASM
// lines and the capture notices also go to the printer (the platform's
// printer sink: ZEV05K_PRINTER, else the lp command); the echo sits in front
// of the chip's message output and passes the screen text on.

#include <string_view>

#include "platform/printer_sink.h"
#include "simcore/sim_hooks.h"

namespace zev {

inline constexpr const char* kPrinterSettingName = "ZEV05K_PRINTER";
inline constexpr std::string_view kPrinterMissing =
    "Printer not available - set ZEV05K_PRINTER to a file or device.";

class PrinterEcho : public MessageOutput {
 public:
  explicit PrinterEcho(plat::PrinterSink& printer) : printer_(printer) {}

  // Puts the echo in front of `screen` (the current message output).
  void Attach(MessageOutput* screen) { screen_ = screen; }
  MessageOutput* Screen() const { return screen_; }

  // The screen side counts the failures a headless run reports at its end.
  void Numbered(int n) override { screen_->Numbered(n); }
  void Write(std::string_view text) override { screen_->Write(text); }
  void WriteLine(std::string_view text) override { screen_->WriteLine(text); }
  void Bell() override { screen_->Bell(); }
  void EndOpenLine() override { screen_->EndOpenLine(); }
  void EchoWrite(std::string_view text) override { printer_.Write(text); }
  void EchoWriteLine(std::string_view text) override {
    printer_.Write(text);
    printer_.Write("\n");
  }

 private:
  plat::PrinterSink& printer_;
  MessageOutput* screen_ = nullptr;
};

}  // namespace zev
