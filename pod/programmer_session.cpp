/*
 * Runs one programming session from power-up prompts to power-down prompts, with the menu loop in
 * between. The part is held in reset before the user is told to touch the supplies, and every way
 * out of the menu leads through the power-down prompts. The caller's state carries the image and
 * the last choice over to the next session.
 */
#include "pod/programmer_session.h"

#include <span>
#include <string_view>

#include "pod/programmer_menu.h"
#include "pod/programmer_operations.h"

namespace zev {
namespace {

constexpr int kPowerUpWaitMs = 20;

// Vpp comes on after Vcc here and goes off before it in the power-down list; keep that order when
// editing the texts.
constexpr std::string_view kPowerUp[] = {
    "Turn off Vcc and Vpp                    - PRESS ANY KEY",
    "Place 68HC05K1 in the programing socket - PRESS ANY KEY",
    "Turn on Vcc (+5v)                       - PRESS ANY KEY",
    "Turn on Vpp                             - PRESS ANY KEY",
};

constexpr std::string_view kPowerDown[] = {
    "Turn off Vpp         - PRESS ANY KEY",
    "Turn off Vcc         - PRESS ANY KEY",
    "Remove 68HC05K       - PRESS ANY KEY",
    "Restore Vcc          - PRESS ANY KEY",
};

// WaitKey's result is not looked at, so when input has ended the prompts run through without
// pausing.
void Prompts(ProgrammerConsole& console, std::span<const std::string_view> prompts) {
  for (std::string_view prompt : prompts) {
    console.WriteLine(prompt);
    console.WaitKey();
  }
  console.WriteLine("");
}

void HitAnyKey(ProgrammerConsole& console) {
  console.Write("Hit any key to continue ... ");
  console.WaitKey();
  console.Write("\n");
}

// Program, personality program and MOR program in one go, without the
// check before them.
void ProgramAll(Programmer& programmer, ProgrammerConsole& console) {
  programmer.ProgramEprom();
  HitAnyKey(console);
  programmer.ProgramPersonality();
  HitAnyKey(console);
  programmer.ProgramMorByte();
}

void RunMenu(SocketBus& bus, ProgrammerConsole& console, Programmer& programmer, ProgrammerState& state) {
  for (;;) {
    const MenuPick pick = console.ChooseItem(state.lastChoice);
    // A failed menu carries item 0, so it must leave before the number is stored as the next
    // highlight.
    if (pick.kind == MenuPick::Kind::kFailed) {
      console.WriteLine("goofed up");
      return;
    }
    if (pick.kind == MenuPick::Kind::kEscape) return;
    // Stored before the choice is acted on, so Quit too is highlighted when the menu is next
    // opened.
    state.lastChoice = pick.item;
    if (pick.kind == MenuPick::Kind::kCtrlP) {
      ProgramAll(programmer, console);
      continue;
    }
    console.ClearCommandArea();
    if (pick.item == kMenuQuit) return;
    // Tries the part once before starting an operation; on failure the menu comes back. The
    // operations still synchronise themselves, since Ctrl-P reaches them without this check.
    if (!bus.PartSync(console)) {
      console.WriteLine("Cannot communicate with part.");
      console.WriteLine("Cannot communicate with part.");
      continue;
    }
    programmer.RunItem(pick.item);
  }
}

}  // namespace

void RunProgrammer(SocketBus& bus, plat::Clock& clock, ProgrammerConsole& console, Machine& machine,
                   ProgrammerState& state) {
  clock.Delay(kPowerUpWaitMs);
  bus.HoldInReset();
  Prompts(console, kPowerUp);
  Programmer programmer(bus, console, machine, state);
  RunMenu(bus, console, programmer, state);
  console.ClearCommandArea();
  console.WriteLine("");
  console.WriteLine("Remove Vpp then Vcc from part.");
  Prompts(console, kPowerDown);
}

}  // namespace zev
