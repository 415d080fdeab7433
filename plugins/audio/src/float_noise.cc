// Float noise: fills the fields of single-precision floats with random bits.
#include "noise.h"

namespace {
enum {
  P_OUT = 0,
  PORT_COUNT
};
using Instance = mu::StaticInstance<PORT_COUNT>;

void run(LADSPA_Handle h, unsigned long n) {
  LADSPA_Data *out = static_cast<Instance *>(h)->ports[P_OUT];
  for (unsigned long i = 0; i < n; ++i) {
    const unsigned a = static_cast<unsigned>(std::rand());
    // The exponent stops at 126, which keeps each magnitude below 1. Drawing it evenly gives every
    // octave the same chance, so about half of the samples lie below 2^-63.
    const unsigned e = static_cast<unsigned>(std::rand()) % 127u;
    const unsigned m = static_cast<unsigned>(std::rand()) % (1u << 23);
    uint32_t bits = (a & 1u) << 31;
    // An exponent of 0 leaves the mantissa out, giving a signed zero instead of a denormal number.
    if (e != 0)
      bits |= (e << 23) | m;
    memcpy(&out[i], &bits, sizeof(float));
  }
}

const LADSPA_PortDescriptor KINDS[PORT_COUNT] = {mu::AUDIO_OUT};
const char *const NAMES[PORT_COUNT] = {"Output"};
const LADSPA_PortRangeHint HINTS[PORT_COUNT] = {{0, 0, 0}};

// Filled by position, so the entries have to follow the field order of LADSPA_Descriptor. The null
// after connect is activate, which is not needed because run keeps no state of its own between
// blocks.
const LADSPA_Descriptor DESCRIPTOR = {
    1921,
    "floatNoise",
    mu::HARD_RT,
    "IEEE Single Precision Noise",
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
