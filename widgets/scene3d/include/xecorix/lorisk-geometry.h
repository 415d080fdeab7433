/* The CPU side of a shape: vertices, triangle faces with their own normals,
 * colours and material index, two layers of texture coordinates stored per
 * face corner, and the generators of boxes, spheres, cylinders and tori.  */
#ifndef XECORIX_LORISK_GEOMETRY_H
#define XECORIX_LORISK_GEOMETRY_H

#include <xecorix/lorisk-types.h>

G_BEGIN_DECLS

/* The geometry class adds no methods of its own. */
#define LORISK_TYPE_GEOMETRY (lorisk_geometry_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskGeometry, lorisk_geometry, LORISK, GEOMETRY, GObject)

struct _LoriskGeometryClass {
  GObjectClass parent_class;
};

/* One triangle: the indices of its three vertices, its face normal and
 * colour, and the per-corner normals and colours (3 each, NULL until set;
 * owned by the geometry), and the material index it is drawn with. */
typedef struct {
  guint32 a, b, c;
  graphene_vec3_t normal;
  GdkRGBA color;
  graphene_vec3_t *vertex_normals;
  GdkRGBA *vertex_colors;
  gint32 material_index;
} LoriskFace;

/**
 * lorisk_geometry_new:
 *
 * A geometry holds vertices, faces and texture coordinates.  Use it from
 * one thread at a time; only the GPU side below touches GL.
 *
 * A new empty geometry (transfer full).
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new (void);

/**
 * lorisk_geometry_add_vertex:
 *
 * Appends a vertex (copied); the count, and the vertex array itself
 * (transfer none, owned by the geometry, moved by the next add).
 */
void lorisk_geometry_add_vertex (LoriskGeometry *geometry, const graphene_vec3_t *vector);
guint lorisk_geometry_get_n_vertices (LoriskGeometry *geometry);
/**
 * lorisk_geometry_get_vertices:
 *
 * Returns: (transfer none) (nullable): the vertices, NULL while there are none
 */
graphene_vec3_t *lorisk_geometry_get_vertices (LoriskGeometry *geometry);
/* The number of per-vertex colours (the format has no call to add any). */
guint lorisk_geometry_get_n_colors (LoriskGeometry *geometry);

/* Appends the triangle of vertices @a, @b, @c (not checked) with zero
 * normal, colour and material index; returns its index.  And the number
 * of faces. */
guint lorisk_geometry_add_face (LoriskGeometry *geometry, guint32 a, guint32 b, guint32 c);
guint lorisk_geometry_get_n_faces (LoriskGeometry *geometry);
/**
 * lorisk_geometry_face_get_a:
 *
 * The face's vertex indices.
 */
guint32 lorisk_geometry_face_get_a (LoriskFace *face);
/**
 * lorisk_geometry_face_get_b:
 */
guint32 lorisk_geometry_face_get_b (LoriskFace *face);
/**
 * lorisk_geometry_face_get_c:
 */
guint32 lorisk_geometry_face_get_c (LoriskFace *face);
/**
 * lorisk_geometry_face_set_normal:
 *
 * The face's normal, colour and material index (copied in; the getters
 * return pointers into the face, transfer none).
 */
void lorisk_geometry_face_set_normal (LoriskFace *face, const graphene_vec3_t *normal);
/**
 * lorisk_geometry_face_get_normal:
 *
 * Returns: (transfer none): the normal
 */
const graphene_vec3_t *lorisk_geometry_face_get_normal (LoriskFace *face);
/**
 * lorisk_geometry_face_set_vertex_normals:
 *
 * Per-corner normals and colours of a face (copied in).  The getters store
 * pointers into the face (transfer none) in the non-NULL outputs and
 * return TRUE, or store NULL and return FALSE when none were set.
 */
void lorisk_geometry_face_set_vertex_normals (
    LoriskFace *face, const graphene_vec3_t *n1, const graphene_vec3_t *n2, const graphene_vec3_t *n3);
/**
 * lorisk_geometry_face_get_vertex_normals:
 * @n1: (out) (optional) (transfer none) (nullable): where a pointer to the normal is put, NULL when the face has none
 * @n2: (out) (optional) (transfer none) (nullable): where a pointer to the normal is put, NULL when the face has none
 * @n3: (out) (optional) (transfer none) (nullable): where a pointer to the normal is put, NULL when the face has none
 */
gboolean lorisk_geometry_face_get_vertex_normals (
    LoriskFace *face, graphene_vec3_t **n1, graphene_vec3_t **n2, graphene_vec3_t **n3);
/**
 * lorisk_geometry_face_set_color:
 */
void lorisk_geometry_face_set_color (LoriskFace *face, const GdkRGBA *color);
/**
 * lorisk_geometry_face_get_color:
 *
 * Returns: (transfer none): the colour
 */
const GdkRGBA *lorisk_geometry_face_get_color (LoriskFace *face);
/**
 * lorisk_geometry_face_set_vertex_colors:
 */
void lorisk_geometry_face_set_vertex_colors (
    LoriskFace *face, const GdkRGBA *c1, const GdkRGBA *c2, const GdkRGBA *c3);
/**
 * lorisk_geometry_face_get_vertex_colors:
 * @c1: (out) (optional) (transfer none) (nullable): where a pointer to the colour is put, NULL when the face has none
 * @c2: (out) (optional) (transfer none) (nullable): where a pointer to the colour is put, NULL when the face has none
 * @c3: (out) (optional) (transfer none) (nullable): where a pointer to the colour is put, NULL when the face has none
 */
gboolean lorisk_geometry_face_get_vertex_colors (LoriskFace *face, GdkRGBA **c1, GdkRGBA **c2, GdkRGBA **c3);
/**
 * lorisk_geometry_face_set_material_index:
 */
void lorisk_geometry_face_set_material_index (LoriskFace *face, gint32 index);
/**
 * lorisk_geometry_face_get_material_index:
 */
gint32 lorisk_geometry_face_get_material_index (LoriskFace *face);

/**
 * lorisk_geometry_add_uv:
 *
 * Texture coordinates of the first and second layer, three per face in
 * face order: append one (copied), get the arrays (transfer none, owned
 * by the geometry) and their lengths, or set entry @index of @layer (0 or
 * 1; another layer is refused with a warning), growing the layer.
 */
void lorisk_geometry_add_uv (LoriskGeometry *geometry, const graphene_vec2_t *uv);
/**
 * lorisk_geometry_add_uv2:
 */
void lorisk_geometry_add_uv2 (LoriskGeometry *geometry, const graphene_vec2_t *uv);
/**
 * lorisk_geometry_get_uvs:
 *
 * Returns: (transfer none) (nullable): the first layer's coordinates, NULL while there are none
 */
graphene_vec2_t *lorisk_geometry_get_uvs (LoriskGeometry *geometry);
/**
 * lorisk_geometry_get_uv2s:
 *
 * Returns: (transfer none) (nullable): the second layer's coordinates, NULL while there are none
 */
graphene_vec2_t *lorisk_geometry_get_uv2s (LoriskGeometry *geometry);
guint lorisk_geometry_get_n_uv (LoriskGeometry *geometry);
guint lorisk_geometry_get_n_uv2 (LoriskGeometry *geometry);
/**
 * lorisk_geometry_set_uv_n:
 */
void lorisk_geometry_set_uv_n (LoriskGeometry *geometry, guint layer, guint index, const graphene_vec2_t *uv);

/**
 * lorisk_geometry_set_bounding_sphere:
 *
 * The sphere that encloses the geometry: set, or computed from the
 * vertices on first use and kept (adding vertices later does not
 * recompute it).  Returned as transfer none.
 */
void lorisk_geometry_set_bounding_sphere (LoriskGeometry *geometry, const graphene_sphere_t *sphere);
/**
 * lorisk_geometry_get_bounding_sphere:
 *
 * Returns: (transfer none): the bounding sphere
 */
const graphene_sphere_t *lorisk_geometry_get_bounding_sphere (LoriskGeometry *geometry);

/* Sets every face's normal from its corners, and every face's corner
 * normals to the normalised sum of the normals of the faces around each
 * vertex: the faces' normals as they are (compute those first), or their
 * area-weighted cross products when @area_weighted. */
void lorisk_geometry_compute_face_normals (LoriskGeometry *geometry);
void lorisk_geometry_compute_vertex_normals (LoriskGeometry *geometry, gboolean area_weighted);

/**
 * lorisk_geometry_new_box:
 *
 * New geometries (transfer full) of common shapes centred on the origin,
 * with texture coordinates and normals: a box of the given size and
 * segments per side (one material index per side, 0 to 5); a sphere of
 * @radius (at least 3 by 2 segments; the _full form takes the horizontal
 * and vertical start and sweep angles in radians); a cylinder (8 sides
 * by default; radii of both ends, segments, open ends and sweep in the
 * _full form); a torus of ring @radius and @tube radius (8 by 6 segments
 * and a full turn by default).
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_box (float width, float height, float depth, guint width_segments,
    guint height_segments, guint depth_segments);
/**
 * lorisk_geometry_new_sphere:
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_sphere (float radius, guint width_segments, guint height_segments);
/**
 * lorisk_geometry_new_sphere_full:
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_sphere_full (float radius, guint width_segments, guint height_segments,
    float phi_start, float phi_length, float theta_start, float theta_length);
/**
 * lorisk_geometry_new_cylinder:
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_cylinder (float radius, float height);
/**
 * lorisk_geometry_new_cylinder_full:
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_cylinder_full (float radius_top, float radius_bottom, float height,
    guint radial_segments, guint height_segments, gboolean open_ended, float theta_start, float theta_length);
/**
 * lorisk_geometry_new_torus:
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_torus (float radius, float tube);
/**
 * lorisk_geometry_new_torus_full:
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_torus_full (
    float radius, float tube, guint radial_segments, guint tubular_segments, float arc);

/* GPU side (the groups and their buffers).  */
/**
 * lorisk_geometry_realize:
 *
 * For the renderer, with its GL context current: realize splits the faces
 * into groups by material index (of at most about 65535 vertices) once and
 * creates their GL buffers for @material; update uploads what changed;
 * add_buffers_to_object gives @object a buffer per group.
 */
void lorisk_geometry_realize (LoriskGeometry *geometry, LoriskMaterial *material);
/**
 * lorisk_geometry_update:
 */
void lorisk_geometry_update (LoriskGeometry *geometry, LoriskMaterial *material);
/**
 * lorisk_geometry_add_buffers_to_object:
 */
void lorisk_geometry_add_buffers_to_object (
    LoriskGeometry *geometry, LoriskMaterial *material, LoriskObject *object);

G_END_DECLS

#endif
