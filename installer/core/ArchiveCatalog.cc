#include "ArchiveCatalog.h"

#include "ArchiveReader.h"

namespace NArchive::N7z {

namespace {

[[noreturn]] void ThrowHeaderError() {
  throw CInArchiveException();
}

constexpr UInt64 kCipherMethod = 0x06F10701;

enum PropertyId : UInt64 {
  kEnd = 0x00,
  kHeader = 0x01,
  kArchiveProperties = 0x02,
  kAdditionalStreams = 0x03,
  kMainStreams = 0x04,
  kFilesInfo = 0x05,
  kPackInfo = 0x06,
  kUnpackInfo = 0x07,
  kSubStreamsInfo = 0x08,
  kSize = 0x09,
  kCrc = 0x0A,
  kFolder = 0x0B,
  kCodersUnpackSize = 0x0C,
  kUnpackStreamCount = 0x0D,
  kEmptyStream = 0x0E,
  kEmptyFile = 0x0F,
  kAnti = 0x10,
  kNames = 0x11,
  kCTime = 0x12,
  kATime = 0x13,
  kMTime = 0x14,
  kAttributes = 0x15,
  kStartPos = 0x18,
  kPadding = 0x19
};

// Refuses a count of items larger than what the remaining header bytes can
// describe (the caller passes that bound).  Done before anything is
// allocated for them, so a short header cannot ask for huge lists.
void CheckCountFits(UInt64 count, UInt64 available) {
  if (count > available)
    ThrowHeaderError();
}

} // namespace

// ---- folders

CFolderRecord::CFolderRecord(const CFolderRecord &o) : unpackCrc(o.unpackCrc), unpackCrcDefined(o.unpackCrcDefined) {
  for (Int32 i = 0; i < o.coders.Count(); i++)
    coders.Add(o.coders[i]);
  for (Int32 i = 0; i < o.links.Count(); i++)
    links.Add(o.links[i]);
  for (Int32 i = 0; i < o.packedInputs.Count(); i++)
    packedInputs.Add(o.packedInputs[i]);
  for (Int32 i = 0; i < o.unpackSizes.Count(); i++)
    unpackSizes.Add(o.unpackSizes[i]);
}

UInt32 CFolderRecord::CountOutputs() const {
  UInt32 n = 0;
  for (Int32 i = 0; i < coders.Count(); i++)
    n += coders[i].outputCount;
  return n;
}

UInt32 CFolderRecord::CountInputs() const {
  UInt32 n = 0;
  for (Int32 i = 0; i < coders.Count(); i++)
    n += coders[i].inputCount;
  return n;
}

Int32 CFolderRecord::FindLinkForInput(UInt32 in) const {
  for (Int32 i = 0; i < links.Count(); i++)
    if (links[i].inIndex == in)
      return i;
  return -1;
}

Int32 CFolderRecord::FindLinkForOutput(UInt32 out) const {
  for (Int32 i = 0; i < links.Count(); i++)
    if (links[i].outIndex == out)
      return i;
  return -1;
}

Int32 CFolderRecord::FindPackedInput(UInt32 in) const {
  for (Int32 i = 0; i < packedInputs.Count(); i++)
    if (packedInputs[i] == in)
      return i;
  return -1;
}

UInt64 CFolderRecord::GetUnpackedSize() const {
  if (unpackSizes.IsEmpty())
    return 0;
  // One pass over the links (a damaged header may hold very many).
  std::vector<bool> consumed(static_cast<size_t>(unpackSizes.Count()), false);
  for (Int32 i = 0; i < links.Count(); i++)
    if (links[i].outIndex < consumed.size())
      consumed[links[i].outIndex] = true;
  for (Int32 i = unpackSizes.Count() - 1; i >= 0; i--)
    if (!consumed[static_cast<size_t>(i)])
      return unpackSizes[i];
  throw 1;
}

bool CFolderRecord::HasCipher() const {
  for (Int32 i = coders.Count() - 1; i >= 0; i--)
    if (coders[i].methodId == kCipherMethod)
      return true;
  return false;
}

bool CFolderRecord::CheckGraph() const {
  if (coders.Count() > 32 || links.Count() > 32)
    return false;
  {
    UInt32 n = static_cast<UInt32>(links.Count() + packedInputs.Count());
    std::vector<bool> seen(n, false);
    auto mark = [&](UInt32 v) {
      if (v >= n || seen[v])
        return false;
      seen[v] = true;
      return true;
    };
    for (Int32 i = 0; i < links.Count(); i++)
      if (!mark(links[i].inIndex))
        return false;
    for (Int32 i = 0; i < packedInputs.Count(); i++)
      if (!mark(packedInputs[i]))
        return false;
  }
  {
    UInt32 n = static_cast<UInt32>(unpackSizes.Count());
    std::vector<bool> seen(n, false);
    for (Int32 i = 0; i < links.Count(); i++) {
      UInt32 v = links[i].outIndex;
      if (v >= n || seen[v])
        return false;
      seen[v] = true;
    }
  }
  std::vector<Int32> inCoder, outCoder;
  for (Int32 c = 0; c < coders.Count(); c++) {
    for (UInt32 k = 0; k < coders[c].inputCount; k++)
      inCoder.push_back(c);
    for (UInt32 k = 0; k < coders[c].outputCount; k++)
      outCoder.push_back(c);
  }
  UInt32 mask[32] = {};
  for (Int32 i = 0; i < links.Count(); i++) {
    UInt32 in = links[i].inIndex, out = links[i].outIndex;
    if (in >= inCoder.size() || out >= outCoder.size())
      return false;
    mask[inCoder[in]] |= 1u << outCoder[out];
  }
  for (int i = 0; i < 32; i++)
    for (int j = 0; j < 32; j++)
      if (mask[i] & (1u << j))
        mask[i] |= mask[j];
  for (int i = 0; i < 32; i++)
    if (mask[i] & (1u << i))
      return false;
  return true;
}

// ---- catalog

void CArchiveCatalog::Clear() {
  packSizes.Clear();
  folders.Clear();
  unpackStreamCounts.Clear();
  entries.Clear();
  creationTimes.Clear();
  accessTimes.Clear();
  writeTimes.Clear();
  startPositions.Clear();
  antiFlags.Clear();
  versionMajor = versionMinor = 0;
  headerEnd = dataStart = 0;
  packStreamOffsets.Clear();
  folderFirstPackStream.Clear();
  folderFirstEntry.Clear();
  entryFolder.Clear();
}

UInt64 CArchiveCatalog::GetFolderPackedSize(Int32 f) const {
  UInt64 sum = 0;
  Int32 first = static_cast<Int32>(folderFirstPackStream[f]);
  for (Int32 k = 0; k < folders[f].packedInputs.Count(); k++)
    sum += packSizes[first + k];
  return sum;
}

void CArchiveCatalog::BuildIndexMaps() {
  folderFirstPackStream.Clear();
  packStreamOffsets.Clear();
  folderFirstEntry.Clear();
  entryFolder.Clear();
  UInt32 pack = 0;
  for (Int32 f = 0; f < folders.Count(); f++) {
    folderFirstPackStream.Add(pack);
    pack += static_cast<UInt32>(folders[f].packedInputs.Count());
  }
  // Every folder's pack streams must be listed.
  if (pack > static_cast<UInt32>(packSizes.Count()))
    ThrowHeaderError();
  if (unpackStreamCounts.Count() != folders.Count())
    ThrowHeaderError();
  UInt64 offset = 0;
  for (Int32 k = 0; k < packSizes.Count(); k++) {
    packStreamOffsets.Add(offset);
    offset += packSizes[k];
  }
  for (Int32 f = 0; f < folders.Count(); f++)
    folderFirstEntry.Add(0);
  Int32 folder = 0;
  UInt32 k = 0;
  for (Int32 i = 0; i < entries.Count(); i++) {
    const CEntryRecord &e = entries[i];
    if (!e.hasStream && k == 0) {
      entryFolder.Add(-1);
      continue;
    }
    if (k == 0) {
      for (;;) {
        if (folder >= folders.Count())
          ThrowHeaderError();
        folderFirstEntry[folder] = static_cast<UInt32>(i);
        if (unpackStreamCounts[folder] != 0)
          break;
        folder++;
      }
    }
    entryFolder.Add(folder);
    if (!e.hasStream)
      continue;
    if (++k >= unpackStreamCounts[folder]) {
      folder++;
      k = 0;
    }
  }
}

// ---- byte reader

Byte CHeaderBytes::GetByte() {
  if (position >= size)
    ThrowHeaderError();
  return block[position++];
}

void CHeaderBytes::GetBytes(Byte *dest, size_t n) {
  if (n > Remaining())
    ThrowHeaderError();
  for (size_t i = 0; i < n; i++)
    dest[i] = block[position + i];
  position += static_cast<UInt32>(n);
}

void CHeaderBytes::SkipBytes(UInt64 count) {
  if (count > Remaining())
    ThrowHeaderError();
  position += static_cast<UInt32>(count);
}

UInt64 CHeaderBytes::GetNumber() {
  Byte first = GetByte();
  UInt64 value = 0;
  for (int i = 0; i < 8; i++) {
    Byte mask = static_cast<Byte>(0x80 >> i);
    if ((first & mask) == 0) {
      UInt64 high = first & (mask - 1);
      return value + (high << (8 * i));
    }
    value |= static_cast<UInt64>(GetByte()) << (8 * i);
  }
  return value;
}

UInt32 CHeaderBytes::GetCount() {
  UInt64 v = GetNumber();
  if (v > 0x7FFFFFFF)
    ThrowHeaderError();
  return static_cast<UInt32>(v);
}

UInt32 CHeaderBytes::GetU32() {
  if (Remaining() < 4)
    ThrowHeaderError();
  const Byte *p = block + position;
  position += 4;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UInt32>(p[3]) << 24);
}

UInt64 CHeaderBytes::GetU64() {
  UInt64 lo = GetU32();
  UInt64 hi = GetU32();
  return lo | (hi << 32);
}

void CHeaderBytes::GetName(WideString &out) {
  UInt32 r = Remaining() & ~1u;
  const Byte *p = block + position;
  UInt32 units = 0;
  for (;; units++) {
    if (2 * units + 2 > r)
      ThrowHeaderError();
    if (p[2 * units] == 0 && p[2 * units + 1] == 0)
      break;
  }
  std::vector<WChar> text(units);
  for (UInt32 i = 0; i < units; i++)
    text[i] = static_cast<WChar>(p[2 * i] | (p[2 * i + 1] << 8));
  out.Assign(text.data(), units);
  position += 2 * units + 2;
}

// ---- source switch

class CSourceSwitch {
public:
  CSourceSwitch(CHeaderReader &r, const CObjectVector<CByteBlock> *dataBlocks) : reader_(r) {
    Byte external = r.Cur().GetByte();
    if (external == 0)
      return;
    UInt32 index = r.Cur().GetCount();
    if (!dataBlocks || index >= static_cast<UInt32>(dataBlocks->Count()))
      ThrowHeaderError();
    const CByteBlock &b = (*dataBlocks)[static_cast<Int32>(index)];
    r.PushSource(b.data(), b.size());
    pushed_ = true;
  }
  ~CSourceSwitch() { Undo(); }
  void Undo() {
    if (pushed_) {
      reader_.PopSource();
      pushed_ = false;
    }
  }
  CSourceSwitch(const CSourceSwitch &) = delete;
  CSourceSwitch &operator=(const CSourceSwitch &) = delete;

private:
  CHeaderReader &reader_;
  bool pushed_ = false;
};

// ---- reader helpers

void CHeaderReader::PushSource(const Byte *block, size_t size) {
  if (size > 0xFFFFFFFFu)
    ThrowHeaderError();
  CHeaderBytes b;
  b.block = block;
  b.size = static_cast<UInt32>(size);
  sources.push_back(b);
}

void CHeaderReader::ReadBitVector(UInt32 n, CRecordVector<bool> &out) {
  out.Clear();
  CheckCountFits((static_cast<UInt64>(n) + 7) / 8, Cur().Remaining());
  out.Reserve(static_cast<Int32>(n));
  Byte b = 0;
  Byte mask = 0;
  for (UInt32 i = 0; i < n; i++) {
    if (mask == 0) {
      b = Cur().GetByte();
      mask = 0x80;
    }
    out.Add((b & mask) != 0);
    mask >>= 1;
  }
}

void CHeaderReader::ReadOptionalBitVector(UInt32 n, CRecordVector<bool> &out) {
  Byte allDefined = Cur().GetByte();
  if (allDefined == 0) {
    ReadBitVector(n, out);
    return;
  }
  out.Clear();
  out.Reserve(static_cast<Int32>(n));
  for (UInt32 i = 0; i < n; i++)
    out.Add(true);
}

void CHeaderReader::ReadDigests(UInt32 n, CRecordVector<bool> &defined, CRecordVector<UInt32> &values) {
  ReadOptionalBitVector(n, defined);
  values.Clear();
  values.Reserve(static_cast<Int32>(n));
  for (UInt32 i = 0; i < n; i++)
    values.Add(defined[static_cast<Int32>(i)] ? Cur().GetU32() : 0);
}

void CHeaderReader::SeekProperty(UInt64 id) {
  for (;;) {
    UInt64 t = Cur().GetNumber();
    if (t == id)
      return;
    if (t == kEnd)
      ThrowHeaderError();
    Cur().SkipRecord();
  }
}

void CHeaderReader::SkipProperties() {
  for (;;) {
    UInt64 t = Cur().GetNumber();
    if (t == kEnd)
      return;
    Cur().SkipRecord();
  }
}

void CHeaderReader::ReadOptionalU64List(const CObjectVector<CByteBlock> *dataBlocks, COptionalU64List &list, UInt32 n) {
  ReadOptionalBitVector(n, list.defined);
  CSourceSwitch sw(*this, dataBlocks);
  list.values.Clear();
  list.values.Reserve(static_cast<Int32>(n));
  for (UInt32 i = 0; i < n; i++)
    list.values.Add(list.defined[static_cast<Int32>(i)] ? Cur().GetU64() : 0);
}

// ---- streams description

void CHeaderReader::ParsePackInfo(UInt64 &dataOffset, CRecordVector<UInt64> &packSizes) {
  dataOffset = Cur().GetNumber();
  UInt32 n = Cur().GetCount();
  SeekProperty(kSize);
  CheckCountFits(n, Cur().Remaining());
  packSizes.Clear();
  packSizes.Reserve(static_cast<Int32>(n));
  for (UInt32 i = 0; i < n; i++)
    packSizes.Add(Cur().GetNumber());
  for (;;) {
    UInt64 t = Cur().GetNumber();
    if (t == kEnd)
      return;
    if (t == kCrc) {
      CRecordVector<bool> defined;
      CRecordVector<UInt32> crcs;
      ReadDigests(n, defined, crcs);
      continue;
    }
    Cur().SkipRecord();
  }
}

void CHeaderReader::ParseFolder(CFolderRecord &folder) {
  UInt32 numCoders = Cur().GetCount();
  CheckCountFits(numCoders, Cur().Remaining());
  folder.coders.Reserve(static_cast<Int32>(numCoders));
  UInt64 totalIn = 0, totalOut = 0;
  for (UInt32 c = 0; c < numCoders; c++) {
    CCoderRecord &coder = folder.coders.AddNew();
    Byte flags = Cur().GetByte();
    unsigned idSize = flags & 0x0F;
    Byte id[15];
    Cur().GetBytes(id, idSize);
    if (idSize > 8)
      ThrowHeaderError();
    UInt64 methodId = 0;
    for (unsigned k = 0; k < idSize; k++)
      methodId = (methodId << 8) | id[k];
    coder.methodId = methodId;
    if (flags & 0x10) {
      coder.inputCount = Cur().GetCount();
      coder.outputCount = Cur().GetCount();
    }
    if (flags & 0x20) {
      UInt32 size = Cur().GetCount();
      CheckCountFits(size, Cur().Remaining());
      coder.properties.resize(size);
      Cur().GetBytes(coder.properties.data(), size);
    }
    if (flags & 0x80)
      ThrowHeaderError();
    totalIn += coder.inputCount;
    totalOut += coder.outputCount;
  }
  if (totalOut == 0)
    ThrowHeaderError();
  UInt64 numLinks = totalOut - 1;
  // Each link takes two numbers of at least one byte.
  CheckCountFits(numLinks, Cur().Remaining() / 2);
  folder.links.Reserve(static_cast<Int32>(numLinks));
  for (UInt64 i = 0; i < numLinks; i++) {
    CBindLink l;
    l.inIndex = Cur().GetCount();
    l.outIndex = Cur().GetCount();
    folder.links.Add(l);
  }
  if (totalIn < numLinks)
    ThrowHeaderError();
  UInt64 packCount = totalIn - numLinks;
  if (packCount == 1) {
    std::vector<bool> linked(static_cast<size_t>(totalIn), false);
    for (Int32 i = 0; i < folder.links.Count(); i++)
      if (folder.links[i].inIndex < totalIn)
        linked[folder.links[i].inIndex] = true;
    UInt64 i = 0;
    while (i < totalIn && linked[static_cast<size_t>(i)])
      i++;
    if (i >= totalIn)
      ThrowHeaderError();
    folder.packedInputs.Add(static_cast<UInt32>(i));
  } else {
    CheckCountFits(packCount, Cur().Remaining());
    for (UInt64 i = 0; i < packCount; i++)
      folder.packedInputs.Add(Cur().GetCount());
  }
}

void CHeaderReader::ParseUnpackInfo(const CObjectVector<CByteBlock> *dataBlocks,
                                    CObjectVector<CFolderRecord> &folders) {
  SeekProperty(kFolder);
  UInt32 numFolders = Cur().GetCount();
  {
    CSourceSwitch sw(*this, dataBlocks);
    CheckCountFits(numFolders, Cur().Remaining());
    folders.Clear();
    folders.Reserve(static_cast<Int32>(numFolders));
    for (UInt32 i = 0; i < numFolders; i++)
      ParseFolder(folders.AddNew());
  }
  SeekProperty(kCodersUnpackSize);
  for (UInt32 i = 0; i < numFolders; i++) {
    CFolderRecord &f = folders[static_cast<Int32>(i)];
    UInt32 n = f.CountOutputs();
    CheckCountFits(n, Cur().Remaining());
    f.unpackSizes.Reserve(static_cast<Int32>(n));
    for (UInt32 k = 0; k < n; k++)
      f.unpackSizes.Add(Cur().GetNumber());
  }
  for (;;) {
    UInt64 t = Cur().GetNumber();
    if (t == kEnd)
      return;
    if (t == kCrc) {
      CRecordVector<bool> defined;
      CRecordVector<UInt32> crcs;
      ReadDigests(numFolders, defined, crcs);
      for (UInt32 i = 0; i < numFolders; i++) {
        folders[static_cast<Int32>(i)].unpackCrcDefined = defined[static_cast<Int32>(i)];
        folders[static_cast<Int32>(i)].unpackCrc = crcs[static_cast<Int32>(i)];
      }
      continue;
    }
    Cur().SkipRecord();
  }
}

void CHeaderReader::ParseSubStreams(const CObjectVector<CFolderRecord> &folders,
                                    CRecordVector<UInt32> &unpackStreamCounts, CRecordVector<UInt64> &subSizes,
                                    CRecordVector<bool> &subCrcDefined, CRecordVector<UInt32> &subCrcs) {
  unpackStreamCounts.Clear();
  UInt64 t;
  for (;;) {
    t = Cur().GetNumber();
    if (t == kUnpackStreamCount) {
      unpackStreamCounts.Clear();
      UInt64 sum = 0;
      for (Int32 i = 0; i < folders.Count(); i++) {
        UInt32 c = Cur().GetCount();
        sum += c;
        // Every stream beyond the first of a folder needs a size of its own.
        if (sum > static_cast<UInt64>(folders.Count()) + Cur().Remaining())
          ThrowHeaderError();
        unpackStreamCounts.Add(c);
      }
      continue;
    }
    if (t == kSize || t == kCrc || t == kEnd)
      break;
    Cur().SkipRecord();
  }
  if (unpackStreamCounts.IsEmpty())
    for (Int32 i = 0; i < folders.Count(); i++)
      unpackStreamCounts.Add(1);
  if (unpackStreamCounts.Count() != folders.Count())
    ThrowHeaderError();

  UInt64 digestsNeeded = 0, digestsTotal = 0;
  for (Int32 f = 0; f < folders.Count(); f++) {
    UInt32 c = unpackStreamCounts[f];
    digestsTotal += c;
    if (c != 1 || !folders[f].unpackCrcDefined)
      digestsNeeded += c;
    if (c == 0)
      continue;
    UInt64 sum = 0;
    if (t == kSize)
      for (UInt32 k = 1; k < c; k++) {
        UInt64 s = Cur().GetNumber();
        subSizes.Add(s);
        sum += s;
      }
    subSizes.Add(folders[f].GetUnpackedSize() - sum);
  }
  if (t == kSize)
    t = Cur().GetNumber();
  if (digestsTotal > 0x7FFFFFFF || digestsNeeded > 0x7FFFFFFF)
    ThrowHeaderError();

  bool crcRead = false;
  for (;;) {
    if (t == kEnd) {
      if (!crcRead) {
        // A folder of one stream keeps the CRC its unpack info stored;
        // without one of these the entry's data would go unchecked.
        for (Int32 f = 0; f < folders.Count(); f++) {
          UInt32 c = unpackStreamCounts[f];
          bool own = c == 1 && folders[f].unpackCrcDefined;
          for (UInt32 k = 0; k < c; k++) {
            subCrcDefined.Add(own);
            subCrcs.Add(own ? folders[f].unpackCrc : 0);
          }
        }
      }
      return;
    }
    if (t == kCrc) {
      CRecordVector<bool> defined;
      CRecordVector<UInt32> crcs;
      ReadDigests(static_cast<UInt32>(digestsNeeded), defined, crcs);
      Int32 next = 0;
      for (Int32 f = 0; f < folders.Count(); f++) {
        UInt32 c = unpackStreamCounts[f];
        if (c == 1 && folders[f].unpackCrcDefined) {
          subCrcDefined.Add(true);
          subCrcs.Add(folders[f].unpackCrc);
        } else {
          for (UInt32 k = 0; k < c; k++, next++) {
            subCrcDefined.Add(defined[next]);
            subCrcs.Add(crcs[next]);
          }
        }
      }
      crcRead = true;
    } else {
      Cur().SkipRecord();
    }
    t = Cur().GetNumber();
  }
}

void CHeaderReader::ParseStreamsInfo(const CObjectVector<CByteBlock> *dataBlocks, UInt64 &dataOffset,
                                     CRecordVector<UInt64> &packSizes, CObjectVector<CFolderRecord> &folders,
                                     CRecordVector<UInt32> &unpackStreamCounts, CRecordVector<UInt64> &subSizes,
                                     CRecordVector<bool> &subCrcDefined, CRecordVector<UInt32> &subCrcs) {
  for (;;) {
    UInt64 t = Cur().GetNumber();
    switch (t) {
    case kEnd:
      return;
    case kPackInfo:
      ParsePackInfo(dataOffset, packSizes);
      break;
    case kUnpackInfo:
      ParseUnpackInfo(dataBlocks, folders);
      break;
    case kSubStreamsInfo:
      ParseSubStreams(folders, unpackStreamCounts, subSizes, subCrcDefined, subCrcs);
      break;
    default:
      ThrowHeaderError();
    }
  }
}

// ---- the header

void CHeaderReader::ParseHeader(CArchiveCatalog &catalog) {
  CObjectVector<CByteBlock> dataBlocks;
  CRecordVector<UInt64> subSizes;
  CRecordVector<bool> subCrcDefined;
  CRecordVector<UInt32> subCrcs;

  UInt64 t = Cur().GetNumber();
  if (t == kArchiveProperties) {
    SkipProperties();
    t = Cur().GetNumber();
  }
  if (t == kAdditionalStreams) {
    UInt64 offset = 0;
    HRESULT hr = DecodeHeaderStreams(catalog.headerEnd, offset, dataBlocks);
    if (hr != S_OK)
      ThrowHeaderError();
    t = Cur().GetNumber();
  }
  if (t == kMainStreams) {
    ParseStreamsInfo(&dataBlocks, catalog.dataStart, catalog.packSizes, catalog.folders, catalog.unpackStreamCounts,
                     subSizes, subCrcDefined, subCrcs);
    catalog.dataStart += catalog.headerEnd;
    t = Cur().GetNumber();
  }
  catalog.entries.Clear();
  if (t == kEnd)
    return;
  if (t != kFilesInfo)
    ThrowHeaderError();

  UInt32 numEntries = Cur().GetCount();
  // An entry either has one of the sub-streams or a flag in the
  // empty-stream vector.
  CheckCountFits(numEntries, static_cast<UInt64>(subSizes.Count()) + 8ull * Cur().Remaining());
  catalog.entries.Reserve(static_cast<Int32>(numEntries));
  for (UInt32 i = 0; i < numEntries; i++)
    catalog.entries.AddNew();

  CRecordVector<bool> emptyStream, emptyFile, anti;
  for (UInt32 i = 0; i < numEntries; i++)
    emptyStream.Add(false);
  UInt32 emptyCount = 0;
  bool strictSizes = catalog.versionMajor > 0 || catalog.versionMinor > 2;

  for (;;) {
    UInt64 type = Cur().GetNumber();
    if (type == kEnd)
      break;
    UInt64 length = Cur().GetNumber();
    UInt32 start = Cur().position;
    if (type > 0x40000000) {
      Cur().SkipBytes(length);
    } else {
      switch (type) {
      case kEmptyStream:
        ReadBitVector(numEntries, emptyStream);
        emptyCount = 0;
        for (UInt32 i = 0; i < numEntries; i++)
          if (emptyStream[static_cast<Int32>(i)])
            emptyCount++;
        emptyFile.Clear();
        anti.Clear();
        for (UInt32 i = 0; i < emptyCount; i++) {
          emptyFile.Add(false);
          anti.Add(false);
        }
        break;
      case kEmptyFile:
        ReadBitVector(emptyCount, emptyFile);
        break;
      case kAnti:
        ReadBitVector(emptyCount, anti);
        break;
      case kNames: {
        CSourceSwitch sw(*this, &dataBlocks);
        for (UInt32 i = 0; i < numEntries; i++)
          Cur().GetName(catalog.entries[static_cast<Int32>(i)].name);
        break;
      }
      case kCTime:
        ReadOptionalU64List(&dataBlocks, catalog.creationTimes, numEntries);
        break;
      case kATime:
        ReadOptionalU64List(&dataBlocks, catalog.accessTimes, numEntries);
        break;
      case kMTime:
        ReadOptionalU64List(&dataBlocks, catalog.writeTimes, numEntries);
        break;
      case kAttributes: {
        CRecordVector<bool> defined;
        ReadOptionalBitVector(numEntries, defined);
        CSourceSwitch sw(*this, &dataBlocks);
        for (UInt32 i = 0; i < numEntries; i++) {
          CEntryRecord &e = catalog.entries[static_cast<Int32>(i)];
          e.attributesDefined = defined[static_cast<Int32>(i)];
          if (e.attributesDefined)
            e.attributes = Cur().GetU32();
        }
        break;
      }
      case kStartPos:
        ReadOptionalU64List(&dataBlocks, catalog.startPositions, numEntries);
        break;
      case kPadding:
        if (length > Cur().Remaining())
          ThrowHeaderError();
        for (UInt64 i = 0; i < length; i++)
          if (Cur().GetByte() != 0)
            ThrowHeaderError();
        break;
      default:
        Cur().SkipBytes(length);
      }
    }
    if (strictSizes && (length >= 0x100000000ull || Cur().position - start != length))
      ThrowHeaderError();
  }

  // Entry assignment.
  Int32 s = 0, e = 0;
  bool anyAnti = false;
  for (Int32 i = 0; i < anti.Count(); i++)
    anyAnti |= anti[i];
  for (UInt32 i = 0; i < numEntries; i++) {
    CEntryRecord &entry = catalog.entries[static_cast<Int32>(i)];
    entry.hasStream = !emptyStream[static_cast<Int32>(i)];
    if (entry.hasStream) {
      if (s >= subSizes.Count() || s >= subCrcs.Count())
        ThrowHeaderError();
      entry.isDir = false;
      entry.size = subSizes[s];
      entry.crc = subCrcs[s];
      entry.crcDefined = subCrcDefined[s];
      s++;
      if (anyAnti)
        catalog.antiFlags.Add(false);
    } else {
      if (e >= emptyFile.Count() || e >= anti.Count())
        ThrowHeaderError();
      entry.isDir = !emptyFile[e];
      entry.size = 0;
      entry.crcDefined = false;
      if (anyAnti)
        catalog.antiFlags.Add(anti[e]);
      e++;
    }
  }
}

} // namespace NArchive::N7z
