#include "editor/file_backup.h"

#include <filesystem>
#include <system_error>

#include "editor/file_errors.h"
#include "editor/file_names.h"

namespace tarn {

namespace fs = std::filesystem;

int MakeBackup(const std::string& path, const std::string& content) {
  const std::string backup = BackupName(path);
  // Saving X.BAK itself: removing "the old backup" would remove the file.
  if (backup == path || backup == content) return 0;
  std::error_code ec;
  const fs::file_status old = fs::symlink_status(backup, ec);
  if (fs::exists(old)) {
    if (fs::is_directory(old) || !fs::remove(backup, ec) || ec) return msg::kCannotDeleteBackup;
  }
  // A hard link keeps the old file under both names without copying it; a
  // file system without links gets a copy.
  fs::create_hard_link(content, backup, ec);
  if (!ec) return 0;
  ec.clear();
  fs::copy_file(content, backup, fs::copy_options::overwrite_existing, ec);
  return ec ? msg::kCannotMakeBackup : 0;
}

}  // namespace tarn
