#include "LzmaDecoder.h"

#include <cstring>

#include "Memory.h"

namespace jamorin {

namespace {

constexpr UInt32 kTop = 1u << 24;
constexpr UInt32 kBitModelTotal = 1u << 11;
constexpr unsigned kMoveBits = 5;

// Offsets in the probability table.
constexpr UInt32 kIsMatch = 0;
constexpr UInt32 kIsRep = 192;
constexpr UInt32 kIsRepG0 = 204;
constexpr UInt32 kIsRepG1 = 216;
constexpr UInt32 kIsRepG2 = 228;
constexpr UInt32 kIsRep0Long = 240;
constexpr UInt32 kPosSlot = 432;
constexpr UInt32 kSpecPos = 688;
constexpr UInt32 kAlign = 802;
constexpr UInt32 kLenCoder = 818;
constexpr UInt32 kRepLenCoder = 1332;
constexpr UInt32 kLiteral = kLzmaBaseProbs;

constexpr UInt32 kLenChoice = 0;
constexpr UInt32 kLenChoice2 = 1;
constexpr UInt32 kLenLow = 2;
constexpr UInt32 kLenMid = 130;
constexpr UInt32 kLenHigh = 258;

// Range decoder over registers held by the caller.  Normalises after each
// bit, so that the bytes consumed by a symbol are exactly those the
// encoder produced for it.
struct Rc {
  UInt32 range;
  UInt32 code;
  const Byte *buf;

  __attribute__((always_inline)) inline unsigned Bit(UInt16 *p) {
    UInt32 ttt = *p;
    UInt32 bound = (range >> 11) * ttt;
    unsigned bit;
    if (code < bound) {
      range = bound;
      *p = static_cast<UInt16>(ttt + ((kBitModelTotal - ttt) >> kMoveBits));
      bit = 0;
    } else {
      range -= bound;
      code -= bound;
      *p = static_cast<UInt16>(ttt - (ttt >> kMoveBits));
      bit = 1;
    }
    if (range < kTop) {
      range <<= 8;
      code = (code << 8) | *buf++;
    }
    return bit;
  }
  __attribute__((always_inline)) inline unsigned Direct() {
    range >>= 1;
    unsigned bit = 0;
    if (code >= range) {
      code -= range;
      bit = 1;
    }
    if (range < kTop) {
      range <<= 8;
      code = (code << 8) | *buf++;
    }
    return bit;
  }
  __attribute__((always_inline)) inline UInt32 Tree(UInt16 *probs, unsigned numBits) {
    UInt32 m = 1;
    for (unsigned i = 0; i < numBits; i++)
      m = (m << 1) | Bit(probs + m);
    return m - (1u << numBits);
  }
  __attribute__((always_inline)) inline UInt32 ReverseTree(UInt16 *probs, unsigned numBits) {
    UInt32 m = 1, sym = 0;
    for (unsigned i = 0; i < numBits; i++) {
      unsigned bit = Bit(probs + m);
      m = (m << 1) | bit;
      sym |= bit << i;
    }
    return sym;
  }
  __attribute__((always_inline)) inline UInt32 Length(UInt16 *lp, UInt32 posState) {
    if (Bit(lp + kLenChoice) == 0)
      return Tree(lp + kLenLow + (posState << 3), 3);
    if (Bit(lp + kLenChoice2) == 0)
      return 8 + Tree(lp + kLenMid + (posState << 3), 3);
    return 16 + Tree(lp + kLenHigh, 8);
  }
};

// The same decoder without side effects, for the trial decode.  Every
// method returns false when the input ends first.
struct TrialRc {
  UInt32 range;
  UInt32 code;
  const Byte *buf;
  const Byte *end;

  bool Norm() {
    if (range < kTop) {
      if (buf >= end)
        return false;
      range <<= 8;
      code = (code << 8) | *buf++;
    }
    return true;
  }
  bool Bit(const UInt16 *p, unsigned &bit) {
    UInt32 bound = (range >> 11) * *p;
    if (code < bound) {
      range = bound;
      bit = 0;
    } else {
      range -= bound;
      code -= bound;
      bit = 1;
    }
    return Norm();
  }
  bool Direct() {
    range >>= 1;
    if (code >= range)
      code -= range;
    return Norm();
  }
  bool Tree(const UInt16 *probs, unsigned numBits, UInt32 &sym) {
    UInt32 m = 1;
    for (unsigned i = 0; i < numBits; i++) {
      unsigned bit;
      if (!Bit(probs + m, bit))
        return false;
      m = (m << 1) | bit;
    }
    sym = m - (1u << numBits);
    return true;
  }
  bool ReverseTree(const UInt16 *probs, unsigned numBits) {
    UInt32 m = 1;
    for (unsigned i = 0; i < numBits; i++) {
      unsigned bit;
      if (!Bit(probs + m, bit))
        return false;
      m = (m << 1) | bit;
    }
    return true;
  }
  bool Length(const UInt16 *lp, UInt32 posState, UInt32 &len) {
    unsigned bit;
    if (!Bit(lp + kLenChoice, bit))
      return false;
    if (bit == 0)
      return Tree(lp + kLenLow + (posState << 3), 3, len);
    if (!Bit(lp + kLenChoice2, bit))
      return false;
    if (bit == 0) {
      if (!Tree(lp + kLenMid + (posState << 3), 3, len))
        return false;
      len += 8;
      return true;
    }
    if (!Tree(lp + kLenHigh, 8, len))
      return false;
    len += 16;
    return true;
  }
};

enum TrialResult {
  kTrialIncomplete = 0,
  kTrialLiteral,
  kTrialMatch,
  kTrialRep
};

inline UInt32 ReadBe32(const Byte *p) {
  return (static_cast<UInt32>(p[0]) << 24) | (static_cast<UInt32>(p[1]) << 16) | (static_cast<UInt32>(p[2]) << 8) |
         p[3];
}

} // namespace

HRESULT LzmaResultToHResult(int res) {
  switch (res) {
  case kLzmaOk:
    return S_OK;
  case kLzmaDataError:
    return S_FALSE;
  case kLzmaOutOfMemory:
    return E_OUTOFMEMORY;
  case kLzmaUnsupported:
    return E_NOTIMPL;
  case kLzmaBadParameter:
    return E_INVALIDARG;
  default:
    return E_FAIL;
  }
}

// ---- core

int CLzmaState::DecodeProps(const Byte *data, UInt32 size) {
  if (size < 5)
    return kLzmaUnsupported;
  UInt32 d = data[0];
  if (d >= 9 * 5 * 5)
    return kLzmaUnsupported;
  UInt32 dict = static_cast<UInt32>(data[1]) | (static_cast<UInt32>(data[2]) << 8) |
                (static_cast<UInt32>(data[3]) << 16) | (static_cast<UInt32>(data[4]) << 24);
  if (dict < 4096)
    dict = 4096;
  lc = d % 9;
  d /= 9;
  lp = d % 5;
  pb = d / 5;
  dictSize = dict;
  return kLzmaOk;
}

int CLzmaState::AllocateProbs(UInt32 count) {
  if (!probTable || probCount != count) {
    FreeBuffer(probTable);
    probTable = static_cast<UInt16 *>(AllocateBuffer(static_cast<size_t>(count) * sizeof(UInt16)));
    probCount = probTable ? count : 0;
    if (!probTable)
      return kLzmaOutOfMemory;
  }
  return kLzmaOk;
}

int CLzmaState::AllocateWindow(UInt32 size) {
  if (!window || windowSize != size) {
    FreeBuffer(window);
    window = static_cast<Byte *>(AllocateBuffer(size));
    windowSize = window ? size : 0;
    if (!window)
      return kLzmaOutOfMemory;
  }
  return kLzmaOk;
}

int CLzmaState::Allocate(const Byte *data, UInt32 size) {
  int res = DecodeProps(data, size);
  if (res != kLzmaOk)
    return res;
  res = AllocateProbs(kLzmaBaseProbs + (0x300u << (lc + lp)));
  if (res != kLzmaOk)
    return res;
  res = AllocateWindow(dictSize);
  if (res != kLzmaOk) {
    FreeBuffer(probTable);
    probTable = nullptr;
    probCount = 0;
    return res;
  }
  return kLzmaOk;
}

void CLzmaState::Free() {
  FreeBuffer(probTable);
  probTable = nullptr;
  probCount = 0;
  FreeBuffer(window);
  window = nullptr;
  windowSize = 0;
}

void CLzmaState::InitStream() {
  windowPos = 0;
  needRcInit = true;
  needProbReset = true;
  pendingLen = 0;
  totalPos = 0;
  historyLimit = 0;
  holdCount = 0;
}

void CLzmaState::ResetProbsAndState() {
  UInt32 n = kLzmaBaseProbs + (0x300u << (lc + lp));
  if (n > probCount)
    n = probCount;
  for (UInt32 i = 0; i < n; i++)
    probTable[i] = kBitModelTotal >> 1;
  lzState = 0;
  repDist[0] = repDist[1] = repDist[2] = repDist[3] = 1;
  needProbReset = false;
}

void CLzmaState::PutStored(const Byte *src, UInt32 size) {
  std::memcpy(window + windowPos, src, size);
  windowPos += size;
  if (historyLimit == 0 && dictSize - totalPos <= size)
    historyLimit = dictSize;
  totalPos += size;
}

void CLzmaState::CopyPending(UInt32 windowLimit) {
  if (pendingLen == 0 || pendingLen >= kLzmaEndMarkLen)
    return;
  UInt32 rem = windowLimit - windowPos;
  UInt32 len = pendingLen < rem ? pendingLen : rem;
  if (len == 0)
    return;
  UInt32 rep0 = repDist[0];
  UInt32 src = windowPos - rep0 + (windowPos < rep0 ? windowSize : 0);
  if (historyLimit == 0 && dictSize - totalPos <= len)
    historyLimit = dictSize;
  totalPos += len;
  pendingLen -= len;
  Byte *w = window;
  while (len-- != 0) {
    w[windowPos++] = w[src++];
    if (src == windowSize)
      src = 0;
  }
}

int CLzmaState::DecodeReal(UInt32 limit, const Byte *bufLimit) {
  UInt16 *const probs = probTable;
  Byte *const win = window;
  const UInt32 wsize = windowSize;
  UInt32 state = lzState;
  UInt32 rep0 = repDist[0], rep1 = repDist[1], rep2 = repDist[2], rep3 = repDist[3];
  UInt32 pos = windowPos, total = totalPos, hist = historyLimit;
  const UInt32 pbMask = (1u << pb) - 1, lpMask = (1u << lp) - 1, lcv = lc;
  Rc rc{rcRange, rcCode, inPtr};
  UInt32 len = 0;
  int res = kLzmaOk;

  do {
    const UInt32 posState = total & pbMask;
    if (rc.Bit(probs + kIsMatch + (state << 4) + posState) == 0) {
      UInt16 *prob = probs + kLiteral;
      if (total != 0 || hist != 0) {
        UInt32 prev = win[(pos == 0 ? wsize : pos) - 1];
        prob += 0x300u * (((total & lpMask) << lcv) + (prev >> (8 - lcv)));
      }
      UInt32 symbol = 1;
      if (state < 7) {
        do {
          symbol = (symbol << 1) | rc.Bit(prob + symbol);
        } while (symbol < 0x100);
      } else {
        UInt32 matchByte = win[pos - rep0 + (pos < rep0 ? wsize : 0)];
        UInt32 offs = 0x100;
        do {
          matchByte <<= 1;
          UInt32 bit = matchByte & offs;
          if (rc.Bit(prob + offs + bit + symbol) == 0) {
            symbol <<= 1;
            offs &= ~bit;
          } else {
            symbol = (symbol << 1) | 1;
            offs &= bit;
          }
        } while (symbol < 0x100);
      }
      win[pos++] = static_cast<Byte>(symbol);
      total++;
      state = state < 4 ? 0 : (state < 10 ? state - 3 : state - 6);
    } else {
      UInt16 *lenProbs;
      bool isMatch;
      if (rc.Bit(probs + kIsRep + state) == 0) {
        isMatch = true;
        lenProbs = probs + kLenCoder;
      } else {
        isMatch = false;
        if (total == 0 && hist == 0) {
          res = kLzmaDataError;
          break;
        }
        if (rc.Bit(probs + kIsRepG0 + state) == 0) {
          if (rc.Bit(probs + kIsRep0Long + (state << 4) + posState) == 0) {
            // Short rep: one byte at the most recent distance.
            win[pos] = win[pos - rep0 + (pos < rep0 ? wsize : 0)];
            pos++;
            total++;
            state = state < 7 ? 9 : 11;
            if (hist == 0 && total >= dictSize)
              hist = dictSize;
            continue;
          }
        } else {
          UInt32 dist;
          if (rc.Bit(probs + kIsRepG1 + state) == 0) {
            dist = rep1;
          } else {
            if (rc.Bit(probs + kIsRepG2 + state) == 0) {
              dist = rep2;
            } else {
              dist = rep3;
              rep3 = rep2;
            }
            rep2 = rep1;
          }
          rep1 = rep0;
          rep0 = dist;
        }
        state = state < 7 ? 8 : 11;
        lenProbs = probs + kRepLenCoder;
      }
      len = rc.Length(lenProbs, posState);
      if (isMatch) {
        UInt32 lenState = len < 3 ? len : 3;
        UInt32 slot = rc.Tree(probs + kPosSlot + (lenState << 6), 6);
        UInt32 distance;
        if (slot < 4) {
          distance = slot;
        } else {
          unsigned numDirect = (slot >> 1) - 1;
          distance = (2 | (slot & 1)) << numDirect;
          if (slot < 14) {
            distance += rc.ReverseTree(probs + kSpecPos + distance - slot - 1, numDirect);
          } else {
            UInt32 d = 2 | (slot & 1);
            for (unsigned i = 0; i < numDirect - 4; i++)
              d = (d << 1) | rc.Direct();
            distance = (d << 4) + rc.ReverseTree(probs + kAlign, 4);
          }
        }
        if (distance == 0xFFFFFFFFu) {
          len = kLzmaEndMarkLen;
          break;
        }
        rep3 = rep2;
        rep2 = rep1;
        rep1 = rep0;
        rep0 = distance + 1;
        if (hist == 0 ? distance >= total : distance >= hist) {
          res = kLzmaDataError;
          len = 0;
          break;
        }
        state = state < 7 ? 7 : 10;
      }
      len += 2;
      if (pos == limit) {
        res = kLzmaDataError;
        len = 0;
        break;
      }
      UInt32 rem = limit - pos;
      UInt32 cur = len < rem ? len : rem;
      len -= cur;
      total += cur;
      UInt32 src = pos - rep0 + (pos < rep0 ? wsize : 0);
      if (src + cur <= wsize) {
        Byte *d = win + pos;
        const Byte *s = win + src;
        if (src + cur <= pos || pos + cur <= src) {
          std::memcpy(d, s, cur);
        } else {
          // Overlapping copy: a distance shorter than the length repeats
          // the pattern.
          for (UInt32 i = 0; i < cur; i++)
            d[i] = s[i];
        }
        pos += cur;
      } else {
        for (UInt32 i = 0; i < cur; i++) {
          win[pos++] = win[src++];
          if (src == wsize)
            src = 0;
        }
      }
    }
    if (hist == 0 && total >= dictSize)
      hist = dictSize;
  } while (pos < limit && rc.buf < bufLimit);

  rcRange = rc.range;
  rcCode = rc.code;
  inPtr = rc.buf;
  lzState = state;
  repDist[0] = rep0;
  repDist[1] = rep1;
  repDist[2] = rep2;
  repDist[3] = rep3;
  windowPos = pos;
  totalPos = total;
  historyLimit = hist;
  pendingLen = len;
  return res;
}

int CLzmaState::TrialDecode(const Byte *buf, size_t size) const {
  TrialRc rc{rcRange, rcCode, buf, buf + size};
  const UInt16 *probs = probTable;
  UInt32 state = lzState;
  const UInt32 posState = totalPos & ((1u << pb) - 1);
  unsigned bit;
  if (!rc.Bit(probs + kIsMatch + (state << 4) + posState, bit))
    return kTrialIncomplete;
  if (bit == 0) {
    const UInt16 *prob = probs + kLiteral;
    if (totalPos != 0 || historyLimit != 0) {
      UInt32 prev = window[(windowPos == 0 ? windowSize : windowPos) - 1];
      prob += 0x300u * (((totalPos & ((1u << lp) - 1)) << lc) + (prev >> (8 - lc)));
    }
    UInt32 symbol = 1;
    if (state < 7) {
      do {
        if (!rc.Bit(prob + symbol, bit))
          return kTrialIncomplete;
        symbol = (symbol << 1) | bit;
      } while (symbol < 0x100);
    } else {
      UInt32 rep0 = repDist[0];
      UInt32 matchByte = window[windowPos - rep0 + (windowPos < rep0 ? windowSize : 0)];
      UInt32 offs = 0x100;
      do {
        matchByte <<= 1;
        UInt32 mbit = matchByte & offs;
        if (!rc.Bit(prob + offs + mbit + symbol, bit))
          return kTrialIncomplete;
        symbol = (symbol << 1) | bit;
        offs &= bit ? mbit : ~mbit;
      } while (symbol < 0x100);
    }
    return kTrialLiteral;
  }
  if (!rc.Bit(probs + kIsRep + state, bit))
    return kTrialIncomplete;
  UInt32 len;
  if (bit == 0) {
    if (!rc.Length(probs + kLenCoder, posState, len))
      return kTrialIncomplete;
    UInt32 lenState = len < 3 ? len : 3;
    UInt32 slot;
    if (!rc.Tree(probs + kPosSlot + (lenState << 6), 6, slot))
      return kTrialIncomplete;
    if (slot >= 4) {
      unsigned numDirect = (slot >> 1) - 1;
      UInt32 base = (2 | (slot & 1)) << numDirect;
      if (slot < 14) {
        if (!rc.ReverseTree(probs + kSpecPos + base - slot - 1, numDirect))
          return kTrialIncomplete;
      } else {
        for (unsigned i = 0; i < numDirect - 4; i++)
          if (!rc.Direct())
            return kTrialIncomplete;
        if (!rc.ReverseTree(probs + kAlign, 4))
          return kTrialIncomplete;
      }
    }
    return kTrialMatch;
  }
  if (!rc.Bit(probs + kIsRepG0 + state, bit))
    return kTrialIncomplete;
  if (bit == 0) {
    if (!rc.Bit(probs + kIsRep0Long + (state << 4) + posState, bit))
      return kTrialIncomplete;
    if (bit == 0)
      return kTrialRep;
  } else {
    if (!rc.Bit(probs + kIsRepG1 + state, bit))
      return kTrialIncomplete;
    if (bit != 0 && !rc.Bit(probs + kIsRepG2 + state, bit))
      return kTrialIncomplete;
  }
  if (!rc.Length(probs + kRepLenCoder, posState, len))
    return kTrialIncomplete;
  return kTrialRep;
}

int CLzmaState::DecodeToWindow(UInt32 windowLimit, const Byte *src, size_t *srcCount, int mustEnd, int *status) {
  size_t inSize = *srcCount;
  *srcCount = 0;
  *status = kLzmaStatusNone;
  CopyPending(windowLimit);

  while (pendingLen != kLzmaEndMarkLen) {
    if (needRcInit) {
      while (inSize > 0 && holdCount < 5) {
        holdBytes[holdCount++] = *src++;
        (*srcCount)++;
        inSize--;
      }
      if (holdCount < 5) {
        *status = kLzmaStatusNeedsInput;
        return kLzmaOk;
      }
      if (holdBytes[0] != 0)
        return kLzmaDataError;
      rcCode = ReadBe32(holdBytes + 1);
      rcRange = 0xFFFFFFFFu;
      needRcInit = false;
      holdCount = 0;
    }

    bool checkEnd = false;
    if (windowPos >= windowLimit) {
      if (pendingLen == 0 && rcCode == 0) {
        *status = kLzmaStatusMaybeFinished;
        return kLzmaOk;
      }
      if (mustEnd == 0) {
        *status = kLzmaStatusLimitReached;
        return kLzmaOk;
      }
      if (pendingLen != 0) {
        *status = kLzmaStatusLimitReached;
        return kLzmaDataError;
      }
      checkEnd = true;
    }

    if (needProbReset)
      ResetProbsAndState();

    if (holdCount == 0) {
      const Byte *bufLimit;
      if (inSize < kLzmaHoldMax || checkEnd) {
        int kind = TrialDecode(src, inSize);
        if (kind == kTrialIncomplete) {
          std::memcpy(holdBytes, src, inSize);
          holdCount = static_cast<UInt32>(inSize);
          *srcCount += inSize;
          *status = kLzmaStatusNeedsInput;
          return kLzmaOk;
        }
        if (checkEnd && kind != kTrialMatch) {
          *status = kLzmaStatusLimitReached;
          return kLzmaDataError;
        }
        bufLimit = src; // one symbol
      } else {
        bufLimit = src + inSize - kLzmaHoldMax;
      }
      inPtr = src;
      if (DecodeReal(windowLimit, bufLimit) != kLzmaOk)
        return kLzmaDataError;
      size_t used = static_cast<size_t>(inPtr - src);
      *srcCount += used;
      src += used;
      inSize -= used;
    } else {
      UInt32 rem = holdCount;
      size_t lookAhead = 0;
      while (rem < kLzmaHoldMax && lookAhead < inSize)
        holdBytes[rem++] = src[lookAhead++];
      holdCount = rem;
      if (rem < kLzmaHoldMax || checkEnd) {
        int kind = TrialDecode(holdBytes, rem);
        if (kind == kTrialIncomplete) {
          *srcCount += lookAhead;
          *status = kLzmaStatusNeedsInput;
          return kLzmaOk;
        }
        if (checkEnd && kind != kTrialMatch) {
          *status = kLzmaStatusLimitReached;
          return kLzmaDataError;
        }
      }
      inPtr = holdBytes;
      if (DecodeReal(windowLimit, holdBytes) != kLzmaOk)
        return kLzmaDataError;
      size_t usedHeld = static_cast<size_t>(inPtr - holdBytes);
      // Only the bytes of the input that the symbol used count as consumed.
      size_t fromInput = usedHeld - (rem - lookAhead);
      *srcCount += fromInput;
      src += fromInput;
      inSize -= fromInput;
      holdCount = 0;
    }
  }
  *status = kLzmaStatusEndMark;
  return rcCode == 0 ? kLzmaOk : kLzmaDataError;
}

// ---- coder object

CLzmaDecoder::~CLzmaDecoder() {
  state.Free();
  FreeBuffer(inputBlock);
}

HRESULT CLzmaDecoder::QueryInterface(const IID &iid, void **out) {
  if (AnswerInterface<ICoder>(this, iid, out, true))
    return S_OK;
  if (AnswerInterface<ISetDecoderProps>(this, iid, out))
    return S_OK;
  if (AnswerInterface<IBufferSizes>(this, iid, out))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CLzmaDecoder::SetDecoderProps(const Byte *data, UInt32 size) {
  int res = state.Allocate(data, size);
  if (res != kLzmaOk)
    return LzmaResultToHResult(res);
  propsReady = true;
  if (!inputBlock || inputBlockSize != inputBlockWanted) {
    FreeBuffer(inputBlock);
    inputBlockSize = 0;
    inputBlock = static_cast<Byte *>(AllocateBuffer(inputBlockWanted));
    if (!inputBlock)
      return E_OUTOFMEMORY;
    inputBlockSize = inputBlockWanted;
  }
  return S_OK;
}

HRESULT CLzmaDecoder::SetInputBlockSize(UInt32, UInt32 size) {
  inputBlockWanted = size;
  return S_OK;
}

HRESULT CLzmaDecoder::SetOutputBlockSize(UInt32, UInt32 size) {
  outStepSize = size;
  return S_OK;
}

void CLzmaDecoder::SetOutSize(const UInt64 *outSize) {
  inDone = 0;
  inputPos = inputEnd = 0;
  hasOutLimit = outSize != nullptr;
  outLimit = outSize ? *outSize : 0;
  outDone = 0;
  flushedPos = 0;
  state.InitStream();
}

HRESULT CLzmaDecoder::Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *, const UInt64 *outSize,
                           IRatioProgress *progress) {
  // A later failed SetDecoderProps may have dropped the tables.
  if (!inputBlock || !propsReady || !state.window || !state.probTable)
    return E_INVALIDARG;
  SetOutSize(outSize);
  const UInt64 progressBase = inDone;
  UInt32 step = outStepSize == 0 ? 1 : outStepSize;
  auto computeFlushPoint = [&]() {
    return state.windowSize - state.windowPos < step ? state.windowSize : state.windowPos + step;
  };
  UInt32 flushPoint = computeFlushPoint();

  for (;;) {
    if (inputPos == inputEnd) {
      inputPos = inputEnd = 0;
      UInt32 got = 0;
      HRESULT hr = inStream->Read(inputBlock, inputBlockSize, &got);
      if (hr != S_OK)
        return hr;
      inputEnd = got;
    }
    UInt32 allowed = flushPoint - state.windowPos;
    if (hasOutLimit) {
      UInt64 missing = outLimit - outDone;
      if (missing < allowed)
        allowed = static_cast<UInt32>(missing);
    }
    const UInt32 posBefore = state.windowPos;
    size_t consumed = inputEnd - inputPos;
    int status;
    int res = state.DecodeToWindow(state.windowPos + allowed, inputBlock + inputPos, &consumed, 0, &status);
    const UInt32 produced = state.windowPos - posBefore;
    inputPos += consumed;
    inDone += consumed;
    outDone += produced;

    const bool idle = consumed == 0 && produced == 0;
    const bool outReached = hasOutLimit && outDone >= outLimit;
    if (res != kLzmaOk || state.windowPos == flushPoint || idle || outReached) {
      HRESULT wr = WriteAll(outStream, state.window + flushedPos, state.windowPos - flushedPos);
      flushedPos = state.windowPos;
      if (state.windowPos == state.windowSize)
        state.windowPos = flushedPos = 0;
      flushPoint = computeFlushPoint();
      if (res != kLzmaOk)
        return S_FALSE;
      if (wr != S_OK)
        return wr;
      if (outReached)
        return S_OK;
      if (idle)
        return status == kLzmaStatusEndMark ? S_OK : S_FALSE;
    }
    if (progress) {
      UInt64 in = inDone - progressBase;
      HRESULT hr = progress->ReportRatio(&in, &outDone);
      if (hr != S_OK)
        return hr;
    }
  }
}

} // namespace jamorin
