// DAHDSR envelopes: stage order and lengths, attack shapes, sustain and
// release, retriggering.
#include <gtest/gtest.h>

#include "test-host.h"

namespace {

// At this rate 0.001 s is 48 samples, the unit behind most sample positions below.
constexpr unsigned long RATE = 48000;

// Tests fill this by position: delay, attack, hold, decay, sustain, release. Left at its defaults,
// it has no timed stage and full sustain.
struct Times {
  float delay = 0, attack = 0, hold = 0, decay = 0, sustain = 1, release = 0;
};

// One envelope instance whose state carries on from one run call to the next. Calling set between
// runs changes the times without activating again, so a test can start a new stage from the
// current level.
struct Envelope {
  host::Library lib;
  host::Instance inst;
  // The block given here sizes the port buffers, so the block passed to run must not exceed it.
  Envelope(const char *library, Times t, size_t block = 64) : lib(library), inst(lib.descriptor(0), RATE, block) {
    set(t);
    inst.activate();
  }
  void set(Times t) {
    inst.control("Delay Time (s)") = t.delay;
    inst.control("Attack Time (s)") = t.attack;
    inst.control("Hold Time (s)") = t.hold;
    inst.control("Decay Time (s)") = t.decay;
    inst.control("Sustain Level") = t.sustain;
    inst.control("Release Time (s)") = t.release;
  }
  // Runs gate and trigger signals of equal length in blocks.
  std::vector<float> run(const std::vector<float> &gate, const std::vector<float> &trigger, size_t block = 64) {
    std::vector<float> out;
    for (size_t at = 0; at < gate.size(); at += block) {
      // The last block may be shorter: 200 samples in blocks of 64 run as 64, 64, 64 and 8.
      const size_t n = std::min(block, gate.size() - at);
      std::copy(gate.begin() + at, gate.begin() + at + n, inst.buffer("Gate").begin());
      std::copy(trigger.begin() + at, trigger.begin() + at + n, inst.buffer("Trigger").begin());
      inst.run(n);
      out.insert(out.end(), inst.buffer("Envelope Out").begin(), inst.buffer("Envelope Out").begin() + n);
    }
    return out;
  }
};

// Ones from from up to but not including to, cut off at n. pulse(600, 0, 1) is a trigger of a
// single sample.
std::vector<float> pulse(size_t n, size_t from, size_t to) {
  std::vector<float> v(n, 0.0f);
  for (size_t i = from; i < to && i < n; ++i)
    v[i] = 1.0f;
  return v;
}

// Returns v.size() when nothing matches, so a caller must check the result before using it as an
// index.
size_t first_index(const std::vector<float> &v, size_t from, bool (*pred)(float)) {
  for (size_t i = from; i < v.size(); ++i)
    if (pred(v[i]))
      return i;
  return v.size();
}

TEST(Dahdsr, AllTimesZeroJumpsToSustainAndDropsWithTheGate) {
  for (const char *library : {"muenvo", "muenvi"}) {
    SCOPED_TRACE(library);
    Envelope e(library, Times{0, 0, 0, 0, 0.5f, 0});
    auto out = e.run(pulse(200, 10, 100), std::vector<float>(200, 0.0f));
    for (size_t i = 0; i < 10; ++i)
      EXPECT_EQ(out[i], 0.0f);
    // With no timed stage the level is reached on the first gate sample itself, and it is gone on
    // the first sample without gate.
    for (size_t i = 10; i < 100; ++i)
      EXPECT_FLOAT_EQ(out[i], 0.5f) << i;
    for (size_t i = 100; i < 200; ++i)
      EXPECT_EQ(out[i], 0.0f) << i;
  }
}

TEST(Dahdsr, TriggerWithoutGateRunsEveryStageButSustain) {
  // 48, 96, 48, 96 and 96 samples for delay, attack, hold, decay, release.
  const Times t{0.001f, 0.002f, 0.001f, 0.002f, 0.25f, 0.002f};
  Envelope e("muenvi", t);
  auto out = e.run(std::vector<float>(600, 0.0f), pulse(600, 0, 1));
  // The delay lasts 48 samples. This and the later windows stop a little short of the stage
  // boundaries, which may shift by a sample or so.
  for (size_t i = 0; i < 47; ++i)
    ASSERT_EQ(out[i], 0.0f) << i;
  // Linear attack from 0: halfway after half the attack time.
  EXPECT_NEAR(out[48 + 48], 0.5f, 0.03f);
  for (size_t i = 50; i < 140; ++i)
    ASSERT_LT(out[i - 1], out[i]) << i;
  const size_t top = first_index(out, 0, [](float x) { return x >= 1.0f; });
  EXPECT_NEAR(static_cast<double>(top), 144.0, 2.0);
  for (size_t i = top; i < top + 46; ++i)
    ASSERT_EQ(out[i], 1.0f) << i; // hold
  // Decay reaches the sustain level after the decay time and snaps to it;
  // without a gate the release follows at once.
  const size_t decay_end = first_index(out, top, [](float x) { return x <= 0.25f; });
  // Delay and attack end at 144, hold at 192 and decay at 288.
  EXPECT_NEAR(static_cast<double>(decay_end), 144.0 + 48 + 96, 3.0);
  EXPECT_NEAR(out[decay_end - 1], 0.25f, 0.02f);
  const size_t silent = first_index(out, decay_end, [](float x) { return x == 0.0f; });
  EXPECT_NEAR(static_cast<double>(silent), static_cast<double>(decay_end) + 96, 3.0);
  EXPECT_NEAR(out[silent - 1], 0.001f, 0.0005f); // release ends near 0.001
  for (size_t i = silent; i < out.size(); ++i)
    ASSERT_EQ(out[i], 0.0f);
}

TEST(Dahdsr, GateHoldsSustainUntilItFalls) {
  const Times t{0, 0.001f, 0, 0.001f, 0.4f, 0.001f};
  Envelope e("muenvi", t);
  auto out = e.run(pulse(1000, 0, 500), std::vector<float>(1000, 0.0f));
  for (size_t i = 150; i < 500; ++i)
    ASSERT_FLOAT_EQ(out[i], 0.4f) << i;
  // The release is curved: a straight fall from 0.4 over 48 samples would still be near 0.23 here,
  // above the limit of 0.2.
  EXPECT_LT(out[520], 0.4f * 0.5f);
  for (size_t i = 600; i < 1000; ++i)
    ASSERT_EQ(out[i], 0.0f);
}

TEST(Dahdsr, ExponentialAttackFromZeroStaysAtZeroThenJumps) {
  const Times t{0, 0.002f, 0, 0, 1.0f, 0};
  Envelope e("muenvo", t);
  auto out = e.run(pulse(300, 0, 300), std::vector<float>(300, 0.0f));
  const size_t top = first_index(out, 0, [](float x) { return x > 0.0f; });
  // This attack multiplies the level, and zero times any factor is zero. The output therefore
  // waits out the 96 samples and then jumps to 1.
  EXPECT_NEAR(static_cast<double>(top), 96.0, 2.0);
  EXPECT_FLOAT_EQ(out[top], 1.0f);
}

TEST(Dahdsr, ExponentialAttackFromALevelGrowsByAboutAThousand) {
  // Sit at the sustain level 0.001, then retrigger an attack of 96 samples.
  Envelope e("muenvo", Times{0, 0, 0, 0, 0.001f, 0});
  e.run(pulse(64, 0, 64), std::vector<float>(64, 0.0f));
  // No activate in between, so the level 0.001 survives as the starting point of the attack.
  e.set(Times{0, 0.002f, 0, 0, 0.001f, 0});
  std::vector<float> gate(200, 1.0f);
  auto out = e.run(gate, pulse(200, 0, 1));
  const size_t top = first_index(out, 0, [](float x) { return x >= 1.0f; });
  // Protects the reads of out[top - 1] below from a search that found nothing.
  ASSERT_LT(top, out.size());
  EXPECT_GT(out[top - 1], 0.5f); // within a factor of two of 1000 x 0.001
  for (size_t i = 1; i < top; ++i)
    ASSERT_GT(out[i], out[i - 1]) << i;
  // In exponential growth, half the time gives the square root of the whole ratio: about 32 on the
  // way to 1000.
  EXPECT_NEAR(out[top / 2] / out[0], std::sqrt(out[top - 1] / out[0]), 0.05f * out[top / 2] / out[0]);
}

TEST(Dahdsr, LinearAttackStartsFromTheCurrentLevel) {
  Envelope e("muenvi", Times{0, 0, 0, 0, 0.5f, 0});
  e.run(pulse(64, 0, 64), std::vector<float>(64, 0.0f));
  e.set(Times{0, 0.002f, 0, 0, 0.5f, 0});
  auto out = e.run(std::vector<float>(128, 1.0f), pulse(128, 0, 1));
  // out[k - 1] is the level after k steps. At k = 48 half of the way from 0.5 to 1 is done, giving
  // 0.75.
  for (size_t k = 1; k <= 90; ++k)
    EXPECT_NEAR(out[k - 1], 0.5f + 0.5f * k / 96.0f, 1e-3) << k;
}

TEST(Dahdsr, DelayThenHoldAtFullLevelWhenAttackIsZero) {
  Envelope e("muenvo", Times{0.001f, 0, 0.002f, 0, 1.0f, 0});
  auto out = e.run(std::vector<float>(400, 0.0f), pulse(400, 0, 1));
  for (size_t i = 0; i < 47; ++i)
    ASSERT_EQ(out[i], 0.0f);
  for (size_t i = 50; i < 140; ++i)
    ASSERT_EQ(out[i], 1.0f) << i;
  EXPECT_EQ(out.back(), 0.0f);
}

TEST(Dahdsr, SustainLevelIsLimited) {
  for (auto [sustain, level] : {std::pair<float, float>{0.0f, 0.001f}, {2.0f, 1.0f}, {0.3f, 0.3f}}) {
    SCOPED_TRACE(sustain);
    Envelope e("muenvo", Times{0, 0, 0, 0.001f, sustain, 0});
    auto out = e.run(pulse(300, 0, 300), std::vector<float>(300, 0.0f));
    // The decay takes 48 of the 300 gated samples, so the last one lies well inside sustain. A
    // setting of 0 is raised to 0.001 and 2 is lowered to 1.
    EXPECT_FLOAT_EQ(out.back(), level);
  }
}

TEST(Dahdsr, NewGateDuringReleaseRestartsFromTheCurrentLevel) {
  Envelope e("muenvi", Times{0, 0.001f, 0, 0, 1.0f, 0.01f});
  std::vector<float> gate = pulse(800, 0, 100);
  for (size_t i = 200; i < 800; ++i)
    gate[i] = 1.0f;
  auto out = e.run(gate, std::vector<float>(800, 0.0f));
  // The release of 480 samples has run for about 100 when the gate returns, so the level must
  // still lie strictly between 0 and 1.
  const float at_restart = out[199];
  ASSERT_GT(at_restart, 0.0f);
  ASSERT_LT(at_restart, 1.0f);
  // The linear attack climbs from there back to 1.
  EXPECT_NEAR(out[200 + 23], at_restart + (1.0f - at_restart) * 24 / 48.0f, 2e-3);
  EXPECT_FLOAT_EQ(out[400], 1.0f);
}

TEST(Dahdsr, ActivateResetsAndBlockSizeDoesNotMatter) {
  const Times t{0.001f, 0.002f, 0.001f, 0.002f, 0.25f, 0.002f};
  std::vector<float> gate = pulse(700, 5, 300), trig(700, 0.0f);
  Envelope a("muenvo", t, 700), b("muenvo", t, 700);
  auto x = a.run(gate, trig, 700);
  // One sample per run call must give bit for bit what a single call of 700 gives.
  auto y = b.run(gate, trig, 1);
  EXPECT_EQ(x, y);
  a.inst.activate();
  // Blocks of 13 do not divide 700, so this pass checks the reset and an uneven final block
  // together.
  EXPECT_EQ(a.run(gate, trig, 13), x);
}

} // namespace
