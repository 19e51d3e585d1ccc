/*
 * Builds a whole debugger session on one display and keyboard and takes it from start-up to
 * shutdown. The constructor joins the chip's hooks for messages, keys, text and screen to the
 * session's own objects, so commands and the running chip use the same windows. Start comes before
 * Run, since it reads the arguments and draws the screen; Finish comes after the loop. While a key
 * is awaited, AnswerPod handles changes at the pod.
 */
#include "screen/screen_session.h"

#include <array>
#include <string_view>

#include "commands/command_loop.h"
#include "commands/pod_commands.h"
#include "commands/startup.h"

namespace zev {
namespace {

constexpr std::array<std::string_view, 4> kBannerLines{
    "ZEV05K", "Motorola 68HC05K", "In-circuit Simulator", "      VERSION 1.3     "};
constexpr plat::Rect kBannerBox{24, 7, 57, 15};

int CentredCol(const plat::Rect& rect, std::string_view text) {
  return rect.left + (rect.Width() - static_cast<int>(text.size())) / 2;
}

}  // namespace

void ShowBanner(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t attr) {
  screen.SetWindow(plat::kFullScreen);
  screen.FillRect(plat::kFullScreen, ' ', attr);
  screen.DrawFrame(kBannerBox, attr, attr, "", plat::FrameStyle::kDouble);
  for (std::size_t i = 0; i < kBannerLines.size(); ++i)
    screen.WriteAt(kBannerBox.top + 2 + static_cast<int>(i), CentredCol(kBannerBox, kBannerLines[i]),
                   kBannerLines[i], attr);
  constexpr std::string_view kPressKey = "------- press any key to continue --------";
  screen.WriteAt(kBannerBox.bottom + 2, CentredCol(plat::kFullScreen, kPressKey), kPressKey, attr);
  screen.HideCursor();
  // Without this the box could stay unseen while ReadKey waits.
  screen.Flush();
  keyboard.ReadKey();  // an extended key arrives whole
  screen.ShowCursor();
}

// Members are built in the order the class declares them, not in the order written here, and later
// ones take references to earlier ones, so moving a declaration can hand out an unbuilt object.
ScreenSession::ScreenSession(plat::Screen& screen, plat::Keyboard& keyboard, plat::Clock& clock,
                             const PrinterPorts& ports, std::filesystem::path folder,
                             std::optional<std::string> printerSetting)
    : screen_(screen),
      keyboard_(keyboard, &screen),
      clock_(clock),
      folder_(std::move(folder)),
      debug_(screen),
      prompt_(keyboard_, debug_),
      context_(machine_, debug_, prompt_),
      windows_(screen, context_, debug_, keyboard_, folder_),
      source_(screen, keyboard_, context_, sourceHost_, folder_),
      files_(folder_),
      log_(clock, folder_),
      services_(context_, std::move(printerSetting)),
      instructionText_(context_),
      keyPoll_(keyboard_, screen, clock, machine_),
      dispatcher_(BuiltInCommandFamilies()) {
  context_.ports = &ports;
  context_.screen = &windows_;
  // The raw keyboard: the pod is not serviced while the programmer waits.
  context_.dialogs = {&screen, &keyboard, [this] { debug_.Clear(); }};
  machine_.hooks.messages = &debug_;
  machine_.hooks.keys = &keyPoll_;
  machine_.hooks.text = &instructionText_;
  machine_.hooks.screen = &windows_;
  prompt_.Attach(windows_);
  windows_.AttachWindows(&source_, &files_, &log_);
  // The source window finds its lines through the map, so it closes when the map is cleared.
  services_.map.SetClearHook([this] {
    if (source_.Shown()) source_.Leave();
  });
  keyboard_.SetIdleWork([this] { AnswerPod(); });
}

void ScreenSession::AnswerPod() {
  // The flag is tested first, so hooks.pod is not followed in a session without a pod.
  if (!machine_.PodAttached || !machine_.hooks.pod->Attention()) return;
  machine_.hooks.pod->ExchangeStatus();
  if (machine_.hooks.pod->ResetLineLow()) ResetChip(machine_);
  windows_.RefreshAll();
}

// The zev:: is needed: inside the class the plain name finds this member, which hides the free
// function.
void ScreenSession::AttachPod(plat::PrinterPortBank& ports) { pod_ = zev::AttachPod(context_, ports, clock_); }

bool ScreenSession::Start(std::span<const std::string> arguments) {
  debug_.Hold();
  const std::optional<StartupArguments> parsed = BeginStartup(context_, folder_, arguments);
  if (!parsed) return false;
  if (parsed->monochrome) screen_.SetMonochrome(true);
  if (!parsed->noBanner) ShowBanner(screen_, keyboard_, windows_.Attr(ColourSlot::kText));
  // RedrawScreen empties the DEBUG window, so the held messages are released only after it.
  windows_.RedrawScreen();
  debug_.Release();  // "Error in reading color file." shows in the DEBUG window
  FinishStartup(context_, folder_, *parsed, BuiltInStartupHooks());
  windows_.RefreshAll();
  windows_.ShowCycles();
  return true;
}

void ScreenSession::Run() { RunCommandLoop(context_, dispatcher_); }

void ScreenSession::Finish() {
  ShutDown(context_, folder_);
  log_.Close();
}

}  // namespace zev
