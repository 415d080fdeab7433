// GTK's own consumers over the tree model: a filter, a sorted model and a
// tree view keep their caches from the model's row signals alone, so they
// show the data only if every signal came with the right path.
#include <random>

#include "model-gtk-test-support.h"

using namespace model_gtk_test;

namespace {

class ViewsTest : public ::testing::Test {
protected:
  ModelSimpleList *top = nullptr;
  ModelGtkTreeModel *model = nullptr;
  std::mt19937 random{ 20261219 };
  int serial = 0;

  void
  SetUp () override
  {
    ASSERT_NE (g_getenv ("DISPLAY"), nullptr);
    top = new_list ();
  }
  void
  TearDown () override
  {
    g_clear_object (&model);
    g_clear_object (&top);
  }

  // Every list of the data, the top level first.
  void
  all_lists (ModelList *list, std::vector<ModelSimpleList *> &out)
  {
    out.push_back (MODEL_SIMPLE_LIST (list));
    guint n = model_list_n_children (list);
    for (guint i = 0; i < n; i++)
      {
        ModelObject *row = model_list_get_child (list, i);
        ModelObject *children = model_dictionary_get_value (MODEL_DICTIONARY (row), "children");
        if (children && MODEL_IS_LIST (children))
          all_lists (MODEL_LIST (children), out);
        g_clear_object (&children);
        g_object_unref (row);
      }
  }

  std::string
  fresh_name ()
  {
    return "n" + std::to_string (serial++);
  }

  // One random change somewhere in the data: a splice, a new child list,
  // no child list, or a new name.
  void
  random_change ()
  {
    std::vector<ModelSimpleList *> lists;
    all_lists (MODEL_LIST (top), lists);
    ModelSimpleList *list = lists[random () % lists.size ()];
    guint n = model_list_n_children (MODEL_LIST (list));
    int what = random () % 10;
    if (what < 6 || n == 0)
      {
        guint position = random () % (n + 1);
        guint removed = n - position ? random () % (std::min (n - position, 3u) + 1) : 0;
        guint inserted = random () % 4;
        std::vector<ModelObject *> rows;
        for (guint i = 0; i < inserted; i++)
          {
            ModelSimpleList *children = new_list ();
            if (random () % 3 == 0)
              append_row (children, fresh_name ().c_str ());
            rows.push_back (MODEL_OBJECT (new_row (fresh_name ().c_str (), children)));
            g_object_unref (children);
          }
        model_simple_list_splice (list, position, removed, rows.data (), inserted);
        for (ModelObject *row : rows)
          g_object_unref (row);
        return;
      }
    ModelObject *row = model_list_get_child (MODEL_LIST (list), random () % n);
    auto dictionary = MODEL_SIMPLE_DICTIONARY (row);
    if (what == 6)
      {
        ModelSimpleList *children = new_list ();
        for (guint i = random () % 3; i > 0; i--)
          append_row (children, fresh_name ().c_str ());
        model_simple_dictionary_set (dictionary, "children", MODEL_OBJECT (children), TRUE);
        g_object_unref (children);
      }
    else if (what == 7)
      model_simple_dictionary_set (dictionary, "children", NULL, TRUE);
    else
      model_simple_dictionary_set_string (dictionary, "name", fresh_name ().c_str (), TRUE);
    g_object_unref (row);
  }

  static void
  pump ()
  {
    while (gtk_events_pending ())
      gtk_main_iteration ();
  }
};

// A filter and a sorted model over the model, each shown by a tree view:
// GTK's filter and sorted models keep a level only while a view holds its
// rows, so they are read only with every row of their view expanded.
// Rows added after an expansion stay collapsed, so the model meets lists
// that GTK has and has not looked at.
TEST_F (ViewsTest, FilterAndSortFollowRandomChanges)
{
  for (int i = 0; i < 4; i++)
    append_row (top, fresh_name ().c_str ());
  model = new_tree_model (top);
  GtkTreeModel *filter = gtk_tree_model_filter_new (GTK_TREE_MODEL (model), NULL);
  GtkTreeModel *sort = gtk_tree_model_sort_new_with_model (GTK_TREE_MODEL (model));
  gtk_tree_sortable_set_sort_column_id (GTK_TREE_SORTABLE (sort), COLUMN_NAME, GTK_SORT_ASCENDING);
  GtkWidget *window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
  GtkWidget *box = gtk_box_new (GTK_ORIENTATION_HORIZONTAL, 0);
  GtkWidget *views[2];
  GtkTreeModel *shown[2] = { filter, sort };
  for (int i = 0; i < 2; i++)
    {
      views[i] = gtk_tree_view_new_with_model (shown[i]);
      gtk_tree_view_insert_column_with_attributes (
          GTK_TREE_VIEW (views[i]), -1, "Name", gtk_cell_renderer_text_new (), "text", COLUMN_NAME, NULL);
      gtk_container_add (GTK_CONTAINER (box), views[i]);
    }
  gtk_container_add (GTK_CONTAINER (window), box);
  gtk_widget_show_all (window);
  pump ();
  for (int step = 0; step < 400; step++)
    {
      random_change ();
      pump ();
      if (random () % 3 == 0)
        continue;
      for (GtkWidget *view : views)
        gtk_tree_view_expand_all (GTK_TREE_VIEW (view));
      pump ();
      ASSERT_EQ (dump_model (filter, nullptr), dump_data (MODEL_LIST (top))) << "step " << step;
      ASSERT_EQ (dump_model (sort, nullptr, true), dump_data (MODEL_LIST (top), true)) << "step " << step;
    }
  ASSERT_EQ (dump_model (GTK_TREE_MODEL (model), nullptr), dump_data (MODEL_LIST (top)));
  gtk_widget_destroy (window);
  pump ();
  g_object_unref (sort);
  g_object_unref (filter);
}

// Counts the rows a tree view shows with every row expanded.
int
shown_rows (GtkTreeView *view)
{
  gtk_tree_view_expand_all (view);
  GtkTreeSelection *selection = gtk_tree_view_get_selection (view);
  gtk_tree_selection_set_mode (selection, GTK_SELECTION_MULTIPLE);
  gtk_tree_selection_select_all (selection);
  int n = gtk_tree_selection_count_selected_rows (selection);
  gtk_tree_selection_unselect_all (selection);
  return n;
}

int
data_rows (ModelList *list)
{
  int n = 0;
  guint count = model_list_n_children (list);
  for (guint i = 0; i < count; i++)
    {
      n++;
      ModelObject *row = model_list_get_child (list, i);
      ModelObject *children = model_dictionary_get_value (MODEL_DICTIONARY (row), "children");
      if (children && MODEL_IS_LIST (children))
        n += data_rows (MODEL_LIST (children));
      g_clear_object (&children);
      g_object_unref (row);
    }
  return n;
}

// The names a tree view shows, walking its rows by path.
std::string
shown_names (GtkTreeView *view)
{
  GtkTreeModel *m = gtk_tree_view_get_model (view);
  return dump_model (m, nullptr);
}

TEST_F (ViewsTest, ATreeViewShowsEveryChange)
{
  for (int i = 0; i < 3; i++)
    append_row (top, fresh_name ().c_str ());
  model = new_tree_model (top);
  GtkWidget *window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
  GtkWidget *view = gtk_tree_view_new_with_model (GTK_TREE_MODEL (model));
  GtkCellRenderer *text = gtk_cell_renderer_text_new ();
  gtk_tree_view_insert_column_with_attributes (
      GTK_TREE_VIEW (view), -1, "Name", text, "text", COLUMN_NAME, NULL);
  GtkCellRenderer *toggle = gtk_cell_renderer_toggle_new ();
  gtk_tree_view_insert_column_with_attributes (
      GTK_TREE_VIEW (view), -1, "Flag", toggle, "active", COLUMN_FLAG, NULL);
  gtk_container_add (GTK_CONTAINER (window), view);
  gtk_window_set_default_size (GTK_WINDOW (window), 300, 600);
  gtk_widget_show_all (window);
  pump ();
  for (int step = 0; step < 200; step++)
    {
      random_change ();
      pump ();
      if (step % 3 == 0)
        {
          ASSERT_EQ (shown_rows (GTK_TREE_VIEW (view)), data_rows (MODEL_LIST (top))) << "step " << step;
          pump ();
        }
    }
  EXPECT_EQ (shown_names (GTK_TREE_VIEW (view)), dump_data (MODEL_LIST (top)));
  // The view lets go of the model with the window.
  gtk_widget_destroy (window);
  pump ();
}

/* Rows kept sorted by name, whose merges are announced in runs. */

typedef struct {
  ModelAbstractSortedList parent_instance;
} ShownSortedList;

typedef struct {
  ModelAbstractSortedListClass parent_class;
} ShownSortedListClass;

G_DEFINE_TYPE (ShownSortedList, shown_sorted_list, MODEL_TYPE_ABSTRACT_SORTED_LIST)

void
shown_sorted_list_init (ShownSortedList *)
{
}

void
shown_sorted_list_class_init (ShownSortedListClass *klass)
{
  auto sorted = MODEL_ABSTRACT_SORTED_LIST_CLASS (klass);
  sorted->compare = [] (ModelAbstractSortedList *, gconstpointer a, gconstpointer b) -> gint {
    return strcmp (static_cast<const char *> (a), static_cast<const char *> (b));
  };
  // Every other row has a child of its own.
  sorted->create_item = [] (ModelAbstractSortedList *, guint index, gconstpointer key, gpointer *stored,
                            ModelObject **value) {
    const char *name = static_cast<const char *> (key);
    *stored = g_strdup (name);
    ModelSimpleList *children = new_list ();
    if (index % 2 == 0)
      append_row (children, (std::string (name) + "-child").c_str ());
    *value = MODEL_OBJECT (new_row (name, children));
    g_object_unref (children);
  };
  sorted->free_key = [] (ModelAbstractSortedList *, gpointer key) { g_free (key); };
}

// Merges announced in several runs, each run while the list is half
// merged, reach GTK's filter, its sorted model and a tree view over each.
TEST_F (ViewsTest, ViewsFollowMergesAnnouncedInRuns)
{
  auto sorted = static_cast<ModelList *> (g_object_new (shown_sorted_list_get_type (), NULL));
  model = model_gtk_tree_model_new (sorted, N_COLUMNS, keys, all_types ().data (), FALSE);
  GtkTreeModel *filter = gtk_tree_model_filter_new (GTK_TREE_MODEL (model), NULL);
  GtkTreeModel *sort = gtk_tree_model_sort_new_with_model (GTK_TREE_MODEL (model));
  gtk_tree_sortable_set_sort_column_id (GTK_TREE_SORTABLE (sort), COLUMN_NAME, GTK_SORT_DESCENDING);
  GtkWidget *window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
  GtkWidget *box = gtk_box_new (GTK_ORIENTATION_HORIZONTAL, 0);
  GtkWidget *views[3];
  GtkTreeModel *shown[3] = { filter, sort, GTK_TREE_MODEL (model) };
  for (int i = 0; i < 3; i++)
    {
      views[i] = gtk_tree_view_new_with_model (shown[i]);
      gtk_tree_view_insert_column_with_attributes (
          GTK_TREE_VIEW (views[i]), -1, "Name", gtk_cell_renderer_text_new (), "text", COLUMN_NAME, NULL);
      gtk_container_add (GTK_CONTAINER (box), views[i]);
    }
  gtk_container_add (GTK_CONTAINER (window), box);
  gtk_widget_show_all (window);
  pump ();
  std::vector<std::string> all;
  for (int k = 0; k < 24; k++)
    all.push_back ((k < 10 ? "k0" : "k") + std::to_string (k));
  for (int step = 0; step < 300; step++)
    {
      std::vector<const char *> chosen;
      std::string modes;
      for (const std::string &key : all)
        if (random () % 3 == 0)
          {
            chosen.push_back (key.c_str ());
            modes += "ird"[random () % 3];
          }
      model_abstract_sorted_list_merge (MODEL_ABSTRACT_SORTED_LIST (sorted), modes.c_str (),
          reinterpret_cast<const gconstpointer *> (chosen.data ()), guint (chosen.size ()));
      pump ();
      if (random () % 3 == 0)
        continue;
      for (GtkWidget *view : views)
        gtk_tree_view_expand_all (GTK_TREE_VIEW (view));
      pump ();
      ASSERT_EQ (dump_model (filter, nullptr), dump_data (sorted)) << "step " << step;
      ASSERT_EQ (dump_model (sort, nullptr, true), dump_data (sorted, true)) << "step " << step;
      ASSERT_EQ (shown_rows (GTK_TREE_VIEW (views[2])), data_rows (sorted)) << "step " << step;
    }
  gtk_widget_destroy (window);
  pump ();
  g_object_unref (sort);
  g_object_unref (filter);
  g_object_unref (sorted);
}

} // namespace
