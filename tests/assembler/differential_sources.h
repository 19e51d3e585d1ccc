#pragma once
// Generated assembly sources for the differential test, and what one run
// produced: every output byte and the result.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarn::testing {

struct DiffSource {
  std::string name = "/work/DIFF.ASM";
  std::string main;
  std::map<std::string, std::string> includes;
  bool listing = true, object = true, map = true, intelHex = false;
  bool cycles = false, macrosShown = false, includesShown = false;
};

struct DiffOutputs {
  std::string opened;  // "O", "L", "M" in the order the outputs were opened
  std::string object, listing, map;
  int status = 0;
  bool inMainSource = true;
  std::string fileName;
  long line = 0;
  std::string message;
  std::vector<std::string> warnings;
  bool operator==(const DiffOutputs&) const = default;
};

// A random source from seed: instructions of every form, labels, EQU and
// braced expressions, macros, INCLUDE files, conditionals, tabs after
// labels of every width, long lines and lines of exactly 148..257
// characters, CR LF and lone CR line ends, a last line without a line end,
// Ctrl-Z and NUL, INCLUDE files of the same shapes, page breaks and listing
// controls, the options, and now and then an error at any stage.
DiffSource GenerateDiffSource(uint32_t seed);

}  // namespace tarn::testing
