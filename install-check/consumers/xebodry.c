/* The skeleton tracker finds nobody in an empty depth image. */
#include <xebodry/lozarn-skeleton.h>

int
main (void)
{
  LozarnSkeleton *tracker = lozarn_skeleton_new ();
  guint reduction = 0;
  g_object_get (tracker, "dimension-reduction", &reduction, NULL);
  /* The buffer holds 1200 samples, matching the 40 by 30 passed to the tracker. */
  guint16 depth[40 * 30] = { 0 };
  GError *error = NULL;
  LozarnJointList joints = lozarn_skeleton_track_joints_sync (tracker, depth, 40, 30, NULL, &error);
  /* A NULL list alone could also mean failure, so error must be NULL too. The reduction of 16 is
     the default, as nothing sets it. */
  int ok = reduction == 16 && joints == NULL && error == NULL;
  LozarnJointList list = lozarn_joint_list_new ();
  ok = ok && lozarn_joint_list_get_joint (list, 0) == NULL;
  lozarn_joint_list_free (list);
  g_object_unref (tracker);
  return ok ? 0 : 1;
}
