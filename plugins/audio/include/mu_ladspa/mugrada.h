/* Volume leveller library (mugrada-ladspa): exported descriptor data and
 * descriptor callbacks.  Hosts need only ladspa_descriptor. */
#ifndef MU_LADSPA_MUGRADA_H
#define MU_LADSPA_MUGRADA_H

#include <ladspa.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The ten ports, shared by both descriptors: five control inputs
 * (look-ahead in seconds, strength, whether the maximum multiplier
 * applies, the maximum multiplier, undo), the current multiplier as a
 * control output, then input and output audio of channel 1 and of
 * channel 2.  The mono descriptor (ID 1981, "mugrada_mono") uses the first
 * eight ports, the stereo one (ID 1982, "mugrada_stereo") all ten. */
extern const LADSPA_PortDescriptor mugrada_port_descriptors[10];
extern const char *const mugrada_port_names[10];
extern const LADSPA_PortRangeHint mugrada_port_range_hints[10];
extern const LADSPA_Descriptor mugrada_descriptor_mono;
extern const LADSPA_Descriptor mugrada_descriptor_stereo;

/* Plug-in callbacks called through the descriptors.  Instantiate returns a
 * new instance (NULL when out of memory or for a foreign descriptor) that
 * Cleanup frees; Activate and Deactivate bracket processing; Run processes
 * @sample_count samples. */
LADSPA_Handle Instantiate(const LADSPA_Descriptor *descriptor, unsigned long sample_rate);
void ConnectPort(LADSPA_Handle instance, unsigned long port, LADSPA_Data *data);
void Activate(LADSPA_Handle instance);
void Run(LADSPA_Handle instance, unsigned long sample_count);
void Deactivate(LADSPA_Handle instance);
void Cleanup(LADSPA_Handle instance);

/* Host entry point: the mono (0) or stereo (1) descriptor, static, or NULL. */
const LADSPA_Descriptor *ladspa_descriptor(unsigned long index);

#ifdef __cplusplus
}
#endif

#endif
