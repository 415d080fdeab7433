// Geometry: the generators' vertex and face counts, normals and texture
// coordinates, computed normals and bounding spheres, against values worked
// out by hand.
#include <xecorix/lorisk.h>

#include "lorisk-inspect.h"

#include "log-capture.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace {

struct Geometry {
  LoriskGeometry *g;
  explicit Geometry (LoriskGeometry *geometry) : g (geometry)
  {
  }
  ~Geometry ()
  {
    g_object_unref (g);
  }
  LoriskFace *
  face (guint i)
  {
    return lorisk_geometry_get_face (g, i);
  }
};

void
expect_vec3 (const graphene_vec3_t *v, float x, float y, float z, float eps = 1e-5f)
{
  EXPECT_NEAR (graphene_vec3_get_x (v), x, eps);
  EXPECT_NEAR (graphene_vec3_get_y (v), y, eps);
  EXPECT_NEAR (graphene_vec3_get_z (v), z, eps);
}

// Normal of (c − b) × (a − b), computed here from the vertices.
void
winding_normal (LoriskGeometry *g, LoriskFace *f, graphene_vec3_t *out)
{
  const graphene_vec3_t *v = lorisk_geometry_get_vertices (g);
  graphene_vec3_t cb, ab, cross;
  graphene_vec3_subtract (&v[f->c], &v[f->b], &cb);
  graphene_vec3_subtract (&v[f->a], &v[f->b], &ab);
  graphene_vec3_cross (&cb, &ab, &cross);
  graphene_vec3_normalize (&cross, out);
}

struct BoxCase {
  guint ws, hs, ds;
  guint vertices, faces;
};

void
PrintTo (const BoxCase &c, std::ostream *os)
{
  *os << c.ws << "x" << c.hs << "x" << c.ds;
}

class BoxCounts : public ::testing::TestWithParam<BoxCase> {};

TEST_P (BoxCounts, VerticesFacesAndCoordinates)
{
  const BoxCase &c = GetParam ();
  Geometry box (lorisk_geometry_new_box (2, 4, 6, c.ws, c.hs, c.ds));
  EXPECT_EQ (lorisk_geometry_get_n_vertices (box.g), c.vertices);
  EXPECT_EQ (lorisk_geometry_get_n_faces (box.g), c.faces);
  EXPECT_EQ (lorisk_geometry_get_n_uv (box.g), 3 * c.faces);
}

// Planes (z, y) have (depth + 1)(height + 1) vertices, (x, z) (width +
// 1)(depth + 1), (x, y) (width + 1)(height + 1); two of each, two faces
// per grid cell.
INSTANTIATE_TEST_SUITE_P (Segments, BoxCounts,
    ::testing::Values (
        BoxCase{ 1, 1, 1, 24, 12 }, BoxCase{ 2, 3, 4, 2 * 20 + 2 * 15 + 2 * 12, 2 * 2 * (12 + 8 + 6) }));

TEST (Box, EachPlaneFacesOutwardWithItsOwnMaterialIndex)
{
  Geometry box (lorisk_geometry_new_box (2, 4, 6, 1, 1, 1));
  const float normals[6][3]
      = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
  const float extents[3] = { 1, 2, 3 };
  const graphene_vec3_t *v = lorisk_geometry_get_vertices (box.g);
  for (guint f = 0; f < 12; f++)
    {
      LoriskFace *face = box.face (f);
      guint plane = f / 2;
      EXPECT_EQ (lorisk_geometry_face_get_material_index (face), (gint) plane);
      const float *n = normals[plane];
      expect_vec3 (lorisk_geometry_face_get_normal (face), n[0], n[1], n[2]);
      graphene_vec3_t wound;
      winding_normal (box.g, face, &wound);
      expect_vec3 (&wound, n[0], n[1], n[2]);
      graphene_vec3_t *n1, *n2, *n3;
      ASSERT_TRUE (lorisk_geometry_face_get_vertex_normals (face, &n1, &n2, &n3));
      expect_vec3 (n3, n[0], n[1], n[2]);
      // The corners lie on the plane at half the extent along its axis.
      int axis = n[0] != 0 ? 0 : n[1] != 0 ? 1 : 2;
      float along = axis == 0   ? graphene_vec3_get_x (&v[face->a])
                    : axis == 1 ? graphene_vec3_get_y (&v[face->a])
                                : graphene_vec3_get_z (&v[face->a]);
      EXPECT_FLOAT_EQ (along, extents[axis] * (n[axis] > 0 ? 1 : -1));
    }
  // First plane, first face: corners (A, B, D) of the grid, coordinates
  // (0, 1), (0, 0), (1, 1).
  const graphene_vec2_t *uv = lorisk_geometry_get_uvs (box.g);
  const float expected[3][2] = { { 0, 1 }, { 0, 0 }, { 1, 1 } };
  for (int k = 0; k < 3; k++)
    {
      EXPECT_FLOAT_EQ (graphene_vec2_get_x (&uv[k]), expected[k][0]);
      EXPECT_FLOAT_EQ (graphene_vec2_get_y (&uv[k]), expected[k][1]);
    }
}

TEST (Sphere, TooFewSegmentsAreRaisedAndPolesGetOneFaceWithAveragedCoordinates)
{
  Geometry sphere (lorisk_geometry_new_sphere (2, 1, 1));
  // Built with 3 × 2 segments: 4 × 3 vertices, one pole face per segment
  // on each of the two rows.
  EXPECT_EQ (lorisk_geometry_get_n_vertices (sphere.g), 12u);
  EXPECT_EQ (lorisk_geometry_get_n_faces (sphere.g), 6u);
  const graphene_vec2_t *uv = lorisk_geometry_get_uvs (sphere.g);
  // Top pole face of segment 0: u of the pole corner is (1/3 + 0) / 2.
  EXPECT_NEAR (graphene_vec2_get_x (&uv[0]), 1.0 / 6, 1e-6);
  EXPECT_FLOAT_EQ (graphene_vec2_get_y (&uv[0]), 1);
  const graphene_sphere_t *bounds = lorisk_geometry_get_bounding_sphere (sphere.g);
  EXPECT_FLOAT_EQ (graphene_sphere_get_radius (bounds), 2);
  // Vertex normals point away from the centre.
  const graphene_vec3_t *v = lorisk_geometry_get_vertices (sphere.g);
  for (guint f = 0; f < 6; f++)
    {
      LoriskFace *face = sphere.face (f);
      graphene_vec3_t *n[3];
      ASSERT_TRUE (lorisk_geometry_face_get_vertex_normals (face, &n[0], &n[1], &n[2]));
      graphene_vec3_t expected;
      graphene_vec3_normalize (&v[face->b], &expected);
      expect_vec3 (n[1], graphene_vec3_get_x (&expected), graphene_vec3_get_y (&expected),
          graphene_vec3_get_z (&expected));
    }
}

TEST (Sphere, FullSphereHasTwoFacesPerInnerCell)
{
  Geometry sphere (lorisk_geometry_new_sphere (1, 8, 6));
  EXPECT_EQ (lorisk_geometry_get_n_vertices (sphere.g), 9u * 7u);
  // Rows 0 and 5 touch the poles: one face per cell; rows 1–4: two.
  EXPECT_EQ (lorisk_geometry_get_n_faces (sphere.g), 8u * 2 + 8u * 4 * 2);
  // Every face is wound outwards.
  const graphene_vec3_t *v = lorisk_geometry_get_vertices (sphere.g);
  for (guint f = 0; f < lorisk_geometry_get_n_faces (sphere.g); f++)
    {
      LoriskFace *face = sphere.face (f);
      graphene_vec3_t centroid, sum;
      graphene_vec3_add (&v[face->a], &v[face->b], &sum);
      graphene_vec3_add (&sum, &v[face->c], &sum);
      graphene_vec3_scale (&sum, 1.0f / 3, &centroid);
      EXPECT_GT (graphene_vec3_dot (lorisk_geometry_face_get_normal (face), &centroid), 0) << f;
    }
}

// Segment counts whose mesh no machine could hold are refused at once
// with a critical (no index overflows, nothing is allocated).
TEST (Shapes, SegmentCountsBeyondWhatCanBeHeldAreRefused)
{
  const guint most = G_MAXUINT;
  struct {
    const char *what;
    LoriskGeometry *(*make) (guint);
  } cases[] = {
    { "sphere", [] (guint n) { return lorisk_geometry_new_sphere (1, n, n); } },
    { "sphere, wide", [] (guint n) { return lorisk_geometry_new_sphere (1, n, 2); } },
    { "box", [] (guint n) { return lorisk_geometry_new_box (1, 1, 1, n, 1, 1); } },
    { "box, deep", [] (guint n) { return lorisk_geometry_new_box (1, 1, 1, 1, 1, n); } },
    { "box, 2^16 square", [] (guint) { return lorisk_geometry_new_box (1, 1, 1, 65536, 65536, 1); } },
    { "cylinder",
        [] (guint n) { return lorisk_geometry_new_cylinder_full (1, 1, 1, n, 1, FALSE, 0, G_PI); } },
    { "torus", [] (guint n) { return lorisk_geometry_new_torus_full (1, 0.5f, n, n, G_PI); } },
  };
  for (const auto &c : cases)
    {
      LogCapture log (nullptr);
      EXPECT_EQ (c.make (most), nullptr) << c.what;
      EXPECT_TRUE (log.has ("more than this machine can hold")) << c.what;
    }
}

// Without a current GL context (none is made in this program) the calls
// that would issue GL refuse with a critical instead of aborting.
TEST (Shapes, GlCallsWithoutAContextRefuse)
{
  LogCapture log (nullptr);
  EXPECT_EQ (lorisk_renderer_new (), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("lorisk_gl_context_is_current ()"));
  auto *program = static_cast<LoriskProgram *> (g_object_new (LORISK_TYPE_PROGRAM, nullptr));
  lorisk_program_use (program);
  EXPECT_TRUE (log.saw_failed_check ("lorisk_gl_context_is_current ()"));
  g_object_unref (program);
}

// A uv index no layer can hold is refused; shaders made without their
// texts compare by what they have.
TEST (Shapes, UvIndexesBeyondALayerAndBareShaders)
{
  Geometry geometry (lorisk_geometry_new ());
  graphene_vec2_t uv;
  graphene_vec2_init (&uv, 0.5f, 0.5f);
  LogCapture log (nullptr);
  lorisk_geometry_set_uv_n (geometry.g, 1, G_MAXUINT, &uv);
  EXPECT_TRUE (log.has ("more than a layer can hold"));
  EXPECT_EQ (lorisk_geometry_get_n_uv2 (geometry.g), 0u);
  auto *a = static_cast<LoriskShader *> (g_object_new (LORISK_TYPE_SHADER, nullptr));
  auto *b = static_cast<LoriskShader *> (g_object_new (LORISK_TYPE_SHADER, nullptr));
  EXPECT_TRUE (lorisk_shader_equal (a, b));
  g_object_unref (a);
  g_object_unref (b);
}

TEST (Cylinder, SideAndCapsAndHorizontalSideNormals)
{
  Geometry cylinder (lorisk_geometry_new_cylinder (1, 2));
  // 8 radial segments, one row: 9 × 2 side vertices and two cap centres.
  EXPECT_EQ (lorisk_geometry_get_n_vertices (cylinder.g), 20u);
  EXPECT_EQ (lorisk_geometry_get_n_faces (cylinder.g), 16u + 8u + 8u);
  graphene_vec3_t *n[3];
  ASSERT_TRUE (lorisk_geometry_face_get_vertex_normals (cylinder.face (0), &n[0], &n[1], &n[2]));
  // Vertex [0][0] is (0, 1, 1): its side normal is (0, 0, 1).
  expect_vec3 (n[0], 0, 0, 1);
  ASSERT_TRUE (lorisk_geometry_face_get_vertex_normals (cylinder.face (16), &n[0], &n[1], &n[2]));
  expect_vec3 (n[0], 0, 1, 0);
  expect_vec3 (lorisk_geometry_face_get_normal (cylinder.face (16)), 0, 1, 0);
  ASSERT_TRUE (lorisk_geometry_face_get_vertex_normals (cylinder.face (24), &n[0], &n[1], &n[2]));
  expect_vec3 (n[0], 0, -1, 0);
  expect_vec3 (lorisk_geometry_face_get_normal (cylinder.face (24)), 0, -1, 0);

  Geometry open (lorisk_geometry_new_cylinder_full (1, 1, 2, 2, 0, TRUE, 0, 2 * G_PI));
  // Raised to 3 radial segments and 1 row, no caps.
  EXPECT_EQ (lorisk_geometry_get_n_vertices (open.g), 8u);
  EXPECT_EQ (lorisk_geometry_get_n_faces (open.g), 6u);
}

TEST (Torus, CountsAndNormalsFromTheTubeCentre)
{
  Geometry torus (lorisk_geometry_new_torus (3, 1));
  EXPECT_EQ (lorisk_geometry_get_n_vertices (torus.g), 9u * 7u);
  EXPECT_EQ (lorisk_geometry_get_n_faces (torus.g), 8u * 6u * 2u);
  // Face 0 is (a, b, d) with b = vertex 0 = (4, 0, 0) on a tube centred at
  // (3, 0, 0).
  LoriskFace *face = torus.face (0);
  EXPECT_EQ (face->b, 0u);
  graphene_vec3_t *n[3];
  ASSERT_TRUE (lorisk_geometry_face_get_vertex_normals (face, &n[0], &n[1], &n[2]));
  expect_vec3 (n[1], 1, 0, 0);
}

class Normals : public ::testing::Test {
protected:
  LoriskGeometry *g = lorisk_geometry_new ();

  void
  SetUp () override
  {
    const float v[4][3] = { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 1, 0 }, { 0, 0, -2 } };
    for (auto &p : v)
      {
        graphene_vec3_t vec;
        graphene_vec3_init (&vec, p[0], p[1], p[2]);
        lorisk_geometry_add_vertex (g, &vec);
      }
    // Cross products (2, 0, 0) × (0, 1, 0) = (0, 0, 2) and
    // (2, 0, 0) × (0, 0, −2) = (0, 4, 0).
    lorisk_geometry_add_face (g, 2, 0, 1);
    lorisk_geometry_add_face (g, 3, 0, 1);
    lorisk_geometry_compute_face_normals (g);
  }
  void
  TearDown () override
  {
    g_object_unref (g);
  }
};

TEST_F (Normals, FaceNormalsFollowTheWinding)
{
  expect_vec3 (lorisk_geometry_face_get_normal (lorisk_geometry_get_face (g, 0)), 0, 0, 1);
  expect_vec3 (lorisk_geometry_face_get_normal (lorisk_geometry_get_face (g, 1)), 0, 1, 0);
}

TEST_F (Normals, AreaWeightingFavoursTheLargerFace)
{
  graphene_vec3_t *n[3];
  lorisk_geometry_compute_vertex_normals (g, TRUE);
  ASSERT_TRUE (
      lorisk_geometry_face_get_vertex_normals (lorisk_geometry_get_face (g, 0), &n[0], &n[1], &n[2]));
  // Shared vertex 0: normalize (0, 4, 2).
  expect_vec3 (n[1], 0, 2 / std::sqrt (5.0f), 1 / std::sqrt (5.0f));
  expect_vec3 (n[0], 0, 0, 1);
  lorisk_geometry_compute_vertex_normals (g, FALSE);
  ASSERT_TRUE (
      lorisk_geometry_face_get_vertex_normals (lorisk_geometry_get_face (g, 1), &n[0], &n[1], &n[2]));
  expect_vec3 (n[2], 0, std::sqrt (0.5f), std::sqrt (0.5f));
}

TEST_F (Normals, BoundingSphereIsCentredOnTheBoxOfTheVertices)
{
  // Box (0..2, 0..1, −2..0): centre (1, 0.5, −1); farthest vertex at
  // distance sqrt (1 + 0.25 + 1).
  const graphene_sphere_t *s = lorisk_geometry_get_bounding_sphere (g);
  graphene_point3d_t c;
  graphene_sphere_get_center (s, &c);
  EXPECT_NEAR (c.x, 1, 1e-5);
  EXPECT_NEAR (c.y, 0.5, 1e-5);
  EXPECT_NEAR (c.z, -1, 1e-5);
  EXPECT_NEAR (graphene_sphere_get_radius (s), 1.5, 1e-5);
}

TEST (FaceData, MissingBlocksAndUvLayers)
{
  Geometry geometry (lorisk_geometry_new ());
  guint f = lorisk_geometry_add_face (geometry.g, 0, 1, 2);
  LoriskFace *face = geometry.face (f);
  graphene_vec3_t *n1 = (graphene_vec3_t *) 1, *n2 = n1, *n3 = n1;
  EXPECT_FALSE (lorisk_geometry_face_get_vertex_normals (face, &n1, &n2, &n3));
  EXPECT_EQ (n1, nullptr);
  EXPECT_EQ (n3, nullptr);
  GdkRGBA *c1 = (GdkRGBA *) 1, *c2 = c1, *c3 = c1;
  EXPECT_FALSE (lorisk_geometry_face_get_vertex_colors (face, &c1, &c2, &c3));
  EXPECT_EQ (c2, nullptr);
  const GdkRGBA *color = lorisk_geometry_face_get_color (face);
  EXPECT_EQ (color->alpha, 0);

  graphene_vec2_t uv;
  graphene_vec2_init (&uv, 0.25, 0.75);
  lorisk_geometry_set_uv_n (geometry.g, 0, 10, &uv);
  ASSERT_EQ (lorisk_geometry_get_n_uv (geometry.g), 11u);
  const graphene_vec2_t *uvs = lorisk_geometry_get_uvs (geometry.g);
  for (int i = 0; i < 10; i++)
    EXPECT_EQ (graphene_vec2_get_x (&uvs[i]) + graphene_vec2_get_y (&uvs[i]), 0);
  EXPECT_FLOAT_EQ (graphene_vec2_get_y (&uvs[10]), 0.75);
  lorisk_geometry_set_uv_n (geometry.g, 1, 0, &uv);
  EXPECT_EQ (lorisk_geometry_get_n_uv2 (geometry.g), 1u);
  LogCapture log (nullptr);
  lorisk_geometry_set_uv_n (geometry.g, 2, 0, &uv);
  EXPECT_TRUE (log.has ("only 2 uv layers supported"));
}

} // namespace
