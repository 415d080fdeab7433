// The extraction loop: entries grouped by folder, each folder decoded once
// and its output split into entries with a CRC check per entry.
#include <vector>

#include "ArchiveReader.h"
#include "FolderDecoder.h"

namespace NArchive::N7z {

namespace {

struct CFolderJob {
  Int32 entry = -1;
  Int32 folder = -1;
  std::vector<bool> wanted;
  UInt64 unpackSize = 0;
};

class CFolderSink final : public IByteSink, public ISubStreamSizes, private RefCountedObject {
public:
  CFolderSink() { crcSink = new CCrcSink(); }
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (iid == IUnknown::kIid || iid == ISubStreamSizes::kIid) {
      *out = static_cast<ISubStreamSizes *>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING

  HRESULT Start(const CArchiveCatalog *cat, UInt32 first, const std::vector<bool> *flags, IExtractionCallback *cb,
                bool test, bool crc) {
    catalog = cat;
    firstEntry = first;
    wanted = flags;
    callback = cb;
    testMode = test;
    checkCrc = crc;
    current = 0;
    itemOpen = false;
    return PassEmptyEntries();
  }

  HRESULT Write(const void *data, UInt32 size, UInt32 *processed) override {
    if (processed)
      *processed = 0;
    const Byte *p = static_cast<const Byte *>(data);
    while (size > 0) {
      if (itemOpen) {
        UInt32 n = size < remaining ? size : static_cast<UInt32>(remaining);
        UInt32 taken = 0;
        HRESULT hr = crcSink->Write(p, n, &taken);
        if (hr != S_OK)
          return hr;
        if (taken == 0)
          return S_OK;
        p += taken;
        size -= taken;
        remaining -= taken;
        if (processed)
          *processed += taken;
        if (remaining == 0) {
          hr = CloseWithCrc();
          if (hr != S_OK)
            return hr;
          hr = PassEmptyEntries();
          if (hr != S_OK)
            return hr;
        }
      } else {
        HRESULT hr = PassEmptyEntries();
        if (hr != S_OK)
          return hr;
        if (AllItemsDone()) {
          // Data of entries nobody asked for.
          if (processed)
            *processed += size;
          return S_OK;
        }
        hr = OpenEntry();
        if (hr != S_OK)
          return hr;
      }
    }
    return S_OK;
  }

  HRESULT GetSubStreamSize(UInt64 index, UInt64 *size) override {
    *size = 0;
    if (index >= wanted->size())
      return S_FALSE;
    *size = catalog->entries[static_cast<Int32>(firstEntry + index)].size;
    return S_OK;
  }

  HRESULT FailRemaining(Int32 result) {
    while (current < static_cast<Int32>(wanted->size())) {
      if (itemOpen) {
        HRESULT hr = CloseWith(result);
        if (hr != S_OK)
          return hr;
      } else {
        HRESULT hr = OpenEntry();
        if (hr != S_OK)
          return hr;
      }
    }
    return S_OK;
  }

  bool AllItemsDone() const { return current >= static_cast<Int32>(wanted->size()); }

private:
  const CEntryRecord &Entry() const { return catalog->entries[static_cast<Int32>(firstEntry) + current]; }

  HRESULT OpenEntry() {
    UInt32 index = firstEntry + static_cast<UInt32>(current);
    Int32 askMode = !(*wanted)[current] ? kAskSkip : testMode ? kAskTest : kAskExtract;
    ComPtr<IByteSink> out;
    HRESULT hr = callback->OpenItemSink(index, out.Receive(), askMode);
    if (hr != S_OK)
      return hr;
    crcSink->Init(out.get(), checkCrc);
    itemOpen = true;
    const CEntryRecord &e = Entry();
    remaining = e.size;
    if (askMode == kAskExtract && !out && !catalog->IsAntiItem(static_cast<Int32>(index)) && !e.isDir)
      askMode = kAskSkip;
    return callback->BeginItem(askMode);
  }

  HRESULT CloseWithCrc() {
    const CEntryRecord &e = Entry();
    Int32 result = kResultOk;
    if (!e.isDir && e.crcDefined && checkCrc && e.crc != crcSink->FinalCrc())
      result = kResultCrcError;
    return CloseWith(result);
  }

  HRESULT CloseWith(Int32 result) {
    crcSink->sink.Release();
    itemOpen = false;
    current++;
    return callback->EndItem(result);
  }

  HRESULT PassEmptyEntries() {
    while (!itemOpen && current < static_cast<Int32>(wanted->size()) && Entry().size == 0) {
      HRESULT hr = OpenEntry();
      if (hr != S_OK)
        return hr;
      hr = CloseWithCrc();
      if (hr != S_OK)
        return hr;
    }
    return S_OK;
  }

  ComPtr<CCrcSink> crcSink;
  const CArchiveCatalog *catalog = nullptr;
  const std::vector<bool> *wanted = nullptr;
  ComPtr<IExtractionCallback> callback;
  UInt32 firstEntry = 0;
  Int32 current = 0;
  bool testMode = false;
  bool checkCrc = true;
  bool itemOpen = false;
  UInt64 remaining = 0;
};

} // namespace

HRESULT CArchiveHandler::ExtractItems(const UInt32 *indices, UInt32 count, Int32 testMode,
                                      IExtractionCallback *callbackIn) {
  try {
    ComPtr<IExtractionCallback> callback(callbackIn);
    bool all = count == 0xFFFFFFFFu;
    if (all)
      count = static_cast<UInt32>(catalog.entries.Count());
    if (count == 0)
      return S_OK;

    std::vector<CFolderJob> jobs;
    UInt64 total = 0;
    for (UInt32 k = 0; k < count; k++) {
      UInt32 entry = all ? k : indices[k];
      if (entry >= static_cast<UInt32>(catalog.entries.Count()))
        return E_INVALIDARG;
      Int32 folder = catalog.entryFolder[static_cast<Int32>(entry)];
      if (folder < 0) {
        CFolderJob job;
        job.entry = static_cast<Int32>(entry);
        job.wanted.push_back(true);
        jobs.push_back(std::move(job));
        continue;
      }
      if (jobs.empty() || jobs.back().folder != folder) {
        CFolderJob job;
        job.folder = folder;
        job.unpackSize = catalog.folders[folder].GetUnpackedSize();
        total += job.unpackSize;
        jobs.push_back(std::move(job));
      }
      CFolderJob &job = jobs.back();
      UInt32 pos = entry - catalog.folderFirstEntry[folder];
      while (job.wanted.size() <= pos)
        job.wanted.push_back(job.wanted.size() == pos);
    }

    HRESULT hr = callback->SetTotal(total);
    if (hr != S_OK)
      return hr;

    CFolderDecoder decoder;
    CProgressAdaptor *adaptor = new CProgressAdaptor();
    ComPtr<IRatioProgress> adaptorRef(adaptor);
    adaptor->Init(callback.get(), false);

    UInt64 packedDone = 0, unpackedDone = 0;
    for (size_t i = 0;; i++) {
      adaptor->baseIn = packedDone;
      adaptor->baseOut = unpackedDone;
      hr = adaptor->ReportCurrentTotals();
      if (hr != S_OK)
        return hr;
      if (i == jobs.size())
        return S_OK;

      CFolderJob &job = jobs[i];
      CFolderSink *sink = new CFolderSink();
      ComPtr<IByteSink> sinkRef(static_cast<IByteSink *>(sink));
      UInt32 first = job.folder < 0 ? static_cast<UInt32>(job.entry) : catalog.folderFirstEntry[job.folder];
      hr = sink->Start(&catalog, first, &job.wanted, callback.get(), testMode != 0, crcWidth != 0);
      if (hr != S_OK)
        return hr;
      if (job.folder < 0)
        continue;

      Int32 f = job.folder;
      try {
        hr = decoder.DecodeFolder(stream.get(), catalog.GetPackStreamPos(f, 0),
                                  &catalog.packSizes[static_cast<Int32>(catalog.folderFirstPackStream[f])],
                                  catalog.folders[f], sink, adaptor);
        if (hr == S_FALSE)
          hr = sink->FailRemaining(kResultDataError);
        else if (hr == E_NOTIMPL)
          hr = sink->FailRemaining(kResultUnsupportedMethod);
        else if (hr == S_OK && !sink->AllItemsDone())
          hr = sink->FailRemaining(kResultDataError);
      } catch (...) {
        hr = sink->FailRemaining(kResultDataError);
      }
      if (hr != S_OK)
        return hr;
      unpackedDone += job.unpackSize;
      packedDone += catalog.GetFolderPackedSize(f);
    }
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

} // namespace NArchive::N7z
