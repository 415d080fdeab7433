// Power: Result = Base ^ Exponent, per block (CR) or per sample (AR).
#include <mu_ladspa/utilities.h>

#include "utility.h"

namespace {
// Both descriptors share the instance type, the port order and every callback but run: the CR one
// computes a single result per call, the AR one a result per sample. _init builds the two
// descriptors at load, ladspa_descriptor serves them as indexes 0 and 1, and _fini releases them.
enum {
  P_BASE = 0,
  P_EXPONENT,
  P_RESULT,
  PORT_COUNT
};
using Instance = mu::PortsOnly<PORT_COUNT>;

const mu::PortSpec CR_PORTS[PORT_COUNT] = {
    {mu::CONTROL_IN, "Base", 0, 0, 0},
    {mu::CONTROL_IN, "Exponent", 0, 0, 0},
    {mu::CONTROL_OUT, "Result", 0, 0, 0},
};
// The order must match CR_PORTS, because both run functions index ports through the same enum.
const mu::PortSpec AR_PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Base", 0, 0, 0},
    {mu::AUDIO_IN, "Exponent", 0, 0, 0},
    {mu::AUDIO_OUT, "Result", 0, 0, 0},
};
} // namespace

MU_VISIBLE LADSPA_Descriptor *power_cr_desc = nullptr;
MU_VISIBLE LADSPA_Descriptor *power_ar_desc = nullptr;

MU_EXPORT LADSPA_Handle POWER_instantiate(const LADSPA_Descriptor *d, unsigned long r) {
  return mu::instantiate_ports_only<PORT_COUNT>(d, r);
}
MU_EXPORT void POWER_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *p) {
  mu::connect_ports_only<PORT_COUNT>(h, port, p);
}

// The sample count is ignored, since a control port holds one value; the result is written even
// for an empty block.
MU_EXPORT void POWER_run_cr(LADSPA_Handle h, unsigned long) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  *P[P_RESULT] = static_cast<float>(std::pow(static_cast<double>(*P[P_BASE]), static_cast<double>(*P[P_EXPONENT])));
}

MU_EXPORT void POWER_run_ar(LADSPA_Handle h, unsigned long n) {
  LADSPA_Data **P = static_cast<Instance *>(h)->ports;
  // The power is taken in double and then narrowed to float: base 2 with exponent 10 gives 1024. A
  // negative base with a fractional exponent gives NaN, and any base with exponent 0 gives 1.
  const LADSPA_Data *base = P[P_BASE], *exponent = P[P_EXPONENT];
  LADSPA_Data *out = P[P_RESULT];
  for (unsigned long i = 0; i < n; ++i)
    out[i] = static_cast<float>(std::pow(static_cast<double>(base[i]), static_cast<double>(exponent[i])));
}

MU_EXPORT void POWER_cleanup(LADSPA_Handle h) {
  mu::free_instance(h);
}

MU_EXPORT void POWER_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

MU_EXPORT void _init(void) {
  power_cr_desc = mu::build_descriptor(mu::utility_template(4400, "power_cr", "Power (CR)", POWER_instantiate,
                                                            POWER_connect_port, POWER_run_cr, POWER_cleanup),
                                       CR_PORTS, PORT_COUNT, true);
  power_ar_desc = mu::build_descriptor(mu::utility_template(4401, "power", "Power (AR)", POWER_instantiate,
                                                            POWER_connect_port, POWER_run_ar, POWER_cleanup),
                                       AR_PORTS, PORT_COUNT, true);
}

MU_EXPORT void _fini(void) {
  POWER_delete_descriptor(power_cr_desc);
  POWER_delete_descriptor(power_ar_desc);
  // Once cleared, ladspa_descriptor returns null instead of a released descriptor.
  power_cr_desc = power_ar_desc = nullptr;
}

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  switch (index) {
  case 0:
    return power_cr_desc;
  case 1:
    return power_ar_desc;
  default:
    return nullptr;
  }
}
