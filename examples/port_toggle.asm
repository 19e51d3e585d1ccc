         PAGEWIDTH !132         ; wide pages: the comments fit on one line
* port_toggle.asm -- 68HC705K1: blink an LED from the real-time interrupt
*
* Hardware: LED with series resistor from PA0 to ground (active high).
* Clock:    4 MHz crystal, 2 MHz bus.  The real-time interrupt (RTI) with
*           RT1:RT0 = 00 fires every 2^14 bus cycles, about 8.2 ms, so
*           the LED changes state every 8 x 8.2 ms = 66 ms.
* The main loop sits in WAIT; the RTI wakes it, and it also clears the
* COP watchdog so the part keeps running when the COP is enabled in MOR.

* The registers and their bits (RTIE, RTIFR in TCSR ...): defined first,
* the simulator names DDRA and TCSR by them, not by LEDMASK or BLINKDIV.
         INCLUDE "k1_ports.inc"
LEDMASK  EQU    %00000001       ; PA0
BLINKDIV EQU    8               ; RTI ticks per LED change

* Variables in RAM ($E0..$FF); the stack grows down from $FF
TICKS    RAMLOC                 ; RTI ticks since the last change

         ORG    ROM             ; user EPROM starts at $0200

RESET    RSP                    ; SP = $FF
         CLRX                   ; X is stacked by every interrupt: give it a value
         CLR    PORTA           ; LED off before the pin becomes an output
         LDA    #LEDMASK
         STA    DDRA
         CLR    TICKS
         LDA    #{1<RTIE}       ; RTI on, fastest rate (RT1:RT0 = 00)
         STA    TCSR
         CLI

MAIN     WAIT                   ; sleep until the next RTI
         CLRA
         STA    COP             ; bit 0 = 0 clears the watchdog
         BRA    MAIN

* Real-time interrupt: acknowledge, count, toggle every BLINKDIV ticks
TIMERISR BSET   RTIFR,TCSR      ; acknowledge before anything else
         INC    TICKS
         LDA    TICKS
         CMP    #BLINKDIV
         BLO    TIMEREND
         CLR    TICKS
         LDA    PORTA
         EOR    #LEDMASK
         STA    PORTA
TIMEREND RTI

* IRQ and SWI are not used: return at once if one ever arrives
SPURIOUS RTI

         ORG    VECTORS         ; $03F8
         DW     TIMERISR        ; timer (TOF, RTIF)
         DW     SPURIOUS        ; external IRQ
         DW     SPURIOUS        ; SWI
         DW     RESET           ; reset
         END
