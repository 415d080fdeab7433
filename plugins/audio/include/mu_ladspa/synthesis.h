/* Sound-colouring libraries: muvowla (formant filter), mudrumra (waveguide
 * mesh) and yugrain (granular masher).  Each library exports its own group. */
#ifndef MU_LADSPA_SYNTHESIS_H
#define MU_LADSPA_SYNTHESIS_H

#include <ladspa.h>

#ifdef __cplusplus
extern "C" {
#endif

/* muvowla */
extern LADSPA_Descriptor *formant_vc_desc;
extern const double coeff[5][11];
/* Plug-in callbacks called through the descriptors.  instantiate returns a
 * new instance (NULL when out of memory) that cleanup frees; connect_port
 * ignores unknown ports; run processes @n samples.  delete_descriptor frees
 * a descriptor built by _init. */
LADSPA_Handle formant_instantiate(const LADSPA_Descriptor *d, unsigned long sample_rate);
void formant_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data);
void formant_activate(LADSPA_Handle h);
void formant_run_vc(LADSPA_Handle h, unsigned long n);
void formant_cleanup(LADSPA_Handle h);
void formant_delete_descriptor(LADSPA_Descriptor *d);
/* Linear interpolation at @x between (@x0, @y0) and (@x1, @y1). */
float linear(float x0, float x1, float x, float y1, float y0);

/* mudrumra */
extern LADSPA_Descriptor *wg_mesh_cr_desc;
/* Same callbacks for the waveguide mesh. */
LADSPA_Handle wgmesh_instantiate(const LADSPA_Descriptor *d, unsigned long sample_rate);
void wgmesh_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data);
void wgmesh_run_cr(LADSPA_Handle h, unsigned long n);
/* Strikes the mesh of instance @h at junction (@x, @y), clamped to the
 * mesh, with strength @power. */
void excite_mesh(LADSPA_Handle h, float power, int x, int y);
void wgmesh_cleanup(LADSPA_Handle h);
void wgmesh_delete_descriptor(LADSPA_Descriptor *d);

/* yugrain */
extern LADSPA_Descriptor *masher_desc;
/* Same callbacks for the granular masher. */
LADSPA_Handle masher_instantiate(const LADSPA_Descriptor *d, unsigned long sample_rate);
void masher_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data);
void masher_activate(LADSPA_Handle h);
void masher_run(LADSPA_Handle h, unsigned long n);
/* Adds a grain of grain_length samples into out from index start, read at
 * step pitch; stops at the end of the block of n samples. */
void mix_pitch(const LADSPA_Data *grain, unsigned long grain_length, LADSPA_Data *out, unsigned long start,
               unsigned long n, float pitch);
/* Pseudo-random value in [@a, @b). */
float rand_range(float a, float b);
void masher_cleanup(LADSPA_Handle h);
void masher_delete_descriptor(LADSPA_Descriptor *d);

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
