#pragma once
// The debugger screen as the SOURCE window sees it: its colours, the CODE
// window and chip drawing it gives back, and the disassembly for INFO.

#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "screen/debugger_screen.h"
#include "screen/source_window.h"

namespace zev {

class ScreenSourceHost : public SourceHost {
 public:
  ScreenSourceHost(DebuggerScreen& screen, plat::Keyboard& keyboard)
      : screen_(screen), keyboard_(keyboard) {}

  SourceAttrs Attrs() const override;
  void RestoreCodeWindow() override;
  void RestoreChip() override;
  std::string DisassemblyAt(std::uint16_t address) override;
  void RefreshPc() override { screen_.RefreshPc(); }
  void RestoreFunctionKeyLine() override { screen_.WriteFunctionKeyLine(); }
  void EndOpenLine() override { screen_.Debug().EndOpenLine(); }
  bool AskLine(std::string_view prompt, std::string& typed) override;

 private:
  DebuggerScreen& screen_;
  plat::Keyboard& keyboard_;
};

}  // namespace zev
