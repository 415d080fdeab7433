// Comparison of A against B: larger, smaller, A > B and A = B.
#include <mu_ladspa/utilities.h>

#include "utility.h"

namespace {
// Compares signal A with B sample by sample and writes the larger value, the smaller value and two
// 0 or 1 flags. Two plug-ins share the callbacks and differ in the kind of port B and in the run
// function, which picks one instance of the compare template. Both descriptors are built when the
// library loads.
enum {
  P_A = 0,
  P_B,
  P_LARGER,
  P_SMALLER,
  P_GREATER,
  P_EQUAL,
  PORT_COUNT
};
using Instance = mu::PortsOnly<PORT_COUNT>;

// Only the kind of B varies, so both tables keep the port numbers of the enum.
#define COMP_PORTS(B_KIND)                                                                                             \
  {                                                                                                                    \
    {mu::AUDIO_IN, "A", 0, 0, 0}, {B_KIND, "B", 0, 0, 0}, {mu::AUDIO_OUT, "Larger", 0, 0, 0},                          \
        {mu::AUDIO_OUT, "Smaller", 0, 0, 0}, {mu::AUDIO_OUT, "A > B", 0, 0, 0}, {mu::AUDIO_OUT, "A = B", 0, 0, 0},     \
  }
const mu::PortSpec AC_PORTS[PORT_COUNT] = COMP_PORTS(mu::CONTROL_IN);
const mu::PortSpec AA_PORTS[PORT_COUNT] = COMP_PORTS(mu::AUDIO_IN);

// With a control B only its first value exists, so B[0] serves the whole block. If either value is
// NaN both tests fail: the last branch passes B as larger and A as smaller, and both flags are 0.
template <bool AUDIO_B> void compare(Instance *s, unsigned long n) {
  LADSPA_Data **P = s->ports;
  const LADSPA_Data *A = P[P_A], *B = P[P_B];
  LADSPA_Data *larger = P[P_LARGER], *smaller = P[P_SMALLER], *greater = P[P_GREATER], *equal = P[P_EQUAL];
  for (unsigned long i = 0; i < n; ++i) {
    // Both values are read before any output is written, so an output may share its input's
    // buffer.
    const float a = A[i];
    const float b = AUDIO_B ? B[i] : B[0];
    if (a == b) {
      larger[i] = smaller[i] = a;
      greater[i] = 0.0f;
      equal[i] = 1.0f;
    } else {
      equal[i] = 0.0f;
      if (a > b) {
        larger[i] = a;
        smaller[i] = b;
        greater[i] = 1.0f;
      } else {
        larger[i] = b;
        smaller[i] = a;
        greater[i] = 0.0f;
      }
    }
  }
}
} // namespace

MU_VISIBLE LADSPA_Descriptor *comp_ac_desc = nullptr;
MU_VISIBLE LADSPA_Descriptor *comp_aa_desc = nullptr;

MU_EXPORT LADSPA_Handle comp_instantiate(const LADSPA_Descriptor *d, unsigned long r) {
  return mu::instantiate_ports_only<PORT_COUNT>(d, r);
}
MU_EXPORT void comp_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *p) {
  mu::connect_ports_only<PORT_COUNT>(h, port, p);
}
MU_EXPORT void comp_run_ac(LADSPA_Handle h, unsigned long n) {
  compare<false>(static_cast<Instance *>(h), n);
}
MU_EXPORT void comp_run_aa(LADSPA_Handle h, unsigned long n) {
  compare<true>(static_cast<Instance *>(h), n);
}
MU_EXPORT void comp_cleanup(LADSPA_Handle h) {
  mu::free_instance(h);
}
MU_EXPORT void comp_delete_descriptor(LADSPA_Descriptor *d) {
  // The texts were copied when the descriptor was built, so true is needed here to free them too.
  mu::release_descriptor(d, true);
}

// The dynamic linker calls a function of this name on loading. Either descriptor stays null if its
// memory cannot be allocated.
MU_EXPORT void _init(void) {
  comp_ac_desc = mu::build_descriptor(mu::utility_template(4440, "comp_ac", "Comparison (AC)", comp_instantiate,
                                                           comp_connect_port, comp_run_ac, comp_cleanup),
                                      AC_PORTS, PORT_COUNT, true);
  comp_aa_desc = mu::build_descriptor(mu::utility_template(4441, "comp_aa", "Comparison (AA)", comp_instantiate,
                                                           comp_connect_port, comp_run_aa, comp_cleanup),
                                      AA_PORTS, PORT_COUNT, true);
}

MU_PAIR_LIBRARY(comp_ac_desc, comp_aa_desc, comp_delete_descriptor)
