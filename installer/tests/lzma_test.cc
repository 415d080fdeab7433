/*
 * Runs the LZMA and LZMA2 decoders on fixture streams and on hand-made bytes, and checks the
 * result code together with the bytes that reached the sink. DecodeLzma and DecodeLzma2 make a new
 * decoder, set its properties and hand it to RunDecoder, which joins it to a memory source and
 * sink. Tests of failing streams, progress or reuse hold the decoder themselves. Properties must
 * be accepted before Code is called. Bad or short data gives S_FALSE, and what was decoded before
 * the error is still expected in the sink.
 */
#include <gtest/gtest.h>

#include "Lzma2Decoder.h"
#include "LzmaDecoder.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;

namespace {

// out holds what was written even when hr is a failure, so that tests can check the part before
// the error.
struct DecodeResult {
  HRESULT hr;
  Bytes out;
};

// A null outSize means that the size is unknown and the stream itself must tell its end. readChunk
// bounds what one read returns; the default sets no practical limit.
template <class Decoder>
DecodeResult RunDecoder(Decoder *dec, const Bytes &packed, const UInt64 *outSize, UInt32 readChunk = 0xFFFFFFFFu,
                        IRatioProgress *progress = nullptr) {
  ComPtr<MemSource> src(new MemSource(packed, readChunk));
  ComPtr<VecSink> sink(new VecSink());
  HRESULT hr = dec->Code(src.get(), sink.get(), nullptr, outSize, progress);
  return {hr, sink->data};
}

// Zero for inBlock or outStep leaves the decoder's own buffer size. When the properties are
// refused their code is returned with empty output and nothing is decoded.
DecodeResult DecodeLzma(const Bytes &props, const Bytes &packed, const UInt64 *outSize, UInt32 readChunk = 0xFFFFFFFFu,
                        UInt32 inBlock = 0, UInt32 outStep = 0) {
  ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
  if (inBlock)
    dec->SetInputBlockSize(0, inBlock);
  if (outStep)
    dec->SetOutputBlockSize(0, outStep);
  HRESULT hr = dec->SetDecoderProps(props.data(), static_cast<UInt32>(props.size()));
  if (hr != S_OK)
    return {hr, {}};
  return RunDecoder(dec.get(), packed, outSize, readChunk);
}

DecodeResult DecodeLzma2(Byte dictByte, const Bytes &packed, const UInt64 *outSize, UInt32 readChunk = 0xFFFFFFFFu) {
  ComPtr<CLzma2Decoder> dec(new CLzma2Decoder());
  HRESULT hr = dec->SetDecoderProps(&dictByte, 1);
  if (hr != S_OK)
    return {hr, {}};
  return RunDecoder(dec.get(), packed, outSize, readChunk);
}

// The sizes are compared first, since std::equal with three iterators would read past the end of a
// shorter whole. Equal and empty parts count as prefixes.
bool IsPrefix(const Bytes &part, const Bytes &whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// ---- LZMA against streams of an independent encoder

class LzmaFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(LzmaFixture, DecodesWithAndWithoutKnownSize) {
  const FixtureCase &c = GetParam();
  Bytes packed = c.Packed(), expected = c.Expected();
  UInt64 size = expected.size();
  DecodeResult r = DecodeLzma(c.props, packed, &size);
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_TRUE(r.out == expected);

  r = DecodeLzma(c.props, packed, nullptr);
  // A stream without the mark gives all its bytes and still ends in S_FALSE, because the decoder
  // goes on asking for input. The output is therefore compared in both cases.
  if (c.HasFlag("marker")) {
    EXPECT_EQ(r.hr, S_OK);
  } else {
    // Without end mark and without size the input simply runs out.
    EXPECT_EQ(r.hr, S_FALSE);
  }
  EXPECT_TRUE(r.out == expected);
}

// Streams small enough to decode byte by byte (the large ones run with big
// buffers above).
class LzmaSmallFixture : public LzmaFixture {};

TEST_P(LzmaSmallFixture, SmallReadsAndBuffersDecodeIdentically) {
  const FixtureCase &c = GetParam();
  Bytes expected = c.Expected();
  Bytes packed = c.Packed();
  UInt64 size = expected.size();
  // Each row sets the read size, the input block and the output step, with 0 for the default.
  // Blocks and reads of one byte make symbols straddle the refills, where the decoder has to keep
  // its state between two calls for data.
  struct Setting {
    UInt32 readChunk, inBlock, outStep;
  } settings[] = {{1, 0, 0}, {7, 0, 0}, {0xFFFFFFFFu, 1, 0}, {0xFFFFFFFFu, 19, 1}, {3, 21, 4096}};
  for (const Setting &s : settings) {
    DecodeResult r = DecodeLzma(c.props, packed, &size, s.readChunk, s.inBlock, s.outStep);
    EXPECT_EQ(r.hr, S_OK) << s.readChunk << "/" << s.inBlock << "/" << s.outStep;
    EXPECT_TRUE(r.out == expected) << s.readChunk << "/" << s.inBlock << "/" << s.outStep;
  }
}

// Streams with at least two bytes of output.
class LzmaShortenableFixture : public LzmaFixture {};

TEST_P(LzmaShortenableFixture, ShorterKnownSizeStopsExactly) {
  const FixtureCase &c = GetParam();
  Bytes expected = c.Expected();
  // The decoder must stop at the given size with S_OK, though packed bytes remain and a match may
  // reach beyond it. For an output of 2 bytes all three sizes are 1; a shorter output would make
  // one of them 0, hence the filter of this suite.
  for (UInt64 size : {UInt64{1}, static_cast<UInt64>(expected.size() / 2), static_cast<UInt64>(expected.size() - 1)}) {
    DecodeResult r = DecodeLzma(c.props, c.Packed(), &size);
    EXPECT_EQ(r.hr, S_OK);
    ASSERT_EQ(r.out.size(), size);
    EXPECT_TRUE(IsPrefix(r.out, expected));
  }
}

// Streams long enough to cut at several places.
class LzmaCuttableFixture : public LzmaFixture {};

TEST_P(LzmaCuttableFixture, TruncatedInputIsDataErrorWithPrefixWritten) {
  const FixtureCase &c = GetParam();
  Bytes packed = c.Packed(), expected = c.Expected();
  UInt64 size = expected.size();
  // Three bytes are fewer than the five that start the range coder, so nothing can be decoded from
  // the first cut. The suite's minimum of 12 packed bytes puts the other cuts at 6 and 9 or later.
  for (size_t cut : {size_t{3}, packed.size() / 2, packed.size() * 3 / 4}) {
    Bytes t(packed.begin(), packed.begin() + cut);
    DecodeResult r = DecodeLzma(c.props, t, &size);
    EXPECT_EQ(r.hr, S_FALSE) << cut;
    EXPECT_TRUE(IsPrefix(r.out, expected)) << cut;
  }
  // Without a known size the end mark itself must arrive complete.
  Bytes t(packed.begin(), packed.end() - 1);
  DecodeResult r = DecodeLzma(c.props, t, nullptr);
  EXPECT_EQ(r.hr, S_FALSE);
  EXPECT_TRUE(IsPrefix(r.out, expected));
}

INSTANTIATE_TEST_SUITE_P(Streams, LzmaFixture, testing::ValuesIn(LoadFixtures("lzma")), CaseName);
INSTANTIATE_TEST_SUITE_P(Streams, LzmaSmallFixture,
                         testing::ValuesIn(LoadFixturesSized("lzma", [](size_t, size_t out) { return out <= 300000; })),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Streams, LzmaShortenableFixture,
                         testing::ValuesIn(LoadFixturesSized("lzma", [](size_t, size_t out) { return out >= 2; })),
                         CaseName);
// The filter gets the packed size first and the unpacked size second. The upper bound keeps the
// repeated decoding of each stream short.
INSTANTIATE_TEST_SUITE_P(
    Streams, LzmaCuttableFixture,
    testing::ValuesIn(LoadFixturesSized("lzma", [](size_t in, size_t out) { return in >= 12 && out <= 2000000; })),
    CaseName);

// ---- LZMA properties and failures

TEST(LzmaDecoder, PropertyChecks) {
  // Byte 0 is (pb * 5 + lp) * 9 + lc. The largest value is (4 * 5 + 4) * 9 + 8 = 224, so 225 is
  // the first one refused. The other four bytes are the dictionary size, low byte first.
  struct Case {
    Bytes props;
    HRESULT hr;
  } cases[] = {
      {{0x5D, 0, 0, 0x10}, E_NOTIMPL},           // shorter than 5 bytes
      {{225, 0, 0, 0x10, 0}, E_NOTIMPL},         // byte 0 out of range
      {{224, 0, 0x10, 0, 0}, S_OK},              // lc 8 lp 4 pb 4
      {{0x5D, 0, 0, 0x10, 0, 0xAA, 0xBB}, S_OK}, // extra bytes ignored
  };
  for (const Case &c : cases) {
    ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
    EXPECT_EQ(dec->SetDecoderProps(c.props.data(), static_cast<UInt32>(c.props.size())), c.hr);
  }
  ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
  // 0x5D is 93, or (2 * 5 + 0) * 9 + 3, which gives lc 3, lp 0 and pb 2. A dictionary size of 0 is
  // raised to 4096 and not refused.
  Byte zeroDict[5] = {0x5D, 0, 0, 0, 0};
  ASSERT_EQ(dec->SetDecoderProps(zeroDict, 5), S_OK);
  EXPECT_EQ(dec->state.windowSize, 4096u);
  EXPECT_EQ(dec->state.lc, 3u);
  EXPECT_EQ(dec->state.lp, 0u);
  EXPECT_EQ(dec->state.pb, 2u);
}

// The five zero bytes are a valid start of a stream, so the refusal is due to the missing
// properties.
TEST(LzmaDecoder, CodeBeforePropertiesIsInvalidArgument) {
  ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
  EXPECT_EQ(RunDecoder(dec.get(), Bytes{0, 0, 0, 0, 0}, nullptr).hr, E_INVALIDARG);
}

TEST(LzmaDecoder, QueryInterfaceAnswersItsInterfacesOnly) {
  ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
  ComPtr<ISetDecoderProps> p;
  ComPtr<IBufferSizes> b;
  ComPtr<IInputCount> ic;
  EXPECT_EQ(ComPtr<ICoder>(dec.get()).QueryInterface(p), S_OK);
  EXPECT_EQ(ComPtr<ICoder>(dec.get()).QueryInterface(b), S_OK);
  // The count of consumed input is offered by the LZMA2 decoder and not by this one; a caller has
  // to expect E_NOINTERFACE.
  EXPECT_EQ(ComPtr<ICoder>(dec.get()).QueryInterface(ic), E_NOINTERFACE);
}

// The tests share one fixture. It must carry an end mark, as DecoderIsReusableAcrossStreams
// decodes it without a size and expects S_OK.
class LzmaErrors : public testing::Test {
protected:
  void SetUp() override {
    auto cases = LoadFixtures("lzma");
    for (auto &c : cases)
      if (c.name == "mixed65539")
        fixture = c;
    // A fatal failure in SetUp keeps the test body from running, which would otherwise index an
    // empty buffer.
    ASSERT_FALSE(fixture.name.empty());
    packed = fixture.Packed();
    expected = fixture.Expected();
  }
  FixtureCase fixture;
  Bytes packed, expected;
};

// The first of the five bytes that start the range coder carries no data and has to be 0; the
// error comes before any output.
TEST_F(LzmaErrors, FirstRangeByteMustBeZero) {
  packed[0] = 1;
  DecodeResult r = DecodeLzma(fixture.props, packed, nullptr);
  EXPECT_EQ(r.hr, S_FALSE);
  EXPECT_TRUE(r.out.empty());
}

// One decoder goes through three failing runs, so each run must also start cleanly after the
// failure before it. The stream codes are ones the other tests never expect from the decoder
// itself, which shows that they were passed on.
TEST_F(LzmaErrors, ReadAndWriteFailuresTravelUnchanged) {
  ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
  ASSERT_EQ(dec->SetDecoderProps(fixture.props.data(), 5), S_OK);
  ComPtr<MemSource> src(new MemSource(packed, 1000));
  src->failAfter = 3000;
  src->failCode = static_cast<HRESULT>(0x8007001E);
  ComPtr<VecSink> sink(new VecSink());
  EXPECT_EQ(dec->Code(src.get(), sink.get(), nullptr, nullptr, nullptr), static_cast<HRESULT>(0x8007001E));

  // A step of 10000 makes the decoder write in pieces, so that the sink's limit is met while
  // decoding is still going on.
  dec->SetOutputBlockSize(0, 10000);
  ComPtr<MemSource> src2(new MemSource(packed));
  ComPtr<VecSink> sink2(new VecSink());
  sink2->failAfter = 20000;
  sink2->failCode = static_cast<HRESULT>(0x80070070);
  EXPECT_EQ(dec->Code(src2.get(), sink2.get(), nullptr, nullptr, nullptr), static_cast<HRESULT>(0x80070070));

  // A sink that takes nothing cannot stall the decoder.
  ComPtr<MemSource> src3(new MemSource(packed));
  ComPtr<VecSink> sink3(new VecSink());
  // The sink reports success with 0 bytes taken. Trying again would loop for ever, so this has to
  // become E_FAIL.
  sink3->maxChunk = 0;
  EXPECT_EQ(dec->Code(src3.get(), sink3.get(), nullptr, nullptr, nullptr), E_FAIL);
}

TEST_F(LzmaErrors, ProgressAnswerStopsTheDecoder) {
  ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
  ASSERT_EQ(dec->SetDecoderProps(fixture.props.data(), 5), S_OK);
  ComPtr<RatioRecorder> progress(new RatioRecorder());
  progress->stopAt = 2;
  // Reads of 100 bytes make the decoder report progress often enough to reach the second call. The
  // count of 2 shows that no call follows the refusal.
  DecodeResult r = RunDecoder(dec.get(), packed, nullptr, 100, progress.get());
  EXPECT_EQ(r.hr, E_ABORT);
  EXPECT_EQ(progress->calls, 2);
}

TEST_F(LzmaErrors, DecoderIsReusableAcrossStreams) {
  ComPtr<CLzmaDecoder> dec(new CLzmaDecoder());
  ASSERT_EQ(dec->SetDecoderProps(fixture.props.data(), 5), S_OK);
  UInt64 size = expected.size();
  // The middle run ends at the end mark and the others at the known size; neither ending may leave
  // state that disturbs the next stream.
  for (int i = 0; i < 3; i++) {
    DecodeResult r = RunDecoder(dec.get(), packed, i == 1 ? nullptr : &size);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_TRUE(r.out == expected);
  }
}

// A stream whose first symbol is a match: a distance reaching before the
// first byte is a data error.  Made by flipping the encoder's bits until
// the decoder sees a match first; instead use hand-built range-coder
// output: after the 5 init bytes, a code value of all ones decodes bit 1
// for is-match.
TEST(LzmaDecoder, MatchBeforeAnyByteIsDataError) {
  // The four bytes after the leading 0 load the code as 0xFFFFFFFF. The first bound is (0xFFFFFFFF
  // >> 11) * 1024 = 0x7FFFFC00; the code is not below it, so the first bit is 1 and means a match,
  // with no earlier byte to copy from.
  Bytes packed = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  Bytes props = {0x5D, 0, 0, 1, 0};
  DecodeResult r = DecodeLzma(props, packed, nullptr);
  EXPECT_EQ(r.hr, S_FALSE);
  EXPECT_TRUE(r.out.empty());
}

// ---- LZMA2

class Lzma2Fixture : public testing::TestWithParam<FixtureCase> {};

// The stream has its own end byte, so unlike LZMA without a mark it ends in S_OK with or without a
// size.
TEST_P(Lzma2Fixture, DecodesWithAndWithoutKnownSize) {
  const FixtureCase &c = GetParam();
  Bytes packed = c.Packed(), expected = c.Expected();
  UInt64 size = expected.size();
  DecodeResult r = DecodeLzma2(c.props[0], packed, &size);
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_TRUE(r.out == expected);
  r = DecodeLzma2(c.props[0], packed, nullptr);
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_TRUE(r.out == expected);
}

class Lzma2SmallFixture : public Lzma2Fixture {};

TEST_P(Lzma2SmallFixture, SmallReadsAndShortSizes) {
  const FixtureCase &c = GetParam();
  Bytes packed = c.Packed(), expected = c.Expected();
  UInt64 size = expected.size();
  for (UInt32 chunk : {1u, 5u, 4093u}) {
    DecodeResult r = DecodeLzma2(c.props[0], packed, &size, chunk);
    EXPECT_EQ(r.hr, S_OK) << chunk;
    EXPECT_TRUE(r.out == expected) << chunk;
  }
  if (expected.size() > 2) {
    UInt64 half = expected.size() / 2;
    DecodeResult r = DecodeLzma2(c.props[0], packed, &half);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.out.size(), half);
    EXPECT_TRUE(IsPrefix(r.out, expected));
  }
  if (packed.size() > 8) {
    // Dropping two bytes removes the end byte and the last byte of the chunk before it, so the
    // decoder runs out inside a chunk.
    Bytes t(packed.begin(), packed.end() - 2);
    DecodeResult r = DecodeLzma2(c.props[0], t, nullptr);
    EXPECT_EQ(r.hr, S_FALSE);
    EXPECT_TRUE(IsPrefix(r.out, expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, Lzma2Fixture, testing::ValuesIn(LoadFixtures("lzma2")), CaseName);
INSTANTIATE_TEST_SUITE_P(Streams, Lzma2SmallFixture,
                         testing::ValuesIn(LoadFixturesSized("lzma2",
                                                             [](size_t, size_t out) { return out <= 300000; })),
                         CaseName);

TEST(Lzma2Decoder, PropertyChecks) {
  // The byte b stands for a dictionary of (2 | (b & 1)) << (b / 2 + 11) bytes: 0 gives 2 << 11 =
  // 4096, 1 gives 3 << 11 = 6144 and 18 gives 2 << 20. Exactly one byte is accepted, and refusals
  // are E_FAIL here, not E_NOTIMPL as for LZMA.
  struct Case {
    Bytes props;
    HRESULT hr;
    UInt32 window;
  } cases[] = {
      {{}, E_FAIL, 0},   {{0, 0}, E_FAIL, 0}, {{41}, E_FAIL, 0},
      {{0}, S_OK, 4096}, {{1}, S_OK, 6144},   {{18}, S_OK, 2u << 20},
  };
  for (const Case &c : cases) {
    ComPtr<CLzma2Decoder> dec(new CLzma2Decoder());
    EXPECT_EQ(dec->SetDecoderProps(c.props.data(), static_cast<UInt32>(c.props.size())), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(dec->state.lzma.windowSize, c.window);
    }
  }
  // Asked of the function directly, since a decoder would need a window of 3 GiB or more. For 40
  // the formula gives 2 << 31, which does not fit 32 bits, so the largest value stands in.
  EXPECT_EQ(Lzma2DictSize(39), 3u << 30);
  EXPECT_EQ(Lzma2DictSize(40), 0xFFFFFFFFu);
}

TEST(Lzma2Decoder, HandMadeChunkSequences) {
  const Bytes abc = {'a', 'b', 'c'};
  // Control 0x01 is a stored chunk that resets the dictionary and 0x02 one that does not; the next
  // two bytes are the size minus one, high byte first. So 0x00 0x02 announces 3 bytes, and 0x00
  // 0x05 announces 6, of which the short case has 3 and must still write them. From 0x80 on the
  // chunk is LZMA, and two bits of the control choose what is reset; with 0xE0 a properties byte
  // follows the sizes. The value 0x0E is 1 * 9 + 5, so lc 5 and lp 1 together exceed 4.
  struct Case {
    const char *what;
    Bytes packed;
    HRESULT hr;
    Bytes out;
  } cases[] = {
      {"end byte only", {0x00}, S_OK, {}},
      {"empty input", {}, S_FALSE, {}},
      {"stored with reset", {0x01, 0x00, 0x02, 'a', 'b', 'c', 0x00}, S_OK, abc},
      {"stored twice", {0x01, 0x00, 0x00, 'a', 0x02, 0x00, 0x01, 'b', 'c', 0x00}, S_OK, abc},
      {"stored without reset first", {0x02, 0x00, 0x02, 'a', 'b', 'c', 0x00}, S_FALSE, {}},
      {"invalid control", {0x03}, S_FALSE, {}},
      {"stored, end byte missing", {0x01, 0x00, 0x02, 'a', 'b', 'c'}, S_FALSE, abc},
      {"stored data short", {0x01, 0x00, 0x05, 'a', 'b', 'c'}, S_FALSE, abc},
      // LZMA chunk of mode 0 or 1 first: the dictionary must be reset.
      {"lzma mode 0 first", {0x80, 0x00, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0, 0}, S_FALSE, {}},
      {"lzma mode 1 first", {0xA0, 0x00, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0, 0}, S_FALSE, {}},
      // After a stored chunk with reset new properties are demanded.
      {"mode 1 after stored reset",
       {0x01, 0x00, 0x00, 'a', 0xA0, 0x00, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0, 0},
       S_FALSE,
       {'a'}},
      {"bad properties byte", {0xE0, 0x00, 0x00, 0x00, 0x05, 225, 0, 0, 0, 0, 0, 0}, S_FALSE, {}},
      {"lc+lp above 4", {0xE0, 0x00, 0x00, 0x00, 0x05, 0x0E /*lc 5*/, 0, 0, 0, 0, 0, 0}, S_FALSE, {}},
  };
  for (const Case &c : cases) {
    DecodeResult r = DecodeLzma2(18, c.packed, nullptr);
    EXPECT_EQ(r.hr, c.hr) << c.what;
    EXPECT_TRUE(r.out == c.out) << c.what;
  }
}

class Lzma2Chunks : public testing::Test {
protected:
  void SetUp() override {
    for (auto &c : LoadFixtures("lzma2"))
      if (c.name == "mixed65539")
        fixture = c;
    ASSERT_FALSE(fixture.name.empty());
    packed = fixture.Packed();
    expected = fixture.Expected();
    // The tests below patch this first header in place: byte 0 holds the control and the top five
    // bits of the unpacked size, bytes 1 and 2 the rest of it, bytes 3 and 4 the packed size, high
    // byte first and both less one.
    ASSERT_GE(packed[0], 0xE0); // first chunk: LZMA with dictionary reset
  }
  FixtureCase fixture;
  Bytes packed, expected;
};

TEST_F(Lzma2Chunks, PackedSizeMismatchIsDataError) {
  // One byte too few ends the chunk before its output is complete, and one too many leaves a byte
  // over. The decoder must refuse both and not go on to the next control byte.
  for (int delta : {-1, 1}) {
    Bytes p = packed;
    UInt32 size = (p[3] << 8 | p[4]) + delta;
    p[3] = static_cast<Byte>(size >> 8);
    p[4] = static_cast<Byte>(size);
    DecodeResult r = DecodeLzma2(fixture.props[0], p, nullptr);
    EXPECT_EQ(r.hr, S_FALSE) << delta;
  }
}

TEST_F(Lzma2Chunks, UnpackSizeBeyondDataIsDataError) {
  Bytes p = packed;
  // The size has 21 bits, five of them in the control byte. The mask 0xE0 below keeps the mode
  // bits, so the chunk still resets the dictionary and only its length is wrong.
  UInt32 size = ((p[0] & 0x1F) << 16 | p[1] << 8 | p[2]) + 1;
  p[0] = static_cast<Byte>((p[0] & 0xE0) | (size >> 16));
  p[1] = static_cast<Byte>(size >> 8);
  p[2] = static_cast<Byte>(size);
  EXPECT_EQ(DecodeLzma2(fixture.props[0], p, nullptr).hr, S_FALSE);
}

TEST_F(Lzma2Chunks, WindowIsWrittenInWindowSizedPieces) {
  for (auto &c : LoadFixtures("lzma2")) {
    if (c.name != "window4k")
      continue;
    ComPtr<CLzma2Decoder> dec(new CLzma2Decoder());
    // Property byte 0 gives a window of 4096 bytes. A full window has to be written out before it
    // is reused, so the sink must see at least one write for each whole 4096 bytes of output.
    Byte b = 0;
    ASSERT_EQ(dec->SetDecoderProps(&b, 1), S_OK);
    ComPtr<MemSource> src(new MemSource(c.Packed()));
    ComPtr<VecSink> sink(new VecSink());
    ASSERT_EQ(dec->Code(src.get(), sink.get(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_TRUE(sink->data == c.Expected());
    EXPECT_GE(sink->writes, static_cast<int>(c.Expected().size() / 4096));
    UInt64 in = 0;
    ComPtr<IInputCount> ic;
    ASSERT_EQ(ComPtr<ICoder>(dec.get()).QueryInterface(ic), S_OK);
    ic->GetInputCount(&in);
    // The count covers the whole stream including the end byte, and not what the decoder merely
    // read ahead.
    EXPECT_EQ(in, c.Packed().size());
  }
}

} // namespace
