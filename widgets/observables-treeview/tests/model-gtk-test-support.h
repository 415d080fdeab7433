// Shared by the adapters' tests: a private X display, rows of the data
// model, a log of the model's row signals and dumps of trees.
#ifndef XEISKELM_TESTS_MODEL_GTK_TEST_SUPPORT_H
#define XEISKELM_TESTS_MODEL_GTK_TEST_SUPPORT_H

#include <xeiskelm/model-gtk-tree-model.h>

#include <string>
#include <vector>

#include "model-test-support.h"
#include "xvfb-environment.h"

namespace model_gtk_test {

// A private X display for the whole test program, with warnings fatal.
class XvfbEnvironment : public test_support::XvfbEnvironment {
public:
  void
  SetUp () override
  {
    test_support::XvfbEnvironment::SetUp ();
    // g_test_expect_message takes an expected message off before this mask applies, so a test can
    // still provoke a critical on purpose, while an unexpected one aborts the program.
    g_log_set_always_fatal (static_cast<GLogLevelFlags> (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
  }
};

// The values index both keys and the types in column_types, so a new column goes into all three at
// the same place, before N_COLUMNS. COLUMN_CHILDREN has to stay 0: a model that is not list-only
// insists on MODEL_TYPE_LIST for its first column.
enum Column {
  COLUMN_CHILDREN,
  COLUMN_NAME,
  COLUMN_COUNT,
  COLUMN_WEIGHT,
  COLUMN_FLAG,
  N_COLUMNS
};

// The closing nullptr is not counted by N_COLUMNS: five keys, six entries.
inline const gchar *const keys[] = { "children", "name", "count", "weight", "flag", nullptr };

// @i has to lie between 0 and N_COLUMNS - 1. For 2 the result is G_TYPE_INT, which fits the
// integer that new_row stores under keys[2], "count".
inline GType
column_types (int i)
{
  const GType types[] = { MODEL_TYPE_LIST, G_TYPE_STRING, G_TYPE_INT, G_TYPE_DOUBLE, G_TYPE_BOOLEAN };
  return types[i];
}

inline std::vector<GType>
all_types ()
{
  std::vector<GType> t;
  for (int i = 0; i < N_COLUMNS; i++)
    t.push_back (column_types (i));
  return t;
}

// The caller owns the returned reference.
inline ModelSimpleList *
new_list ()
{
  return static_cast<ModelSimpleList *> (g_object_new (MODEL_TYPE_SIMPLE_LIST, NULL));
}

// A row named @name whose children are @children (a new empty list when
// NULL); every key is changeable.
inline ModelSimpleDictionary *
new_row (const char *name, ModelSimpleList *children = nullptr)
{
  ModelSimpleDictionary *row = model_simple_dictionary_new ();
  ModelSimpleList *list = children ? children : new_list ();
  // The row takes a reference of its own, so the one from new_list can be dropped right after. A
  // list passed in stays the caller's to release, which lets two rows share one list.
  model_simple_dictionary_set (row, "children", MODEL_OBJECT (list), TRUE);
  if (!children)
    g_object_unref (list);
  model_simple_dictionary_set_string (row, "name", name, TRUE);
  // The byte length of the name is a value tests can predict: "alpha" gets 5.
  model_simple_dictionary_set_integer (row, "count", (int) strlen (name), TRUE);
  model_simple_dictionary_set_float (row, "weight", 0.5, TRUE);
  model_simple_dictionary_set_boolean (row, "flag", TRUE, TRUE);
  return row;
}

inline void
append_row (ModelSimpleList *list, const char *name, ModelSimpleList *children = nullptr)
{
  ModelSimpleDictionary *row = new_row (name, children);
  model_simple_list_append (list, MODEL_OBJECT (row));
  g_object_unref (row);
}

// The children list of a row of @list.
inline ModelSimpleList *
children_of (ModelList *list, guint index)
{
  // @index has to name a row whose "children" is a list. The result is borrowed: it is good until
  // the row lets go of that list, and the caller must not unref it.
  ModelObject *row = model_list_get_child (list, index);
  ModelObject *children = model_dictionary_get_value (MODEL_DICTIONARY (row), "children");
  g_object_unref (row);
  g_object_unref (children); // still held by the row
  return MODEL_SIMPLE_LIST (children);
}

inline ModelGtkTreeModel *
new_tree_model (ModelSimpleList *list, bool list_only = false)
{
  std::vector<GType> types = all_types ();
  // The list is passed on as a plain MODEL_LIST, so another list class may come in through a cast,
  // as the sorted lists of the merge tests do. The types vector ends with this function; the model
  // has to copy from it.
  return model_gtk_tree_model_new (MODEL_LIST (list), N_COLUMNS, keys, types.data (), list_only);
}

inline std::string
path_text (GtkTreePath *path)
{
  // GTK gives NULL for a path of depth 0, which becomes the empty string.
  gchar *s = gtk_tree_path_to_string (path);
  std::string out = s ? s : "";
  g_free (s);
  return out;
}

// Records the row signals of a tree model as "inserted 1:0" and the like;
// checks that the iterator of each signal names the signal's path.
class SignalLog {
  GtkTreeModel *model;
  std::vector<gulong> ids;

  static void
  record (SignalLog *self, const char *what, GtkTreePath *path, GtkTreeIter *iter)
  {
    std::string entry = std::string (what) + " " + path_text (path);
    if (iter)
      {
        // An iterator that disagrees adds a suffix such as "inserted 1 (iterator at 2)", so the
        // test's comparison with the plain entry fails and shows both places.
        GtkTreePath *at = gtk_tree_model_get_path (self->model, iter);
        if (!at || gtk_tree_path_compare (at, path) != 0)
          entry += " (iterator at " + (at ? path_text (at) : "nowhere") + ")";
        if (at)
          gtk_tree_path_free (at);
      }
    self->entries.push_back (entry);
  }
  static void
  inserted (GtkTreeModel *, GtkTreePath *p, GtkTreeIter *i, SignalLog *self)
  {
    record (self, "inserted", p, i);
  }
  static void
  deleted (GtkTreeModel *, GtkTreePath *p, SignalLog *self)
  {
    record (self, "deleted", p, nullptr);
  }
  static void
  changed (GtkTreeModel *, GtkTreePath *p, GtkTreeIter *i, SignalLog *self)
  {
    record (self, "changed", p, i);
  }
  static void
  toggled (GtkTreeModel *, GtkTreePath *p, GtkTreeIter *i, SignalLog *self)
  {
    record (self, "toggled", p, i);
  }
  // The iterator of this signal stands for the parent and is NULL for the top level, so only the
  // path is recorded.
  static void
  reordered (GtkTreeModel *, GtkTreePath *p, GtkTreeIter *, gint *, SignalLog *self)
  {
    record (self, "reordered", p, nullptr);
  }

public:
  std::vector<std::string> entries;

  // The reference keeps the model alive until the handlers are disconnected. A test that watches
  // the model die therefore cannot have a log open on it. The handlers get this object's address,
  // hence no copying.
  explicit SignalLog (gpointer m) : model (GTK_TREE_MODEL (g_object_ref (m)))
  {
    ids.push_back (g_signal_connect (model, "row-inserted", G_CALLBACK (inserted), this));
    ids.push_back (g_signal_connect (model, "row-deleted", G_CALLBACK (deleted), this));
    ids.push_back (g_signal_connect (model, "row-changed", G_CALLBACK (changed), this));
    ids.push_back (g_signal_connect (model, "row-has-child-toggled", G_CALLBACK (toggled), this));
    ids.push_back (g_signal_connect (model, "rows-reordered", G_CALLBACK (reordered), this));
  }
  ~SignalLog ()
  {
    for (gulong id : ids)
      g_signal_handler_disconnect (model, id);
    g_object_unref (model);
  }
  SignalLog (const SignalLog &) = delete;
  SignalLog &operator= (const SignalLog &) = delete;

  // Empties the log, so each call returns just the signals since the one before.
  std::vector<std::string>
  take ()
  {
    std::vector<std::string> out;
    out.swap (entries);
    return out;
  }
};

// "name(child,child(grandchild))" for the rows of a data-model list, in
// order, or with the children of every row sorted by name.
inline std::string
dump_data (ModelList *list, bool sorted = false)
{
  std::vector<std::string> parts;
  guint n = model_list_n_children (list);
  for (guint i = 0; i < n; i++)
    {
      ModelObject *row = model_list_get_child (list, i);
      // Every row needs a string under "name", as its text is read without a check; "children" may
      // be NULL or something other than a list.
      ModelObject *name = model_dictionary_get_value (MODEL_DICTIONARY (row), "name");
      ModelObject *children = model_dictionary_get_value (MODEL_DICTIONARY (row), "children");
      std::string part = model_string_peek (name);
      if (children && MODEL_IS_LIST (children) && model_list_n_children (MODEL_LIST (children)) > 0)
        part += "(" + dump_data (MODEL_LIST (children), sorted) + ")";
      parts.push_back (part);
      g_clear_object (&children);
      g_object_unref (name);
      g_object_unref (row);
    }
  // Sorting comes after the children's text is attached, and the recursion has already sorted the
  // deeper levels.
  if (sorted)
    std::sort (parts.begin (), parts.end ());
  std::string out;
  for (size_t i = 0; i < parts.size (); i++)
    out += (i ? "," : "") + parts[i];
  return out;
}

// The same for a GtkTreeModel, walked through its iterators; @depth
// levels at most (-1: all).
inline std::string
dump_model (GtkTreeModel *model, GtkTreeIter *parent, bool sorted = false, int depth = -1)
{
  std::vector<std::string> parts;
  GtkTreeIter iter;
  if (depth == 0)
    return "";
  // Walking the rows also exposes their lists to the model: later changes of a list dumped here
  // are announced row by row.
  for (gboolean ok = gtk_tree_model_iter_children (model, &iter, parent); ok;
       ok = gtk_tree_model_iter_next (model, &iter))
    {
      gchar *name = nullptr;
      gtk_tree_model_get (model, &iter, COLUMN_NAME, &name, -1);
      std::string part = name ? name : "<none>";
      g_free (name);
      // Depth 1 stops here rather than in the recursion, which would leave an empty "a()". A start
      // of -1 counts down to -2, -3 and so on and so meets neither limit.
      if (gtk_tree_model_iter_has_child (model, &iter) && depth != 1)
        part += "(" + dump_model (model, &iter, sorted, depth - 1) + ")";
      parts.push_back (part);
    }
  if (sorted)
    std::sort (parts.begin (), parts.end ());
  std::string out;
  for (size_t i = 0; i < parts.size (); i++)
    out += (i ? "," : "") + parts[i];
  return out;
}

} // namespace model_gtk_test

#endif
