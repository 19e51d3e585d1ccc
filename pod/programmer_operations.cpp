/*
 * Moves bytes between the simulator's memory and the part in the socket, and reports progress and
 * results on the console. Each operation needs a successful synchronisation before it exchanges
 * data with the part, then selects read or program mode where the transfer depends on it. EPROM
 * bytes pass through the image in the shared state, whose flags outlive a single operation, while
 * the personality bits and the MOR byte go to and from the machine directly or through their own
 * array. When the part does not answer, the loading operations leave the simulator's memory alone.
 */
#include "pod/programmer_operations.h"

#include <string>

namespace zev {
namespace {

constexpr std::uint8_t kPersonalityOne = 0x80;
constexpr std::uint8_t kCopStartValue = 2;

// $3F0-$3F7 (the COP register and the reserved bytes) are no EPROM that
// blank check and verify can judge.
bool OutsideCheckedRange(unsigned address) { return address >= 0x3F0 && address <= 0x3F7; }

// A cell that holds a byte of the user's program. The COP register at $3F0
// starts as 2 in the simulator without anything loaded there, so that
// value is the register's and not a byte to burn.
bool HoldsProgramByte(const Machine& machine, unsigned address) {
  const CellValue cell = machine.memory.cells[address];
  if (!IsDefined(cell)) return false;
  // At the COP register a cell of 2 gives false and a cell of 3 gives true; at other addresses any
  // defined value counts, 2 included.
  return address != kCopRegister || cell != kCopStartValue;
}

}  // namespace

// The blanks after the label reserve the columns that the first ShowProgress backs over; without
// them its backspaces would eat into the label.
void Programmer::StartProgress(std::string_view label, int width) {
  progressWidth_ = width;
  console_.Write(std::string(label) + std::string(static_cast<std::size_t>(width), ' '));
}

// The digits must fill exactly the reserved width, so it is 2 or 4. With width 4 the value $2A0
// goes out as four backspaces and then "02A0".
void Programmer::ShowProgress(unsigned value) {
  const std::string digits = progressWidth_ == 2 ? Hex2(value) : Hex4(value);
  console_.Write(std::string(static_cast<std::size_t>(progressWidth_), '\b') + digits);
}

bool Programmer::Synchronise() {
  if (bus_.PartSync(console_)) return true;
  console_.WriteLine("Cannot communicate with part.");
  return false;
}

// Replaces the image's bytes but not its flags, so addresses flagged by an earlier ProgramEprom
// stay flagged and now carry what the part held. Read mode is set after synchronising because
// PartSync resets the part.
bool Programmer::ReadEpromIntoImage() {
  if (!Synchronise()) return false;
  bus_.ReadMode();
  for (unsigned a = kProgramFirst; a <= kProgramLast; ++a)
    state_.image.bytes[a] = bus_.ReadByte(static_cast<std::uint16_t>(a));
  return true;
}

// Merges the simulator's bytes into the image, then burns every flagged address. An address
// flagged in an earlier run is burned again from the image even if its cell is undefined by now.
void Programmer::ProgramEprom() {
  ProgrammerImage& image = state_.image;
  for (unsigned a = kProgramFirst; a <= kProgramLast; ++a) {
    if (!HoldsProgramByte(machine_, a)) continue;
    image.bytes[a] = static_cast<std::uint8_t>(machine_.memory.cells[a]);
    image.flags.set(a);
  }
  if (Synchronise()) {
    StartProgress("Programming location : $", 4);
    bus_.ProgramMode();
    for (unsigned a = kProgramFirst; a <= kProgramLast; ++a) {
      if (!image.flags.test(a)) continue;
      bus_.ProgramByte(static_cast<std::uint16_t>(a), image.bytes[a]);
      ShowProgress(a);
    }
    console_.Write("\n\n");
  }
  // Verifying synchronises afresh, which takes the part out of program mode through a reset. It is
  // also tried after a failed synchronisation above and then stands on its own attempt.
  VerifyProgrammed();
}

// Compares the flagged addresses with the image, not with the simulator's cells, so it checks
// exactly what ProgramEprom set out to burn.
void Programmer::VerifyProgrammed() {
  if (!Synchronise()) return;
  const ProgrammerImage& image = state_.image;
  int errors = 0;
  StartProgress("Verifying location : $", 4);
  bus_.ReadMode();
  for (unsigned a = kProgramFirst; a <= kProgramLast; ++a) {
    if (!image.flags.test(a)) continue;
    ShowProgress(a);
    const std::uint8_t read = bus_.ReadByte(static_cast<std::uint16_t>(a));
    if (read == image.bytes[a]) continue;
    console_.WriteLine(" failed, EPROM > $" + Hex2(read) + " should be > $" + Hex2(image.bytes[a]));
    ++errors;
    // The error message has ended the progress line, so the next number needs a new label and new
    // blanks to write over.
    StartProgress("Verifying location : $", 4);
  }
  console_.ClearLine();
  console_.Write("\n");
  if (errors > 0) console_.Failed();
  console_.WriteLine(errors == 0 ? std::string("Verify complete : no errors")
                                 : "Verify complete : " + std::to_string(errors) + " errors");
}

void Programmer::LoadSimulator() {
  console_.WriteLine("Initializing part ...");
  // Without the part's bytes the simulator's memory stays as it was.
  if (!ReadEpromIntoImage()) return;
  // The part has been read in full by now; the numbers count the copying from the image into the
  // simulator.
  StartProgress("$", 4);
  for (unsigned a = kProgramFirst; a <= kProgramLast; ++a) {
    ShowProgress(a);
    // Unimplemented cells and the COP register hold no program bytes.
    if (machine_.memory.cells[a] == kCellUU || a == kCopRegister) continue;
    PokeCell(machine_, a, state_.image.bytes[a]);
  }
  console_.Write("\n");
  console_.WriteLine("Done");
}

// Counts bytes that do not read as zero, the blank state here, and leaves the image untouched.
void Programmer::BlankCheck() {
  if (!Synchronise()) return;
  bus_.ReadMode();
  int errors = 0;
  console_.Write("Blank checking .");
  for (unsigned a = kProgramFirst; a <= kProgramLast; ++a) {
    if (OutsideCheckedRange(a)) continue;
    if (bus_.ReadByte(static_cast<std::uint16_t>(a)) != 0) ++errors;
    // One dot for each 16 addresses. The row at $3F0 is skipped before it gets here, so $200 to
    // $3E0 give 31 dots after the one in the label.
    if ((a & 0x0F) == 0) console_.Write(".");
  }
  console_.WriteLine(errors == 0 ? std::string(" EPROM is blank")
                                 : " " + std::to_string(errors) + " locations are not blank.");
}

void Programmer::VerifyEprom() {
  console_.WriteLine("Initializing part ...");
  // A verify against bytes that were never read would report a success.
  if (!ReadEpromIntoImage()) return;
  int errors = 0;
  StartProgress("$", 4);
  for (unsigned a = kProgramFirst; a <= kProgramLast; ++a) {
    if (OutsideCheckedRange(a)) continue;
    ShowProgress(a);
    const CellValue cell = machine_.memory.cells[a];
    // An undefined cell has nothing to compare and is no error. The cells decide here, not the
    // flags that VerifyProgrammed goes by.
    if (IsDefined(cell) && cell != state_.image.bytes[a]) ++errors;
  }
  console_.Write("\n");
  if (errors > 0) console_.Failed();
  console_.WriteLine(errors == 0 ? std::string("Verified!")
                                 : std::to_string(errors) + " locations did not verify -");
}

void Programmer::ProgramPersonality() {
  // The array is copied before the part is tried, so the state keeps it even when synchronising
  // fails.
  state_.personality = machine_.PersonalityImage;
  // Without a programmed part there is nothing to report as programmed.
  if (!Synchronise()) return;
  StartProgress("Programming personality bit location : $", 2);
  bus_.ProgramMode();
  for (int i = 0; i < 64; ++i) {
    if (state_.personality[static_cast<std::size_t>(i)] != kPersonalityOne) continue;
    bus_.ProgramPersonalityBit(i);
    ShowProgress(static_cast<unsigned>(i));
  }
  console_.Write("\n\n");
  console_.WriteLine("Personality EPROM has been programmed.");
  int errors = 0;
  StartProgress("Verifying PEPROM location $", 2);
  // All 64 bits are compared, not just those burned: a bit that is already one in the part cannot
  // be programmed back to zero and has to show up as an error.
  for (int i = 0; i < 64; ++i) {
    ShowProgress(static_cast<unsigned>(i));
    bool bit = false;
    // Each read synchronises and selects read mode by itself, so no ReadMode call is needed after
    // the programming. On failure PartSync has already called Failed.
    if (!ReadPersonalityBit(i, bit)) return;
    const bool wanted = (machine_.PersonalityImage[static_cast<std::size_t>(i)] & 0x80) != 0;
    if (bit != wanted) ++errors;
  }
  console_.Write("\n");
  if (errors == 0) {
    console_.WriteLine("Verified!");
    return;
  }
  console_.Failed();
  console_.WriteLine(std::to_string(errors) + " locations did not verify -");
  console_.WriteLine("This command will only program logic ones.");
  console_.WriteLine("Erase the part to create logic zeroes.");
}

bool Programmer::ReadPersonalityBit(int bit, bool& value) {
  // Each bit read synchronises afresh; a part that stopped answering ends
  // the read instead of being counted as zeros.
  bool answered = true;
  value = bus_.ReadPersonalityBit(bit, console_, answered);
  if (answered) return true;
  console_.WriteLine("Cannot communicate with part.");
  return false;
}

void Programmer::DumpPersonality() {
  PersonalityImage read{};
  StartProgress("Reading PEPROM location $", 2);
  for (int i = 0; i < 64; ++i) {
    ShowProgress(static_cast<unsigned>(i));
    bool bit = false;
    // The simulator's array stays as it was unless every bit was read.
    if (!ReadPersonalityBit(i, bit)) return;
    // A one is stored as $80, the value ProgramPersonality burns, so a dumped array can be
    // programmed into another part.
    read[static_cast<std::size_t>(i)] = bit ? kPersonalityOne : 0;
  }
  machine_.PersonalityImage = read;
  // PECSR shows the selected bit of the new array.
  if (IsDefined(machine_.memory.cells[kPebsr])) PokeCell(machine_, kPebsr, machine_.memory.cells[kPebsr]);
  console_.Write("\n");
  console_.WriteLine("Done!");
}

void Programmer::ProgramMorByte() {
  // The low eight bits of the cell are both what is burned and what the read-back is compared
  // with.
  const auto value = static_cast<std::uint8_t>(machine_.memory.cells[kMor] & 0xFF);
  if (!Synchronise()) return;
  bus_.ProgramMor(value, console_);
  // ProgramMor ends with a PartSync whose result it drops, so this call decides whether there is a
  // part to read back from.
  if (!Synchronise()) return;
  const std::uint8_t read = bus_.ReadMor();
  if (read == value) {
    console_.WriteLine("MOR byte written and verified.");
  } else {
    console_.Failed();
    console_.WriteLine("MOR contains $" + Hex2(read));
    console_.Write("MOR does not verify, hit any key to continue ... ");
    console_.WaitKey();
  }
  console_.Write("\n");
}

void Programmer::ReadMorByte() {
  if (!Synchronise()) return;
  // No ReadMode call is needed: ReadMor writes the test control register itself.
  const std::uint8_t read = bus_.ReadMor();
  PokeCell(machine_, kMor, read);
  console_.WriteLine("MOR = $" + Hex2(read));
}

void Programmer::RunItem(int item) {
  using Operation = void (*)(Programmer&);
  static constexpr Operation kOperations[] = {
      [](Programmer& p) { p.ProgramEprom(); },       [](Programmer& p) { p.LoadSimulator(); },
      [](Programmer& p) { p.BlankCheck(); },         [](Programmer& p) { p.VerifyEprom(); },
      [](Programmer& p) { p.ProgramPersonality(); }, [](Programmer& p) { p.DumpPersonality(); },
      [](Programmer& p) { p.ProgramMorByte(); },     [](Programmer& p) { p.ReadMorByte(); },
  };
  // The table follows the menu's order, so item 4 runs entry 3, VerifyEprom. Quit, item 9, is
  // handled by the session, and numbers outside 1 to 8 do nothing.
  if (item >= 1 && item <= 8) kOperations[item - 1](*this);
}

}  // namespace zev
