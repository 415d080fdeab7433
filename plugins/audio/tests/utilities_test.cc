// Arithmetic and routing utilities.
#include <gtest/gtest.h>

#include "test-host.h"

namespace {

// Checks small stateless and random plugins against values worked out by hand. Single loads a
// library, instantiates one type by its label at 44100 Hz and activates it, so a test only fills
// port buffers, runs and compares. Ports are reached by name, and control ports are buffers of one
// element. Lists assigned to audio ports have exactly the block's length, which keeps the storage
// the plugin is connected to.
struct Single {
  // Declared before the instance so that it is destroyed after it: the instance's cleanup calls
  // code inside the library.
  host::Library lib;
  host::Instance inst;
  Single(const char *library, const char *label, size_t block = 8) : lib(library), inst(lib.find(label), 44100, block) {
    inst.activate();
  }
  std::vector<float> &operator[](const char *port) { return inst.buffer(port); }
};

TEST(Power, ControlAndAudioRate) {
  Single cr("muexpa", "power_cr");
  cr["Base"][0] = 2;
  cr["Exponent"][0] = 10;
  cr.inst.run(8);
  EXPECT_FLOAT_EQ(cr["Result"][0], 1024.0f);
  cr["Base"][0] = -8;
  // A negative base with a fractional exponent has no real power under pow's rules, so NaN is
  // expected and not the cube root -2.
  cr["Exponent"][0] = 1.0f / 3;
  cr.inst.run(8);
  EXPECT_TRUE(std::isnan(cr["Result"][0]));

  Single ar("muexpa", "power", 4);
  ar["Base"] = {2, 9, 0.5f, -2};
  // Sample by sample this is 2^3, 9^0.5, 0.5^-1 and (-2)^2; the last shows that a negative base is
  // fine with a whole exponent.
  ar["Exponent"] = {3, 0.5f, -1, 2};
  ar.inst.run(4);
  EXPECT_EQ(ar["Result"], (std::vector<float>{8, 3, 2, 4}));
}

TEST(Comparison, Table) {
  struct Case {
    float a, b, larger, smaller, greater, equal;
  };
  const float nan = NAN;
  const std::vector<Case> cases = {
      {0.5f, 0.5f, 0.5f, 0.5f, 0, 1}, {1, 0.5f, 1, 0.5f, 1, 0}, {0.2f, 0.7f, 0.7f, 0.2f, 0, 0}, {-1, -3, -1, -3, 1, 0}};
  // One sample per case, so a single run covers the table and the index of a failure names its
  // row.
  Single aa("mujudga", "comp_aa", cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    aa["A"][i] = cases[i].a;
    aa["B"][i] = cases[i].b;
  }
  aa.inst.run(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(aa["Larger"][i], cases[i].larger);
    EXPECT_EQ(aa["Smaller"][i], cases[i].smaller);
    EXPECT_EQ(aa["A > B"][i], cases[i].greater);
    EXPECT_EQ(aa["A = B"][i], cases[i].equal);
  }
  // The control-rate type compares every sample against one B.
  Single ac("mujudga", "comp_ac", 3);
  ac["A"] = {0.1f, 0.5f, nan};
  ac["B"][0] = 0.5f;
  ac.inst.run(3);
  EXPECT_EQ(ac["A = B"], (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(ac["A > B"], (std::vector<float>{0, 0, 0})); // NaN: unequal, not greater
  // Larger and Smaller are checked for the ordinary pair 0.1 and 0.5 only; what they give for NaN
  // is left open.
  EXPECT_EQ(ac["Larger"][0], 0.5f);
  EXPECT_EQ(ac["Smaller"][0], 0.1f);
}

TEST(Multiplexer, ControlRateReadsOnlyTheFirstGateSample) {
  Single cr("yuselka", "mux_cr", 4);
  cr["Off"][0] = -1;
  cr["On"][0] = 1;
  // The later samples ask for the other input, so reading any but the first would change the
  // result. The second run below turns this round, with 0.1 first.
  cr["Gate"] = {0, 1, 1, 1};
  cr.inst.run(4);
  EXPECT_EQ(cr["Output"][0], -1);
  cr["Gate"] = {0.1f, 0, -1, 0};
  cr.inst.run(4);
  EXPECT_EQ(cr["Output"][0], 1);
}

TEST(Multiplexer, AudioRatePerSample) {
  Single ar("yuselka", "mux_ar", 4);
  // Only a gate strictly above 0 selects On: 0 and -1 take Off, while 0.001 is already enough for
  // On.
  ar["Gate"] = {0, 1, -1, 0.001f};
  ar["Off"] = {10, 11, 12, 13};
  ar["On"] = {20, 21, 22, 23};
  ar.inst.run(4);
  EXPECT_EQ(ar["Output"], (std::vector<float>{10, 21, 12, 23}));
}

TEST(SignalAbs, SignChoosesThePolarity) {
  Single cr("mumagna", "signal_abs_cr", 4);
  cr["Input"] = {-0.5f, 0.25f, 0.0f, -0.0f};
  cr["Sign"][0] = 1;
  cr.inst.run(4);
  EXPECT_EQ(cr["Output"], (std::vector<float>{0.5f, 0.25f, 0.0f, 0.0f}));
  cr["Sign"][0] = 0;
  cr.inst.run(4);
  EXPECT_EQ(cr["Output"], (std::vector<float>{-0.5f, -0.25f, -0.0f, -0.0f}));
  // The comparison above treats 0.0 and -0.0 as equal, so the sign bit needs a check of its own.
  EXPECT_TRUE(std::signbit(cr["Output"][2]));

  Single ar("mumagna", "signal_abs_ar", 4);
  ar["Input 1"] = {-0.5f, -0.5f, 0.75f, 0.75f};
  // The threshold is strict: 0.5 still gives the negative magnitude, 0.51 the positive one.
  ar["Sign"] = {0.5f, 0.51f, 0.5f, 1.0f};
  ar.inst.run(4);
  EXPECT_EQ(ar["Output"], (std::vector<float>{-0.5f, 0.5f, -0.75f, 0.75f}));
}

TEST(RangeTranslator, MapsLinearly) {
  Single cr("muscala", "range_trans_cr", 3);
  cr["Input Min"][0] = 0;
  cr["Input Max"][0] = 1;
  cr["Output Min"][0] = -1;
  cr["Output Max"][0] = 1;
  // 1.5 lies beyond Input Max and must be extrapolated, not clamped: -1 + 1.5 * 2 = 2.
  cr["Input"] = {0, 0.25f, 1.5f};
  cr.inst.run(3);
  EXPECT_EQ(cr["Output"], (std::vector<float>{-1, -0.5f, 2}));

  Single ar("muscala", "range_trans_ar", 2);
  ar["Input Min"] = {0, 10};
  ar["Input Max"] = {2, 20};
  ar["Output Min"] = {0, 100};
  // The second sample has a falling output range: 15 is halfway from 10 to 20, so the result is
  // halfway from 100 to 0.
  ar["Output Max"] = {1, 0};
  ar["Input"] = {1, 15};
  ar.inst.run(2);
  EXPECT_EQ(ar["Output"], (std::vector<float>{0.5f, 50}));
}

TEST(FastCrossfade, LevelSelectsBetweenBAndA) {
  Single x("mublenda", "fast_xfade", 6);
  // Level runs from -1 (all B) to 1 (all A) and is clamped outside that. At 0.5 the share of A is
  // 0.75, which gives 0.75 * 1 + 0.25 * 3 = 1.5.
  x["Level"] = {-2, -1, 0, 0.5f, 1, 3};
  x["A"].assign(6, 1.0f); // in place: the instance holds the buffer
  x["B"].assign(6, 3.0f);
  x.inst.run(6);
  EXPECT_EQ(x["Output"], (std::vector<float>{3, 3, 2, 1.5f, 1, 1}));
}

TEST(HzToVoltPerOctave, OffsetsOfTheTwoTypes) {
  Single cr("mupitcha", "hz_voct_cr");
  cr["Input"][0] = 440;
  cr.inst.run(8);
  // The control-rate type has its zero at about 32.703 Hz, and log2(440 / 32.703) is 3.75.
  EXPECT_NEAR(cr["Output"][0], 3.75f, 1e-3);
  cr["Input"][0] = 32.703f;
  cr.inst.run(8);
  EXPECT_NEAR(cr["Output"][0], 0.0f, 1e-3);

  Single ar("mupitcha", "hz_voct_ar", 3);
  // The audio-rate type has its zero three octaves higher, at about 261.63 Hz, so the same 440 Hz
  // gives 0.75 and a doubling gives 1.
  ar["Input"] = {440, 261.63f, 523.25f};
  ar.inst.run(3);
  EXPECT_NEAR(ar["Output"][0], 0.75f, 1e-3);
  EXPECT_NEAR(ar["Output"][1], 0.0f, 1e-3);
  EXPECT_NEAR(ar["Output"][2], 1.0f, 1e-3);
}

TEST(ProbabilitySwitch, ExtremesAndProportion) {
  constexpr size_t N = 20000;
  for (const char *label : {"prob_switch_cr", "prob_switch_ar"}) {
    SCOPED_TRACE(label);
    const bool audio = std::string(label) == "prob_switch_ar";
    Single s("muchanca", label, N);
    std::fill(s["Input 1"].begin(), s["Input 1"].end(), 1.0f);
    std::fill(s["Input 2"].begin(), s["Input 2"].end(), 2.0f);
    // Each row holds the probability of Input 1 and the allowed count of its samples. For 0.5 that
    // is 9000 to 11000 around 10000; independent draws have a standard deviation of about 71, so
    // chance alone practically never fails the test. Values outside 0 to 1 must act like the
    // nearer end.
    for (auto [p, lo, hi] : {std::tuple<float, size_t, size_t>{1.0f, N, N},
                             {1.5f, N, N},
                             {-0.1f, 0, 0},
                             {0.5f, N * 45 / 100, N * 55 / 100},
                             {0.1f, N * 7 / 100, N * 13 / 100}}) {
      SCOPED_TRACE(p);
      if (audio)
        std::fill(s["Probability"].begin(), s["Probability"].end(), p);
      else
        s["Probability"][0] = p;
      s.inst.run(N);
      const size_t ones = std::count(s["Output"].begin(), s["Output"].end(), 1.0f);
      // The two counts must add up to N, which catches any sample that came from neither input.
      EXPECT_EQ(ones + std::count(s["Output"].begin(), s["Output"].end(), 2.0f), N);
      EXPECT_GE(ones, lo);
      EXPECT_LE(ones, hi);
    }
  }
}

TEST(Utilities, ConnectPortIgnoresIndicesPastTheLastPort) {
  for (auto [library, label] : {std::pair<const char *, const char *>{"muexpa", "power"},
                                {"mujudga", "comp_aa"},
                                {"yuselka", "mux_ar"},
                                {"mumagna", "signal_abs_ar"},
                                {"muscala", "range_trans_ar"},
                                {"mublenda", "fast_xfade"},
                                {"mupitcha", "hz_voct_ar"},
                                {"muchanca", "prob_switch_ar"}}) {
    SCOPED_TRACE(label);
    host::Library lib(library);
    const LADSPA_Descriptor *d = lib.find(label);
    // The raw callbacks are used because host::Instance connects valid ports only.
    LADSPA_Handle h = d->instantiate(d, 44100);
    ASSERT_NE(h, nullptr);
    float x = 0;
    // PortCount is the first index that is not a port, the case an off-by-one check would let
    // through.
    d->connect_port(h, d->PortCount, &x);
    d->connect_port(h, 1000, &x);
    d->cleanup(h);
  }
}

} // namespace
