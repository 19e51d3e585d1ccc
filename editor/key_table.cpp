/*
 * Ties key sequences to command codes. The default entries are packed into a byte block behind a
 * header, and a KeyTable reads the block it holds through one walker, on which matching, the
 * search for a command's keys, the abort key and the longest entry are built. Order matters: where
 * several entries could answer, the first one that fits is taken.
 */
#include "editor/key_table.h"

#include <string_view>

#include "editor/command_codes.h"

namespace tarn {
namespace {

using namespace cmd;

// An extended key starts with a zero byte, so its view needs an explicit length; built from a
// plain literal it would come out empty. Digits after a hex escape stand in a literal of their
// own, or the escape would swallow them.
struct KeyEntry {
  std::string_view keys;  // the key bytes; "\0" + scan for an extended key
  uint8_t code;
};

// Scan codes of the extended keys in the default table.
#define EXT(scan) std::string_view("\0" scan, 2)

// The default table, in the order it is searched.
constexpr KeyEntry kDefaultEntries[] = {
    // Cursor movement.
    {EXT("\x4B"), kCharLeft},      {"\x13", kCharLeft},
    {EXT("\x4D"), kCharRight},     {"\x04", kCharRight},
    {EXT("\x73"), kWordLeft},      {"\x01", kWordLeft},
    {EXT("\x74"), kWordRight},     {"\x06", kWordRight},
    {EXT("\x48"), kLineUp},        {"\x05", kLineUp},
    {EXT("\x50"), kLineDown},      {"\x18", kLineDown},
    {"\x17", kScrollViewBack},     {"\x1A", kScrollViewOn},
    {EXT("\x51"), kPageDown},      {"\x03", kPageDown},
    {EXT("\x49"), kPageUp},        {"\x12", kPageUp},
    {EXT("\x84"), kTextBegin},     {"\x11\x12", kTextBegin},
    {EXT("\x76"), kTextEnd},       {"\x11\x03", kTextEnd},
    {EXT("\x47"), kLineBegin},     {"\x11\x13", kLineBegin},
    {EXT("\x4F"), kLineEnd},       {"\x11\x04", kLineEnd},
    {EXT("\x77"), kWindowTop},     {"\x11\x05", kWindowTop},
    {EXT("\x75"), kWindowBottom},  {"\x11\x18", kWindowBottom},
    {"\x0A\x0C", kGoToLine},       {"\x0A\x03", kGoToColumn},
    {"\x11\x10", kGoToPrevious},
    // Typing and deleting.
    {"\x11\x15", kRestoreDeletedLine}, {"\x11\x0C", kRestoreLine},
    {"\x09", kTab},                {"\x10", kLiteral},
    {"\x0D", kNewLine},            {"\x0E", kSplitLine},
    {EXT("\x53"), kDeleteChar},    {"\x07", kDeleteChar},
    {"\x08", kDeleteLeft},         {"\x7F", kDeleteLeft},
    {"\x14", kDeleteWordRight},    {"\x11\x19", kDeleteToLineEnd},
    {"\x19", kDeleteLine},
    // Search.
    {"\x11\x06", kFind},           {"\x11\x01", kFindReplace},
    {"\x0C", kRepeatFind},
    // Files.
    {EXT("\x3F"), kExitF5},        {EXT("\x2D"), kExitAltX},
    {EXT("\x6C"), kExitAltX},      {"\x0B\x11", kExitQuit},
    {"\x0B\x12", kReadFile},       {"\x0B\x13", kSaveFile},
    {"\x0B\x17", kWriteBlock},     {"\x0B\x18", kSaveAndClose},
    {"\x0A\x04", kChangeDirectory}, {"\x0A\x05", kSetDefaultExtension},
    {"\x0B\x0E", kSaveAs},
    // Windows.
    {EXT("\x6A"), kAddWindow},     {EXT("\x6B"), kResizeWindows},
    {EXT("\x68"), kNextWindow},    {EXT("\x69"), kPreviousWindow},
    // Blocks and markers.
    {"\x0B\x10", kPrintBlock},     {"\x0B\x02", kMarkBlockBegin},
    {"\x0B\x0B", kMarkBlockEnd},   {EXT("\x42"), kMarkBlockEnd},
    {"\x11\x02", kGoBlockBegin},   {"\x11\x0B", kGoBlockEnd},
    {"\x0B\x03", kCopyBlock},      {"\x0B\x16", kMoveBlock},
    {"\x0B\x19", kDeleteBlock},    {"\x0B\x08", kHideBlock},
    {"\x0B\x14", kMarkWord},       {"\x0B\x0D", kHideMarkers},
    {"\x0B" "0", 62}, {"\x0B" "1", 63}, {"\x0B" "2", 64}, {"\x0B" "3", 65}, {"\x0B" "4", 66},
    {"\x0B" "5", 67}, {"\x0B" "6", 68}, {"\x0B" "7", 69}, {"\x0B" "8", 70}, {"\x0B" "9", 71},
    {"\x11" "0", 72}, {"\x11" "1", 73}, {"\x11" "2", 74}, {"\x11" "3", 75}, {"\x11" "4", 76},
    {"\x11" "5", 77}, {"\x11" "6", 78}, {"\x11" "7", 79}, {"\x11" "8", 80}, {"\x11" "9", 81},
    // Toggles and utilities.
    {"\x0A\x16", kShowVersion},    {"\x0A\x12", kShowFreeMemory},
    {"\x16", kToggleInsert},       {EXT("\x52"), kToggleInsert},
    {"\x11\x09", kToggleIndent},   {"\x0F\x14", kToggleTabs},
    {"\x11\x14", kToggleTabs},     {"\x0A\x15", kSetUndoLimit},
    {"\x1B", kAbort},
    // Workbench commands.
    {EXT("\x3E"), kAssemble},      {EXT("\x44"), kMenu},
    {EXT("\x3D"), kLoad},          {EXT("\x3C"), kShellSave},
    {EXT("\x60"), kStuffStartName}, {EXT("\x3B"), kHelp},
    {EXT("\x43"), kDosShell},      {EXT("\x41"), kTerminal},
    {EXT("\x40"), kSimulator},     {EXT("\x5A"), kShiftF7},
    {EXT("\x57"), kBoardProgram},
};

#undef EXT

constexpr char kSignature[] = "KEYBOARD INSTALLATION AREA";

// Layout: the signature's length (26) in byte 0, its characters in bytes 1 to 26, the table size
// in 27 and 28, then the entries from kKeyTableEntriesOffset. The writes check no bounds
// themselves; the assertion on EntryBytes limits how much the entries may take.
constexpr KeyTableBlock BuildBlock() {
  KeyTableBlock block{};
  block[0] = sizeof kSignature - 1;
  for (std::size_t i = 0; i + 1 < sizeof kSignature; ++i) {
    block[1 + i] = static_cast<uint8_t>(kSignature[i]);
  }
  // Low byte first: a size of 512 is stored as 0, 2.
  block[27] = kKeyTableSize & 0xFF;
  block[28] = kKeyTableSize >> 8;
  std::size_t at = kKeyTableEntriesOffset;
  for (const KeyEntry& entry : kDefaultEntries) {
    // An entry is its key count, the keys and the command code: ^K^Q becomes 2, 0x0B, 0x11 and the
    // code, four bytes.
    block[at++] = static_cast<uint8_t>(entry.keys.size());
    for (char key : entry.keys) block[at++] = static_cast<uint8_t>(key);
    block[at++] = entry.code;
  }
  return block;  // the zero byte after the last entry ends the table
}

// Must follow the layout BuildBlock writes: two bytes beside the keys of each entry, and one for
// the zero that ends the table.
constexpr std::size_t EntryBytes() {
  std::size_t total = 1;
  for (const KeyEntry& entry : kDefaultEntries) total += entry.keys.size() + 2;
  return total;
}
static_assert(EntryBytes() <= kKeyTableSize, "the default key table overflows its 512 bytes");

}  // namespace

const KeyTableBlock kKeyTableBlock = BuildBlock();

// Lets the second key of a sequence be typed as a letter in either case or with Ctrl: after ^K,
// 'q' becomes 'Q' and then 0x11, as ^Q would be. Digits pass unchanged. With previous 0 nothing is
// folded, which also protects scan codes: 0x4B after an extended key's zero would otherwise turn
// into 0x0B.
uint8_t FoldKey(uint8_t previous, uint8_t key) {
  if (previous == 0) return key;
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  if (key >= 'A' && key <= 'Z') key = static_cast<uint8_t>(key - 'A' + 1);
  return key;
}

template <typename Visit>
void KeyTable::ForEachEntry(Visit visit) const {
  int at = kKeyTableEntriesOffset;
  const int end = kKeyTableBlockSize;
  while (at < end) {
    const int n = block_[static_cast<std::size_t>(at)];
    // Ends at the closing zero, and also at a count above the limit or an entry whose code byte
    // would lie outside the block, so damaged bytes cut the table short instead of being read past
    // its end.
    if (n == 0 || n > kMaxKeysPerEntry || at + n + 1 >= end) return;
    const uint8_t* keys = block_.data() + at + 1;
    // The visitor returns false to stop the walk, true to go on.
    if (!visit(keys, n, block_[static_cast<std::size_t>(at + n + 1)])) return;
    at += n + 2;
  }
}

// Compares the keys typed so far with the start of each entry; entries shorter than count cannot
// match. With the default table, ^K alone meets ^K^Q first and gives kIncomplete, while ^K^Q gives
// kFound. As the first hit decides, a longer entry placed before an exact one hides it.
KeyMatch KeyTable::Match(const uint8_t* keys, int count, uint8_t* code) const {
  KeyMatch result = KeyMatch::kNone;
  ForEachEntry([&](const uint8_t* entry, int n, uint8_t command) {
    if (n < count) return true;
    for (int i = 0; i < count; ++i) {
      if (entry[i] != keys[i]) return true;
    }
    result = n == count ? KeyMatch::kFound : KeyMatch::kIncomplete;
    // Written for an incomplete match too, so the code means something only with kFound.
    if (code != nullptr) *code = command;
    return false;
  });
  return result;
}

// Gives the keys of the first entry for the command, or an empty string if it has none. The result
// may hold zero bytes, as for kCharLeft, whose first default entry is 0, 0x4B; use its size, not a
// C string.
std::string KeyTable::KeysFor(uint8_t code) const {
  std::string found;
  ForEachEntry([&](const uint8_t* entry, int n, uint8_t command) {
    if (command != code) return true;
    found.assign(reinterpret_cast<const char*>(entry), static_cast<std::size_t>(n));
    return false;
  });
  return found;
}

// Only a single-byte entry can serve; longer ones for the same command are passed over and the
// walk goes on. The default table gives 0x1B, and ^U is left for a table without such an entry.
uint8_t KeyTable::FindAbortKey() const {
  uint8_t key = 21;  // ^U
  ForEachEntry([&](const uint8_t* entry, int n, uint8_t command) {
    if (command != cmd::kAbort) return true;
    if (n == 1) key = entry[0];
    return n != 1;
  });
  return key;
}

// Counts key bytes, so an extended key counts as 2; an empty table gives 0.
int KeyTable::LongestEntry() const {
  int longest = 0;
  ForEachEntry([&](const uint8_t*, int n, uint8_t) {
    if (n > longest) longest = n;
    return true;
  });
  return longest;
}

}  // namespace tarn
