#pragma once
// The debugger screen as the SOURCE window sees it: its colours, the CODE
// window and chip drawing it gives back, and the disassembly for INFO.

#include <string>

#include "screen/debugger_screen.h"
#include "sourcedebug/source_window.h"

namespace zev {

class ScreenSourceHost : public SourceHost {
 public:
  explicit ScreenSourceHost(DebuggerScreen& screen) : screen_(screen) {}

  SourceAttrs Attrs() const override;
  void RestoreCodeWindow() override;
  void RestoreChip() override;
  std::string DisassemblyAt(std::uint16_t address) override;
  void RefreshPc() override { screen_.RefreshPc(); }
  void RestoreFunctionKeyLine() override { screen_.WriteFunctionKeyLine(); }
  void EndOpenLine() override { screen_.Debug().EndOpenLine(); }

 private:
  DebuggerScreen& screen_;
};

}  // namespace zev
