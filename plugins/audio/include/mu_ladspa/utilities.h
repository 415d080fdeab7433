/* Arithmetic and routing utility libraries: muexpa (power), mujudga
 * (comparison), yuselka (multiplexer), mumagna (signed absolute value),
 * muscala (range translator), mublenda (crossfade), mupitcha (Hz to V/oct),
 * muchanca (probability switch).  Each library exports its own group. */
#ifndef MU_LADSPA_UTILITIES_H
#define MU_LADSPA_UTILITIES_H

#include <ladspa.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Each group's plug-in callbacks, called through its descriptors:
 * instantiate returns a new instance (NULL when out of memory) that cleanup
 * frees; connect_port ignores unknown ports; the run functions process @n
 * samples (_cr: control rate, _ar: audio rate; comparison _ac/_aa: audio
 * input against a control or audio one); the delete_descriptor(s)
 * functions free a descriptor built by _init. */
#define MU_UTILITY_CALLBACKS(prefix)                                                                                   \
  LADSPA_Handle prefix##_instantiate(const LADSPA_Descriptor *d, unsigned long r);                                     \
  void prefix##_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *p);                                     \
  void prefix##_cleanup(LADSPA_Handle h);

/* muexpa */
extern LADSPA_Descriptor *power_cr_desc;
extern LADSPA_Descriptor *power_ar_desc;
MU_UTILITY_CALLBACKS(POWER)
void POWER_run_cr(LADSPA_Handle h, unsigned long n);
void POWER_run_ar(LADSPA_Handle h, unsigned long n);
void POWER_delete_descriptor(LADSPA_Descriptor *d);

/* mujudga */
extern LADSPA_Descriptor *comp_ac_desc;
extern LADSPA_Descriptor *comp_aa_desc;
MU_UTILITY_CALLBACKS(comp)
void comp_run_ac(LADSPA_Handle h, unsigned long n);
void comp_run_aa(LADSPA_Handle h, unsigned long n);
void comp_delete_descriptor(LADSPA_Descriptor *d);

/* yuselka */
extern LADSPA_Descriptor *MUX_cr_desc;
extern LADSPA_Descriptor *MUX_ar_desc;
MU_UTILITY_CALLBACKS(MUX)
void MUX_run_cr(LADSPA_Handle h, unsigned long n);
void MUX_run_ar(LADSPA_Handle h, unsigned long n);
void MUX_delete_descriptor(LADSPA_Descriptor *d);

/* mumagna */
extern LADSPA_Descriptor *signal_abs_cr_desc;
extern LADSPA_Descriptor *signal_abs_ar_desc;
MU_UTILITY_CALLBACKS(signalabs)
void signalabs_run_cr(LADSPA_Handle h, unsigned long n);
void signalabs_run_ar(LADSPA_Handle h, unsigned long n);
void signalabs_delete_descriptor(LADSPA_Descriptor *d);

/* muscala */
extern LADSPA_Descriptor *range_trans_cr_desc;
extern LADSPA_Descriptor *range_trans_ar_desc;
MU_UTILITY_CALLBACKS(rangetrans)
void rangetrans_run_cr(LADSPA_Handle h, unsigned long n);
void rangetrans_run_ar(LADSPA_Handle h, unsigned long n);
void rangetrans_delete_descriptor(LADSPA_Descriptor *d);

/* mublenda */
extern LADSPA_Descriptor *xfade_descriptor;
MU_UTILITY_CALLBACKS(XFADE)
void XFADE_run_ar(LADSPA_Handle h, unsigned long n);
void XFADE_delete_descriptors(LADSPA_Descriptor *d);

/* mupitcha */
extern LADSPA_Descriptor *hz_voct_cr_desc;
extern LADSPA_Descriptor *hz_voct_ar_desc;
MU_UTILITY_CALLBACKS(hzvoct)
void hzvoct_run_cr(LADSPA_Handle h, unsigned long n);
void hzvoct_run_ar(LADSPA_Handle h, unsigned long n);
void hzvoct_delete_descriptor(LADSPA_Descriptor *d);

/* muchanca */
extern LADSPA_Descriptor *prob_switch_cr_desc;
extern LADSPA_Descriptor *prob_switch_ar_desc;
MU_UTILITY_CALLBACKS(probswitch)
void probswitch_run_cr(LADSPA_Handle h, unsigned long n);
void probswitch_run_ar(LADSPA_Handle h, unsigned long n);
void probswitch_delete_descriptor(LADSPA_Descriptor *d);

#undef MU_UTILITY_CALLBACKS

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
