// Uniform records and uniform tables, and the predefined uniform sets.
#include "lorisk-private.h"

#include <cstring>

extern "C" {

// Keeps shader inputs as typed records, groups them in tables keyed by quark, and builds the
// predefined tables that shaders start from. The type of a record decides which member of value
// counts: setters check it, while copying, freeing and loading branch on it. Tables merge by
// copying records, and loading walks a table and sends its records to GL at their stored
// locations. Setters leave needs_update alone and loading does not clear it, so a record is sent
// on every load until a caller clears the flag.
LoriskUniform *
lorisk_uniform_newq (GQuark name, LoriskUniformType type)
{
  // Zero-filled, so a record without a default reads as 0, as black or as a null pointer,
  // depending on its type.
  LoriskUniform *uniform = g_slice_new0 (LoriskUniform);
  uniform->name = name;
  uniform->type = type;
  // Zero is a real GL location, not a marker for none, so the proper one has to be stored before
  // the record is loaded.
  uniform->location = 0;
  uniform->needs_update = TRUE;
  return uniform;
}

LoriskUniform *
lorisk_uniform_new (const char *name, LoriskUniformType type)
{
  g_return_val_if_fail (name != NULL, NULL);
  return lorisk_uniform_newq (g_quark_from_string (name), type);
}

// Relies on the numeric order of LoriskUniformType: a type placed inside either range is copied
// and freed as a GArray. Texture arrays hold a GPtrArray and must stay outside both.
static gboolean
is_growable_array (LoriskUniformType type)
{
  return (type >= LORISK_UNIFORM_TYPE_INT_ARRAY && type <= LORISK_UNIFORM_TYPE_FLOAT4_ARRAY)
         || (type >= LORISK_UNIFORM_TYPE_VEC2_ARRAY && type <= LORISK_UNIFORM_TYPE_MATRIX4_ARRAY);
}

// Releases what the type says the value holds; plain numbers hold nothing. The type must therefore
// not change once a value is stored, or the wrong kind of release would run.
void
lorisk_uniform_free (LoriskUniform *uniform)
{
  if (uniform == nullptr)
    return;
  if (is_growable_array (uniform->type))
    g_clear_pointer (&uniform->value.array, g_array_unref);
  else if (uniform->type == LORISK_UNIFORM_TYPE_MATRIX3 || uniform->type == LORISK_UNIFORM_TYPE_MATRIX4)
    g_clear_pointer (&uniform->value.matrix, g_free);
  else if (uniform->type == LORISK_UNIFORM_TYPE_TEXTURE)
    g_clear_object (&uniform->value.texture);
  else if (uniform->type == LORISK_UNIFORM_TYPE_TEXTURE_ARRAY)
    g_clear_pointer (&uniform->value.textures, g_ptr_array_unref);
  g_slice_free (LoriskUniform, uniform);
}

const char *
lorisk_uniform_get_name (LoriskUniform *uniform)
{
  g_return_val_if_fail (uniform != NULL, NULL);
  return g_quark_to_string (uniform->name);
}

GQuark
lorisk_uniform_get_qname (LoriskUniform *uniform)
{
  g_return_val_if_fail (uniform != NULL, 0);
  return uniform->name;
}

// A location of -1 makes lorisk_uniform_load pass over the record.
void
lorisk_uniform_set_location (LoriskUniform *uniform, gint32 location)
{
  g_return_if_fail (uniform != NULL);
  uniform->location = location;
}

void
lorisk_uniform_set_needs_update (LoriskUniform *uniform, gboolean flag)
{
  g_return_if_fail (uniform != NULL);
  uniform->needs_update = flag != FALSE;
}

void
lorisk_uniform_set_float (LoriskUniform *uniform, float value)
{
  g_return_if_fail (uniform != NULL);
  g_return_if_fail (uniform->type == LORISK_UNIFORM_TYPE_FLOAT);
  uniform->value.f[0] = value;
}

// Taking the new reference before dropping the old one keeps the array alive when both are the
// same. The array is shared, not copied, so later changes to its contents show up in the next
// load. Null empties the value.
static void
replace_array (LoriskUniform *uniform, GArray *array)
{
  if (array != nullptr)
    g_array_ref (array);
  if (uniform->value.array != nullptr)
    g_array_unref (uniform->value.array);
  uniform->value.array = array;
}

void
lorisk_uniform_set_float_array (LoriskUniform *uniform, GArray *array)
{
  g_return_if_fail (uniform != NULL);
  g_return_if_fail (uniform->type == LORISK_UNIFORM_TYPE_FLOAT_ARRAY);
  replace_array (uniform, array);
}

// Expects a flat array of single floats, not one of three-float elements, because loading divides
// its length by 3: two vectors are 6 elements.
void
lorisk_uniform_set_float3_array (LoriskUniform *uniform, GArray *array)
{
  g_return_if_fail (uniform != NULL);
  g_return_if_fail (uniform->type == LORISK_UNIFORM_TYPE_FLOAT3_ARRAY);
  replace_array (uniform, array);
}

void
lorisk_uniform_set_int (LoriskUniform *uniform, gint32 value)
{
  g_return_if_fail (uniform != NULL);
  g_return_if_fail (uniform->type == LORISK_UNIFORM_TYPE_INT);
  uniform->value.i = value;
}

// Alpha is dropped, since a color goes to GL as three floats.
void
lorisk_uniform_set_color (LoriskUniform *uniform, const GdkRGBA *color)
{
  g_return_if_fail (uniform != NULL);
  g_return_if_fail (color != NULL);
  g_return_if_fail (uniform->type == LORISK_UNIFORM_TYPE_COLOR);
  uniform->value.f[0] = (float) color->red;
  uniform->value.f[1] = (float) color->green;
  uniform->value.f[2] = (float) color->blue;
}

void
lorisk_uniform_set_vec4 (LoriskUniform *uniform, const graphene_vec4_t *vector)
{
  g_return_if_fail (uniform != NULL);
  g_return_if_fail (vector != NULL);
  g_return_if_fail (uniform->type == LORISK_UNIFORM_TYPE_VECTOR4);
  graphene_vec4_to_float (vector, uniform->value.f);
}

// References the new texture first, for the same reason as replace_array: setting the texture
// already held must not destroy it. Null leaves the record without a texture.
void
lorisk_uniform_set_texture (LoriskUniform *uniform, LoriskTexture *texture)
{
  g_return_if_fail (uniform != NULL);
  g_return_if_fail (uniform->type == LORISK_UNIFORM_TYPE_TEXTURE);
  if (texture != nullptr)
    g_object_ref (texture);
  g_clear_object (&uniform->value.texture);
  uniform->value.texture = texture;
}

// Turns a count of scalars into the count of vectors that GL wants: 12 floats at width 3 are 4
// vectors. The division drops a remainder, so 13 floats also give 4.
static gint
vector_count (GArray *array, guint width)
{
  return (gint) (array->len / width);
}

// The glUniform calls write to the program in use, so the one the locations were looked up in must
// be current.
void
lorisk_uniform_load (LoriskUniform *uniform, LoriskRenderer *renderer)
{
  g_return_if_fail (uniform != NULL);
  // Leaving early for -1 also avoids taking a texture unit for a sampler that the program does not
  // have.
  if (uniform->location == -1 || !uniform->needs_update)
    return;
  GLint loc = uniform->location;
  const float *f = uniform->value.f;
  // Read before the type is known, so it has a meaning only in the array cases below.
  GArray *a = uniform->value.array;
  switch (uniform->type)
    {
    case LORISK_UNIFORM_TYPE_INT:
      glUniform1i (loc, uniform->value.i);
      break;
    case LORISK_UNIFORM_TYPE_FLOAT:
      glUniform1f (loc, f[0]);
      break;
    case LORISK_UNIFORM_TYPE_FLOAT2:
    case LORISK_UNIFORM_TYPE_VECTOR2:
      glUniform2f (loc, f[0], f[1]);
      break;
    case LORISK_UNIFORM_TYPE_FLOAT3:
    case LORISK_UNIFORM_TYPE_VECTOR3:
    case LORISK_UNIFORM_TYPE_COLOR:
      glUniform3f (loc, f[0], f[1], f[2]);
      break;
    case LORISK_UNIFORM_TYPE_FLOAT4:
    case LORISK_UNIFORM_TYPE_VECTOR4:
      glUniform4f (loc, f[0], f[1], f[2], f[3]);
      break;
    case LORISK_UNIFORM_TYPE_INT_ARRAY:
      // With a null array nothing is sent, and the program keeps the value it already has.
      if (a != nullptr)
        glUniform1iv (loc, vector_count (a, 1), (const GLint *) a->data);
      break;
    case LORISK_UNIFORM_TYPE_INT3_ARRAY:
      if (a != nullptr)
        glUniform3iv (loc, vector_count (a, 3), (const GLint *) a->data);
      break;
    case LORISK_UNIFORM_TYPE_FLOAT_ARRAY:
      if (a != nullptr)
        glUniform1fv (loc, vector_count (a, 1), (const GLfloat *) a->data);
      break;
    case LORISK_UNIFORM_TYPE_FLOAT2_ARRAY:
      if (a != nullptr)
        glUniform2fv (loc, vector_count (a, 2), (const GLfloat *) a->data);
      break;
    case LORISK_UNIFORM_TYPE_FLOAT3_ARRAY:
      if (a != nullptr)
        glUniform3fv (loc, vector_count (a, 3), (const GLfloat *) a->data);
      break;
    case LORISK_UNIFORM_TYPE_FLOAT4_ARRAY:
      if (a != nullptr)
        glUniform4fv (loc, vector_count (a, 4), (const GLfloat *) a->data);
      break;
    case LORISK_UNIFORM_TYPE_MATRIX3:
      // GL_FALSE means no transposing, so the floats must already be in column-major order.
      if (uniform->value.matrix != nullptr)
        glUniformMatrix3fv (loc, 1, GL_FALSE, uniform->value.matrix);
      break;
    case LORISK_UNIFORM_TYPE_MATRIX4:
      if (uniform->value.matrix != nullptr)
        glUniformMatrix4fv (loc, 1, GL_FALSE, uniform->value.matrix);
      break;
    case LORISK_UNIFORM_TYPE_TEXTURE:
      if (uniform->value.texture != nullptr)
        {
          // A sampler takes a unit number, not a texture name. A unit is requested on each load,
          // and lorisk_texture_load binds the texture there even when it has no pixels to send. A
          // record without a texture uses up no unit.
          gint unit = lorisk_renderer_allocate_texture_unit (renderer);
          lorisk_texture_load (uniform->value.texture, unit);
          glUniform1i (loc, unit);
        }
      break;
    default:
      g_warning ("lorisk_uniform_load() - unsupported uniform type %d\n", uniform->type);
      break;
    }
}
}

// The struct assignment carries over the name, location, flag and plain numbers. Values held by
// pointer must then be duplicated or referenced, or both records would release the same storage.
// Matrices are duplicated by size: 9 floats of 4 bytes are 36 bytes, and 16 are 64.
static LoriskUniform *
uniform_copy (const LoriskUniform *source)
{
  LoriskUniform *copy = g_slice_new (LoriskUniform);
  *copy = *source;
  if (is_growable_array (source->type))
    {
      if (source->value.array != nullptr)
        {
          // The element size comes from the source array, so the raw append keeps the layout
          // whatever the elements are.
          guint size = g_array_get_element_size (source->value.array);
          copy->value.array = g_array_sized_new (FALSE, TRUE, size, source->value.array->len);
          g_array_append_vals (copy->value.array, source->value.array->data, source->value.array->len);
        }
    }
  else if (source->type == LORISK_UNIFORM_TYPE_MATRIX3)
    copy->value.matrix = source->value.matrix ? (float *) g_memdup2 (source->value.matrix, 36) : nullptr;
  else if (source->type == LORISK_UNIFORM_TYPE_MATRIX4)
    copy->value.matrix = source->value.matrix ? (float *) g_memdup2 (source->value.matrix, 64) : nullptr;
  else if (source->type == LORISK_UNIFORM_TYPE_TEXTURE)
    {
      // The copy shares the texture itself and only adds a reference, so its pixels are uploaded
      // under a single GL name.
      if (source->value.texture != nullptr)
        g_object_ref (source->value.texture);
    }
  else if (source->type == LORISK_UNIFORM_TYPE_TEXTURE_ARRAY)
    {
      if (source->value.textures != nullptr)
        {
          // The list is new but the textures in it are shared, each with a reference that the new
          // array drops when it is freed.
          copy->value.textures = g_ptr_array_new_full (source->value.textures->len, g_object_unref);
          for (guint i = 0; i < source->value.textures->len; i++)
            g_ptr_array_add (
                copy->value.textures, g_object_ref (g_ptr_array_index (source->value.textures, i)));
        }
    }
  return copy;
}

typedef struct {
  GHashTable *table;
} LoriskUniformsPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskUniforms, lorisk_uniforms, G_TYPE_OBJECT)

#define PRIV(u) ((LoriskUniformsPrivate *) lorisk_uniforms_get_instance_private (LORISK_UNIFORMS (u)))

static void
lorisk_uniforms_finalize (GObject *gobject)
{
  g_hash_table_unref (PRIV (gobject)->table);
  G_OBJECT_CLASS (lorisk_uniforms_parent_class)->finalize (gobject);
}

static void
lorisk_uniforms_class_init (LoriskUniformsClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lorisk_uniforms_finalize;
}

static void
lorisk_uniforms_init (LoriskUniforms *uniforms)
{
  // A quark is an integer stored in the key pointer itself, so direct hashing works and keys need
  // no release. The value function frees a record when it is replaced or the table goes away.
  PRIV (uniforms)->table
      = g_hash_table_new_full (g_direct_hash, g_direct_equal, nullptr, (GDestroyNotify) lorisk_uniform_free);
}

extern "C" {

LoriskUniforms *
lorisk_uniforms_new (void)
{
  return LORISK_UNIFORMS (g_object_new (LORISK_TYPE_UNIFORMS, nullptr));
}

// The table takes ownership of the record. One of the same name is freed, so pointers from earlier
// lookups go stale. Do not add a record that this table already holds, as the replacement would
// free it.
void
lorisk_uniforms_add (LoriskUniforms *uniforms, LoriskUniform *uniform)
{
  g_return_if_fail (LORISK_IS_UNIFORMS (uniforms));
  g_return_if_fail (uniform != NULL);
  g_hash_table_replace (PRIV (uniforms)->table, GUINT_TO_POINTER (uniform->name), uniform);
}

LoriskUniform *
lorisk_uniforms_lookup (LoriskUniforms *uniforms, GQuark name)
{
  g_return_val_if_fail (LORISK_IS_UNIFORMS (uniforms), NULL);
  return (LoriskUniform *) g_hash_table_lookup (PRIV (uniforms)->table, GUINT_TO_POINTER (name));
}

// g_quark_try_string does not register unknown names. It gives 0 for a string that was never made
// a quark, and no record can carry such a name.
LoriskUniform *
lorisk_uniforms_lookup_from_string (LoriskUniforms *uniforms, const char *name)
{
  g_return_val_if_fail (LORISK_IS_UNIFORMS (uniforms), NULL);
  g_return_val_if_fail (name != NULL, NULL);
  GQuark q = g_quark_try_string (name);
  return q != 0 ? lorisk_uniforms_lookup (uniforms, q) : nullptr;
}

// The caller releases the list with g_list_free but must leave the records alone. Their order is
// that of the hash table.
GList *
lorisk_uniforms_get_all (LoriskUniforms *uniforms)
{
  g_return_val_if_fail (LORISK_IS_UNIFORMS (uniforms), NULL);
  return g_hash_table_get_values (PRIV (uniforms)->table);
}

// Target receives copies, so source stays as it was and may be a shared library set. On equal
// names the source wins. The two must be different tables, because target is altered while source
// is being iterated.
void
lorisk_uniforms_merge (LoriskUniforms *target, LoriskUniforms *source)
{
  g_return_if_fail (LORISK_IS_UNIFORMS (target));
  g_return_if_fail (LORISK_IS_UNIFORMS (source));
  GHashTableIter iter;
  gpointer value;
  g_hash_table_iter_init (&iter, PRIV (source)->table);
  while (g_hash_table_iter_next (&iter, nullptr, &value))
    lorisk_uniforms_add (target, uniform_copy ((const LoriskUniform *) value));
}

LoriskUniforms *
lorisk_uniforms_clone (LoriskUniforms *uniforms)
{
  g_return_val_if_fail (LORISK_IS_UNIFORMS (uniforms), NULL);
  LoriskUniforms *clone = lorisk_uniforms_new ();
  lorisk_uniforms_merge (clone, uniforms);
  return clone;
}

// A null default leaves the record zeroed. Types without a case here, such as arrays and textures,
// must have a null default, since g_error ends the program. If a name occurs twice, the last
// definition wins.
LoriskUniforms *
lorisk_uniforms_new_from_definitions (const LoriskUniformDefinition *definitions, guint count)
{
  g_return_val_if_fail (definitions != NULL || count == 0, NULL);
  LoriskUniforms *uniforms = lorisk_uniforms_new ();
  for (guint i = 0; i < count; i++)
    {
      const LoriskUniformDefinition *d = &definitions[i];
      LoriskUniform *uniform = lorisk_uniform_new (d->name, d->type);
      if (d->default_value != nullptr)
        switch (d->type)
          {
          case LORISK_UNIFORM_TYPE_INT:
          case LORISK_UNIFORM_TYPE_FLOAT:
            // An integer default is copied through f as well, and lorisk_uniform_load reads it
            // back as value.i, so the members of value must overlap in memory.
            memcpy (uniform->value.f, d->default_value, 4);
            break;
          case LORISK_UNIFORM_TYPE_VECTOR2:
            memcpy (uniform->value.f, d->default_value, 8);
            break;
          case LORISK_UNIFORM_TYPE_VECTOR3:
            memcpy (uniform->value.f, d->default_value, 12);
            break;
          case LORISK_UNIFORM_TYPE_VECTOR4:
            memcpy (uniform->value.f, d->default_value, 16);
            break;
            case LORISK_UNIFORM_TYPE_COLOR: {
              // Converted field by field rather than with memcpy, as GdkRGBA also carries an alpha
              // that the record does not keep.
              const GdkRGBA *c = (const GdkRGBA *) d->default_value;
              uniform->value.f[0] = (float) c->red;
              uniform->value.f[1] = (float) c->green;
              uniform->value.f[2] = (float) c->blue;
              break;
            }
          default:
            g_error ("Unsupported type %d in uniform library\n", d->type);
          }
      lorisk_uniforms_add (uniforms, uniform);
    }
  return uniforms;
}

// Records are visited in hash order, so nothing should count on a given texture getting a given
// unit.
void
lorisk_uniforms_load (LoriskUniforms *uniforms, LoriskRenderer *renderer)
{
  g_return_if_fail (LORISK_IS_UNIFORMS (uniforms));
  GHashTableIter iter;
  gpointer value;
  g_hash_table_iter_init (&iter, PRIV (uniforms)->table);
  while (g_hash_table_iter_next (&iter, nullptr, &value))
    lorisk_uniform_load ((LoriskUniform *) value, renderer);
}

// The suffix ties each table setter to the record setter of the same name. A name missing from the
// table is ignored without a message, so callers can set values that a shader lacks. A record of
// another type is turned down by the check in the record setter.
#define DEFINE_TABLE_SETTER(suffix, ValueType)                                                    \
  void lorisk_uniforms_set_##suffix (LoriskUniforms *uniforms, const char *name, ValueType value) \
  {                                                                                               \
    g_return_if_fail (LORISK_IS_UNIFORMS (uniforms));                                             \
    g_return_if_fail (name != NULL);                                                              \
    LoriskUniform *uniform = lorisk_uniforms_lookup_from_string (uniforms, name);                 \
    if (uniform != nullptr)                                                                       \
      lorisk_uniform_set_##suffix (uniform, value);                                               \
  }

// Expanded inside the extern "C" block, so the generated functions get C linkage.
DEFINE_TABLE_SETTER (float, float)
DEFINE_TABLE_SETTER (float_array, GArray *)
DEFINE_TABLE_SETTER (float3_array, GArray *)
DEFINE_TABLE_SETTER (int, gint32)
DEFINE_TABLE_SETTER (color, const GdkRGBA *)
DEFINE_TABLE_SETTER (vec4, const graphene_vec4_t *)
DEFINE_TABLE_SETTER (texture, LoriskTexture *)
}

/* The predefined uniform sets.  */

static GHashTable *uniform_library;

// The definitions below store the addresses of these constants, and the values are copied when a
// set is built. Each must have the width its type implies, 4 bytes for a FLOAT or an INT.
static const float one = 1.0f, minus_one = -1.0f, ratio = 0.98f, fog_density = 0.00025f, far_2000 = 2000.0f;
static const gint32 int_zero = 0;
// Each color channel comes to about 0.933.
static const GdkRGBA grey_238 = { 238 / 255.0, 238 / 255.0, 238 / 255.0, 1 };
static const GdkRGBA white = { 1, 1, 1, 1 };
// Offset (0, 0) followed by repeat (1, 1), the same values that lorisk_texture_init gives a new
// texture.
static const float offset_repeat[4] = { 0, 0, 1, 1 };
static const float one_one[2] = { 1, 1 };

// The texture entries start as null, and loading skips them until a texture is set.
static const LoriskUniformDefinition common_set[] = {
  { "diffuse", LORISK_UNIFORM_TYPE_COLOR, &grey_238 },
  { "opacity", LORISK_UNIFORM_TYPE_FLOAT, &one },
  { "map", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "offsetRepeat", LORISK_UNIFORM_TYPE_VECTOR4, offset_repeat },
  { "lightMap", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "specularMap", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "alphaMap", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "envMap", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "flipEnvMap", LORISK_UNIFORM_TYPE_FLOAT, &minus_one },
  { "useRefract", LORISK_UNIFORM_TYPE_INT, &int_zero },
  { "reflectivity", LORISK_UNIFORM_TYPE_FLOAT, &one },
  { "refractionRatio", LORISK_UNIFORM_TYPE_FLOAT, &ratio },
  { "combine", LORISK_UNIFORM_TYPE_INT, &int_zero },
  { "morphTargetInfluences", LORISK_UNIFORM_TYPE_FLOAT, nullptr },
};

static const LoriskUniformDefinition bump_set[] = {
  { "bumpMap", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "bumpScale", LORISK_UNIFORM_TYPE_FLOAT, &one },
};

static const LoriskUniformDefinition normalmap_set[] = {
  { "normalMap", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "normalScale", LORISK_UNIFORM_TYPE_VECTOR2, one_one },
};

static const LoriskUniformDefinition fog_set[] = {
  { "fogDensity", LORISK_UNIFORM_TYPE_FLOAT, &fog_density },
  { "fogNear", LORISK_UNIFORM_TYPE_FLOAT, &one },
  { "fogFar", LORISK_UNIFORM_TYPE_FLOAT, &far_2000 },
  { "fogColor", LORISK_UNIFORM_TYPE_COLOR, &white },
};

// Everything starts empty: the ambient color is black, and the arrays stay null, which loading
// skips, until the array setters fill them.
static const LoriskUniformDefinition lights_set[] = {
  { "ambientLightColor", LORISK_UNIFORM_TYPE_COLOR, nullptr },
  { "directionalLightDirection", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "directionalLightColor", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "hemisphereLightDirection", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "hemisphereLightSkyColor", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "hemisphereLightGroundColor", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "pointLightColor", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "pointLightPosition", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "pointLightDistance", LORISK_UNIFORM_TYPE_FLOAT_ARRAY, nullptr },
  { "spotLightColor", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "spotLightPosition", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "spotLightDirection", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr },
  { "spotLightDistance", LORISK_UNIFORM_TYPE_FLOAT_ARRAY, nullptr },
  { "spotLightAngleCos", LORISK_UNIFORM_TYPE_FLOAT_ARRAY, nullptr },
  { "spotLightExponent", LORISK_UNIFORM_TYPE_FLOAT_ARRAY, nullptr },
};

// The fog entries repeat those of fog_set, and opacity and map also occur in common_set. When sets
// are merged the last one wins, so a default changed in one place only would make the result
// depend on the merge order.
static const LoriskUniformDefinition particle_set[] = {
  { "psColor", LORISK_UNIFORM_TYPE_COLOR, &grey_238 },
  { "opacity", LORISK_UNIFORM_TYPE_FLOAT, &one },
  { "size", LORISK_UNIFORM_TYPE_FLOAT, &one },
  { "scale", LORISK_UNIFORM_TYPE_FLOAT, &one },
  { "map", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "fogDensity", LORISK_UNIFORM_TYPE_FLOAT, &fog_density },
  { "fogNear", LORISK_UNIFORM_TYPE_FLOAT, &one },
  { "fogFar", LORISK_UNIFORM_TYPE_FLOAT, &far_2000 },
  { "fogColor", LORISK_UNIFORM_TYPE_COLOR, &white },
};

// These defaults have to stay null, because lorisk_uniforms_new_from_definitions accepts none for
// array types.
static const LoriskUniformDefinition shadowmap_set[] = {
  { "shadowMap", LORISK_UNIFORM_TYPE_TEXTURE_ARRAY, nullptr },
  { "shadowMapSize", LORISK_UNIFORM_TYPE_VEC2_ARRAY, nullptr },
  { "shadowBias", LORISK_UNIFORM_TYPE_FLOAT_ARRAY, nullptr },
  { "shadowDarkness", LORISK_UNIFORM_TYPE_FLOAT_ARRAY, nullptr },
  { "shadowMatrix", LORISK_UNIFORM_TYPE_MATRIX4_ARRAY, nullptr },
};

// Runs once; a thread that arrives while the sets are being built waits in g_once_init_enter until
// they are complete.
static void
lorisk_uniform_library_init (void)
{
  static gsize done = 0;
  if (!g_once_init_enter (&done))
    return;
  uniform_library = g_hash_table_new (g_str_hash, g_str_equal);
  // This array is on the stack, but the names in it are string literals, so the keys stay valid
  // after the function returns.
  struct {
    const char *name;
    const LoriskUniformDefinition *defs;
    guint n;
  } sets[] = {
    { "common", common_set, G_N_ELEMENTS (common_set) },
    { "bump", bump_set, G_N_ELEMENTS (bump_set) },
    { "normalmap", normalmap_set, G_N_ELEMENTS (normalmap_set) },
    { "fog", fog_set, G_N_ELEMENTS (fog_set) },
    { "lights", lights_set, G_N_ELEMENTS (lights_set) },
    { "particle", particle_set, G_N_ELEMENTS (particle_set) },
    { "shadowmap", shadowmap_set, G_N_ELEMENTS (shadowmap_set) },
  };
  for (auto &set : sets)
    g_hash_table_insert (
        uniform_library, (gpointer) set.name, lorisk_uniforms_new_from_definitions (set.defs, set.n));
  g_once_init_leave (&done, 1);
}

extern "C" {

// Hands out the shared set without a new reference, or null for an unknown name. Merge or clone it
// before changing values, as lorisk_shader_new_from_definitions does by merging; otherwise shaders
// built later would start from the changed values.
LoriskUniforms *
lorisk_get_uniforms_from_library (const char *name)
{
  g_return_val_if_fail (name != NULL, NULL);
  lorisk_uniform_library_init ();
  auto *set = (LoriskUniforms *) g_hash_table_lookup (uniform_library, name);
  if (set == nullptr)
    g_warning ("can't find uniform library %s\n", name);
  return set;
}
}
