#include "ArchiveReader.h"

#include <cstring>
#include <memory>

#include "Crc32.h"
#include "FolderDecoder.h"

namespace NArchive::N7z {

Byte kSignature[6] = {0x38, 0x7A, 0xBC, 0xAF, 0x27, 0x1C};

namespace {

const bool kSignatureReady = [] {
  kSignature[0]--;
  return true;
}();

UInt32 GetLE32(const Byte *p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UInt32>(p[3]) << 24);
}

UInt64 GetLE64(const Byte *p) {
  return GetLE32(p) | (static_cast<UInt64>(GetLE32(p + 4)) << 32);
}

bool IsStartHeader(const Byte *p) {
  (void)kSignatureReady;
  return std::memcmp(p, kSignature, 6) == 0 && Crc32Of(p + 12, 20) == GetLE32(p + 8);
}

HRESULT ReadExactly(ISeekableSource *s, void *data, size_t size) {
  size_t got = size;
  HRESULT hr = ReadAvailable(s, data, &got);
  if (hr != S_OK)
    return hr;
  return got == size ? S_OK : S_FALSE;
}

// Memory sink for a decoded header stream: grows with the data actually
// decoded, never beyond the size the header announced, so that a forged
// size costs nothing until the data are there.
class CGrowingSink final : public IByteSink, private RefCountedObject {
public:
  CGrowingSink(CByteBlock &b, UInt64 limitValue) : block(b), limit(limitValue) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IByteSink>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Write(const void *data, UInt32 size, UInt32 *count) override {
    UInt64 room = limit - block.size();
    UInt32 n = size < room ? size : static_cast<UInt32>(room);
    const Byte *p = static_cast<const Byte *>(data);
    block.insert(block.end(), p, p + n);
    if (count)
      *count = n;
    return (n == 0 && size > 0) ? E_FAIL : S_OK;
  }
  CByteBlock &block;
  UInt64 limit;
};

} // namespace

// ---- stream level

HRESULT CHeaderReader::OpenSource(ISeekableSource *source, const UInt64 *limit) {
  stream.Release();
  HRESULT hr = source->Seek(0, STREAM_SEEK_CUR, &archiveStart);
  if (hr != S_OK)
    return hr;
  hr = source->Seek(0, STREAM_SEEK_END, &fileEnd);
  if (hr != S_OK)
    return hr;
  hr = source->Seek(static_cast<Int64>(archiveStart), STREAM_SEEK_SET, nullptr);
  if (hr != S_OK)
    return hr;
  hr = FindStartHeader(source, limit);
  if (hr != S_OK)
    return hr;
  stream = source;
  return S_OK;
}

HRESULT CHeaderReader::FindStartHeader(ISeekableSource *source, const UInt64 *limit) {
  HRESULT hr = ReadExactly(source, startHeader, 32);
  if (hr != S_OK)
    return hr;
  if (IsStartHeader(startHeader))
    return S_OK;
  constexpr UInt32 kWindow = 0x10000;
  std::unique_ptr<Byte[]> window(new Byte[kWindow]);
  std::memcpy(window.get(), startHeader, 32);
  UInt64 cur = archiveStart;
  for (;;) {
    if (limit && cur - archiveStart > *limit)
      return S_FALSE;
    UInt32 n = 0;
    hr = source->Read(window.get() + 32, kWindow - 32, &n);
    if (hr != S_OK)
      return hr;
    if (n == 0)
      return S_FALSE;
    for (UInt32 p = 1; p <= n; p++) {
      if (window[p] != 0x37)
        continue;
      if (IsStartHeader(window.get() + p)) {
        std::memcpy(startHeader, window.get() + p, 32);
        archiveStart = cur + p;
        return source->Seek(static_cast<Int64>(archiveStart + 32), STREAM_SEEK_SET, nullptr);
      }
    }
    cur += n;
    std::memmove(window.get(), window.get() + n, 32);
  }
}

HRESULT CHeaderReader::ReadCatalog(CArchiveCatalog &catalog) {
  try {
    return ParseCatalog(catalog);
  } catch (const CInArchiveException &) {
    return S_FALSE;
  }
}

HRESULT CHeaderReader::ParseCatalog(CArchiveCatalog &catalog) {
  catalog.Clear();
  sources.clear();
  catalog.versionMajor = startHeader[6];
  catalog.versionMinor = startHeader[7];
  if (catalog.versionMajor != 0)
    throw CInArchiveException();
  UInt32 startCrc = GetLE32(startHeader + 8);
  UInt64 offset = GetLE64(startHeader + 12);
  UInt64 size = GetLE64(startHeader + 20);
  UInt32 nextCrc = GetLE32(startHeader + 28);
  if (Crc32Of(startHeader + 12, 20) != startCrc)
    throw CInArchiveException();
  catalog.headerEnd = archiveStart + 32;
  if (size == 0)
    return S_OK;
  if (size >= 0x100000000ull || static_cast<Int64>(offset) < 0)
    return S_FALSE;
  if (catalog.headerEnd + offset > fileEnd || size > fileEnd - (catalog.headerEnd + offset))
    return S_FALSE;
  HRESULT hr = stream->Seek(static_cast<Int64>(catalog.headerEnd + offset), STREAM_SEEK_SET, nullptr);
  if (hr != S_OK)
    return hr;
  CByteBlock header(size);
  hr = ReadExactly(stream.get(), header.data(), header.size());
  if (hr != S_OK)
    return hr;
  if (Crc32Of(header.data(), header.size()) != nextCrc)
    throw CInArchiveException();

  PushSource(header.data(), header.size());
  UInt64 id = Cur().GetNumber();
  CObjectVector<CByteBlock> blocks;
  if (id == 0x17) {
    UInt64 dataOffset = 0;
    hr = DecodeHeaderStreams(catalog.headerEnd, dataOffset, blocks);
    if (hr != S_OK)
      return hr;
    if (blocks.IsEmpty())
      return S_OK;
    if (blocks.Count() > 1)
      throw CInArchiveException();
    sources.clear();
    PushSource(blocks[0].data(), blocks[0].size());
    if (Cur().GetNumber() != 0x01)
      throw CInArchiveException();
  } else if (id != 0x01) {
    throw CInArchiveException();
  }
  ParseHeader(catalog);
  sources.clear();
  if (!PackStreamsFit(catalog.dataStart, catalog.packSizes.Count() ? &catalog.packSizes[0] : nullptr,
                      catalog.packSizes.Count()))
    return S_FALSE;
  return S_OK;
}

bool CHeaderReader::PackStreamsFit(UInt64 start, const UInt64 *sizes, Int32 count) const {
  if (start > fileEnd)
    return false;
  UInt64 room = fileEnd - start;
  for (Int32 k = 0; k < count; k++) {
    if (sizes[k] > room)
      return false;
    room -= sizes[k];
  }
  return true;
}

HRESULT CHeaderReader::DecodeHeaderStreams(UInt64 base, UInt64 &dataOffset, CObjectVector<CByteBlock> &blocks) {
  CRecordVector<UInt64> packSizes;
  CObjectVector<CFolderRecord> folders;
  CRecordVector<UInt32> counts;
  CRecordVector<UInt64> subSizes;
  CRecordVector<bool> subCrcDefined;
  CRecordVector<UInt32> subCrcs;
  ParseStreamsInfo(nullptr, dataOffset, packSizes, folders, counts, subSizes, subCrcDefined, subCrcs);

  CFolderDecoder decoder;
  UInt64 position = base + dataOffset;
  Int32 packIndex = 0;
  for (Int32 f = 0; f < folders.Count(); f++) {
    const CFolderRecord &folder = folders[f];
    UInt64 size = folder.GetUnpackedSize();
    if (size >= 0x100000000ull)
      throw CInArchiveException();
    if (packIndex + folder.packedInputs.Count() > packSizes.Count())
      throw CInArchiveException();
    if (!PackStreamsFit(position, &packSizes[packIndex], folder.packedInputs.Count()))
      return S_FALSE;
    CByteBlock &block = blocks.AddNew();
    CGrowingSink *sink = new CGrowingSink(block, size);
    ComPtr<IByteSink> sinkRef(sink);
    HRESULT hr = decoder.DecodeFolder(stream.get(), position, &packSizes[packIndex], folder, sink, nullptr);
    if (hr != S_OK)
      return hr;
    // A block short of its size is damaged whether a CRC is stored or not:
    // it is never filled up to the size the header claims.
    if (block.size() != size)
      throw CInArchiveException();
    if (folder.unpackCrcDefined && Crc32Of(block.data(), block.size()) != folder.unpackCrc)
      throw CInArchiveException();
    for (Int32 k = 0; k < folder.packedInputs.Count(); k++)
      position += packSizes[packIndex++];
  }
  return S_OK;
}

// ---- archive handler

HRESULT CArchiveHandler::QueryInterface(const IID &iid, void **out) {
  if (AnswerInterface<IArchiveReader>(this, iid, out, true))
    return S_OK;
  return E_NOINTERFACE;
}

HRESULT CArchiveHandler::OpenArchive(ISeekableSource *source, const UInt64 *searchLimit, IUnknown *) {
  try {
    CloseArchive();
    try {
      CHeaderReader reader;
      HRESULT hr = reader.OpenSource(source, searchLimit);
      if (hr != S_OK)
        return hr;
      hr = reader.ReadCatalog(catalog);
      if (hr != S_OK)
        return hr;
      catalog.BuildIndexMaps();
      stream = source;
      return S_OK;
    } catch (...) {
      CloseArchive();
      return S_FALSE;
    }
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CArchiveHandler::CloseArchive() {
  try {
    stream.Release();
    catalog.Clear();
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CArchiveHandler::GetItemCount(UInt32 *count) {
  *count = static_cast<UInt32>(catalog.entries.Count());
  return S_OK;
}

HRESULT CArchiveHandler::GetItemProperty(UInt32 index, UInt32 propId, PROPVARIANT *value) {
  try {
    CPropValue prop;
    Int32 i = static_cast<Int32>(index);
    if (i >= catalog.entries.Count())
      return E_INVALIDARG;
    const CEntryRecord &e = catalog.entries[i];
    UInt64 v;
    auto setTime = [&](const COptionalU64List &list) {
      if (list.Get(i, v))
        prop.SetFileTime(FILETIME{static_cast<UInt32>(v), static_cast<UInt32>(v >> 32)});
    };
    switch (propId) {
    case kItemPath:
      if (!e.name.IsEmpty()) {
        WideString path = e.name;
        path.ReplaceChar(u'/', u'\\');
        prop.SetText(path.Ptr());
      }
      break;
    case kItemIsDir:
      prop.SetBool(e.isDir);
      break;
    case kItemSize:
      prop.SetUInt64(e.size);
      break;
    case kItemPackedSize: {
      Int32 f = i < catalog.entryFolder.Count() ? catalog.entryFolder[i] : -1;
      if (f < 0)
        prop.SetUInt64(0);
      else if (catalog.folderFirstEntry[f] == index)
        prop.SetUInt64(catalog.GetFolderPackedSize(f));
      break;
    }
    case kItemAttributes:
      if (e.attributesDefined)
        prop.SetUInt32(e.attributes);
      break;
    case kItemCreated:
      setTime(catalog.creationTimes);
      break;
    case kItemAccessed:
      setTime(catalog.accessTimes);
      break;
    case kItemModified:
      setTime(catalog.writeTimes);
      break;
    case kItemEncrypted: {
      Int32 f = i < catalog.entryFolder.Count() ? catalog.entryFolder[i] : -1;
      prop.SetBool(f >= 0 && catalog.folders[f].HasCipher());
      break;
    }
    case kItemCrc:
      if (e.crcDefined)
        prop.SetUInt32(e.crc);
      break;
    case kItemIsAnti:
      prop.SetBool(catalog.IsAntiItem(i));
      break;
    case kItemStartPos:
      if (catalog.startPositions.Get(i, v))
        prop.SetUInt64(v);
      break;
    default:
      break;
    }
    return prop.Detach(value);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CArchiveHandler::GetArchiveValue(UInt32, PROPVARIANT *value) {
  value->vt = VT_EMPTY;
  return S_OK;
}

HRESULT CArchiveHandler::GetItemPropertyCount(UInt32 *) {
  return E_NOTIMPL;
}
HRESULT CArchiveHandler::DescribeItemProperty(UInt32, BSTR *, UInt32 *, UInt16 *) {
  return E_NOTIMPL;
}
HRESULT CArchiveHandler::GetArchiveValueCount(UInt32 *count) {
  *count = 0;
  return S_OK;
}
HRESULT CArchiveHandler::DescribeArchiveValue(UInt32, BSTR *, UInt32 *, UInt16 *) {
  return E_NOTIMPL;
}

} // namespace NArchive::N7z
