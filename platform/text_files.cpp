#include "platform/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace plat {
namespace {

using Traits = std::char_traits<char>;

bool IsEnd(int c, int textEnd) { return c == Traits::eof() || (textEnd >= 0 && c == textEnd); }

// Opens a regular file or nothing: the O_NONBLOCK open never waits for a
// FIFO's writer, and fstat on the open file rules out a swap after lstat.
int OpenRegularForReading(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

bool AtTextEnd(std::istream& in, int textEnd) {
  std::streambuf* buffer = in.rdbuf();
  return buffer == nullptr || IsEnd(buffer->sgetc(), textEnd);
}

bool ReadBoundedLine(std::istream& in, std::string& line, std::size_t maxKept, int textEnd) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  // An input that has reported its end is not read again (a terminal would
  // wait for a second end of input).
  if (buffer == nullptr || !in.good()) return false;
  bool any = false;
  for (int c = buffer->sgetc(); !IsEnd(c, textEnd); c = buffer->sgetc()) {
    buffer->sbumpc();
    any = true;
    if (c == '\n') return true;
    if (line.size() < maxKept) line.push_back(static_cast<char>(c));
  }
  if (buffer->sgetc() == Traits::eof()) in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
  return any;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  struct stat info{};
  // Decided before opening: opening some devices already acts (a tape rewinds).
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  const int fd = OpenRegularForReading(path);
  if (fd < 0) return false;
  char chunk[65536];
  while (bytes.size() < maxBytes) {
    const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return false;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

}  // namespace plat
