/*
 * Saves bytes to a path by the kind of file found there. SaveTarget first follows symbolic links,
 * then SaveFile looks at the result: a regular or not yet existing file goes through
 * ReplaceRegular, which fills a temporary file and renames it over the name, while other kinds are
 * refused or written in place. Failures travel as false plus errno, so each step stores errno
 * before clean-up calls can change it.
 */
#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/output_file.h"

namespace plat {
namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit for a path

// Keeps errno across the clean-up calls of a failure path.
bool Fail(int error) {
  errno = error;
  return false;
}

std::string TemporaryName(const std::filesystem::path& target, int attempt) {
  static std::minstd_rand random{static_cast<unsigned>(::getpid())};
  return "." + target.filename().string() + ".save" + std::to_string(::getpid()) + "-" +
         std::to_string(random() % 100000 + static_cast<unsigned>(attempt));
}

// A new file beside target that nobody else can have made (O_EXCL); the
// umask applies to its bits until they are set from the old file.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& made) {
  // The temporary file shares the target's folder because rename cannot cross file systems. A bare
  // name has no parent path, so "." stands in.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = folder / TemporaryName(target, attempt);
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name already in use is worth another try; other errors, such as a missing folder, go
    // straight back to the caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteInPlace(const std::filesystem::path& target, std::string_view bytes) {
  const int fd = OpenOutputDescriptor(target, OutputMode::kTruncate);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) return Fail(error);
  return closed;
}

bool WriteTemporary(int fd, std::string_view bytes, const struct stat* old) {
  if (old != nullptr) {
    if (::fchmod(fd, old->st_mode & 07777) != 0) return false;
    // Only root may give a file away; for others the owner is theirs anyway.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) errno = 0;
  }
  // The sync comes before the rename, so the name never points to contents that are not yet on the
  // disk.
  return WriteAll(fd, bytes) && ::fsync(fd) == 0;
}

bool ReplaceRegular(const std::filesystem::path& target, std::string_view bytes,
                    const struct stat* old, const SaveOptions& options) {
  std::filesystem::path temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return false;
  bool ok = WriteTemporary(fd, bytes, old);
  int error = errno;
  // A failed close counts as a failed save, but it does not replace an earlier error.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && old != nullptr && options.beforeReplace && !options.beforeReplace(target)) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  // Only the file made above is ever removed.
  if (!ok) ::unlink(temporary.c_str());
  return ok || Fail(error);
}

}  // namespace

std::optional<std::filesystem::path> SaveTarget(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  // A chain of 40 links still resolves, since the last round only sees that the end is no link; 41
  // links give nothing.
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(current, error);
    if (error || status.type() != std::filesystem::file_type::symlink) return current;
    const std::filesystem::path text = std::filesystem::read_symlink(current, error);
    if (error) return current;
    // A link /a/x with the text b/f leads to /a/b/f.
    current = text.is_absolute() ? text : current.parent_path() / text;
  }
  return std::nullopt;
}

bool SaveFile(const std::filesystem::path& path, std::string_view bytes, const SaveOptions& options) {
  if (path.empty()) return Fail(ENOENT);
  const auto target = SaveTarget(path);
  if (!target) return Fail(ELOOP);
  struct stat old{};
  if (::lstat(target->c_str(), &old) != 0) {
    if (errno != ENOENT) return false;
    // Without an old file there are no permission bits to copy, and beforeReplace is not called.
    return ReplaceRegular(*target, bytes, nullptr, options);
  }
  if (S_ISREG(old.st_mode)) return ReplaceRegular(*target, bytes, &old, options);
  if (S_ISDIR(old.st_mode)) return Fail(EISDIR);
  if (options.specialFiles == SpecialFiles::kRefuse) return Fail(ENOTSUP);
  return WriteInPlace(*target, bytes);
}

}  // namespace plat
