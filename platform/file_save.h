// Saving a file without ever losing the old one or damaging what is not a
// regular file. A regular file is written to a temporary file in its own
// folder, synced to the disk and renamed over the old name, so a full disk
// or a crash leaves either the old text or the new one. A symbolic link is
// followed: the file it names is saved and the link stays. A device, FIFO or
// socket is written in place (or refused, as the caller chooses): nothing
// that is not a regular file is ever renamed over or removed. The old file's
// permission bits (and, where allowed, its owner) are kept.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace plat {

enum class SpecialFiles {
  kWriteInPlace,  // a device, FIFO or socket gets the bytes as they are
  kRefuse,        // the save fails with errno ENOTSUP
};

struct SaveOptions {
  SpecialFiles specialFiles = SpecialFiles::kWriteInPlace;
  // Called after the new bytes are safe on the disk and before they take the
  // old file's name, with the path of the file being replaced (the link's
  // target) when one exists: the editor makes its .BAK backup here as a
  // hard link. Returning false cancels the save (the hook sets errno); the
  // old file stays as it was.
  std::function<bool(const std::filesystem::path& replaced)> beforeReplace;
};

// Writes `bytes` as the new contents of `path`. False when it could not be
// done, with errno saying why (EISDIR for a folder, ELOOP for a link chain
// without end, ENXIO for a FIFO that nobody reads, EAGAIN for one that does
// not take the bytes at once); the old file is then intact.
bool SaveFile(const std::filesystem::path& path, std::string_view bytes,
              const SaveOptions& options = {});

// Where a save of `path` writes: the path after following symbolic links
// (relative link texts taken from the link's folder); the last name may not
// exist yet. Nothing when the chain is longer than the system allows.
std::optional<std::filesystem::path> SaveTarget(const std::filesystem::path& path);

}  // namespace plat
