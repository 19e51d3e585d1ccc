/*
 * Answers the HELP command from a constant table of topics, each a title with a text of several
 * lines. HelpCommand joins the words typed after the command into one string, FindHelpTopic turns
 * that string into a pointer into the table, by number or by title, and PrintTopic writes the text
 * line by line to the context's sink. When no topic is named, the numbered list of titles is
 * printed instead.
 */
#include "commands/help_text.h"

#include <array>
#include <cctype>
#include <string>

#include "commands/sim_context.h"

namespace zev {
namespace {

// A topic's place in this array is its number: the list prints index + 1 and FindHelpTopic
// subtracts one again, so inserting or moving an entry renumbers those behind it. The order also
// decides which topic an ambiguous abbreviation finds. The declared size has to match the entries,
// because a missing one would become a topic with an empty title and text. The last line of a text
// carries no '\n'.
constexpr std::array<HelpTopic, 13> kTopics{{
    {"COMMANDS",
     "Numbers are hexadecimal unless suffixed: H hex, T decimal, O octal, Q binary\n"
     "A word that is no number is looked up as a symbol of the debug map.\n"
     "Run:      G/GO/RUN [addr]  GOTIL addr  ST/STEP/T [n]  STEPTIL addr  STEPFOR\n"
     "          RESET  CY/CYCLES [n]\n"
     "Breaks:   BR [addr]  NOBR  BREAKA/BREAKX/BREAKSP [value]\n"
     "Trace:    TRACE  TRACEFULL/FULLTRACE  (F7 browses the trace)\n"
     "Registers: PC A X SP value, H C N Z I value (0 or 1), CCR value (bits HINZC)\n"
     "          REG shows the register line; LISTON/LISTOFF after each step\n"
     "I/O:      PORTA PORTB DDRA DDRB TCSR TIMER ICSR PEBSR PECSR MOR EPCR\n"
     "          PDRA PDRB value; INPUTA/INPUTB value; INPUTS; IRQ/INT 0 or 1\n"
     "Memory:   MM addr [bytes]  FILL start end byte  MD/SHOW addr\n"
     "          DASM [start [end]]  ASM [addr]\n"
     "Values:   EVAL a [+ - * / b]  WHEREIS value  SYMBOL name value\n"
     "Files:    LOAD  LOADH  UPLOAD  LOADMAP  CLEARMAP  SCRIPT  CAPTURE file\n"
     "          CAPTUREOFF  PRINTON  PRINTOFF  WAIT cycles\n"
     "Other:    POD [1-3]  PROGRAM  TESTPORT  SOURCE  INFO  COLORS  BW  HELP\n"
     "          QUIT/EXIT"},
    {"FUNCTION KEYS",
     "F2  code browse        F3  memory browse      F4  personality EPROM editor\n"
     "F5  file view          F6  log window         F7  trace browse\n"
     "F9  repeat the last typed command line       F10 help\n"
     "Alt-X types EXIT. With the source window shown: Alt-P sets the PC to the\n"
     "current source line, Alt-G runs to it, Alt-B sets a breakpoint on it,\n"
     "Alt-M picks a module, Alt-F finds, Alt-L finds the next, Alt-Z zooms."},
    {"SCRIPT FILES",
     "SCRIPT asks for a file (extension .scr by default) whose lines are then\n"
     "read as if typed. Text after a ';' is a comment. Each line is echoed.\n"
     "WAIT n lets the running program execute n bus cycles and then returns to\n"
     "the script; the next WAIT resumes the same GO or GOTIL run. A script may\n"
     "not end with WAIT. A SCRIPT line inside a script replaces that script."},
    {"PROGRAMMING",
     "PROGRAM turns the simulator into a 68HC705K1 programmer: the part sits in\n"
     "the programming socket on the pod's printer port. It copies program memory\n"
     "$200-$3FF into the EPROM, reads it back, checks blank, verifies, and\n"
     "programs or reads the personality EPROM and the MOR."},
    {"LOG FILES",
     "F6 opens the log window, in which you type notes while debugging: each\n"
     "line ended with Enter is added to the log file, Esc hides the window.\n"
     "The first F6 asks for the file's name; an existing file can be appended\n"
     "to (A) or replaced (R), or another name given (N). On opening, a header\n"
     "line with the date and time is written. The file stays open until QUIT.\n"
     "CAPTURE file records every store to PORTA and PORTB with the cycle\n"
     "count; CAPTUREOFF closes it."},
    {"STARTUP",
     "zev05k [BW] [*] [1|2|3] [object file]\n"
     "BW monochrome, * no banner, 1-3 the pod's printer port, and an object file\n"
     "(.s19 added when there is no extension) loaded with its MAP file.\n"
     "colors.05k and eprom.per are read from the current folder, and\n"
     "startup.05k runs as a script when it exists. QUIT writes eprom.per.\n"
     "zev05k --batch reads command lines from standard input and writes the\n"
     "DEBUG lines to standard output; it exits 0 when nothing failed, 1 after\n"
     "an error message (a fault, an unknown command, a file not read or\n"
     "written), 2 for a usage error.\n"
     "--vcd FILE (before the other arguments or among them) records the port A\n"
     "and B pins, DDRA, DDRB and the IRQ pin over simulated time as a Value\n"
     "Change Dump for a waveform viewer such as GTKWave; one bus cycle is 500 ns."},
    {"PERSONALITY EPROM",
     "The 68HC705K1 has 64 bits of personality EPROM, read through PEBSR (bit\n"
     "select) and PECSR. F4 edits the simulated image; it is kept with the MOR\n"
     "in eprom.per between runs and can be programmed with PROGRAM."},
    {"MOR REGISTER",
     "The mask option register at $17: bit 7 SWPDI, 6 PIN3, 5 RC, 4 SWAIT,\n"
     "3 LVIE, 2 PIRQ (port A interrupts), 1 LEVEL (IRQ level sensitive), 0 COP\n"
     "(watchdog on). MOR value sets it; a running program cannot write it."},
    {"TRACE",
     "TRACE records the PC of every executed instruction in a 1024-entry ring;\n"
     "TRACEFULL also records A, X and SP. F7 browses the recorded entries,\n"
     "newest highlighted."},
    {"SOURCE DEBUG",
     "An object file loads together with its MAP file; the source window then\n"
     "follows the PC through the source files. SOURCE shows or hides it, INFO\n"
     "tells the file, line, address and code of its cursor line (headless: of\n"
     "the PC's line), LOADMAP and CLEARMAP load and forget a map, and symbol\n"
     "names can be typed wherever a number is asked for."},
    {"INTERRUPTS",
     "IRQ 0 / IRQ 1 sets the IRQ pin; a falling edge requests the external\n"
     "interrupt (vector $3FA). The timer interrupt uses $3F8, SWI $3FC, reset\n"
     "$3FE. An interrupt is taken between instructions while I is 0; the timer\n"
     "wins over the external request."},
    {"INPUTS and OUTPUTS",
     "INPUTA value and INPUTB value set the levels applied to the port pins\n"
     "(port B has two pins); INPUTS shows them. A port read returns the data\n"
     "register where DDR bits are 1 and the input level where they are 0.\n"
     "With the pod attached the real pins are used instead."},
    {"ERRORS",
     "Every value is a byte, XX (uninitialised) or UU (unimplemented). An\n"
     "instruction that would use XX or UU, or write where the chip has nothing\n"
     "writable, is not executed: the simulator stops with a numbered message,\n"
     "often with 'At location' and the address. The PC then still points to\n"
     "the failing instruction; fix the cause (MM, A, X ...) and run again."},
}};

// Needed because the title "INPUTS and OUTPUTS" holds lower-case letters, which an upper-case
// search word would otherwise miss.
std::string UpperWords(std::string_view text) {
  std::string result;
  // toupper is defined only for values that fit an unsigned char (and EOF); a plain char above 127
  // may be negative, hence the cast.
  for (char c : text) result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

void PrintTopicList(SimContext& context) {
  context.sink.WriteLine("Help topics:");
  // One-digit numbers get a third leading blank so that the titles line up: i = 8 gives "   9
  // TRACE" and i = 9 gives "  10 SOURCE DEBUG".
  for (std::size_t i = 0; i < kTopics.size(); ++i)
    context.sink.WriteLine((i < 9 ? "   " : "  ") + std::to_string(i + 1) + " " +
                           std::string(kTopics[i].title));
  context.sink.WriteLine("HELP topic (name or number) shows one.");
}

void PrintTopic(SimContext& context, const HelpTopic& topic) {
  context.sink.WriteLine(topic.title);
  // This view is a copy that shrinks from the front as lines are printed; the table entry itself
  // stays as it is.
  std::string_view text = topic.text;
  while (!text.empty()) {
    const auto end = text.find('\n');
    // On the last line `end` is npos, and substr then takes the whole rest.
    context.sink.WriteLine(text.substr(0, end));
    // Must come before the prefix is removed: npos + 1 wraps to 0, so nothing would be cut off and
    // the last line would be printed forever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const HelpTopic> HelpTopics() { return kTopics; }

// Tries a number first, then a complete title, then the beginning of a title. The titles are
// upper-cased for the comparison but `words` is not, so it has to arrive in upper case: "trace"
// finds nothing. The result points into kTopics and is not the caller's to free.
const HelpTopic* FindHelpTopic(std::string_view words) {
  // Without this test an empty string would pass as all digits below, and std::stoi would throw on
  // it.
  if (words.empty()) return nullptr;
  const bool number = words.find_first_not_of("0123456789") == std::string_view::npos;
  // Two digits at most keep std::stoi within the range of int. A longer run of digits falls
  // through to the titles, none of which begins with a digit, and so gives null.
  if (number && words.size() <= 2) {
    const int n = std::stoi(std::string(words));
    // "7" and "07" both give the seventh entry, kTopics[6]; 0 and 14 to 99 give null.
    return n >= 1 && n <= static_cast<int>(kTopics.size()) ? &kTopics[n - 1] : nullptr;
  }
  // Complete titles get a pass of their own, so that one would win over an earlier title that
  // merely begins with the same words.
  for (const HelpTopic& topic : kTopics)
    if (UpperWords(topic.title) == words) return &topic;
  // The first match in table order wins: "S" finds SCRIPT FILES although STARTUP and SOURCE DEBUG
  // fit too, while "INP" is enough for INPUTS and OUTPUTS.
  for (const HelpTopic& topic : kTopics)
    if (UpperWords(topic.title).starts_with(words)) return &topic;
  return nullptr;
}

// Token 0 is the command word itself, so a count below 2 means that no topic was named.
void HelpCommand(SimContext& context, const CommandArgs& args) {
  if (args.tokens.count < 2) {
    PrintTopicList(context);
    return;
  }
  std::string words;
  for (int i = 1; i < args.tokens.count; ++i) {
    // The blank goes in front of each word but the first, so MOR and REGISTER become "MOR
    // REGISTER" as in the title; a blank at the end would spoil the match.
    if (i > 1) words += ' ';
    words += args.tokens.text[i];
  }
  if (const HelpTopic* topic = FindHelpTopic(words))
    PrintTopic(context, *topic);
  else
    context.sink.WriteLine("No help topic " + words + ". HELP lists the topics.");
}

}  // namespace zev
