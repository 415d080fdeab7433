// Slide: glides linearly towards each new input value in the rise or fall
// time.
#include <mu_ladspa/control.h>

#include "utility.h"

namespace {
// Each change of the input starts a glide from the current output to the new value, lasting the
// rise or fall time whatever the distance. The glide's end points and the last output are kept in
// the instance, so it carries on across blocks. Two thin run callbacks tell the common runSlide
// whether the times are audio or control ports. The descriptors live in a heap array made in _init
// and freed in _fini.
enum {
  P_IN = 0,
  P_RISE,
  P_FALL,
  P_OUT,
  PORT_COUNT
};

struct Slide {
  LADSPA_Data *ports[PORT_COUNT];
  float rate;
  // Output at the moment the target last changed; with to it fixes the step size and direction.
  float from;
  float to;
  float last;
};

const mu::PortSpec TA_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input", 0, 0, 0},
    {mu::AUDIO_IN, "Rise time (s)", 0, 0, 0},
    {mu::AUDIO_IN, "Fall time (s)", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
const mu::PortSpec TC_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input", 0, 0, 0},
    {mu::CONTROL_IN, "Rise time (s)", 0, 0, 0},
    {mu::CONTROL_IN, "Fall time (s)", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
} // namespace

MU_VISIBLE LADSPA_Descriptor **slide_descriptors = nullptr;

MU_EXPORT LADSPA_Handle instantiateSlide(const LADSPA_Descriptor *, unsigned long rate) {
  auto *s = static_cast<Slide *>(calloc(1, sizeof(Slide)));
  if (s)
    s->rate = static_cast<float>(rate);
  return s;
}

MU_EXPORT void connectPortSlide(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<Slide *>(h)->ports[port] = data;
}

MU_EXPORT void activateSlide(LADSPA_Handle h) {
  auto *s = static_cast<Slide *>(h);
  s->from = s->to = s->last = 0.0f;
}

// mode 0: the times are audio ports; mode 1: control ports.
MU_EXPORT void runSlide(LADSPA_Handle h, unsigned long n, int mode) {
  auto *s = static_cast<Slide *>(h);
  LADSPA_Data **P = s->ports;
  const LADSPA_Data *in = P[P_IN], *rise_port = P[P_RISE], *fall_port = P[P_FALL];
  LADSPA_Data *out = P[P_OUT];
  if (!in || !out)
    return;
  for (unsigned long i = 0; i < n; ++i) {
    const unsigned long k = mode == 0 ? i : 0;
    // An unconnected time port counts as 0, which makes the output jump.
    const float rise = rise_port ? rise_port[k] : 0.0f;
    const float fall = fall_port ? fall_port[k] : 0.0f;
    const float x = in[i];
    if (x != s->to) {
      // Starting from the last output rather than the old target avoids a jump when the input
      // changes in mid-glide.
      s->from = s->last;
      s->to = x;
    }
    const float T = s->from < s->to ? rise : fall;
    float y;
    // Handled apart because T is a divisor below.
    if (T == 0.0f) {
      y = x;
    } else {
      // Going from 0 to 1 in 0.5 s at a rate of 8 takes 4 samples, so each step is 0.25.
      y = s->last + (s->to - s->from) / (T * s->rate);
      // The step is still added after the target is reached; this clamp and the one below hold the
      // output there until the input changes.
      if (s->to > s->from && y > s->to)
        y = s->to;
      if (s->to < s->from && y < s->to)
        y = s->to;
    }
    out[i] = y;
    s->last = y;
  }
}

MU_EXPORT void runSlide_audio(LADSPA_Handle h, unsigned long n) {
  runSlide(h, n, 0);
}
MU_EXPORT void runSlide_control(LADSPA_Handle h, unsigned long n) {
  runSlide(h, n, 1);
}
MU_EXPORT void cleanupSlide(LADSPA_Handle h) {
  free(h);
}

MU_EXPORT void _init(void) {
  slide_descriptors = static_cast<LADSPA_Descriptor **>(calloc(2, sizeof(LADSPA_Descriptor *)));
  if (!slide_descriptors)
    return;
  LADSPA_Descriptor t = mu::utility_template(2741, "slide_ta", "Slide (TA)", instantiateSlide, connectPortSlide,
                                             runSlide_audio, cleanupSlide);
  t.activate = activateSlide;
  slide_descriptors[0] = mu::build_descriptor(t, TA_PORTS, PORT_COUNT, false);
  t = mu::utility_template(2742, "slide_tc", "Slide (TC)", instantiateSlide, connectPortSlide, runSlide_control,
                           cleanupSlide);
  t.activate = activateSlide;
  slide_descriptors[1] = mu::build_descriptor(t, TC_PORTS, PORT_COUNT, false);
}

MU_EXPORT void _fini(void) {
  // Null when the allocation in _init failed, in which case there is nothing to release.
  if (!slide_descriptors)
    return;
  for (int i = 0; i < 2; ++i)
    mu::release_descriptor(slide_descriptors[i], false);
  free(slide_descriptors);
  slide_descriptors = nullptr;
}

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  if (!slide_descriptors || index > 1)
    return nullptr;
  return slide_descriptors[index];
}
