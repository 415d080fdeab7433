// Sample and hold: samples the input when the trigger reaches the threshold.
#include <mu_ladspa/control.h>

#include "utility.h"

namespace {
// The output repeats a held value, which is replaced by the current input whenever the trigger
// condition is met. Depending on a control, that condition is either the trigger crossing the
// threshold upwards or its merely being at or above it. The held value and the last trigger live
// in the instance, so holding and edge detection carry on across blocks.
enum {
  P_IN = 0,
  P_TRIGGER,
  P_THRESHOLD,
  P_CONTINUOUS,
  P_OUT,
  PORT_COUNT
};

struct SampleHold {
  LADSPA_Data *ports[PORT_COUNT];
  float held;
  // Lets a crossing be seen when it falls between the last sample of one block and the first of
  // the next.
  float last_trigger;
};

const mu::PortSpec CR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input", 0, 0, 0},       {mu::AUDIO_IN, "Trigger", 0, 0, 0},
    {mu::CONTROL_IN, "Threshold", 0, 0, 0}, {mu::CONTROL_IN, "Continuous Triggering", mu::HINT_TOGGLED, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
const mu::PortSpec AR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input", 0, 0, 0},     {mu::AUDIO_IN, "Trigger", 0, 0, 0},
    {mu::AUDIO_IN, "Threshold", 0, 0, 0}, {mu::CONTROL_IN, "Continuous Triggering", mu::HINT_TOGGLED, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};

template <bool AUDIO> void hold(SampleHold *s, unsigned long n) {
  LADSPA_Data **P = s->ports;
  const LADSPA_Data *in = P[P_IN], *trigger = P[P_TRIGGER], *threshold = P[P_THRESHOLD];
  LADSPA_Data *out = P[P_OUT];
  const bool continuous = *P[P_CONTINUOUS] != 0.0f;
  for (unsigned long i = 0; i < n; ++i) {
    const float t = trigger[i];
    const float h = AUDIO ? threshold[i] : threshold[0];
    // With a threshold of 0.5 and triggers 0.2, 0.6, 0.7, edge mode samples at 0.6 and continuous
    // mode at both 0.6 and 0.7. The previous trigger is tested against the current threshold, so a
    // threshold that drops below a steady trigger causes no edge.
    const bool sample = continuous ? t >= h : (s->last_trigger < h && t >= h);
    if (sample)
      memcpy(&s->held, &in[i], sizeof(float));
    out[i] = s->held;
    s->last_trigger = t;
  }
}
} // namespace

MU_VISIBLE LADSPA_Descriptor *SH_cr_desc = nullptr;
MU_VISIBLE LADSPA_Descriptor *SH_ar_desc = nullptr;

MU_EXPORT LADSPA_Handle SH_instantiate(const LADSPA_Descriptor *, unsigned long) {
  return calloc(1, sizeof(SampleHold));
}
MU_EXPORT void SH_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<SampleHold *>(h)->ports[port] = data;
}
MU_EXPORT void SH_activate(LADSPA_Handle h) {
  auto *s = static_cast<SampleHold *>(h);
  s->held = 0.0f;
  // With a threshold of 0 or less, the first sample after activation therefore cannot count as an
  // edge.
  s->last_trigger = 0.0f;
}
MU_EXPORT void SH_run_cr(LADSPA_Handle h, unsigned long n) {
  hold<false>(static_cast<SampleHold *>(h), n);
}
MU_EXPORT void SH_run_ar(LADSPA_Handle h, unsigned long n) {
  hold<true>(static_cast<SampleHold *>(h), n);
}
MU_EXPORT void SH_cleanup(LADSPA_Handle h) {
  free(h);
}
MU_EXPORT void SH_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

MU_EXPORT void _init(void) {
  LADSPA_Descriptor t = mu::utility_template(4430, "sh_cr", "Sample and Hold (CR Threshold)", SH_instantiate,
                                             SH_connect_port, SH_run_cr, SH_cleanup);
  // The template leaves activate null, so it is set before the descriptor is built.
  t.activate = SH_activate;
  SH_cr_desc = mu::build_descriptor(t, CR_PORTS, PORT_COUNT, true);
  t = mu::utility_template(4431, "sh_ar", "Sample and Hold (AR Threshold)", SH_instantiate, SH_connect_port, SH_run_ar,
                           SH_cleanup);
  // Assigning a new template to t has cleared activate again.
  t.activate = SH_activate;
  SH_ar_desc = mu::build_descriptor(t, AR_PORTS, PORT_COUNT, true);
}

MU_PAIR_LIBRARY(SH_cr_desc, SH_ar_desc, SH_delete_descriptor)
