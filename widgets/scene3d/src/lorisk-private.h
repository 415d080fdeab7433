// What the library's own sources share beyond the public headers.
#ifndef XECORIX_LORISK_PRIVATE_H
#define XECORIX_LORISK_PRIVATE_H

#include <xecorix/lorisk.h>

#include <epoxy/gl.h>

G_BEGIN_DECLS

/* Interned attribute names, made once.  */
GQuark lorisk_quark_position (void);
GQuark lorisk_quark_normal (void);
GQuark lorisk_quark_color (void);
GQuark lorisk_quark_uv (void);
GQuark lorisk_quark_uv2 (void);

/* Rows of a graphene matrix: row 3 holds the translation.  */
void lorisk_matrix_get_translation (const graphene_matrix_t *m, graphene_vec3_t *out);

G_END_DECLS

#endif
