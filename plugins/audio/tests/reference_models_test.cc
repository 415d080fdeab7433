// The envelope generators, the vowel filter, the waveguide mesh, the slide,
// the slew limiter, the granular masher, the noise sources and the
// float-representation effect checked sample by sample against models
// written here from their formulas, over gate and trigger edges that fall
// on block boundaries, blocks of one sample, odd block sizes and several
// sample rates.  The random plug-ins are compared on the same sequence of
// the C library generator, seeded before each run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "test-host.h"

namespace {

// ---------------------------------------------------------------------------
// DAHDSR

struct EnvelopeModel {
  enum {
    IDLE,
    DELAY,
    ATTACK,
    HOLD,
    DECAY,
    SUSTAIN,
    RELEASE
  };
  bool linear;
  float R, inv;
  // These carry over from one run to the next, so an edge on a block boundary is seen like any
  // other. The zeros make a gate or trigger that is high on the first sample count as an edge.
  float last_gate = 0, last_trigger = 0, from = 0, level = 0;
  unsigned stage = IDLE, elapsed = 0;

  EnvelopeModel(bool lin, unsigned long rate) : linear(lin), R(static_cast<float>(rate)), inv(1.0f / R) {}

  // times: delay, attack, hold, decay, sustain, release.
  std::vector<float> run(const float *c, const float *gate, const float *trig, size_t n) {
    // Share of a stage covered per sample: 0.001 s at 48000 Hz gives 1/48. The value R for a zero
    // time marks the stage as switched off, which the flags test; a time of 1e-6 s gives 20.8, so
    // that stage is still entered but ends at once.
    auto step = [&](float t) { return t > 0.0f ? inv / t : R; };
    const float sd = step(c[0]), sa = step(c[1]), sh = step(c[2]), sdc = step(c[3]), sr = step(c[5]);
    const bool hd = sd < R, ha = sa < R, hh = sh < R, hdc = sdc < R, hr = sr < R;
    // A sustain of zero becomes 0.001 because the logarithm of zero, needed below, is not finite.
    const float S = c[4] == 0.0f ? 0.001f : std::min(c[4], 1.0f);
    // Per-sample growth for level += level * ca; over a long stage the factors multiply up to
    // nearly 1000. A zero time makes these three quotients infinite or NaN, but then the flags
    // keep their stages from being entered.
    const float ca = static_cast<float>(6.907755278982137 / static_cast<double>(c[1] * R));
    // The decay falls from 1 towards S: for 0.25 over 96 samples the coefficient is ln(0.25) / 96
    // = -0.0144. The release covers the rest of the way from S down to about 0.001.
    const float cd = static_cast<float>(std::log(static_cast<double>(S)) / static_cast<double>(c[3] * R));
    const float cr =
        static_cast<float>((-6.907755278982137 - std::log(static_cast<double>(S))) / static_cast<double>(c[5] * R));
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
      const float g = gate[i], t = trig[i];
      // Picks the next stage that is switched on. Without a gate, sustain is passed over, so a
      // lone trigger runs on into release or idle.
      auto after_attack = [&]() -> unsigned { return hh ? HOLD : hdc ? DECAY : g > 0 ? SUSTAIN : hr ? RELEASE : IDLE; };
      // A rising edge of either signal restarts the envelope from whatever stage it is in; level
      // is left alone unless delay and attack are both off.
      if ((t > 0 && last_trigger <= 0) || (g > 0 && last_gate <= 0)) {
        elapsed = 0;
        if (hd)
          stage = DELAY;
        else if (ha)
          stage = ATTACK;
        else {
          level = 1.0f;
          stage = after_attack();
        }
      }
      // This comes after the restart test, so a delay or attack begun on the very sample where the
      // gate falls turns into release (or idle) at once.
      if (stage != IDLE && stage != RELEASE && last_gate > 0 && g <= 0) {
        stage = hr ? RELEASE : IDLE;
        elapsed = 0;
        from = level;
      } else if (elapsed == 0) {
        from = level;
      }
      switch (stage) {
      case DELAY:
        elapsed += 1;
        if (static_cast<float>(elapsed) * sd > 1.0f) {
          elapsed = 0;
          if (ha)
            stage = ATTACK;
          else {
            level = 1.0f;
            stage = after_attack();
          }
        }
        break;
      case ATTACK:
        if (!linear) {
          if (static_cast<float>(elapsed + 1) * sa <= 1.0f) {
            elapsed += 1;
            level = level + level * ca;
          } else {
            elapsed = 0;
            level = 1.0f;
            stage = after_attack();
          }
        } else {
          elapsed += 1;
          if (static_cast<float>(elapsed) * sa <= 1.0f) {
            // Straight line from the level at the start to 1: from 0.25, halfway gives 0.75 * 0.5
            // + 0.25 = 0.625.
            level = (1.0f - from) * static_cast<float>(elapsed) * sa + from;
          } else {
            elapsed = 0;
            level = 1.0f;
            stage = after_attack();
          }
        }
        break;
      case HOLD:
        elapsed += 1;
        if (static_cast<float>(elapsed) * sh > 1.0f) {
          elapsed = 0;
          stage = hdc ? DECAY : g > 0 ? SUSTAIN : hr ? RELEASE : IDLE;
        }
        break;
      case DECAY:
        if (static_cast<float>(elapsed + 1) * sdc <= 1.0f) {
          elapsed += 1;
          level = level + level * cd;
        } else {
          // Landing on S exactly removes the error of the repeated multiplication, so sustain
          // starts without a step.
          level = S;
          elapsed = 0;
          stage = g > 0 ? SUSTAIN : hr ? RELEASE : IDLE;
        }
        break;
      case SUSTAIN:
        level = S;
        break;
      case RELEASE:
        if (static_cast<float>(elapsed + 1) * sr <= 1.0f) {
          elapsed += 1;
          level = level + level * cr;
        } else {
          elapsed = 0;
          stage = IDLE;
          level = 0;
        }
        break;
      default:
        level = 0;
        break;
      }
      out[i] = level;
      last_gate = g;
      last_trigger = t;
    }
    return out;
  }
};

struct EnvelopeCase {
  const char *name;
  float controls[6]; // delay, attack, hold, decay, sustain, release (s)
  unsigned long rate;
  std::vector<size_t> blocks; // repeated until the signal ends
};

// Gate and trigger edges on block boundaries (at 64, 128, 129, ...), in the
// middle of blocks and on consecutive samples; gates that fall during every
// stage; triggers while the gate is high.
void envelope_signals(size_t n, std::vector<float> &gate, std::vector<float> &trig) {
  gate.assign(n, 0.0f);
  trig.assign(n, 0.0f);
  const size_t gates[][2] = {{64, 128}, {129, 130}, {200, 201}, {256, 700}, {701, 705}, {900, 1500}, {1700, 1703}};
  for (auto &g : gates)
    for (size_t i = g[0]; i < g[1] && i < n; ++i)
      gate[i] = 1.0f;
  // Triggers on consecutive samples, such as 300 and 301, form one edge. The height of 0.7 shows
  // that anything above zero is enough.
  for (size_t at : {0u, 1u, 300u, 301u, 320u, 1000u, 1800u, 1801u, 1900u})
    if (at < n)
      trig[at] = 0.7f;
  for (size_t i = 2000; i < 2200 && i < n; ++i)
    trig[i] = 1.0f; // a long trigger strikes once
}

class EnvelopeReference : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeReference, EveryStageAtEveryBlockSize) {
  const EnvelopeCase &c = GetParam();
  const size_t total = 2600;
  std::vector<float> gate, trig;
  envelope_signals(total, gate, trig);
  for (const char *library : {"muenvo", "muenvi"}) {
    SCOPED_TRACE(library);
    host::Library lib(library);
    host::Instance inst(lib.descriptor(0), c.rate, total);
    // The order matches the controls array and the indices that EnvelopeModel::run reads.
    const char *names[6] = {"Delay Time (s)", "Attack Time (s)", "Hold Time (s)",
                            "Decay Time (s)", "Sustain Level",   "Release Time (s)"};
    for (int k = 0; k < 6; ++k)
      inst.control(names[k]) = c.controls[k];
    inst.activate();
    // muenvi is compared with the linear attack, muenvo with the exponential one.
    EnvelopeModel model(std::string(library) == "muenvi", c.rate);
    size_t at = 0, b = 0;
    while (at < total) {
      const size_t n = std::min(c.blocks[b++ % c.blocks.size()], total - at);
      std::copy(gate.begin() + at, gate.begin() + at + n, inst.buffer("Gate").begin());
      std::copy(trig.begin() + at, trig.begin() + at + n, inst.buffer("Trigger").begin());
      inst.run(n);
      const auto want = model.run(c.controls, gate.data() + at, trig.data() + at, n);
      for (size_t i = 0; i < n; ++i)
        ASSERT_NEAR(inst.buffer("Envelope Out")[i], want[i], 1e-6f * std::max(1.0f, std::fabs(want[i])))
            << "sample " << at + i;
      at += n;
    }
  }
}

// Zero times switch stages off, while TimesShorterThanASample (0.048 samples each) keeps them on
// and leaves each timed stage after one sample.
const EnvelopeCase envelope_cases[] = {
    {"AllStages48k", {0.001f, 0.002f, 0.001f, 0.002f, 0.25f, 0.002f}, 48000, {64}},
    {"AllStagesSingleSamples", {0.001f, 0.002f, 0.001f, 0.002f, 0.25f, 0.002f}, 48000, {1}},
    {"AllStagesOddBlocks", {0.001f, 0.002f, 0.001f, 0.002f, 0.25f, 0.002f}, 44100, {7, 1, 13, 3}},
    {"LongStagesLowRate", {0.01f, 0.02f, 0.005f, 0.03f, 0.5f, 0.04f}, 8000, {33, 64, 5}},
    {"ShortStagesHighRate", {0.0002f, 0.0004f, 0.0001f, 0.0003f, 0.6f, 0.0005f}, 96000, {64, 1, 127}},
    {"NoDelayNoHold", {0, 0.002f, 0, 0.002f, 0.4f, 0.003f}, 48000, {17}},
    {"NoAttack", {0.001f, 0, 0.001f, 0.001f, 0.3f, 0.001f}, 48000, {64, 3}},
    {"NoDecayNoRelease", {0, 0.001f, 0.001f, 0, 0.7f, 0}, 22050, {9}},
    {"AllZero", {0, 0, 0, 0, 0.5f, 0}, 48000, {64, 1, 2}},
    {"SustainZero", {0, 0.001f, 0, 0.002f, 0, 0.002f}, 48000, {31}},
    {"SustainAboveOne", {0, 0.001f, 0, 0.002f, 3.0f, 0.002f}, 48000, {64}},
    {"TimesShorterThanASample", {1e-6f, 1e-6f, 1e-6f, 1e-6f, 0.5f, 1e-6f}, 48000, {5}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeReference, testing::ValuesIn(envelope_cases),
                         [](const testing::TestParamInfo<EnvelopeCase> &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Vowel filter

struct FormantModel {
  double h[5][10] = {};
  // Borrowed from the loaded library, so the model must not outlive it.
  const double (*coeff)[11];
  explicit FormantModel(const double (*c)[11]) : coeff(c) {}
  float step(float x, float V) {
    // All five filters advance whatever V is, so each history stays current; V only chooses what
    // is returned.
    float y[5];
    for (int v = 0; v < 5; ++v) {
      // Column 0 scales the input and columns 1 to 10 weight the past outputs, newest first. The
      // product 0.1f * x is formed in float before the sum goes on in double.
      double sum = coeff[v][0] * static_cast<double>(0.1f * x);
      for (int k = 1; k <= 10; ++k)
        sum += coeff[v][k] * h[v][k - 1];
      y[v] = static_cast<float>(sum);
      // Runs from the oldest entry down, otherwise the newest value would be copied into every
      // place.
      for (int k = 9; k > 0; --k)
        h[v][k] = h[v][k - 1];
      h[v][0] = y[v];
    }
    if (V <= 0)
      return y[0];
    for (int k = 0; k < 4; ++k) {
      const float lo = static_cast<float>(k), hi = static_cast<float>(k + 1);
      // Blends neighbours: V = 3.75 gives y[4] * 0.75 + y[3] * 0.25. At or below 0 and above 4 the
      // outermost filter is returned alone.
      if (V < hi)
        return y[k + 1] * (V - lo) + y[k] * (1.0f - (V - lo));
      if (V == hi)
        return y[k + 1];
    }
    return y[4];
  }
};

TEST(FormantReference, EveryVowelPositionAndBlockSize) {
  // The model runs on the coefficient table the library exports.
  const float vowels[] = {-1.0f, 0.0f, 0.3f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.75f, 4.0f, 9.0f};
  const std::vector<size_t> blocks[] = {{1}, {7, 64, 3}, {256}};
  for (float V : vowels)
    for (const auto &sizes : blocks) {
      SCOPED_TRACE("vowel " + std::to_string(V) + " first block " + std::to_string(sizes[0]));
      host::Library lib("muvowla");
      auto *coeff = reinterpret_cast<const double(*)[11]>(lib.symbol("coeff"));
      ASSERT_NE(coeff, nullptr);
      host::Instance inst(lib.descriptor(0), 44100, 256);
      inst.control("Vowel") = V;
      inst.activate();
      FormantModel model(coeff);
      const size_t total = 1500;
      size_t at = 0, b = 0;
      while (at < total) {
        const size_t n = std::min(sizes[b++ % sizes.size()], total - at);
        auto &in = inst.buffer("Input");
        for (size_t i = 0; i < n; ++i)
          in[i] = static_cast<float>(0.8 * std::sin(0.07 * (at + i)) + 0.3 * std::sin(0.91 * (at + i)));
        inst.run(n);
        for (size_t i = 0; i < n; ++i) {
          const float want = model.step(in[i], V);
          ASSERT_NEAR(inst.buffer("Output")[i], want, 1e-5f * std::max(1.0f, std::fabs(want))) << at + i;
        }
        at += n;
      }
    }
}

// ---------------------------------------------------------------------------
// Waveguide mesh

struct MeshModel {
  struct J {
    // The values named w are summed at this junction. Away from the rim, pS and pW keep what wS
    // and wW were on the preceding visit, because the sweep overwrites those two before the
    // junction is reached.
    float v, wN, wS, wW, wE, s, pS, pW;
  } j[8][8] = {};
  float last_trigger = 0;

  void run(float tension, float ex, float ey, const float *trigger, const float *power, float *out, size_t n) {
    float T = tension == 0.0f ? 0.0001f : tension;
    // Truncation turns 3.7 into 3 and 0.95 into 0. The strikes tested reach 0 to 7, all inside the
    // 8 by 8 array, though only 1 to 6 are swept as junctions.
    const int X = static_cast<int>(ex), Y = static_cast<int>(ey);
    const float t = 72.0f / (T * T * 64.0f);
    float q = j[6][6].v;
    for (size_t i = 0; i < n; ++i) {
      if (trigger[i] > 0 && last_trigger <= 0) {
        J &c = j[X][Y];
        const float e = 2.0f * power[i] * 0.0625f;
        c.v += e;
        const float w = e * 112.5f * 0.125f;
        c.wN += w;
        c.wS += w;
        c.wW += w;
        c.wE += w;
      }
      // The order of the sweep is part of the model: wS at y + 1 and wW at x + 1 are written
      // before those junctions are visited and act within this sample, while wN at y - 1 and wE at
      // x - 1 wait for the next one.
      for (int x = 1; x <= 6; ++x) {
        for (int y = 1; y <= 6; ++y) {
          J &c = j[x][y];
          const float w = 2.0f * (c.wN + c.wS + c.wW + c.wE + c.s * (t - 4.0f)) / t;
          c.v = w;
          j[x][y + 1].wS = w - c.wN;
          j[x][y - 1].wN = w - c.pS;
          j[x + 1][y].wW = w - c.wE;
          c.s = w - c.s;
          c.pS = c.wS;
          j[x - 1][y].wE = w - c.pW;
          c.pW = c.wW;
        }
        // Waves at the rim come back with their sign turned. z holds the old value, since wS of
        // the rim cell is overwritten before that value is last used.
        const float z = j[x][0].wS;
        j[x][1].pS = z;
        j[x][0].wS = -j[x][0].wN;
        j[x][1].wS = z;
        j[x][6].wN = j[x][7].wN;
        j[x][7].wN = -j[x][7].wS;
        // The rims at x = 0 and x = 7 are served with r = x inside the loop, so for r up to 5 this
        // happens before x = 6 is swept and for r = 6 after it. A separate loop would give other
        // samples.
        const int r = x;
        j[1][r].pW = j[0][r].wW;
        j[1][r].wW = j[0][r].wW;
        j[0][r].wW = -j[0][r].wE;
        j[6][r].wE = j[7][r].wE;
        j[7][r].wE = -j[7][r].wW;
      }
      const float u = j[6][6].v;
      j[6][6].v = static_cast<float>(static_cast<double>(q + u) * 0.2);
      q = u;
      out[i] = j[2][1].v;
      last_trigger = trigger[i];
    }
  }
};

TEST(MeshReference, StrikesAtSeveralJunctionsTensionsAndBlockSizes) {
  const struct {
    float tension, x, y;
    std::vector<size_t> blocks;
  } cases[] = {
      {0.11f, 1, 1, {64}}, {0.2f, 3.7f, 5.2f, {1}}, {0.0001f, 6, 6, {13, 2}},
      {0.0f, 2, 1, {64}},  {0.05f, 0.95f, 4, {7}},  {0.22f, 7.01f, 7.01f, {100, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("tension " + std::to_string(c.tension) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    host::Library lib("mudrumra");
    host::Instance inst(lib.descriptor(0), 48000, 128);
    inst.control("Tension") = c.tension;
    inst.control("Excitation X") = c.x;
    inst.control("Excitation Y") = c.y;
    MeshModel model;
    const size_t total = 3000;
    // Strikes on block edges and inside blocks, with a varying power.
    std::vector<float> trigger(total, 0.0f), power(total);
    for (size_t i = 0; i < total; ++i)
      power[i] = 0.5f + 0.4f * static_cast<float>(std::sin(0.01 * i));
    // Overlapping strikes merge: 64 and 65 make one high stretch from 64 to 67 and so one edge,
    // which leaves five strikes in all.
    for (size_t at : {0u, 64u, 65u, 700u, 1300u, 1301u, 2047u})
      for (size_t k = at; k < at + 3 && k < total; ++k)
        trigger[k] = 1.0f;
    size_t at = 0, b = 0;
    std::vector<float> want(128);
    while (at < total) {
      const size_t n = std::min(c.blocks[b++ % c.blocks.size()], total - at);
      std::copy(trigger.begin() + at, trigger.begin() + at + n, inst.buffer("Trigger").begin());
      std::copy(power.begin() + at, power.begin() + at + n, inst.buffer("Power").begin());
      inst.run(n);
      model.run(c.tension, c.x, c.y, trigger.data() + at, power.data() + at, want.data(), n);
      for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(std::isfinite(want[i])) << at + i;
        ASSERT_NEAR(inst.buffer("Output")[i], want[i], 1e-5f * std::max(1.0f, std::fabs(want[i]))) << at + i;
      }
      at += n;
    }
  }
}

// ---------------------------------------------------------------------------
// Slide and slew limiter

struct SlideModel {
  float rate, from = 0, to = 0, last = 0;
  explicit SlideModel(float r) : rate(r) {}
  float step(float x, float rise, float fall) {
    // A changed input starts a new glide from wherever the output is, even halfway through the old
    // one.
    if (x != to) {
      from = last;
      to = x;
    }
    const float T = from < to ? rise : fall;
    float y;
    if (T == 0.0f)
      y = x;
    else {
      // The step depends on the whole distance, so any glide takes T: from 0 to 1 in 0.001 s at
      // 8000 Hz moves 0.125 per sample and arrives after 8. The clamps stop rounding or a changed
      // T from carrying it past the target.
      y = last + (to - from) / (T * rate);
      if (to > from && y > to)
        y = to;
      if (to < from && y < to)
        y = to;
    }
    last = y;
    return y;
  }
};

struct SlewModel {
  float rate, last = 0;
  explicit SlewModel(float r) : rate(r) {}
  float step(float x, float rise, float fall) {
    float d = x - last;
    // Here the step has a fixed ceiling per sample instead: 50 per second at 8000 Hz allows
    // 0.00625, however far away the input is.
    if (d > rise / rate)
      d = rise / rate;
    else
      d = std::max(-(fall / rate), d);
    last = last + d;
    return last;
  }
};

// A staircase with steps up and down inside and across blocks.
float staircase(size_t i) {
  static const float levels[] = {0.0f, 1.0f, 0.25f, -0.5f, -0.5f, 2.0f, 1.9f, 0.0f};
  return levels[(i / 37) % 8];
}

TEST(GlideReference, SlideAndSlewAtSeveralRatesAndBlockSizes) {
  const struct {
    const char *library, *label;
    bool audio_times;
  } types[] = {
      {"muglida", "slide_ta", true},
      {"muglida", "slide_tc", false},
      {"murata", "slew_limiter_ra", true},
      {"murata", "slew_limiter_rc", false},
  };
  const unsigned long rates[] = {8000, 44100, 96000};
  const std::vector<size_t> blocks[] = {{1}, {64}, {5, 11, 1}};
  for (const auto &type : types)
    for (unsigned long rate : rates)
      for (const auto &sizes : blocks) {
        SCOPED_TRACE(std::string(type.label) + " at " + std::to_string(rate) + ", first block " +
                     std::to_string(sizes[0]));
        const bool slide = std::string(type.library) == "muglida";
        host::Library lib(type.library);
        host::Instance inst(lib.find(type.label), rate, 64);
        inst.activate();
        SlideModel glide(static_cast<float>(rate));
        SlewModel slew(static_cast<float>(rate));
        const char *rise_name = slide ? "Rise time (s)" : "Rise rate (1/s)";
        const char *fall_name = slide ? "Fall time (s)" : "Fall rate (1/s)";
        auto rise_of = [&](size_t i) { return slide ? 0.001f * static_cast<float>(1 + i % 3) : 50.0f + i % 7; };
        // Every fifth fall time is zero, which takes the branch that jumps.
        auto fall_of = [&](size_t i) { return slide ? (i % 5 == 0 ? 0.0f : 0.0007f) : 30.0f + i % 11; };
        const size_t total = 1200;
        size_t at = 0, b = 0;
        while (at < total) {
          const size_t n = std::min(sizes[b++ % sizes.size()], total - at);
          for (size_t i = 0; i < n; ++i) {
            inst.buffer("Input")[i] = staircase(at + i);
            if (type.audio_times) {
              inst.buffer(rise_name)[i] = rise_of(at + i);
              inst.buffer(fall_name)[i] = fall_of(at + i);
            }
          }
          if (!type.audio_times) {
            inst.buffer(rise_name)[0] = rise_of(at);
            inst.buffer(fall_name)[0] = fall_of(at);
          }
          inst.run(n);
          for (size_t i = 0; i < n; ++i) {
            // A control port holds one value for the whole block, the one set for its first
            // sample, so the model uses that index throughout.
            const size_t k = type.audio_times ? at + i : at;
            const float want = slide ? glide.step(staircase(at + i), rise_of(k), fall_of(k))
                                     : slew.step(staircase(at + i), rise_of(k), fall_of(k));
            ASSERT_FLOAT_EQ(inst.buffer("Output")[i], want) << at + i;
          }
          at += n;
        }
      }
}

// ---------------------------------------------------------------------------
// Granular masher

struct MasherModel {
  // A ring of 100 grains of up to 2048 samples that lasts over all blocks; a length of zero marks
  // a slot not yet filled.
  std::vector<std::vector<float>> slot = std::vector<std::vector<float>>(100, std::vector<float>(2048, 0.0f));
  std::vector<unsigned long> length = std::vector<unsigned long>(100, 0);
  unsigned long long counter = 0;

  // Draws from the C library generator in the plug-in's order.
  std::vector<float> run(const std::vector<float> &in, float pitch, float density) {
    const size_t n = in.size();
    std::vector<float> out(n, 0.0f);
    // s is the sample that set the current sign and changes only at a crossing. A block that
    // starts on exactly zero therefore finds no crossing and records no grain.
    float s = in[0];
    size_t last = 0;
    bool seen = false;
    for (size_t i = 0; i < n; ++i) {
      const float x = in[i];
      if ((s < 0 && x > 0) || (s > 0 && x < 0)) {
        // The stretch before the first crossing is dropped, as is the one after the last, so a
        // grain is a whole half-wave from a single block.
        if (seen) {
          if (i - last <= 2048) {
            std::copy(in.begin() + last, in.begin() + i, slot[counter % 100].begin());
            length[counter % 100] = i - last;
          }
          ++counter;
        }
        seen = true;
        last = i;
        s = x;
      }
    }
    size_t next = 0, played = 0;
    for (size_t i = 0; i < n; ++i) {
      // The random draw happens only while i < next; once the last grain's time is over a new one
      // starts without a draw. Density 0 never starts one early, 1000 starts one at every sample.
      if (i < next && !(static_cast<float>(std::rand() % 1000) < density))
        continue;
      const size_t k = played % 100;
      float f = 0;
      // Pitch 2 reads every second sample and is done in half the time. Overlapping grains add up,
      // and what would pass the end of the block is lost.
      for (size_t at = i; f < static_cast<float>(length[k]) && at < n; ++at, f += pitch)
        out[at] += slot[k][static_cast<size_t>(f)];
      // The spacing uses the stored length and ignores the pitch. An empty slot lets the next
      // sample start another grain.
      next = i + length[k];
      // played begins at 0 in each block, so playback starts from slot 0 again. The draw that
      // follows has its result thrown away but keeps the sequence in step.
      ++played;
      (void)std::rand();
    }
    return out;
  }
};

TEST(MasherReference, GrainsOfEveryDensityAndPitchOverSeveralBlocks) {
  const struct {
    float pitch, density;
    size_t block;
  } cases[] = {{1, 0, 256},     {2, 0, 301},    {1, 400, 256}, {1.5f, 800, 97},
               {3.3f, 999, 64}, {1, 1000, 128}, {10, 50, 1},   {1.01f, 200, 1024}};
  for (const auto &c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " density " + std::to_string(c.density) + " block " +
                 std::to_string(c.block));
    host::Library lib("yugrain");
    host::Instance inst(lib.descriptor(0), 44100, c.block);
    inst.control("Grain Pitch") = c.pitch;
    inst.control("Density") = c.density;
    inst.activate();
    MasherModel model;
    // Half-waves of varying length down to a few samples, a stretch without
    // crossings, and a block that starts on an exact zero.
    size_t t = 0;
    for (int b = 0; b < 12; ++b) {
      std::vector<float> in(c.block);
      for (size_t i = 0; i < c.block; ++i, ++t) {
        const double period = 6 + 40 * (1 + std::sin(0.003 * t));
        in[i] = static_cast<float>(std::sin(2 * M_PI * t / period) * (0.2 + 0.8 * ((t / 500) % 2)));
        if (t % 3000 > 2500)
          in[i] = 0.5f;
      }
      if (b == 5)
        in[0] = 0.0f;
      std::copy(in.begin(), in.end(), inst.buffer("Input").begin());
      // The generator is shared by the whole process, so it is seeded afresh for the plug-in and
      // again for the model.
      std::srand(1234 + b);
      inst.run(c.block);
      std::srand(1234 + b);
      const auto want = model.run(in, c.pitch, c.density);
      for (size_t i = 0; i < c.block; ++i)
        ASSERT_FLOAT_EQ(inst.buffer("Output")[i], want[i]) << "block " << b << " sample " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Noise sources and float representation

TEST(NoiseReference, IntegerNoiseForWholeAndFractionalBits) {
  const float bits[] = {-3, 0.5f, 1, 1.5f, 2, 3.25f, 7, 8, 12.7f, 15, 16, 23.9f, 24, 30};
  for (float b : bits) {
    SCOPED_TRACE(b);
    host::Library lib("muhissa");
    host::Instance inst(lib.descriptor(0), 44100, 777);
    inst.control("Bits") = b;
    std::srand(99);
    inst.run(777);
    std::srand(99);
    const float c = b < 1 ? 1.0f : b > 24 ? 24.0f : b;
    const float L = static_cast<float>(std::pow(2.0, static_cast<double>(c)));
    const float Lc = static_cast<float>(std::pow(2.0, std::ceil(static_cast<double>(c))));
    const long N = std::lround(L);
    for (size_t i = 0; i < 777; ++i) {
      const long r = std::rand() % N;
      // For 1.5 bits L is 2.83, N is 3 and Lc is 4: r = 0, 1, 2 scale to 0, 1.41, 2.83, round up
      // to 0, 2, 3 and give -1, -0.5, -0.25.
      const float want = std::ceil(static_cast<float>(r) * (Lc / L)) / Lc - 1.0f;
      ASSERT_EQ(inst.buffer("Output")[i], want) << i;
    }
  }
}

TEST(NoiseReference, FloatNoiseFields) {
  host::Library lib("muhissb");
  host::Instance inst(lib.descriptor(0), 44100, 5000);
  std::srand(7);
  inst.run(5000);
  std::srand(7);
  for (size_t i = 0; i < 5000; ++i) {
    // Three draws per sample, in the order sign, exponent, mantissa, even when the exponent is 0
    // and the mantissa goes unused.
    const unsigned a = static_cast<unsigned>(std::rand());
    const unsigned e = static_cast<unsigned>(std::rand()) % 127u;
    const unsigned m = static_cast<unsigned>(std::rand()) % (1u << 23);
    // An exponent field of 0 clears the mantissa, so zeros appear but no subnormals, and the
    // largest field, 126, keeps magnitudes below 1.
    const uint32_t want = ((a & 1u) << 31) | (e ? (e << 23) | m : 0u);
    uint32_t got;
    std::memcpy(&got, &inst.buffer("Output")[i], 4);
    ASSERT_EQ(got, want) << i;
  }
}

uint32_t eir_model(uint32_t bits, float mantissa, float exponent) {
  // Limits come first, then rounding: 40 becomes 23, 11.5 becomes 12 and 0.4 becomes 0.
  auto rounded = [](float v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : std::lround(v); };
  const long M = rounded(mantissa, 0, 23), E = rounded(exponent, 1, 8);
  const uint64_t q = 1ull << (23 - M);
  const uint32_t s = bits & 0x80000000u;
  uint64_t e = (bits >> 23) & 0xFF, m = bits & 0x7FFFFF;
  // The strict comparison sends ties down: with M = 1, 0.625 has m = 0x200000, exactly half of q,
  // and becomes 0.5.
  uint64_t mq = (m / q + (2 * (m % q) > q ? 1 : 0)) * q;
  // Rounding up past the last step carries into the exponent.
  if (mq > (1u << 23) - 1) {
    e += 1;
    mq = 0;
  }
  // Everything from 1 upwards, infinities and NaNs included, ends as 1 with its sign; a carry out
  // of field 126 arrives here as well.
  if (e > 126) {
    e = 127;
    mq = 0;
  }
  // E = 2 keeps fields from 124 up, that is magnitudes from 0.125. From E = 7 on nothing is
  // flushed, as 127 - e is at most 127.
  if (!(127 - static_cast<int64_t>(e) < (int64_t{1} << E))) {
    e = 0;
    mq = 0;
  }
  return s | static_cast<uint32_t>(e << 23) | static_cast<uint32_t>(mq);
}

TEST(NoiseReference, RepresentationOfEveryExponentField) {
  // Every exponent field (zeros, subnormals, infinities and NaNs among
  // them) with mantissas at and around the rounding points of each setting.
  std::vector<uint32_t> inputs;
  const uint32_t mantissas[] = {0,        1,        0x3FFFFF, 0x400000, 0x400001, 0x7FFFFF,
                                0x123456, 0x7FFFFE, 0x0FFFFF, 0x100000, 0x555555, 0x2AAAAA};
  for (uint32_t e = 0; e < 256; ++e)
    for (uint32_t m : mantissas)
      for (uint32_t s : {0u, 1u})
        inputs.push_back((s << 31) | (e << 23) | m);
  for (uint32_t m = 0; m < 64; ++m)
    for (uint32_t e : {100u, 126u})
      inputs.push_back((e << 23) | (m << 16) | 0x8000 | (m & 1));
  const float mantissa_bits[] = {-2, 0, 0.4f, 1, 5, 11.5f, 22, 23, 40};
  const float exponent_bits[] = {0, 1, 1.6f, 2, 5, 7, 8, 12};
  for (float M : mantissa_bits)
    for (float E : exponent_bits) {
      SCOPED_TRACE("mantissa " + std::to_string(M) + " exponent " + std::to_string(E));
      host::Library lib("muimpa");
      host::Instance inst(lib.descriptor(0), 44100, inputs.size());
      inst.control("Mantissa") = M;
      inst.control("Exponent") = E;
      // Copied as bytes, so that NaN bit patterns reach the buffer unchanged.
      std::memcpy(inst.buffer("Intput").data(), inputs.data(), inputs.size() * 4);
      inst.run(inputs.size());
      for (size_t i = 0; i < inputs.size(); ++i) {
        uint32_t got;
        std::memcpy(&got, &inst.buffer("Output")[i], 4);
        ASSERT_EQ(got, eir_model(inputs[i], M, E)) << std::hex << inputs[i];
      }
    }
}

} // namespace
