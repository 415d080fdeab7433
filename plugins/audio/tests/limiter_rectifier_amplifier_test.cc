// Look-ahead limiter, overflow rectifier and left/right amplifier.
#include <gtest/gtest.h>

#include "test-host.h"

namespace {

// Feeds synthetic signals to three plug-in libraries and compares the samples and control outputs
// that come back with values worked out here. A test loads a library, makes an instance for a rate
// and a block capacity, sets ports by name, activates, and then runs either one block directly or
// a long signal through host::process. gain_of turns decibels into a factor (-6 dB gives about
// 0.501), while sine and wrapped_sine supply many of the inputs. The library object is declared
// before its instances in each test, so it is destroyed after them.
float gain_of(float db) {
  return std::pow(10.0f, db / 20.0f);
}

std::vector<float> sine(size_t n, float amplitude, float period) {
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i)
    v[i] = amplitude * std::sin(2 * static_cast<float>(M_PI) * i / period);
  return v;
}

TEST(LookaheadLimiter, LatencyAndDelayFollowTheSampleRate) {
  host::Library lib("mulimra_3895");
  // The expected delays are 5 ms in whole samples: 44100 * 0.005 = 220.5 is cut to 220, and 96000
  // gives 480.
  for (auto [rate, lookahead] : {std::pair<unsigned long, size_t>{44100, 220}, {96000, 480}, {48000, 240}}) {
    SCOPED_TRACE(rate);
    host::Instance inst(lib.descriptor(0), rate, 1024);
    inst.activate();
    std::vector<float> in(1024, 0.0f);
    in[10] = 0.01f; // far below the limit: passes delayed and unchanged
    auto out = host::process(inst, "Input 1", "Output 1", in, 1024);
    EXPECT_FLOAT_EQ(inst.control("latency"), static_cast<float>(lookahead));
    EXPECT_NEAR(out[10 + lookahead], 0.01f, 1e-6);
    for (size_t i = 0; i < out.size(); ++i)
      if (i != 10 + lookahead) {
        ASSERT_NEAR(out[i], 0.0f, 1e-12) << i;
      }
  }
}

TEST(LookaheadLimiter, NeverExceedsTheLimit) {
  host::Library lib("mulimra_3895");
  struct Case {
    float limit_db, input_gain_db, amplitude;
    size_t block;
  };
  // Each case drives the signal to or over its limit: in the last, 0.5 raised by 12 dB is about
  // 1.99 against a limit of 0.501. The block of 1 leans on state kept between runs, and 333 does
  // not divide 44100.
  for (Case c : {Case{0, 0, 1.0f, 512}, Case{0, 20, 1.0f, 64}, Case{-20, 0, 0.9f, 1}, Case{-6, 12, 0.5f, 333}}) {
    SCOPED_TRACE(c.limit_db);
    host::Instance inst(lib.descriptor(0), 44100, c.block);
    inst.control("Limit (dB)") = c.limit_db;
    inst.control("Input gain (dB)") = c.input_gain_db;
    inst.activate();
    // Bursts of a loud sine between quiet passages.
    std::vector<float> in = sine(44100, c.amplitude, 97.0f);
    for (size_t i = 0; i < in.size(); ++i)
      if ((i / 5000) % 2)
        in[i] *= 0.01f;
    auto out = host::process(inst, "Input 1", "Output 1", in, c.block);
    const float limit = gain_of(c.limit_db);
    float peak = 0;
    for (float y : out) {
      // There is no tolerance here: a sample one rounding step above gain_of's result fails.
      ASSERT_LE(std::fabs(y), limit) << "limit " << limit;
      peak = std::max(peak, std::fabs(y));
    }
    EXPECT_GT(peak, 0.5f * limit); // it limits, it does not mute
  }
}

TEST(LookaheadLimiter, GainFallsBeforeThePeakLeavesTheDelay) {
  host::Library lib("mulimra_3895");
  host::Instance inst(lib.descriptor(0), 44100, 4096);
  inst.control("Limit (dB)") = -6;
  inst.activate();
  std::vector<float> in(4096, 0.0f);
  for (size_t i = 2000; i < 4096; ++i)
    in[i] = (i % 2) ? 0.9f : -0.9f; // a loud step at 2000
  auto out = host::process(inst, "Input 1", "Output 1", in, 4096);
  EXPECT_GT(inst.control("Attenuation (dB)"), 0.0f);
  // The step leaves the delay line at 2220; by then the gain has come down,
  // so the first loud samples are already near the limit, not clipped hard.
  const float limit = gain_of(-6);
  EXPECT_LT(std::fabs(out[2230]), limit * 1.0001f);
  EXPECT_LT(std::fabs(out[2230]) / 0.9f, 0.75f);
}

TEST(LookaheadLimiter, LimitBelowMinus132MutesAndReactivationStartsSilent) {
  host::Library lib("mulimra_3895");
  host::Instance inst(lib.descriptor(0), 44100, 512);
  // Plain scaling by -140 dB would be a factor of 1e-7 and leave some 5e-8 of the sine, so the
  // exact zero below demands a real mute.
  inst.control("Limit (dB)") = -140;
  inst.activate();
  auto out = host::process(inst, "Input 1", "Output 1", sine(2048, 0.5f, 50), 512);
  for (float y : out)
    ASSERT_EQ(y, 0.0f);
  inst.control("Limit (dB)") = 0;
  out = host::process(inst, "Input 1", "Output 1", sine(2048, 0.5f, 50), 512);
  // The preceding pass at 0 dB leaves sine samples in the delay line, which this activation has to
  // clear without a deactivation in between.
  inst.activate();
  out = host::process(inst, "Input 1", "Output 1", std::vector<float>(512, 0.0f), 512);
  for (float y : out)
    ASSERT_NEAR(y, 0.0f, 1e-20); // nothing of the earlier stream comes back
}

TEST(LookaheadLimiter, RunAddingAddsScaledOutput) {
  host::Library lib("mulimra_3895");
  host::Instance a(lib.descriptor(0), 44100, 512), b(lib.descriptor(0), 44100, 512);
  a.activate();
  b.activate();
  auto in = sine(512, 0.3f, 40);
  std::copy(in.begin(), in.end(), a.buffer("Input 1").begin());
  std::copy(in.begin(), in.end(), b.buffer("Input 1").begin());
  a.run(512);
  std::fill(b.buffer("Output 1").begin(), b.buffer("Output 1").end(), 0.5f);
  b.set_run_adding_gain(2.0f);
  b.run_adding(512);
  for (size_t i = 0; i < 512; ++i)
    EXPECT_NEAR(b.buffer("Output 1")[i], 0.5f + 2.0f * a.buffer("Output 1")[i], 1e-6);
}

// A sine overshooting the range of -1 to 1, wrapped the way a fixed-point
// overflow wraps it.
std::pair<std::vector<float>, std::vector<float>> wrapped_sine(size_t n) {
  // The peak of 1.2 becomes -0.8 and the trough of -1.2 becomes 0.8.
  auto s = sine(n, 1.2f, 64);
  std::vector<float> w(n);
  for (size_t i = 0; i < n; ++i)
    w[i] = s[i] > 1.0f ? s[i] - 2.0f : (s[i] < -1.0f ? s[i] + 2.0f : s[i]);
  return {s, w};
}

TEST(OverflowRectifier, RestoresWrappedSamples) {
  host::Library lib("muflipa_3896");
  host::Instance inst(lib.descriptor(0), 44100, 256);
  // Neighbouring samples of the sine differ by at most about 0.118, while a wrap makes a jump of
  // at least 1.88, so 1.5 lies between the two.
  inst.control("Amplitude") = 1.5f;
  inst.control("Make-Up gain (dB)") = 0.0f;
  inst.activate();
  auto [original, wrapped] = wrapped_sine(256);
  std::copy(wrapped.begin(), wrapped.end(), inst.buffer("Input 1").begin());
  for (size_t i = 0; i < 256; ++i)
    inst.buffer("Input 2")[i] = -wrapped[i];
  inst.run(256);
  size_t restored = 0;
  for (size_t i = 0; i < 256; ++i) {
    EXPECT_NEAR(inst.buffer("Output 1")[i], original[i], 1e-5) << i;
    EXPECT_NEAR(inst.buffer("Output 2")[i], -original[i], 1e-5) << i;
    if (std::fabs(original[i]) > 1.0f)
      ++restored;
  }
  // Each half-wave has 11 samples beyond 1, which makes 88 in four periods; the bound proves that
  // the input really wrapped.
  EXPECT_GT(restored, 20u);
}

TEST(OverflowRectifier, LargeAmplitudeDetectsNothing) {
  host::Library lib("muflipa_3896");
  host::Instance inst(lib.descriptor(0), 44100, 256);
  // Wrapped samples stay within -1 to 1, so no jump can exceed 2 and an amplitude of 3 leaves only
  // the gain to act.
  inst.control("Amplitude") = 3.0f;
  inst.control("Make-Up gain (dB)") = -6.0f;
  inst.activate();
  auto wrapped = wrapped_sine(256).second;
  std::copy(wrapped.begin(), wrapped.end(), inst.buffer("Input 1").begin());
  std::copy(wrapped.begin(), wrapped.end(), inst.buffer("Input 2").begin());
  inst.run(256);
  for (size_t i = 0; i < 256; ++i)
    EXPECT_NEAR(inst.buffer("Output 1")[i], wrapped[i] * gain_of(-6), 1e-5);
}

TEST(OverflowRectifier, StateCarriesAcrossBlocks) {
  host::Library lib("muflipa_3896");
  // With one sample per run, every wrap falls between two runs, so what the correction depends on
  // has to live in the instance.
  host::Instance inst(lib.descriptor(0), 44100, 1);
  inst.control("Amplitude") = 1.5f;
  inst.control("Make-Up gain (dB)") = 0.0f;
  inst.activate();
  auto [original, wrapped] = wrapped_sine(128);
  auto out = host::process(inst, "Input 1", "Output 1", wrapped, 1);
  for (size_t i = 0; i < 128; ++i)
    EXPECT_NEAR(out[i], original[i], 1e-5) << i;
}

TEST(ChannelAmplifier, GainsAndSwap) {
  host::Library lib("mubalan_3892");
  struct Case {
    float swap;
    bool swapped;
  };
  // A swap value of 0.5 still counts as normal.
  for (Case c : {Case{0, false}, Case{0.5f, false}, Case{1, true}}) {
    SCOPED_TRACE(c.swap);
    host::Instance inst(lib.descriptor(0), 44100, 4);
    inst.control("Left gain (dB)") = 6;
    inst.control("Right gain (dB)") = -12;
    inst.control("Swap Channels (0=Normal, 1=Swapped)") = c.swap;
    inst.activate();
    for (size_t i = 0; i < 4; ++i) {
      inst.buffer("Input 1")[i] = 0.1f * (i + 1);
      inst.buffer("Input 2")[i] = -0.2f * (i + 1);
    }
    inst.run(4);
    for (size_t i = 0; i < 4; ++i) {
      const float l = 0.1f * (i + 1), r = -0.2f * (i + 1);
      // The gains belong to the inputs, not the outputs: swapped, Output 1 carries Input 2 with
      // the right gain, -0.2 * 0.251 = -0.050 for the first sample.
      EXPECT_NEAR(inst.buffer("Output 1")[i], c.swapped ? r * gain_of(-12) : l * gain_of(6), 1e-6);
      EXPECT_NEAR(inst.buffer("Output 2")[i], c.swapped ? l * gain_of(6) : r * gain_of(-12), 1e-6);
    }
  }
}

TEST(ChannelAmplifier, SwapsInPlace) {
  host::Library lib("mubalan_3892");
  host::Instance inst(lib.descriptor(0), 44100, 8);
  inst.control("Left gain (dB)") = 0;
  inst.control("Right gain (dB)") = 0;
  inst.control("Swap Channels (0=Normal, 1=Swapped)") = 1;
  inst.activate();
  std::vector<float> left(8, 0.25f), right(8, -0.75f);
  // Each output shares its buffer with an input, so both inputs have to be read before either
  // output is written; otherwise -0.75 stored in left would come back in right.
  inst.connect("Input 1", left.data());
  inst.connect("Output 1", left.data());
  inst.connect("Input 2", right.data());
  inst.connect("Output 2", right.data());
  inst.run(8);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(left[i], -0.75f, 1e-6);
    EXPECT_NEAR(right[i], 0.25f, 1e-6);
  }
}

TEST(ChannelAmplifier, RunAddingGainSurvivesActivation) {
  host::Library lib("mubalan_3892");
  host::Instance inst(lib.descriptor(0), 44100, 2);
  inst.control("Left gain (dB)") = 0;
  inst.control("Right gain (dB)") = 0;
  inst.set_run_adding_gain(0.5f);
  inst.activate();
  inst.buffer("Input 1") = {1.0f, 2.0f};
  inst.buffer("Input 2") = {3.0f, 4.0f};
  inst.buffer("Output 1") = {10.0f, 10.0f};
  inst.buffer("Output 2") = {0.0f, 0.0f};
  inst.run_adding(2);
  // 10 + 0.5 * 1 = 10.5: the gain set before activation is still applied.
  EXPECT_NEAR(inst.buffer("Output 1")[0], 10.5f, 1e-6);
  EXPECT_NEAR(inst.buffer("Output 1")[1], 11.0f, 1e-6);
  EXPECT_NEAR(inst.buffer("Output 2")[1], 2.0f, 1e-6);
}

} // namespace
