// Bounded random-mutation run of every decoder, built with the address and
// undefined-behaviour sanitizers: mutated and random inputs must end with a
// result code, never with a crash, a hang or an access out of bounds.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "Bcj2Decoder.h"
#include "BcjFilter.h"
#include "CopyCoder.h"
#include "DeflateDecoder.h"
#include "Lzma2Decoder.h"
#include "LzmaDecoder.h"
#include "PpmdDecoder.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;

namespace {

// Fixtures are taken by round number modulo their count, so a list longer than 150 would not be
// reached to its end.
constexpr int kRounds = 150;

// Returns a changed copy and leaves the input alone. The choices come from the caller's generator,
// so a fixed seed gives the same sequence of mutations again. Empty input is allowed: flips,
// overwrites, truncation and duplication leave it empty, since a remainder by a zero size would be
// undefined, while insertion and noise can still make bytes.
Bytes Mutate(const Bytes &in, std::mt19937 &rng) {
  Bytes b = in;
  int kind = static_cast<int>(rng() % 6);
  size_t n = b.size();
  switch (kind) {
  case 0: // flip bits
    for (int i = 0, k = 1 + static_cast<int>(rng() % 8); i < k && n; i++)
      b[rng() % n] ^= static_cast<Byte>(1u << (rng() % 8));
    break;
  case 1: // overwrite bytes
    for (int i = 0, k = 1 + static_cast<int>(rng() % 4); i < k && n; i++)
      b[rng() % n] = static_cast<Byte>(rng());
    break;
  case 2: // truncate
    // The new length is below n, so at least one byte goes and the result may be empty.
    if (n)
      b.resize(rng() % n);
    break;
  case 3: { // insert random bytes
    size_t at = n ? rng() % n : 0;
    Bytes extra(1 + rng() % 16);
    for (auto &x : extra)
      x = static_cast<Byte>(rng());
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
    break;
  }
  case 4: { // duplicate a range
    if (n > 2) {
      // from is at most n - 1, so the second modulus is at least 1. With n = 10 and from = 8 the
      // piece is 1 or 2 bytes long and ends inside the buffer.
      size_t from = rng() % n, len = 1 + rng() % std::min<size_t>(n - from, 64);
      // The piece is copied out first, because a vector must not be given iterators into itself as
      // the range to insert.
      Bytes piece(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + len));
      b.insert(b.begin() + static_cast<std::ptrdiff_t>(rng() % n), piece.begin(), piece.end());
    }
    break;
  }
  default: { // pure noise
    b.resize(rng() % 2000);
    for (auto &x : b)
      x = static_cast<Byte>(rng());
    break;
  }
  }
  return b;
}

// Any other code, such as E_ABORT or E_INVALIDARG, fails the test, since nothing in these runs
// asks for it.
bool AllowedResult(HRESULT hr) {
  return hr == S_OK || hr == S_FALSE || hr == E_FAIL || hr == E_OUTOFMEMORY;
}

// The bound is on the unpacked size, which keeps the sanitized runs short.
std::vector<FixtureCase> Pick(const std::string &coder, size_t maxSize) {
  std::vector<FixtureCase> out;
  for (auto &c : LoadFixtures(coder))
    if (c.Expected().size() <= maxSize)
      out.push_back(c);
  return out;
}

// Runs one single-input coder on every mutation of every fixture.
template <class MakeCoder> void FuzzSingle(const std::string &coderName, MakeCoder make, size_t maxSize) {
  // The seed depends on the length of the name alone, so a failing round can be repeated; "lzma"
  // and "ppmd" start from the same sequence.
  std::mt19937 rng(0x5EED0000u + static_cast<unsigned>(coderName.size()));
  auto cases = Pick(coderName, maxSize);
  // An empty list would make the modulus below zero.
  ASSERT_FALSE(cases.empty());
  int rounds = 0;
  for (int round = 0; round < kRounds; round++) {
    const FixtureCase &c = cases[static_cast<size_t>(round) % cases.size()];
    Bytes packed = Mutate(c.Packed(), rng);
    // Mutated data may decode to more than the original, so the limit leaves room: 1000 expected
    // bytes give 6096.
    UInt64 limit = c.Expected().size() * 2 + 4096;
    // The same mutated bytes run with the limit and with no size at all, in a new coder both times
    // so that no state carries over. The sink's length can be checked only in the sized run.
    for (bool withSize : {true, false}) {
      ComPtr<ICoder> coder = make(c);
      ComPtr<MemSource> src(new MemSource(packed, 1 + rng() % 70000));
      ComPtr<VecSink> sink(new VecSink());
      HRESULT hr = coder->Code(src.get(), sink.get(), nullptr, withSize ? &limit : nullptr, nullptr);
      EXPECT_TRUE(AllowedResult(hr)) << coderName << " " << c.name << " round " << round << " hr " << std::hex << hr;
      if (withSize) {
        EXPECT_LE(sink->data.size(), limit);
      }
    }
    rounds++;
  }
  EXPECT_EQ(rounds, kRounds);
}

TEST(Fuzz, Lzma) {
  FuzzSingle(
      "lzma",
      [](const FixtureCase &c) {
        ComPtr<CLzmaDecoder> d(new CLzmaDecoder());
        // The block size varies with the fixture: a name of 10 letters gives 371.
        d->SetInputBlockSize(0, 1 + static_cast<UInt32>(c.name.size()) * 37);
        EXPECT_EQ(d->SetDecoderProps(c.props.data(), static_cast<UInt32>(c.props.size())), S_OK);
        return ComPtr<ICoder>(d.get());
      },
      300000);
}

TEST(Fuzz, Lzma2) {
  FuzzSingle(
      "lzma2",
      [](const FixtureCase &c) {
        ComPtr<CLzma2Decoder> d(new CLzma2Decoder());
        EXPECT_EQ(d->SetDecoderProps(c.props.data(), 1), S_OK);
        return ComPtr<ICoder>(d.get());
      },
      300000);
}

TEST(Fuzz, Deflate) {
  FuzzSingle(
      "deflate", [](const FixtureCase &) { return ComPtr<ICoder>(new CDeflateDecoder()); }, 70000);
}

TEST(Fuzz, Ppmd) {
  FuzzSingle(
      "ppmd",
      [](const FixtureCase &c) {
        ComPtr<CPpmdDecoder> d(new CPpmdDecoder());
        // A small arena makes the model restart often under mutated input.
        Bytes props = c.props;
        // Bytes 1 to 4 hold the arena size, low byte first, so this is 0x00020000, or 128 KiB.
        // Byte 0 stays as the fixture has it. The output may then differ from the expected bytes,
        // which this test does not compare.
        props[1] = 0;
        props[2] = 0;
        props[3] = 0x02;
        props[4] = 0;
        EXPECT_EQ(d->SetDecoderProps(props.data(), 5), S_OK);
        return ComPtr<ICoder>(d.get());
      },
      400000);
}

// The packed bytes go straight into the filter, with no LZMA decoder before it.
TEST(Fuzz, BcjAdapter) {
  FuzzSingle(
      "bcj_lzma", [](const FixtureCase &) { return ComPtr<ICoder>(new CFilterAdapter(new CBcjFilter())); }, 300000);
}

// This coder has four inputs and so needs its own loop. One stream is mutated per round while the
// other three stay intact. No output size is given, and the accepted results are narrower than in
// AllowedResult.
TEST(Fuzz, Bcj2) {
  std::mt19937 rng(77);
  auto cases = Pick("bcj2", 5000);
  ASSERT_FALSE(cases.empty());
  for (int round = 0; round < kRounds; round++) {
    const FixtureCase &c = cases[static_cast<size_t>(round) % cases.size()];
    Bytes streams[4];
    for (int i = 0; i < 4; i++)
      streams[i] = c.Packed(static_cast<size_t>(i));
    int which = static_cast<int>(rng() % 4);
    streams[which] = Mutate(streams[which], rng);
    ComPtr<CBcj2Decoder> dec(new CBcj2Decoder());
    ComPtr<MemSource> s[4];
    IByteSource *raw[4];
    for (int i = 0; i < 4; i++) {
      s[i] = new MemSource(streams[i], 1 + rng() % 5000);
      raw[i] = s[i].get();
    }
    ComPtr<VecSink> sink(new VecSink());
    IByteSink *sinks[1] = {sink.get()};
    HRESULT hr = dec->Code(raw, nullptr, 4, sinks, nullptr, 1, nullptr);
    EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << round;
  }
}

TEST(Fuzz, LzmaPropertiesAndNoise) {
  std::mt19937 rng(99);
  for (int round = 0; round < kRounds; round++) {
    // Byte 0 takes any value, and the dictionary size stays at most 0x3FF, or 1023, so no round
    // asks for a large window.
    Byte props[5] = {static_cast<Byte>(rng() % 256), static_cast<Byte>(rng()), static_cast<Byte>(rng() % 4), 0, 0};
    ComPtr<CLzmaDecoder> d(new CLzmaDecoder());
    HRESULT hr = d->SetDecoderProps(props, 5);
    if (hr != S_OK) {
      // Five bytes are always passed, so a refusal here is about the values and not the length.
      EXPECT_EQ(hr, E_NOTIMPL);
      continue;
    }
    Bytes noise(rng() % 3000);
    for (auto &x : noise)
      x = static_cast<Byte>(rng());
    // A nonzero first byte is a data error at once; clearing it in about half the rounds lets the
    // noise reach the symbol decoding.
    if (!noise.empty() && rng() % 2)
      noise[0] = 0;
    ComPtr<MemSource> src(new MemSource(noise, 1 + rng() % 100));
    ComPtr<VecSink> sink(new VecSink());
    UInt64 limit = 100000;
    hr = d->Code(src.get(), sink.get(), nullptr, rng() % 2 ? &limit : nullptr, nullptr);
    EXPECT_TRUE(hr == S_OK || hr == S_FALSE);
    // One bound of 1048576 bytes serves the runs with and without a size.
    EXPECT_LE(sink->data.size(), 1u << 20);
  }
}

} // namespace
