// The trackers as values and parameters, used directly, and the rows of a
// sorted list's merge.
#include <cstring>

#include <gobject/gvaluecollector.h>

#include "model-gtk-test-support.h"

using namespace model_gtk_test;
using model_test::ExpectCritical;
using Log = std::vector<std::string>;

namespace {

// Each test starts with a tree model over two childless rows: "a" at path 0 and "b" at path 1.
class TrackersTest : public ::testing::Test {
protected:
  ModelSimpleList *top = nullptr;
  ModelGtkTreeModel *model = nullptr;

  void
  SetUp () override
  {
    top = new_list ();
    append_row (top, "a");
    append_row (top, "b");
    model = new_tree_model (top);
  }
  void
  TearDown () override
  {
    g_clear_object (&model);
    g_clear_object (&top);
  }
};

// Collects one pointer into @value as g_object_set and signal emission do.
gchar *
collect (GValue *value, ...)
{
  // Collecting initialises @value without releasing what it held, so it must not hold a tracker on
  // entry. The result is NULL on success, else a message the caller frees.
  va_list args;
  va_start (args, value);
  gchar *error = NULL;
  G_VALUE_COLLECT_INIT (value, G_VALUE_TYPE (value), args, 0, &error);
  va_end (args);
  return error;
}

// The opposite direction: stores the tracker held by @value at the location passed as the extra
// argument. With flags of 0 the location gets a reference of its own. The result is as for
// collect.
gchar *
lcopy (const GValue *value, ...)
{
  va_list args;
  va_start (args, value);
  gchar *error = NULL;
  G_VALUE_LCOPY (value, args, 0, &error);
  va_end (args);
  return error;
}

TEST_F (TrackersTest, TypesAreFundamentalAndRefCounted)
{
  // Fundamental types are not GObjects, so g_object_ref and g_object_unref do not apply to
  // trackers; they come with their own ref, unref, GValue and GParamSpec functions, which the
  // following tests go through.
  EXPECT_TRUE (G_TYPE_IS_FUNDAMENTAL (MODEL_GTK_TYPE_LIST_TRACKER));
  EXPECT_TRUE (G_TYPE_IS_FUNDAMENTAL (MODEL_GTK_TYPE_DICTIONARY_TRACKER));
  EXPECT_STREQ (g_type_name (MODEL_GTK_TYPE_LIST_TRACKER), "ModelGtkListTracker");
  EXPECT_STREQ (g_type_name (MODEL_GTK_TYPE_DICTIONARY_TRACKER), "ModelGtkDictionaryTracker");
  EXPECT_TRUE (G_TYPE_IS_VALUE_TYPE (MODEL_GTK_TYPE_LIST_TRACKER));
}

TEST_F (TrackersTest, ValuesSetTakeAndGet)
{
  // No parent row and no source list: an empty tracker is enough, as only references matter here.
  ModelGtkListTracker *list = model_gtk_list_tracker_new (model, NULL, NULL);
  GValue value = G_VALUE_INIT;
  g_value_init (&value, MODEL_GTK_TYPE_LIST_TRACKER);
  // Setting adds a reference for the value, and g_value_copy adds another for the copy. Both
  // unsets give theirs back, which leaves the one from the constructor.
  model_gtk_value_set_list_tracker (&value, list);
  EXPECT_EQ (model_gtk_value_get_list_tracker (&value), list);
  GValue copy = G_VALUE_INIT;
  g_value_init (&copy, MODEL_GTK_TYPE_LIST_TRACKER);
  g_value_copy (&value, &copy);
  EXPECT_EQ (model_gtk_value_get_list_tracker (&copy), list);
  g_value_unset (&copy);
  g_value_unset (&value);
  // Our reference is still good after the values let theirs go.
  EXPECT_FALSE (model_gtk_list_tracker_has_child (list));

  g_value_init (&value, MODEL_GTK_TYPE_LIST_TRACKER);
  // Taking hands our reference to the value, so the unset below releases the tracker and list must
  // not be used until it is assigned anew.
  model_gtk_value_take_list_tracker (&value, list);
  EXPECT_EQ (model_gtk_value_get_list_tracker (&value), list);
  g_value_unset (&value);

  // The assignment inside the call gives list a fresh tracker, to be released at the end of the
  // test.
  ModelGtkDictionaryTracker *row
      = model_gtk_dictionary_tracker_new (list = model_gtk_list_tracker_new (model, NULL, NULL), NULL);
  g_value_init (&value, MODEL_GTK_TYPE_DICTIONARY_TRACKER);
  model_gtk_value_set_dictionary_tracker (&value, row);
  EXPECT_EQ (model_gtk_value_get_dictionary_tracker (&value), row);
  // Setting NULL drops the value's reference but not ours, so row is still there to be handed over
  // by the take below.
  model_gtk_value_set_dictionary_tracker (&value, NULL);
  EXPECT_EQ (model_gtk_value_get_dictionary_tracker (&value), nullptr);
  model_gtk_value_take_dictionary_tracker (&value, row);
  g_value_unset (&value);
  model_gtk_list_tracker_unref (list);
}

TEST_F (TrackersTest, CollectingAndCopyingCheckTheirPointers)
{
  ModelGtkListTracker *list = model_gtk_list_tracker_new (model, NULL, NULL);
  ModelGtkDictionaryTracker *row = model_gtk_dictionary_tracker_new (list, NULL);
  GValue value = G_VALUE_INIT;
  g_value_init (&value, MODEL_GTK_TYPE_LIST_TRACKER);

  // The message names the pointer's real type, which the collector reads through the instance's
  // class.
  gchar *error = collect (&value, (gpointer) row);
  EXPECT_STREQ (error, "invalid object type `ModelGtkDictionaryTracker' for "
                       "value type `ModelGtkListTracker'");
  g_free (error);

  // An instance without a class.
  struct {
    // Laid out like the start of a type instance, whose first member is the class pointer. With
    // NULL there the collector has to stop before it looks up a type name through it.
    GTypeClass *g_class;
    gint ref_count;
  } unclassed = { NULL, 1 };
  error = collect (&value, (gpointer) &unclassed);
  EXPECT_STREQ (error, "invalid unclassed object pointer for value type `ModelGtkListTracker'");
  g_free (error);

  // The failed collects left no tracker in the value. It is reset all the same, so that the
  // successful one starts from a clean GValue.
  g_value_unset (&value);
  g_value_init (&value, MODEL_GTK_TYPE_LIST_TRACKER);
  error = collect (&value, (gpointer) list);
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (model_gtk_value_get_list_tracker (&value), list);

  // The cast matters: a bare NULL in a variable argument list may be passed as an integer narrower
  // than the pointer that va_arg reads.
  error = lcopy (&value, (gpointer) NULL);
  EXPECT_STREQ (error, "value location for `ModelGtkListTracker' passed as NULL");
  g_free (error);
  ModelGtkListTracker *out = NULL;
  error = lcopy (&value, &out);
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (out, list);
  // out has its own reference, apart from those of the value and of the constructor.
  model_gtk_list_tracker_unref (out);
  g_value_unset (&value);

  model_gtk_dictionary_tracker_unref (row);
  model_gtk_list_tracker_unref (list);
}

TEST_F (TrackersTest, ParameterSpecs)
{
  GParamSpec *spec = model_gtk_param_spec_list_tracker (
      "tracker", "Tracker", "A list tracker", MODEL_GTK_TYPE_LIST_TRACKER, G_PARAM_READWRITE);
  ASSERT_NE (spec, nullptr);
  EXPECT_EQ (G_PARAM_SPEC_VALUE_TYPE (spec), MODEL_GTK_TYPE_LIST_TRACKER);
  EXPECT_EQ (G_PARAM_SPEC_TYPE (spec), MODEL_GTK_TYPE_PARAM_SPEC_LIST_TRACKER);
  // A new GParamSpec is floating; sinking the reference and then dropping it frees the spec.
  g_param_spec_ref_sink (spec);
  g_param_spec_unref (spec);
  spec = model_gtk_param_spec_dictionary_tracker (
      "row", "Row", "A row", MODEL_GTK_TYPE_DICTIONARY_TRACKER, G_PARAM_READABLE);
  ASSERT_NE (spec, nullptr);
  EXPECT_EQ (G_PARAM_SPEC_VALUE_TYPE (spec), MODEL_GTK_TYPE_DICTIONARY_TRACKER);
  g_param_spec_ref_sink (spec);
  g_param_spec_unref (spec);
  {
    // G_TYPE_OBJECT does not derive from the tracker type, so the constructor complains and gives
    // NULL instead of a spec.
    ExpectCritical c ("ModelGtk", "*g_type_is_a*");
    EXPECT_EQ (model_gtk_param_spec_list_tracker ("x", "x", "x", G_TYPE_OBJECT, G_PARAM_READABLE), nullptr);
  }
}

TEST_F (TrackersTest, ListTrackerUsedDirectly)
{
  // With top as its source the tracker works without being the model's own top-level list; the
  // model supplies the columns that the row values are read by.
  ModelGtkListTracker *list = model_gtk_list_tracker_new (model, NULL, MODEL_LIST (top));
  EXPECT_TRUE (model_gtk_list_tracker_has_child (list));
  EXPECT_EQ (model_gtk_list_tracker_n_children (list), 2);
  // The lookup returns a reference, released near the end of the test. Index 1 is "b"; 2 is one
  // past the end and gives NULL, like -1.
  ModelGtkDictionaryTracker *b = model_gtk_list_tracker_get_child_for_index (list, 1);
  ASSERT_NE (b, nullptr);
  EXPECT_EQ (model_gtk_list_tracker_get_index_for_child (list, b), 1);
  EXPECT_EQ (model_gtk_list_tracker_get_child_for_index (list, 2), nullptr);
  EXPECT_EQ (model_gtk_list_tracker_get_child_for_index (list, -1), nullptr);
  ModelDictionary *dictionary = model_gtk_list_tracker_get_dictionary_for_child (list, b);
  ModelObject *expected = model_list_get_child (MODEL_LIST (top), 1);
  EXPECT_EQ (MODEL_OBJECT (dictionary), expected);
  g_object_unref (expected);
  g_object_unref (dictionary);
  ModelObject *name = model_gtk_dictionary_tracker_get_value (b, COLUMN_NAME);
  EXPECT_STREQ (model_string_peek (name), "b");
  g_object_unref (name);
  // N_COLUMNS is 5 and the last column is 4, so this is the first column out of range. It gives
  // NULL without a critical.
  EXPECT_EQ (model_gtk_dictionary_tracker_get_value (b, N_COLUMNS), nullptr);
  GtkTreePath *path = model_gtk_dictionary_tracker_get_tree_path (b);
  EXPECT_EQ (path_text (path), "1");
  gtk_tree_path_free (path);
  // A list without a parent row stands at the root, whose path has no indices.
  path = model_gtk_list_tracker_get_tree_path (list);
  EXPECT_EQ (gtk_tree_path_get_depth (path), 0);
  gtk_tree_path_free (path);
  ModelGtkListTracker *nested = model_gtk_dictionary_tracker_get_list_tracker (b);
  EXPECT_FALSE (model_gtk_list_tracker_has_child (nested));
  model_gtk_list_tracker_unref (nested);

  // Dropping the source empties the tracker. Row b outlives this through our reference, but it no
  // longer belongs to the list, hence -1 for its index.
  model_gtk_list_tracker_set_source (list, NULL);
  EXPECT_EQ (model_gtk_list_tracker_n_children (list), 0);
  EXPECT_EQ (model_gtk_list_tracker_get_index_for_child (list, b), -1);
  model_gtk_dictionary_tracker_unref (b);
  model_gtk_list_tracker_unref (list);

  {
    ExpectCritical c ("ModelGtk", "*self != NULL*");
    EXPECT_EQ (model_gtk_list_tracker_n_children (NULL), 0);
  }
  {
    ExpectCritical c ("ModelGtk", "*siblings != NULL*");
    EXPECT_EQ (model_gtk_dictionary_tracker_new (NULL, NULL), nullptr);
  }
  {
    ExpectCritical c ("ModelGtk", "*model != NULL*");
    EXPECT_EQ (model_gtk_list_tracker_new (NULL, NULL, NULL), nullptr);
  }
  {
    ExpectCritical c ("ModelGtk", "*iter != NULL*");
    EXPECT_FALSE (model_gtk_tree_model_write_iter (model, NULL, NULL));
  }
  GtkTreeIter iter;
  // No row means no valid iterator. As iter starts uninitialised, the stamp of 0 also has to be
  // written by the call.
  EXPECT_FALSE (model_gtk_tree_model_write_iter (model, &iter, NULL));
  EXPECT_EQ (iter.stamp, 0);
}

// A row made in front of a row of a list holds that row; letting it go
// releases that one reference and leaves the list's chain as it was.
TEST_F (TrackersTest, ARowInFrontOfAListRowLeavesTheChainAlone)
{
  // A third row gives b a neighbour on each side, so damage to the links either way would show in
  // the walk below.
  append_row (top, "c");
  ModelGtkListTracker *list = model_gtk_list_tracker_new (model, NULL, MODEL_LIST (top));
  ASSERT_EQ (model_gtk_list_tracker_n_children (list), 3);
  ModelGtkDictionaryTracker *b = model_gtk_list_tracker_get_child_for_index (list, 1);
  // front is a row that the list does not know: it points on to b but takes no place among the
  // three.
  ModelGtkDictionaryTracker *front = model_gtk_dictionary_tracker_new (list, b);
  // Our reference goes first, so that when front goes b is left with the list's own. One release
  // too many would free a row still in the chain.
  model_gtk_dictionary_tracker_unref (b);
  model_gtk_dictionary_tracker_unref (front);

  std::vector<std::string> names;
  for (gint i = 0; i < 3; i++)
    {
      ModelGtkDictionaryTracker *row = model_gtk_list_tracker_get_child_for_index (list, i);
      ASSERT_NE (row, nullptr) << i;
      // Looks the row up both ways, from index to row and back, so a chain that skips or repeats a
      // row fails here.
      EXPECT_EQ (model_gtk_list_tracker_get_index_for_child (list, row), i);
      ModelObject *name = model_gtk_dictionary_tracker_get_value (row, COLUMN_NAME);
      names.push_back (name ? model_string_peek (name) : "<none>");
      g_clear_object (&name);
      model_gtk_dictionary_tracker_unref (row);
    }
  EXPECT_EQ (names, (std::vector<std::string>{ "a", "b", "c" }));
  model_gtk_list_tracker_unref (list);
}

/* A sorted list of rows keyed by name, to announce merges in runs. */

typedef struct {
  ModelAbstractSortedList parent_instance;
} RowSortedList;

typedef struct {
  ModelAbstractSortedListClass parent_class;
} RowSortedListClass;

// Defines row_sorted_list_get_type, which the tests use to create the list, and has GObject run
// the class setup below once.
G_DEFINE_TYPE (RowSortedList, row_sorted_list, MODEL_TYPE_ABSTRACT_SORTED_LIST)

void
row_sorted_list_init (RowSortedList *)
{
}

// These three functions settle the order of the list and who owns its keys and rows. The lambdas
// capture nothing, as the class structure holds plain function pointers.
void
row_sorted_list_class_init (RowSortedListClass *klass)
{
  auto sorted = MODEL_ABSTRACT_SORTED_LIST_CLASS (klass);
  sorted->compare = [] (ModelAbstractSortedList *, gconstpointer a, gconstpointer b) -> gint {
    return strcmp (static_cast<const char *> (a), static_cast<const char *> (b));
  };
  // The key is copied because a merge gets pointers that belong to the test. free_key frees that
  // copy. The new row's reference goes to the list, so nothing is released here.
  sorted->create_item
      = [] (ModelAbstractSortedList *, guint, gconstpointer key, gpointer *stored, ModelObject **value) {
          *stored = g_strdup (static_cast<const char *> (key));
          *value = MODEL_OBJECT (new_row (static_cast<const char *> (key)));
        };
  sorted->free_key = [] (ModelAbstractSortedList *, gpointer key) { g_free (key); };
}

// Keys go in ascending order, as compare sorts them, and need to stay valid just for the call. The
// mode has one letter per key, or a single letter for all of them: "I" with three keys inserts all
// three.
void
merge (gpointer list, const char *mode, std::vector<const char *> keys)
{
  model_abstract_sorted_list_merge (MODEL_ABSTRACT_SORTED_LIST (list), mode,
      reinterpret_cast<const gconstpointer *> (keys.data ()), (guint) keys.size ());
}

TEST (TrackersMerge, AMergeInTwoRunsInsertsAtBothPaths)
{
  auto sorted = static_cast<RowSortedList *> (g_object_new (row_sorted_list_get_type (), NULL));
  merge (sorted, "I", { "a", "c", "e" });
  ModelGtkTreeModel *model = new_tree_model ((ModelSimpleList *) sorted);
  GtkTreeModel *tree = GTK_TREE_MODEL (model);
  // Besides checking the start, this dump exposes the top level; without it the merges below would
  // go unannounced.
  EXPECT_EQ (dump_model (tree, nullptr), "a,c,e");
  {
    SignalLog log (model);
    // Each path counts the rows already put in: b goes to 1, giving a,b,c,e, and d then goes to 3.
    merge (sorted, "I", { "b", "d" });
    EXPECT_EQ (log.take (), (Log{ "inserted 1", "inserted 3" }));
    EXPECT_EQ (dump_model (tree, nullptr), "a,b,c,d,e");
    // Deletes a, replaces b and deletes c. The three keys are neighbours and form one run, so all
    // three rows leave at path 0 before the new b arrives there.
    merge (sorted, "drd", { "a", "b", "c" });
    EXPECT_EQ (log.take (), (Log{ "deleted 0", "deleted 0", "deleted 0", "inserted 0" }));
    EXPECT_EQ (dump_model (tree, nullptr), "b,d,e");
    // The two rows are not neighbours and go as separate runs. Once b has left 0, e has moved from
    // 2 to 1.
    merge (sorted, "d", { "b", "e" });
    EXPECT_EQ (log.take (), (Log{ "deleted 0", "deleted 1" }));
    EXPECT_EQ (dump_model (tree, nullptr), "d");
  }
  g_object_unref (model);
  g_object_unref (sorted);
}

// Random merges of random modes, announced in runs: a mirror kept only
// from the row signals (and the names of the inserted rows, read while
// they are announced) always equals the list.
TEST (TrackersMerge, RandomMergesKeepAMirrorOfTheSignalsInStep)
{
  auto sorted = static_cast<RowSortedList *> (g_object_new (row_sorted_list_get_type (), NULL));
  ModelGtkTreeModel *model = new_tree_model ((ModelSimpleList *) sorted);
  GtkTreeModel *tree = GTK_TREE_MODEL (model);
  // Asking for the count exposes the list while it is empty, so that the first merge is announced
  // and the mirror misses nothing.
  ASSERT_EQ (gtk_tree_model_iter_n_children (tree, NULL), 0);
  struct Mirror {
    std::vector<std::string> names;
    // Set by the handlers when a signal does not fit the mirror, and checked after each merge,
    // where the test can stop and name the round.
    bool broken = false;
  } mirror;
  gulong inserted = g_signal_connect (tree, "row-inserted",
      G_CALLBACK (+[] (GtkTreeModel *m, GtkTreePath *path, GtkTreeIter *iter, Mirror *mirror) {
        gint index = gtk_tree_path_get_indices (path)[0];
        gchar *name = nullptr;
        gtk_tree_model_get (m, iter, COLUMN_NAME, &name, -1);
        // An index equal to the size is an append and valid here; in the deletion handler below
        // the same index is out of range.
        if (index < 0 || size_t (index) > mirror->names.size () || !name)
          mirror->broken = true;
        else
          mirror->names.insert (mirror->names.begin () + index, name);
        g_free (name);
      }),
      &mirror);
  gulong deleted = g_signal_connect (tree, "row-deleted",
      G_CALLBACK (+[] (GtkTreeModel *, GtkTreePath *path, Mirror *mirror) {
        gint index = gtk_tree_path_get_indices (path)[0];
        if (index < 0 || size_t (index) >= mirror->names.size ())
          mirror->broken = true;
        else
          mirror->names.erase (mirror->names.begin () + index);
      }),
      &mirror);
  // The fixed seed makes a failing round come up again on the next run.
  GRand *rand = g_rand_new_with_seed (20261220);
  std::vector<std::string> all;
  // Padding to two digits makes strcmp order agree with numeric order: "k09" comes before "k10".
  for (int k = 0; k < 30; k++)
    all.push_back ((k < 10 ? "k0" : "k") + std::to_string (k));
  for (int round = 0; round < 300; round++)
    {
      std::vector<const char *> keys;
      std::string modes;
      for (const std::string &key : all)
        if (g_rand_int_range (rand, 0, 3) == 0)
          {
            // About a third of the keys take part, in ascending order. The mode is drawn without a
            // look at the list, so it may meet a key that is there or one that is not. The
            // pointers stay good because the vector all does not change any more.
            keys.push_back (key.c_str ());
            modes += "ird"[g_rand_int_range (rand, 0, 3)];
          }
      // (One letter per key; a single letter is the mode of a single key.)
      merge (sorted, modes.c_str (), keys);
      ASSERT_FALSE (mirror.broken) << round;
      std::string signalled;
      for (size_t i = 0; i < mirror.names.size (); i++)
        signalled += (i ? "," : "") + mirror.names[i];
      // Two comparisons: the signals against the data, then the model's iterators against the
      // signals. The rows have no children, so both dumps are flat lists of names.
      ASSERT_EQ (signalled, dump_data (MODEL_LIST (sorted))) << round;
      ASSERT_EQ (dump_model (tree, nullptr), signalled) << round;
    }
  g_rand_free (rand);
  // The handlers write to mirror, a local of this test, so they go before the model does.
  g_signal_handler_disconnect (tree, inserted);
  g_signal_handler_disconnect (tree, deleted);
  g_object_unref (model);
  g_object_unref (sorted);
}

} // namespace
