#pragma once
// From the command line to the first prompt, and what QUIT leaves behind:
// arguments, the pod's printer port, colors.05k, the machine, eprom.per,
// the start-up object file and startup.05k.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "commands/sim_context.h"

namespace zev {

struct StartupArguments {
  bool monochrome = false;  // BW
  bool noBanner = false;    // *
  int port = 1;             // 1, 2 or 3
  std::string objectFile;   // as typed; empty when none was named
};

// Services of other command families that start-up calls; a missing one is
// reported when it would be needed.
struct StartupHooks {
  // Loads an object file as LOAD does, then its debug map.
  void (*loadObject)(SimContext& context, const std::string& typedName) = nullptr;
  // Makes a script file the running script.
  void (*openScript)(SimContext& context, const std::filesystem::path& file) = nullptr;
};

StartupHooks BuiltInStartupHooks();

// The object file an argument names: itself, or with ".s19" (".S19") added
// when it has no extension; nothing when no such file exists.
std::optional<std::filesystem::path> FindObjectFile(const std::filesystem::path& folder,
                                                     const std::string& argument);

// Reads the arguments in order. A port argument naming a missing port ends
// start-up: the port is returned in `missingPort`.
StartupArguments ParseStartupArguments(const std::filesystem::path& folder,
                                       std::span<const std::string> arguments,
                                       const PrinterPorts& ports, int& missingPort);

// "Port 1 does not exist."
std::string MissingPortMessage(int port);

// colors.05k of `folder` into context.colours; "Error in reading color
// file." and the defaults when its size is wrong.
void LoadColours(SimContext& context, const std::filesystem::path& folder, bool monochrome);
void SetMonochromeColours(SimContext& context);

// eprom.per of `folder` into MOR and the personality image, or everything
// cleared.
void LoadPersonalityFile(SimContext& context, const std::filesystem::path& folder);
// What LoadPersonalityFile does with the bytes of an eprom.per it found,
// after clearing the personality.
void ApplyPersonalityFile(SimContext& context, const std::optional<std::string>& bytes);
// MOR then the 64 image bytes; false (with a message) when it cannot be
// written.
bool SavePersonalityFile(SimContext& context, const std::filesystem::path& folder);

// The start-up up to the banner: arguments, the port check (its message
// and three bells when the port is missing: nothing is returned then, and
// the program ends) and colors.05k.
std::optional<StartupArguments> BeginStartup(SimContext& context,
                                             const std::filesystem::path& folder,
                                             std::span<const std::string> arguments);

// The start-up after the banner: the machine and command-language state,
// eprom.per, the pod, the reset, the object file and startup.05k.
void FinishStartup(SimContext& context, const std::filesystem::path& folder,
                   const StartupArguments& arguments, const StartupHooks& hooks);

// Both halves, without a banner; false when the program must end.
bool RunStartup(SimContext& context, const std::filesystem::path& folder,
                std::span<const std::string> arguments, const StartupHooks& hooks);

// QUIT and EXIT: eprom.per is written.
void ShutDown(SimContext& context, const std::filesystem::path& folder);

}  // namespace zev
