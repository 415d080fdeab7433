// Lists: the abstract list with its "changed" signal, the simple list and
// the abstract sorted list with its merge.
#include <xehalder/model-list.h>

#include <cstring>

namespace {

// Keeps ordered collections of model objects and tells "changed" handlers which stretch was
// replaced, as a position, a removed count and an inserted count. The public readers go through
// class hooks that the simple and the sorted list fill in, and both lists report edits through
// model_list_changed(). That function records the emission in the base private data, which the
// readers consult: while more changes are to follow, a handler may fetch just the inserted
// children. The sorted list relies on this, as its merge announces runs while the output arrays
// are still being filled.
enum {
  SIGNAL_CHANGED,
  N_SIGNALS
};

guint list_signals[N_SIGNALS];

// The emission of "changed" with more set that is under way: handlers may
// read only the children it inserted.
struct Change {
  // Set only while an emission with more set is running; a single or final change leaves it FALSE
  // and the list fully readable.
  gboolean active;
  guint position;
  guint inserted;
};

} // namespace

// GObject zero-fills instance private data, so a new list starts with no emission recorded and
// needs no work in its init.
struct ModelListPrivate {
  Change change;
};

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (ModelList, model_list, MODEL_TYPE_OBJECT)

static ModelListPrivate *
list_private (ModelList *list)
{
  return static_cast<ModelListPrivate *> (model_list_get_instance_private (list));
}

// "changed" passes (position, removed, inserted, more) to its handlers.
static void
model_marshal_VOID__UINT_UINT_UINT_BOOLEAN (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  typedef void (*Handler) (
      gpointer data1, guint position, guint removed, guint inserted, gboolean more, gpointer data2);
  g_return_if_fail (return_value == NULL);
  // The emitting list counts as the first value, so the four arguments make five.
  g_return_if_fail (n_param_values == 5);
  GCClosure *cc = reinterpret_cast<GCClosure *> (closure);
  gpointer data1, data2;
  // A swapped connection wants its user data first and the emitting list last, so the two pointers
  // trade places.
  if (G_CCLOSURE_SWAP_DATA (closure))
    {
      data1 = closure->data;
      data2 = g_value_peek_pointer (param_values + 0);
    }
  else
    {
      data1 = g_value_peek_pointer (param_values + 0);
      data2 = closure->data;
    }
  // A function passed as marshal_data takes precedence over the callback stored in the closure.
  auto callback = reinterpret_cast<Handler> (marshal_data ? marshal_data : cc->callback);
  callback (data1, g_value_get_uint (param_values + 1), g_value_get_uint (param_values + 2),
      g_value_get_uint (param_values + 3), g_value_get_boolean (param_values + 4), data2);
}

static void
model_list_init (ModelList *)
{
}

static void
model_list_class_init (ModelListClass *klass)
{
  list_signals[SIGNAL_CHANGED] = g_signal_new ("changed", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0,
      NULL, NULL, model_marshal_VOID__UINT_UINT_UINT_BOOLEAN, G_TYPE_NONE, 4, G_TYPE_UINT, G_TYPE_UINT,
      G_TYPE_UINT, G_TYPE_BOOLEAN);
}

// The count is refused in the middle of a merge, when the sorted list's n_items covers just the
// part written so far. A subclass without the hook counts as empty.
guint
model_list_n_children (ModelList *list)
{
  g_return_val_if_fail (MODEL_IS_LIST (list), 0);
  if (list_private (list)->change.active)
    {
      g_critical ("can not call model_list_n_children() from the 'changed' "
                  "signal handler");
      return 0;
    }
  ModelListClass *klass = MODEL_LIST_GET_CLASS (list);
  return klass->n_children ? klass->n_children (list) : 0;
}

// Both lists below return a new reference, which the caller must release. Outside an unfinished
// change the range check is left to the hook.
ModelObject *
model_list_get_child (ModelList *list, guint index)
{
  g_return_val_if_fail (MODEL_IS_LIST (list), NULL);
  const Change &change = list_private (list)->change;
  // The first test rules out an index below position, so the subtraction can't wrap, and no sum
  // that might overflow is needed. With position 2 and inserted 3, index 4 gives 2 and passes,
  // while index 5 gives 3 and is refused.
  if (change.active && (index < change.position || index - change.position >= change.inserted))
    {
      g_critical ("can only call model_list_get_child() from the 'changed' "
                  "signal handler for inserted children");
      return NULL;
    }
  ModelListClass *klass = MODEL_LIST_GET_CLASS (list);
  return klass->get_child ? klass->get_child (list, index) : NULL;
}

void
model_list_changed (ModelList *list, guint position, guint removed, guint inserted, gboolean more)
{
  g_return_if_fail (MODEL_IS_LIST (list));
  ModelListPrivate *priv = list_private (list);
  // A handler may change the list again; its emission nests in this one.
  Change outer = priv->change;
  // This must be in place before the emission, because handlers call back into the readers that
  // check it.
  priv->change = Change{ more != FALSE, position, inserted };
  g_signal_emit (list, list_signals[SIGNAL_CHANGED], 0, position, removed, inserted, more != FALSE);
  // Without this, the remaining handlers of an enclosing emission would be held to the nested
  // one's range.
  priv->change = outer;
}

/* The simple list. */

struct ModelSimpleListPrivate {
  // An owned array holding one reference per element; it is NULL while the list is empty.
  ModelObject **items;
  guint n_items;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModelSimpleList, model_simple_list, MODEL_TYPE_LIST)

static ModelSimpleListPrivate *
simple_list_private (gpointer list)
{
  return static_cast<ModelSimpleListPrivate *> (
      model_simple_list_get_instance_private (MODEL_SIMPLE_LIST (list)));
}

static void
model_simple_list_init (ModelSimpleList *)
{
}

static void
model_simple_list_finalize (GObject *object)
{
  ModelSimpleListPrivate *priv = simple_list_private (object);
  for (guint i = 0; i < priv->n_items; i++)
    g_object_unref (priv->items[i]);
  g_free (priv->items);
  G_OBJECT_CLASS (model_simple_list_parent_class)->finalize (object);
}

static guint
model_simple_list_n_children (ModelList *list)
{
  return simple_list_private (list)->n_items;
}

static ModelObject *
model_simple_list_get_child (ModelList *list, guint index)
{
  ModelSimpleListPrivate *simple = simple_list_private (list);
  g_return_val_if_fail (index < simple->n_items, NULL);
  return MODEL_OBJECT (g_object_ref (simple->items[index]));
}

static void
model_simple_list_class_init (ModelSimpleListClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = model_simple_list_finalize;
  ModelListClass *list_class = MODEL_LIST_CLASS (klass);
  list_class->n_children = model_simple_list_n_children;
  list_class->get_child = model_simple_list_get_child;
}

// Builds a new array instead of shifting elements in place; insert, remove and append all end
// here. With A B C D, position 1, two removed and X inserted, the result is A X D, and handlers
// get (1, 2, 1, FALSE).
void
model_simple_list_splice (
    ModelSimpleList *list, guint position, guint n_removed, ModelObject *const *children, guint n_inserted)
{
  g_return_if_fail (MODEL_IS_SIMPLE_LIST (list));
  ModelSimpleListPrivate *priv = simple_list_private (list);
  g_return_if_fail (position <= priv->n_items);
  // Since position is already checked, this subtraction can't wrap, whereas position + n_removed
  // could.
  g_return_if_fail (n_removed <= priv->n_items - position);
  g_return_if_fail (children != NULL || n_inserted == 0);
  // The children are checked before anything is touched, so a bad one leaves the list as it was.
  for (guint i = 0; i < n_inserted; i++)
    g_return_if_fail (MODEL_IS_OBJECT (children[i]));
  if (n_removed + n_inserted == 0)
    return;
  guint n_items = priv->n_items - n_removed + n_inserted;
  auto items = g_new (ModelObject *, n_items);
  std::memcpy (items, priv->items, position * sizeof *items);
  // The new references are taken before the old ones are dropped, so a child that is both removed
  // and inserted again survives.
  for (guint i = 0; i < n_inserted; i++)
    items[position + i] = MODEL_OBJECT (g_object_ref (children[i]));
  std::memcpy (items + position + n_inserted, priv->items + position + n_removed,
      (priv->n_items - position - n_removed) * sizeof *items);
  ModelObject **old = priv->items;
  // The new array is installed before the old children are released, because dropping a last
  // reference can run code that reads this list.
  priv->items = items;
  priv->n_items = n_items;
  for (guint i = 0; i < n_removed; i++)
    g_object_unref (old[position + i]);
  g_free (old);
  model_list_changed (MODEL_LIST (list), position, n_removed, n_inserted, FALSE);
}

// A position equal to the length fails the range check in the splice, so nothing is removed.
void
model_simple_list_remove (ModelSimpleList *list, guint position)
{
  model_simple_list_splice (list, position, 1, NULL, 0);
}

// The parameter's address serves as a one-element array. The list takes its own reference and the
// caller keeps theirs.
void
model_simple_list_insert (ModelSimpleList *list, guint position, ModelObject *child)
{
  model_simple_list_splice (list, position, 0, &child, 1);
}

void
model_simple_list_append (ModelSimpleList *list, ModelObject *child)
{
  // The type is checked here as well, because n_items is read before the splice makes its own
  // check.
  g_return_if_fail (MODEL_IS_SIMPLE_LIST (list));
  model_simple_list_splice (list, simple_list_private (list)->n_items, 0, &child, 1);
}

/* The abstract sorted list: parallel arrays of values and keys in the order
 * of the subclass's compare. */

struct _ModelAbstractSortedListPrivate {
  ModelObject **values;
  // Opaque to this class: create_item makes them, compare orders them and free_key, if the
  // subclass has one, releases them.
  gpointer *keys;
  // During a merge this is the length of the part announced so far, not of the allocation.
  guint n_items;
};

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (ModelAbstractSortedList, model_abstract_sorted_list, MODEL_TYPE_LIST)

static void
model_abstract_sorted_list_init (ModelAbstractSortedList *sorted)
{
  sorted->priv = static_cast<ModelAbstractSortedListPrivate *> (
      model_abstract_sorted_list_get_instance_private (sorted));
}

static void
free_stored_key (ModelAbstractSortedList *sorted, gpointer key)
{
  ModelAbstractSortedListClass *klass = MODEL_ABSTRACT_SORTED_LIST_GET_CLASS (sorted);
  if (klass->free_key)
    klass->free_key (sorted, key);
}

static void
model_abstract_sorted_list_finalize (GObject *object)
{
  ModelAbstractSortedList *sorted = MODEL_ABSTRACT_SORTED_LIST (object);
  ModelAbstractSortedListPrivate *priv = sorted->priv;
  for (guint i = 0; i < priv->n_items; i++)
    {
      free_stored_key (sorted, priv->keys[i]);
      g_clear_object (&priv->values[i]);
    }
  g_free (priv->keys);
  g_free (priv->values);
  G_OBJECT_CLASS (model_abstract_sorted_list_parent_class)->finalize (object);
}

static guint
model_abstract_sorted_list_n_children (ModelList *list)
{
  return MODEL_ABSTRACT_SORTED_LIST (list)->priv->n_items;
}

static ModelObject *
model_abstract_sorted_list_get_child (ModelList *list, guint index)
{
  ModelAbstractSortedList *sorted = MODEL_ABSTRACT_SORTED_LIST (list);
  g_return_val_if_fail (index < sorted->priv->n_items, NULL);
  ModelObject *value = sorted->priv->values[index];
  // A slot that create_item left unset is NULL and is returned as such.
  return value ? MODEL_OBJECT (g_object_ref (value)) : NULL;
}

static void
model_abstract_sorted_list_class_init (ModelAbstractSortedListClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = model_abstract_sorted_list_finalize;
  ModelListClass *list_class = MODEL_LIST_CLASS (klass);
  list_class->n_children = model_abstract_sorted_list_n_children;
  list_class->get_child = model_abstract_sorted_list_get_child;
}

namespace {

// A run of consecutive changed steps of a merge.
struct Run {
  bool active = false;
  // An index into the new list, taken when the run starts; a replaced item counts in both removed
  // and inserted.
  guint position = 0;
  guint removed = 0;
  guint inserted = 0;
};

} // namespace

// Walks the old items and the given keys side by side, so the keys must be in compare order
// without repeats. The modes are i (insert), r (replace) and d (delete); upper case also reports a
// mismatch through warning. With stored keys 1 3 5, keys 2 3 6 and modes "idi", the output is 1 2
// 5 6: handlers get (1, 1, 1, TRUE), then (3, 0, 1, FALSE).
void
model_abstract_sorted_list_merge (
    ModelAbstractSortedList *sorted, const gchar *mode, const gconstpointer *keys, guint n_keys)
{
  g_return_if_fail (MODEL_IS_ABSTRACT_SORTED_LIST (sorted));
  g_return_if_fail (keys != NULL || n_keys == 0);
  g_return_if_fail (mode != NULL || n_keys == 0);
  // A string of several modes gives one to every key.
  g_return_if_fail (n_keys == 0 || mode[0] == '\0' || mode[1] == '\0' || strlen (mode) >= n_keys);
  ModelAbstractSortedListClass *klass = MODEL_ABSTRACT_SORTED_LIST_GET_CLASS (sorted);
  g_return_if_fail (klass->compare != NULL && klass->create_item != NULL);
  // A handler of a run that more runs follow sees the list half merged:
  // a merge from there would take that part for the whole list and
  // replace the arrays that the merge under way is writing.
  if (list_private (MODEL_LIST (sorted))->change.active)
    {
      g_critical ("can not call model_abstract_sorted_list_merge() from the "
                  "'changed' signal handler of an unfinished merge");
      return;
    }

  // A handler may drop the last outside reference while the merge still needs the list.
  g_object_ref (sorted);
  ModelAbstractSortedListPrivate *priv = sorted->priv;
  ModelList *list = MODEL_LIST (sorted);
  const guint count = priv->n_items;
  ModelObject **old_values = priv->values;
  gpointer *old_keys = priv->keys;
  // Readers see the output arrays from here on, as far as it is announced.
  priv->values = g_new0 (ModelObject *, n_keys + count + 1);
  // Each step writes at most one item, so old and new counts together bound the output.
  priv->keys = g_new0 (gpointer, n_keys + count + 1);
  priv->n_items = 0;
  const bool one_mode = n_keys == 0 || mode[0] == '\0' || mode[1] == '\0';

  // A finished run waits in pending until the next one starts or the merge ends, since only then
  // is its more flag known.
  Run current, pending;
  guint j = 0;
  auto announce = [&] (const Run &run, bool more) {
    priv->n_items = j;
    model_list_changed (list, run.position, run.removed, run.inserted, more ? TRUE : FALSE);
  };
  // Called before each change. An active run simply grows; otherwise the waiting run is announced
  // first, while j still marks the end of the output before the new change.
  auto change_at = [&] (guint position) {
    if (current.active)
      return;
    if (pending.active)
      {
        announce (pending, true);
        pending.active = false;
      }
    current = Run{ true, position, 0, 0 };
  };
  auto end_run = [&] () {
    if (current.active)
      {
        pending = current;
        current.active = false;
      }
  };
  // Moves the old reference and key across without touching counts. An unchanged item also closes
  // the current run.
  auto copy_existing = [&] (guint k) {
    priv->values[j] = old_values[k];
    priv->keys[j] = old_keys[k];
    j++;
    end_run ();
  };
  // change_at() must come first: it may announce the earlier run, which must not expose the slot
  // about to be filled.
  auto insert = [&] (guint i) {
    change_at (j);
    klass->create_item (sorted, i, keys[i], &priv->keys[j], &priv->values[j]);
    current.inserted++;
    j++;
  };
  auto release = [&] (guint k) {
    g_clear_object (&old_values[k]);
    free_stored_key (sorted, old_keys[k]);
  };

  guint i = 0, k = 0;
  while (i < n_keys || k < count)
    {
      if (i >= n_keys)
        {
          copy_existing (k++);
          continue;
        }
      gchar m = one_mode ? mode[0] : mode[i];
      gchar letter = g_ascii_tolower (m);
      bool strict = g_ascii_isupper (m);
      // A positive order means the given key sorts before the next old one, so it can't be further
      // on. Past the last old item, every remaining key counts as absent.
      int order = k < count ? klass->compare (sorted, old_keys[k], keys[i]) : 1;
      if (order > 0)
        {
          // The key is not in the list.
          if (letter == 'i' || letter == 'r')
            {
              if (strict && letter == 'r' && klass->warning)
                klass->warning (sorted, i, keys[i], 'R', 0, NULL);
              insert (i);
            }
          else if (letter == 'd')
            {
              if (strict && klass->warning)
                klass->warning (sorted, i, keys[i], 'D', 0, NULL);
              end_run ();
            }
          else
            g_error ("unrecognised mode: `%c'", m);
          i++;
        }
      else if (order < 0)
        copy_existing (k++);
      else
        {
          if (letter == 'r')
            {
              insert (i);
              // Counted after insert(), which may have started a fresh run with zeroed counts.
              current.removed++;
              release (k);
            }
          else if (letter == 'i')
            {
              if (strict && klass->warning)
                klass->warning (sorted, i, keys[i], 'I', j, old_values[k]);
              copy_existing (k);
            }
          else if (letter == 'd')
            {
              change_at (j);
              current.removed++;
              release (k);
            }
          else
            g_error ("unrecognised mode: `%c'\n", m);
          i++;
          k++;
        }
    }

  // An empty result keeps NULL arrays, as in a new list.
  if (j == 0)
    {
      g_clear_pointer (&priv->values, g_free);
      g_clear_pointer (&priv->keys, g_free);
    }
  else
    {
      priv->values = g_renew (ModelObject *, priv->values, j);
      priv->keys = g_renew (gpointer, priv->keys, j);
    }
  priv->n_items = j;
  g_free (old_values);
  g_free (old_keys);
  // The last run is announced with the trimmed arrays in place and the old ones freed, so its
  // handlers may read everything or merge again. If nothing changed, there is no emission.
  end_run ();
  if (pending.active)
    announce (pending, false);
  g_object_unref (sorted);
}
