#pragma once
// File names as the editor's prompts take them. Linux names are case-sensitive
// and long, so a name keeps its case and its whole length; a relative name
// becomes a full path from the current folder ("~" is the shell's business).

#include <string>
#include <string_view>

namespace tarn {

inline constexpr std::string_view kUnnamedFile = "NONAME.ASM";
inline constexpr std::string_view kBackupExtension = "BAK";

// Blanks around the answer are dropped; a name without an extension gets "."
// and the default extension (when asked), except a name that denotes a
// folder, which stays as it is so that using it is refused.
std::string NormaliseFileName(std::string_view text, bool addDefaultExtension,
                              std::string_view defaultExtension);
std::string NormaliseFileName(std::string_view text, bool addDefaultExtension,
                              std::string_view defaultExtension, const std::string& currentFolder);

// Whether the name has an extension: a '.' in its last part, not leading.
bool HasExtension(std::string_view path);
// A window that shows NONAME.ASM (in any case) has not been named by the user.
bool IsUnnamed(std::string_view path);
// name.BAK: the extension replaced, or ".BAK" appended; the name keeps its case.
std::string BackupName(std::string_view path);

}  // namespace tarn
