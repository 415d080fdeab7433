// The GtkTreeModel over a data-model list.
#include "model-gtk-private.h"

// The model owns the root tracker, while the trackers point back to it without a reference. The
// keys end with NULL, but the types do not, so n_types is their only limit.
struct _ModelGtkTreeModel {
  GObject parent_instance;
  bool list_only;
  gchar **keys;
  gint n_keys;
  GType *types;
  gint n_types;
  ModelGtkListTracker *root;
  gint stamp;
};

static void model_gtk_tree_model_iface_init (GtkTreeModelIface *iface);

G_DEFINE_TYPE_WITH_CODE (ModelGtkTreeModel, model_gtk_tree_model, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (GTK_TYPE_TREE_MODEL, model_gtk_tree_model_iface_init))

static void
model_gtk_tree_model_init (ModelGtkTreeModel *)
{
}

static void
model_gtk_tree_model_finalize (GObject *object)
{
  ModelGtkTreeModel *self = MODEL_GTK_TREE_MODEL (object);
  // The root is still NULL if the object was not made by model_gtk_tree_model_new. Detaching comes
  // before the release because someone may still hold the root tracker, which would otherwise keep
  // a pointer to the freed model.
  if (self->root)
    {
      model_gtk_list_tracker_detach (self->root);
      model_gtk_list_tracker_unref (self->root);
    }
  g_strfreev (self->keys);
  g_free (self->types);
  G_OBJECT_CLASS (model_gtk_tree_model_parent_class)->finalize (object);
}

static void
model_gtk_tree_model_class_init (ModelGtkTreeModelClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = model_gtk_tree_model_finalize;
}

// Each column pairs a key of the row's dictionary with the type shown to GTK. Keys and types are
// copied, so the caller may free its arrays. Failed checks return NULL before anything is
// allocated.
ModelGtkTreeModel *
model_gtk_tree_model_new (
    ModelList *list, gint n_columns, const gchar *const *keys, const GType *types, gboolean list_only)
{
  g_return_val_if_fail (list != NULL, NULL);
  g_return_val_if_fail (MODEL_IS_LIST (list), NULL);
  g_return_val_if_fail (n_columns >= 0, NULL);
  g_return_val_if_fail (n_columns == 0 || (keys != NULL && types != NULL), NULL);
  for (gint i = 0; i < n_columns; i++)
    g_return_val_if_fail (keys[i] != NULL, NULL);
  // A tree keeps each row's child rows in column 0.
  g_return_val_if_fail (list_only || (n_columns > 0 && types[0] == MODEL_TYPE_LIST), NULL);
  auto self = static_cast<ModelGtkTreeModel *> (g_object_new (MODEL_GTK_TYPE_TREE_MODEL, NULL));
  self->list_only = list_only != FALSE;
  self->n_keys = n_columns;
  self->keys = g_new0 (gchar *, n_columns + 1);
  for (gint i = 0; i < n_columns; i++)
    self->keys[i] = g_strdup (keys[i]);
  self->n_types = n_columns;
  // With no columns this copies nothing and types is NULL; get_column_type and get_value then
  // refuse every index, as n_types is 0.
  self->types = static_cast<GType *> (g_memdup2 (types, sizeof (GType) * (gsize) n_columns));
  // Zero is excluded because model_gtk_tree_model_write_iter uses it for iterators that point
  // nowhere; a stamp of 0 would make those look like iterators of this model.
  do
    self->stamp = static_cast<gint> (g_random_int ());
  while (self->stamp == 0);
  self->root = model_gtk_list_tracker_new (self, NULL, list);
  return self;
}

// The iterator stores the row as a bare pointer and takes no reference, so it is good only as long
// as the row lives, normally while the row is in its list. A NULL row gives an iterator with stamp
// 0 and FALSE, as GTK expects when there is nothing to point at.
gboolean
model_gtk_tree_model_write_iter (ModelGtkTreeModel *model, GtkTreeIter *iter, ModelGtkDictionaryTracker *row)
{
  g_return_val_if_fail (model != NULL, FALSE);
  g_return_val_if_fail (iter != NULL, FALSE);
  iter->stamp = row ? model->stamp : 0;
  iter->user_data = row;
  iter->user_data2 = NULL;
  iter->user_data3 = NULL;
  return row != NULL;
}

// The array belongs to the model and must not be freed. Its order is the column order, on which
// the references of each row are based.
const gchar *const *
model_gtk_tree_model_get_keys (ModelGtkTreeModel *model, gint *n_keys)
{
  g_return_val_if_fail (model != NULL, NULL);
  if (n_keys)
    *n_keys = model->n_keys;
  return model->keys;
}

// Unlike the count of model_gtk_tree_model_get_keys, n_types is written without a test and so must
// not be NULL.
const GType *
model_gtk_tree_model_peek_types (ModelGtkTreeModel *model, gint *n_types)
{
  *n_types = model->n_types;
  return model->types;
}

/* GtkTreeModel. */

static ModelGtkTreeModel *
self_of (GtkTreeModel *model)
{
  return MODEL_GTK_TREE_MODEL (model);
}

// The row an iterator names, or NULL for an iterator of another model or
// one that points nowhere.
static ModelGtkDictionaryTracker *
row_of (ModelGtkTreeModel *self, GtkTreeIter *iter)
{
  if (!iter || iter->stamp != self->stamp || !iter->user_data)
    return NULL;
  return static_cast<ModelGtkDictionaryTracker *> (iter->user_data);
}

// The list of a parent iterator's child rows (the top level for NULL), a
// new reference; NULL for an iterator that names no row.
static ModelGtkListTracker *
children_of (ModelGtkTreeModel *self, GtkTreeIter *parent)
{
  // NULL means the top level, but an iterator that names no row must not be taken for it; row_of
  // returns NULL there and so does this function.
  if (!parent)
    return model_gtk_list_tracker_ref (self->root);
  ModelGtkDictionaryTracker *row = row_of (self, parent);
  return row ? model_gtk_dictionary_tracker_get_list_tracker (row) : NULL;
}

// Writes the row (a new reference, released here) into @iter.
static gboolean
write_and_release (ModelGtkTreeModel *self, GtkTreeIter *iter, ModelGtkDictionaryTracker *row)
{
  // Once the reference is released, only the list's chain keeps the row alive for the iterator.
  gboolean found = model_gtk_tree_model_write_iter (self, iter, row);
  if (row)
    model_gtk_dictionary_tracker_unref (row);
  return found;
}

// Iterators persist because they name a row tracker and not a position: inserting or removing
// other rows leaves the tracker where it is in memory.
static GtkTreeModelFlags
get_flags (GtkTreeModel *model)
{
  return static_cast<GtkTreeModelFlags> (
      GTK_TREE_MODEL_ITERS_PERSIST | (self_of (model)->list_only ? GTK_TREE_MODEL_LIST_ONLY : 0));
}

static gint
get_n_columns (GtkTreeModel *model)
{
  return self_of (model)->n_keys;
}

static GType
get_column_type (GtkTreeModel *model, gint index)
{
  ModelGtkTreeModel *self = self_of (model);
  g_return_val_if_fail (index >= 0 && index < self->n_types, G_TYPE_INVALID);
  return self->types[index];
}

static gboolean
get_iter (GtkTreeModel *model, GtkTreeIter *iter, GtkTreePath *path)
{
  ModelGtkTreeModel *self = self_of (model);
  g_return_val_if_fail (iter != NULL, FALSE);
  g_return_val_if_fail (path != NULL, FALSE);
  gint depth = 0;
  gint *indices = gtk_tree_path_get_indices_with_depth (path, &depth);
  ModelGtkDictionaryTracker *row = NULL;
  // Goes down one level for each index. For path 1:2 it takes row 1 of the root list, then row 2
  // of that row's child list. An index out of range, or a row without a list, ends the walk with
  // FALSE, and so does an empty path.
  for (gint level = 0; level < depth; level++)
    {
      ModelGtkListTracker *list = level == 0 ? model_gtk_list_tracker_ref (self->root)
                                             : model_gtk_dictionary_tracker_get_list_tracker (row);
      // The parent row is released only after its child list has been fetched with a reference of
      // its own.
      if (row)
        model_gtk_dictionary_tracker_unref (row);
      row = list ? model_gtk_list_tracker_get_child_for_index (list, indices[level]) : NULL;
      if (list)
        model_gtk_list_tracker_unref (list);
      if (!row)
        break;
    }
  return write_and_release (self, iter, row);
}

static GtkTreePath *
get_path (GtkTreeModel *model, GtkTreeIter *iter)
{
  g_return_val_if_fail (iter != NULL, NULL);
  ModelGtkDictionaryTracker *row = row_of (self_of (model), iter);
  return row ? model_gtk_dictionary_tracker_get_tree_path (row) : NULL;
}

static void
get_value (GtkTreeModel *model, GtkTreeIter *iter, gint column, GValue *value)
{
  ModelGtkTreeModel *self = self_of (model);
  g_return_if_fail (column >= 0 && column < self->n_types);
  GType type = self->types[column];
  // Done before any lookup, so the caller gets an initialized value to unset even when the row,
  // its dictionary or the key is missing. The cell then shows the type's default, such as 0 or a
  // NULL string.
  g_value_init (value, type);
  ModelGtkDictionaryTracker *row = row_of (self, iter);
  if (!row)
    return;
  ModelObject *object = model_gtk_dictionary_tracker_get_value (row, column);
  if (!object)
    return;
  // An object is used only if it matches the column's type exactly; an integer in a string column
  // is not converted and leaves the default. The list column of a tree matches no branch. The
  // string goes to the value together with its memory, while the other kinds are copied.
  if (type == G_TYPE_STRING && MODEL_IS_STRING (object))
    g_value_take_string (value, model_string_get (object));
  else if (type == G_TYPE_INT && MODEL_IS_INTEGER (object))
    g_value_set_int (value, model_integer_get (object));
  else if (type == G_TYPE_DOUBLE && MODEL_IS_FLOAT (object))
    g_value_set_double (value, model_float_get (object));
  else if (type == G_TYPE_BOOLEAN && MODEL_IS_BOOLEAN (object))
    g_value_set_boolean (value, model_boolean_get (object));
  g_object_unref (object);
}

static gboolean
iter_next (GtkTreeModel *model, GtkTreeIter *iter)
{
  ModelGtkTreeModel *self = self_of (model);
  g_return_val_if_fail (iter != NULL, FALSE);
  ModelGtkDictionaryTracker *row = row_of (self, iter);
  // A row that has left its list has no next row to offer. At the end of the list NULL clears the
  // iterator and returns FALSE.
  ModelGtkDictionaryTracker *next = row && row->siblings ? row->next : NULL;
  return model_gtk_tree_model_write_iter (self, iter, next);
}

static gboolean iter_nth_child (GtkTreeModel *model, GtkTreeIter *iter, GtkTreeIter *parent, gint n);

static gboolean
iter_children (GtkTreeModel *model, GtkTreeIter *iter, GtkTreeIter *parent)
{
  return iter_nth_child (model, iter, parent, 0);
}

static gboolean
iter_has_child (GtkTreeModel *model, GtkTreeIter *iter)
{
  ModelGtkTreeModel *self = self_of (model);
  g_return_val_if_fail (iter != NULL, FALSE);
  if (!row_of (self, iter))
    return FALSE;
  ModelGtkListTracker *list = children_of (self, iter);
  if (!list)
    return FALSE;
  // Uses only the test for emptiness, so looking for children does not commit the list to
  // announcing each row.
  gboolean has = model_gtk_list_tracker_has_child (list);
  model_gtk_list_tracker_unref (list);
  return has;
}

// A NULL iterator asks for the number of top-level rows, while one that names no row gives 0.
// Asking for the count makes the list create its rows and send row signals at its next change.
static gint
iter_n_children (GtkTreeModel *model, GtkTreeIter *iter)
{
  ModelGtkTreeModel *self = self_of (model);
  if (iter && !row_of (self, iter))
    return 0;
  ModelGtkListTracker *list = children_of (self, iter);
  if (!list)
    return 0;
  gint n = model_gtk_list_tracker_n_children (list);
  model_gtk_list_tracker_unref (list);
  return n;
}

// The parent is read completely before the result is written, so both arguments may be the same
// iterator. A negative n or one past the end gives FALSE.
static gboolean
iter_nth_child (GtkTreeModel *model, GtkTreeIter *iter, GtkTreeIter *parent, gint n)
{
  ModelGtkTreeModel *self = self_of (model);
  g_return_val_if_fail (iter != NULL, FALSE);
  ModelGtkListTracker *list = parent && !row_of (self, parent) ? NULL : children_of (self, parent);
  ModelGtkDictionaryTracker *row = list ? model_gtk_list_tracker_get_child_for_index (list, n) : NULL;
  if (list)
    model_gtk_list_tracker_unref (list);
  return write_and_release (self, iter, row);
}

static gboolean
iter_parent (GtkTreeModel *model, GtkTreeIter *iter, GtkTreeIter *child)
{
  ModelGtkTreeModel *self = self_of (model);
  g_return_val_if_fail (iter != NULL, FALSE);
  g_return_val_if_fail (child != NULL, FALSE);
  ModelGtkDictionaryTracker *row = row_of (self, child);
  // Top-level rows belong to the root list, whose parent is NULL, so the result for them is FALSE.
  ModelGtkDictionaryTracker *parent = row && row->siblings ? row->siblings->parent : NULL;
  return model_gtk_tree_model_write_iter (self, iter, parent);
}

// Nothing is counted here: the list's chain keeps its rows alive whether a view shows them or not.
static void
ref_node (GtkTreeModel *, GtkTreeIter *)
{
}

static void
unref_node (GtkTreeModel *, GtkTreeIter *)
{
}

// Only the query methods are filled in. The signals are sent by the trackers through
// gtk_tree_model_row_inserted and its relatives, which need no default handler from this class.
static void
model_gtk_tree_model_iface_init (GtkTreeModelIface *iface)
{
  iface->get_flags = get_flags;
  iface->get_n_columns = get_n_columns;
  iface->get_column_type = get_column_type;
  iface->get_iter = get_iter;
  iface->get_path = get_path;
  iface->get_value = get_value;
  iface->iter_next = iter_next;
  iface->iter_children = iter_children;
  iface->iter_has_child = iter_has_child;
  iface->iter_n_children = iter_n_children;
  iface->iter_nth_child = iter_nth_child;
  iface->iter_parent = iter_parent;
  iface->ref_node = ref_node;
  iface->unref_node = unref_node;
}
