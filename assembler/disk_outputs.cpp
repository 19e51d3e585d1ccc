/*
 * Turns a source name into an output path, opens that path as a buffered sink, and hands the sink
 * to an object, listing or map writer. CreateOutput is the common gate: it refuses a path that is
 * the source itself, then lets DiskSink create the file. Inside the sink a failure sticks in
 * failed_, so later writes are refused and Close removes the file. Patch rewrites bytes already
 * sent, without moving the append position.
 */
#include "assembler/disk_outputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "assembler/map_writer.h"
#include "assembler/object_writer.h"

namespace tarn {

namespace fs = std::filesystem;

// Just the last extension goes: A.B.ASM with "lst" gives A.B.lst.
std::string OutputFileName(const std::string& sourceName, std::string_view extension) {
  fs::path path(sourceName);
  path.replace_extension(fs::path(std::string(extension)));
  return path.string();
}

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    // A result of zero counts as failure, since retrying it could loop forever.
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool PatchAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    // pwrite leaves the file position alone, so later appends still go to the end.
    const ssize_t written = ::pwrite(fd, data, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

// An output must never replace the file it is made from (a source named
// PROG.LST or PROG.MAP).
bool IsSourceItself(const std::string& sourceName, const std::string& outputName) {
  std::error_code error;
  return fs::equivalent(sourceName, outputName, error) && !error;
}

std::unique_ptr<OutputSink> CreateOutput(const std::string& sourceName, std::string_view extension) {
  const std::string path = OutputFileName(sourceName, extension);
  // This must come before Create, whose O_TRUNC would empty the source.
  if (IsSourceItself(sourceName, path)) return nullptr;
  return DiskSink::Create(path);
}

std::string StrippedName(const std::string& sourceName) {
  return fs::path(sourceName).filename().string();
}

}  // namespace

std::unique_ptr<DiskSink> DiskSink::Create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::unique_ptr<DiskSink>(new DiskSink(path, fd));
}

DiskSink::DiskSink(std::string path, int fd) : path_(std::move(path)), fd_(fd) {
  buffer_.reserve(kBufferSize);
}

DiskSink::~DiskSink() {
  // The result is lost here; a caller that needs to know about a failure must call Close itself.
  if (fd_ >= 0) Close();
}

bool DiskSink::Drain() {
  if (!buffer_.empty() && !failed_ && !WriteAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
  return !failed_;
}

// True means accepted, not yet on disk: a buffered byte's failure shows up in a later call. With
// 5000 bytes held, 2 more would make 5002, above 5001, so the buffer is drained first.
bool DiskSink::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  if (buffer_.size() + bytes.size() > kBufferSize && !Drain()) return false;
  // The buffer is empty by now, so writing a large block directly keeps the byte order.
  if (bytes.size() >= kBufferSize) {
    if (!WriteAll(fd_, bytes.data(), bytes.size())) failed_ = true;
    return !failed_;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return true;
}

bool DiskSink::Patch(std::size_t offset, std::string_view bytes) {
  // Buffered bytes go out first, or they could later overwrite the patch.
  if (fd_ < 0 || !Drain()) return false;
  if (!PatchAll(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset))) failed_ = true;
  return !failed_;
}

bool DiskSink::Close() {
  if (fd_ < 0) return !failed_;
  Drain();
  if (::close(fd_) != 0) failed_ = true;
  // Marks the sink closed even after a failed close, so a second Close or the destructor does not
  // close the descriptor again.
  fd_ = -1;
  if (failed_) ::unlink(path_.c_str());
  return !failed_;
}

ListingClockTime LocalClockTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::unique_ptr<ObjectOutput> DiskOutputOpener::OpenObject(const std::string& sourceName,
                                                           bool intelHex) {
  auto sink = CreateOutput(sourceName, intelHex ? "hex" : "s19");
  if (!sink) return nullptr;
  return std::make_unique<ObjectWriter>(intelHex ? ObjectKind::IntelHex : ObjectKind::SRecord,
                                        std::move(sink));
}

std::unique_ptr<ListingOutput> DiskOutputOpener::OpenListing(const std::string& sourceName,
                                                             bool cycles) {
  auto sink = CreateOutput(sourceName, "lst");
  if (!sink) return nullptr;
  ListingSettings listing{BuildListingTitle(StrippedName(sourceName), settings_.clock()), cycles,
                          settings_.tabWidth, settings_.cycleTable};
  return std::make_unique<ListingWriter>(std::move(listing), std::move(sink));
}

std::unique_ptr<MapOutput> DiskOutputOpener::OpenMap(const std::string& sourceName) {
  auto sink = CreateOutput(sourceName, "map");
  if (!sink) return nullptr;
  auto map = std::make_unique<MapWriter>(std::move(sink));
  // The writer can fail while being built, so that is reported as null, like a failed creation.
  if (!map->Ok()) return nullptr;
  return map;
}

}  // namespace tarn
