// Range translator: maps [Input Min, Input Max] linearly onto
// [Output Min, Output Max].
#include <mu_ladspa/utilities.h>

#include "utility.h"

namespace {
// Every output sample is computed from the input sample and four limits, with no state kept
// between samples. The CR and AR types share the translate template and differ in whether the
// limits are read once per block position or from a single control value. The two port tables keep
// the same order so that one enum serves both.
enum {
  P_IN_MIN = 0,
  P_IN_MAX,
  P_OUT_MIN,
  P_OUT_MAX,
  P_IN,
  P_OUT,
  PORT_COUNT
};
using Instance = mu::PortsOnly<PORT_COUNT>;

const mu::PortSpec CR_PORTS[PORT_COUNT] = {
    {mu::CONTROL_IN, "Input Min", mu::HINT_DEFAULT_0, 0, 0},
    {mu::CONTROL_IN, "Input Max", mu::HINT_DEFAULT_1, 0, 0},
    {mu::CONTROL_IN, "Output Min", mu::HINT_DEFAULT_0, 0, 0},
    {mu::CONTROL_IN, "Output Max", mu::HINT_DEFAULT_1, 0, 0},
    {mu::AUDIO_IN, "Input", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
const mu::PortSpec AR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input Min", 0, 0, 0},  {mu::AUDIO_IN, "Input Max", 0, 0, 0}, {mu::AUDIO_IN, "Output Min", 0, 0, 0},
    {mu::AUDIO_IN, "Output Max", 0, 0, 0}, {mu::AUDIO_IN, "Input", 0, 0, 0},     {mu::AUDIO_OUT, "Output", 0, 0, 0},
};

template <bool AUDIO> void translate(Instance *s, unsigned long n) {
  LADSPA_Data **P = s->ports;
  const LADSPA_Data *in = P[P_IN];
  LADSPA_Data *out = P[P_OUT];
  for (unsigned long i = 0; i < n; ++i) {
    // Control ports hold one float, so their index stays at 0, while audio limits advance with the
    // sample.
    const unsigned long k = AUDIO ? i : 0;
    // The limits and the input are read before out[i] is written, so an audio input may share its
    // buffer with the output.
    const float in_min = P[P_IN_MIN][k], in_max = P[P_IN_MAX][k];
    const float out_min = P[P_OUT_MIN][k], out_max = P[P_OUT_MAX][k];
    // With input limits 0 and 10 and output limits 100 and 200, an input of 2.5 gives 0.25 * 100 +
    // 100 = 125. Nothing is clamped, so 12 gives 220. Swapped output limits invert the mapping;
    // the input limits must differ, as their difference is the divisor.
    out[i] = (in[i] - in_min) / (in_max - in_min) * (out_max - out_min) + out_min;
  }
}
} // namespace

MU_VISIBLE LADSPA_Descriptor *range_trans_cr_desc = nullptr;
MU_VISIBLE LADSPA_Descriptor *range_trans_ar_desc = nullptr;

MU_EXPORT LADSPA_Handle rangetrans_instantiate(const LADSPA_Descriptor *d, unsigned long r) {
  return mu::instantiate_ports_only<PORT_COUNT>(d, r);
}
MU_EXPORT void rangetrans_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *p) {
  mu::connect_ports_only<PORT_COUNT>(h, port, p);
}
MU_EXPORT void rangetrans_run_cr(LADSPA_Handle h, unsigned long n) {
  translate<false>(static_cast<Instance *>(h), n);
}
MU_EXPORT void rangetrans_run_ar(LADSPA_Handle h, unsigned long n) {
  translate<true>(static_cast<Instance *>(h), n);
}
MU_EXPORT void rangetrans_cleanup(LADSPA_Handle h) {
  mu::free_instance(h);
}
MU_EXPORT void rangetrans_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

MU_EXPORT void _init(void) {
  range_trans_cr_desc = mu::build_descriptor(
      mu::utility_template(4210, "range_trans_cr", "Range Translator (CR Controls)", rangetrans_instantiate,
                           rangetrans_connect_port, rangetrans_run_cr, rangetrans_cleanup),
      CR_PORTS, PORT_COUNT, true);
  range_trans_ar_desc = mu::build_descriptor(
      mu::utility_template(4211, "range_trans_ar", "Range Translator (AR Controls)", rangetrans_instantiate,
                           rangetrans_connect_port, rangetrans_run_ar, rangetrans_cleanup),
      AR_PORTS, PORT_COUNT, true);
}

MU_PAIR_LIBRARY(range_trans_cr_desc, range_trans_ar_desc, rangetrans_delete_descriptor)
