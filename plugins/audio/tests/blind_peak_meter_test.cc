// Blind peak meter: band detection, tone sequences, solo and crossfade.
#include <gtest/gtest.h>

#include "test-host.h"

namespace {

struct Band {
  float vu_db;
  float freq;
  float count;
  float hold;
  float tone_db;
};

// lib is declared before inst because inst is built from its descriptor; destruction runs in
// reverse, so the instance goes while the library is still loaded.
struct Meter {
  host::Library lib{"mutonal_3891"};
  host::Instance inst;
  size_t block;
  Meter(unsigned long rate, size_t n) : inst(lib.descriptor(0), rate, n), block(n) {
    inst.control("Vu-meter gain (dB)") = 0.0f;
    inst.control("Solo Tone (0=No, 1=yes)") = 1.0f;
    inst.control("Audio/Tone Crossfader (dB)") = 0.0f;
    inst.control("Tone Duration (s)") = 0.001f;
    inst.control("Silence duration (s)") = 0.0f;
    // Every band starts with a tone number of 0, which disables it, so a test hears only the bands
    // it sets itself.
    for (int b = 1; b <= 4; ++b)
      set_band(b, {-132, 1000, 0, 0, 0});
    inst.activate();
  }
  void set_band(int b, Band v) {
    const std::string p = "B" + std::to_string(b) + " - ";
    inst.control(p + "Vu level (dB)") = v.vu_db;
    inst.control(p + "Tone Frequency (Hz)") = v.freq;
    inst.control(p + "Tone number (0=Disable to 8)") = v.count;
    inst.control(p + "Hold time (s)") = v.hold;
    inst.control(p + "Tone Level (dB)") = v.tone_db;
  }
  // Feeds the same constant level to both inputs for one block. The output is returned as a copy,
  // so a later run does not change it.
  std::vector<float> run(float level) {
    for (const char *in : {"Input 1", "Input 2"})
      std::fill(inst.buffer(in).begin(), inst.buffer(in).end(), level);
    inst.run(block);
    return inst.buffer("Output 1");
  }
  float result() { return inst.control("Blind peak meter result (dB)"); }
};

float peak_of(const std::vector<float> &v) {
  float p = 0;
  for (float x : v)
    p = std::max(p, std::fabs(x));
  return p;
}

TEST(BlindPeakMeter, ToneSequenceOfFrequencyZeroPlaysAtQuarterRate) {
  Meter m(48000, 256);
  m.set_band(1, {-132, 0, 1, 10, 0}); // gain 0: even silence reaches it
  // The first block only triggers the band; its tone sequence starts in the following block, which
  // is why tests here run twice before looking at tones.
  auto first = m.run(0.0f);
  EXPECT_EQ(peak_of(first), 0.0f);
  EXPECT_FLOAT_EQ(m.result(), -INFINITY); // gain 0 reported as -inf dB
  auto out = m.run(0.0f);
  // Silence of length 0 ends at sample 0; then one tone of 12 periods of
  // 4 samples, the phase counting down from 48.
  EXPECT_EQ(out[0], 0.0f);
  // 0.001 s at 48000 Hz is 48 samples. The phase counts down, so sample 2 is sin(2 pi * 47 / 4) =
  // -1 and sample 48 is +1.
  for (int i = 1; i <= 48; ++i)
    EXPECT_NEAR(out[i], std::sin(2 * M_PI * (49 - i) / 4.0), 1e-5) << i;
  for (size_t i = 49; i < out.size(); ++i)
    ASSERT_EQ(out[i], 0.0f) << i; // the generator is idle
  EXPECT_EQ(out, m.inst.buffer("Output 2"));
}

TEST(BlindPeakMeter, FrequencyAboveLimitIsClampedToRateOver2_2) {
  Meter m(8000, 128);
  m.set_band(1, {-132, 12000, 1, 10, 0});
  m.run(0.0f);
  auto out = m.run(0.0f);
  const float period = 8000.0f / static_cast<float>(8000 / 2.2); // 2.2 samples
  // Only whole periods are played: 8 samples hold 3.6 periods of 2.2, so 3 periods or 6.6 samples
  // remain, cut to 6.
  const int length = static_cast<int>(std::floor(8000 * 0.001f / period) * period);
  ASSERT_EQ(length, 6); // three whole periods
  for (int i = 1; i <= length; ++i)
    EXPECT_NEAR(out[i], std::sin(6.2831853072 * (static_cast<float>(length + 1 - i) / period)), 1e-5) << i;
  EXPECT_EQ(out[length + 1], 0.0f);
}

TEST(BlindPeakMeter, FallingVuLevelDisablesTheLaterBand) {
  struct Case {
    float b2_vu;
    float expected_tone_peak;
  };
  // Band 1 plays at full level, band 2 at -20 dB.
  for (Case c : {Case{-30, 1.0f}, Case{-20, 0.1f}}) {
    SCOPED_TRACE(c.b2_vu);
    Meter m(48000, 512);
    m.set_band(1, {-20, 1000, 1, 10, 0});
    m.set_band(2, {c.b2_vu, 1000, 1, 10, -20});
    m.run(0.5f);
    EXPECT_NEAR(m.result(), -20.0f, 1e-4);
    EXPECT_NEAR(peak_of(m.run(0.5f)), c.expected_tone_peak, 0.01f);
  }
}

TEST(BlindPeakMeter, ToneNumberZeroAndSilenceReachNoBand) {
  Meter m(48000, 256);
  m.set_band(1, {-60, 1000, 0, 10, 0}); // disabled
  m.run(0.5f);
  EXPECT_FLOAT_EQ(m.result(), -INFINITY);
  m.set_band(1, {-60, 1000, 1, 10, 0});
  m.run(0.0f); // p = 0 stays below a gain of 0.001
  EXPECT_FLOAT_EQ(m.result(), -INFINITY);
  EXPECT_FLOAT_EQ(m.inst.control("Level + gain (dB)"), -INFINITY);
  m.run(0.5f);
  // The result is the threshold of the band that was reached, -60, while the level output shows
  // the measured -6.02 dB.
  EXPECT_NEAR(m.result(), -60.0f, 1e-4);
  EXPECT_NEAR(m.inst.control("Level + gain (dB)"), 20 * std::log10(0.5f), 1e-4);
}

TEST(BlindPeakMeter, CrossfaderAtMinimumPassesAudioWithoutTones) {
  Meter m(48000, 256);
  m.inst.control("Solo Tone (0=No, 1=yes)") = 0;
  m.inst.control("Audio/Tone Crossfader (dB)") = -132;
  m.set_band(1, {-132, 1000, 8, 10, 0});
  // Three blocks are needed because the tones start after the first one, and eight tones of 48
  // samples run on into the third.
  for (int r = 0; r < 3; ++r) {
    auto out = m.run(0.25f);
    for (float y : out)
      ASSERT_NEAR(y, 0.25f, 1e-7);
  }
}

TEST(BlindPeakMeter, SoloPlaysTonesUnscaledByTheCrossfader) {
  Meter m(48000, 256);
  m.inst.control("Audio/Tone Crossfader (dB)") = -132;
  m.set_band(1, {-132, 1000, 1, 10, -6});
  m.run(0.25f);
  auto out = m.run(0.25f);
  EXPECT_NEAR(peak_of(out), std::pow(10.0f, -6.0f / 20), 0.02f); // tone only, no audio
  // Audio at 0.25 would show in this sample, where the tone has not begun, so an exact zero proves
  // that solo removes it.
  EXPECT_EQ(out[0], 0.0f);
}

TEST(BlindPeakMeter, MixedToneIsScaledByCrossfader) {
  Meter m(48000, 256);
  m.inst.control("Solo Tone (0=No, 1=yes)") = 0;
  m.inst.control("Audio/Tone Crossfader (dB)") = -6;
  m.set_band(1, {-132, 0, 1, 10, 0});
  m.run(0.0f);
  auto out = m.run(0.0f);
  const float X = std::pow(10.0f, -6.0f * 0.05f);
  // At sample 2 the sine is -1, so the expected value is the bare crossfader gain with its sign
  // turned, about -0.501.
  EXPECT_NEAR(out[2], X * std::sin(2 * M_PI * 47 / 4.0), 1e-5);
}

TEST(BlindPeakMeter, HoldZeroExpiresAfterTheNextRunWithoutTrigger) {
  Meter m(48000, 128);
  m.set_band(1, {-20, 1000, 1, 0, 0});
  m.run(0.5f);
  EXPECT_NEAR(m.result(), -20.0f, 1e-4);
  m.run(0.5f); // same band: no retrigger, the hold runs out
  EXPECT_FLOAT_EQ(m.result(), -INFINITY);
  // With the band released by the run before, the same level triggers it again.
  m.run(0.5f);
  EXPECT_NEAR(m.result(), -20.0f, 1e-4);
}

TEST(BlindPeakMeter, HigherBandReplacesTheActiveOne) {
  Meter m(48000, 128);
  m.set_band(1, {-40, 1000, 1, 10, 0});
  m.set_band(2, {-10, 2000, 2, 10, 0});
  m.run(0.1f); // -20 dB: band 1
  EXPECT_NEAR(m.result(), -40.0f, 1e-4);
  m.run(0.5f); // -6 dB: band 2
  EXPECT_NEAR(m.result(), -10.0f, 1e-4);
  // The level is again too low for band 2, but its hold time of 10 s is far longer than these
  // 128-sample blocks.
  m.run(0.1f); // back to band 1's range: band 2 stays while held
  EXPECT_NEAR(m.result(), -10.0f, 1e-4);
}

TEST(BlindPeakMeter, RunAddingAddsScaledOutput) {
  host::Library lib("mutonal_3891");
  // Two fresh instances get identical settings and input, so the plain output of one serves as the
  // reference for the other.
  host::Instance a(lib.descriptor(0), 48000, 64), b(lib.descriptor(0), 48000, 64);
  for (host::Instance *x : {&a, &b}) {
    x->control("Solo Tone (0=No, 1=yes)") = 0;
    x->control("Audio/Tone Crossfader (dB)") = -6;
    x->activate();
    for (size_t i = 0; i < 64; ++i)
      x->buffer("Input 1")[i] = x->buffer("Input 2")[i] = 0.5f * std::sin(0.2f * i);
  }
  a.run(64);
  // The buffer is filled with -1 beforehand to show that run_adding adds to it: a plain output of
  // 0.4 must give -1 + 0.25 * 0.4 = -0.9.
  std::fill(b.buffer("Output 2").begin(), b.buffer("Output 2").end(), -1.0f);
  b.set_run_adding_gain(0.25f);
  b.run_adding(64);
  for (size_t i = 0; i < 64; ++i)
    EXPECT_NEAR(b.buffer("Output 2")[i], -1.0f + 0.25f * a.buffer("Output 2")[i], 1e-6);
}

} // namespace
