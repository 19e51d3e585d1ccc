// The socket protocol against the register level: the exact writes of a bus
// cycle and of the synchronisation, and every read and programming sequence
// run on the software part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "programmer_fixture.h"

namespace zev {
namespace {

using ::testing::ElementsAre;
using test::RecordingConsole;
using test::SocketRig;

// Records every register access; the status comes from a script.
class RecordingPort : public plat::PrinterPort {
 public:
  // Data writes, control writes and status reads go into one log, so a test can check their order
  // relative to each other.
  void WriteData(std::uint8_t value) override { log.push_back("D" + Hex2(value)); }
  // Counted apart from the log so that the thousands of clock pulses can be checked as a sum.
  void WriteControl(std::uint8_t value) override {
    log.push_back("C" + Hex2(value));
    ++controls;
  }
  // The script receives the zero-based number of the read. Without a script the status is 0 and
  // the read is logged but not counted in reads.
  std::uint8_t ReadStatus() override {
    log.push_back("S");
    return status ? status(reads++) : 0;
  }
  std::vector<std::string> log;
  std::function<std::uint8_t(int)> status;
  int reads = 0;
  int controls = 0;
};

// A clock pulse is F4 then F0, which raises and lowers bit 2. For this call one pulse comes before
// the byte, two pulses pass while $A6 is on the data lines, and two more follow after the lines
// return to $00.
TEST(BusCycle, PresentsTheByteBetweenTheTwoClocksThenIdlesTheDataLines) {
  RecordingPort port;
  plat::FakeClock clock;
  SocketBus bus(port, clock);
  bus.BusCycle(0xA6, 1, 2);
  EXPECT_THAT(port.log, ElementsAre("CF4", "CF0", "DA6", "CF4", "CF0", "CF4", "CF0", "D00", "CF4", "CF0",
                                    "CF4", "CF0"));
}

// The scripted handshake is high for reads 0 to 2, drops at read 3 and is high again from read 4.
// That gives three extra pulses in the wait, then the release, and the last read is taken as the
// part's answer.
TEST(PartSync, ClocksTheResetThenWaitsForTheHandshake) {
  RecordingPort port;
  port.status = [](int read) -> std::uint8_t { return read < 3 ? 0x20 : (read == 3 ? 0x00 : 0x20); };
  plat::FakeClock clock;
  SocketBus bus(port, clock);
  RecordingConsole console;
  ASSERT_TRUE(bus.PartSync(console));
  // The time is the fake clock's, so the 50 ms are counted without the test waiting for them.
  EXPECT_EQ(clock.NowMs(), 50);
  EXPECT_TRUE(console.Lines().empty());
  // The opening control write and two data writes come first, then the first of the 18000 pulses,
  // $FF followed by $FB.
  const std::vector<std::string> head(port.log.begin(), port.log.begin() + 5);
  EXPECT_THAT(head, ElementsAre("CFB", "D00", "D00", "CFF", "CFB"));
  // After the 18000 pulses: the first $FF of the wait, three more pulses
  // while the handshake stayed high, the release and the reset sequence.
  const std::vector<std::string> tail(port.log.end() - 41, port.log.end());
  EXPECT_THAT(tail, ElementsAre("CFB", "CFF", "S", "CFB", "CFF", "S", "CFB", "CFF", "S", "CFB", "CFF",  //
                                "S", "CFB", "CFA", "CFE", "S",                                    // reset high, tic
                                "CFA", "CFE", "CFA", "CFE", "CFA", "CFE", "CFA",                  // tic / toc
                                "CF4", "CF0", "D01", "CF4", "CF0", "D00",                         // vector high
                                "CF4", "CF0", "D00", "CF4", "CF0", "CF4", "CF0", "D00",           // vector low
                                "DA6", "CFE", "CFA", "D00"));                                     // null instruction
  // In order: the opening $FB, the 18000 pulses, the first $FF of the wait, its three extra
  // pulses, the three release writes, the seven tic / toc writes, four for the vector's high byte,
  // six for its low byte and two for the null instruction. The sum is 36030.
  EXPECT_EQ(port.controls, 1 + 2 * 18000 + 1 + 2 * 3 + 3 + 7 + 4 + 6 + 2);
}

// The synchronisation's three failure lines and blank line, for a part
// whose handshake never drops and for one that drops it but then stays
// silent after its reset is released.
struct SyncFailure {
  const char* name;
  std::function<std::uint8_t(int)> status;
  // A lower bound that shows how far the synchronisation got before failing. 36001 is the opening
  // write plus both edges of the 18000 pulses.
  int controlWritesAtLeast;
};

class PartSyncFailure : public ::testing::TestWithParam<SyncFailure> {};

// Both failures print the same text, so the control count is what tells an early failure from one
// at the expected stage.
TEST_P(PartSyncFailure, PrintsTheThreeLinesAndABlankLine) {
  RecordingPort port;
  port.status = GetParam().status;
  plat::FakeClock clock;
  SocketBus bus(port, clock);
  RecordingConsole console;
  EXPECT_FALSE(bus.PartSync(console));
  EXPECT_THAT(console.Lines(), ElementsAre("Cannot communicate with the 68HC05K part. ",
                                           "Verify which DOS printer port (LPT) you are using. ",
                                           "Check all voltages, connections, and part placement. ", ""));
  EXPECT_GE(port.controls, GetParam().controlWritesAtLeast);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PartSyncFailure,
    ::testing::Values(
        // 18000 pulses, one $FF, then 1000 more pulses before giving up.
        SyncFailure{"HandshakeStaysHigh", [](int) -> std::uint8_t { return 0x20; }, 36001 + 2000},
        SyncFailure{"NoAnswerAfterRelease", [](int) -> std::uint8_t { return 0x00; }, 36001 + 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the counts are exact. One read follows the first $FF and one follows each of the 1000
// further pulses, which makes 1001. The control total leaves no room for a release write after the
// limit is reached.
TEST(PartSync, TheHandshakeLimitIsAThousandClocks) {
  RecordingPort port;
  port.status = [](int) -> std::uint8_t { return 0x20; };
  plat::FakeClock clock;
  SocketBus bus(port, clock);
  RecordingConsole console;
  bus.PartSync(console);
  EXPECT_EQ(port.controls, 1 + 2 * 18000 + 1 + 2 * 1000);
  EXPECT_EQ(port.reads, 1001);
}

// $0100 is the address fed in as the vector, high byte $01 and then low byte $00, in the reset
// sequence checked above.
TEST(SoftwarePart, SynchronisesIntoItsTestModeAtTheResetVector) {
  SocketRig rig;
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  EXPECT_EQ(rig.port.Cpu().Pc(), 0x0100);
  EXPECT_EQ(rig.port.Cpu().UnknownOpcodes(), 0);
}

TEST(SoftwarePart, AMutePartNeverAnswers) {
  plat::SocketFaults faults;
  faults.mute = true;
  SocketRig rig(test::PartWith(faults));
  EXPECT_FALSE(rig.bus.PartSync(rig.console));
  EXPECT_EQ(rig.console.Lines().size(), 4u);
}

class ByteRoundTrip : public ::testing::TestWithParam<std::uint8_t> {};

// The part is synchronised again between programming and reading, because ReadMode is entered from
// a fresh synchronisation here. The neighbour $2A6 must still read $00, the unprogrammed value,
// which catches a write to the wrong address.
TEST_P(ByteRoundTrip, ProgramsAndReadsBackEveryBit) {
  SocketRig rig;
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  rig.bus.ProgramMode();
  rig.bus.ProgramByte(0x2A5, GetParam());
  EXPECT_EQ(rig.port.Part().EpromByte(0x2A5), GetParam());
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  rig.bus.ReadMode();
  EXPECT_EQ(rig.bus.ReadByte(0x2A5), GetParam());
  EXPECT_EQ(rig.bus.ReadByte(0x2A6), 0x00);
  EXPECT_EQ(rig.bus.ReadByte(0x2A5), GetParam());  // reads leave the part where the next one starts
  EXPECT_EQ(rig.port.Cpu().UnknownOpcodes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, ByteRoundTrip, ::testing::Values(0x00, 0x01, 0x80, 0xA5, 0x5A, 0xFF));

// Programming ORs into the cell: $F0 then $0F gives $FF at $300, while $0F then $00 leaves $0F at
// $301. No sequence of writes here can clear a bit.
TEST(SoftwarePart, ProgrammingAddsOnesOnlyAndTakesTheSixMillisecondPulse) {
  SocketRig rig;
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  rig.bus.ProgramMode();
  const std::int64_t before = rig.clock.NowMs();
  rig.bus.ProgramByte(0x300, 0xF0);
  EXPECT_EQ(rig.clock.NowMs() - before, kProgramPulseMs);
  rig.bus.ProgramByte(0x300, 0x0F);
  rig.bus.ProgramByte(0x301, 0x0F);
  rig.bus.ProgramByte(0x301, 0x00);
  EXPECT_EQ(rig.port.Part().EpromByte(0x300), 0xFF);
  EXPECT_EQ(rig.port.Part().EpromByte(0x301), 0x0F);
}

// The same programming calls as elsewhere, but after ReadMode, must leave both the byte and the
// personality bit at zero.
TEST(SoftwarePart, ProgramsNothingOutsideProgramMode) {
  SocketRig rig;
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  rig.bus.ReadMode();
  rig.bus.ProgramByte(0x200, 0x55);
  rig.bus.ProgramPersonalityBit(3);
  EXPECT_EQ(rig.port.Part().EpromByte(0x200), 0x00);
  EXPECT_FALSE(rig.port.Part().PersonalityBit(3));
}

// The same address reads $00 in program mode and $FF after ReadMode. The second read proves that
// the byte was programmed and that the first zero came from the undriven line.
TEST(SoftwarePart, ReadsNothingWhileNoReadModeDrivesTheAnswerLine) {
  SocketRig rig;
  rig.port.WriteControl(0xFB);
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  rig.bus.ProgramMode();
  rig.bus.ProgramByte(0x210, 0xFF);
  EXPECT_EQ(rig.bus.ReadByte(0x210), 0x00);
  rig.bus.ReadMode();
  EXPECT_EQ(rig.bus.ReadByte(0x210), 0xFF);
}

// Bits 0 and 63 are the ends of the range, and their neighbours 1 and 62 catch an index that is
// off by one. The answered flag separates a bit that reads 0 from a part that did not respond.
TEST(SoftwarePart, PersonalityBitsProgramAndReadOnePerSynchronisation) {
  SocketRig rig;
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  rig.bus.ProgramMode();
  rig.bus.ProgramPersonalityBit(0);
  rig.bus.ProgramPersonalityBit(63);
  for (int bit : {0, 1, 62, 63}) {
    bool answered = false;
    const std::int64_t before = rig.clock.NowMs();
    EXPECT_EQ(rig.bus.ReadPersonalityBit(bit, rig.console, answered), bit == 0 || bit == 63) << bit;
    EXPECT_TRUE(answered);
    EXPECT_EQ(rig.clock.NowMs() - before, 50);  // its own synchronisation
  }
}

// ProgramMor is called straight after a synchronisation, with no ProgramMode before it. The
// expected 85 ms are the 15 ms pulse, 20 ms of settling and the 50 ms of the synchronisation it
// ends on.
TEST(SoftwarePart, MorProgramWaitsItsPulseAndSettlesThenReadsBack) {
  SocketRig rig;
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  const std::int64_t before = rig.clock.NowMs();
  rig.bus.ProgramMor(0x25, rig.console);
  EXPECT_EQ(rig.clock.NowMs() - before, 15 + 20 + 50);
  EXPECT_EQ(rig.port.Part().Mor(), 0x25);
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  EXPECT_EQ(rig.bus.ReadMor(), 0x25);
}

TEST(SoftwarePart, StuckBitsReadTheirLevelWhateverWasProgrammed) {
  plat::SocketFaults faults;
  // Each entry is an address, a bit and the level it is stuck at; $17 is the MOR. So $FF at $205
  // reads $F7, the unprogrammed $206 reads $01, and a MOR of $81 reads $01.
  faults.stuck = {{0x205, 3, 0}, {0x206, 0, 1}, {0x17, 7, 0}};
  SocketRig rig(test::PartWith(faults));
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  rig.bus.ProgramMode();
  rig.bus.ProgramByte(0x205, 0xFF);
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  rig.bus.ReadMode();
  EXPECT_EQ(rig.bus.ReadByte(0x205), 0xF7);
  EXPECT_EQ(rig.bus.ReadByte(0x206), 0x01);
  rig.bus.ProgramMor(0x81, rig.console);
  // No PartSync is needed before this read, since ProgramMor has just ended on one.
  EXPECT_EQ(rig.bus.ReadMor(), 0x01);
}

struct SettingCase {
  const char* text;
  bool ok;
  // The remaining fields are compared only when ok is true; a refused text returns before they are
  // used.
  const char* file;
  bool mute;
  std::size_t stuck;
};

class SocketSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SocketSettingTest, TakesTheFileThenTheOptions) {
  std::string error;
  const auto setting = plat::ParseSocketSetting(GetParam().text, error);
  ASSERT_EQ(setting.has_value(), GetParam().ok) << error;
  if (!setting) {
    EXPECT_THAT(error, ::testing::HasSubstr("sim-socket option"));
    // There is no setting to look into from here on, so the refused cases end once the message has
    // been checked.
    return;
  }
  EXPECT_EQ(setting->file, GetParam().file);
  EXPECT_EQ(setting->faults.mute, GetParam().mute);
  EXPECT_EQ(setting->faults.stuck.size(), GetParam().stuck);
}

// The file name comes before the first comma and may be empty even when options follow. A stuck
// bit is a hexadecimal address, with or without "$", then a dot and a bit from 0 to 7. $17 is
// accepted although it lies below the EPROM, but $1FF is not.
INSTANTIATE_TEST_SUITE_P(
    Texts, SocketSettingTest,
    ::testing::Values(SettingCase{"", true, "", false, 0}, SettingCase{"part.k1", true, "part.k1", false, 0},
                      SettingCase{"part.k1,mute", true, "part.k1", true, 0},
                      SettingCase{",stuck0=205.3,stuck1=$17.7", true, "", false, 2},
                      SettingCase{"p,stuck0=1FF.0", false, "", false, 0},   // below the EPROM
                      SettingCase{"p,stuck0=205.8", false, "", false, 0},   // no bit 8
                      SettingCase{"p,stuck0=205", false, "", false, 0},
                      SettingCase{"p,loud", false, "", false, 0}));

// The inner block destroys the first port before the file is opened again, so the second half can
// only see what was saved on disk.
TEST(SocketFile, KeepsWhatWasProgrammedBetweenRuns) {
  test::TempFolder folder;
  const std::string file = folder.File("part.k1");
  {
    std::string error;
    auto port = plat::OpenSimSocketPort(file, error);
    ASSERT_TRUE(port) << error;
    plat::FakeClock clock;
    SocketBus bus(*port, clock);
    RecordingConsole console;
    ASSERT_TRUE(bus.PartSync(console));
    bus.ProgramMode();
    bus.ProgramByte(0x3FF, 0xC3);
    bus.ProgramPersonalityBit(9);
    bus.ProgramMor(0x11, console);  // ends on a synchronisation: reset, so saved
    // Read while the port is still open, which shows that the reset saves the file and not only
    // the port's destruction.
    EXPECT_EQ(folder.Read("part.k1").size(), plat::SimSocketPart::kFileSize);
  }
  const std::string bytes = folder.Read("part.k1");
  ASSERT_EQ(bytes.size(), plat::SimSocketPart::kFileSize);
  // Address $3FF is offset $1FF, counted from $200. Personality bits follow the EPROM eight to a
  // byte, so bit 9 is bit 1 of the second byte, value $02. The MOR is the last byte, at $208.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0x1FF]), 0xC3);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0x200 + 1]), 0x02);  // personality bit 9
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0x208]), 0x11);
  // Ensures the folder has an entry, so the loop below cannot pass by running zero times.
  EXPECT_TRUE(std::filesystem::directory_iterator(folder.path()) != std::filesystem::directory_iterator());
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename(), "part.k1");  // no temporary file left

  std::string error;
  auto again = plat::OpenSimSocketPort(file, error);
  ASSERT_TRUE(again) << error;
  plat::FakeClock clock;
  SocketBus bus(*again, clock);
  RecordingConsole console;
  ASSERT_TRUE(bus.PartSync(console));
  EXPECT_EQ(bus.ReadMor(), 0x11);
  bool answered = false;
  EXPECT_TRUE(bus.ReadPersonalityBit(9, console, answered));
  // ReadPersonalityBit runs a synchronisation of its own, so the part is synchronised again before
  // ReadMode.
  ASSERT_TRUE(bus.PartSync(console));
  bus.ReadMode();
  EXPECT_EQ(bus.ReadByte(0x3FF), 0xC3);
}

// The error comes from opening the port, before anything is programmed that could then not be
// saved.
TEST(SocketFile, AFileThatCouldNotBeWrittenIsRefusedAtOnce) {
  test::TempFolder folder;
  std::string error;
  EXPECT_FALSE(plat::OpenSimSocketPort(folder.File("no-such-folder/part.k1"), error));
  EXPECT_THAT(error, ::testing::HasSubstr("cannot write"));
}

// The ten bytes of text are not the size of a part file. The last check makes sure that refusing
// the file does not overwrite it.
TEST(SocketFile, AFileOfAnotherSizeIsRefusedAndKept) {
  test::TempFolder folder;
  folder.Write("part.k1", "not a part");
  std::string error;
  EXPECT_FALSE(plat::OpenSimSocketPort(folder.File("part.k1"), error));
  EXPECT_THAT(error, ::testing::HasSubstr("is not a sim-socket part file"));
  EXPECT_EQ(folder.Read("part.k1"), "not a part");
}

// The current directory moves to an empty folder, so a file written under a relative name would
// show up there.
TEST(SocketFile, APartWithoutAFileWritesNothing) {
  test::TempFolder folder;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  {
    SocketRig rig;
    ASSERT_TRUE(rig.bus.PartSync(rig.console));
    rig.bus.ProgramMode();
    rig.bus.ProgramByte(0x200, 1);
    // $FB is also the first control write of a synchronisation and puts the part in reset, the
    // point at which a part with a file saves it.
    rig.port.WriteControl(0xFB);
  }
  // Restored before the folder goes out of scope, and so that later tests in the process do not
  // start in a removed directory.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace zev
