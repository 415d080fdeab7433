/* A GtkTreeModel over a list of the observable data model.  Each child of
 * the list is a row, a ModelDictionary; each column is a dictionary key,
 * and a cell holds the key's current value converted to the column's type
 * (strings, ints, doubles and booleans; other types stay at their default).
 * In a tree model (not list-only) column 0 holds each row's list of child
 * rows.  The model follows the list's and the references' "changed"
 * signals and announces them as GtkTreeModel row signals; iterators stay
 * valid as long as their rows are in the model.
 *
 * Rows, their references and nested lists are made only when GTK asks for
 * them: a list that GTK never looked at only counts its rows.  The list
 * and row trackers that mirror the lists and rows are ref-counted
 * fundamental types with GValue and GParamSpec support. */
#ifndef XEISKELM_MODEL_GTK_TREE_MODEL_H
#define XEISKELM_MODEL_GTK_TREE_MODEL_H

#include <gtk/gtk.h>
#include <xehalder/model-dictionary.h>
#include <xehalder/model-list.h>

G_BEGIN_DECLS

/* The trackers, opaque; see below.  The model and its trackers are used
 * from the GTK main thread, like the views showing them. */
typedef struct _ModelGtkListTracker ModelGtkListTracker;
typedef struct _ModelGtkDictionaryTracker ModelGtkDictionaryTracker;

#define MODEL_GTK_TYPE_TREE_MODEL (model_gtk_tree_model_get_type ())
G_DECLARE_FINAL_TYPE (ModelGtkTreeModel, model_gtk_tree_model, MODEL_GTK, TREE_MODEL, GObject)

/**
 * model_gtk_tree_model_new:
 * @list: the list whose children are the top-level rows
 * @n_columns: the number of columns, at least 1 unless @list_only
 * @keys: (nullable) (array length=n_columns): the column keys, NULL for no columns
 * @types: (nullable) (array length=n_columns): the column types, NULL for no columns
 * @list_only: TRUE for a flat list model, FALSE for a tree whose column 0 holds the child rows
 *
 * A model over @list with @n_columns columns named by @keys, of @types.
 * Unless @list_only, there must be a column and column 0's type must be
 * MODEL_TYPE_LIST; otherwise NULL.
 *
 * Returns: (transfer full): a new model
 */
ModelGtkTreeModel *model_gtk_tree_model_new (
    ModelList *list, gint n_columns, const gchar *const *keys, const GType *types, gboolean list_only);
/**
 * model_gtk_tree_model_write_iter:
 * @model: a #ModelGtkTreeModel
 * @iter: the iter to write
 * @row: (nullable): the row, or NULL
 *
 * Makes @iter point at @row (nowhere when @row is NULL); TRUE for a row.
 */
gboolean model_gtk_tree_model_write_iter (
    ModelGtkTreeModel *model, GtkTreeIter *iter, ModelGtkDictionaryTracker *row);
/**
 * model_gtk_tree_model_get_keys:
 * @model: a #ModelGtkTreeModel
 * @n_keys: (out) (optional): where the number of keys is put
 *
 * The column keys (owned by the model); their number goes to @n_keys.
 *
 * Returns: (transfer none) (array length=n_keys): the column keys
 */
const gchar *const *model_gtk_tree_model_get_keys (ModelGtkTreeModel *model, gint *n_keys);

/* The list tracker: mirrors one list for the model. */
#define MODEL_GTK_TYPE_LIST_TRACKER (model_gtk_list_tracker_get_type ())
#define MODEL_GTK_IS_LIST_TRACKER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEL_GTK_TYPE_LIST_TRACKER))
#define MODEL_GTK_TYPE_PARAM_SPEC_LIST_TRACKER (model_gtk_param_spec_list_tracker_get_type ())

/* The tracker's fundamental type, whose GValues hold a reference, and its
 * parameter type for properties of that type. */
GType model_gtk_list_tracker_get_type (void) G_GNUC_CONST;
GType model_gtk_param_spec_list_tracker_get_type (void) G_GNUC_CONST;

/**
 * model_gtk_list_tracker_new:
 * @model: the model the tracker announces its rows through
 * @parent: (nullable): the row whose child rows the list holds, or NULL for the top-level rows
 * @source: (nullable): the list to follow, or NULL
 *
 * A new tracker of @source (which may be NULL) for @model, the list of
 * @parent's child rows (NULL: the top-level rows).
 *
 * Returns: (transfer full): a new list tracker
 */
ModelGtkListTracker *model_gtk_list_tracker_new (
    ModelGtkTreeModel *model, ModelGtkDictionaryTracker *parent, ModelList *source);
/**
 * model_gtk_list_tracker_ref:
 * @self: a #ModelGtkListTracker
 *
 * Returns: (transfer full): the tracker
 */
ModelGtkListTracker *model_gtk_list_tracker_ref (ModelGtkListTracker *self);
/**
 * model_gtk_list_tracker_unref: (skip)
 * @self: a #ModelGtkListTracker, freed with its last reference
 *
 * C only: Python releases the records it holds itself.
 */
void model_gtk_list_tracker_unref (ModelGtkListTracker *self);
/**
 * model_gtk_list_tracker_has_child:
 * @self: a #ModelGtkListTracker
 *
 * Whether the list has rows (without exposing its length to GTK).
 *
 * Returns: TRUE when the list has rows
 */
gboolean model_gtk_list_tracker_has_child (ModelGtkListTracker *self);
/**
 * model_gtk_list_tracker_n_children:
 * @self: a #ModelGtkListTracker
 *
 * The number of rows, from now on announced row by row.
 *
 * Returns: the number of rows
 */
gint model_gtk_list_tracker_n_children (ModelGtkListTracker *self);
/**
 * model_gtk_list_tracker_get_child_for_index:
 * @self: a #ModelGtkListTracker
 * @index: the row's position, counted from 0
 *
 * The row at @index (unref it), or NULL.
 *
 * Returns: (transfer full) (nullable): the row
 */
ModelGtkDictionaryTracker *model_gtk_list_tracker_get_child_for_index (ModelGtkListTracker *self, gint index);
/**
 * model_gtk_list_tracker_get_index_for_child:
 * @self: a #ModelGtkListTracker
 * @child: a row
 *
 * The position of @child in the list, or -1.
 *
 * Returns: the position of @child, counted from 0, or -1 when it is not in the list
 */
gint model_gtk_list_tracker_get_index_for_child (ModelGtkListTracker *self, ModelGtkDictionaryTracker *child);
/**
 * model_gtk_list_tracker_get_dictionary_for_child:
 * @self: a #ModelGtkListTracker
 * @child: a row of the list
 *
 * The dictionary of @child (unref it), or NULL.
 *
 * Returns: (transfer full) (nullable): the dictionary
 */
ModelDictionary *model_gtk_list_tracker_get_dictionary_for_child (
    ModelGtkListTracker *self, ModelGtkDictionaryTracker *child);
/**
 * model_gtk_list_tracker_get_tree_path:
 * @self: a #ModelGtkListTracker
 *
 * The path of the list: its parent row's path, or the empty path.
 *
 * Returns: (transfer full): a new path
 */
GtkTreePath *model_gtk_list_tracker_get_tree_path (ModelGtkListTracker *self);
/**
 * model_gtk_list_tracker_set_source:
 * @self: a #ModelGtkListTracker
 * @source: (nullable): the list to follow, or NULL
 *
 * Follows another list (or none): the old rows go, the new ones come.
 */
void model_gtk_list_tracker_set_source (ModelGtkListTracker *self, ModelList *source);

/* The dictionary tracker: one row. */
#define MODEL_GTK_TYPE_DICTIONARY_TRACKER (model_gtk_dictionary_tracker_get_type ())
#define MODEL_GTK_IS_DICTIONARY_TRACKER(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEL_GTK_TYPE_DICTIONARY_TRACKER))
#define MODEL_GTK_TYPE_PARAM_SPEC_DICTIONARY_TRACKER (model_gtk_param_spec_dictionary_tracker_get_type ())

/* As for the list tracker: the fundamental type and its parameter type. */
GType model_gtk_dictionary_tracker_get_type (void) G_GNUC_CONST;
GType model_gtk_param_spec_dictionary_tracker_get_type (void) G_GNUC_CONST;

/**
 * model_gtk_dictionary_tracker_new:
 * @siblings: the list the new row belongs to
 * @next: (nullable): the row in front of which the new one goes, or NULL
 *
 * A new row of @siblings in front of @next (which it holds).
 *
 * Returns: (transfer full): a new row
 */
ModelGtkDictionaryTracker *model_gtk_dictionary_tracker_new (
    ModelGtkListTracker *siblings, ModelGtkDictionaryTracker *next);
/**
 * model_gtk_dictionary_tracker_ref:
 * @self: a #ModelGtkDictionaryTracker
 *
 * Returns: (transfer full): the row
 */
ModelGtkDictionaryTracker *model_gtk_dictionary_tracker_ref (ModelGtkDictionaryTracker *self);
/**
 * model_gtk_dictionary_tracker_unref: (skip)
 * @self: a #ModelGtkDictionaryTracker, freed with its last reference
 *
 * C only: Python releases the records it holds itself.
 */
void model_gtk_dictionary_tracker_unref (ModelGtkDictionaryTracker *self);
/**
 * model_gtk_dictionary_tracker_get_tree_path:
 * @self: a #ModelGtkDictionaryTracker
 *
 * Returns: (transfer full): a new path
 */
GtkTreePath *model_gtk_dictionary_tracker_get_tree_path (ModelGtkDictionaryTracker *self);
/**
 * model_gtk_dictionary_tracker_get_value:
 * @self: a #ModelGtkDictionaryTracker
 * @column: the column, counted from 0
 *
 * The current value of column @column (unref it), or NULL.
 *
 * Returns: (transfer full) (nullable): the value
 */
ModelObject *model_gtk_dictionary_tracker_get_value (ModelGtkDictionaryTracker *self, gint column);
/**
 * model_gtk_dictionary_tracker_get_list_tracker:
 * @self: a #ModelGtkDictionaryTracker
 *
 * The list of the row's child rows (unref it).
 *
 * Returns: (transfer full) (nullable): the list of child rows, NULL while the row has no model or its list is not yet known
 */
ModelGtkListTracker *model_gtk_dictionary_tracker_get_list_tracker (ModelGtkDictionaryTracker *self);

/**
 * model_gtk_param_spec_list_tracker:
 * @name: the property's name
 * @nick: (nullable): the nick, or NULL
 * @blurb: (nullable): the description, or NULL
 * @object_type: %MODEL_GTK_TYPE_LIST_TRACKER or a type derived from it
 * @flags: the property's flags
 *
 * GValue and GParamSpec support of both tracker types: set takes a new
 * reference, take adopts the caller's, get peeks.
 *
 * Returns: (transfer floating): a new #GParamSpec
 */
GParamSpec *model_gtk_param_spec_list_tracker (
    const gchar *name, const gchar *nick, const gchar *blurb, GType object_type, GParamFlags flags);
/**
 * model_gtk_param_spec_dictionary_tracker:
 * @name: the property's name
 * @nick: (nullable): the nick, or NULL
 * @blurb: (nullable): the description, or NULL
 * @object_type: %MODEL_GTK_TYPE_DICTIONARY_TRACKER or a type derived from it
 * @flags: the property's flags
 *
 * Returns: (transfer floating): a new #GParamSpec
 */
GParamSpec *model_gtk_param_spec_dictionary_tracker (
    const gchar *name, const gchar *nick, const gchar *blurb, GType object_type, GParamFlags flags);
/**
 * model_gtk_value_set_list_tracker:
 * @value: a #GValue of a list tracker type
 * @tracker: (nullable): the tracker, or NULL
 */
void model_gtk_value_set_list_tracker (GValue *value, ModelGtkListTracker *tracker);
/**
 * model_gtk_value_take_list_tracker:
 * @value: a #GValue of a list tracker type
 * @tracker: (transfer full) (nullable): the tracker, or NULL
 */
void model_gtk_value_take_list_tracker (GValue *value, ModelGtkListTracker *tracker);
/**
 * model_gtk_value_get_list_tracker:
 * @value: a #GValue of a list tracker type
 *
 * Returns: (transfer none) (nullable): the tracker the value holds
 */
ModelGtkListTracker *model_gtk_value_get_list_tracker (const GValue *value);
/**
 * model_gtk_value_set_dictionary_tracker:
 * @value: a #GValue of a dictionary tracker type
 * @tracker: (nullable): the tracker, or NULL
 */
void model_gtk_value_set_dictionary_tracker (GValue *value, ModelGtkDictionaryTracker *tracker);
/**
 * model_gtk_value_take_dictionary_tracker:
 * @value: a #GValue of a dictionary tracker type
 * @tracker: (transfer full) (nullable): the tracker, or NULL
 */
void model_gtk_value_take_dictionary_tracker (GValue *value, ModelGtkDictionaryTracker *tracker);
/**
 * model_gtk_value_get_dictionary_tracker:
 * @value: a #GValue of a dictionary tracker type
 *
 * Returns: (transfer none) (nullable): the tracker the value holds
 */
ModelGtkDictionaryTracker *model_gtk_value_get_dictionary_tracker (const GValue *value);

G_END_DECLS

#endif
