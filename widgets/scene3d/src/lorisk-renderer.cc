// The renderer: draws a scene through a camera into the current GL context.
#include "lorisk-private.h"

#include <cmath>
#include <cstring>

// Turns a scene into two lists of draw records, opaque and transparent, and issues the GL calls
// that draw them. Data runs one way in lorisk_renderer_render: matrices and frustum first, then
// project_object fills the lists, the lists are sorted, and render_list sets fixed-function state
// before render_buffer picks the program, binds attributes and draws. The private struct mirrors
// the GL state last sent, so the setters can skip repeated calls; that mirror holds only while GL
// state is changed through these functions. Lights are gathered lazily, once per render, when the
// first lit material turns up. A GL context must be current from construction on.
typedef struct {
  gint width, height;
  gboolean autoclear, autoclear_color, autoclear_depth, autoclear_stencil;
  GdkRGBA clear_color;
  gboolean sort_objects;
  float viewport[4];
  LoriskProgramCache *program_cache;
  graphene_frustum_t frustum;
  graphene_matrix_t proj_screen_matrix;
  gint used_texture_units;
  gboolean lights_need_update;
  LoriskLightSetup light_setup;

  // Cached GL state; -1 means unknown.
  gboolean flip_sided, double_sided;
  gint depth_test, depth_write;
  float line_width;
  gboolean polygon_offset;
  float polygon_offset_factor, polygon_offset_units;
  gint blending;
  gint blend_equation, blend_src, blend_dst;

  LoriskProgram *current_program;
  LoriskMaterial *current_material;
  LoriskCamera *current_camera;
  LoriskBuffer *current_group;
  LoriskProgram *current_attribute_program;
  gint current_wireframe;

  GPtrArray *opaque_objects, *transparent_objects;
  guint8 new_attributes[8], enabled_attributes[8];
  gint max_textures, max_vertex_textures, max_texture_size, max_cubemap_size;
  float max_anisotropy;
  gboolean supports_vertex_textures, supports_bone_textures;
  GLuint vertex_array;
  GList *lights;
} LoriskRendererPrivate;

// GObject zero-fills the private struct, so fields that init leaves alone start at 0, FALSE or
// NULL. The polygon offset and side caches rely on this, because those zeros match the state GL
// has after lorisk_renderer_new.
G_DEFINE_TYPE_WITH_PRIVATE (LoriskRenderer, lorisk_renderer, G_TYPE_OBJECT)

#define PRIV(r) ((LoriskRendererPrivate *) lorisk_renderer_get_instance_private (LORISK_RENDERER (r)))

static GArray *
float_array (void)
{
  // The second argument asks for new elements to be cleared, so growing an array with
  // g_array_set_size yields zeros rather than stray floats.
  return g_array_new (FALSE, TRUE, sizeof (float));
}

// Releases what init created plus the program reference kept by set_program. The other current_
// pointers and the light list are borrowed and must not be unreferenced here.
static void
lorisk_renderer_finalize (GObject *gobject)
{
  LoriskRendererPrivate *priv = PRIV (gobject);
  lorisk_program_cache_free (priv->program_cache);
  LoriskLightSetup *s = &priv->light_setup;
  // This list has to match the arrays created in init; an array added there and not here would
  // leak.
  GArray *arrays[] = { s->directional.colors, s->directional.directions, s->point.colors, s->point.positions,
    s->point.distances, s->spot.colors, s->spot.positions, s->spot.directions, s->spot.distances,
    s->spot.angle_cos, s->spot.exponents, s->hemisphere.sky_colors, s->hemisphere.ground_colors,
    s->hemisphere.directions };
  for (GArray *a : arrays)
    g_array_unref (a);
  // The pointer arrays were made without a free function, so the records in them stay untouched.
  g_ptr_array_unref (priv->opaque_objects);
  g_ptr_array_unref (priv->transparent_objects);
  g_clear_object (&priv->current_program);
  G_OBJECT_CLASS (lorisk_renderer_parent_class)->finalize (gobject);
}

static void
lorisk_renderer_class_init (LoriskRendererClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lorisk_renderer_finalize;
}

// Sets up plain memory and needs no GL context. The queries of GL limits and the vertex array wait
// for lorisk_renderer_new.
static void
lorisk_renderer_init (LoriskRenderer *renderer)
{
  LoriskRendererPrivate *priv = PRIV (renderer);
  priv->width = priv->height = 1;
  priv->autoclear = priv->autoclear_color = priv->autoclear_depth = priv->autoclear_stencil = TRUE;
  priv->clear_color = (GdkRGBA){ 0, 0, 0, 0 };
  priv->sort_objects = TRUE;
  priv->program_cache = lorisk_program_cache_new ();
  priv->lights_need_update = TRUE;
  LoriskLightSetup *s = &priv->light_setup;
  s->ambient = (GdkRGBA){ 0, 0, 0, 1 };
  s->directional.colors = float_array ();
  s->directional.directions = float_array ();
  s->point.colors = float_array ();
  s->point.positions = float_array ();
  s->point.distances = float_array ();
  s->spot.colors = float_array ();
  s->spot.positions = float_array ();
  s->spot.directions = float_array ();
  s->spot.distances = float_array ();
  s->spot.angle_cos = float_array ();
  s->spot.exponents = float_array ();
  s->hemisphere.sky_colors = float_array ();
  s->hemisphere.ground_colors = float_array ();
  s->hemisphere.directions = float_array ();
  // The value -1 equals neither TRUE, FALSE nor a blend mode in use, so the first call of each
  // setter reaches GL whatever state the context is in.
  priv->depth_test = priv->depth_write = -1;
  priv->blending = priv->blend_equation = priv->blend_src = priv->blend_dst = -1;
  priv->current_wireframe = -1;
  priv->opaque_objects = g_ptr_array_new ();
  priv->transparent_objects = g_ptr_array_new ();
}

static gboolean
has_extension (const char *name)
{
  return epoxy_has_gl_extension (name);
}

extern "C" {

// Returns NULL when no context is current. The state set here is the baseline that the cached
// fields describe, so a change to one needs a change to the other.
LoriskRenderer *
lorisk_renderer_new (void)
{
  // The renderer sets the GL state of the context current now.
  g_return_val_if_fail (lorisk_gl_context_is_current (), NULL);
  auto *renderer = LORISK_RENDERER (g_object_new (LORISK_TYPE_RENDERER, nullptr));
  LoriskRendererPrivate *priv = PRIV (renderer);
  glClearColor (0, 0, 0, 1);
  glClearDepth (1.0);
  glClearStencil (0);
  glEnable (GL_DEPTH_TEST);
  glDepthFunc (GL_LEQUAL);
  // Counter-clockwise fronts with culling enabled correspond to flip_sided and double_sided both
  // being FALSE, the zero-filled start of those caches.
  glFrontFace (GL_CCW);
  glCullFace (GL_BACK);
  glEnable (GL_CULL_FACE);
  glEnable (GL_BLEND);
  glBlendEquation (GL_FUNC_ADD);
  glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport ((GLint) priv->viewport[0], (GLint) priv->viewport[1], (GLsizei) priv->viewport[2],
      (GLsizei) priv->viewport[3]);
  glClearColor ((float) priv->clear_color.red, (float) priv->clear_color.green,
      (float) priv->clear_color.blue, (float) priv->clear_color.alpha);
  // Attribute pointers, enabled arrays and the element buffer binding are stored in the bound
  // vertex array object, and core profiles refuse to draw without one.
  glGenVertexArrays (1, &priv->vertex_array);
  glBindVertexArray (priv->vertex_array);
  glGetIntegerv (GL_MAX_TEXTURE_IMAGE_UNITS, &priv->max_textures);
  glGetIntegerv (GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, &priv->max_vertex_textures);
  glGetIntegerv (GL_MAX_TEXTURE_SIZE, &priv->max_texture_size);
  glGetIntegerv (GL_MAX_CUBE_MAP_TEXTURE_SIZE, &priv->max_cubemap_size);
  // Without the extension the query would raise a GL error, so max_anisotropy keeps its initial 0.
  if (has_extension ("GL_EXT_texture_filter_anisotropic"))
    glGetFloatv (GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &priv->max_anisotropy);
  priv->supports_vertex_textures = priv->max_vertex_textures >= 1;
  // Bone textures are read in the vertex shader and hold floats, hence the two conditions: at
  // least one vertex texture unit and float texture support.
  priv->supports_bone_textures = priv->supports_vertex_textures && has_extension ("GL_ARB_texture_float");
  return renderer;
}

// Also resets the viewport to cover the full new size, so a custom viewport has to be set after
// this call, not before.
void
lorisk_renderer_set_size (LoriskRenderer *renderer, gint width, gint height)
{
  g_return_if_fail (LORISK_IS_RENDERER (renderer));
  PRIV (renderer)->width = width;
  PRIV (renderer)->height = height;
  lorisk_renderer_set_viewport (renderer, 0, 0, width, height);
}

void
lorisk_renderer_get_size (LoriskRenderer *renderer, gint *width, gint *height)
{
  g_return_if_fail (LORISK_IS_RENDERER (renderer));
  if (width != nullptr)
    *width = PRIV (renderer)->width;
  if (height != nullptr)
    *height = PRIV (renderer)->height;
}

// Stores the floats as given but passes them to GL truncated to integers: a width of 99.8 reads
// back as 99.8 while GL gets 99. The GL call acts on the context current at that moment.
void
lorisk_renderer_set_viewport (LoriskRenderer *renderer, float x, float y, float width, float height)
{
  g_return_if_fail (LORISK_IS_RENDERER (renderer));
  float *v = PRIV (renderer)->viewport;
  v[0] = x;
  v[1] = y;
  v[2] = width;
  v[3] = height;
  glViewport ((GLint) x, (GLint) y, (GLsizei) width, (GLsizei) height);
}

// Each output pointer may be NULL when the caller has no use for that value.
void
lorisk_renderer_get_viewport (LoriskRenderer *renderer, float *x, float *y, float *width, float *height)
{
  g_return_if_fail (LORISK_IS_RENDERER (renderer));
  float *v = PRIV (renderer)->viewport;
  if (x != nullptr)
    *x = v[0];
  if (y != nullptr)
    *y = v[1];
  if (width != nullptr)
    *width = v[2];
  if (height != nullptr)
    *height = v[3];
}

// Generates one public setter per flag; the name is pasted into both the function and the field,
// so they must be spelled alike. Comparing with FALSE turns any non-zero argument into exactly
// TRUE.
#define DEFINE_FLAG_SETTER(name)                                            \
  void lorisk_renderer_set_##name (LoriskRenderer *renderer, gboolean flag) \
  {                                                                         \
    g_return_if_fail (LORISK_IS_RENDERER (renderer));                       \
    PRIV (renderer)->name = flag != FALSE;                                  \
  }

DEFINE_FLAG_SETTER (autoclear)
DEFINE_FLAG_SETTER (autoclear_color)
DEFINE_FLAG_SETTER (autoclear_depth)
DEFINE_FLAG_SETTER (autoclear_stencil)
DEFINE_FLAG_SETTER (sort_objects)

void
lorisk_renderer_set_clear_color (LoriskRenderer *renderer, const GdkRGBA *color)
{
  g_return_if_fail (LORISK_IS_RENDERER (renderer));
  g_return_if_fail (color != NULL);
  PRIV (renderer)->clear_color = *color;
  glClearColor ((float) color->red, (float) color->green, (float) color->blue, (float) color->alpha);
}

void
lorisk_renderer_clear (LoriskRenderer *renderer)
{
  g_return_if_fail (LORISK_IS_RENDERER (renderer));
}

// Hands out texture units in rising order; set_program restarts the count at 0 for the next draw.
// Past the limit it warns but still returns the number: with 16 units the calls yield 0 to 15
// quietly, and the 17th yields 16 with a warning.
gint
lorisk_renderer_allocate_texture_unit (LoriskRenderer *renderer)
{
  g_return_val_if_fail (LORISK_IS_RENDERER (renderer), 0);
  LoriskRendererPrivate *priv = PRIV (renderer);
  gint unit = priv->used_texture_units;
  if (unit >= priv->max_textures)
    g_warning ("Trying to use %dtexture units while this GPU supports only %d", unit, priv->max_textures);
  priv->used_texture_units++;
  return unit;
}

// Returns the renderer's own array without adding a reference. Its contents are replaced by the
// next render, and its records belong to the scene's objects.
GPtrArray *
lorisk_renderer_get_opaque_objects (LoriskRenderer *renderer)
{
  g_return_val_if_fail (LORISK_IS_RENDERER (renderer), NULL);
  return PRIV (renderer)->opaque_objects;
}

GPtrArray *
lorisk_renderer_get_transparent_objects (LoriskRenderer *renderer)
{
  g_return_val_if_fail (LORISK_IS_RENDERER (renderer), NULL);
  return PRIV (renderer)->transparent_objects;
}

// The pointer refers to memory inside the renderer, so it is valid only as long as the renderer
// lives. The values change when setup_lights runs during a render.
const LoriskLightSetup *
lorisk_renderer_get_light_setup (LoriskRenderer *renderer)
{
  g_return_val_if_fail (LORISK_IS_RENDERER (renderer), NULL);
  return &PRIV (renderer)->light_setup;
}
}

// Walks the tree depth first and adds a record for each buffer that has a material. It needs the
// frustum, the projection matrix and the world matrices to be up to date.
static void
project_object (LoriskRendererPrivate *priv, LoriskObject *object)
{
  // Returning here skips the children too, so hiding an object hides its whole subtree.
  if (!lorisk_object_get_visible (object))
    return;
  GList *buffers = lorisk_object_get_object_buffers (object);
  // Failing the frustum test drops just this object's own buffers. The children are still visited
  // below, because they may lie inside the view when the parent does not.
  if (buffers != nullptr
      && (!lorisk_object_get_is_frustum_culled (object)
          || lorisk_object_is_in_frustum (object, &priv->frustum)))
    {
      lorisk_object_update (object);
      // With sorting off, the records keep depth 0 and the lists stay in tree order.
      float z = 0;
      if (priv->sort_objects)
        {
          const graphene_matrix_t *world = lorisk_object_get_world_matrix (object);
          graphene_vec4_t position, projected;
          // Row 3 of the world matrix holds the translation, so depth is measured at the object's
          // origin and shared by all its buffers, whatever their extent.
          graphene_vec4_init (&position, graphene_matrix_get_value (world, 3, 0),
              graphene_matrix_get_value (world, 3, 1), graphene_matrix_get_value (world, 3, 2), 1);
          graphene_matrix_transform_vec4 (&priv->proj_screen_matrix, &position, &projected);
          // The perspective divide gives normalized depth: a projected z of 3 with w of 4 becomes
          // 0.75. Larger values lie farther from the camera.
          z = graphene_vec4_get_z (&projected) / graphene_vec4_get_w (&projected);
        }
      // Materials are resolved per buffer, so one object can have records in both lists.
      for (GList *l = buffers; l != nullptr; l = l->next)
        {
          auto *record = (LoriskObjectBuffer *) l->data;
          LoriskMaterial *material = lorisk_object_buffer_resolve_material (record);
          if (material == nullptr)
            continue;
          record->z = z;
          g_ptr_array_add (lorisk_material_get_is_transparent (material) ? priv->transparent_objects
                                                                         : priv->opaque_objects,
              record);
        }
    }
  for (LoriskObject *child = lorisk_object_get_first_child (object); child != nullptr;
       child = lorisk_object_get_next_sibling (child))
    project_object (priv, child);
}

// Depth order with the owning object's address as tie-break; a depth that
// is not a number keeps the pair in the order given.
static gint
compare_records (const LoriskObjectBuffer *a, const LoriskObjectBuffer *b, gboolean ascending)
{
  if (std::isnan (a->z) || std::isnan (b->z))
    return -1;
  // With depths 0.2 and 0.7, ascending order gives -1 and puts 0.2 first; descending order gives
  // 1, so 0.7 comes first.
  if (a->z != b->z)
    return (a->z < b->z) == ascending ? -1 : 1;
  // Comparing addresses gives objects at equal depth a fixed order, so they do not swap places
  // from frame to frame while they stay allocated.
  if (a->object != b->object)
    return (guintptr) a->object < (guintptr) b->object ? -1 : 1;
  // Buffers of one object compare equal and, the GLib sort being stable, stay in the order
  // project_object added them.
  return 0;
}

static gint
compare_front_to_back (gconstpointer a, gconstpointer b)
{
  // The sort passes pointers to the array slots, not the stored pointers, hence the extra
  // dereference.
  return compare_records (
      *(const LoriskObjectBuffer *const *) a, *(const LoriskObjectBuffer *const *) b, TRUE);
}

static gint
compare_back_to_front (gconstpointer a, gconstpointer b)
{
  return compare_records (
      *(const LoriskObjectBuffer *const *) a, *(const LoriskObjectBuffer *const *) b, FALSE);
}

// Equation, src and dst matter only for LORISK_BLEND_CUSTOM; the other modes carry their own fixed
// settings.
static void
set_blending (LoriskRendererPrivate *priv, LoriskBlendMode mode, guint equation, guint src, guint dst)
{
  if ((gint) mode != priv->blending)
    {
      switch (mode)
        {
        case LORISK_BLEND_NO:
          glDisable (GL_BLEND);
          break;
        case LORISK_BLEND_NORMAL:
          glEnable (GL_BLEND);
          glBlendEquationSeparate (GL_FUNC_ADD, GL_FUNC_ADD);
          // Alpha gets its own factors so that coverage builds up in the target: source alpha 0.5
          // over 0.5 gives 0.5 + 0.5 × 0.5 = 0.75. Using the colour factors for alpha would give
          // 0.5.
          glBlendFuncSeparate (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          break;
        case LORISK_BLEND_ADDITIVE:
          glEnable (GL_BLEND);
          glBlendEquation (GL_FUNC_ADD);
          glBlendFunc (GL_SRC_ALPHA, GL_ONE);
          break;
        case LORISK_BLEND_SUBTRACTIVE:
          glEnable (GL_BLEND);
          glBlendEquation (GL_FUNC_ADD);
          // Darkens by the inverse of the source: a target value of 0.8 under a source of 0.25
          // becomes 0.8 × 0.75 = 0.6.
          glBlendFunc (GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
          break;
        case LORISK_BLEND_MULTIPLY:
          glEnable (GL_BLEND);
          glBlendEquation (GL_FUNC_ADD);
          // Multiplies target by source: 0.8 under 0.25 becomes 0.2.
          glBlendFunc (GL_ZERO, GL_SRC_COLOR);
          break;
        case LORISK_BLEND_CUSTOM:
          // Only enables blending; the equation and factors follow below, where they are checked
          // even if the mode itself has not changed.
          glEnable (GL_BLEND);
          break;
        }
      priv->blending = mode;
    }
  // The fixed modes overwrite GL's equation and factors, so leaving custom mode sets these caches
  // back to -1. Going custom, normal, custom with the same factors therefore sends them again, as
  // it must.
  if (mode == LORISK_BLEND_CUSTOM)
    {
      if ((gint) equation != priv->blend_equation)
        {
          glBlendEquation (equation);
          priv->blend_equation = (gint) equation;
        }
      if ((gint) src != priv->blend_src || (gint) dst != priv->blend_dst)
        {
          glBlendFunc (src, dst);
          priv->blend_src = (gint) src;
          priv->blend_dst = (gint) dst;
        }
    }
  else
    priv->blend_equation = priv->blend_src = priv->blend_dst = -1;
}

static void
set_material_blending (LoriskRendererPrivate *priv, LoriskMaterial *material)
{
  guint equation, src, dst;
  LoriskBlendMode mode = lorisk_material_get_blend_mode (material, &equation, &src, &dst);
  set_blending (priv, mode, equation, src, dst);
}

static void
set_depth_test (LoriskRendererPrivate *priv, gboolean flag)
{
  if (priv->depth_test != (gint) flag)
    {
      if (flag)
        glEnable (GL_DEPTH_TEST);
      else
        glDisable (GL_DEPTH_TEST);
      priv->depth_test = flag;
    }
}

// The depth mask also governs glClear, which is why the render function calls this before clearing
// depth.
static void
set_depth_write (LoriskRendererPrivate *priv, gboolean flag)
{
  if (priv->depth_write != (gint) flag)
    {
      glDepthMask (flag ? GL_TRUE : GL_FALSE);
      priv->depth_write = flag;
    }
}

static void
set_polygon_offset (LoriskRendererPrivate *priv, gboolean enabled, float factor, float units)
{
  if (priv->polygon_offset != enabled)
    {
      if (enabled)
        glEnable (GL_POLYGON_OFFSET_FILL);
      else
        glDisable (GL_POLYGON_OFFSET_FILL);
      priv->polygon_offset = enabled;
    }
  // Factor and units are left alone while the offset is disabled. GL keeps its last values in that
  // time, so the cache still agrees when the offset is enabled again.
  if (enabled && (priv->polygon_offset_factor != factor || priv->polygon_offset_units != units))
    {
      glPolygonOffset (factor, units);
      priv->polygon_offset_factor = factor;
      priv->polygon_offset_units = units;
    }
}

static void
set_material_polygon_offset (LoriskRendererPrivate *priv, LoriskMaterial *material)
{
  float factor, units;
  gboolean enabled = lorisk_material_get_polygon_offset (material, &factor, &units);
  set_polygon_offset (priv, enabled, factor, units);
}

// Culling stays set to back faces throughout. For LORISK_SIDE_BACK the winding is reversed
// instead, so triangles that normally face the camera count as back faces and are dropped. A
// double-sided material turns culling off and returns the winding to counter-clockwise.
static void
set_side (LoriskRendererPrivate *priv, LoriskSide side)
{
  gboolean double_sided = side == LORISK_SIDE_DOUBLE;
  gboolean flip_sided = side == LORISK_SIDE_BACK;
  if (priv->double_sided != double_sided)
    {
      if (double_sided)
        glDisable (GL_CULL_FACE);
      else
        glEnable (GL_CULL_FACE);
      priv->double_sided = double_sided;
    }
  if (priv->flip_sided != flip_sided)
    {
      glFrontFace (flip_sided ? GL_CW : GL_CCW);
      priv->flip_sided = flip_sided;
    }
}

static void
upload_matrix4 (GLint location, const graphene_matrix_t *m)
{
  float f[16];
  graphene_matrix_to_float (m, f);
  // No transpose is needed: graphene stores the translation in the last row, so it lands in f[12]
  // to f[14], where GL expects it in a column-major matrix.
  glUniformMatrix4fv (location, 1, GL_FALSE, f);
}

static const char *const light_uniform_names[]
    = { "ambientLightColor", "directionalLightDirection", "directionalLightColor", "hemisphereLightDirection",
        "hemisphereLightSkyColor", "hemisphereLightGroundColor", "pointLightColor", "pointLightPosition",
        "pointLightDistance", "spotLightColor", "spotLightPosition", "spotLightDirection",
        "spotLightDistance", "spotLightAngleCos", "spotLightExponent" };

// Sets or clears the upload flag on the light uniforms. Names that a shader does not have are
// skipped.
static void
mark_light_uniforms (LoriskUniforms *uniforms, gboolean flag)
{
  for (const char *name : light_uniform_names)
    {
      LoriskUniform *uniform = lorisk_uniforms_lookup_from_string (uniforms, name);
      if (uniform != nullptr)
        lorisk_uniform_set_needs_update (uniform, flag);
    }
}

// Resizes a colour array to 3 × total (never shrinking) and blacks out the
// entries from 3 × written onwards.
static void
settle_colors (GArray *colors, gint written, gint total)
{
  // With written 1 and total 2 the array grows to at least 6 floats, and those from index 3 on
  // become 0. If it already held 12 floats from earlier, it stays that long and indices 3 to 11
  // are blacked out.
  if (colors->len < (guint) (3 * total))
    g_array_set_size (colors, 3 * total);
  for (guint i = 3 * written; i < colors->len; i++)
    g_array_index (colors, float, i) = 0;
}

// Gathers the scene's lights into the shared setup. The counters restart at 0 but the arrays keep
// their length, so the colours of lights from an earlier render would linger without the
// settle_colors calls. A black entry adds no light.
static void
setup_lights (LoriskRendererPrivate *priv)
{
  LoriskLightSetup *s = &priv->light_setup;
  s->ambient = (GdkRGBA){ 0, 0, 0, 1 };
  s->directional.written = s->directional.total = 0;
  s->point.written = s->point.total = 0;
  s->spot.written = s->spot.total = 0;
  s->hemisphere.written = s->hemisphere.total = 0;
  // Lights that exist just to cast shadows add nothing to the shading and are left out.
  for (GList *l = priv->lights; l != nullptr; l = l->next)
    if (!lorisk_light_get_is_only_shadow (LORISK_LIGHT (l->data)))
      lorisk_light_setup (LORISK_LIGHT (l->data), s);
  settle_colors (s->directional.colors, s->directional.written, s->directional.total);
  settle_colors (s->point.colors, s->point.written, s->point.total);
  settle_colors (s->spot.colors, s->spot.written, s->spot.total);
  settle_colors (s->hemisphere.sky_colors, s->hemisphere.written, s->hemisphere.total);
  settle_colors (s->hemisphere.ground_colors, s->hemisphere.written, s->hemisphere.total);
}

// Expects setup_lights to have run in the current render. The values reach GL when the caller goes
// on to lorisk_uniforms_load.
static void
write_light_uniforms (LoriskRendererPrivate *priv, LoriskUniforms *uniforms)
{
  LoriskLightSetup *s = &priv->light_setup;
  lorisk_uniforms_set_color (uniforms, "ambientLightColor", &s->ambient);
  lorisk_uniforms_set_float3_array (uniforms, "directionalLightColor", s->directional.colors);
  lorisk_uniforms_set_float3_array (uniforms, "directionalLightDirection", s->directional.directions);
  lorisk_uniforms_set_float3_array (uniforms, "pointLightColor", s->point.colors);
  lorisk_uniforms_set_float3_array (uniforms, "pointLightPosition", s->point.positions);
  lorisk_uniforms_set_float_array (uniforms, "pointLightDistance", s->point.distances);
  mark_light_uniforms (uniforms, TRUE);
}

// Makes the material's program current and brings its uniforms up to date, sending as little as
// the cached current_ pointers allow. Returns a borrowed program, or nullptr when the material has
// no shader, in which case nothing is drawn.
static LoriskProgram *
set_program (LoriskRenderer *renderer, LoriskMaterial *material, LoriskCamera *camera, LoriskObject *object)
{
  LoriskRendererPrivate *priv = PRIV (renderer);
  // Texture units are numbered afresh for each draw; without this the count would run past the
  // GPU's limit after a few objects.
  priv->used_texture_units = 0;
  LoriskShader *shader = lorisk_material_get_shader (material);
  if (shader == nullptr)
    return nullptr;

  // The program depends on the material, the lights and the GPU's abilities, all collected in
  // params. Until the flag is raised again the material keeps the program chosen here.
  if (lorisk_material_get_needs_update (material))
    {
      LoriskProgramParameters params = {};
      params.base = 1;
      params.vertex_textures = priv->supports_vertex_textures;
      lorisk_material_set_params (material, &params);
      for (GList *l = priv->lights; l != nullptr; l = l->next)
        lorisk_light_set_params (LORISK_LIGHT (l->data), &params);
      LoriskProgram *program = lorisk_program_cache_get (priv->program_cache, shader, &params);
      // The material owns a reference to its program. The new one is fetched before the old one is
      // released, so a program that is picked again is not let go in between.
      if (material->program != nullptr)
        g_object_unref (material->program);
      material->program = program;
      // Uniform locations are specific to a linked program, so those held by the shader have to be
      // looked up again.
      lorisk_shader_update_uniform_locations_for_program (shader, program);
      lorisk_material_set_needs_update (material, FALSE);
    }

  LoriskProgram *program = material->program;
  LoriskUniforms *uniforms = lorisk_shader_get_uniforms (shader);
  gboolean refresh_program = program != priv->current_program;
  if (refresh_program)
    {
      lorisk_program_use (program);
      // Holding a reference keeps the program's address from being reused, which makes the pointer
      // comparison above reliable from one render to the next.
      g_set_object (&priv->current_program, program);
    }
  gboolean refresh_material = FALSE, refresh_lights = FALSE;
  if (material != priv->current_material)
    {
      // GL keeps uniform values in the program object. Switching between materials within one
      // program therefore finds the light values already there; a new program, or the first
      // material of a render, needs them written.
      refresh_lights = refresh_program || priv->current_material == nullptr;
      priv->current_material = material;
      refresh_material = TRUE;
    }
  else if (refresh_program)
    refresh_material = TRUE;

  // A program that was just switched to may hold matrices from an older camera state, so the
  // camera uniforms are sent on a program change as well as on a camera change.
  if (refresh_program || camera != priv->current_camera)
    {
      upload_matrix4 (lorisk_program_lookup_uniform_location_from_string (program, "projectionMatrix"),
          lorisk_camera_get_projection_matrix (camera));
      priv->current_camera = camera;
      GLint location = lorisk_program_lookup_uniform_location_from_string (program, "cameraPosition");
      if (lorisk_material_needs_camera_pos (material) && location >= 0)
        {
          // The camera's world position is the translation in row 3 of its world matrix.
          const graphene_matrix_t *world = lorisk_object_get_world_matrix (LORISK_OBJECT (camera));
          glUniform3f (location, graphene_matrix_get_value (world, 3, 0),
              graphene_matrix_get_value (world, 3, 1), graphene_matrix_get_value (world, 3, 2));
        }
      location = lorisk_program_lookup_uniform_location_from_string (program, "viewMatrix");
      if (lorisk_material_needs_view_matrix (material) && location >= 0)
        upload_matrix4 (location, lorisk_camera_get_world_inverse_matrix (camera));
    }

  if (refresh_material)
    {
      lorisk_material_set_uniforms (material, uniforms, camera);
      if (lorisk_material_needs_lights (material))
        {
          // The first lit material of a render pays for gathering the lights; later ones reuse the
          // result, and write it only when the program calls for it.
          if (priv->lights_need_update)
            {
              setup_lights (priv);
              priv->lights_need_update = FALSE;
              write_light_uniforms (priv, uniforms);
            }
          else if (refresh_lights)
            write_light_uniforms (priv, uniforms);
          else
            mark_light_uniforms (uniforms, FALSE);
        }
      else
        mark_light_uniforms (uniforms, FALSE);
      // Comes after the light handling, because the update flags set there have to be in place
      // before the uniforms are loaded.
      lorisk_uniforms_load (uniforms, renderer);
    }

  // The object matrices are sent for every draw, since two records in a row may share program and
  // material but not the object.
  float m[16];
  lorisk_object_get_model_view_matrix_floats (object, m);
  glUniformMatrix4fv (
      lorisk_program_lookup_uniform_location_from_string (program, "modelViewMatrix"), 1, GL_FALSE, m);
  GLint location = lorisk_program_lookup_uniform_location_from_string (program, "normalMatrix");
  // A program without this uniform reports a negative location, and the test saves working out a
  // matrix that nothing would read.
  if (location >= 0)
    {
      float n[9];
      lorisk_object_get_normal_matrix3_floats (object, n);
      glUniformMatrix3fv (location, 1, GL_FALSE, n);
    }
  location = lorisk_program_lookup_uniform_location_from_string (program, "modelMatrix");
  if (location >= 0)
    {
      lorisk_object_get_world_matrix_floats (object, m);
      glUniformMatrix4fv (location, 1, GL_FALSE, m);
    }
  return program;
}

// Attribute locations 0 to 7 are tracked; higher ones are enabled each
// time they are bound and left enabled.
static void
enable_attribute (LoriskRendererPrivate *priv, GLint location)
{
  if (location < 8)
    {
      priv->new_attributes[location] = 1;
      if (!priv->enabled_attributes[location])
        {
          glEnableVertexAttribArray (location);
          priv->enabled_attributes[location] = 1;
        }
    }
  else
    glEnableVertexAttribArray (location);
}

static void
bind_attribute (LoriskRendererPrivate *priv, GLint location, guint buffer, GLint size)
{
  // glVertexAttribPointer records the buffer bound at the time of the call, so the bind must come
  // first. The stride of 0 means tightly packed floats.
  glBindBuffer (GL_ARRAY_BUFFER, buffer);
  enable_attribute (priv, location);
  glVertexAttribPointer (location, size, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Draws one record. It expects render_list to have set the blend, depth and side state and to have
// refreshed the object's model-view matrix.
static void
render_buffer (
    LoriskRenderer *renderer, LoriskCamera *camera, LoriskMaterial *material, LoriskObjectBuffer *record)
{
  LoriskRendererPrivate *priv = PRIV (renderer);
  LoriskObject *object = record->object;
  LoriskBuffer *buffer = record->buffer;
  LoriskProgram *program = set_program (renderer, material, camera, object);
  if (program == nullptr || !lorisk_material_get_is_visible (material))
    return;

  gboolean wireframe = lorisk_material_get_is_wireframe (material);
  // Attribute setup depends on both the buffer and the program's locations. Wireframe is part of
  // the test because it switches a mesh from the face indices to the line indices.
  gboolean rebind = buffer != priv->current_group || program != priv->current_attribute_program
                    || (gint) wireframe != priv->current_wireframe;
  if (rebind)
    {
      priv->current_group = buffer;
      priv->current_attribute_program = program;
      priv->current_wireframe = wireframe;
      memset (priv->new_attributes, 0, sizeof priv->new_attributes);

      GLint location = lorisk_program_lookup_attribute_location (program, lorisk_quark_position ());
      if (location >= 0)
        bind_attribute (priv, location, buffer->vertex_buffer, 3);
      struct {
        GQuark name;
        guint buffer;
        GLint size;
      } optional[] = { { lorisk_quark_color (), buffer->color_buffer, 3 },
        { lorisk_quark_uv (), buffer->uv_buffer, 2 }, { lorisk_quark_uv2 (), buffer->uv2_buffer, 2 } };
      for (auto &attribute : optional)
        {
          location = lorisk_program_lookup_attribute_location (program, attribute.name);
          if (location < 0)
            continue;
          // A location filled by the material's default is not marked as new, so its array ends up
          // disabled below and GL reads the constant value instead of a buffer.
          if (lorisk_object_has_attribute_data (object, attribute.name))
            bind_attribute (priv, location, attribute.buffer, attribute.size);
          else
            lorisk_material_load_default_attribute (material, location, attribute.name);
        }
      location = lorisk_program_lookup_attribute_location (program, lorisk_quark_normal ());
      if (location >= 0)
        bind_attribute (priv, location, buffer->normal_buffer, 3);
      // Turns off arrays left over from the previous buffer: if 0, 1 and 2 were enabled and this
      // draw uses 0 and 2, then 1 is disabled. Left on, it would go on reading another buffer,
      // which may be shorter.
      for (int i = 0; i < 8; i++)
        if (priv->enabled_attributes[i] && !priv->new_attributes[i])
          {
            glDisableVertexAttribArray (i);
            priv->enabled_attributes[i] = 0;
          }
    }

  if (LORISK_IS_MESH (object) && !wireframe)
    {
      if (rebind)
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffer->face_buffer);
      // Indices are 16-bit, so a buffer can address at most 65536 vertices. The count is in
      // indices, 12 making 4 triangles, and the null pointer means offset 0 in the bound element
      // buffer.
      glDrawElements (GL_TRIANGLES, buffer->face_count, GL_UNSIGNED_SHORT, nullptr);
    }
  else if (LORISK_IS_MESH (object) || LORISK_IS_LINE_SEGMENTS (object))
    {
      // Wireframe meshes and line segments share this path. An object that is neither a mesh nor
      // line segments gets its program and attributes set but draws nothing.
      float width = lorisk_material_get_wireframe_line_width (material);
      if (width != priv->line_width)
        {
          glLineWidth (width);
          priv->line_width = width;
        }
      if (rebind)
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffer->line_buffer);
      // Two indices make one segment, so a line_count of 12 draws 6 lines.
      glDrawElements (GL_LINES, buffer->line_count, GL_UNSIGNED_SHORT, nullptr);
    }
}

// Draws a list in its given order. A non-null override_material replaces the material of each
// record; with use_blending FALSE the blend state is left as the caller set it.
static void
render_list (LoriskRenderer *renderer, GPtrArray *list, LoriskCamera *camera,
    LoriskMaterial *override_material, gboolean use_blending)
{
  LoriskRendererPrivate *priv = PRIV (renderer);
  for (guint i = 0; i < list->len; i++)
    {
      auto *record = (LoriskObjectBuffer *) g_ptr_array_index (list, i);
      // Has to precede render_buffer, because set_program reads the model-view matrix that this
      // call refreshes for the current camera.
      lorisk_object_update_matrix_view (record->object, lorisk_camera_get_world_inverse_matrix (camera));
      LoriskMaterial *material
          = override_material != nullptr ? override_material : lorisk_object_buffer_resolve_material (record);
      if (material == nullptr)
        continue;
      if (use_blending)
        set_material_blending (priv, material);
      set_depth_test (priv, lorisk_material_get_depth_test (material));
      set_depth_write (priv, lorisk_material_get_depth_write (material));
      set_material_polygon_offset (priv, material);
      set_side (priv, lorisk_material_get_side (material));
      render_buffer (renderer, camera, material, record);
    }
}

extern "C" {

// Runs one complete frame. The steps depend on each other: world matrices, camera matrices,
// frustum, realized objects, lists, sorting, clearing and then drawing. force_clear clears even
// when autoclear is off, though the three buffer flags still decide which buffers are cleared.
void
lorisk_renderer_render (
    LoriskRenderer *renderer, LoriskScene *scene, LoriskCamera *camera, gboolean force_clear)
{
  g_return_if_fail (LORISK_IS_RENDERER (renderer));
  g_return_if_fail (LORISK_IS_SCENE (scene));
  g_return_if_fail (LORISK_IS_CAMERA (camera));
  g_return_if_fail (lorisk_gl_context_is_current ());
  LoriskRendererPrivate *priv = PRIV (renderer);

  priv->lights = lorisk_scene_get_lights (scene);
  // These pointers are borrowed and compared by address, so they are forgotten between renders:
  // the objects may have changed or been freed since. It also forces the camera matrices and
  // lights to be sent again.
  priv->current_material = nullptr;
  priv->current_camera = nullptr;
  priv->current_group = nullptr;
  priv->current_attribute_program = nullptr;
  priv->current_wireframe = -1;
  priv->lights_need_update = TRUE;

  lorisk_object_update_matrix_world (LORISK_OBJECT (scene), FALSE);
  // A camera outside any tree is not reached by the scene's update, so its world matrix is
  // refreshed here. One with a parent is expected to get it through that parent.
  if (lorisk_object_get_parent (LORISK_OBJECT (camera)) == nullptr)
    lorisk_object_update_matrix_world (LORISK_OBJECT (camera), FALSE);
  lorisk_camera_update_matrix (camera);
  lorisk_camera_get_proj_screen_matrix (camera, &priv->proj_screen_matrix);
  // The frustum is taken from the combined projection and view matrix, so its planes are in world
  // space.
  graphene_frustum_init_from_matrix (&priv->frustum, &priv->proj_screen_matrix);

  lorisk_scene_realize_objects (scene);
  // The scene's light list may have changed while realizing.
  priv->lights = lorisk_scene_get_lights (scene);

  // Drops the previous render's records before new ones are added; the arrays themselves are kept
  // for reuse.
  g_ptr_array_set_size (priv->opaque_objects, 0);
  g_ptr_array_set_size (priv->transparent_objects, 0);
  project_object (priv, LORISK_OBJECT (scene));
  if (priv->sort_objects)
    {
      // Drawing near objects first lets the depth test reject hidden fragments early. Transparent
      // surfaces need the opposite order, because blending combines each one with what already
      // lies behind it.
      g_ptr_array_sort (priv->opaque_objects, compare_front_to_back);
      g_ptr_array_sort (priv->transparent_objects, compare_back_to_front);
    }

  if (force_clear || priv->autoclear)
    {
      GLbitfield bits = 0;
      if (priv->autoclear_color)
        bits |= GL_COLOR_BUFFER_BIT;
      if (priv->autoclear_depth)
        bits |= GL_DEPTH_BUFFER_BIT;
      if (priv->autoclear_stencil)
        bits |= GL_STENCIL_BUFFER_BIT;
      // Clearing depth needs depth writes on.
      if (bits & GL_DEPTH_BUFFER_BIT)
        set_depth_write (priv, TRUE);
      glClear (bits);
    }

  LoriskMaterial *override_material = lorisk_scene_get_override_material (scene);
  // An override material applies to both lists, so its own blend mode is used even for records
  // sorted as opaque.
  if (override_material != nullptr)
    {
      set_material_blending (priv, override_material);
      set_depth_test (priv, lorisk_material_get_depth_test (override_material));
      set_depth_write (priv, lorisk_material_get_depth_write (override_material));
      set_material_polygon_offset (priv, override_material);
      render_list (renderer, priv->opaque_objects, camera, override_material, TRUE);
      render_list (renderer, priv->transparent_objects, camera, override_material, TRUE);
    }
  else
    {
      // Opaque records draw with blending off for the whole pass; the zeros are ignored in this
      // mode. Transparent ones follow, so that they blend over the finished opaque image.
      set_blending (priv, LORISK_BLEND_NO, 0, 0, 0);
      render_list (renderer, priv->opaque_objects, camera, nullptr, FALSE);
      render_list (renderer, priv->transparent_objects, camera, nullptr, TRUE);
    }
  // The light list belongs to the scene and is not kept beyond the render.
  priv->lights = nullptr;
}
}
