// Experiments in representation: re-encodes each sample as a float with a
// reduced mantissa and exponent.
#include "noise.h"

namespace {
enum {
  P_OUT = 0,
  P_IN,
  P_MANTISSA,
  P_EXPONENT,
  PORT_COUNT
};
using Instance = mu::StaticInstance<PORT_COUNT>;

// The negated comparison also sends NaN to lo. Large values return before lround, whose result
// could otherwise exceed the range of long.
long rounded_within(float v, long lo, long hi) {
  if (!(v >= static_cast<float>(lo)))
    return lo;
  if (v > static_cast<float>(hi))
    return hi;
  return std::lround(v);
}

void run(LADSPA_Handle h, unsigned long n) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  const long M = rounded_within(*P[P_MANTISSA], 0, 23);
  const long E = rounded_within(*P[P_EXPONENT], 1, 8);
  // Size of one mantissa step: 4 kept bits give 1 << 19, and 23 bits give 1, which leaves the
  // mantissa unchanged.
  const uint32_t q = 1u << (23 - M);
  const uint32_t exponent_span = 1u << E;
  const LADSPA_Data *in = P[P_IN];
  LADSPA_Data *out = P[P_OUT];
  for (unsigned long i = 0; i < n; ++i) {
    uint32_t bits;
    memcpy(&bits, &in[i], sizeof(float));
    const uint32_t sign = bits & 0x80000000u;
    uint32_t e = (bits >> 23) & 0xFFu;
    const uint32_t m = bits & 0x7FFFFFu;
    // Rounds to the nearest step, with an exact half going down: for q = 2 and m = 3 the result is
    // 1 step, so mq becomes 2.
    uint32_t mq = m / q + (2 * (m % q) > q ? 1u : 0u);
    mq *= q;
    // Rounding up past the top step carries into the exponent, as the next float up has a zero
    // mantissa.
    if (mq > 0x7FFFFFu) {
      e += 1;
      mq = 0;
    }
    // Exponent 127 with a zero mantissa is 1.0, so anything that reaches 1, including infinity and
    // NaN, becomes plus or minus 1. This also keeps 127 - e below from wrapping.
    if (e > 126) {
      e = 127;
      mq = 0;
    }
    // Exponents outside the span become a signed zero. With E = 1 only 126 and 127 remain, so
    // magnitudes under 0.5 vanish.
    if (!(127 - e < exponent_span)) {
      e = 0;
      mq = 0;
    }
    const uint32_t result = sign | (e << 23) | mq;
    memcpy(&out[i], &result, sizeof(float));
  }
}

const LADSPA_PortDescriptor KINDS[PORT_COUNT] = {mu::AUDIO_OUT, mu::AUDIO_IN, mu::CONTROL_IN, mu::CONTROL_IN};
const char *const NAMES[PORT_COUNT] = {"Output", "Intput", "Mantissa", "Exponent"};
const LADSPA_PortRangeHint HINTS[PORT_COUNT] = {
    {0, 0, 0}, {0, 0, 0}, {mu::HINT_INT_DEFAULT_MAX, 0, 23}, {mu::HINT_INT_DEFAULT_MAX, 1, 8}};

const LADSPA_Descriptor DESCRIPTOR = {
    1923,
    "eir",
    mu::HARD_RT,
    "Experiments in Representation",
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
