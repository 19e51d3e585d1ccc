/*
 * Writes the assembler's outputs to disk and reads its INCLUDE files. DiskOutputOpener derives an
 * output's name from the source's, refuses a name that leads to the source itself, and hands a
 * DiskSink to the object, listing or map writer. The sink gathers small writes in a buffer, and a
 * failure sticks until Close, which removes the spoiled file. DiskIncludeOpener tries several
 * spellings of a name in order and reads the first that exists whole into memory.
 */
#include "workbench/batch_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "assembler/map_writer.h"
#include "assembler/object_writer.h"
#include "platform/text_files.h"

namespace tarn {

namespace fs = std::filesystem;

namespace {

// write may take less than it was given: if 4096 of 5001 bytes go out, the loop sends the other
// 905. An interrupted call is retried, while a return of 0 counts as failure so that the loop
// cannot spin.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// pwrite leaves the file position alone, so later appends still go to the end of the file.
bool PatchAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t written = ::pwrite(fd, data, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

// Compares the files themselves, not their names, so links are seen through. A comparison that
// fails counts as different, which lets an output that does not exist yet pass.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// The driver checks every output against the inputs first; this guard
// stays so that an output never replaces its own source whoever calls.
std::unique_ptr<OutputSink> CreateOutput(const std::string& sourceName, std::string_view extension) {
  const std::string path = OutputFileName(sourceName, extension);
  // Must come before Create, whose O_TRUNC would already have emptied the source.
  if (SameFile(sourceName, path)) return nullptr;
  return DiskSink::Create(path);
}

std::string StrippedName(const std::string& sourceName) {
  return fs::path(sourceName).filename().string();
}

}  // namespace

std::unique_ptr<DiskSink> DiskSink::Create(const std::string& path) {
  // Non-blocking open: a FIFO with no reader fails at once (ENXIO).
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  // Back to blocking writes: on a full pipe a non-blocking write fails with EAGAIN, which WriteAll
  // would take for a lost file.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::unique_ptr<DiskSink>(new DiskSink(path, fd));
}

// Resolving the path first makes unlink remove the link's target and not the link. A path that
// cannot be resolved is left without a report.
void RemoveWrittenFile(const std::string& path) {
  std::error_code error;
  const fs::path target = fs::canonical(path, error);
  if (error) return;
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(target.c_str());
}

DiskSink::DiskSink(std::string path, int fd) : path_(std::move(path)), fd_(fd) {
}

// A destructor cannot return the outcome, so a caller that wants to know of a failure must call
// Close itself.
DiskSink::~DiskSink() {
  if (fd_ >= 0) Close();
}

// After a failure the buffered bytes are dropped and nothing more is written from the buffer;
// failed_ is never reset.
bool DiskSink::Drain() {
  if (used_ > 0 && !failed_ && !WriteAll(fd_, buffer_.data(), used_)) failed_ = true;
  used_ = 0;
  return !failed_;
}

// True means accepted, not yet on disk. With 4990 bytes held, 20 more would make 5010, over 5001,
// so the buffer is drained first and the 20 go to its front. A block of 5001 or more skips the
// buffer, which is empty by then, so the order of bytes holds.
bool DiskSink::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  if (used_ + bytes.size() > kBufferSize && !Drain()) return false;
  if (bytes.size() >= kBufferSize) {
    if (!WriteAll(fd_, bytes.data(), bytes.size())) failed_ = true;
    return !failed_;
  }
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return true;
}

bool DiskSink::Patch(std::size_t offset, std::string_view bytes) {
  // Bytes to be patched may still be in the buffer; without this drain they would be written
  // later, over the patch.
  if (fd_ < 0 || !Drain()) return false;
  if (!PatchAll(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset))) failed_ = true;
  return !failed_;
}

// A second call only repeats the first outcome. The close itself counts too, as some file systems
// report a failed write only then.
bool DiskSink::Close() {
  if (fd_ < 0) return !failed_;
  Drain();
  if (::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  if (failed_) RemoveWrittenFile(path_);
  return !failed_;
}

ListingClockTime LocalClockTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 95 and 0 become 1995 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::unique_ptr<ObjectOutput> DiskOutputOpener::OpenObject(const std::string& sourceName,
                                                           bool intelHex) {
  // Cleared first so that a failed open leaves no earlier path behind, since RunBatchAssembly
  // removes the file named here when a run fails.
  objectPath_.clear();
  auto sink = CreateOutput(sourceName, ObjectExtension(intelHex));
  if (!sink) return nullptr;
  objectPath_ = OutputFileName(sourceName, ObjectExtension(intelHex));
  return std::make_unique<ObjectWriter>(intelHex ? ObjectKind::IntelHex : ObjectKind::SRecord,
                                        std::move(sink));
}

std::unique_ptr<ListingOutput> DiskOutputOpener::OpenListing(const std::string& sourceName,
                                                             bool cycles) {
  auto sink = CreateOutput(sourceName, kListingExtension);
  if (!sink) return nullptr;
  // The clock is read here, once per listing, after the file has been created.
  ListingSettings listing{BuildListingTitle(StrippedName(sourceName), settings_.clock()), cycles,
                          settings_.tabWidth, settings_.cycleTable};
  return std::make_unique<ListingWriter>(std::move(listing), std::move(sink));
}

std::unique_ptr<MapOutput> DiskOutputOpener::OpenMap(const std::string& sourceName) {
  auto sink = CreateOutput(sourceName, kMapExtension);
  if (!sink) return nullptr;
  auto map = std::make_unique<MapWriter>(std::move(sink));
  // A writer that is not Ok right after construction is dropped, so the caller gets null just as
  // when the file cannot be created.
  if (!map->Ok()) return nullptr;
  return map;
}

bool DiskOutputOpener::WouldReplace(const std::string& outputName, const std::string& inputName) const {
  return SameFile(outputName, inputName);
}

namespace {

// Changes ASCII letters only, whatever the locale; the bytes of UTF-8 characters outside ASCII
// stay as they are.
std::string CaseOf(std::string text, bool upper) {
  for (char& c : text) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

IncludeOpenResult OpenExisting(const std::string& name, const struct stat& info) {
  IncludeOpenResult result;
  result.openedName = name;
  if (!S_ISREG(info.st_mode)) {
    result.status = IncludeOpenStatus::kNotAFile;  // folders, devices, pipes
    return result;
  }
  // Read once, whole, so its lines are handed to the assembler in place.
  std::string text;
  if (!plat::ReadWholeFile(name, text)) {
    result.status = IncludeOpenStatus::kUnreadable;
    return result;
  }
  result.status = IncludeOpenStatus::kOpened;
  result.file = std::make_unique<TextIncludeFile>(std::move(text));
  return result;
}

}  // namespace

std::vector<std::string> IncludeNameCandidates(const std::string& written) {
  std::vector<std::string> list;
  auto add = [&list](const std::string& name) {
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
  };
  std::string slashed = written;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  add(written);
  add(slashed);
  for (bool upper : {true, false}) add(CaseOf(slashed, upper));
  // The folders as written, only the file name in another case.
  const std::size_t cut = slashed.rfind('/') + 1;  // 0 when there is no folder
  for (bool upper : {true, false}) add(slashed.substr(0, cut) + CaseOf(slashed.substr(cut), upper));
  return list;
}

IncludeOpenResult DiskIncludeOpener::Open(const std::string& name) {
  // The first name that exists is the file, whatever it is: a name that
  // exists as written is never traded for another case of it.
  for (const std::string& candidate : IncludeNameCandidates(name)) {
    struct stat info {};
    // stat follows links, and any failure of it, not just a missing file, moves on to the next
    // spelling. Once one is found the search ends, even if OpenExisting then cannot read it.
    if (::stat(candidate.c_str(), &info) == 0) return OpenExisting(candidate, info);
  }
  return {};
}

}  // namespace tarn
