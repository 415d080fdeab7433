// Frame of the small utility libraries whose descriptors own heap copies of
// their texts and whose instances hold only port pointers.
#pragma once

#include "common.h"

namespace mu {

using InstantiateFn = LADSPA_Handle (*)(const LADSPA_Descriptor *, unsigned long);
using ConnectFn = void (*)(LADSPA_Handle, unsigned long, LADSPA_Data *);
using RunFn = void (*)(LADSPA_Handle, unsigned long);
using CleanupFn = void (*)(LADSPA_Handle);

template <unsigned long N> struct PortsOnly { LADSPA_Data *ports[N]; };

template <unsigned long N> LADSPA_Handle instantiate_ports_only(const LADSPA_Descriptor *, unsigned long) {
  return calloc(1, sizeof(PortsOnly<N>));
}

template <unsigned long N> void connect_ports_only(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < N)
    static_cast<PortsOnly<N> *>(h)->ports[port] = data;
}

inline void free_instance(LADSPA_Handle h) {
  free(h);
}

// Template of a descriptor with constant texts and the four callbacks of a
// stateless type (no activate, run_adding or deactivate).
inline LADSPA_Descriptor utility_template(unsigned long id, const char *label, const char *name, InstantiateFn inst,
                                          ConnectFn conn, RunFn run, CleanupFn clean) {
  LADSPA_Descriptor t{};
  t.UniqueID = id;
  t.Label = label;
  t.Properties = HARD_RT;
  t.Name = name;
  t.Maker = MU_MAKER;
  t.Copyright = MU_COPYRIGHT;
  t.instantiate = inst;
  t.connect_port = conn;
  t.run = run;
  t.cleanup = clean;
  return t;
}

} // namespace mu

// _fini and ladspa_descriptor of a library with two types kept in the
// pointer variables D0 and D1 and released by DELETE.
#define MU_PAIR_LIBRARY(D0, D1, DELETE)                                                                                \
  MU_EXPORT void _fini(void) {                                                                                         \
    DELETE(D0);                                                                                                        \
    DELETE(D1);                                                                                                        \
    D0 = D1 = nullptr;                                                                                                 \
  }                                                                                                                    \
  MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {                                          \
    return index == 0 ? D0 : index == 1 ? D1 : nullptr;                                                                \
  }
