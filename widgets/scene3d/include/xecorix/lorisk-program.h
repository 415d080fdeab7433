/* Compiled and linked GL programs, one per shader and set of program
 * parameters, shared through a cache.  */
#ifndef XECORIX_LORISK_PROGRAM_H
#define XECORIX_LORISK_PROGRAM_H

#include <xecorix/lorisk-shader.h>

G_BEGIN_DECLS

struct _LoriskProgramParameters {
  guint base : 1;
  guint vertex_textures : 1;
  guint bone_texture : 1;
  guint map : 1;
  guint envmap : 1;
  guint lightmap : 1;
  guint normal_map : 1;
  guint specular_map : 1;
  guint alpha_map : 1;
  guint bump_map : 1;
  guint vertex_colors : 2;
  guint fog : 3;
  guint metal : 1;
  guint wrap_around : 1;
  guint double_sided : 1;
  guint flip_sided : 1;
  guint16 max_dir_lights;
  guint16 max_point_lights;
  guint16 max_spot_lights;
  guint16 max_hemi_lights;
  guint16 max_shadows;
  guint16 max_bones;
  float alpha_test;
};

#define LORISK_TYPE_PROGRAM (lorisk_program_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskProgram, lorisk_program, LORISK, PROGRAM, GObject)
struct _LoriskProgramClass {
  GObjectClass parent_class;
};

LoriskProgram *lorisk_program_new (LoriskShader *shader, const LoriskProgramParameters *parameters);
void lorisk_program_use (LoriskProgram *program);
gint32 lorisk_program_lookup_uniform_location (LoriskProgram *program, GQuark name);
gint32 lorisk_program_lookup_uniform_location_from_string (LoriskProgram *program, const char *name);
gint32 lorisk_program_lookup_attribute_location (LoriskProgram *program, GQuark name);
gint32 lorisk_program_lookup_attribute_location_from_string (LoriskProgram *program, const char *name);

LoriskProgramCache *lorisk_program_cache_new (void);
LoriskProgram *lorisk_program_cache_get (
    LoriskProgramCache *cache, LoriskShader *shader, const LoriskProgramParameters *parameters);
void lorisk_program_cache_free (LoriskProgramCache *cache);

/* GL shader object of @kind (GL_VERTEX_SHADER, ...) compiled from @source.  */
guint create_shader (guint kind, const char *source);
const char *precision_to_string (LoriskPrecision precision);


G_END_DECLS

#endif
