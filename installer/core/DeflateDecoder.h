// Deflate decoder with a 32 KiB window.
#pragma once

#include "Buffers.h"

namespace jamorin {

// Fills the bit-reversal table; done once, before the first decoder runs.
void InitBitReverseTable();

class CDeflateBitReader {
public:
  UInt32 freeBits = 32;
  UInt32 reversedBits = 0;
  CInBuffer input;
  UInt32 phantomBytes = 0;
  UInt32 lsbBits = 0;

  void Init() {
    input.Reset();
    freeBits = 32;
    reversedBits = 0;
    lsbBits = 0;
    phantomBytes = 0;
  }
  void Refill();
  UInt32 PeekBits(unsigned n) {
    Refill();
    return ((reversedBits >> (8 - freeBits)) & 0xFFFFFF) >> (24 - n);
  }
  void SkipBits(unsigned n) {
    freeBits += n;
    lsbBits >>= n;
  }
  UInt32 TakeBits(unsigned n) {
    Refill();
    UInt32 v = lsbBits & ((1u << n) - 1);
    SkipBits(n);
    return v;
  }
  void SkipToByte() { SkipBits((32 - freeBits) & 7); }
  Byte TakeAlignedByte();
  UInt64 Consumed() const { return input.Consumed() + phantomBytes - ((32 - freeBits) >> 3); }
  bool UsedPhantomBits() const { return phantomBytes != 0 && phantomBytes * 8 > 32 - freeBits; }
};

template <UInt32 kNumSymbols> class CHuffmanDecoder {
public:
  static constexpr unsigned kMaxLen = 15;
  static constexpr unsigned kDirectBits = 9;

  bool Build(const Byte *lens);
  UInt32 Decode(CDeflateBitReader &reader) const {
    unsigned len;
    UInt32 sym = DecodeValue(reader.PeekBits(kMaxLen), len);
    reader.SkipBits(len);
    return sym;
  }
  // Symbol of the 15 bits v (first bit highest) and its code length;
  // 0xFFFFFFFF for an invalid code.
  UInt32 DecodeValue(UInt32 v, unsigned &len) const {
    if (v < codeLimit[kDirectBits]) {
      UInt32 e = directEntry[v >> (kMaxLen - kDirectBits)];
      len = e >> 16;
      e &= 0xFFFF;
      return e == 0xFFFF ? 0xFFFFFFFFu : e;
    }
    for (len = kDirectBits + 1; v >= codeLimit[len]; len++) {
    }
    UInt32 index = firstIndex[len] + ((v - codeLimit[len - 1]) >> (kMaxLen - len));
    if (index >= kNumSymbols)
      return 0xFFFFFFFFu;
    return symbolOrder[index];
  }

  UInt32 codeLimit[kMaxLen + 1];
  UInt32 firstIndex[kMaxLen + 1];
  UInt32 symbolOrder[kNumSymbols];
  Byte prefixLen[1u << kDirectBits];
  // For each 9-bit prefix of a code of at most 9 bits: the symbol (0xFFFF
  // when none) and, in the upper half, the code length.
  UInt32 directEntry[1u << kDirectBits];
  // directEntry indexed by the next 9 bits in stream order (first bit
  // lowest); length 0 marks a longer code.
  UInt32 lsbEntry[1u << kDirectBits];
};

class CDeflateDecoder final : public ICoder, public IInputCount, private RefCountedObject {
public:
  CDeflateDecoder();
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *inSize, const UInt64 *outSize,
               IRatioProgress *progress) override;
  HRESULT GetInputCount(UInt64 *value) override;

  CLzWindow window;
  CDeflateBitReader bits;
  CHuffmanDecoder<288> litLenCode;
  CHuffmanDecoder<32> distCode;
  CHuffmanDecoder<19> lengthsCode;
  UInt32 storedLeft = 0;
  bool lastBlock = false, inStoredBlock = false;
  UInt32 distCodeCount = 0;
  bool needBitsInit = true;
  Int32 pendingLen = -2;
  UInt32 pendingDist = 0;
  bool needHeader = true;

private:
  void SetOutSize(const UInt64 *outSize);
  HRESULT CodeReal(IByteSink *outStream, const UInt64 *outSize, IRatioProgress *progress);
  HRESULT DecodeStep(UInt32 curSize);
  HRESULT DecodeFast(UInt32 &allowed);
  bool ReadBlockHeader();
};

} // namespace jamorin
