// Dictionaries: the abstract dictionary and the simple dictionary with its
// fixed key set.
#include <xehalder/model-dictionary.h>

#include "model-helper-reference.h"

// Maps string keys to model values and hands out references through which a key's changes are
// heard. The abstract type's calls check their arguments and go on to class methods, which the
// simple dictionary implements over a hash table. Keys are added with the set calls first; the
// first look-up of a value or reference closes the key set, after which only existing keys can be
// set. A live reference shares its entry's value slot, so a set stores the value there and then
// has the reference emit "changed".
G_DEFINE_ABSTRACT_TYPE (ModelDictionary, model_dictionary, MODEL_TYPE_OBJECT)

static void
model_dictionary_init (ModelDictionary *)
{
}

// Installs no defaults: GType zero-fills the class structure, so a method a subclass leaves out
// stays NULL, which the public calls test for.
static void
model_dictionary_class_init (ModelDictionaryClass *)
{
}

ModelReference *
model_dictionary_get_reference (ModelDictionary *dictionary, const gchar *key)
{
  g_return_val_if_fail (MODEL_IS_DICTIONARY (dictionary), NULL);
  g_return_val_if_fail (key != NULL, NULL);
  ModelDictionaryClass *klass = MODEL_DICTIONARY_GET_CLASS (dictionary);
  return klass->get_reference ? klass->get_reference (dictionary, key) : NULL;
}

ModelObject *
model_dictionary_get_value (ModelDictionary *dictionary, const gchar *key)
{
  g_return_val_if_fail (MODEL_IS_DICTIONARY (dictionary), NULL);
  g_return_val_if_fail (key != NULL, NULL);
  ModelDictionaryClass *klass = MODEL_DICTIONARY_GET_CLASS (dictionary);
  return klass->get_value ? klass->get_value (dictionary, key) : NULL;
}

gchar **
model_dictionary_list_keys (ModelDictionary *dictionary, guint *n_keys)
{
  g_return_val_if_fail (MODEL_IS_DICTIONARY (dictionary), NULL);
  ModelDictionaryClass *klass = MODEL_DICTIONARY_GET_CLASS (dictionary);
  if (!klass->list_keys)
    {
      if (n_keys)
        *n_keys = 0;
      // An array holding just the terminating NULL, so the caller can pass the result to
      // g_strfreev here as well.
      return g_new0 (gchar *, 1);
    }
  return klass->list_keys (dictionary, n_keys);
}

/* The simple dictionary: 37 buckets chosen by the key's hash.  Each entry
 * is allocated on its own, so that the value slot and the weak pointer to
 * the entry's reference never move. */

namespace {

constexpr guint n_buckets = 37;

// One key's record. It owns the key copy and a reference to the value, but points only weakly to
// the ModelReference, which lives as long as its users hold it.
struct Entry {
  guint hash : 31;
  guint changeable : 1;
  gchar *key;
  ModelObject *value;
  ModelReference *reference;
};

guint
key_hash (const gchar *key)
{
  // Clears the top bit so that the result fits the 31-bit hash field. A hash of 0x80000005 becomes
  // 5 both here and in the entry; unmasked, the stored and the computed hash would differ and the
  // key would never be found.
  return g_str_hash (key) & 0x7fffffff;
}

} // namespace

struct ModelSimpleDictionaryPrivate {
  GPtrArray *buckets[n_buckets];
  // Starts FALSE, as GObject zero-fills private data, and is never reset. Setting values and
  // listing keys leave it alone.
  gboolean used;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModelSimpleDictionary, model_simple_dictionary, MODEL_TYPE_DICTIONARY)

static ModelSimpleDictionaryPrivate *
dictionary_private (gpointer simple)
{
  return static_cast<ModelSimpleDictionaryPrivate *> (
      model_simple_dictionary_get_instance_private (MODEL_SIMPLE_DICTIONARY (simple)));
}

static Entry *
find_entry (ModelSimpleDictionaryPrivate *priv, const gchar *key)
{
  guint hash = key_hash (key);
  GPtrArray *bucket = priv->buckets[hash % n_buckets];
  for (guint i = 0; i < bucket->len; i++)
    {
      auto entry = static_cast<Entry *> (g_ptr_array_index (bucket, i));
      // Comparing the hashes first spares most string comparisons; the string comparison then
      // decides between different keys with an equal hash.
      if (entry->hash == hash && g_str_equal (entry->key, key))
        return entry;
    }
  return NULL;
}

// A look-up by a reader: from now on the key set is fixed.
static Entry *
lookup (ModelSimpleDictionary *simple, const gchar *key)
{
  ModelSimpleDictionaryPrivate *priv = dictionary_private (simple);
  // Set before the search, so even a look-up of an absent key closes the key set. Setters call
  // find_entry directly to avoid this.
  priv->used = TRUE;
  Entry *entry = find_entry (priv, key);
  if (!entry)
    g_critical ("key `%s' is not in the dictionary", key);
  return entry;
}

static void
model_simple_dictionary_init (ModelSimpleDictionary *simple)
{
  ModelSimpleDictionaryPrivate *priv = dictionary_private (simple);
  for (GPtrArray *&bucket : priv->buckets)
    bucket = g_ptr_array_new ();
}

// Entries are freed by hand because the bucket arrays were made without an element free function.
// Where a reference is still alive, the value is not released here but left to that reference.
static void
model_simple_dictionary_finalize (GObject *object)
{
  ModelSimpleDictionaryPrivate *priv = dictionary_private (object);
  for (GPtrArray *bucket : priv->buckets)
    {
      for (guint i = 0; i < bucket->len; i++)
        {
          auto entry = static_cast<Entry *> (g_ptr_array_index (bucket, i));
          g_free (entry->key);
          if (entry->reference)
            {
              // Only references of keys that are not changeable can
              // outlive the dictionary; they keep the last value.
              g_object_remove_weak_pointer (
                  G_OBJECT (entry->reference), reinterpret_cast<gpointer *> (&entry->reference));
              model_helper_reference_detach (entry->reference);
            }
          else
            g_clear_object (&entry->value);
          g_free (entry);
        }
      g_ptr_array_free (bucket, TRUE);
    }
  G_OBJECT_CLASS (model_simple_dictionary_parent_class)->finalize (object);
}

static ModelReference *
model_simple_dictionary_get_reference (ModelDictionary *dictionary, const gchar *key)
{
  ModelSimpleDictionary *simple = MODEL_SIMPLE_DICTIONARY (dictionary);
  Entry *entry = lookup (simple, key);
  if (!entry)
    return NULL;
  if (entry->reference)
    return MODEL_REFERENCE (g_object_ref (entry->reference));
  // For a changeable key the reference is given the dictionary as owner and keeps it alive, so
  // later changes can still arrive; for a fixed key it gets no owner.
  entry->reference = model_helper_reference_new (entry->changeable ? G_OBJECT (simple) : NULL, &entry->value);
  // Resets the field to NULL when the last user drops the reference, so the next call makes a new
  // one. The entry takes no reference of its own; the one just created goes to the caller.
  g_object_add_weak_pointer (G_OBJECT (entry->reference), reinterpret_cast<gpointer *> (&entry->reference));
  return entry->reference;
}

static ModelObject *
model_simple_dictionary_get_value (ModelDictionary *dictionary, const gchar *key)
{
  Entry *entry = lookup (MODEL_SIMPLE_DICTIONARY (dictionary), key);
  // A present key with a NULL value also gives NULL, but without the critical message that an
  // absent key logs.
  if (!entry || !entry->value)
    return NULL;
  return MODEL_OBJECT (g_object_ref (entry->value));
}

static gchar **
model_simple_dictionary_list_keys (ModelDictionary *dictionary, guint *n_keys)
{
  // Keys come out in bucket order, not in the order they were added. Three keys give an array of
  // four pointers, the last one NULL; the caller owns the array and the copied strings.
  ModelSimpleDictionaryPrivate *priv = dictionary_private (dictionary);
  guint count = 0;
  for (GPtrArray *bucket : priv->buckets)
    count += bucket->len;
  gchar **keys = g_new (gchar *, count + 1);
  guint j = 0;
  for (GPtrArray *bucket : priv->buckets)
    for (guint i = 0; i < bucket->len; i++)
      keys[j++] = g_strdup (static_cast<Entry *> (g_ptr_array_index (bucket, i))->key);
  keys[j] = NULL;
  if (n_keys)
    *n_keys = count;
  return keys;
}

static void
model_simple_dictionary_class_init (ModelSimpleDictionaryClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = model_simple_dictionary_finalize;
  ModelDictionaryClass *dictionary_class = MODEL_DICTIONARY_CLASS (klass);
  dictionary_class->get_reference = model_simple_dictionary_get_reference;
  dictionary_class->get_value = model_simple_dictionary_get_value;
  dictionary_class->list_keys = model_simple_dictionary_list_keys;
}

ModelSimpleDictionary *
model_simple_dictionary_new (void)
{
  return static_cast<ModelSimpleDictionary *> (g_object_new (MODEL_TYPE_SIMPLE_DICTIONARY, NULL));
}

void
model_simple_dictionary_set (
    ModelSimpleDictionary *simple, const gchar *key, ModelObject *value, gboolean changeable)
{
  g_return_if_fail (MODEL_IS_SIMPLE_DICTIONARY (simple));
  g_return_if_fail (key != NULL);
  g_return_if_fail (value == NULL || MODEL_IS_OBJECT (value));
  // Reduces any true value to 1 for the one-bit field and the comparison below. A 2 stored
  // directly would keep only its low bit and read back as 0.
  changeable = changeable != FALSE;
  // A reference that drops its hold on the dictionary must not end the
  // dictionary under our feet.
  g_object_ref (simple);
  ModelSimpleDictionaryPrivate *priv = dictionary_private (simple);
  Entry *entry = find_entry (priv, key);
  if (entry)
    {
      // Compares with the old flag, so it has to run before the entry's flag is updated.
      if (entry->reference && (guint) changeable != entry->changeable)
        model_helper_reference_set_owner (entry->reference, changeable ? G_OBJECT (simple) : NULL);
    }
  else if (priv->used)
    {
      g_critical ("key `%s' does not exist in the dictionary and new keys "
                  "may not be added after the dictionary has been used",
          key);
      // Balances the reference taken at the top, which this early return would otherwise leak.
      g_object_unref (simple);
      return;
    }
  else
    {
      entry = g_new0 (Entry, 1);
      entry->key = g_strdup (key);
      entry->hash = key_hash (key);
      g_ptr_array_add (priv->buckets[entry->hash % n_buckets], entry);
    }
  entry->changeable = changeable;
  if (value)
    g_object_ref (value);
  // The new value is referenced and in its slot before the old one is released. Setting the object
  // already held is therefore harmless, and code run by the old value's end finds the new value in
  // place.
  ModelObject *old = entry->value;
  entry->value = value;
  g_clear_object (&old);
  // Emits even when the same object is set again, as nothing compares old and new. Handlers run
  // before this call returns, with the dictionary still held.
  if (entry->reference)
    model_reference_changed (entry->reference);
  g_object_unref (simple);
}

void
model_simple_dictionary_set_string (
    ModelSimpleDictionary *simple, const gchar *key, const gchar *value, gboolean changeable)
{
  g_return_if_fail (MODEL_IS_SIMPLE_DICTIONARY (simple));
  // NULL is refused here; to give a key no value, pass NULL to model_simple_dictionary_set().
  g_return_if_fail (value != NULL);
  // The object starts with one reference, the dictionary adds its own, and g_autoptr drops the
  // first on return. If the set is refused, that drop frees the object.
  g_autoptr (ModelObject) made = model_string_new (value);
  model_simple_dictionary_set (simple, key, made, changeable);
}

void
model_simple_dictionary_set_integer (
    ModelSimpleDictionary *simple, const gchar *key, gint value, gboolean changeable)
{
  g_return_if_fail (MODEL_IS_SIMPLE_DICTIONARY (simple));
  g_autoptr (ModelObject) made = model_integer_new (value);
  model_simple_dictionary_set (simple, key, made, changeable);
}

// The last two arguments share a type, so the compiler accepts them swapped: the value comes
// first, then whether the key is changeable.
void
model_simple_dictionary_set_boolean (
    ModelSimpleDictionary *simple, const gchar *key, gboolean value, gboolean changeable)
{
  g_return_if_fail (MODEL_IS_SIMPLE_DICTIONARY (simple));
  g_autoptr (ModelObject) made = model_boolean_new (value);
  model_simple_dictionary_set (simple, key, made, changeable);
}

void
model_simple_dictionary_set_float (
    ModelSimpleDictionary *simple, const gchar *key, gdouble value, gboolean changeable)
{
  g_return_if_fail (MODEL_IS_SIMPLE_DICTIONARY (simple));
  // A new object is made on each call, so a live reference announces a change even if the number
  // is equal to the old one.
  g_autoptr (ModelObject) made = model_float_new (value);
  model_simple_dictionary_set (simple, key, made, changeable);
}
