         PAGEWIDTH !132         ; wide pages: the comments fit on one line
* key_toggle.asm -- 68HC705K1: a push button toggles an LED, debounced
*
* Hardware: push button from PA7 to VDD with a 10k pull-down (pressed
*           reads 1); LED with series resistor from PA0 to ground.
* Clock:    4 MHz crystal, 2 MHz bus.
*
* The key must read the same for DEBOUNCE samples in a row before a
* change counts.  Under the simulator nobody holds a key for 20 ms, so
* the count is shortened there: change SET to SETNOT for the real chip.
* Assemble with --cycles to see the cycle column and the TOTAL CYCLES
* line of the sampling loop in the listing.

* The registers and their bits: the simulator then names DDRA in the code.
         INCLUDE "k1_ports.inc"

         SET    SIMULATOR

         IF     SIMULATOR
DEBOUNCE EQU    2               ; samples, simulator
$ELSEIF
DEBOUNCE EQU    !200            ; samples of 100 us, about 20 ms
$ENDIF

KEYBIT   EQU    7               ; PA7: the button
LEDBIT   EQU    0               ; PA0: the LED

STABLE   RAMLOC                 ; equal samples in a row
LASTKEY  RAMLOC                 ; last debounced state: 0 or 1

         ORG    ROM

RESET    RSP
         CLRX                   ; X is stacked by every interrupt: give it a value
         CLR    PORTA
         BSET   LEDBIT,DDRA     ; PA0 out, PA7 stays an input
         CLR    LASTKEY

* Wait for a change that holds for DEBOUNCE samples
WAITKEY  CLR    STABLE
         CYCLE_ADDER_ON
SAMPLE   CLRA
         BRCLR  KEYBIT,PORTA,GOTKEY ; C = the key bit
         INCA
GOTKEY   CMP    LASTKEY
         BEQ    WAITKEY         ; no change: start again
         INC    STABLE
         LDX    #!30            ; pad the sample to about 100 us
PAD      DECX
         BNE    PAD
         CYCLE_ADDER_OFF
         LDX    STABLE
         CPX    #DEBOUNCE
         BLO    SAMPLE
         STA    LASTKEY         ; a real change
         TSTA
         BEQ    RELEASED
         LDA    PORTA           ; pressed: toggle the LED
         EOR    #{1<LEDBIT}
         STA    PORTA
RELEASED CLRA
         STA    COP
         BRA    WAITKEY

         ORG    VECTORS
         DW     RESET,RESET,RESET,RESET
         END
