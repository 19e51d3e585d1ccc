         PAGEWIDTH !132         ; wide pages: the comments fit on one line
* seven_segment.asm -- 68HC705K1: count 0..9 on a seven-segment display
*
* Hardware: common-cathode display, segments a..g on PA0..PA6 through
*           330 ohm resistors; PA7 unused.
* Clock:    4 MHz crystal, 2 MHz bus; each digit shows for about 0.19 s.
*
* Shows a table lookup (LDA TABLE,X), two macros and an INCLUDE file.
* INCLUDE names are taken from the current folder, so assemble it from
* this folder:  tarn05k --assemble seven_segment.asm

         INCLUDE "k1_ports.inc"

SEGPINS  EQU    %01111111       ; PA0..PA6 are outputs

DIGIT    RAMLOC                 ; digit on show, 0..9

* SHOW: put the pattern of the digit in X on the display
         MACRO  SHOW
         LDA    SEGTABLE,X
         STA    PORTA
$MACROEND

* DELAY n: wait n x (256 x 6 + 9) bus cycles, about n x 0.77 ms;
* leaves A and X zero.  The local labels get a new suffix per call.
         MACRO  DELAY
         LDA    #%1
OUTER    CLRX
INNER    DECX
         BNE    INNER
         DECA
         BNE    OUTER
$MACROEND

         ORG    ROM

RESET    RSP
         LDA    #SEGPINS
         STA    DDRA
         CLR    DIGIT

NEXT     LDX    DIGIT
         SHOW
         DELAY  !250            ; about 0.19 s
         STA    COP             ; A = 0 after DELAY: clears the watchdog
         INC    DIGIT
         LDA    DIGIT
         CMP    #!10
         BLO    NEXT
         CLR    DIGIT           ; 9 -> 0
         BRA    NEXT

* Segment patterns, bit 0 = segment a ... bit 6 = segment g
SEGTABLE DB     $3F,$06,$5B,$4F,$66,$6D,$7D,$07,$7F,$6F

         ORG    VECTORS
         DW     RESET,RESET,RESET,RESET  ; timer, IRQ, SWI, reset
         END
