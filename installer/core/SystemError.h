// The thread's last system error, kept in the numbering the installer's
// result codes use (ERROR_FILE_NOT_FOUND 2, ERROR_ACCESS_DENIED 5, ...).
#pragma once

#include "Types.h"

namespace jamorin {

UInt32 GetLastSystemError();
void SetLastSystemError(UInt32 error);
// Maps a C library errno value to the installer's error numbering.
UInt32 SystemErrorFromErrno(int err);
// Sets the last error from the current errno.
void SetLastSystemErrorFromErrno();

inline constexpr UInt32 kErrorFileNotFound = 2;
inline constexpr UInt32 kErrorPathNotFound = 3;
inline constexpr UInt32 kErrorTooManyOpenFiles = 4;
inline constexpr UInt32 kErrorAccessDenied = 5;
inline constexpr UInt32 kErrorInvalidHandle = 6;
inline constexpr UInt32 kErrorNotEnoughMemory = 8;
inline constexpr UInt32 kErrorOutOfMemory = 14;
inline constexpr UInt32 kErrorWriteFault = 29;
inline constexpr UInt32 kErrorReadFault = 30;
inline constexpr UInt32 kErrorGenFailure = 31;
inline constexpr UInt32 kErrorSharingViolation = 32;
inline constexpr UInt32 kErrorFileExists = 80;
inline constexpr UInt32 kErrorInvalidParameter = 87;
inline constexpr UInt32 kErrorDiskFull = 112;
inline constexpr UInt32 kErrorNegativeSeek = 131;
inline constexpr UInt32 kErrorAlreadyExists = 183;
inline constexpr UInt32 kErrorFileTooLarge = 223;

} // namespace jamorin
