// The skeleton tracker: extremities of the person's graph, the head with
// its shoulders, elbows and hands, smoothing over time, and tracking on a
// worker thread.
#include "lozarn-private.h"

#include <algorithm>
#include <cmath>

// Registers copy and free with GLib, so a GValue or a language binding can hold a joint of its
// own.
G_DEFINE_BOXED_TYPE (LozarnJoint, lozarn_joint, lozarn_joint_copy, lozarn_joint_free)

LozarnJoint *
lozarn_joint_copy (LozarnJoint *joint)
{
  if (joint == nullptr)
    return nullptr;
  // The struct holds plain integers, so a bytewise copy is complete.
  return static_cast<LozarnJoint *> (g_memdup2 (joint, sizeof *joint));
}

void
lozarn_joint_free (LozarnJoint *joint)
{
  g_free (joint);
}

LozarnJointList
lozarn_joint_list_new (void)
{
  return g_new0 (LozarnJoint *, LOZARN_JOINTS);
}

LozarnJoint *
lozarn_joint_list_get_joint (LozarnJointList list, guint id)
{
  g_return_val_if_fail (list != nullptr, nullptr);
  g_return_val_if_fail (id < LOZARN_JOINTS, nullptr);
  return list[id];
}

// Frees the joints before the array that holds them; empty slots are NULL, which g_free ignores.
void
lozarn_joint_list_free (LozarnJointList list)
{
  if (list == nullptr)
    return;
  for (int id = 0; id < LOZARN_JOINTS; id++)
    lozarn_joint_free (list[id]);
  g_free (list);
}

namespace {

// Property ids start at 1, because GObject reserves 0.
enum {
  PROP_0,
  PROP_DIMENSION_REDUCTION,
  PROP_GRAPH_DISTANCE_THRESHOLD,
  PROP_GRAPH_MIN_NR_NODES,
  PROP_HANDS_MINIMUM_DISTANCE,
  PROP_SHOULDERS_CIRCUMFERENCE_RADIUS,
  PROP_SHOULDERS_ARC_START_POINT,
  PROP_SHOULDERS_ARC_LENGTH,
  PROP_SHOULDERS_SEARCH_STEP,
  PROP_EXTREMA_SPHERE_RADIUS,
  PROP_SMOOTHING_FACTOR,
  PROP_JOINTS_PERSISTENCY,
  PROP_ENABLE_SMOOTHING,
  PROP_TORSO_MINIMUM_NUMBER_NODES,
};

// The largest distance between a previous head and the extremity taken as
// the head again.
constexpr gint previous_head_reach = 149;

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (LozarnSkeleton, lozarn_skeleton, G_TYPE_OBJECT)

LozarnSkeletonPrivate *
lozarn_skeleton_get_private (LozarnSkeleton *self)
{
  return static_cast<LozarnSkeletonPrivate *> (lozarn_skeleton_get_instance_private (self));
}

// GObject zero-fills the private data, so the lists, matrices and previous head start as NULL. The
// focus point starts one metre straight ahead of the camera.
static void
lozarn_skeleton_init (LozarnSkeleton *self)
{
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  g_mutex_init (&priv->lock);
  priv->dimension_reduction = 16;
  priv->distance_threshold = 150;
  priv->min_nr_nodes = 5;
  priv->hands_minimum_distance = 550;
  priv->shoulders_circumference_radius = 300;
  priv->shoulders_arc_start_point = 100;
  priv->shoulders_arc_length = 250;
  priv->shoulders_search_step = 0.05f;
  priv->extrema_sphere_radius = 300;
  priv->smoothing_factor = 0.5f;
  priv->joints_persistency = 3;
  priv->enable_smoothing = TRUE;
  priv->torso_minimum_number_nodes = 16.0f;
  priv->focus_x = 0;
  priv->focus_y = 0;
  priv->focus_z = 1000;
  // Has to come after joints_persistency is set, as it copies that value into the counters.
  reset_joints_persistency_counter (self);
}

// Frees what lasts from frame to frame; the nodes and labels of a frame are already gone when
// track returns. A running task holds a reference to the tracker, so this cannot run under the
// worker.
static void
lozarn_skeleton_finalize (GObject *object)
{
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (LOZARN_SKELETON (object));
  g_mutex_clear (&priv->lock);
  lozarn_joint_list_free (priv->smoothed_joints);
  lozarn_joint_list_free (priv->trend_joints);
  lozarn_joint_free (priv->previous_head);
  g_free (priv->node_matrix);
  g_free (priv->distance_matrix);
  G_OBJECT_CLASS (lozarn_skeleton_parent_class)->finalize (object);
}

static void
lozarn_skeleton_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LozarnSkeleton *self = LOZARN_SKELETON (object);
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  switch (id)
    {
    case PROP_DIMENSION_REDUCTION:
      priv->dimension_reduction = (guint16) g_value_get_uint (value);
      break;
    case PROP_GRAPH_DISTANCE_THRESHOLD:
      priv->distance_threshold = (guint16) g_value_get_uint (value);
      break;
    case PROP_GRAPH_MIN_NR_NODES:
      priv->min_nr_nodes = (guint16) g_value_get_uint (value);
      break;
    case PROP_HANDS_MINIMUM_DISTANCE:
      priv->hands_minimum_distance = (guint16) g_value_get_uint (value);
      break;
    case PROP_SHOULDERS_CIRCUMFERENCE_RADIUS:
      priv->shoulders_circumference_radius = (guint16) g_value_get_uint (value);
      break;
    case PROP_SHOULDERS_ARC_START_POINT:
      priv->shoulders_arc_start_point = (guint16) g_value_get_uint (value);
      break;
    case PROP_SHOULDERS_ARC_LENGTH:
      priv->shoulders_arc_length = (guint16) g_value_get_uint (value);
      break;
    case PROP_SHOULDERS_SEARCH_STEP:
      priv->shoulders_search_step = g_value_get_float (value);
      break;
    case PROP_EXTREMA_SPHERE_RADIUS:
      priv->extrema_sphere_radius = (guint16) g_value_get_uint (value);
      break;
    case PROP_SMOOTHING_FACTOR:
      priv->smoothing_factor = g_value_get_float (value);
      break;
    case PROP_JOINTS_PERSISTENCY:
      priv->joints_persistency = g_value_get_uint (value);
      // Puts the new limit into effect at once; otherwise a joint already counting down would
      // finish with the old one.
      reset_joints_persistency_counter (self);
      break;
    case PROP_ENABLE_SMOOTHING:
      priv->enable_smoothing = g_value_get_boolean (value);
      break;
    case PROP_TORSO_MINIMUM_NUMBER_NODES:
      priv->torso_minimum_number_nodes = g_value_get_float (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lozarn_skeleton_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (LOZARN_SKELETON (object));
  switch (id)
    {
    case PROP_DIMENSION_REDUCTION:
      g_value_set_uint (value, priv->dimension_reduction);
      break;
    case PROP_GRAPH_DISTANCE_THRESHOLD:
      g_value_set_uint (value, priv->distance_threshold);
      break;
    case PROP_GRAPH_MIN_NR_NODES:
      g_value_set_uint (value, priv->min_nr_nodes);
      break;
    case PROP_HANDS_MINIMUM_DISTANCE:
      g_value_set_uint (value, priv->hands_minimum_distance);
      break;
    case PROP_SHOULDERS_CIRCUMFERENCE_RADIUS:
      g_value_set_uint (value, priv->shoulders_circumference_radius);
      break;
    case PROP_SHOULDERS_ARC_START_POINT:
      g_value_set_uint (value, priv->shoulders_arc_start_point);
      break;
    case PROP_SHOULDERS_ARC_LENGTH:
      g_value_set_uint (value, priv->shoulders_arc_length);
      break;
    case PROP_SHOULDERS_SEARCH_STEP:
      g_value_set_float (value, priv->shoulders_search_step);
      break;
    case PROP_EXTREMA_SPHERE_RADIUS:
      g_value_set_uint (value, priv->extrema_sphere_radius);
      break;
    case PROP_SMOOTHING_FACTOR:
      g_value_set_float (value, priv->smoothing_factor);
      break;
    case PROP_JOINTS_PERSISTENCY:
      g_value_set_uint (value, priv->joints_persistency);
      break;
    case PROP_ENABLE_SMOOTHING:
      g_value_set_boolean (value, priv->enable_smoothing);
      break;
    case PROP_TORSO_MINIMUM_NUMBER_NODES:
      g_value_set_float (value, priv->torso_minimum_number_nodes);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lozarn_skeleton_class_init (LozarnSkeletonClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = lozarn_skeleton_finalize;
  object_class->set_property = lozarn_skeleton_set_property;
  object_class->get_property = lozarn_skeleton_get_property;

  // The names and descriptions below are string literals, so GObject is told not to copy them.
  const GParamFlags flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_DIMENSION_REDUCTION,
      g_param_spec_uint (
          "dimension-reduction", "Dimension reduction", "The dimension reduction value", 1, 1024, 16, flags));
  g_object_class_install_property (object_class, PROP_GRAPH_DISTANCE_THRESHOLD,
      g_param_spec_uint ("graph-distance-threshold", "Graph's distance threshold",
          "The distance threshold between each node.", 1, G_MAXUINT16, 150, flags));
  g_object_class_install_property (object_class, PROP_GRAPH_MIN_NR_NODES,
      g_param_spec_uint ("graph-minimum-number-nodes", "Graph's minimum number of nodes",
          "The minimum number of nodes of the graph's components ", 1, G_MAXUINT16, 5, flags));
  g_object_class_install_property (object_class, PROP_HANDS_MINIMUM_DISTANCE,
      g_param_spec_uint ("hands-minimum-distance", "Hands' minimum distance from the shoulders",
          "The minimum distance (in mm) that each hand should be from its "
          "respective shoulder.",
          300, G_MAXUINT, 550, flags));
  g_object_class_install_property (object_class, PROP_SHOULDERS_CIRCUMFERENCE_RADIUS,
      g_param_spec_uint ("shoulders-circumference-radius", "Shoulders' circumference radius",
          "The radius of the circumference (in mm) from the head with which "
          "to look for the shoulders.",
          1, G_MAXUINT16, 300, flags));
  g_object_class_install_property (object_class, PROP_SHOULDERS_ARC_START_POINT,
      g_param_spec_uint ("shoulders-arc-start-point", "Shoulders' arc start point",
          "The starting point (in mm) of the arc from the bottom of the "
          "shoulders' circumference where the shoulders will be searched "
          "for.",
          1, G_MAXUINT16, 100, flags));
  g_object_class_install_property (object_class, PROP_SHOULDERS_ARC_LENGTH,
      g_param_spec_uint ("shoulders-arc-length", "Shoulders' arc length",
          "The length (in mm) of the arc where the shoulders will be "
          "searched.",
          1, G_MAXUINT16, 250, flags));
  g_object_class_install_property (object_class, PROP_SHOULDERS_SEARCH_STEP,
      g_param_spec_float ("shoulders-search-step", "Shoulders' search step",
          "The step considered for sampling the shoulders' circumference "
          "when searching for the shoulders.",
          .01, G_PI, .01, flags));
  g_object_class_install_property (object_class, PROP_EXTREMA_SPHERE_RADIUS,
      g_param_spec_uint ("extrema-sphere-radius", "Extrema sphere radius",
          "The radius of the sphere around the extremas (in mm).", 0, G_MAXUINT16, 300, flags));
  g_object_class_install_property (object_class, PROP_SMOOTHING_FACTOR,
      g_param_spec_float ("smoothing-factor", "Smoothing factor",
          "The factor by which the joints valuesshould be smoothed.", .0, 1.0, .5, flags));
  g_object_class_install_property (object_class, PROP_JOINTS_PERSISTENCY,
      g_param_spec_uint ("joints-persistency", "Joints persistency",
          "The number of times that a joint can be null until its previous "
          "value is discarded",
          0, G_MAXUINT16, 3, flags));
  g_object_class_install_property (object_class, PROP_ENABLE_SMOOTHING,
      g_param_spec_boolean (
          "enable-smoothing", "Enable smoothing", "Whether smoothing should be applied or not", TRUE, flags));
  g_object_class_install_property (object_class, PROP_TORSO_MINIMUM_NUMBER_NODES,
      g_param_spec_float ("torso-minimum-number-nodes", "Torso minimum number of nodes",
          "Minimum number of nodes for a component to be considered torso", 0, G_MAXUINT16, 16.0, flags));
}

LozarnSkeleton *
lozarn_skeleton_new (void)
{
  return LOZARN_SKELETON (g_object_new (LOZARN_TYPE_SKELETON, NULL));
}

void
lozarn_skeleton_get_focus_point (LozarnSkeleton *self, gint *x, gint *y, gint *z)
{
  g_return_if_fail (LOZARN_IS_SKELETON (self));
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  if (x != nullptr)
    *x = priv->focus_x;
  if (y != nullptr)
    *y = priv->focus_y;
  if (z != nullptr)
    *z = priv->focus_z;
}

void
lozarn_skeleton_set_focus_point (LozarnSkeleton *self, gint x, gint y, gint z)
{
  g_return_if_fail (LOZARN_IS_SKELETON (self));
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  priv->focus_x = x;
  priv->focus_y = y;
  priv->focus_z = z;
}

// Gives every joint its full allowance of missed frames again.
void
reset_joints_persistency_counter (LozarnSkeleton *self)
{
  g_return_if_fail (LOZARN_IS_SKELETON (self));
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  for (int id = 0; id < LOZARN_JOINTS; id++)
    priv->joints_persistency_counter[id] = priv->joints_persistency;
}

namespace {

// One frame without a measurement of @id: the joint survives as many such
// frames as the persistency allows, then it is discarded.
void
count_down (LozarnSkeletonPrivate *priv, int id)
{
  // With a persistency of 3, three missed frames take the counter from 3 to 0 and the fourth
  // discards the joint. With 0 the first miss discards it.
  if (priv->joints_persistency_counter[id] > 0)
    {
      priv->joints_persistency_counter[id]--;
      return;
    }
  // Value and trend go together, since a trend without its value would be applied to an unrelated
  // measurement later. The counter is refilled for the joint's next appearance.
  g_clear_pointer (&priv->smoothed_joints[id], lozarn_joint_free);
  g_clear_pointer (&priv->trend_joints[id], lozarn_joint_free);
  priv->joints_persistency_counter[id] = priv->joints_persistency;
}

// Double exponential smoothing of one coordinate: the measurement is blended with the prediction
// (old value plus trend), and the trend with the step just made. With alpha 0.5, measurement 110,
// value 100 and trend 4, the new value is 55 + 52 = 107 and the trend 3.5 + 2 = 5.5, stored as 5.
// Alpha 1 follows the measurement exactly; alpha 0 ignores it.
gint
smooth_value (gfloat alpha, gint measured, gint *smoothed, gint *trend)
{
  double s = alpha * (double) measured + (1.0 - alpha) * (*smoothed + *trend);
  // Needs the old value, so it is computed before *smoothed is overwritten.
  double t = alpha * (s - *smoothed) + (1.0 - alpha) * *trend;
  *smoothed = (gint) s;
  *trend = (gint) t;
  return *smoothed;
}

} // namespace

LozarnJointList
smooth_joints (LozarnSkeleton *self, LozarnJointList joints)
{
  g_return_val_if_fail (LOZARN_IS_SKELETON (self), joints);
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  const gfloat alpha = priv->smoothing_factor;

  // No person in this frame counts as a miss for each joint still remembered.
  if (joints == nullptr)
    {
      if (priv->smoothed_joints != nullptr)
        for (int id = 0; id < LOZARN_JOINTS; id++)
          if (priv->smoothed_joints[id] != nullptr || priv->trend_joints[id] != nullptr)
            count_down (priv, id);
    }
  else if (priv->smoothed_joints == nullptr)
    {
      // The first detection becomes the starting value. The trends stay NULL until a second
      // measurement gives a difference.
      priv->smoothed_joints = lozarn_joint_list_new ();
      priv->trend_joints = lozarn_joint_list_new ();
      for (int id = 0; id < LOZARN_JOINTS; id++)
        priv->smoothed_joints[id] = lozarn_joint_copy (joints[id]);
    }
  else
    for (int id = 0; id < LOZARN_JOINTS; id++)
      {
        LozarnJoint *m = joints[id];
        LozarnJoint *s = priv->smoothed_joints[id];
        LozarnJoint *t = priv->trend_joints[id];
        if (m == nullptr)
          {
            // The value and trend stay as they are during a gap, so the joint is reported at the
            // same place until it is discarded.
            if (s != nullptr)
              count_down (priv, id);
            continue;
          }
        // Any measurement ends a run of misses, so the allowance is for consecutive frames.
        priv->joints_persistency_counter[id] = priv->joints_persistency;
        if (s == nullptr)
          priv->smoothed_joints[id] = lozarn_joint_copy (m);
        else if (t == nullptr)
          {
            // Second measurement: only the difference is stored and the value stays at the first
            // one. Value plus trend then gives exactly this measurement.
            t = g_new (LozarnJoint, 1);
            t->id = id;
            t->x = m->x - s->x;
            t->y = m->y - s->y;
            t->z = m->z - s->z;
            t->screen_x = m->screen_x - s->screen_x;
            t->screen_y = m->screen_y - s->screen_y;
            priv->trend_joints[id] = t;
          }
        else
          {
            smooth_value (alpha, m->x, &s->x, &t->x);
            smooth_value (alpha, m->y, &s->y, &t->y);
            smooth_value (alpha, m->z, &s->z, &t->z);
            smooth_value (alpha, m->screen_x, &s->screen_x, &t->screen_x);
            smooth_value (alpha, m->screen_y, &s->screen_y, &t->screen_y);
          }
      }
  // The measurements have been copied or blended in by now; NULL is accepted here.
  lozarn_joint_list_free (joints);

  if (priv->smoothed_joints == nullptr)
    return nullptr;
  LozarnJointList result = lozarn_joint_list_new ();
  for (int id = 0; id < LOZARN_JOINTS; id++)
    {
      LozarnJoint *s = priv->smoothed_joints[id];
      LozarnJoint *t = priv->trend_joints[id];
      if (s == nullptr)
        continue;
      result[id] = lozarn_joint_copy (s);
      if (t != nullptr)
        {
          // Adding the trend looks one step ahead, which makes up for part of the lag that
          // smoothing brings.
          result[id]->x += t->x;
          result[id]->y += t->y;
          result[id]->z += t->z;
          result[id]->screen_x += t->screen_x;
          result[id]->screen_y += t->screen_y;
        }
    }
  return result;
}

namespace {

// The last node on an arc of the shoulder circle around (x0, y0) at depth
// z, sampled from angle a + pi/2 in steps of @step, if it lies far enough
// along the arc.
LozarnNode *
search_circle (LozarnSkeletonPrivate *priv, gfloat a, gfloat step, gint x0, gint y0, gint z)
{
  const gfloat radius = priv->shoulders_circumference_radius;
  const gfloat start = priv->shoulders_arc_start_point;
  const gfloat length = priv->shoulders_arc_length;
  // y grows downwards, so pi/2 points straight down from the head, and adding a turns that towards
  // the centroid. A positive step then moves to smaller x, a negative one to larger x.
  gfloat theta = a + (gfloat) G_PI_2;
  gfloat arc = 0;
  gfloat found_arc = 0;
  LozarnNode *found = nullptr;
  // The arc is measured from straight below the head. With radius 300 and step 0.05 each sample is
  // 15 mm further on, so for a = 0 and a limit of 100 + 250 the samples run up to 345 mm.
  while (start + length >= arc)
    {
      gint x = (gint) (x0 + radius * std::cos (theta));
      gint y = (gint) (y0 + radius * std::sin (theta));
      gint i, j;
      convert_mm_to_screen_coords (priv->width, priv->height, priv->dimension_reduction, x, y, z, &i, &j);
      // Outside the image there is no matrix cell to read. What was found up to here still counts.
      if (i < 0 || j < 0 || i >= (gint) priv->width || j >= (gint) priv->height)
        break;
      LozarnNode *node = priv->node_matrix[j * priv->width + i];
      // Empty cells are skipped, not taken as the end of the body, so a hole in the depth data
      // does not stop the search.
      if (node != nullptr)
        {
          found = node;
          found_arc = arc;
        }
      theta += step;
      arc = std::fabs (theta - (gfloat) G_PI_2) * radius;
    }
  // The outermost hit has to lie at least the start distance along the arc, or there is no
  // shoulder on this side. With a = 0 and the initial settings, a hit at 105 mm is accepted and
  // one at 90 mm is not.
  return found != nullptr && start <= found_arc ? found : nullptr;
}

// Whether @node can be the head of a body whose centroid is @centroid: it
// lies above it, within 45 degrees of the vertical, with a shoulder on
// either side.
bool
test_head (LozarnSkeletonPrivate *priv, LozarnNode *node, LozarnNode *centroid, LozarnNode **shoulder1,
    LozarnNode **shoulder2)
{
  // Rows grow downwards, so a larger j is below the centroid. An equal y would make the division
  // below one by zero.
  if (node->j > centroid->j || node->y == centroid->y)
    return false;
  double a
      = std::atan (std::fabs ((double) node->x - centroid->x) / std::fabs ((double) node->y - centroid->y));
  if (a >= G_PI_4)
    return false;
  // Gives the lean its sign: a head at smaller x than the centroid needs the arc's start turned
  // towards larger x.
  if (node->x < centroid->x)
    a = -a;
  *shoulder2 = search_circle (priv, (gfloat) a, priv->shoulders_search_step, node->x, node->y, centroid->z);
  *shoulder1 = search_circle (priv, (gfloat) a, -priv->shoulders_search_step, node->x, node->y, centroid->z);
  return *shoulder1 != nullptr && *shoulder2 != nullptr;
}

// The shortest paths from a shoulder to an extremity.
struct Paths {
  gint *distances = nullptr;
  LozarnNode **previous = nullptr;

  ~Paths ()
  {
    g_free (distances);
    g_free (previous);
  }
};

// Borrows the extremity and its paths, both of which outlive the entry.
struct SideEntry {
  LozarnNode *extremity;
  Paths *paths;
};

gint
cell (LozarnSkeletonPrivate *priv, LozarnNode *node)
{
  return node->j * priv->width + node->i;
}

// The joints of a frame whose extremities and centroid have been found.
LozarnJointList
find_joints (LozarnSkeletonPrivate *priv, GList *extremities, LozarnNode *centroid)
{
  LozarnNode *head = nullptr;
  LozarnNode *shoulder1 = nullptr;
  LozarnNode *shoulder2 = nullptr;
  // The extremity closest to the last head is tried first, which keeps the head from jumping to a
  // raised hand that would pass the same test.
  if (priv->previous_head != nullptr)
    {
      gint distance = -1;
      LozarnNode *near = get_closest_node_to_joint (extremities, priv->previous_head, &distance);
      if (near != nullptr && distance <= previous_head_reach
          && test_head (priv, near, centroid, &shoulder1, &shoulder2))
        head = near;
    }
  // Stops at the first extremity that passes, so the shoulders left in shoulder1 and shoulder2
  // belong to the head chosen; those of failed tries are overwritten.
  for (GList *l = extremities; head == nullptr && l != nullptr; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      if (test_head (priv, node, centroid, &shoulder1, &shoulder2))
        head = node;
    }
  if (head == nullptr)
    return nullptr;

  const guint s = priv->dimension_reduction;
  LozarnJointList joints = lozarn_joint_list_new ();
  set_joint_from_node (&joints[0], head, 0, s);
  LozarnNode *shoulders[2] = { shoulder1, shoulder2 };
  // Taken by reference, so a replacement also becomes the start of the path searches below. A hit
  // nearer to the camera than the head is swapped for a torso node; without a suitable one it
  // stays.
  for (LozarnNode *&shoulder : shoulders)
    if (shoulder->z < head->z)
      {
        LozarnNode *torso = get_closest_torso_node (priv->node_list, shoulder, head, centroid->z);
        if (torso != nullptr)
          shoulder = torso;
      }
  set_joint_from_node (&joints[1], shoulders[0], 1, s);
  set_joint_from_node (&joints[2], shoulders[1], 2, s);

  LozarnNode *e1 = nullptr;
  LozarnNode *e2 = nullptr;
  // With three extremities, the first and the last that are not the head are the two others. They
  // are compared by pointer, so the list must not hold a node twice.
  for (GList *l = extremities; l != nullptr; l = l->next)
    if (l->data != head)
      {
        if (e1 == nullptr)
          e1 = static_cast<LozarnNode *> (l->data);
        e2 = static_cast<LozarnNode *> (l->data);
      }

  // paths[k][e]: from shoulder k + 1 to extremity e + 1.
  const guint size = priv->width * priv->height;
  Paths paths[2][2];
  LozarnNode *ends[2] = { e1, e2 };
  for (int k = 0; k < 2; k++)
    for (int e = 0; e < 2; e++)
      {
        // Each search gets fresh matrices, since values left from another shoulder would hide
        // longer paths.
        paths[k][e].distances = create_new_dist_matrix (size);
        paths[k][e].previous = g_new0 (LozarnNode *, size);
        dijkstra_to (priv->node_list, shoulders[k], ends[e], priv->width, priv->height, paths[k][e].distances,
            paths[k][e].previous);
      }

  SideEntry sides[2][2];
  int counts[2] = { 0, 0 };
  for (int e = 0; e < 2; e++)
    {
      // As unsigned, the "not reached" value -1 becomes 4294967295, so a shoulder without a path
      // loses to one with a path. A tie goes to the second shoulder.
      guint from1 = (guint) paths[0][e].distances[cell (priv, ends[e])];
      guint from2 = (guint) paths[1][e].distances[cell (priv, ends[e])];
      int side = from1 < from2 ? 0 : 1;
      sides[side][counts[side]++] = { ends[e], &paths[side][e] };
    }

  for (int side = 0; side < 2; side++)
    {
      if (counts[side] == 0)
        continue;
      const SideEntry &first = sides[side][0];
      gint d = first.paths->distances[cell (priv, first.extremity)];
      LozarnNode *elbow;
      LozarnNode *hand = nullptr;
      // A path shorter than the hands' minimum distance is too short for a whole arm, so its end
      // is taken as the elbow and this extremity gives no hand.
      if (d < (gint) priv->hands_minimum_distance)
        elbow = first.extremity;
      else
        {
          hand = first.extremity;
          elbow = first.extremity;
          // Walks back from the hand to the first node at or below half the path length: with d =
          // 600 that is the first one at 300 or less. The shoulder itself has distance 0, so the
          // walk ends there at the latest.
          while (elbow != nullptr && first.paths->distances[cell (priv, elbow)] > d / 2)
            elbow = first.paths->previous[cell (priv, elbow)];
        }
      // Both extremities belong to this arm, so one is the hand and the other the elbow, and the
      // halfway elbow found above is replaced. Only the first one's path length decides which is
      // which. The other side is left without elbow and hand.
      if (counts[side] == 2)
        {
          if (hand == nullptr)
            {
              elbow = first.extremity;
              hand = sides[side][1].extremity;
            }
          else
            {
              hand = first.extremity;
              elbow = sides[side][1].extremity;
            }
        }
      if (elbow != nullptr)
        set_joint_from_node (&joints[3 + side], elbow, 3 + side, s);
      if (hand != nullptr)
        set_joint_from_node (&joints[5 + side], hand, 5 + side, s);
    }
  return joints;
}

// Tracks the frame in the tracker's buffer.
LozarnJointList
track (LozarnSkeleton *self)
{
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  const guint width = priv->width;
  const guint height = priv->height;

  LozarnLabel *main_label = nullptr;
  priv->node_list = make_graph (self, priv->buffer, width, height, &priv->label_list, &main_label);
  // take_buffer frees the matrix when the frame size changes, so an existing one has the right
  // size.
  if (priv->distance_matrix == nullptr)
    priv->distance_matrix = g_new (gint, (gsize) width * height);
  // Borrowed from the label; it is not freed separately.
  priv->main_component = main_label != nullptr ? main_label->nodes : nullptr;

  LozarnJointList joints = nullptr;
  LozarnNode *centroid = get_centroid (priv->node_list, main_label);
  if (centroid != nullptr)
    {
      // The search starts from the lowest main-component node in the centroid's column, low on the
      // body between the legs or at the waist. If that column has no such node, start stays NULL
      // and no joints are found.
      LozarnNode *start = nullptr;
      for (GList *l = priv->main_component; l != nullptr; l = l->next)
        {
          LozarnNode *node = static_cast<LozarnNode *> (l->data);
          if (node->i == centroid->i && (start == nullptr || node->j > start->j))
            start = node;
        }

      gint *distances = priv->distance_matrix;
      // Cleared once before the rounds and not between them, because each round builds on the last
      // one's distances.
      for (guint k = 0; k < width * height; k++)
        distances[k] = -1;
      GList *extremities = nullptr;
      // Each round finds the node farthest from all the starting points so far and makes it the
      // next start. Smaller distances from earlier rounds are kept, so the second extremity is far
      // from both the first start and the first extremity, and the third from all of these.
      for (int round = 0; round < 3 && start != nullptr; round++)
        {
          dijkstra_to (priv->node_list, start, nullptr, width, height, distances, nullptr);
          LozarnNode *farthest = start;
          for (GList *l = priv->node_list; l != nullptr; l = l->next)
            {
              LozarnNode *node = static_cast<LozarnNode *> (l->data);
              gint candidate = distances[cell (priv, farthest)];
              // Unreached nodes hold -1, which is smaller than any distance, so they cannot be
              // chosen.
              if (candidate != -1 && candidate < distances[cell (priv, node)])
                farthest = node;
            }
          // Nothing lies farther away, for example when the component is a single node; further
          // rounds would find nothing new.
          if (farthest == start)
            break;
          distances[cell (priv, farthest)] = 0;
          farthest->linked = g_list_prepend (farthest->linked, start);
          start->linked = g_list_prepend (start->linked, farthest);
          extremities = g_list_prepend (extremities, farthest);
          start = farthest;
        }

      // The farthest node tends to be a stray one at the outline, so each extremity is moved to
      // the node nearest the mean of the nodes around it, for example to the middle of a head. A
      // radius of 0 turns this off.
      const gint radius = priv->extrema_sphere_radius;
      if (radius != 0)
        for (GList *e = extremities; e != nullptr; e = e->next)
          {
            LozarnNode *extremity = static_cast<LozarnNode *> (e->data);
            gint64 x = 0, y = 0, z = 0, n = 0;
            for (GList *l = priv->node_list; l != nullptr; l = l->next)
              {
                LozarnNode *node = static_cast<LozarnNode *> (l->data);
                if (get_distance (extremity, node) < radius)
                  {
                    x += node->x;
                    y += node->y;
                    z += node->z;
                    n++;
                  }
              }
            // The extremity counts itself, so 1 means that it has no company and stays where it
            // is.
            if (n <= 1)
              continue;
            LozarnNode *centre
                = get_closest_node (priv->node_list, (gint) (x / n), (gint) (y / n), (gint) (z / n));
            // Keeps the extremities distinct; one whose centre is already in the list stays
            // unmoved.
            if (g_list_find (extremities, centre) == nullptr)
              e->data = centre;
          }

      // A head and two more ends are needed, and three rounds give at most three.
      if (g_list_length (extremities) > 2)
        joints = find_joints (priv, extremities, centroid);
      g_list_free (extremities);
    }

  // The joints hold copied coordinates, so the graph can go now.
  clean_nodes (priv->node_list);
  priv->node_list = nullptr;
  clean_labels (priv->label_list);
  priv->label_list = nullptr;
  priv->main_component = nullptr;
  // The matrix is kept for the next frame, but its nodes were just freed, so the pointers are
  // wiped.
  std::fill (priv->node_matrix, priv->node_matrix + (gsize) width * height, nullptr);
  // The buffer belongs to the caller and is not promised to last beyond the tracking.
  priv->buffer = nullptr;

  // Runs for frames without joints too, so that a lost joint is counted down and can be bridged
  // for a few frames.
  if (priv->enable_smoothing)
    joints = smooth_joints (self, joints);
  // A smoothed list can lack the head. The last known one is then kept, so that after a gap the
  // search still begins near it.
  if (joints != nullptr && joints[0] != nullptr)
    {
      lozarn_joint_free (priv->previous_head);
      priv->previous_head = lozarn_joint_copy (joints[0]);
    }
  return joints;
}

// Takes the frame to track; the matrices go when the size changes.
// Whether the per-pixel matrices of a WIDTH x HEIGHT frame can be held:
// under 2 GiB each (no camera comes near it).
bool
frame_fits (guint width, guint height)
{
  // Multiplied in 64 bits, so large sizes cannot wrap around to a small product. With 8-byte
  // pointers the limit is 268435455 cells; a frame of 640 x 480 has 307200.
  return (guint64) width * height <= G_MAXINT / sizeof (gpointer);
}

// Called with the lock held, after checking that no task is pending. The buffer is borrowed. The
// old matrices have to go here, because storing the new size hides the change from the size check
// in make_graph.
void
take_buffer (LozarnSkeletonPrivate *priv, const guint16 *buffer, guint width, guint height)
{
  priv->buffer = buffer;
  if (width != priv->width || height != priv->height)
    {
      g_clear_pointer (&priv->node_matrix, g_free);
      g_clear_pointer (&priv->distance_matrix, g_free);
      priv->width = width;
      priv->height = height;
    }
}

// Runs on a GTask worker thread. A cancellation does not interrupt the work; by GTask's default it
// is reported when the result is collected, and the joint list is then freed by the destroy
// function given below.
void
track_in_thread (GTask *task, gpointer source_object, gpointer task_data, GCancellable *cancellable)
{
  (void) task_data;
  (void) cancellable;
  LozarnSkeleton *self = LOZARN_SKELETON (source_object);
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  LozarnJointList joints = track (self);
  g_mutex_lock (&priv->lock);
  // Cleared before the result is returned, so that the callback can start the next frame without
  // getting the pending error.
  priv->pending = nullptr;
  g_mutex_unlock (&priv->lock);
  g_task_return_pointer (task, joints, (GDestroyNotify) lozarn_joint_list_free);
}

} // namespace

// Tracks on the calling thread. While an asynchronous tracking is pending it returns NULL and sets
// G_IO_ERROR_PENDING; NULL without an error means that no joints were found.
LozarnJointList
lozarn_skeleton_track_joints_sync (LozarnSkeleton *self, guint16 *buffer, guint width, guint height,
    GCancellable *cancellable, GError **error)
{
  (void) cancellable;
  g_return_val_if_fail (LOZARN_IS_SKELETON (self), nullptr);
  g_return_val_if_fail (buffer != nullptr, nullptr);
  g_return_val_if_fail (width > 0 && height > 0, nullptr);
  g_return_val_if_fail (frame_fits (width, height), nullptr);
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  // Test and takeover share one lock, so a task started on another thread cannot slip in between
  // and have its frame replaced.
  g_mutex_lock (&priv->lock);
  bool busy = priv->pending != nullptr;
  if (!busy)
    take_buffer (priv, buffer, width, height);
  g_mutex_unlock (&priv->lock);
  if (busy)
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_PENDING, "Currently tracking joints");
      return nullptr;
    }
  return track (self);
}

// Stores the frame and leaves the work to track_in_thread. If a tracking is already pending, the
// callback still runs and the finish function reports G_IO_ERROR_PENDING. Invalid arguments return
// without any callback.
void
lozarn_skeleton_track_joints (LozarnSkeleton *self, guint16 *buffer, guint width, guint height,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOZARN_IS_SKELETON (self));
  g_return_if_fail (buffer != nullptr);
  g_return_if_fail (width > 0 && height > 0);
  g_return_if_fail (frame_fits (width, height));
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, (gpointer) lozarn_skeleton_track_joints);
  g_mutex_lock (&priv->lock);
  if (priv->pending != nullptr)
    {
      // Unlocked before the task is completed, so that no callback or cleanup can run with the
      // lock held.
      g_mutex_unlock (&priv->lock);
      g_task_return_new_error (task, G_IO_ERROR, G_IO_ERROR_PENDING, "Currently tracking joints");
      g_object_unref (task);
      return;
    }
  // Set before the thread starts, or a quick worker could clear it first and leave the tracker
  // marked busy for good. The pointer is a mark without a reference of its own.
  priv->pending = task;
  take_buffer (priv, buffer, width, height);
  g_mutex_unlock (&priv->lock);
  g_task_set_priority (task, G_PRIORITY_DEFAULT);
  g_task_run_in_thread (task, track_in_thread);
  // The running task keeps its own reference until it is done.
  g_object_unref (task);
}

// Hands the joint list over to the caller, so it can be collected once. On failure or cancellation
// it returns NULL with the error set; NULL without an error means that no joints were found.
LozarnJointList
lozarn_skeleton_track_joints_finish (LozarnSkeleton *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOZARN_IS_SKELETON (self), nullptr);
  g_return_val_if_fail (g_task_is_valid (result, self), nullptr);
  return static_cast<LozarnJointList> (g_task_propagate_pointer (G_TASK (result), error));
}
