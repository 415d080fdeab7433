// The tree model's columns, values, navigation and row signals.
#include <algorithm>
#include <cstring>

#include "model-gtk-test-support.h"

using namespace model_gtk_test;
using model_test::ExpectCritical;
using model_test::Watch;
using Log = std::vector<std::string>;

namespace {

// Runs before main, as an initialiser. Googletest owns the environment and sets it up ahead of the
// first test; the pointer is kept so that the fixture can ask whether the display came up.
auto *xvfb = static_cast<XvfbEnvironment *> (::testing::AddGlobalTestEnvironment (new XvfbEnvironment));

// Tests fill top first and then call make_model, so the rows they start with cause no signals.
class TreeModelTest : public ::testing::Test {
protected:
  ModelSimpleList *top = nullptr;
  ModelGtkTreeModel *model = nullptr;
  GtkTreeModel *tree = nullptr;

  void
  SetUp () override
  {
    // A failed assertion here skips the test's body but not TearDown, which copes because
    // g_clear_object accepts pointers that are still NULL.
    ASSERT_TRUE (xvfb->ready) << xvfb->why;
    top = new_list ();
  }
  void
  TearDown () override
  {
    // Some tests have dropped the model by now, through this same pointer, which g_clear_object
    // has then set to NULL.
    g_clear_object (&model);
    g_clear_object (&top);
  }
  void
  make_model (bool list_only = false)
  {
    model = new_tree_model (top, list_only);
    // The same object under its interface type, without a reference of its own: tree is good as
    // long as model is.
    tree = GTK_TREE_MODEL (model);
  }
  // A path that leads nowhere fails the test but does not stop it, and the iterator that comes
  // back is then not usable.
  GtkTreeIter
  iter_at (const char *path)
  {
    GtkTreeIter iter = {};
    GtkTreePath *p = gtk_tree_path_new_from_string (path);
    EXPECT_TRUE (gtk_tree_model_get_iter (tree, &iter, p)) << path;
    gtk_tree_path_free (p);
    return iter;
  }
  std::string
  name_at (GtkTreeIter *iter)
  {
    gchar *name = nullptr;
    gtk_tree_model_get (tree, iter, COLUMN_NAME, &name, -1);
    std::string out = name ? name : "<none>";
    g_free (name);
    return out;
  }
};

TEST_F (TreeModelTest, ColumnsAndFlags)
{
  make_model ();
  EXPECT_EQ (gtk_tree_model_get_n_columns (tree), N_COLUMNS);
  for (int i = 0; i < N_COLUMNS; i++)
    EXPECT_EQ (gtk_tree_model_get_column_type (tree, i), column_types (i));
  // No LIST_ONLY flag, as this model has child rows. ITERS_PERSIST promises that an iterator stays
  // good as long as its row exists.
  EXPECT_EQ (gtk_tree_model_get_flags (tree), GTK_TREE_MODEL_ITERS_PERSIST);
  gint n = 0;
  const gchar *const *k = model_gtk_tree_model_get_keys (model, &n);
  EXPECT_EQ (n, N_COLUMNS);
  EXPECT_STREQ (k[COLUMN_WEIGHT], "weight");
  EXPECT_NE (k, keys) << "the keys are the model's copies";
  // The same array comes back on each call and belongs to the model, so it is not freed here.
  EXPECT_EQ (model_gtk_tree_model_get_keys (model, &n), k);

  // Two models may follow one list at the same time.
  ModelGtkTreeModel *flat = new_tree_model (top, true);
  EXPECT_EQ (gtk_tree_model_get_flags (GTK_TREE_MODEL (flat)),
      GTK_TREE_MODEL_ITERS_PERSIST | GTK_TREE_MODEL_LIST_ONLY);
  g_object_unref (flat);
}

TEST_F (TreeModelTest, ConstructionChecks)
{
  std::vector<GType> types = all_types ();
  {
    ExpectCritical c ("ModelGtk", "*list != NULL*");
    EXPECT_EQ (model_gtk_tree_model_new (NULL, N_COLUMNS, keys, types.data (), FALSE), nullptr);
  }
  // A tree needs column 0 for the child rows.
  const GType strings[] = { G_TYPE_STRING };
  // No closing NULL: the model has to go by the column count it is given, here 1.
  const gchar *const name_key[] = { "name" };
  {
    ExpectCritical c ("ModelGtk", "*types[0] == MODEL_TYPE_LIST*");
    EXPECT_EQ (model_gtk_tree_model_new (MODEL_LIST (top), 1, name_key, strings, FALSE), nullptr);
  }
  {
    ExpectCritical c ("ModelGtk", "*n_columns > 0*");
    EXPECT_EQ (model_gtk_tree_model_new (MODEL_LIST (top), 0, NULL, NULL, FALSE), nullptr);
  }
  // The call that was refused above passes with the list-only flag, which lifts the demand on
  // column 0.
  ModelGtkTreeModel *flat = model_gtk_tree_model_new (MODEL_LIST (top), 1, name_key, strings, TRUE);
  ASSERT_NE (flat, nullptr);
  g_object_unref (flat);
}

TEST_F (TreeModelTest, CellValuesFollowTheColumnTypes)
{
  append_row (top, "alpha");
  // A value of the wrong class is not converted: the string "5" under "count" reads as 0, not 5,
  // and the integer under "name" as NULL. The boolean under "children" is no list, so the row has
  // no child rows.
  ModelSimpleDictionary *odd = model_simple_dictionary_new ();
  // Values of another class than the column's, and one that is missing.
  model_simple_dictionary_set_integer (odd, "name", 5, TRUE);
  model_simple_dictionary_set_string (odd, "count", "5", TRUE);
  model_simple_dictionary_set (odd, "weight", NULL, TRUE);
  model_simple_dictionary_set_float (odd, "flag", 1.0, TRUE);
  model_simple_dictionary_set_boolean (odd, "children", TRUE, TRUE);
  model_simple_list_append (top, MODEL_OBJECT (odd));
  g_object_unref (odd);
  make_model ();

  GtkTreeIter iter = iter_at ("0");
  gchar *name = nullptr;
  // Starting values that differ from the expected ones show that the call really wrote each cell.
  gint count = -1;
  gdouble weight = -1;
  gboolean flag = FALSE;
  ModelList *children = nullptr;
  gtk_tree_model_get (tree, &iter, COLUMN_CHILDREN, &children, COLUMN_NAME, &name, COLUMN_COUNT, &count,
      COLUMN_WEIGHT, &weight, COLUMN_FLAG, &flag, -1);
  EXPECT_STREQ (name, "alpha");
  EXPECT_EQ (count, 5);
  EXPECT_EQ (weight, 0.5);
  EXPECT_TRUE (flag);
  // A column of type MODEL_TYPE_LIST reads as NULL even though the row has a list; child rows are
  // reached through the tree's iterators instead.
  EXPECT_EQ (children, nullptr) << "other types stay at their default";
  g_free (name);

  iter = iter_at ("1");
  name = nullptr;
  // count, weight and flag still hold 5, 0.5 and TRUE from the first row, so the zeros below have
  // to come from this read.
  gtk_tree_model_get (
      tree, &iter, COLUMN_NAME, &name, COLUMN_COUNT, &count, COLUMN_WEIGHT, &weight, COLUMN_FLAG, &flag, -1);
  EXPECT_EQ (name, nullptr);
  EXPECT_EQ (count, 0);
  EXPECT_EQ (weight, 0.0);
  EXPECT_FALSE (flag);
  EXPECT_FALSE (gtk_tree_model_iter_has_child (tree, &iter));
}

TEST_F (TreeModelTest, RowsWithoutAKeyOrADictionaryHaveNoValues)
{
  ModelSimpleDictionary *partial = model_simple_dictionary_new ();
  model_simple_dictionary_set_string (partial, "name", "partial", TRUE);
  model_simple_list_append (top, MODEL_OBJECT (partial));
  g_object_unref (partial);
  // A string object in place of a dictionary still takes up a row, at path 1, but has nothing to
  // show in it.
  ModelObject *plain = model_string_new ("not a row");
  model_simple_list_append (top, plain);
  g_object_unref (plain);
  make_model ();

  GtkTreeIter iter = iter_at ("0");
  gchar *name = nullptr;
  {
    // The dictionary itself complains about each key it does not have.
    for (const char *key : { "children", "count", "weight", "flag" })
      {
        std::string message = std::string ("key `") + key + "' is not in the dictionary";
        // Expected messages have to come in this order, that of the columns. They are announced
        // beforehand because a critical is fatal in this program.
        g_test_expect_message ("Model", G_LOG_LEVEL_CRITICAL, message.c_str ());
      }
    // Asks for the name alone, yet all five keys are looked up: one read fetches the whole row.
    gtk_tree_model_get (tree, &iter, COLUMN_NAME, &name, -1);
    // Fails if one of the four complaints did not come.
    g_test_assert_expected_messages ();
  }
  EXPECT_STREQ (name, "partial");
  g_free (name);
  iter = iter_at ("1");
  name = nullptr;
  gtk_tree_model_get (tree, &iter, COLUMN_NAME, &name, -1);
  EXPECT_EQ (name, nullptr);
  EXPECT_FALSE (gtk_tree_model_iter_has_child (tree, &iter));
}

TEST_F (TreeModelTest, NavigatesNestedRows)
{
  // Builds the tree from the inside out. Each list is released once its row is appended, as the
  // row then holds it.
  ModelSimpleList *a_children = new_list ();
  append_row (a_children, "a0");
  ModelSimpleList *a1_children = new_list ();
  append_row (a1_children, "a1x");
  append_row (a_children, "a1", a1_children);
  g_object_unref (a1_children);
  append_row (top, "a", a_children);
  g_object_unref (a_children);
  append_row (top, "b");
  make_model ();

  EXPECT_EQ (dump_model (tree, nullptr), "a(a0,a1(a1x)),b");
  // The model seen through its iterators has to agree with the data read directly.
  EXPECT_EQ (dump_model (tree, nullptr), dump_data (MODEL_LIST (top)));
  EXPECT_EQ (gtk_tree_model_iter_n_children (tree, nullptr), 2);

  GtkTreeIter deep = iter_at ("0:1:0");
  EXPECT_EQ (name_at (&deep), "a1x");
  GtkTreePath *path = gtk_tree_model_get_path (tree, &deep);
  EXPECT_EQ (path_text (path), "0:1:0");
  gtk_tree_path_free (path);

  GtkTreeIter parent, grandparent, top_parent;
  // Climbs from 0:1:0 through 0:1 to 0. A top-level row has no parent, so the last step fails and
  // leaves an iterator with a stamp of 0, the mark of an invalid one.
  ASSERT_TRUE (gtk_tree_model_iter_parent (tree, &parent, &deep));
  EXPECT_EQ (name_at (&parent), "a1");
  ASSERT_TRUE (gtk_tree_model_iter_parent (tree, &grandparent, &parent));
  EXPECT_EQ (name_at (&grandparent), "a");
  EXPECT_FALSE (gtk_tree_model_iter_parent (tree, &top_parent, &grandparent));
  EXPECT_EQ (top_parent.stamp, 0);

  GtkTreeIter nth;
  ASSERT_TRUE (gtk_tree_model_iter_nth_child (tree, &nth, &grandparent, 1));
  EXPECT_EQ (name_at (&nth), "a1");
  // The row a has two children, so 1 is the last valid position.
  EXPECT_FALSE (gtk_tree_model_iter_nth_child (tree, &nth, &grandparent, 2));
  EXPECT_EQ (gtk_tree_model_iter_n_children (tree, &grandparent), 2);

  GtkTreeIter last = iter_at ("1");
  // Stepping past the last row also spoils the iterator that was passed in; it cannot be used to
  // find b again.
  EXPECT_FALSE (gtk_tree_model_iter_next (tree, &last));
  EXPECT_EQ (last.stamp, 0);

  GtkTreeIter none;
  // Each path fails somewhere else: past the top level, past the children of a, in the empty list
  // of b and below the leaf a1x.
  for (const char *p : { "2", "0:2", "1:0", "0:1:0:0" })
    {
      GtkTreePath *missing = gtk_tree_path_new_from_string (p);
      EXPECT_FALSE (gtk_tree_model_get_iter (tree, &none, missing)) << p;
      gtk_tree_path_free (missing);
    }
}

TEST_F (TreeModelTest, RejectsIteratorsOfAnotherModel)
{
  append_row (top, "a");
  append_row (top, "b");
  make_model ();
  // Both models show the same list, so row and path agree and only the stamp tells whose iterator
  // it is.
  ModelGtkTreeModel *other = new_tree_model (top);
  GtkTreeIter foreign;
  GtkTreePath *path = gtk_tree_path_new_from_string ("0");
  ASSERT_TRUE (gtk_tree_model_get_iter (GTK_TREE_MODEL (other), &foreign, path));
  gtk_tree_path_free (path);
  GtkTreeIter mine = iter_at ("0");
  ASSERT_NE (foreign.stamp, mine.stamp);

  EXPECT_EQ (gtk_tree_model_get_path (tree, &foreign), nullptr);
  GValue value = G_VALUE_INIT;
  // The value gets the column's type even for a refused iterator; g_value_get_string would
  // otherwise complain, which is fatal here.
  gtk_tree_model_get_value (tree, &foreign, COLUMN_NAME, &value);
  EXPECT_EQ (g_value_get_string (&value), nullptr);
  g_value_unset (&value);
  // iter_next changes the iterator it is given, so it gets a copy and foreign stays as it was for
  // the checks that follow.
  GtkTreeIter copy = foreign;
  EXPECT_FALSE (gtk_tree_model_iter_next (tree, &copy));
  EXPECT_FALSE (gtk_tree_model_iter_has_child (tree, &foreign));
  EXPECT_EQ (gtk_tree_model_iter_n_children (tree, &foreign), 0);
  GtkTreeIter child;
  EXPECT_FALSE (gtk_tree_model_iter_children (tree, &child, &foreign));
  EXPECT_FALSE (gtk_tree_model_iter_parent (tree, &child, &foreign));
  g_object_unref (other);
}

TEST_F (TreeModelTest, UnqueriedNestedListOnlyTogglesItsParent)
{
  append_row (top, "a");
  make_model ();
  SignalLog log (model);
  GtkTreeIter a = iter_at ("0");
  // Asking whether there are children does not expose the nested list; counting them, as further
  // down, does.
  EXPECT_FALSE (gtk_tree_model_iter_has_child (tree, &a));
  ModelSimpleList *children = children_of (MODEL_LIST (top), 0);
  ModelObject *rows[5];
  for (int i = 0; i < 5; i++)
    rows[i] = MODEL_OBJECT (new_row (("c" + std::to_string (i)).c_str ()));
  // Five rows arrive in one splice. Nobody has counted or walked this list, so one toggle of the
  // parent is enough: whoever wants the rows asks for them after that.
  model_simple_list_splice (children, 0, 0, rows, 5);
  for (ModelObject *row : rows)
    g_object_unref (row);
  EXPECT_EQ (log.take (), (Log{ "toggled 0" }));
  EXPECT_TRUE (gtk_tree_model_iter_has_child (tree, &a));
  EXPECT_EQ (gtk_tree_model_iter_n_children (tree, &a), 5);
  EXPECT_EQ (dump_model (tree, nullptr), "a(c0,c1,c2,c3,c4)");

  // Now exposed, the list announces every row.
  model_simple_list_remove (children, 4);
  // Row 4 went first, so 0 still names c0. Three rows are left, hence no toggle of the parent.
  model_simple_list_remove (children, 0);
  EXPECT_EQ (log.take (), (Log{ "deleted 0:4", "deleted 0:0" }));
}

TEST_F (TreeModelTest, AppendedRowsAreInsertedWithTheirChildren)
{
  append_row (top, "a");
  append_row (top, "b");
  make_model ();
  // Exposes the top level, without which the appends would not be announced.
  EXPECT_EQ (gtk_tree_model_iter_n_children (tree, nullptr), 2);
  SignalLog log (model);
  ModelSimpleList *kids = new_list ();
  append_row (kids, "c0");
  append_row (top, "c", kids);
  g_object_unref (kids);
  append_row (top, "d");
  // c comes with a child, so its insertion is followed by a toggle, which invites a view to ask
  // for c0; c0 gets no insertion of its own. d is childless and causes no toggle.
  EXPECT_EQ (log.take (), (Log{ "inserted 2", "toggled 2", "inserted 3" }));
  EXPECT_EQ (dump_model (tree, nullptr), "a,b,c(c0),d");
}

TEST_F (TreeModelTest, ChangesOfAnUnexposedTopLevelAreOnlyCounted)
{
  make_model ();
  SignalLog log (model);
  // The top level has not been asked about yet, and with no one knowing its rows there is nothing
  // to tell.
  append_row (top, "a");
  append_row (top, "b");
  EXPECT_TRUE (log.take ().empty ());
  // From this count on the listener knows of two rows, so the third is announced at path 2.
  EXPECT_EQ (gtk_tree_model_iter_n_children (tree, nullptr), 2);
  append_row (top, "c");
  EXPECT_EQ (log.take (), (Log{ "inserted 2" }));
}

TEST_F (TreeModelTest, RowChangedFollowsTheReferences)
{
  append_row (top, "a");
  append_row (top, "b");
  make_model ();
  GtkTreeIter b = iter_at ("1");
  // Reading the row is what makes the model follow its dictionary for later changes.
  EXPECT_EQ (name_at (&b), "b");
  SignalLog log (model);
  ModelObject *row = model_list_get_child (MODEL_LIST (top), 1);
  model_simple_dictionary_set_string (MODEL_SIMPLE_DICTIONARY (row), "name", "bee", TRUE);
  model_simple_dictionary_set_integer (MODEL_SIMPLE_DICTIONARY (row), "count", 3, TRUE);
  // One signal for each key that is set, not one for the row. The iterator from before the changes
  // then reads the new name.
  EXPECT_EQ (log.take (), (Log{ "changed 1", "changed 1" }));
  EXPECT_EQ (name_at (&b), "bee");
  g_object_unref (row);

  // Row a was never read: no references, nothing to announce.
  row = model_list_get_child (MODEL_LIST (top), 0);
  model_simple_dictionary_set_string (MODEL_SIMPLE_DICTIONARY (row), "name", "ay", TRUE);
  g_object_unref (row);
  EXPECT_TRUE (log.take ().empty ());
  GtkTreeIter a = iter_at ("0");
  // The quiet change is not lost: the first read takes the value from the dictionary as it is now.
  EXPECT_EQ (name_at (&a), "ay");
}

TEST_F (TreeModelTest, IteratorsPersistAcrossChangesOfOtherRows)
{
  for (const char *n : { "r0", "r1", "r2", "r3", "r4", "r5" })
    append_row (top, n);
  make_model ();
  // Taken before the changes and used after them: one iterator behind the removed rows, one behind
  // the inserted row.
  GtkTreeIter r5 = iter_at ("5");
  GtkTreeIter r0 = iter_at ("0");
  SignalLog log (model);
  // Removes r1 and r2. Both leave at path 1, as r2 moves up once r1 has gone, and r5 moves from 5
  // to 3.
  model_simple_list_splice (top, 1, 2, NULL, 0);
  EXPECT_EQ (log.take (), (Log{ "deleted 1", "deleted 1" }));
  GtkTreePath *path = gtk_tree_model_get_path (tree, &r5);
  EXPECT_EQ (path_text (path), "3");
  gtk_tree_path_free (path);
  EXPECT_EQ (name_at (&r5), "r5");
  ModelObject *row = MODEL_OBJECT (new_row ("new"));
  // The new row goes in front, so r0 moves from path 0 to 1 while its iterator still leads to it.
  model_simple_list_insert (top, 0, row);
  g_object_unref (row);
  EXPECT_EQ (log.take (), (Log{ "inserted 0" }));
  path = gtk_tree_model_get_path (tree, &r0);
  EXPECT_EQ (path_text (path), "1");
  gtk_tree_path_free (path);
  EXPECT_EQ (name_at (&r0), "r0");
  EXPECT_EQ (dump_model (tree, nullptr), "new,r0,r3,r4,r5");
}

TEST_F (TreeModelTest, ReplacingTheChildListOfAnExpandedRow)
{
  append_row (top, "a");
  ModelSimpleList *old_kids = new_list ();
  for (const char *n : { "o0", "o1", "o2" })
    append_row (old_kids, n);
  append_row (top, "b", old_kids);
  g_object_unref (old_kids);
  make_model ();
  // Walks into b, so its child list is exposed and replacing it has to be announced row by row.
  EXPECT_EQ (dump_model (tree, nullptr), "a,b(o0,o1,o2)");
  SignalLog log (model);
  ModelSimpleList *new_kids = new_list ();
  append_row (new_kids, "n0");
  append_row (new_kids, "n1");
  ModelObject *b = model_list_get_child (MODEL_LIST (top), 1);
  model_simple_dictionary_set (MODEL_SIMPLE_DICTIONARY (b), "children", MODEL_OBJECT (new_kids), TRUE);
  // The old rows leave one at a time, each from position 0. The toggle after them says that b is
  // childless, the second one that it has children again. The change of b itself comes last.
  EXPECT_EQ (log.take (), (Log{ "deleted 1:0", "deleted 1:0", "deleted 1:0", "toggled 1", "inserted 1:0",
                              "inserted 1:1", "toggled 1", "changed 1" }));
  EXPECT_EQ (dump_model (tree, nullptr), "a,b(n0,n1)");

  // The old list is no longer followed; the new one is.
  append_row (old_kids = new_list (), "x");
  g_object_unref (old_kids);
  append_row (new_kids, "n2");
  // b already had children, so the third one brings no toggle.
  EXPECT_EQ (log.take (), (Log{ "inserted 1:2" }));
  // A NULL list works like an empty one: the rows leave, b turns childless and its change is
  // announced.
  model_simple_dictionary_set (MODEL_SIMPLE_DICTIONARY (b), "children", NULL, TRUE);
  EXPECT_EQ (log.take (), (Log{ "deleted 1:0", "deleted 1:0", "deleted 1:0", "toggled 1", "changed 1" }));
  GtkTreeIter b_iter = iter_at ("1");
  EXPECT_FALSE (gtk_tree_model_iter_has_child (tree, &b_iter));
  g_object_unref (b);
  g_object_unref (new_kids);
}

TEST_F (TreeModelTest, ANewChildListOfAnUnexposedRowTogglesIt)
{
  append_row (top, "a");
  make_model ();
  GtkTreeIter a = iter_at ("0");
  EXPECT_FALSE (gtk_tree_model_iter_has_child (tree, &a));
  SignalLog log (model);
  ModelSimpleList *kids = new_list ();
  append_row (kids, "k");
  ModelObject *row = model_list_get_child (MODEL_LIST (top), 0);
  model_simple_dictionary_set (MODEL_SIMPLE_DICTIONARY (row), "children", MODEL_OBJECT (kids), TRUE);
  g_object_unref (row);
  g_object_unref (kids);
  // The nested list was asked about but not exposed, so its new row is not announced by path. The
  // toggle alone tells that a now has a child.
  EXPECT_EQ (log.take (), (Log{ "toggled 0", "changed 0" }));
  EXPECT_TRUE (gtk_tree_model_iter_has_child (tree, &a));
}

TEST_F (TreeModelTest, RowsLeaveTheModelBeforeItSaysSo)
{
  append_row (top, "a");
  append_row (top, "b");
  make_model ();
  EXPECT_EQ (gtk_tree_model_iter_n_children (tree, nullptr), 2);
  std::vector<int> counts;
  // Asks the model for its count from inside the signal, as a view may do.
  auto on_deleted = +[] (GtkTreeModel *m, GtkTreePath *, gpointer data) {
    static_cast<std::vector<int> *> (data)->push_back (gtk_tree_model_iter_n_children (m, nullptr));
  };
  gulong id = g_signal_connect (tree, "row-deleted", G_CALLBACK (on_deleted), &counts);
  // Two rows go in one splice, but the model takes them out one by one: the first signal finds 1
  // row left, the second 0. Removing both up front would give 0 twice.
  model_simple_list_splice (top, 0, 2, NULL, 0);
  g_signal_handler_disconnect (tree, id);
  EXPECT_EQ (counts, (std::vector<int>{ 1, 0 }));
}

// A row that left the model but is still held (here by the caller) keeps
// its list tracker, which still follows its list: changes of that list
// change the tracker's rows quietly, with no path to announce them at.
TEST_F (TreeModelTest, AHeldRowOutOfTheModelFollowsItsListQuietly)
{
  ModelSimpleList *children = new_list ();
  append_row (children, "x");
  append_row (top, "a", children);
  append_row (top, "b");
  make_model ();
  // The walk goes through the nested list too, so its rows are known to the model before a is
  // taken out.
  ASSERT_EQ (dump_model (tree, nullptr), "a(x),b");
  GtkTreeIter iter = iter_at ("0");
  // This model keeps the row's tracker in the iterator's user_data. The pointer is borrowed, so
  // the reference taken next is what lets the row outlive its removal.
  auto row = static_cast<ModelGtkDictionaryTracker *> (iter.user_data);
  model_gtk_dictionary_tracker_ref (row);
  ModelGtkListTracker *list = model_gtk_dictionary_tracker_get_list_tracker (row);
  ASSERT_NE (list, nullptr);
  ASSERT_EQ (model_gtk_list_tracker_n_children (list), 1);
  g_object_ref (children);
  {
    SignalLog log (model);
    model_simple_list_remove (top, 0);
    EXPECT_EQ (log.take (), (std::vector<std::string>{ "deleted 0" }));
    // The list goes from x to x,y, then to y, then to nothing. The last step leaves it empty, and
    // even that causes no toggle, since the parent row has no path any more.
    append_row (children, "y");
    model_simple_list_remove (children, 0);
    model_simple_list_splice (children, 0, 1, NULL, 0);
    EXPECT_TRUE (log.take ().empty ());
  }
  // The tracker kept up with all three changes although none was announced.
  EXPECT_EQ (model_gtk_list_tracker_n_children (list), 0);
  EXPECT_EQ (dump_model (tree, nullptr), "b");
  model_gtk_list_tracker_unref (list);
  model_gtk_dictionary_tracker_unref (row);
  g_object_unref (children);
}

TEST_F (TreeModelTest, ALongExposedListGoesWithoutDeepRecursion)
{
  // Trackers are chained, each row holding the next. If letting go of the first released the
  // second from inside its own release and so on, this many rows would need 300000 nested calls
  // and could exhaust the stack.
  const int n = 300000;
  std::vector<ModelObject *> rows;
  for (int i = 0; i < n; i++)
    {
      ModelSimpleDictionary *row = model_simple_dictionary_new ();
      model_simple_dictionary_set_integer (row, "count", i, TRUE);
      rows.push_back (MODEL_OBJECT (row));
    }
  model_simple_list_splice (top, 0, 0, rows.data (), n);
  for (ModelObject *row : rows)
    g_object_unref (row);
  const gchar *const count_key[] = { "count" };
  const GType ints[] = { G_TYPE_INT };
  // A flat model with a single integer column keeps the rows cheap to make; column 0 is "count"
  // here, not the children.
  model = model_gtk_tree_model_new (MODEL_LIST (top), 1, count_key, ints, TRUE);
  tree = GTK_TREE_MODEL (model);
  GtkTreeIter last;
  // Asking for the last row makes the model expose the list over its full length.
  GtkTreePath *path = gtk_tree_path_new_from_indices (n - 1, -1);
  ASSERT_TRUE (gtk_tree_model_get_iter (tree, &last, path));
  gtk_tree_path_free (path);
  gint count = -1;
  gtk_tree_model_get (tree, &last, 0, &count, -1);
  EXPECT_EQ (count, n - 1);
  // Takes out all the rows in one splice, which is where the long chain is let go.
  model_simple_list_splice (top, 0, n, NULL, 0);
  EXPECT_EQ (gtk_tree_model_iter_n_children (tree, nullptr), 0);
  model_simple_list_splice (top, 0, 0, rows.data (), 0);
  g_clear_object (&model);
}

TEST_F (TreeModelTest, DroppingTheModelStopsFollowingTheData)
{
  ModelSimpleList *kids = new_list ();
  append_row (kids, "k");
  append_row (top, "a", kids);
  make_model ();
  // Has the model follow the top list, row a and the nested list, so there is something to let go
  // of at each level.
  EXPECT_EQ (dump_model (tree, nullptr), "a(k)");
  Watch alive (model);
  // Drops the last reference; a handler still connected to the lists would now run on a freed
  // model in the changes below.
  g_clear_object (&model);
  EXPECT_FALSE (alive.alive ());
  // Nothing follows the lists any more.
  append_row (kids, "k2");
  append_row (top, "b");
  ModelObject *a = model_list_get_child (MODEL_LIST (top), 0);
  model_simple_dictionary_set_string (MODEL_SIMPLE_DICTIONARY (a), "name", "aa", TRUE);
  g_object_unref (a);
  g_object_unref (kids);
}

// A row-inserted handler may change the list again: GTK's consumers
// follow the row signals of the nested change inside the outer one.
TEST_F (TreeModelTest, AHandlerRemovesARowWhileTheSpliceIsAnnounced)
{
  append_row (top, "a");
  append_row (top, "b");
  model = new_tree_model (top);
  // Hides the fixture's member of the same name, which this test does not set; model is the
  // member, so TearDown releases it.
  GtkTreeModel *tree = GTK_TREE_MODEL (model);
  // A view follows the row signals too; GTK's complaints are fatal here.
  GtkWidget *view = gtk_tree_view_new_with_model (tree);
  // A new widget is floating. Sinking the reference keeps the view until the unref at the end,
  // past gtk_widget_destroy.
  g_object_ref_sink (view);
  gtk_tree_view_insert_column_with_attributes (
      GTK_TREE_VIEW (view), -1, "Name", gtk_cell_renderer_text_new (), "text", COLUMN_NAME, NULL);
  // Makes the view ask for all the rows, which exposes the lists to the model.
  gtk_tree_view_expand_all (GTK_TREE_VIEW (view));
  ASSERT_EQ (gtk_tree_model_iter_n_children (tree, NULL), 2);
  struct Hook {
    ModelSimpleList *top;
    bool done = false;
  } hook{ top };
  gulong id = g_signal_connect (tree, "row-inserted",
      G_CALLBACK (+[] (GtkTreeModel *m, GtkTreePath *path, GtkTreeIter *iter, Hook *hook) {
        gchar *name = nullptr;
        gtk_tree_model_get (m, iter, COLUMN_NAME, &name, -1);
        if (!hook->done && g_strcmp0 (name, "x") == 0)
          {
            // Set before the removal, so that signals sent from within it cannot start a second
            // one.
            hook->done = true;
            // The data list already holds all three new rows when x is announced, so the signal's
            // path, 1, is also the index of x in the list.
            model_simple_list_remove (hook->top, (guint) gtk_tree_path_get_indices (path)[0]);
          }
        g_free (name);
      }),
      &hook);
  ModelSimpleList *children = new_list ();
  append_row (children, "c");
  ModelObject *rows[] = { MODEL_OBJECT (new_row ("x")), MODEL_OBJECT (new_row ("y", children)),
    MODEL_OBJECT (new_row ("z")) };
  g_object_unref (children);
  // The list becomes a,x,y,z,b. The handler takes x out during its announcement, and y and z are
  // still to be announced, now one place further up.
  model_simple_list_splice (top, 1, 0, rows, 3);
  for (ModelObject *row : rows)
    g_object_unref (row);
  g_signal_handler_disconnect (tree, id);
  EXPECT_TRUE (hook.done);
  EXPECT_EQ (dump_data (MODEL_LIST (top)), "a,y(c),z,b");
  EXPECT_EQ (dump_model (tree, nullptr), "a,y(c),z,b");
  gtk_tree_view_expand_all (GTK_TREE_VIEW (view));
  GtkTreeSelection *selection = gtk_tree_view_get_selection (GTK_TREE_VIEW (view));
  gtk_tree_selection_set_mode (selection, GTK_SELECTION_MULTIPLE);
  gtk_tree_selection_select_all (selection);
  // The view has to know the same rows as the model: a, y, c, z and b, with c counted because y is
  // expanded.
  EXPECT_EQ (gtk_tree_selection_count_selected_rows (selection), 5);
  gtk_widget_destroy (view);
  g_object_unref (view);
}

// A row-inserted handler that asks about the new row, as a view does, and
// then lets go of the model it was given.
static void
ask_then_drop_model (GtkTreeModel *m, GtkTreePath *, GtkTreeIter *iter, ModelGtkTreeModel **held)
{
  // The question comes first, while the model is alive. It involves the model with the new row's
  // child list just before the model goes.
  gtk_tree_model_iter_has_child (m, iter);
  // @held is the fixture's own pointer. Clearing it sets it to NULL, so neither another call nor
  // TearDown releases the model twice.
  g_clear_object (held);
}

// The last holder of the model may let it go from a row signal's handler
// (a view given another model, say): the change under way goes on without
// announcing anything more.
TEST_F (TreeModelTest, AHandlerDropsTheModelWhileASpliceIsAnnounced)
{
  append_row (top, "a");
  make_model ();
  // Exposes the top level, so that the splice is announced and the handler gets to run.
  ASSERT_EQ (gtk_tree_model_iter_n_children (tree, NULL), 1);
  Watch alive (model);
  // The handler is not disconnected by the test; it goes with the model. GObject holds the model
  // during the emission, so it does not vanish under the handler itself.
  g_signal_connect (tree, "row-inserted", G_CALLBACK (ask_then_drop_model), &model);
  ModelSimpleList *children = new_list ();
  append_row (children, "c");
  ModelObject *rows[] = { MODEL_OBJECT (new_row ("x", children)), MODEL_OBJECT (new_row ("y", children)) };
  g_object_unref (children);
  // The handler drops the model at x, with the toggle of x and the row y still to come. The code
  // that announces them has to notice that and must not touch the model again.
  model_simple_list_splice (top, 1, 0, rows, 2);
  for (ModelObject *row : rows)
    g_object_unref (row);
  EXPECT_FALSE (alive.alive ());
  // The data list does not depend on the model, so both rows are in it.
  EXPECT_EQ (dump_data (MODEL_LIST (top)), "a,x(c),y(c)");
}

// Likewise for a change of a nested list, whose row goes with the model.
TEST_F (TreeModelTest, AHandlerDropsTheModelWhileANestedSpliceIsAnnounced)
{
  ModelSimpleList *kids = new_list ();
  append_row (kids, "k");
  append_row (top, "a", kids);
  make_model ();
  // Exposes the nested list, without which the splice would toggle a and not reach the
  // row-inserted handler.
  ASSERT_EQ (dump_model (tree, nullptr), "a(k)");
  Watch alive (model);
  g_signal_connect (tree, "row-inserted", G_CALLBACK (ask_then_drop_model), &model);
  ModelSimpleList *grandchildren = new_list ();
  append_row (grandchildren, "g");
  ModelObject *rows[]
      = { MODEL_OBJECT (new_row ("x", grandchildren)), MODEL_OBJECT (new_row ("y", grandchildren)) };
  g_object_unref (grandchildren);
  // Replaces k by x and y. The model goes when x is announced, and with it the tracker of a, to
  // which the list being announced belongs.
  model_simple_list_splice (kids, 0, 1, rows, 2);
  for (ModelObject *row : rows)
    g_object_unref (row);
  EXPECT_FALSE (alive.alive ());
  EXPECT_EQ (dump_data (MODEL_LIST (top)), "a(x(g),y(g))");
  g_object_unref (kids);
}

// The same from the row-changed that tells GTK about a row it asked for
// while the list was catching up with a handler's change.
TEST_F (TreeModelTest, AHandlerDropsTheModelWhileARowAskedEarlyIsAnnounced)
{
  append_row (top, "a");
  make_model ();
  ASSERT_EQ (gtk_tree_model_iter_n_children (tree, NULL), 1);
  Watch alive (model);
  struct Hook {
    ModelSimpleList *top;
    ModelGtkTreeModel **model;
    // Keeps the handler from removing rows again, should it run for another insertion.
    bool removed = false;
    int changed = 0;
  } hook{ top, &model };
  g_signal_connect (tree, "row-inserted",
      G_CALLBACK (+[] (GtkTreeModel *m, GtkTreePath *, GtkTreeIter *iter, Hook *hook) {
        if (hook->removed)
          return;
        hook->removed = true;
        // Takes a out of the data list while the model is still announcing x, so the model is one
        // change behind the list.
        model_simple_list_remove (hook->top, 0);
        // Asked before the list has caught up: no value yet.
        gchar *name = nullptr;
        gtk_tree_model_get (m, iter, COLUMN_NAME, &name, -1);
        // The row cannot be matched with the changed list at this point, so the name is NULL. The
        // model owes the listener a row-changed for x once it has caught up.
        EXPECT_EQ (name, nullptr);
        g_free (name);
      }),
      &hook);
  g_signal_connect (tree, "row-changed",
      G_CALLBACK (+[] (GtkTreeModel *m, GtkTreePath *, GtkTreeIter *iter, Hook *hook) {
        hook->changed++;
        // By now the model has caught up: x has its child list, so the question has a proper
        // answer just before the model is dropped.
        EXPECT_TRUE (gtk_tree_model_iter_has_child (m, iter));
        g_clear_object (hook->model);
      }),
      &hook);
  ModelSimpleList *children = new_list ();
  append_row (children, "c");
  ModelSimpleDictionary *x = new_row ("x", children);
  g_object_unref (children);
  // The order of events is: x is announced, the handler removes a and reads x too early, the model
  // catches up and sends row-changed, and that handler lets the model go.
  model_simple_list_append (top, MODEL_OBJECT (x));
  g_object_unref (x);
  EXPECT_TRUE (hook.removed);
  // One early read leads to one row-changed, and none can follow once the model has gone.
  EXPECT_EQ (hook.changed, 1);
  EXPECT_FALSE (alive.alive ());
  EXPECT_EQ (dump_data (MODEL_LIST (top)), "x(c)");
}

} // namespace
