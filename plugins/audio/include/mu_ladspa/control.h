/* Stateful control utilities: mufreza (sample and hold), muglida (slide)
 * and murata (slew limiter).  Each library exports its own group. */
#ifndef MU_LADSPA_CONTROL_H
#define MU_LADSPA_CONTROL_H

#include <ladspa.h>

#ifdef __cplusplus
extern "C" {
#endif

/* mufreza */
extern LADSPA_Descriptor *SH_cr_desc;
extern LADSPA_Descriptor *SH_ar_desc;
/* Plug-in callbacks called through the descriptors.  instantiate returns a
 * new instance (NULL when out of memory) that cleanup frees; connect_port
 * ignores unknown ports; the run functions process @n samples (_cr: control
 * rate inputs, _ar: audio rate).  delete_descriptor frees a descriptor. */
LADSPA_Handle SH_instantiate(const LADSPA_Descriptor *d, unsigned long sample_rate);
void SH_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data);
void SH_activate(LADSPA_Handle h);
void SH_run_cr(LADSPA_Handle h, unsigned long n);
void SH_run_ar(LADSPA_Handle h, unsigned long n);
void SH_cleanup(LADSPA_Handle h);
void SH_delete_descriptor(LADSPA_Descriptor *d);

/* muglida */
extern LADSPA_Descriptor **slide_descriptors;
/* Same callbacks; runSlide and runSLim take @mode 0 for audio-rate rise and
 * fall times, 1 for control-rate ones, as the _audio and _control wrappers do. */
LADSPA_Handle instantiateSlide(const LADSPA_Descriptor *d, unsigned long sample_rate);
void connectPortSlide(LADSPA_Handle h, unsigned long port, LADSPA_Data *data);
void activateSlide(LADSPA_Handle h);
void runSlide(LADSPA_Handle h, unsigned long n, int mode);
void runSlide_audio(LADSPA_Handle h, unsigned long n);
void runSlide_control(LADSPA_Handle h, unsigned long n);
void cleanupSlide(LADSPA_Handle h);

/* murata */
extern LADSPA_Descriptor **slim_descriptors;
LADSPA_Handle instantiateSLim(const LADSPA_Descriptor *d, unsigned long sample_rate);
void connectPortSLim(LADSPA_Handle h, unsigned long port, LADSPA_Data *data);
void activateSLim(LADSPA_Handle h);
void runSLim(LADSPA_Handle h, unsigned long n, int mode);
void runSLim_audio(LADSPA_Handle h, unsigned long n);
void runSLim_control(LADSPA_Handle h, unsigned long n);
void cleanupSLim(LADSPA_Handle h);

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
