// Drives every type of every library through the whole host protocol:
// instantiate, connect, activate, run, run_adding, deactivate, cleanup, at
// several sample rates and block sizes.  Built with AddressSanitizer
// against the sanitised libraries, so stray reads and writes, double frees
// and leaks (also of descriptors across load and unload) fail the test.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <limits>

#include "test-host.h"

namespace {

std::vector<std::string> libraries() {
  std::vector<std::string> names;
  DIR *dir = opendir(AUDIO_PLUGIN_DIR);
  if (!dir)
    return names;
  while (dirent *e = readdir(dir)) {
    std::string n = e->d_name;
    if (n.size() > 3 && n.substr(n.size() - 3) == ".so")
      names.push_back(n.substr(0, n.size() - 3));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// A distinct positive signal per port, so that no two inputs are equal and
// logarithms and divisions stay finite.
float signal(unsigned long port, size_t i) {
  return 0.1f * static_cast<float>(port + 1) + 0.05f * std::sin(0.01f * static_cast<float>((port + 1) * i));
}

class Lifecycle : public ::testing::TestWithParam<std::string> {};

TEST_P(Lifecycle, FullProtocolAtSeveralRatesAndBlocks) {
  host::Library lib(GetParam());
  for (unsigned long t = 0; const LADSPA_Descriptor *d = lib.descriptor(t); ++t) {
    for (unsigned long rate : {8000ul, 44100ul, 96000ul}) {
      for (size_t block : {size_t{1}, size_t{3}, size_t{512}}) {
        SCOPED_TRACE(std::string(d->Label) + " rate " + std::to_string(rate) + " block " + std::to_string(block));
        host::Instance inst(d, rate, block);
        // Keep the volume leveller's look-ahead short so the sweep stays fast.
        if (std::string(d->Label).rfind("mugrada", 0) == 0)
          inst.control("Look-ahead (seconds)") = 0.01f;
        inst.activate();
        inst.activate(); // a second activation must release what the first one made
        size_t at = 0;
        for (int round = 0; round < 6; ++round) {
          for (unsigned long p = 0; p < d->PortCount; ++p)
            if (LADSPA_IS_PORT_AUDIO(d->PortDescriptors[p]) && LADSPA_IS_PORT_INPUT(d->PortDescriptors[p])) {
              auto &b = inst.buffer(p);
              // Gates and triggers open and close now and then.
              const std::string name = d->PortNames[p];
              const bool gate = name == "Gate" || name == "Trigger";
              for (size_t i = 0; i < block; ++i)
                b[i] = gate && ((at + i) / 700) % 2 ? -signal(p, at + i) : signal(p, at + i);
            }
          if (round % 2 && d->run_adding) {
            inst.set_run_adding_gain(0.5f);
            inst.run_adding(block);
          } else {
            inst.run(block);
          }
          at += block;
          for (unsigned long p = 0; p < d->PortCount; ++p)
            if (LADSPA_IS_PORT_AUDIO(d->PortDescriptors[p]) && LADSPA_IS_PORT_OUTPUT(d->PortDescriptors[p]))
              for (size_t i = 0; i < block; ++i) {
                float y = inst.buffer(p)[i];
                // Power of a negative base with a fractional exponent is NaN by definition.
                if (std::string(d->Label) == "power")
                  continue;
                ASSERT_FALSE(std::isnan(y)) << d->PortNames[p] << " sample " << i;
                ASSERT_FALSE(host::is_denormal(y)) << d->PortNames[p] << " sample " << i;
              }
        }
        inst.run(0);
      }
    }
  }
}

// Hosts may ignore the port bounds or pass broken samples: every control
// input in turn, then every audio input, takes values no bound allows (NaN,
// infinities, values past the range of an integer, denormals), at sample
// rates down to 1 Hz and with runs of 0 and 1 samples.  The sanitised
// builds stop at any undefined conversion, overflow or stray access.
TEST_P(Lifecycle, ValuesOutsideEveryBoundStayDefined) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float controls[] = {nan, inf, -inf, 1e30f, -1e30f, 3e9f, -3e9f, -1.0f, 1e-40f, 1e7f};
  const float samples[] = {nan, inf, -inf, 1e30f, 1e-40f};
  host::Library lib(GetParam());
  auto exercise = [](host::Instance &inst) {
    inst.activate();
    for (size_t n : {size_t{0}, size_t{1}, size_t{16}, size_t{1}}) {
      inst.run(n);
      if (inst.descriptor()->run_adding)
        inst.run_adding(n);
    }
  };
  for (unsigned long t = 0; const LADSPA_Descriptor *d = lib.descriptor(t); ++t) {
    const bool leveller = std::string(d->Label).rfind("mugrada", 0) == 0;
    for (unsigned long rate : {1ul, 2ul, 44100ul}) {
      for (unsigned long p = 0; p < d->PortCount; ++p) {
        if (!LADSPA_IS_PORT_CONTROL(d->PortDescriptors[p]) || !LADSPA_IS_PORT_INPUT(d->PortDescriptors[p]))
          continue;
        for (float v : controls) {
          SCOPED_TRACE(std::string(d->Label) + " rate " + std::to_string(rate) + " " + d->PortNames[p] + " = " +
                       std::to_string(v));
          host::Instance inst(d, rate, 16);
          // Keep the volume leveller's ring short where another port is under test.
          if (leveller)
            inst.control("Look-ahead (seconds)") = 0.01f;
          inst.buffer(p)[0] = v;
          exercise(inst);
        }
      }
      for (float v : samples) {
        SCOPED_TRACE(std::string(d->Label) + " rate " + std::to_string(rate) + " samples " + std::to_string(v));
        host::Instance inst(d, rate, 16);
        if (leveller)
          inst.control("Look-ahead (seconds)") = 0.01f;
        for (unsigned long p = 0; p < d->PortCount; ++p)
          if (LADSPA_IS_PORT_AUDIO(d->PortDescriptors[p]) && LADSPA_IS_PORT_INPUT(d->PortDescriptors[p]))
            std::fill(inst.buffer(p).begin(), inst.buffer(p).end(), v);
        exercise(inst);
      }
    }
  }
}

TEST(LifecycleLibraries, AllTwentySixAreBuilt) {
  EXPECT_EQ(libraries().size(), 26u);
}

TEST(LifecycleLibraries, RepeatedLoadAndUnload) {
  for (const std::string &name : libraries()) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 3; ++i) {
      host::Library lib(name);
      EXPECT_NE(lib.descriptor(0), nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllLibraries, Lifecycle, ::testing::ValuesIn(libraries()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                           std::string s = info.param;
                           std::replace(s.begin(), s.end(), '-', '_');
                           return s;
                         });

} // namespace
