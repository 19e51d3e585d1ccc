#pragma once
// Handing the whole screen to other programs: a shell (F9), the simulator
// on the current file's object file (F6) and the evaluation-board program
// on the same file (Shift-F4).

#include <string>
#include <vector>

#include "workbench/shell.h"

namespace tarn {

inline constexpr char kSimulatorProgram[] = "zev05k";
inline constexpr char kBoardProgram[] = "orb05k";   // unless TARN05K_BOARD names another
inline constexpr char kBoardSetting[] = "TARN05K_BOARD";

// The object file the simulator is given: the source name with its
// extension replaced (or added) by "s19", as the assembler writes it.
std::string SimulatorObjectName(const std::string& sourceName);

// The board program's name: TARN05K_BOARD when set, else orb05k.
std::string BoardProgramName();

void DosShell(Shell& shell);
void RunSimulator(Shell& shell);
void RunBoardProgram(Shell& shell);

}  // namespace tarn
