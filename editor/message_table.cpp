/*
 * Turns a message number into the text shown to the user by searching a constant table from the
 * top. The table is private to this file, so callers reach a text only through its number, and an
 * unlisted number still yields something readable.
 */
#include "editor/message_table.h"

#include <string_view>

namespace tarn {
namespace {

struct MessageEntry {
  int number;
  std::string_view text;
};

// Each text starts with a blank, and the lookup adds the one at its end. The views point at string
// literals, so they stay valid for the whole run. Numbers have gaps, so they cannot serve as an
// index.
constexpr MessageEntry kMessageTable[] = {
    {2, " File not found"},
    {3, " Path not found"},
    {5, " File access denied"},
    {21, " Typeahead buffer overflow"},
    {22, " Window size too small"},
    {26, " No block is defined"},
    {28, " Invalid marker number"},
    {29, " Marker has not been set"},
    {30, " Marker not found"},
    {34, " Cannot read from a device"},
    {35, " Insufficient memory"},
    {36, " Invalid integer"},
    {37, " Command aborted"},
    {38, " Not found"},
    {41, " Line too long"},
    {49, " Default extension may not contain wildcards"},
    {56, " You only have one window open!"},
    {100, " Disk read error"},
    {101, " Disk write error"},
    {104, " Unable to create .BAK file"},
    {122, " Invalid directory path"},
    {127, " Cannot create another window now"},
    {128, " DOS critical error - Device not ready"},
    {153, " Unexpected end of file"},
    {240, " Disk write error occurred"},
    {241, " File creation error or directory full"},
    {301, " New File"},
    {305, " Press <Esc> to continue"},
    {306, " not saved. Save? (Y/N)"},
    {310, " Filename to Write to"},
    {311, " Go to Column number"},
    {312, " Go to Line number"},
    {317, " New Drive or Pathname"},
    {318, " Options (UBGWL)"},
    {319, " Overwrite file? (Y/N)"},
    {320, " Pathname of file"},
    {321, " Read file"},
    {323, " Search for"},
    {325, " Reading"},
    {326, " Searching"},
    {327, " Working"},
    {328, " RAM bytes free"},
    {329, " (Y/N/A/Q):"},
    {337, " Options (UBGWLN)"},
    {338, " Replace with"},
    {339, " Replace?"},
    // The arrows are code page 437 characters 24 and 25.
    {355, " Use \x18\x19 to resize window, <Enter> to accept"},
    {361, " Undo limit"},
    {377, " 3 Character Extension"},
    {386, " File Name to Write to"},
};

}  // namespace

// For example, 38 gives " Not found " and 39, which has no entry, gives " Message 39 ". The result
// is a new string, so a caller may append to it or keep it.
std::string MessageText(int number) {
  for (const MessageEntry& entry : kMessageTable) {
    if (entry.number == number) return std::string(entry.text) + " ";
  }
  return " Message " + std::to_string(number) + " ";
}

}  // namespace tarn
