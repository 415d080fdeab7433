/* The CPU side of a shape: vertices, triangle faces with their own normals,
 * colours and material index, two layers of texture coordinates stored per
 * face corner, and the generators of boxes, spheres, cylinders and tori.  */
#ifndef XECORIX_LORISK_GEOMETRY_H
#define XECORIX_LORISK_GEOMETRY_H

#include <xecorix/lorisk-types.h>

G_BEGIN_DECLS

#define LORISK_TYPE_GEOMETRY (lorisk_geometry_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskGeometry, lorisk_geometry, LORISK, GEOMETRY, GObject)

struct _LoriskGeometryClass {
  GObjectClass parent_class;
};

typedef struct {
  guint32 a, b, c;
  graphene_vec3_t normal;
  GdkRGBA color;
  graphene_vec3_t *vertex_normals;
  GdkRGBA *vertex_colors;
  gint32 material_index;
} LoriskFace;

LoriskGeometry *lorisk_geometry_new (void);

void lorisk_geometry_add_vertex (LoriskGeometry *geometry, const graphene_vec3_t *vector);
guint lorisk_geometry_get_n_vertices (LoriskGeometry *geometry);
graphene_vec3_t *lorisk_geometry_get_vertices (LoriskGeometry *geometry);
guint lorisk_geometry_get_n_colors (LoriskGeometry *geometry);

guint lorisk_geometry_add_face (LoriskGeometry *geometry, guint32 a, guint32 b, guint32 c);
guint lorisk_geometry_get_n_faces (LoriskGeometry *geometry);
guint32 lorisk_geometry_face_get_a (LoriskFace *face);
guint32 lorisk_geometry_face_get_b (LoriskFace *face);
guint32 lorisk_geometry_face_get_c (LoriskFace *face);
void lorisk_geometry_face_set_normal (LoriskFace *face, const graphene_vec3_t *normal);
const graphene_vec3_t *lorisk_geometry_face_get_normal (LoriskFace *face);
void lorisk_geometry_face_set_vertex_normals (
    LoriskFace *face, const graphene_vec3_t *n1, const graphene_vec3_t *n2, const graphene_vec3_t *n3);
gboolean lorisk_geometry_face_get_vertex_normals (
    LoriskFace *face, graphene_vec3_t **n1, graphene_vec3_t **n2, graphene_vec3_t **n3);
void lorisk_geometry_face_set_color (LoriskFace *face, const GdkRGBA *color);
const GdkRGBA *lorisk_geometry_face_get_color (LoriskFace *face);
void lorisk_geometry_face_set_vertex_colors (
    LoriskFace *face, const GdkRGBA *c1, const GdkRGBA *c2, const GdkRGBA *c3);
gboolean lorisk_geometry_face_get_vertex_colors (LoriskFace *face, GdkRGBA **c1, GdkRGBA **c2, GdkRGBA **c3);
void lorisk_geometry_face_set_material_index (LoriskFace *face, gint32 index);
gint32 lorisk_geometry_face_get_material_index (LoriskFace *face);

void lorisk_geometry_add_uv (LoriskGeometry *geometry, const graphene_vec2_t *uv);
void lorisk_geometry_add_uv2 (LoriskGeometry *geometry, const graphene_vec2_t *uv);
graphene_vec2_t *lorisk_geometry_get_uvs (LoriskGeometry *geometry);
graphene_vec2_t *lorisk_geometry_get_uv2s (LoriskGeometry *geometry);
guint lorisk_geometry_get_n_uv (LoriskGeometry *geometry);
guint lorisk_geometry_get_n_uv2 (LoriskGeometry *geometry);
void lorisk_geometry_set_uv_n (LoriskGeometry *geometry, guint layer, guint index, const graphene_vec2_t *uv);

void lorisk_geometry_set_bounding_sphere (LoriskGeometry *geometry, const graphene_sphere_t *sphere);
const graphene_sphere_t *lorisk_geometry_get_bounding_sphere (LoriskGeometry *geometry);

void lorisk_geometry_compute_face_normals (LoriskGeometry *geometry);
void lorisk_geometry_compute_vertex_normals (LoriskGeometry *geometry, gboolean area_weighted);

LoriskGeometry *lorisk_geometry_new_box (float width, float height, float depth, guint width_segments,
    guint height_segments, guint depth_segments);
LoriskGeometry *lorisk_geometry_new_sphere (float radius, guint width_segments, guint height_segments);
LoriskGeometry *lorisk_geometry_new_sphere_full (float radius, guint width_segments, guint height_segments,
    float phi_start, float phi_length, float theta_start, float theta_length);
LoriskGeometry *lorisk_geometry_new_cylinder (float radius, float height);
LoriskGeometry *lorisk_geometry_new_cylinder_full (float radius_top, float radius_bottom, float height,
    guint radial_segments, guint height_segments, gboolean open_ended, float theta_start, float theta_length);
LoriskGeometry *lorisk_geometry_new_torus (float radius, float tube);
LoriskGeometry *lorisk_geometry_new_torus_full (
    float radius, float tube, guint radial_segments, guint tubular_segments, float arc);

/* GPU side (the groups and their buffers).  */
void lorisk_geometry_realize (LoriskGeometry *geometry, LoriskMaterial *material);
void lorisk_geometry_update (LoriskGeometry *geometry, LoriskMaterial *material);
void lorisk_geometry_add_buffers_to_object (
    LoriskGeometry *geometry, LoriskMaterial *material, LoriskObject *object);

G_END_DECLS

#endif
