// Sample and hold, slide and slew limiter.
#include <gtest/gtest.h>

#include "test-host.h"

namespace {

// Holds one loaded library and one activated instance of the type found by its label. lib is
// declared before inst because inst is built from it, and it is therefore also destroyed after
// inst.
struct Single {
  host::Library lib;
  host::Instance inst;
  Single(const char *library, const char *label, size_t block, unsigned long rate = 48000)
      : lib(library), inst(lib.find(label), rate, block) {
    inst.activate();
  }
  // Returns a reference to the port's buffer, so tests write inputs and read outputs through it. A
  // control port uses element 0.
  std::vector<float> &operator[](const char *port) { return inst.buffer(port); }
};

// The trigger 0.5 equals the threshold and still samples 2. The first 0 leaves the starting value
// 0, while 0.2 and the final 0 hold 3 and 5.
TEST(SampleAndHold, ContinuousFollowsAtOrAboveTheThreshold) {
  Single s("mufreza", "sh_cr", 6);
  s["Continuous Triggering"][0] = 1;
  s["Threshold"][0] = 0.5f;
  s["Input"] = {1, 2, 3, 4, 5, 6};
  s["Trigger"] = {0, 0.5f, 1, 0.2f, 0.7f, 0};
  s.inst.run(6);
  EXPECT_EQ(s["Output"], (std::vector<float>{0, 2, 3, 3, 5, 5}));
}

TEST(SampleAndHold, EdgeTriggeringSamplesOncePerUpwardCrossing) {
  Single s("mufreza", "sh_cr", 7);
  s["Continuous Triggering"][0] = 0;
  s["Threshold"][0] = 0.5f;
  s["Input"] = {1, 2, 3, 4, 5, 6, 7};
  // Starts above the threshold right after activate: a crossing from 0.
  s["Trigger"] = {1, 1, 0, 1, 1, 0.4f, 0.6f};
  // Upward crossings fall at samples 0, 3 (0 to 1) and 6 (0.4 to 0.6), which take the inputs 1, 4
  // and 7.
  s.inst.run(7);
  EXPECT_EQ(s["Output"], (std::vector<float>{1, 1, 1, 4, 4, 4, 7}));
  // The previous trigger carries into the next block.
  s["Trigger"] = {1, 1, 1, 1, 1, 1, 1};
  s.inst.run(7);
  EXPECT_EQ(s["Output"], std::vector<float>(7, 7.0f));
}

TEST(SampleAndHold, AudioRateThresholdAndExactCopy) {
  Single s("mufreza", "sh_ar", 4);
  s["Continuous Triggering"][0] = 1;
  s["Input"] = {-0.0f, 2, 3, 4};
  s["Trigger"] = {0.3f, 0.3f, 0.3f, 0.3f};
  s["Threshold"] = {0.3f, 0.5f, 0.1f, 0.4f};
  s.inst.run(4);
  EXPECT_EQ(s["Output"], (std::vector<float>{0, 0, 3, 3}));
  // -0.0 compares equal to 0, so only the sign bit shows that sample 0 was copied exactly and that
  // sample 1 held it.
  EXPECT_TRUE(std::signbit(s["Output"][0]));
  EXPECT_TRUE(std::signbit(s["Output"][1]));
}

TEST(Slide, ZeroTimesPassTheInput) {
  for (const char *label : {"slide_ta", "slide_tc"}) {
    Single s("muglida", label, 5);
    s["Input"] = {0.1f, -3, 7, 7, 2};
    s.inst.run(5);
    EXPECT_EQ(s["Output"], s["Input"]) << label;
  }
}

TEST(Slide, RiseOfOneSecondTakesOneSecond) {
  Single s("muglida", "slide_tc", 48100);
  s["Rise time (s)"][0] = 1.0f;
  s["Input"].assign(48100, 1.0f);
  s.inst.run(48100);
  auto &out = s["Output"];
  // The first sample already carries one step of 1/48000, so index 23999 has 24000 steps and
  // stands at one half.
  EXPECT_NEAR(out[0], 1.0f / 48000, 1e-9);
  EXPECT_NEAR(out[23999], 0.5f, 1e-3);
  // Summing 1/48000 in single precision arrives within a few tens of samples.
  const size_t top = std::find(out.begin(), out.end(), 1.0f) - out.begin();
  // If 1.0 is never reached, top is 48100, which is 101 away from 47999 and fails the check.
  EXPECT_NEAR(static_cast<double>(top), 47999.0, 100.0);
  EXPECT_EQ(out.back(), 1.0f);
  for (size_t i = 1; i < out.size(); ++i)
    ASSERT_GE(out[i], out[i - 1]);
}

TEST(Slide, FallUsesTheFallTimeAndNewValuesRestartTheGlide) {
  Single s("muglida", "slide_ta", 1000, 1000);
  s["Rise time (s)"].assign(1000, 0.0f);
  s["Fall time (s)"].assign(1000, 0.5f);
  s["Input"].assign(1000, 0.0f);
  for (size_t i = 0; i < 10; ++i)
    s["Input"][i] = 1.0f; // jumps up at once
  s.inst.run(1000);
  auto &out = s["Output"];
  EXPECT_EQ(out[9], 1.0f);
  // At 1000 Hz a fall of 0.5 s takes 500 samples, or 0.002 each. Index 259 is 250 steps down, and
  // index 520 is past the end, where the output must be exactly 0.
  EXPECT_NEAR(out[10], 1.0f - 1.0f / 500, 1e-6);
  EXPECT_NEAR(out[259], 0.5f, 1e-3);
  EXPECT_EQ(out[520], 0.0f);
}

TEST(Slide, ControlTimesAreReadOncePerRun) {
  Single s("muglida", "slide_tc", 100, 1000);
  s["Rise time (s)"][0] = 0.1f; // 100 samples for the whole step
  s["Input"].assign(100, 1.0f);
  // Only half of the 100 samples run, so the glide must stand at 0.5.
  s.inst.run(50);
  EXPECT_NEAR(s["Output"][49], 0.5f, 1e-4);
}

TEST(Slide, UnconnectedPortsWriteNothingOrCountAsZero) {
  Single s("muglida", "slide_ta", 4);
  s["Output"].assign(4, 9.0f);
  s.inst.connect("Input", nullptr);
  s.inst.run(4);
  EXPECT_EQ(s["Output"], std::vector<float>(4, 9.0f));
  s.inst.connect("Input", s["Input"].data());
  s.inst.connect("Rise time (s)", nullptr);
  s.inst.connect("Fall time (s)", nullptr);
  s["Input"] = {1, 2, 3, 4};
  s.inst.run(4);
  EXPECT_EQ(s["Output"], (std::vector<float>{1, 2, 3, 4}));
}

TEST(SlewLimiter, RatesBoundTheStepPerSample) {
  Single s("murata", "slew_limiter_rc", 8);
  s["Rise rate (1/s)"][0] = 48000; // 1 per sample
  s["Fall rate (1/s)"][0] = 24000; // 0.5 per sample
  s["Input"] = {5, 5, 5, 5, 5, 5, 0, 0};
  s.inst.run(8);
  // The output climbs by 1 from 0 to 5, stays there, then drops by 0.5 per sample. These steps are
  // exact in binary, so plain equality works.
  EXPECT_EQ(s["Output"], (std::vector<float>{1, 2, 3, 4, 5, 5, 4.5f, 4}));
}

TEST(SlewLimiter, AudioRatesPerSample) {
  Single s("murata", "slew_limiter_ra", 4, 10);
  s["Rise rate (1/s)"] = {10, 20, 0, 10};
  s["Fall rate (1/s)"] = {0, 0, 0, 0};
  s["Input"] = {10, 10, 10, 10};
  s.inst.run(4);
  // At 10 Hz the rates 10, 20, 0 and 10 allow steps of 1, 2, 0 and 1.
  EXPECT_EQ(s["Output"], (std::vector<float>{1, 3, 3, 4}));
}

TEST(SlewLimiter, ZeroOrUnconnectedRatesFreezeTheOutput) {
  Single s("murata", "slew_limiter_rc", 4);
  s["Rise rate (1/s)"][0] = 48000;
  s["Fall rate (1/s)"][0] = 48000;
  s["Input"] = {1, 2, 2, 2};
  s.inst.run(4);
  ASSERT_EQ(s["Output"][3], 2.0f);
  s["Rise rate (1/s)"][0] = 0;
  s["Fall rate (1/s)"][0] = 0;
  // Inputs on both sides of the held 2 show that neither direction moves at rate zero.
  s["Input"] = {-5, 7, 3, 0};
  s.inst.run(4);
  EXPECT_EQ(s["Output"], std::vector<float>(4, 2.0f));
  s.inst.connect("Rise rate (1/s)", nullptr);
  s.inst.connect("Fall rate (1/s)", nullptr);
  s.inst.run(4);
  EXPECT_EQ(s["Output"], std::vector<float>(4, 2.0f));
  // The rates are still unconnected, so after the reset the output cannot leave 0.
  s.inst.activate();
  s.inst.run(4);
  EXPECT_EQ(s["Output"], std::vector<float>(4, 0.0f)); // activate resets the last output
}

} // namespace
