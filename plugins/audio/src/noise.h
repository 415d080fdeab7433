// Frame of the static-descriptor noise and representation libraries.
#pragma once

#include <mu_ladspa/noise.h>

#include "common.h"

namespace mu {

template <unsigned long N> struct StaticInstance { LADSPA_Data *ports[N]; };

template <unsigned long N> LADSPA_Handle static_instantiate(const LADSPA_Descriptor *, unsigned long) {
  return calloc(1, sizeof(StaticInstance<N>));
}

template <unsigned long N> void static_connect(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < N)
    static_cast<StaticInstance<N> *>(h)->ports[port] = data;
}

inline void static_cleanup(LADSPA_Handle h) {
  free(h);
}

} // namespace mu

// The loader runs these at load and unload; the descriptors need nothing.
#define MU_EMPTY_INIT_FINI                                                                                             \
  MU_EXPORT void _init(void) {}                                                                                        \
  MU_EXPORT void _fini(void) {}
