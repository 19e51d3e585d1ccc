// Printer-port settings, their defaults, the shared bank of opened ports
// and the ppdev back end's refusals (no real device is ever opened).
#include "platform/printer_ports.h"

#include <gtest/gtest.h>
#include <linux/parport.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/ppdev_port.h"

namespace plat {
namespace {

struct ParseCase {
  const char* text;
  PrinterPortKind kind;
  const char* argument;
};

// Runs one check for each row of the table below; an argument is compared even for the kinds that
// have none, where it must be empty.
class ParseSettingTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSettingTest, ReadsWordOrDevice) {
  const ParseCase& c = GetParam();
  const PrinterPortSetting setting = ParsePrinterPortSetting(c.text);
  EXPECT_EQ(setting.kind, c.kind);
  EXPECT_EQ(setting.argument, c.argument);
}

// The words match in either case, but the text after the colon keeps its capitals and spaces, as
// in "My Pod". Text that is not exactly a known word, or a known word with an argument it does not
// take, falls through to a device name with the whole text as the argument: "none:x" keeps its
// colon.
INSTANTIATE_TEST_SUITE_P(
    Words, ParseSettingTest,
    ::testing::Values(ParseCase{"none", PrinterPortKind::kNone, ""},
                      ParseCase{"NONE", PrinterPortKind::kNone, ""},
                      ParseCase{"unconnected", PrinterPortKind::kUnconnected, ""},
                      ParseCase{"sim-pod", PrinterPortKind::kSimPod, ""},
                      ParseCase{"sim-pod:/tmp/My Pod", PrinterPortKind::kSimPod, "/tmp/My Pod"},
                      ParseCase{"Sim-Socket:part.bin", PrinterPortKind::kSimSocket, "part.bin"},
                      ParseCase{"/dev/parport0", PrinterPortKind::kPpdev, "/dev/parport0"},
                      // A word that only starts like one is a device name.
                      ParseCase{"sim-pods", PrinterPortKind::kPpdev, "sim-pods"},
                      ParseCase{"none:x", PrinterPortKind::kPpdev, "none:x"}));

// Builds settings from a map and one fixed answer to the question whether a device exists, so a
// test depends neither on the environment nor on the machine's ports. The lambdas copy their
// captures because they are kept in the returned object after the parameters are gone.
PrinterPortSettings Resolve(std::map<int, std::string> texts, bool devicesPresent) {
  return PrinterPortSettings(
      [texts](int port) -> std::optional<std::string> {
        const auto found = texts.find(port);
        // A port missing from the map gives nullopt, while an entry with an empty string is passed
        // on as it is; the settings have to treat both as unset.
        if (found == texts.end()) return std::nullopt;
        return found->second;
      },
      [devicesPresent](const std::string&) { return devicesPresent; });
}

TEST(PrinterPortSettingsTest, DefaultsWithoutDevices) {
  const PrinterPortSettings bare;
  EXPECT_EQ(bare.Setting(1).kind, PrinterPortKind::kUnconnected);
  // An unconnected port still counts as existing, so port 1 is there even with nothing attached.
  // Ports 0 and 4 lie just outside the range 1 to 3.
  EXPECT_TRUE(bare.Exists(1));
  EXPECT_FALSE(bare.Exists(2));
  EXPECT_FALSE(bare.Exists(3));
  EXPECT_FALSE(bare.Exists(0));
  EXPECT_FALSE(bare.Exists(4));
}

TEST(PrinterPortSettingsTest, DefaultsToTheParportDevices) {
  const PrinterPortSettings found = Resolve({}, true);
  for (int port = 1; port <= 3; ++port) {
    EXPECT_EQ(found.Setting(port).kind, PrinterPortKind::kPpdev);
    // Ports count from 1 and the devices from 0, so port 1 becomes /dev/parport0 and port 3
    // becomes /dev/parport2.
    EXPECT_EQ(found.Setting(port).argument, "/dev/parport" + std::to_string(port - 1));
  }
}

TEST(PrinterPortSettingsTest, SettingsWinAndEmptyMeansUnset) {
  const PrinterPortSettings named = Resolve({{1, "none"}, {2, "sim-pod"}, {3, ""}}, false);
  EXPECT_FALSE(named.Exists(1));
  EXPECT_EQ(named.Setting(2).kind, PrinterPortKind::kSimPod);
  EXPECT_FALSE(named.Exists(3));  // empty: the default, and no device
  // A device named in the setting is kept although the probe answers false: the probe decides the
  // default, not an explicit choice.
  EXPECT_EQ(Resolve({{3, "/dev/parport7"}}, false).Setting(3).argument, "/dev/parport7");
}

TEST(PrinterPortSettingsTest, TextShowsTheSettingAsWritten) {
  EXPECT_EQ(PrinterPortSettingText({PrinterPortKind::kSimPod, "dir"}), "sim-pod:dir");
  EXPECT_EQ(PrinterPortSettingText({PrinterPortKind::kPpdev, "/dev/parport1"}), "/dev/parport1");
  EXPECT_EQ(PrinterPortSettingText({PrinterPortKind::kUnconnected, ""}), "unconnected");
}

TEST(PrinterPortFactoryTest, UnconnectedPortFloatsHigh) {
  PrinterPortOpening opened = OpenPrinterPort({PrinterPortKind::kUnconnected, ""});
  ASSERT_NE(opened.port, nullptr);
  opened.port->WriteControl(0x06);
  opened.port->WriteData(0x55);
  EXPECT_EQ(opened.port->ReadStatus(), 0x7F);  // ERROR high, BUSY read inverted
  // The kind none yields no port object at all, unlike unconnected, which yields one that can be
  // written and read.
  EXPECT_EQ(OpenPrinterPort({PrinterPortKind::kNone, ""}).port, nullptr);
}

// Ignores what is written and answers a fixed 0x12, which differs from the unconnected 0x7F, so a
// test can tell that the bank handed out the opener's port. The counting is done in the opener
// lambda below.
class CountingPort final : public PrinterPort {
 public:
  void WriteData(std::uint8_t) override {}
  void WriteControl(std::uint8_t) override {}
  std::uint8_t ReadStatus() override { return 0x12; }
};

TEST(PrinterPortBankTest, OpensEachPortOnceAndShares) {
  int opens = 0;
  PrinterPortBank bank(Resolve({{2, "sim-pod"}}, false), [&](const PrinterPortSetting&) {
    ++opens;
    return PrinterPortOpening{std::make_unique<CountingPort>(), {}};
  });
  PrinterPort& first = bank.Port(2);
  EXPECT_EQ(&bank.Port(2), &first);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(first.ReadStatus(), 0x12);
  // After this the bank has to open port 2 again, so the reference taken above is not used any
  // more.
  bank.CloseAll();
  bank.Port(2);
  EXPECT_EQ(opens, 2);
}

TEST(PrinterPortBankTest, PortThatFailsActsUnconnectedAndSaysWhyOnce) {
  PrinterPortBank bank(Resolve({{1, "/nowhere/parport"}}, false),
                       [](const PrinterPortSetting& setting) {
                         return PrinterPortOpening{nullptr, "cannot open " + setting.argument};
                       });
  std::string error;
  // A failed open still returns a port that can be used, so callers need no null check; the reason
  // travels separately through the error string.
  EXPECT_EQ(bank.Port(1, &error).ReadStatus(), kUnconnectedStatus);
  EXPECT_EQ(error, "cannot open /nowhere/parport");
  // Cleared so that a repeated message would show up after the second call.
  error.clear();
  bank.Port(1, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(bank.Port(9).ReadStatus(), kUnconnectedStatus);  // outside 1..3
}

class PpdevRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    folder_ = std::filesystem::temp_directory_path() / ("kit_ppdev_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(PpdevRefusalTest, MissingDeviceIsReportedWithItsName) {
  const std::string device = (folder_ / "parport9").string();
  const PrinterPortOpening opened = OpenPpdevPort(device);
  EXPECT_EQ(opened.port, nullptr);
  EXPECT_EQ(opened.error, "Cannot open printer port " + device + ": No such file or directory");
}

TEST_F(PpdevRefusalTest, PlainFileIsNotAParallelPort) {
  const std::string file = (folder_ / "plain").string();
  std::ofstream(file) << "x";
  const PrinterPortOpening opened = OpenPpdevPort(file);
  EXPECT_EQ(opened.port, nullptr);
  EXPECT_NE(opened.error.find(file + ": not a parallel port device"), std::string::npos) << opened.error;
}

// Bits 0 to 3 pass unchanged. 0x06 is 2 + 4, AUTOFD and INIT; 0xFB loses its upper half and leaves
// 0x0B, which is 8 + 2 + 1: SELECT, AUTOFD and STROBE.
TEST(PpdevLinesTest, ControlKeepsTheFourLinesAndNeverTheDirectionBit) {
  EXPECT_EQ(PpdevControlBits(0x06), PARPORT_CONTROL_AUTOFD | PARPORT_CONTROL_INIT);
  EXPECT_EQ(PpdevControlBits(0x0E), PARPORT_CONTROL_AUTOFD | PARPORT_CONTROL_INIT | PARPORT_CONTROL_SELECT);
  EXPECT_EQ(PpdevControlBits(0x03), PARPORT_CONTROL_STROBE | PARPORT_CONTROL_AUTOFD);
  // The socket protocol writes bits 4-7 as 1: bit 5 would turn the data
  // lines round on a bidirectional port.
  EXPECT_EQ(PpdevControlBits(0xF4), PARPORT_CONTROL_INIT);
  EXPECT_EQ(PpdevControlBits(0xFB), PARPORT_CONTROL_STROBE | PARPORT_CONTROL_AUTOFD | PARPORT_CONTROL_SELECT);
}

// The three lowest bits carry no line and read as 1, so 0 becomes 0x07 and ERROR, 0x08, becomes
// 0x0F. ACK and BUSY give 0x40 + 0x80 + 0x07 = 0xC7; BUSY is passed on without another inversion.
TEST(PpdevLinesTest, StatusAsThePcRegisterShowsIt) {
  EXPECT_EQ(PcStatusBits(0), 0x07);
  EXPECT_EQ(PcStatusBits(PARPORT_STATUS_ERROR), 0x0F);
  EXPECT_EQ(PcStatusBits(PARPORT_STATUS_ACK | PARPORT_STATUS_BUSY), 0xC7);
}

}  // namespace
}  // namespace plat
