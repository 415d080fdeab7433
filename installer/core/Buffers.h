// Buffered byte input and output for the byte-oriented decoders.
#pragma once

#include "Streams.h"

namespace jamorin {

struct CInBufferException {
  HRESULT result;
};
struct COutBufferException {
  HRESULT result;
};

class CInBuffer {
public:
  CInBuffer() = default;
  CInBuffer(const CInBuffer &) = delete;
  CInBuffer &operator=(const CInBuffer &) = delete;
  ~CInBuffer() { Free(); }

  bool Reserve(UInt32 size);
  void Free();
  void Attach(IByteSource *s) { source = s; }
  void Detach() { source.Release(); }
  void Reset();
  bool Refill();
  bool NextByte(Byte &b) {
    if (readPtr == endPtr && !Refill())
      return false;
    b = *readPtr++;
    return true;
  }
  Byte NextByteOrFF() {
    if (readPtr != endPtr)
      return *readPtr++;
    if (Refill())
      return *readPtr++;
    consumedBefore++;
    return 0xFF;
  }
  UInt64 Consumed() const { return consumedBefore + static_cast<UInt64>(readPtr - startPtr); }
  bool SourceEnded() const { return sourceEnded; }

  Byte *readPtr = nullptr;
  Byte *endPtr = nullptr;
  Byte *startPtr = nullptr;
  ComPtr<IByteSource> source;
  UInt64 consumedBefore = 0;
  UInt32 capacity = 0;
  bool sourceEnded = false;
};

class COutBuffer {
public:
  COutBuffer() = default;
  COutBuffer(const COutBuffer &) = delete;
  COutBuffer &operator=(const COutBuffer &) = delete;
  ~COutBuffer() { Free(); }

  bool Reserve(UInt32 size);
  void Free();
  void Attach(IByteSink *s) { sink = s; }
  void Detach() { sink.Release(); }
  void Reset();
  void Put(Byte b) {
    block[writePos++] = b;
    if (writePos == flushAt)
      FlushOrThrow();
  }
  HRESULT FlushSome();
  HRESULT FlushAll();
  void FlushOrThrow();
  UInt64 Produced() const {
    UInt64 r = handedCount + writePos - handedPos;
    if (handedPos > writePos)
      r += capacity;
    return r;
  }

  Byte *block = nullptr;
  UInt32 writePos = 0;
  UInt32 flushAt = 0;
  UInt32 handedPos = 0;
  UInt32 capacity = 0;
  ComPtr<IByteSink> sink;
  UInt64 handedCount = 0;
  bool wrapped = false;
};

// A COutBuffer that also serves as the sliding dictionary of an LZ77
// decoder.  A distance d means the byte d + 1 positions back.
class CLzWindow : public COutBuffer {
public:
  void Restart(bool keepContents) {
    if (!keepContents)
      Reset();
  }
  void PutLiteral(Byte b) { Put(b); }
  Byte PeekBack(UInt32 d) const {
    UInt32 pos = writePos - d - 1;
    if (d >= writePos)
      pos += capacity;
    return block[pos];
  }
  bool CopyMatch(UInt32 d, UInt32 len);
};

} // namespace jamorin
