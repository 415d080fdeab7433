#include "SystemError.h"

#include <cerrno>

namespace jamorin {

namespace {
thread_local UInt32 tLastError = 0;
}

UInt32 GetLastSystemError() {
  return tLastError;
}
void SetLastSystemError(UInt32 error) {
  tLastError = error;
}

UInt32 SystemErrorFromErrno(int err) {
  switch (err) {
  case 0:
    return 0;
  case ENOENT:
    return kErrorFileNotFound;
  case ENOTDIR:
    return kErrorPathNotFound;
  case EMFILE:
  case ENFILE:
    return kErrorTooManyOpenFiles;
  case EACCES:
  case EPERM:
  case EISDIR:
  case EROFS:
    return kErrorAccessDenied;
  case EBADF:
    return kErrorInvalidHandle;
  case ENOMEM:
    return kErrorNotEnoughMemory;
  case EEXIST:
    return kErrorFileExists;
  case EINVAL:
    return kErrorInvalidParameter;
  case ENOSPC:
  case EDQUOT:
    return kErrorDiskFull;
  case EFBIG:
    return kErrorFileTooLarge;
  case EBUSY:
  case ETXTBSY:
    return kErrorSharingViolation;
  case EIO:
    return kErrorGenFailure;
  default:
    return kErrorGenFailure;
  }
}

void SetLastSystemErrorFromErrno() {
  tLastError = SystemErrorFromErrno(errno);
}

} // namespace jamorin
