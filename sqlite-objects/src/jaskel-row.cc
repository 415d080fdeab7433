// Rows: one record of a table, with pending changes and a value cache.
#include "jaskel-private.h"
#include <vector>

// Represents one table record as a GObject whose writes are held back and whose reads are cached.
// Puts collect in a pending array, and a save turns that array into one INSERT or UPDATE. Reads
// look in the pending array, then in the cache, then query the database by ROWID. When "changed"
// fires the row is queued for a refresh, and jaskel_row_update_cache then reloads the cache and
// emits "field_changed" for columns that differ. The id ties these paths together: it is the key
// in the table's registry, so it must be set before registering and kept until unregistering.
struct _JaskelRow {
  // GObject casts the instance pointer to its parent type, so the parent struct has to stay the
  // first member.
  GObject parent_instance;
  JaskelTable *table;
  // Zero means the row has no database record: its cache is then not loaded and a save issues an
  // INSERT.
  gint64 id;
  gboolean auto_save;
  gboolean enable_cache;
  gboolean constructing;
  // GObject may run dispose more than once; this flag limits the auto-save and the unregistering
  // to the first run.
  gboolean disposed;
  GRecMutex pending_lock;
  // One slot per column in field order. A null slot is a column without a put, and a null vector
  // means there is nothing to save. The row owns the values.
  std::vector<GValue *> *pending;
  // Recursive, because "field_changed" is emitted with it held and a handler may lead back into
  // jaskel_row_update_cache on the same thread.
  GRecMutex cache_lock;
  // Laid out like pending, but holding values last read from the database; for a null slot
  // row_fetch falls through to a query.
  std::vector<GValue *> *cache;
};

static void jaskel_row_record_init (JaskelRecordInterface *iface);
static void jaskel_row_mutable_record_init (JaskelMutableRecordInterface *iface);

G_DEFINE_TYPE_WITH_CODE (JaskelRow, jaskel_row, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (JASKEL_TYPE_RECORD, jaskel_row_record_init)
        G_IMPLEMENT_INTERFACE (JASKEL_TYPE_MUTABLE_RECORD, jaskel_row_mutable_record_init))

enum {
  PROP_0,
  PROP_TABLE,
  PROP_AUTO_SAVE,
  PROP_ID,
  PROP_FIELD_COUNT,
  PROP_ENABLE_CACHE
};
enum {
  SIG_CHANGED,
  SIG_DELETED,
  SIG_FIELD_CHANGED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

// Initialises the copy before filling it, since g_value_copy needs a destination that already has
// a compatible type. The caller owns the result.
static GValue *
dup_value (const GValue *v)
{
  GValue *c = g_new0 (GValue, 1);
  g_value_init (c, G_VALUE_TYPE (v));
  g_value_copy (v, c);
  return c;
}

// Accepts a null vector, which is how pending and cache start out and what a save or switching the
// cache off leaves behind.
static void
free_values (std::vector<GValue *> *values)
{
  if (values == NULL)
    return;
  for (GValue *v : *values)
    jaskel_user_function_g_boxed_value_free (v);
  delete values;
}

static JaskelDatabase *
row_database (JaskelRow *self)
{
  return jaskel_queryable_get_database (jaskel_table_get_queryable (self->table));
}

// Queues the refresh instead of querying here: the signal can originate in SQLite's update hook,
// where the same connection must not prepare or step statements.
static void
on_changed (JaskelRow *self, gpointer data)
{
  (void) data;
  JaskelDatabase *db = row_database (self);
  jaskel_database_add_step_unlock_notify_row (db, self);
  g_object_unref (db);
}

// Serves both directions, because jaskel_row_update_cache loads values when the flag is on and
// frees them when it is off. A property change cannot return an error, so failures go to the log.
static void
on_enable_cache_notify (GObject *obj, GParamSpec *pspec, gpointer data)
{
  (void) pspec;
  (void) data;
  JaskelRow *self = JASKEL_ROW (obj);
  GError *err = NULL;
  jaskel_row_update_cache (self, &err);
  if (err)
    {
      if (err->domain == JASKEL_ERROR)
        jaskel_warning ("Unable to %s cache: %s", self->enable_cache ? "enable" : "disable", err->message);
      else
        jaskel_log_uncaught (err);
      g_error_free (err);
    }
}

static void
jaskel_row_init (JaskelRow *self)
{
  // Set by hand because "auto-save" is not a construct property, so GObject does not apply its
  // declared default to new objects.
  self->auto_save = TRUE;
  self->enable_cache = TRUE;
  self->constructing = TRUE;
  g_rec_mutex_init (&self->pending_lock);
  g_rec_mutex_init (&self->cache_lock);
}

// Runs once the construct properties are in place, so the registry key and the table for the first
// read are known. If that read fails, the error is logged and the row is still created.
static void
jaskel_row_constructed (GObject *obj)
{
  G_OBJECT_CLASS (jaskel_row_parent_class)->constructed (obj);
  JaskelRow *self = JASKEL_ROW (obj);
  self->constructing = FALSE;
  if (self->table == NULL)
    return;
  if (self->id != 0)
    jaskel_table_register_row (self->table, self);
  if (self->enable_cache)
    {
      GError *err = NULL;
      jaskel_row_update_cache (self, &err);
      if (err)
        {
          if (err->domain == JASKEL_ERROR)
            jaskel_warning ("Unable to initialize cache: %s", err->message);
          else
            jaskel_log_uncaught (err);
          g_error_free (err);
        }
    }
  // Connected after the first load, so these handlers react to later changes and not to the setup
  // above.
  g_signal_connect (self, "changed", G_CALLBACK (on_changed), NULL);
  g_signal_connect (self, "notify::enable-cache", G_CALLBACK (on_enable_cache_notify), NULL);
}

// Saves before unregistering. Auto-saving a new row inserts it, which also registers it; in the
// reverse order the registry would be left with a pointer to a dying object.
static void
jaskel_row_dispose (GObject *obj)
{
  JaskelRow *self = JASKEL_ROW (obj);
  if (!self->disposed && self->table != NULL)
    {
      self->disposed = TRUE;
      if (self->auto_save)
        {
          GError *err = NULL;
          jaskel_mutable_record_save (JASKEL_MUTABLE_RECORD (self), &err);
          if (err)
            {
              jaskel_log_uncaught (err);
              g_error_free (err);
            }
        }
      jaskel_table_unregister_row (self->table, self);
    }
  G_OBJECT_CLASS (jaskel_row_parent_class)->dispose (obj);
}

static void
jaskel_row_finalize (GObject *obj)
{
  JaskelRow *self = JASKEL_ROW (obj);
  // Dropped here and not in dispose, because the auto-save during dispose still needs the table.
  if (self->table)
    g_object_unref (self->table);
  g_rec_mutex_clear (&self->pending_lock);
  g_rec_mutex_clear (&self->cache_lock);
  free_values (self->pending);
  free_values (self->cache);
  G_OBJECT_CLASS (jaskel_row_parent_class)->finalize (obj);
}

static void
jaskel_row_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  JaskelRow *self = JASKEL_ROW (obj);
  switch (id)
    {
    case PROP_TABLE:
      g_value_set_object (value, self->table);
      break;
    case PROP_AUTO_SAVE:
      g_value_set_boolean (value, self->auto_save);
      break;
    case PROP_ID:
      g_value_set_int64 (value, self->id);
      break;
    case PROP_FIELD_COUNT:
      g_value_set_int (value, self->table ? jaskel_table_get_field_count (self->table) : 0);
      break;
    case PROP_ENABLE_CACHE:
      g_value_set_boolean (value, self->enable_cache);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_row_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  JaskelRow *self = JASKEL_ROW (obj);
  switch (id)
    {
    case PROP_TABLE:
      self->table = (JaskelTable *) g_value_dup_object (value);
      break;
    case PROP_AUTO_SAVE:
      jaskel_row_set_auto_save (self, g_value_get_boolean (value));
      break;
    case PROP_ID:
      self->id = g_value_get_int64 (value);
      break;
    case PROP_ENABLE_CACHE:
      // While constructing, the initial value goes straight into the field without a notification,
      // since jaskel_row_constructed does the first load itself. Later changes go through the
      // setter, whose notification triggers the reload.
      if (self->constructing)
        self->enable_cache = g_value_get_boolean (value);
      else
        jaskel_row_set_enable_cache (self, g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_row_class_init (JaskelRowClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->constructed = jaskel_row_constructed;
  oc->dispose = jaskel_row_dispose;
  oc->finalize = jaskel_row_finalize;
  oc->get_property = jaskel_row_get_property;
  oc->set_property = jaskel_row_set_property;
  const GParamFlags RWC = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (
      oc, PROP_TABLE, g_param_spec_object ("table", NULL, NULL, JASKEL_TYPE_TABLE, RWC));
  // With explicit notify, g_object_set sends no notification of its own; the setter sends it, so
  // both ways of changing the flag announce it once.
  g_object_class_install_property (oc, PROP_AUTO_SAVE,
      g_param_spec_boolean ("auto-save", NULL, NULL, TRUE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY)));
  g_object_class_install_property (
      oc, PROP_ID, g_param_spec_int64 ("id", NULL, NULL, G_MININT64, G_MAXINT64, 0, RWC));
  g_object_class_override_property (oc, PROP_FIELD_COUNT, "field-count");
  g_object_class_install_property (oc, PROP_ENABLE_CACHE,
      g_param_spec_boolean ("enable-cache", NULL, NULL, TRUE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS
                         | G_PARAM_EXPLICIT_NOTIFY)));
  signals[SIG_CHANGED]
      = g_signal_new ("changed", JASKEL_TYPE_ROW, G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
  signals[SIG_DELETED]
      = g_signal_new ("deleted", JASKEL_TYPE_ROW, G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
  signals[SIG_FIELD_CHANGED] = g_signal_new (
      "field_changed", JASKEL_TYPE_ROW, G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 1, G_TYPE_INT);
}

// Creates a new object on each call, even if others exist for the same id; the registry keeps them
// side by side. With id 0 the row can be filled by puts and inserted by a save.
JaskelRow *
jaskel_row_new (JaskelTable *table, gint64 id)
{
  g_return_val_if_fail (table != NULL, NULL);
  // A table made without its queryable (g_object_new alone) has no rows.
  g_return_val_if_fail (jaskel_table_get_queryable (table) != NULL, NULL);
  return (JaskelRow *) g_object_new (JASKEL_TYPE_ROW, "table", table, "id", id, NULL);
}

JaskelTable *
jaskel_row_get_table (JaskelRow *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->table;
}
gint64
jaskel_row_get_id (JaskelRow *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->id;
}
gboolean
jaskel_row_get_auto_save (JaskelRow *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return self->auto_save;
}
gboolean
jaskel_row_get_enable_cache (JaskelRow *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return self->enable_cache;
}

void
jaskel_row_set_auto_save (JaskelRow *self, gboolean value)
{
  g_return_if_fail (self != NULL);
  self->auto_save = value;
  g_object_notify (G_OBJECT (self), "auto-save");
}

// The flag is stored before notifying because on_enable_cache_notify acts on its new value.
// Notification is sent even if nothing changed, so setting TRUE again reloads the cache.
void
jaskel_row_set_enable_cache (JaskelRow *self, gboolean value)
{
  g_return_if_fail (self != NULL);
  self->enable_cache = value;
  g_object_notify (G_OBJECT (self), "enable-cache");
}

/* Runs a statement on the table's queryable with ":id" bound. */
static JaskelQueryResult *
run_with_id (JaskelRow *self, const std::string &sql, bool no_lock, GError **error)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (jaskel_table_get_queryable (self->table), sql.c_str (), &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  jaskel_query_set_int64 (q, ":id", self->id, &err);
  JaskelQueryResult *r = NULL;
  // A failed bind skips execution. The query is released either way, and a non-null result belongs
  // to the caller.
  if (err == NULL)
    r = no_lock ? jaskel_query_result_new_no_lock (q, &err) : jaskel_query_result_new (q, &err);
  g_object_unref (q);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  return r;
}

/* A column name becomes a named parameter only when it is a plain word;
 * anything else gets a positional one, so no name can reach the SQL text. */
static std::string
param_for (const std::string &name)
{
  if (name.empty ())
    return "?";
  for (char c : name)
    if (!g_ascii_isalnum (c) && c != '_')
      return "?";
  // For example "price" becomes ":price", while "unit price" has already returned "?" because of
  // its space.
  return ":" + name;
}

static std::string
table_ident (JaskelRow *self)
{
  return jaskel_quote_identifier (jaskel_table_get_name (self->table));
}

// Reads the whole record and compares it with the cache column by column. If the cache holds (7,
// "a", 3) and the record is now (7, "b", 4), "field_changed" goes out for 1 and 2 and column 0 is
// left alone. With caching off the stored values are freed; with id 0 nothing is touched.
void
jaskel_row_update_cache (JaskelRow *self, GError **error)
{
  g_return_if_fail (self != NULL);
  g_rec_mutex_lock (&self->cache_lock);
  if (self->id == 0)
    {
      g_rec_mutex_unlock (&self->cache_lock);
      return;
    }
  if (!self->enable_cache)
    {
      free_values (self->cache);
      self->cache = NULL;
      g_rec_mutex_unlock (&self->cache_lock);
      return;
    }
  GError *err = NULL;
  gint n = jaskel_table_get_field_count (self->table);
  JaskelQueryResult *r
      = run_with_id (self, "SELECT * FROM `" + table_ident (self) + "` WHERE `ROWID` = :id;", true, &err);
  GValueArray *values = r ? jaskel_record_fetch_row (JASKEL_RECORD (r), &err) : NULL;
  if (r)
    g_object_unref (r);
  if (err)
    {
      g_rec_mutex_unlock (&self->cache_lock);
      JASKEL_PROPAGATE (error, err);
      return;
    }
  // The field count is -1 when the metadata could not be loaded, which would turn into a huge
  // vector length; it is taken as 0 and the resize below makes room.
  if (self->cache == NULL)
    self->cache = new std::vector<GValue *> (n > 0 ? n : 0, nullptr);
  // Column metadata is loaded once, while SELECT * follows the current schema. After a column is
  // added, 3 slots may meet 4 values, and the cache grows to 4.
  if ((gint) self->cache->size () < (gint) values->n_values)
    self->cache->resize (values->n_values, nullptr);
  std::vector<gint> changed;
  for (guint i = 0; i < values->n_values; i++)
    {
      GValue *nv = g_value_array_get_nth (values, i);
      GValue *&slot = (*self->cache)[i];
      if (slot != NULL && jaskel_value_equal (slot, nv))
        continue;
      // A slot filled for the first time does not count as a change, so the initial load emits
      // nothing.
      if (slot != NULL)
        changed.push_back ((gint) i);
      jaskel_user_function_g_boxed_value_free (slot);
      slot = dup_value (nv);
    }
  g_value_array_free (values);
  // Emitted after the slots have been replaced, so a handler that reads several fields does not
  // get a mix of old and new values.
  for (gint i : changed)
    g_signal_emit (self, signals[SIG_FIELD_CHANGED], 0, i);
  g_rec_mutex_unlock (&self->cache_lock);
}

// The registry finds the row by its id, so unregistering has to precede the reset to 0; otherwise
// the entry would stay behind. The cache is kept, so cached fields remain readable.
void
jaskel_row_on_delete (JaskelRow *self)
{
  g_return_if_fail (self != NULL);
  jaskel_table_unregister_row (self->table, self);
  self->id = 0;
  g_signal_emit (self, signals[SIG_DELETED], 0);
}

// Ids 4294967297 and 1 differ by 4294967296, whose low 32 bits are zero. A plain cast would call
// them equal; clamping returns G_MAXINT and keeps the sign.
static gint
clamp_diff (gint64 a, gint64 b)
{
  /* Computed in wider arithmetic so huge ids cannot overflow. */
  __int128 d = (__int128) a - (__int128) b;
  if (d > G_MAXINT)
    return G_MAXINT;
  if (d < G_MININT)
    return G_MININT;
  return (gint) d;
}

gint
jaskel_row_direct_compare (JaskelRow *a, JaskelRow *b)
{
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Null sorts first, then table, id and finally address decide. Two objects for record 5 of one
// table therefore compare as different, and 0 means the very same object.
gint
jaskel_row_compare (JaskelRow *a, JaskelRow *b)
{
  if (a == b)
    return 0;
  if (a == NULL)
    return -1;
  if (b == NULL)
    return 1;
  gint c = jaskel_table_compare (a->table, b->table);
  if (c != 0)
    return c;
  c = clamp_diff (a->id, b->id);
  if (c != 0)
    return c;
  return jaskel_row_direct_compare (a, b);
}

/* ---- Record ---- */

static gchar *
row_field_name (JaskelRecord *rec, gint field, GError **error)
{
  return jaskel_table_field_name (JASKEL_ROW (rec)->table, field, error);
}

static gint
row_field_index (JaskelRecord *rec, const gchar *field, GError **error)
{
  return jaskel_table_field_index (JASKEL_ROW (rec)->table, field, error);
}

static void
row_fetch (JaskelRecord *rec, gint field, GValue *result, GError **error)
{
  JaskelRow *self = JASKEL_ROW (rec);
  GError *err = NULL;
  // Also rejects negative and out-of-range indexes, which the casts to size_t below depend on.
  gchar *name = jaskel_table_field_name (self->table, field, &err);
  if (JASKEL_PROPAGATE (error, err))
    return;
  // An unsaved put takes precedence over the cache, so callers read back what they wrote.
  if (self->pending && (size_t) field < self->pending->size () && (*self->pending)[field])
    {
      GValue *v = (*self->pending)[field];
      g_value_init (result, G_VALUE_TYPE (v));
      g_value_copy (v, result);
      g_free (name);
      return;
    }
  if (self->enable_cache && self->cache && (size_t) field < self->cache->size () && (*self->cache)[field])
    {
      GValue *v = (*self->cache)[field];
      g_value_init (result, G_VALUE_TYPE (v));
      g_value_copy (v, result);
      g_free (name);
      return;
    }
  if (self->id > 0)
    {
      JaskelQueryResult *r = run_with_id (self,
          "SELECT `" + jaskel_quote_identifier (name) + "` FROM `" + table_ident (self)
              + "` WHERE `ROWID` = :id;",
          false, &err);
      if (r)
        {
          jaskel_record_fetch (JASKEL_RECORD (r), 0, result, &err);
          g_object_unref (r);
        }
      JASKEL_PROPAGATE (error, err);
    }
  else
    {
      g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_MISUSE,
          "Cannot read field `%s` from row not persisted to database.", name);
    }
  g_free (name);
}

// Reports the type of the value currently held, not the column's declared type, so the field must
// actually be read. If that fails, the result is G_TYPE_INVALID with the error set.
static GType
row_field_type (JaskelRecord *rec, gint field, GError **error)
{
  GValue v = G_VALUE_INIT;
  GError *err = NULL;
  row_fetch (rec, field, &v, &err);
  if (JASKEL_PROPAGATE (error, err))
    return G_TYPE_INVALID;
  GType t = G_VALUE_TYPE (&v);
  g_value_unset (&v);
  return t;
}

static JaskelRow *
row_get_foreign_row (JaskelRecord *rec, const gchar *field, GError **error)
{
  g_return_val_if_fail (field != NULL, NULL);
  JaskelRow *self = JASKEL_ROW (rec);
  GError *err = NULL;
  gint fk = jaskel_table_foreign_key_index (self->table, field, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  JaskelTable *target = jaskel_table_foreign_key_table (self->table, fk, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  gint64 id = jaskel_record_get_int64 (rec, field, &err);
  JaskelRow *row = NULL;
  if (err == NULL)
    row = jaskel_row_new (target, id);
  // The new row took its own reference through its "table" property, so this one is dropped
  // whether or not a row was made.
  g_object_unref (target);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  return row;
}

static JaskelRow *
row_fetch_foreign_row (JaskelRecord *rec, gint field, GError **error)
{
  GError *err = NULL;
  gchar *name = jaskel_table_field_name (JASKEL_ROW (rec)->table, field, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  JaskelRow *r = row_get_foreign_row (rec, name, error);
  g_free (name);
  return r;
}

static gint
row_get_field_count (JaskelRecord *rec)
{
  return jaskel_table_get_field_count (JASKEL_ROW (rec)->table);
}

static void
jaskel_row_record_init (JaskelRecordInterface *iface)
{
  iface->field_name = row_field_name;
  iface->field_index = row_field_index;
  iface->field_type = row_field_type;
  iface->fetch = row_fetch;
  iface->fetch_foreign_row = row_fetch_foreign_row;
  iface->get_foreign_row = row_get_foreign_row;
  iface->get_field_count = row_get_field_count;
}

/* ---- Mutable record ---- */

static void
row_put (JaskelMutableRecord *rec, gint field, const GValue *value, GError **error)
{
  g_return_if_fail (value != NULL);
  JaskelRow *self = JASKEL_ROW (rec);
  gint n = jaskel_table_get_field_count (self->table);
  // If the metadata failed to load, n is -1 and this test refuses every index.
  if (field < 0 || field >= n)
    {
      g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, "Invalid field index (%d)", field);
      return;
    }
  g_rec_mutex_lock (&self->pending_lock);
  // Allocated on the first put, so that a null vector keeps telling row_save there is nothing to
  // write.
  if (self->pending == NULL)
    self->pending = new std::vector<GValue *> (n, nullptr);
  GValue *&slot = (*self->pending)[field];
  jaskel_user_function_g_boxed_value_free (slot);
  slot = dup_value (value);
  g_rec_mutex_unlock (&self->pending_lock);
}

// With "name" and "unit price" pending, a new row produces VALUES (:name, ?), and an existing one
// SET `name` = :name, `unit price` = ? followed by the ROWID condition.
static void
row_save (JaskelMutableRecord *rec, GError **error)
{
  JaskelRow *self = JASKEL_ROW (rec);
  g_rec_mutex_lock (&self->pending_lock);
  if (self->pending == NULL)
    {
      g_rec_mutex_unlock (&self->pending_lock);
      return;
    }
  GError *err = NULL;
  // The values are borrowed from pending, so that vector must outlive the binding and execution
  // below.
  std::vector<std::pair<std::string, GValue *>> fields;
  for (size_t i = 0; i < self->pending->size () && err == NULL; i++)
    {
      // Columns without a put are left out: an INSERT then uses their defaults and an UPDATE
      // leaves them as stored.
      if ((*self->pending)[i] == NULL)
        continue;
      gchar *name = jaskel_table_field_name (self->table, (gint) i, &err);
      if (name)
        fields.emplace_back (name, (*self->pending)[i]);
      g_free (name);
    }
  std::string sql;
  bool insert = self->id <= 0;
  if (err == NULL)
    {
      if (insert)
        {
          std::string cols, params;
          for (size_t i = 0; i < fields.size (); i++)
            {
              if (i)
                {
                  cols += ", ";
                  params += ", ";
                }
              cols += "`" + jaskel_quote_identifier (fields[i].first.c_str ()) + "`";
              params += param_for (fields[i].first);
            }
          sql = "INSERT INTO `" + table_ident (self) + "` (" + cols + ") VALUES (" + params + ");";
        }
      else
        {
          std::string sets;
          for (size_t i = 0; i < fields.size (); i++)
            {
              if (i)
                sets += ", ";
              sets += "`" + jaskel_quote_identifier (fields[i].first.c_str ())
                      + "` = " + param_for (fields[i].first);
            }
          sql = "UPDATE `" + table_ident (self) + "` SET " + sets + " WHERE `ROWID` = :ROWID;";
        }
    }
  JaskelQuery *q
      = err ? NULL : jaskel_query_new (jaskel_table_get_queryable (self->table), sql.c_str (), &err);
  /* Parameters are bound by index, in the order they were written: a
   * column name is never parsed as part of the statement text. */
  for (size_t i = 0; q && err == NULL && i < fields.size (); i++)
    jaskel_query_bind (q, (gint) i, fields[i].second, &err);
  if (q && err == NULL)
    {
      if (insert)
        {
          gint64 id = jaskel_query_execute_insert (q, NULL, &err);
          if (err == NULL)
            {
              // Must come before the next two calls, as the registry uses the id as key and the
              // cache query binds it.
              self->id = id;
              jaskel_table_register_row (self->table, self);
              jaskel_row_update_cache (self, &err);
            }
        }
      else
        {
          // The ROWID parameter is written last, so its zero-based index equals the number of
          // fields: with two columns, 0 and 1 are values and 2 is the id.
          jaskel_query_bind_int64 (q, (gint) fields.size (), self->id, &err);
          JaskelQueryResult *r = err ? NULL : jaskel_query_execute (q, NULL, &err);
          if (r)
            g_object_unref (r);
        }
    }
  if (q)
    g_object_unref (q);
  // After an error the pending values stay, so a later save can try them again.
  if (err == NULL)
    {
      free_values (self->pending);
      self->pending = NULL;
    }
  g_rec_mutex_unlock (&self->pending_lock);
  JASKEL_PROPAGATE (error, err);
}

// Sends the DELETE but leaves id, cache and registry as they are; jaskel_row_on_delete handles the
// id and registry. An id of zero or below returns quietly without an error.
static void
row_delete (JaskelMutableRecord *rec, GError **error)
{
  JaskelRow *self = JASKEL_ROW (rec);
  if (self->id <= 0)
    return;
  JaskelQueryResult *r
      = run_with_id (self, "DELETE FROM `" + table_ident (self) + "` WHERE `ROWID` = :id;", false, error);
  if (r)
    g_object_unref (r);
}

static void
jaskel_row_mutable_record_init (JaskelMutableRecordInterface *iface)
{
  iface->put = row_put;
  iface->save = row_save;
  iface->delete_ = row_delete;
}
