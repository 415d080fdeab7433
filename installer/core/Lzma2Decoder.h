// LZMA2: the chunk parser around the LZMA core and its coder object.
#pragma once

#include "LzmaDecoder.h"

namespace jamorin {

enum Lzma2Phase : int {
  kL2Control = 0,
  kL2Unpack1,
  kL2Unpack2,
  kL2Pack1,
  kL2Pack2,
  kL2Props,
  kL2DataStart,
  kL2Data,
  kL2Finished,
  kL2Error
};

struct CLzma2State {
  CLzmaState lzma;
  UInt32 chunkPacked = 0, chunkUnpacked = 0;
  int phase = kL2Control;
  Byte chunkControl = 0;
  bool mustResetDict = true, mustResetState = true, mustSetProps = true;

  int Lzma2Allocate(Byte dictByte);
  void Lzma2Init();
  int Lzma2DecodeToWindow(UInt32 windowLimit, const Byte *src, size_t *srcCount, int mustEnd, int *status);

private:
  int ParseHeaderByte(Byte b);
  bool IsLzmaChunk() const { return (chunkControl & 0x80) != 0; }
};

// Dictionary size named by the LZMA2 property byte (b <= 40).
UInt32 Lzma2DictSize(Byte b);

class CLzma2Decoder final : public ICoder, public ISetDecoderProps, public IInputCount, private RefCountedObject {
public:
  ~CLzma2Decoder() override;
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *inSize, const UInt64 *outSize,
               IRatioProgress *progress) override;
  HRESULT SetDecoderProps(const Byte *data, UInt32 size) override;
  HRESULT GetInputCount(UInt64 *value) override;

  static constexpr UInt32 kInputBlockSize = 0x100000;
  Byte *inputBlock = nullptr;
  size_t inputPos = 0, inputEnd = 0;
  CLzma2State state;
  bool hasOutLimit = false;
  UInt64 outLimit = 0, inDone = 0, outDone = 0;

private:
  void SetOutSize(const UInt64 *outSize);
};

} // namespace jamorin
