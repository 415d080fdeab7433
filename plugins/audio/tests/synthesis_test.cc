// Formant filter, waveguide mesh and granular masher.
#include <gtest/gtest.h>

#include <limits>

#include "test-host.h"

namespace {

// Loads one plugin library and runs its first descriptor. lib is declared before inst because
// members are built in that order and destroyed in reverse, so the library outlives the instance
// made from its descriptor.
struct Single {
  host::Library lib;
  host::Instance inst;
  Single(const char *library, size_t block, unsigned long rate = 44100)
      : lib(library), inst(lib.descriptor(0), rate, block) {
    inst.activate();
  }
  // Returns a reference, so tests write straight into the port's buffer. Control values go in
  // element 0.
  std::vector<float> &operator[](const char *port) { return inst.buffer(port); }
};

std::vector<float> noise(size_t n, uint32_t seed) {
  std::vector<float> v(n);
  for (float &x : v) {
    // Unsigned arithmetic wraps, so a given seed repeats the same sequence. The upper 24 bits fit
    // a float exactly and give values from -0.5 up to, but not including, 0.5.
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  }
  return v;
}

std::vector<float> formant(float vowel, const std::vector<float> &in) {
  // A fresh instance for each call means no filter history carries over between the outputs being
  // compared.
  Single f("muvowla", in.size());
  f["Vowel"][0] = vowel;
  std::copy(in.begin(), in.end(), f["Input"].begin());
  f.inst.run(in.size());
  return f["Output"];
}

TEST(FormantFilter, ImpulseResponseStartsFromTheCoefficients) {
  std::vector<float> impulse(4, 0.0f);
  impulse[0] = 1.0f;
  auto out = formant(0, impulse);
  // The first output is the input gain alone, about 8.11e-7. From sample 1 the input is 0, so the
  // second output is just the first feedback coefficient times y0, about 7.25e-6.
  const double y0 = static_cast<float>(8.11044e-06 * static_cast<double>(0.1f));
  EXPECT_FLOAT_EQ(out[0], static_cast<float>(y0));
  EXPECT_FLOAT_EQ(out[1], static_cast<float>(8.943665402 * y0));
}

TEST(FormantFilter, VowelCrossfadesNeighbouringFilters) {
  const auto in = noise(512, 7);
  std::vector<std::vector<float>> y;
  for (int v = 0; v <= 4; ++v)
    y.push_back(formant(static_cast<float>(v), in));
  for (size_t i = 0; i < in.size(); ++i) {
    SCOPED_TRACE(i);
    // The tolerance follows the size of the two outputs. The small constant keeps it above zero
    // where both are near silence.
    const float scale = 1e-6f + std::fabs(y[2][i]) + std::fabs(y[3][i]);
    EXPECT_NEAR(formant(2.5f, in)[i], 0.5f * (y[2][i] + y[3][i]), 1e-5f * scale);
    if (i > 40)
      break; // a few samples suffice; each call filters the whole block
  }
  EXPECT_EQ(formant(4.0f, in), y[4]);
  EXPECT_EQ(formant(9.0f, in), y[4]);
  EXPECT_EQ(formant(-1.0f, in), y[0]);
  // Unequal weights show which way the blend runs: the fraction 0.25 goes to the upper filter and
  // 0.75 to the lower. The 2.5 case above would pass with the weights swapped.
  const auto quarter = formant(0.25f, in);
  for (size_t i = 0; i < in.size(); ++i)
    ASSERT_NEAR(quarter[i], 0.25f * y[1][i] + 0.75f * y[0][i],
                1e-5f * (1e-6f + std::fabs(y[0][i]) + std::fabs(y[1][i])));
}

TEST(FormantFilter, SilenceGivesSilenceAndActivateClearsTheHistory) {
  Single f("muvowla", 256);
  f["Vowel"][0] = 1.5f;
  f.inst.run(256);
  for (float y : f["Output"])
    ASSERT_EQ(y, 0.0f);
  f["Input"][0] = 1.0f;
  f.inst.run(256);
  // The filter must still be ringing at the end of the block, otherwise the silence checked after
  // activate would prove nothing.
  EXPECT_NE(f["Output"][255], 0.0f);
  f.inst.activate();
  // The impulse has to be removed as well, since it would excite the filter again in the next run.
  f["Input"][0] = 0.0f;
  f.inst.run(256);
  for (float y : f["Output"])
    ASSERT_EQ(y, 0.0f);
}

TEST(FormantFilter, LinearHelper) {
  host::Library lib("muvowla");
  auto linear = reinterpret_cast<float (*)(float, float, float, float, float)>(lib.symbol("linear"));
  ASSERT_NE(linear, nullptr);
  // The fourth argument is the value at the upper bound and the fifth the value at the lower: 0.25
  // * 10 + 0.75 * 2 = 4.
  EXPECT_FLOAT_EQ(linear(0, 1, 0.25f, 10, 2), 4.0f);
  EXPECT_FLOAT_EQ(linear(2, 4, 4, 8, 0), 8.0f);
}

struct Mesh {
  Single m;
  explicit Mesh(size_t n) : m("mudrumra", n) {
    m["Tension"][0] = 0.1f;
    m["Excitation X"][0] = 2;
    m["Excitation Y"][0] = 1;
    m["Power"].assign(n, 1.0f);
  }
  // The trigger may not be longer than the n given to the constructor. Controls must be set before
  // this call.
  std::vector<float> run(const std::vector<float> &trigger) {
    std::copy(trigger.begin(), trigger.end(), m["Trigger"].begin());
    m.inst.run(trigger.size());
    return m["Output"];
  }
};

// Builds a trigger that is high for length samples from at, cut off at n.
std::vector<float> strike_at(size_t n, size_t at, size_t length = 1) {
  std::vector<float> t(n, 0.0f);
  for (size_t i = at; i < at + length && i < n; ++i)
    t[i] = 1.0f;
  return t;
}

TEST(WaveguideMesh, SilentUntilStruckAndStrikesOncePerRisingEdge) {
  Mesh once(2000), held(2000);
  auto a = once.run(strike_at(2000, 100));
  auto b = held.run(strike_at(2000, 100, 1500)); // stays high: one strike only
  for (size_t i = 0; i < 100; ++i)
    ASSERT_EQ(a[i], 0.0f);
  // A strike at the default position is heard in the same sample, unlike one on the rim.
  EXPECT_NE(a[100], 0.0f);
  EXPECT_EQ(a, b);
}

TEST(WaveguideMesh, IsLinearInThePower) {
  Mesh one(1000), two(1000);
  two.m["Power"].assign(1000, 2.0f);
  auto a = one.run(strike_at(1000, 0));
  auto b = two.run(strike_at(1000, 0));
  for (size_t i = 0; i < 1000; ++i)
    ASSERT_NEAR(b[i], 2 * a[i], 1e-5f * (1 + std::fabs(a[i])));
}

TEST(WaveguideMesh, ZeroTensionMeansTheMinimum) {
  Mesh zero(500), least(500);
  zero.m["Tension"][0] = 0.0f;
  least.m["Tension"][0] = 0.0001f;
  EXPECT_EQ(zero.run(strike_at(500, 3)), least.run(strike_at(500, 3)));
}

TEST(WaveguideMesh, StrikeOnTheRimReachesTheOutputLater) {
  Mesh rim(200);
  // The fraction is dropped, not rounded, so 0.95 does not become column 1.
  rim.m["Excitation X"][0] = 0.95f; // column 0
  auto out = rim.run(strike_at(200, 0));
  EXPECT_EQ(out[0], 0.0f);
  size_t first = 0;
  while (first < out.size() && out[first] == 0.0f)
    ++first;
  EXPECT_LT(first, out.size());
  EXPECT_GT(first, 0u);
}

TEST(WaveguideMesh, RingsAndDecays) {
  Mesh m(44100);
  auto out = m.run(strike_at(44100, 0));
  // Sums squares over 2000 samples, so from may be at most out.size() - 2000. The later window,
  // 42000 to 43999, just fits.
  auto energy = [&](size_t from) {
    double e = 0;
    for (size_t i = from; i < from + 2000; ++i)
      e += static_cast<double>(out[i]) * out[i];
    return e;
  };
  EXPECT_GT(energy(0), 0.0);
  EXPECT_LT(energy(42000), energy(0));
  for (float y : out)
    ASSERT_TRUE(std::isfinite(y));
}

TEST(WaveguideMesh, OutOfRangeExcitationStaysInsideTheMesh) {
  Mesh m(100);
  m.m["Excitation X"][0] = 100;
  m.m["Excitation Y"][0] = -5;
  for (float y : m.run(strike_at(100, 0)))
    ASSERT_TRUE(std::isfinite(y));
}

// Coordinates past the range of an integer, infinite or NaN strike the rim
// they lie beyond, as coordinates just past it do; NaN counts as 0.
TEST(WaveguideMesh, CoordinatesPastTheIntegerRangeStrikeTheNearestRim) {
  const float inf = std::numeric_limits<float>::infinity();
  // Converting a float that does not fit the integer type is undefined in C++, so limiting must
  // come before conversion. 3e9, for example, exceeds the 32-bit maximum of 2147483647.
  const struct {
    float x, y;   // the coordinates given
    float rx, ry; // coordinates just past the same rims
  } table[] = {
      {inf, 3, 100, 3},
      {-inf, 3, -5, 3},
      {3e9f, -3e9f, 100, -5},
      {-1e30f, 1e30f, -5, 100},
      {std::numeric_limits<float>::quiet_NaN(), 3, 0, 3},
  };
  for (const auto &c : table) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    Mesh got(300), want(300);
    got.m["Excitation X"][0] = c.x;
    got.m["Excitation Y"][0] = c.y;
    want.m["Excitation X"][0] = c.rx;
    want.m["Excitation Y"][0] = c.ry;
    EXPECT_EQ(got.run(strike_at(300, 0)), want.run(strike_at(300, 0)));
  }
}

// With the defaults, grains play at their stored speed and one after another. A density of 1000
// makes them overlap.
struct Masher {
  Single m;
  explicit Masher(size_t n, float pitch = 1, float density = 0) : m("yugrain", n) {
    m["Grain Pitch"][0] = pitch;
    m["Density"][0] = density;
  }
  std::vector<float> run(const std::vector<float> &in) {
    std::copy(in.begin(), in.end(), m["Input"].begin());
    m.inst.run(in.size());
    return std::vector<float>(m["Output"].begin(), m["Output"].begin() + in.size());
  }
};

// Half-waves of 10 samples, never exactly 0.
std::vector<float> square_ish(size_t n) {
  std::vector<float> v(n);
  // The half-sample offset puts the phase at 0.95 pi for i = 9 and 1.05 pi for i = 10, so the sign
  // changes cleanly between them.
  for (size_t i = 0; i < n; ++i)
    v[i] = static_cast<float>(std::sin(2 * M_PI * (i + 0.5) / 20));
  return v;
}

TEST(GranularMasher, SparseGrainsReplayTheStoredHalfWaves) {
  Masher g(200);
  const auto in = square_ish(200);
  // Output sample 0 is already input sample 10, so the block has to be stored before its grains
  // are played.
  auto out = g.run(in);
  // Crossings at 10, 20, ... 190: the half-waves from 10 on fill slots 0 to
  // 17 and play back to back; slot 18 is still empty.
  for (size_t i = 0; i < 180; ++i)
    ASSERT_EQ(out[i], in[i + 10]) << i;
  for (size_t i = 180; i < 200; ++i)
    ASSERT_EQ(out[i], 0.0f) << i;
}

TEST(GranularMasher, PitchTwoPlaysAnOctaveUp) {
  Masher g(200, 2.0f);
  const auto in = square_ish(200);
  auto out = g.run(in);
  // Reading every second sample uses up a 10-sample half-wave in 5 outputs.
  for (size_t k = 0; k < 5; ++k)
    EXPECT_EQ(out[k], in[10 + 2 * k]) << k;
  for (size_t k = 5; k < 10; ++k)
    EXPECT_EQ(out[k], 0.0f) << k; // the next grain starts after the stored length
  EXPECT_EQ(out[10], in[20]);
}

TEST(GranularMasher, FullDensityStartsAGrainAtEverySample) {
  Masher g(200, 1.0f, 1000.0f);
  const auto in = square_ish(200);
  auto out = g.run(in);
  // Grain k (slot k mod 100) starts at sample k.
  std::vector<float> expected(200, 0.0f);
  for (size_t k = 0; k < 200; ++k) {
    const size_t slot = k % 100;
    if (slot >= 18)
      continue; // empty slots
    // Up to ten grains overlap. At sample 9, grain 0 adds in[19] while grain 9 adds in[100].
    for (size_t j = 0; j < 10 && k + j < 200; ++j)
      expected[k + j] += in[10 + 10 * slot + j];
  }
  for (size_t i = 0; i < 200; ++i)
    ASSERT_NEAR(out[i], expected[i], 1e-5) << i;
}

TEST(GranularMasher, NoCrossingsWhenTheBlockStartsAtZero) {
  // At this density 100 samples visit all 100 slots, so a filled one would be heard. Repeating the
  // run covers state kept between blocks.
  Masher g(100, 1.0f, 1000.0f);
  auto in = square_ish(100);
  in[0] = 0.0f;
  for (int r = 0; r < 3; ++r)
    for (float y : g.run(in))
      ASSERT_EQ(y, 0.0f);
}

TEST(GranularMasher, LongHalfWavesAdvanceTheStoreWithoutFillingIt) {
  Masher g(8000);
  std::vector<float> in(8000, -1.0f);
  // Crossings fall at 100, 3100 and 3200. The first half-wave is too long and leaves slot 0 empty;
  // the second, 100 samples long, goes to slot 1.
  for (size_t i = 0; i < 100; ++i)
    in[i] = 1.0f;
  for (size_t i = 3100; i < 3200; ++i)
    in[i] = 1.0f; // 3000 samples of -1 before: too long
  auto out = g.run(in);
  // An empty slot takes up one sample, which is why slot 1 starts at sample 1.
  EXPECT_EQ(out[0], 0.0f); // slot 0 stayed empty
  for (size_t i = 1; i <= 100; ++i)
    ASSERT_EQ(out[i], 1.0f) << i;
  // Slots 2 to 99 and 0 are empty and start at samples 101 to 199; then
  // slot 1 comes round again.
  for (size_t i = 101; i < 200; ++i)
    ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(out[200], 1.0f);
}

TEST(GranularMasher, NegativePitchNeverReadsOutsideTheGrain) {
  // After its first sample the read position would be -1, before the start of the grain, so the
  // rest of the grain is silent.
  Masher g(200, -1.0f);
  const auto in = square_ish(200);
  auto out = g.run(in);
  // Each grain plays its first sample only; the next grain starts after the
  // stored length as usual.
  for (size_t i = 0; i < 180; ++i)
    ASSERT_EQ(out[i], i % 10 == 0 ? in[i + 10] : 0.0f) << i;
}

TEST(GranularMasher, ProcessesInPlace) {
  Masher a(200), b(200);
  const auto in = square_ish(200);
  auto expected = a.run(in);
  std::vector<float> buf = in;
  // Both ports share buf, so output written early must not disturb input still to be stored. The
  // instance is run directly because Masher::run would use its own buffers.
  b.m.inst.connect("Input", buf.data());
  b.m.inst.connect("Output", buf.data());
  b.m.inst.run(200);
  EXPECT_EQ(buf, expected);
}

TEST(GranularMasher, RandRangeStaysWithinItsBounds) {
  host::Library lib("yugrain");
  // The cast must match the function's real signature, which the compiler cannot check, and the
  // pointer is valid only while lib is loaded.
  auto rand_range = reinterpret_cast<float (*)(float, float)>(lib.symbol("rand_range"));
  ASSERT_NE(rand_range, nullptr);
  for (int i = 0; i < 1000; ++i) {
    const float r = rand_range(-2, 3);
    ASSERT_GE(r, -2.0f);
    ASSERT_LT(r, 3.0f);
  }
}

} // namespace
