#pragma once
// The message numbers under which the editor reports a failed file
// operation: the numbers the file layer of the message table knows.

namespace tarn {

namespace file_msg {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kCannotReadDevice = 34;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kCannotDeleteBackup = 103;  // no text: shown as " Message 103"
inline constexpr int kCannotMakeBackup = 104;
inline constexpr int kDeviceNotReady = 128;
inline constexpr int kUnexpectedEnd = 153;
inline constexpr int kDiskFull = 240;
inline constexpr int kCannotCreate = 241;
}  // namespace file_msg

enum class FileStep { kRead, kWrite, kCreate };

// The message for a system error number met during one kind of step.
int FileErrorMessage(int systemError, FileStep step);

}  // namespace tarn
