#include <gtest/gtest.h>

#include "PpmdDecoder.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;

namespace {

struct Result {
  HRESULT hr;
  Bytes out;
};

Result Unpack(const Bytes &props, const Bytes &packed, const UInt64 *outSize, UInt32 chunk = 0xFFFFFFFFu) {
  ComPtr<CPpmdDecoder> dec(new CPpmdDecoder());
  HRESULT hr = dec->SetDecoderProps(props.data(), static_cast<UInt32>(props.size()));
  if (hr != S_OK)
    return {hr, {}};
  ComPtr<MemSource> src(new MemSource(packed, chunk));
  ComPtr<VecSink> sink(new VecSink());
  hr = dec->Code(src.get(), sink.get(), nullptr, outSize, nullptr);
  return {hr, sink->data};
}

TEST(PpmdDecoder, PropertyChecks) {
  struct Case {
    Bytes props;
    HRESULT hr;
  } cases[] = {
      {{6, 0, 0, 0}, E_INVALIDARG},       {{1, 0, 0, 1, 0}, E_NOTIMPL}, {{65, 0, 0, 1, 0}, E_NOTIMPL},
      {{6, 0xFF, 0x07, 0, 0}, E_NOTIMPL}, // 2047 bytes
      {{2, 0x00, 0x08, 0, 0}, S_OK},      {{64, 0, 0, 0x10, 0}, S_OK},  {{6, 0xDC, 0xFF, 0xFF, 0xFF}, E_NOTIMPL},
  };
  for (const Case &c : cases) {
    ComPtr<CPpmdDecoder> dec(new CPpmdDecoder());
    EXPECT_EQ(dec->SetDecoderProps(c.props.data(), static_cast<UInt32>(c.props.size())), c.hr);
  }
}

TEST(PpmdDecoder, BadRangeCoderStart) {
  Bytes props = {6, 0, 0, 0x10, 0};
  UInt64 size = 10;
  EXPECT_EQ(Unpack(props, {1, 0, 0, 0, 0, 0}, &size).hr, S_FALSE);
  EXPECT_EQ(Unpack(props, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0}, &size).hr, S_FALSE);
  EXPECT_EQ(Unpack(props, {}, &size).hr, S_FALSE);
}

// The first symbol escapes from the 256-symbol root context: the end mark.
// With range 0xFFFFFFFF and total 257 the count is code / 0xFF00FF, so a
// code of 0xFF00FF00 selects the escape (count 256).
TEST(PpmdDecoder, EndMarkEndsTheStream) {
  Bytes props = {6, 0, 0, 0x10, 0};
  Bytes packed = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00};
  Result r = Unpack(props, packed, nullptr);
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_TRUE(r.out.empty());
  UInt64 size = 100;
  r = Unpack(props, packed, &size);
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_TRUE(r.out.empty());
  // Without end mark and without size the input runs out: data error.
  for (auto &c : LoadFixtures("ppmd")) {
    if (c.name != "text100k")
      continue;
    r = Unpack(c.props, c.Packed(), nullptr);
    EXPECT_EQ(r.hr, S_FALSE);
    Bytes expected = c.Expected();
    ASSERT_GE(r.out.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), r.out.begin()));
  }
}

// Refused properties leave the decoder as the last accepted ones set it up.
TEST(PpmdDecoder, RefusedPropertiesKeepTheAcceptedOrder) {
  for (auto &c : LoadFixtures("ppmd")) {
    if (c.name != "text100k")
      continue;
    ComPtr<CPpmdDecoder> dec(new CPpmdDecoder());
    ASSERT_EQ(dec->SetDecoderProps(c.props.data(), static_cast<UInt32>(c.props.size())), S_OK);
    Bytes refused[] = {{6, 0xFF, 0x07, 0, 0}, {1, 0, 0, 0x10, 0}, {200, 0, 0, 0x10, 0}};
    for (const Bytes &p : refused)
      EXPECT_EQ(dec->SetDecoderProps(p.data(), static_cast<UInt32>(p.size())), E_NOTIMPL);
    Bytes packed = c.Packed(), expected = c.Expected();
    UInt64 size = expected.size();
    ComPtr<MemSource> src(new MemSource(packed));
    ComPtr<VecSink> sink(new VecSink());
    EXPECT_EQ(dec->Code(src.get(), sink.get(), nullptr, &size, nullptr), S_OK);
    EXPECT_TRUE(sink->data == expected);
  }
}

class PpmdFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(PpmdFixture, DecodesStreamsOfAnIndependentEncoder) {
  const FixtureCase &c = GetParam();
  Bytes packed = c.Packed(), expected = c.Expected();
  UInt64 size = expected.size();
  Result r = Unpack(c.props, packed, &size);
  EXPECT_EQ(r.hr, S_OK);
  ASSERT_EQ(r.out.size(), expected.size());
  EXPECT_TRUE(r.out == expected);
  if (expected.size() < 400000) {
    r = Unpack(c.props, packed, &size, 3);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_TRUE(r.out == expected);
  }
}

// Streams with enough output to stop a third of the way.
class PpmdCuttableFixture : public PpmdFixture {};

TEST_P(PpmdCuttableFixture, ShortSizeAndTruncation) {
  const FixtureCase &c = GetParam();
  Bytes packed = c.Packed(), expected = c.Expected();
  UInt64 part = expected.size() / 3;
  Result r = Unpack(c.props, packed, &part);
  EXPECT_EQ(r.hr, S_OK);
  ASSERT_EQ(r.out.size(), part);
  EXPECT_TRUE(std::equal(r.out.begin(), r.out.end(), expected.begin()));

  UInt64 size = expected.size();
  Bytes cut(packed.begin(), packed.begin() + packed.size() / 2);
  r = Unpack(c.props, cut, &size);
  EXPECT_EQ(r.hr, S_FALSE);
  EXPECT_LT(r.out.size(), expected.size());
  EXPECT_TRUE(std::equal(r.out.begin(), r.out.end(), expected.begin()));
}

INSTANTIATE_TEST_SUITE_P(Streams, PpmdFixture, testing::ValuesIn(LoadFixtures("ppmd")), CaseName);
INSTANTIATE_TEST_SUITE_P(Streams, PpmdCuttableFixture,
                         testing::ValuesIn(LoadFixturesSized("ppmd", [](size_t, size_t out) { return out >= 100; })),
                         CaseName);

} // namespace
