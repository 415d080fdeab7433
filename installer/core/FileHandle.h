// Thin file layer: reads and writes move at most 4 MiB per system call and
// failures are turned into result codes in one fixed way.
#pragma once

#include <string>

#include "Types.h"

namespace jamorin {

inline constexpr UInt32 kFileChunkLimit = 0x400000;

enum SeekOrigin : UInt32 {
  FILE_BEGIN = 0,
  FILE_CURRENT = 1,
  FILE_END = 2
};

class CFileHandle {
public:
  CFileHandle() = default;
  CFileHandle(const CFileHandle &) = delete;
  CFileHandle &operator=(const CFileHandle &) = delete;
  ~CFileHandle();

  bool IsOpen() const { return fd_ >= 0; }
  bool Close();
  bool GetLength(UInt64 &length) const;
  bool Seek(Int64 distance, UInt32 origin, UInt64 &newPosition);
  bool SeekTo(UInt64 position);
  bool SetTimes(const FILETIME *creation, const FILETIME *access, const FILETIME *write);
  bool SetWriteTime(const FILETIME *write) { return SetTimes(nullptr, nullptr, write); }
  bool SetEndHere();
  bool SetLength(UInt64 length);

protected:
  // Opens path (UTF-8) with the given open(2) flags; closes the present
  // handle first.
  bool OpenWith(const std::string &path, int flags);
  int fd_ = -1;
};

// Dispositions of Open/Create.
enum FileDisposition : UInt32 {
  CREATE_NEW = 1,
  CREATE_ALWAYS = 2,
  OPEN_EXISTING = 3,
  OPEN_ALWAYS = 4,
  TRUNCATE_EXISTING = 5
};
inline constexpr UInt32 FILE_SHARE_READ = 1;
inline constexpr UInt32 FILE_SHARE_WRITE = 2;
inline constexpr UInt32 FILE_ATTRIBUTE_NORMAL = 0x80;

class CReadFile : public CFileHandle {
public:
  bool Open(const std::string &path, UInt32 shareMode, UInt32 disposition, UInt32 flags);
  bool Open(const std::string &path, bool shareWrite);
  bool Open(const std::string &path) { return Open(path, false); }
  bool ReadChunk(void *buffer, UInt32 size, UInt32 &processed);
};

class CWriteFile : public CFileHandle {
public:
  bool Create(const std::string &path, UInt32 shareMode, UInt32 disposition, UInt32 flags);
  bool Create(const std::string &path, bool createAlways);
  bool WriteChunk(const void *buffer, UInt32 size, UInt32 &processed);
};

// S_OK when ok; otherwise the last error as a result code (E_FAIL when 0).
HRESULT HResultFromBool(bool ok);

} // namespace jamorin
