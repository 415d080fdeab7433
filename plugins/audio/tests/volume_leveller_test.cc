// Volume leveller: look-ahead delay, amplitude tracking, strength, undo and
// the maximum multiplier.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "test-host.h"

namespace {

// Drives the leveller through its delay, gain and memory limits. Leveller picks the type by index,
// 0 for one channel and 1 for two, and switches undo and the maximum off before activating, so
// that tests enable only what they need. The library member precedes the instance and so outlives
// it. Most tests push a signal through host::process and compare it with the input shifted by the
// look-ahead, or read the gain from "Current Multiplier".
struct Leveller {
  host::Library lib{"mugrada-ladspa"};
  host::Instance inst;
  Leveller(unsigned long index, unsigned long rate, size_t block, float lookahead, float strength)
      : inst(lib.descriptor(index), rate, block) {
    inst.control("Look-ahead (seconds)") = lookahead;
    inst.control("Strength") = strength;
    inst.control("Use Maximum Multiplier") = 0;
    inst.control("Undo") = 0;
    inst.activate();
  }
};

TEST(VolumeLeveller, StrengthZeroDelaysByTheLookAhead) {
  struct Case {
    unsigned long rate;
    float lookahead;
    size_t delay;
  };
  // The delay is rate times look-ahead, with a floor of 2 samples: 1000 * 0.5 is 500, while 0 and
  // 0.001 (one sample) both give 2.
  for (Case c : {Case{1000, 0.5f, 500}, Case{1000, 0.0f, 2}, Case{1000, 0.001f, 2}, Case{8000, 0.25f, 2000}}) {
    SCOPED_TRACE(c.delay);
    Leveller l(0, c.rate, 100, c.lookahead, 0.0f);
    std::vector<float> in(3000);
    for (size_t i = 0; i < in.size(); ++i)
      in[i] = 0.5f * std::sin(0.05f * i) + 0.1f;
    auto out = host::process(l.inst, "Input 1", "Output 1", in, 100);
    // The ring starts out silent, so the first delay samples are 0 and the input follows
    // unchanged.
    for (size_t i = 0; i < out.size(); ++i)
      ASSERT_FLOAT_EQ(out[i], i < c.delay ? 0.0f : in[i - c.delay]) << i;
    EXPECT_FLOAT_EQ(l.inst.control("Current Multiplier"), 1.0f);
  }
}

TEST(VolumeLeveller, FiveSecondLookAheadAt44100) {
  // The delay is 5 * 44100 = 220500 samples; the block is 100 longer, so the impulse at sample 0
  // comes out within one run.
  Leveller l(0, 44100, 220600, 5.0f, 0.0f);
  auto &in = l.inst.buffer("Input 1");
  in[0] = 0.5f;
  l.inst.run(220600);
  auto &out = l.inst.buffer("Output 1");
  EXPECT_FLOAT_EQ(out[220500], 0.5f);
  EXPECT_EQ(out[220499], 0.0f);
}

// A look-ahead ring that cannot be allocated leaves the leveller running on
// the ring it has instead of taking the host down.  Runs in a child process:
// exits 0 when the signal still passes through the old ring of 2 samples.
void run_with_too_little_memory() {
  // 5 s at 4 GHz would need 80 GB; the address space is held to 1 GB above
  // what the process already uses.
  Leveller l(0, 4000000000ul, 100, 0.0f, 0.0f);
  // The first field of statm is the size of the whole address space in pages, the quantity
  // RLIMIT_AS limits.
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (1ul << 30);
  const rlimit rl{limit, limit};
  if (setrlimit(RLIMIT_AS, &rl) != 0)
    _exit(2);
  // Raised only after the limit is in force, so that the larger ring is requested during the runs
  // below.
  l.inst.control("Look-ahead (seconds)") = 5.0f;
  std::vector<float> in(300);
  for (size_t i = 0; i < in.size(); ++i)
    in[i] = 0.25f + 0.001f * static_cast<float>(i);
  auto out = host::process(l.inst, "Input 1", "Output 1", in, 100);
  // The first 2 outputs are what the old ring held before this signal, so the comparison starts
  // after them.
  for (size_t i = 2; i < out.size(); ++i)
    if (out[i] != in[i - 2])
      _exit(3);
  // _exit ends the child at once without destructors or exit handlers; the codes 2 and 3 tell a
  // failed setup from a wrong signal.
  _exit(0);
}

TEST(VolumeLeveller, RingThatCannotBeAllocatedKeepsTheOldOne) {
  // This style starts the test binary afresh for the child instead of carrying on from a bare
  // fork. The lowered memory limit ends with that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_with_too_little_memory(), ::testing::ExitedWithCode(0), "");
}

TEST(VolumeLeveller, SilentRingWithoutMaximumIsUnboundedButOutputsSilence) {
  Leveller l(0, 1000, 64, 0.05f, 0.8f);
  // The buffers start at zero, so the amplitude is 0 and the gain 0^-0.8 is infinite. Infinity
  // times 0 would be NaN, which is why the output is checked for silence as well.
  l.inst.run(64);
  EXPECT_TRUE(std::isinf(l.inst.control("Current Multiplier")));
  for (float y : l.inst.buffer("Output 1"))
    ASSERT_EQ(y, 0.0f);
  // With the maximum on, the silent ring gives the maximum.
  l.inst.control("Use Maximum Multiplier") = 1;
  l.inst.control("Maximum Multiplier") = 20;
  l.inst.run(64);
  EXPECT_FLOAT_EQ(l.inst.control("Current Multiplier"), 20.0f);
}

TEST(VolumeLeveller, MultiplierOfAConstantLevel) {
  struct Case {
    float strength;
    bool undo;
    float expected; // multiplier for amplitude 0.5
  };
  // For strength s the gain is a^-s, here 0.5^-0.8, about 1.74. Undo inverts this: a level x was
  // turned into x^0.2, so 0.5 came from 0.5^5 and needs the gain 0.5^4 = 0.0625.
  for (Case c : {Case{0.8f, false, std::pow(0.5f, -0.8f)}, Case{0.8f, true, std::pow(0.5f, 4.0f)},
                 Case{1.0f, false, 2.0f}, Case{0.0f, false, 1.0f}}) {
    // Adding 10 tells the undo case (10.8) from the plain one (0.8) in a failure message.
    SCOPED_TRACE(c.strength + (c.undo ? 10 : 0));
    Leveller l(0, 1000, 500, 0.1f, c.strength);
    l.inst.control("Undo") = c.undo ? 1 : 0;
    std::vector<float> in(5000);
    // The sign alternates while the magnitude stays at 0.5, so the level is constant. 5000 samples
    // are 50 times the look-ahead, which gives the gain time to settle.
    for (size_t i = 0; i < in.size(); ++i)
      in[i] = i % 2 ? 0.5f : -0.5f;
    auto out = host::process(l.inst, "Input 1", "Output 1", in, 500);
    EXPECT_NEAR(l.inst.control("Current Multiplier"), c.expected, 1e-3 * c.expected);
    EXPECT_NEAR(std::fabs(out.back()), 0.5f * c.expected, 1e-3);
  }
}

TEST(VolumeLeveller, MaximumMultiplierCapsTheGain) {
  Leveller l(0, 1000, 500, 0.1f, 1.0f);
  l.inst.control("Use Maximum Multiplier") = 1;
  l.inst.control("Maximum Multiplier") = 3;
  std::vector<float> in(3000, 0.01f); // would need 100
  auto out = host::process(l.inst, "Input 1", "Output 1", in, 500);
  EXPECT_FLOAT_EQ(l.inst.control("Current Multiplier"), 3.0f);
  EXPECT_NEAR(out.back(), 0.03f, 1e-6);
}

TEST(VolumeLeveller, AmplitudeIsNeverBelowAPeakLeavingTheRing) {
  // With strength 1 and no maximum the output is sample / amplitude, so a
  // magnitude above 1 would mean the amplitude fell short of a peak.
  for (size_t block : {size_t{1}, size_t{37}, size_t{512}}) {
    // The ring holds 8000 * 0.02 = 160 samples, so the block sizes lie both below and above it; 37
    // also leaves a short last block.
    SCOPED_TRACE(block);
    Leveller l(0, 8000, block, 0.02f, 1.0f);
    std::vector<float> in(16000);
    uint32_t seed = 12345;
    for (size_t i = 0; i < in.size(); ++i) {
      // Unsigned arithmetic wraps at 32 bits, so the fixed seed gives the same noise on every run
      // and a failure can be repeated.
      seed = seed * 1664525u + 1013904223u;
      // Dropping 8 bits leaves 24, which a float holds exactly; the result lies from -0.5 up to
      // but not including 0.5.
      const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
      const float envelope = (i / 1500) % 3 == 0 ? 0.9f : 0.05f; // sudden loud bursts
      in[i] = envelope * noise * 2;
    }
    auto out = host::process(l.inst, "Input 1", "Output 1", in, block);
    for (size_t i = 0; i < out.size(); ++i) {
      ASSERT_FALSE(std::isnan(out[i])) << i;
      ASSERT_LE(std::fabs(out[i]), 1.0f + 1e-5f) << i;
    }
  }
}

TEST(VolumeLeveller, ChangingTheLookAheadFlushesTheRing) {
  Leveller l(0, 1000, 100, 0.0f, 0.0f);
  std::vector<float> ones(300, 1.0f);
  // Fills the old ring with ones; the output is not needed.
  host::process(l.inst, "Input 1", "Output 1", ones, 100);
  l.inst.control("Look-ahead (seconds)") = 0.05f; // 50 samples
  // Samples kept from the old ring would show as ones among the first 50 outputs, where only
  // silence is allowed.
  auto out = host::process(l.inst, "Input 1", "Output 1", ones, 100);
  for (size_t i = 0; i < 50; ++i)
    ASSERT_EQ(out[i], 0.0f) << i;
  for (size_t i = 50; i < out.size(); ++i)
    ASSERT_FLOAT_EQ(out[i], 1.0f) << i;
}

TEST(VolumeLeveller, StereoLevelsBothChannelsByTheLouderOne) {
  Leveller l(1, 1000, 2000, 0.1f, 1.0f);
  for (size_t i = 0; i < 2000; ++i) {
    // Channel 2 sets the common gain 1 / 0.8 = 1.25, so the quiet channel ends at 0.125. Levelled
    // by itself it would have reached 1.
    l.inst.buffer("Input 1")[i] = 0.1f;
    l.inst.buffer("Input 2")[i] = i % 2 ? 0.8f : -0.8f;
  }
  l.inst.run(2000);
  EXPECT_NEAR(l.inst.buffer("Output 1")[1999], 0.125f, 1e-4);
  EXPECT_NEAR(std::fabs(l.inst.buffer("Output 2")[1999]), 1.0f, 1e-4);
}

TEST(VolumeLeveller, ProcessesInPlace) {
  host::Library lib("mugrada-ladspa");
  host::Instance inst(lib.descriptor(0), 1000, 1);
  inst.control("Look-ahead (seconds)") = 0;
  inst.control("Strength") = 0;
  inst.activate();
  std::vector<float> buf(10);
  for (size_t i = 0; i < 10; ++i)
    buf[i] = static_cast<float>(i + 1);
  // Both ports share one buffer, so the plugin must read each input sample before writing the
  // output at that place. The look-ahead of 0 still delays by 2, hence the two leading zeros.
  inst.connect("Input 1", buf.data());
  inst.connect("Output 1", buf.data());
  inst.run(10);
  const std::vector<float> expected = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(buf, expected);
}

TEST(VolumeLeveller, InstantiateRefusesAnUnknownDescriptor) {
  host::Library lib("mugrada-ladspa");
  // A copy, so that changing its UniqueID leaves the library's own descriptor as it was.
  LADSPA_Descriptor other = *lib.descriptor(1);
  other.UniqueID = 1983;
  EXPECT_EQ(other.instantiate(&other, 44100), nullptr);
  auto exported = reinterpret_cast<const LADSPA_Descriptor *>(lib.symbol("mugrada_descriptor_stereo"));
  EXPECT_EQ(exported, lib.descriptor(1));
}

} // namespace
