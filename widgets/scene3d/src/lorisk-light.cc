// Lights: ambient, directional and point.
#include "lorisk-private.h"

#include <cfloat>

// State common to the light kinds here. Position is not kept here: the setup functions take it
// from the world matrix of the underlying LoriskObject. Kind-specific values such as intensity sit
// in the subclass private structs further down.
typedef struct {
  GdkRGBA color;
  gboolean is_visible;
  // The flags are stored as exactly TRUE or FALSE, because the generated setters normalise their
  // argument before comparing it.
  gboolean is_only_shadow;
  gboolean casts_shadow;
} LoriskLightPrivate;

// Generates the private-data accessor that PRIV expands to, and the lorisk_light_parent_class
// pointer, so code using either must come after this line.
G_DEFINE_TYPE_WITH_PRIVATE (LoriskLight, lorisk_light, LORISK_TYPE_OBJECT)

#define PRIV(l) ((LoriskLightPrivate *) lorisk_light_get_instance_private (LORISK_LIGHT (l)))

enum {
  // GObject reserves property id 0, so real ids start at 1 and slot 0 of light_props stays NULL.
  PROP_0,
  PROP_COLOR,
  PROP_IS_VISIBLE,
  PROP_IS_ONLY_SHADOW,
  PROP_CASTS_SHADOW,
  N_PROPS
};
// Filled once in class_init. Setters notify through these pspecs directly, which spares a lookup
// by name; an existing instance guarantees that class_init has run.
static GParamSpec *light_props[N_PROPS];

static void
lorisk_light_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LoriskLight *light = LORISK_LIGHT (gobject);
  switch (prop_id)
    {
    case PROP_COLOR:
      // A NULL color is skipped, since the setter rejects NULL with a critical warning. The
      // constructors rely on this: passing NULL as their color leaves the white from
      // lorisk_light_init in place.
      if (g_value_get_boxed (value) != nullptr)
        lorisk_light_set_color (light, (const GdkRGBA *) g_value_get_boxed (value));
      break;
    case PROP_IS_VISIBLE:
      lorisk_light_set_is_visible (light, g_value_get_boolean (value));
      break;
    case PROP_IS_ONLY_SHADOW:
      lorisk_light_set_is_only_shadow (light, g_value_get_boolean (value));
      break;
    case PROP_CASTS_SHADOW:
      lorisk_light_set_casts_shadow (light, g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_light_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LoriskLightPrivate *priv = PRIV (gobject);
  switch (prop_id)
    {
    case PROP_COLOR:
      // The boxed value receives a copy, so the reader of the property cannot alter the light
      // through it.
      g_value_set_boxed (value, &priv->color);
      break;
    case PROP_IS_VISIBLE:
      g_value_set_boolean (value, priv->is_visible);
      break;
    case PROP_IS_ONLY_SHADOW:
      g_value_set_boolean (value, priv->is_only_shadow);
      break;
    case PROP_CASTS_SHADOW:
      g_value_set_boolean (value, priv->casts_shadow);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

// Empty default. It gives the subclasses something to chain up to without a NULL check, and lets a
// plain light from lorisk_light_new go through the dispatchers with no effect.
static void
light_base_set_params (LoriskLight *, LoriskProgramParameters *)
{
}

static void
light_base_setup (LoriskLight *, LoriskLightSetup *)
{
}

static void
lorisk_light_class_init (LoriskLightClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = lorisk_light_set_property;
  gobject_class->get_property = lorisk_light_get_property;
  klass->set_params = light_base_set_params;
  klass->setup = light_base_setup;
  // G_PARAM_EXPLICIT_NOTIFY is absent, so g_object_set emits notify even when the setter finds the
  // value unchanged; a direct call to the color or flag setters stays silent in that case.
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  light_props[PROP_COLOR] = g_param_spec_boxed ("color", "Color", "Light color", GDK_TYPE_RGBA, flags);
  light_props[PROP_IS_VISIBLE] = g_param_spec_boolean ("is-visible", nullptr, nullptr, TRUE, flags);
  light_props[PROP_IS_ONLY_SHADOW] = g_param_spec_boolean ("is-only-shadow", nullptr, nullptr, FALSE, flags);
  light_props[PROP_CASTS_SHADOW] = g_param_spec_boolean ("casts-shadow", nullptr, nullptr, TRUE, flags);
  g_object_class_install_properties (gobject_class, N_PROPS, light_props);
}

static void
lorisk_light_init (LoriskLight *light)
{
  LoriskLightPrivate *priv = PRIV (light);
  // Opaque white, so a light built without a color contributes at its full intensity. The setup
  // functions use only red, green and blue; alpha is stored but not passed on.
  priv->color = (GdkRGBA){ 1, 1, 1, 1 };
  priv->is_visible = TRUE;
  priv->is_only_shadow = FALSE;
  priv->casts_shadow = FALSE;
}

// Grows @array (floats) to at least @len entries.
static void
grow (GArray *array, guint len)
{
  // Only ever enlarges. An array reused with fewer lights keeps its old tail, so the count of
  // valid entries is the matching written counter, not the array length.
  if (array->len < len)
    g_array_set_size (array, len);
}

// Writes the vector for light slot i, counted in triples rather than floats. For i = 2 the array
// grows to at least 9 floats and indices 6, 7 and 8 are set.
static void
store3 (GArray *array, guint i, float x, float y, float z)
{
  grow (array, 3 * i + 3);
  // Must be read after grow, because resizing can move the storage and leave an earlier pointer
  // dangling.
  float *data = (float *) array->data;
  data[3 * i] = x;
  data[3 * i + 1] = y;
  data[3 * i + 2] = z;
}

extern "C" {

LoriskLight *
lorisk_light_new (void)
{
  return LORISK_LIGHT (g_object_new (LORISK_TYPE_LIGHT, nullptr));
}

// Returns a pointer into the light itself: the caller must not free it, it lives no longer than
// the light, and its contents change with the next lorisk_light_set_color.
const GdkRGBA *
lorisk_light_get_color (LoriskLight *light)
{
  g_return_val_if_fail (LORISK_IS_LIGHT (light), NULL);
  return &PRIV (light)->color;
}

void
lorisk_light_set_color (LoriskLight *light, const GdkRGBA *color)
{
  g_return_if_fail (LORISK_IS_LIGHT (light));
  g_return_if_fail (color != NULL);
  LoriskLightPrivate *priv = PRIV (light);
  // The comparison includes alpha, so a change of alpha alone still stores and notifies.
  if (gdk_rgba_equal (&priv->color, color))
    return;
  priv->color = *color;
  g_object_notify_by_pspec (G_OBJECT (light), light_props[PROP_COLOR]);
}

// Defines a getter and setter pair for one flag; name must match a field of LoriskLightPrivate.
// Collapsing the argument to 0 or 1 matters for the equality test: passing 2 to a flag that is
// already TRUE becomes 1, compares equal and emits nothing.
#define DEFINE_LIGHT_FLAG(name, prop)                               \
  gboolean lorisk_light_get_##name (LoriskLight *light)             \
  {                                                                 \
    g_return_val_if_fail (LORISK_IS_LIGHT (light), FALSE);          \
    return PRIV (light)->name;                                      \
  }                                                                 \
  void lorisk_light_set_##name (LoriskLight *light, gboolean flag)  \
  {                                                                 \
    g_return_if_fail (LORISK_IS_LIGHT (light));                     \
    flag = flag != FALSE;                                           \
    if (PRIV (light)->name == flag)                                 \
      return;                                                       \
    PRIV (light)->name = flag;                                      \
    g_object_notify_by_pspec (G_OBJECT (light), light_props[prop]); \
  }

// Expanded inside the extern "C" block so that the generated functions get C linkage.
DEFINE_LIGHT_FLAG (is_visible, PROP_IS_VISIBLE)
DEFINE_LIGHT_FLAG (is_only_shadow, PROP_IS_ONLY_SHADOW)
DEFINE_LIGHT_FLAG (casts_shadow, PROP_CASTS_SHADOW)

void
lorisk_light_set_params (LoriskLight *light, LoriskProgramParameters *params)
{
  g_return_if_fail (LORISK_IS_LIGHT (light));
  g_return_if_fail (params != NULL);
  // Dispatches to the subclass, which adds itself to the light counts in params. The counters are
  // incremented, not assigned, so they accumulate over the lights passed with the same struct.
  LORISK_LIGHT_GET_CLASS (light)->set_params (light, params);
}

void
lorisk_light_setup (LoriskLight *light, LoriskLightSetup *setup)
{
  g_return_if_fail (LORISK_IS_LIGHT (light));
  g_return_if_fail (setup != NULL);
  // Counterpart of lorisk_light_set_params for per-light data: each call appends to or adds into
  // setup. The sums and counters continue from whatever the caller left there, so a fresh
  // gathering pass has to begin with them reset.
  LORISK_LIGHT_GET_CLASS (light)->setup (light, setup);
}
}

/* Ambient lights.  */

G_DEFINE_TYPE (LoriskAmbientLight, lorisk_ambient_light, LORISK_TYPE_LIGHT)

static void
ambient_setup (LoriskLight *light, LoriskLightSetup *setup)
{
  if (lorisk_light_get_is_visible (light))
    {
      // Ambient lights merge into one sum instead of taking a slot each. Two visible lights with
      // red 0.2 and 0.3 add 0.5; the sum is not clamped, so it can exceed 1.
      const GdkRGBA *c = lorisk_light_get_color (light);
      setup->ambient.red += c->red;
      setup->ambient.green += c->green;
      setup->ambient.blue += c->blue;
    }
  LORISK_LIGHT_CLASS (lorisk_ambient_light_parent_class)->setup (light, setup);
}

// Ambient light has no per-light array, so it raises no count and merely chains up.
static void
ambient_set_params (LoriskLight *light, LoriskProgramParameters *params)
{
  LORISK_LIGHT_CLASS (lorisk_ambient_light_parent_class)->set_params (light, params);
}

static void
lorisk_ambient_light_class_init (LoriskAmbientLightClass *klass)
{
  LORISK_LIGHT_CLASS (klass)->setup = ambient_setup;
  LORISK_LIGHT_CLASS (klass)->set_params = ambient_set_params;
}

static void
lorisk_ambient_light_init (LoriskAmbientLight *)
{
}

/* Directional lights.  */

typedef struct {
  // Multiplies the color during setup. Negative values are accepted and give negative color
  // components.
  float intensity;
  // Owned reference, kept non-NULL from init until finalize; directional_setup reads its world
  // matrix without checking.
  LoriskObject *target;
} LoriskDirectionalLightPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskDirectionalLight, lorisk_directional_light, LORISK_TYPE_LIGHT)

#define DPRIV(l)                                                                     \
  ((LoriskDirectionalLightPrivate *) lorisk_directional_light_get_instance_private ( \
      LORISK_DIRECTIONAL_LIGHT (l)))

enum {
  DIR_PROP_0,
  DIR_PROP_INTENSITY,
  DIR_PROP_TARGET,
  N_DIR_PROPS
};
static GParamSpec *dir_props[N_DIR_PROPS];

static void
directional_set_params (LoriskLight *light, LoriskProgramParameters *params)
{
  // Counts the light whether or not it is visible, so toggling visibility leaves this number
  // unchanged.
  params->max_dir_lights++;
  LORISK_LIGHT_CLASS (lorisk_directional_light_parent_class)->set_params (light, params);
}

static void
directional_setup (LoriskLight *light, LoriskLightSetup *setup)
{
  LoriskDirectionalLightPrivate *priv = DPRIV (light);
  // total includes hidden lights, written only those whose data was stored. With three lights and
  // the middle one hidden, total ends at 3 and written at 2.
  setup->directional.total++;
  if (lorisk_light_get_is_visible (light))
    {
      // Visible lights are packed without gaps: the next free slot is the number written so far.
      // In the example of three lights, the third one goes to slot 1.
      guint i = setup->directional.written;
      const GdkRGBA *c = lorisk_light_get_color (light);
      store3 (setup->directional.colors, i, priv->intensity * c->red, priv->intensity * c->green,
          priv->intensity * c->blue);
      graphene_vec3_t own, target, direction;
      lorisk_matrix_get_translation (lorisk_object_get_world_matrix (LORISK_OBJECT (light)), &own);
      lorisk_matrix_get_translation (lorisk_object_get_world_matrix (priv->target), &target);
      // Own position minus target gives a vector pointing from the target towards the light. With
      // the light at (0, 2, 0) and the target at the origin this is (0, 2, 0), normalised to (0,
      // 1, 0). Only the direction survives, not the separation.
      graphene_vec3_subtract (&own, &target, &direction);
      graphene_vec3_normalize (&direction, &direction);
      store3 (setup->directional.directions, i, graphene_vec3_get_x (&direction),
          graphene_vec3_get_y (&direction), graphene_vec3_get_z (&direction));
      // Advanced only after both color and direction are stored, so that they share the same
      // index.
      setup->directional.written++;
    }
  LORISK_LIGHT_CLASS (lorisk_directional_light_parent_class)->setup (light, setup);
}

static void
directional_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case DIR_PROP_INTENSITY:
      lorisk_directional_light_set_intensity (LORISK_DIRECTIONAL_LIGHT (gobject), g_value_get_float (value));
      break;
    case DIR_PROP_TARGET:
      // A NULL object is valid here: the setter replaces it with a new LoriskObject.
      lorisk_directional_light_set_target (
          LORISK_DIRECTIONAL_LIGHT (gobject), (LoriskObject *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
directional_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case DIR_PROP_INTENSITY:
      g_value_set_float (value, DPRIV (gobject)->intensity);
      break;
    case DIR_PROP_TARGET:
      g_value_set_object (value, DPRIV (gobject)->target);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
directional_finalize (GObject *gobject)
{
  // Drops the reference taken by init or by the last set_target, before the parent finalizer runs.
  g_clear_object (&DPRIV (gobject)->target);
  G_OBJECT_CLASS (lorisk_directional_light_parent_class)->finalize (gobject);
}

static void
lorisk_directional_light_class_init (LoriskDirectionalLightClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = directional_set_property;
  gobject_class->get_property = directional_get_property;
  gobject_class->finalize = directional_finalize;
  LORISK_LIGHT_CLASS (klass)->set_params = directional_set_params;
  LORISK_LIGHT_CLASS (klass)->setup = directional_setup;
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  // Not a construct property, so the default declared here is never applied to an instance. The
  // starting value comes from lorisk_directional_light_init, and the two have to be kept in step.
  dir_props[DIR_PROP_INTENSITY]
      = g_param_spec_float ("intensity", nullptr, nullptr, -FLT_MAX, FLT_MAX, 1.0f, flags);
  dir_props[DIR_PROP_TARGET] = g_param_spec_object ("target", nullptr, nullptr, LORISK_TYPE_OBJECT, flags);
  g_object_class_install_properties (gobject_class, N_DIR_PROPS, dir_props);
}

static void
lorisk_directional_light_init (LoriskDirectionalLight *light)
{
  LoriskDirectionalLightPrivate *priv = DPRIV (light);
  priv->intensity = 1.0f;
  // Assigned directly rather than through set_target, as there is no previous target to release.
  // Sinking the reference makes the light its owner.
  priv->target = LORISK_OBJECT (g_object_ref_sink (lorisk_object_new ()));
  graphene_point3d_t up;
  graphene_point3d_init (&up, 0, 1, 0);
  // Starts the light one unit up the y axis, away from a target at the origin, so that subtracting
  // the two positions yields a usable direction.
  lorisk_object_set_position (LORISK_OBJECT (light), &up);
}

/* Point lights.  */

typedef struct {
  float intensity;
  // Handed to the setup unchanged, with no scaling or range check.
  float distance;
} LoriskPointLightPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskPointLight, lorisk_point_light, LORISK_TYPE_LIGHT)

#define PPRIV(l) \
  ((LoriskPointLightPrivate *) lorisk_point_light_get_instance_private (LORISK_POINT_LIGHT (l)))

enum {
  POINT_PROP_0,
  POINT_PROP_INTENSITY,
  POINT_PROP_DISTANCE,
  N_POINT_PROPS
};
static GParamSpec *point_props[N_POINT_PROPS];

static void
point_set_params (LoriskLight *light, LoriskProgramParameters *params)
{
  params->max_point_lights++;
  LORISK_LIGHT_CLASS (lorisk_point_light_parent_class)->set_params (light, params);
}

// Follows the same scheme as directional_setup, with total counting every light passed in and
// written only the visible ones, but it stores the world position itself and needs no target.
static void
point_setup (LoriskLight *light, LoriskLightSetup *setup)
{
  LoriskPointLightPrivate *priv = PPRIV (light);
  setup->point.total++;
  if (lorisk_light_get_is_visible (light))
    {
      guint i = setup->point.written;
      const GdkRGBA *c = lorisk_light_get_color (light);
      store3 (setup->point.colors, i, priv->intensity * c->red, priv->intensity * c->green,
          priv->intensity * c->blue);
      graphene_vec3_t own;
      lorisk_matrix_get_translation (lorisk_object_get_world_matrix (LORISK_OBJECT (light)), &own);
      store3 (setup->point.positions, i, graphene_vec3_get_x (&own), graphene_vec3_get_y (&own),
          graphene_vec3_get_z (&own));
      // Distances take one float per light, against three for colors and positions, so slot i
      // needs a length of i + 1. For i = 2 that is 3 floats here and 9 in the others.
      grow (setup->point.distances, i + 1);
      g_array_index (setup->point.distances, float, i) = priv->distance;
      // Comes last because the three arrays must be filled at the same slot i.
      setup->point.written++;
    }
  LORISK_LIGHT_CLASS (lorisk_point_light_parent_class)->setup (light, setup);
}

static void
point_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case POINT_PROP_INTENSITY:
      lorisk_point_light_set_intensity (LORISK_POINT_LIGHT (gobject), g_value_get_float (value));
      break;
    case POINT_PROP_DISTANCE:
      lorisk_point_light_set_distance (LORISK_POINT_LIGHT (gobject), g_value_get_float (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
point_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case POINT_PROP_INTENSITY:
      g_value_set_float (value, PPRIV (gobject)->intensity);
      break;
    case POINT_PROP_DISTANCE:
      g_value_set_float (value, PPRIV (gobject)->distance);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_point_light_class_init (LoriskPointLightClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = point_set_property;
  gobject_class->get_property = point_get_property;
  LORISK_LIGHT_CLASS (klass)->set_params = point_set_params;
  LORISK_LIGHT_CLASS (klass)->setup = point_setup;
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  point_props[POINT_PROP_INTENSITY]
      = g_param_spec_float ("intensity", nullptr, nullptr, -FLT_MAX, FLT_MAX, 1.0f, flags);
  point_props[POINT_PROP_DISTANCE]
      = g_param_spec_float ("distance", nullptr, nullptr, -FLT_MAX, FLT_MAX, 0.0f, flags);
  g_object_class_install_properties (gobject_class, N_POINT_PROPS, point_props);
}

static void
lorisk_point_light_init (LoriskPointLight *light)
{
  PPRIV (light)->intensity = 1.0f;
  PPRIV (light)->distance = 0.0f;
}

extern "C" {

LoriskLight *
lorisk_ambient_light_new (const GdkRGBA *color)
{
  // The color property is inherited from LoriskLight. A NULL color is ignored by its property
  // handler, giving a white light.
  return LORISK_LIGHT (g_object_new (LORISK_TYPE_AMBIENT_LIGHT, "color", color, nullptr));
}

LoriskLight *
lorisk_directional_light_new (const GdkRGBA *color, float intensity)
{
  // Variadic arguments carry floats as double, and GObject collects float properties that way; the
  // cast spells this out. Intensity is declared by this subclass, not by LoriskLight.
  return LORISK_LIGHT (
      g_object_new (LORISK_TYPE_DIRECTIONAL_LIGHT, "color", color, "intensity", (double) intensity, nullptr));
}

void
lorisk_directional_light_set_intensity (LoriskDirectionalLight *light, float intensity)
{
  g_return_if_fail (LORISK_IS_DIRECTIONAL_LIGHT (light));
  // Unlike lorisk_light_set_color there is no equality test, so each call notifies, even with the
  // same value.
  DPRIV (light)->intensity = intensity;
  g_object_notify_by_pspec (G_OBJECT (light), dir_props[DIR_PROP_INTENSITY]);
}

float
lorisk_directional_light_get_intensity (LoriskDirectionalLight *light)
{
  g_return_val_if_fail (LORISK_IS_DIRECTIONAL_LIGHT (light), 0);
  return DPRIV (light)->intensity;
}

void
lorisk_directional_light_set_target (LoriskDirectionalLight *light, LoriskObject *target)
{
  g_return_if_fail (LORISK_IS_DIRECTIONAL_LIGHT (light));
  LoriskDirectionalLightPrivate *priv = DPRIV (light);
  if (target == nullptr)
    target = lorisk_object_new ();
  // The new reference is taken before the old one is released. If target is the current one and
  // the light holds its last reference, the reverse order would destroy it before it is stored
  // again.
  g_object_ref_sink (target);
  g_clear_object (&priv->target);
  priv->target = target;
  g_object_notify_by_pspec (G_OBJECT (light), dir_props[DIR_PROP_TARGET]);
}

// The returned object still belongs to the light. A caller that needs it beyond the next
// set_target, or beyond the light's lifetime, must take its own reference.
LoriskObject *
lorisk_directional_light_get_target (LoriskDirectionalLight *light)
{
  g_return_val_if_fail (LORISK_IS_DIRECTIONAL_LIGHT (light), NULL);
  return DPRIV (light)->target;
}

LoriskLight *
lorisk_point_light_new (const GdkRGBA *color, float intensity, float distance)
{
  // As with the other constructors, the values pass through the property setters after init has
  // run, so they replace the defaults of intensity 1 and distance 0.
  return LORISK_LIGHT (g_object_new (LORISK_TYPE_POINT_LIGHT, "color", color, "intensity", (double) intensity,
      "distance", (double) distance, nullptr));
}

void
lorisk_point_light_set_intensity (LoriskPointLight *light, float intensity)
{
  g_return_if_fail (LORISK_IS_POINT_LIGHT (light));
  PPRIV (light)->intensity = intensity;
  g_object_notify_by_pspec (G_OBJECT (light), point_props[POINT_PROP_INTENSITY]);
}

float
lorisk_point_light_get_intensity (LoriskPointLight *light)
{
  g_return_val_if_fail (LORISK_IS_POINT_LIGHT (light), 0);
  return PPRIV (light)->intensity;
}

void
lorisk_point_light_set_distance (LoriskPointLight *light, float distance)
{
  g_return_if_fail (LORISK_IS_POINT_LIGHT (light));
  // Stored as given and notified on each call; the new value reaches the distances array only when
  // lorisk_light_setup next runs on this light while it is visible.
  PPRIV (light)->distance = distance;
  g_object_notify_by_pspec (G_OBJECT (light), point_props[POINT_PROP_DISTANCE]);
}

float
lorisk_point_light_get_distance (LoriskPointLight *light)
{
  g_return_val_if_fail (LORISK_IS_POINT_LIGHT (light), 0);
  return PPRIV (light)->distance;
}
}
