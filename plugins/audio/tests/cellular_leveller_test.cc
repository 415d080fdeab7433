// Cellular leveller: cell ends, target selection by the three algorithms,
// gain ramps and the step cadence.
#include <gtest/gtest.h>

#include "test-host.h"

namespace {

constexpr unsigned long RATE = 44100;
constexpr size_t CELL = 4410; // 0.1 s: one block per cell

float db(float gain) {
  return 20.0f * std::log10(gain);
}

struct Leveller {
  host::Library lib{"muzelo_3893"};
  host::Instance inst;
  explicit Leveller(size_t block = CELL) : inst(lib.descriptor(0), RATE, block) {
    inst.control("Cell Duration (s)") = 0.1f;
    inst.control("Up Max (dB)") = 30.0f;
    inst.activate();
  }
  // Runs one block of a constant-magnitude signal (alternating sign) on both
  // channels and returns output 1.
  std::vector<float> block(float peak, size_t n = CELL) {
    for (const char *in : {"Input 1", "Input 2"}) {
      auto &b = inst.buffer(in);
      for (size_t i = 0; i < n; ++i)
        b[i] = i % 2 ? peak : -peak;
    }
    inst.run(n);
    auto &o = inst.buffer("Output 1");
    return std::vector<float>(o.begin(), o.begin() + n);
  }
  float target() { return inst.control("Target Level (dB)"); }
  float gain() { return inst.control("Gain (dB)"); }
};

TEST(CellularLeveller, FirstRunPassesAtUnityAndEndsACell) {
  Leveller l;
  auto out = l.block(0.5f);
  for (size_t i = 0; i < out.size(); ++i)
    ASSERT_FLOAT_EQ(std::fabs(out[i]), 0.5f) << i;
  EXPECT_FLOAT_EQ(l.gain(), 0.0f);
  // Algorithm 0: the target brings the peak 0.5 to the reference 0 dB.
  EXPECT_NEAR(l.target(), db(2.0f), 1e-4);
  EXPECT_NEAR(l.inst.control("Max Evaluation (dB)"), db(0.5f), 1e-4);
}

TEST(CellularLeveller, MonoTypePassesAtUnity) {
  host::Library lib("muzelom_3890");
  host::Instance inst(lib.descriptor(0), RATE, 256);
  inst.activate();
  auto &in = inst.buffer("Input 1");
  for (size_t i = 0; i < 256; ++i)
    in[i] = std::sin(0.05f * i) * 0.25f;
  inst.run(256);
  // The denormal flush leaves at most a residue far below audibility.
  for (size_t i = 0; i < 256; ++i)
    ASSERT_NEAR(inst.buffer("Output 1")[i], in[i], 1e-20);
}

TEST(CellularLeveller, SilentCellsAndUnknownAlgorithmsLeaveTheTarget) {
  struct Case {
    float algorithm;
    float peak;
  };
  // Silence threshold default: -60 dB.
  for (Case c : {Case{0, 1e-4f}, Case{1, 1e-4f}, Case{2, 1e-4f}, Case{3, 0.5f}, Case{7, 0.5f}}) {
    SCOPED_TRACE(c.algorithm);
    Leveller l;
    l.inst.control("Algorithm") = c.algorithm;
    for (int i = 0; i < 3; ++i)
      l.block(c.peak);
    EXPECT_TRUE(std::isinf(l.target()) && l.target() < 0) << l.target();
    EXPECT_FLOAT_EQ(l.gain(), 0.0f);
  }
}

TEST(CellularLeveller, GainStepsEveryWSamples) {
  // (block size, expected step period) at 44100 Hz.
  for (auto [n, w] : {std::pair<size_t, size_t>{512, 64}, {16, 4}, {3, 1}}) {
    SCOPED_TRACE(n);
    Leveller l(std::max<size_t>(n, CELL));
    l.inst.control("Up speed (dB/s)") = 20.0f;
    l.block(0.1f, CELL); // target 10 (20 dB), ramping up from 1
    std::vector<float> ratio;
    for (int b = 0; b < 40; ++b)
      for (float y : l.block(0.1f, n))
        ratio.push_back(std::fabs(y) / 0.1f);
    size_t changes = 0;
    for (size_t i = 1; i < ratio.size(); ++i)
      if (ratio[i] != ratio[i - 1]) {
        ++changes;
        EXPECT_EQ(i % w, 0u) << "change at " << i;
      }
    EXPECT_GT(changes, 0u);
    EXPECT_GT(ratio.back(), 1.0f);
  }
}

TEST(CellularLeveller, RampDownStopsAtTarget) {
  Leveller l;
  l.inst.control("Reference Level (dB)") = -20.0f;
  l.inst.control("Down speed (dB/s)") = -20.0f;
  l.inst.control("Cell Duration (s)") = 60.0f; // only the first cell ends
  l.block(1.0f);
  EXPECT_NEAR(l.target(), -20.0f, 1e-3);
  for (int i = 0; i < 20; ++i)
    l.block(1.0f); // 2 s at 20 dB/s
  EXPECT_NEAR(l.gain(), -20.0f, 1e-3);
  auto out = l.block(1.0f);
  EXPECT_NEAR(std::fabs(out.back()), 0.1f, 1e-5);
}

TEST(CellularLeveller, RampDownStopsAtDownMax) {
  Leveller l;
  l.inst.control("Reference Level (dB)") = -20.0f;
  l.inst.control("Down Max (dB)") = -6.0f;
  l.inst.control("Down speed (dB/s)") = -20.0f;
  l.inst.control("Cell Duration (s)") = 60.0f;
  l.block(1.0f);
  EXPECT_NEAR(l.target(), -6.0f, 1e-3); // limited to the down max
  for (int i = 0; i < 20; ++i)
    l.block(1.0f);
  EXPECT_NEAR(l.gain(), -6.0f, 1e-3);
}

TEST(CellularLeveller, RampUpStopsAtUpMax) {
  Leveller l;
  l.inst.control("Up Max (dB)") = 6.0f;
  l.inst.control("Up speed (dB/s)") = 20.0f;
  l.inst.control("Cell Duration (s)") = 60.0f;
  l.block(0.01f); // would want +40 dB
  EXPECT_NEAR(l.target(), 6.0f, 1e-3);
  for (int i = 0; i < 20; ++i)
    l.block(0.01f);
  EXPECT_NEAR(l.gain(), 6.0f, 1e-3);
}

TEST(CellularLeveller, RampUpStopsWhenThePeakWouldPassTheReference) {
  Leveller l;
  l.inst.control("Up speed (dB/s)") = 20.0f;
  l.inst.control("Cell Duration (s)") = 60.0f;
  l.block(0.1f); // target +20 dB
  // A loud passage: the ramp stops at the first step at which peak x gain
  // exceeds 0 dB (one step of 20 dB/s x 64 samples past 2).
  for (int i = 0; i < 20; ++i)
    l.block(0.5f);
  EXPECT_LT(l.gain(), db(2.0f) + 20.0f * 64 / RATE + 1e-4f);
  EXPECT_GT(l.gain(), 0.0f);
}

TEST(CellularLeveller, AlgorithmOneIgnoresChangesBelowOneDecibel) {
  Leveller l;
  l.inst.control("Algorithm") = 1;
  l.inst.control("Up speed (dB/s)") = 20.0f;
  l.block(0.5f); // target 2
  for (int i = 0; i < 6; ++i)
    l.block(0.5f);
  ASSERT_NEAR(l.gain(), db(2.0f), 1e-4); // the gain sits at the target
  l.block(0.47f);                        // k = 2.128: less than 1 dB above
  EXPECT_NEAR(l.target(), db(2.0f), 1e-4);
  l.block(0.4f); // k = 2.5: more than 1 dB above
  EXPECT_NEAR(l.target(), db(2.5f), 1e-4);
}

TEST(CellularLeveller, AlgorithmTwoSkipsTheLoudestCellOfTheUpWindow) {
  for (auto [algorithm, expected] : {std::pair<float, float>{1, 5.0f}, {2, 2.0f}}) {
    SCOPED_TRACE(algorithm);
    Leveller l;
    l.inst.control("Algorithm") = algorithm;
    l.inst.control("Up Cell number") = 3;
    l.inst.control("Down Cell number") = 1;
    for (float peak : {0.8f, 0.5f, 0.2f})
      l.block(peak);
    EXPECT_NEAR(l.target(), db(expected), 1e-4);
  }
}

TEST(CellularLeveller, RunAddingAddsScaledOutput) {
  host::Library lib("muzelo_3893");
  host::Instance a(lib.descriptor(0), RATE, 64), b(lib.descriptor(0), RATE, 64);
  a.activate();
  b.activate();
  for (host::Instance *x : {&a, &b})
    for (size_t i = 0; i < 64; ++i) {
      x->buffer("Input 1")[i] = 0.3f * std::sin(0.1f * i);
      x->buffer("Input 2")[i] = 0.2f;
    }
  a.run(64);
  std::fill(b.buffer("Output 1").begin(), b.buffer("Output 1").end(), 1.0f);
  b.set_run_adding_gain(0.5f);
  b.run_adding(64);
  for (size_t i = 0; i < 64; ++i)
    EXPECT_NEAR(b.buffer("Output 1")[i], 1.0f + 0.5f * a.buffer("Output 1")[i], 1e-6);
}

} // namespace
