// Materials: the base class and its kinds.
#include "lorisk-private.h"

// State shared by all kinds of material. Subclasses keep their own private structs beside this one
// and reach these fields through the public accessors or by chaining up.
typedef struct {
  gboolean is_transparent;
  float opacity;
  gboolean is_visible;
  gboolean is_wireframe;
  float wireframe_line_width;
  LoriskBlendMode blend_mode;
  // Raw GL enum values, stored next to the mode and handed back unchanged by the blend getter.
  guint blend_equation, blend_src_factor, blend_dst_factor;
  gboolean polygon_offset;
  float polygon_offset_factor, polygon_offset_units;
  gboolean depth_test, depth_write;
  float alpha_test;
  LoriskSide side;
  // Cache filled on the first lorisk_material_get_shader call. It holds one reference of its own,
  // released in finalize.
  LoriskShader *shader;
  // Raised at creation and by setters. The generated accessors for the fields above raise it on
  // each valid call, even when the new value equals the old one. Passing FALSE to
  // lorisk_material_set_needs_update clears it.
  gboolean needs_update;
} LoriskMaterialPrivate;

// GObject copies the parent's class struct into each subclass before its class_init runs, so a
// hook that a subclass does not assign keeps the parent's function.
G_DEFINE_TYPE_WITH_PRIVATE (LoriskMaterial, lorisk_material, G_TYPE_OBJECT)

#define PRIV(m) ((LoriskMaterialPrivate *) lorisk_material_get_instance_private (LORISK_MATERIAL (m)))

static void
material_base_set_params (LoriskMaterial *material, LoriskProgramParameters *params)
{
  // Writes just these three fields and leaves the rest of params as the caller had them;
  // subclasses chain up here and then add their own. Front-sided materials get FALSE for both side
  // flags, double-sided ones only double_sided, back-sided ones only flip_sided.
  LoriskMaterialPrivate *priv = PRIV (material);
  params->alpha_test = priv->alpha_test;
  params->double_sided = priv->side == LORISK_SIDE_DOUBLE;
  params->flip_sided = priv->side == LORISK_SIDE_BACK;
}

// The camera is ignored here, but it is part of the hook so that kinds such as the depth material
// can read it.
static void
material_base_set_uniforms (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *)
{
  lorisk_uniforms_set_float (uniforms, "opacity", PRIV (material)->opacity);
}

static void
lorisk_material_finalize (GObject *gobject)
{
  // The program lives in the public instance struct and the shader in the private one; both are
  // released here. g_clear_object accepts null, so a material whose shader was never requested
  // needs no special case.
  LoriskMaterial *material = LORISK_MATERIAL (gobject);
  g_clear_object (&material->program);
  g_clear_object (&PRIV (material)->shader);
  G_OBJECT_CLASS (lorisk_material_parent_class)->finalize (gobject);
}

static void
lorisk_material_class_init (LoriskMaterialClass *klass)
{
  // Only set_params and set_uniforms get a base version, and their dispatchers therefore call them
  // without a null check. The other hooks stay null unless a subclass sets them, and their
  // dispatchers test for that.
  G_OBJECT_CLASS (klass)->finalize = lorisk_material_finalize;
  klass->set_params = material_base_set_params;
  klass->set_uniforms = material_base_set_uniforms;
}

static void
lorisk_material_init (LoriskMaterial *material)
{
  // Fields not assigned here start as zero: not transparent, no wireframe, no polygon offset, an
  // alpha test value of 0 and no cached shader.
  LoriskMaterialPrivate *priv = PRIV (material);
  priv->opacity = 1.0f;
  priv->is_visible = TRUE;
  priv->wireframe_line_width = 1.0f;
  priv->blend_mode = LORISK_BLEND_NORMAL;
  // Together these describe ordinary alpha blending: source times alpha plus destination times one
  // minus alpha. A fragment with alpha 0.25 contributes a quarter of its color and leaves three
  // quarters of what was there.
  priv->blend_equation = GL_FUNC_ADD;
  priv->blend_src_factor = GL_SRC_ALPHA;
  priv->blend_dst_factor = GL_ONE_MINUS_SRC_ALPHA;
  priv->depth_test = TRUE;
  priv->depth_write = TRUE;
  priv->side = LORISK_SIDE_FRONT;
  // A new material has no program yet, so it starts out asking for one.
  priv->needs_update = TRUE;
}

extern "C" {

LoriskMaterial *
lorisk_material_new (void)
{
  return LORISK_MATERIAL (g_object_new (LORISK_TYPE_MATERIAL, nullptr));
}

// Maps a face's material index to the material to use. Kinds without the hook stand for themselves
// whatever the index; a multi-material looks the index up and may return null. The result is
// borrowed.
LoriskMaterial *
lorisk_material_resolve (LoriskMaterial *material, gint index)
{
  g_return_val_if_fail (LORISK_IS_MATERIAL (material), NULL);
  LoriskMaterialClass *klass = LORISK_MATERIAL_GET_CLASS (material);
  return klass->resolve != nullptr ? klass->resolve (material, index) : material;
}

// Returns the cached shader, creating it on first use. The hook must return a reference the caller
// owns, because the cache keeps it and finalize drops it. Callers of this function only borrow the
// pointer.
LoriskShader *
lorisk_material_get_shader (LoriskMaterial *material)
{
  g_return_val_if_fail (LORISK_IS_MATERIAL (material), NULL);
  LoriskMaterialPrivate *priv = PRIV (material);
  if (priv->shader == nullptr)
    {
      LoriskMaterialClass *klass = LORISK_MATERIAL_GET_CLASS (material);
      // A kind without the hook falls back to the "basic" library shader. A hook may also return
      // null, as the multi-material does; nothing is cached then and the hook runs again on the
      // next call.
      priv->shader = klass->get_shader != nullptr ? klass->get_shader (material)
                                                  : lorisk_clone_shader_from_library ("basic");
    }
  return priv->shader;
}

void
lorisk_material_set_params (LoriskMaterial *material, LoriskProgramParameters *params)
{
  g_return_if_fail (LORISK_IS_MATERIAL (material));
  g_return_if_fail (params != NULL);
  // Runs the most derived version, which is expected to chain up so that the base fields are
  // filled too.
  LORISK_MATERIAL_GET_CLASS (material)->set_params (material, params);
}

void
lorisk_material_set_uniforms (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *camera)
{
  g_return_if_fail (LORISK_IS_MATERIAL (material));
  g_return_if_fail (LORISK_IS_UNIFORMS (uniforms));
  LORISK_MATERIAL_GET_CLASS (material)->set_uniforms (material, uniforms, camera);
}

// Supplies a constant for a vertex attribute at the given location. Kinds without the hook do
// nothing, so the attribute keeps its current GL value.
void
lorisk_material_load_default_attribute (LoriskMaterial *material, gint location, GQuark attribute)
{
  g_return_if_fail (LORISK_IS_MATERIAL (material));
  LoriskMaterialClass *klass = LORISK_MATERIAL_GET_CLASS (material);
  if (klass->load_default_attribute != nullptr)
    klass->load_default_attribute (material, location, attribute);
}

// Generates a query that asks the class hook of the same name. Both a missing hook and an object
// that is not a material give the neutral value, and the latter also logs a critical. A kind thus
// states only the inputs it needs.
#define DEFINE_NEEDS(name, Type, neutral)                              \
  Type lorisk_material_##name (LoriskMaterial *material)               \
  {                                                                    \
    g_return_val_if_fail (LORISK_IS_MATERIAL (material), neutral);     \
    LoriskMaterialClass *klass = LORISK_MATERIAL_GET_CLASS (material); \
    return klass->name != nullptr ? klass->name (material) : neutral;  \
  }

// With the neutral values below, a kind that sets none of these hooks reports that it needs no
// matrices, camera position, lights, uvs, normals or vertex colors.
DEFINE_NEEDS (needs_view_matrix, gboolean, FALSE)
DEFINE_NEEDS (needs_camera_pos, gboolean, FALSE)
DEFINE_NEEDS (needs_lights, gboolean, FALSE)
DEFINE_NEEDS (needs_uv, gboolean, FALSE)
DEFINE_NEEDS (needs_normals, guint, 0)
DEFINE_NEEDS (needs_colors, LoriskColorType, LORISK_COLOR_NONE)

#define DEFINE_ACCESSORS(field, Type, normalize)                          \
  Type lorisk_material_get_##field (LoriskMaterial *material)             \
  {                                                                       \
    g_return_val_if_fail (LORISK_IS_MATERIAL (material), (Type) 0);       \
    return PRIV (material)->field;                                        \
  }                                                                       \
  void lorisk_material_set_##field (LoriskMaterial *material, Type value) \
  {                                                                       \
    g_return_if_fail (LORISK_IS_MATERIAL (material));                     \
    PRIV (material)->field = normalize (value);                           \
    PRIV (material)->needs_update = TRUE;                                 \
  }

#define AS_IS(v) (v)
#define AS_BOOL(v) ((v) != FALSE)

DEFINE_ACCESSORS (is_visible, gboolean, AS_BOOL)
DEFINE_ACCESSORS (is_wireframe, gboolean, AS_BOOL)
DEFINE_ACCESSORS (wireframe_line_width, float, AS_IS)
DEFINE_ACCESSORS (opacity, float, AS_IS)
DEFINE_ACCESSORS (alpha_test, float, AS_IS)
DEFINE_ACCESSORS (is_transparent, gboolean, AS_BOOL)
DEFINE_ACCESSORS (depth_test, gboolean, AS_BOOL)
DEFINE_ACCESSORS (depth_write, gboolean, AS_BOOL)
DEFINE_ACCESSORS (side, LoriskSide, AS_IS)

void
lorisk_material_set_blend_mode (
    LoriskMaterial *material, LoriskBlendMode mode, guint equation, guint src_factor, guint dst_factor)
{
  // The equation and factors are stored for every mode without checking that they fit it, so
  // callers have to pass all four values together.
  g_return_if_fail (LORISK_IS_MATERIAL (material));
  LoriskMaterialPrivate *priv = PRIV (material);
  priv->blend_mode = mode;
  priv->blend_equation = equation;
  priv->blend_src_factor = src_factor;
  priv->blend_dst_factor = dst_factor;
  priv->needs_update = TRUE;
}

// Each output pointer may be null when that value is not wanted. If the object is not a material,
// the outputs are left untouched and LORISK_BLEND_NO is returned.
LoriskBlendMode
lorisk_material_get_blend_mode (
    LoriskMaterial *material, guint *equation, guint *src_factor, guint *dst_factor)
{
  g_return_val_if_fail (LORISK_IS_MATERIAL (material), LORISK_BLEND_NO);
  LoriskMaterialPrivate *priv = PRIV (material);
  if (equation != nullptr)
    *equation = priv->blend_equation;
  if (src_factor != nullptr)
    *src_factor = priv->blend_src_factor;
  if (dst_factor != nullptr)
    *dst_factor = priv->blend_dst_factor;
  return priv->blend_mode;
}

void
lorisk_material_set_polygon_offset (LoriskMaterial *material, gboolean enabled, float factor, float units)
{
  g_return_if_fail (LORISK_IS_MATERIAL (material));
  LoriskMaterialPrivate *priv = PRIV (material);
  // Comparing with FALSE turns any nonzero input into 1, so a stored flag compares equal to TRUE.
  // Factor and units are kept even when the offset is disabled.
  priv->polygon_offset = enabled != FALSE;
  priv->polygon_offset_factor = factor;
  priv->polygon_offset_units = units;
  priv->needs_update = TRUE;
}

// The return value is the enabled flag. Factor and units are written whether or not it is set, so
// check the result before using them.
gboolean
lorisk_material_get_polygon_offset (LoriskMaterial *material, float *factor, float *units)
{
  g_return_val_if_fail (LORISK_IS_MATERIAL (material), FALSE);
  LoriskMaterialPrivate *priv = PRIV (material);
  if (factor != nullptr)
    *factor = priv->polygon_offset_factor;
  if (units != nullptr)
    *units = priv->polygon_offset_units;
  return priv->polygon_offset;
}

gboolean
lorisk_material_get_needs_update (LoriskMaterial *material)
{
  g_return_val_if_fail (LORISK_IS_MATERIAL (material), FALSE);
  return PRIV (material)->needs_update;
}

// Works in both directions: setters in this file pass TRUE, and passing FALSE marks the material
// as up to date.
void
lorisk_material_set_needs_update (LoriskMaterial *material, gboolean flag)
{
  g_return_if_fail (LORISK_IS_MATERIAL (material));
  PRIV (material)->needs_update = flag != FALSE;
}
}

// Shared hook for kinds whose answer does not depend on instance state.
static gboolean
always_true (LoriskMaterial *)
{
  return TRUE;
}

static void
set_rgb_uniform (LoriskUniforms *uniforms, const char *name, const GdkRGBA *color)
{
  lorisk_uniforms_set_color (uniforms, name, color);
}

// Setter of a property-backed field: changes only on a difference, then
// marks the material for a program rebuild and notifies.
#define CHANGE_AND_NOTIFY(obj, field, value, pspec)                       \
  do                                                                      \
    {                                                                     \
      if ((field) != (value))                                             \
        {                                                                 \
          (field) = (value);                                              \
          lorisk_material_set_needs_update (LORISK_MATERIAL (obj), TRUE); \
          g_object_notify_by_pspec (G_OBJECT (obj), (pspec));             \
        }                                                                 \
    }                                                                     \
  while (0)

/* Shader materials.  */

typedef struct {
  // The shader given at construction. It is separate from the cache in the base class, and each of
  // the two holds its own reference to it.
  LoriskShader *shader;
  LoriskShadingType shading_type;
  LoriskColorType vertex_colors;
  // Starts as FALSE through zero-filling, which matches the default declared for the property.
  gboolean use_lights;
} LoriskShaderMaterialPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskShaderMaterial, lorisk_shader_material, LORISK_TYPE_MATERIAL)

#define SPRIV(m) \
  ((LoriskShaderMaterialPrivate *) lorisk_shader_material_get_instance_private (LORISK_SHADER_MATERIAL (m)))

enum {
  // GObject reserves property id 0, so real ids start at 1 and the first array slot stays empty.
  // The last entry gives the array size.
  SM_PROP_0,
  SM_PROP_SHADER,
  SM_PROP_VERTEX_COLORS,
  SM_PROP_SHADING_TYPE,
  SM_PROP_USE_LIGHTS,
  N_SM_PROPS
};
static GParamSpec *sm_props[N_SM_PROPS];

// Returns a new reference in both branches, as the base cache requires. Without the extra
// g_object_ref, the cache and this private field would each release the same single reference.
static LoriskShader *
shader_material_get_shader (LoriskMaterial *material)
{
  LoriskShader *shader = SPRIV (material)->shader;
  // The shader can be null when the material was constructed without one; the library's "basic"
  // shader stands in then.
  return shader != nullptr ? LORISK_SHADER (g_object_ref (shader))
                           : lorisk_clone_shader_from_library ("basic");
}

static void
shader_material_set_params (LoriskMaterial *material, LoriskProgramParameters *params)
{
  // The base version goes first to fill alpha test and sidedness; this kind adds only the vertex
  // color type.
  LORISK_MATERIAL_CLASS (lorisk_shader_material_parent_class)->set_params (material, params);
  params->vertex_colors = SPRIV (material)->vertex_colors;
}

static void
shader_material_load_default_attribute (LoriskMaterial *, gint location, GQuark attribute)
{
  // Constant values used in place of a vertex array: white, which leaves a multiplied color
  // unchanged, and the uv origin. Other attributes are not touched. As GL calls, these need a
  // current context.
  if (attribute == lorisk_quark_color ())
    glVertexAttrib3f (location, 1, 1, 1);
  else if (attribute == lorisk_quark_uv () || attribute == lorisk_quark_uv2 ())
    glVertexAttrib2f (location, 0, 0);
}

static gboolean
shader_material_needs_lights (LoriskMaterial *material)
{
  return SPRIV (material)->use_lights;
}

static guint
shader_material_needs_normals (LoriskMaterial *material)
{
  // The answer is a level, not a flag: 2 for smooth shading and 1 for every other shading type,
  // LORISK_SHADING_NONE included.
  return SPRIV (material)->shading_type == LORISK_SHADING_SMOOTH ? 2 : 1;
}

static LoriskColorType
shader_material_needs_colors (LoriskMaterial *material)
{
  return SPRIV (material)->vertex_colors;
}

static void
shader_material_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LoriskShaderMaterialPrivate *priv = SPRIV (gobject);
  switch (prop_id)
    {
    case SM_PROP_SHADER:
      // The property is construct-only, so this runs only while the object is being built. No
      // shader can be cached by then, and the needs-update flag is already raised by the base
      // init.
      g_clear_object (&priv->shader);
      // g_value_dup_object takes a reference for the field, which finalize releases; a null value
      // stays null.
      priv->shader = (LoriskShader *) g_value_dup_object (value);
      break;
    case SM_PROP_VERTEX_COLORS:
      // The macro stores the new value before it notifies, so handlers that read the property see
      // the new one. It names its value argument twice, so that expression must not have side
      // effects.
      CHANGE_AND_NOTIFY (gobject, priv->vertex_colors, (LoriskColorType) g_value_get_enum (value), pspec);
      break;
    case SM_PROP_SHADING_TYPE:
      CHANGE_AND_NOTIFY (gobject, priv->shading_type, (LoriskShadingType) g_value_get_enum (value), pspec);
      break;
    case SM_PROP_USE_LIGHTS:
      CHANGE_AND_NOTIFY (gobject, priv->use_lights, g_value_get_boolean (value), pspec);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
shader_material_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LoriskShaderMaterialPrivate *priv = SPRIV (gobject);
  switch (prop_id)
    {
    case SM_PROP_SHADER:
      // The value takes its own reference, so the caller may keep it beyond the life of the
      // material.
      g_value_set_object (value, priv->shader);
      break;
    case SM_PROP_VERTEX_COLORS:
      g_value_set_enum (value, priv->vertex_colors);
      break;
    case SM_PROP_SHADING_TYPE:
      g_value_set_enum (value, priv->shading_type);
      break;
    case SM_PROP_USE_LIGHTS:
      g_value_set_boolean (value, priv->use_lights);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
shader_material_finalize (GObject *gobject)
{
  // Releases only this kind's reference; the one in the base cache goes when the parent finalize
  // runs.
  g_clear_object (&SPRIV (gobject)->shader);
  G_OBJECT_CLASS (lorisk_shader_material_parent_class)->finalize (gobject);
}

static void
lorisk_shader_material_class_init (LoriskShaderMaterialClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  LoriskMaterialClass *material_class = LORISK_MATERIAL_CLASS (klass);
  gobject_class->set_property = shader_material_set_property;
  gobject_class->get_property = shader_material_get_property;
  gobject_class->finalize = shader_material_finalize;
  material_class->get_shader = shader_material_get_shader;
  material_class->set_params = shader_material_set_params;
  material_class->load_default_attribute = shader_material_load_default_attribute;
  // These three do not look at the shader's source: a custom shader may use any of these inputs,
  // so they are requested for each shader material. Lights, normals and colors follow the
  // instance's settings instead.
  material_class->needs_view_matrix = always_true;
  material_class->needs_camera_pos = always_true;
  material_class->needs_uv = always_true;
  material_class->needs_lights = shader_material_needs_lights;
  material_class->needs_normals = shader_material_needs_normals;
  material_class->needs_colors = shader_material_needs_colors;
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  // Construct-only because the base class caches the shader on first use; a later change to the
  // property would not reach that cache.
  sm_props[SM_PROP_SHADER] = g_param_spec_object (
      "shader", nullptr, nullptr, LORISK_TYPE_SHADER, (GParamFlags) (flags | G_PARAM_CONSTRUCT_ONLY));
  // The defaults given in these specs are only declared: GObject does not apply them unless a
  // property has a construct flag. The instance init therefore has to set the same values.
  sm_props[SM_PROP_VERTEX_COLORS] = g_param_spec_enum (
      "vertex-colors", nullptr, nullptr, LORISK_TYPE_COLOR_TYPE, LORISK_COLOR_NONE, flags);
  sm_props[SM_PROP_SHADING_TYPE] = g_param_spec_enum (
      "shading-type", nullptr, nullptr, LORISK_TYPE_SHADING_TYPE, LORISK_SHADING_SMOOTH, flags);
  sm_props[SM_PROP_USE_LIGHTS] = g_param_spec_boolean ("use-lights", nullptr, nullptr, FALSE, flags);
  // Installs from index 1 upward, so the order of the enum must match the slots filled above.
  g_object_class_install_properties (gobject_class, N_SM_PROPS, sm_props);
}

static void
lorisk_shader_material_init (LoriskShaderMaterial *material)
{
  SPRIV (material)->shading_type = LORISK_SHADING_SMOOTH;
  SPRIV (material)->vertex_colors = LORISK_COLOR_NONE;
}

/* Basic materials.  */

typedef struct {
  // Sent to the shader as the "diffuse" uniform. Lambert and phong materials derive from this kind
  // and get the same color through it.
  GdkRGBA color;
  float refraction_ratio;
  // Both textures are optional, and their presence drives the program parameters as well as the
  // uv, normal and camera position requests below. Each holds a reference while set.
  LoriskTexture *map;
  LoriskTexture *env_map;
  LoriskShadingType shading_type;
  LoriskColorType vertex_colors;
  LoriskOperation combine;
} LoriskBasicMaterialPrivate;

// Also the parent of the lambert and phong kinds, so changes to its hooks reach those kinds
// wherever they chain up or do not override.
G_DEFINE_TYPE_WITH_PRIVATE (LoriskBasicMaterial, lorisk_basic_material, LORISK_TYPE_MATERIAL)

#define BPRIV(m) \
  ((LoriskBasicMaterialPrivate *) lorisk_basic_material_get_instance_private (LORISK_BASIC_MATERIAL (m)))

enum {
  BM_PROP_0,
  BM_PROP_COLOR,
  BM_PROP_ENV_MAP,
  BM_PROP_MAP,
  BM_PROP_SHADING_TYPE,
  BM_PROP_VERTEX_COLORS,
  BM_PROP_COMBINE,
  BM_PROP_REFRACTION_RATIO,
  N_BM_PROPS
};
static GParamSpec *bm_props[N_BM_PROPS];

// The returned clone becomes the property of the base cache, so each material gets its own shader
// object.
static LoriskShader *
basic_get_shader (LoriskMaterial *)
{
  return lorisk_clone_shader_from_library ("basic");
}

static void
basic_set_params (LoriskMaterial *material, LoriskProgramParameters *params)
{
  LORISK_MATERIAL_CLASS (lorisk_basic_material_parent_class)->set_params (material, params);
  LoriskBasicMaterialPrivate *priv = BPRIV (material);
  params->vertex_colors = priv->vertex_colors;
  // Only the presence of the textures goes into the parameters; the textures themselves are passed
  // later as uniforms.
  params->map = priv->map != nullptr;
  params->envmap = priv->env_map != nullptr;
}

static void
basic_set_uniforms (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *camera)
{
  // Chaining up first sets opacity. Lambert and phong in turn chain to this function, so one call
  // on them sets base, basic and their own uniforms in that order.
  LORISK_MATERIAL_CLASS (lorisk_basic_material_parent_class)->set_uniforms (material, uniforms, camera);
  LoriskBasicMaterialPrivate *priv = BPRIV (material);
  set_rgb_uniform (uniforms, "diffuse", &priv->color);
  // Set even when there is no map, so the uniform is given null instead of keeping a texture that
  // has been removed.
  lorisk_uniforms_set_texture (uniforms, "map", priv->map);
  if (priv->map != nullptr)
    {
      const graphene_vec2_t *offset = lorisk_texture_get_offset (priv->map);
      const graphene_vec2_t *repeat = lorisk_texture_get_repeat (priv->map);
      // Packs both pairs in one vector, offset in x and y, repeat in z and w. An offset of (0.5,
      // 0) with a repeat of (2, 2) becomes (0.5, 0, 2, 2). Without a map there is nothing to read
      // from, so the uniform is left alone.
      graphene_vec4_t v;
      graphene_vec4_init (&v, graphene_vec2_get_x (offset), graphene_vec2_get_y (offset),
          graphene_vec2_get_x (repeat), graphene_vec2_get_y (repeat));
      lorisk_uniforms_set_vec4 (uniforms, "offsetRepeat", &v);
    }
  lorisk_uniforms_set_texture (uniforms, "envMap", priv->env_map);
  // Evaluates to 1 only for an environment map with cube refraction mapping. The null test must
  // come first, since the mapping is read from the texture.
  lorisk_uniforms_set_int (uniforms, "useRefract",
      priv->env_map != nullptr
          && lorisk_texture_get_mapping (priv->env_map) == LORISK_MAPPING_CUBE_REFRACTION);
  lorisk_uniforms_set_float (uniforms, "flipEnvMap", 1.0f);
  lorisk_uniforms_set_int (uniforms, "combine", priv->combine);
  lorisk_uniforms_set_float (uniforms, "refractionRatio", priv->refraction_ratio);
}

static gboolean
basic_needs_uv (LoriskMaterial *material)
{
  // Texture coordinates are needed only for sampling the map; the environment map does not ask for
  // them.
  return BPRIV (material)->map != nullptr;
}

static guint
basic_needs_normals (LoriskMaterial *material)
{
  // Unlit basic materials need normals only for the environment map, and level 1 is then enough
  // for any shading type. The lit kinds replace this hook with lit_needs_normals.
  return BPRIV (material)->env_map != nullptr ? 1 : 0;
}

static gboolean
basic_needs_camera_pos (LoriskMaterial *material)
{
  // Inherited by lambert materials, which therefore ask for the camera position only with an
  // environment map; phong overrides it to ask in all cases.
  return BPRIV (material)->env_map != nullptr;
}

static LoriskColorType
basic_needs_colors (LoriskMaterial *material)
{
  return BPRIV (material)->vertex_colors;
}

// Common setter for the two texture properties. It owns the whole exchange: reference counts, the
// needs-update flag and the notification. A null value removes the texture.
static void
set_texture_field (gpointer obj, LoriskTexture **field, LoriskTexture *value, GParamSpec *pspec)
{
  if (*field == value)
    return;
  // The new texture is referenced before the old one is released, so letting go of the old one
  // cannot destroy the new one if it was the last thing holding it.
  if (value != nullptr)
    g_object_ref (value);
  g_clear_object (field);
  *field = value;
  // Adding or removing a texture changes the program parameters, so the program has to be looked
  // at again. Swapping one texture for another raises the flag as well.
  lorisk_material_set_needs_update (LORISK_MATERIAL (obj), TRUE);
  g_object_notify_by_pspec (G_OBJECT (obj), pspec);
}

static void
basic_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LoriskBasicMaterialPrivate *priv = BPRIV (gobject);
  switch (prop_id)
    {
      case BM_PROP_COLOR: {
        auto *color = (const GdkRGBA *) g_value_get_boxed (value);
        // A null color is ignored and the old one stays. Colors are structs, so they are compared
        // with gdk_rgba_equal and cannot go through CHANGE_AND_NOTIFY.
        if (color != nullptr && !gdk_rgba_equal (color, &priv->color))
          {
            priv->color = *color;
            lorisk_material_set_needs_update (LORISK_MATERIAL (gobject), TRUE);
            g_object_notify_by_pspec (gobject, pspec);
          }
        break;
      }
    case BM_PROP_ENV_MAP:
      set_texture_field (gobject, &priv->env_map, (LoriskTexture *) g_value_get_object (value), pspec);
      break;
    case BM_PROP_MAP:
      set_texture_field (gobject, &priv->map, (LoriskTexture *) g_value_get_object (value), pspec);
      break;
    case BM_PROP_SHADING_TYPE:
      CHANGE_AND_NOTIFY (gobject, priv->shading_type, (LoriskShadingType) g_value_get_enum (value), pspec);
      break;
    case BM_PROP_VERTEX_COLORS:
      CHANGE_AND_NOTIFY (gobject, priv->vertex_colors, (LoriskColorType) g_value_get_enum (value), pspec);
      break;
    case BM_PROP_COMBINE:
      CHANGE_AND_NOTIFY (gobject, priv->combine, (LoriskOperation) g_value_get_enum (value), pspec);
      break;
    case BM_PROP_REFRACTION_RATIO:
      CHANGE_AND_NOTIFY (gobject, priv->refraction_ratio, g_value_get_float (value), pspec);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
basic_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LoriskBasicMaterialPrivate *priv = BPRIV (gobject);
  switch (prop_id)
    {
    case BM_PROP_COLOR:
      // The boxed value receives a copy, unlike lorisk_basic_material_get_color, which returns a
      // pointer to the field itself.
      g_value_set_boxed (value, &priv->color);
      break;
    case BM_PROP_ENV_MAP:
      g_value_set_object (value, priv->env_map);
      break;
    case BM_PROP_MAP:
      g_value_set_object (value, priv->map);
      break;
    case BM_PROP_SHADING_TYPE:
      g_value_set_enum (value, priv->shading_type);
      break;
    case BM_PROP_VERTEX_COLORS:
      g_value_set_enum (value, priv->vertex_colors);
      break;
    case BM_PROP_COMBINE:
      g_value_set_enum (value, priv->combine);
      break;
    case BM_PROP_REFRACTION_RATIO:
      g_value_set_float (value, priv->refraction_ratio);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
basic_finalize (GObject *gobject)
{
  // Drops this kind's own texture references before chaining up; either may be null.
  g_clear_object (&BPRIV (gobject)->map);
  g_clear_object (&BPRIV (gobject)->env_map);
  G_OBJECT_CLASS (lorisk_basic_material_parent_class)->finalize (gobject);
}

static void
lorisk_basic_material_class_init (LoriskBasicMaterialClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  LoriskMaterialClass *material_class = LORISK_MATERIAL_CLASS (klass);
  gobject_class->set_property = basic_set_property;
  gobject_class->get_property = basic_get_property;
  gobject_class->finalize = basic_finalize;
  // needs_view_matrix and needs_lights are not assigned, so they stay null and plain basic
  // materials report FALSE for both. Lambert and phong turn them on in their own class_init.
  material_class->get_shader = basic_get_shader;
  material_class->set_params = basic_set_params;
  material_class->set_uniforms = basic_set_uniforms;
  material_class->needs_uv = basic_needs_uv;
  material_class->needs_normals = basic_needs_normals;
  material_class->needs_camera_pos = basic_needs_camera_pos;
  material_class->needs_colors = basic_needs_colors;
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  bm_props[BM_PROP_COLOR] = g_param_spec_boxed ("color", nullptr, nullptr, GDK_TYPE_RGBA, flags);
  bm_props[BM_PROP_ENV_MAP] = g_param_spec_object ("env-map", nullptr, nullptr, LORISK_TYPE_TEXTURE, flags);
  bm_props[BM_PROP_MAP] = g_param_spec_object ("map", nullptr, nullptr, LORISK_TYPE_TEXTURE, flags);
  bm_props[BM_PROP_SHADING_TYPE] = g_param_spec_enum (
      "shading-type", nullptr, nullptr, LORISK_TYPE_SHADING_TYPE, LORISK_SHADING_SMOOTH, flags);
  bm_props[BM_PROP_VERTEX_COLORS] = g_param_spec_enum (
      "vertex-colors", nullptr, nullptr, LORISK_TYPE_COLOR_TYPE, LORISK_COLOR_NONE, flags);
  bm_props[BM_PROP_COMBINE] = g_param_spec_enum (
      "combine", nullptr, nullptr, LORISK_TYPE_OPERATION, LORISK_OPERATION_MULTIPLY, flags);
  // GObject refuses a value outside 0 to 1 with a warning, so setting 1.5 through the property
  // leaves the old ratio in place.
  bm_props[BM_PROP_REFRACTION_RATIO]
      = g_param_spec_float ("refraction-ratio", nullptr, nullptr, 0.0f, 1.0f, 0.98f, flags);
  g_object_class_install_properties (gobject_class, N_BM_PROPS, bm_props);
}

static void
lorisk_basic_material_init (LoriskBasicMaterial *material)
{
  // Repeats the defaults declared in class_init, because these properties have no construct flag
  // and GObject would otherwise leave the fields at zero. A zeroed color would be black and fully
  // transparent.
  LoriskBasicMaterialPrivate *priv = BPRIV (material);
  priv->color = (GdkRGBA){ 1, 1, 1, 1 };
  priv->refraction_ratio = 0.98f;
  priv->shading_type = LORISK_SHADING_SMOOTH;
  priv->vertex_colors = LORISK_COLOR_NONE;
  priv->combine = LORISK_OPERATION_MULTIPLY;
}

extern "C" {

// Generates a checked getter that returns the given expression. Pointers are borrowed: the color
// points into the material and shows later changes, and textures need their own reference if they
// are to be kept.
#define BASIC_PROP_ACCESSORS(name, Type, prop, getter_expr, set_value)    \
  Type lorisk_basic_material_get_##name (LoriskBasicMaterial *material)   \
  {                                                                       \
    g_return_val_if_fail (LORISK_IS_BASIC_MATERIAL (material), (Type) 0); \
    return getter_expr;                                                   \
  }

BASIC_PROP_ACCESSORS (color, const GdkRGBA *, BM_PROP_COLOR, &BPRIV (material)->color, )
BASIC_PROP_ACCESSORS (map, LoriskTexture *, BM_PROP_MAP, BPRIV (material)->map, )
BASIC_PROP_ACCESSORS (env_map, LoriskTexture *, BM_PROP_ENV_MAP, BPRIV (material)->env_map, )
BASIC_PROP_ACCESSORS (shading_type, LoriskShadingType, BM_PROP_SHADING_TYPE, BPRIV (material)->shading_type, )
BASIC_PROP_ACCESSORS (
    vertex_colors, LoriskColorType, BM_PROP_VERTEX_COLORS, BPRIV (material)->vertex_colors, )
BASIC_PROP_ACCESSORS (combine, LoriskOperation, BM_PROP_COMBINE, BPRIV (material)->combine, )
BASIC_PROP_ACCESSORS (refraction_ratio, float, BM_PROP_REFRACTION_RATIO, BPRIV (material)->refraction_ratio, )

void
lorisk_basic_material_set_color (LoriskBasicMaterial *material, const GdkRGBA *color)
{
  g_return_if_fail (LORISK_IS_BASIC_MATERIAL (material));
  // The setters here go through the property system, so change detection, the needs-update flag
  // and notification live in one place, basic_set_property.
  g_object_set (material, "color", color, nullptr);
}

void
lorisk_basic_material_set_map (LoriskBasicMaterial *material, LoriskTexture *map)
{
  g_return_if_fail (LORISK_IS_BASIC_MATERIAL (material));
  // A null map is valid and removes the current texture; the property takes its own reference, so
  // the caller keeps the one it had.
  g_object_set (material, "map", map, nullptr);
}

void
lorisk_basic_material_set_env_map (LoriskBasicMaterial *material, LoriskTexture *env_map)
{
  g_return_if_fail (LORISK_IS_BASIC_MATERIAL (material));
  g_object_set (material, "env-map", env_map, nullptr);
}

void
lorisk_basic_material_set_shading_type (LoriskBasicMaterial *material, LoriskShadingType type)
{
  g_return_if_fail (LORISK_IS_BASIC_MATERIAL (material));
  g_object_set (material, "shading-type", type, nullptr);
}

void
lorisk_basic_material_set_vertex_colors (LoriskBasicMaterial *material, LoriskColorType type)
{
  g_return_if_fail (LORISK_IS_BASIC_MATERIAL (material));
  g_object_set (material, "vertex-colors", type, nullptr);
}

void
lorisk_basic_material_set_combine (LoriskBasicMaterial *material, LoriskOperation combine)
{
  g_return_if_fail (LORISK_IS_BASIC_MATERIAL (material));
  g_object_set (material, "combine", combine, nullptr);
}

void
lorisk_basic_material_set_refraction_ratio (LoriskBasicMaterial *material, float ratio)
{
  g_return_if_fail (LORISK_IS_BASIC_MATERIAL (material));
  // Variadic arguments promote float to double and GObject reads a double for float properties, so
  // the cast only spells out what is passed.
  g_object_set (material, "refraction-ratio", (double) ratio, nullptr);
}
}

/* Line basic materials.  */

typedef struct {
  // The only state this kind adds. It is sent as "diffuse", the same uniform name basic materials
  // use, since both kinds run the "basic" shader.
  GdkRGBA color;
} LoriskLineBasicMaterialPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskLineBasicMaterial, lorisk_line_basic_material, LORISK_TYPE_MATERIAL)

#define LPRIV(m)                                                                        \
  ((LoriskLineBasicMaterialPrivate *) lorisk_line_basic_material_get_instance_private ( \
      LORISK_LINE_BASIC_MATERIAL (m)))

static GParamSpec *line_color_pspec;

static LoriskShader *
line_basic_get_shader (LoriskMaterial *)
{
  return lorisk_clone_shader_from_library ("basic");
}

static void
line_basic_set_uniforms (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *camera)
{
  // Opacity is set by the parent first. Line materials have no textures, so the map and
  // environment uniforms of the shader are not written here.
  LORISK_MATERIAL_CLASS (lorisk_line_basic_material_parent_class)->set_uniforms (material, uniforms, camera);
  set_rgb_uniform (uniforms, "diffuse", &LPRIV (material)->color);
}

static void
line_basic_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  // The class installs a single property with id 1, so a plain comparison takes the place of the
  // enum and switch used by the other kinds.
  if (prop_id != 1)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
      return;
    }
  auto *color = (const GdkRGBA *) g_value_get_boxed (value);
  // The same rule as for basic materials: null is ignored, and an equal color does not raise the
  // needs-update flag.
  if (color != nullptr && !gdk_rgba_equal (color, &LPRIV (gobject)->color))
    {
      LPRIV (gobject)->color = *color;
      lorisk_material_set_needs_update (LORISK_MATERIAL (gobject), TRUE);
      g_object_notify_by_pspec (gobject, pspec);
    }
}

static void
line_basic_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  if (prop_id != 1)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
      return;
    }
  g_value_set_boxed (value, &LPRIV (gobject)->color);
}

static void
lorisk_line_basic_material_class_init (LoriskLineBasicMaterialClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = line_basic_set_property;
  gobject_class->get_property = line_basic_get_property;
  // set_params is not overridden, so the base version alone runs and only alpha test and sidedness
  // are filled in.
  LORISK_MATERIAL_CLASS (klass)->get_shader = line_basic_get_shader;
  LORISK_MATERIAL_CLASS (klass)->set_uniforms = line_basic_set_uniforms;
  line_color_pspec = g_param_spec_boxed (
      "color", nullptr, nullptr, GDK_TYPE_RGBA, (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_property (gobject_class, 1, line_color_pspec);
}

static void
lorisk_line_basic_material_init (LoriskLineBasicMaterial *material)
{
  // Opaque white. The property has no construct flag, so this assignment is what gives a new
  // material its color.
  LPRIV (material)->color = (GdkRGBA){ 1, 1, 1, 1 };
}

/* Multi-materials.  */

typedef struct {
  // Maps a material index, stored directly in the key pointer, to a submaterial. The table holds
  // one reference to each value.
  GHashTable *table;
} LoriskMultiMaterialPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskMultiMaterial, lorisk_multi_material, LORISK_TYPE_MATERIAL)

#define MPRIV(m) \
  ((LoriskMultiMaterialPrivate *) lorisk_multi_material_get_instance_private (LORISK_MULTI_MATERIAL (m)))

static LoriskMaterial *
multi_resolve (LoriskMaterial *material, gint index)
{
  // Returns null for an index that was never set, so callers must handle a missing submaterial.
  // Index 0 works although its key is a null pointer, because the keys are hashed as plain values.
  // The result is borrowed.
  return (LoriskMaterial *) g_hash_table_lookup (MPRIV (material)->table, GINT_TO_POINTER (index));
}

static LoriskShader *
multi_get_shader (LoriskMaterial *)
{
  // A multi-material is not drawn with a shader of its own: resolve it by index first, then ask
  // the submaterial. Without this override the dispatcher would hand out the "basic" fallback.
  return nullptr;
}

static void
multi_finalize (GObject *gobject)
{
  // Dropping the table also unreferences the submaterials in it through the destroy function given
  // at creation. The init creates the table for each instance, so it is not null here.
  g_hash_table_unref (MPRIV (gobject)->table);
  G_OBJECT_CLASS (lorisk_multi_material_parent_class)->finalize (gobject);
}

static void
lorisk_multi_material_class_init (LoriskMultiMaterialClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = multi_finalize;
  LORISK_MATERIAL_CLASS (klass)->resolve = multi_resolve;
  LORISK_MATERIAL_CLASS (klass)->get_shader = multi_get_shader;
}

static void
lorisk_multi_material_init (LoriskMultiMaterial *material)
{
  // Keys are integers packed in pointers and need no destroy function; values are released when
  // they are replaced or when the table goes away.
  MPRIV (material)->table = g_hash_table_new_full (g_direct_hash, g_direct_equal, nullptr, g_object_unref);
}

/* Lambert materials.  */

typedef struct {
  // Ambient and emissive are added to what the basic parent already has; the diffuse color,
  // textures, shading type and vertex colors all live there.
  GdkRGBA ambient;
  GdkRGBA emissive;
  gboolean wrap_around;
} LoriskLambertMaterialPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskLambertMaterial, lorisk_lambert_material, LORISK_TYPE_BASIC_MATERIAL)

#define LAPRIV(m)                                                                  \
  ((LoriskLambertMaterialPrivate *) lorisk_lambert_material_get_instance_private ( \
      LORISK_LAMBERT_MATERIAL (m)))

static LoriskShader *
lambert_get_shader (LoriskMaterial *)
{
  return lorisk_clone_shader_from_library ("lambert");
}

static void
lambert_set_params (LoriskMaterial *material, LoriskProgramParameters *params)
{
  // The chain runs lambert, basic, base, so params already carries sidedness, vertex colors and
  // texture flags when this field is added.
  LORISK_MATERIAL_CLASS (lorisk_lambert_material_parent_class)->set_params (material, params);
  params->wrap_around = LAPRIV (material)->wrap_around;
}

static void
lambert_set_uniforms (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *camera)
{
  // The basic parent sets opacity, diffuse and the texture uniforms first; the two lighting colors
  // follow.
  LORISK_MATERIAL_CLASS (lorisk_lambert_material_parent_class)->set_uniforms (material, uniforms, camera);
  set_rgb_uniform (uniforms, "ambient", &LAPRIV (material)->ambient);
  set_rgb_uniform (uniforms, "emissive", &LAPRIV (material)->emissive);
}

// Shared by lambert and phong, which both derive from the basic kind and so both have its shading
// type. Smooth gives 2 and any other type 1; unlike a plain basic material, a lit one asks for
// normals even without an environment map.
static guint
lit_needs_normals (LoriskMaterial *material)
{
  return lorisk_basic_material_get_shading_type (LORISK_BASIC_MATERIAL (material)) == LORISK_SHADING_SMOOTH
             ? 2
             : 1;
}

static void
lorisk_lambert_material_class_init (LoriskLambertMaterialClass *klass)
{
  LoriskMaterialClass *material_class = LORISK_MATERIAL_CLASS (klass);
  material_class->get_shader = lambert_get_shader;
  material_class->set_params = lambert_set_params;
  material_class->set_uniforms = lambert_set_uniforms;
  // needs_uv, needs_camera_pos and needs_colors are left as the basic parent set them, so they
  // still follow the map, the environment map and the vertex color type.
  material_class->needs_view_matrix = always_true;
  material_class->needs_lights = always_true;
  material_class->needs_normals = lit_needs_normals;
}

static void
lorisk_lambert_material_init (LoriskLambertMaterial *material)
{
  // White ambient passes ambient light through unchanged under multiplication, and black emissive
  // adds no light of its own.
  LAPRIV (material)->ambient = (GdkRGBA){ 1, 1, 1, 1 };
  LAPRIV (material)->emissive = (GdkRGBA){ 0, 0, 0, 1 };
}

/* Phong materials.  */

typedef struct {
  GdkRGBA ambient;
  GdkRGBA emissive;
  // Together with shininess, this is what phong has beyond the lambert colors; the ambient and
  // emissive fields are separate copies, not shared with the lambert kind.
  GdkRGBA specular;
  float shininess;
  gboolean metal;
  gboolean wrap_around;
} LoriskPhongMaterialPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskPhongMaterial, lorisk_phong_material, LORISK_TYPE_BASIC_MATERIAL)

#define PHPRIV(m) \
  ((LoriskPhongMaterialPrivate *) lorisk_phong_material_get_instance_private (LORISK_PHONG_MATERIAL (m)))

static LoriskShader *
phong_get_shader (LoriskMaterial *)
{
  return lorisk_clone_shader_from_library ("phong");
}

static void
phong_set_params (LoriskMaterial *material, LoriskProgramParameters *params)
{
  // Texture, vertex color and side settings come from the parents; the two flags below are added
  // on top.
  LORISK_MATERIAL_CLASS (lorisk_phong_material_parent_class)->set_params (material, params);
  params->metal = PHPRIV (material)->metal;
  params->wrap_around = PHPRIV (material)->wrap_around;
}

static void
phong_set_uniforms (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *camera)
{
  // Parents first, as in the lambert version, so opacity, diffuse and the texture uniforms are set
  // before the lighting values.
  LORISK_MATERIAL_CLASS (lorisk_phong_material_parent_class)->set_uniforms (material, uniforms, camera);
  LoriskPhongMaterialPrivate *priv = PHPRIV (material);
  lorisk_uniforms_set_float (uniforms, "shininess", priv->shininess);
  set_rgb_uniform (uniforms, "ambient", &priv->ambient);
  set_rgb_uniform (uniforms, "emissive", &priv->emissive);
  set_rgb_uniform (uniforms, "specular", &priv->specular);
}

static void
lorisk_phong_material_class_init (LoriskPhongMaterialClass *klass)
{
  LoriskMaterialClass *material_class = LORISK_MATERIAL_CLASS (klass);
  material_class->get_shader = phong_get_shader;
  material_class->set_params = phong_set_params;
  material_class->set_uniforms = phong_set_uniforms;
  // Specular highlights depend on the viewing direction, so the camera position is requested in
  // every case and not only with an environment map as in the basic parent.
  material_class->needs_camera_pos = always_true;
  material_class->needs_view_matrix = always_true;
  material_class->needs_lights = always_true;
  material_class->needs_normals = lit_needs_normals;
}

static void
lorisk_phong_material_init (LoriskPhongMaterial *material)
{
  LoriskPhongMaterialPrivate *priv = PHPRIV (material);
  priv->ambient = (GdkRGBA){ 1, 1, 1, 1 };
  priv->emissive = (GdkRGBA){ 0, 0, 0, 1 };
  // A weak gray highlight and a moderate exponent, next to the same ambient and emissive defaults
  // as lambert. The fields are not GObject properties, so these are the only defaults.
  priv->specular = (GdkRGBA){ 0.07, 0.07, 0.07, 1 };
  priv->shininess = 30.0f;
}

/* Normal materials.  */

typedef struct {
  // Doubles as the normal level reported by this kind, so its numeric value matters as well as its
  // name.
  LoriskShadingType shading_type;
} LoriskNormalMaterialPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskNormalMaterial, lorisk_normal_material, LORISK_TYPE_MATERIAL)

#define NPRIV(m) \
  ((LoriskNormalMaterialPrivate *) lorisk_normal_material_get_instance_private (LORISK_NORMAL_MATERIAL (m)))

static LoriskShader *
normal_get_shader (LoriskMaterial *)
{
  return lorisk_clone_shader_from_library ("normal");
}

static guint
normal_needs_normals (LoriskMaterial *material)
{
  // Passes the enum's number straight through, where lit_needs_normals chooses 2 or 1 explicitly.
  // Reordering LoriskShadingType would change what this returns, and LORISK_SHADING_NONE is passed
  // on as its own value instead of being treated as 1.
  return (guint) NPRIV (material)->shading_type;
}

static void
lorisk_normal_material_class_init (LoriskNormalMaterialClass *klass)
{
  // Neither params nor uniforms are overridden, so this kind sets only opacity, alpha test and
  // sidedness through the base.
  LORISK_MATERIAL_CLASS (klass)->get_shader = normal_get_shader;
  LORISK_MATERIAL_CLASS (klass)->needs_normals = normal_needs_normals;
}

static void
lorisk_normal_material_init (LoriskNormalMaterial *material)
{
  // Starts flat, while the basic and shader kinds start smooth.
  NPRIV (material)->shading_type = LORISK_SHADING_FLAT;
}

/* Depth materials.  */

G_DEFINE_TYPE (LoriskDepthMaterial, lorisk_depth_material, LORISK_TYPE_MATERIAL)

static LoriskShader *
depth_get_shader (LoriskMaterial *)
{
  return lorisk_clone_shader_from_library ("depth");
}

static void
depth_set_uniforms (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *camera)
{
  // Chained before the camera test, so opacity is set even when no camera is given.
  LORISK_MATERIAL_CLASS (lorisk_depth_material_parent_class)->set_uniforms (material, uniforms, camera);
  // Near and far are read from the camera, so without one both uniforms keep whatever values they
  // had.
  if (camera == nullptr)
    return;
  lorisk_uniforms_set_float (uniforms, "mNear", lorisk_camera_get_near (camera));
  lorisk_uniforms_set_float (uniforms, "mFar", lorisk_camera_get_far (camera));
}

static void
lorisk_depth_material_class_init (LoriskDepthMaterialClass *klass)
{
  // Keeps no private state: all it adds comes from the camera at the time the uniforms are set.
  // The needs hooks stay null, so it asks for no normals, uvs or lights.
  LORISK_MATERIAL_CLASS (klass)->get_shader = depth_get_shader;
  LORISK_MATERIAL_CLASS (klass)->set_uniforms = depth_set_uniforms;
}

static void
lorisk_depth_material_init (LoriskDepthMaterial *)
{
}

extern "C" {

// The shader is passed as a construct property because it cannot be set later. The material takes
// its own reference, and null selects the "basic" library shader on first use. The caller owns the
// new material.
LoriskMaterial *
lorisk_shader_material_new (LoriskShader *shader)
{
  return LORISK_MATERIAL (g_object_new (LORISK_TYPE_SHADER_MATERIAL, "shader", shader, nullptr));
}

LoriskMaterial *
lorisk_basic_material_new (void)
{
  return LORISK_MATERIAL (g_object_new (LORISK_TYPE_BASIC_MATERIAL, nullptr));
}

LoriskMaterial *
lorisk_line_basic_material_new (void)
{
  return LORISK_MATERIAL (g_object_new (LORISK_TYPE_LINE_BASIC_MATERIAL, nullptr));
}

// Points into the material, so it stays valid only as long as the material does and reflects later
// color changes.
const GdkRGBA *
lorisk_line_basic_material_get_color (LoriskLineBasicMaterial *material)
{
  g_return_val_if_fail (LORISK_IS_LINE_BASIC_MATERIAL (material), NULL);
  return &LPRIV (material)->color;
}

void
lorisk_line_basic_material_set_color (LoriskLineBasicMaterial *material, const GdkRGBA *color)
{
  g_return_if_fail (LORISK_IS_LINE_BASIC_MATERIAL (material));
  // Goes through the property, so a null color is ignored without a message and an equal one does
  // not raise the needs-update flag.
  g_object_set (material, "color", color, nullptr);
}

LoriskMaterial *
lorisk_multi_material_new (void)
{
  return LORISK_MATERIAL (g_object_new (LORISK_TYPE_MULTI_MATERIAL, nullptr));
}

// Registers or replaces the submaterial for an index. Null is rejected with a critical, so an
// entry cannot be cleared this way and a null lookup result reliably means that the index was not
// set. The multi-material's own needs-update flag is not touched.
void
lorisk_multi_material_set_index (LoriskMultiMaterial *material, gint index, LoriskMaterial *submaterial)
{
  g_return_if_fail (LORISK_IS_MULTI_MATERIAL (material));
  g_return_if_fail (LORISK_IS_MATERIAL (submaterial));
  // The new reference is taken before the table releases the old value, so storing the same
  // submaterial again under its index is fine.
  g_hash_table_replace (MPRIV (material)->table, GINT_TO_POINTER (index), g_object_ref (submaterial));
}

LoriskMaterial *
lorisk_lambert_material_new (void)
{
  return LORISK_MATERIAL (g_object_new (LORISK_TYPE_LAMBERT_MATERIAL, nullptr));
}

// Generates a setter and getter for a color that is not a GObject property. The setter copies the
// color and raises the needs-update flag on each valid call, without comparing or notifying, and
// it rejects null with a critical. The getter returns a pointer into the material.
#define DEFINE_COLOR_FIELD(Kind, kind, CHECK, PRIVM, field)                                                  \
  void lorisk_##kind##_material_set_##field##_color (Lorisk##Kind##Material *material, const GdkRGBA *color) \
  {                                                                                                          \
    g_return_if_fail (CHECK (material));                                                                     \
    g_return_if_fail (color != NULL);                                                                        \
    PRIVM (material)->field = *color;                                                                        \
    lorisk_material_set_needs_update (LORISK_MATERIAL (material), TRUE);                                     \
  }                                                                                                          \
  const GdkRGBA *lorisk_##kind##_material_get_##field##_color (Lorisk##Kind##Material *material)             \
  {                                                                                                          \
    g_return_val_if_fail (CHECK (material), NULL);                                                           \
    return &PRIVM (material)->field;                                                                         \
  }

// Lambert and phong each get their own ambient and emissive functions because the fields live in
// separate private structs; specular exists for phong only.
DEFINE_COLOR_FIELD (Lambert, lambert, LORISK_IS_LAMBERT_MATERIAL, LAPRIV, ambient)
DEFINE_COLOR_FIELD (Lambert, lambert, LORISK_IS_LAMBERT_MATERIAL, LAPRIV, emissive)
DEFINE_COLOR_FIELD (Phong, phong, LORISK_IS_PHONG_MATERIAL, PHPRIV, ambient)
DEFINE_COLOR_FIELD (Phong, phong, LORISK_IS_PHONG_MATERIAL, PHPRIV, emissive)
DEFINE_COLOR_FIELD (Phong, phong, LORISK_IS_PHONG_MATERIAL, PHPRIV, specular)

LoriskMaterial *
lorisk_phong_material_new (void)
{
  return LORISK_MATERIAL (g_object_new (LORISK_TYPE_PHONG_MATERIAL, nullptr));
}

// Stores the exponent as given, without a range check, and raises the needs-update flag even if it
// did not change.
void
lorisk_phong_material_set_shininess (LoriskPhongMaterial *material, float shininess)
{
  g_return_if_fail (LORISK_IS_PHONG_MATERIAL (material));
  PHPRIV (material)->shininess = shininess;
  lorisk_material_set_needs_update (LORISK_MATERIAL (material), TRUE);
}

float
lorisk_phong_material_get_shininess (LoriskPhongMaterial *material)
{
  // An object of another kind gives 0, which a caller cannot tell apart from a real shininess of
  // 0.
  g_return_val_if_fail (LORISK_IS_PHONG_MATERIAL (material), 0);
  return PHPRIV (material)->shininess;
}

LoriskMaterial *
lorisk_normal_material_new (void)
{
  return LORISK_MATERIAL (g_object_new (LORISK_TYPE_NORMAL_MATERIAL, nullptr));
}

// Not a GObject property, so no notification is sent. The flag is raised on each call because the
// shading type also decides what needs_normals reports.
void
lorisk_normal_material_set_shading_type (LoriskNormalMaterial *material, LoriskShadingType type)
{
  g_return_if_fail (LORISK_IS_NORMAL_MATERIAL (material));
  NPRIV (material)->shading_type = type;
  lorisk_material_set_needs_update (LORISK_MATERIAL (material), TRUE);
}

LoriskShadingType
lorisk_normal_material_get_shading_type (LoriskNormalMaterial *material)
{
  // On a wrong object the result is LORISK_SHADING_NONE, not the flat default of a new normal
  // material.
  g_return_val_if_fail (LORISK_IS_NORMAL_MATERIAL (material), LORISK_SHADING_NONE);
  return NPRIV (material)->shading_type;
}

LoriskMaterial *
lorisk_depth_material_new (void)
{
  return LORISK_MATERIAL (g_object_new (LORISK_TYPE_DEPTH_MATERIAL, nullptr));
}
}
