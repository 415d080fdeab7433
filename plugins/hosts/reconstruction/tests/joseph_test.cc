// The Joseph projector: run grouping of the angles, forward projections
// against hand values and an independent host computation, the back
// projection as its transpose, and the ray and pixel weights.
#include "mutomo-test.h"
#include "joseph-runs.h"

#include <glib/gstdio.h>

#include <random>
#include <tuple>

namespace {

std::vector<float>
sin_cos (const std::vector<float> &angles)
{
  std::vector<float> t (2 * angles.size ());
  for (size_t i = 0; i < angles.size (); i++)
    {
      t[i] = std::sin (angles[i]);
      t[angles.size () + i] = std::cos (angles[i]);
    }
  return t;
}

float
deg (float d)
{
  return d * float (G_PI) / 180.0f;
}

// Joseph's method on the host in double precision: walk the ray through
// each row (or column), interpolate linearly between the two pixels nearest
// to the crossing, and weight by the ray length per row (or column).
double
reference_ray (const std::vector<float> &volume, const UfoScanGeometry &g, double s, double c, int k)
{
  const int w = g.volume_width, h = g.volume_height;
  auto at = [&] (int i, int j) -> double {
    return (i < 0 || j < 0 || i >= w || j >= h) ? 0.0 : volume[j * w + i];
  };
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  const double t = k - (g.n_detectors - 1) / 2.0;
  double sum = 0.0;
  if (std::fabs (c) >= std::fabs (s))
    {
      for (int j = 0; j < h; j++)
        {
          double y = j - cy;
          double ix = (t - y * s) / c + cx;
          int i0 = int (std::floor (ix));
          double f = ix - i0;
          sum += (1 - f) * at (i0, j) + f * at (i0 + 1, j);
        }
      return sum * g.scale / std::fabs (c);
    }
  for (int i = 0; i < w; i++)
    {
      double x = i - cx;
      double iy = (t - x * c) / s + cy;
      int j0 = int (std::floor (iy));
      double f = iy - j0;
      sum += (1 - f) * at (i, j0) + f * at (i, j0 + 1);
    }
  return sum * g.scale / std::fabs (s);
}

std::vector<float>
reference_fp (const std::vector<float> &volume, const UfoScanGeometry &g, const std::vector<float> &table)
{
  std::vector<float> sinogram (g.n_detectors * g.n_angles);
  for (guint a = 0; a < g.n_angles; a++)
    for (guint k = 0; k < g.n_detectors; k++)
      sinogram[a * g.n_detectors + k] = float (reference_ray (volume, g, table[a], table[g.n_angles + a], k));
  return sinogram;
}

std::vector<float>
random_values (size_t n, unsigned seed)
{
  std::mt19937 generator (seed);
  std::uniform_real_distribution<float> uniform (0.0f, 1.0f);
  std::vector<float> v (n);
  for (float &x : v)
    x = uniform (generator);
  return v;
}

} // namespace

TEST (JosephRuns, GroupsConsecutiveAnglesOfOneClass)
{
  using Run = std::tuple<bool, guint, guint>;
  struct {
    const char *name;
    std::vector<float> table;
    guint offset, n;
    std::vector<Run> runs;
  } cases[] = {
    { "three runs", sin_cos ({ deg (0), deg (10), deg (80), deg (90), deg (100), deg (170) }), 0, 6,
        { { true, 0, 2 }, { false, 2, 5 }, { true, 5, 6 } } },
    { "one angle", sin_cos ({ 0, 0, 0, 0, 0, 0 }), 4, 1, { { true, 4, 5 } } },
    // |cos| = |sin| counts as vertical; a NaN entry as horizontal.
    { "equal magnitudes", { 1.0f, -1.0f, 1.0f, 1.0f }, 0, 2, { { true, 0, 2 } } },
    { "NaN", { NAN, 0.0f, 1.0f, 1.0f }, 0, 2, { { false, 0, 1 }, { true, 1, 2 } } },
    { "nothing", sin_cos ({ 0 }), 0, 0, {} },
  };
  for (auto &c : cases)
    {
      std::vector<Run> runs;
      joseph::for_each_run (c.table.data (), c.table.size () / 2, c.offset, c.n,
          [&] (bool vertical, guint start, guint end) { runs.emplace_back (vertical, start, end); });
      EXPECT_EQ (runs, c.runs) << c.name;
    }
}

class JosephTest : public ResourcesTest {
protected:
  UfoProjector *projector = nullptr;
  void
  SetUp () override
  {
    ResourcesTest::SetUp ();
    projector = joseph ();
    ASSERT_NE (projector, nullptr);
  }
  void
  TearDown () override
  {
    g_clear_object (&projector);
    ResourcesTest::TearDown ();
  }

  std::vector<float>
  project (const UfoScanGeometry &g, const std::vector<float> &angles, const std::vector<float> &volume)
  {
    UfoBuffer *v = buffer (g.volume_width, g.volume_height, volume);
    UfoBuffer *s = buffer (g.n_detectors, g.n_angles, std::vector<float> (g.n_detectors * g.n_angles, 0.0f));
    UfoBuffer *t = table (angles);
    ufo_projector_FP (projector, &g, t, 0, g.n_angles, v, s, 1.0f);
    std::vector<float> result = read (s);
    g_object_unref (v);
    g_object_unref (s);
    g_object_unref (t);
    return result;
  }
};

TEST_F (JosephTest, SinglePixelProjectsToHandValues)
{
  // A 5 x 5 volume with one pixel of 1 at column 3, row 1 (or as given),
  // five detectors.  At 0 the sinogram row holds the column sums, at 90
  // degrees the row sums, at 180 the mirrored column sums; at 45 degrees
  // the ray through the pixel's centre crosses it over sqrt 2; at 60
  // degrees the pixel falls between detectors 2 and 3, each of which sees
  // the interpolation weight 1 - 0.5 / sin 60 over sin 60.
  const double split = (1.0 - 0.5 / std::sin (G_PI / 3)) / std::sin (G_PI / 3);
  struct {
    const char *name;
    float angle;
    int i, j;
    float scale;
    std::vector<double> expected;
  } cases[] = {
    { "0", 0.0f, 3, 1, 1.0f, { 0, 0, 0, 1, 0 } },
    { "90", deg (90), 3, 1, 1.0f, { 0, 1, 0, 0, 0 } },
    { "180", deg (180), 3, 1, 1.0f, { 0, 1, 0, 0, 0 } },
    { "45", deg (45), 3, 1, 1.0f, { 0, 0, G_SQRT2, 0, 0 } },
    { "60", deg (60), 3, 2, 1.0f, { 0, 0, split, split, 0 } },
    { "scale 2", 0.0f, 3, 1, 2.0f, { 0, 0, 0, 2, 0 } },
  };
  for (auto &c : cases)
    {
      UfoScanGeometry g = { 5, 5, 1, 5, c.scale };
      std::vector<float> volume (25, 0.0f);
      volume[c.j * 5 + c.i] = 1.0f;
      std::vector<float> row = project (g, { c.angle }, volume);
      for (int k = 0; k < 5; k++)
        EXPECT_NEAR (row[k], c.expected[k], 1e-5) << c.name << " detector " << k;
    }
}

TEST_F (JosephTest, SquareProjectsToItsSideLength)
{
  // A centred 4 x 4 square of ones in an 8 x 8 volume.
  UfoScanGeometry g = { 8, 8, 2, 8, 1.0f };
  std::vector<float> volume (64, 0.0f);
  for (int j = 2; j < 6; j++)
    for (int i = 2; i < 6; i++)
      volume[j * 8 + i] = 1.0f;
  std::vector<float> sinogram = project (g, { 0.0f, deg (90) }, volume);
  for (int a = 0; a < 2; a++)
    for (int k = 0; k < 8; k++)
      EXPECT_NEAR (sinogram[a * 8 + k], (k >= 2 && k < 6) ? 4.0f : 0.0f, 1e-5)
          << "angle " << a << " detector " << k;
}

TEST_F (JosephTest, MatchesTheHostComputationAtManyAngles)
{
  // Rectangular volume, more detectors than columns, angles over half a
  // turn in both classes.
  UfoScanGeometry g = { 9, 7, 12, 13, 1.5f };
  std::vector<float> angles;
  for (guint a = 0; a < g.n_angles; a++)
    angles.push_back (deg (7.0f + 15.0f * a));
  std::vector<float> volume = random_values (9 * 7, 1);
  std::vector<float> expected = reference_fp (volume, g, sin_cos (angles));
  std::vector<float> sinogram = project (g, angles, volume);
  ASSERT_EQ (sinogram.size (), expected.size ());
  for (size_t e = 0; e < expected.size (); e++)
    EXPECT_NEAR (sinogram[e], expected[e], 1e-4 * (1 + std::fabs (expected[e])))
        << "angle " << e / g.n_detectors << " detector " << e % g.n_detectors;
}

TEST_F (JosephTest, DiskProjectsToItsChordLengths)
{
  // A disk off the volume's centre, its pixels weighted by the part of
  // them it covers.  The line integral of detector position t at angle a
  // is the chord 2 sqrt (R^2 - d^2), d the distance of the ray from the
  // disk's centre, times the scale; a row's sum is the disk's area times
  // the scale.  Nothing here uses Joseph's interpolation.
  const int w = 48, h = 40, n_det = 61;
  const double radius = 12.0, dx = 4.0, dy = -3.0;
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  std::vector<float> volume (w * h, 0.0f);
  const int sub = 16;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      {
        int inside = 0;
        for (int q = 0; q < sub; q++)
          for (int p = 0; p < sub; p++)
            {
              double x = i - cx - 0.5 + (p + 0.5) / sub - dx;
              double y = j - cy - 0.5 + (q + 0.5) / sub - dy;
              inside += x * x + y * y < radius * radius;
            }
        volume[j * w + i] = float (inside) / (sub * sub);
      }

  struct {
    const char *name;
    float angle;
    float scale;
  } cases[] = {
    { "0", 0.0f, 1.0f },
    { "23", deg (23), 1.0f },
    { "45", deg (45), 1.0f },
    { "67", deg (67), 1.0f },
    { "90", deg (90), 1.0f },
    { "131", deg (131), 1.0f },
    { "180", deg (180), 1.0f },
    { "250", deg (250), 1.0f },
    { "23, scale 0.5", deg (23), 0.5f },
  };
  for (auto &c : cases)
    {
      UfoScanGeometry g = { w, h, 1, n_det, c.scale };
      std::vector<float> row = project (g, { c.angle }, volume);
      double s = std::sin (c.angle), co = std::cos (c.angle);
      double sum = 0.0;
      for (int k = 0; k < n_det; k++)
        {
          double t = k - (n_det - 1) / 2.0;
          double d = t - (dx * co + dy * s);
          double chord = std::fabs (d) < radius ? 2.0 * std::sqrt (radius * radius - d * d) : 0.0;
          // Away from the rim the interpolation follows the chord to a
          // few tenths of a pixel; a detector or centre off by half a
          // pixel would miss it there by more than a pixel.
          if (std::fabs (d) < radius - 2.0 || std::fabs (d) > radius + 2.0)
            {
              EXPECT_NEAR (row[k], c.scale * chord, 0.4 * c.scale) << c.name << " detector " << k;
            }
          sum += row[k];
        }
      EXPECT_NEAR (sum, c.scale * G_PI * radius * radius, 0.005 * c.scale * G_PI * radius * radius) << c.name;
    }
}

TEST_F (JosephTest, PartialProjectionAddsScaledRowsAndKeepsTheOthers)
{
  UfoScanGeometry g = { 6, 6, 6, 7, 1.0f };
  std::vector<float> angles = { 0.1f, 0.5f, 0.9f, 1.3f, 1.7f, 2.1f };
  std::vector<float> volume = random_values (36, 2);
  std::vector<float> full = reference_fp (volume, g, sin_cos (angles));

  UfoBuffer *v = buffer (6, 6, volume);
  UfoBuffer *s = buffer (7, 6, std::vector<float> (42, 3.0f));
  UfoBuffer *t = table (angles);
  ufo_projector_FP (projector, &g, t, 4, 1, v, s, -2.0f);
  std::vector<float> sinogram = read (s);
  for (int a = 0; a < 6; a++)
    for (int k = 0; k < 7; k++)
      {
        float expected = a == 4 ? 3.0f - 2.0f * full[a * 7 + k] : 3.0f;
        EXPECT_NEAR (sinogram[a * 7 + k], expected, 1e-4) << "angle " << a << " detector " << k;
      }
  g_object_unref (v);
  g_object_unref (s);
  g_object_unref (t);
}

TEST_F (JosephTest, BackProjectionIsTheTranspose)
{
  // <A x, y> = <x, A^T y> for the full angle set and for a sub-range.
  UfoScanGeometry g = { 8, 6, 10, 9, 1.25f };
  std::vector<float> angles;
  for (guint a = 0; a < g.n_angles; a++)
    angles.push_back (deg (3.0f + 18.0f * a));
  std::vector<float> x = random_values (8 * 6, 3);
  std::vector<float> y = random_values (9 * 10, 4);
  std::vector<float> ax = project (g, angles, x);

  for (auto [offset, n] : { std::pair<guint, guint> (0, 10), { 3, 4 } })
    {
      UfoBuffer *sino = buffer (9, 10, y);
      UfoBuffer *vol = buffer (8, 6, std::vector<float> (48, 0.0f));
      UfoBuffer *t = table (angles);
      ufo_projector_BP (projector, &g, t, offset, n, sino, vol);
      std::vector<float> aty = read (vol);
      g_object_unref (sino);
      g_object_unref (vol);
      g_object_unref (t);

      double lhs = 0, rhs = 0;
      for (guint a = offset; a < offset + n; a++)
        for (guint k = 0; k < 9; k++)
          lhs += double (ax[a * 9 + k]) * y[a * 9 + k];
      for (size_t e = 0; e < x.size (); e++)
        rhs += double (x[e]) * aty[e];
      EXPECT_NEAR (lhs, rhs, 1e-4 * std::fabs (lhs)) << "offset " << offset;
    }
}

TEST_F (JosephTest, WeightsAreReciprocalsOfProjectedOnes)
{
  UfoScanGeometry g = { 4, 4, 3, 4, 1.0f };
  std::vector<float> angles = { 0.0f, deg (30), deg (90) };
  UfoBuffer *t = table (angles);

  UfoBuffer *rays = buffer (4, 3, std::vector<float> (12, 5.0f));
  ufo_projector_compute_rays_weights (projector, &g, t, rays);
  std::vector<float> ones_fp = reference_fp (std::vector<float> (16, 1.0f), g, sin_cos (angles));
  std::vector<float> weights = read (rays);
  for (size_t e = 0; e < weights.size (); e++)
    EXPECT_NEAR (weights[e], 1.0f / ones_fp[e], 1e-4) << e;

  // The pixel weights of angle 0 alone: every pixel's column reaches one
  // detector with weight 1.
  UfoBuffer *pixels = buffer (4, 4, std::vector<float> (16, 5.0f));
  ufo_projector_compute_pixel_weights (projector, &g, t, 0, 1, pixels);
  for (float w : read (pixels))
    EXPECT_NEAR (w, 1.0f, 1e-5);
  // Angles 0 and 30 degrees together: the back projection of ones.
  ufo_projector_compute_pixel_weights (projector, &g, t, 0, 2, pixels);
  UfoBuffer *ones = buffer (4, 3, std::vector<float> (12, 1.0f));
  UfoBuffer *bp = buffer (4, 4, std::vector<float> (16, 0.0f));
  ufo_projector_BP (projector, &g, t, 0, 2, ones, bp);
  std::vector<float> sums = read (bp);
  weights = read (pixels);
  for (size_t e = 0; e < weights.size (); e++)
    EXPECT_NEAR (weights[e], 1.0f / sums[e], 1e-4) << e;

  g_object_unref (ones);
  g_object_unref (bp);
  g_object_unref (pixels);
  g_object_unref (rays);
  g_object_unref (t);
}

TEST_F (ResourcesTest, JosephReadinessBeforeAndAfterInitialize)
{
  GError *error = nullptr;
  UfoProjector *p = ufo_plugin_manager_get_projector (manager, "joseph", &error);
  ASSERT_NE (p, nullptr);
  UfoProjectorClass *klass = UFO_PROJECTOR_GET_CLASS (p);

  // Without resources the base class's reason is handed on.
  EXPECT_FALSE (klass->initialized (p, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Projector is not inititalized: the UfoResources did not set and/or "
                                "OpenCL.");
  g_clear_error (&error);
  ufo_projector_initialize (p, &error);
  EXPECT_NE (error, nullptr);
  g_clear_error (&error);

  ufo_projector_set_resources (p, resources);
  EXPECT_FALSE (klass->initialized (p, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, UFO_PROJECTOR_ERROR);
  EXPECT_EQ (error->code, 0);
  EXPECT_STREQ (error->message, "Failed to initialize Joseph Projector: the kernels had not been "
                                "created.");
  g_clear_error (&error);

  ufo_projector_initialize (p, &error);
  ASSERT_EQ (error, nullptr) << error->message;
  EXPECT_TRUE (klass->initialized (p, &error));
  g_object_unref (p);
}

TEST_F (ResourcesTest, JosephInitializeStopsAtTheFirstMissingKernel)
{
  // A kernel source of the same name that holds only the first kernel,
  // found before ours.
  gchar *folder = g_dir_make_tmp ("mutomo-kernels-XXXXXX", NULL);
  ASSERT_NE (folder, nullptr);
  gchar *source = g_build_filename (folder, "joseph-projector.cl", NULL);
  ASSERT_TRUE (g_file_set_contents (
      source, "__kernel void FP_horizontal (__global float *a) { a[0] = 0.0f; }\n", -1, NULL));
  ufo_resources_add_path (resources, folder);

  GError *error = nullptr;
  UfoProjector *p = ufo_plugin_manager_get_projector (manager, "joseph", &error);
  ASSERT_NE (p, nullptr);
  ufo_projector_set_resources (p, resources);
  ufo_projector_initialize (p, &error);
  ASSERT_NE (error, nullptr);
  EXPECT_NE (std::string (error->message).find ("FP_vertical"), std::string::npos) << error->message;
  g_clear_error (&error);

  EXPECT_FALSE (UFO_PROJECTOR_GET_CLASS (p)->initialized (p, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Failed to initialize Joseph Projector: the kernels had not been "
                                "created.");
  g_clear_error (&error);
  g_object_unref (p);
  g_unlink (source);
  g_rmdir (folder);
  g_free (source);
  g_free (folder);
}
