#include "DeflateDecoder.h"

#include <cstring>
#include <mutex>

namespace jamorin {

namespace {
Byte gBitReverse[256];
std::once_flag gBitReverseOnce;

const Byte kLenBase[29] = {0,  1,  2,  3,  4,  5,  6,  7,  8,   10,  12,  14,  16,  20, 24,
                           28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 255};
const Byte kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const UInt32 kDistBase[30] = {0,   1,   2,   3,   4,   6,    8,    12,   16,   24,   32,   48,   64,    96,    128,
                              192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144, 8192, 12288, 16384, 24576};
const Byte kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const Byte kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr UInt32 kWindowSize = 0x8000;
constexpr UInt32 kInputSize = 0x20000;
constexpr UInt32 kStepSize = 0x40000;
constexpr UInt32 kMaxMatch = 258;
} // namespace

void InitBitReverseTable() {
  std::call_once(gBitReverseOnce, [] {
    for (unsigned i = 0; i < 256; i++) {
      unsigned r = 0;
      for (unsigned b = 0; b < 8; b++)
        if (i & (1u << b))
          r |= 0x80u >> b;
      gBitReverse[i] = static_cast<Byte>(r);
    }
  });
}

void CDeflateBitReader::Refill() {
  while (freeBits >= 8) {
    Byte b;
    if (input.readPtr != input.endPtr) {
      b = *input.readPtr++;
    } else if (!input.NextByte(b)) {
      b = 0xFF;
      phantomBytes++;
    }
    lsbBits |= static_cast<UInt32>(b) << (32 - freeBits);
    reversedBits = (reversedBits << 8) | gBitReverse[b];
    freeBits -= 8;
  }
}

Byte CDeflateBitReader::TakeAlignedByte() {
  if (freeBits == 32) {
    Byte b;
    if (!input.NextByte(b)) {
      phantomBytes++;
      return 0xFF;
    }
    return b;
  }
  Byte b = static_cast<Byte>(lsbBits);
  SkipBits(8);
  return b;
}

template <UInt32 kNumSymbols> bool CHuffmanDecoder<kNumSymbols>::Build(const Byte *lens) {
  UInt32 counts[kMaxLen + 1] = {};
  for (UInt32 s = 0; s < kNumSymbols; s++) {
    if (lens[s] > kMaxLen)
      return false;
    counts[lens[s]]++;
  }
  counts[0] = 0;
  UInt32 sum = 0;
  codeLimit[0] = 0;
  firstIndex[0] = 0;
  UInt32 index = 0;
  for (unsigned i = 1; i <= kMaxLen; i++) {
    sum += counts[i] << (kMaxLen - i);
    if (sum > (1u << kMaxLen))
      return false;
    codeLimit[i] = sum;
    firstIndex[i] = index;
    index += counts[i];
  }
  codeLimit[kMaxLen] = 1u << kMaxLen;
  UInt32 next[kMaxLen + 1];
  for (unsigned i = 0; i <= kMaxLen; i++)
    next[i] = firstIndex[i];
  for (UInt32 s = 0; s < kNumSymbols; s++)
    symbolOrder[s] = 0xFFFFFFFFu;
  for (UInt32 s = 0; s < kNumSymbols; s++)
    if (lens[s] != 0)
      symbolOrder[next[lens[s]]++] = s;
  for (UInt32 p = 0; p < (1u << kDirectBits); p++) {
    UInt32 v = p << (kMaxLen - kDirectBits);
    Byte len = 0;
    for (unsigned i = 1; i <= kDirectBits; i++)
      if (v < codeLimit[i]) {
        len = static_cast<Byte>(i);
        break;
      }
    prefixLen[p] = len;
    UInt32 entry = 0xFFFF;
    if (len != 0) {
      UInt32 index = firstIndex[len] + ((v - codeLimit[len - 1]) >> (kMaxLen - len));
      if (index < kNumSymbols && symbolOrder[index] != 0xFFFFFFFFu)
        entry = symbolOrder[index];
    }
    directEntry[p] = entry | (static_cast<UInt32>(len) << 16);
    UInt32 r = (static_cast<UInt32>(gBitReverse[p & 0xFF]) << 1) | (p >> 8);
    lsbEntry[r] = directEntry[p];
  }
  return true;
}

template class CHuffmanDecoder<288>;
template class CHuffmanDecoder<32>;
template class CHuffmanDecoder<19>;

CDeflateDecoder::CDeflateDecoder() {
  InitBitReverseTable();
}

HRESULT CDeflateDecoder::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid || iid == ICoder::kIid) {
    *out = static_cast<ICoder *>(this);
    AddRef();
    return S_OK;
  }
  if (AnswerInterface<IInputCount>(this, iid, out))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CDeflateDecoder::GetInputCount(UInt64 *value) {
  if (!value)
    return E_INVALIDARG;
  *value = bits.Consumed();
  return S_OK;
}

void CDeflateDecoder::SetOutSize(const UInt64 *) {
  pendingLen = -2;
  needBitsInit = true;
  window.Reset();
}

HRESULT CDeflateDecoder::Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *, const UInt64 *outSize,
                              IRatioProgress *progress) {
  HRESULT hr;
  try {
    bits.input.Attach(inStream);
    SetOutSize(outSize);
    hr = CodeReal(outStream, outSize, progress);
  } catch (const CInBufferException &e) {
    hr = e.result;
  } catch (const COutBufferException &e) {
    hr = e.result;
  } catch (...) {
    hr = S_FALSE;
  }
  window.Detach();
  bits.input.Detach();
  return hr;
}

HRESULT CDeflateDecoder::CodeReal(IByteSink *outStream, const UInt64 *outSize, IRatioProgress *progress) {
  window.Attach(outStream);
  const UInt64 inStart = needBitsInit ? 0 : bits.Consumed();
  const UInt64 outStart = window.block ? window.Produced() : 0;
  for (;;) {
    UInt32 step = kStepSize;
    if (outSize) {
      UInt64 done = (window.block ? window.Produced() : 0) - outStart;
      UInt64 missing = *outSize > done ? *outSize - done : 0;
      if (missing < step)
        step = static_cast<UInt32>(missing);
    }
    if (step == 0)
      break;
    HRESULT hr = DecodeStep(step);
    if (hr != S_OK) {
      if (window.block)
        window.FlushAll();
      return hr;
    }
    if (pendingLen == -1)
      break;
    if (progress) {
      UInt64 in = bits.Consumed() - inStart;
      UInt64 out = window.Produced() - outStart;
      hr = progress->ReportRatio(&in, &out);
      if (hr != S_OK) {
        window.FlushAll();
        return hr;
      }
    }
  }
  if (window.block) {
    HRESULT hr = window.FlushAll();
    if (hr != S_OK)
      return hr;
  }
  return bits.UsedPhantomBits() ? S_FALSE : S_OK;
}

HRESULT CDeflateDecoder::DecodeStep(UInt32 curSize) {
  if (pendingLen == -1)
    return S_OK;
  if (pendingLen == -2) {
    if (!window.Reserve(kWindowSize))
      return E_OUTOFMEMORY;
    if (!bits.input.Reserve(kInputSize))
      return E_OUTOFMEMORY;
    if (needBitsInit) {
      bits.Init();
      needBitsInit = false;
    }
    window.Reset();
    lastBlock = false;
    pendingLen = 0;
    needHeader = true;
  }
  UInt32 allowed = curSize;
  if (pendingLen > 0) {
    UInt32 n = static_cast<UInt32>(pendingLen) < allowed ? static_cast<UInt32>(pendingLen) : allowed;
    if (!window.CopyMatch(pendingDist, n))
      return S_FALSE;
    pendingLen -= static_cast<Int32>(n);
    allowed -= n;
  }
  while (allowed > 0) {
    if (needHeader) {
      if (lastBlock) {
        pendingLen = -1;
        break;
      }
      if (!ReadBlockHeader())
        return S_FALSE;
      needHeader = false;
      continue;
    }
    if (inStoredBlock) {
      while (storedLeft > 0 && allowed > 0) {
        Byte b = bits.TakeAlignedByte();
        // A byte past the end of the input: the block is truncated.
        if (bits.UsedPhantomBits())
          return S_FALSE;
        window.PutLiteral(b);
        storedLeft--;
        allowed--;
      }
      if (storedLeft == 0)
        needHeader = true;
      continue;
    }
    if (allowed >= kMaxMatch) {
      HRESULT hr = DecodeFast(allowed);
      if (hr != S_OK)
        return hr;
      if (needHeader || allowed == 0)
        continue;
    }
    if (bits.phantomBytes > 4)
      return S_FALSE;
    UInt32 sym = litLenCode.Decode(bits);
    if (sym < 256) {
      window.PutLiteral(static_cast<Byte>(sym));
      allowed--;
    } else if (sym == 256) {
      needHeader = true;
    } else if (sym < 286) {
      UInt32 k = sym - 257;
      UInt32 len = kLenBase[k] + 3u + bits.TakeBits(kLenExtra[k]);
      UInt32 dc = distCode.Decode(bits);
      if (dc >= distCodeCount)
        return S_FALSE;
      UInt32 d = kDistBase[dc] + bits.TakeBits(kDistExtra[dc]);
      UInt32 cur = len < allowed ? len : allowed;
      if (!window.CopyMatch(d, cur))
        return S_FALSE;
      allowed -= cur;
      if (len > cur) {
        pendingLen = static_cast<Int32>(len - cur);
        pendingDist = d;
        break;
      }
    } else {
      return S_FALSE;
    }
  }
  return S_OK;
}

// The same decoding as the symbol loop of DecodeStep, with the bit buffer
// and the window position in locals, while enough input is buffered and
// the window has room for a whole match without a flush.
HRESULT CDeflateDecoder::DecodeFast(UInt32 &allowed) {
  CInBuffer &in = bits.input;
  const Byte *inPtr = in.readPtr;
  const Byte *const inEnd = in.endPtr;
  UInt32 lsb = bits.lsbBits, freeBits = bits.freeBits;
  Byte *const win = window.block;
  UInt32 pos = window.writePos;
  const UInt32 flushAt = window.flushAt;
  HRESULT res = S_OK;

  // The bit-reversed copy of the buffer is rebuilt from lsb on the way out.
#define JAMORIN_REFILL                                                                                                 \
  while (freeBits >= 8) {                                                                                              \
    lsb |= static_cast<UInt32>(*inPtr++) << (32 - freeBits);                                                           \
    freeBits -= 8;                                                                                                     \
  }
#define JAMORIN_DECODE(code, sym, len)                                                                                 \
  {                                                                                                                    \
    UInt32 e = (code).lsbEntry[lsb & 0x1FF];                                                                           \
    len = e >> 16;                                                                                                     \
    if (len != 0) {                                                                                                    \
      sym = e & 0xFFFF;                                                                                                \
    } else {                                                                                                           \
      UInt32 v = (static_cast<UInt32>(gBitReverse[lsb & 0xFF]) << 7) |                                                 \
                 (static_cast<UInt32>(gBitReverse[(lsb >> 8) & 0xFF]) >> 1);                                           \
      sym = (code).DecodeValue(v, len);                                                                                \
    }                                                                                                                  \
    lsb >>= len;                                                                                                       \
    freeBits += len;                                                                                                   \
  }

  // The loop runs while a whole match still fits below both the step's
  // allowance and the next flush point.
  if (allowed < kMaxMatch || flushAt - pos <= kMaxMatch)
    return S_OK;
  const UInt32 startPos = pos;
  UInt32 posLimit = flushAt - kMaxMatch;
  if (allowed - (kMaxMatch - 1) < posLimit - pos)
    posLimit = pos + allowed - (kMaxMatch - 1);
  while (pos < posLimit && inEnd - inPtr >= 16) {
    JAMORIN_REFILL
    unsigned len;
    UInt32 sym;
    JAMORIN_DECODE(litLenCode, sym, len)
    if (sym < 256) {
      win[pos++] = static_cast<Byte>(sym);
      continue;
    }
    if (sym == 256) {
      needHeader = true;
      break;
    }
    if (sym >= 286) {
      res = S_FALSE;
      break;
    }
    UInt32 k = sym - 257;
    JAMORIN_REFILL
    unsigned extra = kLenExtra[k];
    UInt32 length = kLenBase[k] + 3u + (lsb & ((1u << extra) - 1));
    lsb >>= extra;
    freeBits += extra;
    JAMORIN_REFILL
    UInt32 dc;
    JAMORIN_DECODE(distCode, dc, len)
    if (dc >= distCodeCount) {
      res = S_FALSE;
      break;
    }
    JAMORIN_REFILL
    extra = kDistExtra[dc];
    UInt32 d = kDistBase[dc] + (lsb & ((1u << extra) - 1));
    lsb >>= extra;
    freeBits += extra;
    UInt32 from = pos - d - 1;
    if (d >= pos) {
      if (!window.wrapped || d >= window.capacity) {
        res = S_FALSE;
        break;
      }
      from += window.capacity;
    }
    if (length <= window.capacity - from) {
      Byte *dst = win + pos;
      const Byte *src = win + from;
      if (from + length <= pos || pos + length <= from) {
        std::memcpy(dst, src, length);
      } else if (d == 0) {
        std::memset(dst, *src, length);
      } else {
        for (UInt32 i = 0; i < length; i++)
          dst[i] = src[i];
      }
      pos += length;
    } else {
      window.writePos = pos;
      window.CopyMatch(d, length);
      pos = window.writePos;
    }
  }
  allowed -= pos - startPos;
#undef JAMORIN_REFILL
#undef JAMORIN_DECODE

  in.readPtr = const_cast<Byte *>(inPtr);
  bits.lsbBits = lsb;
  bits.freeBits = freeBits;
  // Stream order, next bit at position 31 - freeBits (only the valid bits
  // are ever looked at).
  UInt32 r = (static_cast<UInt32>(gBitReverse[lsb & 0xFF]) << 24) |
             (static_cast<UInt32>(gBitReverse[(lsb >> 8) & 0xFF]) << 16) |
             (static_cast<UInt32>(gBitReverse[(lsb >> 16) & 0xFF]) << 8) | gBitReverse[lsb >> 24];
  bits.reversedBits = freeBits >= 32 ? 0 : r >> freeBits;
  window.writePos = pos;
  return res;
}

bool CDeflateDecoder::ReadBlockHeader() {
  lastBlock = bits.TakeBits(1) == 1;
  UInt32 type = bits.TakeBits(2);
  if (type == 3)
    return false;
  if (type == 0) {
    inStoredBlock = true;
    bits.SkipToByte();
    UInt32 len = bits.TakeBits(16);
    UInt32 nlen = bits.TakeBits(16);
    storedLeft = len;
    return nlen == (~len & 0xFFFF);
  }
  Byte litLens[288];
  Byte distLens[32];
  if (type == 1) {
    for (int i = 0; i < 144; i++)
      litLens[i] = 8;
    for (int i = 144; i < 256; i++)
      litLens[i] = 9;
    for (int i = 256; i < 280; i++)
      litLens[i] = 7;
    for (int i = 280; i < 288; i++)
      litLens[i] = 8;
    for (int i = 0; i < 32; i++)
      distLens[i] = 5;
    distCodeCount = 30;
  } else {
    UInt32 hlit = bits.TakeBits(5) + 257;
    UInt32 hdist = bits.TakeBits(5) + 1;
    UInt32 hclen = bits.TakeBits(4) + 4;
    if (hdist > 30)
      return false;
    Byte clLens[19] = {};
    for (UInt32 i = 0; i < hclen; i++)
      clLens[kCodeLengthOrder[i]] = static_cast<Byte>(bits.TakeBits(3));
    if (!lengthsCode.Build(clLens))
      return false;
    Byte all[288 + 32] = {};
    const UInt32 total = hlit + hdist;
    UInt32 i = 0;
    while (i < total) {
      UInt32 sym = lengthsCode.Decode(bits);
      if (sym < 16) {
        all[i++] = static_cast<Byte>(sym);
        continue;
      }
      UInt32 count;
      Byte value = 0;
      if (sym == 16) {
        if (i == 0)
          return false;
        value = all[i - 1];
        count = bits.TakeBits(2) + 3;
      } else if (sym == 17) {
        count = bits.TakeBits(3) + 3;
      } else if (sym == 18) {
        count = bits.TakeBits(7) + 11;
      } else {
        return false;
      }
      if (count > total - i)
        count = total - i;
      for (UInt32 k = 0; k < count; k++)
        all[i++] = value;
    }
    std::memset(litLens, 0, sizeof(litLens));
    std::memset(distLens, 0, sizeof(distLens));
    std::memcpy(litLens, all, hlit);
    std::memcpy(distLens, all + hlit, hdist);
    distCodeCount = hdist;
  }
  inStoredBlock = false;
  return litLenCode.Build(litLens) && distCode.Build(distLens);
}

} // namespace jamorin
