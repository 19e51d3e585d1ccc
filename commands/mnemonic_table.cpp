/*
 * Maps between opcodes, row numbers and instruction texts through one constant table. Rows 0 to
 * 255 sit at the index equal to their opcode, rows 256 and 257 stand for cells that hold no byte,
 * and the rows from 258 on are further spellings that name the opcode they assemble to.
 * RowForOpcodeCell and PaddedRow lead from a memory cell to a text, and FindRow leads from a typed
 * form back to a row. Because position carries meaning, a row inserted or removed among the first
 * 258 would shift those behind it.
 */
#include "commands/mnemonic_table.h"

#include <unordered_map>

namespace zev {

namespace {
// One byte, the opcode alone. Besides the register and control instructions this covers the ",X"
// rows without an offset in $70-$7F and $F0-$FF, where X by itself gives the address.
constexpr OperandClass k0 = OperandClass::kNone;
// Two bytes, the opcode and a signed distance. What is typed at "^" is the target address; the
// line assembler works out the distance and refuses one outside -128 to 127. BSR at $AD belongs
// here along with the branches $20-$2F.
constexpr OperandClass k9 = OperandClass::kRelative;
// Two bytes, the opcode and an address in $00-$FF. The $30-$3F rows have no partner with a
// two-byte address, so NEG $80 becomes 30 80 while NEG $100 is improper.
constexpr OperandClass k21 = OperandClass::kDirect;
// Two bytes, the opcode with the bit number worked in and a direct address. In $10-$1F the even
// opcodes set and the odd ones clear. Since a typed bit number turns into "^" like any operand, a
// typed line matches the later rows "BSET ^,^" and "BCLR ^,^" and not the ones that spell out the
// bit; BCLR 4 starts from $11 there and ends at $19.
constexpr OperandClass k22 = OperandClass::kBitDirect;
// Three bytes: the opcode with the bit number worked in, a direct address and a signed distance.
// BRSET 5,$01,$210 at $200 gives 0A 01 0D, the distance being $210 - $203.
constexpr OperandClass k24 = OperandClass::kBitBranch;
// An address of one or two bytes. The rows come in pairs sixteen apart with the same text, $B0-$BF
// short and $C0-$CF long, so the value and not the text picks the opcode: STA $80 becomes B7 80
// and STA $180 becomes C7 01 80.
constexpr OperandClass k30 = OperandClass::kAddress;
// An offset to X of one or two bytes. The order is the reverse of kAddress, with the long form in
// $D0-$DF and the short one in $E0-$EF: ORA 4,X becomes EA 04 and ORA $104,X becomes DA 01 04.
constexpr OperandClass k31 = OperandClass::kIndexOffset;
// One byte after the opcode, either an immediate value (the "#^" rows) or the offset of the
// $60-$6F rows. Those offset rows have no long partner, so INC $100,X is improper whereas LDA
// $100,X assembles through kIndexOffset. The line assembler encodes this class just as it does
// kDirect.
constexpr OperandClass k51 = OperandClass::kByte;
// Used by rows 256 and 257 alone. Their texts are in lower case, and since a typed line is
// upper-cased before the lookup, it cannot match them.
constexpr OperandClass k98 = OperandClass::kCellState;
// Opcodes without an instruction in this table. The word UNDEFINED, when typed, does find row $31,
// but the line assembler has no encoding for this class and answers kNoMatch.
constexpr OperandClass k99 = OperandClass::kUndefined;
}  // namespace

// clang-format off
const std::array<MnemonicRow, kMnemonicRows> kMnemonicTable = {{
    {"BRSET 0,^,^", k24, kNoAlias},  // $00
    {"BRCLR 0,^,^", k24, kNoAlias},  // $01
    {"BRSET 1,^,^", k24, kNoAlias},  // $02
    {"BRCLR 1,^,^", k24, kNoAlias},  // $03
    {"BRSET 2,^,^", k24, kNoAlias},  // $04
    {"BRCLR 2,^,^", k24, kNoAlias},  // $05
    {"BRSET 3,^,^", k24, kNoAlias},  // $06
    {"BRCLR 3,^,^", k24, kNoAlias},  // $07
    {"BRSET 4,^,^", k24, kNoAlias},  // $08
    {"BRCLR 4,^,^", k24, kNoAlias},  // $09
    {"BRSET 5,^,^", k24, kNoAlias},  // $0A
    {"BRCLR 5,^,^", k24, kNoAlias},  // $0B
    {"BRSET 6,^,^", k24, kNoAlias},  // $0C
    {"BRCLR 6,^,^", k24, kNoAlias},  // $0D
    {"BRSET 7,^,^", k24, kNoAlias},  // $0E
    {"BRCLR 7,^,^", k24, kNoAlias},  // $0F
    {"BSET 0,^", k22, kNoAlias},  // $10
    {"BCLR 0,^", k22, kNoAlias},  // $11
    {"BSET 1,^", k22, kNoAlias},  // $12
    {"BCLR 1,^", k22, kNoAlias},  // $13
    {"BSET 2,^", k22, kNoAlias},  // $14
    {"BCLR 2,^", k22, kNoAlias},  // $15
    {"BSET 3,^", k22, kNoAlias},  // $16
    {"BCLR 3,^", k22, kNoAlias},  // $17
    {"BSET 4,^", k22, kNoAlias},  // $18
    {"BCLR 4,^", k22, kNoAlias},  // $19
    {"BSET 5,^", k22, kNoAlias},  // $1A
    {"BCLR 5,^", k22, kNoAlias},  // $1B
    {"BSET 6,^", k22, kNoAlias},  // $1C
    {"BCLR 6,^", k22, kNoAlias},  // $1D
    {"BSET 7,^", k22, kNoAlias},  // $1E
    {"BCLR 7,^", k22, kNoAlias},  // $1F
    {"BRA ^", k9, kNoAlias},  // $20
    {"BRN ^", k9, kNoAlias},  // $21
    {"BHI ^", k9, kNoAlias},  // $22
    {"BLS ^", k9, kNoAlias},  // $23
    {"BCC ^", k9, kNoAlias},  // $24
    {"BCS ^", k9, kNoAlias},  // $25
    {"BNE ^", k9, kNoAlias},  // $26
    {"BEQ ^", k9, kNoAlias},  // $27
    {"BHCC ^", k9, kNoAlias},  // $28
    {"BHCS ^", k9, kNoAlias},  // $29
    {"BPL ^", k9, kNoAlias},  // $2A
    {"BMI ^", k9, kNoAlias},  // $2B
    {"BMC ^", k9, kNoAlias},  // $2C
    {"BMS ^", k9, kNoAlias},  // $2D
    {"BIL ^", k9, kNoAlias},  // $2E
    {"BIH ^", k9, kNoAlias},  // $2F
    {"NEG ^", k21, kNoAlias},  // $30
    {"UNDEFINED", k99, kNoAlias},  // $31
    {"UNDEFINED", k99, kNoAlias},  // $32
    {"COM ^", k21, kNoAlias},  // $33
    {"LSR ^", k21, kNoAlias},  // $34
    {"UNDEFINED", k99, kNoAlias},  // $35
    {"ROR ^", k21, kNoAlias},  // $36
    {"ASR ^", k21, kNoAlias},  // $37
    {"ASL ^", k21, kNoAlias},  // $38
    {"ROL ^", k21, kNoAlias},  // $39
    {"DEC ^", k21, kNoAlias},  // $3A
    {"UNDEFINED", k99, kNoAlias},  // $3B
    {"INC ^", k21, kNoAlias},  // $3C
    {"TST ^", k21, kNoAlias},  // $3D
    {"UNDEFINED", k99, kNoAlias},  // $3E
    {"CLR ^", k21, kNoAlias},  // $3F
    {"NEGA", k0, kNoAlias},  // $40
    {"UNDEFINED", k99, kNoAlias},  // $41
    {"MUL", k0, kNoAlias},  // $42
    {"COMA", k0, kNoAlias},  // $43
    {"LSRA", k0, kNoAlias},  // $44
    {"UNDEFINED", k99, kNoAlias},  // $45
    {"RORA", k0, kNoAlias},  // $46
    {"ASRA", k0, kNoAlias},  // $47
    {"ASLA", k0, kNoAlias},  // $48
    {"ROLA", k0, kNoAlias},  // $49
    {"DECA", k0, kNoAlias},  // $4A
    {"UNDEFINED", k99, kNoAlias},  // $4B
    {"INCA", k0, kNoAlias},  // $4C
    {"TSTA", k0, kNoAlias},  // $4D
    {"UNDEFINED", k99, kNoAlias},  // $4E
    {"CLRA", k0, kNoAlias},  // $4F
    {"NEGX", k0, kNoAlias},  // $50
    {"UNDEFINED", k99, kNoAlias},  // $51
    {"UNDEFINED", k99, kNoAlias},  // $52
    {"COMX", k0, kNoAlias},  // $53
    {"LSRX", k0, kNoAlias},  // $54
    {"UNDEFINED", k99, kNoAlias},  // $55
    {"RORX", k0, kNoAlias},  // $56
    {"ASRX", k0, kNoAlias},  // $57
    {"ASLX", k0, kNoAlias},  // $58
    {"ROLX", k0, kNoAlias},  // $59
    {"DECX", k0, kNoAlias},  // $5A
    {"UNDEFINED", k99, kNoAlias},  // $5B
    {"INCX", k0, kNoAlias},  // $5C
    {"TSTX", k0, kNoAlias},  // $5D
    {"UNDEFINED", k99, kNoAlias},  // $5E
    {"CLRX", k0, kNoAlias},  // $5F
    {"NEG ^,X", k51, kNoAlias},  // $60
    {"UNDEFINED", k99, kNoAlias},  // $61
    {"UNDEFINED", k99, kNoAlias},  // $62
    {"COM ^,X", k51, kNoAlias},  // $63
    {"LSR ^,X", k51, kNoAlias},  // $64
    {"UNDEFINED", k99, kNoAlias},  // $65
    {"ROR ^,X", k51, kNoAlias},  // $66
    {"ASR ^,X", k51, kNoAlias},  // $67
    {"ASL ^,X", k51, kNoAlias},  // $68
    {"ROL ^,X", k51, kNoAlias},  // $69
    {"DEC ^,X", k51, kNoAlias},  // $6A
    {"UNDEFINED", k99, kNoAlias},  // $6B
    {"INC ^,X", k51, kNoAlias},  // $6C
    {"TST ^,X", k51, kNoAlias},  // $6D
    {"UNDEFINED", k99, kNoAlias},  // $6E
    {"CLR ^,X", k51, kNoAlias},  // $6F
    {"NEG ,X", k0, kNoAlias},  // $70
    {"UNDEFINED", k99, kNoAlias},  // $71
    {"UNDEFINED", k99, kNoAlias},  // $72
    {"COM ,X", k0, kNoAlias},  // $73
    {"LSR ,X", k0, kNoAlias},  // $74
    {"UNDEFINED", k99, kNoAlias},  // $75
    {"ROR ,X", k0, kNoAlias},  // $76
    {"ASR ,X", k0, kNoAlias},  // $77
    {"ASL ,X", k0, kNoAlias},  // $78
    {"ROL ,X", k0, kNoAlias},  // $79
    {"DEC ,X", k0, kNoAlias},  // $7A
    {"UNDEFINED", k99, kNoAlias},  // $7B
    {"INC ,X", k0, kNoAlias},  // $7C
    {"TST ,X", k0, kNoAlias},  // $7D
    {"UNDEFINED", k99, kNoAlias},  // $7E
    {"CLR ,X", k0, kNoAlias},  // $7F
    {"RTI", k0, kNoAlias},  // $80
    {"RTS", k0, kNoAlias},  // $81
    {"UNDEFINED", k99, kNoAlias},  // $82
    {"SWI", k0, kNoAlias},  // $83
    {"UNDEFINED", k99, kNoAlias},  // $84
    {"UNDEFINED", k99, kNoAlias},  // $85
    {"UNDEFINED", k99, kNoAlias},  // $86
    {"UNDEFINED", k99, kNoAlias},  // $87
    {"UNDEFINED", k99, kNoAlias},  // $88
    {"UNDEFINED", k99, kNoAlias},  // $89
    {"UNDEFINED", k99, kNoAlias},  // $8A
    {"UNDEFINED", k99, kNoAlias},  // $8B
    {"UNDEFINED", k99, kNoAlias},  // $8C
    {"UNDEFINED", k99, kNoAlias},  // $8D
    {"STOP", k0, kNoAlias},  // $8E
    {"WAIT", k0, kNoAlias},  // $8F
    {"UNDEFINED", k99, kNoAlias},  // $90
    {"UNDEFINED", k99, kNoAlias},  // $91
    {"UNDEFINED", k99, kNoAlias},  // $92
    {"UNDEFINED", k99, kNoAlias},  // $93
    {"UNDEFINED", k99, kNoAlias},  // $94
    {"UNDEFINED", k99, kNoAlias},  // $95
    {"UNDEFINED", k99, kNoAlias},  // $96
    {"TAX", k0, kNoAlias},  // $97
    {"CLC", k0, kNoAlias},  // $98
    {"SEC", k0, kNoAlias},  // $99
    {"CLI", k0, kNoAlias},  // $9A
    {"SEI", k0, kNoAlias},  // $9B
    {"RSP", k0, kNoAlias},  // $9C
    {"NOP", k0, kNoAlias},  // $9D
    {"UNDEFINED", k99, kNoAlias},  // $9E
    {"TXA", k0, kNoAlias},  // $9F
    {"SUB #^", k51, kNoAlias},  // $A0
    {"CMP #^", k51, kNoAlias},  // $A1
    {"SBC #^", k51, kNoAlias},  // $A2
    {"CPX #^", k51, kNoAlias},  // $A3
    {"AND #^", k51, kNoAlias},  // $A4
    {"BIT #^", k51, kNoAlias},  // $A5
    {"LDA #^", k51, kNoAlias},  // $A6
    {"UNDEFINED", k99, kNoAlias},  // $A7
    {"EOR #^", k51, kNoAlias},  // $A8
    {"ADC #^", k51, kNoAlias},  // $A9
    {"ORA #^", k51, kNoAlias},  // $AA
    {"ADD #^", k51, kNoAlias},  // $AB
    {"UNDEFINED", k99, kNoAlias},  // $AC
    {"BSR ^", k9, kNoAlias},  // $AD
    {"LDX #^", k51, kNoAlias},  // $AE
    {"UNDEFINED", k99, kNoAlias},  // $AF
    {"SUB ^", k30, kNoAlias},  // $B0
    {"CMP ^", k30, kNoAlias},  // $B1
    {"SBC ^", k30, kNoAlias},  // $B2
    {"CPX ^", k30, kNoAlias},  // $B3
    {"AND ^", k30, kNoAlias},  // $B4
    {"BIT ^", k30, kNoAlias},  // $B5
    {"LDA ^", k30, kNoAlias},  // $B6
    {"STA ^", k30, kNoAlias},  // $B7
    {"EOR ^", k30, kNoAlias},  // $B8
    {"ADC ^", k30, kNoAlias},  // $B9
    {"ORA ^", k30, kNoAlias},  // $BA
    {"ADD ^", k30, kNoAlias},  // $BB
    {"JMP ^", k30, kNoAlias},  // $BC
    {"JSR ^", k30, kNoAlias},  // $BD
    {"LDX ^", k30, kNoAlias},  // $BE
    {"STX ^", k30, kNoAlias},  // $BF
    {"SUB ^", k30, kNoAlias},  // $C0
    {"CMP ^", k30, kNoAlias},  // $C1
    {"SBC ^", k30, kNoAlias},  // $C2
    {"CPX ^", k30, kNoAlias},  // $C3
    {"AND ^", k30, kNoAlias},  // $C4
    {"BIT ^", k30, kNoAlias},  // $C5
    {"LDA ^", k30, kNoAlias},  // $C6
    {"STA ^", k30, kNoAlias},  // $C7
    {"EOR ^", k30, kNoAlias},  // $C8
    {"ADC ^", k30, kNoAlias},  // $C9
    {"ORA ^", k30, kNoAlias},  // $CA
    {"ADD ^", k30, kNoAlias},  // $CB
    {"JMP ^", k30, kNoAlias},  // $CC
    {"JSR ^", k30, kNoAlias},  // $CD
    {"LDX ^", k30, kNoAlias},  // $CE
    {"STX ^", k30, kNoAlias},  // $CF
    {"SUB ^,X", k31, kNoAlias},  // $D0
    {"CMP ^,X", k31, kNoAlias},  // $D1
    {"SBC ^,X", k31, kNoAlias},  // $D2
    {"CPX ^,X", k31, kNoAlias},  // $D3
    {"AND ^,X", k31, kNoAlias},  // $D4
    {"BIT ^,X", k31, kNoAlias},  // $D5
    {"LDA ^,X", k31, kNoAlias},  // $D6
    {"STA ^,X", k31, kNoAlias},  // $D7
    {"EOR ^,X", k31, kNoAlias},  // $D8
    {"ADC ^,X", k31, kNoAlias},  // $D9
    {"ORA ^,X", k31, kNoAlias},  // $DA
    {"ADD ^,X", k31, kNoAlias},  // $DB
    {"JMP ^,X", k31, kNoAlias},  // $DC
    {"JSR ^,X", k31, kNoAlias},  // $DD
    {"LDX ^,X", k31, kNoAlias},  // $DE
    {"STX ^,X", k31, kNoAlias},  // $DF
    {"SUB ^,X", k31, kNoAlias},  // $E0
    {"CMP ^,X", k31, kNoAlias},  // $E1
    {"SBC ^,X", k31, kNoAlias},  // $E2
    {"CPX ^,X", k31, kNoAlias},  // $E3
    {"AND ^,X", k31, kNoAlias},  // $E4
    {"BIT ^,X", k31, kNoAlias},  // $E5
    {"LDA ^,X", k31, kNoAlias},  // $E6
    {"STA ^,X", k31, kNoAlias},  // $E7
    {"EOR ^,X", k31, kNoAlias},  // $E8
    {"ADC ^,X", k31, kNoAlias},  // $E9
    {"ORA ^,X", k31, kNoAlias},  // $EA
    {"ADD ^,X", k31, kNoAlias},  // $EB
    {"JMP ^,X", k31, kNoAlias},  // $EC
    {"JSR ^,X", k31, kNoAlias},  // $ED
    {"LDX ^,X", k31, kNoAlias},  // $EE
    {"STX ^,X", k31, kNoAlias},  // $EF
    {"SUB ,X", k0, kNoAlias},  // $F0
    {"CMP ,X", k0, kNoAlias},  // $F1
    {"SBC ,X", k0, kNoAlias},  // $F2
    {"CPX ,X", k0, kNoAlias},  // $F3
    {"AND ,X", k0, kNoAlias},  // $F4
    {"BIT ,X", k0, kNoAlias},  // $F5
    {"LDA ,X", k0, kNoAlias},  // $F6
    {"STA ,X", k0, kNoAlias},  // $F7
    {"EOR ,X", k0, kNoAlias},  // $F8
    {"ADC ,X", k0, kNoAlias},  // $F9
    {"ORA ,X", k0, kNoAlias},  // $FA
    {"ADD ,X", k0, kNoAlias},  // $FB
    {"JMP ,X", k0, kNoAlias},  // $FC
    {"JSR ,X", k0, kNoAlias},  // $FD
    {"LDX ,X", k0, kNoAlias},  // $FE
    {"STX ,X", k0, kNoAlias},  // $FF
    {"uninitialized", k98, kNoAlias},  // 256
    {"unimplemented", k98, kNoAlias},  // 257
    {"NEG <^", k21, 0x30},  // 258
    {"COM <^", k21, 0x33},  // 259
    {"LSR <^", k21, 0x34},  // 260
    {"ROR <^", k21, 0x36},  // 261
    {"ASR <^", k21, 0x37},  // 262
    {"ASL <^", k21, 0x38},  // 263
    {"LSL <^", k21, 0x38},  // 264
    {"ROL <^", k21, 0x39},  // 265
    {"DEC <^", k21, 0x3A},  // 266
    {"INC <^", k21, 0x3C},  // 267
    {"TST <^", k21, 0x3D},  // 268
    {"CLR <^", k21, 0x3F},  // 269
    {"NEG <^,X", k51, 0x60},  // 270
    {"COM <^,X", k51, 0x63},  // 271
    {"LSR <^,X", k51, 0x64},  // 272
    {"ROR <^,X", k51, 0x66},  // 273
    {"ASR <^,X", k51, 0x67},  // 274
    {"ASL <^,X", k51, 0x68},  // 275
    {"LSL <^,X", k51, 0x68},  // 276
    {"ROL <^,X", k51, 0x69},  // 277
    {"DEC <^,X", k51, 0x6A},  // 278
    {"INC <^,X", k51, 0x6C},  // 279
    {"TST <^,X", k51, 0x6D},  // 280
    {"CLR <^,X", k51, 0x6F},  // 281
    {"SUB <^", k30, 0xB0},  // 282
    {"CMP <^", k30, 0xB1},  // 283
    {"SBC <^", k30, 0xB2},  // 284
    {"CPX <^", k30, 0xB3},  // 285
    {"AND <^", k30, 0xB4},  // 286
    {"BIT <^", k30, 0xB5},  // 287
    {"LDA <^", k30, 0xB6},  // 288
    {"STA <^", k30, 0xB7},  // 289
    {"EOR <^", k30, 0xB8},  // 290
    {"ADC <^", k30, 0xB9},  // 291
    {"ORA <^", k30, 0xBA},  // 292
    {"ADD <^", k30, 0xBB},  // 293
    {"JMP <^", k30, 0xBC},  // 294
    {"JSR <^", k30, 0xBD},  // 295
    {"LDX <^", k30, 0xBE},  // 296
    {"STX <^", k30, 0xBF},  // 297
    {"SUB >^", k30, 0xC0},  // 298
    {"CMP >^", k30, 0xC1},  // 299
    {"SBC >^", k30, 0xC2},  // 300
    {"CPX >^", k30, 0xC3},  // 301
    {"AND >^", k30, 0xC4},  // 302
    {"BIT >^", k30, 0xC5},  // 303
    {"LDA >^", k30, 0xC6},  // 304
    {"STA >^", k30, 0xC7},  // 305
    {"EOR >^", k30, 0xC8},  // 306
    {"ADC >^", k30, 0xC9},  // 307
    {"ORA >^", k30, 0xCA},  // 308
    {"ADD >^", k30, 0xCB},  // 309
    {"JMP >^", k30, 0xCC},  // 310
    {"JSR >^", k30, 0xCD},  // 311
    {"LDX >^", k30, 0xCE},  // 312
    {"STX >^", k30, 0xCF},  // 313
    {"SUB >^,X", k31, 0xD0},  // 314
    {"CMP >^,X", k31, 0xD1},  // 315
    {"SBC >^,X", k31, 0xD2},  // 316
    {"CPX >^,X", k31, 0xD3},  // 317
    {"AND >^,X", k31, 0xD4},  // 318
    {"BIT >^,X", k31, 0xD5},  // 319
    {"LDA >^,X", k31, 0xD6},  // 320
    {"STA >^,X", k31, 0xD7},  // 321
    {"EOR >^,X", k31, 0xD8},  // 322
    {"ADC >^,X", k31, 0xD9},  // 323
    {"ORA >^,X", k31, 0xDA},  // 324
    {"ADD >^,X", k31, 0xDB},  // 325
    {"JMP >^,X", k31, 0xDC},  // 326
    {"JSR >^,X", k31, 0xDD},  // 327
    {"LDX >^,X", k31, 0xDE},  // 328
    {"STX >^,X", k31, 0xDF},  // 329
    {"SUB <^,X", k31, 0xE0},  // 330
    {"CMP <^,X", k31, 0xE1},  // 331
    {"SBC <^,X", k31, 0xE2},  // 332
    {"CPX <^,X", k31, 0xE3},  // 333
    {"AND <^,X", k31, 0xE4},  // 334
    {"BIT <^,X", k31, 0xE5},  // 335
    {"LDA <^,X", k31, 0xE6},  // 336
    {"STA <^,X", k31, 0xE7},  // 337
    {"EOR <^,X", k31, 0xE8},  // 338
    {"ADC <^,X", k31, 0xE9},  // 339
    {"ORA <^,X", k31, 0xEA},  // 340
    {"ADD <^,X", k31, 0xEB},  // 341
    {"JMP <^,X", k31, 0xEC},  // 342
    {"JSR <^,X", k31, 0xED},  // 343
    {"LDX <^,X", k31, 0xEE},  // 344
    {"STX <^,X", k31, 0xEF},  // 345
    {"BLO ^", k9, 0x25},  // 346
    {"BHS ^", k9, 0x24},  // 347
    {"CMPA ^", k30, 0xB1},  // 348
    {"CMPA #^", k51, 0xA1},  // 349
    {"CMPA >^", k30, 0xC1},  // 350
    {"CMPA <^", k30, 0xB1},  // 351
    {"CMPA >^,X", k31, 0xD1},  // 352
    {"CMPA ,X", k0, 0xF1},  // 353
    {"CMPA ^,X", k31, 0xD1},  // 354
    {"CMPX ^", k30, 0xB3},  // 355
    {"CMPX #^", k51, 0xA3},  // 356
    {"CMPX >^", k30, 0xC3},  // 357
    {"CMPX <^", k30, 0xB3},  // 358
    {"CMPX >^,X", k31, 0xD3},  // 359
    {"CMPX ,X", k0, 0xF3},  // 360
    {"CMPX ^,X", k31, 0xD3},  // 361
    {"LSLA", k0, 0x48},  // 362
    {"LSLX", k0, 0x58},  // 363
    {"BCLR ^,^", k22, 0x11},  // 364
    {"BRCLR ^,^,^", k24, 0x01},  // 365
    {"BRSET ^,^,^", k24, 0x00},  // 366
    {"BSET ^,^", k22, 0x10},  // 367
    {"INX", k0, 0x5C},  // 368
    {"DEX", k0, 0x5A},  // 369
    {"LSL ^", k21, 0x38},  // 370
    {"LSL ^,X", k51, 0x68},  // 371
    {"LSL ,X", k0, 0x78},  // 372
}};
// clang-format on

int RowForOpcodeCell(std::uint16_t cell) {
  // This test has to come first: 256 is also above 255 and would otherwise end up as kRowUU.
  if (cell == 256) return kRowXX;
  // Takes 257 and any larger number alike, so whatever the cell holds, a row comes back.
  if (cell > 255) return kRowUU;
  // A defined byte is its own row number: $A6 gives row 166, "LDA #^".
  return cell;
}

// `row` must lie within 0 to kMnemonicRows - 1, since the index is used as it comes; a -1 from
// FindRow has to be caught before.
std::string PaddedRow(int row) {
  std::string text(kMnemonicTable[row].text);
  // resize fills a short text with blanks and would cut a longer one, so the result is kRowWidth
  // characters long whichever row is asked for.
  text.resize(kRowWidth, ' ');
  return text;
}

namespace {

// A text as the table's fixed width compares it: cut to kRowWidth, without
// the blanks that padding would add.
std::string_view RowKey(std::string_view text) {
  // substr accepts a count beyond the end, so a short text passes unchanged. The cut comes before
  // the trimming because it can itself leave a blank at the new end. The result is a view into the
  // caller's text and is valid only as long as that text.
  text = text.substr(0, kRowWidth);
  const std::size_t last = text.find_last_not_of(' ');
  // An empty or all-blank text gives an empty key, which belongs to no row, so FindRow answers -1
  // for it.
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// The first row of each text, built once: the one-line assembler looks a
// form up for every line.
std::unordered_map<std::string_view, int> RowIndex() {
  // The keys are views of the table's texts and not copies, which works because the table lives as
  // long as the program.
  std::unordered_map<std::string_view, int> index;
  // emplace leaves an existing key alone, so among rows with equal text the lowest number counts.
  // "LDA ^" stands at $B6 and $C6 and is indexed as $B6; "LDA ^,X" stands at $D6 and $E6 and is
  // indexed as $D6. Assigning through [] would keep the last row instead. The line assembler gets
  // from either row of such a pair to the other by the operand's size.
  for (int row = 0; row < kMnemonicRows; ++row) index.emplace(RowKey(kMnemonicTable[row].text), row);
  return index;
}

}  // namespace

// Apart from blanks at the end and the cut to kRowWidth the comparison is exact, so the form needs
// upper-case letters, the row's own spacing, and operands already replaced by "^". "LDA #^" gives
// 166 and "INX" gives 368, while "LDA #$10" gives -1.
int FindRow(std::string_view form) {
  // A local static is built on the first call, once even if several threads arrive together, and
  // is only read afterwards.
  static const std::unordered_map<std::string_view, int> index = RowIndex();
  // The form passes through the same RowKey as the table texts did; with the trimming on one side
  // only, a form with blanks at its end, such as PaddedRow makes, would find nothing.
  const auto found = index.find(RowKey(form));
  // -1 can be no row number; AssembleLine tests for it and returns kNoMatch before the table is
  // indexed.
  return found == index.end() ? -1 : found->second;
}

}  // namespace zev
