// Frequency in Hz to a pitch voltage of one unit per octave.
#include <mu_ladspa/utilities.h>

#include "utility.h"

namespace {
enum {
  P_IN = 0,
  P_OUT,
  PORT_COUNT
};
using Instance = mu::PortsOnly<PORT_COUNT>;

const mu::PortSpec CR_PORTS[PORT_COUNT] = {
    {mu::CONTROL_IN, "Input", 0, 0, 0},
    {mu::CONTROL_OUT, "Output", 0, 0, 0},
};
const mu::PortSpec AR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};

// 1.442695 is 1 / ln 2, so this is the base-2 logarithm of hz / 8, less the offset: 16 Hz gives 1
// - offset, and each doubling adds 1. The input has to be above 0, as the logarithm of 0 is minus
// infinity and that of a negative number is NaN.
inline float octaves(float hz, float offset) {
  return static_cast<float>(std::log(static_cast<double>(hz * 0.125f))) * 1.442695f - offset;
}
} // namespace

MU_VISIBLE LADSPA_Descriptor *hz_voct_cr_desc = nullptr;
MU_VISIBLE LADSPA_Descriptor *hz_voct_ar_desc = nullptr;

MU_EXPORT LADSPA_Handle hzvoct_instantiate(const LADSPA_Descriptor *d, unsigned long r) {
  return mu::instantiate_ports_only<PORT_COUNT>(d, r);
}
MU_EXPORT void hzvoct_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *p) {
  mu::connect_ports_only<PORT_COUNT>(h, port, p);
}

// Converts a single value per block, whatever the sample count. The offset puts 0 near 32.7 Hz.
MU_EXPORT void hzvoct_run_cr(LADSPA_Handle h, unsigned long) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  *P[P_OUT] = octaves(*P[P_IN], 2.0313842f);
}

// The offset is three larger than in the control version, so 0 falls near 261.6 Hz and the same
// frequency reads three units lower.
MU_EXPORT void hzvoct_run_ar(LADSPA_Handle h, unsigned long n) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  const LADSPA_Data *in = P[P_IN];
  LADSPA_Data *out = P[P_OUT];
  for (unsigned long i = 0; i < n; ++i)
    out[i] = octaves(in[i], 5.031384f);
}

MU_EXPORT void hzvoct_cleanup(LADSPA_Handle h) {
  mu::free_instance(h);
}
MU_EXPORT void hzvoct_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

// Both variants have the same port numbering and can share instantiate, connect and cleanup. Only
// the run function and the port table differ.
MU_EXPORT void _init(void) {
  hz_voct_cr_desc =
      mu::build_descriptor(mu::utility_template(4200, "hz_voct_cr", "Hz to V/Oct Converter (CR)", hzvoct_instantiate,
                                                hzvoct_connect_port, hzvoct_run_cr, hzvoct_cleanup),
                           CR_PORTS, PORT_COUNT, true);
  hz_voct_ar_desc =
      mu::build_descriptor(mu::utility_template(4201, "hz_voct_ar", "Hz to V/Oct Converter (AR)", hzvoct_instantiate,
                                                hzvoct_connect_port, hzvoct_run_ar, hzvoct_cleanup),
                           AR_PORTS, PORT_COUNT, true);
}

MU_PAIR_LIBRARY(hz_voct_cr_desc, hz_voct_ar_desc, hzvoct_delete_descriptor)
