#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

int OpenOutputDescriptor(const std::filesystem::path& path, OutputMode mode) {
  int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  flags |= mode == OutputMode::kAppend ? O_APPEND : 0;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return -1;
  struct stat info{};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  // Only a regular file is emptied: O_TRUNC is not given to the open, where
  // it would reach a device's driver.
  if (S_ISREG(info.st_mode) && mode == OutputMode::kTruncate && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  // A FIFO or socket keeps O_NONBLOCK: a reader that stops reading must not
  // stop the program. Everything else writes as usual.
  if (!S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode)) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  }
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return false;
    if (done == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

bool OutputFile::Open(const std::filesystem::path& path, OutputMode mode) {
  Close();
  failed_ = false;
  fd_ = OpenOutputDescriptor(path, mode);
  return fd_ >= 0;
}

bool OutputFile::Write(std::string_view text) {
  if (fd_ < 0 || failed_) return false;
  pending_.append(text);
  return pending_.size() < kBufferSize || Flush();
}

bool OutputFile::Flush() {
  if (fd_ < 0 || failed_) return false;
  const bool ok = WriteAll(fd_, pending_);
  pending_.clear();
  failed_ = !ok;
  return ok;
}

bool OutputFile::Close() {
  if (fd_ < 0) return true;
  const bool flushed = failed_ ? false : Flush();
  const int error = errno;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  pending_.clear();
  if (!flushed) errno = error;
  return flushed && closed;
}

}  // namespace plat
