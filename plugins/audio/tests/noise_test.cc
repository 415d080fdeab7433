// Noise sources and the float-representation effect.
#include <gtest/gtest.h>

#include <set>

#include "test-host.h"

namespace {

// Runs two noise sources and a float-representation effect on one block at a time and checks the
// distribution or the exact values of the output. Single ties a loaded library to one instance at
// 44100 Hz and gives its buffers by port name; int_noise and eir wrap it for a single call. No
// test seeds the generator, so the noise tests rest on value sets, grids and averages with wide
// margins. lib is declared before inst, because inst is built from it and has to be destroyed
// first.
struct Single {
  host::Library lib;
  host::Instance inst;
  Single(const char *library, size_t block) : lib(library), inst(lib.descriptor(0), 44100, block) {}
  std::vector<float> &operator[](const char *port) { return inst.buffer(port); }
};

std::vector<float> int_noise(float bits, size_t n = 20000) {
  Single s("muhissa", n);
  s["Bits"][0] = bits;
  s.inst.run(n);
  return s["Output"];
}

// Bits below 1 act as 1; the two codes give 0/2 - 1 and 1/2 - 1.
TEST(IntegerNoise, OneBitGivesMinusOneAndMinusHalf) {
  for (float bits : {1.0f, 0.5f, -3.0f}) {
    SCOPED_TRACE(bits);
    auto out = int_noise(bits);
    std::set<float> values(out.begin(), out.end());
    EXPECT_EQ(values, (std::set<float>{-1.0f, -0.5f}));
  }
}

TEST(IntegerNoise, WholeBitsGiveAUniformGrid) {
  for (float bits : {4.0f, 8.0f, 16.0f, 24.0f, 30.0f}) {
    SCOPED_TRACE(bits);
    const double N = std::pow(2.0, std::min(bits, 24.0f));
    auto out = int_noise(bits);
    double mean = 0;
    for (float y : out) {
      ASSERT_GE(y, -1.0f);
      ASSERT_LT(y, 0.0f);
      const double code = (static_cast<double>(y) + 1.0) * N;
      ASSERT_EQ(code, std::round(code)) << y;
      mean += y;
    }
    mean /= static_cast<double>(out.size());
    // Codes 0 to N - 1 average (N - 1) / 2, so 4 bits give a mean of -0.53125; 20000 draws put the
    // sampling error near 0.002.
    EXPECT_NEAR(mean, -0.5 - 0.5 / N, 0.01);
    if (bits <= 8) {
      std::set<float> values(out.begin(), out.end());
      EXPECT_EQ(values.size(), static_cast<size_t>(N));
    }
  }
}

TEST(IntegerNoise, FractionalBitsUseTheFinerGrid) {
  // 2^2.5 is 5.66, rounded to 6; stretched onto eighths and rounded up, the codes land on 0, 2, 3,
  // 5, 6 and 8.
  auto out = int_noise(2.5f); // N = 6 codes on a grid of 1/8
  std::set<float> values(out.begin(), out.end());
  EXPECT_EQ(values.size(), 6u);
  for (float y : values)
    EXPECT_EQ(y * 8, std::round(y * 8));
}

TEST(FloatNoise, FieldsAreRandomAndMagnitudesBelowOne) {
  constexpr size_t N = 40000;
  Single s("muhissb", N);
  s.inst.run(N);
  size_t tiny = 0, negative = 0, zero = 0;
  std::set<int> exponents;
  for (float y : s["Output"]) {
    ASSERT_TRUE(std::isfinite(y));
    ASSERT_FALSE(host::is_denormal(y));
    ASSERT_LT(std::fabs(y), 1.0f);
    if (y == 0.0f)
      ++zero;
    if (std::signbit(y))
      ++negative;
    if (std::fabs(y) < std::ldexp(1.0f, -63))
      ++tiny;
    int e;
    std::frexp(y, &e);
    if (y != 0.0f)
      exponents.insert(e);
  }
  // Each of the 126 exponents (and zero) is equally likely.
  EXPECT_NEAR(static_cast<double>(tiny) / N, 63.0 / 127, 0.03);
  EXPECT_NEAR(static_cast<double>(negative) / N, 0.5, 0.03);
  EXPECT_LT(zero, N / 50);
  EXPECT_GT(exponents.size(), 120u);
}

std::vector<float> eir(float mantissa, float exponent, const std::vector<float> &in) {
  Single s("muimpa", in.size());
  s["Mantissa"][0] = mantissa;
  s["Exponent"][0] = exponent;
  std::copy(in.begin(), in.end(), s["Intput"].begin());
  s.inst.run(in.size());
  return s["Output"];
}

TEST(Representation, FullPrecisionPassesAndClipsAtOne) {
  const std::vector<float> in = {0.0f, -0.0f, 0.3f, -0.999f, 1e-30f, 1.0f, 1.5f, -7.0f, INFINITY, -INFINITY, NAN};
  const std::vector<float> expected = {0.0f, -0.0f, 0.3f, -0.999f, 1e-30f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
  auto out = eir(23, 8, in);
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(out[i], expected[i]) << i;
    // 0.0f and -0.0f compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(out[i]), std::signbit(expected[i])) << i;
  }
}

TEST(Representation, MantissaRoundsToNearestWithTiesDownwards) {
  struct Case {
    float mantissa, in, out;
  };
  // With no mantissa bits 0.1875 lies halfway between 0.125 and 0.25 and goes down, while 0.8
  // carries into the next power of two. A setting of 0.6 rounds to 1 bit.
  for (Case c : {Case{0, 0.1875f, 0.125f}, Case{0, 0.19f, 0.25f}, Case{0, 0.17f, 0.125f}, Case{0, -0.7f, -0.5f},
                 Case{0, 0.8f, 1.0f}, Case{1, 0.625f, 0.5f}, Case{1, 0.6875f, 0.75f}, Case{0.6f, 0.6875f, 0.75f},
                 Case{30, 0.3f, 0.3f}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(eir(c.mantissa, 8, {c.in})[0], c.out);
  }
}

TEST(Representation, ExponentBitsFlushSmallMagnitudes) {
  struct Case {
    float exponent, in, out;
  };
  // One exponent bit keeps magnitudes from 0.5 up and two bits from 0.125 up, so 0.13 stays and
  // 0.12 becomes zero; a setting of 0 acts as 1.
  for (Case c : {Case{1, 0.75f, 0.75f}, Case{1, 0.5f, 0.5f}, Case{1, 0.3f, 0.0f}, Case{1, -0.6f, -0.6f},
                 Case{2, 0.13f, 0.13f}, Case{2, 0.12f, 0.0f}, Case{0, 0.3f, 0.0f}, Case{8, 1e-38f, 1e-38f}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(eir(23, c.exponent, {c.in})[0], c.out);
  }
}

TEST(NoiseLibraries, InitAndFiniAreExportedAndHarmless) {
  for (const char *library : {"muhissa", "muhissb", "muimpa"}) {
    host::Library lib(library);
    auto init = reinterpret_cast<void (*)()>(lib.symbol("_init"));
    auto fini = reinterpret_cast<void (*)()>(lib.symbol("_fini"));
    ASSERT_NE(init, nullptr) << library;
    ASSERT_NE(fini, nullptr) << library;
    // The descriptor has to remain available after both entry points are called by hand.
    init();
    fini();
    EXPECT_NE(lib.descriptor(0), nullptr);
  }
}

} // namespace
