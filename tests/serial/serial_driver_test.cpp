// The serial driver on pseudo-terminal pairs: line settings, the rings and
// their results, and the line put back at close.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pty_pair.h"
#include "serial/serial_driver.h"

namespace serial {
namespace {

using serial_test::PtyPair;

// Runs the serial driver against the slave end of a pseudo-terminal while the test acts as the
// board on the master end. A test fills a PortRequest with the slave's name, opens the port, moves
// bytes through the driver's receive and transmit rings, and reads the line settings back from the
// master. PortResult() gives the outcome of the last operation, and OpenFailure() the words for a
// failed opening. Line errors, error numbers and UART types are checked from tables through plain
// functions, with no port opened.
PortRequest RequestFor(const PtyPair& pty) {
  PortRequest request;
  request.devicePath = pty.SlaveName();
  return request;
}

// Reads until CharReady() says no. CharReady() also brings in bytes waiting in the kernel, so the
// string can be longer than the ring. GetChar() is called only when a byte is there, so the
// empty-ring result is not raised.
std::string Drain(SerialDriver& driver) {
  std::string got;
  while (driver.CharReady()) got.push_back(static_cast<char>(driver.GetChar()));
  return got;
}

// Pairs a rate with its termios constant, because a speed_t constant need not equal the number in
// its name.
struct LineCase {
  int baud;
  speed_t speed;
};

// The menu test counts its combinations with a fixed 9 for the length of this table, so a new rate
// must change that count too.
constexpr LineCase kRates[] = {
    {110, B110},   {150, B150},   {300, B300},   {600, B600},     {1200, B1200},
    {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200},
};

// Odd parity needs both flags, since PARODD only selects the kind that PARENB turns on. No parity
// and one stop bit are shown by absent flags. For example 'O', 7, 2 gives CS7, PARENB, PARODD and
// CSTOPB.
tcflag_t ExpectedCflag(char parity, int dataBits, int stopBits) {
  tcflag_t flags = dataBits == 7 ? CS7 : CS8;
  if (parity == 'O') flags |= PARENB | PARODD;
  if (parity == 'E') flags |= PARENB;
  if (stopBits == 2) flags |= CSTOPB;
  return flags;
}

// Whether the tty keeps a character size and parity as set: a
// pseudo-terminal always makes them 8 bits without parity.
bool KeepsSizeAndParity(const PtyPair& pty) {
  termios t = pty.Settings();
  t.c_cflag = (t.c_cflag & ~CSIZE) | CS7 | PARENB;
  tcsetattr(pty.Slave(), TCSANOW, &t);
  // tcsetattr reports success even if only part of a request was carried out, so the settings are
  // read back.
  termios back = pty.Settings();
  return (back.c_cflag & (CSIZE | PARENB)) == (CS7 | PARENB);
}

// Every setting the workbench's Comm menu offers: the other side sees it
// (as far as the tty keeps it), and bytes pass both ways unchanged.
TEST(SerialDriverTest, EveryMenuSettingReachesTheLineAndCarriesBytesBothWays) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  // Leaves out the flags this tty cannot hold; the stop bits are compared in either case.
  const tcflag_t checked = KeepsSizeAndParity(pty) ? CSIZE | PARENB | PARODD | CSTOPB : CSTOPB;
  // Holds the bytes a line in normal mode would translate or act on, such as carriage return, line
  // feed, DEL and escape.
  const std::string fromBoard = "\x01\r\nHC05 \x7f\x1b";
  int tried = 0;
  for (const LineCase& rate : kRates) {
    for (char parity : {'N', 'O', 'E'}) {
      for (int dataBits : {7, 8}) {
        for (int stopBits : {1, 2}) {
          SCOPED_TRACE(std::to_string(rate.baud) + parity + std::to_string(dataBits) +
                       std::to_string(stopBits));
          // A new driver for each combination, closed at the end of the pass, so that the next one
          // finds the line free.
          SerialDriver driver;
          PortRequest request = RequestFor(pty);
          request.baud = rate.baud;
          request.parity = parity;
          request.dataBits = dataBits;
          request.stopBits = stopBits;
          ASSERT_TRUE(driver.OpenPort(request)) << driver.OpenFailure();
          termios seen = pty.Settings();
          EXPECT_EQ(cfgetospeed(&seen), rate.speed);
          EXPECT_EQ(seen.c_cflag & checked, ExpectedCflag(parity, dataBits, stopBits) & checked);
          // Without these, bytes would wait for a line end, come back to the board as echo, or
          // raise signals.
          EXPECT_EQ(seen.c_lflag & (ICANON | ECHO | ISIG), 0u);
          EXPECT_EQ(seen.c_oflag & OPOST, 0u);
          // ICRNL would turn carriage returns into line feeds, IXON would swallow the flow control
          // characters, and ISTRIP would cut off the eighth bit.
          EXPECT_EQ(seen.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
          // CLOCAL makes the tty ignore the carrier signal, so a board that does not drive it can
          // still be used.
          EXPECT_NE(seen.c_cflag & CLOCAL, 0u);

          pty.Send(fromBoard);
          EXPECT_EQ(Drain(driver), fromBoard);
          // The length is given because the zero byte would otherwise end the string after four
          // characters.
          for (char c : std::string("AT\r\n\x00\xff", 6)) {
            ASSERT_TRUE(driver.TransmitReady());
            driver.PutChar(static_cast<uint8_t>(c));
            EXPECT_EQ(driver.PortResult(), kResultOk);
          }
          EXPECT_EQ(pty.Receive(6), std::string("AT\r\n\x00\xff", 6));
          driver.ClosePort();
          ++tried;
        }
      }
    }
  }
  // 108 passes, so a loop that silently skipped a setting would show.
  EXPECT_EQ(tried, 9 * 3 * 2 * 2);
}

TEST(SerialDriverTest, OpenSetsTheRecordAsTheTerminalAsksForIt) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  SerialDriver driver;
  ASSERT_TRUE(driver.OpenPort(RequestFor(pty)));
  const SerialPort* port = driver.Port();
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->options, 0x0077);
  EXPECT_EQ(port->in.size, 100);
  EXPECT_EQ(port->out.size, 100);
  EXPECT_EQ(port->mcrShadow, kMcrOut2 | kMcrRts | kMcrDtr);
  // A pseudo-terminal has no UART behind it for the kernel to name.
  EXPECT_EQ(port->uartClass, kUartNotReported);
  EXPECT_EQ(driver.PortResult(), kResultOk);
  driver.ClosePort();
  EXPECT_EQ(driver.Port(), nullptr);
  // Nothing is touched once the port is closed.
  EXPECT_FALSE(driver.CharReady());
  EXPECT_FALSE(driver.TransmitReady());
  // These two calls return nothing to compare; the check is that they run without a port and do no
  // harm.
  driver.PutChar('x');
  driver.FlushInput();
}

// Bytes beyond the 100-byte ring wait in the kernel instead of being lost.
TEST(SerialDriverTest, BytesBeyondTheReceiveRingWaitInTheKernel) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  SerialDriver driver;
  ASSERT_TRUE(driver.OpenPort(RequestFor(pty)));
  std::string sent;
  // The characters run from '!' to 'z' and then repeat, so a lost or misplaced byte changes the
  // string.
  for (int i = 0; i < 150; ++i) sent.push_back(static_cast<char>('!' + i % 90));
  pty.Send(sent);
  driver.Service();
  // One Service() call fills the ring to its size and leaves the other 50 bytes in the kernel,
  // from where Drain() gets them.
  EXPECT_EQ(driver.Port()->in.count, 100);
  std::string got = Drain(driver);
  EXPECT_EQ(got, sent);
  EXPECT_EQ(driver.Port()->overflowCount, 0u);
  EXPECT_EQ(driver.PortResult(), kResultOk);
}

TEST(SerialDriverTest, EmptyRingGivesFFAndTheResultToTheErrorProcedure) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  SerialDriver driver;
  ASSERT_TRUE(driver.OpenPort(RequestFor(pty)));
  std::vector<int> reported;
  // The procedure belongs to the port record, so it can only be set once the port is open.
  driver.Port()->errorProc = [&](int code) { reported.push_back(code); };
  // 0xFF can also be a real received byte; only PortResult() tells the two cases apart.
  EXPECT_EQ(driver.GetChar(), 0xFF);
  EXPECT_EQ(driver.PortResult(), kResultEmpty);
  pty.Send("A");
  EXPECT_TRUE(driver.CharReady());
  EXPECT_EQ(driver.GetChar(), 'A');
  EXPECT_EQ(driver.PortResult(), kResultOk);
  // One entry only: the successful read of 'A' must not call the procedure.
  EXPECT_EQ(reported, std::vector<int>{12922});
}

TEST(SerialDriverTest, FlushInputDropsTheRingAndWhatWaitsBehindIt) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  SerialDriver driver;
  ASSERT_TRUE(driver.OpenPort(RequestFor(pty)));
  // 300 bytes are three times the ring. If the flush emptied the ring alone, the next CharReady()
  // would fill it again from the kernel.
  pty.Send(std::string(300, 'e'));
  ASSERT_TRUE(driver.CharReady());
  driver.FlushInput();
  EXPECT_FALSE(driver.CharReady());
  pty.Send("ok");
  EXPECT_EQ(Drain(driver), "ok");
}

// More than the pseudo-terminal holds goes out complete and in order while
// the other end reads: a full ring waits instead of dropping.
TEST(SerialDriverTest, TransmitWaitsForRoomInsteadOfDropping) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  SerialDriver driver;
  ASSERT_TRUE(driver.OpenPort(RequestFor(pty)));
  std::string sent;
  // 251 is prime, so the pattern takes 251 different values before it repeats and does not line up
  // with buffers sized in powers of two. A dropped or swapped block would show.
  for (int i = 0; i < 200000; ++i) sent.push_back(static_cast<char>(i * 7 % 251));
  std::string got;
  // The reader has to run beside the sender. With nobody emptying the master, PutChar() would wait
  // for room that never comes.
  std::thread board([&] { got = pty.Receive(sent.size(), 2000); });
  for (char c : sent) driver.PutChar(static_cast<uint8_t>(c));
  // The last bytes may still be in the ring here, so closing has to send them before it lets go of
  // the line. The board gets the full count only then.
  driver.ClosePort();
  board.join();
  EXPECT_EQ(got.size(), sent.size());
  // Compared as a plain truth value so that a failure does not print both strings of 200000 bytes.
  EXPECT_TRUE(got == sent);
}

TEST(SerialDriverTest, ClosingPutsBackTheSettingsFound) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  // Turns on the modes a raw line has off, and picks another speed, so that settings not put back
  // would differ from those found.
  termios cooked = pty.Settings();
  cooked.c_lflag |= ICANON | ECHO | ISIG;
  cooked.c_iflag |= ICRNL | IXON;
  cooked.c_oflag |= OPOST | ONLCR;
  cooked.c_cflag = (cooked.c_cflag & ~CSIZE) | CS7 | PARENB;
  cfsetospeed(&cooked, B1200);
  cfsetispeed(&cooked, B1200);
  ASSERT_EQ(tcsetattr(pty.Slave(), TCSANOW, &cooked), 0);
  // Read back and not copied from cooked, because a pseudo-terminal does not keep the 7 bits and
  // parity asked for.
  const termios before = pty.Settings();
  {
    SerialDriver driver;
    ASSERT_TRUE(driver.OpenPort(RequestFor(pty)));
    // Proves that the driver did change the line, without which the comparison below would show
    // nothing.
    EXPECT_EQ(pty.Settings().c_lflag & ICANON, 0u);
    driver.ClosePort();
  }
  const termios after = pty.Settings();
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(cfgetospeed(&after), B1200);
  // c_cc also holds the read minimum and timeout, which count as settings to put back.
  EXPECT_EQ(0, memcmp(after.c_cc, before.c_cc, sizeof after.c_cc));
  // The hold on the line is released: it can be opened again at once.
  SerialDriver again;
  EXPECT_TRUE(again.OpenPort(RequestFor(pty))) << again.OpenFailure();
}

// The line is put back when the program ends with the port open, and when
// a signal ends it.
TEST(SerialDriverTest, ProgramEndAndSignalsPutTheLineBack) {
  // 0 stands for a normal end of the program; the others are signals the child raises on itself.
  for (int how : {0, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(how);
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    termios cooked = pty.Settings();
    cooked.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(tcsetattr(pty.Slave(), TCSANOW, &cooked), 0);
    pid_t child = fork();
    if (child == 0) {
      // On the heap and never deleted, so no destructor can restore the line; it has to happen as
      // the process ends.
      auto* driver = new SerialDriver;  // never closed
      // A status of its own makes a failed opening in the child fail the parent's check, and _exit
      // skips the exit handlers.
      if (!driver->OpenPort(RequestFor(pty))) _exit(3);
      if (how != 0) raise(how);
      // std::exit runs the exit handlers but does not destroy the locals of this function.
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (how == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
      // The child must still die of the signal itself, so restoring the line may not turn it into
      // a normal exit.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == how);
    }
    // The parent's slave handle is still open, so the line and its settings outlive the child.
    EXPECT_NE(pty.Settings().c_lflag & ICANON, 0u);
    EXPECT_NE(pty.Settings().c_lflag & ECHO, 0u);
  }
}

TEST(SerialDriverTest, ABusyLineIsReportedAsBusy) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  SerialDriver first;
  ASSERT_TRUE(first.OpenPort(RequestFor(pty)));
  SerialDriver second;
  EXPECT_FALSE(second.OpenPort(RequestFor(pty)));
  EXPECT_EQ(second.OpenResult().error, plat::SerialOpenError::kBusy);
  EXPECT_EQ(second.OpenFailure(), pty.SlaveName() + " is in use by another program");
  EXPECT_EQ(second.Port(), nullptr);
  // Another program that made the line exclusive also counts as busy, even
  // for root, whom the kernel lets through.
  first.ClosePort();
  // Set through the test's own slave handle, with no driver holding the line at this point.
  ASSERT_EQ(ioctl(pty.Slave(), TIOCEXCL), 0);
  EXPECT_FALSE(second.OpenPort(RequestFor(pty)));
  EXPECT_EQ(second.OpenResult().error, plat::SerialOpenError::kBusy);
  ioctl(pty.Slave(), TIOCNXCL);
  // Success here also shows that the two refused attempts left nothing behind in the driver or on
  // the line.
  EXPECT_TRUE(second.OpenPort(RequestFor(pty)));
}

// Gives each test an empty directory named after the process id, so that test processes running at
// the same time do not share files.
class SerialOpenFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("serial_driver_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);  // left by an earlier run with this process id
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(SerialOpenFailureTest, MissingDeviceAndPlainFileAreNamedAsSuch) {
  SerialDriver driver;
  PortRequest request;
  request.devicePath = (dir_ / "ttyNONE").string();
  EXPECT_FALSE(driver.OpenPort(request));
  EXPECT_EQ(driver.PortResult(), kResultNoUart);
  EXPECT_EQ(driver.OpenFailure(), request.devicePath + " does not exist");

  request.devicePath = (dir_ / "plain.txt").string();
  // The temporary stream is destroyed at the end of the statement, so the text is in the file
  // before the driver tries to open it.
  std::ofstream(request.devicePath) << "not a line\n";
  EXPECT_FALSE(driver.OpenPort(request));
  EXPECT_EQ(driver.OpenFailure(), request.devicePath + " is not a serial port");
  std::ifstream in(request.devicePath);
  std::string text;
  std::getline(in, text);
  // The refused opening must neither cut the file short nor write into it.
  EXPECT_EQ(text, "not a line");
}

TEST_F(SerialOpenFailureTest, BadSizesAndRatesAreRefusedBeforeTheDeviceIsTouched) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  const termios before = pty.Settings();
  // The sizes sit on both sides of the limits: 9 is refused and 10 accepted, 65522 refused and
  // 65521 accepted. A rate must be a supported one and not just lie in range, so 14400 fails
  // although it is between 110 and 115200.
  struct Case {
    int inSize, outSize, baud, result;
  } cases[] = {
      {9, 100, 9600, kResultBadSize},     {100, 65522, 9600, kResultBadSize},
      {100, 100, 109, kResultBadBaud},    {100, 100, 115201, kResultBadBaud},
      {100, 100, 14400, kResultBadBaud},  {10, 65521, 115200, kResultOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baud);
    SerialDriver driver;
    PortRequest request = RequestFor(pty);
    request.inSize = c.inSize;
    request.outSize = c.outSize;
    request.baud = c.baud;
    EXPECT_EQ(driver.OpenPort(request), c.result == kResultOk);
    EXPECT_EQ(driver.PortResult(), c.result);
    if (c.result != kResultOk) {
      // On Linux c_cflag holds the speed bits too, so a changed rate would also show here.
      EXPECT_EQ(pty.Settings().c_cflag, before.c_cflag);
    }
  }
}

TEST(SerialDriverTest, ComPortsNameTheirDevicesFromTheSettings) {
  // The variables are cleared first because values from the caller's environment would replace the
  // default names.
  unsetenv("TARN05K_COM1");
  unsetenv("TARN05K_COM2");
  EXPECT_EQ(PortDevicePath(1), "/dev/ttyS0");
  EXPECT_EQ(PortDevicePath(2), "/dev/ttyS1");
  // A number without a device gives an empty path, not a guessed name.
  EXPECT_EQ(PortDevicePath(3), "");
  setenv("TARN05K_COM2", "/dev/ttyUSB0", 1);
  EXPECT_EQ(PortDevicePath(2), "/dev/ttyUSB0");
  unsetenv("TARN05K_COM2");

  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  setenv("TARN05K_COM1", pty.SlaveName().c_str(), 1);
  SerialDriver driver;
  EXPECT_TRUE(driver.OpenPort(1, 2400, 'E', 7, 2)) << driver.OpenFailure();
  // Cleared while the port is open: the record must keep the path found at opening and not look it
  // up again.
  unsetenv("TARN05K_COM1");
  EXPECT_EQ(driver.Port()->devicePath, pty.SlaveName());
  EXPECT_EQ(driver.Port()->parity, 'E');
  termios seen = pty.Settings();
  EXPECT_EQ(cfgetospeed(&seen), B2400);
}

// The other end going away (an adapter pulled out) never hangs a sender.
TEST(SerialDriverTest, ALostDeviceStopsTheRingsWithoutHanging) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  SerialDriver driver;
  ASSERT_TRUE(driver.OpenPort(RequestFor(pty)));
  pty.CloseMaster();
  EXPECT_FALSE(driver.CharReady());
  // 500 bytes are five times the transmit ring. If they were kept for a line that is gone, the
  // ring would fill and the sender would wait for ever.
  for (int i = 0; i < 500; ++i) {
    ASSERT_TRUE(driver.TransmitReady());
    driver.PutChar('x');
  }
  EXPECT_NE(driver.Port()->deviceError, 0);
}

// The earlier counts are not zero, so only the increase can produce a result. When several errors
// rise together one is reported, in the order overrun, parity, framing: {6,7,8,8} gives overrun. A
// break alone gives no error and stays in the status. An overflow comes after a line error, so
// with an overrun as well its count of 3 is kept.
TEST(SerialDriverTest, LineErrorsCountedByTheKernelBecomeGetCharResults) {
  const plat::SerialErrorCounts before{5, 6, 7, 8};
  struct Case {
    plat::SerialErrorCounts now;
    uint32_t overflow;
    int result;
    uint8_t statusAfter;
  } cases[] = {
      {{5, 6, 7, 8}, 0, kResultOk, 0},
      {{6, 7, 8, 8}, 0, kResultOverrun, 0},
      {{5, 7, 8, 8}, 0, kResultParity, 0},
      {{5, 6, 9, 8}, 0, kResultFraming, 0},
      {{5, 6, 7, 9}, 0, kResultOk, kLineBreak},
      {{5, 6, 7, 8}, 3, kResultOverflow, 0},
      {{6, 6, 7, 8}, 3, kResultOverrun, 0},
  };
  for (const Case& c : cases) {
    uint8_t status = NewLineErrors(before, c.now);
    uint32_t overflow = c.overflow;
    EXPECT_EQ(TakeReceiveResult(status, overflow), c.result);
    EXPECT_EQ(status, c.statusAfter);
    // The overflow count is cleared only when it is the result handed out.
    EXPECT_EQ(overflow, c.result == kResultOverflow ? 0u : c.overflow);
  }
}

// Both permission errors give the same sentence. An error without a sentence of its own, such as
// ENOMEM, falls back to the system's text, which is why the result keeps the error number beside
// the class.
TEST(SerialDeviceTest, OpenErrorsTellTheUserWhichItIs) {
  struct Case {
    int e;
    plat::SerialOpenError error;
    const char* reason;
  } cases[] = {
      {ENOENT, plat::SerialOpenError::kMissing, "/dev/ttyS1 does not exist"},
      {EBUSY, plat::SerialOpenError::kBusy, "/dev/ttyS1 is in use by another program"},
      {EACCES, plat::SerialOpenError::kNoPermission, "no permission to open /dev/ttyS1"},
      {EPERM, plat::SerialOpenError::kNoPermission, "no permission to open /dev/ttyS1"},
      {EIO, plat::SerialOpenError::kNoUart, "no UART answers at /dev/ttyS1"},
      {EISDIR, plat::SerialOpenError::kNotSerial, "/dev/ttyS1 is not a serial port"},
      {ENOMEM, plat::SerialOpenError::kOther, "/dev/ttyS1: Cannot allocate memory"},
  };
  for (const Case& c : cases) {
    plat::SerialOpenResult result{plat::SerialErrorFromErrno(c.e), c.e};
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(plat::SerialOpenReason(result, "/dev/ttyS1"), c.reason);
  }
}

// An empty value stands for a kernel that names no type, which is kept apart from having no UART.
// Types 1 to 4 keep their number as class, while type 8 joins class 4.
TEST(SerialPortTest, UartClassesFromTheKernelType) {
  struct Case {
    std::optional<int> kernel;
    int uartClass;
    const char* name;
  } cases[] = {
      {std::nullopt, kUartNotReported, "UART not reported"},
      {1, 1, "8250B"},
      {2, 2, "8250A/16450"},
      {3, 3, "16550"},
      {4, 4, "16550A"},
      {8, 4, "16550A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UartClassOfKernelType(c.kernel), c.uartClass);
    EXPECT_STREQ(UartClassName(c.uartClass), c.name);
  }
  EXPECT_STREQ(UartClassName(kUartNone), "No UART");
}

}  // namespace
}  // namespace serial
