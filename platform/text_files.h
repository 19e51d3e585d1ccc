// Reading text and data files of any origin safely: a line reader that keeps
// only the first characters of each line (a file without line ends, or
// /dev/zero, cannot fill memory), and a whole-file read that refuses what is
// not a regular file (a device may never end, a FIFO would block the open).
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>

namespace plat {

// No byte ends the text before the end of the input.
inline constexpr int kNoTextEnd = -1;

// One line of `in`: the bytes up to the next '\n' (not kept), of which the
// first `maxKept` are stored in `line` and the rest are read and dropped. A
// `textEnd` byte (the Ctrl-Z of a DOS text file) ends the text as the end of
// the input does; it is left unread. False when the text had ended before
// the line (nothing was read); the stream is marked at its end then.
bool ReadBoundedLine(std::istream& in, std::string& line, std::size_t maxKept,
                     int textEnd = kNoTextEnd);

// True when the next byte is the end of the text (end of input or textEnd).
bool AtTextEnd(std::istream& in, int textEnd = kNoTextEnd);

// The whole of a regular file into `bytes`. False when it cannot be read,
// with errno set: EISDIR for a folder, EINVAL for a device, FIFO or socket
// (nothing of those is opened), else the reason of the open or read. At most
// `maxBytes` bytes are read; a longer file is cut there (callers that check
// a size pass one more than the size they accept).
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                   std::size_t maxBytes = std::string::npos);

}  // namespace plat
