// Integer noise: white noise quantised to a chosen number of bits.
#include "noise.h"

namespace {
enum {
  P_BITS = 0,
  P_OUT,
  PORT_COUNT
};
using Instance = mu::StaticInstance<PORT_COUNT>;

void run(LADSPA_Handle h, unsigned long n) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  float b = *P[P_BITS];
  // Written as a negation so that NaN also becomes 1 bit.
  if (!(b >= 1.0f))
    b = 1.0f;
  // Up to 24 bits, each integer r below 2^24 has an exact float value.
  if (b > 24.0f)
    b = 24.0f;
  // L is the number of levels for a possibly fractional bit count, and Lc the number for the next
  // whole count. With 2.5 bits, L is about 5.66, Lc is 8, N is 6 and step is about 1.414; r = 1
  // then gives ceil(1.414) / 8 - 1 = -0.75. For whole counts step is 1 and ceil changes nothing.
  const float L = static_cast<float>(std::pow(2.0, static_cast<double>(b)));
  const float Lc = static_cast<float>(std::pow(2.0, std::ceil(static_cast<double>(b))));
  const long N = std::lround(L);
  const float step = Lc / L;
  LADSPA_Data *out = P[P_OUT];
  for (unsigned long i = 0; i < n; ++i) {
    const long r = std::rand() % N;
    out[i] = std::ceil(static_cast<float>(r) * step) / Lc - 1.0f;
  }
}

const LADSPA_PortDescriptor KINDS[PORT_COUNT] = {mu::CONTROL_IN, mu::AUDIO_OUT};
const char *const NAMES[PORT_COUNT] = {"Bits", "Output"};
const LADSPA_PortRangeHint HINTS[PORT_COUNT] = {{mu::HINT_DEFAULT_MAX, 1, 24}, {0, 0, 0}};

const LADSPA_Descriptor DESCRIPTOR = {
    1922,
    "intNoise",
    mu::HARD_RT,
    "Integer Noise",
    MU_MAKER,
    MU_COPYRIGHT,
    PORT_COUNT,
    KINDS,
    NAMES,
    HINTS,
    nullptr,
    mu::static_instantiate<PORT_COUNT>,
    mu::static_connect<PORT_COUNT>,
    nullptr,
    run,
    nullptr,
    nullptr,
    nullptr,
    mu::static_cleanup,
};
} // namespace

MU_EMPTY_INIT_FINI

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  return index == 0 ? &DESCRIPTOR : nullptr;
}
