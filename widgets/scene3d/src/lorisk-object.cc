// Scene-graph nodes and scenes.
#include "lorisk-private.h"

#include <epoxy/egl.h>
#include <epoxy/glx.h>

// Keeps a tree of nodes with their transforms and render buffers, and a scene node that tracks
// what enters and leaves its tree. Adding or removing a child relinks the sibling list, emits
// parent-set and calls the hook of the nearest ancestor that has one. A scene's hooks queue whole
// subtrees, and lorisk_scene_realize_objects later works the queues off. Transform setters only
// store values; lorisk_object_update_matrix_world turns them into world matrices, and
// lorisk_object_update_matrix_view then derives the view-dependent ones. Destruction runs through
// dispose, which destroys the children before unlinking the node.
#define PRIV(o) ((LoriskObjectPrivate *) lorisk_object_get_instance_private (LORISK_OBJECT (o)))

typedef struct {
  graphene_point3d_t position;
  // The quaternion and the Euler angles describe the same orientation, and each setter rewrites
  // both. Only the quaternion feeds the matrix.
  graphene_quaternion_t quaternion;
  graphene_euler_t rotation;
  graphene_point3d_t scale;
  graphene_vec3_t up;
  graphene_matrix_t matrix;
  graphene_matrix_t world_matrix;
  graphene_matrix_t model_view_matrix;
  graphene_matrix_t normal_matrix;
  gboolean visible;
  // A parent owns one reference to each child. These pointers hold none themselves, so they must
  // be cleared whenever a child is unlinked.
  LoriskObject *parent, *previous_sibling, *next_sibling, *first_child, *last_child;
  gint n_children;
  // Goes up by one on each change to the child list. Iterators remember the value and refuse to go
  // on when it differs.
  gint age;
  guint realized : 1;
  guint in_destruction : 1;
  // Set when the local matrix was rebuilt and the world matrix has not yet caught up.
  guint matrix_world_needs_update : 1;
  guint matrix_auto_update : 1;
  guint frustum_culled : 1;
  // Owned list of LoriskObjectBuffer records, newest first.
  GList *object_buffers;
} LoriskObjectPrivate;

// Nodes start with a floating reference, so a freshly made one can be passed straight to
// lorisk_object_add_child without a leak.
G_DEFINE_TYPE_WITH_PRIVATE (LoriskObject, lorisk_object, G_TYPE_INITIALLY_UNOWNED)

enum {
  PROP_0,
  PROP_PARENT,
  PROP_FIRST_CHILD,
  PROP_LAST_CHILD,
  PROP_NEXT_SIBLING,
  PROP_PREVIOUS_SIBLING
};
enum {
  SIGNAL_DESTROY,
  SIGNAL_PARENT_SET,
  N_SIGNALS
};
static guint object_signals[N_SIGNALS];

extern "C" {

// Equal strings give the same quark for the whole process, so callers compare integers. The string
// is kept by pointer, not copied, so it must be a literal.
GQuark
lorisk_quark_position (void)
{
  return g_quark_from_static_string ("position");
}

GQuark
lorisk_quark_normal (void)
{
  return g_quark_from_static_string ("normal");
}

GQuark
lorisk_quark_color (void)
{
  return g_quark_from_static_string ("color");
}

GQuark
lorisk_quark_uv (void)
{
  return g_quark_from_static_string ("uv");
}

GQuark
lorisk_quark_uv2 (void)
{
  return g_quark_from_static_string ("uv2");
}

// Asks about the calling thread only, and accepts a current context from either EGL or GLX,
// whoever made it.
gboolean
lorisk_gl_context_is_current (void)
{
  return eglGetCurrentContext () != EGL_NO_CONTEXT || glXGetCurrentContext () != nullptr;
}

// Graphene uses row vectors, so the translation is in the fourth row: a matrix that moves by (4,
// 5, 6) has these values at row 3, columns 0 to 2.
void
lorisk_matrix_get_translation (const graphene_matrix_t *m, graphene_vec3_t *out)
{
  graphene_vec3_init (out, graphene_matrix_get_value (m, 3, 0), graphene_matrix_get_value (m, 3, 1),
      graphene_matrix_get_value (m, 3, 2));
}
}

// Drops the two references taken in lorisk_object_add_buffer. The record's object pointer is
// borrowed and must not be released here; the material may be null.
static void
object_buffer_free (gpointer data)
{
  LoriskObjectBuffer *record = (LoriskObjectBuffer *) data;
  g_clear_object (&record->buffer);
  g_clear_object (&record->material);
  g_free (record);
}

// Class handler of the destroy signal. Each child is destroyed rather than just unlinked, so the
// whole subtree is torn down from here.
static void
lorisk_object_real_destroy (LoriskObject *object)
{
  LoriskObjectIter iter;
  g_object_freeze_notify (G_OBJECT (object));
  lorisk_object_iter_init (&iter, object);
  while (lorisk_object_iter_next (&iter, nullptr))
    lorisk_object_iter_destroy (&iter);
  g_object_thaw_notify (G_OBJECT (object));
}

static void
lorisk_object_dispose (GObject *gobject)
{
  LoriskObject *object = LORISK_OBJECT (gobject);
  LoriskObjectPrivate *priv = PRIV (object);

  // Dispose can run more than once, for example by lorisk_object_destroy and again at the last
  // unref, so handlers may see this signal repeatedly. By the second run the children are normally
  // gone and the loop does nothing.
  g_signal_emit (object, object_signals[SIGNAL_DESTROY], 0);
  // This gives up the parent's reference to the node. Some other reference must keep it alive
  // here, which is why lorisk_object_destroy takes one.
  if (priv->parent != nullptr)
    lorisk_object_remove_child (priv->parent, object);
  g_assert (priv->parent == NULL);
  G_OBJECT_CLASS (lorisk_object_parent_class)->dispose (gobject);
}

static void
lorisk_object_finalize (GObject *gobject)
{
  LoriskObjectPrivate *priv = PRIV (gobject);
  // Covers nodes that still hold buffer records because they were never unrealized.
  g_list_free_full (priv->object_buffers, object_buffer_free);
  priv->object_buffers = nullptr;
  G_OBJECT_CLASS (lorisk_object_parent_class)->finalize (gobject);
}

static void
lorisk_object_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LoriskObjectPrivate *priv = PRIV (gobject);
  switch (prop_id)
    {
    case PROP_PARENT:
      g_value_set_object (value, priv->parent);
      break;
    case PROP_FIRST_CHILD:
      g_value_set_object (value, priv->first_child);
      break;
    case PROP_LAST_CHILD:
      g_value_set_object (value, priv->last_child);
      break;
    case PROP_NEXT_SIBLING:
      g_value_set_object (value, priv->next_sibling);
      break;
    case PROP_PREVIOUS_SIBLING:
      g_value_set_object (value, priv->previous_sibling);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_object_class_init (LoriskObjectClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->dispose = lorisk_object_dispose;
  gobject_class->finalize = lorisk_object_finalize;
  gobject_class->get_property = lorisk_object_get_property;
  klass->destroy = lorisk_object_real_destroy;

  // Indexed by property id, so the order must follow the enum: PROP_NEXT_SIBLING is 4 and names[4]
  // is "next-sibling". All five are read-only, as links change only by adding and removing
  // children.
  const char *names[]
      = { nullptr, "parent", "first-child", "last-child", "next-sibling", "previous-sibling" };
  for (guint i = PROP_PARENT; i <= PROP_PREVIOUS_SIBLING; i++)
    g_object_class_install_property (gobject_class, i,
        g_param_spec_object (names[i], nullptr, nullptr, LORISK_TYPE_OBJECT,
            (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));

  // Run-cleanup places the class handler after the connected ones, so those still see the children
  // attached.
  object_signals[SIGNAL_DESTROY] = g_signal_new ("destroy", G_TYPE_FROM_CLASS (klass),
      (GSignalFlags) (G_SIGNAL_RUN_CLEANUP | G_SIGNAL_NO_RECURSE | G_SIGNAL_NO_HOOKS),
      G_STRUCT_OFFSET (LoriskObjectClass, destroy), nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
  // The argument is the previous parent: null after an add, the old parent after a removal.
  object_signals[SIGNAL_PARENT_SET] = g_signal_new ("parent-set", G_TYPE_FROM_CLASS (klass),
      G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (LoriskObjectClass, parent_set), nullptr, nullptr, nullptr,
      G_TYPE_NONE, 1, LORISK_TYPE_OBJECT);
}

// Private memory starts zeroed, so only fields with another starting value need setting here. The
// links, counters, buffer list and realized flag rely on that.
static void
lorisk_object_init (LoriskObject *object)
{
  LoriskObjectPrivate *priv = PRIV (object);
  graphene_point3d_init (&priv->position, 0, 0, 0);
  graphene_quaternion_init_identity (&priv->quaternion);
  graphene_euler_init (&priv->rotation, 0, 0, 0);
  // A zero scale would collapse the node, so the neutral value is 1 on each axis.
  graphene_point3d_init (&priv->scale, 1, 1, 1);
  graphene_vec3_init (&priv->up, 0, 1, 0);
  graphene_matrix_init_identity (&priv->matrix);
  graphene_matrix_init_identity (&priv->world_matrix);
  graphene_matrix_init_identity (&priv->model_view_matrix);
  graphene_matrix_init_identity (&priv->normal_matrix);
  priv->visible = TRUE;
  priv->matrix_auto_update = TRUE;
  priv->frustum_culled = TRUE;
}

// The nearest ancestor (from @start upward) whose class has the hook.
static LoriskObject *
find_hook_ancestor (LoriskObject *start, gboolean added)
{
  // The search stops at the first match, so with nested scenes only the inner one hears of the
  // change.
  for (LoriskObject *o = start; o != nullptr; o = PRIV (o)->parent)
    {
      LoriskObjectClass *klass = LORISK_OBJECT_GET_CLASS (o);
      if (added ? klass->added_child != nullptr : klass->removed_child != nullptr)
        return o;
    }
  return nullptr;
}

extern "C" {

LoriskObject *
lorisk_object_new (void)
{
  return LORISK_OBJECT (g_object_new (LORISK_TYPE_OBJECT, nullptr));
}

// Appends the child at the end of the list. The child must have no parent; to move a node, remove
// it from the old one first.
void
lorisk_object_add_child (LoriskObject *object, LoriskObject *child)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (LORISK_IS_OBJECT (child));
  g_return_if_fail (object != child);
  LoriskObjectPrivate *priv = PRIV (object);
  LoriskObjectPrivate *child_priv = PRIV (child);
  g_return_if_fail (child_priv->parent == NULL);

  g_object_freeze_notify (G_OBJECT (object));
  // Takes over a floating reference, or adds a new one if the child is already owned.
  // lorisk_object_remove_child releases it.
  g_object_ref_sink (child);
  child_priv->parent = object;
  // With children A and B, adding C sets C's previous to B, B's next to C and the last child to C.
  // In an empty list C becomes both first and last.
  child_priv->previous_sibling = priv->last_child;
  child_priv->next_sibling = nullptr;
  if (priv->last_child != nullptr)
    PRIV (priv->last_child)->next_sibling = child;
  else
    priv->first_child = child;
  priv->last_child = child;
  priv->n_children++;
  priv->age++;

  // Emitted after the links are complete, so a handler can already read the new parent and
  // siblings.
  g_signal_emit (child, object_signals[SIGNAL_PARENT_SET], 0, nullptr);

  // Starts at the new parent itself, so direct children of a scene are reported too. The hook
  // receives only the top of the added subtree and has to walk the rest.
  LoriskObject *ancestor = find_hook_ancestor (object, TRUE);
  if (ancestor != nullptr)
    LORISK_OBJECT_GET_CLASS (ancestor)->added_child (ancestor, child);
  g_object_thaw_notify (G_OBJECT (object));
}

// Drops the parent's reference, which may free the child. A caller that wants to keep it must hold
// its own reference beforehand.
void
lorisk_object_remove_child (LoriskObject *object, LoriskObject *child)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (LORISK_IS_OBJECT (child));
  g_return_if_fail (object != child);
  LoriskObjectPrivate *priv = PRIV (object);
  LoriskObjectPrivate *child_priv = PRIV (child);
  g_return_if_fail (child_priv->parent != NULL);
  g_return_if_fail (child_priv->parent == object);

  g_object_freeze_notify (G_OBJECT (object));
  // Taking B out of A, B, C joins A and C to each other. At either end of the list the parent's
  // first or last pointer moves instead.
  if (child_priv->previous_sibling != nullptr)
    PRIV (child_priv->previous_sibling)->next_sibling = child_priv->next_sibling;
  else
    priv->first_child = child_priv->next_sibling;
  if (child_priv->next_sibling != nullptr)
    PRIV (child_priv->next_sibling)->previous_sibling = child_priv->previous_sibling;
  else
    priv->last_child = child_priv->previous_sibling;
  // Cleared only after the neighbours were joined, since those steps read these links.
  child_priv->parent = nullptr;
  child_priv->previous_sibling = nullptr;
  child_priv->next_sibling = nullptr;
  priv->n_children--;
  priv->age++;

  g_signal_emit (child, object_signals[SIGNAL_PARENT_SET], 0, object);
  g_object_thaw_notify (G_OBJECT (object));

  // The child no longer points to its parent, so the search starts from the old parent. The
  // child's own children are still attached, which lets the hook walk the subtree.
  LoriskObject *ancestor = find_hook_ancestor (object, FALSE);
  if (ancestor != nullptr)
    LORISK_OBJECT_GET_CLASS (ancestor)->removed_child (ancestor, child);
  // Comes last, because both the signal and the hook still use the child.
  g_object_unref (child);
}

// Expands to one checked getter per link. The result is borrowed and is null where there is no
// such relative.
#define DEFINE_LINK_GETTER(name, field)                         \
  LoriskObject *lorisk_object_get_##name (LoriskObject *object) \
  {                                                             \
    g_return_val_if_fail (LORISK_IS_OBJECT (object), NULL);     \
    return PRIV (object)->field;                                \
  }

DEFINE_LINK_GETTER (parent, parent)
DEFINE_LINK_GETTER (first_child, first_child)
DEFINE_LINK_GETTER (last_child, last_child)
DEFINE_LINK_GETTER (previous_sibling, previous_sibling)
DEFINE_LINK_GETTER (next_sibling, next_sibling)

gint
lorisk_object_get_n_children (LoriskObject *object)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), 0);
  return PRIV (object)->n_children;
}

// Tears the node down now, whoever else holds references. Those holders keep a valid but childless
// and unparented object.
void
lorisk_object_destroy (LoriskObject *object)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskObjectPrivate *priv = PRIV (object);
  // Dispose makes the parent drop its reference, which may be the last; this one keeps the node
  // alive until the flag below is reset.
  g_object_ref (object);
  // A handler of the destroy signal may call this again on the same node; the flag turns that
  // inner call into a no-op.
  if (!priv->in_destruction)
    {
      priv->in_destruction = TRUE;
      g_object_run_dispose (G_OBJECT (object));
      priv->in_destruction = FALSE;
    }
  g_object_unref (object);
}

// Empties the node but keeps the node itself. Children referenced elsewhere survive as detached
// objects.
void
lorisk_object_destroy_all_children (LoriskObject *object)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskObjectPrivate *priv = PRIV (object);
  if (priv->first_child == nullptr)
    return;
  LoriskObjectIter iter;
  g_object_freeze_notify (G_OBJECT (object));
  lorisk_object_iter_init (&iter, object);
  while (lorisk_object_iter_next (&iter, nullptr))
    lorisk_object_iter_destroy (&iter);
  g_object_thaw_notify (G_OBJECT (object));
  g_assert (priv->first_child == NULL);
  g_assert (priv->last_child == NULL);
  g_assert (priv->n_children == 0);
}

// A null current means the iterator stands before the start and after the end, so the first step
// may go either way. The root is borrowed and must outlive the iterator.
void
lorisk_object_iter_init (LoriskObjectIter *iter, LoriskObject *root)
{
  g_return_if_fail (iter != NULL);
  g_return_if_fail (LORISK_IS_OBJECT (root));
  iter->root = root;
  iter->current = nullptr;
  iter->age = PRIV (root)->age;
}

// Stop at the first FALSE: current is null by then, and another call would begin again at the
// first child.
gboolean
lorisk_object_iter_next (LoriskObjectIter *iter, LoriskObject **child)
{
  LoriskObjectIter *ri = iter;
  g_return_val_if_fail (iter != NULL, FALSE);
  g_return_val_if_fail (ri->root != NULL, FALSE);
  // Any change to the children made outside this iterator ends the loop here with a critical
  // message instead of following stale links.
  g_return_val_if_fail (ri->age == PRIV (ri->root)->age, FALSE);
  ri->current = ri->current != nullptr ? PRIV (ri->current)->next_sibling : PRIV (ri->root)->first_child;
  if (child != nullptr)
    *child = ri->current;
  return ri->current != nullptr;
}

// Mirror of lorisk_object_iter_next: the first call gives the last child.
gboolean
lorisk_object_iter_prev (LoriskObjectIter *iter, LoriskObject **child)
{
  LoriskObjectIter *ri = iter;
  g_return_val_if_fail (iter != NULL, FALSE);
  g_return_val_if_fail (ri->root != NULL, FALSE);
  g_return_val_if_fail (ri->age == PRIV (ri->root)->age, FALSE);
  ri->current = ri->current != nullptr ? PRIV (ri->current)->previous_sibling : PRIV (ri->root)->last_child;
  if (child != nullptr)
    *child = ri->current;
  return ri->current != nullptr;
}

gboolean
lorisk_object_iter_is_valid (const LoriskObjectIter *iter)
{
  const LoriskObjectIter *ri = iter;
  g_return_val_if_fail (iter != NULL, FALSE);
  return ri->root != nullptr && ri->age == PRIV (ri->root)->age;
}

// Unlinks the current child without destroying it. Needs a successful step first, and suits a
// forward loop.
void
lorisk_object_iter_remove (LoriskObjectIter *iter)
{
  LoriskObjectIter *ri = iter;
  g_return_if_fail (iter != NULL);
  g_return_if_fail (ri->root != NULL);
  g_return_if_fail (ri->age == PRIV (ri->root)->age);
  g_return_if_fail (ri->current != NULL);
  LoriskObject *cur = ri->current;
  // Read before the removal clears it. With A, B, C and current A this becomes null, so the next
  // step returns the new first child, B; removing B leaves current at A and the next step gives C.
  ri->current = PRIV (cur)->previous_sibling;
  lorisk_object_remove_child (ri->root, cur);
  // Matches the single increment in lorisk_object_remove_child, keeping this iterator valid while
  // others on the same root go stale.
  ri->age++;
}

void
lorisk_object_iter_destroy (LoriskObjectIter *iter)
{
  LoriskObjectIter *ri = iter;
  g_return_if_fail (iter != NULL);
  g_return_if_fail (ri->root != NULL);
  g_return_if_fail (ri->age == PRIV (ri->root)->age);
  g_return_if_fail (ri->current != NULL);
  LoriskObject *cur = ri->current;
  ri->current = PRIV (cur)->previous_sibling;
  // The child's dispose unlinks it from the root and raises the root's age by one, which the line
  // below follows. If a destroy handler changes the same child list as well, the ages part and the
  // iteration ends.
  lorisk_object_destroy (cur);
  ri->age++;
}

// Copies the point and nothing more; the matrix follows at the next lorisk_object_update_matrix.
void
lorisk_object_set_position (LoriskObject *object, const graphene_point3d_t *point)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (point != NULL);
  PRIV (object)->position = *point;
}

void
lorisk_object_get_position (LoriskObject *object, graphene_point3d_t *point)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (point != NULL);
  *point = PRIV (object)->position;
}

void
lorisk_object_set_scale (LoriskObject *object, const graphene_point3d_t *point)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (point != NULL);
  PRIV (object)->scale = *point;
}

// Refreshes the Euler angles as well, so lorisk_object_get_rotation agrees with the new
// orientation.
void
lorisk_object_set_quaternion (LoriskObject *object, const graphene_quaternion_t *q)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (q != NULL);
  LoriskObjectPrivate *priv = PRIV (object);
  priv->quaternion = *q;
  graphene_euler_init_from_quaternion (&priv->rotation, q, GRAPHENE_EULER_ORDER_DEFAULT);
}

// Points into the node, so the value changes with later setters and must not be used after the
// node is gone.
const graphene_quaternion_t *
lorisk_object_get_quaternion (LoriskObject *object)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), NULL);
  return &PRIV (object)->quaternion;
}

void
lorisk_object_set_rotation (LoriskObject *object, const graphene_euler_t *euler)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (euler != NULL);
  LoriskObjectPrivate *priv = PRIV (object);
  priv->rotation = *euler;
  graphene_quaternion_init_from_euler (&priv->quaternion, euler);
}

const graphene_euler_t *
lorisk_object_get_rotation (LoriskObject *object)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), NULL);
  return &PRIV (object)->rotation;
}

// Uses the node's local position as the eye, so the point is read in the parent's space. Both
// orientation fields come from the same matrix; position and scale stay as they were.
void
lorisk_object_look_at (LoriskObject *object, const graphene_point3d_t *point)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (point != NULL);
  LoriskObjectPrivate *priv = PRIV (object);
  graphene_vec3_t eye, center;
  graphene_matrix_t m;
  graphene_point3d_to_vec3 (&priv->position, &eye);
  graphene_point3d_to_vec3 (point, &center);
  graphene_matrix_init_look_at (&m, &eye, &center, &priv->up);
  graphene_quaternion_init_from_matrix (&priv->quaternion, &m);
  graphene_euler_init_from_matrix (&priv->rotation, &m, GRAPHENE_EULER_ORDER_DEFAULT);
}

void
lorisk_object_set_matrix_auto_update (LoriskObject *object, gboolean flag)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  // The field is a single bit, so a true value such as 2 would be stored as 0 without this
  // comparison.
  PRIV (object)->matrix_auto_update = flag != FALSE;
}

// Rebuilds the local matrix from quaternion, scale and position. Nodes with automatic updates get
// this on each world update; for others the caller has to call it after changing the transform.
void
lorisk_object_update_matrix (LoriskObject *object)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskObjectPrivate *priv = PRIV (object);
  graphene_matrix_t rotation, scale, translation, rs;
  graphene_quaternion_to_matrix (&priv->quaternion, &rotation);
  graphene_matrix_init_scale (&scale, priv->scale.x, priv->scale.y, priv->scale.z);
  graphene_matrix_init_translate (&translation, &priv->position);
  graphene_matrix_multiply (&rotation, &scale, &rs);
  // Translation is multiplied in last, so the position is neither rotated nor scaled: a position
  // of (1, 2, 3) ends up unchanged in the fourth row.
  graphene_matrix_multiply (&rs, &translation, &priv->matrix);
  priv->matrix_world_needs_update = TRUE;
}

// Works from the node downwards and reads the parent's world matrix as it stands. Starting below
// the root therefore needs ancestors that are already up to date.
void
lorisk_object_update_matrix_world (LoriskObject *object, gboolean force)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskObjectPrivate *priv = PRIV (object);
  if (priv->matrix_auto_update)
    lorisk_object_update_matrix (object);
  if (priv->matrix_world_needs_update || force)
    {
      if (priv->parent != nullptr)
        graphene_matrix_multiply (&priv->matrix, &PRIV (priv->parent)->world_matrix, &priv->world_matrix);
      else
        priv->world_matrix = priv->matrix;
      priv->matrix_world_needs_update = FALSE;
      // A changed world matrix makes those of all descendants stale, so they are recomputed even
      // where their own local matrix did not change.
      force = TRUE;
    }
  for (LoriskObject *child = priv->first_child; child != nullptr; child = PRIV (child)->next_sibling)
    lorisk_object_update_matrix_world (child, force);
}

// Call after the world matrices are current and again for each camera, as the results are
// overwritten. It handles this node only, not its children.
void
lorisk_object_update_matrix_view (LoriskObject *object, const graphene_matrix_t *view_matrix)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (view_matrix != NULL);
  LoriskObjectPrivate *priv = PRIV (object);
  graphene_matrix_t inverse;
  graphene_matrix_multiply (&priv->world_matrix, view_matrix, &priv->model_view_matrix);
  // A matrix without an inverse, for instance from a scale of 0 on one axis, falls back to
  // identity so that the normal matrix holds defined values.
  if (!graphene_matrix_inverse (&priv->model_view_matrix, &inverse))
    graphene_matrix_init_identity (&inverse);
  // Transposing moves the inverse's translation into the fourth column, outside the 3 by 3 part
  // that is read out for normals.
  graphene_matrix_transpose (&inverse, &priv->normal_matrix);
}

const graphene_matrix_t *
lorisk_object_get_world_matrix (LoriskObject *object)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), NULL);
  return &PRIV (object)->world_matrix;
}

// The caller supplies room for 16 floats, filled row by row.
void
lorisk_object_get_world_matrix_floats (LoriskObject *object, float *out16)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (out16 != NULL);
  graphene_matrix_to_float (&PRIV (object)->world_matrix, out16);
}

void
lorisk_object_get_model_view_matrix_floats (LoriskObject *object, float *out16)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (out16 != NULL);
  graphene_matrix_to_float (&PRIV (object)->model_view_matrix, out16);
}

// The caller supplies room for 9 floats. Row 1, column 2 goes to index 1 * 3 + 2 = 5.
void
lorisk_object_get_normal_matrix3_floats (LoriskObject *object, float *out9)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (out9 != NULL);
  const graphene_matrix_t *m = &PRIV (object)->normal_matrix;
  for (guint row = 0; row < 3; row++)
    for (guint col = 0; col < 3; col++)
      out9[row * 3 + col] = graphene_matrix_get_value (m, row, col);
}

// Reports this node's own flag; ancestors are not consulted.
gboolean
lorisk_object_get_visible (LoriskObject *object)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), FALSE);
  return PRIV (object)->visible;
}

gboolean
lorisk_object_get_is_frustum_culled (LoriskObject *object)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), FALSE);
  return PRIV (object)->frustum_culled;
}

// Classes without the hook have no bounds to test and count as inside. The frustum_culled flag is
// not looked at here, so callers check it separately.
gboolean
lorisk_object_is_in_frustum (LoriskObject *object, const graphene_frustum_t *frustum)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), FALSE);
  LoriskObjectClass *klass = LORISK_OBJECT_GET_CLASS (object);
  if (klass->in_frustum == nullptr)
    return TRUE;
  return klass->in_frustum (object, frustum);
}

void
lorisk_object_update (LoriskObject *object)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskObjectClass *klass = LORISK_OBJECT_GET_CLASS (object);
  if (klass->update != nullptr)
    klass->update (object);
}

// Classes without the hook report no data for every attribute.
gboolean
lorisk_object_has_attribute_data (LoriskObject *object, GQuark attribute)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), FALSE);
  LoriskObjectClass *klass = LORISK_OBJECT_GET_CLASS (object);
  if (klass->has_attribute_data == nullptr)
    return FALSE;
  return klass->has_attribute_data (object, attribute);
}

// Valid only on a node that is not realized, so calls must alternate with lorisk_object_unrealize.
// The flag is set after the hook, which therefore still sees the node as unrealized.
void
lorisk_object_realize (LoriskObject *object)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskObjectPrivate *priv = PRIV (object);
  g_return_if_fail (!priv->realized);
  LoriskObjectClass *klass = LORISK_OBJECT_GET_CLASS (object);
  if (klass->realize != nullptr)
    klass->realize (object);
  priv->realized = TRUE;
}

void
lorisk_object_unrealize (LoriskObject *object)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskObjectPrivate *priv = PRIV (object);
  g_return_if_fail (priv->realized);
  // The buffer records go before the class hook runs, so the hook finds an empty list.
  lorisk_object_remove_buffers (object);
  LoriskObjectClass *klass = LORISK_OBJECT_GET_CLASS (object);
  if (klass->unrealize != nullptr)
    klass->unrealize (object);
  priv->realized = FALSE;
}

gboolean
lorisk_object_is_realized (LoriskObject *object)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), FALSE);
  return PRIV (object)->realized;
}

// Adding the same buffer twice creates two records. A null material is allowed and makes
// lorisk_object_buffer_resolve_material return null.
void
lorisk_object_add_buffer (LoriskObject *object, LoriskBuffer *buffer, LoriskMaterial *material)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  g_return_if_fail (LORISK_IS_BUFFER (buffer));
  LoriskObjectPrivate *priv = PRIV (object);
  LoriskObjectBuffer *record = g_new0 (LoriskObjectBuffer, 1);
  // Borrowed: the record lives in this node's own list, and a reference would form a cycle that
  // keeps the node alive.
  record->object = object;
  record->buffer = LORISK_BUFFER (g_object_ref (buffer));
  record->material = material != nullptr ? LORISK_MATERIAL (g_object_ref (material)) : nullptr;
  record->z = 0;
  priv->object_buffers = g_list_prepend (priv->object_buffers, record);
}

// Removes one record per call, the most recently added if the buffer occurs more than once.
void
lorisk_object_remove_buffer (LoriskObject *object, LoriskBuffer *buffer)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskObjectPrivate *priv = PRIV (object);
  for (GList *l = priv->object_buffers; l != nullptr; l = l->next)
    {
      LoriskObjectBuffer *record = (LoriskObjectBuffer *) l->data;
      if (record->buffer == buffer)
        {
          // Frees the list link the loop stands on, so the function returns without stepping
          // further.
          priv->object_buffers = g_list_delete_link (priv->object_buffers, l);
          object_buffer_free (record);
          return;
        }
    }
  g_warning ("lorisk_object_remove_buffer - did not find buffer");
}

void
lorisk_object_remove_buffers (LoriskObject *object)
{
  g_return_if_fail (LORISK_IS_OBJECT (object));
  LoriskObjectPrivate *priv = PRIV (object);
  g_list_free_full (priv->object_buffers, object_buffer_free);
  priv->object_buffers = nullptr;
}

// The list and its records stay owned by the node; adding or removing buffers invalidates what the
// caller holds.
GList *
lorisk_object_get_object_buffers (LoriskObject *object)
{
  g_return_val_if_fail (LORISK_IS_OBJECT (object), NULL);
  return PRIV (object)->object_buffers;
}

// Picks the material by the buffer's own material_index, so buffers of one node can resolve
// differently under the same record material.
LoriskMaterial *
lorisk_object_buffer_resolve_material (LoriskObjectBuffer *record)
{
  g_return_val_if_fail (record != NULL, NULL);
  if (record->material == nullptr)
    return nullptr;
  return lorisk_material_resolve (record->material, record->buffer->material_index);
}
}

/* Scenes.  */

typedef struct {
  // Owned, and set exactly while the use count is above zero.
  GdkGLContext *context;
  gint context_use_count;
  // Borrowed pointers, waiting to be realized. The tree's references keep these nodes alive, and
  // scene_removed_child takes them out before that reference goes.
  GList *added_objects;
  // Owns a reference to each entry, since the tree has let go of these nodes by the time they are
  // unrealized.
  GList *removed_objects;
  // Borrowed pointers to the lights now in the tree, newest first.
  GList *lights;
} LoriskScenePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskScene, lorisk_scene, LORISK_TYPE_OBJECT)

#define SCENE_PRIV(s) ((LoriskScenePrivate *) lorisk_scene_get_instance_private (LORISK_SCENE (s)))

static void
scene_added_child (LoriskObject *ancestor, LoriskObject *object)
{
  // Runs for the added node and, by recursion, for all its descendants, since a subtree may have
  // been built before it was attached.
  LoriskScenePrivate *priv = SCENE_PRIV (ancestor);
  if (LORISK_IS_LIGHT (object))
    priv->lights = g_list_prepend (priv->lights, object);
  priv->added_objects = g_list_prepend (priv->added_objects, object);
  GList *removed = g_list_find (priv->removed_objects, object);
  if (removed != nullptr)
    {
      priv->removed_objects = g_list_delete_link (priv->removed_objects, removed);
      // Gives back the reference scene_removed_child took for this list; the node's new parent
      // holds its own.
      g_object_unref (object);
    }
  for (LoriskObject *child = lorisk_object_get_first_child (object); child != nullptr;
       child = lorisk_object_get_next_sibling (child))
    scene_added_child (ancestor, child);
}

static void
scene_removed_child (LoriskObject *ancestor, LoriskObject *object)
{
  LoriskScenePrivate *priv = SCENE_PRIV (ancestor);
  if (LORISK_IS_LIGHT (object))
    priv->lights = g_list_remove (priv->lights, object);
  // Takes a reference because lorisk_object_remove_child releases the tree's right after this
  // hook.
  priv->removed_objects = g_list_prepend (priv->removed_objects, g_object_ref (object));
  priv->added_objects = g_list_remove (priv->added_objects, object);
  for (LoriskObject *child = lorisk_object_get_first_child (object); child != nullptr;
       child = lorisk_object_get_next_sibling (child))
    scene_removed_child (ancestor, child);
}

static void
lorisk_scene_finalize (GObject *gobject)
{
  LoriskScenePrivate *priv = SCENE_PRIV (gobject);
  // Dispose has destroyed all children by now, and each removal passed through
  // scene_removed_child, which empties these two lists.
  g_assert (priv->lights == NULL);
  g_assert (priv->added_objects == NULL);
  g_list_free_full (priv->removed_objects, g_object_unref);
  g_clear_object (&priv->context);
  G_OBJECT_CLASS (lorisk_scene_parent_class)->finalize (gobject);
}

static void
lorisk_scene_class_init (LoriskSceneClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lorisk_scene_finalize;
  LORISK_OBJECT_CLASS (klass)->added_child = scene_added_child;
  LORISK_OBJECT_CLASS (klass)->removed_child = scene_removed_child;
}

static void
lorisk_scene_init (LoriskScene *scene)
{
  // The scene is normally the root, so its matrix stays identity unless
  // lorisk_object_update_matrix is called on it. Its children still refresh their own.
  lorisk_object_set_matrix_auto_update (LORISK_OBJECT (scene), FALSE);
}

extern "C" {

LoriskScene *
lorisk_scene_new (void)
{
  return LORISK_SCENE (g_object_new (LORISK_TYPE_SCENE, nullptr));
}

// The list is borrowed and changes when lights enter or leave the tree, so copy it before altering
// the tree in a loop.
GList *
lorisk_scene_get_lights (LoriskScene *scene)
{
  g_return_val_if_fail (LORISK_IS_SCENE (scene), NULL);
  return SCENE_PRIV (scene)->lights;
}

// Brings the nodes' realized state in line with the tree changes gathered since the last call.
// With nothing queued it does nothing.
void
lorisk_scene_realize_objects (LoriskScene *scene)
{
  g_return_if_fail (LORISK_IS_SCENE (scene));
  LoriskScenePrivate *priv = SCENE_PRIV (scene);
  GList *added = priv->added_objects;
  // The list is detached before the loop, so nodes added by a realize hook go into a fresh list
  // for the next call.
  priv->added_objects = nullptr;
  for (GList *l = added; l != nullptr; l = l->next)
    lorisk_object_realize (LORISK_OBJECT (l->data));
  g_list_free (added);
  GList *removed = priv->removed_objects;
  priv->removed_objects = nullptr;
  for (GList *l = removed; l != nullptr; l = l->next)
    {
      lorisk_object_unrealize (LORISK_OBJECT (l->data));
      // Released only after unrealizing, as this may be the node's last reference.
      g_object_unref (l->data);
    }
  g_list_free (removed);
}

// Currently gives null for every scene.
LoriskMaterial *
lorisk_scene_get_override_material (LoriskScene *scene)
{
  g_return_val_if_fail (LORISK_IS_SCENE (scene), NULL);
  return nullptr;
}

// A context adds one use and null gives one back. Two calls with the same context make the count
// 2; the first null lowers it to 1, the second to 0, which releases the context. A different
// context is refused with a warning while one is held.
void
lorisk_scene_set_context (LoriskScene *scene, GdkGLContext *context)
{
  g_return_if_fail (LORISK_IS_SCENE (scene));
  LoriskScenePrivate *priv = SCENE_PRIV (scene);
  if (context != nullptr)
    {
      if (priv->context == nullptr)
        {
          priv->context = GDK_GL_CONTEXT (g_object_ref (context));
          priv->context_use_count = 1;
        }
      else if (priv->context == context)
        priv->context_use_count++;
      else
        g_warning ("Can't use a LoriskScene with several contexts");
      return;
    }
  // Giving back a use when no context is held is ignored, so the count cannot fall below zero this
  // way.
  if (priv->context == nullptr)
    return;
  priv->context_use_count--;
  if (priv->context_use_count == 0)
    g_clear_object (&priv->context);
  else if (priv->context_use_count < 0)
    g_warning ("Non-paired context in LoriskScene");
}

// Borrowed, and null while no use is outstanding.
GdkGLContext *
lorisk_scene_get_context (LoriskScene *scene)
{
  g_return_val_if_fail (LORISK_IS_SCENE (scene), NULL);
  return SCENE_PRIV (scene)->context;
}

gint
lorisk_scene_get_context_use_count (LoriskScene *scene)
{
  g_return_val_if_fail (LORISK_IS_SCENE (scene), 0);
  return SCENE_PRIV (scene)->context_use_count;
}
}
