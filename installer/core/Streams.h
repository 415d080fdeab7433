// Byte sources, byte sinks, coders and progress receivers, the helper
// loops every coder uses and the small stream adaptors.
#pragma once

#include "Com.h"
#include "FileHandle.h"
#include "Threads.h"
#include "Types.h"

namespace jamorin {

struct IByteSource : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(3, 1);
  virtual HRESULT Read(void *data, UInt32 size, UInt32 *count) = 0;

protected:
  ~IByteSource() = default;
};

struct IByteSink : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(3, 2);
  virtual HRESULT Write(const void *data, UInt32 size, UInt32 *count) = 0;

protected:
  ~IByteSink() = default;
};

enum StreamOrigin : UInt32 {
  STREAM_SEEK_SET = 0,
  STREAM_SEEK_CUR = 1,
  STREAM_SEEK_END = 2
};

struct ISeekableSource : IByteSource {
  static constexpr IID kIid = MakeInterfaceId(3, 3);
  virtual HRESULT Seek(Int64 offset, UInt32 origin, UInt64 *resultPos) = 0;

protected:
  ~ISeekableSource() = default;
};

struct ISeekableSink : IByteSink {
  static constexpr IID kIid = MakeInterfaceId(3, 4);
  virtual HRESULT Seek(Int64 offset, UInt32 origin, UInt64 *resultPos) = 0;
  virtual HRESULT SetSize(UInt64 size) = 0;

protected:
  ~ISeekableSink() = default;
};

struct IStreamSize : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(3, 6);
  virtual HRESULT GetSize(UInt64 *size) = 0;

protected:
  ~IStreamSize() = default;
};

struct ISinkFlush : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(3, 7);
  virtual HRESULT Flush() = 0;

protected:
  ~ISinkFlush() = default;
};

// The extraction's overall progress receiver (one running total).
struct IProgress : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(0, 5);
  virtual HRESULT SetTotal(UInt64 total) = 0;
  virtual HRESULT ReportCompleted(const UInt64 *value) = 0;

protected:
  ~IProgress() = default;
};

struct IRatioProgress : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(4, 4);
  virtual HRESULT ReportRatio(const UInt64 *inSize, const UInt64 *outSize) = 0;

protected:
  ~IRatioProgress() = default;
};

struct ICoder : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(4, 5);
  virtual HRESULT Code(IByteSource *inStream, IByteSink *outStream, const UInt64 *inSize, const UInt64 *outSize,
                       IRatioProgress *progress) = 0;

protected:
  ~ICoder() = default;
};

// Coder with several inputs and outputs; reached through the pointer the
// codec's create function returns, never queried.
struct IMultiCoder : IUnknown {
  virtual HRESULT Code(IByteSource *const *sources, const UInt64 *const *sourceSizes, UInt32 sourceCount,
                       IByteSink *const *sinks, const UInt64 *const *sinkSizes, UInt32 sinkCount,
                       IRatioProgress *progress) = 0;

protected:
  ~IMultiCoder() = default;
};

struct ISetDecoderProps : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(4, 0x22);
  virtual HRESULT SetDecoderProps(const Byte *data, UInt32 size) = 0;

protected:
  ~ISetDecoderProps() = default;
};

struct IInputCount : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(4, 0x24);
  virtual HRESULT GetInputCount(UInt64 *value) = 0;

protected:
  ~IInputCount() = default;
};

struct ISetSource : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(4, 0x31);
  virtual HRESULT SetSource(IByteSource *stream) = 0;
  virtual HRESULT ReleaseSource() = 0;

protected:
  ~ISetSource() = default;
};

struct ISetSink : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(4, 0x32);
  virtual HRESULT SetSink(IByteSink *stream) = 0;
  virtual HRESULT ReleaseSink() = 0;

protected:
  ~ISetSink() = default;
};

struct IBufferSizes : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(4, 0x35);
  virtual HRESULT SetInputBlockSize(UInt32 streamNo, UInt32 size) = 0;
  virtual HRESULT SetOutputBlockSize(UInt32 streamNo, UInt32 size) = 0;

protected:
  ~IBufferSizes() = default;
};

// Bare in-place block filter.
struct IBlockFilter : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(4, 0x40);
  virtual HRESULT Init() = 0;
  // Returns how many bytes at the start of the block are final.
  virtual UInt32 Filter(Byte *data, UInt32 size) = 0;

protected:
  ~IBlockFilter() = default;
};

// Helper loops.
HRESULT ReadAvailable(IByteSource *source, void *data, size_t *size);
HRESULT ReadRequired(IByteSource *source, void *data, size_t size);
HRESULT WriteAll(IByteSink *sink, const void *data, size_t size);

// Adaptors.
class CFileSource final : public ISeekableSource, public IStreamSize, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Read(void *data, UInt32 size, UInt32 *count) override;
  HRESULT Seek(Int64 offset, UInt32 origin, UInt64 *resultPos) override;
  HRESULT GetSize(UInt64 *size) override;

  CReadFile file;
};

class CFileSink final : public ISeekableSink, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Write(const void *data, UInt32 size, UInt32 *count) override;
  HRESULT Seek(Int64 offset, UInt32 origin, UInt64 *resultPos) override;
  HRESULT SetSize(UInt64 size) override;

  CWriteFile file;
  UInt64 bytesWritten = 0;
};

class CLimitedSource final : public IByteSource, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Read(void *data, UInt32 size, UInt32 *count) override;
  void Init(IByteSource *inner, UInt64 limitValue) {
    source = inner;
    limit = limitValue;
    pos = 0;
    sourceEnded = false;
  }

  ComPtr<IByteSource> source;
  UInt64 limit = 0;
  UInt64 pos = 0;
  bool sourceEnded = false;
};

// A seekable source shared by several readers, each with its own position.
struct CSharedSource {
  ComPtr<ISeekableSource> source;
  CCriticalSection lock;
  HRESULT ReadAt(UInt64 position, void *data, UInt32 size, UInt32 *count);
};

class CSharedSourceReader final : public IByteSource, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Read(void *data, UInt32 size, UInt32 *count) override;

  CSharedSource *shared = nullptr;
  UInt64 pos = 0;
};

class CMemorySink final : public IByteSink, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Write(const void *data, UInt32 size, UInt32 *count) override;
  void Init(Byte *buf, size_t cap) {
    buffer = buf;
    capacity = cap;
    pos = 0;
  }

  Byte *buffer = nullptr;
  size_t capacity = 0;
  size_t pos = 0;
};

class CCrcSink final : public IByteSink, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Write(const void *data, UInt32 size, UInt32 *count) override;
  void Init(IByteSink *inner, bool enableCrc) {
    sink = inner;
    bytesWritten = 0;
    crc = 0xFFFFFFFFu;
    crcEnabled = enableCrc;
  }
  UInt32 FinalCrc() const { return crc ^ 0xFFFFFFFFu; }

  ComPtr<IByteSink> sink;
  UInt64 bytesWritten = 0;
  UInt32 crc = 0xFFFFFFFFu;
  bool crcEnabled = true;
};

class CProgressAdaptor final : public IRatioProgress, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT ReportRatio(const UInt64 *inSize, const UInt64 *outSize) override;
  void Init(IProgress *receiverValue, bool reportInputValue);
  HRESULT ReportCurrentTotals() { return ReportRatio(nullptr, nullptr); }

  ComPtr<IProgress> receiver;
  ComPtr<IRatioProgress> receiverRatio;
  bool reportInput = false;
  UInt64 totalOffset = 0;
  UInt64 baseIn = 0;
  UInt64 baseOut = 0;
  bool forwardRatio = true;
  bool forwardTotal = true;
};

} // namespace jamorin
