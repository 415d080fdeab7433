/* Uniform records and tables, and shaders: definitions, a uniform table and
 * the vertex and fragment texts.  The library of named shaders and of
 * predefined uniform sets lives for the whole process.  */
#ifndef XECORIX_LORISK_SHADER_H
#define XECORIX_LORISK_SHADER_H

#include <xecorix/lorisk-types.h>
#include <xecorix/lorisk-texture.h>

G_BEGIN_DECLS

/* One uniform of a program: its name, type, location in the linked program
 * (0 until looked up) and whether its value must be loaded again; the
 * value member used follows @type (arrays, matrices and textures are
 * owned by the uniform and freed with it). */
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

/**
 * lorisk_uniform_new:
 * @name: the uniform's name in the GLSL texts
 * @type: the type of its value
 *
 * Uniforms, uniform sets and shaders are used from the thread that
 * renders; only the _load functions touch GL (the renderer's context
 * current).
 *
 * A new uniform of @name and @type with a zero value, location 0 and
 * needing an update.  It is freed by the LoriskUniforms it is added to.
 *
 * Returns: (transfer full): a new uniform
 */
LoriskUniform *lorisk_uniform_new (const char *name, LoriskUniformType type);
/**
 * lorisk_uniform_newq:
 * @name: the uniform's name in the GLSL texts, as a quark
 * @type: the type of its value
 *
 * Returns: (transfer full): a new uniform
 */
LoriskUniform *lorisk_uniform_newq (GQuark name, LoriskUniformType type);
/**
 * lorisk_uniform_get_name:
 * @uniform: a #LoriskUniform
 *
 * The uniform's name as a string (static, interned) and as a quark.
 *
 * Returns: (transfer none): the name
 */
const char *lorisk_uniform_get_name (LoriskUniform *uniform);
/**
 * lorisk_uniform_get_qname:
 * @uniform: a #LoriskUniform
 *
 * Returns: the name as a quark
 */
GQuark lorisk_uniform_get_qname (LoriskUniform *uniform);
/**
 * lorisk_uniform_set_location:
 * @uniform: a #LoriskUniform
 * @location: the location in the current program, -1 when the program does not use it
 *
 * The location in the current program (-1: not used, nothing is loaded),
 * and whether the next load sends the value.
 */
void lorisk_uniform_set_location (LoriskUniform *uniform, gint32 location);
/**
 * lorisk_uniform_set_needs_update:
 * @uniform: a #LoriskUniform
 * @flag: TRUE to send the value at the next load
 */
void lorisk_uniform_set_needs_update (LoriskUniform *uniform, gboolean flag);
/**
 * lorisk_uniform_set_float:
 * @uniform: a #LoriskUniform of a float
 * @value: the value
 *
 * Set the value; each setter needs a uniform of the matching type (a
 * critical warning otherwise).  Arrays and textures are referenced, a
 * colour's alpha is dropped, vectors are copied.
 */
void lorisk_uniform_set_float (LoriskUniform *uniform, float value);
/**
 * lorisk_uniform_set_float_array:
 * @uniform: a #LoriskUniform of a float array, which references @array
 * @array: (nullable) (element-type gfloat): the floats, or NULL
 */
void lorisk_uniform_set_float_array (LoriskUniform *uniform, GArray *array);
/**
 * lorisk_uniform_set_float3_array:
 * @uniform: a #LoriskUniform of a vec3 array, which references @array (three floats a vector)
 * @array: (nullable) (element-type gfloat): the floats, or NULL
 */
void lorisk_uniform_set_float3_array (LoriskUniform *uniform, GArray *array);
/**
 * lorisk_uniform_set_int:
 * @uniform: a #LoriskUniform of an integer
 * @value: the value
 */
void lorisk_uniform_set_int (LoriskUniform *uniform, gint32 value);
/**
 * lorisk_uniform_set_color:
 * @uniform: a #LoriskUniform of a colour
 * @color: the colour, whose red, green and blue are copied
 */
void lorisk_uniform_set_color (LoriskUniform *uniform, const GdkRGBA *color);
/**
 * lorisk_uniform_set_vec4:
 * @uniform: a #LoriskUniform of a vec4
 * @vector: the vector, copied
 */
void lorisk_uniform_set_vec4 (LoriskUniform *uniform, const graphene_vec4_t *vector);
/**
 * lorisk_uniform_set_texture:
 * @uniform: a #LoriskUniform of a texture, which references @texture
 * @texture: (nullable): the texture, or NULL
 */
void lorisk_uniform_set_texture (LoriskUniform *uniform, LoriskTexture *texture);
/**
 * lorisk_uniform_load:
 * @uniform: a #LoriskUniform
 * @renderer: the renderer drawing, whose context is current
 *
 * Sends the value to the uniform's location when it has one and needs an
 * update; a texture takes the renderer's next texture unit.
 */
void lorisk_uniform_load (LoriskUniform *uniform, LoriskRenderer *renderer);

#define LORISK_TYPE_UNIFORMS (lorisk_uniforms_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskUniforms, lorisk_uniforms, LORISK, UNIFORMS, GObject)
struct _LoriskUniformsClass {
  GObjectClass parent_class;
};

/**
 * lorisk_uniforms_new:
 *
 * A new empty set of uniforms by name (transfer full).
 *
 * Returns: (transfer full): a new set of uniforms
 */
LoriskUniforms *lorisk_uniforms_new (void);
/**
 * lorisk_uniforms_add:
 * @uniforms: a #LoriskUniforms
 * @uniform: (transfer full): the uniform
 *
 * Adds @uniform, which the set now owns, replacing (and freeing) one of the
 * same name.
 */
void lorisk_uniforms_add (LoriskUniforms *uniforms, LoriskUniform *uniform);
/**
 * lorisk_uniforms_lookup:
 * @uniforms: a #LoriskUniforms
 * @name: the uniform's name, as a quark
 *
 * The uniform of @name (transfer none, owned by the set), or NULL.
 *
 * Returns: (transfer none) (nullable): the uniform
 */
LoriskUniform *lorisk_uniforms_lookup (LoriskUniforms *uniforms, GQuark name);
/**
 * lorisk_uniforms_lookup_from_string:
 * @uniforms: a #LoriskUniforms
 * @name: the uniform's name
 *
 * Returns: (transfer none) (nullable): the uniform
 */
LoriskUniform *lorisk_uniforms_lookup_from_string (LoriskUniforms *uniforms, const char *name);
/**
 * lorisk_uniforms_get_all:
 * @uniforms: a #LoriskUniforms
 *
 * Every uniform of the set, in no order (transfer container: free the
 * list with g_list_free(), the uniforms belong to the set).
 *
 * Returns: (transfer container) (element-type LoriskUniform): a new list of the uniforms
 */
GList *lorisk_uniforms_get_all (LoriskUniforms *uniforms);
/**
 * lorisk_uniforms_merge:
 * @target: the #LoriskUniforms added to
 * @source: the #LoriskUniforms whose uniforms are copied
 *
 * Adds copies of @source's uniforms to @target (same names replaced);
 * clone makes a new set (transfer full) of copies.
 */
void lorisk_uniforms_merge (LoriskUniforms *target, LoriskUniforms *source);
/**
 * lorisk_uniforms_clone:
 * @uniforms: a #LoriskUniforms
 *
 * Returns: (transfer full): a new set of copies
 */
LoriskUniforms *lorisk_uniforms_clone (LoriskUniforms *uniforms);
/**
 * lorisk_uniforms_new_from_definitions: (skip)
 * @definitions: the uniforms' names, types and default values, @count of them
 * @count: the number of definitions
 *
 * A new set (transfer full) with a uniform per definition and its default
 * value; a default of an unsupported type aborts (a programming error).
 *
 * Returns: (transfer full): a new set of uniforms
 */
LoriskUniforms *lorisk_uniforms_new_from_definitions (
    const LoriskUniformDefinition *definitions, guint count);
/**
 * lorisk_uniforms_load:
 * @uniforms: a #LoriskUniforms
 * @renderer: the renderer drawing, whose context is current
 *
 * Loads every uniform of the set (see lorisk_uniform_load()).
 */
void lorisk_uniforms_load (LoriskUniforms *uniforms, LoriskRenderer *renderer);
/**
 * lorisk_uniforms_set_float:
 * @uniforms: a #LoriskUniforms
 * @name: the uniform's name
 * @value: the value
 *
 * Set the uniform @name of the set as the lorisk_uniform_set_ functions
 * do; nothing when the set has no such uniform.
 */
void lorisk_uniforms_set_float (LoriskUniforms *uniforms, const char *name, float value);
/**
 * lorisk_uniforms_set_float_array:
 * @uniforms: a #LoriskUniforms
 * @name: the uniform's name
 * @value: (nullable) (element-type gfloat): the floats, or NULL
 */
void lorisk_uniforms_set_float_array (LoriskUniforms *uniforms, const char *name, GArray *value);
/**
 * lorisk_uniforms_set_float3_array:
 * @uniforms: a #LoriskUniforms
 * @name: the uniform's name
 * @value: (nullable) (element-type gfloat): the floats, or NULL
 */
void lorisk_uniforms_set_float3_array (LoriskUniforms *uniforms, const char *name, GArray *value);
/**
 * lorisk_uniforms_set_int:
 * @uniforms: a #LoriskUniforms
 * @name: the uniform's name
 * @value: the value
 */
void lorisk_uniforms_set_int (LoriskUniforms *uniforms, const char *name, gint32 value);
/**
 * lorisk_uniforms_set_color:
 * @uniforms: a #LoriskUniforms
 * @name: the uniform's name
 * @value: the colour, whose red, green and blue are copied
 */
void lorisk_uniforms_set_color (LoriskUniforms *uniforms, const char *name, const GdkRGBA *value);
/**
 * lorisk_uniforms_set_vec4:
 * @uniforms: a #LoriskUniforms
 * @name: the uniform's name
 * @value: the vector, copied
 */
void lorisk_uniforms_set_vec4 (LoriskUniforms *uniforms, const char *name, const graphene_vec4_t *value);
/**
 * lorisk_uniforms_set_texture:
 * @uniforms: a #LoriskUniforms
 * @name: the uniform's name
 * @value: the texture, referenced
 */
void lorisk_uniforms_set_texture (LoriskUniforms *uniforms, const char *name, LoriskTexture *value);
/**
 * lorisk_get_uniforms_from_library:
 * @name: the name of the predefined set
 *
 * The predefined uniform set @name ("common", "lights", ...; transfer
 * none, kept for the process), or NULL with a warning for an unknown name.
 *
 * Returns: (transfer none) (nullable): the uniform set
 */
LoriskUniforms *lorisk_get_uniforms_from_library (const char *name);

/* The shader class adds no methods of its own. */
#define LORISK_TYPE_SHADER (lorisk_shader_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskShader, lorisk_shader, LORISK, SHADER, GObject)
struct _LoriskShaderClass {
  GObjectClass parent_class;
};

/* @defines alternates names and values (strings).  */
/**
 * lorisk_shader_new:
 * @defines: (nullable) (element-type utf8): the defines, or NULL
 * @uniforms: (nullable): the uniforms, or NULL
 * @vertex_text: (nullable): the vertex text, or NULL
 * @fragment_text: (nullable): the fragment text, or NULL
 *
 * A new shader (transfer full) of GLSL texts (copied; NULL for the default
 * texts), @defines (referenced, may be NULL) and @uniforms (referenced;
 * NULL for an empty set).
 *
 * Returns: (transfer full): a new shader
 */
LoriskShader *lorisk_shader_new (
    GPtrArray *defines, LoriskUniforms *uniforms, const char *vertex_text, const char *fragment_text);
/**
 * lorisk_shader_new_from_definitions: (skip)
 * @library_names: (nullable): the library names, or NULL
 * @definitions: the shader's own uniforms, @count of them
 * @count: the number of @definitions
 * @vertex_text: (nullable): the vertex text, or NULL
 * @fragment_text: (nullable): the fragment text, or NULL
 *
 * A new shader (transfer full) whose uniforms are copies of the library
 * sets named in the NULL-ended @library_names plus @count own
 * @definitions, and whose texts have their "#include" lines expanded.
 *
 * Returns: (transfer full): a new shader
 */
LoriskShader *lorisk_shader_new_from_definitions (const char *const *library_names,
    const LoriskUniformDefinition *definitions, guint count, const char *vertex_text,
    const char *fragment_text);
/**
 * lorisk_shader_clone:
 * @shader: a #LoriskShader
 *
 * A new shader (transfer full) with the same texts and a copy of the
 * uniforms, so that its values can differ; it references the original.
 *
 * Returns: (transfer full): a new shader
 */
LoriskShader *lorisk_shader_clone (LoriskShader *shader);
/**
 * lorisk_shader_equal:
 * @a: a #LoriskShader
 * @b: the #LoriskShader compared with @a
 *
 * Whether two shaders have the same defines and texts, and a hash of
 * the texts for the program cache.
 */
gboolean lorisk_shader_equal (LoriskShader *a, LoriskShader *b);
/**
 * lorisk_shader_hash:
 * @shader: a #LoriskShader
 *
 * Returns: the hash of the shader's texts
 */
guint32 lorisk_shader_hash (LoriskShader *shader);
/**
 * lorisk_shader_get_defines:
 * @shader: a #LoriskShader
 *
 * The defines, the uniforms and the texts (transfer none, owned by the
 * shader; defines may be NULL).
 *
 * Returns: (transfer none) (nullable) (element-type utf8): the defines
 */
GPtrArray *lorisk_shader_get_defines (LoriskShader *shader);
/**
 * lorisk_shader_get_uniforms:
 * @shader: a #LoriskShader
 *
 * Returns: (transfer none): the uniforms
 */
LoriskUniforms *lorisk_shader_get_uniforms (LoriskShader *shader);
/**
 * lorisk_shader_get_vertex_shader_text:
 * @shader: a #LoriskShader
 *
 * Returns: (transfer none): the vertex shader text
 */
const char *lorisk_shader_get_vertex_shader_text (LoriskShader *shader);
/**
 * lorisk_shader_get_fragment_shader_text:
 * @shader: a #LoriskShader
 *
 * Returns: (transfer none): the fragment shader text
 */
const char *lorisk_shader_get_fragment_shader_text (LoriskShader *shader);
/**
 * lorisk_get_shader_from_library:
 * @name: the library shader's name
 *
 * The library shader @name ("basic", "lambert", "phong", ...; transfer
 * none, kept for the process), or NULL with a warning for an unknown name;
 * clone returns a new clone of it (transfer full) to give a material its
 * own uniform values.
 *
 * Returns: (transfer none) (nullable): the library shader
 */
LoriskShader *lorisk_get_shader_from_library (const char *name);
/**
 * lorisk_clone_shader_from_library:
 * @name: the library shader's name
 *
 * Returns: (transfer full) (nullable): a new clone of the library shader
 */
LoriskShader *lorisk_clone_shader_from_library (const char *name);
/**
 * lorisk_shader_update_uniform_locations_for_program:
 * @shader: a #LoriskShader
 * @program: the linked program the locations are looked up in
 *
 * Stores in each of the shader's uniforms its location in @program.
 */
void lorisk_shader_update_uniform_locations_for_program (LoriskShader *shader, LoriskProgram *program);

/**
 * lorisk_get_resource:
 *
 * The shader chunks' resource bundle, and the expansion of the "#include"
 * lines of a shader text (a new string).
 *
 * Returns: (transfer none): the resource bundle
 */
GResource *lorisk_get_resource (void);

G_END_DECLS

#endif
