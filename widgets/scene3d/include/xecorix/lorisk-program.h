/* Compiled and linked GL programs, one per shader and set of program
 * parameters, shared through a cache.  */
#ifndef XECORIX_LORISK_PROGRAM_H
#define XECORIX_LORISK_PROGRAM_H

#include <xecorix/lorisk-shader.h>

G_BEGIN_DECLS

/* What a program is built for: each flag or count becomes a #define of the
 * shader texts, so two sets that compare equal share one program of the
 * cache.  Materials and lights fill it in for each draw. */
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

/* The program class adds no methods of its own. */
#define LORISK_TYPE_PROGRAM (lorisk_program_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskProgram, lorisk_program, LORISK, PROGRAM, GObject)
struct _LoriskProgramClass {
  GObjectClass parent_class;
};

/**
 * lorisk_program_new:
 * @shader: the shader whose texts are compiled, referenced
 * @parameters: the parameters that choose the #defines, copied
 *
 * Programs are GL objects: make them, use them and drop them with the
 * renderer's GL context current, from the thread that renders.
 *
 * A new program (transfer full) compiled and linked from @shader's GLSL
 * 1.20 texts with the #defines @parameters (copied) ask for; it references
 * the shader.  Compile and link failures are not returned: they are logged
 * as warnings and the program draws nothing.
 *
 * Returns: (transfer full): a new program
 */
LoriskProgram *lorisk_program_new (LoriskShader *shader, const LoriskProgramParameters *parameters);
/**
 * lorisk_program_use:
 * @program: a #LoriskProgram
 *
 * Makes the program the current GL program.
 */
void lorisk_program_use (LoriskProgram *program);
/**
 * lorisk_program_lookup_uniform_location:
 * @program: a #LoriskProgram
 * @name: the uniform's name, as a quark
 *
 * The location of a uniform or an attribute the program uses, by quark or
 * by name; -1 when the program has none of that name.
 *
 * Returns: the uniform's location, -1 when the program has none of @name
 */
gint32 lorisk_program_lookup_uniform_location (LoriskProgram *program, GQuark name);
/**
 * lorisk_program_lookup_uniform_location_from_string:
 * @program: a #LoriskProgram
 * @name: the uniform's name
 *
 * Returns: the uniform's location, -1 when the program has none of @name
 */
gint32 lorisk_program_lookup_uniform_location_from_string (LoriskProgram *program, const char *name);
/**
 * lorisk_program_lookup_attribute_location:
 * @program: a #LoriskProgram
 * @name: the attribute's name, as a quark
 *
 * Returns: the attribute's location, -1 when the program has none of @name
 */
gint32 lorisk_program_lookup_attribute_location (LoriskProgram *program, GQuark name);
/**
 * lorisk_program_lookup_attribute_location_from_string:
 * @program: a #LoriskProgram
 * @name: the attribute's name
 *
 * Returns: the attribute's location, -1 when the program has none of @name
 */
gint32 lorisk_program_lookup_attribute_location_from_string (LoriskProgram *program, const char *name);

/**
 * lorisk_program_cache_new:
 *
 * A cache of programs by shader and parameters (free with
 * lorisk_program_cache_free(); NULL is accepted).  get returns the cached
 * program with a new reference, or builds, caches and returns a new one
 * (transfer full either way).  The cache holds no reference: a program
 * leaves it when it is disposed, and freeing the cache leaves the
 * programs alive.
 *
 * Returns: (transfer full): a new cache
 */
LoriskProgramCache *lorisk_program_cache_new (void);
/**
 * lorisk_program_cache_get:
 * @cache: a #LoriskProgramCache
 * @shader: the shader of the program
 * @parameters: the parameters of the program
 *
 * Returns: (transfer full): the program
 */
LoriskProgram *lorisk_program_cache_get (
    LoriskProgramCache *cache, LoriskShader *shader, const LoriskProgramParameters *parameters);
/**
 * lorisk_program_cache_free: (skip)
 * @cache: (nullable): the cache, or NULL
 */
void lorisk_program_cache_free (LoriskProgramCache *cache);

/* GL shader object of @kind (GL_VERTEX_SHADER, ...) compiled from @source.  */
/**
 * create_shader:
 * @kind: the kind of shader object, GL_VERTEX_SHADER or GL_FRAGMENT_SHADER
 * @source: the GLSL text compiled
 *
 * Failures are logged as warnings; the shader object is returned anyway
 * (delete it with glDeleteShader()).
 *
 * Returns: the name of the new GL shader object
 */
guint create_shader (guint kind, const char *source);
/**
 * precision_to_string:
 * @precision: a #LoriskPrecision
 *
 * The GLSL qualifier of @precision ("lowp", "mediump", "highp"), static;
 * NULL for another value.
 *
 * Returns: (transfer none) (nullable): the string
 */
const char *precision_to_string (LoriskPrecision precision);

G_END_DECLS

#endif
