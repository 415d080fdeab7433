// The token storage interface and its memory implementation.
#include <xemarvit/bayes-storage-memory.h>

#include <cmath>

/* The checks name their conditions the way this library always has,
 * without a space before the parenthesis. */
// clang-format off
#define CHECK_STORAGE() g_return_if_fail (BAYES_IS_STORAGE(storage))
// Both macros need a parameter called storage in the function that uses them. GLib logs the
// condition as spelt here, so a changed space changes the logged text.
#define CHECK_STORAGE_VAL(val) g_return_val_if_fail (BAYES_IS_STORAGE(storage), val)
// clang-format on

G_DEFINE_INTERFACE (BayesStorage, bayes_storage, G_TYPE_OBJECT)

static void
bayes_storage_default_init (BayesStorageInterface *)
{
}

// The arguments are checked here, so an implementation reached through this call gets a name, a
// token and a count above zero.
void
bayes_storage_add_token_count (BayesStorage *storage, const gchar *name, const gchar *token, guint count)
{
  CHECK_STORAGE ();
  g_return_if_fail (name);
  g_return_if_fail (token);
  g_return_if_fail (count);
  // A type may leave an interface slot empty; the check logs that instead of calling through NULL.
  g_return_if_fail (BAYES_STORAGE_GET_INTERFACE (storage)->add_token_count != NULL);
  BAYES_STORAGE_GET_INTERFACE (storage)->add_token_count (storage, name, token, count);
}

void
bayes_storage_add_token (BayesStorage *storage, const gchar *name, const gchar *token)
{
  bayes_storage_add_token_count (storage, name, token, 1);
}

gchar **
bayes_storage_get_names (BayesStorage *storage)
{
  CHECK_STORAGE_VAL (NULL);
  g_return_val_if_fail (BAYES_STORAGE_GET_INTERFACE (storage)->get_names != NULL, NULL);
  return BAYES_STORAGE_GET_INTERFACE (storage)->get_names (storage);
}

guint
bayes_storage_get_token_count (BayesStorage *storage, const gchar *name, const gchar *token)
{
  CHECK_STORAGE_VAL (0);
  // Either argument may be NULL to widen the question, but with both missing there is nothing to
  // look up and the answer is 0.
  g_return_val_if_fail (name || token, 0);
  g_return_val_if_fail (BAYES_STORAGE_GET_INTERFACE (storage)->get_token_count != NULL, 0);
  return BAYES_STORAGE_GET_INTERFACE (storage)->get_token_count (storage, name, token);
}

gdouble
bayes_storage_get_token_probability (BayesStorage *storage, const gchar *name, const gchar *token)
{
  CHECK_STORAGE_VAL (0.0);
  g_return_val_if_fail (BAYES_STORAGE_GET_INTERFACE (storage)->get_token_probability != NULL, 0.0);
  return BAYES_STORAGE_GET_INTERFACE (storage)->get_token_probability (storage, name, token);
}

/* The memory storage: per name a token table and its total, and one record
 * for all names together. */

namespace {

// The total is kept equal to the sum of the counts in the table, so both change together in
// record_add.
struct Record {
  GHashTable *tokens; // token -> count (GUINT_TO_POINTER)
  guint total;
};

Record *
record_new ()
{
  Record *record = g_new0 (Record, 1);
  // The table frees its keys; the counts sit in the value pointers themselves and need no destroy
  // function.
  record->tokens = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  return record;
}

void
record_free (gpointer data)
{
  Record *record = static_cast<Record *> (data);
  g_hash_table_unref (record->tokens);
  g_free (record);
}

void
record_add (Record *record, const gchar *token, guint count)
{
  gpointer key, value;
  // A token already present gets the sum: 3 stored and 1 added gives 4. Inserting under an
  // existing key frees the new copy of the token and keeps the old key, so nothing leaks.
  if (g_hash_table_lookup_extended (record->tokens, token, &key, &value))
    g_hash_table_insert (
        record->tokens, g_strdup (token), GUINT_TO_POINTER (GPOINTER_TO_UINT (value) + count));
  else
    g_hash_table_insert (record->tokens, g_strdup (token), GUINT_TO_POINTER (count));
  record->total += count;
}

// A NULL record counts as empty, so callers can pass on a failed lookup unchecked.
guint
record_count (const Record *record, const gchar *token)
{
  if (!record)
    return 0;
  if (!token)
    return record->total;
  // A token not in the table looks up as NULL, which converts to 0.
  return GPOINTER_TO_UINT (g_hash_table_lookup (record->tokens, token));
}

} // namespace

// The global record holds the sum of the named ones, because memory_add_token_count writes each
// count to both.
struct _BayesStorageMemoryPrivate {
  GHashTable *names; // name -> Record
  Record *global;
};

static void bayes_storage_memory_iface_init (BayesStorageInterface *iface);

G_DEFINE_TYPE_WITH_CODE (BayesStorageMemory, bayes_storage_memory, G_TYPE_OBJECT,
    G_ADD_PRIVATE (BayesStorageMemory)
        G_IMPLEMENT_INTERFACE (BAYES_TYPE_STORAGE, bayes_storage_memory_iface_init))

static void
bayes_storage_memory_init (BayesStorageMemory *self)
{
  self->priv = static_cast<BayesStorageMemoryPrivate *> (bayes_storage_memory_get_instance_private (self));
  // The table owns its names and records; a Record pointer taken from it is borrowed.
  self->priv->names = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, record_free);
  self->priv->global = record_new ();
}

static void
bayes_storage_memory_finalize (GObject *object)
{
  BayesStorageMemoryPrivate *priv = BAYES_STORAGE_MEMORY (object)->priv;
  g_hash_table_unref (priv->names);
  record_free (priv->global);
  G_OBJECT_CLASS (bayes_storage_memory_parent_class)->finalize (object);
}

static void
bayes_storage_memory_class_init (BayesStorageMemoryClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = bayes_storage_memory_finalize;
}

static void
memory_add_token_count (BayesStorage *storage, const gchar *name, const gchar *token, guint count)
{
  BayesStorageMemoryPrivate *priv = BAYES_STORAGE_MEMORY (storage)->priv;
  Record *record = static_cast<Record *> (g_hash_table_lookup (priv->names, name));
  if (!record)
    {
      record = record_new ();
      // The key is copied because the table frees its keys and the caller keeps its own string.
      g_hash_table_insert (priv->names, g_strdup (name), record);
    }
  record_add (record, token, count);
  record_add (priv->global, token, count);
}

// Names come in hash table order, which is unspecified. The caller frees the array with
// g_strfreev; an empty storage gives an array holding just the closing NULL.
static gchar **
memory_get_names (BayesStorage *storage)
{
  BayesStorageMemoryPrivate *priv = BAYES_STORAGE_MEMORY (storage)->priv;
  GPtrArray *names = g_ptr_array_new ();
  GHashTableIter iter;
  gpointer key;
  g_hash_table_iter_init (&iter, priv->names);
  while (g_hash_table_iter_next (&iter, &key, NULL))
    g_ptr_array_add (names, g_strdup (static_cast<const gchar *> (key)));
  g_ptr_array_add (names, NULL);
  // FALSE frees the wrapper but hands the pointer array itself to the caller.
  return reinterpret_cast<gchar **> (g_ptr_array_free (names, FALSE));
}

static guint
memory_get_token_count (BayesStorage *storage, const gchar *name, const gchar *token)
{
  BayesStorageMemoryPrivate *priv = BAYES_STORAGE_MEMORY (storage)->priv;
  // No name means the global record, while an unknown name gives NULL and so a count of 0.
  const Record *record
      = name ? static_cast<Record *> (g_hash_table_lookup (priv->names, name)) : priv->global;
  return record_count (record, token);
}

/* How strongly @token points at @name.  The name's own count of the token
 * is set against the total of the other names, and the other names' count
 * against the name's own total; a value near one half says nothing. */
static gdouble
memory_get_token_probability (BayesStorage *storage, const gchar *name, const gchar *token)
{
  BayesStorageMemoryPrivate *priv = BAYES_STORAGE_MEMORY (storage)->priv;
  const Record *record = name ? static_cast<Record *> (g_hash_table_lookup (priv->names, name)) : NULL;
  if (!record)
    return 0.0;
  // The counts go into doubles so that the differences and quotients below are not unsigned
  // integer arithmetic.
  const gdouble c = record->total;
  const gdouble b = priv->global->total;
  const gdouble d = record_count (record, token);
  const gdouble n = record_count (priv->global, token);
  // With "t" three times and "u" once under x, and "t" once under y, asking for x and "t" gives c
  // 4, b 5, d 3, n 4. Then r is 3 / 1 cut to 1, e is 1 / 4, and p is 1 / 1.25 = 0.8. MAX avoids a
  // division by zero when x is the sole name.
  const gdouble r = MIN (1.0, d / MAX (1.0, b - c));
  const gdouble e = c == 0 ? 1.0 : MIN (1.0, (n - d) / c);
  const gdouble p = r / (e + r);
  // A token seen nowhere makes r and e both 0, and 0 / 0 is NaN; it is reported as 0.0, as is a p
  // such as 0.55 that lies too near the middle.
  if (std::isnan (p) || std::fabs (p - 0.5) < 0.1)
    return 0.0;
  // The limits keep a decided p off 0 and 1, so neither p nor 1 - p can wipe out a product of
  // several tokens.
  return CLAMP (p, 0.0001, 0.9999);
}

static void
bayes_storage_memory_iface_init (BayesStorageInterface *iface)
{
  iface->add_token_count = memory_add_token_count;
  iface->get_names = memory_get_names;
  iface->get_token_count = memory_get_token_count;
  iface->get_token_probability = memory_get_token_probability;
}

BayesStorage *
bayes_storage_memory_new (void)
{
  return BAYES_STORAGE (g_object_new (BAYES_TYPE_STORAGE_MEMORY, NULL));
}
