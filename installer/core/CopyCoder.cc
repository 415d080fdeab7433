#include "CopyCoder.h"

#include "Memory.h"

namespace jamorin {

CPlainCopyCoder::~CPlainCopyCoder() {
  FreeBigBuffer(block);
}

HRESULT CPlainCopyCoder::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid || iid == ICoder::kIid) {
    *out = static_cast<ICoder *>(this);
    AddRef();
    return S_OK;
  }
  if (AnswerInterface<IInputCount>(this, iid, out))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CPlainCopyCoder::Code(IByteSource *inStream, IByteSink *outStream, const UInt64 * /*inSize*/,
                              const UInt64 *outSize, IRatioProgress *progress) {
  if (!block) {
    block = static_cast<Byte *>(AllocateBigBuffer(kBlockSize));
    if (!block)
      return E_OUTOFMEMORY;
  }
  copied = 0;
  for (;;) {
    UInt32 size = kBlockSize;
    if (outSize && *outSize - copied < size)
      size = static_cast<UInt32>(*outSize - copied);
    if (size == 0)
      return S_OK;
    UInt32 got = 0;
    HRESULT hr = inStream->Read(block, size, &got);
    if (hr != S_OK)
      return hr;
    if (got == 0)
      return S_OK;
    if (outStream) {
      hr = WriteAll(outStream, block, got);
      if (hr != S_OK)
        return hr;
    }
    copied += got;
    if (progress) {
      hr = progress->ReportRatio(&copied, &copied);
      if (hr != S_OK)
        return hr;
    }
  }
}

HRESULT CPlainCopyCoder::GetInputCount(UInt64 *value) {
  if (value)
    *value = copied;
  return S_OK;
}

} // namespace jamorin
