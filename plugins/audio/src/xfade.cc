// Fast crossfade between A (Level +1) and B (Level -1).
#include <mu_ladspa/utilities.h>

#include "utility.h"

namespace {
enum {
  P_LEVEL = 0,
  P_A,
  P_B,
  P_OUT,
  PORT_COUNT
};
using Instance = mu::PortsOnly<PORT_COUNT>;

// Row i describes port i of the enum above, so both lists must keep the same order.
const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Level", 0, 0, 0},
    {mu::AUDIO_IN, "A", 0, 0, 0},
    {mu::AUDIO_IN, "B", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
} // namespace

MU_VISIBLE LADSPA_Descriptor *xfade_descriptor = nullptr;

MU_EXPORT LADSPA_Handle XFADE_instantiate(const LADSPA_Descriptor *d, unsigned long r) {
  return mu::instantiate_ports_only<PORT_COUNT>(d, r);
}
MU_EXPORT void XFADE_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *p) {
  mu::connect_ports_only<PORT_COUNT>(h, port, p);
}

MU_EXPORT void XFADE_run_ar(LADSPA_Handle h, unsigned long n) {
  // The ports are audio-rate buffers of at least n samples, and the instance holds nothing but
  // their pointers, so no signal state passes from one block to the next.
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  const LADSPA_Data *level = P[P_LEVEL], *a = P[P_A], *b = P[P_B];
  LADSPA_Data *out = P[P_OUT];
  for (unsigned long i = 0; i < n; ++i) {
    const float l = level[i];
    // Maps a level of -1 to 1 onto a weight of 0 to 1 and clamps beyond: 0.5 gives 0.75 of A and
    // 0.25 of B. The weights add up to 1, so equal inputs come out unchanged.
    const float w = l < -1.0f ? 0.0f : (l > 1.0f ? 1.0f : (l + 1.0f) * 0.5f);
    out[i] = a[i] * w + b[i] * (1.0f - w);
  }
}

MU_EXPORT void XFADE_cleanup(LADSPA_Handle h) {
  mu::free_instance(h);
}
MU_EXPORT void XFADE_delete_descriptors(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

MU_EXPORT void _init(void) {
  xfade_descriptor = mu::build_descriptor(mu::utility_template(4410, "fast_xfade", "Fast Crossfade", XFADE_instantiate,
                                                               XFADE_connect_port, XFADE_run_ar, XFADE_cleanup),
                                          PORTS, PORT_COUNT, true);
}

MU_EXPORT void _fini(void) {
  // The descriptor is released before its pointer is cleared, since the pointer is the only handle
  // passed to the release.
  XFADE_delete_descriptors(xfade_descriptor);
  xfade_descriptor = nullptr;
}

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  // A host asks for index 0, 1 and so on until it gets null, so null at index 1 ends the list.
  return index == 0 ? xfade_descriptor : nullptr;
}
