#include "editor/file_errors.h"

#include <cerrno>

namespace tarn {

int FileErrorMessage(int systemError, FileStep step) {
  switch (systemError) {
    case ENOENT: return step == FileStep::kRead ? file_msg::kFileNotFound : file_msg::kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return file_msg::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST: return file_msg::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return file_msg::kDiskFull;
    case EMFILE:
    case ENFILE: return file_msg::kCannotCreate;
    case ENXIO:
    case ENODEV:
    case EAGAIN:
    case EBUSY: return file_msg::kDeviceNotReady;
    default: break;
  }
  switch (step) {
    case FileStep::kRead: return file_msg::kDiskReadError;
    case FileStep::kWrite: return file_msg::kDiskWriteError;
    case FileStep::kCreate: return file_msg::kCannotCreate;
  }
  return file_msg::kDiskWriteError;
}

}  // namespace tarn
