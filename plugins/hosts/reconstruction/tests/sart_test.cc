// The SART solver: sweep count and printed progress, the fall of the
// residual, reconstruction of a simple phantom, the positive constraint and
// the regulariser.
#include "event-count.h"
#include "mutomo-test.h"

#include <regex>

namespace {

// The residuals printed after each sweep.
std::vector<double>
residuals (const std::string &text)
{
  std::vector<double> values;
  // The character class also admits "nan", "inf" and a minus sign, which std::stod can parse, so a
  // diverging run shows up as a value and not as a missing entry.
  std::regex pattern (", residual: ([-0-9.naif]+)");
  for (auto it = std::sregex_iterator (text.begin (), text.end (), pattern); it != std::sregex_iterator ();
       ++it)
    values.push_back (std::stod ((*it)[1]));
  return values;
}

// Counts the places where needle starts. The search resumes one character further on, so
// overlapping matches count too: "aa" occurs twice in "aaa".
size_t
count (const std::string &text, const std::string &needle)
{
  size_t n = 0;
  for (size_t at = text.find (needle); at != std::string::npos; at = text.find (needle, at + 1))
    n++;
  return n;
}

} // namespace

// Holds a solver and a Joseph projector. A test calls prepare () first, as measure () and zeros ()
// read the geometry it stores and measure () also takes the solver's sine/cosine table; run ()
// then iterates and returns what was printed.
class SartTest : public ResourcesTest {
protected:
  Mutomo *solver = nullptr;
  UfoProjector *projector = nullptr;
  UfoScanGeometry geometry = {};
  std::vector<float> angles;

  void
  SetUp () override
  {
    // Makes the manager and the resources from which the solver and the projector are built.
    ResourcesTest::SetUp ();
    GError *error = nullptr;
    solver = ufo_plugin_manager_get_art (manager, "sart", &error);
    ASSERT_NE (solver, nullptr) << error->message;
    projector = joseph ();
    ASSERT_NE (projector, nullptr);
  }
  void
  TearDown () override
  {
    g_clear_object (&solver);
    g_clear_object (&projector);
    ResourcesTest::TearDown ();
  }

  // Spreads n_angles evenly over half a turn, leaving out pi itself: 8 angles run from 0 to 7/8
  // pi. The geometry comes by value, so a test may pass the member itself.
  void
  prepare (UfoScanGeometry g, guint n_angles)
  {
    g.n_angles = n_angles;
    geometry = g;
    angles.clear ();
    for (guint a = 0; a < n_angles; a++)
      angles.push_back (float (G_PI) * a / n_angles);
    mutomo_set_resources (solver, resources);
    // The solver gets the addresses of members, not of the parameter, so they stay valid after
    // this returns, until angles is filled again.
    mutomo_set_geometry (solver, &geometry, angles.data ());
    mutomo_set_projector (solver, projector);
  }

  // The sinogram of a volume, by the projector.
  UfoBuffer *
  measure (const std::vector<float> &volume)
  {
    UfoBuffer *v = buffer (geometry.volume_width, geometry.volume_height, volume);
    UfoBuffer *s = ufo_allocate_sinogram0 (&geometry, context, queue);
    // Projects all the angles, from 0 on, in one call. The caller owns the returned sinogram.
    ufo_projector_FP (
        projector, &geometry, prot_mutomo_get_sin_cos_values (solver), 0, geometry.n_angles, v, s, 1.0f);
    g_object_unref (v);
    return s;
  }

  UfoBuffer *
  zeros ()
  {
    return ufo_allocate_volume0 (&geometry, context, queue);
  }

  // Updates x in place. The capture is made before the solver starts, and its text is copied into
  // the result before the destructor puts the old print handler back.
  std::string
  run (UfoBuffer *x, UfoBuffer *b, guint max_iterations)
  {
    PrintCapture print;
    GError *error = nullptr;
    mutomo_iterate (solver, x, b, max_iterations, &error);
    EXPECT_EQ (error, nullptr) << error->message;
    return print.text;
  }
};

// A centred square of ones in a 12 x 12 volume.
static std::vector<float>
square_phantom ()
{
  // Row by row, so pixel (i, j) is at j * 12 + i. Rows 4 to 7 and columns 3 to 8 are set, 24 ones
  // in all.
  std::vector<float> v (144, 0.0f);
  for (int j = 4; j < 8; j++)
    for (int i = 3; i < 9; i++)
      v[j * 12 + i] = 1.0f;
  return v;
}

TEST_F (SartTest, OneSweepPrintsItsProgressOnce)
{
  // The first two numbers are the volume's width and height and the fourth is the number of
  // detector pixels; prepare () fills in the number of angles.
  prepare ({ 12, 12, 0, 17, 1.0f }, 8);
  UfoBuffer *b = measure (square_phantom ());
  UfoBuffer *x = zeros ();
  std::string text = run (x, b, 1);
  std::smatch m;
  // regex_match must cover the whole text, so a second progress line or any other output fails the
  // test. The blank before the comma is where the marks of the extra steps go.
  ASSERT_TRUE (std::regex_match (text, m, std::regex ("\nSART iteration: 0 , residual: [0-9]+\\.[0-9]{6}\n")))
      << text;
  g_object_unref (x);
  g_object_unref (b);
}

TEST_F (SartTest, ReconstructsASquareWithFallingResidual)
{
  prepare ({ 12, 12, 0, 17, 1.0f }, 24);
  std::vector<float> phantom = square_phantom ();
  UfoBuffer *b = measure (phantom);
  UfoBuffer *x = zeros ();
  std::vector<double> r = residuals (run (x, b, 60));
  // One residual for each allowed sweep: the solver did not stop early.
  ASSERT_EQ (r.size (), 60u);

  // The L1 norm of the measured data is where a zero estimate starts.
  double data = 0;
  for (float v : read (b))
    data += std::fabs (v);
  EXPECT_LT (r[0], data);
  // The factor allows a rise of 0.01 percent between sweeps, so that single-precision rounding
  // near convergence does not fail the test.
  for (size_t i = 1; i < r.size (); i++)
    EXPECT_LE (r[i], r[i - 1] * 1.0001) << "sweep " << i;
  EXPECT_LT (r.back (), 0.02 * data);

  std::vector<float> volume = read (x);
  double error = 0;
  // Takes the largest error of any pixel, so a single bad pixel cannot hide in an average.
  for (size_t e = 0; e < volume.size (); e++)
    error = std::max (error, double (std::fabs (volume[e] - phantom[e])));
  EXPECT_LT (error, 0.15);
  g_object_unref (x);
  g_object_unref (b);
}

// Measured data and starting estimate are both zero, so the first residual is exactly 0 and the
// solver ends there, although 50 sweeps are allowed.
TEST_F (SartTest, AnExactEstimateEndsAfterOneSweep)
{
  prepare ({ 12, 12, 0, 17, 1.0f }, 6);
  UfoBuffer *b = measure (std::vector<float> (144, 0.0f));
  UfoBuffer *x = zeros ();
  std::string text = run (x, b, 50);
  EXPECT_EQ (count (text, "SART iteration:"), 1u) << text;
  EXPECT_EQ (residuals (text), std::vector<double>{ 0.0 });
  for (float v : read (x))
    ASSERT_EQ (v, 0.0f);
  g_object_unref (x);
  g_object_unref (b);
}

TEST_F (SartTest, StopsAfter919SweepsWhateverTheLimit)
{
  // Data no volume reproduces: the residual stays above the threshold.
  prepare ({ 2, 2, 0, 3, 1.0f }, 4);
  // One row of three detector pixels for each of the four angles: 5 0 5, 0 5 0, 5 0 5, 0 5 0. The
  // row sums alternate between 10 and 5 although every angle views the same four pixels.
  UfoBuffer *b = buffer (3, 4, { 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0 });
  UfoBuffer *x = zeros ();
  std::string text = run (x, b, 5000);
  // Sweeps are numbered from 0, so the last of 919 is printed as 918.
  EXPECT_EQ (count (text, "SART iteration:"), 919u);
  EXPECT_NE (text.find ("SART iteration: 918 "), std::string::npos);
  g_object_unref (x);
  g_object_unref (b);
}

TEST_F (SartTest, PositiveConstraintAndRegularizerRunAfterEachSweep)
{
  prepare ({ 12, 12, 0, 17, 1.0f }, 8);
  // Data of a volume with negative values.
  std::vector<float> phantom = square_phantom ();
  // Every fifth pixel from 0 to 140, 29 in all, some of them inside the square.
  for (size_t e = 0; e < phantom.size (); e += 5)
    phantom[e] = -2.0f;
  UfoBuffer *b = measure (phantom);

  struct {
    const char *name;
    bool posc;
    bool regularize;
    const char *marks;
  } cases[] = {
    { "neither", false, false, "" },
    { "posc", true, false, " + POSC" },
    { "regularizer", false, true, " + Regularize" },
    { "both", true, true, " + POSC + Regularize" },
  };
  for (auto &c : cases)
    {
      // Set in every case, since the property would otherwise keep the value of the case before.
      g_object_set (solver, "posc", c.posc, NULL);
      UfoRegularizer *tv = nullptr;
      if (c.regularize)
        {
          GError *error = nullptr;
          tv = ufo_plugin_manager_get_regularizer (manager, "tv", &error);
          ASSERT_NE (tv, nullptr);
          ufo_regularizer_set_resources (tv, resources);
          mutomo_set_regularizer (solver, tv);
        }
      UfoBuffer *x = zeros ();
      std::string text = run (x, b, 3);
      for (int sweep = 0; sweep < 3; sweep++)
        {
          // The marks follow the sweep number and a blank, in the order in which the steps run:
          // the constraint first, then the regulariser. For "posc" the first line reads "SART
          // iteration: 0  + POSC, residual: ", with two blanks.
          std::string line = "\nSART iteration: " + std::to_string (sweep) + " " + c.marks + ", residual: ";
          EXPECT_NE (text.find (line), std::string::npos) << c.name << text;
        }
      // Starts at 0, so it ends below 0 only if some pixel is negative.
      float lowest = 0.0f;
      for (float v : read (x))
        lowest = std::min (lowest, v);
      // The cases without the constraint must keep a negative pixel. That shows the data really
      // calls for negative values, so the constrained cases do not pass by chance.
      if (c.posc)
        EXPECT_GE (lowest, 0.0f) << c.name;
      else
        EXPECT_LT (lowest, 0.0f) << c.name;
      g_object_unref (x);
      if (tv != nullptr)
        {
          // Leave the next solver run without a regulariser.
          g_clear_object (&solver);
          g_object_unref (tv);
          GError *error = nullptr;
          solver = ufo_plugin_manager_get_art (manager, "sart", &error);
          // The new solver knows no resources, geometry or projector yet. Passing the member
          // geometry works because prepare () takes it by value.
          prepare (geometry, geometry.n_angles);
        }
    }
  g_object_unref (b);
}

TEST_F (SartTest, BufferOperationsLeaveNoEventBehind)
{
  // Every buffer operation of a sweep, of the weights, of the positive
  // constraint and of the regulariser hands its event back; a run that kept
  // them would leave some alive for every angle of every sweep.
  prepare ({ 12, 12, 0, 17, 1.0f }, 8);
  UfoBuffer *b = measure (square_phantom ());
  g_object_set (solver, "posc", TRUE, NULL);
  GError *error = nullptr;
  UfoRegularizer *tv = ufo_plugin_manager_get_regularizer (manager, "tv", &error);
  ASSERT_NE (tv, nullptr) << error->message;
  ufo_regularizer_set_resources (tv, resources);
  mutomo_set_regularizer (solver, tv);
  UfoBuffer *x = zeros ();

  // Reset right before the run, so events from measuring the data and setting up are not counted.
  event_count::reset ();
  std::string text = run (x, b, 3);
  // Waits until all commands in the queue have completed, so the count is not taken while some are
  // still pending.
  ASSERT_EQ (clFinish (static_cast<cl_command_queue> (queue)), CL_SUCCESS);
  // Proves that the constraint and the regulariser ran; without them their buffer operations would
  // not be covered by the count.
  EXPECT_NE (text.find (" + POSC + Regularize"), std::string::npos) << text;
  EXPECT_EQ (event_count::outstanding (), 0u);

  g_object_unref (x);
  g_object_unref (tv);
  g_object_unref (b);
}

TEST_F (SartTest, SweepsMatchTheAlgorithmOnTheProjectorsMatrix)
{
  // The projector's matrix A, column by column from the forward projection
  // of each single pixel; SART worked on the host in double precision from
  // it: per angle i, x += lambda * (A_i^T (w_i (b_i - A_i x))) / (A_i^T 1),
  // w the reciprocal ray sums over all angles, lambda falling by 0.995.
  prepare ({ 6, 5, 0, 7, 1.0f }, 5);
  const guint nv = 6 * 5, nd = 7, na = 5;
  // One row per detector pixel and angle, one column per volume pixel: 35 x 30. Projecting a
  // volume with a single 1 at pixel p yields column p, because the projection is linear.
  std::vector<std::vector<double>> a (nd * na, std::vector<double> (nv));
  for (guint p = 0; p < nv; p++)
    {
      std::vector<float> pixel (nv, 0.0f);
      pixel[p] = 1.0f;
      UfoBuffer *column = measure (pixel);
      std::vector<float> values = read (column);
      for (guint e = 0; e < nd * na; e++)
        a[e][p] = values[e];
      g_object_unref (column);
    }
  std::vector<float> phantom (nv);
  // Repeats 0, 0.5, 1, 0.25, 0.75. The period of 5 does not divide the width of 6, so neighbouring
  // rows differ.
  for (guint p = 0; p < nv; p++)
    phantom[p] = float ((p * 7) % 5) * 0.25f;
  UfoBuffer *b = measure (phantom);
  std::vector<float> measured = read (b);

  std::vector<double> x (nv, 0.0), rays (nd * na, 0.0);
  // The row sums of the matrix, by which each ray's residual is divided below; every ray therefore
  // has to cross some pixel.
  for (guint e = 0; e < nd * na; e++)
    for (guint p = 0; p < nv; p++)
      rays[e] += a[e][p];
  double lambda = 1.0;
  const guint sweeps = 3;
  for (guint sweep = 0; sweep < sweeps; sweep++)
    {
      for (guint i = 0; i < na; i++)
        {
          // Both sums start afresh for each angle: pixels holds the column sums of this angle's
          // rays only, unlike rays, which is worked out once.
          std::vector<double> correction (nv, 0.0), pixels (nv, 0.0);
          for (guint k = 0; k < nd; k++)
            {
              // Matches the sinogram's order, angle by angle: detector pixel 3 of angle 2 is entry
              // 2 * 7 + 3 = 17.
              const guint e = i * nd + k;
              double r = measured[e];
              for (guint p = 0; p < nv; p++)
                r -= a[e][p] * x[p];
              r /= rays[e];
              for (guint p = 0; p < nv; p++)
                {
                  correction[p] += a[e][p] * r;
                  pixels[p] += a[e][p];
                }
            }
          // x changes only after all seven rays of the angle have been compared with it, so they
          // see the same estimate, while the next angle sees the updated one. Moving this into the
          // ray loop would give a different algorithm.
          for (guint p = 0; p < nv; p++)
            x[p] += lambda * correction[p] / pixels[p];
        }
      // Lowered once per sweep, not per angle: the three sweeps use 1, 0.995 and 0.990025.
      lambda *= 0.995;
    }

  UfoBuffer *estimate = zeros ();
  run (estimate, b, sweeps);
  std::vector<float> result = read (estimate);
  // The tolerance is absolute near zero and grows with the value: 1e-4 at 0 and 2e-4 at 1. It
  // leaves room for the solver's single precision against the double precision used here.
  for (guint p = 0; p < nv; p++)
    EXPECT_NEAR (result[p], x[p], 1e-4 * (1 + std::fabs (x[p]))) << p;
  g_object_unref (estimate);
  g_object_unref (b);
}
