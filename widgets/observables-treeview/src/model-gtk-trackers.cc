// The list and row trackers: ref-counted fundamental types that mirror the
// model's lists and rows lazily and turn list and reference changes into
// GtkTreeModel row signals.
#include "model-gtk-private.h"

#include <gobject/gvaluecollector.h>

#include <vector>

/* Fundamental type support shared by both trackers. */

namespace {

// The atomic count lives in the instance itself, since GTypeInstance has none of its own.
// Returning the TrackerInstance lets callers store the new reference in the same expression, as
// value_copy and value_collect do.
TrackerInstance *
tracker_ref (gpointer instance)
{
  auto self = static_cast<TrackerInstance *> (instance);
  g_atomic_int_inc (&self->ref_count);
  return self;
}

// The last reference runs the class's finalize, which lets go of what the fields hold, and only
// then gives the memory back to GType. The finalize functions must therefore not free the instance
// themselves, and nothing may touch it after this call unless another reference is held.
void
tracker_unref (gpointer instance)
{
  auto self = static_cast<TrackerInstance *> (instance);
  if (g_atomic_int_dec_and_test (&self->ref_count))
    {
      auto klass = reinterpret_cast<TrackerClass *> (self->parent_instance.g_class);
      klass->finalize (self);
      g_type_free_instance (&self->parent_instance);
    }
}

void
value_init (GValue *value)
{
  value->data[0].v_pointer = NULL;
}

// An empty value holds NULL and gives nothing back; any other value owns exactly one reference,
// taken in value_copy, value_collect or value_store.
void
value_free (GValue *value)
{
  if (value->data[0].v_pointer)
    tracker_unref (value->data[0].v_pointer);
}

void
value_copy (const GValue *src, GValue *dest)
{
  dest->data[0].v_pointer = src->data[0].v_pointer ? tracker_ref (src->data[0].v_pointer) : NULL;
}

gpointer
value_peek_pointer (const GValue *value)
{
  return value->data[0].v_pointer;
}

// Called by GLib when a tracker is passed through varargs, as with g_object_set. NULL as the
// return value means success; an error is returned as a newly allocated string that GLib prints
// and frees. The collected pointer stays the caller's, so the value takes a reference of its own.
gchar *
value_collect (GValue *value, guint, GTypeCValue *collect_values, guint)
{
  auto instance = static_cast<TrackerInstance *> (collect_values[0].v_pointer);
  if (!instance)
    {
      value->data[0].v_pointer = NULL;
      return NULL;
    }
  // The class pointer has to be checked first, because G_TYPE_FROM_INSTANCE in the next test reads
  // the type through it.
  if (instance->parent_instance.g_class == NULL)
    return g_strconcat (
        "invalid unclassed object pointer for value type `", G_VALUE_TYPE_NAME (value), "'", NULL);
  if (!g_value_type_compatible (G_TYPE_FROM_INSTANCE (instance), G_VALUE_TYPE (value)))
    return g_strconcat ("invalid object type `", g_type_name (G_TYPE_FROM_INSTANCE (instance)),
        "' for value type `", G_VALUE_TYPE_NAME (value), "'", NULL);
  value->data[0].v_pointer = tracker_ref (instance);
  return NULL;
}

// The way out through varargs, as with g_object_get. Normally the caller receives a new reference
// it must release; with G_VALUE_NOCOPY_CONTENTS it only borrows the value's pointer, which then
// lasts no longer than the value's own reference.
gchar *
value_lcopy (const GValue *value, guint, GTypeCValue *collect_values, guint collect_flags)
{
  auto location = static_cast<gpointer *> (collect_values[0].v_pointer);
  if (!location)
    return g_strdup_printf ("value location for `%s' passed as NULL", G_VALUE_TYPE_NAME (value));
  if (!value->data[0].v_pointer)
    *location = NULL;
  else if (collect_flags & G_VALUE_NOCOPY_CONTENTS)
    *location = value->data[0].v_pointer;
  else
    *location = tracker_ref (value->data[0].v_pointer);
  return NULL;
}

// The table follows the field order of GTypeValueTable. Both "p" formats say that one pointer is
// collected, which is why value_collect and value_lcopy look only at collect_values[0].
const GTypeValueTable tracker_value_table = {
  value_init,
  value_free,
  value_copy,
  value_peek_pointer,
  "p",
  value_collect,
  "p",
  value_lcopy,
};

// The trackers do not derive from GObject, so each becomes a fundamental type with a number from
// g_type_fundamental_next. G_TYPE_FLAG_CLASSED is required because tracker_unref finds finalize
// through the class, and G_TYPE_FLAG_INSTANTIATABLE because g_type_create_instance makes the
// objects.
GType
register_tracker_type (const char *name, guint class_size, GClassInitFunc class_init, guint instance_size)
{
  static const GTypeFundamentalInfo fundamental_info
      = { static_cast<GTypeFundamentalFlags> (G_TYPE_FLAG_CLASSED | G_TYPE_FLAG_INSTANTIATABLE
                                              | G_TYPE_FLAG_DERIVABLE | G_TYPE_FLAG_DEEP_DERIVABLE) };
  GTypeInfo info = {};
  info.class_size = static_cast<guint16> (class_size);
  info.class_init = class_init;
  info.instance_size = static_cast<guint16> (instance_size);
  info.value_table = &tracker_value_table;
  return g_type_register_fundamental (
      g_type_fundamental_next (), name, &info, &fundamental_info, static_cast<GTypeFlags> (0));
}

// Compares addresses only. The order of two different trackers means nothing; what counts is that
// 0 comes back exactly when both values hold the same tracker or both hold none.
gint
param_values_cmp (GParamSpec *, const GValue *a, const GValue *b)
{
  gpointer x = a->data[0].v_pointer, y = b->data[0].v_pointer;
  return x < y ? -1 : x > y ? 1 : 0;
}

// A plain GParamSpec is large enough, as the accepted tracker type goes into its value_type field.
// The value_type given here is the base type, which the two spec constructors replace for each
// property.
GType
register_param_type (const char *name, GType value_type)
{
  GParamSpecTypeInfo info = {};
  info.instance_size = sizeof (GParamSpec);
  info.value_type = value_type;
  info.values_cmp = param_values_cmp;
  return g_param_type_register_static (name, &info);
}

// Sets @value to @instance: set takes a new reference, take adopts it.
void
value_store (GValue *value, gpointer instance, bool take)
{
  // The old pointer is released last. If a value whose tracker has a count of 1 is set to that
  // same tracker, the count goes 1, 2, 1; releasing first would take it to 0 and finalize the
  // tracker before it was stored again.
  gpointer old = value->data[0].v_pointer;
  if (instance)
    {
      // A tracker of the wrong type leaves the value as it was, with its old reference intact.
      g_return_if_fail (g_value_type_compatible (G_TYPE_FROM_INSTANCE (instance), G_VALUE_TYPE (value)));
      value->data[0].v_pointer = take ? instance : tracker_ref (instance);
    }
  else
    value->data[0].v_pointer = NULL;
  if (old)
    tracker_unref (old);
}

void list_tracker_finalize (TrackerInstance *instance);
void dictionary_tracker_finalize (TrackerInstance *instance);

// Runs once, when the class is first created, and fills in the one method tracker_unref depends
// on.
void
list_tracker_class_init (gpointer klass, gpointer)
{
  static_cast<TrackerClass *> (klass)->finalize = list_tracker_finalize;
}

void
dictionary_tracker_class_init (gpointer klass, gpointer)
{
  static_cast<TrackerClass *> (klass)->finalize = dictionary_tracker_finalize;
}

} // namespace

// The first call registers the type and later calls return the stored number. g_once_init_enter
// lets one thread through and makes others wait, so the name is not registered twice.
GType
model_gtk_list_tracker_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, register_tracker_type ("ModelGtkListTracker", sizeof (TrackerClass),
                                  list_tracker_class_init, sizeof (ModelGtkListTracker)));
  return type;
}

GType
model_gtk_dictionary_tracker_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, register_tracker_type ("ModelGtkDictionaryTracker", sizeof (TrackerClass),
                                  dictionary_tracker_class_init, sizeof (ModelGtkDictionaryTracker)));
  return type;
}

// Reading MODEL_GTK_TYPE_LIST_TRACKER while registering makes sure that the value type exists
// before the param type that refers to it.
GType
model_gtk_param_spec_list_tracker_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (
        &type, register_param_type ("ModelGtkParamSpecListTracker", MODEL_GTK_TYPE_LIST_TRACKER));
  return type;
}

GType
model_gtk_param_spec_dictionary_tracker_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    g_once_init_leave (
        &type, register_param_type ("ModelGtkParamSpecDictionaryTracker", MODEL_GTK_TYPE_DICTIONARY_TRACKER));
  return type;
}

// Narrows the spec to object_type, which must be the list tracker type or derive from it, so that
// property values are checked against the narrower type. The spec comes back with a floating
// reference, as specs from g_param_spec_internal do.
GParamSpec *
model_gtk_param_spec_list_tracker (
    const gchar *name, const gchar *nick, const gchar *blurb, GType object_type, GParamFlags flags)
{
  g_return_val_if_fail (g_type_is_a (object_type, MODEL_GTK_TYPE_LIST_TRACKER), NULL);
  auto spec = static_cast<GParamSpec *> (
      g_param_spec_internal (MODEL_GTK_TYPE_PARAM_SPEC_LIST_TRACKER, name, nick, blurb, flags));
  spec->value_type = object_type;
  return spec;
}

GParamSpec *
model_gtk_param_spec_dictionary_tracker (
    const gchar *name, const gchar *nick, const gchar *blurb, GType object_type, GParamFlags flags)
{
  g_return_val_if_fail (g_type_is_a (object_type, MODEL_GTK_TYPE_DICTIONARY_TRACKER), NULL);
  auto spec = static_cast<GParamSpec *> (
      g_param_spec_internal (MODEL_GTK_TYPE_PARAM_SPEC_DICTIONARY_TRACKER, name, nick, blurb, flags));
  spec->value_type = object_type;
  return spec;
}

void
model_gtk_value_set_list_tracker (GValue *value, ModelGtkListTracker *tracker)
{
  g_return_if_fail (G_VALUE_HOLDS (value, MODEL_GTK_TYPE_LIST_TRACKER));
  value_store (value, tracker, false);
}

// The caller's reference passes into the value, so the caller must not release it afterwards.
void
model_gtk_value_take_list_tracker (GValue *value, ModelGtkListTracker *tracker)
{
  g_return_if_fail (G_VALUE_HOLDS (value, MODEL_GTK_TYPE_LIST_TRACKER));
  value_store (value, tracker, true);
}

// Returns a borrowed pointer, or NULL for an empty value. A caller that keeps it longer than the
// value does has to take a reference.
ModelGtkListTracker *
model_gtk_value_get_list_tracker (const GValue *value)
{
  g_return_val_if_fail (G_VALUE_HOLDS (value, MODEL_GTK_TYPE_LIST_TRACKER), NULL);
  return static_cast<ModelGtkListTracker *> (value->data[0].v_pointer);
}

void
model_gtk_value_set_dictionary_tracker (GValue *value, ModelGtkDictionaryTracker *tracker)
{
  g_return_if_fail (G_VALUE_HOLDS (value, MODEL_GTK_TYPE_DICTIONARY_TRACKER));
  value_store (value, tracker, false);
}

void
model_gtk_value_take_dictionary_tracker (GValue *value, ModelGtkDictionaryTracker *tracker)
{
  g_return_if_fail (G_VALUE_HOLDS (value, MODEL_GTK_TYPE_DICTIONARY_TRACKER));
  value_store (value, tracker, true);
}

ModelGtkDictionaryTracker *
model_gtk_value_get_dictionary_tracker (const GValue *value)
{
  g_return_val_if_fail (G_VALUE_HOLDS (value, MODEL_GTK_TYPE_DICTIONARY_TRACKER), NULL);
  return static_cast<ModelGtkDictionaryTracker *> (value->data[0].v_pointer);
}

ModelGtkListTracker *
model_gtk_list_tracker_ref (ModelGtkListTracker *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  tracker_ref (self);
  return self;
}

void
model_gtk_list_tracker_unref (ModelGtkListTracker *self)
{
  g_return_if_fail (self != NULL);
  tracker_unref (self);
}

ModelGtkDictionaryTracker *
model_gtk_dictionary_tracker_ref (ModelGtkDictionaryTracker *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  tracker_ref (self);
  return self;
}

void
model_gtk_dictionary_tracker_unref (ModelGtkDictionaryTracker *self)
{
  g_return_if_fail (self != NULL);
  tracker_unref (self);
}

/* The list tracker. */

namespace {

// g_type_create_instance hands back zeroed memory, so every pointer starts as NULL, every count as
// 0 and every flag as false. Only the reference count has to be set by hand; the reference belongs
// to the caller.
ModelGtkListTracker *
new_list_tracker ()
{
  auto self = reinterpret_cast<ModelGtkListTracker *> (g_type_create_instance (MODEL_GTK_TYPE_LIST_TRACKER));
  self->base.ref_count = 1;
  return self;
}

// The array holds a reference to each row on top of the one held by the chain, so dropping it does
// not remove rows from the list. It must go before the chain changes, or lookups by index would
// return rows from their old places.
void
drop_child_array (ModelGtkListTracker *self)
{
  if (!self->children)
    return;
  for (guint i = 0; i < self->n_children; i++)
    model_gtk_dictionary_tracker_unref (self->children[i]);
  g_clear_pointer (&self->children, g_free);
  self->n_children = 0;
}

// Makes an index over the chain: children[i] answers what row i is, and row->index answers where a
// row stands. Both hold only until the next change of the chain.
void
build_child_array (ModelGtkListTracker *self)
{
  drop_child_array (self);
  // The extra element keeps the pointer non-NULL for an empty list, since g_new0 returns NULL for
  // a count of 0.
  self->children = g_new0 (ModelGtkDictionaryTracker *, self->length + 1);
  guint i = 0;
  for (ModelGtkDictionaryTracker *row = self->first; row && i < self->length; row = row->next, i++)
    {
      row->index = i;
      self->children[i] = model_gtk_dictionary_tracker_ref (row);
    }
  self->n_children = i;
}

// Takes a row out of the chain of its list: it lets go of the rows after it
// and of the list.
void
unlink_row (ModelGtkDictionaryTracker **slot)
{
  // The slot is the pointer that leads to the row, either the list's first or the next of the row
  // before. The row's reference to its successor moves into the slot, so only the row's own
  // reference is released. A row that someone else holds lives on with siblings NULL, the mark by
  // which other methods see that it has left the list.
  ModelGtkDictionaryTracker *row = *slot;
  *slot = row->next;
  row->next = NULL;
  row->siblings = NULL;
  model_gtk_dictionary_tracker_unref (row);
}

// Puts a new row into the chain slot @slot, in front of the row there.
ModelGtkDictionaryTracker *
insert_row (ModelGtkListTracker *self, ModelGtkDictionaryTracker **slot)
{
  // The new row is made with next NULL and linked by hand: the slot's reference to the old row
  // moves to row->next, and the row's first reference moves into the slot. No count changes, and
  // the pointer returned is borrowed from the chain.
  ModelGtkDictionaryTracker *row = model_gtk_dictionary_tracker_new (self, NULL);
  row->next = *slot;
  *slot = row;
  return row;
}

// Creates the rows of a list that GTK asks about for the first time.
void
ensure_chain (ModelGtkListTracker *self)
{
  // A chain that exists already has one row for each counted child. Rows carry no data of their
  // own yet, only their position, so pushing them all at the front gives the right result without
  // walking the chain.
  if (self->first || self->length == 0)
    return;
  for (guint i = 0; i < self->length; i++)
    insert_row (self, &self->first);
}

// Copies the path so that the list's own path can serve for one row after another; the caller
// frees the copy.
GtkTreePath *
path_with_index (GtkTreePath *path, guint index)
{
  GtkTreePath *child = gtk_tree_path_copy (path);
  gtk_tree_path_append_index (child, static_cast<gint> (index));
  return child;
}

void
emit_row_has_child_toggled (ModelGtkTreeModel *model, GtkTreePath *path, ModelGtkDictionaryTracker *row)
{
  GtkTreeIter iter;
  model_gtk_tree_model_write_iter (model, &iter, row);
  gtk_tree_model_row_has_child_toggled (GTK_TREE_MODEL (model), path, &iter);
}

// Applies a change of the source (at @position, @removed rows replaced by
// @inserted new ones) and announces it.
void
apply_now (ModelGtkListTracker *self, guint position, guint removed, guint inserted, bool more)
{
  // Signal handlers may drop the last outside reference to this tracker, so it holds itself until
  // the end.
  model_gtk_list_tracker_ref (self);
  // Remembered before the length changes, to tell afterwards whether the parent row gained its
  // first child or lost its last one.
  const bool was_empty = self->length == 0;
  // A list whose row left the model (while someone still holds the row)
  // has no path: it follows its source without announcing anything.
  GtkTreePath *path
      = model_gtk_list_tracker_peek_model (self) ? model_gtk_list_tracker_get_tree_path (self) : NULL;
  // Until someone has asked for the count or for a row, there are no rows to keep in step and none
  // that GTK knows of. Only the number is updated: 5 children with 2 removed and 1 inserted become
  // 4.
  if (!self->length_exposed)
    self->length = self->length + inserted - removed;
  else
    {
      // The index over the old rows goes first. The chain is then made with the old length, so
      // that the rows to be removed exist and can be taken out one by one.
      drop_child_array (self);
      ensure_chain (self);
      // The link is the chain slot where the last change of a run ended, with link_position as its
      // index. The chain runs forwards only, so an earlier position means starting again from the
      // first row. A later one continues: after a change at 2 that inserted 1 row the link stands
      // at 3, and reaching position 5 takes two steps.
      if (self->link && position < self->link_position)
        self->link = NULL;
      if (!self->link)
        {
          self->link = &self->first;
          self->link_position = 0;
        }
      while (self->link_position < position && *self->link)
        {
          self->link = &(*self->link)->next;
          self->link_position++;
        }
      // The rows leave the model before GTK hears of it.
      for (guint i = 0; i < removed && *self->link; i++)
        {
          ModelGtkDictionaryTracker *row = *self->link;
          // Unlinking gives up the chain's reference; this one keeps the row alive until GTK has
          // been told.
          model_gtk_dictionary_tracker_ref (row);
          unlink_row (self->link);
          // The length moves with each row, so a handler that asks for the count gets a number
          // that agrees with the signals sent so far.
          self->length--;
          // Looked up again for each row, because a handler of the signal before may have cut the
          // list off from its model.
          ModelGtkTreeModel *model = model_gtk_list_tracker_peek_model (self);
          if (model && path)
            {
              // Each deletion is announced at the same index, since the rows behind move up.
              // Removing 3 rows at position 1 sends three deletions for index 1.
              GtkTreePath *at = path_with_index (path, position);
              gtk_tree_model_row_deleted (GTK_TREE_MODEL (model), at);
              gtk_tree_path_free (at);
            }
          model_gtk_dictionary_tracker_unref (row);
        }
      // New rows go in by ascending index, so each stands at its final place when it is announced.
      // Replacing 1 row at position 2 by 2 rows sends a deletion at 2, then insertions at 2 and 3.
      for (guint q = position; q < position + inserted; q++)
        {
          ModelGtkDictionaryTracker *row = insert_row (self, self->link);
          self->length++;
          // The slot moves behind the new row before any signal is sent, so the next insertion
          // follows this row instead of landing in front of it.
          self->link = &row->next;
          self->link_position++;
          ModelGtkTreeModel *model = model_gtk_list_tracker_peek_model (self);
          if (!model || !path)
            continue;
          GtkTreePath *at = path_with_index (path, q);
          GtkTreeIter iter;
          model_gtk_tree_model_write_iter (model, &iter, row);
          // Held across the signals, because row->siblings is read afterwards even if a handler
          // had the row removed.
          model_gtk_dictionary_tracker_ref (row);
          gtk_tree_model_row_inserted (GTK_TREE_MODEL (model), at, &iter);
          // The row may have left the model meanwhile, and the handlers
          // may have let the model itself go.
          model = model_gtk_list_tracker_peek_model (self);
          if (model && row->siblings == self)
            {
              // The insertion signal does not say whether the row has children, so a row with
              // child rows needs a second signal. Asking for its list tracker also looks up its
              // references, unless changes are waiting, in which case NULL comes back and the row
              // is announced later.
              ModelGtkListTracker *children = model_gtk_dictionary_tracker_get_list_tracker (row);
              if (children && model_gtk_list_tracker_has_child (children))
                emit_row_has_child_toggled (model, at, row);
              if (children)
                model_gtk_list_tracker_unref (children);
            }
          model_gtk_dictionary_tracker_unref (row);
          gtk_tree_path_free (at);
        }
      // The end of a run. A NULL link tells model_gtk_list_tracker_get_child_for_index that the
      // array may be used again; while more changes are to come, rebuilding it each time would be
      // wasted work.
      if (!more)
        {
          self->link = NULL;
          build_child_array (self);
        }
    }
  // The parent row is told only when the list turned from empty to non-empty or back, also when
  // its length was not exposed. The top-level list has no parent row and skips this.
  ModelGtkTreeModel *model = model_gtk_list_tracker_peek_model (self);
  if (model && path && self->parent && was_empty != (self->length == 0))
    emit_row_has_child_toggled (model, path, self->parent);
  gtk_tree_path_free (path);
  model_gtk_list_tracker_unref (self);
}

// A change that waits for the one being announced; a removal of
// EVERY_ROW takes the rows the tracker has when its turn comes.
struct PendingChange {
  guint position;
  guint removed;
  guint inserted;
  bool more;
};

constexpr guint EVERY_ROW = G_MAXUINT;

// The rows that GTK asked about while their list had changes waiting got
// no values and no child rows: now that the list has caught up, GTK hears
// that they changed and, where they have child rows, that they have.
void
announce_rows_asked_early (ModelGtkListTracker *self)
{
  std::vector<ModelGtkDictionaryTracker *> rows;
  for (ModelGtkDictionaryTracker *row = self->first; row; row = row->next)
    if (row->asked_early)
      {
        row->asked_early = false;
        rows.push_back (model_gtk_dictionary_tracker_ref (row));
      }
  for (ModelGtkDictionaryTracker *row : rows)
    {
      // A row may have left the list, or the list its model, through a handler of an earlier row's
      // signal; such a row is only released.
      ModelGtkTreeModel *model = model_gtk_list_tracker_peek_model (self);
      if (model && row->siblings == self)
        {
          GtkTreePath *path = model_gtk_dictionary_tracker_get_tree_path (row);
          GtkTreeIter iter;
          model_gtk_tree_model_write_iter (model, &iter, row);
          gtk_tree_model_row_changed (GTK_TREE_MODEL (model), path, &iter);
          // (Its handlers may have let the model go.)
          ModelGtkListTracker *children
              = row->siblings == self ? model_gtk_dictionary_tracker_get_list_tracker (row) : NULL;
          model = model_gtk_list_tracker_peek_model (self);
          if (model && children && model_gtk_list_tracker_has_child (children) && row->siblings == self)
            {
              model_gtk_tree_model_write_iter (model, &iter, row);
              gtk_tree_model_row_has_child_toggled (GTK_TREE_MODEL (model), path, &iter);
            }
          if (children)
            model_gtk_list_tracker_unref (children);
          gtk_tree_path_free (path);
        }
      model_gtk_dictionary_tracker_unref (row);
    }
}

// Applies a change, or, while another one is being announced (a handler of
// its row signals changed the list again), applies it after that one:
// the handlers' change is told in terms of the list as it is after the
// change being announced, which the rows of the tracker reach only then.
void
apply_change (ModelGtkListTracker *self, guint position, guint removed, guint inserted, bool more)
{
  if (self->applying)
    {
      // Take 3 rows and 2 inserted at 0. After the first insertion signal the tracker has 4 rows,
      // but the source already has 5 children. If a handler then removes child 4, the tracker has
      // no row 4 yet. The removal waits until the second insertion is done, when there are 5 rows
      // and index 4 names the right one.
      if (!self->pending)
        self->pending = g_queue_new ();
      g_queue_push_tail (self->pending, new PendingChange{ position, removed, inserted, more });
      return;
    }
  model_gtk_list_tracker_ref (self);
  self->applying = true;
  apply_now (self, position, removed == EVERY_ROW ? self->length : removed, inserted, more);
  bool waited = false;
  // Changes made by handlers during this loop join the end of the queue, so the loop runs until
  // none is left and keeps the order in which they arrived.
  while (self->pending && !g_queue_is_empty (self->pending))
    {
      waited = true;
      // Taken off the queue before it is applied. While the last waiting change is announced the
      // queue is thus empty, and make_references lets rows look up their dictionaries again.
      auto next = static_cast<PendingChange *> (g_queue_pop_head (self->pending));
      apply_now (self, next->position, next->removed == EVERY_ROW ? self->length : next->removed,
          next->inserted, next->more);
      delete next;
    }
  // Cleared before the early rows are announced, so a change made by their handlers is applied at
  // once instead of being left in a queue that no loop empties.
  self->applying = false;
  if (waited)
    announce_rows_asked_early (self);
  model_gtk_list_tracker_unref (self);
}

// The tracker comes in as a bare pointer without a reference, so every path that gives up the
// source or the tracker must disconnect this handler.
void
on_source_changed (ModelList *, guint position, guint removed, guint inserted, gboolean more, gpointer data)
{
  apply_change (static_cast<ModelGtkListTracker *> (data), position, removed, inserted, more != FALSE);
}

// Replaces the source; @announce is false while the tracker is being made.
void
replace_source (ModelGtkListTracker *self, ModelList *source, bool announce)
{
  // While a change is being announced, the rows the tracker will have when
  // it may remove them are not known yet.
  if (self->applying || self->length != 0)
    apply_change (self, 0, EVERY_ROW, 0, false);
  // The rows of the old source have been removed, or their removal queued, before the old source
  // is let go.
  if (self->source)
    {
      g_signal_handler_disconnect (self->source, self->source_handler);
      self->source_handler = 0;
    }
  // Referenced before the old one is cleared, so that setting the same list again cannot drop its
  // last reference in between.
  if (source)
    g_object_ref (source);
  g_clear_object (&self->source);
  self->source = source;
  if (!source)
    return;
  // The new source is already in place when its rows are announced, because handlers ask for
  // values at once and those are looked up through self->source.
  guint n = model_list_n_children (source);
  // A tracker still being made has no observers, so the count alone is enough. Otherwise the whole
  // list is told as one insertion at 0, or queued behind the removal of the old rows.
  if (announce || self->applying)
    apply_change (self, 0, 0, n, false);
  else
    self->length = n;
  self->source_handler = g_signal_connect (source, "changed", G_CALLBACK (on_source_changed), self);
}

// Runs when no reference is left. Unlinking sets siblings to NULL in each row, so a row that
// someone still holds does not point back to freed memory.
void
list_tracker_finalize (TrackerInstance *instance)
{
  auto self = reinterpret_cast<ModelGtkListTracker *> (instance);
  if (self->source)
    g_signal_handler_disconnect (self->source, self->source_handler);
  if (self->pending)
    {
      while (!g_queue_is_empty (self->pending))
        delete static_cast<PendingChange *> (g_queue_pop_head (self->pending));
      g_queue_free (self->pending);
    }
  drop_child_array (self);
  // One row at a time: a long chain must not end in a deep recursion.
  while (self->first)
    unlink_row (&self->first);
  g_clear_object (&self->source);
}

} // namespace

// The model and the parent row are stored without references, as they own the tracker and not the
// other way round; the owner must call model_gtk_list_tracker_detach before letting go. The source
// may be NULL, which gives an empty list. The caller owns the reference returned.
ModelGtkListTracker *
model_gtk_list_tracker_new (ModelGtkTreeModel *model, ModelGtkDictionaryTracker *parent, ModelList *source)
{
  g_return_val_if_fail (model != NULL, NULL);
  g_return_val_if_fail (source == NULL || MODEL_IS_LIST (source), NULL);
  ModelGtkListTracker *self = new_list_tracker ();
  self->model = model;
  self->parent = parent;
  replace_source (self, source, false);
  return self;
}

// Climbs from list to parent row to the list around it, up to the top level, whose model field
// gives the answer. If a row on the way has been unlinked, its siblings are NULL and so is the
// result; this is how everything below a removed row learns that it is out of the model.
ModelGtkTreeModel *
model_gtk_list_tracker_peek_model (ModelGtkListTracker *self)
{
  while (self && self->parent)
    self = self->parent->siblings;
  return self ? self->model : NULL;
}

// Cuts the tracker off from a model or parent row that is going away, as others may hold the
// tracker for longer. It then hears of no more changes, and model_gtk_list_tracker_peek_model
// returns NULL for it.
void
model_gtk_list_tracker_detach (ModelGtkListTracker *self)
{
  if (self->source)
    {
      g_signal_handler_disconnect (self->source, self->source_handler);
      self->source_handler = 0;
      g_clear_object (&self->source);
    }
  self->model = NULL;
  self->parent = NULL;
}

// Does not set length_exposed: the answer tells only whether the list is empty, and a change of
// that is announced even without rows.
gboolean
model_gtk_list_tracker_has_child (ModelGtkListTracker *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return self->length > 0;
}

gint
model_gtk_list_tracker_n_children (ModelGtkListTracker *self)
{
  g_return_val_if_fail (self != NULL, 0);
  // From now on the caller may rely on the number, so each later change must be announced row by
  // row.
  self->length_exposed = true;
  return static_cast<gint> (self->length);
}

ModelGtkDictionaryTracker *
model_gtk_list_tracker_get_child_for_index (ModelGtkListTracker *self, gint index)
{
  g_return_val_if_fail (self != NULL, NULL);
  self->length_exposed = true;
  if (index < 0 || static_cast<guint> (index) >= self->length)
    return NULL;
  ensure_chain (self);
  // Without a link no run of changes is under way and the array serves the lookup, built on first
  // use. During a run the array is gone and the chain is walked. In both cases the caller gets a
  // new reference.
  if (!self->link)
    {
      if (!self->children)
        build_child_array (self);
      return model_gtk_dictionary_tracker_ref (self->children[index]);
    }
  ModelGtkDictionaryTracker *row = self->first;
  for (gint i = 0; row && i < index; i++)
    row = row->next;
  return row ? model_gtk_dictionary_tracker_ref (row) : NULL;
}

gint
model_gtk_list_tracker_get_index_for_child (ModelGtkListTracker *self, ModelGtkDictionaryTracker *child)
{
  g_return_val_if_fail (self != NULL, -1);
  g_return_val_if_fail (child != NULL, -1);
  // The stored index may be out of date, so it counts only if the array really has this row at
  // that place. Otherwise the chain is searched, and -1 means that the row is not in this list.
  if (self->children && child->index < self->n_children && self->children[child->index] == child)
    return static_cast<gint> (child->index);
  gint i = 0;
  for (ModelGtkDictionaryTracker *row = self->first; row; row = row->next, i++)
    if (row == child)
      return i;
  return -1;
}

ModelDictionary *
model_gtk_list_tracker_get_dictionary_for_child (ModelGtkListTracker *self, ModelGtkDictionaryTracker *child)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (child != NULL, NULL);
  if (!self->source)
    return NULL;
  // A row finds its data only by position, so the result is right only when the tracker's rows
  // match the source's children. Rows with changes waiting must not ask, which make_references
  // sees to. The dictionary returned is a new reference.
  gint index = model_gtk_list_tracker_get_index_for_child (self, child);
  if (index < 0)
    return NULL;
  ModelObject *object = model_list_get_child (self->source, index);
  if (object && MODEL_IS_DICTIONARY (object))
    return MODEL_DICTIONARY (object);
  g_clear_object (&object);
  return NULL;
}

// Works in turns with model_gtk_dictionary_tracker_get_tree_path: a list has the path of its
// parent row, and a row adds its index to the path of its list. For row 2 below top-level row 1,
// the path grows from empty to 1 to 1:2. The caller frees it.
GtkTreePath *
model_gtk_list_tracker_get_tree_path (ModelGtkListTracker *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  if (self->parent)
    return model_gtk_dictionary_tracker_get_tree_path (self->parent);
  return gtk_tree_path_new ();
}

void
model_gtk_list_tracker_set_source (ModelGtkListTracker *self, ModelList *source)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (source == NULL || MODEL_IS_LIST (source));
  replace_source (self, source, true);
}

/* The dictionary tracker. */

namespace {

void
dictionary_tracker_finalize (TrackerInstance *instance)
{
  auto self = reinterpret_cast<ModelGtkDictionaryTracker *> (instance);
  // The entry of a key without a reference is NULL and has no handler. The others must be
  // disconnected, since the handler was given this row as a bare pointer.
  for (guint i = 0; i < self->n_references; i++)
    if (self->references[i])
      {
        g_signal_handler_disconnect (self->references[i], self->handlers[i]);
        g_object_unref (self->references[i]);
      }
  g_free (self->references);
  g_free (self->handlers);
  if (self->list_tracker)
    {
      // The child list points back to this row without a reference, so it is cut off first in case
      // someone else still holds it.
      model_gtk_list_tracker_detach (self->list_tracker);
      model_gtk_list_tracker_unref (self->list_tracker);
    }
  // The rows after this one, one at a time, so that a long chain does not
  // end in a deep recursion: only while this row was the last to hold each.
  // A row held elsewhere as well (a caller may have made this row in front
  // of a row of a list) keeps its own next rows and its place.
  ModelGtkDictionaryTracker *next = self->next;
  self->next = NULL;
  while (next)
    {
      if (g_atomic_int_get (&next->base.ref_count) > 1)
        {
          model_gtk_dictionary_tracker_unref (next);
          break;
        }
      ModelGtkDictionaryTracker *after = next->next;
      next->next = NULL;
      model_gtk_dictionary_tracker_unref (next);
      next = after;
    }
}

void
on_reference_changed (ModelReference *reference, gpointer data)
{
  auto self = static_cast<ModelGtkDictionaryTracker *> (data);
  // A row that has left its list has no path to announce and ignores the change.
  if (!self->siblings)
    return;
  // Handlers of the signals below may remove this row, so it is held until the end.
  model_gtk_dictionary_tracker_ref (self);
  // Column 0 holds the child rows. If they have been asked for, the list tracker moves to the new
  // list and announces the rows before the row itself is reported as changed. A value that is no
  // list leaves the row without children.
  if (self->n_references > 0 && reference == self->references[0] && self->list_tracker)
    {
      ModelObject *value = model_reference_get_value (reference);
      model_gtk_list_tracker_set_source (
          self->list_tracker, value && MODEL_IS_LIST (value) ? MODEL_LIST (value) : NULL);
      g_clear_object (&value);
    }
  ModelGtkTreeModel *model = self->siblings ? model_gtk_list_tracker_peek_model (self->siblings) : NULL;
  if (model)
    {
      GtkTreePath *path = model_gtk_dictionary_tracker_get_tree_path (self);
      GtkTreeIter iter;
      model_gtk_tree_model_write_iter (model, &iter, self);
      gtk_tree_model_row_changed (GTK_TREE_MODEL (model), path, &iter);
      gtk_tree_path_free (path);
    }
  model_gtk_dictionary_tracker_unref (self);
}

// Looks up the row's references, once its dictionary can be had.
void
make_references (ModelGtkDictionaryTracker *self)
{
  if (self->references_made || !self->siblings)
    return;
  // While changes of the list wait, its rows are not yet where the list
  // has their dictionaries: the row looks its dictionary up later.
  if (self->siblings->pending && !g_queue_is_empty (self->siblings->pending))
    {
      self->asked_early = true;
      return;
    }
  ModelGtkTreeModel *model = model_gtk_list_tracker_peek_model (self->siblings);
  if (!model)
    return;
  ModelDictionary *dictionary = model_gtk_list_tracker_get_dictionary_for_child (self->siblings, self);
  if (!dictionary)
    return;
  // Set only once a dictionary was found; until then each request tries again.
  self->references_made = true;
  gint n_keys = 0;
  const gchar *const *keys = model_gtk_tree_model_get_keys (model, &n_keys);
  self->n_references = static_cast<guint> (n_keys);
  // Both arrays run parallel to the model's keys, so the column number is the index: references[2]
  // belongs to the third key, and handlers[2] is its signal handler.
  self->references = g_new0 (ModelReference *, n_keys + 1);
  self->handlers = g_new0 (gulong, n_keys + 1);
  for (gint i = 0; i < n_keys; i++)
    {
      self->references[i] = model_dictionary_get_reference (dictionary, keys[i]);
      if (self->references[i])
        self->handlers[i]
            = g_signal_connect (self->references[i], "changed", G_CALLBACK (on_reference_changed), self);
    }
  g_object_unref (dictionary);
}

} // namespace

// The list is stored without a reference, because it owns the row; unlinking clears the pointer. A
// given next row is referenced, and the new row is not put into the list's chain here.
ModelGtkDictionaryTracker *
model_gtk_dictionary_tracker_new (ModelGtkListTracker *siblings, ModelGtkDictionaryTracker *next)
{
  g_return_val_if_fail (siblings != NULL, NULL);
  auto self = reinterpret_cast<ModelGtkDictionaryTracker *> (
      g_type_create_instance (MODEL_GTK_TYPE_DICTIONARY_TRACKER));
  self->base.ref_count = 1;
  self->siblings = siblings;
  self->next = next ? model_gtk_dictionary_tracker_ref (next) : NULL;
  return self;
}

GtkTreePath *
model_gtk_dictionary_tracker_get_tree_path (ModelGtkDictionaryTracker *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (self->siblings != NULL, NULL);
  GtkTreePath *path = model_gtk_list_tracker_get_tree_path (self->siblings);
  if (!path)
    return NULL;
  gtk_tree_path_append_index (path, model_gtk_list_tracker_get_index_for_child (self->siblings, self));
  return path;
}

// Connects to the row's references on first use, so rows that are not asked for a value cost no
// handlers. Returns a new reference, or NULL for a column out of range, a key without a reference
// or a row whose dictionary cannot be had yet.
ModelObject *
model_gtk_dictionary_tracker_get_value (ModelGtkDictionaryTracker *self, gint column)
{
  g_return_val_if_fail (self != NULL, NULL);
  make_references (self);
  if (column < 0 || static_cast<guint> (column) >= self->n_references || !self->references[column])
    return NULL;
  return model_reference_get_value (self->references[column]);
}

ModelGtkListTracker *
model_gtk_dictionary_tracker_get_list_tracker (ModelGtkDictionaryTracker *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  if (!self->list_tracker)
    {
      ModelGtkTreeModel *model = self->siblings ? model_gtk_list_tracker_peek_model (self->siblings) : NULL;
      if (!model)
        return NULL;
      // Made once the row can find its dictionary (see make_references).
      if (self->siblings->pending && !g_queue_is_empty (self->siblings->pending))
        {
          self->asked_early = true;
          return NULL;
        }
      // Reading column 0 also connects the row to its references, so on_reference_changed can
      // later give the tracker another list. A value that is no list still gets a tracker, an
      // empty one.
      ModelObject *value = model_gtk_dictionary_tracker_get_value (self, 0);
      self->list_tracker = model_gtk_list_tracker_new (
          model, self, value && MODEL_IS_LIST (value) ? MODEL_LIST (value) : NULL);
      g_clear_object (&value);
    }
  // The row keeps its own reference and the caller gets a new one to release.
  return model_gtk_list_tracker_ref (self->list_tracker);
}
