// SOURCE and INFO, and the breakpoint marks after BR: the commands reach
// the source window through the screen that owns it.
#include "commands/sim_context.h"
#include "sourcedebug/source_window.h"

namespace zev {
namespace {

SourceWindow* SourceWindowOf(SimContext& context) {
  auto* owner = dynamic_cast<SourceWindowOwner*>(context.machine.hooks.screen);
  return owner == nullptr ? nullptr : owner->Source();
}

}  // namespace

bool RedrawBreakpointMarks(SimContext& context) {
  SourceWindow* window = SourceWindowOf(context);
  if (window == nullptr || !window->Shown()) return false;
  window->Redraw();
  return true;
}

namespace {

void SourceCommand(SimContext& context, const CommandArgs&) {
  if (SourceWindow* window = SourceWindowOf(context)) {
    window->ToggleSourceDisplay();
  } else {
    context.sourceDisplay = !context.sourceDisplay;
  }
}

void InfoCommand(SimContext& context, const CommandArgs&) {
  if (SourceWindow* window = SourceWindowOf(context)) window->Info();
}

constexpr CommandBinding kSourceBindings[] = {
    {33, SourceCommand},
    {47, InfoCommand},
};

}  // namespace

std::span<const CommandBinding> SourceCommandBindings() { return kSourceBindings; }

}  // namespace zev
