// The reconstruction, projector and regulariser base classes: readiness,
// argument checks, the sine/cosine table and the command-queue mapping.
#include "mutomo-test.h"
#include "log-capture.h"

// A solver and a projector that record what the base classes hand them.
struct Recorder {
  int iterations = 0;
  // Stays 0 until a run gets through, as mutomo_iterate rejects a limit of 0 before the slot.
  guint last_max_iterations = 0;
  int projector_maps = 0;
  // Starts at a value no test maps, so that index 0 arriving from the solver can be told from no
  // call at all.
  guint projector_index = G_MAXUINT;
  int regularizer_maps = 0;
};
// Global because the slots are plain C functions without access to the fixture. SetUp resets it
// for each test.
static Recorder recorder;

typedef struct {
  // The parent struct must come first: GObject casts the same address between parent and child
  // types. The class structs follow the same rule.
  Mutomo parent_instance;
} TestSolver;
typedef struct {
  MutomoClass parent_class;
} TestSolverClass;
GType test_solver_get_type (void);
G_DEFINE_TYPE (TestSolver, test_solver, MUTOMO_TYPE_MUTOMO)

static void
test_solver_iterate (Mutomo *, UfoBuffer *, UfoBuffer *, guint max, GError **)
{
  // Counts entries into the slot, which shows whether mutomo_iterate let a call through its
  // checks.
  recorder.iterations++;
  recorder.last_max_iterations = max;
}
static void
test_solver_class_init (TestSolverClass *klass)
{
  // The one slot replaced; the setters and accessors under test remain the defaults of the base.
  MUTOMO_CLASS (klass)->iterate = test_solver_iterate;
}
static void
test_solver_init (TestSolver *)
{
}

typedef struct {
  UfoProjector parent_instance;
} TestProjector;
typedef struct {
  UfoProjectorClass parent_class;
} TestProjectorClass;
GType test_projector_get_type (void);
G_DEFINE_TYPE (TestProjector, test_projector, UFO_TYPE_PROJECTOR)

static void
test_projector_map (UfoProjector *projector, guint index)
{
  recorder.projector_maps++;
  recorder.projector_index = index;
  // Chains up so that the base still stores the index; without it the projector would record the
  // call but keep its old queue.
  _ufo_projector_map_command_queues (projector, index);
}
// Kept outside Recorder, so SetUp does not reset it. ProjectorArgumentChecks expects it to start
// at 0, and another test reaching test_projector_fp would shift that count.
static int fp_calls = 0;
static void
test_projector_fp (
    UfoProjector *, const UfoScanGeometry *, UfoBuffer *, guint, guint, UfoBuffer *, UfoBuffer *, gfloat)
{
  fp_calls++;
}
static void
test_projector_class_init (TestProjectorClass *klass)
{
  UFO_PROJECTOR_CLASS (klass)->map_command_queues = test_projector_map;
  UFO_PROJECTOR_CLASS (klass)->FP = test_projector_fp;
}
static void
test_projector_init (TestProjector *)
{
}

typedef struct {
  UfoRegularizer parent_instance;
} TestRegularizer;
typedef struct {
  UfoRegularizerClass parent_class;
} TestRegularizerClass;
GType test_regularizer_get_type (void);
G_DEFINE_TYPE (TestRegularizer, test_regularizer, UFO_TYPE_REGULARIZER)

static void
test_regularizer_map (UfoRegularizer *, guint)
{
  // Does not chain up: the tests ask only whether the solver made the call.
  recorder.regularizer_maps++;
}
static void
test_regularizer_class_init (TestRegularizerClass *klass)
{
  UFO_REGULARIZER_CLASS (klass)->map_command_queues = test_regularizer_map;
}
static void
test_regularizer_init (TestRegularizer *)
{
}

// Subclasses that implement no slot: the base types are abstract, and
// what a subclass leaves out is the base's default.
typedef struct {
  UfoProjector parent_instance;
} PlainProjector;
typedef struct {
  UfoProjectorClass parent_class;
} PlainProjectorClass;
GType plain_projector_get_type (void);
// Leaves the class empty, which makes the type concrete while keeping the base's defaults,
// including those that abort.
G_DEFINE_TYPE (PlainProjector, plain_projector, UFO_TYPE_PROJECTOR)
static void
plain_projector_class_init (PlainProjectorClass *)
{
}
static void
plain_projector_init (PlainProjector *)
{
}

typedef struct {
  UfoRegularizer parent_instance;
} PlainRegularizer;
typedef struct {
  UfoRegularizerClass parent_class;
} PlainRegularizerClass;
GType plain_regularizer_get_type (void);
// Serves the regulariser tests in the same way: it can be created, and its process slot is still
// the aborting one.
G_DEFINE_TYPE (PlainRegularizer, plain_regularizer, UFO_TYPE_REGULARIZER)
static void
plain_regularizer_class_init (PlainRegularizerClass *)
{
}
static void
plain_regularizer_init (PlainRegularizer *)
{
}

// Gives each test a fresh solver with nothing set on it and a recording projector that is not yet
// assigned. Tests call the setters themselves, so that they control which prerequisite is missing.
class BaseTest : public ResourcesTest {
protected:
  Mutomo *solver = nullptr;
  UfoProjector *projector = nullptr;
  UfoBuffer *x = nullptr;
  UfoBuffer *b = nullptr;
  // Chosen for their simple sines and cosines: 0, 1, 0 and 1, 0, -1.
  const gfloat angles[3] = { 0.0f, float (G_PI / 2), float (G_PI) };

  void
  SetUp () override
  {
    // The parent fixture is set up first and torn down last, so that the objects made here live
    // within its lifetime.
    ResourcesTest::SetUp ();
    recorder = Recorder ();
    solver = MUTOMO (g_object_new (test_solver_get_type (), NULL));
    projector = UFO_PROJECTOR (g_object_new (test_projector_get_type (), NULL));
    x = buffer (2, 2, { 0, 0, 0, 0 });
    b = buffer (2, 3, { 0, 0, 0, 0, 0, 0 });
  }
  void
  TearDown () override
  {
    // g_clear_object accepts a NULL member, which lets a test release the solver or projector
    // early.
    g_clear_object (&x);
    g_clear_object (&b);
    g_clear_object (&projector);
    g_clear_object (&solver);
    ResourcesTest::TearDown ();
  }

  // Runs the solver with a limit of 3 and returns the error text, or an empty string on success.
  // It also checks the domain and code of an error and frees it.
  std::string
  iterate_error ()
  {
    GError *error = nullptr;
    mutomo_iterate (solver, x, b, 3, &error);
    if (error == nullptr)
      return "";
    EXPECT_EQ (error->domain, MUTOMO_ERROR);
    EXPECT_EQ (error->code, 0);
    std::string message = error->message;
    g_error_free (error);
    return message;
  }
};

TEST_F (BaseTest, ReadinessIsCheckedInOrder)
{
  // The third member is the number of angles and matches the angles array. The other two differ
  // from this one in a single member each, so only that member can make them invalid.
  const UfoScanGeometry good = { 2, 2, 3, 2, 1.0f };
  const UfoScanGeometry narrow = { 1, 2, 3, 2, 1.0f };
  const UfoScanGeometry unscaled = { 2, 2, 3, 2, 0.0f };
  struct {
    const char *name;
    bool resources;
    const UfoScanGeometry *geometry;
    bool projector;
    const char *error;
  } cases[] = {
    { "nothing set", false, nullptr, false, "Algorithm is not ready: resources did not set." },
    { "no geometry", true, nullptr, true, "Algorithm is not ready: the geometry is invalid." },
    { "width 1", true, &narrow, true, "Algorithm is not ready: the geometry is invalid." },
    { "scale 0", true, &unscaled, true, "Algorithm is not ready: the geometry is invalid." },
    { "no projector", true, &good, false, "Algorithm is not ready: the projector is not assigned." },
    { "ready", true, &good, true, "" },
  };
  for (auto &c : cases)
    {
      // A new solver for each case, since settings from the previous case would otherwise carry
      // over and hide a missing one.
      g_clear_object (&solver);
      solver = MUTOMO (g_object_new (test_solver_get_type (), NULL));
      if (c.resources)
        mutomo_set_resources (solver, resources);
      if (c.geometry)
        mutomo_set_geometry (solver, c.geometry, angles);
      if (c.projector)
        mutomo_set_projector (solver, projector);
      recorder.iterations = 0;
      EXPECT_EQ (iterate_error (), c.error) << c.name;
      // A non-empty expected message means the slot must not have run; an empty one means exactly
      // one run.
      EXPECT_EQ (recorder.iterations, c.error[0] ? 0 : 1) << c.name;
    }
  // The last case is the one that succeeds, so this is the limit that iterate_error passed,
  // unchanged.
  EXPECT_EQ (recorder.last_max_iterations, 3u);
}

TEST_F (BaseTest, ArgumentChecksOfIterate)
{
  LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
  const UfoScanGeometry good = { 2, 2, 3, 2, 1.0f };
  // The solver is made fully ready, so the rejections below can come only from the arguments.
  mutomo_set_resources (solver, resources);
  mutomo_set_geometry (solver, &good, angles);
  mutomo_set_projector (solver, projector);

  GError *error = nullptr;
  mutomo_iterate (solver, x, b, 0, &error);
  // Failed argument checks log a critical message but do not fill the error, so callers cannot
  // detect them through it.
  EXPECT_EQ (error, nullptr);
  mutomo_iterate (solver, x, nullptr, 1, &error);
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (recorder.iterations, 0);
  // One line for the limit of 0 and one for the missing sinogram.
  EXPECT_EQ (log.lines.size (), 2u);
  EXPECT_TRUE (log.has ("max_iterations != 0"));

  // Another object: the error is set and the check is logged.
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  // The unchecked cast gets the foreign object to the function's own type test; the MUTOMO macro
  // would check the type first.
  mutomo_iterate (reinterpret_cast<Mutomo *> (other), x, b, 1, &error);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "The passed object is not ART.");
  EXPECT_EQ (error->code, 0);
  EXPECT_EQ (log.lines.size (), 3u);
  // With the error location already filled only the warning is logged.
  mutomo_iterate (reinterpret_cast<Mutomo *> (other), x, b, 1, &error);
  EXPECT_TRUE (log.has ("*error == NULL"));
  // The first error survives the second call, since GLib does not overwrite a filled location.
  EXPECT_STREQ (error->message, "The passed object is not ART.");
  g_error_free (error);
  g_object_unref (other);
}

TEST_F (BaseTest, GeometryFillsTheSineCosineTable)
{
  mutomo_set_resources (solver, resources);
  const UfoScanGeometry g = { 2, 2, 3, 2, 1.0f };
  mutomo_set_geometry (solver, &g, angles);
  UfoBuffer *table = prot_mutomo_get_sin_cos_values (solver);
  ASSERT_NE (table, nullptr);
  UfoRequisition r;
  ufo_buffer_get_requisition (table, &r);
  EXPECT_EQ (r.dims[0], 3u);
  EXPECT_EQ (r.dims[1], 2u);
  // Three sines, then three cosines, for 0, pi/2 and pi. The comparison needs a tolerance because
  // float pi is not exact: its computed sine is tiny but not 0.
  const std::vector<float> expected = { 0, 1, 0, 1, 0, -1 };
  std::vector<float> values = read (table);
  for (size_t i = 0; i < expected.size (); i++)
    EXPECT_NEAR (values[i], expected[i], 1e-6) << i;
  EXPECT_EQ (prot_mutomo_get_geometry (solver)->n_angles, 3u);

  // A new geometry resizes the same table.
  const UfoScanGeometry g2 = { 2, 2, 2, 2, 1.0f };
  const gfloat two[2] = { float (G_PI / 6), 0.0f };
  mutomo_set_geometry (solver, &g2, two);
  // The same pointer as before shows that the buffer was resized and not replaced.
  EXPECT_EQ (prot_mutomo_get_sin_cos_values (solver), table);
  ufo_buffer_get_requisition (table, &r);
  EXPECT_EQ (r.dims[0], 2u);
  values = read (table);
  // Two angles give 2 x 2 values, so nothing of the earlier six is left in view.
  ASSERT_EQ (values.size (), 4u);
  EXPECT_NEAR (values[0], 0.5, 1e-6);
  // The cosine of angle i sits at n_angles + i, so for the second angle, 0, it is index 2 + 1 = 3.
  EXPECT_NEAR (values[3], 1.0, 1e-6);
}

TEST_F (BaseTest, GeometryBeforeResourcesIsFatal)
{
  // In this style the child process runs the test binary afresh instead of only forking, which
  // matters when libraries have started threads.
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  const UfoScanGeometry g = { 2, 2, 3, 2, 1.0f };
  EXPECT_DEATH (mutomo_set_geometry (solver, &g, angles), "Resources must be set before geometry.");
}

TEST_F (BaseTest, BaseIterateMustBeReimplemented)
{
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  Mutomo *plain = MUTOMO (g_object_new (MUTOMO_TYPE_MUTOMO, NULL));
  const UfoScanGeometry g = { 2, 2, 3, 2, 1.0f };
  // All three prerequisites are supplied; otherwise mutomo_iterate would return with an error
  // before reaching the default slot that aborts.
  mutomo_set_resources (plain, resources);
  mutomo_set_geometry (plain, &g, angles);
  mutomo_set_projector (plain, projector);
  EXPECT_DEATH (mutomo_iterate (plain, x, b, 1, NULL), "The 'iterate' method should be reimplemented.");
  // The abort happens in a child process, so the object still exists here and must be released.
  g_object_unref (plain);
}

TEST_F (BaseTest, CommandQueueIndexGoesToProjectorAndRegularizer)
{
  const UfoScanGeometry g = { 2, 2, 3, 2, 1.0f };
  mutomo_set_resources (solver, resources);
  mutomo_set_geometry (solver, &g, angles);
  mutomo_set_projector (solver, projector);
  // Mapping alone notifies nobody: the count of 1 checked below comes from the iterate call.
  mutomo_map_command_queues (solver, 0);

  // Without a regulariser only the projector is told.
  EXPECT_EQ (iterate_error (), "");
  EXPECT_EQ (recorder.projector_maps, 1);
  EXPECT_EQ (recorder.projector_index, 0u);
  EXPECT_EQ (recorder.regularizer_maps, 0);

  UfoRegularizer *regularizer = UFO_REGULARIZER (g_object_new (test_regularizer_get_type (), NULL));
  mutomo_set_regularizer (solver, regularizer);
  EXPECT_EQ (prot_mutomo_get_regularizer (solver), regularizer);
  mutomo_map_command_queues (solver, 5);
  EXPECT_EQ (iterate_error (), "");
  // Counts add up over both runs: the projector was told twice, the regulariser only in the second
  // run, after being assigned.
  EXPECT_EQ (recorder.projector_maps, 2);
  EXPECT_EQ (recorder.projector_index, 5u);
  EXPECT_EQ (recorder.regularizer_maps, 1);
  // Index 5 is beyond the one queue of the CPU device.
  EXPECT_EQ (prot_mutomo_get_command_queue (solver), nullptr);
  // Drops the test's own reference; the solver keeps its reference until it is disposed in
  // TearDown.
  g_object_unref (regularizer);
}

TEST_F (BaseTest, PositiveConstraintProperty)
{
  // Starts as the opposite of the expected value, so a read that did nothing would fail the test.
  gboolean posc = TRUE;
  g_object_get (solver, "posc", &posc, NULL);
  EXPECT_FALSE (posc);
  g_object_set (solver, "posc", TRUE, NULL);
  g_object_get (solver, "posc", &posc, NULL);
  EXPECT_TRUE (posc);
}

TEST_F (BaseTest, DisposeReleasesWhatTheObjectHolds)
{
  const UfoScanGeometry g = { 2, 2, 3, 2, 1.0f };
  mutomo_set_resources (solver, resources);
  mutomo_set_geometry (solver, &g, angles);
  mutomo_set_projector (solver, projector);
  // The weak pointer sets the fixture's projector member to NULL when the object dies, without
  // keeping it alive.
  g_object_add_weak_pointer (G_OBJECT (projector), reinterpret_cast<gpointer *> (&projector));
  g_object_unref (projector);
  // The test has given up its reference, so the solver's is the only one left and the projector
  // must still exist.
  EXPECT_NE (projector, nullptr);
  LogCapture log ("Mutomo", G_LOG_LEVEL_MESSAGE);
  g_clear_object (&solver);
  // Turning NULL proves that disposing of the solver released the last reference. TearDown then
  // finds both members NULL and skips them.
  EXPECT_EQ (projector, nullptr);
  EXPECT_TRUE (log.has ("Mutomo: finalized"));
}

// Projector base class.

TEST_F (BaseTest, ProjectorTypeErrorAndReadiness)
{
  GError *error = nullptr;
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  // The type test in the public function must stop the call here, since the foreign object has no
  // projector class to dispatch through.
  ufo_projector_initialize (reinterpret_cast<UfoProjector *> (other), &error);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, UFO_PROJECTOR_ERROR);
  EXPECT_EQ (error->code, 0);
  EXPECT_STREQ (error->message, "The passed object is not Projector.");
  g_clear_error (&error);
  // For a real projector the helper returns FALSE and leaves the error empty.
  EXPECT_FALSE (projector_type_error (projector, &error));
  g_object_unref (other);

  UfoProjector *base = UFO_PROJECTOR (g_object_new (plain_projector_get_type (), NULL));
  UfoProjectorClass *klass = UFO_PROJECTOR_GET_CLASS (base);
  // Called through the class struct to reach the default that the empty subclass inherited.
  EXPECT_FALSE (klass->initialized (base, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Projector is not inititalized: the UfoResources did not set and/or "
                                "OpenCL.");
  g_clear_error (&error);
  ufo_projector_set_resources (base, resources);
  EXPECT_TRUE (klass->initialized (base, &error));
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (prot_ufo_projector_get_resources (base), resources);
  EXPECT_EQ (prot_ufo_projector_get_command_queue (base), queue);
  ufo_projector_map_command_queues (base, 1);
  // The fixture has one queue, so index 0 gave it above and index 1 gives NULL.
  EXPECT_EQ (prot_ufo_projector_get_command_queue (base), nullptr);
  g_object_unref (base);
}

TEST_F (BaseTest, ProjectorArgumentChecks)
{
  LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
  const UfoScanGeometry g = { 2, 2, 3, 2, 1.0f };
  UfoBuffer *t = table ({ 0.0f, 1.0f, 2.0f });
  // Three refused calls follow: two with n equal to 0 and one without geometry. They must leave
  // three log lines and no call to the slot.
  ufo_projector_FP (projector, &g, t, 0, 0, x, b, 1.0f);
  ufo_projector_BP (projector, &g, t, 0, 0, b, x);
  ufo_projector_FP (projector, NULL, t, 0, 1, x, b, 1.0f);
  EXPECT_EQ (log.lines.size (), 3u);
  EXPECT_TRUE (log.has ("n != 0"));
  EXPECT_EQ (fp_calls, 0);
  // With n raised to 1 and a geometry given, the same buffers pass, so the refusals did not come
  // from them.
  ufo_projector_FP (projector, &g, t, 0, 1, x, b, 1.0f);
  EXPECT_EQ (fp_calls, 1);
  g_object_unref (t);
}

TEST_F (BaseTest, ProjectorAbstractSlotsAreFatal)
{
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  UfoProjector *base = UFO_PROJECTOR (g_object_new (plain_projector_get_type (), NULL));
  const UfoScanGeometry g = { 2, 2, 3, 2, 1.0f };
  UfoBuffer *t = table ({ 0.0f, 1.0f, 2.0f });
  // Each statement runs and dies in its own child process, so one base object can serve the whole
  // series.
  EXPECT_DEATH (ufo_projector_initialize (base, NULL), "Method initialize is not implemented.");
  EXPECT_DEATH (ufo_projector_FP (base, &g, t, 0, 1, x, b, 1.0f), "Method FP is not implemented.");
  EXPECT_DEATH (ufo_projector_BP (base, &g, t, 0, 1, b, x), "Method BP is not implemented.");
  EXPECT_DEATH (
      ufo_projector_compute_rays_weights (base, &g, t, b), "Method compute_weights is not implemented.");
  // The arguments must be valid in these calls, or the public function would return early and no
  // abort would follow.
  EXPECT_DEATH (ufo_projector_compute_pixel_weights (base, &g, t, 0, 1, x),
      "Method compute_pixel_weights is not implemented.");
  g_object_unref (t);
  g_object_unref (base);
}

TEST_F (BaseTest, BaseTypesAreAbstractAndTheirConstructorsRefuse)
{
  EXPECT_TRUE (G_TYPE_IS_ABSTRACT (UFO_TYPE_PROJECTOR));
  EXPECT_TRUE (G_TYPE_IS_ABSTRACT (UFO_TYPE_REGULARIZER));
  LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
  // The constructors return NULL through a failed check, which accounts for the two critical lines
  // expected at the end.
  EXPECT_EQ (ufo_projector_new (), nullptr);
  EXPECT_EQ (ufo_regularizer_new (), nullptr);
  EXPECT_EQ (log.lines.size (), 2u);
}

// Regulariser base class.

static gfloat
zero_norm (UfoBuffer *, UfoResources *, gpointer)
{
  // Exists to be a non-NULL norm: ufo_regularizer_process refuses NULL before it reaches the slot.
  return 0.0f;
}

TEST_F (BaseTest, RegularizerIterationLimit)
{
  UfoRegularizer *r = UFO_REGULARIZER (g_object_new (plain_regularizer_get_type (), NULL));
  guint max = 0;
  g_object_get (r, "max-iterations", &max, NULL);
  // Comes from the instance init, as the property's declared default is not applied at
  // construction.
  EXPECT_EQ (max, 20u);
  {
    LogCapture log ("GLib-GObject", G_LOG_LEVEL_WARNING);
    // The property's minimum is 1, so GObject warns in its own log domain and does not call the
    // setter; the value stays at 20.
    g_object_set (r, "max-iterations", 0u, NULL);
    EXPECT_EQ (log.lines.size (), 1u);
  }
  g_object_get (r, "max-iterations", &max, NULL);
  EXPECT_EQ (max, 20u);
  g_object_set (r, "max-iterations", 7u, NULL);
  g_object_get (r, "max-iterations", &max, NULL);
  EXPECT_EQ (max, 7u);
  g_object_unref (r);
}

TEST_F (BaseTest, RegularizerChecksAndReadiness)
{
  UfoRegularizer *r = UFO_REGULARIZER (g_object_new (plain_regularizer_get_type (), NULL));
  GError *error = nullptr;
  EXPECT_FALSE (ufo_regularizer_initialize (r, &error));
  EXPECT_EQ (error, nullptr);

  {
    LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
    // Rejected by the argument check, so the inherited process slot, which would abort, is not
    // entered.
    EXPECT_FALSE (ufo_regularizer_process (r, x, NULL));
    EXPECT_TRUE (log.has ("norm != NULL"));
  }

  UfoRegularizerClass *klass = UFO_REGULARIZER_GET_CLASS (r);
  // No resources yet, so the slot answers FALSE with an error; after they are set below, the same
  // call gives TRUE.
  EXPECT_FALSE (klass->initialized (r, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, UFO_REGULARIZER_ERROR);
  EXPECT_STREQ (error->message, "Regularizer is not inititalized: resources did not set.");
  // The error must be emptied before it is passed on again, or GLib would complain about a filled
  // location.
  g_clear_error (&error);
  ufo_regularizer_set_resources (r, resources);
  EXPECT_TRUE (klass->initialized (r, &error));
  EXPECT_EQ (prot_ufo_regularizer_get_command_queue (r), queue);

  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  EXPECT_TRUE (ufo_regularizer_initialize (reinterpret_cast<UfoRegularizer *> (other), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "The passed object is not Regularizer.");
  g_clear_error (&error);
  {
    // The readiness slot reports the type error and the failed check.
    LogCapture log ("Mutomo", G_LOG_LEVEL_CRITICAL);
    EXPECT_FALSE (prot_ufo_regularizer_initialized (reinterpret_cast<UfoRegularizer *> (other), &error));
    // Matches the source text of the failed check, so renaming the helper or its arguments changes
    // what must be expected here.
    EXPECT_TRUE (log.has ("'!regularizer_type_error (self, error)'"));
    ASSERT_NE (error, nullptr);
    EXPECT_STREQ (error->message, "The passed object is not Regularizer.");
    g_clear_error (&error);
  }
  g_object_unref (other);
  g_object_unref (r);
}

TEST_F (BaseTest, RegularizerProcessMustBeReimplemented)
{
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  UfoRegularizer *r = UFO_REGULARIZER (g_object_new (plain_regularizer_get_type (), NULL));
  // Buffer and norm are both valid, which leaves the default slot as the source of the abort.
  EXPECT_DEATH (ufo_regularizer_process (r, x, zero_norm), "The 'process' method should be reimplemented.");
  g_object_unref (r);
}
