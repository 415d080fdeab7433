// libFuzzer harness of the installer's 7z archive reader.  The input is an
// archive whose header CRCs the harness seals again, so that the parse of
// the headers meets every change; its items are listed, and extracted when
// their sizes are small, through the decoders.
#include <cstddef>
#include <cstdint>

#include "ArchiveReader.h"
#include "DeflateDecoder.h"
#include "Memory.h"
#include "Settings.h"
// The tests' archive and stream helpers; their header also declares the
// fixture helpers of the GoogleTest suites.
#include <gtest/gtest.h>
#include "archive-support.h"

using namespace jamorin;
using namespace jamorin::test;
using NArchive::N7z::CArchiveHandler;

namespace {

constexpr UInt64 kMaxExtracted = 4 << 20;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  InitBitReverseTable();
  SetMemoryQuestion(nullptr);
  Settings().memoryLimit = 64 << 20;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Bytes archive(data, data + size);
  FixCrcs(archive);
  Settings().miscFlags = 0;
  ComPtr<MemArchive> src(new MemArchive(archive));
  ComPtr<CArchiveHandler> h(new CArchiveHandler());
  UInt64 limit = 1 << 20;
  if (h->OpenArchive(src.get(), &limit, nullptr) != S_OK)
    return 0;

  UInt32 n = 0;
  h->GetItemCount(&n);
  UInt64 total = 0;
  for (UInt32 i = 0; i < n && i < 1000; i++) {
    CPropValue v;
    for (UInt32 id : {kItemPath, kItemIsDir, kItemSize, kItemPackedSize, kItemAttributes, kItemCreated, kItemAccessed,
                      kItemModified, kItemEncrypted, kItemCrc, kItemIsAnti, kItemStartPos}) {
      h->GetItemProperty(i, id, &v);
      if (id == kItemSize && v.vt != VT_EMPTY)
        total += v.uhVal;
      v.Clear();
    }
  }
  if (n <= 1000 && total <= kMaxExtracted) {
    ComPtr<NullCallback> cb(new NullCallback());
    h->ExtractItems(nullptr, 0xFFFFFFFFu, kAskTest, cb.get());
  }
  h->CloseArchive();
  return 0;
}
