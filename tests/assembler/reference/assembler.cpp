/*
 * Builds the Assembly on the heap and runs it, turning a std::bad_alloc from either step into an
 * ordinary result, so the caller gets running out of memory as a message. Other exceptions pass
 * through.
 */
#include "tests/assembler/reference/assembler.h"

#include <new>

#include "tests/assembler/reference/assembly.h"

namespace tarn_reference {

AssemblyResult Assemble(const std::string& sourceName, const AssemblerOptions& options,
                        LineSource& lineSource, OutputOpener& outputOpener,
                        AssemblyProgress& progress, IncludeOpener& includeOpener) {
  // The run owns all its memory and gives it back when it ends.
  try {
    auto assembly = std::make_unique<Assembly>(sourceName, options, lineSource, outputOpener,
                                               progress, includeOpener);
    return assembly->Run();
  } catch (const std::bad_alloc&) {
    // The line stays 0, since the failure belongs to no source line.
    AssemblyResult result;
    result.status = kAssemblyError;
    result.message = "error 16 Out of memory.";
    return result;
  }
}

}  // namespace tarn_reference
