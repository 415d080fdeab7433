#include <gtest/gtest.h>

#include "Bcj2Decoder.h"
#include "BcjFilter.h"
#include "Lzma2Decoder.h"
#include "LzmaDecoder.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;

namespace {

ComPtr<CFilterAdapter> MakeBcjAdapter() {
  return ComPtr<CFilterAdapter>(new CFilterAdapter(new CBcjFilter()));
}

Bytes FilterBytes(const Bytes &in, const UInt64 *outSize = nullptr, UInt32 readChunk = 0xFFFFFFFFu,
                  HRESULT *hrOut = nullptr) {
  ComPtr<CFilterAdapter> a = MakeBcjAdapter();
  ComPtr<MemSource> src(new MemSource(in, readChunk));
  ComPtr<VecSink> sink(new VecSink());
  HRESULT hr = a->Code(src.get(), sink.get(), nullptr, outSize, nullptr);
  if (hrOut)
    *hrOut = hr;
  else
    EXPECT_EQ(hr, S_OK);
  return sink->data;
}

TEST(BcjFilter, HandVectors) {
  struct Case {
    const char *what;
    Bytes in, out;
  } cases[] = {
      {"short block unconverted", {0xE8, 0, 0, 0}, {0xE8, 0, 0, 0}},
      {"call to 0 at position 0", {0xE8, 0, 0, 0, 0}, {0xE8, 0xFB, 0xFF, 0xFF, 0xFF}},
      {"top byte not 00/FF left alone", {0xE8, 1, 2, 3, 4, 0x90}, {0xE8, 1, 2, 3, 4, 0x90}},
      {"jump after filler",
       {0x90, 0x90, 0xE9, 0x10, 0, 0, 0, 0x90},
       {0x90, 0x90, 0xE9, 0x10 - 7, 0x00, 0x00, 0x00, 0x90}},
      {"no opcodes", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case &c : cases)
    EXPECT_TRUE(FilterBytes(c.in) == c.out) << c.what;
}

TEST(BcjFilter, ResultDoesNotDependOnReadSplits) {
  for (auto &c : LoadFixtures("bcj_lzma")) {
    Bytes expected = c.Expected();
    if (expected.size() < 1000)
      continue;
    // Recreate the filtered form by decoding the LZMA layer only.
    ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
    ASSERT_EQ(dec->SetDecoderProps(c.props.data(), 5), S_OK);
    ComPtr<MemSource> src(new MemSource(c.Packed()));
    ComPtr<VecSink> mid(new VecSink());
    ASSERT_EQ(dec->Code(src.get(), mid.get(), nullptr, nullptr, nullptr), S_OK);
    for (UInt32 chunk : {1u, 3u, 4u, 5u, 4099u, 0xFFFFFFFFu})
      EXPECT_TRUE(FilterBytes(mid->data, nullptr, chunk) == expected) << c.name << " " << chunk;
    UInt64 limit = expected.size() / 3;
    Bytes part = FilterBytes(mid->data, &limit);
    ASSERT_EQ(part.size(), limit);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), expected.begin()));
  }
}

// Filtered data read through the adapter's source side and written through
// its sink side gives the same bytes as coder mode.
TEST(BcjFilter, ReadAndWriteModesMatchCoderMode) {
  for (auto &c : LoadFixtures("bcj_lzma")) {
    Bytes expected = c.Expected();
    ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
    ASSERT_EQ(dec->SetDecoderProps(c.props.data(), 5), S_OK);
    ComPtr<MemSource> src(new MemSource(c.Packed()));
    ComPtr<VecSink> mid(new VecSink());
    ASSERT_EQ(dec->Code(src.get(), mid.get(), nullptr, nullptr, nullptr), S_OK);

    ComPtr<CFilterAdapter> reader = MakeBcjAdapter();
    ComPtr<MemSource> in(new MemSource(mid->data, 777));
    ASSERT_EQ(reader->SetSource(in.get()), S_OK);
    Bytes got;
    Byte buf[1000];
    for (;;) {
      UInt32 n = 0;
      ASSERT_EQ(reader->Read(buf, sizeof(buf), &n), S_OK);
      if (n == 0)
        break;
      got.insert(got.end(), buf, buf + n);
    }
    EXPECT_TRUE(got == expected) << c.name;

    ComPtr<CFilterAdapter> writer = MakeBcjAdapter();
    ComPtr<VecSink> out(new VecSink());
    ASSERT_EQ(writer->SetSink(out.get()), S_OK);
    for (size_t pos = 0; pos < mid->data.size(); pos += 333) {
      UInt32 n = static_cast<UInt32>(std::min<size_t>(333, mid->data.size() - pos));
      UInt32 taken = 0;
      ASSERT_EQ(writer->Write(mid->data.data() + pos, n, &taken), S_OK);
      ASSERT_EQ(taken, n);
    }
    ASSERT_EQ(writer->Flush(), S_OK);
    EXPECT_TRUE(out->data == expected) << c.name;
  }
}

TEST(BcjFilter, AdapterInterfaces) {
  ComPtr<CFilterAdapter> a = MakeBcjAdapter();
  ComPtr<ICoder> coder(a.get());
  ComPtr<ISetDecoderProps> props;
  ComPtr<ISetSource> setSource;
  ComPtr<ISinkFlush> flush;
  EXPECT_EQ(coder.QueryInterface(props), E_NOINTERFACE);
  EXPECT_EQ(coder.QueryInterface(setSource), S_OK);
  EXPECT_EQ(coder.QueryInterface(flush), S_OK);
}

class BcjChain : public testing::TestWithParam<FixtureCase> {};

TEST_P(BcjChain, FilterBehindLzmaRestoresTheCode) {
  const FixtureCase &c = GetParam();
  ComPtr<MemSource> src(new MemSource(c.Packed()));
  ComPtr<VecSink> mid(new VecSink());
  if (c.coder == "bcj_lzma") {
    ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
    ASSERT_EQ(dec->SetDecoderProps(c.props.data(), 5), S_OK);
    ASSERT_EQ(dec->Code(src.get(), mid.get(), nullptr, nullptr, nullptr), S_OK);
  } else {
    ComPtr<CLzma2Decoder> dec(new CLzma2Decoder());
    ASSERT_EQ(dec->SetDecoderProps(c.props.data(), 1), S_OK);
    ASSERT_EQ(dec->Code(src.get(), mid.get(), nullptr, nullptr, nullptr), S_OK);
  }
  EXPECT_TRUE(FilterBytes(mid->data) == c.Expected());
}

std::vector<FixtureCase> ChainCases() {
  auto a = LoadFixtures("bcj_lzma");
  auto b = LoadFixtures("bcj_lzma2");
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(Streams, BcjChain, testing::ValuesIn(ChainCases()), CaseName);

// ---- BCJ2

struct Bcj2Result {
  HRESULT hr;
  Bytes out;
};

Bcj2Result RunBcj2(const Bytes &main, const Bytes &call, const Bytes &jump, const Bytes &rc, UInt32 chunk = 0xFFFFFFFFu,
                   CBcj2Decoder *reuse = nullptr) {
  ComPtr<CBcj2Decoder> dec(reuse ? reuse : new CBcj2Decoder());
  ComPtr<MemSource> s0(new MemSource(main, chunk)), s1(new MemSource(call, chunk)), s2(new MemSource(jump, chunk)),
      s3(new MemSource(rc, chunk));
  ComPtr<VecSink> sink(new VecSink());
  IByteSource *sources[4] = {s0.get(), s1.get(), s2.get(), s3.get()};
  IByteSink *sinks[1] = {sink.get()};
  HRESULT hr = dec->Code(sources, nullptr, 4, sinks, nullptr, 1, nullptr);
  return {hr, sink->data};
}

// Range-coder bytes that decode as one flag bit of the given value with a
// fresh probability (1024): code below 2^31 gives 0, above gives 1.
const Bytes kFlag0 = {0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes kFlag1 = {0x00, 0xFF, 0xFF, 0xFF, 0xFF};

TEST(Bcj2Decoder, HandVectors) {
  struct Case {
    const char *what;
    Bytes main, call, jump, rc;
    HRESULT hr;
    Bytes out;
  } cases[] = {
      {"no candidates", {1, 2, 3}, {}, {}, {}, S_OK, {1, 2, 3}},
      {"lone E8 unconverted", {0xE8}, {}, {}, kFlag0, S_OK, {0xE8}},
      {"one converted call",
       {0x90, 0xE8},
       {0x00, 0x00, 0x10, 0x00},
       {},
       kFlag1,
       S_OK,
       {0x90, 0xE8, 0xFA, 0x0F, 0x00, 0x00}},
      {"Jcc takes the jump stream",
       {0x0F, 0x85},
       {},
       {0x00, 0x00, 0x10, 0x00},
       kFlag1,
       S_OK,
       {0x0F, 0x85, 0xFA, 0x0F, 0x00, 0x00}},
      {"address stream missing", {0x90, 0xE8}, {0x00, 0x00}, {}, kFlag1, S_FALSE, {0x90, 0xE8}},
  };
  for (const Case &c : cases) {
    Bcj2Result r = RunBcj2(c.main, c.call, c.jump, c.rc);
    EXPECT_EQ(r.hr, c.hr) << c.what;
    if (c.hr == S_OK) {
      EXPECT_TRUE(r.out == c.out) << c.what;
    }
  }
}

TEST(Bcj2Decoder, WrongStreamCountsAreRefused) {
  ComPtr<CBcj2Decoder> dec(new CBcj2Decoder());
  ComPtr<MemSource> s(new MemSource({}));
  ComPtr<VecSink> k(new VecSink());
  IByteSource *sources[4] = {s.get(), s.get(), s.get(), s.get()};
  IByteSink *sinks[1] = {k.get()};
  EXPECT_EQ(dec->Code(sources, nullptr, 3, sinks, nullptr, 1, nullptr), E_INVALIDARG);
  EXPECT_EQ(dec->Code(sources, nullptr, 4, sinks, nullptr, 0, nullptr), E_INVALIDARG);
  EXPECT_EQ(dec->SetInputBlockSize(4, 10), E_INVALIDARG);
  ComPtr<IBufferSizes> b;
  EXPECT_EQ(ComPtr<IBufferSizes>(dec.get()).QueryInterface(b), S_OK);
  ComPtr<ICoder> c;
  EXPECT_EQ(ComPtr<IBufferSizes>(dec.get()).QueryInterface(c), E_NOINTERFACE);
}

TEST(Bcj2Decoder, ReadFailureTravelsUnchanged) {
  ComPtr<CBcj2Decoder> dec(new CBcj2Decoder());
  ComPtr<MemSource> s0(new MemSource(Bytes(100, 0x90))), s1(new MemSource({})), s2(new MemSource({})),
      s3(new MemSource(kFlag0));
  s0->failAfter = 10;
  s0->failCode = static_cast<HRESULT>(0x80070017);
  ComPtr<VecSink> sink(new VecSink());
  IByteSource *sources[4] = {s0.get(), s1.get(), s2.get(), s3.get()};
  IByteSink *sinks[1] = {sink.get()};
  EXPECT_EQ(dec->Code(sources, nullptr, 4, sinks, nullptr, 1, nullptr), static_cast<HRESULT>(0x80070017));
}

class Bcj2Fixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(Bcj2Fixture, MergesTheFourStreams) {
  const FixtureCase &c = GetParam();
  Bytes expected = c.Expected();
  Bcj2Result r = RunBcj2(c.Packed(0), c.Packed(1), c.Packed(2), c.Packed(3));
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_TRUE(r.out == expected);
  if (expected.size() < 10000) {
    ComPtr<CBcj2Decoder> dec(new CBcj2Decoder());
    dec->SetOutputBlockSize(0, 3);
    for (UInt32 i = 0; i < 4; i++)
      dec->SetInputBlockSize(i, 2);
    r = RunBcj2(c.Packed(0), c.Packed(1), c.Packed(2), c.Packed(3), 1, dec.get());
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_TRUE(r.out == expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, Bcj2Fixture, testing::ValuesIn(LoadFixtures("bcj2")), CaseName);

} // namespace

#include <thread>

#include "StreamBridge.h"

namespace {

// LZMA on one worker thread feeds the BCJ filter on another through a
// stream bridge, as a folder of two coders runs.
class CoderJob final : public CWorkerThread {
public:
  void RunJob() override {
    result = coder->Code(source.get(), sink.get(), nullptr, outSize, nullptr);
    // Releasing the ends tells the other side that the data ended.
    source.Release();
    sink.Release();
  }
  ComPtr<ICoder> coder;
  ComPtr<IByteSource> source;
  ComPtr<IByteSink> sink;
  const UInt64 *outSize = nullptr;
  HRESULT result = E_FAIL;
};

TEST(BridgeChain, LzmaFeedsBcjOnAnotherThread) {
  for (auto &c : LoadFixtures("bcj_lzma")) {
    Bytes expected = c.Expected();
    if (expected.size() < 1000)
      continue;
    CStreamBridge bridge;
    ASSERT_EQ(bridge.PrepareEvents(), 0u);
    CoderJob producer, consumer;
    ASSERT_EQ(producer.Launch(), 0u);
    ASSERT_EQ(consumer.Launch(), 0u);
    for (int folder = 0; folder < 2; folder++) {
      bridge.Rearm();
      IByteSource *bridgeSource;
      IByteSink *bridgeSink;
      bridge.MakeEnds(&bridgeSource, &bridgeSink);

      ComPtr<CLzmaDecoder> lzma(new CLzmaDecoder());
      ASSERT_EQ(lzma->SetDecoderProps(c.props.data(), 5), S_OK);
      lzma->SetOutputBlockSize(0, 7000); // many small blocks over the bridge
      producer.coder = lzma.get();
      producer.source = new MemSource(c.Packed());
      producer.sink.Attach(bridgeSink);

      ComPtr<VecSink> out(new VecSink());
      consumer.coder = new CFilterAdapter(new CBcjFilter());
      consumer.source.Attach(bridgeSource);
      consumer.sink = out.get();
      UInt64 size = expected.size();
      consumer.outSize = &size;

      producer.Go();
      consumer.Go();
      ASSERT_EQ(producer.WaitDone(), 0u);
      ASSERT_EQ(consumer.WaitDone(), 0u);
      EXPECT_EQ(producer.result, S_OK) << c.name;
      EXPECT_EQ(consumer.result, S_OK) << c.name;
      EXPECT_TRUE(out->data == expected) << c.name;
      EXPECT_EQ(bridge.passedCount, expected.size());
    }
    producer.Shutdown();
    consumer.Shutdown();
  }
}

// A consumer that stops early must not leave the producer blocked.
TEST(BridgeChain, ConsumerStoppingEarlyReleasesTheProducer) {
  auto cases = LoadFixtures("bcj_lzma");
  const FixtureCase *big = nullptr;
  for (auto &c : cases)
    if (c.Expected().size() > 100000)
      big = &c;
  ASSERT_NE(big, nullptr);
  CStreamBridge bridge;
  ASSERT_EQ(bridge.PrepareEvents(), 0u);
  bridge.Rearm();
  IByteSource *bridgeSource;
  IByteSink *bridgeSink;
  bridge.MakeEnds(&bridgeSource, &bridgeSink);
  CoderJob producer, consumer;
  ASSERT_EQ(producer.Launch(), 0u);
  ASSERT_EQ(consumer.Launch(), 0u);
  ComPtr<CLzmaDecoder> lzma(new CLzmaDecoder());
  ASSERT_EQ(lzma->SetDecoderProps(big->props.data(), 5), S_OK);
  lzma->SetOutputBlockSize(0, 5000);
  producer.coder = lzma.get();
  producer.source = new MemSource(big->Packed());
  producer.sink.Attach(bridgeSink);
  ComPtr<VecSink> out(new VecSink());
  consumer.coder = new CFilterAdapter(new CBcjFilter());
  consumer.source.Attach(bridgeSource);
  consumer.sink = out.get();
  UInt64 small = 1000;
  consumer.outSize = &small;
  producer.Go();
  consumer.Go();
  ASSERT_EQ(consumer.WaitDone(), 0u);
  ASSERT_EQ(producer.WaitDone(), 0u);
  EXPECT_EQ(consumer.result, S_OK);
  EXPECT_EQ(out->data.size(), 1000u);
  EXPECT_EQ(producer.result, S_FALSE); // its write found the reader gone
}

} // namespace
