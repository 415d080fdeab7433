// The tracker's state, shared by the tracker and its building blocks.
#ifndef XEBODRY_LOZARN_PRIVATE_H
#define XEBODRY_LOZARN_PRIVATE_H

#include <xebodry/lozarn-graph.h>

#define LOZARN_JOINTS 7

struct LozarnSkeletonPrivate {
  // The frame being tracked, forgotten after it.
  const guint16 *buffer;
  guint width;
  guint height;

  GTask *pending;
  GMutex lock;

  GList *node_list;
  GList *label_list;
  // width x height cells, kept while the size stays the same.
  LozarnNode **node_matrix;
  gint *distance_matrix;
  GList *main_component;

  guint16 dimension_reduction;
  guint16 distance_threshold;
  guint16 min_nr_nodes;
  guint16 hands_minimum_distance;
  guint16 shoulders_circumference_radius;
  guint16 shoulders_arc_start_point;
  guint16 shoulders_arc_length;
  gfloat shoulders_search_step;
  guint16 extrema_sphere_radius;
  gfloat torso_minimum_number_nodes;

  gint focus_x;
  gint focus_y;
  gint focus_z;

  LozarnJointList smoothed_joints;
  LozarnJointList trend_joints;
  guint joints_persistency;
  gfloat smoothing_factor;
  gboolean enable_smoothing;
  guint joints_persistency_counter[LOZARN_JOINTS];
  LozarnJoint *previous_head;
};

LozarnSkeletonPrivate *lozarn_skeleton_get_private (LozarnSkeleton *self);

#endif
