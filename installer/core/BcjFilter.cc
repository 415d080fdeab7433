#include "BcjFilter.h"

#include <cstring>

#include "Memory.h"

namespace jamorin {

namespace {
const Byte kAllowed[8] = {1, 1, 1, 0, 1, 0, 0, 0};
const Byte kBitNumber[8] = {0, 1, 2, 2, 3, 3, 3, 3};
inline bool Test86MSByte(Byte b) {
  return b == 0 || b == 0xFF;
}
} // namespace

UInt32 ConvertX86Branches(Byte *data, UInt32 size, UInt32 start, UInt32 &state) {
  if (size < 5)
    return 0;
  UInt32 mask = state & 7;
  Int64 lastPos = -1;
  UInt32 pos = 0;
  const UInt32 limit = size - 4;
  for (;;) {
    while (pos < limit && (data[pos] & 0xFE) != 0xE8)
      pos++;
    if (pos >= limit)
      break;
    Int64 d = static_cast<Int64>(pos) - lastPos;
    if (d > 3) {
      mask = 0;
    } else {
      mask = (mask << (d - 1)) & 7;
      if (mask != 0) {
        Byte b = data[pos + 4 - kBitNumber[mask]];
        if (!kAllowed[mask] || Test86MSByte(b)) {
          lastPos = pos;
          mask = ((mask << 1) & 7) | 1;
          pos++;
          continue;
        }
      }
    }
    lastPos = pos;
    if (Test86MSByte(data[pos + 4])) {
      UInt32 src = static_cast<UInt32>(data[pos + 1]) | (static_cast<UInt32>(data[pos + 2]) << 8) |
                   (static_cast<UInt32>(data[pos + 3]) << 16) | (static_cast<UInt32>(data[pos + 4]) << 24);
      UInt32 dest;
      for (;;) {
        dest = src - (start + 5 + pos);
        if (mask == 0)
          break;
        UInt32 i = kBitNumber[mask] * 8u;
        Byte b = static_cast<Byte>(dest >> (24 - i));
        if (!Test86MSByte(b))
          break;
        src = dest ^ ((1u << (32 - i)) - 1);
      }
      data[pos + 4] = (dest & (1u << 24)) ? 0xFF : 0x00;
      data[pos + 3] = static_cast<Byte>(dest >> 16);
      data[pos + 2] = static_cast<Byte>(dest >> 8);
      data[pos + 1] = static_cast<Byte>(dest);
      pos += 5;
    } else {
      mask = ((mask << 1) & 7) | 1;
      pos++;
    }
  }
  Int64 d = static_cast<Int64>(pos) - lastPos;
  state = d > 3 ? 0 : ((mask << (d - 1)) & 7);
  return pos;
}

// ---- CBcjFilter

HRESULT CBcjFilter::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid) {
    *out = static_cast<IBlockFilter *>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT CBcjFilter::Init() {
  streamPos = 0;
  maskState = 0;
  return S_OK;
}

UInt32 CBcjFilter::Filter(Byte *data, UInt32 size) {
  UInt32 n = ConvertX86Branches(data, size, streamPos, maskState);
  streamPos += n;
  return n;
}

// ---- CFilterAdapter

CFilterAdapter::CFilterAdapter(IBlockFilter *f) : filter(f) {
  block = static_cast<Byte *>(AllocateBigBuffer(kBlockSize));
  if (!block)
    throw 1;
}

CFilterAdapter::~CFilterAdapter() {
  FreeBigBuffer(block);
}

HRESULT CFilterAdapter::QueryInterface(const IID &iid, void **out) {
  if (AnswerInterface<ICoder>(this, iid, out, true))
    return S_OK;
  if (AnswerInterface<ISetSource>(this, iid, out))
    return S_OK;
  if (AnswerInterface<IByteSource>(this, iid, out))
    return S_OK;
  if (AnswerInterface<ISetSink>(this, iid, out))
    return S_OK;
  if (AnswerInterface<IByteSink>(this, iid, out))
    return S_OK;
  if (AnswerInterface<ISinkFlush>(this, iid, out))
    return S_OK;
  if (iid == ISetDecoderProps::kIid) {
    if (!propsQueried_) {
      propsQueried_ = true;
      HRESULT hr = filter.QueryInterface(filterProps);
      if (hr != S_OK)
        return hr;
    }
    if (!filterProps)
      return E_NOINTERFACE;
    *out = static_cast<ISetDecoderProps *>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT CFilterAdapter::SetDecoderProps(const Byte *data, UInt32 size) {
  if (!filterProps)
    return E_NOINTERFACE;
  return filterProps->SetDecoderProps(data, size);
}

HRESULT CFilterAdapter::Restart() {
  delivered = 0;
  hasOutLimit = false;
  return filter->Init();
}

HRESULT CFilterAdapter::WriteCapped(IByteSink *target, UInt32 size) {
  if (hasOutLimit) {
    UInt64 rem = outLimit - delivered;
    if (size > rem)
      size = static_cast<UInt32>(rem);
  }
  HRESULT hr = WriteAll(target, block, size);
  delivered += size;
  return hr;
}

HRESULT CFilterAdapter::Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *, const UInt64 *outSize,
                             IRatioProgress *progress) {
  HRESULT hr = Restart();
  if (hr != S_OK)
    return hr;
  hasOutLimit = outSize != nullptr;
  outLimit = outSize ? *outSize : 0;
  held = 0;
  for (;;) {
    if (hasOutLimit && delivered >= outLimit)
      return S_OK;
    size_t got = kBlockSize - held;
    hr = ReadAvailable(inStream, block + held, &got);
    if (hr != S_OK)
      return hr;
    UInt32 endPos = held + static_cast<UInt32>(got);
    UInt32 n = filter->Filter(block, endPos);
    if (n > endPos) {
      std::memset(block + endPos, 0, n - endPos);
      endPos = n;
      n = filter->Filter(block, endPos);
    }
    if (n == 0) {
      if (endPos == 0)
        return S_OK;
      return WriteCapped(outStream, endPos);
    }
    hr = WriteCapped(outStream, n);
    if (hr != S_OK)
      return hr;
    if (progress) {
      hr = progress->ReportRatio(&delivered, &delivered);
      if (hr != S_OK)
        return hr;
    }
    std::memmove(block, block + n, endPos - n);
    held = endPos - n;
  }
}

HRESULT CFilterAdapter::SetSource(IByteSource *stream) {
  held = readyBegin = readyEnd = 0;
  source = stream;
  return Restart();
}

HRESULT CFilterAdapter::ReleaseSource() {
  source.Release();
  return S_OK;
}

HRESULT CFilterAdapter::Read(void *data, UInt32 size, UInt32 *count) {
  if (count)
    *count = 0;
  if (size == 0)
    return S_OK;
  while (readyBegin == readyEnd) {
    UInt32 tail = held - readyEnd;
    std::memmove(block, block + readyEnd, tail);
    readyBegin = readyEnd = 0;
    held = tail;
    size_t got = kBlockSize - held;
    HRESULT hr = ReadAvailable(source.get(), block + held, &got);
    held += static_cast<UInt32>(got);
    if (hr != S_OK)
      return hr;
    readyEnd = filter->Filter(block, held);
    if (readyEnd == 0) {
      if (held == 0)
        return S_OK;
      // Too short to convert: the tail is delivered as it is.
      readyEnd = held;
    } else if (readyEnd > held) {
      std::memset(block + held, 0, readyEnd - held);
      held = readyEnd;
      readyEnd = filter->Filter(block, held);
    }
  }
  UInt32 n = readyEnd - readyBegin;
  if (n > size)
    n = size;
  std::memcpy(data, block + readyBegin, n);
  readyBegin += n;
  if (count)
    *count = n;
  return S_OK;
}

HRESULT CFilterAdapter::SetSink(IByteSink *stream) {
  held = 0;
  sink = stream;
  return Restart();
}

HRESULT CFilterAdapter::ReleaseSink() {
  sink.Release();
  return S_OK;
}

HRESULT CFilterAdapter::Write(const void *data, UInt32 size, UInt32 *count) {
  if (count)
    *count = 0;
  const Byte *p = static_cast<const Byte *>(data);
  while (size > 0) {
    UInt32 cur = kBlockSize - held;
    if (cur > size)
      cur = size;
    std::memcpy(block + held, p, cur);
    p += cur;
    size -= cur;
    if (count)
      *count += cur;
    UInt32 endPos = held + cur;
    UInt32 n = filter->Filter(block, endPos);
    if (n == 0) {
      held = endPos;
      return S_OK;
    }
    if (n > endPos) {
      if (size > 0)
        return E_FAIL;
      held = endPos;
      return S_OK;
    }
    HRESULT hr = WriteCapped(sink.get(), n);
    if (hr != S_OK)
      return hr;
    std::memmove(block, block + n, endPos - n);
    held = endPos - n;
  }
  return S_OK;
}

HRESULT CFilterAdapter::Flush() {
  if (held > 0) {
    UInt32 n = filter->Filter(block, held);
    if (n > held) {
      std::memset(block + held, 0, n - held);
      held = n;
      if (filter->Filter(block, held) != n)
        return E_FAIL;
    }
    HRESULT hr = WriteCapped(sink.get(), held);
    held = 0;
    if (hr != S_OK)
      return hr;
  }
  ComPtr<ISinkFlush> f;
  if (sink && sink.QueryInterface(f) == S_OK && f)
    return f->Flush();
  return S_OK;
}

} // namespace jamorin
