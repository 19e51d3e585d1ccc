#pragma once
// The previous version of a saved source, kept as name.BAK. It is made while
// the new text already lies synced beside the old file and before the new
// file takes the name, so that the name never goes missing.

#include <string>

namespace tarn {

// 0 when the backup is made, else the message number: 103 when an old
// backup cannot be removed, 104 when the new one cannot be made. `path` is
// the name being saved; `content` the file it names (a link's target).
int MakeBackup(const std::string& path, const std::string& content);

}  // namespace tarn
