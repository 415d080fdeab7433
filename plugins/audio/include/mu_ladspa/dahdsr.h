/* DAHDSR envelope generators (muenvo: exponential attack; muenvi: linear
 * attack).  Both libraries export the same names. */
#ifndef MU_LADSPA_DAHDSR_H
#define MU_LADSPA_DAHDSR_H

#include <ladspa.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The descriptors the constructor builds, one per plug-in type (NULL until
 * then, or when out of memory); owned by the library. */
extern LADSPA_Descriptor **dahdsr_descriptors;

/* Plug-in callbacks called through the descriptor.  instantiate returns a
 * new instance (NULL when out of memory) that cleanup frees; activate resets
 * the envelope; run processes @sample_count samples. */
LADSPA_Handle instantiateDahdsr(const LADSPA_Descriptor *descriptor, unsigned long sample_rate);
void connectPortDahdsr(LADSPA_Handle instance, unsigned long port, LADSPA_Data *data);
void activateDahdsr(LADSPA_Handle instance);
void runDahdsr_Control(LADSPA_Handle instance, unsigned long sample_count);
void cleanupDahdsr(LADSPA_Handle instance);

/* Library constructor and destructor: build the descriptors (left NULL when
 * out of memory) and free them again. */
void _init(void);
void _fini(void);
/* Host entry point: the descriptor of type @index, owned by the library, or
 * NULL past the last type. */
const LADSPA_Descriptor *ladspa_descriptor(unsigned long index);

#ifdef __cplusplus
}
#endif

#endif
