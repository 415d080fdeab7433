// The JSON model loader: the variant map it builds and the geometry it
// makes of the face list.
#include <xecorix/lorisk-loader.h>

#include "lorisk-inspect.h"

#include "log-capture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <array>
#include <string>
#include <vector>

namespace {

// Each test hands JSON text to the loader through this holder, then checks the resulting geometry,
// face records or error; the variant test alone calls the conversion step directly. The
// constructor does the load, so loader and error are settled once the object exists. geometry ()
// and face () pass the loader on unchecked, which is why tests assert that it is not null before
// using them. The destructor releases the loader and the error, so faces and vertex arrays must
// not be used after the holder goes out of scope.
struct Loaded {
  LoriskLoader *loader = nullptr;
  GError *error = nullptr;
  explicit Loaded (const std::string &json)
  {
    // error has to be null before the call, as GLib requires of an error location; its member
    // initialiser has already run here.
    loader = lorisk_loader_new_from_json (json.c_str (), nullptr, &error);
  }
  ~Loaded ()
  {
    // Both clear calls accept null, so a failed load (no loader) and a successful one (no error)
    // end the same way.
    g_clear_object (&loader);
    g_clear_error (&error);
  }
  LoriskGeometry *
  geometry ()
  {
    return lorisk_loader_get_geometry (loader);
  }
  LoriskFace *
  face (guint i)
  {
    return lorisk_geometry_get_face (geometry (), i);
  }
};

// The corners of a unit square, counterclockwise seen from +z, so computed face normals point to
// (0, 0, 1). The braces are left to the tests, which append further keys.
const char four_vertices[] = "\"vertices\": [0, 0, 0,  1, 0, 0,  1, 1, 0,  0, 1, 0]";

TEST (Loader, OnlyCompleteVertexTriplesAreKept)
{
  // Eight numbers make two triples; the trailing 0, 1 has no third coordinate and adds no vertex.
  Loaded l ("{\"vertices\": [0, 0, 0, 1, 0, 0, 0, 1]}");
  ASSERT_NE (l.loader, nullptr);
  EXPECT_EQ (lorisk_geometry_get_n_vertices (l.geometry ()), 2u);
  EXPECT_EQ (lorisk_geometry_get_n_faces (l.geometry ()), 0u);
  EXPECT_EQ (lorisk_loader_get_materials (l.loader), nullptr);
}

TEST (Loader, ScaleMultipliesEveryCoordinate)
{
  Loaded l ("{\"scale\": 2, \"vertices\": [1, -2, 0.5]}");
  ASSERT_NE (l.loader, nullptr);
  const graphene_vec3_t *v = lorisk_geometry_get_vertices (l.geometry ());
  EXPECT_FLOAT_EQ (graphene_vec3_get_x (&v[0]), 2);
  EXPECT_FLOAT_EQ (graphene_vec3_get_y (&v[0]), -4);
  EXPECT_FLOAT_EQ (graphene_vec3_get_z (&v[0]), 1);
}

// faces is the raw JSON text of the list, and expected holds the corner indices of the resulting
// triangles in order.
struct FaceCase {
  const char *name;
  const char *faces;
  std::vector<std::array<guint, 3>> expected;
};

// googletest finds this overload by argument type and prints the name instead of the bytes of the
// struct.
void
PrintTo (const FaceCase &c, std::ostream *os)
{
  *os << c.name;
}

class FaceLists : public ::testing::TestWithParam<FaceCase> {};

TEST_P (FaceLists, RecordsBecomeTriangles)
{
  const FaceCase &c = GetParam ();
  Loaded l (std::string ("{") + four_vertices + ", \"faces\": " + c.faces + "}");
  ASSERT_NE (l.loader, nullptr);
  // This must stop the test on a mismatch, because the loop fetches as many faces as are expected.
  ASSERT_EQ (lorisk_geometry_get_n_faces (l.geometry ()), c.expected.size ());
  for (guint i = 0; i < c.expected.size (); i++)
    {
      LoriskFace *f = l.face (i);
      EXPECT_EQ ((std::array<guint, 3>{ f->a, f->b, f->c }), c.expected[i]) << i;
    }
}

// With four vertices the valid corners are 0 to 3. A quad a, b, c, d is expected as (a, b, d) and
// (b, c, d). The record with corner 9 is still read in full, so the next one starts at the right
// number; the truncated quad has two of its four corners.
INSTANTIATE_TEST_SUITE_P (Records, FaceLists,
    ::testing::Values (FaceCase{ "triangle", "[0, 0, 1, 2]", { { 0, 1, 2 } } },
        FaceCase{ "quad", "[1, 0, 1, 2, 3]", { { 0, 1, 3 }, { 1, 2, 3 } } },
        // Bit 2 reads nothing: the next record starts right after the corners.
        FaceCase{ "ignored bit", "[4, 0, 1, 2, 4, 2, 3, 0]", { { 0, 1, 2 }, { 2, 3, 0 } } },
        // A corner that is not a vertex drops the face, not the model.
        FaceCase{ "corner out of range", "[0, 0, 1, 9, 0, 1, 2, 3]", { { 1, 2, 3 } } },
        // A record cut short ends the list; earlier faces stay.
        FaceCase{ "truncated", "[0, 0, 1, 2, 1, 0, 1]", { { 0, 1, 2 } } }),
    [] (const ::testing::TestParamInfo<FaceCase> &info) {
      // googletest allows only letters, digits and underscores in these names, so "ignored bit"
      // becomes "ignored_bit".
      std::string name = info.param.name;
      for (char &ch : name)
        if (ch == ' ')
          ch = '_';
      return name;
    });

TEST (Loader, MaterialNormalAndColourFieldsOfAQuad)
{
  // Type 2 | 16 | 32 | 64 | 128 = 242 with a quad: material, face normal,
  // four vertex normals, a face colour and four vertex colours.
  Loaded l (std::string ("{") + four_vertices
            + ", \"normals\": [0, 0, -1,  1, 0, 0,  0, 1, 0,  0, 0, 1]"
              ", \"colors\": [1, 0, 0,  0, 1, 0,  0, 0, 1,  1, 1, 1]"
              ", \"faces\": [243, 0, 1, 2, 3,  7,  0,  0, 1, 2, 3,  3,  0, 1, 2, 3]}");
  // The record is read as 243, corners 0 1 2 3, material 7, face normal 0, vertex normals 0 1 2 3,
  // face colour 3, vertex colours 0 1 2 3: 16 numbers in all.
  ASSERT_NE (l.loader, nullptr);
  ASSERT_EQ (lorisk_geometry_get_n_faces (l.geometry ()), 2u);
  for (guint i = 0; i < 2; i++)
    {
      LoriskFace *f = l.face (i);
      EXPECT_EQ (lorisk_geometry_face_get_material_index (f), 7);
      // The file's face normal (0, 0, −1) gives way to the computed one.
      const graphene_vec3_t *n = lorisk_geometry_face_get_normal (f);
      EXPECT_FLOAT_EQ (graphene_vec3_get_z (n), 1);
      const GdkRGBA *c = lorisk_geometry_face_get_color (f);
      // Face colour 3 is white; with an alpha of 1 the four channels add up to 4.
      EXPECT_EQ (c->red + c->green + c->blue + c->alpha, 4);
    }
  graphene_vec3_t *n[3];
  ASSERT_TRUE (lorisk_geometry_face_get_vertex_normals (l.face (1), &n[0], &n[1], &n[2]));
  // Face 2 takes the corners (1, 2, 3): normals 1, 2 and 3.
  EXPECT_FLOAT_EQ (graphene_vec3_get_x (n[0]), 1);
  EXPECT_FLOAT_EQ (graphene_vec3_get_y (n[1]), 1);
  EXPECT_FLOAT_EQ (graphene_vec3_get_z (n[2]), 1);
  GdkRGBA *c[3];
  ASSERT_TRUE (lorisk_geometry_face_get_vertex_colors (l.face (0), &c[0], &c[1], &c[2]));
  // Face 1 takes the corners (0, 1, 3).
  EXPECT_EQ (c[0]->red, 1);
  EXPECT_EQ (c[1]->green, 1);
  // Vertex 3 is white, so blue and red sum to 2; colour 2, plain blue, would give 1.
  EXPECT_EQ (c[2]->blue + c[2]->red, 2);
  EXPECT_EQ (c[2]->alpha, 1);
}

TEST (Loader, IndicesOutsideTheNormalOrColourArraysAreIgnored)
{
  // Type 96 is 32 | 64: vertex normals 0, 0, 5 and face colour 1. Both arrays hold one entry, so 5
  // and 1 are out of range, and a single bad index costs the face all three vertex normals.
  Loaded l (std::string ("{") + four_vertices
            + ", \"normals\": [0, 0, 1], \"colors\": [1, 0, 0], \"faces\": [96, 0, 1, 2,  0, 0, 5,  1]}");
  ASSERT_NE (l.loader, nullptr);
  ASSERT_EQ (lorisk_geometry_get_n_faces (l.geometry ()), 1u);
  EXPECT_FALSE (lorisk_geometry_face_get_vertex_normals (l.face (0), nullptr, nullptr, nullptr));
  // Alpha 0 is what a face without a colour of its own reports.
  EXPECT_EQ (lorisk_geometry_face_get_color (l.face (0))->alpha, 0);
}

TEST (Loader, TheFirstNonEmptyCoordinateArrayBecomesLayerZero)
{
  // Type 9 is 1 | 8, a quad with vertex coordinates. The record carries one set of four coordinate
  // indices, so the empty first array takes up no numbers in it.
  Loaded l (std::string ("{") + four_vertices
            + ", \"uvs\": [[], [0, 0, 1, 0, 1, 1, 0, 1]], \"faces\": [9, 0, 1, 2, 3, 0, 1, 2, 3]}");
  ASSERT_NE (l.loader, nullptr);
  LoriskGeometry *g = l.geometry ();
  ASSERT_EQ (lorisk_geometry_get_n_uv (g), 6u);
  EXPECT_EQ (lorisk_geometry_get_n_uv2 (g), 0u);
  const graphene_vec2_t *uv = lorisk_geometry_get_uvs (g);
  // Face 1 has corners (0, 1, 3), face 2 (1, 2, 3).
  const float expected[6][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
  for (int i = 0; i < 6; i++)
    {
      EXPECT_FLOAT_EQ (graphene_vec2_get_x (&uv[i]), expected[i][0]) << i;
      EXPECT_FLOAT_EQ (graphene_vec2_get_y (&uv[i]), expected[i][1]) << i;
    }
}

TEST (Loader, ValuesThatAreNotNumbersReadAsZeroWithoutWarnings)
{
  // The captures have to exist before the load to see its messages; the second one watches the
  // JSON library's own log domain.
  LogCapture log (nullptr);
  LogCapture json_log ("Json");
  Loaded l ("{\"scale\": \"big\", \"vertices\": [0, 0, 0, 1, [], 0, 0, 1, 0], \"faces\": [0, \"x\", 1, 2]}");
  ASSERT_NE (l.loader, nullptr);
  EXPECT_TRUE (log.lines.empty ());
  EXPECT_TRUE (json_log.lines.empty ());
  ASSERT_EQ (lorisk_geometry_get_n_faces (l.geometry ()), 1u);
  EXPECT_EQ (l.face (0)->a, 0u);
  const graphene_vec3_t *v = lorisk_geometry_get_vertices (l.geometry ());
  // x stays 1, so the unusable scale leaves coordinates unscaled, while the [] in the y place
  // reads as 0.
  EXPECT_FLOAT_EQ (graphene_vec3_get_x (&v[1]), 1);
  EXPECT_FLOAT_EQ (graphene_vec3_get_y (&v[1]), 0);
}

TEST (Loader, TheVariantMapHoldsFloatBitPatternsAndIntegers)
{
  JsonParser *parser = json_parser_new ();
  ASSERT_TRUE (
      json_parser_load_from_data (parser, "{\"vertices\": [1.5, -2], \"faces\": [0, 7]}", -1, nullptr));
  GVariant *map = lorisk_loader_convert_json_to_variant (json_parser_get_root (parser), nullptr);
  // The root node belongs to the parser, so the parser may go only after the conversion.
  g_object_unref (parser);
  ASSERT_NE (map, nullptr);
  EXPECT_TRUE (g_variant_is_of_type (map, G_VARIANT_TYPE ("a{sv}")));
  double scale = 0;
  // The JSON names no scale, yet the map holds the default of 1.
  EXPECT_TRUE (g_variant_lookup (map, "scale", "d", &scale));
  EXPECT_EQ (scale, 1.0);
  GVariant *vertices = g_variant_lookup_value (map, "vertices", G_VARIANT_TYPE ("au"));
  ASSERT_NE (vertices, nullptr);
  gsize n;
  // The words belong to the variant and are valid only while it is held; 4 is the size of one "u"
  // element.
  const guint32 *words = (const guint32 *) g_variant_get_fixed_array (vertices, &n, 4);
  ASSERT_EQ (n, 2u);
  // These are single-precision bits: 1.5 has exponent field 127 and the top fraction bit set, −2
  // has the sign bit and exponent field 128.
  EXPECT_EQ (words[0], 0x3fc00000u);
  EXPECT_EQ (words[1], 0xc0000000u);
  g_variant_unref (vertices);
  GVariant *faces = g_variant_lookup_value (map, "faces", G_VARIANT_TYPE ("au"));
  words = (const guint32 *) g_variant_get_fixed_array (faces, &n, 4);
  ASSERT_EQ (n, 2u);
  // Face entries stay plain integers; as a float, 7 would be 0x40e00000.
  EXPECT_EQ (words[1], 7u);
  g_variant_unref (faces);
  EXPECT_EQ (g_variant_lookup_value (map, "normals", nullptr), nullptr);
  g_variant_unref (map);
}

TEST (Loader, ParseErrorsAndNonObjectRootsFail)
{
  Loaded broken ("{\"vertices\": [");
  EXPECT_EQ (broken.loader, nullptr);
  ASSERT_NE (broken.error, nullptr);
  // Malformed text reports the parser's own error domain. The array below parses well, so there
  // the loader raises its own error.
  EXPECT_EQ (broken.error->domain, JSON_PARSER_ERROR);

  Loaded array ("[1, 2, 3]");
  EXPECT_EQ (array.loader, nullptr);
  ASSERT_NE (array.error, nullptr);
  EXPECT_TRUE (g_error_matches (array.error, LORISK_LOADER_ERROR, LORISK_LOADER_ERROR_FAIL));
  EXPECT_STREQ (array.error->message, "no root object");
  EXPECT_STREQ (g_quark_to_string (LORISK_LOADER_ERROR), "lorisk-loader-error-quark");
}

} // namespace
