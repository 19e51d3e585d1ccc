#include "editor/print_block.h"

#include "editor/block_text.h"

namespace tarn {

void PrintBlock(Editor& editor, plat::PrinterSink& printer) {
  if (!editor.BlockExists()) {
    editor.ShowError(msg::kNoBlock);
    return;
  }
  editor.ShowMessage(MessageText(msg::kWorking));
  printer.SetSetting(plat::PrinterSetting(kPrinterVariable));
  if (!printer.Open()) {
    // Said once, on the prompt line, instead of printing nothing unseen.
    editor.ShowMessage(kPrinterMissing);
    return;
  }
  const TextPosition end = editor.BlockEnd;
  editor.BeginInterruptible();
  for (const TextLine* line = editor.BlockBegin.line; line != nullptr; line = line->next) {
    if (editor.CheckAbort()) break;
    const int to = line == end.line ? end.col : kMaxCapacity + 1;
    if (!printer.Write(LineSlice(line, 1, to) + "\r\n")) break;
    if (line == end.line) break;
  }
  editor.EndInterruptible();
  // An lp without a printer to send to ends with an error: said the same way.
  const bool printed = printer.Close();
  if (editor.AbortRequested) return;
  if (printed) {
    editor.ClearPromptLine();
  } else {
    editor.ShowMessage(kPrinterMissing);
  }
}

}  // namespace tarn
