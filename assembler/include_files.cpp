/*
 * Steps through a text held in memory one line at a time; ReadLine copies the view that ViewLine
 * gives.
 */
#include "assembler/include_files.h"

namespace tarn {

bool TextIncludeFile::ViewLine(std::string_view& line, std::string&, std::size_t maxChars) {
  // A null at_ can mean not begun or finished; started_ tells which.
  at_ = started_ ? lines_.NextLine(at_) : lines_.FirstLineOf();
  started_ = true;
  if (at_ == nullptr) {
    line = {};
    return false;
  }
  const auto length = static_cast<std::size_t>(lines_.LineLength(at_));
  line = std::string_view(lines_.LineChars(at_), length < maxChars ? length : maxChars);
  return true;
}

bool TextIncludeFile::ReadLine(std::string& line, std::size_t maxChars) {
  std::string_view view;
  const bool read = ViewLine(view, line, maxChars);
  line.assign(view);
  return read;
}

}  // namespace tarn
