// Signed absolute value: |Input| or -|Input| chosen by Sign.
#include <mu_ladspa/utilities.h>

#include "utility.h"

namespace {
// The input's own sign is discarded and the Sign port alone decides the sign of the output. The CR
// run function settles that once per block, the AR one anew for each sample. Instances hold
// nothing but port pointers, so there is no activate step and no memory between blocks.
enum {
  P_IN = 0,
  P_SIGN,
  P_OUT,
  PORT_COUNT
};
using Instance = mu::PortsOnly<PORT_COUNT>;

const mu::PortSpec CR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input", 0, 0, 0},
    {mu::CONTROL_IN, "Sign", mu::HINT_TOGGLED_DEFAULT_1, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
const mu::PortSpec AR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input 1", 0, 0, 0},
    {mu::AUDIO_IN, "Sign", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
} // namespace

MU_VISIBLE LADSPA_Descriptor *signal_abs_cr_desc = nullptr;
MU_VISIBLE LADSPA_Descriptor *signal_abs_ar_desc = nullptr;

MU_EXPORT LADSPA_Handle signalabs_instantiate(const LADSPA_Descriptor *d, unsigned long r) {
  return mu::instantiate_ports_only<PORT_COUNT>(d, r);
}
MU_EXPORT void signalabs_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *p) {
  mu::connect_ports_only<PORT_COUNT>(h, port, p);
}

MU_EXPORT void signalabs_run_cr(LADSPA_Handle h, unsigned long n) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  // Zero counts as negative: with Sign at 0, inputs of 0.4 and -0.4 both give -0.4, and with Sign
  // at 1 both give 0.4.
  const bool positive = *P[P_SIGN] > 0.0f;
  const LADSPA_Data *in = P[P_IN];
  LADSPA_Data *out = P[P_OUT];
  for (unsigned long i = 0; i < n; ++i)
    out[i] = positive ? std::fabs(in[i]) : -std::fabs(in[i]);
}

// The limit for an audio Sign is 0.5 instead of 0, so a Sign of 0.3 yields the negative value here
// but the positive one in signalabs_run_cr.
MU_EXPORT void signalabs_run_ar(LADSPA_Handle h, unsigned long n) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  const LADSPA_Data *in = P[P_IN], *sign = P[P_SIGN];
  LADSPA_Data *out = P[P_OUT];
  for (unsigned long i = 0; i < n; ++i)
    out[i] = sign[i] > 0.5f ? std::fabs(in[i]) : -std::fabs(in[i]);
}

MU_EXPORT void signalabs_cleanup(LADSPA_Handle h) {
  mu::free_instance(h);
}
MU_EXPORT void signalabs_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

MU_EXPORT void _init(void) {
  // The CR and AR descriptors differ in their texts, run callback and port table; the other
  // callbacks are shared.
  signal_abs_cr_desc = mu::build_descriptor(
      mu::utility_template(2669, "signal_abs_cr", "Signal Absolute value, negative or positive (CR Controls)",
                           signalabs_instantiate, signalabs_connect_port, signalabs_run_cr, signalabs_cleanup),
      CR_PORTS, PORT_COUNT, true);
  signal_abs_ar_desc = mu::build_descriptor(
      mu::utility_template(2670, "signal_abs_ar", "Signal Absolute value, negative or positive (AR Controls)",
                           signalabs_instantiate, signalabs_connect_port, signalabs_run_ar, signalabs_cleanup),
      AR_PORTS, PORT_COUNT, true);
}

// Releases the pair at unload and maps index 0 to the CR type and index 1 to the AR type.
MU_PAIR_LIBRARY(signal_abs_cr_desc, signal_abs_ar_desc, signalabs_delete_descriptor)
