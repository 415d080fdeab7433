// Multiplexer: On where the gate is above 0, Off elsewhere.
#include <mu_ladspa/utilities.h>

#include "utility.h"

namespace {
enum {
  P_GATE = 0,
  P_OFF,
  P_ON,
  P_OUT,
  PORT_COUNT
};
using Instance = mu::PortsOnly<PORT_COUNT>;

// The gate is an audio port even in this variant, while both values and the result are control
// ports. MUX_run_cr therefore has a whole buffer of gate samples but writes a single value.
const mu::PortSpec CR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Gate", 0, 0, 0},
    {mu::CONTROL_IN, "Off", 0, 0, 0},
    {mu::CONTROL_IN, "On", 0, 0, 0},
    {mu::CONTROL_OUT, "Output", 0, 0, 0},
};
const mu::PortSpec AR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Gate", 0, 0, 0},
    {mu::AUDIO_IN, "Off", 0, 0, 0},
    {mu::AUDIO_IN, "On", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
} // namespace

MU_VISIBLE LADSPA_Descriptor *MUX_cr_desc = nullptr;
MU_VISIBLE LADSPA_Descriptor *MUX_ar_desc = nullptr;

// The result depends only on the current inputs, so the instance needs nothing but its port
// pointers, and no activate function is set.
MU_EXPORT LADSPA_Handle MUX_instantiate(const LADSPA_Descriptor *d, unsigned long r) {
  return mu::instantiate_ports_only<PORT_COUNT>(d, r);
}
MU_EXPORT void MUX_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *p) {
  mu::connect_ports_only<PORT_COUNT>(h, port, p);
}

MU_EXPORT void MUX_run_cr(LADSPA_Handle h, unsigned long n) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  // An empty block has no gate sample to read, so the output keeps its previous value. Otherwise
  // the first gate sample decides for the whole block, and later gate changes wait for the next
  // one.
  if (n == 0)
    return;
  *P[P_OUT] = P[P_GATE][0] <= 0.0f ? *P[P_OFF] : *P[P_ON];
}

MU_EXPORT void MUX_run_ar(LADSPA_Handle h, unsigned long n) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  const LADSPA_Data *gate = P[P_GATE], *off = P[P_OFF], *on = P[P_ON];
  LADSPA_Data *out = P[P_OUT];
  // Decides anew for each sample. The inputs at i are read before out[i] is written, so the output
  // may share a buffer with one of them.
  for (unsigned long i = 0; i < n; ++i)
    out[i] = gate[i] > 0.0f ? on[i] : off[i];
}

MU_EXPORT void MUX_cleanup(LADSPA_Handle h) {
  mu::free_instance(h);
}
MU_EXPORT void MUX_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

// The same port numbering serves both variants, so they differ only in run function and port
// table.
MU_EXPORT void _init(void) {
  MUX_cr_desc = mu::build_descriptor(mu::utility_template(4420, "mux_cr", "Multiplexer (CR)", MUX_instantiate,
                                                          MUX_connect_port, MUX_run_cr, MUX_cleanup),
                                     CR_PORTS, PORT_COUNT, true);
  MUX_ar_desc = mu::build_descriptor(mu::utility_template(4421, "mux_ar", "Multiplexer (AR)", MUX_instantiate,
                                                          MUX_connect_port, MUX_run_ar, MUX_cleanup),
                                     AR_PORTS, PORT_COUNT, true);
}

MU_PAIR_LIBRARY(MUX_cr_desc, MUX_ar_desc, MUX_delete_descriptor)
