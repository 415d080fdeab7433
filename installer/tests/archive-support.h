// Test helpers of the archive reader: an archive held in memory, an
// extraction callback that discards what it gets, and the re-sealing of
// the header CRCs after a change.
#pragma once

#include <cstring>

#include "ArchiveReader.h"
#include "Crc32.h"
#include "test-support.h"

namespace jamorin::test {

class MemArchive final : public ISeekableSource, private RefCountedObject {
public:
  explicit MemArchive(Bytes d) : data(std::move(d)) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<ISeekableSource>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Read(void *buf, UInt32 size, UInt32 *count) override {
    size_t n = pos < data.size() ? data.size() - pos : 0;
    if (n > size)
      n = size;
    if (n)
      std::memcpy(buf, data.data() + pos, n);
    pos += n;
    if (count)
      *count = static_cast<UInt32>(n);
    return S_OK;
  }
  HRESULT Seek(Int64 offset, UInt32 origin, UInt64 *result) override {
    UInt64 base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? pos : data.size();
    pos = base + static_cast<UInt64>(offset);
    if (result)
      *result = pos;
    return S_OK;
  }
  Bytes data;
  UInt64 pos = 0;
};

// Discards everything and counts the results.
class NullCallback final : public IExtractionCallback, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IExtractionCallback>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT SetTotal(UInt64) override { return S_OK; }
  HRESULT ReportCompleted(const UInt64 *) override { return S_OK; }
  HRESULT OpenItemSink(UInt32, IByteSink **sink, Int32) override {
    *sink = new VecSink();
    (*sink)->AddRef();
    return S_OK;
  }
  HRESULT BeginItem(Int32) override { return S_OK; }
  HRESULT EndItem(Int32) override {
    ends++;
    return S_OK;
  }
  int ends = 0;
};

inline UInt32 Le32(const Byte *p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UInt32>(p[3]) << 24);
}
inline void Put32(Byte *p, UInt32 v) {
  for (int i = 0; i < 4; i++)
    p[i] = static_cast<Byte>(v >> (8 * i));
}

// Re-seals the next header and the start header after a change.
inline void FixCrcs(Bytes &a) {
  if (a.size() < 32)
    return;
  UInt64 off = Le32(&a[12]) | (static_cast<UInt64>(Le32(&a[16])) << 32);
  UInt64 size = Le32(&a[20]) | (static_cast<UInt64>(Le32(&a[24])) << 32);
  if (32 + off <= a.size() && size <= a.size() - 32 - off)
    Put32(&a[28], Crc32Of(&a[32 + off], size));
  Put32(&a[8], Crc32Of(&a[12], 20));
}

} // namespace jamorin::test
