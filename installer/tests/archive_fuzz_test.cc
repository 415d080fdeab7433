// Bounded random-mutation run of the archive reader under the address and
// undefined-behaviour sanitizers.  Headers are mutated and then given
// correct CRCs again, so that the parse itself meets the damage.
#include <gtest/gtest.h>

#include <random>

#include "ArchiveReader.h"
#include "Crc32.h"
#include "Memory.h"
#include "Settings.h"
#include "archive-support.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;
using NArchive::N7z::CArchiveHandler;

namespace {

constexpr int kRounds = 250;

Bytes Mutate(const Bytes &in, std::mt19937 &rng) {
  Bytes b = in;
  UInt64 off = Le32(&b[12]);
  size_t headerStart = static_cast<size_t>(32 + off);
  if (headerStart >= b.size())
    headerStart = 32;
  size_t span = b.size() - headerStart;
  switch (rng() % 5) {
  case 0: // header bytes
  case 1:
    for (int i = 0, k = 1 + static_cast<int>(rng() % 4); i < k; i++)
      b[headerStart + rng() % span] = static_cast<Byte>(rng() % 3 == 0 ? 0xFF : rng());
    break;
  case 2: // packed data
    if (headerStart > 32)
      for (int i = 0, k = 1 + static_cast<int>(rng() % 8); i < k; i++)
        b[32 + rng() % (headerStart - 32)] ^= 0x55;
    break;
  case 3: // header length or offset in the start header
    b[12 + rng() % 16] = static_cast<Byte>(rng());
    break;
  default: // truncation
    b.resize(32 + rng() % (b.size() - 32));
    break;
  }
  FixCrcs(b);
  return b;
}

class ArchiveFuzz : public testing::TestWithParam<const char *> {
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
    if (h->OpenArchive(src.get(), &limit, nullptr) != S_OK)
      continue;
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

} // namespace
