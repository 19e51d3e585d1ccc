// Output files that never block the program: the open does not wait for a
// FIFO's reader (a FIFO nobody reads is refused with ENXIO), and a FIFO or
// socket that cannot take the bytes at once fails the write instead of
// stopping the program. Regular files and devices are written as usual.
// Writes are gathered and go out at 4 KB, at Flush and at Close.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

enum class OutputMode { kTruncate, kAppend };

// The descriptor of `path` opened for writing (created when missing), or
// -1 with errno. Used by OutputFile and by saves in place.
int OpenOutputDescriptor(const std::filesystem::path& path, OutputMode mode);

// Writes all of `bytes`; false (errno) when they could not all be written
// now. EINTR is retried.
bool WriteAll(int fd, std::string_view bytes);

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Close(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False with errno when it cannot be opened; an open file is closed first.
  bool Open(const std::filesystem::path& path, OutputMode mode);
  bool IsOpen() const { return fd_ >= 0; }
  // False (errno) once a write failed; later writes are dropped.
  bool Write(std::string_view text);
  bool Flush();
  // Flushes and closes; false when the last bytes could not be written.
  bool Close();
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kBufferSize = 4096;
  int fd_ = -1;
  std::string pending_;
  bool failed_ = false;
};

}  // namespace plat
