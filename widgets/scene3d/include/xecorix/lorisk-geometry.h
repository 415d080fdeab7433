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
 * @geometry: a #LoriskGeometry
 * @vector: the vertex's position
 *
 * Appends a vertex (copied); the count, and the vertex array itself
 * (transfer none, owned by the geometry, moved by the next add).
 */
void lorisk_geometry_add_vertex (LoriskGeometry *geometry, const graphene_vec3_t *vector);
/**
 * lorisk_geometry_get_n_vertices:
 * @geometry: a #LoriskGeometry
 *
 * Returns: the number of vertices
 */
guint lorisk_geometry_get_n_vertices (LoriskGeometry *geometry);
/**
 * lorisk_geometry_get_vertices:
 * @geometry: a #LoriskGeometry
 *
 * Returns: (transfer none) (nullable): the vertices, NULL while there are none
 */
graphene_vec3_t *lorisk_geometry_get_vertices (LoriskGeometry *geometry);
/**
 * lorisk_geometry_get_n_colors:
 * @geometry: a #LoriskGeometry
 *
 * The number of per-vertex colours (the format has no call to add any).
 *
 * Returns: the number of per-vertex colours
 */
guint lorisk_geometry_get_n_colors (LoriskGeometry *geometry);

/**
 * lorisk_geometry_add_face:
 * @geometry: a #LoriskGeometry
 * @a: the index of the triangle's first vertex
 * @b: the index of its second vertex
 * @c: the index of its third vertex
 *
 * Appends the triangle of vertices @a, @b, @c (not checked) with zero
 * normal, colour and material index; returns its index.  And the number
 * of faces.
 *
 * Returns: the index of the new face
 */
guint lorisk_geometry_add_face (LoriskGeometry *geometry, guint32 a, guint32 b, guint32 c);
/**
 * lorisk_geometry_get_n_faces:
 * @geometry: a #LoriskGeometry
 *
 * Returns: the number of faces
 */
guint lorisk_geometry_get_n_faces (LoriskGeometry *geometry);
/**
 * lorisk_geometry_face_get_a:
 * @face: a #LoriskFace
 *
 * The face's vertex indices.
 *
 * Returns: the index of the face's first vertex
 */
guint32 lorisk_geometry_face_get_a (LoriskFace *face);
/**
 * lorisk_geometry_face_get_b:
 * @face: a #LoriskFace
 *
 * Returns: the index of the face's second vertex
 */
guint32 lorisk_geometry_face_get_b (LoriskFace *face);
/**
 * lorisk_geometry_face_get_c:
 * @face: a #LoriskFace
 *
 * Returns: the index of the face's third vertex
 */
guint32 lorisk_geometry_face_get_c (LoriskFace *face);
/**
 * lorisk_geometry_face_set_normal:
 * @face: a #LoriskFace
 * @normal: the face's normal
 *
 * The face's normal, colour and material index (copied in; the getters
 * return pointers into the face, transfer none).
 */
void lorisk_geometry_face_set_normal (LoriskFace *face, const graphene_vec3_t *normal);
/**
 * lorisk_geometry_face_get_normal:
 * @face: a #LoriskFace
 *
 * Returns: (transfer none): the normal
 */
const graphene_vec3_t *lorisk_geometry_face_get_normal (LoriskFace *face);
/**
 * lorisk_geometry_face_set_vertex_normals:
 * @face: a #LoriskFace
 * @n1: the normal at the face's first vertex
 * @n2: the normal at its second vertex
 * @n3: the normal at its third vertex
 *
 * Per-corner normals and colours of a face (copied in).  The getters store
 * pointers into the face (transfer none) in the non-NULL outputs and
 * return TRUE, or store NULL and return FALSE when none were set.
 */
void lorisk_geometry_face_set_vertex_normals (
    LoriskFace *face, const graphene_vec3_t *n1, const graphene_vec3_t *n2, const graphene_vec3_t *n3);
/**
 * lorisk_geometry_face_get_vertex_normals:
 * @face: a #LoriskFace
 * @n1: (out) (optional) (transfer none) (nullable): where a pointer to the normal is put, NULL when the face has none
 * @n2: (out) (optional) (transfer none) (nullable): where a pointer to the normal is put, NULL when the face has none
 * @n3: (out) (optional) (transfer none) (nullable): where a pointer to the normal is put, NULL when the face has none
 *
 * Returns: TRUE when the face has corner normals
 */
gboolean lorisk_geometry_face_get_vertex_normals (
    LoriskFace *face, graphene_vec3_t **n1, graphene_vec3_t **n2, graphene_vec3_t **n3);
/**
 * lorisk_geometry_face_set_color:
 * @face: a #LoriskFace
 * @color: the face's colour
 */
void lorisk_geometry_face_set_color (LoriskFace *face, const GdkRGBA *color);
/**
 * lorisk_geometry_face_get_color:
 * @face: a #LoriskFace
 *
 * Returns: (transfer none): the colour
 */
const GdkRGBA *lorisk_geometry_face_get_color (LoriskFace *face);
/**
 * lorisk_geometry_face_set_vertex_colors:
 * @face: a #LoriskFace
 * @c1: the colour at the face's first vertex
 * @c2: the colour at its second vertex
 * @c3: the colour at its third vertex
 */
void lorisk_geometry_face_set_vertex_colors (
    LoriskFace *face, const GdkRGBA *c1, const GdkRGBA *c2, const GdkRGBA *c3);
/**
 * lorisk_geometry_face_get_vertex_colors:
 * @face: a #LoriskFace
 * @c1: (out) (optional) (transfer none) (nullable): where a pointer to the colour is put, NULL when the face has none
 * @c2: (out) (optional) (transfer none) (nullable): where a pointer to the colour is put, NULL when the face has none
 * @c3: (out) (optional) (transfer none) (nullable): where a pointer to the colour is put, NULL when the face has none
 *
 * Returns: TRUE when the face has corner colours
 */
gboolean lorisk_geometry_face_get_vertex_colors (LoriskFace *face, GdkRGBA **c1, GdkRGBA **c2, GdkRGBA **c3);
/**
 * lorisk_geometry_face_set_material_index:
 * @face: a #LoriskFace
 * @index: the material index the face is drawn with (see lorisk_multi_material_set_index())
 */
void lorisk_geometry_face_set_material_index (LoriskFace *face, gint32 index);
/**
 * lorisk_geometry_face_get_material_index:
 * @face: a #LoriskFace
 *
 * Returns: the material index the face is drawn with
 */
gint32 lorisk_geometry_face_get_material_index (LoriskFace *face);

/**
 * lorisk_geometry_add_uv:
 * @geometry: a #LoriskGeometry
 * @uv: the texture coordinates of the next face corner
 *
 * Texture coordinates of the first and second layer, three per face in
 * face order: append one (copied), get the arrays (transfer none, owned
 * by the geometry) and their lengths, or set entry @index of @layer (0 or
 * 1; another layer is refused with a warning), growing the layer.
 */
void lorisk_geometry_add_uv (LoriskGeometry *geometry, const graphene_vec2_t *uv);
/**
 * lorisk_geometry_add_uv2:
 * @geometry: a #LoriskGeometry
 * @uv: the second layer's texture coordinates of the next face corner
 */
void lorisk_geometry_add_uv2 (LoriskGeometry *geometry, const graphene_vec2_t *uv);
/**
 * lorisk_geometry_get_uvs:
 * @geometry: a #LoriskGeometry
 *
 * Returns: (transfer none) (nullable): the first layer's coordinates, NULL while there are none
 */
graphene_vec2_t *lorisk_geometry_get_uvs (LoriskGeometry *geometry);
/**
 * lorisk_geometry_get_uv2s:
 * @geometry: a #LoriskGeometry
 *
 * Returns: (transfer none) (nullable): the second layer's coordinates, NULL while there are none
 */
graphene_vec2_t *lorisk_geometry_get_uv2s (LoriskGeometry *geometry);
/**
 * lorisk_geometry_get_n_uv:
 * @geometry: a #LoriskGeometry
 *
 * Returns: the number of texture coordinates of the first layer
 */
guint lorisk_geometry_get_n_uv (LoriskGeometry *geometry);
/**
 * lorisk_geometry_get_n_uv2:
 * @geometry: a #LoriskGeometry
 *
 * Returns: the number of texture coordinates of the second layer
 */
guint lorisk_geometry_get_n_uv2 (LoriskGeometry *geometry);
/**
 * lorisk_geometry_set_uv_n:
 * @geometry: a #LoriskGeometry
 * @layer: the layer, 0 or 1
 * @index: the entry set, counted from 0 (three per face, in face order)
 * @uv: the texture coordinates
 */
void lorisk_geometry_set_uv_n (LoriskGeometry *geometry, guint layer, guint index, const graphene_vec2_t *uv);

/**
 * lorisk_geometry_set_bounding_sphere:
 * @geometry: a #LoriskGeometry
 * @sphere: the sphere, copied
 *
 * The sphere that encloses the geometry: set, or computed from the
 * vertices on first use and kept (adding vertices later does not
 * recompute it).  Returned as transfer none.
 */
void lorisk_geometry_set_bounding_sphere (LoriskGeometry *geometry, const graphene_sphere_t *sphere);
/**
 * lorisk_geometry_get_bounding_sphere:
 * @geometry: a #LoriskGeometry
 *
 * Returns: (transfer none): the bounding sphere
 */
const graphene_sphere_t *lorisk_geometry_get_bounding_sphere (LoriskGeometry *geometry);

/**
 * lorisk_geometry_compute_face_normals:
 * @geometry: a #LoriskGeometry
 *
 * Sets every face's normal from its corners, and every face's corner
 * normals to the normalised sum of the normals of the faces around each
 * vertex: the faces' normals as they are (compute those first), or their
 * area-weighted cross products when @area_weighted.
 */
void lorisk_geometry_compute_face_normals (LoriskGeometry *geometry);
/**
 * lorisk_geometry_compute_vertex_normals:
 * @geometry: a #LoriskGeometry
 * @area_weighted: TRUE to weight each face by its area instead of using the face normals
 */
void lorisk_geometry_compute_vertex_normals (LoriskGeometry *geometry, gboolean area_weighted);

/**
 * lorisk_geometry_new_box:
 * @width: the size along x
 * @height: the size along y
 * @depth: the size along z
 * @width_segments: the number of segments along x
 * @height_segments: the number of segments along y
 * @depth_segments: the number of segments along z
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
 * @radius: the sphere's radius
 * @width_segments: the number of horizontal segments, at least 3
 * @height_segments: the number of vertical segments, at least 2
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_sphere (float radius, guint width_segments, guint height_segments);
/**
 * lorisk_geometry_new_sphere_full:
 * @radius: the sphere's radius
 * @width_segments: the number of horizontal segments, at least 3
 * @height_segments: the number of vertical segments, at least 2
 * @phi_start: the horizontal angle the surface starts at, in radians
 * @phi_length: the horizontal angle it sweeps, in radians (2 * G_PI for a whole turn)
 * @theta_start: the vertical angle it starts at from the top, in radians
 * @theta_length: the vertical angle it sweeps, in radians (G_PI down to the bottom)
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_sphere_full (float radius, guint width_segments, guint height_segments,
    float phi_start, float phi_length, float theta_start, float theta_length);
/**
 * lorisk_geometry_new_cylinder:
 * @radius: the radius of both ends
 * @height: the size along y
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_cylinder (float radius, float height);
/**
 * lorisk_geometry_new_cylinder_full:
 * @radius_top: the radius of the top end
 * @radius_bottom: the radius of the bottom end
 * @height: the size along y
 * @radial_segments: the number of sides, at least 3
 * @height_segments: the number of segments along y, at least 1
 * @open_ended: TRUE to leave the ends open
 * @theta_start: the angle the side starts at, in radians
 * @theta_length: the angle it sweeps, in radians (2 * G_PI for a whole turn)
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_cylinder_full (float radius_top, float radius_bottom, float height,
    guint radial_segments, guint height_segments, gboolean open_ended, float theta_start, float theta_length);
/**
 * lorisk_geometry_new_torus:
 * @radius: the radius of the ring, from the centre to the middle of the tube
 * @tube: the radius of the tube
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_torus (float radius, float tube);
/**
 * lorisk_geometry_new_torus_full:
 * @radius: the radius of the ring, from the centre to the middle of the tube
 * @tube: the radius of the tube
 * @radial_segments: the number of segments around the tube
 * @tubular_segments: the number of segments along the ring
 * @arc: the angle the ring sweeps, in radians (2 * G_PI for a whole turn)
 *
 * Returns: (transfer full): a new geometry
 */
LoriskGeometry *lorisk_geometry_new_torus_full (
    float radius, float tube, guint radial_segments, guint tubular_segments, float arc);

/* GPU side (the groups and their buffers).  */
/**
 * lorisk_geometry_realize:
 * @geometry: a #LoriskGeometry
 * @material: the material the geometry is drawn with
 *
 * For the renderer, with its GL context current: realize splits the faces
 * into groups by material index (of at most about 65535 vertices) once and
 * creates their GL buffers for @material; update uploads what changed;
 * add_buffers_to_object gives @object a buffer per group.
 */
void lorisk_geometry_realize (LoriskGeometry *geometry, LoriskMaterial *material);
/**
 * lorisk_geometry_update:
 * @geometry: a realized #LoriskGeometry
 * @material: the material the geometry is drawn with
 */
void lorisk_geometry_update (LoriskGeometry *geometry, LoriskMaterial *material);
/**
 * lorisk_geometry_add_buffers_to_object:
 * @geometry: a realized #LoriskGeometry
 * @material: the material the geometry is drawn with
 * @object: the #LoriskObject given a buffer per group
 */
void lorisk_geometry_add_buffers_to_object (
    LoriskGeometry *geometry, LoriskMaterial *material, LoriskObject *object);

G_END_DECLS

#endif
