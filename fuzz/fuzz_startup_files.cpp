// The colors.05k and eprom.per readers on the same bytes: a file of the
// wrong size changes nothing but the message, one of the right size is
// taken whole.
#include <optional>
#include <string>

#include "commands/colour_settings.h"
#include "commands/startup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/sim_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 256) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::SimSession session("");
  zev::SimContext& context = session.context;

  bool error = false;
  const zev::ColourSet colours = zev::ColourFileColours(bytes, error);
  fuzz::Check(error == (size != colours.size()), "a colour file of the wrong size was taken, or a right one refused");
  if (error) fuzz::Check(colours == zev::DefaultColours(), "a refused colour file left other colours than the defaults");

  zev::ApplyPersonalityFile(context, bytes);
  if (size == 65) {
    fuzz::Check(context.machine.memory.cells[zev::kMor] == data[0], "MOR is not the file's first byte");
  } else {
    fuzz::Check(context.machine.memory.cells[zev::kMor] == 0, "a personality file of the wrong size set MOR");
    for (uint8_t bit : context.machine.PersonalityImage)
      fuzz::Check(bit == 0, "a personality file of the wrong size left bits");
  }
  return 0;
}
