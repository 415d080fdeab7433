#include "Streams.h"

#include <cstring>

#include "Crc32.h"

namespace jamorin {

HRESULT ReadAvailable(IByteSource *source, void *data, size_t *size) {
  size_t want = *size;
  *size = 0;
  Byte *p = static_cast<Byte *>(data);
  while (want != 0) {
    UInt32 cur = want < 0x80000000u ? static_cast<UInt32>(want) : 0x80000000u;
    UInt32 got = 0;
    HRESULT hr = source->Read(p, cur, &got);
    *size += got;
    p += got;
    want -= got;
    if (hr != S_OK)
      return hr;
    if (got == 0)
      return S_OK;
  }
  return S_OK;
}

HRESULT ReadRequired(IByteSource *source, void *data, size_t size) {
  size_t got = size;
  HRESULT hr = ReadAvailable(source, data, &got);
  if (hr != S_OK)
    return hr;
  return got == size ? S_OK : S_FALSE;
}

HRESULT WriteAll(IByteSink *sink, const void *data, size_t size) {
  const Byte *p = static_cast<const Byte *>(data);
  while (size != 0) {
    UInt32 cur = size < 0x80000000u ? static_cast<UInt32>(size) : 0x80000000u;
    UInt32 done = 0;
    HRESULT hr = sink->Write(p, cur, &done);
    p += done;
    size -= done;
    if (hr != S_OK)
      return hr;
    if (done == 0)
      return E_FAIL;
  }
  return S_OK;
}

// ---- CFileSource

HRESULT CFileSource::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid || iid == IByteSource::kIid || iid == ISeekableSource::kIid) {
    *out = static_cast<ISeekableSource *>(this);
    AddRef();
    return S_OK;
  }
  if (AnswerInterface<IStreamSize>(this, iid, out))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CFileSource::Read(void *data, UInt32 size, UInt32 *count) {
  UInt32 got = 0;
  bool ok = size == 0 ? true : file.ReadChunk(data, size, got);
  if (count)
    *count = got;
  return HResultFromBool(ok);
}

HRESULT CFileSource::Seek(Int64 offset, UInt32 origin, UInt64 *resultPos) {
  if (origin > 2)
    return STG_E_INVALIDFUNCTION;
  UInt64 pos;
  bool ok = file.Seek(offset, origin, pos);
  if (ok && resultPos)
    *resultPos = pos;
  return HResultFromBool(ok);
}

HRESULT CFileSource::GetSize(UInt64 *size) {
  UInt64 len;
  bool ok = file.GetLength(len);
  if (ok && size)
    *size = len;
  return HResultFromBool(ok);
}

// ---- CFileSink

HRESULT CFileSink::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid || iid == IByteSink::kIid || iid == ISeekableSink::kIid) {
    *out = static_cast<ISeekableSink *>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT CFileSink::Write(const void *data, UInt32 size, UInt32 *count) {
  UInt32 done = 0;
  bool ok = size == 0 ? true : file.WriteChunk(data, size, done);
  bytesWritten += done;
  if (count)
    *count = done;
  return HResultFromBool(ok);
}

HRESULT CFileSink::Seek(Int64 offset, UInt32 origin, UInt64 *resultPos) {
  if (origin > 2)
    return STG_E_INVALIDFUNCTION;
  UInt64 pos;
  bool ok = file.Seek(offset, origin, pos);
  if (ok && resultPos)
    *resultPos = pos;
  return HResultFromBool(ok);
}

HRESULT CFileSink::SetSize(UInt64 size) {
  UInt64 cur;
  if (!file.Seek(0, FILE_CURRENT, cur))
    return E_FAIL;
  if (!file.SetLength(size))
    return E_FAIL;
  if (!file.SeekTo(cur))
    return E_FAIL;
  return S_OK;
}

// ---- CLimitedSource

HRESULT CLimitedSource::QueryInterface(const IID &iid, void **out) {
  if (AnswerInterface<IByteSource>(this, iid, out, true))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CLimitedSource::Read(void *data, UInt32 size, UInt32 *count) {
  if (count)
    *count = 0;
  UInt64 rem = limit - pos;
  if (size > rem)
    size = static_cast<UInt32>(rem);
  if (size == 0)
    return S_OK;
  UInt32 got = 0;
  HRESULT hr = source->Read(data, size, &got);
  pos += got;
  if (got == 0)
    sourceEnded = true;
  if (count)
    *count = got;
  return hr;
}

// ---- CSharedSource

HRESULT CSharedSource::ReadAt(UInt64 position, void *data, UInt32 size, UInt32 *count) {
  if (count)
    *count = 0;
  CCriticalSectionLock l(lock);
  HRESULT hr = source->Seek(static_cast<Int64>(position), STREAM_SEEK_SET, nullptr);
  if (hr != S_OK)
    return hr;
  return source->Read(data, size, count);
}

HRESULT CSharedSourceReader::QueryInterface(const IID &iid, void **out) {
  if (AnswerInterface<IByteSource>(this, iid, out, true))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CSharedSourceReader::Read(void *data, UInt32 size, UInt32 *count) {
  UInt32 got = 0;
  HRESULT hr = shared->ReadAt(pos, data, size, &got);
  pos += got;
  if (count)
    *count = got;
  return hr;
}

// ---- CMemorySink

HRESULT CMemorySink::QueryInterface(const IID &iid, void **out) {
  if (AnswerInterface<IByteSink>(this, iid, out, true))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CMemorySink::Write(const void *data, UInt32 size, UInt32 *count) {
  size_t n = capacity - pos;
  if (n > size)
    n = size;
  if (n)
    std::memcpy(buffer + pos, data, n);
  pos += n;
  if (count)
    *count = static_cast<UInt32>(n);
  return (n == 0 && size > 0) ? E_FAIL : S_OK;
}

// ---- CCrcSink

HRESULT CCrcSink::QueryInterface(const IID &iid, void **out) {
  if (AnswerInterface<IByteSink>(this, iid, out, true))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CCrcSink::Write(const void *data, UInt32 size, UInt32 *count) {
  HRESULT hr = S_OK;
  if (sink) {
    UInt32 taken = 0;
    hr = sink->Write(data, size, &taken);
    size = taken;
  }
  if (crcEnabled)
    crc = Crc32Update(crc, data, size);
  bytesWritten += size;
  if (count)
    *count = size;
  return hr;
}

// ---- CProgressAdaptor

HRESULT CProgressAdaptor::QueryInterface(const IID &iid, void **out) {
  if (AnswerInterface<IRatioProgress>(this, iid, out, true))
    return S_OK;
  return E_NOINTERFACE;
}

void CProgressAdaptor::Init(IProgress *receiverValue, bool reportInputValue) {
  receiverRatio.Release();
  receiver = receiverValue;
  if (receiver)
    receiver.QueryInterface(receiverRatio);
  reportInput = reportInputValue;
}

HRESULT CProgressAdaptor::ReportRatio(const UInt64 *inSize, const UInt64 *outSize) {
  UInt64 inTotal = baseIn, outTotal = baseOut;
  if (inSize)
    inTotal += *inSize;
  if (outSize)
    outTotal += *outSize;
  if (forwardRatio && receiverRatio) {
    HRESULT hr = receiverRatio->ReportRatio(&inTotal, &outTotal);
    if (hr != S_OK)
      return hr;
  }
  inTotal += totalOffset;
  outTotal += totalOffset;
  if (forwardTotal && receiver)
    return receiver->ReportCompleted(reportInput ? &inTotal : &outTotal);
  return S_OK;
}

} // namespace jamorin
