#pragma once
// Printing the block: each of its lines from column 1 (BlockBegin's line
// too) up to its length, or up to BlockEnd's column - 1 on the last line,
// with CR LF, to the printer of the TARN05K_PRINTER setting or lp.

#include <string_view>

#include "editor/editor.h"
#include "platform/printer_sink.h"

namespace tarn {

inline constexpr const char* kPrinterVariable = "TARN05K_PRINTER";
inline constexpr std::string_view kPrinterMissing =
    " Printer not available - set TARN05K_PRINTER to a file or device";

void PrintBlock(Editor& editor, plat::PrinterSink& printer);

}  // namespace tarn
