/* DAHDSR envelope generators (muenvo: exponential attack; muenvi: linear
 * attack).  Both libraries export the same names. */
#ifndef MU_LADSPA_DAHDSR_H
#define MU_LADSPA_DAHDSR_H

#include <ladspa.h>

#ifdef __cplusplus
extern "C" {
#endif

extern LADSPA_Descriptor **dahdsr_descriptors;

LADSPA_Handle instantiateDahdsr(const LADSPA_Descriptor *descriptor, unsigned long sample_rate);
void connectPortDahdsr(LADSPA_Handle instance, unsigned long port, LADSPA_Data *data);
void activateDahdsr(LADSPA_Handle instance);
void runDahdsr_Control(LADSPA_Handle instance, unsigned long sample_count);
void cleanupDahdsr(LADSPA_Handle instance);

void _init(void);
void _fini(void);
const LADSPA_Descriptor *ladspa_descriptor(unsigned long index);

#ifdef __cplusplus
}
#endif

#endif
