/*
 * Puts a Windows-style file interface on top of POSIX descriptors. Opening turns a disposition
 * into open(2) flags and passes them to OpenWith, which closes the present descriptor before
 * storing a new one in fd_. A failing call returns false and leaves its reason as the last system
 * error, which HResultFromBool turns into a result code, so ask for that before another call
 * replaces it.
 */
#include "FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "SystemError.h"

namespace jamorin {

CFileHandle::~CFileHandle() {
  Close();
}

bool CFileHandle::Close() {
  if (fd_ < 0)
    return true;
  // EINTR counts as closed and is not retried: Linux has already released the descriptor, and its
  // number may by then belong to another open file.
  if (::close(fd_) != 0 && errno != EINTR) {
    SetLastSystemErrorFromErrno();
    return false;
  }
  fd_ = -1;
  return true;
}

bool CFileHandle::GetLength(UInt64 &length) const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    SetLastSystemErrorFromErrno();
    return false;
  }
  length = static_cast<UInt64>(st.st_size);
  return true;
}

bool CFileHandle::Seek(Int64 distance, UInt32 origin, UInt64 &newPosition) {
  int whence;
  switch (origin) {
  case FILE_BEGIN:
    whence = SEEK_SET;
    break;
  case FILE_CURRENT:
    whence = SEEK_CUR;
    break;
  case FILE_END:
    whence = SEEK_END;
    break;
  default:
    SetLastSystemError(kErrorInvalidParameter);
    return false;
  }
  off_t r = ::lseek(fd_, static_cast<off_t>(distance), whence);
  if (r < 0) {
    SetLastSystemError(errno == EINVAL ? kErrorNegativeSeek : SystemErrorFromErrno(errno));
    return false;
  }
  newPosition = static_cast<UInt64>(r);
  return true;
}

bool CFileHandle::SeekTo(UInt64 position) {
  UInt64 pos;
  return Seek(static_cast<Int64>(position), FILE_BEGIN, pos);
}

namespace {
// 100 ns units since 1601 to a timespec.
timespec ToTimespec(const FILETIME *t) {
  timespec ts;
  if (!t) {
    ts.tv_sec = 0;
    // UTIME_OMIT makes futimens leave this time stamp as it is; SetWriteTime relies on that to
    // keep the access time.
    ts.tv_nsec = UTIME_OMIT;
    return ts;
  }
  UInt64 v = (static_cast<UInt64>(t->dwHighDateTime) << 32) | t->dwLowDateTime;
  const UInt64 kUnixEpoch = 116444736000000000ull;
  Int64 rel = static_cast<Int64>(v - kUnixEpoch);
  Int64 sec = rel / 10000000;
  Int64 rem = rel % 10000000;
  // Division truncates toward zero, but tv_nsec must not be negative, so times before 1970 borrow
  // a second: rel = -1 gives sec 0 and rem -1, corrected to sec -1 and rem 9999999, or 999999900
  // ns.
  if (rem < 0) {
    rem += 10000000;
    sec -= 1;
  }
  ts.tv_sec = static_cast<time_t>(sec);
  ts.tv_nsec = static_cast<long>(rem * 100);
  return ts;
}
} // namespace

bool CFileHandle::SetTimes(const FILETIME * /*creation*/, const FILETIME *access, const FILETIME *write) {
  // The creation time has no place to go on this system.
  timespec ts[2] = {ToTimespec(access), ToTimespec(write)};
  if (::futimens(fd_, ts) != 0) {
    SetLastSystemErrorFromErrno();
    return false;
  }
  return true;
}

bool CFileHandle::SetEndHere() {
  off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(fd_, pos) != 0) {
    SetLastSystemErrorFromErrno();
    return false;
  }
  return true;
}

// Leaves the file position at the new end. A length above the signed 64-bit maximum turns negative
// in the cast and fails in Seek.
bool CFileHandle::SetLength(UInt64 length) {
  UInt64 newPos;
  if (!Seek(static_cast<Int64>(length), FILE_BEGIN, newPos))
    return false;
  if (newPos != length) {
    SetLastSystemError(kErrorInvalidParameter);
    return false;
  }
  return SetEndHere();
}

bool CFileHandle::OpenWith(const std::string &path, int flags) {
  if (!Close())
    return false;
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    SetLastSystemErrorFromErrno();
    return false;
  }
  // Stored only on success; after a failed open the handle stays closed, because the old
  // descriptor is already gone.
  fd_ = fd;
  return true;
}

namespace {
// The access mode is left to the caller. An unknown value clears ok, which must be tested, since
// the 0 returned with it is also the valid result for OPEN_EXISTING.
int DispositionFlags(UInt32 disposition, bool &ok) {
  ok = true;
  switch (disposition) {
  case CREATE_NEW:
    return O_CREAT | O_EXCL;
  case CREATE_ALWAYS:
    return O_CREAT | O_TRUNC;
  case OPEN_EXISTING:
    return 0;
  case OPEN_ALWAYS:
    return O_CREAT;
  case TRUNCATE_EXISTING:
    return O_TRUNC;
  default:
    ok = false;
    return 0;
  }
}
} // namespace

bool CReadFile::Open(const std::string &path, UInt32 /*shareMode*/, UInt32 disposition, UInt32 /*flags*/) {
  bool ok;
  int extra = DispositionFlags(disposition, ok);
  if (!ok) {
    if (!Close())
      return false;
    SetLastSystemError(kErrorInvalidParameter);
    return false;
  }
  // Creating or truncating needs write access; a read handle only opens.
  extra &= ~(O_TRUNC);
  return OpenWith(path, O_RDONLY | extra);
}

bool CReadFile::Open(const std::string &path, bool shareWrite) {
  return Open(path, FILE_SHARE_READ | (shareWrite ? FILE_SHARE_WRITE : 0), OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

// May deliver less than asked. True with processed 0 means end of file, provided size was not 0.
bool CReadFile::ReadChunk(void *buffer, UInt32 size, UInt32 &processed) {
  processed = 0;
  if (size > kFileChunkLimit)
    size = kFileChunkLimit;
  ssize_t r;
  do {
    r = ::read(fd_, buffer, size);
  } while (r < 0 && errno == EINTR);
  if (r < 0) {
    SetLastSystemErrorFromErrno();
    return false;
  }
  processed = static_cast<UInt32>(r);
  return true;
}

bool CWriteFile::Create(const std::string &path, UInt32 /*shareMode*/, UInt32 disposition, UInt32 /*flags*/) {
  bool ok;
  int extra = DispositionFlags(disposition, ok);
  if (!ok) {
    if (!Close())
      return false;
    SetLastSystemError(kErrorInvalidParameter);
    return false;
  }
  return OpenWith(path, O_WRONLY | extra);
}

bool CWriteFile::Create(const std::string &path, bool createAlways) {
  return Create(path, FILE_SHARE_READ, createAlways ? CREATE_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
}

// May write less than asked, so callers advance by processed and call again; 5 MiB takes at least
// two calls.
bool CWriteFile::WriteChunk(const void *buffer, UInt32 size, UInt32 &processed) {
  processed = 0;
  if (size > kFileChunkLimit)
    size = kFileChunkLimit;
  ssize_t r;
  do {
    r = ::write(fd_, buffer, size);
  } while (r < 0 && errno == EINTR);
  if (r < 0) {
    SetLastSystemErrorFromErrno();
    return false;
  }
  processed = static_cast<UInt32>(r);
  return true;
}

HRESULT HResultFromBool(bool ok) {
  if (ok)
    return S_OK;
  UInt32 e = GetLastSystemError();
  if (e == 0)
    return E_FAIL;
  // With the top bit set the value already is a failure code and passes unchanged.
  if (static_cast<Int32>(e) < 0)
    return static_cast<HRESULT>(e);
  return HResultFromSystemError(e);
}

} // namespace jamorin
