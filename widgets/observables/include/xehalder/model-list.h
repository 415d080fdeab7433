/* Lists of the observable data model.  A list holds ModelObject children
 * and announces every change as a splice through its "changed" signal:
 * (position, removed, inserted, more) says that at @position, @removed
 * children were replaced by @inserted new ones; @more is TRUE when further
 * emissions of the same update follow.  While an emission with @more set is
 * under way, handlers may read only the children it inserted.
 *
 * The sorted list keeps its children in the order of its subclass's
 * compare function and merges sorted batches of keys into it. */
#ifndef XEHALDER_MODEL_LIST_H
#define XEHALDER_MODEL_LIST_H

#include <xehalder/model-object.h>

G_BEGIN_DECLS

#define MODEL_TYPE_LIST (model_list_get_type ())
G_DECLARE_DERIVABLE_TYPE (ModelList, model_list, MODEL, LIST, ModelObject)

struct _ModelListClass {
  ModelObjectClass parent_class;

  guint (*n_children) (ModelList *list);
  /* A new reference to the child at @index, or NULL. */
  ModelObject *(*get_child) (ModelList *list, guint index);
};

/* A list that holds its children in an array and changes only through the
 * calls below; make one with g_object_new (MODEL_TYPE_SIMPLE_LIST, NULL)
 * (transfer full).  Lists, unlike values, are not locked: use each from
 * one thread; "changed" runs its handlers at once in the thread that
 * changes the list. */
#define MODEL_TYPE_SIMPLE_LIST (model_simple_list_get_type ())
G_DECLARE_DERIVABLE_TYPE (ModelSimpleList, model_simple_list, MODEL, SIMPLE_LIST, ModelList)

struct _ModelSimpleListClass {
  ModelListClass parent_class;
};

#define MODEL_TYPE_ABSTRACT_SORTED_LIST (model_abstract_sorted_list_get_type ())
#define MODEL_ABSTRACT_SORTED_LIST(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEL_TYPE_ABSTRACT_SORTED_LIST, ModelAbstractSortedList))
#define MODEL_ABSTRACT_SORTED_LIST_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MODEL_TYPE_ABSTRACT_SORTED_LIST, ModelAbstractSortedListClass))
#define MODEL_IS_ABSTRACT_SORTED_LIST(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEL_TYPE_ABSTRACT_SORTED_LIST))
#define MODEL_IS_ABSTRACT_SORTED_LIST_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_TYPE ((klass), MODEL_TYPE_ABSTRACT_SORTED_LIST))
#define MODEL_ABSTRACT_SORTED_LIST_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MODEL_TYPE_ABSTRACT_SORTED_LIST, ModelAbstractSortedListClass))

/* The abstract sorted list: a subclass implements the four class methods
 * below, which the merge calls from the thread that merges. */
typedef struct _ModelAbstractSortedList ModelAbstractSortedList;
typedef struct _ModelAbstractSortedListClass ModelAbstractSortedListClass;
typedef struct _ModelAbstractSortedListPrivate ModelAbstractSortedListPrivate;
struct _ModelAbstractSortedList {
  ModelList parent_instance;
  ModelAbstractSortedListPrivate *priv;
};

struct _ModelAbstractSortedListClass {
  ModelListClass parent_class;

  /* Negative, zero or positive as @existing_key sorts before, equal to or
   * after @new_key. */
  gint (*compare) (ModelAbstractSortedList *list, gconstpointer existing_key, gconstpointer new_key);
  /* A strict merge mode met the wrong situation: 'I' for a key already
   * present (at @position, holding @existing_value), 'R' or 'D' for a key
   * that is absent (@position 0, @existing_value NULL). */
  void (*warning) (ModelAbstractSortedList *list, guint key_index, gconstpointer key, gchar mode,
      guint position, ModelObject *existing_value);
  /* Makes the entry for @new_key: stores the key to keep in @stored_key
   * and a value (a reference the list takes over) in @value. */
  void (*create_item) (ModelAbstractSortedList *list, guint key_index, gconstpointer new_key,
      gpointer *stored_key, ModelObject **value);
  /* Releases a key stored by create_item. */
  void (*free_key) (ModelAbstractSortedList *list, gpointer stored_key);
};

/**
 * model_list_n_children:
 * @list: a #ModelList
 *
 * The number of children, from the class method.
 *
 * Returns: the number of children
 */
guint model_list_n_children (ModelList *list);
/**
 * model_list_get_child:
 * @list: a #ModelList
 * @index: the child's position, counted from 0; during an emission of
 *   "changed" with more set, only a child it inserted
 *
 * A new reference to the child at @index (unref it), or NULL.
 *
 * Returns: (transfer full) (nullable): the child, or NULL
 */
ModelObject *model_list_get_child (ModelList *list, guint index);
/**
 * model_list_changed:
 * @list: a #ModelList
 * @position: the position of the first child replaced, counted from 0
 * @removed: the number of children removed there
 * @inserted: the number of children inserted in their place
 * @more: %TRUE when further emissions of the same update follow
 *
 * For implementations: announces a change (see above).
 */
void model_list_changed (ModelList *list, guint position, guint removed, guint inserted, gboolean more);

/**
 * model_simple_list_splice:
 * @list: a #ModelSimpleList
 * @position: the position of the first child replaced, counted from 0
 * @n_removed: the number of children to remove
 * @children: (array length=n_inserted): the children to insert
 * @n_inserted: the number of children in @children
 *
 * Replaces @n_removed children at @position with the @n_inserted children of
 * @children (the list takes references of its own).
 */
void model_simple_list_splice (
    ModelSimpleList *list, guint position, guint n_removed, ModelObject *const *children, guint n_inserted);
/**
 * model_simple_list_remove:
 * @list: a #ModelSimpleList
 * @position: the position of the child to remove, counted from 0
 *
 * Removes the child at @position.
 */
void model_simple_list_remove (ModelSimpleList *list, guint position);
/**
 * model_simple_list_insert:
 * @list: a #ModelSimpleList
 * @position: the position the child takes, counted from 0
 * @child: the child; the list takes a reference of its own
 *
 * Inserts @child at @position.
 */
void model_simple_list_insert (ModelSimpleList *list, guint position, ModelObject *child);
/**
 * model_simple_list_append:
 * @list: a #ModelSimpleList
 * @child: the child; the list takes a reference of its own
 *
 * Adds @child after the last child.
 */
void model_simple_list_append (ModelSimpleList *list, ModelObject *child);

/**
 * model_abstract_sorted_list_merge:
 * @sorted: a #ModelAbstractSortedList
 * @mode: the merge modes: one character for every key, or one for all
 * @keys: (array length=n_keys) (element-type gpointer): the keys
 * @n_keys: the number of keys in @keys
 *
 * Merges @n_keys keys, given in the list's order, into the list.  The mode
 * of key i is mode[i] when @mode has more than one character, else
 * mode[0]: 'i' inserts an absent key, 'r' inserts or replaces, 'd' deletes
 * a present key; the upper-case letters do the same and call the warning
 * slot when the key is present ('I') or absent ('R', 'D').
 */
void model_abstract_sorted_list_merge (
    ModelAbstractSortedList *sorted, const gchar *mode, const gconstpointer *keys, guint n_keys);

/* The sorted list's (abstract) GType and its g_autoptr() cleanup. */
GType model_abstract_sorted_list_get_type (void) G_GNUC_CONST;
G_DEFINE_AUTOPTR_CLEANUP_FUNC (ModelAbstractSortedList, g_object_unref)

G_END_DECLS

#endif
