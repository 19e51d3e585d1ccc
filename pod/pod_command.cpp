/*
 * Runs the two forms of the POD command on the pod link, refusing a bad port before anything
 * switches to it.
 */
#include "pod/pod_command.h"

#include <string>

namespace zev {

void PodStatusCommand(Pod& pod) {
  if (pod.PodEnabled()) {
    pod.ShowVersion();
  } else if (pod.PodDetect()) {
    // PodDetect returns true when no valid pod answered.
    pod.Machine().hooks.messages->WriteLine(kPodNotAttached);
  }
  pod.ShowPodState();
}

bool PodPortCommand(Pod& pod, std::optional<unsigned> port) {
  MessageOutput& out = *pod.Machine().hooks.messages;
  if (!port || *port < 1 || *port > 3) {
    out.WriteLine(kSpecifyPort);
    return false;
  }
  const int n = static_cast<int>(*port);
  if (!pod.PortExists(n)) {
    out.WriteLine("Port " + std::to_string(n) + " does not exist.");
    return false;
  }
  pod.UsePort(n);
  // True even if no pod answered there: UsePort then leaves the pod disabled.
  return true;
}

}  // namespace zev
