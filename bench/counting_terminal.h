// A curses screen writing to a temporary file, 80 x 25 by the environment;
// the file's size is what a terminal (an xterm-256color) would have received.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

// Last in every benchmark that includes it: curses defines many short macros.
#include <curses.h>

namespace bench {

struct CountingTerminal {
  CountingTerminal() {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    out = std::tmpfile();
    in = std::fopen("/dev/null", "r");
    char type[] = "xterm-256color";
    screen = newterm(type, out, in);
    set_term(screen);
  }
  ~CountingTerminal() {
    endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
  }
  CountingTerminal(const CountingTerminal&) = delete;
  CountingTerminal& operator=(const CountingTerminal&) = delete;

  long Bytes() {
    std::fflush(out);
    struct stat info {};
    return fstat(fileno(out), &info) == 0 ? static_cast<long>(info.st_size) : 0;
  }
  FILE* out = nullptr;
  FILE* in = nullptr;
  SCREEN* screen = nullptr;
};

}  // namespace bench
