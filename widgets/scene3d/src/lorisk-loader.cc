// The JSON model loader.
#include "lorisk-private.h"

#include <xecorix/lorisk-loader.h>

#include <cstring>
#include <vector>

// Both fields hold references that finalize releases. GObject zero-fills private data, so a new
// loader starts with no geometry and an empty list, and the instance init has nothing to do.
typedef struct {
  LoriskGeometry *geometry;
  GList *materials;
} LoriskLoaderPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskLoader, lorisk_loader, G_TYPE_OBJECT)

#define PRIV(l) ((LoriskLoaderPrivate *) lorisk_loader_get_instance_private (LORISK_LOADER (l)))

GQuark
lorisk_loader_error_quark (void)
{
  return g_quark_from_static_string ("lorisk-loader-error-quark");
}

static void
lorisk_loader_finalize (GObject *gobject)
{
  g_clear_object (&PRIV (gobject)->geometry);
  g_list_free_full (PRIV (gobject)->materials, g_object_unref);
  // Chaining up comes last because the parent finalize completes the teardown; the private fields
  // must be released before it.
  G_OBJECT_CLASS (lorisk_loader_parent_class)->finalize (gobject);
}

static void
lorisk_loader_class_init (LoriskLoaderClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lorisk_loader_finalize;
}

static void
lorisk_loader_init (LoriskLoader *)
{
}

// Narrows to single precision, then copies the raw bytes, so 1.0 becomes 0x3f800000. Going through
// memcpy avoids reading a float through an integer pointer, which the aliasing rules forbid.
static guint32
float_bits (double value)
{
  float f = (float) value;
  guint32 bits;
  memcpy (&bits, &f, 4);
  return bits;
}

// The inverse of float_bits: the importer uses it to turn stored words back into coordinates and
// color channels.
static float
bits_float (guint32 bits)
{
  float f;
  memcpy (&f, &bits, 4);
  return f;
}

// Element @i of @array as a number; anything that is not a number reads as
// 0 (the JSON library would warn about it).
static double
number_at (JsonArray *array, guint i)
{
  JsonNode *node = json_array_get_element (array, i);
  if (node == nullptr || !JSON_NODE_HOLDS_VALUE (node))
    return 0;
  // Strings and booleans fall through to 0 instead of being skipped, so later entries keep their
  // index: [1, "x", 2.5] reads as 1, 0, 2.5.
  GType type = json_node_get_value_type (node);
  if (type == G_TYPE_INT64 || type == G_TYPE_DOUBLE)
    return json_node_get_double (node);
  return 0;
}

// An "au" of the float bit patterns of a JSON number array.
static GVariant *
float_array_variant (JsonArray *array)
{
  GVariantBuilder builder;
  g_variant_builder_init (&builder, G_VARIANT_TYPE ("au"));
  guint n = json_array_get_length (array);
  for (guint i = 0; i < n; i++)
    g_variant_builder_add (&builder, "u", float_bits (number_at (array, i)));
  // The result is a floating variant; the builder it is added to takes it over, so callers do not
  // unref it.
  return g_variant_builder_end (&builder);
}

// A missing member and one of the wrong kind both give null, and the converter then leaves that
// key out. The array stays owned by the object.
static JsonArray *
member_array (JsonObject *object, const char *name)
{
  JsonNode *node = json_object_get_member (object, name);
  if (node == nullptr || !JSON_NODE_HOLDS_ARRAY (node))
    return nullptr;
  return json_node_get_array (node);
}

// The elements of an "au" member, as a vector of words.
static std::vector<guint32>
words (GVariant *map, const char *name)
{
  // A missing or differently typed member gives an empty vector, so later code needs only size
  // checks and no null checks.
  std::vector<guint32> out;
  GVariant *value = g_variant_lookup_value (map, name, G_VARIANT_TYPE ("au"));
  if (value == nullptr)
    return out;
  gsize n;
  const guint32 *data = (const guint32 *) g_variant_get_fixed_array (value, &n, sizeof (guint32));
  // The data pointer refers to storage inside the variant, so the words are copied out before the
  // reference is dropped.
  out.assign (data, data + n);
  g_variant_unref (value);
  return out;
}

extern "C" {

// Builds an a{sv} dictionary from the model. Only a root that is not an object is an error; absent
// arrays are simply left out. Coordinates and colors travel as float bit patterns and faces as
// plain integers, so all of them fit "au". The caller owns the returned reference.
GVariant *
lorisk_loader_convert_json_to_variant (JsonNode *root_node, GError **error)
{
  if (root_node == nullptr || !JSON_NODE_HOLDS_OBJECT (root_node))
    {
      g_set_error_literal (error, LORISK_LOADER_ERROR, LORISK_LOADER_ERROR_FAIL, "no root object");
      return nullptr;
    }
  JsonObject *root = json_node_get_object (root_node);
  GVariantBuilder builder;
  g_variant_builder_init (&builder, G_VARIANT_TYPE_VARDICT);

  // Stays 1.0 when the member is missing or not numeric, so "scale": "2" given as a string has no
  // effect.
  double scale = 1.0;
  JsonNode *scale_node = json_object_get_member (root, "scale");
  if (scale_node != nullptr && JSON_NODE_HOLDS_VALUE (scale_node)
      && (json_node_get_value_type (scale_node) == G_TYPE_INT64
          || json_node_get_value_type (scale_node) == G_TYPE_DOUBLE))
    scale = json_node_get_double (scale_node);
  g_variant_builder_add (&builder, "{sv}", "scale", g_variant_new_double (scale));

  JsonArray *uvs = member_array (root, "uvs");
  if (uvs != nullptr)
    {
      GVariantBuilder layers;
      g_variant_builder_init (&layers, G_VARIANT_TYPE ("aau"));
      for (guint i = 0; i < json_array_get_length (uvs); i++)
        {
          // A layer that is not an array becomes an empty one, which the importer later skips in
          // the same way as a layer with no entries.
          JsonNode *layer = json_array_get_element (uvs, i);
          if (JSON_NODE_HOLDS_ARRAY (layer))
            g_variant_builder_add_value (&layers, float_array_variant (json_node_get_array (layer)));
          else
            g_variant_builder_add_value (
                &layers, g_variant_new_fixed_array (G_VARIANT_TYPE_UINT32, nullptr, 0, 4));
        }
      g_variant_builder_add (&builder, "{sv}", "uvs", g_variant_builder_end (&layers));
    }
  for (const char *name : { "vertices", "normals", "colors" })
    {
      JsonArray *array = member_array (root, name);
      if (array != nullptr)
        g_variant_builder_add (&builder, "{sv}", name, float_array_variant (array));
    }
  JsonArray *faces = member_array (root, "faces");
  if (faces != nullptr)
    {
      GVariantBuilder list;
      g_variant_builder_init (&list, G_VARIANT_TYPE ("au"));
      // Face entries are indices and flags, so they are stored as integers, not float bits. The
      // step through gint64 makes -1 wrap to 4294967295, which then fails the vertex range check
      // on import.
      for (guint i = 0; i < json_array_get_length (faces); i++)
        g_variant_builder_add (&list, "u", (guint32) (gint64) number_at (faces, i));
      g_variant_builder_add (&builder, "{sv}", "faces", g_variant_builder_end (&list));
    }
  // The builder returns a floating reference; sinking it gives the caller a full one to release
  // with g_variant_unref.
  return g_variant_ref_sink (g_variant_builder_end (&builder));
}

// Vertices are added before faces are read, because each face is checked against the vertex count,
// and face normals are computed once all faces exist. The caller keeps its own reference to the
// variant.
LoriskLoader *
lorisk_loader_new_from_variant (GVariant *variant, const char *base, GError **error)
{
  (void) base;
  (void) error;
  g_return_val_if_fail (variant != NULL, NULL);
  LoriskGeometry *geometry = lorisk_geometry_new ();

  double scale = 1.0;
  // The lookup writes to scale only when the key exists as a double; otherwise the 1.0 above
  // stands.
  g_variant_lookup (variant, "scale", "d", &scale);

  // Coordinate layers: the first two non-empty ones.
  std::vector<std::vector<guint32>> layers;
  GVariant *uvs = g_variant_lookup_value (variant, "uvs", G_VARIANT_TYPE ("aau"));
  if (uvs != nullptr)
    {
      // Empty layers do not count toward the limit of two and take no number: for [[], A, B], A
      // becomes layer 0 and B layer 1. The face list is read with one run of indices for each
      // layer kept here.
      for (gsize i = 0; i < g_variant_n_children (uvs) && layers.size () < 2; i++)
        {
          GVariant *layer = g_variant_get_child_value (uvs, i);
          gsize n;
          const guint32 *data = (const guint32 *) g_variant_get_fixed_array (layer, &n, sizeof (guint32));
          if (n > 0)
            layers.emplace_back (data, data + n);
          g_variant_unref (layer);
        }
      g_variant_unref (uvs);
    }

  std::vector<guint32> normals = words (variant, "normals");
  std::vector<guint32> colors = words (variant, "colors");
  std::vector<guint32> vertices = words (variant, "vertices");
  std::vector<guint32> faces = words (variant, "faces");

  // The bound i + 2 drops an incomplete last triple, so 7 words give two vertices. Scale is
  // applied to positions only, not to normals.
  for (gsize i = 0; i + 2 < vertices.size (); i += 3)
    {
      graphene_vec3_t v;
      graphene_vec3_init (&v, bits_float (vertices[i]) * scale, bits_float (vertices[i + 1]) * scale,
          bits_float (vertices[i + 2]) * scale);
      lorisk_geometry_add_vertex (geometry, &v);
    }

  // Does no range check of its own: callers must test the index with inside first.
  auto normal_at = [&] (guint32 index, graphene_vec3_t *out) {
    gsize base_index = 3 * (gsize) index;
    graphene_vec3_init (out, bits_float (normals[base_index]), bits_float (normals[base_index + 1]),
        bits_float (normals[base_index + 2]));
  };
  auto color_at = [&] (guint32 index, GdkRGBA *out) {
    gsize base_index = 3 * (gsize) index;
    *out = (GdkRGBA){ bits_float (colors[base_index]), bits_float (colors[base_index + 1]),
      bits_float (colors[base_index + 2]), 1.0 };
  };
  // Tells whether a whole triple lies in the list. With length 6, index 1 needs words 3 to 5 and
  // passes, while index 2 needs word 8 and fails. Widening to gsize keeps large indices from
  // wrapping on 32-bit arithmetic.
  auto inside = [] (guint32 index, gsize length) { return 3 * (gsize) index + 2 < length; };

  // A record cut short by the end of the list stops the reading; the faces
  // read so far are kept.
  gsize pos = 0;
  // The only place that advances pos, so every read is bounds-checked and parts are consumed
  // strictly in order.
  auto take = [&] (guint32 *out) {
    if (pos >= faces.size ())
      return false;
    *out = faces[pos++];
    return true;
  };
  // A record is a type word, 3 or 4 corner indices, then the optional parts chosen by bits 2, 8,
  // 16, 32, 64 and 128, in that order. A part that is present must be consumed even for a dropped
  // face, or the next type word would be read from the wrong place. Example: 1, 0, 1, 2, 3 is one
  // bare quad.
  guint32 type;
  while (take (&type))
    {
      gboolean quad = (type & 1) != 0;
      guint corners = quad ? 4 : 3;
      guint32 v[4];
      gboolean ok = TRUE;
      for (guint k = 0; k < corners && ok; k++)
        ok = take (&v[k]);
      if (!ok)
        break;
      // A face whose corners are not vertices of the model is read and
      // dropped: nothing later may read past the vertex array.
      guint n_vertices = lorisk_geometry_get_n_vertices (geometry);
      gboolean valid = TRUE;
      for (guint k = 0; k < corners; k++)
        valid = valid && v[k] < n_vertices;
      // Face numbers inside the geometry, meaningful only when valid; f2 is used for quads alone.
      guint f1 = 0, f2 = 0;
      if (valid && quad)
        {
          // Cuts the quad along the diagonal from corner 1 to corner 3, giving (0, 1, 3) and (1,
          // 2, 3). Per-corner uvs, normals and colors below must pick corners in the same pattern.
          f1 = lorisk_geometry_add_face (geometry, v[0], v[1], v[3]);
          f2 = lorisk_geometry_add_face (geometry, v[1], v[2], v[3]);
        }
      else if (valid)
        f1 = lorisk_geometry_add_face (geometry, v[0], v[1], v[2]);
      // Applies one per-face value to the triangle, or to both halves of a quad, and does nothing
      // for a dropped face.
      auto each_face = [&] (auto &&fn) {
        if (!valid)
          return;
        fn (lorisk_geometry_get_face (geometry, f1));
        if (quad)
          fn (lorisk_geometry_get_face (geometry, f2));
      };

      if (type & 2)
        {
          guint32 material;
          if (!take (&material))
            break;
          each_face (
              [&] (LoriskFace *face) { lorisk_geometry_face_set_material_index (face, (gint32) material); });
        }
      if (type & 8)
        {
          for (guint layer = 0; layer < layers.size () && ok; layer++)
            {
              guint32 t[4];
              for (guint k = 0; k < corners && ok; k++)
                ok = take (&t[k]);
              // This leaves only the layer loop; the check after that loop ends the reading as a
              // whole.
              if (!ok)
                break;
              auto uv_of = [&] (guint32 index, graphene_vec2_t *out) {
                // Pairs have a stride of 2, so index 3 uses words 6 and 7. An index past the layer
                // gives 0 instead of dropping the face.
                gsize b = 2 * (gsize) index;
                const std::vector<guint32> &l = layers[layer];
                graphene_vec2_init (out, b < l.size () ? bits_float (l[b]) : 0,
                    b + 1 < l.size () ? bits_float (l[b + 1]) : 0);
              };
              graphene_vec2_t uv[4];
              for (guint k = 0; k < corners; k++)
                uv_of (t[k], &uv[k]);
              if (valid && quad)
                {
                  const guint first[3] = { 0, 1, 3 }, second[3] = { 1, 2, 3 };
                  for (guint k = 0; k < 3; k++)
                    {
                      // Each face owns three consecutive uv slots, so corner 2 of face 4 lands in
                      // slot 3 * 4 + 2 = 14.
                      lorisk_geometry_set_uv_n (geometry, layer, 3 * f1 + k, &uv[first[k]]);
                      lorisk_geometry_set_uv_n (geometry, layer, 3 * f2 + k, &uv[second[k]]);
                    }
                }
              else if (valid)
                for (guint k = 0; k < 3; k++)
                  lorisk_geometry_set_uv_n (geometry, layer, 3 * f1 + k, &uv[k]);
            }
          if (!ok)
            break;
        }
      if (type & 16)
        {
          guint32 n;
          if (!take (&n))
            break;
          // A bad index only leaves this normal unset; the word is already consumed, so the rest
          // of the record still lines up.
          if (inside (n, normals.size ()))
            {
              graphene_vec3_t normal;
              normal_at (n, &normal);
              each_face ([&] (LoriskFace *face) { lorisk_geometry_face_set_normal (face, &normal); });
            }
        }
      if (type & 32)
        {
          guint32 n[4];
          for (guint k = 0; k < corners && ok; k++)
            ok = take (&n[k]);
          if (!ok)
            break;
          // All or nothing: one index out of range leaves the face without any vertex normals from
          // the model.
          gboolean all_inside = TRUE;
          for (guint k = 0; k < corners; k++)
            all_inside = all_inside && inside (n[k], normals.size ());
          if (all_inside && valid)
            {
              graphene_vec3_t N[4];
              for (guint k = 0; k < corners; k++)
                normal_at (n[k], &N[k]);
              if (quad)
                {
                  lorisk_geometry_face_set_vertex_normals (
                      lorisk_geometry_get_face (geometry, f1), &N[0], &N[1], &N[3]);
                  lorisk_geometry_face_set_vertex_normals (
                      lorisk_geometry_get_face (geometry, f2), &N[1], &N[2], &N[3]);
                }
              else
                lorisk_geometry_face_set_vertex_normals (
                    lorisk_geometry_get_face (geometry, f1), &N[0], &N[1], &N[2]);
            }
        }
      if (type & 64)
        {
          guint32 c;
          if (!take (&c))
            break;
          if (inside (c, colors.size ()))
            {
              GdkRGBA color;
              color_at (c, &color);
              each_face ([&] (LoriskFace *face) { lorisk_geometry_face_set_color (face, &color); });
            }
        }
      if (type & 128)
        {
          guint32 c[4];
          for (guint k = 0; k < corners && ok; k++)
            ok = take (&c[k]);
          if (!ok)
            break;
          // The same rule as for vertex normals: colors are applied only when each corner has a
          // full triple.
          gboolean all_inside = TRUE;
          for (guint k = 0; k < corners; k++)
            all_inside = all_inside && inside (c[k], colors.size ());
          if (all_inside && valid)
            {
              GdkRGBA C[4];
              for (guint k = 0; k < corners; k++)
                color_at (c[k], &C[k]);
              if (quad)
                {
                  lorisk_geometry_face_set_vertex_colors (
                      lorisk_geometry_get_face (geometry, f1), &C[0], &C[1], &C[3]);
                  lorisk_geometry_face_set_vertex_colors (
                      lorisk_geometry_get_face (geometry, f2), &C[1], &C[2], &C[3]);
                }
              else
                lorisk_geometry_face_set_vertex_colors (
                    lorisk_geometry_get_face (geometry, f1), &C[0], &C[1], &C[2]);
            }
        }
    }

  lorisk_geometry_compute_face_normals (geometry);
  auto *loader = LORISK_LOADER (g_object_new (LORISK_TYPE_LOADER, nullptr));
  // The loader takes over the reference from lorisk_geometry_new and drops it in finalize.
  PRIV (loader)->geometry = geometry;
  return loader;
}

// Parses the text, converts the tree to a variant and builds from that, so both entry points share
// one importer. Returns null with error set when parsing or conversion fails.
LoriskLoader *
lorisk_loader_new_from_json (const char *data, const char *base, GError **error)
{
  g_return_val_if_fail (data != NULL, NULL);
  JsonParser *parser = json_parser_new ();
  if (!json_parser_load_from_data (parser, data, -1, error))
    {
      g_object_unref (parser);
      return nullptr;
    }
  GVariant *variant = lorisk_loader_convert_json_to_variant (json_parser_get_root (parser), error);
  // The parser owns the root node, so it can be released only after the conversion has copied what
  // it needs.
  g_object_unref (parser);
  if (variant == nullptr)
    return nullptr;
  LoriskLoader *loader = lorisk_loader_new_from_variant (variant, base, error);
  g_variant_unref (variant);
  return loader;
}

// The pointer is borrowed: take a reference to keep the geometry beyond the life of the loader.
LoriskGeometry *
lorisk_loader_get_geometry (LoriskLoader *loader)
{
  g_return_val_if_fail (LORISK_IS_LOADER (loader), NULL);
  return PRIV (loader)->geometry;
}

GList *
lorisk_loader_get_materials (LoriskLoader *loader)
{
  g_return_val_if_fail (LORISK_IS_LOADER (loader), NULL);
  return PRIV (loader)->materials;
}
}
