/* Noise sources and the float-representation effect: muhissa (intNoise),
 * muhissb (floatNoise) and muimpa (eir).  Their descriptors are static;
 * _init and _fini do nothing. */
#ifndef MU_LADSPA_NOISE_H
#define MU_LADSPA_NOISE_H

#include <ladspa.h>

#ifdef __cplusplus
extern "C" {
#endif

void _init(void);
void _fini(void);
const LADSPA_Descriptor *ladspa_descriptor(unsigned long index);

#ifdef __cplusplus
}
#endif

#endif
