// Tables: column and foreign-key metadata, the registry of live rows and
// the row signals driven by the database's update hook.
#include "jaskel-private.h"
#include <map>
#include <new>
#include <unordered_map>
#include <vector>

struct FieldInfo {
  gint index;
  std::string name;
  std::string affinity;
  bool not_null;
};

struct ForeignKeyInfo {
  gint id;
  gint seq;
  std::string table;
  std::string from;
  std::string to;
};

// Lives in the instance's private memory, which GObject hands out as zeroed bytes. The C++ members
// therefore need the placement new in jaskel_table_init and the explicit destructor call in
// finalize.
struct TablePriv {
  gchar *name = nullptr;
  JaskelQueryable *queryable = nullptr;
  // Stays null unless both queryable and name were given, so code using it tests for null first.
  // When set, it is a reference dropped in finalize.
  JaskelDatabase *db = nullptr;
  // Set by the first dispose, so that neither a repeated dispose nor finalize removes the table
  // from the database's registry again.
  bool unregistered = false;
  GRecMutex rows_lock;
  // Holds plain pointers without references; a row takes itself out when it is disposed. Several
  // objects may share an id, and their vector is kept in jaskel_row_compare order.
  std::map<gint64, std::vector<JaskelRow *>> rows;
  GRecMutex fields_lock;
  bool fields_loaded = false;
  std::vector<FieldInfo> fields;
  // Maps a column name to its position in fields, not to the index value reported by SQLite.
  std::unordered_map<std::string, gint> field_map;
  GRecMutex fks_lock;
  bool fks_loaded = false;
  std::vector<ForeignKeyInfo> fks;
  std::unordered_map<std::string, gint> fk_map;
};

// G_DEFINE_TYPE_WITH_PRIVATE looks for a type with exactly this name.
typedef TablePriv JaskelTablePrivate;
G_DEFINE_TYPE_WITH_PRIVATE (JaskelTable, jaskel_table, G_TYPE_OBJECT)

#define T_PRIV(o) ((TablePriv *) jaskel_table_get_instance_private (JASKEL_TABLE (o)))

enum {
  PROP_0,
  PROP_NAME,
  PROP_QUERYABLE,
  PROP_FIELD_COUNT,
  PROP_FOREIGN_KEY_COUNT
};
enum {
  SIG_ROW_INSERTED,
  SIG_ROW_DELETED,
  SIG_ROW_MODIFIED,
  N_SIGNALS
};
static guint table_signals[N_SIGNALS];
// Id of the row class's "changed" signal, looked up once so that the table can emit it on its
// rows.
static guint row_changed_signal;

/* A record inserted under the id of live rows (INSERT OR REPLACE, or a
 * record deleted and inserted again) replaces what their caches hold:
 * they are refreshed at the end of the step, as after an update, but are
 * not told that their record changed. */
static void
refresh_rows_at (JaskelTable *self, gint64 id)
{
  TablePriv *p = T_PRIV (self);
  g_rec_mutex_lock (&p->rows_lock);
  auto it = p->rows.find (id);
  // Unregistering removes a row but leaves its key in the map, so an entry may be found with an
  // empty vector and nothing to queue.
  if (it != p->rows.end () && !it->second.empty () && p->queryable != NULL)
    {
      JaskelDatabase *db = jaskel_queryable_get_database (p->queryable);
      for (JaskelRow *row : it->second)
        jaskel_database_add_step_unlock_notify_row (db, row);
      g_object_unref (db);
    }
  g_rec_mutex_unlock (&p->rows_lock);
}

// Queues every registered row, whatever its id, without emitting "changed" on them. It uses the
// stored db pointer and does nothing for a table that has none.
void
jaskel_table_queue_cache_refresh (JaskelTable *table)
{
  TablePriv *p = T_PRIV (table);
  g_rec_mutex_lock (&p->rows_lock);
  if (!p->rows.empty () && p->db != NULL)
    for (auto &entry : p->rows)
      for (JaskelRow *row : entry.second)
        jaskel_database_add_step_unlock_notify_row (p->db, row);
  g_rec_mutex_unlock (&p->rows_lock);
}

// Maps SQLite's operation codes to the table's signals. An update needs no refresh call here: the
// class handler of "row_modified" emits "changed" on the rows, and their own handler queues the
// refresh. Other codes are ignored.
void
jaskel_table_emit_row_signal (JaskelTable *table, int op, gint64 rowid)
{
  switch (op)
    {
    case SQLITE_INSERT:
      g_signal_emit (table, table_signals[SIG_ROW_INSERTED], 0, rowid);
      refresh_rows_at (table, rowid);
      break;
    case SQLITE_UPDATE:
      g_signal_emit (table, table_signals[SIG_ROW_MODIFIED], 0, rowid);
      break;
    case SQLITE_DELETE:
      g_signal_emit (table, table_signals[SIG_ROW_DELETED], 0, rowid);
      break;
    default:
      break;
    }
}

// Class handler for "row_modified". The signal is declared run-last, so handlers connected
// normally run before the rows hear of the change.
static void
jaskel_table_real_row_modified (JaskelTable *self, gint64 id)
{
  TablePriv *p = T_PRIV (self);
  g_rec_mutex_lock (&p->rows_lock);
  auto it = p->rows.find (id);
  if (it != p->rows.end ())
    {
      // Handlers may register or unregister rows on this thread, which the recursive lock lets
      // through. Walking a copy keeps such changes from invalidating the loop's iterators.
      std::vector<JaskelRow *> copy = it->second;
      for (JaskelRow *row : copy)
        g_signal_emit (row, row_changed_signal, 0);
    }
  g_rec_mutex_unlock (&p->rows_lock);
}

static void
jaskel_table_init (JaskelTable *self)
{
  // Has to run before the locks are initialised, because constructing the struct afterwards would
  // overwrite them.
  TablePriv *p = new (jaskel_table_get_instance_private (self)) TablePriv ();
  g_rec_mutex_init (&p->rows_lock);
  g_rec_mutex_init (&p->fields_lock);
  g_rec_mutex_init (&p->fks_lock);
}

static void
jaskel_table_constructed (GObject *obj)
{
  G_OBJECT_CLASS (jaskel_table_parent_class)->constructed (obj);
  TablePriv *p = T_PRIV (obj);
  // The database is told about the table only now, when name and queryable are both set, as its
  // signals depend on them. A table lacking either one stays unattached.
  if (p->queryable && p->name)
    {
      p->db = jaskel_queryable_get_database (p->queryable);
      jaskel_database_register_orm_table (p->db, JASKEL_TABLE (obj));
    }
}

/* The database's registry holds no reference: the table leaves it while it
 * is still alive, so that another thread's update hook, which emits under
 * the registry lock, never reaches a table whose last reference is gone. */
static void
jaskel_table_dispose (GObject *obj)
{
  TablePriv *p = T_PRIV (obj);
  if (p->db && !p->unregistered)
    {
      p->unregistered = true;
      jaskel_database_unregister_orm_table (p->db, JASKEL_TABLE (obj));
    }
  G_OBJECT_CLASS (jaskel_table_parent_class)->dispose (obj);
}

static void
jaskel_table_finalize (GObject *obj)
{
  TablePriv *p = T_PRIV (obj);
  if (p->db)
    {
      if (!p->unregistered)
        jaskel_database_unregister_orm_table (p->db, JASKEL_TABLE (obj));
      // The database reference is held until here, since unregistering the table needs it.
      g_object_unref (p->db);
    }
  if (p->queryable)
    g_object_unref (p->queryable);
  g_free (p->name);
  g_rec_mutex_clear (&p->rows_lock);
  g_rec_mutex_clear (&p->fields_lock);
  g_rec_mutex_clear (&p->fks_lock);
  // Frees the strings, vectors and maps, which GObject knows nothing about. It must come before
  // the parent's finalize and after the last use of the members.
  p->~TablePriv ();
  G_OBJECT_CLASS (jaskel_table_parent_class)->finalize (obj);
}

static void
jaskel_table_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  JaskelTable *self = JASKEL_TABLE (obj);
  TablePriv *p = T_PRIV (obj);
  switch (id)
    {
    case PROP_NAME:
      g_value_set_string (value, p->name);
      break;
    case PROP_QUERYABLE:
      g_value_set_object (value, p->queryable);
      break;
    case PROP_FIELD_COUNT:
      g_value_set_int (value, jaskel_table_get_field_count (self));
      break;
    case PROP_FOREIGN_KEY_COUNT:
      g_value_set_int (value, jaskel_table_get_foreign_key_count (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_table_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  TablePriv *p = T_PRIV (obj);
  switch (id)
    {
    case PROP_NAME:
      g_free (p->name);
      p->name = g_value_dup_string (value);
      break;
    case PROP_QUERYABLE:
      p->queryable = (JaskelQueryable *) g_value_dup_object (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_table_class_init (JaskelTableClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->constructed = jaskel_table_constructed;
  oc->dispose = jaskel_table_dispose;
  oc->finalize = jaskel_table_finalize;
  oc->get_property = jaskel_table_get_property;
  oc->set_property = jaskel_table_set_property;
  klass->row_modified = jaskel_table_real_row_modified;
  const GParamFlags RWC = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  const GParamFlags RO = (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (oc, PROP_NAME, g_param_spec_string ("name", NULL, NULL, NULL, RWC));
  g_object_class_install_property (
      oc, PROP_QUERYABLE, g_param_spec_object ("queryable", NULL, NULL, JASKEL_TYPE_QUERYABLE, RWC));
  g_object_class_install_property (
      oc, PROP_FIELD_COUNT, g_param_spec_int ("field-count", NULL, NULL, G_MININT, G_MAXINT, 0, RO));
  g_object_class_install_property (oc, PROP_FOREIGN_KEY_COUNT,
      g_param_spec_int ("foreign-key-count", NULL, NULL, G_MININT, G_MAXINT, 0, RO));
  table_signals[SIG_ROW_INSERTED] = g_signal_new ("row_inserted", JASKEL_TYPE_TABLE, G_SIGNAL_RUN_LAST, 0,
      NULL, NULL, NULL, G_TYPE_NONE, 1, G_TYPE_INT64);
  table_signals[SIG_ROW_DELETED] = g_signal_new (
      "row_deleted", JASKEL_TYPE_TABLE, G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 1, G_TYPE_INT64);
  // The class offset makes the row_modified slot the default handler, which is how
  // jaskel_table_real_row_modified gets called.
  table_signals[SIG_ROW_MODIFIED] = g_signal_new ("row_modified", JASKEL_TYPE_TABLE, G_SIGNAL_RUN_LAST,
      G_STRUCT_OFFSET (JaskelTableClass, row_modified), NULL, NULL, NULL, G_TYPE_NONE, 1, G_TYPE_INT64);
  // Signals come into being in a type's class_init. Referencing the row class forces that to
  // happen, as the lookup below would otherwise find no "changed" signal when no row has been
  // created yet.
  g_type_class_unref (g_type_class_ref (JASKEL_TYPE_ROW));
  row_changed_signal = g_signal_lookup ("changed", JASKEL_TYPE_ROW);
}

JaskelTable *
jaskel_table_new (JaskelQueryable *queryable, const gchar *name)
{
  g_return_val_if_fail (queryable != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  return (JaskelTable *) g_object_new (JASKEL_TYPE_TABLE, "queryable", queryable, "name", name, NULL);
}

const gchar *
jaskel_table_get_name (JaskelTable *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return T_PRIV (self)->name;
}
JaskelQueryable *
jaskel_table_get_queryable (JaskelTable *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return T_PRIV (self)->queryable;
}

/* ---- Metadata ---- */

static gboolean
load_fields (JaskelTable *self, GError **error)
{
  TablePriv *p = T_PRIV (self);
  g_rec_mutex_lock (&p->fields_lock);
  if (p->fields_loaded)
    {
      g_rec_mutex_unlock (&p->fields_lock);
      return TRUE;
    }
  p->fields_loaded = true;
  std::string sql = "PRAGMA table_info (`" + jaskel_quote_identifier (p->name) + "`);";
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (p->queryable, sql.c_str (), &err);
  JaskelQueryResult *r = q ? jaskel_query_execute (q, NULL, &err) : NULL;
  while (r && err == NULL && !jaskel_query_result_get_finished (r))
    {
      JaskelRecord *rec = JASKEL_RECORD (r);
      FieldInfo f;
      f.index = jaskel_record_fetch_int (rec, 0, &err);
      // Once a fetch has failed the remaining ones are skipped, so that the first error is kept
      // and no further call receives an error that is already set.
      gchar *name = err ? NULL : jaskel_record_fetch_string (rec, 1, &err);
      gchar *aff = err ? NULL : jaskel_record_fetch_string (rec, 2, &err);
      gint nn = err ? 0 : jaskel_record_fetch_int (rec, 3, &err);
      if (err == NULL)
        {
          f.name = name ? name : "";
          f.affinity = aff ? aff : "";
          f.not_null = nn > 0;
          // Keeps the columns sorted by index. If 0 and 2 are stored and 1 arrives, it goes
          // between them.
          auto pos = p->fields.begin ();
          while (pos != p->fields.end () && pos->index <= f.index)
            ++pos;
          p->fields.insert (pos, f);
          // An insertion in the middle shifts later columns: in that example the column with index
          // 2 moves from position 1 to 2. The map is rebuilt so that its positions stay right.
          p->field_map.clear ();
          for (size_t i = 0; i < p->fields.size (); i++)
            p->field_map[p->fields[i].name] = (gint) i;
        }
      g_free (name);
      g_free (aff);
      // Moves on after a good record only; an error leaves the loop through its condition, and the
      // result and query are still released below.
      if (err == NULL)
        jaskel_record_set_next (JASKEL_RECORD_SET (r), &err);
    }
  if (r)
    g_object_unref (r);
  if (q)
    g_object_unref (q);
  g_rec_mutex_unlock (&p->fields_lock);
  return !JASKEL_PROPAGATE (error, err);
}

static gboolean
load_fks (JaskelTable *self, GError **error)
{
  TablePriv *p = T_PRIV (self);
  g_rec_mutex_lock (&p->fks_lock);
  if (p->fks_loaded)
    {
      g_rec_mutex_unlock (&p->fks_lock);
      return TRUE;
    }
  p->fks_loaded = true;
  std::string sql = "PRAGMA foreign_key_list (`" + jaskel_quote_identifier (p->name) + "`);";
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (p->queryable, sql.c_str (), &err);
  JaskelQueryResult *r = q ? jaskel_query_execute (q, NULL, &err) : NULL;
  while (r && err == NULL && !jaskel_query_result_get_finished (r))
    {
      JaskelRecord *rec = JASKEL_RECORD (r);
      ForeignKeyInfo k;
      k.id = jaskel_record_fetch_int (rec, 0, &err);
      k.seq = err ? 0 : jaskel_record_fetch_int (rec, 1, &err);
      gchar *t = err ? NULL : jaskel_record_fetch_string (rec, 2, &err);
      gchar *from = err ? NULL : jaskel_record_fetch_string (rec, 3, &err);
      gchar *to = err ? NULL : jaskel_record_fetch_string (rec, 4, &err);
      if (err == NULL)
        {
          k.table = t ? t : "";
          k.from = from ? from : "";
          k.to = to ? to : "";
          // The same ordered insertion as for columns. Entries with equal ids stay in the order
          // they were read, because the scan passes over them.
          auto pos = p->fks.begin ();
          while (pos != p->fks.end () && pos->id <= k.id)
            ++pos;
          p->fks.insert (pos, k);
          p->fk_map[k.from] = k.id;
        }
      g_free (t);
      g_free (from);
      g_free (to);
      if (err == NULL)
        jaskel_record_set_next (JASKEL_RECORD_SET (r), &err);
    }
  if (r)
    g_object_unref (r);
  if (q)
    g_object_unref (q);
  g_rec_mutex_unlock (&p->fks_lock);
  return !JASKEL_PROPAGATE (error, err);
}

// Loads the columns if needed. On failure it logs and returns -1, so callers have to handle a
// negative count: row_put then refuses every index, and the row cache starts with no slots.
gint
jaskel_table_get_field_count (JaskelTable *self)
{
  g_return_val_if_fail (self != NULL, 0);
  GError *err = NULL;
  if (!load_fields (self, &err))
    {
      jaskel_critical ("Unable to get number of fields: %s (%d)", err->message, err->code);
      g_error_free (err);
      return -1;
    }
  return (gint) T_PRIV (self)->fields.size ();
}

gint
jaskel_table_get_foreign_key_count (JaskelTable *self)
{
  g_return_val_if_fail (self != NULL, 0);
  GError *err = NULL;
  if (!load_fks (self, &err))
    {
      jaskel_critical ("Unable to get number of foreign keys: %s (%d)", err->message, err->code);
      g_error_free (err);
      return -1;
    }
  return (gint) T_PRIV (self)->fks.size ();
}

// Returns a pointer into the table's own vector, so callers copy what they hand out. The vector
// does not change after load_fields has run, which keeps the pointer valid while the table lives.
static const FieldInfo *
field_at (JaskelTable *self, gint field, GError **error)
{
  if (!load_fields (self, error))
    return NULL;
  TablePriv *p = T_PRIV (self);
  if (field < 0 || (size_t) field >= p->fields.size ())
    {
      g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, "Invalid field index (%d)", field);
      return NULL;
    }
  return &p->fields[field];
}

static const ForeignKeyInfo *
fk_at (JaskelTable *self, gint fk, GError **error)
{
  if (!load_fks (self, error))
    return NULL;
  TablePriv *p = T_PRIV (self);
  if (fk < 0 || (size_t) fk >= p->fks.size ())
    {
      g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, "Invalid foreign key index (%d)", fk);
      return NULL;
    }
  return &p->fks[fk];
}

// Returns a copy that the caller must free with g_free, or null with the error set for an index
// out of range.
gchar *
jaskel_table_field_name (JaskelTable *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  const FieldInfo *f = field_at (self, field, error);
  return f ? g_strdup (f->name.c_str ()) : NULL;
}

// Returns 0 on failure, which is also the index of the first column, so callers have to check the
// error. The lookup is case-sensitive, unlike column names in SQL.
gint
jaskel_table_field_index (JaskelTable *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (field != NULL, 0);
  if (!load_fields (self, error))
    return 0;
  TablePriv *p = T_PRIV (self);
  auto it = p->field_map.find (field);
  if (it == p->field_map.end ())
    {
      g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, "Invalid field name (`%s')", field);
      return 0;
    }
  return it->second;
}

gchar *
jaskel_table_field_affinity (JaskelTable *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  const FieldInfo *f = field_at (self, field, error);
  return f ? g_strdup (f->affinity.c_str ()) : NULL;
}

// Derives the type from the declared type text in the schema, without reading a record.
// row_field_type, in contrast, looks at the value actually held.
GType
jaskel_table_field_affinity_type (JaskelTable *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, G_TYPE_INVALID);
  const FieldInfo *f = field_at (self, field, error);
  if (f == NULL)
    return G_TYPE_INVALID;
  return jaskel_sqlite_type_string_to_g_type (f->affinity.c_str (), error);
}

// As with jaskel_table_field_index, a result of 0 can be a valid key or a failure, and the error
// tells them apart.
gint
jaskel_table_foreign_key_index (JaskelTable *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (field != NULL, 0);
  if (!load_fks (self, error))
    return 0;
  TablePriv *p = T_PRIV (self);
  auto it = p->fk_map.find (field);
  if (it == p->fk_map.end ())
    {
      g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, "Invalid foreign key name (`%s')", field);
      return 0;
    }
  return it->second;
}

gchar *
jaskel_table_foreign_key_table_name (JaskelTable *self, gint foreign_key, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  const ForeignKeyInfo *k = fk_at (self, foreign_key, error);
  return k ? g_strdup (k->table.c_str ()) : NULL;
}

gchar *
jaskel_table_foreign_key_from (JaskelTable *self, gint foreign_key, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  const ForeignKeyInfo *k = fk_at (self, foreign_key, error);
  return k ? g_strdup (k->from.c_str ()) : NULL;
}

gchar *
jaskel_table_foreign_key_to (JaskelTable *self, gint foreign_key, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  const ForeignKeyInfo *k = fk_at (self, foreign_key, error);
  return k ? g_strdup (k->to.c_str ()) : NULL;
}

// Builds a new table object on the same queryable at each call, and the caller owns it. It
// compares as different from other objects for the same table, because jaskel_table_compare does
// not look at names.
JaskelTable *
jaskel_table_foreign_key_table (JaskelTable *self, gint foreign_key, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  const ForeignKeyInfo *k = fk_at (self, foreign_key, error);
  return k ? jaskel_table_new (T_PRIV (self)->queryable, k->table.c_str ()) : NULL;
}

/* ---- Rows and cursors ---- */

JaskelRow *
jaskel_table_get (JaskelTable *self, gint64 id)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (T_PRIV (self)->queryable != NULL, NULL);
  // Does not report whether the record exists: the row is returned even if its first cache read
  // fails, which is logged.
  return jaskel_row_new (self, id);
}

JaskelTableCursor *
jaskel_table_iterator (JaskelTable *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return jaskel_table_cursor_new (self);
}

// Called by the row itself once its id is set. The table takes no reference, so the row must
// unregister before it goes away.
void
jaskel_table_register_row (JaskelTable *self, JaskelRow *row)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (row != NULL);
  TablePriv *p = T_PRIV (self);
  g_rec_mutex_lock (&p->rows_lock);
  // Creates an empty vector when this is the first row with that id.
  auto &seq = p->rows[jaskel_row_get_id (row)];
  auto pos = seq.begin ();
  // Finds the first entry that does not sort before the new row, which keeps the vector ordered.
  // Since table and id are equal here, the order comes down to object addresses.
  while (pos != seq.end () && jaskel_row_compare (*pos, row) < 0)
    ++pos;
  seq.insert (pos, row);
  g_rec_mutex_unlock (&p->rows_lock);
}

void
jaskel_table_unregister_row (JaskelTable *self, JaskelRow *row)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (row != NULL);
  TablePriv *p = T_PRIV (self);
  g_rec_mutex_lock (&p->rows_lock);
  // Relies on the row still having the id it was registered with; under another id it would not be
  // found and its pointer would remain.
  auto it = p->rows.find (jaskel_row_get_id (row));
  if (it != p->rows.end ())
    {
      auto &seq = it->second;
      // Matches by pointer, because other objects may stand for the same record. Erasing
      // invalidates the iterator, so the loop ends right after it.
      for (auto s = seq.begin (); s != seq.end (); ++s)
        if (*s == row)
          {
            seq.erase (s);
            break;
          }
    }
  g_rec_mutex_unlock (&p->rows_lock);
}

void
jaskel_table_register_notify_triggers (JaskelTable *self, GError **error)
{
  g_return_if_fail (self != NULL);
  TablePriv *p = T_PRIV (self);
  g_return_if_fail (p->queryable != NULL && p->name != NULL);
  // The name is needed in two forms: as an identifier between backticks and as a string literal
  // between single quotes. The two have different quoting rules, hence the two helper calls.
  std::string ident = jaskel_quote_identifier (p->name);
  gchar *lit = jaskel_escape_string (p->name);
  // For a table called user this creates `__Jaskel_user_update_notifier`, which passes 'user' and
  // the old ROWID to __Jaskel_notify. The old id is the one rows are registered under, even if the
  // update alters it. A temporary trigger belongs to this connection and is not stored in the
  // database file, and a second call leaves an existing one alone.
  std::string sql = "CREATE TEMPORARY TRIGGER IF NOT EXISTS `__Jaskel_" + ident
                    + "_update_notifier` AFTER UPDATE ON `" + ident
                    + "` FOR EACH ROW BEGIN SELECT __Jaskel_notify (1, '" + lit + "', `OLD`.`ROWID`); END;";
  g_free (lit);
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_queryable_execute (p->queryable, sql.c_str (), &err, NULL);
  if (r)
    g_object_unref (r);
  JASKEL_PROPAGATE (error, err);
}

// Compares instead of subtracting, since the distance between two addresses may not fit in a gint.
static gint
address_order (gconstpointer a, gconstpointer b)
{
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Null sorts first, then the databases decide, then the addresses. The result is 0 for the same
// object only, so jaskel_row_compare groups rows by table object before it looks at ids.
gint
jaskel_table_compare (JaskelTable *a, JaskelTable *b)
{
  if (a == b)
    return 0;
  if (a == NULL)
    return -1;
  if (b == NULL)
    return 1;
  gint c = jaskel_database_compare (T_PRIV (a)->db, T_PRIV (b)->db);
  if (c != 0)
    return c;
  return address_order (a, b);
}

gint
jaskel_table_direct_compare (JaskelTable *a, JaskelTable *b)
{
  return address_order (a, b);
}
