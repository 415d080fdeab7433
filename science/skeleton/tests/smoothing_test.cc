// Double exponential smoothing of joints over frames, checked against the
// recurrence computed here, and the persistency of joints without a
// measurement.
#include "figure.h"

#include <gtest/gtest.h>

namespace {

// Builds one-joint frames, feeds them in sequence to smooth_joints and compares each returned list
// with expected values. The tracker carries the smoothed value, trend and persistency count from
// call to call, so the order of calls is part of each expectation. Every returned list is freed
// here, while the frames passed in are not.
LozarnJointList
frame_with (int id, int x, int y)
{
  LozarnJointList list = lozarn_joint_list_new ();
  list[id] = g_new0 (LozarnJoint, 1);
  list[id]->id = id;
  list[id]->x = x;
  list[id]->y = y;
  // The other fields derive from x and y but differ from them, so a mix-up between fields shows: x
  // = 100, y = 10 gives z = 2100, screen_x = 400, screen_y = -10.
  list[id]->z = 2000 + x;
  list[id]->screen_x = 4 * x;
  list[id]->screen_y = -y;
  return list;
}

class SmoothingTest : public ::testing::Test {
protected:
  LozarnSkeleton *tracker = lozarn_skeleton_new ();
  void
  TearDown () override
  {
    g_object_unref (tracker);
  }
};

TEST_F (SmoothingTest, FollowsTheDoubleExponentialRecurrence)
{
  for (float alpha : { 0.5f, 0.3f, 0.9f })
    {
      // A fresh tracker for each factor, since state left from the previous sequence would alter
      // the first frames.
      LozarnSkeleton *t = lozarn_skeleton_new ();
      g_object_set (t, "smoothing-factor", alpha, NULL);
      const int xs[] = { 100, 140, 150, 190, 185, 260, 255, 250, -40, 0 };
      // The expected values: the first frame as measured, the second
      // starts the trend, then the recurrence, each value truncated.
      long s = 0, tr = 0;
      bool have_s = false, have_t = false;
      for (int k = 0; k < 10; k++)
        {
          int m = xs[k];
          if (!have_s)
            {
              s = m;
              have_s = true;
            }
          else if (!have_t)
            {
              // s stays at the first measurement, so s + tr equals the second: 100 + 40 = 140.
              tr = m - s;
              have_t = true;
            }
          else
            {
              double ns = (double) alpha * m + (1.0 - alpha) * (s + tr);
              // Uses the untruncated ns and the old s, so it must come before both assignments.
              // With alpha 0.5 and m = 150 after 100 and 140, ns = 145 and nt = 42.5, kept as 42,
              // so 187 is expected.
              double nt = (double) alpha * (ns - s) + (1.0 - alpha) * tr;
              s = (long) ns;
              tr = (long) nt;
            }
          LozarnJointList out = smooth_joints (t, frame_with (5, m, -m));
          ASSERT_NE (out, nullptr);
          ASSERT_NE (out[5], nullptr);
          EXPECT_EQ (out[5]->id, 5);
          EXPECT_EQ (out[5]->x, s + tr) << alpha << " frame " << k;
          for (int id = 0; id < 7; id++)
            {
              if (id != 5)
                {
                  EXPECT_EQ (out[id], nullptr);
                }
            }
          lozarn_joint_list_free (out);
        }
      g_object_unref (t);
    }
}

TEST_F (SmoothingTest, EveryFieldIsSmoothed)
{
  LozarnJointList out;
  // No factor is set, so the figures below rest on the default of 0.5.
  out = smooth_joints (tracker, frame_with (0, 100, 10));
  lozarn_joint_list_free (out);
  out = smooth_joints (tracker, frame_with (0, 120, 30));
  // Smoothed plus trend: the second measurement.
  EXPECT_EQ (out[0]->x, 120);
  EXPECT_EQ (out[0]->y, 30);
  EXPECT_EQ (out[0]->z, 2120);
  EXPECT_EQ (out[0]->screen_x, 480);
  EXPECT_EQ (out[0]->screen_y, -30);
  lozarn_joint_list_free (out);
  out = smooth_joints (tracker, frame_with (0, 150, 60));
  // x: s' = (150 + 100 + 20) / 2 = 135, t' = (35 + 20) / 2 = 27 (from
  // 27.5); y: s' = (60 + 10 + 20) / 2 = 45, t' = 27 likewise.
  EXPECT_EQ (out[0]->x, 135 + 27);
  EXPECT_EQ (out[0]->y, 45 + 27);
  EXPECT_EQ (out[0]->z, 2135 + 27);
  // Measured 400, 480, 600: s' = (600 + 400 + 80) / 2 = 540 and t' = (140 + 80) / 2 = 110, with
  // nothing to truncate.
  EXPECT_EQ (out[0]->screen_x, 540 + 110);
  lozarn_joint_list_free (out);
}

TEST_F (SmoothingTest, JointsPersistThenGo)
{
  for (guint persistency : { 3u, 0u, 1u })
    {
      LozarnSkeleton *t = lozarn_skeleton_new ();
      g_object_set (t, "joints-persistency", persistency, NULL);
      lozarn_joint_list_free (smooth_joints (t, frame_with (2, 10, 10)));
      // Frames without a list and frames without that joint count alike.
      for (guint k = 0; k < persistency; k++)
        {
          // Even k measures only joint 4, odd k passes no list; joint 2 is missing either way.
          LozarnJointList out = smooth_joints (t, k % 2 ? nullptr : frame_with (4, 1, 1));
          ASSERT_NE (out, nullptr);
          ASSERT_NE (out[2], nullptr) << persistency << " " << k;
          EXPECT_EQ (out[2]->x, 10);
          lozarn_joint_list_free (out);
        }
      // One missing frame beyond the persistency: the list is still returned, but the joint's slot
      // is empty. With persistency 0 this is already the first missing frame.
      LozarnJointList out = smooth_joints (t, nullptr);
      ASSERT_NE (out, nullptr);
      EXPECT_EQ (out[2], nullptr) << persistency;
      lozarn_joint_list_free (out);

      // A new measurement starts afresh: no trend from the old joint.
      out = smooth_joints (t, frame_with (2, 500, 0));
      ASSERT_NE (out[2], nullptr);
      EXPECT_EQ (out[2]->x, 500);
      lozarn_joint_list_free (out);
      g_object_unref (t);
    }
}

TEST_F (SmoothingTest, MeasurementResetsTheCount)
{
  lozarn_joint_list_free (smooth_joints (tracker, frame_with (1, 7, 7)));
  for (int round = 0; round < 3; round++)
    {
      // Two misses in each round stay within the default persistency of three.
      lozarn_joint_list_free (smooth_joints (tracker, nullptr));
      lozarn_joint_list_free (smooth_joints (tracker, nullptr));
      LozarnJointList out = smooth_joints (tracker, frame_with (1, 7, 7));
      ASSERT_NE (out[1], nullptr) << round;
      lozarn_joint_list_free (out);
    }
  // Changing the persistency resets the counters to the new value.
  lozarn_joint_list_free (smooth_joints (tracker, nullptr));
  lozarn_joint_list_free (smooth_joints (tracker, nullptr));
  // Two of the three default frames are used up by now. Only a restarted count lets the joint
  // outlast two more misses and vanish on the third.
  g_object_set (tracker, "joints-persistency", 2u, NULL);
  for (int k = 0; k < 2; k++)
    {
      LozarnJointList out = smooth_joints (tracker, nullptr);
      EXPECT_NE (out[1], nullptr) << k;
      lozarn_joint_list_free (out);
    }
  LozarnJointList out = smooth_joints (tracker, nullptr);
  EXPECT_EQ (out[1], nullptr);
  lozarn_joint_list_free (out);
}

TEST_F (SmoothingTest, NothingYetGivesNothing)
{
  // Before any measurement the result is null, not a list of empty slots as after joints have
  // expired.
  EXPECT_EQ (smooth_joints (tracker, nullptr), nullptr);
}

} // namespace
