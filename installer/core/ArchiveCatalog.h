// The in-memory catalog of a 7z archive and the parse of its header.
#pragma once

#include <vector>

#include "RecordVector.h"
#include "Strings.h"
#include "Types.h"

namespace NArchive::N7z {

using namespace jamorin;

// Every structural fault of a header; carries no data.
struct CInArchiveException {};

// An owned block of bytes (coder properties, a decoded header stream).
using CByteBlock = std::vector<Byte>;

struct CCoderRecord {
  UInt64 methodId = 0;
  CByteBlock properties;
  UInt32 inputCount = 1;
  UInt32 outputCount = 1;
};

struct CBindLink {
  UInt32 inIndex;
  UInt32 outIndex;
  bool operator==(const CBindLink &o) const { return inIndex == o.inIndex && outIndex == o.outIndex; }
};

struct CFolderRecord {
  CObjectVector<CCoderRecord> coders;
  CRecordVector<CBindLink> links;
  CRecordVector<UInt32> packedInputs;
  CRecordVector<UInt64> unpackSizes;
  UInt32 unpackCrc = 0;
  bool unpackCrcDefined = false;

  CFolderRecord() = default;
  CFolderRecord(const CFolderRecord &o);

  UInt32 CountOutputs() const;
  UInt32 CountInputs() const;
  Int32 FindLinkForInput(UInt32 i) const;
  Int32 FindLinkForOutput(UInt32 o) const;
  Int32 FindPackedInput(UInt32 i) const;
  // The folder's final output size; throws the integer 1 when every
  // output is consumed by a link.
  UInt64 GetUnpackedSize() const;
  bool HasCipher() const;
  // Whether the coder graph can be run (see the folder decoder).
  bool CheckGraph() const;
};

struct CEntryRecord {
  UInt64 size = 0;
  UInt32 attributes = 0;
  UInt32 crc = 0;
  WideString name;
  bool hasStream = true;
  bool isDir = false;
  bool crcDefined = false;
  bool attributesDefined = false;
};

struct COptionalU64List {
  CRecordVector<UInt64> values;
  CRecordVector<bool> defined;
  void Clear() {
    values.Clear();
    defined.Clear();
  }
  bool Get(Int32 i, UInt64 &v) const {
    if (i >= defined.Count() || !defined[i])
      return false;
    v = values[i];
    return true;
  }
};

struct CArchiveCatalog {
  CRecordVector<UInt64> packSizes;
  CObjectVector<CFolderRecord> folders;
  CRecordVector<UInt32> unpackStreamCounts;
  CObjectVector<CEntryRecord> entries;
  COptionalU64List creationTimes, accessTimes, writeTimes;
  COptionalU64List startPositions;
  CRecordVector<bool> antiFlags;
  Byte versionMajor = 0, versionMinor = 0;
  UInt64 headerEnd = 0;
  UInt64 dataStart = 0;
  CRecordVector<UInt64> packStreamOffsets;
  CRecordVector<UInt32> folderFirstPackStream;
  CRecordVector<UInt32> folderFirstEntry;
  CRecordVector<Int32> entryFolder;

  void Clear();
  UInt64 GetFolderPackedSize(Int32 f) const;
  UInt64 GetPackStreamPos(Int32 f, Int32 k) const {
    return dataStart + packStreamOffsets[folderFirstPackStream[f] + k];
  }
  bool IsAntiItem(Int32 i) const { return i < antiFlags.Count() && antiFlags[i]; }
  // Fills the derived lists; raises CInArchiveException on a catalog whose
  // lists disagree.
  void BuildIndexMaps();
};

// Bounds-checked reader over a block it does not own.
struct CHeaderBytes {
  const Byte *block = nullptr;
  UInt32 size = 0;
  UInt32 position = 0;

  UInt32 Remaining() const { return size - position; }
  Byte GetByte();
  void GetBytes(Byte *dest, size_t n);
  void SkipBytes(UInt64 count);
  UInt64 GetNumber();
  UInt32 GetCount();
  UInt32 GetU32();
  UInt64 GetU64();
  void GetName(WideString &out);
  void SkipRecord() { SkipBytes(GetNumber()); }
};

} // namespace NArchive::N7z
