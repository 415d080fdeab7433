#include "Lzma2Decoder.h"

#include "Memory.h"

namespace jamorin {

UInt32 Lzma2DictSize(Byte b) {
  if (b >= 40)
    return 0xFFFFFFFFu;
  return (2u | (b & 1u)) << (b / 2 + 11);
}

int CLzma2State::Lzma2Allocate(Byte dictByte) {
  if (dictByte > 40)
    return kLzmaUnsupported;
  UInt32 dict = Lzma2DictSize(dictByte);
  // lc 4, lp 0, pb 0: the largest probability table LZMA2 can need.
  Byte props[5] = {4, static_cast<Byte>(dict), static_cast<Byte>(dict >> 8), static_cast<Byte>(dict >> 16),
                   static_cast<Byte>(dict >> 24)};
  return lzma.Allocate(props, 5);
}

void CLzma2State::Lzma2Init() {
  phase = kL2Control;
  mustResetDict = mustResetState = mustSetProps = true;
  chunkPacked = chunkUnpacked = 0;
  lzma.InitStream();
}

int CLzma2State::ParseHeaderByte(Byte b) {
  switch (phase) {
  case kL2Control:
    chunkControl = b;
    if (b == 0)
      return kL2Finished;
    if (IsLzmaChunk()) {
      chunkUnpacked = static_cast<UInt32>(b & 0x1F) << 16;
      return kL2Unpack1;
    }
    if (b > 2)
      return kL2Error;
    chunkUnpacked = 0;
    return kL2Unpack1;
  case kL2Unpack1:
    chunkUnpacked |= static_cast<UInt32>(b) << 8;
    return kL2Unpack2;
  case kL2Unpack2:
    chunkUnpacked |= b;
    chunkUnpacked += 1;
    return IsLzmaChunk() ? kL2Pack1 : kL2DataStart;
  case kL2Pack1:
    chunkPacked = static_cast<UInt32>(b) << 8;
    return kL2Pack2;
  case kL2Pack2:
    chunkPacked |= b;
    chunkPacked += 1;
    if (((chunkControl >> 5) & 3) >= 2)
      return kL2Props;
    return mustSetProps ? kL2Error : kL2DataStart;
  case kL2Props: {
    if (b >= 9 * 5 * 5)
      return kL2Error;
    UInt32 lc = b % 9;
    UInt32 rest = b / 9;
    UInt32 lp = rest % 5;
    UInt32 pb = rest / 5;
    if (lc + lp > 4)
      return kL2Error;
    lzma.lc = lc;
    lzma.lp = lp;
    lzma.pb = pb;
    mustSetProps = false;
    return kL2DataStart;
  }
  default:
    return kL2Error;
  }
}

int CLzma2State::Lzma2DecodeToWindow(UInt32 windowLimit, const Byte *src, size_t *srcCount, int mustEnd, int *status) {
  size_t inSize = *srcCount;
  *srcCount = 0;
  *status = kLzmaStatusNone;

  while (phase != kL2Finished) {
    if (phase == kL2Error)
      return kLzmaDataError;
    if (lzma.windowPos == windowLimit && mustEnd == 0) {
      *status = kLzmaStatusLimitReached;
      return kLzmaOk;
    }
    if (phase != kL2DataStart && phase != kL2Data) {
      if (inSize == 0) {
        *status = kLzmaStatusNeedsInput;
        return kLzmaOk;
      }
      (*srcCount)++;
      inSize--;
      phase = ParseHeaderByte(*src++);
      continue;
    }

    UInt32 allowed = windowLimit - lzma.windowPos;
    int coreMustEnd = 0;
    if (allowed >= chunkUnpacked) {
      allowed = chunkUnpacked;
      coreMustEnd = 1;
    }

    if (!IsLzmaChunk()) {
      if (inSize == 0) {
        *status = kLzmaStatusNeedsInput;
        return kLzmaOk;
      }
      if (phase == kL2DataStart) {
        bool resetDict = chunkControl == 1;
        if (resetDict) {
          mustSetProps = true;
          mustResetState = true;
        } else if (mustResetDict) {
          phase = kL2Error;
          return kLzmaDataError;
        }
        mustResetDict = false;
        lzma.needRcInit = true;
        lzma.holdCount = 0;
        if (resetDict) {
          lzma.totalPos = 0;
          lzma.historyLimit = 0;
          lzma.needProbReset = true;
        }
      }
      UInt32 n = inSize < allowed ? static_cast<UInt32>(inSize) : allowed;
      if (n == 0) {
        phase = kL2Error;
        return kLzmaDataError;
      }
      lzma.PutStored(src, n);
      src += n;
      *srcCount += n;
      inSize -= n;
      chunkUnpacked -= n;
      phase = chunkUnpacked == 0 ? kL2Control : kL2Data;
      continue;
    }

    if (phase == kL2DataStart) {
      int mode = (chunkControl >> 5) & 3;
      bool resetDict = mode == 3;
      bool resetState = mode > 0;
      if ((!resetDict && mustResetDict) || (!resetState && mustResetState)) {
        phase = kL2Error;
        return kLzmaDataError;
      }
      lzma.needRcInit = true;
      lzma.holdCount = 0;
      lzma.pendingLen = 0;
      if (resetDict) {
        lzma.totalPos = 0;
        lzma.historyLimit = 0;
      }
      if (resetState)
        lzma.needProbReset = true;
      mustResetDict = false;
      mustResetState = false;
      phase = kL2Data;
    }

    size_t avail = inSize < chunkPacked ? inSize : chunkPacked;
    UInt32 posBefore = lzma.windowPos;
    int coreStatus;
    int res = lzma.DecodeToWindow(lzma.windowPos + allowed, src, &avail, coreMustEnd, &coreStatus);
    UInt32 produced = lzma.windowPos - posBefore;
    src += avail;
    *srcCount += avail;
    inSize -= avail;
    chunkPacked -= static_cast<UInt32>(avail);
    chunkUnpacked -= produced;
    if (res != kLzmaOk) {
      phase = kL2Error;
      return res;
    }
    if (coreStatus == kLzmaStatusNeedsInput) {
      if (chunkPacked == 0) {
        // The chunk's packed bytes are used up in the middle of a symbol.
        phase = kL2Error;
        return kLzmaDataError;
      }
      *status = kLzmaStatusNeedsInput;
      return kLzmaOk;
    }
    if (avail == 0 && produced == 0) {
      if (coreStatus != kLzmaStatusMaybeFinished || chunkUnpacked != 0 || chunkPacked != 0) {
        phase = kL2Error;
        return kLzmaDataError;
      }
      phase = kL2Control;
    }
    if (coreStatus == kLzmaStatusMaybeFinished)
      *status = kLzmaStatusLimitReached;
  }
  *status = kLzmaStatusEndMark;
  return kLzmaOk;
}

// ---- coder object

CLzma2Decoder::~CLzma2Decoder() {
  state.lzma.Free();
  FreeBuffer(inputBlock);
}

HRESULT CLzma2Decoder::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid) {
    *out = static_cast<ICoder *>(this);
    AddRef();
    return S_OK;
  }
  if (AnswerInterface<ISetDecoderProps>(this, iid, out))
    return S_OK;
  if (AnswerInterface<IInputCount>(this, iid, out))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CLzma2Decoder::SetDecoderProps(const Byte *data, UInt32 size) {
  if (size != 1)
    return E_FAIL;
  int res = state.Lzma2Allocate(data[0]);
  switch (res) {
  case kLzmaOk:
    break;
  case kLzmaDataError:
    return S_FALSE;
  case kLzmaOutOfMemory:
    return E_OUTOFMEMORY;
  case kLzmaBadParameter:
    return E_INVALIDARG;
  default:
    return E_FAIL;
  }
  if (!inputBlock) {
    inputBlock = static_cast<Byte *>(AllocateBuffer(kInputBlockSize));
    if (!inputBlock)
      return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CLzma2Decoder::GetInputCount(UInt64 *value) {
  if (value)
    *value = inDone;
  return S_OK;
}

void CLzma2Decoder::SetOutSize(const UInt64 *outSize) {
  hasOutLimit = outSize != nullptr;
  outLimit = outSize ? *outSize : 0;
  state.Lzma2Init();
  inputPos = inputEnd = 0;
  inDone = outDone = 0;
}

HRESULT CLzma2Decoder::Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *, const UInt64 *outSize,
                            IRatioProgress *progress) {
  if (!inputBlock || !state.lzma.window)
    return S_FALSE;
  SetOutSize(outSize);
  CLzmaState &core = state.lzma;
  for (;;) {
    if (inputPos == inputEnd) {
      inputPos = inputEnd = 0;
      UInt32 got = 0;
      HRESULT hr = inStream->Read(inputBlock, kInputBlockSize, &got);
      if (hr != S_OK)
        return hr;
      inputEnd = got;
    }
    UInt32 allowed = core.windowSize - core.windowPos;
    if (allowed > 0x400000)
      allowed = 0x400000;
    if (hasOutLimit && outLimit - outDone < allowed)
      allowed = static_cast<UInt32>(outLimit - outDone);

    UInt32 posBefore = core.windowPos;
    size_t consumed = inputEnd - inputPos;
    int status;
    int res = state.Lzma2DecodeToWindow(core.windowPos + allowed, inputBlock + inputPos, &consumed, 0, &status);
    UInt32 produced = core.windowPos - posBefore;
    inputPos += consumed;
    inDone += consumed;
    outDone += produced;

    bool idle = consumed == 0 && produced == 0;
    bool outReached = hasOutLimit && outDone >= outLimit;
    if (res != kLzmaOk || core.windowPos == core.windowSize || idle || outReached) {
      HRESULT wr = WriteAll(outStream, core.window, core.windowPos);
      if (res != kLzmaOk)
        return S_FALSE;
      if (wr != S_OK)
        return wr;
      if (outReached)
        return S_OK;
      if (idle)
        return status == kLzmaStatusEndMark ? S_OK : S_FALSE;
    }
    if (core.windowPos == core.windowSize)
      core.windowPos = 0;
    if (progress) {
      HRESULT hr = progress->ReportRatio(&inDone, &outDone);
      if (hr != S_OK)
        return hr;
    }
  }
}

} // namespace jamorin
