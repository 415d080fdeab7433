// GPU buffers and the geometry groups that fill them.
#include "lorisk-private.h"

#include <cstring>

// Turns the faces of a geometry into flat arrays and uploads them to GL buffers. A LoriskBuffer
// holds the GL names and index counts; the derived LoriskGeometryGroup adds a face list, the
// CPU-side arrays and dirty bits. The order is: add faces, call lorisk_geometry_group_realize with
// a current context to make names and arrays, then lorisk_geometry_group_update to fill and upload
// what is dirty. The arrays stay allocated afterwards for the next change.
G_DEFINE_TYPE (LoriskBuffer, lorisk_buffer, G_TYPE_OBJECT)

static void
delete_buffer (guint *name)
{
  // GL uses name 0 for no buffer. Without a current context no GL call can be made, so the name is
  // just forgotten.
  if (*name != 0 && lorisk_gl_context_is_current ())
    glDeleteBuffers (1, name);
  *name = 0;
}

static void
lorisk_buffer_finalize (GObject *gobject)
{
  LoriskBuffer *buffer = LORISK_BUFFER (gobject);
  delete_buffer (&buffer->vertex_buffer);
  delete_buffer (&buffer->normal_buffer);
  delete_buffer (&buffer->tangent_buffer);
  delete_buffer (&buffer->color_buffer);
  delete_buffer (&buffer->uv_buffer);
  delete_buffer (&buffer->uv2_buffer);
  delete_buffer (&buffer->face_buffer);
  delete_buffer (&buffer->line_buffer);
  G_OBJECT_CLASS (lorisk_buffer_parent_class)->finalize (gobject);
}

static void
lorisk_buffer_class_init (LoriskBufferClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lorisk_buffer_finalize;
}

static void
lorisk_buffer_init (LoriskBuffer *)
{
}

G_DEFINE_TYPE (LoriskGeometryGroup, lorisk_geometry_group, LORISK_TYPE_BUFFER)

static void
lorisk_geometry_group_finalize (GObject *gobject)
{
  LoriskGeometryGroup *group = LORISK_GEOMETRY_GROUP (gobject);
  g_array_unref (group->faces);
  // A plain function, not GObject's dispose step: it frees the arrays, and the parent's finalize
  // then deletes the GL buffers.
  lorisk_geometry_group_dispose (group);
  G_OBJECT_CLASS (lorisk_geometry_group_parent_class)->finalize (gobject);
}

static void
lorisk_geometry_group_class_init (LoriskGeometryGroupClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lorisk_geometry_group_finalize;
}

static void
lorisk_geometry_group_init (LoriskGeometryGroup *group)
{
  // Holds indexes into the geometry's face list, not vertex indexes.
  group->faces = g_array_new (FALSE, FALSE, sizeof (guint32));
}

static void
gen_buffer (guint *name)
{
  // A name already made is kept, so realizing a group twice does not replace its buffers.
  if (*name == 0)
    glGenBuffers (1, name);
}

static void
upload (GLenum target, guint name, gsize size, const void *data)
{
  // The buffer stays bound. For GL_ELEMENT_ARRAY_BUFFER the binding belongs to the current
  // vertex-array object.
  glBindBuffer (target, name);
  glBufferData (target, size, data, GL_DYNAMIC_DRAW);
}

extern "C" {

LoriskBuffer *
lorisk_buffer_new (void)
{
  return LORISK_BUFFER (g_object_new (LORISK_TYPE_BUFFER, nullptr));
}

LoriskGeometryGroup *
lorisk_geometry_group_new (LoriskGeometry *geometry, gint32 material_index)
{
  g_return_val_if_fail (LORISK_IS_GEOMETRY (geometry), NULL);
  auto *group = LORISK_GEOMETRY_GROUP (g_object_new (LORISK_TYPE_GEOMETRY_GROUP, nullptr));
  // No reference is taken, so the geometry must outlive the group's use of it.
  group->geometry = geometry;
  LORISK_BUFFER (group)->material_index = material_index;
  return group;
}

// Add faces before init_buffers sizes the arrays; a longer list later needs
// lorisk_geometry_group_dispose and init_buffers again. With 16-bit indexes and three vertices per
// face, a group can address 21845 faces, the last one using vertices 65532 to 65534.
void
lorisk_geometry_group_add_face (LoriskGeometryGroup *group, guint32 face_index)
{
  g_return_if_fail (LORISK_IS_GEOMETRY_GROUP (group));
  g_array_append_val (group->faces, face_index);
  group->n_vertices += 3;
}

// Leaves the GL buffers, counts and face list alone. The null pointers make the next init_buffers
// allocate afresh and mark the new arrays dirty.
void
lorisk_geometry_group_dispose (LoriskGeometryGroup *group)
{
  g_return_if_fail (LORISK_IS_GEOMETRY_GROUP (group));
  g_clear_pointer (&group->vertex_array, g_free);
  g_clear_pointer (&group->normal_array, g_free);
  g_clear_pointer (&group->tangent_array, g_free);
  g_clear_pointer (&group->color_array, g_free);
  g_clear_pointer (&group->uv_array, g_free);
  g_clear_pointer (&group->uv2_array, g_free);
  g_clear_pointer (&group->face_array, g_free);
  g_clear_pointer (&group->line_array, g_free);
}

// Sends no vertex data. All eight names are made, whatever the material needs.
void
lorisk_geometry_group_realize (LoriskGeometryGroup *group, LoriskMaterial *material)
{
  g_return_if_fail (LORISK_IS_GEOMETRY_GROUP (group));
  g_return_if_fail (lorisk_gl_context_is_current ());
  LoriskBuffer *buffer = LORISK_BUFFER (group);
  gen_buffer (&buffer->vertex_buffer);
  gen_buffer (&buffer->face_buffer);
  gen_buffer (&buffer->line_buffer);
  gen_buffer (&buffer->normal_buffer);
  gen_buffer (&buffer->tangent_buffer);
  gen_buffer (&buffer->color_buffer);
  gen_buffer (&buffer->uv_buffer);
  gen_buffer (&buffer->uv2_buffer);
  init_buffers (group, material);
}

// Adds the arrays this material needs and the group lacks, so it can be called again for a
// material that needs more. A new array is zeroed, hence its dirty bit.
void
init_buffers (LoriskGeometryGroup *group, LoriskMaterial *material)
{
  g_return_if_fail (LORISK_IS_GEOMETRY_GROUP (group));
  g_return_if_fail (LORISK_IS_MATERIAL (material));
  g_return_if_fail (lorisk_gl_context_is_current ());
  guint v, f, l;
  if (LORISK_IS_LINE_BASIC_MATERIAL (material))
    {
      // Vertices are taken in pairs: 5 vertices give 2 segments, and the fifth belongs to none.
      v = lorisk_geometry_get_n_vertices (group->geometry);
      f = 0;
      l = v / 2;
    }
  else
    {
      // Corners are not shared and each face has three edges: 2 faces give v = 6 and l = 6, so 18
      // position floats, 6 face indexes and 12 line indexes.
      f = group->faces->len;
      v = 3 * f;
      l = 3 * f;
    }
  if (group->vertex_array == nullptr)
    {
      // g_new0 returns null for a count of 0, which would look like an array not yet allocated;
      // hence at least one element.
      group->vertex_array = g_new0 (float, MAX (3 * v, 1u));
      group->face_array = g_new0 (guint16, MAX (3 * f, 1u));
      group->line_array = g_new0 (guint16, MAX (2 * l, 1u));
      group->dirty |= LORISK_GEOMETRY_GROUP_DIRTY_VERTICES | LORISK_GEOMETRY_GROUP_DIRTY_ELEMENTS;
    }
  if (lorisk_material_needs_normals (material) != 0 && group->normal_array == nullptr)
    {
      group->normal_array = g_new0 (float, MAX (3 * v, 1u));
      group->dirty |= LORISK_GEOMETRY_GROUP_DIRTY_NORMALS;
    }
  if (lorisk_material_needs_colors (material) != LORISK_COLOR_NONE && group->color_array == nullptr)
    {
      group->color_array = g_new0 (float, MAX (3 * v, 1u));
      group->dirty |= LORISK_GEOMETRY_GROUP_DIRTY_COLORS;
    }
  if (lorisk_material_needs_uv (material))
    {
      // A layer without coordinates keeps a null array, which makes the update skip it.
      if (group->uv_array == nullptr && lorisk_geometry_get_n_uv (group->geometry) > 0)
        {
          group->uv_array = g_new0 (float, MAX (2 * v, 1u));
          group->dirty |= LORISK_GEOMETRY_GROUP_DIRTY_UVS;
        }
      if (group->uv2_array == nullptr && lorisk_geometry_get_n_uv2 (group->geometry) > 0)
        {
          group->uv2_array = g_new0 (float, MAX (2 * v, 1u));
          group->dirty |= LORISK_GEOMETRY_GROUP_DIRTY_UVS;
        }
    }
}

static void
write_rgb (float *out, const GdkRGBA *c)
{
  out[0] = (float) c->red;
  out[1] = (float) c->green;
  out[2] = (float) c->blue;
}

static void
write_vec3 (float *out, const graphene_vec3_t *v)
{
  // graphene_vec3_t is opaque and wider than three floats, so it is unpacked through accessors,
  // not copied as memory.
  out[0] = graphene_vec3_get_x (v);
  out[1] = graphene_vec3_get_y (v);
  out[2] = graphene_vec3_get_z (v);
}

// Coordinates of layer @layer for the group's face corners; entries past
// the end of the layer are left out.
static void
upload_uvs (
    LoriskGeometryGroup *group, guint n_coords, const graphene_vec2_t *coords, float *array, guint name)
{
  guint written = 0;
  for (guint i = 0; i < group->faces->len; i++)
    {
      guint32 f = g_array_index (group->faces, guint32, i);
      for (guint k = 0; k < 3; k++)
        {
          // Coordinates are stored per face corner, not per vertex: face 4 owns entries 12, 13 and
          // 14. If the layer has 13 coordinates, just entry 12 is used.
          guint entry = 3 * f + k;
          if (entry >= n_coords)
            continue;
          array[written * 2] = graphene_vec2_get_x (&coords[entry]);
          array[written * 2 + 1] = graphene_vec2_get_y (&coords[entry]);
          written++;
        }
    }
  if (written > 0)
    upload (GL_ARRAY_BUFFER, name, written * 2 * sizeof (float), array);
}

// Needs a current GL context and a prior init_buffers with the same kind of material, since line
// and face materials size the arrays differently.
void
lorisk_geometry_group_update (LoriskGeometryGroup *group, LoriskMaterial *material, gboolean flag)
{
  (void) flag;
  g_return_if_fail (LORISK_IS_GEOMETRY_GROUP (group));
  g_return_if_fail (LORISK_IS_MATERIAL (material));
  LoriskBuffer *buffer = LORISK_BUFFER (group);
  LoriskGeometry *geometry = group->geometry;
  const graphene_vec3_t *vertices = lorisk_geometry_get_vertices (geometry);
  guint n_vertices = lorisk_geometry_get_n_vertices (geometry);
  guint n_faces = group->faces->len;

  // Lines ignore the face list and read the geometry's vertices in order. Positions and line
  // indexes are all that is sent here; other dirty bits stay set.
  if (LORISK_IS_LINE_BASIC_MATERIAL (material))
    {
      if (group->dirty & LORISK_GEOMETRY_GROUP_DIRTY_VERTICES)
        {
          for (guint i = 0; i < n_vertices; i++)
            write_vec3 (&group->vertex_array[3 * i], &vertices[i]);
          upload (GL_ARRAY_BUFFER, buffer->vertex_buffer, n_vertices * 12, group->vertex_array);
          group->dirty &= ~LORISK_GEOMETRY_GROUP_DIRTY_VERTICES;
        }
      if (group->dirty & LORISK_GEOMETRY_GROUP_DIRTY_ELEMENTS)
        {
          guint n = 0;
          // Written as j + 1 < n_vertices because n_vertices - 1 would wrap around for 0 vertices.
          for (guint j = 0; j + 1 < n_vertices; j += 2)
            {
              group->line_array[n++] = (guint16) j;
              group->line_array[n++] = (guint16) (j + 1);
            }
          upload (GL_ELEMENT_ARRAY_BUFFER, buffer->line_buffer, n * 2, group->line_array);
          buffer->line_count = (gint32) n;
          group->dirty &= ~LORISK_GEOMETRY_GROUP_DIRTY_ELEMENTS;
        }
      return;
    }

  // Here i is a position in this group's list, which is turned into the geometry's own face index.
  auto face_at = [&] (guint i) {
    return lorisk_geometry_get_face (geometry, g_array_index (group->faces, guint32, i));
  };

  if (group->dirty & LORISK_GEOMETRY_GROUP_DIRTY_VERTICES)
    {
      g_assert (group->vertex_array);
      for (guint i = 0; i < n_faces; i++)
        {
          // Corners are written out per face, so neighbours can differ in normal, colour and
          // texture coordinates at a shared point. A face takes 9 floats, or 36 bytes: face 2
          // fills floats 18 to 26.
          LoriskFace *face = face_at (i);
          write_vec3 (&group->vertex_array[9 * i], &vertices[face->a]);
          write_vec3 (&group->vertex_array[9 * i + 3], &vertices[face->b]);
          write_vec3 (&group->vertex_array[9 * i + 6], &vertices[face->c]);
        }
      upload (GL_ARRAY_BUFFER, buffer->vertex_buffer, n_faces * 36, group->vertex_array);
      group->dirty &= ~LORISK_GEOMETRY_GROUP_DIRTY_VERTICES;
    }

  LoriskColorType colors = lorisk_material_needs_colors (material);
  // If the material uses no colours the bit stays set, so they are still sent once a material that
  // does is used.
  if (colors != LORISK_COLOR_NONE && (group->dirty & LORISK_GEOMETRY_GROUP_DIRTY_COLORS)
      && group->color_array)
    {
      for (guint i = 0; i < n_faces; i++)
        {
          LoriskFace *face = face_at (i);
          // Without vertex colours on the face, or a material asking for them, all three corners
          // get the face's one colour.
          for (guint k = 0; k < 3; k++)
            write_rgb (&group->color_array[9 * i + 3 * k],
                face->vertex_colors != nullptr && colors == LORISK_COLOR_VERTEX ? &face->vertex_colors[k]
                                                                                : &face->color);
        }
      if (n_faces > 0)
        upload (GL_ARRAY_BUFFER, buffer->color_buffer, n_faces * 36, group->color_array);
      group->dirty &= ~LORISK_GEOMETRY_GROUP_DIRTY_COLORS;
    }

  guint normals = lorisk_material_needs_normals (material);
  if (normals != 0 && (group->dirty & LORISK_GEOMETRY_GROUP_DIRTY_NORMALS) && group->normal_array)
    {
      for (guint i = 0; i < n_faces; i++)
        {
          LoriskFace *face = face_at (i);
          // A need of 2 asks for vertex normals; for other non-zero values, or a face without
          // them, the face normal is repeated.
          for (guint k = 0; k < 3; k++)
            write_vec3 (&group->normal_array[9 * i + 3 * k],
                face->vertex_normals != nullptr && normals == 2 ? &face->vertex_normals[k] : &face->normal);
        }
      if (n_faces > 0)
        upload (GL_ARRAY_BUFFER, buffer->normal_buffer, n_faces * 36, group->normal_array);
      group->dirty &= ~LORISK_GEOMETRY_GROUP_DIRTY_NORMALS;
    }

  if (group->dirty & LORISK_GEOMETRY_GROUP_DIRTY_UVS)
    {
      if (lorisk_material_needs_uv (material) && group->uv_array != nullptr)
        upload_uvs (group, lorisk_geometry_get_n_uv (geometry), lorisk_geometry_get_uvs (geometry),
            group->uv_array, buffer->uv_buffer);
      if (lorisk_material_needs_uv (material) && group->uv2_array != nullptr)
        upload_uvs (group, lorisk_geometry_get_n_uv2 (geometry), lorisk_geometry_get_uv2s (geometry),
            group->uv2_array, buffer->uv2_buffer);
      group->dirty &= ~LORISK_GEOMETRY_GROUP_DIRTY_UVS;
    }

  if (group->dirty & LORISK_GEOMETRY_GROUP_DIRTY_ELEMENTS)
    {
      for (guint i = 0; i < n_faces; i++)
        {
          // Corners were written in face order, so indexes just count up. Face 1 has base 3:
          // triangle 3, 4, 5 and edges 3-4, 3-5 and 4-5, stored from line_array[6] to
          // line_array[11].
          guint16 base = (guint16) (3 * i);
          group->face_array[3 * i] = base;
          group->face_array[3 * i + 1] = base + 1;
          group->face_array[3 * i + 2] = base + 2;
          guint16 *line = &group->line_array[6 * i];
          line[0] = base;
          line[1] = base + 1;
          line[2] = base;
          line[3] = base + 2;
          line[4] = base + 1;
          line[5] = base + 2;
        }
      upload (GL_ELEMENT_ARRAY_BUFFER, buffer->face_buffer, n_faces * 6, group->face_array);
      // Counts are in indexes, not primitives: 2 faces give 6 here and 12 for the lines.
      buffer->face_count = (gint32) (3 * n_faces);
      upload (GL_ELEMENT_ARRAY_BUFFER, buffer->line_buffer, n_faces * 12, group->line_array);
      buffer->line_count = (gint32) (6 * n_faces);
      group->dirty &= ~LORISK_GEOMETRY_GROUP_DIRTY_ELEMENTS;
    }
}
}
