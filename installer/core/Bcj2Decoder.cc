#include "Bcj2Decoder.h"

namespace jamorin {

HRESULT CBcj2Decoder::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid || iid == IBufferSizes::kIid) {
    *out = static_cast<IBufferSizes *>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT CBcj2Decoder::SetInputBlockSize(UInt32 streamNo, UInt32 size) {
  if (streamNo > 3)
    return E_INVALIDARG;
  inputBlockSizes[streamNo] = size;
  return S_OK;
}

HRESULT CBcj2Decoder::SetOutputBlockSize(UInt32, UInt32 size) {
  outputBlockSize = size;
  return S_OK;
}

void CBcj2Decoder::ReleaseStreams() {
  mainIn.Detach();
  callIn.Detach();
  jumpIn.Detach();
  flagDecoder.input.Detach();
  output.Detach();
}

HRESULT CBcj2Decoder::Code(IByteSource *const *sources, const UInt64 *const *, UInt32 sourceCount,
                           IByteSink *const *sinks, const UInt64 *const *, UInt32 sinkCount, IRatioProgress *progress) {
  if (sourceCount != 4 || sinkCount != 1)
    return E_INVALIDARG;
  HRESULT hr;
  try {
    hr = CodeReal(sources, sinks[0], progress);
  } catch (const CInBufferException &e) {
    hr = e.result;
  } catch (const COutBufferException &e) {
    hr = e.result;
  } catch (...) {
    hr = S_FALSE;
  }
  ReleaseStreams();
  return hr;
}

unsigned CBcj2Decoder::DecodeFlag(UInt32 index) {
  UInt32 &prob = flagProbs[index];
  UInt32 bound = (flagDecoder.rcRange >> 11) * prob;
  unsigned bit;
  if (flagDecoder.rcCode < bound) {
    flagDecoder.rcRange = bound;
    prob += (2048 - prob) >> 5;
    bit = 0;
  } else {
    flagDecoder.rcRange -= bound;
    flagDecoder.rcCode -= bound;
    prob -= prob >> 5;
    bit = 1;
  }
  if (flagDecoder.rcRange < (1u << 24)) {
    flagDecoder.rcRange <<= 8;
    flagDecoder.rcCode = (flagDecoder.rcCode << 8) | flagDecoder.input.NextByteOrFF();
  }
  return bit;
}

HRESULT CBcj2Decoder::CodeReal(IByteSource *const *sources, IByteSink *sink, IRatioProgress *progress) {
  if (!mainIn.Reserve(inputBlockSizes[0]) || !callIn.Reserve(inputBlockSizes[1]) ||
      !jumpIn.Reserve(inputBlockSizes[2]) || !flagDecoder.input.Reserve(inputBlockSizes[3]) ||
      !output.Reserve(outputBlockSize))
    return E_OUTOFMEMORY;
  mainIn.Attach(sources[0]);
  callIn.Attach(sources[1]);
  jumpIn.Attach(sources[2]);
  flagDecoder.input.Attach(sources[3]);
  output.Attach(sink);
  mainIn.Reset();
  callIn.Reset();
  jumpIn.Reset();
  flagDecoder.input.Reset();
  output.Reset();

  flagDecoder.rcRange = 0xFFFFFFFFu;
  flagDecoder.rcCode = 0;
  for (int i = 0; i < 5; i++)
    flagDecoder.rcCode = (flagDecoder.rcCode << 8) | flagDecoder.input.NextByteOrFF();
  for (UInt32 &p : flagProbs)
    p = 1024;
  Byte lastByte = 0;
  UInt32 sinceReport = 0;

  for (;;) {
    if (sinceReport >= 0x100000 && progress) {
      UInt64 written = output.Produced();
      HRESULT hr = progress->ReportRatio(nullptr, &written);
      if (hr != S_OK)
        return hr;
      sinceReport = 0;
    }
    Byte b = 0;
    UInt32 copied = 0;
    bool candidate = false;
    while (copied < 0x40000) {
      if (!mainIn.NextByte(b))
        return output.FlushAll();
      output.Put(b);
      if ((b & 0xFE) == 0xE8 || (lastByte == 0x0F && (b & 0xF0) == 0x80)) {
        candidate = true;
        break;
      }
      lastByte = b;
      copied++;
    }
    sinceReport += copied;
    if (!candidate)
      continue;
    UInt32 index = b == 0xE8 ? lastByte : (b == 0xE9 ? 256u : 257u);
    if (DecodeFlag(index) == 1) {
      CInBuffer &in = b == 0xE8 ? callIn : jumpIn;
      UInt32 src = 0;
      for (int i = 0; i < 4; i++) {
        Byte x;
        if (!in.NextByte(x))
          return S_FALSE;
        src = (src << 8) | x;
      }
      UInt32 dest = src - static_cast<UInt32>(output.Produced() + 4);
      output.Put(static_cast<Byte>(dest));
      output.Put(static_cast<Byte>(dest >> 8));
      output.Put(static_cast<Byte>(dest >> 16));
      output.Put(static_cast<Byte>(dest >> 24));
      lastByte = static_cast<Byte>(dest >> 24);
      sinceReport += 4;
    } else {
      lastByte = b;
    }
  }
}

} // namespace jamorin
