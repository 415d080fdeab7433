// Overflow rectifier: undoes the wrap-around of samples that overflowed a
// fixed-point range, for two channels.
#include "common.h"

namespace {

// Each channel carries a small wrap state and its last raw input from block to block. A jump
// between neighbouring input samples that exceeds Amplitude moves the state, and a non-zero state
// shifts the sample by 2 before the make-up gain is applied. Both run callbacks share the process
// template, which either replaces the output or adds to it. The descriptor is built when the
// library loads and released when it unloads, so ladspa_descriptor merely hands out the pointer.
constexpr unsigned long PORT_COUNT = 7;

enum {
  P_AMPLITUDE = 0,
  P_MAKEUP,
  P_IN1,
  P_IN2,
  P_OUT1,
  P_OUT2,
  P_LATENCY
};

struct Rectifier {
  LADSPA_Data *ports[PORT_COUNT];
  float adding_gain;
  // 0 passes samples as they are, 1 raises them by 2 and -1 lowers them by 2.
  int state[2];
  // Holds the input before any shift, so jumps are measured on the raw signal.
  float previous[2];
};

LADSPA_Handle instantiate(const LADSPA_Descriptor *, unsigned long) {
  auto *s = static_cast<Rectifier *>(calloc(1, sizeof(Rectifier)));
  // calloc has zeroed the rest, but a zero gain would mute run_adding until the host sets one.
  if (s)
    s->adding_gain = 1.0f;
  return s;
}

void connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<Rectifier *>(h)->ports[port] = data;
}

void activate(LADSPA_Handle h) {
  auto *s = static_cast<Rectifier *>(h);
  s->state[0] = s->state[1] = 0;
  s->previous[0] = s->previous[1] = 0.0f;
}

template <bool ADDING> void process(Rectifier *s, unsigned long n) {
  LADSPA_Data **P = s->ports;
  const float G = mu::db_to_gain(*P[P_MAKEUP]);
  const float A = *P[P_AMPLITUDE];
  const LADSPA_Data *in[2] = {P[P_IN1], P[P_IN2]};
  LADSPA_Data *out[2] = {P[P_OUT1], P[P_OUT2]};
  const float g = s->adding_gain;
  for (unsigned long i = 0; i < n; ++i) {
    for (int c = 0; c < 2; ++c) {
      float x = in[c][i];
      int &state = s->state[c];
      float d = x - s->previous[c];
      // With A = 1.5, a step from 0.9 to -0.9 gives d = -1.8, so state goes from 0 to 1 and the
      // sample becomes 1.1. The opposite jump brings it back to 0.
      if (d < -A) {
        if (state == 0)
          state = 1;
        else if (state == -1)
          state = 0;
      }
      if (d > A) {
        if (state == 0)
          state = -1;
        else if (state == 1)
          state = 0;
      }
      s->previous[c] = x;
      // A raised sample has to be negative and a lowered one positive. A sample of the wrong sign
      // ends the shift even when no jump back was seen.
      if ((state == 1 && x > 0.0f) || (state == -1 && x < 0.0f))
        state = 0;
      if (state == 1)
        x = (x + 1.0f) + 1.0f;
      else if (state == -1)
        x = (x - 1.0f) - 1.0f;
      if (ADDING)
        out[c][i] = mu::flush(out[c][i] + x * G * g);
      else
        out[c][i] = mu::flush(x * G);
    }
  }
}

void run(LADSPA_Handle h, unsigned long n) {
  process<false>(static_cast<Rectifier *>(h), n);
}
void run_adding(LADSPA_Handle h, unsigned long n) {
  process<true>(static_cast<Rectifier *>(h), n);
}
void set_run_adding_gain(LADSPA_Handle h, LADSPA_Data gain) {
  static_cast<Rectifier *>(h)->adding_gain = gain;
}
void cleanup(LADSPA_Handle h) {
  free(h);
}

const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::CONTROL_IN, "Amplitude", mu::HINT_DEFAULT_MIDDLE, 0, 3},
    {mu::CONTROL_IN, "Make-Up gain (dB)", mu::HINT_DEFAULT_HIGH, -24, 0},
    {mu::AUDIO_IN, "Input 1", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_IN, "Input 2", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_OUT, "Output 1", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_OUT, "Output 2", mu::HINT_NONE, 0, 0},
    {mu::CONTROL_OUT, "latency", mu::HINT_NONE, 0, 0},
};

LADSPA_Descriptor *descriptor = nullptr;

__attribute__((constructor)) void build() {
  LADSPA_Descriptor t{};
  t.UniqueID = 3896;
  t.Label = "muflipa";
  t.Properties = mu::HARD_RT;
  t.Name = "24/16 Binary Overflow Rectifier";
  t.Maker = MU_MAKER;
  t.Copyright = MU_COPYRIGHT;
  t.instantiate = instantiate;
  t.connect_port = connect_port;
  t.activate = activate;
  t.run = run;
  t.run_adding = run_adding;
  t.set_run_adding_gain = set_run_adding_gain;
  t.cleanup = cleanup;
  descriptor = mu::build_descriptor(t, PORTS, PORT_COUNT, false);
}

__attribute__((destructor)) void release() {
  mu::release_descriptor(descriptor, false);
  descriptor = nullptr;
}

} // namespace

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  return index == 0 ? descriptor : nullptr;
}
