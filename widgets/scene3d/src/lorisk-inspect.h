/* What the tests look at inside the library: counts, flags and the
 * renderer's lists, the program builder's texts and the GL names behind
 * programs and textures.  Not part of the installed headers.  */
#ifndef XECORIX_LORISK_INSPECT_H
#define XECORIX_LORISK_INSPECT_H

#include <xecorix/lorisk.h>

G_BEGIN_DECLS

/**
 * lorisk_geometry_get_face:
 * @geometry: a #LoriskGeometry
 * @index: the face's index, below the number of faces
 *
 * Returns: (transfer none): the face, inside the geometry's array (moved by the next
 *   lorisk_geometry_add_face())
 */
LoriskFace *lorisk_geometry_get_face (LoriskGeometry *geometry, guint index);
/**
 * lorisk_geometry_get_groups:
 * @geometry: a #LoriskGeometry
 *
 * The groups made by the first realization (borrowed; none before).
 *
 * Returns: (transfer none) (nullable) (element-type LoriskGeometryGroup): the groups
 */
GPtrArray *lorisk_geometry_get_groups (LoriskGeometry *geometry);
/**
 * lorisk_object_get_n_children:
 * @object: a #LoriskObject
 *
 * Returns: the number of direct children
 */
gint lorisk_object_get_n_children (LoriskObject *object);
/**
 * lorisk_object_is_realized:
 * @object: a #LoriskObject
 *
 * Returns: TRUE between lorisk_object_realize() and lorisk_object_unrealize()
 */
gboolean lorisk_object_is_realized (LoriskObject *object);
/**
 * lorisk_program_get_program:
 * @program: a #LoriskProgram
 *
 * Returns: the name of the GL program object
 */
guint lorisk_program_get_program (LoriskProgram *program);
/**
 * lorisk_program_get_shader:
 * @program: a #LoriskProgram
 *
 * Returns: (transfer none): the shader the program was built from
 */
LoriskShader *lorisk_program_get_shader (LoriskProgram *program);
/**
 * lorisk_program_get_parameters:
 * @program: a #LoriskProgram
 *
 * Returns: (transfer none): the program's copy of its parameters
 */
const LoriskProgramParameters *lorisk_program_get_parameters (LoriskProgram *program);
/**
 * lorisk_program_build_vertex_text:
 * @shader: the shader whose vertex text is completed
 * @parameters: the parameters that choose the #defines
 *
 * The complete texts the program builder compiles for @shader and
 * @parameters (new strings).
 *
 * Returns: (transfer full): a new string, freed with g_free()
 */
char *lorisk_program_build_vertex_text (LoriskShader *shader, const LoriskProgramParameters *parameters);
/**
 * lorisk_program_build_fragment_text:
 * @shader: the shader whose fragment text is completed
 * @parameters: the parameters that choose the #defines
 *
 * Returns: (transfer full): a new string, freed with g_free()
 */
char *lorisk_program_build_fragment_text (LoriskShader *shader, const LoriskProgramParameters *parameters);
/**
 * lorisk_renderer_get_size:
 * @renderer: a #LoriskRenderer
 * @width: (out) (optional): where the drawing width is put, in pixels
 * @height: (out) (optional): where the drawing height is put, in pixels
 */
void lorisk_renderer_get_size (LoriskRenderer *renderer, gint *width, gint *height);
/**
 * lorisk_renderer_get_viewport:
 * @renderer: a #LoriskRenderer
 * @x: (out) (optional): where the left edge is put, in pixels
 * @y: (out) (optional): where the bottom edge is put, in pixels
 * @width: (out) (optional): where the width is put, in pixels
 * @height: (out) (optional): where the height is put, in pixels
 */
void lorisk_renderer_get_viewport (LoriskRenderer *renderer, float *x, float *y, float *width, float *height);
/**
 * lorisk_renderer_set_sort_objects:
 * @renderer: a #LoriskRenderer
 * @flag: TRUE to sort the objects of each list by depth before drawing
 */
void lorisk_renderer_set_sort_objects (LoriskRenderer *renderer, gboolean flag);
/**
 * lorisk_renderer_get_opaque_objects:
 * @renderer: a #LoriskRenderer
 *
 * The lists of the last frame, in drawing order (borrowed records), and
 * its light set-up.
 *
 * Returns: (transfer none) (element-type LoriskObjectBuffer): the opaque objects
 */
GPtrArray *lorisk_renderer_get_opaque_objects (LoriskRenderer *renderer);
/**
 * lorisk_renderer_get_transparent_objects:
 * @renderer: a #LoriskRenderer
 *
 * Returns: (transfer none) (element-type LoriskObjectBuffer): the transparent objects
 */
GPtrArray *lorisk_renderer_get_transparent_objects (LoriskRenderer *renderer);
/**
 * lorisk_renderer_get_light_setup:
 * @renderer: a #LoriskRenderer
 *
 * Returns: (transfer none): the light set-up of the last frame
 */
const LoriskLightSetup *lorisk_renderer_get_light_setup (LoriskRenderer *renderer);
/**
 * lorisk_scene_get_context_use_count:
 * @scene: a #LoriskScene
 *
 * Returns: the number of uses of the scene's GL context
 */
gint lorisk_scene_get_context_use_count (LoriskScene *scene);
/**
 * lorisk_uniform_free:
 * @uniform: a #LoriskUniform, freed with its value
 */
void lorisk_uniform_free (LoriskUniform *uniform);
/**
 * lorisk_shader_expand_includes:
 * @text: a GLSL text
 *
 * Returns: (transfer full): a new string, @text with its "#include" lines replaced by the chunks they
 *   name
 */
char *lorisk_shader_expand_includes (const char *text);
/**
 * lorisk_texture_get_pixbuf:
 * @texture: a #LoriskTexture
 *
 * Returns: (transfer none) (nullable): the texture's image
 */
GdkPixbuf *lorisk_texture_get_pixbuf (LoriskTexture *texture);
/**
 * lorisk_texture_get_texture_name:
 * @texture: a #LoriskTexture
 *
 * Returns: the name of the GL texture object, 0 before the first bind
 */
guint lorisk_texture_get_texture_name (LoriskTexture *texture);

G_END_DECLS

#endif
