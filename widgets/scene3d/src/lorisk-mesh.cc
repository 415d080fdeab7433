// Meshes and line segments: a geometry paired with a material.
#include "lorisk-private.h"

// Pairs one geometry with one material as a scene node, in two node types, meshes and line
// segments, that share nearly all their code. Both class initialisers call install_drawable, which
// plugs the shared property handlers and the frustum, update and realize hooks into the class;
// then each adds its own finalizer and attribute test. The pair arrives through construct-only
// properties, so it is fixed once the node exists. Every shared function reaches the pair through
// drawable_priv, and the base node class decides when the hooks run.
typedef struct {
  LoriskGeometry *geometry;
  LoriskMaterial *material;
} LoriskDrawablePrivate;

// G_DEFINE_TYPE_WITH_PRIVATE looks for a struct named after the type plus Private. Aliasing both
// names to one struct is what lets a single set of functions serve both types.
typedef LoriskDrawablePrivate LoriskMeshPrivate;
typedef LoriskDrawablePrivate LoriskLineSegmentsPrivate;

// GObject reserves property id 0, hence the placeholder. Ids are local to a class, so both types
// can install the same numbers.
enum {
  PROP_0,
  PROP_GEOMETRY,
  PROP_MATERIAL
};

G_DEFINE_TYPE_WITH_PRIVATE (LoriskMesh, lorisk_mesh, LORISK_TYPE_OBJECT)
G_DEFINE_TYPE_WITH_PRIVATE (LoriskLineSegments, lorisk_line_segments, LORISK_TYPE_OBJECT)

static LoriskDrawablePrivate *
drawable_priv (gpointer object)
{
  // The private block sits at an offset that belongs to each type, so the accessor must match the
  // real type even though the struct is the same. An object that is not a mesh is taken to be line
  // segments.
  if (LORISK_IS_MESH (object))
    return (LoriskDrawablePrivate *) lorisk_mesh_get_instance_private (LORISK_MESH (object));
  return (LoriskDrawablePrivate *) lorisk_line_segments_get_instance_private (LORISK_LINE_SEGMENTS (object));
}

static void
drawable_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LoriskDrawablePrivate *priv = drawable_priv (gobject);
  switch (prop_id)
    {
      case PROP_GEOMETRY: {
        auto *geometry = (LoriskGeometry *) g_value_get_object (value);
        // Private data starts zeroed, so the first value set is compared with null. Setting the
        // same object again changes no reference counts.
        if (geometry != priv->geometry)
          {
            // The value only lends its object, so the node takes its own reference, and does so
            // before dropping the old one. If the old object held the last reference to the new
            // one, the reverse order would free it.
            if (geometry != nullptr)
              g_object_ref (geometry);
            g_clear_object (&priv->geometry);
            priv->geometry = geometry;
          }
        break;
      }
      case PROP_MATERIAL: {
        auto *material = (LoriskMaterial *) g_value_get_object (value);
        if (material != priv->material)
          {
            if (material != nullptr)
              g_object_ref (material);
            g_clear_object (&priv->material);
            priv->material = material;
          }
        break;
      }
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
drawable_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LoriskDrawablePrivate *priv = drawable_priv (gobject);
  switch (prop_id)
    {
    case PROP_GEOMETRY:
      // The value takes its own reference; a null geometry is passed on as null.
      g_value_set_object (value, priv->geometry);
      break;
    case PROP_MATERIAL:
      g_value_set_object (value, priv->material);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

// Runs at finalize, not dispose, so a node that was destroyed but is still referenced elsewhere
// keeps answering with its geometry and material.
static void
drawable_finalize_members (gpointer object)
{
  LoriskDrawablePrivate *priv = drawable_priv (object);
  g_clear_object (&priv->geometry);
  g_clear_object (&priv->material);
}

// Tests a world-space sphere built from the geometry's local one. The result depends on the world
// matrix being up to date, so lorisk_object_update_matrix_world has to run first.
static gboolean
drawable_in_frustum (LoriskObject *object, const graphene_frustum_t *frustum)
{
  LoriskDrawablePrivate *priv = drawable_priv (object);
  // Without geometry there is nothing to draw, so the node counts as outside.
  if (priv->geometry == nullptr)
    return FALSE;
  const graphene_sphere_t *sphere = lorisk_geometry_get_bounding_sphere (priv->geometry);
  const graphene_matrix_t *world = lorisk_object_get_world_matrix (object);
  graphene_point3d_t centre, moved;
  graphene_sphere_get_center (sphere, &centre);
  // The centre is transformed as a point, so the translation of the world matrix applies to it as
  // well.
  graphene_matrix_transform_point3d (world, &centre, &moved);
  // The radius grows with the largest scale factor of the world matrix.
  float scale = 0;
  // Only the first three rows are measured, because the fourth holds the translation. An unrotated
  // matrix scaling by 2, 3 and 1 has row lengths 2, 3 and 1, so a radius of 1.5 becomes 4.5.
  for (guint row = 0; row < 3; row++)
    {
      graphene_vec4_t r;
      graphene_matrix_get_row (world, row, &r);
      graphene_vec3_t r3;
      graphene_vec4_get_xyz (&r, &r3);
      scale = MAX (scale, graphene_vec3_length (&r3));
    }
  graphene_sphere_t world_sphere;
  graphene_sphere_init (&world_sphere, &moved, graphene_sphere_get_radius (sphere) * scale);
  return graphene_frustum_intersects_sphere (frustum, &world_sphere);
}

static void
drawable_update (LoriskObject *object)
{
  LoriskDrawablePrivate *priv = drawable_priv (object);
  // Both halves are needed; a node missing either is skipped silently.
  if (priv->geometry != nullptr && priv->material != nullptr)
    lorisk_geometry_update (priv->geometry, priv->material);
}

// With either half missing this adds no buffers, yet lorisk_object_realize still marks the node as
// realized afterwards.
static void
drawable_realize (LoriskObject *object)
{
  LoriskDrawablePrivate *priv = drawable_priv (object);
  if (priv->geometry == nullptr || priv->material == nullptr)
    return;
  // The geometry is realized before it is asked to add its buffers to the node.
  lorisk_geometry_realize (priv->geometry, priv->material);
  lorisk_geometry_add_buffers_to_object (priv->geometry, priv->material, object);
}

// Having any face is enough, even when the geometry's own colour count is 0.
static gboolean
has_colors (LoriskGeometry *geometry)
{
  return lorisk_geometry_get_n_colors (geometry) > 0 || lorisk_geometry_get_n_faces (geometry) > 0;
}

// Quarks are integers, so attributes are compared without string work. Names other than these
// three, such as position and normal, give FALSE.
static gboolean
mesh_has_attribute_data (LoriskObject *object, GQuark attribute)
{
  LoriskDrawablePrivate *priv = drawable_priv (object);
  if (priv->geometry == nullptr)
    return FALSE;
  if (attribute == lorisk_quark_color ())
    return has_colors (priv->geometry);
  if (attribute == lorisk_quark_uv ())
    return lorisk_geometry_get_n_uv (priv->geometry) > 0;
  if (attribute == lorisk_quark_uv2 ())
    return lorisk_geometry_get_n_uv2 (priv->geometry) > 0;
  return FALSE;
}

// Line segments report colours only; a geometry with uv data still gives FALSE here.
static gboolean
line_segments_has_attribute_data (LoriskObject *object, GQuark attribute)
{
  LoriskDrawablePrivate *priv = drawable_priv (object);
  if (priv->geometry == nullptr)
    return FALSE;
  if (attribute == lorisk_quark_color ())
    return has_colors (priv->geometry);
  return FALSE;
}

// Must run once in each class initialiser, since properties and hooks are stored per class. It
// leaves finalize and has_attribute_data for the caller to set.
static void
install_drawable (GObjectClass *gobject_class)
{
  gobject_class->set_property = drawable_set_property;
  gobject_class->get_property = drawable_get_property;
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (gobject_class, PROP_GEOMETRY,
      g_param_spec_object ("geometry", nullptr, nullptr, LORISK_TYPE_GEOMETRY, flags));
  g_object_class_install_property (gobject_class, PROP_MATERIAL,
      g_param_spec_object ("material", nullptr, nullptr, LORISK_TYPE_MATERIAL, flags));
  LoriskObjectClass *klass = LORISK_OBJECT_CLASS (gobject_class);
  klass->in_frustum = drawable_in_frustum;
  klass->update = drawable_update;
  klass->realize = drawable_realize;
  // Interned once, when the class is made.
  lorisk_quark_color ();
  lorisk_quark_uv ();
  lorisk_quark_uv2 ();
}

static void
lorisk_mesh_finalize (GObject *gobject)
{
  // The members go first, because chaining up leads to the instance memory, private block
  // included, being released.
  drawable_finalize_members (gobject);
  G_OBJECT_CLASS (lorisk_mesh_parent_class)->finalize (gobject);
}

static void
lorisk_mesh_class_init (LoriskMeshClass *klass)
{
  install_drawable (G_OBJECT_CLASS (klass));
  G_OBJECT_CLASS (klass)->finalize = lorisk_mesh_finalize;
  LORISK_OBJECT_CLASS (klass)->has_attribute_data = mesh_has_attribute_data;
}

static void
lorisk_mesh_init (LoriskMesh *)
{
}

static void
lorisk_line_segments_finalize (GObject *gobject)
{
  drawable_finalize_members (gobject);
  G_OBJECT_CLASS (lorisk_line_segments_parent_class)->finalize (gobject);
}

static void
lorisk_line_segments_class_init (LoriskLineSegmentsClass *klass)
{
  install_drawable (G_OBJECT_CLASS (klass));
  G_OBJECT_CLASS (klass)->finalize = lorisk_line_segments_finalize;
  LORISK_OBJECT_CLASS (klass)->has_attribute_data = line_segments_has_attribute_data;
}

static void
lorisk_line_segments_init (LoriskLineSegments *)
{
}

extern "C" {

// Returns a floating reference, which lorisk_object_add_child takes over. Either argument may be
// null, leaving a node that is never drawn from its geometry.
LoriskMesh *
lorisk_mesh_new (LoriskGeometry *geometry, LoriskMaterial *material)
{
  return LORISK_MESH (g_object_new (LORISK_TYPE_MESH, "geometry", geometry, "material", material, nullptr));
}

// The returned geometry is borrowed; a caller that keeps it beyond the life of the mesh must take
// a reference.
LoriskGeometry *
lorisk_mesh_get_geometry (LoriskMesh *mesh)
{
  g_return_val_if_fail (LORISK_IS_MESH (mesh), NULL);
  return drawable_priv (mesh)->geometry;
}

LoriskMaterial *
lorisk_mesh_get_material (LoriskMesh *mesh)
{
  g_return_val_if_fail (LORISK_IS_MESH (mesh), NULL);
  return drawable_priv (mesh)->material;
}

LoriskLineSegments *
lorisk_line_segments_new (LoriskGeometry *geometry, LoriskMaterial *material)
{
  return LORISK_LINE_SEGMENTS (
      g_object_new (LORISK_TYPE_LINE_SEGMENTS, "geometry", geometry, "material", material, nullptr));
}

LoriskGeometry *
lorisk_line_segments_get_geometry (LoriskLineSegments *segments)
{
  g_return_val_if_fail (LORISK_IS_LINE_SEGMENTS (segments), NULL);
  return drawable_priv (segments)->geometry;
}

LoriskMaterial *
lorisk_line_segments_get_material (LoriskLineSegments *segments)
{
  g_return_val_if_fail (LORISK_IS_LINE_SEGMENTS (segments), NULL);
  return drawable_priv (segments)->material;
}
}
