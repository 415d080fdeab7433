/* Drawable nodes: a geometry drawn with a material, as triangles (a mesh)
 * or as independent line segments.  */
#ifndef XECORIX_LORISK_MESH_H
#define XECORIX_LORISK_MESH_H

#include <xecorix/lorisk-object.h>
#include <xecorix/lorisk-geometry.h>

G_BEGIN_DECLS

/* The mesh class adds no methods of its own. */
#define LORISK_TYPE_MESH (lorisk_mesh_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskMesh, lorisk_mesh, LORISK, MESH, LoriskObject)

struct _LoriskMeshClass {
  LoriskObjectClass parent_class;
};

/**
 * lorisk_mesh_new:
 * @geometry: (nullable): the geometry, or NULL
 * @material: (nullable): the material, or NULL
 *
 * A new mesh (floating, like every LoriskObject) that draws @geometry's
 * faces with @material; it keeps a reference on both (either may be
 * NULL).
 *
 * Returns: (transfer floating): a new mesh
 */
LoriskMesh *lorisk_mesh_new (LoriskGeometry *geometry, LoriskMaterial *material);
/**
 * lorisk_mesh_get_geometry:
 * @mesh: a #LoriskMesh
 *
 * The geometry and the material (transfer none, owned by the mesh).
 *
 * Returns: (transfer none) (nullable): the geometry
 */
LoriskGeometry *lorisk_mesh_get_geometry (LoriskMesh *mesh);
/**
 * lorisk_mesh_get_material:
 * @mesh: a #LoriskMesh
 *
 * Returns: (transfer none) (nullable): the material
 */
LoriskMaterial *lorisk_mesh_get_material (LoriskMesh *mesh);

/* A node that draws its geometry's vertices in pairs as line segments;
 * its class adds no methods. */
#define LORISK_TYPE_LINE_SEGMENTS (lorisk_line_segments_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskLineSegments, lorisk_line_segments, LORISK, LINE_SEGMENTS, LoriskObject)

struct _LoriskLineSegmentsClass {
  LoriskObjectClass parent_class;
};

/**
 * lorisk_line_segments_new:
 * @geometry: the geometry whose vertices are taken in pairs, referenced
 * @material: the material the lines are drawn with, referenced
 *
 * A new object (floating) that draws the line segments of @geometry
 * as lines with @material; it keeps a reference on both.
 *
 * Returns: (transfer floating): a new object
 */
LoriskLineSegments *lorisk_line_segments_new (LoriskGeometry *geometry, LoriskMaterial *material);
/**
 * lorisk_line_segments_get_geometry:
 * @segments: a #LoriskLineSegments
 *
 * The geometry and the material (transfer none, owned by the object).
 *
 * Returns: (transfer none): the geometry
 */
LoriskGeometry *lorisk_line_segments_get_geometry (LoriskLineSegments *segments);
/**
 * lorisk_line_segments_get_material:
 * @segments: a #LoriskLineSegments
 *
 * Returns: (transfer none): the material
 */
LoriskMaterial *lorisk_line_segments_get_material (LoriskLineSegments *segments);

G_END_DECLS

#endif
