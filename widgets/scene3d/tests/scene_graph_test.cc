// The node tree, iterators, destruction, the scene's bookkeeping, the
// transforms, cameras and the light set-up, without a GL context.
#include <xecorix/lorisk.h>

#include "lorisk-inspect.h"

#include "float-compare.h"
#include "log-capture.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A new node starts with a floating reference. Sinking it here makes the test an owner, so the
// result must be released with g_object_unref. Tests that pass a bare lorisk_object_new to a
// parent skip this, because the parent then takes the floating reference.
LoriskObject *
node ()
{
  return LORISK_OBJECT (g_object_ref_sink (lorisk_object_new ()));
}

graphene_point3d_t
point (float x, float y, float z)
{
  graphene_point3d_t p;
  graphene_point3d_init (&p, x, y, z);
  return p;
}

// Translation row of a world matrix.
std::vector<float>
translation (LoriskObject *object)
{
  const graphene_matrix_t *m = lorisk_object_get_world_matrix (object);
  return { graphene_matrix_get_value (m, 3, 0), graphene_matrix_get_value (m, 3, 1),
    graphene_matrix_get_value (m, 3, 2) };
}

void
expect_near3 (const std::vector<float> &got, float x, float y, float z)
{
  // An ASSERT in a helper returns from the helper alone and the calling test carries on. Here it
  // keeps a short vector from being indexed past its end.
  ASSERT_EQ (got.size (), 3u);
  EXPECT_NEAR (got[0], x, 1e-5);
  EXPECT_NEAR (got[1], y, 1e-5);
  EXPECT_NEAR (got[2], z, 1e-5);
}

// Holds bare pointers without references. They serve for comparing identities and must not be
// dereferenced once the test has let a node go.
struct ParentSetLog {
  std::vector<std::pair<LoriskObject *, LoriskObject *>> calls; // (child, old parent)
};

void
on_parent_set (LoriskObject *child, LoriskObject *old_parent, gpointer data)
{
  static_cast<ParentSetLog *> (data)->calls.emplace_back (child, old_parent);
}

// Each link is checked in both directions, before and after the middle child is taken out, so a
// list that is patched on one side only fails.
TEST (ObjectTree, ChildrenAreLinkedInOrderAndParentSetReportsTheOldParent)
{
  LoriskObject *root = node ();
  LoriskObject *a = lorisk_object_new (), *b = lorisk_object_new (), *c = lorisk_object_new ();
  ParentSetLog log;
  for (LoriskObject *o : { a, b, c })
    g_signal_connect (o, "parent-set", G_CALLBACK (on_parent_set), &log);
  lorisk_object_add_child (root, a);
  lorisk_object_add_child (root, b);
  lorisk_object_add_child (root, c);

  // The parent has sunk the floating reference, so a, b and c now belong to root and the test has
  // nothing to release for them.
  EXPECT_FALSE (g_object_is_floating (a));
  EXPECT_EQ (lorisk_object_get_n_children (root), 3);
  EXPECT_EQ (lorisk_object_get_first_child (root), a);
  EXPECT_EQ (lorisk_object_get_last_child (root), c);
  EXPECT_EQ (lorisk_object_get_next_sibling (a), b);
  EXPECT_EQ (lorisk_object_get_previous_sibling (c), b);
  EXPECT_EQ (lorisk_object_get_parent (b), root);
  LoriskObject *first = nullptr;
  // g_object_get hands out a new reference for an object property, unlike the plain getters above,
  // hence the unref after the comparison.
  g_object_get (root, "first-child", &first, nullptr);
  EXPECT_EQ (first, a);
  g_object_unref (first);

  // Root held the sole reference to b. Without this one the removal would free b, and the getters
  // called on it below would read freed memory.
  g_object_ref (b);
  lorisk_object_remove_child (root, b);
  EXPECT_EQ (lorisk_object_get_next_sibling (a), c);
  EXPECT_EQ (lorisk_object_get_previous_sibling (c), a);
  EXPECT_EQ (lorisk_object_get_parent (b), nullptr);
  EXPECT_EQ (lorisk_object_get_next_sibling (b), nullptr);
  EXPECT_EQ (lorisk_object_get_n_children (root), 2);

  // Three adds and one removal give four calls. Entries 0 to 2 come from a, b and c with no old
  // parent, and entry 3 is the removal of b with root as the old parent.
  ASSERT_EQ (log.calls.size (), 4u);
  EXPECT_EQ (log.calls[0], std::make_pair (a, (LoriskObject *) nullptr));
  EXPECT_EQ (log.calls[3], std::make_pair (b, root));
  g_object_unref (b);
  g_object_unref (root);
}

// The refusals are recognised by the text of the failed precondition in the log, so rewording one
// of those conditions in the library means changing the string here too.
TEST (ObjectTree, AddingANodeThatHasAParentFailsAndChangesNothing)
{
  LoriskObject *first = node (), *second = node ();
  LoriskObject *child = lorisk_object_new ();
  lorisk_object_add_child (first, child);
  {
    LogCapture log (nullptr);
    lorisk_object_add_child (second, child);
    EXPECT_TRUE (log.has ("child_priv->parent == NULL"));
    // first has no parent, so the has-a-parent check would let it through. It takes the separate
    // identity check to keep a node from becoming its own child.
    lorisk_object_add_child (first, first);
    EXPECT_TRUE (log.has ("object != child"));
    // child does have a parent, but a different one: the removal has to compare the parent with
    // the node it was called on, not merely test that there is one.
    lorisk_object_remove_child (second, child);
    EXPECT_TRUE (log.has ("child_priv->parent == object"));
  }
  EXPECT_EQ (lorisk_object_get_parent (child), first);
  EXPECT_EQ (lorisk_object_get_n_children (first), 1);
  EXPECT_EQ (lorisk_object_get_n_children (second), 0);
  g_object_unref (first);
  g_object_unref (second);
}

// Both flags start false, so alive_at_parent_set can turn true only if the handler really ran for
// a removal while the node was still there.
struct FinalizeWatch {
  bool finalized = false;
  bool alive_at_parent_set = false;
};

// Weak notifications run as the object is disposed. The second argument is then just the address
// where the object was, so it is left unnamed and unused.
void
watch_finalized (gpointer data, GObject *)
{
  static_cast<FinalizeWatch *> (data)->finalized = true;
}

// parent-set fires on adding as well, with a null old parent. Those calls are skipped so that the
// flag speaks for the removal alone.
void
watch_parent_set (LoriskObject *, LoriskObject *old_parent, gpointer data)
{
  if (old_parent != nullptr)
    static_cast<FinalizeWatch *> (data)->alive_at_parent_set
        = !static_cast<FinalizeWatch *> (data)->finalized;
}

// The parent's reference is the last one, so removal has to emit the signal before dropping it. In
// the other order the handler would see finalized already set, or be gone with the node.
TEST (ObjectTree, RemovingAnUnreferencedChildFinalizesItAfterParentSet)
{
  LoriskObject *root = node ();
  LoriskObject *child = lorisk_object_new ();
  FinalizeWatch watch;
  g_object_weak_ref (G_OBJECT (child), watch_finalized, &watch);
  g_signal_connect (child, "parent-set", G_CALLBACK (watch_parent_set), &watch);
  lorisk_object_add_child (root, child);
  lorisk_object_remove_child (root, child);
  EXPECT_TRUE (watch.alive_at_parent_set);
  EXPECT_TRUE (watch.finalized);
  g_object_unref (root);
}

// Under a scene the removal does not drop the last reference, in contrast to the test above with a
// plain root. The scene holds on to the node so that the next lorisk_scene_realize_objects can
// unrealize it first.
TEST (ObjectTree, TheSceneKeepsARemovedNodeUntilTheNextRealization)
{
  LoriskScene *scene = LORISK_SCENE (g_object_ref_sink (lorisk_scene_new ()));
  LoriskObject *child = lorisk_object_new ();
  FinalizeWatch watch;
  g_object_weak_ref (G_OBJECT (child), watch_finalized, &watch);
  lorisk_object_add_child (LORISK_OBJECT (scene), child);
  lorisk_scene_realize_objects (scene);
  EXPECT_TRUE (lorisk_object_is_realized (child));
  lorisk_object_remove_child (LORISK_OBJECT (scene), child);
  EXPECT_FALSE (watch.finalized);
  // Reading child after its removal is valid here solely because of the reference the scene still
  // holds. After the next realization the pointer is dead and just the watch may be looked at.
  EXPECT_TRUE (lorisk_object_is_realized (child));
  lorisk_scene_realize_objects (scene);
  EXPECT_TRUE (watch.finalized);
  g_object_unref (scene);
}

TEST (ObjectTree, IteratorRemovalVisitsEveryChildOnceAndPlainRemovalInvalidates)
{
  LoriskObject *root = node ();
  std::vector<LoriskObject *> children;
  for (int i = 0; i < 4; i++)
    {
      // The extra reference keeps removed nodes alive, so that their addresses stay distinct and
      // can be compared until the end of the test.
      children.push_back (LORISK_OBJECT (g_object_ref_sink (lorisk_object_new ())));
      lorisk_object_add_child (root, children.back ());
    }
  LoriskObjectIter iter;
  LoriskObject *child;
  std::vector<LoriskObject *> visited;
  lorisk_object_iter_init (&iter, root);
  while (lorisk_object_iter_next (&iter, &child))
    {
      visited.push_back (child);
      // Two neighbours are removed in a row. The iterator must still find its way from children[1]
      // to children[2] and on to children[3], without skipping or repeating a node.
      if (child == children[1] || child == children[2])
        lorisk_object_iter_remove (&iter);
    }
  EXPECT_EQ (visited, children);
  // Removal through the iterator counts as its own change, so it stays usable afterwards.
  EXPECT_TRUE (lorisk_object_iter_is_valid (&iter));
  // Backwards from the last child.
  std::vector<LoriskObject *> backwards;
  // A fresh iterator can be run either way: a first call to prev starts at the last child. With 1
  // and 2 gone the order is 3, then 0.
  lorisk_object_iter_init (&iter, root);
  while (lorisk_object_iter_prev (&iter, &child))
    backwards.push_back (child);
  EXPECT_EQ (backwards, (std::vector<LoriskObject *>{ children[3], children[0] }));
  EXPECT_EQ (lorisk_object_get_n_children (root), 2);
  EXPECT_EQ (lorisk_object_get_next_sibling (children[0]), children[3]);

  lorisk_object_iter_init (&iter, root);
  ASSERT_TRUE (lorisk_object_iter_next (&iter, &child));
  // Removing behind the iterator's back changes the age of root, while the iterator keeps the one
  // it stored at init. The mismatch is what is_valid reports and what makes the next step log and
  // return FALSE.
  lorisk_object_remove_child (root, child);
  EXPECT_FALSE (lorisk_object_iter_is_valid (&iter));
  {
    LogCapture log (nullptr);
    EXPECT_FALSE (lorisk_object_iter_next (&iter, &child));
    EXPECT_TRUE (log.has ("ri->age == PRIV (ri->root)->age"));
  }
  // children[0] to children[2] have left root by now and end here. children[3] still has root's
  // reference and goes with root below.
  for (LoriskObject *o : children)
    g_object_unref (o);
  g_object_unref (root);
}

// root owns group and group owns leaf, with no other references, so destroying group must end
// both. The watches are used afterwards, not the dead pointers.
TEST (ObjectTree, DestroyingANodeDestroysItsSubtreeAndDetachesIt)
{
  LoriskObject *root = node ();
  LoriskObject *group = lorisk_object_new ();
  LoriskObject *leaf = lorisk_object_new ();
  FinalizeWatch group_watch, leaf_watch;
  g_object_weak_ref (G_OBJECT (group), watch_finalized, &group_watch);
  g_object_weak_ref (G_OBJECT (leaf), watch_finalized, &leaf_watch);
  lorisk_object_add_child (root, group);
  lorisk_object_add_child (group, leaf);
  lorisk_object_destroy (group);
  EXPECT_TRUE (group_watch.finalized);
  EXPECT_TRUE (leaf_watch.finalized);
  EXPECT_EQ (lorisk_object_get_n_children (root), 0);

  for (int i = 0; i < 3; i++)
    lorisk_object_add_child (root, lorisk_object_new ());
  // This clears the children but leaves root itself usable, as the two getters that follow show.
  lorisk_object_destroy_all_children (root);
  EXPECT_EQ (lorisk_object_get_first_child (root), nullptr);
  EXPECT_EQ (lorisk_object_get_n_children (root), 0);
  g_object_unref (root);
}

TEST (ObjectBuffers, RecordsAreAddedFirstAndRemovedByBuffer)
{
  LoriskObject *object = node ();
  LoriskBuffer *first = lorisk_buffer_new (), *second = lorisk_buffer_new ();
  // The index picks the sub-material inside a multi material. second therefore resolves to sub,
  // set at index 1, while first keeps its default index, for which multi has no entry, and
  // resolves to null.
  second->material_index = 1;
  LoriskMaterial *multi = lorisk_multi_material_new ();
  LoriskMaterial *sub = lorisk_basic_material_new ();
  lorisk_multi_material_set_index (LORISK_MULTI_MATERIAL (multi), 1, sub);
  lorisk_object_add_buffer (object, first, multi);
  lorisk_object_add_buffer (object, second, multi);
  GList *records = lorisk_object_get_object_buffers (object);
  ASSERT_EQ (g_list_length (records), 2u);
  // Records are put at the front, so the head belongs to second, the buffer added last, and
  // records->next to first.
  auto *record = (LoriskObjectBuffer *) records->data;
  EXPECT_EQ (record->buffer, second);
  EXPECT_EQ (record->object, object);
  EXPECT_EQ (record->z, 0);
  EXPECT_EQ (lorisk_object_buffer_resolve_material (record), sub);
  EXPECT_EQ (lorisk_object_buffer_resolve_material ((LoriskObjectBuffer *) records->next->data), nullptr);
  lorisk_object_remove_buffer (object, second);
  // The list is fetched again because the removed record was its head, which leaves the earlier
  // records pointer stale.
  EXPECT_EQ (g_list_length (lorisk_object_get_object_buffers (object)), 1u);
  {
    LogCapture log (nullptr);
    lorisk_object_remove_buffer (object, second);
    EXPECT_TRUE (log.has ("lorisk_object_remove_buffer - did not find buffer"));
  }
  lorisk_object_remove_buffers (object);
  EXPECT_EQ (lorisk_object_get_object_buffers (object), nullptr);
  // These are the references the test got from the constructors. Taking the records off the object
  // does not release them.
  for (GObject *o :
      { G_OBJECT (first), G_OBJECT (second), G_OBJECT (multi), G_OBJECT (sub), G_OBJECT (object) })
    g_object_unref (o);
}

TEST (Scene, LightsInsideAGroupJoinTheListWhenTheGroupIsAdded)
{
  LoriskScene *scene = LORISK_SCENE (g_object_ref_sink (lorisk_scene_new ()));
  LoriskObject *group = lorisk_object_new ();
  // The test needs its own reference because group is removed from the scene and later added a
  // second time.
  g_object_ref_sink (group);
  LoriskLight *light = lorisk_point_light_new (ptr (GdkRGBA{ 1, 1, 1, 1 }), 1, 0);
  LoriskObject *plain = lorisk_object_new ();
  lorisk_object_add_child (group, LORISK_OBJECT (light));
  lorisk_object_add_child (group, plain);
  // The light has a parent but no scene above it yet, so it is not listed. Adding group makes the
  // scene look through the whole subtree, and of its three nodes just the light enters the list.
  EXPECT_EQ (lorisk_scene_get_lights (scene), nullptr);

  lorisk_object_add_child (LORISK_OBJECT (scene), group);
  GList *lights = lorisk_scene_get_lights (scene);
  ASSERT_EQ (g_list_length (lights), 1u);
  EXPECT_EQ (lights->data, light);
  lorisk_scene_realize_objects (scene);
  EXPECT_TRUE (lorisk_object_is_realized (group));
  EXPECT_TRUE (lorisk_object_is_realized (plain));
  EXPECT_TRUE (lorisk_object_is_realized (LORISK_OBJECT (light)));

  lorisk_object_remove_child (LORISK_OBJECT (scene), group);
  // The light list is updated at once on removal, whereas unrealizing the nodes waits for the next
  // lorisk_scene_realize_objects.
  EXPECT_EQ (lorisk_scene_get_lights (scene), nullptr);
  lorisk_scene_realize_objects (scene);
  EXPECT_FALSE (lorisk_object_is_realized (plain));
  EXPECT_FALSE (lorisk_object_is_realized (group));

  // Added and removed again before any frame: unrealizing logs and is
  // otherwise harmless.
  lorisk_object_add_child (LORISK_OBJECT (scene), group);
  lorisk_object_remove_child (LORISK_OBJECT (scene), group);
  {
    LogCapture log (nullptr);
    lorisk_scene_realize_objects (scene);
    EXPECT_TRUE (log.has ("priv->realized"));
  }
  g_object_unref (group);
  g_object_unref (scene);
}

TEST (Transform, WorldMatricesComposeRotationScaleAndTranslationOfTheParents)
{
  LoriskObject *parent = node ();
  LoriskObject *child = lorisk_object_new ();
  lorisk_object_add_child (parent, child);
  graphene_euler_t quarter_turn;
  graphene_euler_init (&quarter_turn, 0, 0, 90);
  lorisk_object_set_rotation (parent, &quarter_turn);
  graphene_point3d_t p = point (10, 0, 0);
  lorisk_object_set_position (parent, &p);
  p = point (1, 0, 0);
  lorisk_object_set_position (child, &p);
  p = point (2, 2, 2);
  lorisk_object_set_scale (parent, &p);
  // One call on the parent refreshes the child's world matrix too, which is the one read below.
  lorisk_object_update_matrix_world (parent, FALSE);
  // (1, 0, 0) turned a quarter about z is (0, 1, 0), scaled by 2, then
  // moved by (10, 0, 0).
  expect_near3 (translation (child), 10, 2, 0);

  // The quaternion follows the Euler angles: a quarter turn about z.
  const graphene_quaternion_t *q = lorisk_object_get_quaternion (parent);
  graphene_vec4_t qv;
  graphene_quaternion_to_vec4 (q, &qv);
  // Half of 90° is 45°, whose sine and cosine are both √0.5. The signs are dropped because a
  // quaternion and its negative stand for the same rotation.
  EXPECT_NEAR (std::fabs (graphene_vec4_get_z (&qv)), std::sqrt (0.5), 1e-5);
  EXPECT_NEAR (std::fabs (graphene_vec4_get_w (&qv)), std::sqrt (0.5), 1e-5);
  g_object_unref (parent);
}

// If the scene's own position counted, the child would end at (5, 8, 5) instead of (0, 3, 0).
TEST (Transform, ASceneDoesNotMoveAndAClearUpdateStillDescends)
{
  LoriskScene *scene = LORISK_SCENE (g_object_ref_sink (lorisk_scene_new ()));
  LoriskObject *child = lorisk_object_new ();
  lorisk_object_add_child (LORISK_OBJECT (scene), child);
  graphene_point3d_t p = point (5, 5, 5);
  lorisk_object_set_position (LORISK_OBJECT (scene), &p);
  p = point (0, 3, 0);
  lorisk_object_set_position (child, &p);
  lorisk_object_update_matrix_world (LORISK_OBJECT (scene), FALSE);
  expect_near3 (translation (LORISK_OBJECT (scene)), 0, 0, 0);
  expect_near3 (translation (child), 0, 3, 0);
  g_object_unref (scene);
}

TEST (Transform, TheNormalMatrixIsTheInverseTransposeOfTheModelView)
{
  LoriskObject *object = node ();
  graphene_point3d_t s = point (2, 4, 1);
  lorisk_object_set_scale (object, &s);
  // The world matrix must be current before the view is applied, since the model view is the
  // product of the two.
  lorisk_object_update_matrix_world (object, FALSE);
  graphene_matrix_t view;
  graphene_matrix_init_translate (&view, ptr (graphene_point3d_t{ 0, 0, -7 }));
  lorisk_object_update_matrix_view (object, &view);
  float n[9];
  lorisk_object_get_normal_matrix3_floats (object, n);
  // The inverse of the scale (2, 4, 1) is (1/2, 1/4, 1). The view's shift by −7 has no part in a
  // 3×3 matrix.
  const float expected[9] = { 0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 1 };
  for (int i = 0; i < 9; i++)
    EXPECT_NEAR (n[i], expected[i], 1e-5) << i;
  float mv[16];
  lorisk_object_get_model_view_matrix_floats (object, mv);
  EXPECT_NEAR (mv[0], 2, 1e-5);
  // The 16 floats run row by row, so the z offset in row 3, column 2 is at 3 · 4 + 2 = 14.
  EXPECT_NEAR (mv[14], -7, 1e-5);
  g_object_unref (object);
}

TEST (Transform, LookAtTurnsTheNodeWithoutMovingIt)
{
  LoriskObject *object = node ();
  graphene_point3d_t p = point (0, 0, 5);
  lorisk_object_set_position (object, &p);
  // The target differs from the node's position in x alone, by 5, so the turn is purely about y.
  // The check takes the absolute angle and leaves the sign open.
  graphene_point3d_t target = point (5, 0, 5);
  lorisk_object_look_at (object, &target);
  graphene_point3d_t after;
  lorisk_object_get_position (object, &after);
  EXPECT_FLOAT_EQ (after.z, 5);
  // Looking along +x from an identity orientation is a quarter turn about
  // the up axis.
  const graphene_euler_t *e = lorisk_object_get_rotation (object);
  EXPECT_NEAR (std::fabs (graphene_euler_get_y (e)), 90, 1e-3);
  g_object_unref (object);
}

// Connected to notify without a detail, so it hears of any property and records the names in
// order. The tests can then check which ones changed, not just how many.
void
count_notify (GObject *, GParamSpec *pspec, gpointer data)
{
  static_cast<std::vector<std::string> *> (data)->push_back (pspec->name);
}

TEST (Camera, DefaultsAndThePerspectiveProjectionFollowTheSetters)
{
  LoriskCamera *plain = LORISK_CAMERA (g_object_ref_sink (lorisk_camera_new ()));
  EXPECT_FLOAT_EQ (lorisk_camera_get_near (plain), 30.0f);
  EXPECT_FLOAT_EQ (lorisk_camera_get_far (plain), 2000.0f);
  lorisk_camera_update (plain);
  // The base camera has no projection of its own: updating it leaves the identity, and the
  // perspective type fills the matrix in.
  EXPECT_TRUE (graphene_matrix_is_identity (lorisk_camera_get_projection_matrix (plain)));
  g_object_unref (plain);

  LoriskCamera *camera = LORISK_CAMERA (g_object_ref_sink (lorisk_perspective_camera_new (90, 2, 1, 3)));
  // Vertical field of view 90°: f = 1 / tan 45° = 1; x is divided by the
  // aspect; z maps near..far to −1..1 with (f + n) / (n − f) = −2 and
  // 2fn / (n − f) = −3; w takes −z.
  const graphene_matrix_t *m = lorisk_camera_get_projection_matrix (camera);
  EXPECT_NEAR (graphene_matrix_get_value (m, 0, 0), 0.5, 1e-5);
  EXPECT_NEAR (graphene_matrix_get_value (m, 1, 1), 1, 1e-5);
  EXPECT_NEAR (graphene_matrix_get_value (m, 2, 2), -2, 1e-5);
  EXPECT_NEAR (graphene_matrix_get_value (m, 2, 3), -1, 1e-5);
  EXPECT_NEAR (graphene_matrix_get_value (m, 3, 2), -3, 1e-5);

  std::vector<std::string> notified;
  g_signal_connect (camera, "notify", G_CALLBACK (count_notify), &notified);
  // The near setter emits no notify in this case, yet the projection must follow it, so the matrix
  // is fetched again.
  lorisk_camera_set_near (camera, 2);
  EXPECT_TRUE (notified.empty ());
  // n = 2, f = 3: (f + n) / (n − f) = −5.
  EXPECT_NEAR (graphene_matrix_get_value (lorisk_camera_get_projection_matrix (camera), 2, 2), -5, 1e-5);
  lorisk_perspective_camera_set_fov (LORISK_PERSPECTIVE_CAMERA (camera), 60);
  EXPECT_EQ (notified, std::vector<std::string>{ "fov" });
  // Half of 60° is 30°, or π/6, giving 1 / tan 30° ≈ 1.732.
  EXPECT_NEAR (graphene_matrix_get_value (lorisk_camera_get_projection_matrix (camera), 1, 1),
      1 / std::tan (G_PI / 6), 1e-4);
  g_object_unref (camera);
}

TEST (Camera, TheViewMatrixIsTheInverseOfTheWorldMatrix)
{
  LoriskCamera *camera = LORISK_CAMERA (g_object_ref_sink (lorisk_perspective_camera_new (50, 1, 1, 100)));
  graphene_point3d_t p = point (1, 2, 10);
  lorisk_object_set_position (LORISK_OBJECT (camera), &p);
  // The order matters: the position goes into the world matrix first, and
  // lorisk_camera_update_matrix then inverts that matrix. Swapped, the inverse would come from the
  // old position, and (1, 2, 10) would not map to the origin.
  lorisk_object_update_matrix_world (LORISK_OBJECT (camera), FALSE);
  lorisk_camera_update_matrix (camera);
  graphene_point3d_t origin = point (1, 2, 10), seen;
  graphene_matrix_transform_point3d (lorisk_camera_get_world_inverse_matrix (camera), &origin, &seen);
  EXPECT_NEAR (seen.x, 0, 1e-5);
  EXPECT_NEAR (seen.y, 0, 1e-5);
  EXPECT_NEAR (seen.z, 0, 1e-5);
  g_object_unref (camera);
}

// Gives each test a zeroed set-up with five empty arrays, which successive lorisk_light_setup
// calls add to. Ambient starts black so that the sums come from the lights alone.
class LightSetup : public ::testing::Test {
protected:
  LoriskLightSetup setup = {};

  void
  SetUp () override
  {
    setup.ambient = (GdkRGBA){ 0, 0, 0, 1 };
    // The loop runs over the addresses of the members, so the new arrays land in setup itself. The
    // element size is one float, so len counts floats: a colour or position adds 3, a distance 1.
    for (GArray **a : { &setup.directional.colors, &setup.directional.directions, &setup.point.colors,
             &setup.point.positions, &setup.point.distances })
      *a = g_array_new (FALSE, TRUE, sizeof (float));
  }

  void
  TearDown () override
  {
    for (GArray *a : { setup.directional.colors, setup.directional.directions, setup.point.colors,
             setup.point.positions, setup.point.distances })
      g_array_unref (a);
  }

  // Copies the contents into a vector for comparison. The cast comes before len is added, so the
  // end is counted in floats and not in bytes.
  static std::vector<float>
  floats (GArray *a)
  {
    return std::vector<float> ((float *) a->data, (float *) a->data + a->len);
  }
};

TEST_F (LightSetup, DirectionalLightsCountAllButWriteOnlyTheVisibleOnes)
{
  std::vector<LoriskLight *> lights;
  for (int i = 0; i < 3; i++)
    {
      lights.push_back (
          LORISK_LIGHT (g_object_ref_sink (lorisk_directional_light_new (ptr (GdkRGBA{ 1, 0.5, 0, 1 }), 2))));
      lorisk_object_update_matrix_world (LORISK_OBJECT (lights.back ()), FALSE);
    }
  // Hiding the middle light shows that the arrays stay packed: the third light's values follow the
  // first's with no gap for the hidden one.
  lorisk_light_set_is_visible (lights[1], FALSE);
  LoriskProgramParameters params = {};
  for (LoriskLight *l : lights)
    {
      lorisk_light_set_params (l, &params);
      lorisk_light_setup (l, &setup);
    }
  // The parameters count hidden lights too, as does total. written counts just those whose values
  // went into the arrays.
  EXPECT_EQ (params.max_dir_lights, 3);
  EXPECT_EQ (params.max_point_lights, 0);
  EXPECT_EQ (setup.directional.total, 3);
  EXPECT_EQ (setup.directional.written, 2);
  // Colours are stored multiplied by the intensity: (1, 0.5, 0) times 2 is (2, 1, 0), once for
  // each of the two visible lights.
  EXPECT_EQ (floats (setup.directional.colors), (std::vector<float>{ 2, 1, 0, 2, 1, 0 }));
  // A new light sits at (0, 1, 0) over a target at the origin; the
  // direction is normalised, so it is exact only to the last place.
  EXPECT_PRED_FORMAT2 (test_support::floats_almost_equal<float>, floats (setup.directional.directions),
      (std::vector<float>{ 0, 1, 0, 0, 1, 0 }));
  for (LoriskLight *l : lights)
    g_object_unref (l);
}

TEST_F (LightSetup, PointAmbientAndDegenerateDirectionalLights)
{
  LoriskLight *point_light
      = LORISK_LIGHT (g_object_ref_sink (lorisk_point_light_new (ptr (GdkRGBA{ 0, 1, 0, 1 }), 0.5, 7)));
  graphene_point3d_t p = point (1, 2, 3);
  lorisk_object_set_position (LORISK_OBJECT (point_light), &p);
  lorisk_object_update_matrix_world (LORISK_OBJECT (point_light), FALSE);
  LoriskLight *ambient_a
      = LORISK_LIGHT (g_object_ref_sink (lorisk_ambient_light_new (ptr (GdkRGBA{ 0.25, 0, 0, 1 }))));
  LoriskLight *ambient_b
      = LORISK_LIGHT (g_object_ref_sink (lorisk_ambient_light_new (ptr (GdkRGBA{ 0.25, 0.5, 0, 1 }))));
  LoriskLight *directional
      = LORISK_LIGHT (g_object_ref_sink (lorisk_directional_light_new (ptr (GdkRGBA{ 1, 1, 1, 1 }), 1)));
  LoriskObject *target = lorisk_directional_light_get_target (LORISK_DIRECTIONAL_LIGHT (directional));
  // Puts the target on the light's own starting place, (0, 1, 0), so the difference between them
  // has no length to normalise. The result must be three zeros and not NaN.
  lorisk_object_set_position (target, ptr (graphene_point3d_t{ 0, 1, 0 }));
  lorisk_object_update_matrix_world (target, FALSE);
  lorisk_object_update_matrix_world (LORISK_OBJECT (directional), FALSE);

  for (LoriskLight *l : { point_light, ambient_a, ambient_b, directional })
    lorisk_light_setup (l, &setup);
  // (0, 1, 0) at intensity 0.5 gives (0, 0.5, 0). The position is taken from the world matrix
  // updated above.
  EXPECT_EQ (floats (setup.point.colors), (std::vector<float>{ 0, 0.5, 0 }));
  EXPECT_EQ (floats (setup.point.positions), (std::vector<float>{ 1, 2, 3 }));
  EXPECT_EQ (floats (setup.point.distances), (std::vector<float>{ 7 }));
  // Ambient lights fill no array but add up in one colour: red 0.25 + 0.25 and green 0 + 0.5, both
  // 0.5.
  EXPECT_DOUBLE_EQ (setup.ambient.red, 0.5);
  EXPECT_DOUBLE_EQ (setup.ambient.green, 0.5);
  EXPECT_EQ (floats (setup.directional.directions), (std::vector<float>{ 0, 0, 0 }));
  for (LoriskLight *l : { point_light, ambient_a, ambient_b, directional })
    g_object_unref (l);
}

TEST (Light, DefaultsAndSettersNotifyOnlyOnChange)
{
  LoriskLight *light = LORISK_LIGHT (g_object_ref_sink (lorisk_light_new ()));
  EXPECT_TRUE (lorisk_light_get_is_visible (light));
  EXPECT_FALSE (lorisk_light_get_casts_shadow (light));
  GParamSpec *pspec = g_object_class_find_property (G_OBJECT_GET_CLASS (light), "casts-shadow");
  EXPECT_TRUE (g_value_get_boolean (g_param_spec_get_default_value (pspec)));
  const GdkRGBA *color = lorisk_light_get_color (light);
  EXPECT_EQ (color->red + color->green + color->blue + color->alpha, 4);
  std::vector<std::string> notified;
  g_signal_connect (light, "notify", G_CALLBACK (count_notify), &notified);
  // Any non-zero gboolean means true. The light is already visible, so 5 must be reduced to TRUE
  // before comparing, or it would pass for a change.
  lorisk_light_set_is_visible (light, 5);
  // A different GdkRGBA with the same value: the setter has to compare the contents, not the
  // address, to stay silent.
  lorisk_light_set_color (light, ptr (GdkRGBA{ 1, 1, 1, 1 }));
  EXPECT_TRUE (notified.empty ());
  lorisk_light_set_is_only_shadow (light, TRUE);
  lorisk_light_set_color (light, ptr (GdkRGBA{ 1, 0, 0, 1 }));
  EXPECT_EQ (notified, (std::vector<std::string>{ "is-only-shadow", "color" }));
  g_object_unref (light);
}

} // namespace
