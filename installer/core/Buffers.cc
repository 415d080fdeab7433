#include "Buffers.h"

#include "Memory.h"

namespace jamorin {

bool CInBuffer::Reserve(UInt32 size) {
  if (size == 0)
    size = 1;
  if (startPtr && capacity == size)
    return true;
  Free();
  startPtr = static_cast<Byte *>(AllocateBigBuffer(size));
  if (!startPtr)
    return false;
  capacity = size;
  readPtr = endPtr = startPtr;
  return true;
}

void CInBuffer::Free() {
  FreeBigBuffer(startPtr);
  startPtr = readPtr = endPtr = nullptr;
  capacity = 0;
}

void CInBuffer::Reset() {
  consumedBefore = 0;
  readPtr = endPtr = startPtr;
  sourceEnded = false;
}

bool CInBuffer::Refill() {
  if (sourceEnded)
    return false;
  consumedBefore += static_cast<UInt64>(readPtr - startPtr);
  UInt32 got = 0;
  HRESULT hr = source->Read(startPtr, capacity, &got);
  if (hr != S_OK)
    throw CInBufferException{hr};
  readPtr = startPtr;
  endPtr = startPtr + got;
  sourceEnded = got == 0;
  return !sourceEnded;
}

bool COutBuffer::Reserve(UInt32 size) {
  if (size == 0)
    size = 1;
  if (block && capacity == size)
    return true;
  Free();
  block = static_cast<Byte *>(AllocateBigBuffer(size));
  if (!block)
    return false;
  capacity = size;
  return true;
}

void COutBuffer::Free() {
  FreeBigBuffer(block);
  block = nullptr;
  capacity = 0;
}

void COutBuffer::Reset() {
  handedPos = 0;
  flushAt = capacity;
  writePos = 0;
  handedCount = 0;
  wrapped = false;
}

HRESULT COutBuffer::FlushSome() {
  UInt32 size = (handedPos >= writePos ? capacity : writePos) - handedPos;
  HRESULT hr = S_OK;
  UInt32 done = size;
  if (sink) {
    done = 0;
    hr = sink->Write(block + handedPos, size, &done);
  }
  handedPos += done;
  if (handedPos == capacity)
    handedPos = 0;
  if (writePos == capacity) {
    wrapped = true;
    writePos = 0;
  }
  flushAt = handedPos > writePos ? handedPos : capacity;
  handedCount += done;
  return hr;
}

HRESULT COutBuffer::FlushAll() {
  while (handedPos != writePos) {
    UInt32 before = handedPos;
    UInt64 beforeCount = handedCount;
    HRESULT hr = FlushSome();
    if (hr != S_OK)
      return hr;
    // A sink that takes nothing would make this loop forever.
    if (handedCount == beforeCount && handedPos == before)
      return E_FAIL;
  }
  return S_OK;
}

void COutBuffer::FlushOrThrow() {
  HRESULT hr = FlushAll();
  if (hr != S_OK)
    throw COutBufferException{hr};
}

bool CLzWindow::CopyMatch(UInt32 d, UInt32 len) {
  UInt32 from = writePos - d - 1;
  if (d >= writePos) {
    if (!wrapped || d >= capacity)
      return false;
    from += capacity;
  }
  if (len < flushAt - writePos && len < capacity - from) {
    Byte *dst = block + writePos;
    const Byte *src = block + from;
    for (UInt32 i = 0; i < len; i++)
      dst[i] = src[i];
    writePos += len;
    return true;
  }
  for (; len != 0; len--) {
    block[writePos++] = block[from++];
    if (from == capacity)
      from = 0;
    if (writePos == flushAt)
      FlushOrThrow();
  }
  return true;
}

} // namespace jamorin
