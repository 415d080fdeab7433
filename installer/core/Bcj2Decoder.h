// Four-stream x86 branch converter: merges the main stream, the CALL and
// JMP target streams and the range-coded flags back into one output.
#pragma once

#include "Buffers.h"

namespace jamorin {

class CBcj2Decoder final : public IMultiCoder, public IBufferSizes, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Code(IByteSource *const *sources, const UInt64 *const *sourceSizes, UInt32 sourceCount,
               IByteSink *const *sinks, const UInt64 *const *sinkSizes, UInt32 sinkCount,
               IRatioProgress *progress) override;
  HRESULT SetInputBlockSize(UInt32 streamNo, UInt32 size) override;
  HRESULT SetOutputBlockSize(UInt32 streamNo, UInt32 size) override;

  CInBuffer mainIn, callIn, jumpIn;
  struct {
    CInBuffer input;
    UInt32 rcRange = 0, rcCode = 0;
  } flagDecoder;
  UInt32 flagProbs[258] = {};
  COutBuffer output;
  UInt32 inputBlockSizes[4] = {0x100000, 0x100000, 0x100000, 0x100000};
  UInt32 outputBlockSize = 0x10000;

private:
  HRESULT CodeReal(IByteSource *const *sources, IByteSink *sink, IRatioProgress *progress);
  unsigned DecodeFlag(UInt32 index);
  void ReleaseStreams();
};

} // namespace jamorin
