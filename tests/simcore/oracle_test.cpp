// Cross-check against an independent HC08 simulator: the same program,
// stepped in both, must give the same A, X, H N Z C flags and PC after
// every instruction. Cycle counts, the I bit and the stack differ between
// the two chips and are not compared. Skipped when the tools are missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_chip.h"

namespace zev {
namespace {

namespace fs = std::filesystem;

// Every family and addressing mode the two instruction sets share, with
// the data it works on in RAM ($E0..$F3); SWI, STOP, WAIT and BIH/BIL are
// left out because the other simulator does not model them as this chip.
constexpr const char* kProgram = R"(
 .area CODE (ABS)
 .org 0x200
start:
 lda #0x7f
 add #0x01
 add #0x80
 adc #0x0f
 sub #0x11
 sbc #0x00
 cmp #0xfe
 cmp #0xff
 ldx #0x35
 cpx #0x36
 cpx #0x10
 and #0x0f
 ora #0x80
 eor #0xff
 bit #0x01
 sta *0xe0
 lda #0x81
 sta *0xe1
 lda #0x00
 sta *0xe2
 sta 0x00e3
 ldx #0xe0
 inc ,x
 inc 1,x
 dec 2,x
 neg ,x
 com 1,x
 lsr *0xe0
 ror *0xe1
 asr 2,x
 lsl ,x
 rol *0xe2
 tst 1,x
 tst ,x
 tst *0xe3
 clr 3,x
 lda *0xe0
 lda 1,x
 lda ,x
 lda 0x00e2
 .db 0xd6, 0x00, 0x01
 .db 0xd7, 0x00, 0x05
 ldx 3,x
 lda #0x96
 nega
 coma
 lsra
 rora
 asra
 lsla
 rola
 deca
 inca
 tsta
 clra
 ldx #0x81
 negx
 comx
 lsrx
 rorx
 asrx
 lslx
 rolx
 decx
 incx
 tstx
 clrx
 lda #0x0d
 ldx #0x0e
 mul
 lda #0xff
 ldx #0xff
 mul
 tax
 lda #0x44
 txa
 sec
 adc #0x3b
 clc
 sbc #0x01
 lda #0x5a
 sta *0xe4
 brset #1,*0xe4,b1
 nop
b1:
 brclr #0,*0xe4,b2
 nop
b2:
 brset #0,*0xe4,b3
 nop
b3:
 bset #7,*0xe4
 bclr #1,*0xe4
 lda *0xe4
 cmp #0xd8
 beq b4
 nop
b4:
 bne b5
 bhi b5
 bls b5
 nop
b5:
 cmp #0x10
 bcc b6
 nop
b6:
 bcs b7
 bpl b7
 bmi b7
 nop
b7:
 lda #0x08
 add #0x08
 bhcs b8
 nop
b8:
 bhcc b9
 add #0x01
 bhcc b9
 nop
b9:
 bsr sub1
 jsr sub1
 ldx #0x00
 .db 0xdd, 0x03, 0x00
 lda #0x9
 jmp b10
 nop
b10:
 ldx #0xf0
 stx *0xe6
 ldx *0xe6
 lda #0x33
 sta ,x
 sta 0x01,x
 ldx #0xf2
 sta 0,x
 sta 1,x
 lda #0x11
 add ,x
 adc 0x01,x
 sub *0xe6
 and 0x00e6
 ora ,x
 eor 0xf1
 bit 1,x
 cmp *0xe6
 cpx *0xe6
 lda 0x00f0
 ldx 0x00f1
done:
 bra done
 .org 0x300
sub1:
 inca
 rts
)";

constexpr int kSteps = 200;

bool ToolsPresent() {
  return std::system("command -v sdas6808 >/dev/null && command -v sdld6808 >/dev/null && "
                     "command -v srec_cat >/dev/null && command -v shc08 >/dev/null") == 0;
}

int RunIn(const fs::path& dir, const std::string& command) {
  return std::system(("cd '" + dir.string() + "' && { " + command + "; } >out.txt 2>&1").c_str());
}

struct Snapshot {
  unsigned a, x, flags, pc;
  bool operator==(const Snapshot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
  return os << std::hex << "A=" << s.a << " X=" << s.x << " HNZC=" << s.flags << " PC=" << s.pc;
}

// S1 records into the machine.
void LoadS19(Machine& m, const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("S1", 0) != 0) continue;
    const unsigned count = std::stoul(line.substr(2, 2), nullptr, 16);
    const unsigned address = std::stoul(line.substr(4, 4), nullptr, 16);
    for (unsigned i = 0; i + 3 < count; ++i) {
      PokeCell(m, address + i, static_cast<CellValue>(std::stoul(line.substr(8 + 2 * i, 2), nullptr, 16)));
    }
  }
}

// The values printed after each "expression" command, in order.
std::vector<unsigned> ExpressionValues(const fs::path& file) {
  std::ifstream in(file);
  std::vector<unsigned> values;
  std::string line;
  bool next = false;
  while (std::getline(in, line)) {
    if (next && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) values.push_back(std::stoul(line));
    next = line.rfind("expression ", 0) == 0;
  }
  return values;
}

// Assembles `program` for both simulators, steps it `steps` times in each
// and compares after every step, both ways through the step (the screen
// updated, and a frozen free run).
void CompareStepByStep(const char* name, const char* program, int steps) {
  const fs::path dir = fs::temp_directory_path() / ("simcore_oracle_" + std::string(name) + "_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "p.asm") << program;
  ASSERT_EQ(RunIn(dir, "sdas6808 -o p.asm && sdld6808 -n -s p.s19 p.rel"), 0);
  ASSERT_EQ(RunIn(dir, "srec_cat p.s19 -motorola -generate 0xFFFE 0x10000 -constant-b-e 0x0200 2 -o p.ihx -intel"), 0);
  {
    std::ofstream commands(dir / "c.txt");
    commands << "file \"p.ihx\"\nreset\nstep 1\n";  // the first step only fetches the vector
    // One number per step: A, X, the H I N Z C bits and the 10-bit PC,
    // kept below bit 31 so that it prints without a sign.
    for (int i = 0; i < steps; ++i) commands << "step 1\nexpression (A<<23)|(X<<15)|((CC&0x1F)<<10)|PC\n";
    commands << "quit\n";
  }
  RunIn(dir, "shc08 -b -C c.txt </dev/null");
  const std::vector<unsigned> values = ExpressionValues(dir / "out.txt");
  ASSERT_EQ(values.size(), static_cast<std::size_t>(steps));

  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "display frozen" : "display updated");
    testing::Chip chip;
    LoadS19(chip.m, dir / "p.s19");
    chip.Boot({});
    chip.m.DisplayFrozen = frozen;
    for (int i = 0; i < steps; ++i) {
      const std::uint16_t pc = chip.m.PC;
      chip.Step();
      ASSERT_FALSE(chip.m.HaltRequested) << "step " << i << " at " << std::hex << pc << ": "
                                         << ::testing::PrintToString(chip.out.Messages());
      const Snapshot ours{chip.m.A, chip.m.X, CcrByte(chip.m) & 0x17u, chip.m.PC};
      const unsigned v = values[i];
      Snapshot theirs{v >> 23, (v >> 15) & 0xFF, (v >> 10) & 0x17u, v & 0x3FF};
      if (chip.m.X == kCellXX) theirs.x = kCellXX;  // not loaded yet: the other starts at 0
      ASSERT_EQ(ours, theirs) << "step " << i << " from " << std::hex << pc;
    }
  }
  // The program has run to its closing loop.
  EXPECT_EQ(values[steps - 1] & 0x3FF, values[steps - 2] & 0x3FF);
  fs::remove_all(dir);
}

TEST(IndependentSimulator, SameResultsAndFlagsAfterEveryStep) {
  if (!ToolsPresent()) GTEST_SKIP() << "sdas6808, sdld6808, srec_cat or shc08 not installed";
  CompareStepByStep("families", kProgram, kSteps);
}

// Every accumulator value through the arithmetic, shift and rotate
// instructions, each with the carry both ways and operands at the nibble
// and sign boundaries.
constexpr const char* kSweep = R"(
 .area CODE (ABS)
 .org 0x200
 clra
 ldx #0xe0
loop:
 sta *0xe0
 clc
 adc #0x7f
 lda *0xe0
 sec
 adc #0x80
 lda *0xe0
 sec
 adc #0x0f
 lda *0xe0
 add ,x
 lda *0xe0
 sec
 sbc #0x01
 lda *0xe0
 clc
 sbc #0xff
 lda *0xe0
 sub #0x80
 lda *0xe0
 cmp #0x10
 lda *0xe0
 nega
 lda *0xe0
 sec
 rora
 lda *0xe0
 clc
 rola
 lda *0xe0
 asra
 lda *0xe0
 lsra
 lda *0xe0
 deca
 lda *0xe0
 cpx *0xe0
 lda *0xe0
 inca
 bne loop
done:
 bra done
)";

// The loop above: 40 steps for each of the 256 values, then the end.
constexpr int kSweepSteps = 2 + 40 * 256 + 2;

TEST(IndependentSimulator, EveryAccumulatorValueThroughTheArithmetic) {
  if (!ToolsPresent()) GTEST_SKIP() << "sdas6808, sdld6808, srec_cat or shc08 not installed";
  CompareStepByStep("sweep", kSweep, kSweepSteps);
}

}  // namespace
}  // namespace zev
