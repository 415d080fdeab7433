// Left/right amplifier with separate gains and a channel swap.
#include "common.h"

namespace {

// Scales two inputs by their own gains and writes them straight or crossed to the two outputs. The
// host connects the ports, and each run reads the controls once and applies them to the whole
// block. The run callbacks share one template that either replaces the outputs or adds to them,
// scaled by the adding gain. Nothing but the port pointers and that gain is kept between runs.
constexpr unsigned long PORT_COUNT = 8;

enum {
  P_LEFT = 0,
  P_RIGHT,
  P_SWAP,
  P_IN1,
  P_IN2,
  P_OUT1,
  P_OUT2,
  P_LATENCY
};

struct Amplifier {
  LADSPA_Data *ports[PORT_COUNT];
  float adding_gain;
};

LADSPA_Handle instantiate(const LADSPA_Descriptor *, unsigned long) {
  auto *s = static_cast<Amplifier *>(calloc(1, sizeof(Amplifier)));
  // The memory is zeroed, so without this run_adding would add nothing until the host set a gain.
  if (s)
    s->adding_gain = 1.0f;
  return s;
}

void connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<Amplifier *>(h)->ports[port] = data;
}

// There is no signal history to clear.
void activate(LADSPA_Handle) {}

template <bool ADDING> void process(Amplifier *s, unsigned long n) {
  LADSPA_Data **P = s->ports;
  const float gl = mu::db_to_gain(*P[P_LEFT]);
  const float gr = mu::db_to_gain(*P[P_RIGHT]);
  // The control is truncated, so 0.9 still means normal order and 1 means swapped.
  const bool swap = mu::truncate_to<int>(*P[P_SWAP]) != 0;
  const LADSPA_Data *in1 = P[P_IN1], *in2 = P[P_IN2];
  LADSPA_Data *out1 = P[P_OUT1], *out2 = P[P_OUT2];
  const float g = s->adding_gain;
  for (unsigned long i = 0; i < n; ++i) {
    // Both inputs are read before either output is written, so processing
    // in place works with the channels swapped.
    const float x1 = in1[i], x2 = in2[i];
    // A gain belongs to its input, not to the output. With swapping on and a left gain of 2, an
    // input 1 sample of 0.1 reaches output 2 as 0.2.
    const float y1 = swap ? x2 * gr : x1 * gl;
    const float y2 = swap ? x1 * gl : x2 * gr;
    if (ADDING) {
      out1[i] = mu::flush(out1[i] + y1 * g);
      out2[i] = mu::flush(out2[i] + y2 * g);
    } else {
      out1[i] = mu::flush(y1);
      out2[i] = mu::flush(y2);
    }
  }
}

void run(LADSPA_Handle h, unsigned long n) {
  process<false>(static_cast<Amplifier *>(h), n);
}
void run_adding(LADSPA_Handle h, unsigned long n) {
  process<true>(static_cast<Amplifier *>(h), n);
}
void set_run_adding_gain(LADSPA_Handle h, LADSPA_Data gain) {
  static_cast<Amplifier *>(h)->adding_gain = gain;
}
void cleanup(LADSPA_Handle h) {
  free(h);
}

// The row order must follow the port enum, since both define the port numbers.
const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::CONTROL_IN, "Left gain (dB)", mu::HINT_DEFAULT_MIDDLE, -70, 70},
    {mu::CONTROL_IN, "Right gain (dB)", mu::HINT_DEFAULT_MIDDLE, -70, 70},
    {mu::CONTROL_IN, "Swap Channels (0=Normal, 1=Swapped)", mu::HINT_INT_DEFAULT_0, 0, 1},
    {mu::AUDIO_IN, "Input 1", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_IN, "Input 2", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_OUT, "Output 1", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_OUT, "Output 2", mu::HINT_NONE, 0, 0},
    {mu::CONTROL_OUT, "latency", mu::HINT_NONE, 0, 0},
};

LADSPA_Descriptor *descriptor = nullptr;

// If memory runs out the descriptor stays null, and ladspa_descriptor then offers no plug-in.
__attribute__((constructor)) void build() {
  LADSPA_Descriptor t{};
  t.UniqueID = 3892;
  t.Label = "mubalan";
  t.Properties = mu::HARD_RT;
  t.Name = "Left/Right Amplifier";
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
  // The texts are string literals, so they must not be freed; false leaves them alone.
  mu::release_descriptor(descriptor, false);
  descriptor = nullptr;
}

} // namespace

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  return index == 0 ? descriptor : nullptr;
}
