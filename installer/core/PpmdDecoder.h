// PPMd (variant H) decoder with the range decoder of the 7z format.
#pragma once

#include "Streams.h"

namespace jamorin {

class CByteInReader {
public:
  static constexpr UInt32 kBlockSize = 0x100000;
  Byte *readPtr = nullptr;
  Byte *endPtr = nullptr;
  Byte *startPtr = nullptr;
  UInt32 blockSize = kBlockSize;
  IByteSource *source = nullptr;
  UInt64 consumedBefore = 0;
  bool overrun = false;
  HRESULT readResult = S_OK;

  void Reset() {
    readPtr = endPtr = startPtr;
    consumedBefore = 0;
    overrun = false;
    readResult = S_OK;
  }
  Byte NextByte() {
    if (readPtr != endPtr)
      return *readPtr++;
    return NextByteSlow();
  }
  UInt64 Consumed() const { return consumedBefore + static_cast<UInt64>(readPtr - startPtr); }

private:
  Byte NextByteSlow();
};

class CPpmdRangeDecoder {
public:
  UInt32 rcRange = 0, rcCode = 0;
  CByteInReader *reader = nullptr;

  bool Start();
  UInt32 Threshold(UInt32 total) { return rcCode / (rcRange /= total); }
  void Consume(UInt32 start, UInt32 size) {
    rcCode -= start * rcRange;
    rcRange *= size;
    Normalise();
  }
  unsigned Bit(UInt32 size0) {
    UInt32 bound = (rcRange >> 14) * size0;
    unsigned bit;
    if (rcCode < bound) {
      rcRange = bound;
      bit = 0;
    } else {
      rcCode -= bound;
      rcRange -= bound;
      bit = 1;
    }
    Normalise();
    return bit;
  }
  void Normalise() {
    if (rcRange < (1u << 24)) {
      rcCode = (rcCode << 8) | reader->NextByte();
      rcRange <<= 8;
      if (rcRange < (1u << 24)) {
        rcCode = (rcCode << 8) | reader->NextByte();
        rcRange <<= 8;
      }
    }
  }
};

// The statistics model and its memory arena.
class CPpmdState {
public:
  CPpmdState();
  CPpmdState(const CPpmdState &) = delete;
  CPpmdState &operator=(const CPpmdState &) = delete;
  ~CPpmdState() { Free(); }

  bool Allocate(UInt32 size);
  void Free();
  void Init(unsigned maxOrder);
  // Next symbol (0..255), -1 at the end mark, -2 or lower for bad data.
  int DecodeSymbol(CPpmdRangeDecoder &rc);
  UInt32 Size() const { return size_; }

  struct State;
  struct Context;
  struct See {
    UInt16 summ;
    Byte shift;
    Byte count;
  };

private:
  Byte *Ptr(UInt32 ref) const { return base_ + ref; }
  UInt32 Ref(const void *p) const { return static_cast<UInt32>(static_cast<const Byte *>(p) - base_); }
  Context *Ctx(UInt32 ref) const { return reinterpret_cast<Context *>(base_ + ref); }
  State *Stats(const Context *c) const;
  static State *OneState(Context *c);
  Context *Suffix(const Context *c) const;

  void RestartModel();
  void InsertNode(void *node, unsigned indx);
  void *RemoveNode(unsigned indx);
  void SplitBlock(void *ptr, unsigned oldIndx, unsigned newIndx);
  void GlueFreeBlocks();
  void *AllocUnitsRare(unsigned indx);
  void *AllocUnits(unsigned indx);
  void *ShrinkUnits(void *oldPtr, unsigned oldNU, unsigned newNU);
  Context *CreateSuccessors(bool skip);
  void UpdateModel();
  void Rescale();
  void NextContext();
  void Update1();
  void Update1_0();
  void Update2();
  void UpdateBin();
  See *MakeEscFreq(unsigned numMasked, UInt32 *escFreq);
  UInt16 *BinSumm();

  Context *minContext_ = nullptr;
  Context *maxContext_ = nullptr;
  State *foundState_ = nullptr;
  unsigned orderFall_ = 0, initEsc_ = 0, prevSuccess_ = 0, maxOrder_ = 0, hiBitsFlag_ = 0;
  Int32 runLength_ = 0, initRL_ = 0;

  UInt32 size_ = 0;
  UInt32 glueCount_ = 0;
  Byte *base_ = nullptr;
  Byte *loUnit_ = nullptr;
  Byte *hiUnit_ = nullptr;
  Byte *text_ = nullptr;
  Byte *unitsStart_ = nullptr;
  UInt32 alignOffset_ = 0;

  Byte indx2Units_[38];
  Byte units2Indx_[128];
  UInt32 freeList_[38];
  Byte ns2Indx_[256], ns2BSIndx_[256], hb2Flag_[256];
  See dummySee_;
  See see_[25][16];
  UInt16 binSumm_[128][64];
};

class CPpmdDecoder final : public ICoder, public ISetDecoderProps, private RefCountedObject {
public:
  ~CPpmdDecoder() override;
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *inSize, const UInt64 *outSize,
               IRatioProgress *progress) override;
  HRESULT SetDecoderProps(const Byte *data, UInt32 size) override;

  static constexpr UInt32 kOutBlockSize = 0x100000;
  Byte *outputBlock = nullptr;
  CPpmdRangeDecoder rc;
  CByteInReader reader;
  CPpmdState stats;
  Byte maxOrder = 0;
  bool hasOutLimit = false;
  int phase = 0;
  UInt64 outLimit = 0, produced = 0;

private:
  void SetOutSize(const UInt64 *outSize);
  HRESULT DecodeBlock(Byte *dest, UInt32 size, UInt32 *stored);
};

} // namespace jamorin
