/*
 * Runs the Deflate decoder on hand-made bit streams and on stored fixtures and compares result
 * code, output and consumed input. Most tests go through Inflate, which builds a new decoder, an
 * in-memory source and a collecting sink for a single run. The failure test also drives one
 * decoder directly through a failing source, a failing sink and a good run, so state left by an
 * aborted run would show. S_FALSE stands for damaged or truncated data, while errors from streams
 * and progress come back as they are.
 */
#include <gtest/gtest.h>

#include "DeflateDecoder.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;

namespace {

struct Result {
  HRESULT hr;
  Bytes out;
  UInt64 inputCount;
};

// Without outSize the decoder runs to the end of the stream; chunk bounds what the source hands
// out per read. The input count is fetched even after a failure, so callers can check it in either
// case.
Result Inflate(const Bytes &packed, const UInt64 *outSize = nullptr, UInt32 chunk = 0xFFFFFFFFu,
               IRatioProgress *progress = nullptr) {
  ComPtr<CDeflateDecoder> dec(new CDeflateDecoder());
  ComPtr<MemSource> src(new MemSource(packed, chunk));
  ComPtr<VecSink> sink(new VecSink());
  HRESULT hr = dec->Code(src.get(), sink.get(), nullptr, outSize, progress);
  UInt64 in = 0;
  dec->GetInputCount(&in);
  return {hr, sink->data, in};
}

TEST(DeflateDecoder, HandVectors) {
  Bytes five = {'h', 'e', 'l', 'l', 'o'};
  // Bits are read from the lowest upward. 0x03 is the final bit, then type 1 (fixed codes), and
  // the seven zero bits after it are the end-of-block code. In a stored block the length 0x0005 is
  // followed by its complement 0xFFFA, so 0xFB in place of 0xFA must be rejected.
  struct Case {
    const char *what;
    Bytes packed;
    HRESULT hr;
    Bytes out;
  } cases[] = {
      {"empty fixed block", {0x03, 0x00}, S_OK, {}},
      {"stored block", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e', 'l', 'l', 'o'}, S_OK, five},
      {"stored block, bad NLEN", {0x01, 0x05, 0x00, 0xFB, 0xFF, 'h', 'e', 'l', 'l', 'o'}, S_FALSE, {}},
      {"block type 3", {0x07, 0x00}, S_FALSE, {}},
      // Fixed blocks as zlib writes them: 'a', then matches at distance 1.
      {"matches at distance 1", {0x4B, 0x4C, 0x1C, 0xF1, 0x00, 0x00}, S_OK, Bytes(259, 'a')},
      {"truncated stored block", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e'}, S_FALSE, {'h', 'e'}},
      // A block of 65535 bytes of which two arrive: nothing is made up.
      {"long truncated stored block", {0x01, 0xFF, 0xFF, 0x00, 0x00, 'h', 'e'}, S_FALSE, {'h', 'e'}},
      // 'a', then a match of length 3 at distance 2.
      {"distance beyond data", {0x4B, 0x04, 0x41, 0x00}, S_FALSE, {'a'}},
  };
  for (const Case &c : cases) {
    Result r = Inflate(c.packed);
    EXPECT_EQ(r.hr, c.hr) << c.what;
    // A failing case with no expected bytes leaves its output unchecked; the others must deliver
    // just the bytes decoded before the error.
    if (c.hr == S_OK || !c.out.empty()) {
      EXPECT_TRUE(r.out == c.out) << c.what;
    }
  }
}

TEST(DeflateDecoder, InterfacesAndNullCount) {
  ComPtr<CDeflateDecoder> dec(new CDeflateDecoder());
  EXPECT_EQ(dec->GetInputCount(nullptr), E_INVALIDARG);
  ComPtr<IInputCount> ic;
  ComPtr<ISetDecoderProps> sp;
  EXPECT_EQ(ComPtr<ICoder>(dec.get()).QueryInterface(ic), S_OK);
  // This decoder takes no properties, so asking for that interface must fail cleanly instead of
  // yielding a pointer.
  EXPECT_EQ(ComPtr<ICoder>(dec.get()).QueryInterface(sp), E_NOINTERFACE);
}

class DeflateFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(DeflateFixture, DecodesZlibStreams) {
  const FixtureCase &c = GetParam();
  Bytes packed = c.Packed(), expected = c.Expected();
  Result r = Inflate(packed);
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_TRUE(r.out == expected);
  // The count covers the bytes the stream used, so it has to match the packed size even though
  // input is read in larger blocks.
  EXPECT_EQ(r.inputCount, packed.size());
  UInt64 size = expected.size();
  // The second run states the exact size and starves the input: one byte per read below 100000
  // bytes of output, which forces a refill at every byte, and 4096 for larger streams.
  r = Inflate(packed, &size, expected.size() < 100000 ? 1 : 4096);
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_TRUE(r.out == expected);
}

// Streams with a few bytes of output, not the huge ones.
class DeflateCuttableFixture : public DeflateFixture {};

TEST_P(DeflateCuttableFixture, ShortSizeAndTruncation) {
  const FixtureCase &c = GetParam();
  Bytes packed = c.Packed(), expected = c.Expected();
  UInt64 half = expected.size() / 2;
  // Reaching a requested size before the stream ends counts as success, and not a byte more may be
  // written.
  Result r = Inflate(packed, &half);
  EXPECT_EQ(r.hr, S_OK);
  ASSERT_EQ(r.out.size(), half);
  EXPECT_TRUE(std::equal(r.out.begin(), r.out.end(), expected.begin()));

  Bytes cut(packed.begin(), packed.begin() + packed.size() / 2);
  r = Inflate(cut);
  EXPECT_EQ(r.hr, S_FALSE);
}

INSTANTIATE_TEST_SUITE_P(Streams, DeflateFixture, testing::ValuesIn(LoadFixtures("deflate")), CaseName);
// At least 3 bytes of output make half of it 1 or more, so the short run has something to write.
INSTANTIATE_TEST_SUITE_P(
    Streams, DeflateCuttableFixture,
    testing::ValuesIn(LoadFixturesSized("deflate", [](size_t, size_t out) { return out >= 3 && out <= 2000000; })),
    CaseName);

TEST(DeflateDecoder, ProgressAndFailures) {
  auto cases = LoadFixtures("deflate");
  FixtureCase big;
  for (auto &c : cases)
    if (c.name == "big")
      big = c;
  // If no fixture has that name, big keeps its empty name and the test stops here.
  ASSERT_FALSE(big.name.empty());
  Bytes packed = big.Packed();
  ComPtr<RatioRecorder> progress(new RatioRecorder());
  progress->stopAt = 3;
  Result r = Inflate(packed, nullptr, 0xFFFFFFFFu, progress.get());
  EXPECT_EQ(r.hr, E_ABORT);
  EXPECT_EQ(progress->calls, 3);
  // Progress comes once per 0x40000 bytes of output, so an abort on the third call leaves 3 *
  // 0x40000 = 786432 as the last reported total.
  EXPECT_EQ(progress->lastOut, 3u * 0x40000);

  ComPtr<CDeflateDecoder> dec(new CDeflateDecoder());
  ComPtr<MemSource> src(new MemSource(packed));
  src->failAfter = 100000;
  src->failCode = static_cast<HRESULT>(0x80070026);
  ComPtr<VecSink> sink(new VecSink());
  EXPECT_EQ(dec->Code(src.get(), sink.get(), nullptr, nullptr, nullptr), static_cast<HRESULT>(0x80070026));

  ComPtr<MemSource> src2(new MemSource(packed));
  ComPtr<VecSink> sink2(new VecSink());
  sink2->failAfter = 50000;
  sink2->failCode = static_cast<HRESULT>(0x80070070);
  // The sink's own code must come through unchanged, just like the source's code above, and not be
  // turned into S_FALSE.
  EXPECT_EQ(dec->Code(src2.get(), sink2.get(), nullptr, nullptr, nullptr), static_cast<HRESULT>(0x80070070));

  // The same decoder object decodes again after failures.
  ComPtr<MemSource> src3(new MemSource(packed));
  ComPtr<VecSink> sink3(new VecSink());
  EXPECT_EQ(dec->Code(src3.get(), sink3.get(), nullptr, nullptr, nullptr), S_OK);
  EXPECT_TRUE(sink3->data == big.Expected());
}

} // namespace
