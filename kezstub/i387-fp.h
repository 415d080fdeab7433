/* Copies of the floating-point and vector registers between a register
   cache and the processor's FSAVE, FXSAVE and XSAVE images.  */
#ifndef KEZSTUB_I387_FP_H
#define KEZSTUB_I387_FP_H

#include <cstdint>

struct regcache;

/* The state components enabled for XSAVE images; nothing sets it by
   default.  */
extern uint64_t xcr0_features;

void i387_cache_to_fsave (const regcache *cache, void *out);
void i387_fsave_to_cache (regcache *cache, const void *in);
void i387_cache_to_fxsave (const regcache *cache, void *out);
void i387_fxsave_to_cache (regcache *cache, const void *in);
void i387_cache_to_xsave (const regcache *cache, void *out);
void i387_xsave_to_cache (regcache *cache, const void *in);

/* The full tag word from the abridged one of an FXSAVE image, whose
   stack registers lie in 16-byte slots at ST_SLOTS (physical order,
   ST(0) at the top given by FSTAT).  */
unsigned i387_full_tag (unsigned abridged, unsigned fstat,
			const unsigned char *st_slots);
/* The abridged tag byte of a full tag word.  */
unsigned i387_abridged_tag (unsigned full);

#endif
