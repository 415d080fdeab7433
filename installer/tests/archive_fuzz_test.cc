// Bounded random-mutation run of the archive reader under the address and
// undefined-behaviour sanitizers.  Headers are mutated and then given
// correct CRCs again, so that the parse itself meets the damage.
#include <gtest/gtest.h>

#include <random>

#include "ArchiveReader.h"
#include "Crc32.h"
#include "Memory.h"
#include "Settings.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;
using NArchive::N7z::CArchiveHandler;

namespace {

constexpr int kRounds = 250;

class MemArchive final : public ISeekableSource, private RefCountedObject {
 public:
  explicit MemArchive(Bytes d) : data(std::move(d)) {}
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (AnswerInterface<ISeekableSource>(this, iid, out, true)) return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Read(void* buf, UInt32 size, UInt32* count) override {
    size_t n = pos < data.size() ? data.size() - pos : 0;
    if (n > size) n = size;
    if (n) std::memcpy(buf, data.data() + pos, n);
    pos += n;
    if (count) *count = static_cast<UInt32>(n);
    return S_OK;
  }
  HRESULT Seek(Int64 offset, UInt32 origin, UInt64* result) override {
    UInt64 base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? pos : data.size();
    pos = base + static_cast<UInt64>(offset);
    if (result) *result = pos;
    return S_OK;
  }
  Bytes data;
  UInt64 pos = 0;
};

// Discards everything and counts the results.
class NullCallback final : public IExtractionCallback, private RefCountedObject {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (AnswerInterface<IExtractionCallback>(this, iid, out, true)) return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT SetTotal(UInt64) override { return S_OK; }
  HRESULT ReportCompleted(const UInt64*) override { return S_OK; }
  HRESULT OpenItemSink(UInt32, IByteSink** sink, Int32) override {
    *sink = new VecSink();
    (*sink)->AddRef();
    return S_OK;
  }
  HRESULT BeginItem(Int32) override { return S_OK; }
  HRESULT EndItem(Int32) override {
    ends++;
    return S_OK;
  }
  int ends = 0;
};

UInt32 Le32(const Byte* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UInt32>(p[3]) << 24); }
void Put32(Byte* p, UInt32 v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<Byte>(v >> (8 * i));
}

// Re-seals the next header and the start header after a change.
void FixCrcs(Bytes& a) {
  if (a.size() < 32) return;
  UInt64 off = Le32(&a[12]) | (static_cast<UInt64>(Le32(&a[16])) << 32);
  UInt64 size = Le32(&a[20]) | (static_cast<UInt64>(Le32(&a[24])) << 32);
  if (32 + off <= a.size() && size <= a.size() - 32 - off) Put32(&a[28], Crc32Of(&a[32 + off], size));
  Put32(&a[8], Crc32Of(&a[12], 20));
}

Bytes Mutate(const Bytes& in, std::mt19937& rng) {
  Bytes b = in;
  UInt64 off = Le32(&b[12]);
  size_t headerStart = static_cast<size_t>(32 + off);
  if (headerStart >= b.size()) headerStart = 32;
  size_t span = b.size() - headerStart;
  switch (rng() % 5) {
    case 0:  // header bytes
    case 1:
      for (int i = 0, k = 1 + static_cast<int>(rng() % 4); i < k; i++)
        b[headerStart + rng() % span] = static_cast<Byte>(rng() % 3 == 0 ? 0xFF : rng());
      break;
    case 2:  // packed data
      if (headerStart > 32)
        for (int i = 0, k = 1 + static_cast<int>(rng() % 8); i < k; i++) b[32 + rng() % (headerStart - 32)] ^= 0x55;
      break;
    case 3:  // header length or offset in the start header
      b[12 + rng() % 16] = static_cast<Byte>(rng());
      break;
    default:  // truncation
      b.resize(32 + rng() % (b.size() - 32));
      break;
  }
  FixCrcs(b);
  return b;
}

class ArchiveFuzz : public testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    // Huge dictionaries of damaged headers are refused instead of allocated.
    SetFreeMemoryProbe([]() -> UInt64 { return 64u << 20; });
    SetMemoryQuestion([](UInt64) { return false; });
  }
};

TEST_P(ArchiveFuzz, DamagedArchivesEndWithResults) {
  Bytes original = ReadWholeFile(std::string(JAMORIN_FIXTURE_DIR) + "/archives/" + GetParam() + ".7z");
  ASSERT_GT(original.size(), 32u);
  std::mt19937 rng(1234);
  int opened = 0;
  for (int round = 0; round < kRounds; round++) {
    Settings().miscFlags = 0;
    ComPtr<MemArchive> src(new MemArchive(Mutate(original, rng)));
    ComPtr<CArchiveHandler> h(new CArchiveHandler());
    UInt64 limit = 0x100000;
    if (h->OpenArchive(src.get(), &limit, nullptr) != S_OK) continue;
    opened++;
    UInt32 n = 0;
    h->GetItemCount(&n);
    for (UInt32 i = 0; i < n && i < 50; i++) {
      CPropValue v;
      for (UInt32 id : {3u, 6u, 7u, 8u, 9u, 12u, 15u, 19u, 21u}) {
        h->GetItemProperty(i, id, &v);
        v.Clear();
      }
    }
    ComPtr<NullCallback> cb(new NullCallback());
    h->ExtractItems(nullptr, 0xFFFFFFFFu, 0, cb.get());
  }
  RecordProperty("opened", opened);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ArchiveFuzz,
                         testing::Values("bcj", "bcj_encoded_header", "bcj2", "folders", "multi", "badcrc"));

}  // namespace
