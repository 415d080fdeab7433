// The Copy method: bytes pass unchanged, up to the requested size.
#pragma once

#include "Streams.h"

namespace jamorin {

class CPlainCopyCoder final : public ICoder, public IInputCount, private RefCountedObject {
public:
  ~CPlainCopyCoder() override;
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *inSize, const UInt64 *outSize,
               IRatioProgress *progress) override;
  HRESULT GetInputCount(UInt64 *value) override;

  static constexpr UInt32 kBlockSize = 0x20000;
  Byte *block = nullptr;
  UInt64 copied = 0;
};

} // namespace jamorin
