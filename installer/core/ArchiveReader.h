// The 7z archive reader: finding and reading the headers, the archive
// handler the front end talks to, and the extraction interfaces.
#pragma once

#include <vector>

#include "ArchiveCatalog.h"
#include "Com.h"
#include "PropValue.h"
#include "Streams.h"

namespace jamorin {

// Item property ids.
enum ItemPropertyId : UInt32 {
  kItemPath = 3,
  kItemIsDir = 6,
  kItemSize = 7,
  kItemPackedSize = 8,
  kItemAttributes = 9,
  kItemCreated = 10,
  kItemAccessed = 11,
  kItemModified = 12,
  kItemEncrypted = 15,
  kItemCrc = 19,
  kItemIsAnti = 21,
  kItemStartPos = 29
};

enum AskMode : Int32 {
  kAskExtract = 0,
  kAskTest = 1,
  kAskSkip = 2
};
enum ItemResult : Int32 {
  kResultOk = 0,
  kResultUnsupportedMethod = 1,
  kResultDataError = 2,
  kResultCrcError = 3
};

// The front end's side of an extraction: totals, progress, one output per
// entry and one result per entry.
struct IExtractionCallback : IProgress {
  static constexpr IID kIid = MakeInterfaceId(6, 0x20);
  virtual HRESULT OpenItemSink(UInt32 index, IByteSink **sink, Int32 askMode) = 0;
  virtual HRESULT BeginItem(Int32 askMode) = 0;
  virtual HRESULT EndItem(Int32 result) = 0;

protected:
  ~IExtractionCallback() = default;
};

// Sizes of the parts a sink expects, asked by coders that split output.
struct ISubStreamSizes : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(4, 0x30);
  virtual HRESULT GetSubStreamSize(UInt64 index, UInt64 *size) = 0;

protected:
  ~ISubStreamSizes() = default;
};

struct IArchiveReader : IUnknown {
  static constexpr IID kIid = MakeInterfaceId(6, 0x60);
  virtual HRESULT OpenArchive(ISeekableSource *stream, const UInt64 *searchLimit, IUnknown *openCallback) = 0;
  virtual HRESULT CloseArchive() = 0;
  virtual HRESULT GetItemCount(UInt32 *count) = 0;
  virtual HRESULT GetItemProperty(UInt32 index, UInt32 propId, PROPVARIANT *value) = 0;
  virtual HRESULT ExtractItems(const UInt32 *indices, UInt32 count, Int32 testMode, IExtractionCallback *callback) = 0;
  virtual HRESULT GetArchiveValue(UInt32 propId, PROPVARIANT *value) = 0;
  virtual HRESULT GetItemPropertyCount(UInt32 *count) = 0;
  virtual HRESULT DescribeItemProperty(UInt32 index, BSTR *name, UInt32 *propId, UInt16 *type) = 0;
  virtual HRESULT GetArchiveValueCount(UInt32 *count) = 0;
  virtual HRESULT DescribeArchiveValue(UInt32 index, BSTR *name, UInt32 *propId, UInt16 *type) = 0;

protected:
  ~IArchiveReader() = default;
};

} // namespace jamorin

namespace NArchive::N7z {

// Signature of the start header (the first byte is fixed up once at
// start-up so that the program image never holds it in a row).
extern Byte kSignature[6];

class CHeaderReader {
public:
  ComPtr<ISeekableSource> stream;
  std::vector<CHeaderBytes> sources;
  UInt64 archiveStart = 0;
  UInt64 fileEnd = 0;
  Byte startHeader[32] = {};

  // Stream level.
  HRESULT OpenSource(ISeekableSource *source, const UInt64 *limit);
  HRESULT FindStartHeader(ISeekableSource *source, const UInt64 *limit);
  HRESULT ReadCatalog(CArchiveCatalog &catalog);
  HRESULT ParseCatalog(CArchiveCatalog &catalog);
  HRESULT DecodeHeaderStreams(UInt64 base, UInt64 &dataOffset, CObjectVector<CByteBlock> &blocks);
  void CloseSource() { stream.Release(); }
  // Whether count pack streams of the given sizes, the first at start,
  // lie within the archive: sizes beyond it are refused before anything
  // is read or allocated for them.
  bool PackStreamsFit(UInt64 start, const UInt64 *sizes, Int32 count) const;

  // Property tree.
  void PushSource(const Byte *block, size_t size);
  void PopSource() { sources.pop_back(); }
  CHeaderBytes &Cur() { return sources.back(); }
  void ReadBitVector(UInt32 n, CRecordVector<bool> &out);
  void ReadOptionalBitVector(UInt32 n, CRecordVector<bool> &out);
  void ReadDigests(UInt32 n, CRecordVector<bool> &defined, CRecordVector<UInt32> &values);
  void SeekProperty(UInt64 id);
  void SkipProperties();
  void ReadOptionalU64List(const CObjectVector<CByteBlock> *dataBlocks, COptionalU64List &list, UInt32 n);
  void ParseHeader(CArchiveCatalog &catalog);
  void ParseStreamsInfo(const CObjectVector<CByteBlock> *dataBlocks, UInt64 &dataOffset,
                        CRecordVector<UInt64> &packSizes, CObjectVector<CFolderRecord> &folders,
                        CRecordVector<UInt32> &unpackStreamCounts, CRecordVector<UInt64> &subSizes,
                        CRecordVector<bool> &subCrcDefined, CRecordVector<UInt32> &subCrcs);

private:
  void ParsePackInfo(UInt64 &dataOffset, CRecordVector<UInt64> &packSizes);
  void ParseUnpackInfo(const CObjectVector<CByteBlock> *dataBlocks, CObjectVector<CFolderRecord> &folders);
  void ParseFolder(CFolderRecord &folder);
  void ParseSubStreams(const CObjectVector<CFolderRecord> &folders, CRecordVector<UInt32> &unpackStreamCounts,
                       CRecordVector<UInt64> &subSizes, CRecordVector<bool> &subCrcDefined,
                       CRecordVector<UInt32> &subCrcs);
  friend class CSourceSwitch;
};

class CArchiveHandler final : public jamorin::IArchiveReader, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT OpenArchive(ISeekableSource *source, const UInt64 *searchLimit, IUnknown *openCallback) override;
  HRESULT CloseArchive() override;
  HRESULT GetItemCount(UInt32 *count) override;
  HRESULT GetItemProperty(UInt32 index, UInt32 propId, PROPVARIANT *value) override;
  HRESULT ExtractItems(const UInt32 *indices, UInt32 count, Int32 testMode, IExtractionCallback *callback) override;
  HRESULT GetArchiveValue(UInt32 propId, PROPVARIANT *value) override;
  HRESULT GetItemPropertyCount(UInt32 *count) override;
  HRESULT DescribeItemProperty(UInt32 index, BSTR *name, UInt32 *propId, UInt16 *type) override;
  HRESULT GetArchiveValueCount(UInt32 *count) override;
  HRESULT DescribeArchiveValue(UInt32 index, BSTR *name, UInt32 *propId, UInt16 *type) override;

  ComPtr<ISeekableSource> stream;
  CArchiveCatalog catalog;
  UInt32 crcWidth = 4;
};

} // namespace NArchive::N7z
