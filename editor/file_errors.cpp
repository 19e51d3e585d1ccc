/*
 * Turns a system error number into a message in two stages: known errors by their cause, all
 * others by the step that failed.
 */
#include "editor/file_errors.h"

#include <cerrno>

namespace tarn {

int FileErrorMessage(int systemError, FileStep step) {
  switch (systemError) {
    // When writing or creating, a missing name points to the folder part of the path, not to the
    // file itself.
    case ENOENT: return step == FileStep::kRead ? msg::kFileNotFound : msg::kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return msg::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST: return msg::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return msg::kWriteErrorOccurred;
    case EMFILE:
    case ENFILE: return msg::kCreationError;
    case ENXIO:
    case ENODEV:
    case EAGAIN:
    case EBUSY: return msg::kCriticalError;
    default: break;
  }
  switch (step) {
    case FileStep::kRead: return msg::kDiskReadError;
    case FileStep::kWrite: return msg::kDiskWriteError;
    case FileStep::kCreate: return msg::kCreationError;
  }
  // Reached only for a step value outside the enum.
  return msg::kDiskWriteError;
}

}  // namespace tarn
