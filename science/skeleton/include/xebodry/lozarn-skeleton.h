/* Skeleton tracking: the head, shoulders, elbows and hands of the person
 * nearest a focus point, found in one depth image at a time. */
#ifndef XEBODRY_LOZARN_SKELETON_H
#define XEBODRY_LOZARN_SKELETON_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* A joint: its id (the index in a joint list), its position in camera
 * space (millimetres) and on the full-size image (pixels). */
typedef struct _LozarnJoint LozarnJoint;
struct _LozarnJoint {
  gint id;
  gint x;
  gint y;
  gint z;
  gint screen_x;
  gint screen_y;
};

/* LozarnJoint is a boxed type (copy and free below). */
#define LOZARN_TYPE_JOINT (lozarn_joint_get_type ())
GType lozarn_joint_get_type (void) G_GNUC_CONST;
/* A new copy (free it with lozarn_joint_free), NULL for NULL. */
/**
 * lozarn_joint_copy:
 * @joint: (nullable): the joint, or NULL
 *
 * Returns: (transfer full) (nullable): the result
 */
LozarnJoint *lozarn_joint_copy (LozarnJoint *joint);
/**
 * lozarn_joint_free: (skip)
 * @joint: (nullable): a joint that lozarn_joint_copy() gave, or NULL
 *
 * Frees @joint.
 */
void lozarn_joint_free (LozarnJoint *joint);

/* A joint list: an array of 7 joints indexed by id, each of which may be
 * NULL: 0 the head, 1 the shoulder on the head's larger-x side, 2 the
 * shoulder on its smaller-x side, 3 and 4 the elbows and 5 and 6 the hands
 * on the sides of shoulders 1 and 2. */
typedef LozarnJoint **LozarnJointList;
/**
 * lozarn_joint_list_new:
 *
 * A new list with every joint NULL; free it with lozarn_joint_list_free.
 *
 * Returns: (transfer full): the new joint list
 */
LozarnJointList lozarn_joint_list_new (void);
/**
 * lozarn_joint_list_get_joint:
 * @list: a joint list
 * @id: the joint's id, 0 to 6
 *
 * The joint of @id, owned by the list, or NULL.
 *
 * Returns: (transfer none) (nullable): the joint, or NULL
 */
LozarnJoint *lozarn_joint_list_get_joint (LozarnJointList list, guint id);
/**
 * lozarn_joint_list_free: (skip)
 * @list: (nullable): the list, or NULL
 *
 * Frees the joints and the list; NULL is ignored.
 */
void lozarn_joint_list_free (LozarnJointList list);

/* The tracker GObject: finds the joints of the person nearest its focus
 * point in depth frames; lozarn_skeleton_new() returns one with the
 * default settings (unref it).  Its settings are properties; change them
 * only while no tracking runs. */
#define LOZARN_TYPE_SKELETON (lozarn_skeleton_get_type ())
G_DECLARE_DERIVABLE_TYPE (LozarnSkeleton, lozarn_skeleton, LOZARN, SKELETON, GObject)

struct _LozarnSkeletonClass {
  GObjectClass parent_class;
};
/**
 * lozarn_skeleton_new:
 *
 * Returns: (transfer full): the new skeleton
 */
LozarnSkeleton *lozarn_skeleton_new (void);

/* The point (millimetres, camera space) whose nearest component is taken
 * as the person. */
/**
 * lozarn_skeleton_get_focus_point:
 * @self: a #LozarnSkeleton
 * @x: (out) (optional): where the x is put
 * @y: (out) (optional): where the y is put
 * @z: (out) (optional): where the z is put
 */
void lozarn_skeleton_get_focus_point (LozarnSkeleton *self, gint *x, gint *y, gint *z);
/**
 * lozarn_skeleton_set_focus_point:
 * @self: a #LozarnSkeleton
 * @x: the point's x, in millimetres
 * @y: the point's y, in millimetres
 * @z: the point's depth, in millimetres
 *
 * Sets the point whose nearest component is taken as the person.
 */
void lozarn_skeleton_set_focus_point (LozarnSkeleton *self, gint x, gint y, gint z);

/**
 * lozarn_skeleton_track_joints_sync:
 * @self: a #LozarnSkeleton
 * @buffer: (array): the depth values
 * @width: the reduced frame's width in cells
 * @height: the reduced frame's height in cells
 * @cancellable: (nullable): a cancellable, or NULL
 * @error: where the error is put
 *
 * Tracks one frame: @buffer holds @width x @height depth values in
 * millimetres (0: no reading), row by row, already reduced by the
 * "dimension-reduction" factor. Returns a new joint list (free it with
 * lozarn_joint_list_free) or NULL when no joints were found. The buffer is
 * read during the call only.
 *
 * Returns: (transfer full) (nullable): the joint list, or NULL
 */
LozarnJointList lozarn_skeleton_track_joints_sync (LozarnSkeleton *self, guint16 *buffer, guint width,
    guint height, GCancellable *cancellable, GError **error);
/* The same on a worker thread; @buffer must stay valid until @callback
 * runs (in the calling thread's default main context). One tracking at a
 * time per tracker. */
/**
 * lozarn_skeleton_track_joints: (skip)
 * @self: a #LozarnSkeleton
 * @buffer: the depth values, as lozarn_skeleton_track_joints_sync() reads them
 * @width: the reduced frame's width in cells
 * @height: the reduced frame's height in cells
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called with the joints, or NULL
 * @user_data: passed to @callback
 */
void lozarn_skeleton_track_joints (LozarnSkeleton *self, guint16 *buffer, guint width, guint height,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * lozarn_skeleton_track_joints_finish:
 * @self: a #LozarnSkeleton
 * @result: the result @callback was given
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the joint list, or NULL
 */
LozarnJointList lozarn_skeleton_track_joints_finish (
    LozarnSkeleton *self, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
