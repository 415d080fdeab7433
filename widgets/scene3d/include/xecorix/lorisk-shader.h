/* Uniform records and tables, and shaders: definitions, a uniform table and
 * the vertex and fragment texts.  The library of named shaders and of
 * predefined uniform sets lives for the whole process.  */
#ifndef XECORIX_LORISK_SHADER_H
#define XECORIX_LORISK_SHADER_H

#include <xecorix/lorisk-types.h>
#include <xecorix/lorisk-texture.h>

G_BEGIN_DECLS

struct _LoriskUniform {
  GQuark name;
  LoriskUniformType type;
  gint32 location;
  gboolean needs_update;
  union {
    gint32 i;
    float f[4];
    GArray *array;
    float *matrix;
    LoriskTexture *texture;
    GPtrArray *textures;
  } value;
};

/* Static input of lorisk_uniforms_new_from_definitions (): the default
 * points at one gint32 or float, at 2, 3 or 4 floats for vectors, and at a
 * GdkRGBA for colours.  */
typedef struct {
  const char *name;
  LoriskUniformType type;
  gconstpointer default_value;
} LoriskUniformDefinition;

LoriskUniform *lorisk_uniform_new (const char *name, LoriskUniformType type);
LoriskUniform *lorisk_uniform_newq (GQuark name, LoriskUniformType type);
const char *lorisk_uniform_get_name (LoriskUniform *uniform);
GQuark lorisk_uniform_get_qname (LoriskUniform *uniform);
void lorisk_uniform_set_location (LoriskUniform *uniform, gint32 location);
void lorisk_uniform_set_needs_update (LoriskUniform *uniform, gboolean flag);
void lorisk_uniform_set_float (LoriskUniform *uniform, float value);
void lorisk_uniform_set_float_array (LoriskUniform *uniform, GArray *array);
void lorisk_uniform_set_float3_array (LoriskUniform *uniform, GArray *array);
void lorisk_uniform_set_int (LoriskUniform *uniform, gint32 value);
void lorisk_uniform_set_color (LoriskUniform *uniform, const GdkRGBA *color);
void lorisk_uniform_set_vec4 (LoriskUniform *uniform, const graphene_vec4_t *vector);
void lorisk_uniform_set_texture (LoriskUniform *uniform, LoriskTexture *texture);
void lorisk_uniform_load (LoriskUniform *uniform, LoriskRenderer *renderer);

#define LORISK_TYPE_UNIFORMS (lorisk_uniforms_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskUniforms, lorisk_uniforms, LORISK, UNIFORMS, GObject)
struct _LoriskUniformsClass {
  GObjectClass parent_class;
};

LoriskUniforms *lorisk_uniforms_new (void);
void lorisk_uniforms_add (LoriskUniforms *uniforms, LoriskUniform *uniform);
LoriskUniform *lorisk_uniforms_lookup (LoriskUniforms *uniforms, GQuark name);
LoriskUniform *lorisk_uniforms_lookup_from_string (LoriskUniforms *uniforms, const char *name);
GList *lorisk_uniforms_get_all (LoriskUniforms *uniforms);
void lorisk_uniforms_merge (LoriskUniforms *target, LoriskUniforms *source);
LoriskUniforms *lorisk_uniforms_clone (LoriskUniforms *uniforms);
LoriskUniforms *lorisk_uniforms_new_from_definitions (
    const LoriskUniformDefinition *definitions, guint count);
void lorisk_uniforms_load (LoriskUniforms *uniforms, LoriskRenderer *renderer);
void lorisk_uniforms_set_float (LoriskUniforms *uniforms, const char *name, float value);
void lorisk_uniforms_set_float_array (LoriskUniforms *uniforms, const char *name, GArray *array);
void lorisk_uniforms_set_float3_array (LoriskUniforms *uniforms, const char *name, GArray *array);
void lorisk_uniforms_set_int (LoriskUniforms *uniforms, const char *name, gint32 value);
void lorisk_uniforms_set_color (LoriskUniforms *uniforms, const char *name, const GdkRGBA *color);
void lorisk_uniforms_set_vec4 (LoriskUniforms *uniforms, const char *name, const graphene_vec4_t *vector);
void lorisk_uniforms_set_texture (LoriskUniforms *uniforms, const char *name, LoriskTexture *texture);
LoriskUniforms *lorisk_get_uniforms_from_library (const char *name);

#define LORISK_TYPE_SHADER (lorisk_shader_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskShader, lorisk_shader, LORISK, SHADER, GObject)
struct _LoriskShaderClass {
  GObjectClass parent_class;
};

/* @defines alternates names and values (strings).  */
LoriskShader *lorisk_shader_new (
    GPtrArray *defines, LoriskUniforms *uniforms, const char *vertex_text, const char *fragment_text);
LoriskShader *lorisk_shader_new_from_definitions (const char *const *library_names,
    const LoriskUniformDefinition *definitions, guint count, const char *vertex_text,
    const char *fragment_text);
LoriskShader *lorisk_shader_clone (LoriskShader *shader);
gboolean lorisk_shader_equal (LoriskShader *a, LoriskShader *b);
guint32 lorisk_shader_hash (LoriskShader *shader);
GPtrArray *lorisk_shader_get_defines (LoriskShader *shader);
LoriskUniforms *lorisk_shader_get_uniforms (LoriskShader *shader);
const char *lorisk_shader_get_vertex_shader_text (LoriskShader *shader);
const char *lorisk_shader_get_fragment_shader_text (LoriskShader *shader);
LoriskShader *lorisk_get_shader_from_library (const char *name);
LoriskShader *lorisk_clone_shader_from_library (const char *name);
void lorisk_shader_update_uniform_locations_for_program (LoriskShader *shader, LoriskProgram *program);

/* The shader chunks' resource bundle, and the expansion of the "#include"
 * lines of a shader text (a new string).  */
GResource *lorisk_get_resource (void);

G_END_DECLS

#endif
