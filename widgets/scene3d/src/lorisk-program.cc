// GL programs built from a shader and program parameters, and the cache
// that shares them.
#include "lorisk-private.h"

#include <cmath>
#include <cstring>

// Generates GLSL source for a vertex and a fragment stage out of a shader and a set of parameters,
// links them into a GL program and lets callers with equal inputs share the result. Each program
// records its uniform and attribute locations once, right after linking, so later lookups need no
// GL call. The cache table maps a key to a program without owning it, and the program points back
// at its cache so that it can remove its own entry on disposal. Creating a program needs a current
// GL context, while building the texts does not.
struct _LoriskProgramCache {
  GHashTable *table;
};

// A cache key: the shader and a copy of the parameters.
typedef struct {
  // Borrowed: in a stored key this is the program's own shader pointer, which the program's
  // reference keeps alive until after the entry is removed.
  LoriskShader *shader;
  LoriskProgramParameters parameters;
} CacheKey;

typedef struct {
  // Both tables map a quark to a location, with the two integers packed into the pointers, so
  // there is nothing to free per entry.
  GHashTable *uniform_locations;
  GHashTable *attribute_locations;
  GLuint program;
  // Back pointer without a reference, null for a program made outside a cache or one whose cache
  // has been freed.
  LoriskProgramCache *cache;
  LoriskShader *shader;
  LoriskProgramParameters parameters;
} LoriskProgramPrivate;

// GObject hands out the private data zeroed, so until they are set the cache is null and the
// program name is 0, which dispose and finalize both test for.
G_DEFINE_TYPE_WITH_PRIVATE (LoriskProgram, lorisk_program, G_TYPE_OBJECT)

#define PRIV(p) ((LoriskProgramPrivate *) lorisk_program_get_instance_private (LORISK_PROGRAM (p)))

static void
lorisk_program_dispose (GObject *gobject)
{
  LoriskProgramPrivate *priv = PRIV (gobject);
  // The cache holds no reference: a program leaves it when it goes.
  if (priv->cache != nullptr)
    {
      // The stack key matches the stored heap key by value, and removal frees the stored one. This
      // needs priv->shader to be still alive and to hash as it did at insertion, which is why the
      // shader is released in finalize and not here.
      CacheKey key = { priv->shader, priv->parameters };
      g_hash_table_remove (priv->cache->table, &key);
      // Dispose may run more than once on an object, and the null makes a second run skip the
      // removal.
      priv->cache = nullptr;
    }
  G_OBJECT_CLASS (lorisk_program_parent_class)->dispose (gobject);
}

static void
lorisk_program_finalize (GObject *gobject)
{
  LoriskProgramPrivate *priv = PRIV (gobject);
  if (priv->program != 0 && lorisk_gl_context_is_current ())
    glDeleteProgram (priv->program);
  g_hash_table_unref (priv->uniform_locations);
  g_hash_table_unref (priv->attribute_locations);
  g_clear_object (&priv->shader);
  G_OBJECT_CLASS (lorisk_program_parent_class)->finalize (gobject);
}

static void
lorisk_program_class_init (LoriskProgramClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = lorisk_program_dispose;
  G_OBJECT_CLASS (klass)->finalize = lorisk_program_finalize;
}

static void
lorisk_program_init (LoriskProgram *program)
{
  LoriskProgramPrivate *priv = PRIV (program);
  priv->uniform_locations = g_hash_table_new (g_direct_hash, g_direct_equal);
  priv->attribute_locations = g_hash_table_new (g_direct_hash, g_direct_equal);
}

// Reads the array as name and value pairs. Testing i + 1 against the length drops an unpaired last
// name: with 5 entries the loop takes 0 and 2, then stops at 4. It also copes with an empty array,
// where len - 1 would wrap around.
static void
append_defines (GString *s, LoriskShader *shader)
{
  GPtrArray *defines = lorisk_shader_get_defines (shader);
  if (defines == nullptr)
    return;
  for (guint i = 0; i + 1 < defines->len; i += 2)
    {
      const char *name = (const char *) g_ptr_array_index (defines, i);
      const char *value = (const char *) g_ptr_array_index (defines, i + 1);
      if (name != nullptr && value != nullptr)
        g_string_append_printf (s, "#define %s %s\n", name, value);
    }
}

// Used by both stages, so uniform arrays sized by these macros have the same length in each, as
// linking requires.
static void
append_light_counts (GString *s, const LoriskProgramParameters *p)
{
  g_string_append_printf (s,
      "#define MAX_DIR_LIGHTS %d\n#define MAX_POINT_LIGHTS %d\n#define MAX_SPOT_LIGHTS %d\n#define "
      "MAX_HEMI_LIGHTS %d\n",
      p->max_dir_lights, p->max_point_lights, p->max_spot_lights, p->max_hemi_lights);
}

// Declarations the shader's vertex text can rely on without making them itself. The conditional
// blocks depend on macros, so this must follow the defines. The flag table below sets USE_COLOR
// but not the morph or skinning macros, which have to come from the shader's own defines. Morphing
// takes eight attributes either way: four targets and four normals, or eight targets.
static const char vertex_preamble[] = "uniform mat4 modelMatrix;\n"
                                      "uniform mat4 modelViewMatrix;\n"
                                      "uniform mat4 projectionMatrix;\n"
                                      "uniform mat4 viewMatrix;\n"
                                      "uniform mat3 normalMatrix;\n"
                                      "uniform vec3 cameraPosition;\n"
                                      "attribute vec3 position;\n"
                                      "attribute vec3 normal;\n"
                                      "attribute vec2 uv;\n"
                                      "attribute vec2 uv2;\n"
                                      "#ifdef USE_COLOR\n"
                                      "\tattribute vec3 color;\n"
                                      "#endif\n"
                                      "#ifdef USE_MORPHTARGETS\n"
                                      "\tattribute vec3 morphTarget0;\n"
                                      "\tattribute vec3 morphTarget1;\n"
                                      "\tattribute vec3 morphTarget2;\n"
                                      "\tattribute vec3 morphTarget3;\n"
                                      "\t#ifdef USE_MORPHNORMALS\n"
                                      "\t\tattribute vec3 morphNormal0;\n"
                                      "\t\tattribute vec3 morphNormal1;\n"
                                      "\t\tattribute vec3 morphNormal2;\n"
                                      "\t\tattribute vec3 morphNormal3;\n"
                                      "\t#else\n"
                                      "\t\tattribute vec3 morphTarget4;\n"
                                      "\t\tattribute vec3 morphTarget5;\n"
                                      "\t\tattribute vec3 morphTarget6;\n"
                                      "\t\tattribute vec3 morphTarget7;\n"
                                      "\t#endif\n"
                                      "#endif\n"
                                      "#ifdef USE_SKINNING\n"
                                      "\tattribute vec4 skinIndex;\n"
                                      "\tattribute vec4 skinWeight;\n"
                                      "#endif\n";

extern "C" {

// Returns a new string that the caller frees with g_free. The order matters: GLSL wants #version
// ahead of everything but comments and blank space, and the defines must precede the preamble and
// the shader text that test them.
char *
lorisk_program_build_vertex_text (LoriskShader *shader, const LoriskProgramParameters *p)
{
  g_return_val_if_fail (LORISK_IS_SHADER (shader), NULL);
  g_return_val_if_fail (p != NULL, NULL);
  GString *s = g_string_new ("#version 120\n");
  append_defines (s, shader);
  if (p->vertex_textures)
    g_string_append (s, "#define VERTEX_TEXTURES\n");
  append_light_counts (s, p);
  g_string_append_printf (s, "#define MAX_SHADOWS %d\n#define MAX_BONES %d\n", p->max_shadows, p->max_bones);
  // Flags that are off leave their macro undefined instead of defining it as 0, so shader text has
  // to test them with #ifdef.
  struct {
    bool on;
    const char *text;
  } flags[] = {
    { p->map != 0, "#define USE_MAP\n" },
    { p->envmap != 0, "#define USE_ENVMAP\n" },
    { p->lightmap != 0, "#define USE_LIGHTMAP\n" },
    { p->bump_map != 0, "#define USE_BUMPMAP\n" },
    { p->vertex_colors != 0, "#define USE_COLOR\n" },
    { p->normal_map != 0, "#define USE_NORMALMAP\n" },
    { p->specular_map != 0, "#define USE_SPECULARMAP\n" },
    { p->alpha_map != 0, "#define USE_ALPHAMAP\n" },
    { p->wrap_around != 0, "#define WRAP_AROUND\n" },
    { p->double_sided != 0, "#define DOUBLE_SIDED\n" },
    { p->flip_sided != 0, "#define FLIP_SIDED\n" },
  };
  for (auto &flag : flags)
    if (flag.on)
      g_string_append (s, flag.text);
  g_string_append (s, vertex_preamble);
  g_string_append (s, lorisk_shader_get_vertex_shader_text (shader));
  return g_string_free (s, FALSE);
}

// Built like the vertex text and freed the same way by the caller. Feature macros that both stages
// use must be set from the same parameter in both tables, or the stages may disagree about what
// they share.
char *
lorisk_program_build_fragment_text (LoriskShader *shader, const LoriskProgramParameters *p)
{
  g_return_val_if_fail (LORISK_IS_SHADER (shader), NULL);
  g_return_val_if_fail (p != NULL, NULL);
  GString *s = g_string_new ("#version 120\n");
  append_defines (s, shader);
  append_light_counts (s, p);
  g_string_append_printf (s, "#define MAX_SHADOWS %d\n", p->max_shadows);
  // A zero threshold leaves ALPHATEST undefined, so #ifdef in the shader text can drop the test
  // altogether.
  if (p->alpha_test != 0)
    g_string_append_printf (s, "#define ALPHATEST %f\n", p->alpha_test);
  // Both low bits are needed for USE_FOG, and bits 1 and 2 for FOG_EXP2. A value of 3 gives
  // USE_FOG alone, 6 gives FOG_EXP2 alone, 7 gives both, and 1 or 2 gives neither.
  if ((p->fog & 3) == 3)
    g_string_append (s, "#define USE_FOG\n");
  if ((p->fog & 6) == 6)
    g_string_append (s, "#define FOG_EXP2\n");
  struct {
    bool on;
    const char *text;
  } flags[] = {
    { p->map != 0, "#define USE_MAP\n" },
    { p->envmap != 0, "#define USE_ENVMAP\n" },
    { p->lightmap != 0, "#define USE_LIGHTMAP\n" },
    { p->bump_map != 0, "#define USE_BUMPMAP\n" },
    { p->normal_map != 0, "#define USE_NORMALMAP\n" },
    { p->specular_map != 0, "#define USE_SPECULARMAP\n" },
    { p->alpha_map != 0, "#define USE_ALPHAMAP\n" },
    { p->vertex_colors != 0, "#define USE_COLOR\n" },
    { p->metal != 0, "#define METAL\n" },
    { p->wrap_around != 0, "#define WRAP_AROUND\n" },
    { p->double_sided != 0, "#define DOUBLE_SIDED\n" },
    { p->flip_sided != 0, "#define FLIP_SIDED\n" },
  };
  for (auto &flag : flags)
    if (flag.on)
      g_string_append (s, flag.text);
  g_string_append (s, "uniform mat4 viewMatrix;\nuniform vec3 cameraPosition;\n");
  g_string_append (s, lorisk_shader_get_fragment_shader_text (shader));
  return g_string_free (s, FALSE);
}

// Returns the shader name even when compilation fails. The failure is only logged here, and it
// shows up again as a link failure in lorisk_program_new. The caller owns the name and must delete
// it.
guint
create_shader (guint kind, const char *source)
{
  g_return_val_if_fail (source != NULL, 0);
  GLuint shader = glCreateShader (kind);
  glShaderSource (shader, 1, &source, nullptr);
  glCompileShader (shader);
  GLint ok = GL_FALSE;
  glGetShaderiv (shader, GL_COMPILE_STATUS, &ok);
  if (!ok)
    {
      GLint length = 0;
      glGetShaderiv (shader, GL_INFO_LOG_LENGTH, &length);
      // GL reports length 0 when there is no log. The minimum of one zeroed byte then still gives
      // the warning a terminated, empty string.
      char *log = (char *) g_malloc0 (MAX (length, 1));
      glGetShaderInfoLog (shader, length, nullptr, log);
      const char *stage = kind == GL_VERTEX_SHADER     ? "vertex"
                          : kind == GL_GEOMETRY_SHADER ? "geometry"
                          : kind == GL_FRAGMENT_SHADER ? "fragment"
                                                       : "unknown";
      g_warning ("Compile failure in %s shader:\n%s\n", stage, log);
      g_free (log);
    }
  return shader;
}

// The results are static strings, not to be freed. A value outside the three cases gives null.
const char *
precision_to_string (LoriskPrecision precision)
{
  switch (precision)
    {
    case LORISK_PRECISION_LOW:
      return "lowp";
    case LORISK_PRECISION_MEDIUM:
      return "mediump";
    case LORISK_PRECISION_HIGH:
      return "highp";
    }
  return nullptr;
}
}

// Works only after the link step, since that is what assigns locations. GL answers -1 for a name
// that is not an active uniform, and the -1 is stored like any other location.
static void
record_uniform (LoriskProgramPrivate *priv, const char *name)
{
  GLint location = glGetUniformLocation (priv->program, name);
  g_hash_table_insert (
      priv->uniform_locations, GUINT_TO_POINTER (g_quark_from_string (name)), GINT_TO_POINTER (location));
}

static void
record_attribute (LoriskProgramPrivate *priv, const char *name)
{
  GLint location = glGetAttribLocation (priv->program, name);
  g_hash_table_insert (
      priv->attribute_locations, GUINT_TO_POINTER (g_quark_from_string (name)), GINT_TO_POINTER (location));
}

// The extended lookup is needed because location 0 is valid and is stored as a null pointer, which
// a plain lookup could not tell from a missing entry. The result is -1 both for a name that was
// not recorded and for one GL did not find.
static gint32
lookup (GHashTable *table, GQuark name)
{
  gpointer value;
  if (!g_hash_table_lookup_extended (table, GUINT_TO_POINTER (name), nullptr, &value))
    return -1;
  return GPOINTER_TO_INT (value);
}

/* The location under the name NAME: -1 where it was never made a quark,
 * so that looking up does not add one. */
static gint32
lookup_string (GHashTable *table, const char *name)
{
  GQuark q = g_quark_try_string (name);
  return q != 0 ? lookup (table, q) : -1;
}

extern "C" {

// Returns a new reference owned by the caller, or null without a current GL context. The program
// takes its own reference on the shader and copies the parameters, so the caller may change or
// free its parameters afterwards. The cache pointer stays null here, and lorisk_program_cache_get
// sets it.
LoriskProgram *
lorisk_program_new (LoriskShader *shader, const LoriskProgramParameters *parameters)
{
  g_return_val_if_fail (LORISK_IS_SHADER (shader), NULL);
  g_return_val_if_fail (parameters != NULL, NULL);
  g_return_val_if_fail (lorisk_gl_context_is_current (), NULL);
  auto *program = LORISK_PROGRAM (g_object_new (LORISK_TYPE_PROGRAM, nullptr));
  LoriskProgramPrivate *priv = PRIV (program);
  priv->shader = LORISK_SHADER (g_object_ref (shader));
  priv->parameters = *parameters;
  priv->program = glCreateProgram ();

  char *vertex = lorisk_program_build_vertex_text (shader, parameters);
  char *fragment = lorisk_program_build_fragment_text (shader, parameters);
  GLuint vs = create_shader (GL_VERTEX_SHADER, vertex);
  GLuint fs = create_shader (GL_FRAGMENT_SHADER, fragment);
  g_free (vertex);
  g_free (fragment);
  glAttachShader (priv->program, vs);
  glAttachShader (priv->program, fs);
  glLinkProgram (priv->program);
  GLint ok = GL_FALSE;
  glGetProgramiv (priv->program, GL_LINK_STATUS, &ok);
  // A failed link is logged but the object is still returned. The location queries below then
  // yield -1, so a caller that needs to know must ask GL for the link status.
  if (!ok)
    {
      GLint length = 0;
      glGetProgramiv (priv->program, GL_INFO_LOG_LENGTH, &length);
      char *log = (char *) g_malloc0 (MAX (length, 1));
      glGetProgramInfoLog (priv->program, length, nullptr, log);
      g_warning ("Linker failure: %s\n", log);
      g_free (log);
    }
  // Both shaders are still attached, so GL only marks them for deletion and frees them along with
  // the program. That is why their names need not be kept.
  glDeleteShader (vs);
  glDeleteShader (fs);

  // Recorded whether or not the linked program uses them, with -1 for those it does not.
  const char *uniforms[] = { "viewMatrix", "modelViewMatrix", "projectionMatrix", "normalMatrix",
    "modelMatrix", "cameraPosition", "morphTargetInfluences", "bindMatrix", "bindMatrixInverse" };
  for (const char *name : uniforms)
    record_uniform (priv, name);
  // Bones arrive either through a texture with its size or through a matrix array. The names of
  // the path not chosen are left out of the table and look up as -1, unless the shader lists them
  // among its own uniforms.
  if (parameters->bone_texture)
    {
      record_uniform (priv, "boneTexture");
      record_uniform (priv, "boneTextureWidth");
      record_uniform (priv, "boneTextureHeight");
    }
  else
    record_uniform (priv, "boneGlobalMatrices");
  // Takes the shader's uniforms as they stand now, so one added to the shader later has no entry
  // in this program. The list cells belong to this function, the uniforms in them do not.
  GList *all = lorisk_uniforms_get_all (lorisk_shader_get_uniforms (shader));
  for (GList *l = all; l != nullptr; l = l->next)
    record_uniform (priv, lorisk_uniform_get_name ((LoriskUniform *) l->data));
  g_list_free (all);

  // An attribute has to be named here to be found by the lookups, even if the linked program
  // declares it.
  const char *attributes[]
      = { "position", "normal", "uv", "uv2", "tangent", "color", "skinIndex", "skinWeight", "lineDistance" };
  for (const char *name : attributes)
    record_attribute (priv, name);
  return program;
}

// Changes the current program of the GL context and leaves it bound.
void
lorisk_program_use (LoriskProgram *program)
{
  g_return_if_fail (LORISK_IS_PROGRAM (program));
  g_return_if_fail (lorisk_gl_context_is_current ());
  glUseProgram (PRIV (program)->program);
}

guint
lorisk_program_get_program (LoriskProgram *program)
{
  g_return_val_if_fail (LORISK_IS_PROGRAM (program), 0);
  return PRIV (program)->program;
}

// The shader is returned without a new reference. For a program from a cache it may be a different
// object from the one passed in, as long as the two compare equal.
LoriskShader *
lorisk_program_get_shader (LoriskProgram *program)
{
  g_return_val_if_fail (LORISK_IS_PROGRAM (program), NULL);
  return PRIV (program)->shader;
}

// Points into the program's private data, so it is valid only while the program lives. The values
// are part of the cache key and must not be altered.
const LoriskProgramParameters *
lorisk_program_get_parameters (LoriskProgram *program)
{
  g_return_val_if_fail (LORISK_IS_PROGRAM (program), NULL);
  return &PRIV (program)->parameters;
}

// GL silently ignores a uniform set at location -1, so the result can be passed on without a
// check.
gint32
lorisk_program_lookup_uniform_location (LoriskProgram *program, GQuark name)
{
  g_return_val_if_fail (LORISK_IS_PROGRAM (program), -1);
  return lookup (PRIV (program)->uniform_locations, name);
}

gint32
lorisk_program_lookup_uniform_location_from_string (LoriskProgram *program, const char *name)
{
  g_return_val_if_fail (LORISK_IS_PROGRAM (program), -1);
  g_return_val_if_fail (name != NULL, -1);
  return lookup_string (PRIV (program)->uniform_locations, name);
}

// Unlike with uniforms, -1 is not a usable index for the GL vertex attribute calls, so callers
// must test for it first.
gint32
lorisk_program_lookup_attribute_location (LoriskProgram *program, GQuark name)
{
  g_return_val_if_fail (LORISK_IS_PROGRAM (program), -1);
  return lookup (PRIV (program)->attribute_locations, name);
}

gint32
lorisk_program_lookup_attribute_location_from_string (LoriskProgram *program, const char *name)
{
  g_return_val_if_fail (LORISK_IS_PROGRAM (program), -1);
  g_return_val_if_fail (name != NULL, -1);
  return lookup_string (PRIV (program)->attribute_locations, name);
}
}

/* The cache: keyed by the programs themselves (shader and parameters).  */

static gboolean
parameters_equal (const LoriskProgramParameters *a, const LoriskProgramParameters *b)
{
  // A field that affects the generated text or the recorded locations must be compared here, or
  // two different programs would share one entry. Two NaN thresholds count as equal, since
  // otherwise such a key could not be found again, not even for its own removal.
  return a->base == b->base && a->vertex_textures == b->vertex_textures && a->bone_texture == b->bone_texture
         && a->map == b->map && a->envmap == b->envmap && a->lightmap == b->lightmap
         && a->normal_map == b->normal_map && a->specular_map == b->specular_map
         && a->alpha_map == b->alpha_map && a->bump_map == b->bump_map && a->vertex_colors == b->vertex_colors
         && a->fog == b->fog && a->metal == b->metal && a->wrap_around == b->wrap_around
         && a->double_sided == b->double_sided && a->flip_sided == b->flip_sided
         && a->max_dir_lights == b->max_dir_lights && a->max_point_lights == b->max_point_lights
         && a->max_spot_lights == b->max_spot_lights && a->max_hemi_lights == b->max_hemi_lights
         && a->max_shadows == b->max_shadows && a->max_bones == b->max_bones
         && (a->alpha_test == b->alpha_test || (std::isnan (a->alpha_test) && std::isnan (b->alpha_test)));
}

static guint
parameters_hash (const LoriskProgramParameters *p)
{
  // The shifts leave two bits for vertex_colors and three for fog. With only map and metal set to
  // 1, the result is 8 | 32768 = 32776. Overlapping bits would cost extra collisions but not a
  // wrong match, because parameters_equal decides.
  guint32 bits = p->base | p->vertex_textures << 1 | p->bone_texture << 2 | p->map << 3 | p->envmap << 4
                 | p->lightmap << 5 | p->normal_map << 6 | p->specular_map << 7 | p->alpha_map << 8
                 | p->bump_map << 9 | p->vertex_colors << 10 | p->fog << 12 | p->metal << 15
                 | p->wrap_around << 16 | p->double_sided << 17 | p->flip_sided << 18;
  guint hash = bits;
  guint16 counts[] = { p->max_dir_lights, p->max_point_lights, p->max_spot_lights, p->max_hemi_lights,
    p->max_shadows, p->max_bones };
  for (guint16 c : counts)
    hash = hash * 31 + c;
  // Keys that compare equal must hash equal. NaNs can differ in their bits, so they are replaced
  // by one NaN, and the return line uses 0 for both 0.0 and -0.0, which are equal but have
  // different bit patterns.
  float alpha = std::isnan (p->alpha_test) ? NAN : p->alpha_test;
  guint32 alpha_bits;
  memcpy (&alpha_bits, &alpha, 4);
  return hash * 31 + (p->alpha_test == 0 ? 0 : alpha_bits);
}

static guint
cache_hash (gconstpointer p)
{
  auto *key = (const CacheKey *) p;
  return lorisk_shader_hash (key->shader) ^ parameters_hash (&key->parameters);
}

// Shaders are matched through lorisk_shader_equal, so lorisk_shader_hash must give equal shaders
// the same hash.
static gboolean
cache_equal (gconstpointer a, gconstpointer b)
{
  auto *ka = (const CacheKey *) a, *kb = (const CacheKey *) b;
  return lorisk_shader_equal (ka->shader, kb->shader) && parameters_equal (&ka->parameters, &kb->parameters);
}

extern "C" {

LoriskProgramCache *
lorisk_program_cache_new (void)
{
  LoriskProgramCache *cache = g_new0 (LoriskProgramCache, 1);
  // Keys are freed with plain g_free because they hold a borrowed shader. There is no destroy
  // function for values, as the table owns no reference to its programs.
  cache->table = g_hash_table_new_full (cache_hash, cache_equal, g_free, nullptr);
  return cache;
}

// The caller gets a reference of its own in either case: an added one on a hit, the initial one on
// a miss. The entry lasts only while somebody holds the program, so once the last reference is
// dropped the next request compiles again. A miss needs a current GL context.
LoriskProgram *
lorisk_program_cache_get (
    LoriskProgramCache *cache, LoriskShader *shader, const LoriskProgramParameters *parameters)
{
  g_return_val_if_fail (cache != NULL, NULL);
  g_return_val_if_fail (LORISK_IS_SHADER (shader), NULL);
  g_return_val_if_fail (parameters != NULL, NULL);
  CacheKey probe = { shader, *parameters };
  auto *program = (LoriskProgram *) g_hash_table_lookup (cache->table, &probe);
  if (program != nullptr)
    return LORISK_PROGRAM (g_object_ref (program));
  program = lorisk_program_new (shader, parameters);
  PRIV (program)->cache = cache;
  CacheKey *key = g_new (CacheKey, 1);
  // Taken from the program and not from the argument, because the program's reference is what
  // keeps this pointer valid for the life of the entry.
  key->shader = PRIV (program)->shader;
  key->parameters = PRIV (program)->parameters;
  g_hash_table_insert (cache->table, key, program);
  return program;
}

// Accepts null. Programs still in use survive, since the cache owns none of them, and go on
// working as uncached ones.
void
lorisk_program_cache_free (LoriskProgramCache *cache)
{
  if (cache == nullptr)
    return;
  GHashTableIter iter;
  gpointer program;
  g_hash_table_iter_init (&iter, cache->table);
  // The back pointers must be cleared before the table goes, or a program disposed later would try
  // to remove itself from freed memory. The loop changes only the programs, not the table, which
  // keeps the iterator valid.
  while (g_hash_table_iter_next (&iter, nullptr, &program))
    PRIV (program)->cache = nullptr;
  g_hash_table_unref (cache->table);
  g_free (cache);
}
}
