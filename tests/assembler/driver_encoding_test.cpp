// Instructions through the whole driver: bytes produced for each form and
// the operand errors with their exact messages.

#include <gtest/gtest.h>

#include "tests/assembler/driver_fakes.h"

namespace tarn::testing {
namespace {

struct BytesCase {
  const char* source;
  std::vector<uint8_t> bytes;
};

class EncodesTo : public ::testing::TestWithParam<BytesCase> {};

TEST_P(EncodesTo, Bytes) {
  AsmRun run;
  const auto& result = run.Assemble(GetParam().source);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.Bytes(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EncodesTo,
    ::testing::Values(
        // Size decisions of direct-or-extended and the forced forms.
        BytesCase{" LDA $40", {0xB6, 0x40}}, BytesCase{" LDA $140", {0xC6, 0x01, 0x40}},
        BytesCase{" LDA >$40", {0xC6, 0x00, 0x40}}, BytesCase{" LDA #$FF", {0xA6, 0xFF}},
        BytesCase{" LDA <$40", {0xB6, 0x40}}, BytesCase{" JMP $0300", {0xCC, 0x03, 0x00}},
        BytesCase{" JSR $80", {0xBD, 0x80}},
        // Auto-offset: none, 8 and 16 bits.
        BytesCase{" LDA 0,X", {0xF6}}, BytesCase{" LDA 5,X", {0xE6, 0x05}},
        BytesCase{" LDA $100,X", {0xD6, 0x01, 0x00}}, BytesCase{" LDA ,X", {0xF6}},
        BytesCase{" STA <0,X", {0xE7, 0x00}}, BytesCase{" STA >5,X", {0xD7, 0x00, 0x05}},
        // Read-modify-write has no extended or 16-bit forms.
        BytesCase{" INC 0,X", {0x6C, 0x00}}, BytesCase{" INC ,X", {0x7C}},
        BytesCase{" INC $40", {0x3C, 0x40}}, BytesCase{" LSLA", {0x48}},
        BytesCase{" ASLX", {0x58}}, BytesCase{" TSTA", {0x4D}},
        // Aliases.
        BytesCase{" CMPA #1", {0xA1, 0x01}}, BytesCase{" CMP #1", {0xA1, 0x01}},
        BytesCase{" BHS *", {0x24, 0xFE}}, BytesCase{" BCC *", {0x24, 0xFE}},
        BytesCase{" CMPX ,X", {0xF3}},
        // Bit forms.
        BytesCase{" ORG $0200\n BRSET 3,$00,*", {0x06, 0x00, 0xFD}},
        BytesCase{" BCLR 7,$10", {0x1F, 0x10}}, BytesCase{" BSET 0,PORTB", {0x10, 0x01}},
        // Branch range: own address + 2 + 127 is the last reachable target.
        BytesCase{" BRA {*+!129}", {0x20, 0x7F}}, BytesCase{" BRA {*-!126}", {0x20, 0x80}},
        BytesCase{" BSR *", {0xAD, 0xFE}},
        // The distance wraps in 16 bits: $FFFE is two bytes below $0000.
        BytesCase{" ORG 0\n BRA {0-2}", {0x20, 0xFC}},
        BytesCase{" ORG 0\n BRSET 0,$10,{0-3}", {0x00, 0x10, 0xFA}},
        // Quoted text as an instruction operand is its first character code,
        // case kept.
        BytesCase{" Lda #'a'", {0xA6, 0x61}}, BytesCase{" LDA #'AB'", {0xA6, 0x41}},
        // Blanks, a tab and a comment do not change the pattern.
        BytesCase{"LBL\tLDA   #1   ; load", {0xA6, 0x01}}));

TEST(DriverEncoding, SizeDecisionOfPass1StandsForForwardReference) {
  AsmRun run;
  // FWD is 0 but unknown when LDA FWD,X is sized: the 16-bit form stays.
  const auto& result = run.Assemble(" LDA FWD,X\n LDA FWD\nFWD EQU 0\n");
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.Bytes(), (std::vector<uint8_t>{0xD6, 0x00, 0x00, 0xC6, 0x00, 0x00}));
}

TEST(DriverEncoding, BackwardReferenceChoosesShortForms) {
  AsmRun run;
  const auto& result = run.Assemble("ZERO EQU 0\nVAR EQU $42\n LDA ZERO,X\n LDA VAR,X\n STA VAR\n");
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.Bytes(), (std::vector<uint8_t>{0xF6, 0xE6, 0x42, 0xB7, 0x42}));
}

struct ErrorCase {
  const char* source;
  const char* message;
};

class FailsWith : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FailsWith, Message) {
  AsmRun run;
  const auto& result = run.Assemble(GetParam().source);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    OperandErrors, FailsWith,
    ::testing::Values(
        ErrorCase{" LDA <$140", "error  parameter too large."},
        ErrorCase{" INC $100", "error  parameter too large."},
        ErrorCase{" LDA #{0-1}", "error  parameter too large."},
        ErrorCase{" LDA #NOWHERE", "error  first parameter unknown."},
        ErrorCase{" BRA {*+!130}", "error  parameter is out of range."},
        ErrorCase{" BRA {*-!127}", "error  parameter is out of range."},
        ErrorCase{" BSET 8,$10", "error  first parameter must be a three bit value."},
        ErrorCase{" BSET 1,$100", "error  second parameter must be a byte value."},
        ErrorCase{" BSET 1,NOWHERE", "error  second parameter unknown."},
        ErrorCase{" BRSET 1,$10,NOWHERE", "error  third parameter unknown."},
        ErrorCase{" BRSET 1,$10,{*+!131}", "error  third parameter out of range."},
        ErrorCase{" LDA #{7%0}", "error  divide by zero error."},
        ErrorCase{" LDA # 5", "error 11 Unrecognized operation."},
        ErrorCase{" LDA $10 ,X", "error 11 Unrecognized operation."},
        ErrorCase{" LDA #5 extra", "error 11 Unrecognized operation."},
        ErrorCase{" LDA {1+2", "error 17 '}' not found."},
        ErrorCase{" ABCDEFGHIJKLMNOPQ", "error 13 Invalid opcode, too long."},
        ErrorCase{" LDA #ABCDEFGHIJKLMNOPQ", "Too many characters in parameter."},
        ErrorCase{" LDA #'A", "error  no end quote found."}));

TEST(DriverEncoding, DivideByZeroEndsPass1EvenWhereSizesIgnoreErrors) {
  AsmRun run;
  // The size decision would ignore an unknown label, not a division by zero.
  const auto& result = run.Assemble(" NOP\n LDA {4/0}\n NOP\n");
  EXPECT_EQ(result.message, "error  divide by zero error.");
  EXPECT_EQ(result.line, 2);
  EXPECT_FALSE(run.outputs.map.fileTableWritten);  // stopped in pass 1
}

}  // namespace
}  // namespace tarn::testing
