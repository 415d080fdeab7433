/* What the tests look at inside the library: counts, flags and the
 * renderer's lists, the program builder's texts and the GL names behind
 * programs and textures.  Not part of the installed headers.  */
#ifndef XECORIX_LORISK_INSPECT_H
#define XECORIX_LORISK_INSPECT_H

#include <xecorix/lorisk.h>

G_BEGIN_DECLS

LoriskFace *lorisk_geometry_get_face (LoriskGeometry *geometry, guint index);
/* The groups made by the first realization (borrowed; none before).  */
GPtrArray *lorisk_geometry_get_groups (LoriskGeometry *geometry);
gint lorisk_object_get_n_children (LoriskObject *object);
gboolean lorisk_object_is_realized (LoriskObject *object);
guint lorisk_program_get_program (LoriskProgram *program);
LoriskShader *lorisk_program_get_shader (LoriskProgram *program);
const LoriskProgramParameters *lorisk_program_get_parameters (LoriskProgram *program);
/* The complete texts the program builder compiles for @shader and
 * @parameters (new strings).  */
char *lorisk_program_build_vertex_text (LoriskShader *shader, const LoriskProgramParameters *parameters);
char *lorisk_program_build_fragment_text (LoriskShader *shader, const LoriskProgramParameters *parameters);
void lorisk_renderer_get_size (LoriskRenderer *renderer, gint *width, gint *height);
void lorisk_renderer_get_viewport (LoriskRenderer *renderer, float *x, float *y, float *width, float *height);
void lorisk_renderer_set_sort_objects (LoriskRenderer *renderer, gboolean flag);
/* The lists of the last frame, in drawing order (borrowed records), and
 * its light set-up.  */
GPtrArray *lorisk_renderer_get_opaque_objects (LoriskRenderer *renderer);
GPtrArray *lorisk_renderer_get_transparent_objects (LoriskRenderer *renderer);
const LoriskLightSetup *lorisk_renderer_get_light_setup (LoriskRenderer *renderer);
gint lorisk_scene_get_context_use_count (LoriskScene *scene);
void lorisk_uniform_free (LoriskUniform *uniform);
char *lorisk_shader_expand_includes (const char *text);
GdkPixbuf *lorisk_texture_get_pixbuf (LoriskTexture *texture);
guint lorisk_texture_get_texture_name (LoriskTexture *texture);

G_END_DECLS

#endif
