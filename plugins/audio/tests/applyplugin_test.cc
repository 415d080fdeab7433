// End to end through the LADSPA SDK's host programs: applyplugin processes
// a WAV file through each library, and analyseplugin lists every type with
// its ports.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "test-host.h"

namespace {

using Channels = std::vector<std::vector<float>>;

constexpr int RATE = 44100;
constexpr size_t FRAMES = 8192;

// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::ofstream &f, uint16_t v) {
  f.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}
void put32(std::ofstream &f, uint32_t v) {
  put16(f, static_cast<uint16_t>(v & 0xFFFF));
  put16(f, static_cast<uint16_t>(v >> 16));
}

// Writes a 16-bit PCM file with a 44-byte header. At least one channel is needed and all must be
// as long as the first, because its length sets the frame count.
void write_wav(const std::string &path, const Channels &ch) {
  std::ofstream f(path, std::ios::binary);
  const uint16_t n = static_cast<uint16_t>(ch.size());
  const uint32_t frames = static_cast<uint32_t>(ch[0].size());
  // Two bytes for each sample: 8192 frames of 2 channels make 32768 data bytes, and the RIFF size
  // becomes 32804, which leaves out the first 8 bytes of the file.
  const uint32_t data = frames * n * 2;
  f.write("RIFF", 4);
  put32(f, 36 + data);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);
  put16(f, n);
  put32(f, RATE);
  put32(f, RATE * n * 2);
  put16(f, static_cast<uint16_t>(n * 2));
  put16(f, 16);
  f.write("data", 4);
  put32(f, data);
  for (uint32_t i = 0; i < frames; ++i)
    for (const auto &c : ch) {
      // The upper bound is one step below 1.0 because 1.0 * 32768 would not fit in int16_t; the
      // largest stored value is 32767.
      const long s = std::lround(std::clamp(c[i], -1.0f, 32767.0f / 32768) * 32768.0f);
      put16(f, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
}

// Walks the chunks of a WAV file and returns one vector for each channel, scaled back by 32768.
// The result is empty when the file is absent, is not RIFF, or has no 16-bit data chunk after its
// format chunk.
Channels read_wav(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(b[at] | (b[at + 1] << 8)); };
  auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0)
    return {};
  size_t at = 12;
  unsigned channels = 0, bits = 0;
  while (at + 8 <= b.size()) {
    const uint32_t size = u32(at + 4);
    if (std::memcmp(&b[at], "fmt ", 4) == 0) {
      // Offsets count from the chunk start: 8 bytes of chunk header, then the channel count 2
      // bytes and the sample width 14 bytes into the body.
      channels = u16(at + 10);
      bits = u16(at + 22);
    } else if (std::memcmp(&b[at], "data", 4) == 0 && channels && bits == 16) {
      Channels out(channels);
      // The size in the header is capped by the bytes really present, so a truncated file yields
      // fewer frames instead of reads past the buffer.
      const size_t frames = std::min<size_t>(size, b.size() - at - 8) / (2 * channels);
      for (size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c)
          out[c].push_back(static_cast<int16_t>(u16(at + 8 + 2 * (i * channels + c))) / 32768.0f);
      return out;
    }
    // Chunks are padded to an even length, and the pad byte is not part of the stored size: a
    // 5-byte chunk advances by 14.
    at += 8 + size + (size & 1);
  }
  return {};
}

std::vector<float> sine(float freq, float amp) {
  std::vector<float> v(FRAMES);
  for (size_t i = 0; i < FRAMES; ++i)
    v[i] = amp * std::sin(2 * static_cast<float>(M_PI) * freq * i / RATE);
  return v;
}
std::vector<float> level(float x) {
  return std::vector<float>(FRAMES, x);
}
// A signal already on the 16-bit grid, so comparisons are exact to 1/32768.
std::vector<float> q(std::vector<float> v) {
  for (float &x : v)
    x = std::round(x * 32768.0f) / 32768.0f;
  return v;
}

constexpr float LSB = 1.0f / 32768;

// One run of applyplugin: the input channels feed the audio inputs of the first plug-in, and check
// compares the decoded output with the input as it was stored in the file.
struct Case {
  const char *name;
  std::string chain; // "library label controls..." parts, joined into the command
  Channels input;
  std::function<void(const Channels &in, const Channels &out)> check;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *os) {
  *os << c.name;
}

// Compares a, delayed by shift samples, with b: with a shift of 2, a[2] is matched to b[0]. The
// first shift samples of a go unchecked. ASSERT stops at the first mismatch, which avoids
// thousands of messages.
void expect_same(const std::vector<float> &a, const std::vector<float> &b, float tolerance, size_t shift = 0) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = shift; i < a.size(); ++i)
    ASSERT_NEAR(a[i], b[i - shift], tolerance) << i;
}

float peak(const std::vector<float> &v) {
  float p = 0;
  for (float x : v)
    p = std::max(p, std::fabs(x));
  return p;
}

std::string lib(const char *name) {
  return host::plugin_path(name);
}

std::vector<Case> cases() {
  const auto s1 = q(sine(440, 0.5f)), s2 = q(sine(660, 0.25f));
  // Builds a check for settings at which the output should equal the input, channel by channel.
  // The tolerance is captured by value because the returned lambda outlives this call.
  auto same = [](float tol) {
    return [tol](const Channels &in, const Channels &out) {
      ASSERT_EQ(out.size(), in.size());
      for (size_t c = 0; c < in.size(); ++c)
        expect_same(out[c], in[c], tol);
    };
  };
  // For outputs whose exact samples are not predicted: it demands one channel with a peak above
  // 0.001, far more than a rounding error of one step.
  auto nonsilent = [](const Channels &, const Channels &out) {
    ASSERT_EQ(out.size(), 1u);
    EXPECT_GT(peak(out[0]), 0.001f);
  };
  return {
      {"muzelo", lib("muzelo_3893") + " muzelo 0 -60 10 0 1 0.01 0 1 -0.01 0", {s1, s2}, same(0.01f)},
      {"muzelom", lib("muzelom_3890") + " muzelom 0 -60 10 0 1 0.01 0 1 -0.01 0", {s1}, same(0.01f)},
      {"mutonal",
       lib("mutonal_3891") + " mutonal 0 0 -132 0.1 0.1 -20 1000 1 1 0 -10 2000 1 1 0 -5 3000 1 1 0 -1 4000 1 1 0",
       {s1, s2},
       same(LSB)},
      {"mulimra",
       lib("mulimra_3895") + " mulimra 0 -12 0.1",
       {q(sine(440, 0.9f))},
       [](const Channels &, const Channels &out) {
         // -12 dB is a ceiling of about 0.251 for an input that peaks at 0.9. The lower bound
         // after it keeps a silent output from passing.
         EXPECT_LE(peak(out[0]), std::pow(10.0f, -12.0f / 20) + LSB);
         EXPECT_GT(peak(out[0]), 0.1f);
       }},
      {"muflipa", lib("muflipa_3896") + " muflipa 3 0", {s1, s2}, same(LSB)},
      {"mubalan",
       lib("mubalan_3892") + " mubalan 0 0 1",
       {s1, s2},
       [](const Channels &in, const Channels &out) {
         ASSERT_EQ(out.size(), 2u);
         // The outputs are expected crosswise: the first carries the second input and the second
         // carries the first.
         expect_same(out[0], in[1], LSB);
         expect_same(out[1], in[0], LSB);
       }},
      {"mugrada_mono",
       lib("mugrada-ladspa") + " mugrada_mono 0 0 0 1 0",
       {s1},
       [](const Channels &in, const Channels &out) { expect_same(out[0], in[0], LSB, 2); }},
      {"mugrada_stereo",
       lib("mugrada-ladspa") + " mugrada_stereo 0 0 0 1 0",
       {s1, s2},
       [](const Channels &in, const Channels &out) { expect_same(out[1], in[1], LSB, 2); }},
      {"muenvo",
       lib("muenvo") + " muenvo 0 0 0 0 0.5 0",
       {level(0.5f), level(0)},
       [](const Channels &, const Channels &out) { expect_same(out[0], level(0.5f), LSB); }},
      {"muenvi",
       lib("muenvi") + " muenvi 0 0 0 0 0.25 0",
       {level(0.5f), level(0)},
       [](const Channels &, const Channels &out) { expect_same(out[0], level(0.25f), LSB); }},
      {"power",
       lib("muexpa") + " power",
       {level(0.25f), level(0.5f)},
       [](const Channels &, const Channels &out) { expect_same(out[0], level(0.5f), LSB); }},
      {"comp_aa",
       lib("mujudga") + " comp_aa",
       {s1, s2},
       [](const Channels &in, const Channels &out) {
         ASSERT_EQ(out.size(), 4u);
         for (size_t i = 0; i < FRAMES; ++i) {
           ASSERT_NEAR(out[0][i], std::max(in[0][i], in[1][i]), LSB);
           ASSERT_NEAR(out[1][i], std::min(in[0][i], in[1][i]), LSB);
         }
       }},
      {"mux_ar",
       lib("yuselka") + " mux_ar",
       {q(sine(50, 0.5f)), level(-0.25f), level(0.75f)},
       [](const Channels &in, const Channels &out) {
         // The sine selects the input: 0.75 while it is above zero, -0.25 otherwise. The first
         // sample is exactly 0 and so belongs to the -0.25 side.
         for (size_t i = 0; i < FRAMES; ++i)
           ASSERT_NEAR(out[0][i], in[0][i] > 0 ? 0.75f : -0.25f, LSB) << i;
       }},
      {"signal_abs_cr",
       lib("mumagna") + " signal_abs_cr 0",
       {s1},
       [](const Channels &in, const Channels &out) {
         // With the control at 0 the expected result is the negated magnitude, so both +0.3 and
         // -0.3 become -0.3.
         for (size_t i = 0; i < FRAMES; ++i)
           ASSERT_NEAR(out[0][i], -std::fabs(in[0][i]), LSB);
       }},
      {"range_trans_cr",
       lib("muscala") + " range_trans_cr 0 1 0 0.5",
       {s1},
       [](const Channels &in, const Channels &out) {
         for (size_t i = 0; i < FRAMES; ++i)
           ASSERT_NEAR(out[0][i], 0.5f * in[0][i], LSB);
       }},
      {"fast_xfade",
       lib("mublenda") + " fast_xfade",
       {level(0), s1, s2},
       [](const Channels &in, const Channels &out) {
         // A level of 0 weights both inputs by one half.
         for (size_t i = 0; i < FRAMES; ++i)
           ASSERT_NEAR(out[0][i], 0.5f * (in[1][i] + in[2][i]), LSB);
       }},
      {"hz_voct_ar",
       lib("mupitcha") + " hz_voct_ar " + lib("muscala") + " range_trans_cr -10 0 -1 1",
       {level(0.5f)},
       [](const Channels &, const Channels &out) {
         // log2(0.5 / 8) - 5.031384 = -9.031384, then mapped from [-10, 0] to [-1, 1].
         expect_same(out[0], level((-9.031384f + 10) / 10 * 2 - 1), 2 * LSB);
       }},
      {"prob_switch_cr",
       lib("muchanca") + " prob_switch_cr 1",
       {s1, s2},
       [](const Channels &in, const Channels &out) { expect_same(out[0], in[0], LSB); }},
      {"sh_cr",
       lib("mufreza") + " sh_cr 0.1 1",
       {s1, level(0.5f)},
       [](const Channels &in, const Channels &out) { expect_same(out[0], in[0], LSB); }},
      {"slide_tc",
       lib("muglida") + " slide_tc 0 0",
       {s1},
       [](const Channels &in, const Channels &out) { expect_same(out[0], in[0], LSB); }},
      {"slew_limiter_rc",
       lib("murata") + " slew_limiter_rc 1000000 1000000",
       {s1},
       [](const Channels &in, const Channels &out) { expect_same(out[0], in[0], LSB); }},
      {"formant_vc", lib("muvowla") + " formant_vc 2", {q(sine(220, 0.9f))}, nonsilent},
      {"wg_mesh_cr",
       lib("mudrumra") + " wg_mesh_cr 0.1 2 1",
       {[] {
          // A single positive sample after 100 zeros makes exactly one rising edge. Power is 0.5
          // and the strike lands on junction (2, 1), the one the output is read from, so the
          // output at frame 100 is already about 0.047.
          auto t = level(0);
          t[100] = 0.5f;
          return t;
        }(),
        level(0.5f)},
       nonsilent},
      {"yorm_masher", lib("yugrain") + " yorm_masher 1 0", {s1}, nonsilent},
      {"eir", lib("muimpa") + " eir 23 8", {s1}, same(LSB)},
  };
}

class ApplyPlugin : public ::testing::TestWithParam<Case> {};

TEST_P(ApplyPlugin, ProcessesAWavFile) {
  const Case &c = GetParam();
  const std::string dir = ::testing::TempDir();
  const std::string in = dir + "/apply_in_" + c.name + ".wav", out = dir + "/apply_out_" + c.name + ".wav";
  write_wav(in, c.input);
  // An output left by an earlier run would otherwise be read as the result if the program exited
  // without writing one.
  std::remove(out.c_str());
  // The time limit turns a hanging plug-in into a non-zero exit status, which the next assertion
  // reports together with the command.
  const std::string cmd =
      std::string("timeout 60 ") + APPLYPLUGIN + " " + in + " " + out + " " + c.chain + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const Channels result = read_wav(out);
  // This has to stop the test before result[0] is touched, since read_wav returns no channels for
  // an unreadable file.
  ASSERT_FALSE(result.empty()) << "no output from " << cmd;
  ASSERT_EQ(result[0].size(), FRAMES);
  Channels input;
  // Rounds the expected input to the 16-bit grid just as the file did: 0.1 becomes 3277 / 32768,
  // about 0.100006.
  for (const auto &ch : c.input)
    input.push_back(q(ch));
  c.check(input, result);
  // A failed ASSERT inside check returns only from the lambda, so the files are still removed; a
  // failure earlier in this body leaves them for inspection.
  std::remove(in.c_str());
  std::remove(out.c_str());
}

// The case name becomes part of the test name and of the file names, so it must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Libraries, ApplyPlugin, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// sox's ladspa effect runs the plug-ins too (it takes a value for every
// control port, outputs included).
TEST(SoxLadspaEffect, LimiterAndAmplifier) {
  const std::string dir = ::testing::TempDir();
  const std::string in = dir + "/sox_in.wav", out = dir + "/sox_out.wav";
  write_wav(in, {q(sine(440, 0.9f)), q(sine(220, 0.3f))});
  struct Run {
    std::string effect;
    std::function<void(const Channels &)> check;
  };
  // The limiter run first takes channel 1 out with remix because that plug-in handles one channel.
  // The last values of each command stand for output control ports.
  const std::vector<Run> runs = {
      {"remix 1 ladspa " + lib("mulimra_3895") + " mulimra 0 -12 0.1 0 0",
       [](const Channels &o) { EXPECT_LE(peak(o[0]), std::pow(10.0f, -12.0f / 20) + 2 * LSB); }},
      {"ladspa " + lib("mubalan_3892") + " mubalan -6 0 1 0",
       [](const Channels &o) {
         ASSERT_EQ(o.size(), 2u);
         // The channels come out swapped: the first output is the untouched 0.3 sine, the second
         // is the 0.9 sine lowered by 6 dB to about 0.451.
         EXPECT_NEAR(peak(o[0]), 0.3f, 2 * LSB);
         EXPECT_NEAR(peak(o[1]), 0.9f * std::pow(10.0f, -6.0f / 20), 2 * LSB);
       }},
  };
  for (const Run &r : runs) {
    SCOPED_TRACE(r.effect);
    std::remove(out.c_str());
    // Dither is switched off with -D so that no added noise exceeds the tolerance, and -b 16 is
    // needed because read_wav accepts only 16-bit samples.
    const std::string cmd =
        std::string("timeout 60 ") + SOX + " -q -D " + in + " -b 16 " + out + " " + r.effect + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const Channels o = read_wav(out);
    ASSERT_FALSE(o.empty());
    r.check(o);
  }
}

// analyseplugin lists every type of every library with its ports; this
// covers the two noise sources, which have no audio input and so cannot
// stand first in an applyplugin chain.
TEST(AnalysePlugin, ListsEveryTypeWithItsPorts) {
  const char *libraries[] = {
      "mutonal_3891", "muzelo_3893", "muzelom_3890", "mulimra_3895", "muflipa_3896", "mubalan_3892", "mugrada-ladspa",
      "muenvo",       "muenvi",      "muexpa",       "mujudga",      "yuselka",      "mumagna",      "muscala",
      "mublenda",     "mupitcha",    "muchanca",     "mufreza",      "muglida",      "murata",       "muvowla",
      "mudrumra",     "yugrain",     "muhissa",      "muhissb",      "muimpa"};
  for (const char *name : libraries) {
    SCOPED_TRACE(name);
    const std::string cmd = std::string("timeout 60 ") + ANALYSEPLUGIN + " " + host::plugin_path(name) + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[4096];
    // Reads until fread returns 0, so the pipe is drained before pclose waits for the program to
    // finish.
    while (size_t n = fread(buf, 1, sizeof buf, p))
      text.append(buf, n);
    ASSERT_EQ(pclose(p), 0) << text;
    // The library is also loaded directly, and its descriptors supply the names expected in the
    // text; the loop ends at the first null descriptor.
    host::Library lib(name);
    for (unsigned long t = 0; const LADSPA_Descriptor *d = lib.descriptor(t); ++t) {
      // The closing quote belongs to the search, so a label that is only the beginning of a longer
      // one does not match.
      EXPECT_NE(text.find(std::string("Plugin Label: \"") + d->Label + "\""), std::string::npos);
      for (unsigned long port = 0; port < d->PortCount; ++port)
        EXPECT_NE(text.find(std::string("\"") + d->PortNames[port] + "\""), std::string::npos) << d->PortNames[port];
    }
  }
}

} // namespace
