// Slew limiter: bounds how fast the output may rise or fall per second.
#include <mu_ladspa/control.h>

#include "utility.h"

namespace {
// The output follows the input, but its change per sample is limited to the rise or fall rate
// divided by the sample rate. The last output is kept in the instance, so the limit also holds
// across block borders, and activation resets it to 0. Two thin run callbacks tell the common
// runSLim whether the rates are audio or control ports. The descriptors sit in a heap array made
// in _init and freed in _fini.
enum {
  P_IN = 0,
  P_RISE,
  P_FALL,
  P_OUT,
  PORT_COUNT
};

struct SlewLimiter {
  LADSPA_Data *ports[PORT_COUNT];
  float rate;
  // Last output, not last input: the next step starts from here.
  float last;
};

const mu::PortSpec RA_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input", 0, 0, 0},
    {mu::AUDIO_IN, "Rise rate (1/s)", 0, 0, 0},
    {mu::AUDIO_IN, "Fall rate (1/s)", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
const mu::PortSpec RC_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input", 0, 0, 0},
    {mu::CONTROL_IN, "Rise rate (1/s)", 0, 0, 0},
    {mu::CONTROL_IN, "Fall rate (1/s)", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
} // namespace

MU_VISIBLE LADSPA_Descriptor **slim_descriptors = nullptr;

MU_EXPORT LADSPA_Handle instantiateSLim(const LADSPA_Descriptor *, unsigned long rate) {
  auto *s = static_cast<SlewLimiter *>(calloc(1, sizeof(SlewLimiter)));
  if (s)
    s->rate = static_cast<float>(rate);
  return s;
}

MU_EXPORT void connectPortSLim(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<SlewLimiter *>(h)->ports[port] = data;
}

MU_EXPORT void activateSLim(LADSPA_Handle h) {
  static_cast<SlewLimiter *>(h)->last = 0.0f;
}

// mode 0: the rates are audio ports; mode 1: control ports.
MU_EXPORT void runSLim(LADSPA_Handle h, unsigned long n, int mode) {
  auto *s = static_cast<SlewLimiter *>(h);
  LADSPA_Data **P = s->ports;
  const LADSPA_Data *in = P[P_IN], *rise_port = P[P_RISE], *fall_port = P[P_FALL];
  LADSPA_Data *out = P[P_OUT];
  // Without both buffers the block is skipped and last stays as it was.
  if (!in || !out)
    return;
  for (unsigned long i = 0; i < n; ++i) {
    const unsigned long k = mode == 0 ? i : 0;
    // An unconnected rate port counts as 0, which stops the output from moving in that direction.
    const float rise = rise_port ? rise_port[k] : 0.0f;
    const float fall = fall_port ? fall_port[k] : 0.0f;
    float d = in[i] - s->last;
    // At 48000 samples per second a rise rate of 4800 allows 0.1 per sample, so a jump from 0 to 1
    // comes out as 0.1, 0.2 and so on. Falls are bounded likewise, with the step negated because d
    // is then negative.
    if (d > rise / s->rate)
      d = rise / s->rate;
    else
      d = std::max(-(fall / s->rate), d);
    s->last = s->last + d;
    out[i] = s->last;
  }
}

MU_EXPORT void runSLim_audio(LADSPA_Handle h, unsigned long n) {
  runSLim(h, n, 0);
}
MU_EXPORT void runSLim_control(LADSPA_Handle h, unsigned long n) {
  runSLim(h, n, 1);
}
MU_EXPORT void cleanupSLim(LADSPA_Handle h) {
  free(h);
}

MU_EXPORT void _init(void) {
  slim_descriptors = static_cast<LADSPA_Descriptor **>(calloc(2, sizeof(LADSPA_Descriptor *)));
  // _fini and ladspa_descriptor test for the null left behind here, so the library then offers no
  // types.
  if (!slim_descriptors)
    return;
  LADSPA_Descriptor t = mu::utility_template(2743, "slew_limiter_ra", "Slew limiter (RA)", instantiateSLim,
                                             connectPortSLim, runSLim_audio, cleanupSLim);
  t.activate = activateSLim;
  slim_descriptors[0] = mu::build_descriptor(t, RA_PORTS, PORT_COUNT, false);
  t = mu::utility_template(2744, "slew_limiter_rc", "Slew limiter (RC)", instantiateSLim, connectPortSLim,
                           runSLim_control, cleanupSLim);
  // Needed a second time, because t was replaced by a fresh template.
  t.activate = activateSLim;
  slim_descriptors[1] = mu::build_descriptor(t, RC_PORTS, PORT_COUNT, false);
}

MU_EXPORT void _fini(void) {
  if (!slim_descriptors)
    return;
  for (int i = 0; i < 2; ++i)
    mu::release_descriptor(slim_descriptors[i], false);
  free(slim_descriptors);
  slim_descriptors = nullptr;
}

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  if (!slim_descriptors || index > 1)
    return nullptr;
  return slim_descriptors[index];
}
