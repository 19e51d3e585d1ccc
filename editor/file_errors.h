#pragma once
// The message numbers under which the editor reports a failed file
// operation: the numbers the file layer of the message table knows.

#include "editor/message_table.h"

namespace tarn {

namespace msg {
// An old backup that cannot be removed; the table has no text for it, so it
// shows as " Message 103".
inline constexpr int kCannotDeleteBackup = 103;
}  // namespace msg

enum class FileStep { kRead, kWrite, kCreate };

// The message for a system error number met during one kind of step.
int FileErrorMessage(int systemError, FileStep step);

}  // namespace tarn
