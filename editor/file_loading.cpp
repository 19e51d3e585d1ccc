#include "editor/file_loading.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "editor/block_commands.h"
#include "editor/block_text.h"
#include "editor/file_errors.h"
#include "editor/file_names.h"
#include "editor/file_reading.h"
#include "platform/file_save.h"
#include "platform/text_files.h"

namespace tarn {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTruncated = "File truncated, DO NOT SAVE -";

// The whole file, or 0 and the message why not.
int ReadBytes(Editor& editor, const std::string& name, std::string& bytes) {
  switch (KindOfName(name)) {
    case NameKind::kDevice: return msg::kCannotReadDevice;
    case NameKind::kFolder: return msg::kAccessDenied;
    default: break;
  }
  // More than the lines can take would be cut by the memory check anyway.
  if (plat::ReadWholeFile(name, bytes, editor.Memory.Available() + 1)) return 0;
  if (errno == EINVAL) return msg::kCannotReadDevice;
  return FileErrorMessage(errno, FileStep::kRead);
}

// The bytes as lines, a transfer buffer at a time with the abort key polled
// between pieces.
ReadOutcome DecodeBytes(Editor& editor, const std::string& bytes) {
  std::size_t at = 0;
  const ByteSource source = [&](char* buf, std::size_t size) -> long {
    const std::size_t n = std::min(size, bytes.size() - at);
    std::memcpy(buf, bytes.data() + at, n);
    at += n;
    return static_cast<long>(n);
  };
  editor.BeginInterruptible();
  const ReadOutcome outcome = ReadLines(source, std::max<int>(editor.Config.tabSize, 1), editor.Memory, nullptr,
                                        [&] { return editor.CheckAbort(); });
  editor.EndInterruptible();
  return outcome;
}

void WaitForEsc(Editor& editor) {
  while (editor.ReadKey() != plat::keys::kEsc) {
  }
  editor.ClearPromptLine();
}

// The end of a reading that stopped early; the window is marked modified
// so that the part read is not taken for the whole file.
void ReportEarlyEnd(Editor& editor, EditWindow& window, const ReadOutcome& outcome) {
  if (!outcome.truncated && !outcome.aborted && outcome.error == 0) return;
  window.modified = true;
  if (outcome.truncated) {
    editor.ShowMessage(std::string(kTruncated) + MessageText(msg::kPressEsc));
    editor.screen.Bell();
    editor.screen.Bell();
    editor.ShowScreen();
    WaitForEsc(editor);
  } else if (outcome.error != 0) {
    editor.ShowError(FileErrorMessage(outcome.error, FileStep::kRead));
  }
}

TextLine* FirstOf(const ReadOutcome& outcome) {
  return outcome.lastRead == nullptr ? nullptr : FirstLineFrom(outcome.lastRead);
}

// The text is freed when no other window shows it.
void DropTextOf(Editor& editor, EditWindow& window) {
  bool shared = false;
  editor.ForEachWindowOnText(window.fileId, [&](EditWindow& other) { shared |= &other != &window; });
  if (shared || window.topLine == nullptr) return;
  TextLine* line = editor.FirstLineOf(window);
  window.topLine = window.currentLine = nullptr;
  while (line != nullptr) {
    TextLine* next = line->next;
    editor.FreeLine(line);
    line = next;
  }
}

// Another window already shows the file: this one shows the same text.
bool AttachToOpenText(Editor& editor, EditWindow& window, const std::string& name) {
  EditWindow* other = nullptr;
  editor.ForEachWindow([&](EditWindow& w) {
    if (other == nullptr && &w != &window && w.fileName == name) other = &w;
  });
  if (other == nullptr) return false;
  DropTextOf(editor, window);
  window.fileId = other->fileId;
  window.fileName = other->fileName;
  window.topLine = other->topLine;
  window.modified = other->modified;
  window.cursorRow = 1;
  window.cursorCol = 1;
  window.leftCol = 1;
  editor.JumpTo(window, window.topLine);
  return true;
}

// A name that cannot be read may still be a new file: it must be creatable
// where a save would make it (through a symbolic link, the file it names).
bool CanCreate(const std::string& name) {
  const std::optional<std::filesystem::path> target = plat::SaveTarget(name);
  if (!target) return false;
  const int fd = ::open(target->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(target->c_str());
  return true;
}

// Joins line's next line onto line at col; false when it would not fit.
bool JoinNext(Editor& editor, TextLine& line, int col) {
  TextLine* next = line.next;
  const std::string text = LineText(next);
  const int needed = col - 1 + static_cast<int>(text.size());
  if (needed > kMaxLineChars) return false;
  if (!text.empty() && !editor.EnsureRoom(line, needed)) return false;
  PutText(line, col, text);
  editor.CarryPositions(next, 1, &line, col - 1);
  editor.UnlinkLine(next);
  editor.FreeLine(next, {&line, col});
  return true;
}

// Splits the line at col as ^N does: the rest moves to a new line below.
TextLine* SplitAt(Editor& editor, TextLine& line, int col) {
  const std::string tail = LineSlice(&line, col, kMaxCapacity + 1);
  TextLine* below = editor.NewLine(static_cast<int>(tail.size()));
  if (below == nullptr) return nullptr;
  PutText(*below, 1, tail);
  editor.CarryPositions(&line, col, below, 1 - col);
  BlankFrom(line, col);
  editor.LinkAfter(&line, below);
  return below;
}

void LinkChainAfter(TextLine& line, TextLine* first, TextLine* last) {
  TextLine* after = line.next;
  line.next = first;
  first->prev = &line;
  last->next = after;
  if (after != nullptr) after->prev = last;
}

}  // namespace

NameKind KindOfName(const std::string& name) {
  std::error_code ec;
  const fs::file_status status = fs::status(name, ec);
  if (ec || !fs::exists(status)) return NameKind::kMissing;
  if (fs::is_regular_file(status)) return NameKind::kRegular;
  if (fs::is_directory(status)) return NameKind::kFolder;
  return NameKind::kDevice;
}

bool LoadIntoWindow(Editor& editor, FileState& files, const std::string& typed) {
  EditWindow& window = *editor.CurrentWindow;
  std::string name = NormaliseFileName(typed, true, DefaultExtension(editor.Config));
  if (name.empty()) name = std::string(kUnnamedFile);
  const NameKind kind = KindOfName(name);
  if (kind == NameKind::kDevice || kind == NameKind::kFolder) {
    editor.ShowError(kind == NameKind::kDevice ? msg::kCannotReadDevice : msg::kAccessDenied);
    return false;
  }
  if (AttachToOpenText(editor, window, name)) return true;
  window.fileName = name;
  files.styles.erase(window.fileId);
  if (name == kUnnamedFile || kind == NameKind::kMissing) {
    // An unnamed text gets its real name when saved: a folder that refuses
    // new files must not keep the editor from starting.
    if (!IsUnnamed(name) && !CanCreate(name)) {
      editor.ShowError(msg::kAccessDenied);
      return false;
    }
    editor.ShowMessage(MessageText(msg::kNewFile));
    return true;
  }
  // A file that is there but cannot be read is not taken for a new one.
  std::string bytes;
  if (const int error = ReadBytes(editor, name, bytes)) {
    editor.ShowError(error);
    return false;
  }
  editor.ShowMessage(MessageText(msg::kReading));
  const ReadOutcome outcome = DecodeBytes(editor, bytes);
  files.styles[window.fileId] = outcome.style;
  if (TextLine* first = FirstOf(outcome)) {
    DropTextOf(editor, window);
    window.topLine = first;
    window.currentLine = first;
    window.count = {true, first, 1, 0};
  }
  window.cursorRow = 1;
  window.cursorCol = 1;
  window.leftCol = 1;
  window.modified = false;
  ReportEarlyEnd(editor, window, outcome);
  editor.TextReshaped(window.fileId);
  editor.TakeSnapshot();
  return true;
}

void InsertFile(Editor& editor, const std::string& name) {
  EditWindow& window = *editor.CurrentWindow;
  std::string bytes;
  if (const int error = ReadBytes(editor, name, bytes)) {
    editor.ShowError(error);
    return;
  }
  editor.ShowMessage(MessageText(msg::kReading));
  const ReadOutcome outcome = DecodeBytes(editor, bytes);
  TextLine* first = FirstOf(outcome);
  if (first != nullptr) {
    TextLine& line = *window.currentLine;
    const int col = window.cursorCol;
    TextLine* rest = SplitAt(editor, line, col);
    if (rest == nullptr) {
      editor.Memory.FreeChain(first);
      return;
    }
    LinkChainAfter(line, first, outcome.lastRead);
    TextLine* last = outcome.lastRead;
    const int lastLength = LineLength(last);
    // The block is set before the joins, which carry its ends along.
    editor.BlockBegin = {&line, col};
    editor.BlockEnd = outcome.endedWithLineEnd ? TextPosition{rest, 1} : TextPosition{last, lastLength + 1};
    if (!outcome.endedWithLineEnd) JoinNext(editor, *last, lastLength + 1);
    JoinNext(editor, line, col);
    editor.BlockHidden = false;
    editor.BlockChanged();
    PlaceCursor(editor, window, {&line, col});
  }
  editor.TextChanged();
  ReportEarlyEnd(editor, window, outcome);
  editor.TextReshaped(window.fileId);
  editor.SnapshotAfterCommand();
}

void ReadFileCommand(Editor& editor) {
  const std::optional<std::string> answer =
      editor.PromptInput(MessageText(msg::kReadFile), 66, editor.Prompts.readFile);
  if (!answer || answer->empty()) return;
  editor.Prompts.readFile = answer->substr(0, 80);
  InsertFile(editor, NormaliseFileName(*answer, true, DefaultExtension(editor.Config)));
}

}  // namespace tarn
