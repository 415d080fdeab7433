/* GPU buffers of one draw call, and the geometry groups that fill them: the
 * faces of one material index, expanded into flat vertex streams.  */
#ifndef XECORIX_LORISK_BUFFER_H
#define XECORIX_LORISK_BUFFER_H

#include <xecorix/lorisk-types.h>
#include <xecorix/lorisk-geometry.h>

G_BEGIN_DECLS

#define LORISK_TYPE_BUFFER (lorisk_buffer_get_type ())
#define LORISK_BUFFER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LORISK_TYPE_BUFFER, LoriskBuffer))
#define LORISK_IS_BUFFER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LORISK_TYPE_BUFFER))

/* The GL buffer names of one draw call (0 until created) and the number of
 * face and line indices they hold, for the material of @material_index. */
typedef struct _LoriskBufferClass LoriskBufferClass;
struct _LoriskBuffer {
  GObject parent_instance;

  gint32 material_index;
  guint vertex_buffer;
  guint normal_buffer;
  guint tangent_buffer;
  guint color_buffer;
  guint uv_buffer;
  guint uv2_buffer;
  guint face_buffer;
  gint32 face_count;
  guint line_buffer;
  gint32 line_count;
};

/* No class methods of its own. */
struct _LoriskBufferClass {
  GObjectClass parent_class;
};

/* The registered GType of LoriskBuffer. */
GType lorisk_buffer_get_type (void) G_GNUC_CONST;
/**
 * lorisk_buffer_new:
 *
 * A new set of GL buffer names, all 0 (transfer full).  Buffers and groups
 * are the renderer's: use them with its GL context current.
 *
 * Returns: (transfer full): a new buffer
 */
LoriskBuffer *lorisk_buffer_new (void);

#define LORISK_TYPE_GEOMETRY_GROUP (lorisk_geometry_group_get_type ())
#define LORISK_GEOMETRY_GROUP(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LORISK_TYPE_GEOMETRY_GROUP, LoriskGeometryGroup))
#define LORISK_IS_GEOMETRY_GROUP(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LORISK_TYPE_GEOMETRY_GROUP))

/* A buffer filled from the faces of one geometry: the flat vertex arrays
 * (NULL until the material needs them, owned by the group), the face and
 * line index arrays and the dirty bits below that say what must be
 * refilled and uploaded. */
typedef struct _LoriskGeometryGroupClass LoriskGeometryGroupClass;

/* Dirty bits of a group.  */
enum {
  LORISK_GEOMETRY_GROUP_DIRTY_VERTICES = 1 << 0,
  LORISK_GEOMETRY_GROUP_DIRTY_ELEMENTS = 1 << 2,
  LORISK_GEOMETRY_GROUP_DIRTY_UVS = 1 << 3,
  LORISK_GEOMETRY_GROUP_DIRTY_NORMALS = 1 << 4,
  LORISK_GEOMETRY_GROUP_DIRTY_COLORS = 1 << 6
};

/* @faces holds the guint32 face indices of the geometry that the group draws. */
struct _LoriskGeometryGroup {
  LoriskBuffer parent_instance;

  LoriskGeometry *geometry;
  GArray *faces;
  gint32 n_vertices;
  float *vertex_array;
  float *normal_array;
  float *tangent_array;
  float *color_array;
  float *uv_array;
  float *uv2_array;
  guint16 *face_array;
  guint16 *line_array;
  guint8 dirty;
};

/* No class methods of its own. */
struct _LoriskGeometryGroupClass {
  LoriskBufferClass parent_class;
};

/* The registered GType of LoriskGeometryGroup. */
GType lorisk_geometry_group_get_type (void) G_GNUC_CONST;
/**
 * lorisk_geometry_group_new:
 * @geometry: the geometry whose faces the group draws, not referenced
 * @material_index: the material index of the group's faces
 *
 * A new group (transfer full) of the faces of @geometry drawn with the
 * material of @material_index.  The group does not reference @geometry:
 * the geometry owns its groups.
 *
 * Returns: (transfer full): a new geometry group
 */
LoriskGeometryGroup *lorisk_geometry_group_new (LoriskGeometry *geometry, gint32 material_index);
/**
 * lorisk_geometry_group_add_face:
 * @group: a #LoriskGeometryGroup
 * @face_index: the index of the face in the group's geometry
 *
 * Adds the face @face_index of the geometry to the group.
 */
void lorisk_geometry_group_add_face (LoriskGeometryGroup *group, guint32 face_index);
/**
 * lorisk_geometry_group_realize:
 * @group: a #LoriskGeometryGroup
 * @material: the material the group is drawn with
 *
 * Creates the group's GL buffers and the arrays @material needs
 * (init_buffers(), which only allocates the missing arrays and marks them
 * dirty).  A line material takes the geometry's vertices in pairs as line
 * segments instead of the faces.
 */
void lorisk_geometry_group_realize (LoriskGeometryGroup *group, LoriskMaterial *material);
/**
 * init_buffers:
 * @group: a #LoriskGeometryGroup
 * @material: the material the group is drawn with, which says which arrays it needs
 */
void init_buffers (LoriskGeometryGroup *group, LoriskMaterial *material);
/**
 * lorisk_geometry_group_update:
 * @group: a realized #LoriskGeometryGroup
 * @material: the material the group is drawn with
 * @flag: not used
 *
 * Fills the dirty arrays from the geometry and uploads them to the GL
 * buffers; @flag is not used.
 */
void lorisk_geometry_group_update (LoriskGeometryGroup *group, LoriskMaterial *material, gboolean flag);
/**
 * lorisk_geometry_group_dispose:
 * @group: a #LoriskGeometryGroup
 *
 * Frees the group's arrays (not its GL buffers).
 */
void lorisk_geometry_group_dispose (LoriskGeometryGroup *group);

G_END_DECLS

#endif
