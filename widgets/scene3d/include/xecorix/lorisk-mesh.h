/* Drawable nodes: a geometry drawn with a material, as triangles (a mesh)
 * or as independent line segments.  */
#ifndef XECORIX_LORISK_MESH_H
#define XECORIX_LORISK_MESH_H

#include <xecorix/lorisk-object.h>
#include <xecorix/lorisk-geometry.h>

G_BEGIN_DECLS

#define LORISK_TYPE_MESH (lorisk_mesh_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskMesh, lorisk_mesh, LORISK, MESH, LoriskObject)

struct _LoriskMeshClass {
  LoriskObjectClass parent_class;
};

LoriskMesh *lorisk_mesh_new (LoriskGeometry *geometry, LoriskMaterial *material);
LoriskGeometry *lorisk_mesh_get_geometry (LoriskMesh *mesh);
LoriskMaterial *lorisk_mesh_get_material (LoriskMesh *mesh);

#define LORISK_TYPE_LINE_SEGMENTS (lorisk_line_segments_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskLineSegments, lorisk_line_segments, LORISK, LINE_SEGMENTS, LoriskObject)

struct _LoriskLineSegmentsClass {
  LoriskObjectClass parent_class;
};

LoriskLineSegments *lorisk_line_segments_new (LoriskGeometry *geometry, LoriskMaterial *material);
LoriskGeometry *lorisk_line_segments_get_geometry (LoriskLineSegments *segments);
LoriskMaterial *lorisk_line_segments_get_material (LoriskLineSegments *segments);

G_END_DECLS

#endif
