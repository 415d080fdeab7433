/* Noise sources and the float-representation effect: muhissa (intNoise),
 * muhissb (floatNoise) and muimpa (eir).  Their descriptors are static;
 * _init and _fini do nothing. */
#ifndef MU_LADSPA_NOISE_H
#define MU_LADSPA_NOISE_H

#include <ladspa.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Library constructor and destructor; nothing to do here. */
void _init(void);
void _fini(void);
/* Host entry point: the descriptor of type @index (static), or NULL past
 * the last type. */
const LADSPA_Descriptor *ladspa_descriptor(unsigned long index);

#ifdef __cplusplus
}
#endif

#endif
