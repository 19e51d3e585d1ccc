#pragma once
// The POD command: the pod's state without an argument, another printer
// port with one. Its lines go to the chip's message output.

#include <optional>

#include "pod/pod_link.h"

namespace zev {

inline constexpr std::string_view kPodNotAttached = "POD not attached or not communicating, check power and connections";
inline constexpr std::string_view kSpecifyPort = "Specify port 1, 2, or 3 only.";

// POD: the version line when the pod is enabled, else a new detection.
void PodStatusCommand(Pod& pod);
// POD n: n is the argument's value, nullopt when it could not be read.
// False when the port was refused (its message printed).
bool PodPortCommand(Pod& pod, std::optional<unsigned> port);

}  // namespace zev
