// What the library's own sources share beyond the public headers.
#ifndef XECORIX_LORISK_PRIVATE_H
#define XECORIX_LORISK_PRIVATE_H

#include <xecorix/lorisk.h>

#include "lorisk-inspect.h"

#include <epoxy/gl.h>

G_BEGIN_DECLS

/* Interned attribute names, made once.  */
GQuark lorisk_quark_position (void);
GQuark lorisk_quark_normal (void);
GQuark lorisk_quark_color (void);
GQuark lorisk_quark_uv (void);
GQuark lorisk_quark_uv2 (void);

/* Whether a GL context is current on this thread (through GLX or EGL).
 * GL objects are deleted only then: without a context a GL call would
 * abort the process, and the names are gone with their context anyway.  */
gboolean lorisk_gl_context_is_current (void);

/**
 * lorisk_matrix_get_translation:
 * @m: a matrix
 * @out: (out caller-allocates): where the translation is put
 *
 * Rows of a graphene matrix: row 3 holds the translation.
 */
void lorisk_matrix_get_translation (const graphene_matrix_t *m, graphene_vec3_t *out);

G_END_DECLS

#endif
