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

/* A new mesh (floating, like every LoriskObject) that draws @geometry's
 * faces with @material; it keeps a reference on both (either may be
 * NULL). */
LoriskMesh *lorisk_mesh_new (LoriskGeometry *geometry, LoriskMaterial *material);
/* The geometry and the material (transfer none, owned by the mesh). */
LoriskGeometry *lorisk_mesh_get_geometry (LoriskMesh *mesh);
LoriskMaterial *lorisk_mesh_get_material (LoriskMesh *mesh);

/* A node that draws its geometry's vertices in pairs as line segments;
 * its class adds no methods. */
#define LORISK_TYPE_LINE_SEGMENTS (lorisk_line_segments_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskLineSegments, lorisk_line_segments, LORISK, LINE_SEGMENTS, LoriskObject)

struct _LoriskLineSegmentsClass {
  LoriskObjectClass parent_class;
};

/* A new object (floating) that draws the line segments of @geometry
 * as lines with @material; it keeps a reference on both. */
LoriskLineSegments *lorisk_line_segments_new (LoriskGeometry *geometry, LoriskMaterial *material);
/* The geometry and the material (transfer none, owned by the object). */
LoriskGeometry *lorisk_line_segments_get_geometry (LoriskLineSegments *segments);
LoriskMaterial *lorisk_line_segments_get_material (LoriskLineSegments *segments);

G_END_DECLS

#endif
