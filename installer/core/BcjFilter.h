// The x86 branch converter (BCJ) and the adapter that lets any block
// filter sit in a coder chain.
#pragma once

#include "Streams.h"

namespace jamorin {

// Decoding direction of the x86 converter; returns how many bytes at the
// start of data are final.
UInt32 ConvertX86Branches(Byte *data, UInt32 size, UInt32 start, UInt32 &state);

class CBcjFilter final : public IBlockFilter, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Init() override;
  UInt32 Filter(Byte *data, UInt32 size) override;

  UInt32 streamPos = 0;
  UInt32 maskState = 0;
};

class CFilterAdapter final : public ICoder,
                             public ISetSource,
                             public IByteSource,
                             public ISetSink,
                             public IByteSink,
                             public ISinkFlush,
                             public ISetDecoderProps,
                             private RefCountedObject {
public:
  static constexpr UInt32 kBlockSize = 0x20000;
  // Raises the integer 1 when the block cannot be allocated.
  explicit CFilterAdapter(IBlockFilter *f);
  ~CFilterAdapter() override;
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING

  HRESULT Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *inSize, const UInt64 *outSize,
               IRatioProgress *progress) override;
  HRESULT SetSource(IByteSource *stream) override;
  HRESULT ReleaseSource() override;
  HRESULT Read(void *data, UInt32 size, UInt32 *count) override;
  HRESULT SetSink(IByteSink *stream) override;
  HRESULT ReleaseSink() override;
  HRESULT Write(const void *data, UInt32 size, UInt32 *count) override;
  HRESULT Flush() override;
  HRESULT SetDecoderProps(const Byte *data, UInt32 size) override;

  Byte *block = nullptr;
  ComPtr<IByteSource> source;
  ComPtr<IByteSink> sink;
  UInt32 held = 0, readyBegin = 0, readyEnd = 0;
  bool hasOutLimit = false;
  UInt64 outLimit = 0, delivered = 0;
  ComPtr<ISetDecoderProps> filterProps;
  ComPtr<IBlockFilter> filter;

private:
  HRESULT Restart();
  HRESULT WriteCapped(IByteSink *target, UInt32 size);
  bool propsQueried_ = false;
};

} // namespace jamorin
