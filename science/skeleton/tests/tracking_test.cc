// Tracking synthetic upper bodies whose joints are known, the tracker's
// properties, and tracking on a worker thread.
#include "figure.h"
#include "log-guard.h"
#include "main-loop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The figures are 160 x 120 cells of a 640 x 480 image: at 2 m a cell spans
// about 22 mm across and 17 mm down.
class TrackingTest : public ::testing::Test {
protected:
  LozarnSkeleton *tracker = nullptr;
  figure::Image image{ 160, 120, 4 };

  void
  SetUp () override
  {
    tracker = lozarn_skeleton_new ();
    g_object_set (tracker, "dimension-reduction", 4u, "enable-smoothing", FALSE, NULL);
    lozarn_skeleton_set_focus_point (tracker, 0, 0, 2000);
  }
  void
  TearDown () override
  {
    g_object_unref (tracker);
  }

  LozarnJointList
  track ()
  {
    GError *error = nullptr;
    LozarnJointList joints = lozarn_skeleton_track_joints_sync (
        tracker, image.depth.data (), image.width, image.height, nullptr, &error);
    EXPECT_EQ (error, nullptr);
    g_clear_error (&error);
    return joints;
  }

  // The joint's cell holds its depth, and the cell's point is the joint.
  void
  expect_consistent (LozarnJoint *joint)
  {
    ASSERT_EQ (joint->screen_x % 4, 0);
    ASSERT_EQ (joint->screen_y % 4, 0);
    int i = joint->screen_x / 4, j = joint->screen_y / 4;
    ASSERT_LT (i, image.width);
    ASSERT_LT (j, image.height);
    EXPECT_EQ (joint->z, image.at (i, j)) << joint->id;
    long double x, y;
    figure::cell_to_mm (image.width, image.height, 4, i, j, joint->z, &x, &y);
    EXPECT_NEAR (joint->x, (double) x, 1.0) << joint->id;
    EXPECT_NEAR (joint->y, (double) y, 1.0) << joint->id;
  }

  static void
  expect_near (LozarnJoint *joint, double x, double y, double tolerance)
  {
    ASSERT_NE (joint, nullptr);
    EXPECT_LE (std::hypot (joint->x - x, joint->y - y), tolerance)
        << "joint " << joint->id << " at (" << joint->x << ", " << joint->y << "), expected (" << x << ", "
        << y << ")";
  }

  // The cell of a joint, as the independent search counts them.
  int
  cell_of (LozarnJoint *joint)
  {
    return (joint->screen_y / 4) * image.width + joint->screen_x / 4;
  }
};

TEST_F (TrackingTest, PersonWithArmsOut)
{
  image.person (2000, 0);
  LozarnJointList joints = track ();
  ASSERT_NE (joints, nullptr);
  for (int id = 0; id < 7; id++)
    {
      ASSERT_NE (joints[id], nullptr) << id;
      EXPECT_EQ (joints[id]->id, id);
      expect_consistent (joints[id]);
    }
  // The head: the top of the head moved to the middle of the 300 mm around
  // it, which takes in the neck: inside the head, below its middle.
  EXPECT_NEAR (joints[0]->x, 0, 30);
  EXPECT_GT (joints[0]->y, -560);
  EXPECT_LT (joints[0]->y, -450);
  // Shoulder 1 on the larger-x side, 2 on the smaller: the circle of 300 mm
  // below the head meets the arm just outside the torso.
  expect_near (joints[1], 260, -385, 60);
  expect_near (joints[2], -260, -385, 60);
  EXPECT_GT (joints[1]->x, joints[0]->x);
  EXPECT_LT (joints[2]->x, joints[0]->x);
  // The hands: the finger tips moved to the middle of the last 300 mm of
  // the arm; the elbows half-way along the arms.
  expect_near (joints[5], 845, -360, 40);
  expect_near (joints[6], -845, -360, 40);
  for (int side = 0; side < 2; side++)
    {
      LozarnJoint *shoulder = joints[1 + side];
      LozarnJoint *hand = joints[5 + side];
      expect_near (joints[3 + side], (shoulder->x + hand->x) / 2.0, -360, 60);
    }
  lozarn_joint_list_free (joints);
}

TEST_F (TrackingTest, ExtremitiesStayWithoutRecentring)
{
  image.person (2000, 0);
  g_object_set (tracker, "extrema-sphere-radius", 0u, NULL);
  LozarnJointList joints = track ();
  ASSERT_NE (joints, nullptr);
  // The hands at the finger tips, the head at its top.
  expect_near (joints[5], 995, -360, 40);
  expect_near (joints[6], -995, -360, 40);
  expect_near (joints[0], 0, -670, 60);
  lozarn_joint_list_free (joints);
}

TEST_F (TrackingTest, HandNeedsTheMinimumDistanceFromItsShoulder)
{
  image.person (2000, 0, 800);
  g_object_set (tracker, "extrema-sphere-radius", 0u, NULL);
  LozarnJointList joints = track ();
  ASSERT_NE (joints, nullptr);
  ASSERT_NE (joints[1], nullptr);
  ASSERT_NE (joints[5], nullptr);
  // The path length from shoulder 1 to its hand, found independently.
  std::vector<long> from = image.distances_from (joints[1]->screen_x / 4, joints[1]->screen_y / 4);
  const long d = from[cell_of (joints[5])];
  ASSERT_GE (d, 300);
  LozarnJoint hand = *joints[5];
  LozarnJoint shoulder = *joints[1];
  // The elbow lies half-way: the first node back along the path within
  // half the length.
  ASSERT_NE (joints[3], nullptr);
  long elbow = from[cell_of (joints[3])];
  EXPECT_LE (elbow, d / 2);
  EXPECT_GT (elbow, d / 2 - 40);
  lozarn_joint_list_free (joints);

  // At exactly that distance it is still a hand; one millimetre more and
  // the extremity becomes the elbow.
  const struct {
    long minimum;
    bool hand;
  } cases[] = { { d, true }, { d + 1, false } };
  for (const auto &c : cases)
    {
      g_object_set (tracker, "hands-minimum-distance", (guint) c.minimum, NULL);
      joints = track ();
      ASSERT_NE (joints, nullptr);
      ASSERT_NE (joints[1], nullptr);
      EXPECT_EQ (joints[1]->x, shoulder.x);
      ASSERT_NE (joints[3], nullptr);
      if (c.hand)
        {
          ASSERT_NE (joints[5], nullptr);
          EXPECT_EQ (joints[5]->x, hand.x);
          EXPECT_NE (joints[3]->x, hand.x);
        }
      else
        {
          EXPECT_EQ (joints[5], nullptr);
          EXPECT_EQ (joints[3]->x, hand.x);
          EXPECT_EQ (joints[3]->y, hand.y);
        }
      lozarn_joint_list_free (joints);
    }
}

TEST_F (TrackingTest, BothExtremitiesOnOneSide)
{
  // One arm that forks into two, on the larger-x side; none on the other.
  image.disc (2000, 0, -560, 110);
  image.capsule (2000, 0, -450, 0, -380, 50);
  image.rect (2000, -200, -400, 200, 250);
  image.capsule (2000, 200, -360, 700, -360, 45);
  image.capsule (2000, 700, -360, 950, -650, 40);
  image.capsule (2000, 700, -360, 950, -70, 40);
  g_object_set (tracker, "extrema-sphere-radius", 0u, NULL);
  LozarnJointList joints = track ();
  ASSERT_NE (joints, nullptr);
  ASSERT_NE (joints[0], nullptr);
  ASSERT_NE (joints[3], nullptr);
  ASSERT_NE (joints[5], nullptr);
  EXPECT_EQ (joints[4], nullptr);
  EXPECT_EQ (joints[6], nullptr);
  // Elbow and hand are the two tips.
  bool upper_is_hand = joints[5]->y < joints[3]->y;
  expect_near (joints[upper_is_hand ? 5 : 3], 975, -690, 60);
  expect_near (joints[upper_is_hand ? 3 : 5], 975, -30, 60);
  lozarn_joint_list_free (joints);
}

TEST_F (TrackingTest, NoPersonNoJoints)
{
  // Nothing; a level bar (no extremity with shoulders below it); a
  // figure whose blobs are all too small to be a torso.
  LozarnJointList joints = track ();
  EXPECT_EQ (joints, nullptr);
  image.rect (2000, -1000, -50, 1000, 50);
  joints = track ();
  EXPECT_EQ (joints, nullptr);
  lozarn_joint_list_free (joints);

  figure::Image specks{ 160, 120, 4 };
  for (int k = 0; k < 10; k++)
    specks.rect (2000, -900 + k * 200, -50, -860 + k * 200, 50);
  joints = lozarn_skeleton_track_joints_sync (
      tracker, specks.depth.data (), specks.width, specks.height, nullptr, nullptr);
  EXPECT_EQ (joints, nullptr);
}

TEST_F (TrackingTest, MainPersonIsTheOneAtTheFocus)
{
  // Two people, the one on the left nearer the camera.
  image.person (2000, 500, 400);
  image.person (1400, -500, 400);
  g_object_set (tracker, "extrema-sphere-radius", 0u, "hands-minimum-distance", 300u, NULL);
  for (int x : { -500, 500 })
    {
      lozarn_skeleton_set_focus_point (tracker, x * (x < 0 ? 1400 : 2000) / 2000, 0, x < 0 ? 1400 : 2000);
      LozarnJointList joints = track ();
      ASSERT_NE (joints, nullptr) << x;
      ASSERT_NE (joints[0], nullptr);
      EXPECT_EQ (joints[0]->z, x < 0 ? 1400 : 2000) << x;
      EXPECT_NEAR (joints[0]->x, x, 60) << x;
      lozarn_joint_list_free (joints);
    }
}

TEST_F (TrackingTest, HeadIsSearchedAfreshWhenItMoved)
{
  image.person (2000, 0, 700);
  LozarnJointList joints = track ();
  ASSERT_NE (joints, nullptr);
  ASSERT_NE (joints[0], nullptr);
  const int first_x = joints[0]->x;
  lozarn_joint_list_free (joints);

  // Moved by 100 mm and by 400 mm: beyond 149 mm of the previous head no
  // extremity is taken for it, the head is found again all the same.
  for (int shift : { 100, 400, -300 })
    {
      figure::Image moved{ 160, 120, 4 };
      moved.person (2000, shift, 700);
      joints = lozarn_skeleton_track_joints_sync (
          tracker, moved.depth.data (), moved.width, moved.height, nullptr, nullptr);
      ASSERT_NE (joints, nullptr) << shift;
      ASSERT_NE (joints[0], nullptr) << shift;
      EXPECT_NEAR (joints[0]->x, first_x + shift, 40) << shift;
      EXPECT_LT (joints[0]->y, -450) << shift;
      lozarn_joint_list_free (joints);
    }
}

TEST_F (TrackingTest, SmoothedTrackingKeepsJointsForAWhile)
{
  image.person (2000, 0);
  g_object_set (tracker, "enable-smoothing", TRUE, NULL);
  LozarnJointList joints = track ();
  ASSERT_NE (joints, nullptr);
  ASSERT_NE (joints[0], nullptr);
  const LozarnJoint head = *joints[0];
  lozarn_joint_list_free (joints);

  // Empty frames: the joints persist for "joints-persistency" frames.
  figure::Image empty{ 160, 120, 4 };
  for (int frame = 0; frame < 3; frame++)
    {
      joints = lozarn_skeleton_track_joints_sync (
          tracker, empty.depth.data (), empty.width, empty.height, nullptr, nullptr);
      ASSERT_NE (joints, nullptr) << frame;
      ASSERT_NE (joints[0], nullptr) << frame;
      EXPECT_EQ (joints[0]->x, head.x);
      EXPECT_EQ (joints[0]->y, head.y);
      lozarn_joint_list_free (joints);
    }
  joints = lozarn_skeleton_track_joints_sync (
      tracker, empty.depth.data (), empty.width, empty.height, nullptr, nullptr);
  ASSERT_NE (joints, nullptr);
  for (int id = 0; id < 7; id++)
    EXPECT_EQ (joints[id], nullptr) << id;
  lozarn_joint_list_free (joints);
}

TEST_F (TrackingTest, SizeChangesBetweenFrames)
{
  figure::Image small{ 80, 60, 8 };
  small.person (2000, 0);
  g_object_set (tracker, "dimension-reduction", 8u, NULL);
  LozarnJointList joints = lozarn_skeleton_track_joints_sync (
      tracker, small.depth.data (), small.width, small.height, nullptr, nullptr);
  ASSERT_NE (joints, nullptr);
  expect_near (joints[0], 0, -560, 120);
  lozarn_joint_list_free (joints);

  g_object_set (tracker, "dimension-reduction", 4u, NULL);
  image.person (2000, 0);
  joints = track ();
  ASSERT_NE (joints, nullptr);
  expect_near (joints[0], 0, -560, 120);
  lozarn_joint_list_free (joints);
}

// A frame whose per-pixel matrices no machine could hold is refused before
// anything is allocated or read.
TEST (SkeletonTest, FramesTooLargeToHoldAreRefused)
{
  LozarnSkeleton *tracker = lozarn_skeleton_new ();
  guint16 depth[1] = { 0 };
  GError *error = nullptr;
  {
    test_support::ExpectedLog refused (G_LOG_LEVEL_CRITICAL, "frame_fits (width, height)");
    EXPECT_EQ (lozarn_skeleton_track_joints_sync (tracker, depth, G_MAXUINT, 1, nullptr, &error), nullptr);
    lozarn_skeleton_track_joints (tracker, depth, 65536, 65536, nullptr, nullptr, nullptr);
    EXPECT_EQ (refused.seen (), 2);
  }
  EXPECT_EQ (error, nullptr);
  g_object_unref (tracker);
}

TEST (SkeletonTest, Properties)
{
  LozarnSkeleton *tracker = lozarn_skeleton_new ();
  guint reduction, threshold, nodes, hands, radius, start, length, sphere, persistency;
  gfloat step, factor, torso;
  gboolean smoothing;
  g_object_get (tracker, "dimension-reduction", &reduction, "graph-distance-threshold", &threshold,
      "graph-minimum-number-nodes", &nodes, "hands-minimum-distance", &hands,
      "shoulders-circumference-radius", &radius, "shoulders-arc-start-point", &start, "shoulders-arc-length",
      &length, "shoulders-search-step", &step, "extrema-sphere-radius", &sphere, "smoothing-factor", &factor,
      "joints-persistency", &persistency, "enable-smoothing", &smoothing, "torso-minimum-number-nodes",
      &torso, NULL);
  EXPECT_EQ (reduction, 16u);
  EXPECT_EQ (threshold, 150u);
  EXPECT_EQ (nodes, 5u);
  EXPECT_EQ (hands, 550u);
  EXPECT_EQ (radius, 300u);
  EXPECT_EQ (start, 100u);
  EXPECT_EQ (length, 250u);
  EXPECT_FLOAT_EQ (step, 0.05f);
  EXPECT_EQ (sphere, 300u);
  EXPECT_FLOAT_EQ (factor, 0.5f);
  EXPECT_EQ (persistency, 3u);
  EXPECT_TRUE (smoothing);
  EXPECT_FLOAT_EQ (torso, 16.0f);

  // The declared default of the search step differs from a new tracker's.
  GParamSpec *pspec = g_object_class_find_property (G_OBJECT_GET_CLASS (tracker), "shoulders-search-step");
  EXPECT_FLOAT_EQ (G_PARAM_SPEC_FLOAT (pspec)->default_value, 0.01f);

  // Kept in 16 bits.
  g_object_set (tracker, "hands-minimum-distance", 70000u, NULL);
  g_object_get (tracker, "hands-minimum-distance", &hands, NULL);
  EXPECT_EQ (hands, 70000u & 0xffff);
  g_object_set (tracker, "joints-persistency", 65535u, NULL);
  g_object_get (tracker, "joints-persistency", &persistency, NULL);
  EXPECT_EQ (persistency, 65535u);

  gint x, y, z;
  lozarn_skeleton_get_focus_point (tracker, &x, &y, &z);
  EXPECT_EQ (x, 0);
  EXPECT_EQ (y, 0);
  EXPECT_EQ (z, 1000);
  lozarn_skeleton_set_focus_point (tracker, -5, 6, 2500);
  lozarn_skeleton_get_focus_point (tracker, &x, &y, &z);
  EXPECT_EQ (x, -5);
  EXPECT_EQ (y, 6);
  EXPECT_EQ (z, 2500);
  g_object_unref (tracker);
}

TEST (JointTest, BoxedCopiesAndLists)
{
  EXPECT_STREQ (g_type_name (LOZARN_TYPE_JOINT), "LozarnJoint");
  EXPECT_EQ (lozarn_joint_copy (nullptr), nullptr);
  LozarnJoint joint = { 4, -10, 20, 1500, 64, 128 };
  LozarnJoint *copy = static_cast<LozarnJoint *> (g_boxed_copy (LOZARN_TYPE_JOINT, &joint));
  EXPECT_EQ (copy->id, 4);
  EXPECT_EQ (copy->x, -10);
  EXPECT_EQ (copy->screen_y, 128);
  LozarnJointList list = lozarn_joint_list_new ();
  for (int id = 0; id < 7; id++)
    EXPECT_EQ (lozarn_joint_list_get_joint (list, id), nullptr);
  list[4] = copy;
  EXPECT_EQ (lozarn_joint_list_get_joint (list, 4), copy);
  lozarn_joint_list_free (list);
  lozarn_joint_list_free (nullptr);
}

// Occupies every thread of GIO's worker pool until released, so that a
// tracking started meanwhile stays pending.
class PoolBlocker {
public:
  explicit PoolBlocker (int count)
  {
    g_mutex_init (&lock_);
    g_cond_init (&cond_);
    for (int k = 0; k < count; k++)
      {
        GTask *task = g_task_new (nullptr, nullptr, on_done, this);
        g_task_set_task_data (task, this, nullptr);
        g_task_run_in_thread (task, block);
        g_object_unref (task);
      }
    pending_ = count;
  }
  void
  release ()
  {
    g_mutex_lock (&lock_);
    released_ = true;
    g_cond_broadcast (&cond_);
    g_mutex_unlock (&lock_);
    EXPECT_TRUE (test_support::run_until ([this] { return pending_ == 0; }));
  }
  ~PoolBlocker ()
  {
    g_mutex_clear (&lock_);
    g_cond_clear (&cond_);
  }

private:
  static void
  block (GTask *task, gpointer, gpointer data, GCancellable *)
  {
    PoolBlocker *self = static_cast<PoolBlocker *> (data);
    g_mutex_lock (&self->lock_);
    while (!self->released_)
      g_cond_wait (&self->cond_, &self->lock_);
    g_mutex_unlock (&self->lock_);
    g_task_return_boolean (task, TRUE);
  }
  static void
  on_done (GObject *, GAsyncResult *, gpointer data)
  {
    static_cast<PoolBlocker *> (data)->pending_--;
  }
  GMutex lock_;
  GCond cond_;
  bool released_ = false;
  int pending_ = 0;
};

struct Tracked {
  bool done = false;
  LozarnJointList joints = nullptr;
  GError *error = nullptr;
  GThread *thread = nullptr;
};

void
on_tracked (GObject *source, GAsyncResult *result, gpointer data)
{
  Tracked *t = static_cast<Tracked *> (data);
  t->joints = lozarn_skeleton_track_joints_finish (LOZARN_SKELETON (source), result, &t->error);
  t->thread = g_thread_self ();
  t->done = true;
}

TEST_F (TrackingTest, TrackingOnAWorkerThread)
{
  image.person (2000, 0);
  PoolBlocker blocker (16);
  Tracked first, second;
  lozarn_skeleton_track_joints (
      tracker, image.depth.data (), image.width, image.height, nullptr, on_tracked, &first);
  // While it is pending, neither form may start another.
  lozarn_skeleton_track_joints (
      tracker, image.depth.data (), image.width, image.height, nullptr, on_tracked, &second);
  GError *error = nullptr;
  EXPECT_EQ (lozarn_skeleton_track_joints_sync (
                 tracker, image.depth.data (), image.width, image.height, nullptr, &error),
      nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_PENDING));
  EXPECT_STREQ (error->message, "Currently tracking joints");
  g_clear_error (&error);
  // Without an error location the refusal is silent.
  EXPECT_EQ (lozarn_skeleton_track_joints_sync (
                 tracker, image.depth.data (), image.width, image.height, nullptr, nullptr),
      nullptr);

  blocker.release ();
  ASSERT_TRUE (test_support::run_until ([&] { return first.done && second.done; }));
  EXPECT_EQ (first.error, nullptr);
  ASSERT_NE (first.joints, nullptr);
  ASSERT_NE (first.joints[0], nullptr);
  EXPECT_EQ (first.thread, g_thread_self ());
  lozarn_joint_list_free (first.joints);
  EXPECT_EQ (second.joints, nullptr);
  ASSERT_NE (second.error, nullptr);
  EXPECT_TRUE (g_error_matches (second.error, G_IO_ERROR, G_IO_ERROR_PENDING));
  EXPECT_STREQ (second.error->message, "Currently tracking joints");
  g_error_free (second.error);

  // Done: the synchronous form runs again.
  LozarnJointList joints = track ();
  EXPECT_NE (joints, nullptr);
  lozarn_joint_list_free (joints);
}

} // namespace
