// Geometries and their generators.
#include "lorisk-private.h"

#include <cmath>
#include <unistd.h>
#include <vector>

// Per-instance storage. Faces refer to vertices by position in the vertices array, so removing or
// reordering vertices would silently change the mesh. The generators below append three entries to
// uvs for each face they add, in corner order, so the corners of face f are at 3f, 3f + 1 and 3f +
// 2; face 2, for example, uses entries 6 to 8.
typedef struct {
  GArray *vertices;
  GArray *colors;
  GArray *faces;
  GArray *uvs;
  GArray *uv2s;
  graphene_sphere_t bounding_sphere;
  // FALSE means that bounding_sphere holds nothing usable yet; it turns TRUE when a caller
  // supplies a sphere or the getter computes one.
  gboolean bounding_sphere_valid;
  // Null until lorisk_geometry_realize builds the groups, and the update and buffer functions take
  // null to mean that there is nothing to do. The array holds a reference to its groups.
  GPtrArray *groups;
} LoriskGeometryPrivate;

// Generates the type function, the lorisk_geometry_parent_class pointer that finalize chains
// through, and the private-data accessor behind the PRIV macro.
G_DEFINE_TYPE_WITH_PRIVATE (LoriskGeometry, lorisk_geometry, G_TYPE_OBJECT)

#define PRIV(g) ((LoriskGeometryPrivate *) lorisk_geometry_get_instance_private (LORISK_GEOMETRY (g)))

static void
lorisk_geometry_finalize (GObject *gobject)
{
  LoriskGeometryPrivate *priv = PRIV (gobject);
  // The faces array has no clear function, so the two optional allocations of a face have to be
  // released here, before the array that holds their pointers goes away. g_free accepts null,
  // which covers faces that were never given vertex normals or colors.
  for (guint i = 0; i < priv->faces->len; i++)
    {
      LoriskFace *face = &g_array_index (priv->faces, LoriskFace, i);
      g_free (face->vertex_normals);
      g_free (face->vertex_colors);
    }
  g_array_unref (priv->vertices);
  g_array_unref (priv->colors);
  g_array_unref (priv->faces);
  g_array_unref (priv->uvs);
  g_array_unref (priv->uv2s);
  // A geometry that was never realized has no group array, and g_ptr_array_unref does not accept
  // null.
  if (priv->groups != nullptr)
    g_ptr_array_unref (priv->groups);
  // Chaining up comes last because the parent finalizer ends the life of the instance whose
  // private data is used above.
  G_OBJECT_CLASS (lorisk_geometry_parent_class)->finalize (gobject);
}

static void
lorisk_geometry_class_init (LoriskGeometryClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lorisk_geometry_finalize;
}

// GObject hands over zero-filled private data, so the bounding sphere starts out invalid and
// groups starts out null without being set here.
static void
lorisk_geometry_init (LoriskGeometry *geometry)
{
  LoriskGeometryPrivate *priv = PRIV (geometry);
  priv->vertices = g_array_new (FALSE, FALSE, sizeof (graphene_vec3_t));
  priv->colors = g_array_new (FALSE, FALSE, sizeof (GdkRGBA));
  // The second TRUE makes g_array_set_size zero the new elements. lorisk_geometry_add_face depends
  // on it: a fresh face must have null vertex_normals and vertex_colors, or the setters would
  // write through garbage and finalize would free it.
  priv->faces = g_array_new (FALSE, TRUE, sizeof (LoriskFace));
  // Cleared growth matters here too, since lorisk_geometry_set_uv_n can extend a layer past its
  // end and leave a gap that then reads as (0, 0).
  priv->uvs = g_array_new (FALSE, TRUE, sizeof (graphene_vec2_t));
  priv->uv2s = g_array_new (FALSE, TRUE, sizeof (graphene_vec2_t));
}

static void
vec3_set (graphene_vec3_t *v, float x, float y, float z)
{
  graphene_vec3_init (v, x, y, z);
}

// The cross product (c − b) × (a − b) of a face, unnormalized.
static void
face_cross (LoriskGeometryPrivate *priv, const LoriskFace *face, graphene_vec3_t *out)
{
  // With a = (0, 1, 0), b = (0, 0, 0) and c = (1, 0, 0), the differences are (1, 0, 0) and (0, 1,
  // 0) and the result is (0, 0, 1): it points to the side from which a, b, c run
  // counter-clockwise. Its length, 1, is twice the triangle's area of 0.5, which the area-weighted
  // vertex normals make use of. The three indices must name existing vertices, as they are used
  // without a check.
  const graphene_vec3_t *v = (const graphene_vec3_t *) priv->vertices->data;
  graphene_vec3_t cb, ab;
  graphene_vec3_subtract (&v[face->c], &v[face->b], &cb);
  graphene_vec3_subtract (&v[face->a], &v[face->b], &ab);
  graphene_vec3_cross (&cb, &ab, out);
}

extern "C" {

LoriskGeometry *
lorisk_geometry_new (void)
{
  return LORISK_GEOMETRY (g_object_new (LORISK_TYPE_GEOMETRY, nullptr));
}

// Copies the vector to the end of the array, so the new vertex gets the previous count as its
// index. Appending may move the storage and invalidate a pointer obtained earlier from
// lorisk_geometry_get_vertices.
void
lorisk_geometry_add_vertex (LoriskGeometry *geometry, const graphene_vec3_t *vector)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  g_return_if_fail (vector != NULL);
  g_array_append_val (PRIV (geometry)->vertices, *vector);
}

guint
lorisk_geometry_get_n_vertices (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), 0);
  return PRIV (geometry)->vertices->len;
}

// Returns the array's own storage, not a copy: the caller must not free it, and must fetch it
// again after adding vertices. Its length comes from lorisk_geometry_get_n_vertices.
graphene_vec3_t *
lorisk_geometry_get_vertices (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), NULL);
  return (graphene_vec3_t *) PRIV (geometry)->vertices->data;
}

guint
lorisk_geometry_get_n_colors (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), 0);
  return PRIV (geometry)->colors->len;
}

// Returns the index of the new face, 0 for the first one. A failed type check also returns 0, so
// the result cannot serve as an error test. The vertex indices are stored as given.
guint
lorisk_geometry_add_face (LoriskGeometry *geometry, guint32 a, guint32 b, guint32 c)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), 0);
  LoriskGeometryPrivate *priv = PRIV (geometry);
  guint index = priv->faces->len;
  // Growing the array zeroes the new face, leaving its material index at 0, its normal and color
  // zeroed and its per-vertex arrays absent until a setter fills them.
  g_array_set_size (priv->faces, index + 1);
  LoriskFace *face = &g_array_index (priv->faces, LoriskFace, index);
  face->a = a;
  face->b = b;
  face->c = c;
  return index;
}

guint
lorisk_geometry_get_n_faces (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), 0);
  return PRIV (geometry)->faces->len;
}

// The pointer leads into the faces array, so the next lorisk_geometry_add_face may invalidate it.
// Callers that add several faces should keep the index and look the face up again, as the
// generators do.
LoriskFace *
lorisk_geometry_get_face (LoriskGeometry *geometry, guint index)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), NULL);
  LoriskGeometryPrivate *priv = PRIV (geometry);
  g_return_val_if_fail (index < priv->faces->len, NULL);
  return &g_array_index (priv->faces, LoriskFace, index);
}

guint32
lorisk_geometry_face_get_a (LoriskFace *face)
{
  g_return_val_if_fail (face != NULL, 0);
  return face->a;
}

guint32
lorisk_geometry_face_get_b (LoriskFace *face)
{
  g_return_val_if_fail (face != NULL, 0);
  return face->b;
}

guint32
lorisk_geometry_face_get_c (LoriskFace *face)
{
  g_return_val_if_fail (face != NULL, 0);
  return face->c;
}

void
lorisk_geometry_face_set_normal (LoriskFace *face, const graphene_vec3_t *normal)
{
  g_return_if_fail (face != NULL);
  g_return_if_fail (normal != NULL);
  face->normal = *normal;
}

const graphene_vec3_t *
lorisk_geometry_face_get_normal (LoriskFace *face)
{
  g_return_val_if_fail (face != NULL, NULL);
  return &face->normal;
}

// Copies three normals, for corners a, b and c in that order, into an array owned by the face.
// They belong to the face and not to the vertex, so two faces that share a vertex can still have
// different normals there, as the rim of a capped cylinder does.
void
lorisk_geometry_face_set_vertex_normals (
    LoriskFace *face, const graphene_vec3_t *n1, const graphene_vec3_t *n2, const graphene_vec3_t *n3)
{
  g_return_if_fail (face != NULL);
  g_return_if_fail (n1 != NULL && n2 != NULL && n3 != NULL);
  // The array is allocated on first use and reused afterwards, so setting the normals again
  // neither leaks nor moves pointers handed out by the getter.
  if (face->vertex_normals == nullptr)
    face->vertex_normals = g_new0 (graphene_vec3_t, 3);
  face->vertex_normals[0] = *n1;
  face->vertex_normals[1] = *n2;
  face->vertex_normals[2] = *n3;
}

// Returns FALSE and sets the requested outputs to null when the face has no vertex normals. Each
// output may be null if the caller does not want it. The returned pointers lead to the face's own
// array, so writing through them changes the face.
gboolean
lorisk_geometry_face_get_vertex_normals (
    LoriskFace *face, graphene_vec3_t **n1, graphene_vec3_t **n2, graphene_vec3_t **n3)
{
  g_return_val_if_fail (face != NULL, FALSE);
  gboolean present = face->vertex_normals != nullptr;
  if (n1 != nullptr)
    *n1 = present ? &face->vertex_normals[0] : nullptr;
  if (n2 != nullptr)
    *n2 = present ? &face->vertex_normals[1] : nullptr;
  if (n3 != nullptr)
    *n3 = present ? &face->vertex_normals[2] : nullptr;
  return present;
}

void
lorisk_geometry_face_set_color (LoriskFace *face, const GdkRGBA *color)
{
  g_return_if_fail (face != NULL);
  g_return_if_fail (color != NULL);
  face->color = *color;
}

const GdkRGBA *
lorisk_geometry_face_get_color (LoriskFace *face)
{
  g_return_val_if_fail (face != NULL, NULL);
  return &face->color;
}

// Works like the vertex normals: three colors in corner order, held in an array that is allocated
// on the first call, kept by the face and freed with the geometry.
void
lorisk_geometry_face_set_vertex_colors (
    LoriskFace *face, const GdkRGBA *c1, const GdkRGBA *c2, const GdkRGBA *c3)
{
  g_return_if_fail (face != NULL);
  g_return_if_fail (c1 != NULL && c2 != NULL && c3 != NULL);
  if (face->vertex_colors == nullptr)
    face->vertex_colors = g_new0 (GdkRGBA, 3);
  face->vertex_colors[0] = *c1;
  face->vertex_colors[1] = *c2;
  face->vertex_colors[2] = *c3;
}

// The result tells a face without vertex colors from one whose colors happen to be zero; in the
// first case the outputs that were asked for become null.
gboolean
lorisk_geometry_face_get_vertex_colors (LoriskFace *face, GdkRGBA **c1, GdkRGBA **c2, GdkRGBA **c3)
{
  g_return_val_if_fail (face != NULL, FALSE);
  gboolean present = face->vertex_colors != nullptr;
  if (c1 != nullptr)
    *c1 = present ? &face->vertex_colors[0] : nullptr;
  if (c2 != nullptr)
    *c2 = present ? &face->vertex_colors[1] : nullptr;
  if (c3 != nullptr)
    *c3 = present ? &face->vertex_colors[2] : nullptr;
  return present;
}

// The index takes effect when lorisk_geometry_realize sorts faces into groups for a
// multi-material. With another material it is ignored there and the faces go under index 0.
void
lorisk_geometry_face_set_material_index (LoriskFace *face, gint32 index)
{
  g_return_if_fail (face != NULL);
  face->material_index = index;
}

gint32
lorisk_geometry_face_get_material_index (LoriskFace *face)
{
  g_return_val_if_fail (face != NULL, 0);
  return face->material_index;
}

void
lorisk_geometry_add_uv (LoriskGeometry *geometry, const graphene_vec2_t *uv)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  g_return_if_fail (uv != NULL);
  g_array_append_val (PRIV (geometry)->uvs, *uv);
}

void
lorisk_geometry_add_uv2 (LoriskGeometry *geometry, const graphene_vec2_t *uv)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  g_return_if_fail (uv != NULL);
  g_array_append_val (PRIV (geometry)->uv2s, *uv);
}

graphene_vec2_t *
lorisk_geometry_get_uvs (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), NULL);
  return (graphene_vec2_t *) PRIV (geometry)->uvs->data;
}

graphene_vec2_t *
lorisk_geometry_get_uv2s (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), NULL);
  return (graphene_vec2_t *) PRIV (geometry)->uv2s->data;
}

guint
lorisk_geometry_get_n_uv (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), 0);
  return PRIV (geometry)->uvs->len;
}

guint
lorisk_geometry_get_n_uv2 (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), 0);
  return PRIV (geometry)->uv2s->len;
}

// Overwrites or creates one entry of layer 0 or 1; another layer number gives a warning and
// changes nothing. Setting index 5 of an empty layer grows it to 6 entries, of which 0 to 4 are
// zero, and an index inside the layer leaves its length alone.
void
lorisk_geometry_set_uv_n (LoriskGeometry *geometry, guint layer, guint index, const graphene_vec2_t *uv)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  g_return_if_fail (uv != NULL);
  LoriskGeometryPrivate *priv = PRIV (geometry);
  GArray *array;
  if (layer == 0)
    array = priv->uvs;
  else if (layer == 1)
    array = priv->uv2s;
  else
    {
      g_warning ("only 2 uv layers supported");
      return;
    }
  // A GArray holds at most G_MAXUINT bytes.
  if (index >= G_MAXUINT / sizeof (graphene_vec2_t))
    {
      g_critical ("%s: uv index %u is more than a layer can hold", G_STRFUNC, index);
      return;
    }
  if (index >= array->len)
    g_array_set_size (array, index + 1);
  g_array_index (array, graphene_vec2_t, index) = *uv;
}

// Stores a copy and marks it valid, so the getter returns this sphere instead of deriving one from
// the vertices.
void
lorisk_geometry_set_bounding_sphere (LoriskGeometry *geometry, const graphene_sphere_t *sphere)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  g_return_if_fail (sphere != NULL);
  LoriskGeometryPrivate *priv = PRIV (geometry);
  priv->bounding_sphere = *sphere;
  priv->bounding_sphere_valid = TRUE;
}

// Computes the sphere on the first request and caches it, so the vertices should be in place by
// then. The result points into the geometry and must not be freed.
const graphene_sphere_t *
lorisk_geometry_get_bounding_sphere (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), NULL);
  LoriskGeometryPrivate *priv = PRIV (geometry);
  if (!priv->bounding_sphere_valid)
    {
      guint n = priv->vertices->len;
      // At least one point is allocated because g_new returns null for a count of 0, while the
      // empty case below still writes points[0]. An empty geometry gets a sphere of radius 0 at
      // the origin.
      graphene_point3d_t *points = g_new (graphene_point3d_t, MAX (n, 1));
      for (guint i = 0; i < n; i++)
        graphene_point3d_init_from_vec3 (&points[i], &g_array_index (priv->vertices, graphene_vec3_t, i));
      if (n == 0)
        {
          graphene_point3d_init (&points[0], 0, 0, 0);
          graphene_sphere_init (&priv->bounding_sphere, &points[0], 0);
        }
      else
        graphene_sphere_init_from_points (&priv->bounding_sphere, n, points, nullptr);
      g_free (points);
      priv->bounding_sphere_valid = TRUE;
    }
  return &priv->bounding_sphere;
}

// Derives the flat normal of the faces from their corner order, overwriting normals set before.
// Swapping two corners of a face therefore flips its normal.
void
lorisk_geometry_compute_face_normals (LoriskGeometry *geometry)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  LoriskGeometryPrivate *priv = PRIV (geometry);
  for (guint i = 0; i < priv->faces->len; i++)
    {
      LoriskFace *face = &g_array_index (priv->faces, LoriskFace, i);
      graphene_vec3_t cross;
      face_cross (priv, face, &cross);
      graphene_vec3_normalize (&cross, &face->normal);
    }
}

// Gives each face corner the normalized sum of the normals of the faces that use the same vertex
// index. Vertices that share a position but not an index are not merged, so an edge with
// duplicated vertices stays sharp. Without area weighting the stored face normals are summed, so
// they must have been set or computed beforehand.
void
lorisk_geometry_compute_vertex_normals (LoriskGeometry *geometry, gboolean area_weighted)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  LoriskGeometryPrivate *priv = PRIV (geometry);
  guint n = priv->vertices->len;
  graphene_vec3_t *sums = g_new (graphene_vec3_t, MAX (n, 1));
  for (guint i = 0; i < n; i++)
    graphene_vec3_init (&sums[i], 0, 0, 0);
  for (guint i = 0; i < priv->faces->len; i++)
    {
      LoriskFace *face = &g_array_index (priv->faces, LoriskFace, i);
      graphene_vec3_t add;
      // The raw cross product grows with the area: a triangle of area 2 adds a vector of length 4
      // and one of area 0.5 a vector of length 1, so the larger one pulls four times as hard. The
      // stored face normals, once normalized, count equally.
      if (area_weighted)
        face_cross (priv, face, &add);
      else
        add = face->normal;
      graphene_vec3_add (&sums[face->a], &add, &sums[face->a]);
      graphene_vec3_add (&sums[face->b], &add, &sums[face->b]);
      graphene_vec3_add (&sums[face->c], &add, &sums[face->c]);
    }
  for (guint i = 0; i < n; i++)
    graphene_vec3_normalize (&sums[i], &sums[i]);
  // A second pass is needed because a sum is complete only after the last face has been added. The
  // setter copies the values, so the sums can be freed afterwards.
  for (guint i = 0; i < priv->faces->len; i++)
    {
      LoriskFace *face = &g_array_index (priv->faces, LoriskFace, i);
      lorisk_geometry_face_set_vertex_normals (face, &sums[face->a], &sums[face->b], &sums[face->c]);
    }
  g_free (sums);
}
}

/* Generators.  */

/* A + B * C, or G_MAXUINT64 when that overflows.  */
static guint64
add_product (guint64 a, guint64 b, guint64 c)
{
  // The sum is attempted only if the product fitted. Once a is G_MAXUINT64, a nonzero product
  // overflows again and a zero one leaves it there, so a count that has overflowed cannot drop
  // back to a plausible value.
  guint64 product, sum;
  if (__builtin_mul_overflow (b, c, &product) || __builtin_add_overflow (a, product, &sum))
    return G_MAXUINT64;
  return sum;
}

/* The vertices and faces of a grid of COLUMNS by ROWS segments, added to
 * *VERTICES and *FACES (counts that overflow stay at G_MAXUINT64).  */
static void
count_grid (guint64 columns, guint64 rows, guint64 *vertices, guint64 *faces)
{
  *vertices = add_product (*vertices, columns + 1, rows + 1);
  *faces = add_product (*faces, 2 * columns, rows);
}

/* Whether a generated mesh of VERTICES and FACES can be made: its indices
 * are 32 bits, and its storage (each vertex, each face with its three
 * texture coordinates, and what a generator keeps per vertex meanwhile)
 * must fit in the machine's memory.  A critical naming FUNC says why not.  */
static bool
mesh_fits (const char *func, guint64 vertices, guint64 faces)
{
  const guint64 per_vertex = sizeof (graphene_vec3_t) * 2 + sizeof (graphene_vec2_t) + sizeof (guint);
  const guint64 per_face = sizeof (LoriskFace) + 3 * sizeof (graphene_vec2_t);
  // sysconf returns -1 for a value it cannot tell. The memory limit then becomes G_MAXUINT64, and
  // in effect just the 32-bit limits remain.
  long pages = sysconf (_SC_PHYS_PAGES), page_size = sysconf (_SC_PAGESIZE);
  guint64 memory = pages > 0 && page_size > 0 ? (guint64) pages * (guint64) page_size : G_MAXUINT64;
  // The order of the tests matters: vertices * per_vertex is a plain multiplication, and it cannot
  // overflow 64 bits once vertices is known to fit in 32.
  if (vertices <= G_MAXUINT && faces <= G_MAXUINT
      && add_product (vertices * per_vertex, faces, per_face) <= memory)
    return true;
  g_critical ("%s: a mesh of %" G_GUINT64_FORMAT " vertices and %" G_GUINT64_FORMAT
              " faces is more than this machine can hold",
      func, vertices, faces);
  return false;
}

// Appends one flat grid of two triangles per cell. The arguments u and v are the axes (0, 1, 2 for
// x, y, z) along which columns and rows run; udir and vdir, 1 or -1, set their direction. The
// signed depth is the position on the remaining axis, and its sign picks the normal. The
// directions must suit that sign, so that the corner order gives the same normal as the one
// stored.
static void
build_plane (LoriskGeometry *geometry, int u, int v, float udir, float vdir, float width, float height,
    float depth, guint grid_x, guint grid_y, gint32 material_index)
{
  // The axis numbers add up to 3, so the remaining one falls out by subtraction: u = 2 and v = 1
  // leave w = 0, the x axis.
  int w = 3 - u - v;
  // Planes are appended to one geometry, so the grid's indices start after the vertices already
  // there.
  guint offset = lorisk_geometry_get_n_vertices (geometry);
  float hw = width / 2, hh = height / 2;
  float sw = width / grid_x, sh = height / grid_y;
  float n[3] = { 0, 0, 0 };
  n[w] = depth > 0 ? 1 : -1;
  graphene_vec3_t normal;
  graphene_vec3_init (&normal, n[0], n[1], n[2]);

  for (guint iy = 0; iy <= grid_y; iy++)
    for (guint ix = 0; ix <= grid_x; ix++)
      {
        float p[3];
        p[u] = (ix * sw - hw) * udir;
        p[v] = (iy * sh - hh) * vdir;
        p[w] = depth;
        graphene_vec3_t vertex;
        graphene_vec3_init (&vertex, p[0], p[1], p[2]);
        lorisk_geometry_add_vertex (geometry, &vertex);
      }

  // A row has one vertex more than it has cells. With grid_x = 2 and offset 0, row is 3 and the
  // first cell has a = 0, b = 3, c = 4, d = 1, giving the triangles (0, 3, 1) and (3, 4, 1).
  guint row = grid_x + 1;
  for (guint iy = 0; iy < grid_y; iy++)
    for (guint ix = 0; ix < grid_x; ix++)
      {
        guint a = ix + row * iy + offset;
        guint b = ix + row * (iy + 1) + offset;
        guint c = ix + 1 + row * (iy + 1) + offset;
        guint d = ix + 1 + row * iy + offset;
        graphene_vec2_t uva, uvb, uvc, uvd;
        // The second coordinate is flipped, so the first row of vertices gets 1 and the last gets
        // 0.
        graphene_vec2_init (&uva, (float) ix / grid_x, 1 - (float) iy / grid_y);
        graphene_vec2_init (&uvb, (float) ix / grid_x, 1 - (float) (iy + 1) / grid_y);
        graphene_vec2_init (&uvc, (float) (ix + 1) / grid_x, 1 - (float) (iy + 1) / grid_y);
        graphene_vec2_init (&uvd, (float) (ix + 1) / grid_x, 1 - (float) iy / grid_y);

        // Both triangles run the same way round and share the diagonal from b to d. The uvs table
        // repeats the corner order, since texture coordinates are matched to corners by position
        // and not by vertex index.
        const guint corners[2][3] = { { a, b, d }, { b, c, d } };
        const graphene_vec2_t *uvs[2][3] = { { &uva, &uvb, &uvd }, { &uvb, &uvc, &uvd } };
        for (int k = 0; k < 2; k++)
          {
            guint f = lorisk_geometry_add_face (geometry, corners[k][0], corners[k][1], corners[k][2]);
            LoriskFace *face = lorisk_geometry_get_face (geometry, f);
            lorisk_geometry_face_set_normal (face, &normal);
            lorisk_geometry_face_set_vertex_normals (face, &normal, &normal, &normal);
            lorisk_geometry_face_set_material_index (face, material_index);
            for (int j = 0; j < 3; j++)
              lorisk_geometry_add_uv (geometry, uvs[k][j]);
          }
      }
}

extern "C" {

// Builds six separate planes centred on the origin. Adjacent sides do not share vertices: with one
// segment per direction the box has 6 * 4 = 24 vertices and 12 faces. Returns NULL if the mesh
// would be too large, so callers must check the result.
LoriskGeometry *
lorisk_geometry_new_box (
    float width, float height, float depth, guint width_segments, guint height_segments, guint depth_segments)
{
  guint64 vertices = 0, faces = 0;
  // One round counts three sides of different orientation, and the second round counts the sides
  // opposite them.
  for (int k = 0; k < 2; k++)
    {
      count_grid (depth_segments, height_segments, &vertices, &faces);
      count_grid (width_segments, depth_segments, &vertices, &faces);
      count_grid (width_segments, height_segments, &vertices, &faces);
    }
  if (!mesh_fits (G_STRFUNC, vertices, faces))
    return NULL;
  LoriskGeometry *geometry = lorisk_geometry_new ();
  enum {
    X,
    Y,
    Z
  };
  float hw = width / 2, hh = height / 2, hd = depth / 2;
  // The material indices 0 to 5 stand for the sides +x, -x, +y, -y, +z and -z, so a multi-material
  // can dress them separately. Opposite planes differ in one direction sign, which reverses the
  // winding and keeps both facing outwards.
  build_plane (geometry, Z, Y, -1, -1, depth, height, hw, depth_segments, height_segments, 0);
  build_plane (geometry, Z, Y, 1, -1, depth, height, -hw, depth_segments, height_segments, 1);
  build_plane (geometry, X, Z, 1, 1, width, depth, hh, width_segments, depth_segments, 2);
  build_plane (geometry, X, Z, 1, -1, width, depth, -hh, width_segments, depth_segments, 3);
  build_plane (geometry, X, Y, 1, -1, width, height, hd, width_segments, height_segments, 4);
  build_plane (geometry, X, Y, -1, -1, width, height, -hd, width_segments, height_segments, 5);
  return geometry;
}

LoriskGeometry *
lorisk_geometry_new_sphere (float radius, guint width_segments, guint height_segments)
{
  return lorisk_geometry_new_sphere_full (radius, width_segments, height_segments, 0, 2 * G_PI, 0, G_PI);
}

// Theta runs down from the +y pole and phi runs around the y axis, both in radians; smaller
// lengths give a slice or a band. Returns NULL if the mesh would be too large.
LoriskGeometry *
lorisk_geometry_new_sphere_full (float radius, guint width_segments, guint height_segments, float phi_start,
    float phi_length, float theta_start, float theta_length)
{
  // Fewer than 3 segments around or 2 from pole to pole would enclose no volume, so smaller
  // requests, including 0, are raised.
  guint W = MAX (width_segments, 3u), H = MAX (height_segments, 2u);
  guint64 n_vertices = 0, n_faces = 0;
  // Counts two faces per cell, which is an upper bound because cells at a pole get one. With 8 by
  // 6 segments it counts 96 faces while a full sphere has 80. The check has to precede the tables
  // below: it also rejects sizes for which W + 1 or H + 1 would wrap.
  count_grid (W, H, &n_vertices, &n_faces);
  if (!mesh_fits (G_STRFUNC, n_vertices, n_faces))
    return NULL;
  LoriskGeometry *geometry = lorisk_geometry_new ();
  // The tables hold the vertex index and texture coordinate of each grid point. Columns 0 and W
  // coincide on a full sphere but stay separate vertices, so the texture can run from 0 to 1
  // without jumping back at the seam.
  std::vector<std::vector<guint>> index (H + 1, std::vector<guint> (W + 1));
  std::vector<std::vector<graphene_vec2_t>> uv (H + 1, std::vector<graphene_vec2_t> (W + 1));
  const graphene_vec3_t *vertices;

  for (guint y = 0; y <= H; y++)
    for (guint x = 0; x <= W; x++)
      {
        float u = (float) x / W, v = (float) y / H;
        graphene_vec3_t vertex;
        vec3_set (&vertex,
            -radius * cosf (phi_start + u * phi_length) * sinf (theta_start + v * theta_length),
            radius * cosf (theta_start + v * theta_length),
            radius * sinf (phi_start + u * phi_length) * sinf (theta_start + v * theta_length));
        index[y][x] = lorisk_geometry_get_n_vertices (geometry);
        lorisk_geometry_add_vertex (geometry, &vertex);
        graphene_vec2_init (&uv[y][x], u, 1 - v);
      }
  // Fetched after the last vertex was appended, since appending can move the array.
  vertices = lorisk_geometry_get_vertices (geometry);

  for (guint y = 0; y < H; y++)
    for (guint x = 0; x < W; x++)
      {
        guint v1 = index[y][x + 1], v2 = index[y][x], v3 = index[y + 1][x], v4 = index[y + 1][x + 1];
        graphene_vec3_t n1, n2, n3, n4;
        // The sphere is centred on the origin, so a vertex's normalized position is its normal.
        graphene_vec3_normalize (&vertices[v1], &n1);
        graphene_vec3_normalize (&vertices[v2], &n2);
        graphene_vec3_normalize (&vertices[v3], &n3);
        graphene_vec3_normalize (&vertices[v4], &n4);
        graphene_vec2_t uv1 = uv[y][x + 1], uv2 = uv[y][x], uv3 = uv[y + 1][x], uv4 = uv[y + 1][x + 1];

        auto add = [&] (guint a, guint b, guint c, const graphene_vec3_t *na, const graphene_vec3_t *nb,
                       const graphene_vec3_t *nc, const graphene_vec2_t *ta, const graphene_vec2_t *tb,
                       const graphene_vec2_t *tc) {
          guint f = lorisk_geometry_add_face (geometry, a, b, c);
          lorisk_geometry_face_set_vertex_normals (lorisk_geometry_get_face (geometry, f), na, nb, nc);
          lorisk_geometry_add_uv (geometry, ta);
          lorisk_geometry_add_uv (geometry, tb);
          lorisk_geometry_add_uv (geometry, tc);
        };
        // In the top row v1 and v2 meet at the pole, and the triangle using both would have no
        // area, so one triangle is made. The exact comparison works because the cosine is 1 or
        // rounds to -1 there. The pole's u becomes the middle of the cell: with W = 8, the first
        // cell averages 0.125 and 0 to 0.0625.
        if (fabsf (graphene_vec3_get_y (&vertices[v1])) == radius)
          {
            graphene_vec2_init (&uv1, (graphene_vec2_get_x (&uv1) + graphene_vec2_get_x (&uv2)) / 2,
                graphene_vec2_get_y (&uv1));
            add (v1, v3, v4, &n1, &n3, &n4, &uv1, &uv3, &uv4);
          }
        else if (fabsf (graphene_vec3_get_y (&vertices[v3])) == radius)
          {
            graphene_vec2_init (&uv3, (graphene_vec2_get_x (&uv3) + graphene_vec2_get_x (&uv4)) / 2,
                graphene_vec2_get_y (&uv3));
            add (v1, v2, v3, &n1, &n2, &n3, &uv1, &uv2, &uv3);
          }
        else
          {
            add (v1, v2, v4, &n1, &n2, &n4, &uv1, &uv2, &uv4);
            add (v2, v3, v4, &n2, &n3, &n4, &uv2, &uv3, &uv4);
          }
        vertices = lorisk_geometry_get_vertices (geometry);
      }

  // The loop above sets vertex normals only; the flat face normals are derived here from the
  // finished corners.
  lorisk_geometry_compute_face_normals (geometry);
  graphene_sphere_t sphere;
  graphene_point3d_t centre;
  graphene_point3d_init (&centre, 0, 0, 0);
  // The vertices lie at distance radius from the origin, so the sphere is known and the getter
  // does not have to estimate it from points.
  graphene_sphere_init (&sphere, &centre, radius);
  lorisk_geometry_set_bounding_sphere (geometry, &sphere);
  return geometry;
}

LoriskGeometry *
lorisk_geometry_new_cylinder (float radius, float height)
{
  return lorisk_geometry_new_cylinder_full (radius, radius, height, 8, 1, FALSE, 0, 2 * G_PI);
}

// The axis is y, with the centre at the origin and angles measured from +z towards +x. Different
// radii give a cone or a frustum, and caps are made when the shape is not open-ended and the
// radius at that end is positive. Returns NULL if the mesh would be too large.
LoriskGeometry *
lorisk_geometry_new_cylinder_full (float radius_top, float radius_bottom, float height, guint radial_segments,
    guint height_segments, gboolean open_ended, float theta_start, float theta_length)
{
  guint R = MAX (radial_segments, 3u), H = MAX (height_segments, 1u);
  // The side, and two caps of a centre and R faces each.
  guint64 n_vertices = 2, n_faces = 2 * (guint64) R;
  // Adds the side to the cap counts set above: R = 8 and H = 1 give 2 + 9 * 2 = 20 vertices and 16
  // + 16 = 32 faces. This is an upper bound, as an open end or a zero radius needs less.
  count_grid (R, H, &n_vertices, &n_faces);
  if (!mesh_fits (G_STRFUNC, n_vertices, n_faces))
    return NULL;
  LoriskGeometry *geometry = lorisk_geometry_new ();
  std::vector<std::vector<guint>> index (H + 1, std::vector<guint> (R + 1));

  for (guint y = 0; y <= H; y++)
    {
      float v = (float) y / H;
      // Rows run from the top, v = 0, to the bottom, v = 1, and the radius is interpolated between
      // them: radii 1 and 3 with two height segments give 1, 2 and 3.
      float radius = v * (radius_bottom - radius_top) + radius_top;
      for (guint x = 0; x <= R; x++)
        {
          float u = (float) x / R;
          graphene_vec3_t vertex;
          vec3_set (&vertex, radius * sinf (u * theta_length + theta_start), height / 2 - v * height,
              radius * cosf (u * theta_length + theta_start));
          index[y][x] = lorisk_geometry_get_n_vertices (geometry);
          lorisk_geometry_add_vertex (geometry, &vertex);
        }
    }

  // This pointer is used just for the normals below, before the caps append their centres and
  // possibly move the array.
  const graphene_vec3_t *vertices = lorisk_geometry_get_vertices (geometry);
  std::vector<graphene_vec3_t> n (R + 1);
  // The side leans equally at every height, so one normal per column serves all rows. Radii 1 and
  // 3 with height 2 give slope 1; at angle 0 the top vertex is (0, 1, 1), the raw normal is (0, 1,
  // 1), and normalizing gives about (0, 0.71, 0.71), tilted upwards as the surface widens
  // downwards.
  float slope = (radius_bottom - radius_top) / height;
  for (guint x = 0; x <= R; x++)
    {
      const graphene_vec3_t *v = &vertices[index[0][x]];
      float vx = graphene_vec3_get_x (v), vz = graphene_vec3_get_z (v);
      graphene_vec3_t raw;
      vec3_set (&raw, vx, sqrtf (vx * vx + vz * vz) * slope, vz);
      graphene_vec3_normalize (&raw, &n[x]);
    }

  // Adds a face together with its three vertex normals and three coordinate pairs, keeping faces
  // and uvs in step. graphene_vec2_init returns its first argument, and t can be reused because
  // lorisk_geometry_add_uv copies it.
  auto add = [&] (guint a, guint b, guint c, const graphene_vec3_t *na, const graphene_vec3_t *nb,
                 const graphene_vec3_t *nc, float u1, float v1, float u2, float v2, float u3, float v3) {
    guint f = lorisk_geometry_add_face (geometry, a, b, c);
    lorisk_geometry_face_set_vertex_normals (lorisk_geometry_get_face (geometry, f), na, nb, nc);
    graphene_vec2_t t;
    lorisk_geometry_add_uv (geometry, graphene_vec2_init (&t, u1, v1));
    lorisk_geometry_add_uv (geometry, graphene_vec2_init (&t, u2, v2));
    lorisk_geometry_add_uv (geometry, graphene_vec2_init (&t, u3, v3));
  };

  for (guint y = 0; y < H; y++)
    for (guint x = 0; x < R; x++)
      {
        // The corners go top left, bottom left, bottom right, top right, seen from outside. p1 and
        // p2 share the normal of column x, p3 and p4 that of column x + 1.
        guint p1 = index[y][x], p2 = index[y + 1][x], p3 = index[y + 1][x + 1], p4 = index[y][x + 1];
        float u0 = (float) x / R, u1 = (float) (x + 1) / R, v0 = (float) y / H, v1 = (float) (y + 1) / H;
        add (p1, p2, p4, &n[x], &n[x], &n[x + 1], u0, v0, u0, v1, u1, v0);
        add (p2, p3, p4, &n[x], &n[x + 1], &n[x + 1], u0, v1, u1, v1, u1, v0);
      }

  // The cap is a fan around one new centre vertex and reuses the top ring of the side. The edge
  // still looks sharp, because the faces here carry the straight-up normal while the side faces
  // carry their own. A radius of 0 would make the triangles collapse, so no cap is made.
  if (!open_ended && radius_top > 0)
    {
      graphene_vec3_t centre, up;
      vec3_set (&centre, 0, height / 2, 0);
      vec3_set (&up, 0, 1, 0);
      guint c = lorisk_geometry_get_n_vertices (geometry);
      lorisk_geometry_add_vertex (geometry, &centre);
      for (guint k = 0; k < R; k++)
        add (c, index[0][k], index[0][k + 1], &up, &up, &up, 1, 1, (float) k / R, 0, (float) (k + 1) / R, 0);
    }
  if (!open_ended && radius_bottom > 0)
    {
      graphene_vec3_t centre, down;
      vec3_set (&centre, 0, -height / 2, 0);
      vec3_set (&down, 0, -1, 0);
      guint c = lorisk_geometry_get_n_vertices (geometry);
      lorisk_geometry_add_vertex (geometry, &centre);
      // The rim vertices are taken in the opposite order to the top cap, which turns the computed
      // face normals downwards.
      for (guint k = 0; k < R; k++)
        add (c, index[H][k + 1], index[H][k], &down, &down, &down, 0, 0, (float) (k + 1) / R, 1,
            (float) k / R, 1);
    }
  lorisk_geometry_compute_face_normals (geometry);
  return geometry;
}

LoriskGeometry *
lorisk_geometry_new_torus (float radius, float tube)
{
  return lorisk_geometry_new_torus_full (radius, tube, 8, 6, 2 * G_PI);
}

// The ring lies in the xy plane around the origin. Radius reaches from there to the middle of the
// tube, and tube is the tube's own radius; tubular_segments divide the ring's arc, radial_segments
// the tube's cross-section. Returns NULL if the mesh would be too large.
LoriskGeometry *
lorisk_geometry_new_torus_full (
    float radius, float tube, guint radial_segments, guint tubular_segments, float arc)
{
  guint radial = radial_segments, tubular = tubular_segments;
  guint64 vertices = 0, faces = 0;
  count_grid (tubular, radial, &vertices, &faces);
  if (!mesh_fits (G_STRFUNC, vertices, faces))
    return NULL;
  LoriskGeometry *geometry = lorisk_geometry_new ();
  // Filled in step with the vertices of a geometry that starts empty, so a vertex index also finds
  // its normal.
  std::vector<graphene_vec3_t> normals;

  for (guint j = 0; j <= radial; j++)
    for (guint i = 0; i <= tubular; i++)
      {
        float u = (float) i / tubular * arc;
        float v = (float) j / radial * 2 * G_PI;
        graphene_vec3_t vertex, centre, diff, normal;
        vec3_set (&vertex, (radius + tube * cosf (v)) * cosf (u), (radius + tube * cosf (v)) * sinf (u),
            tube * sinf (v));
        // This is the point in the middle of the tube at the same ring angle; the direction from
        // it to the vertex is the surface normal.
        vec3_set (&centre, radius * cosf (u), radius * sinf (u), 0);
        graphene_vec3_subtract (&vertex, &centre, &diff);
        graphene_vec3_normalize (&diff, &normal);
        normals.push_back (normal);
        lorisk_geometry_add_vertex (geometry, &vertex);
      }

  // The number of vertices in a row. With tubular = 6, n is 7, and the cell at j = 1, i = 1 has a
  // = 7, b = 0, c = 1, d = 8, giving the faces (7, 0, 8) and (0, 1, 8).
  guint n = tubular + 1;
  for (guint j = 1; j <= radial; j++)
    for (guint i = 1; i <= tubular; i++)
      {
        guint a = n * j + i - 1, b = n * (j - 1) + i - 1, c = n * (j - 1) + i, d = n * j + i;
        graphene_vec2_t ta, tb, tc, td;
        graphene_vec2_init (&ta, (float) (i - 1) / tubular, (float) j / radial);
        graphene_vec2_init (&tb, (float) (i - 1) / tubular, (float) (j - 1) / radial);
        graphene_vec2_init (&tc, (float) i / tubular, (float) (j - 1) / radial);
        graphene_vec2_init (&td, (float) i / tubular, (float) j / radial);

        guint f = lorisk_geometry_add_face (geometry, a, b, d);
        lorisk_geometry_face_set_vertex_normals (
            lorisk_geometry_get_face (geometry, f), &normals[a], &normals[b], &normals[d]);
        lorisk_geometry_add_uv (geometry, &ta);
        lorisk_geometry_add_uv (geometry, &tb);
        lorisk_geometry_add_uv (geometry, &td);
        f = lorisk_geometry_add_face (geometry, b, c, d);
        lorisk_geometry_face_set_vertex_normals (
            lorisk_geometry_get_face (geometry, f), &normals[b], &normals[c], &normals[d]);
        lorisk_geometry_add_uv (geometry, &tb);
        lorisk_geometry_add_uv (geometry, &tc);
        lorisk_geometry_add_uv (geometry, &td);
      }
  lorisk_geometry_compute_face_normals (geometry);
  return geometry;
}

// Returns the geometry's own array without adding a reference, or NULL before the first
// lorisk_geometry_realize.
GPtrArray *
lorisk_geometry_get_groups (LoriskGeometry *geometry)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), NULL);
  return PRIV (geometry)->groups;
}
}

/* Grouping by material (the buffers themselves are in lorisk-buffer.cc).  */

extern "C" {

// The first call sorts the faces into groups by material index and size; later calls keep those
// groups and just realize them again. The faces and their material indices must therefore be final
// before the first call.
void
lorisk_geometry_realize (LoriskGeometry *geometry, LoriskMaterial *material)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  g_return_if_fail (LORISK_IS_MATERIAL (material));
  LoriskGeometryPrivate *priv = PRIV (geometry);

  if (priv->groups == nullptr)
    {
      // The array owns the groups through g_object_unref. The hash tables below borrow the same
      // pointers, so they have no destroy functions and can be dropped without affecting the
      // groups.
      priv->groups = g_ptr_array_new_with_free_func (g_object_unref);
      // A line material gets a single group with index 0 to which no faces are added here.
      if (LORISK_IS_LINE_BASIC_MATERIAL (material))
        g_ptr_array_add (priv->groups, lorisk_geometry_group_new (geometry, 0));
      else
        {
          gboolean multi = LORISK_IS_MULTI_MATERIAL (material);
          // Maps a material index to its current chunk number. A missing entry reads as null and
          // so as chunk 0, which is why nothing is inserted before the first overflow.
          GHashTable *chunks = g_hash_table_new (g_direct_hash, g_direct_equal);
          GHashTable *groups = g_hash_table_new (g_direct_hash, g_direct_equal);
          auto group_for = [&] (guint32 index, guint32 chunk) {
            // Packs both numbers into one key, the material index in the upper 16 bits and the
            // chunk in the lower: index 2 with chunk 1 gives 0x20001. Groups enter the array in
            // the order in which their first face turns up.
            guint32 key = (chunk & 0xffff) | (index << 16);
            auto *group = (LoriskGeometryGroup *) g_hash_table_lookup (groups, GUINT_TO_POINTER (key));
            if (group == nullptr)
              {
                group = lorisk_geometry_group_new (geometry, (gint32) index);
                g_ptr_array_add (priv->groups, group);
                g_hash_table_insert (groups, GUINT_TO_POINTER (key), group);
              }
            return group;
          };
          for (guint f = 0; f < priv->faces->len; f++)
            {
              LoriskFace *face = &g_array_index (priv->faces, LoriskFace, f);
              guint32 index = multi ? (guint32) face->material_index : 0;
              guint32 chunk = GPOINTER_TO_UINT (g_hash_table_lookup (chunks, GUINT_TO_POINTER (index)));
              LoriskGeometryGroup *group = group_for (index, chunk);
              // Keeps a group within 65535 vertices when a face brings three: at 65532, which is
              // 21844 faces, one more still fits, and above that the material moves to its next
              // chunk. The new number is stored so that later faces with this index go straight
              // there.
              if (group->n_vertices > 65532)
                {
                  chunk++;
                  g_hash_table_insert (chunks, GUINT_TO_POINTER (index), GUINT_TO_POINTER (chunk));
                  group = group_for (index, chunk);
                }
              lorisk_geometry_group_add_face (group, f);
            }
          g_hash_table_unref (chunks);
          g_hash_table_unref (groups);
        }
    }

  // Runs on repeated calls as well. The material is resolved for each group by its index, so a
  // group is realized with the entry meant for it.
  for (guint i = 0; i < priv->groups->len; i++)
    {
      auto *group = LORISK_GEOMETRY_GROUP (g_ptr_array_index (priv->groups, i));
      lorisk_geometry_group_realize (
          group, lorisk_material_resolve (material, LORISK_BUFFER (group)->material_index));
    }
}

// Passes changes on to the existing groups, resolving the material per group as realize does.
// Before the first realize there are no groups and the call does nothing.
void
lorisk_geometry_update (LoriskGeometry *geometry, LoriskMaterial *material)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  LoriskGeometryPrivate *priv = PRIV (geometry);
  if (priv->groups == nullptr)
    return;
  for (guint i = 0; i < priv->groups->len; i++)
    {
      auto *group = LORISK_GEOMETRY_GROUP (g_ptr_array_index (priv->groups, i));
      lorisk_geometry_group_update (
          group, lorisk_material_resolve (material, LORISK_BUFFER (group)->material_index), FALSE);
    }
}

// Adds one buffer to the object per group, so it has to follow lorisk_geometry_realize; before
// that it adds nothing. The material is handed over as given, not resolved per group.
void
lorisk_geometry_add_buffers_to_object (
    LoriskGeometry *geometry, LoriskMaterial *material, LoriskObject *object)
{
  g_return_if_fail (LORISK_IS_GEOMETRY (geometry));
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskGeometryPrivate *priv = PRIV (geometry);
  if (priv->groups == nullptr)
    return;
  for (guint i = 0; i < priv->groups->len; i++)
    lorisk_object_add_buffer (object, LORISK_BUFFER (g_ptr_array_index (priv->groups, i)), material);
}
}
