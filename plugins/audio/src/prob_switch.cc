// Probability switch: Input 1 with the given probability, else Input 2,
// decided anew for every sample.
#include <mu_ladspa/utilities.h>

#include "utility.h"

namespace {
// For every sample a fresh random number is compared with the probability, and the result selects
// which input is copied to the output. The CR and AR types share the choose template and differ in
// whether the probability is one value per block or one per sample. Nothing is remembered in the
// instance between samples.
enum {
  P_IN1 = 0,
  P_IN2,
  P_PROBABILITY,
  P_OUT,
  PORT_COUNT
};
using Instance = mu::PortsOnly<PORT_COUNT>;

const mu::PortSpec CR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input 1", 0, 0, 0},
    {mu::AUDIO_IN, "Input 2", 0, 0, 0},
    {mu::CONTROL_IN, "Probability", mu::HINT_DEFAULT_1, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
const mu::PortSpec AR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input 1", 0, 0, 0},
    {mu::AUDIO_IN, "Input 2", 0, 0, 0},
    {mu::AUDIO_IN, "Probability", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};

template <bool AUDIO> void choose(Instance *s, unsigned long n) {
  LADSPA_Data **P = s->ports;
  const LADSPA_Data *in1 = P[P_IN1], *in2 = P[P_IN2], *probability = P[P_PROBABILITY];
  LADSPA_Data *out = P[P_OUT];
  for (unsigned long i = 0; i < n; ++i) {
    // A draw of 8192 gives r of about 0.25, so a probability of 0.5 takes Input 1; a draw of 24576
    // gives about 0.75 and takes Input 2.
    const float r = static_cast<float>(mu::rand15()) / 32767.0f;
    // A control port points to a single float, so indexing it with i would read past it.
    const float p = AUDIO ? probability[i] : probability[0];
    // Equality goes to Input 1, while a NaN probability fails the comparison and goes to Input 2.
    out[i] = p >= r ? in1[i] : in2[i];
  }
}
} // namespace

MU_VISIBLE LADSPA_Descriptor *prob_switch_cr_desc = nullptr;
MU_VISIBLE LADSPA_Descriptor *prob_switch_ar_desc = nullptr;

MU_EXPORT LADSPA_Handle probswitch_instantiate(const LADSPA_Descriptor *d, unsigned long r) {
  return mu::instantiate_ports_only<PORT_COUNT>(d, r);
}
MU_EXPORT void probswitch_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *p) {
  mu::connect_ports_only<PORT_COUNT>(h, port, p);
}
MU_EXPORT void probswitch_run_cr(LADSPA_Handle h, unsigned long n) {
  choose<false>(static_cast<Instance *>(h), n);
}
MU_EXPORT void probswitch_run_ar(LADSPA_Handle h, unsigned long n) {
  choose<true>(static_cast<Instance *>(h), n);
}
MU_EXPORT void probswitch_cleanup(LADSPA_Handle h) {
  mu::free_instance(h);
}
MU_EXPORT void probswitch_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

MU_EXPORT void _init(void) {
  prob_switch_cr_desc = mu::build_descriptor(
      mu::utility_template(2667, "prob_switch_cr", "Probability Switch (CR Controls)", probswitch_instantiate,
                           probswitch_connect_port, probswitch_run_cr, probswitch_cleanup),
      CR_PORTS, PORT_COUNT, true);
  prob_switch_ar_desc = mu::build_descriptor(
      mu::utility_template(2668, "prob_switch_ar", "Probability Switch (AR Controls)", probswitch_instantiate,
                           probswitch_connect_port, probswitch_run_ar, probswitch_cleanup),
      AR_PORTS, PORT_COUNT, true);
}

// The argument order fixes the host's view: index 0 is the CR type, index 1 the AR type.
MU_PAIR_LIBRARY(prob_switch_cr_desc, prob_switch_ar_desc, probswitch_delete_descriptor)
