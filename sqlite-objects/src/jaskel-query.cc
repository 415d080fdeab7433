// Prepared queries: statement text, parameters and bindings.
#include "jaskel-private.h"
#include <new>
#include <vector>

// Instance state of a query. Apart from sql_length and the lock it starts zeroed, so before a
// successful init there is no statement, no bindings array and a parameter count of 0, and the
// functions below test for that.
struct QueryPriv {
  JaskelQueryable *queryable;
  gchar *sql;
  // Byte length handed to sqlite3_prepare_v2; a negative value means the text runs to its
  // terminating NUL.
  gint sql_length;
  // Owned by the query even while a result has it on loan. NULL before init, after a failed
  // prepare, and when the SQL holds nothing but blanks or comments.
  sqlite3_stmt *stmt;
  GRecMutex stmt_lock;
  // 0 while the statement is free, 1 while it is lent. Changed with atomic operations, since
  // results may compete for the statement.
  volatile gint stmt_lent;
  // Values for the next execution, indexed from 0. The bind functions write here and leave the
  // SQLite statement alone.
  JaskelValueArray *bindings;
  gboolean auto_clear;
  gint parameter_count;
  /* A released result kept for the next execution (owned reference). */
  gpointer spare_result;
  /* The texts bound to the query's own statement, one buffer a parameter
   * (see jaskel_query_text_buffer()). */
  gchar **texts;
  // Capacity in bytes of the buffer at the same index in texts; both arrays have n_texts entries
  // and must grow together.
  gsize *text_sizes;
  gint n_texts;
  /* The byte array each binding index was last given by
   * jaskel_query_bind_blob(), with a reference of the query's own. */
  GByteArray **blobs;
  gint n_blobs;
};

static void jaskel_query_initable_init (GInitableIface *iface);

typedef QueryPriv JaskelQueryPrivate;
// G_DEFINE_TYPE pastes together the name jaskel_query_init for the instance initialiser, but that
// name belongs to the public function with an error argument. The macro redirects the generated
// reference while the type is defined, and must be undefined before the public function appears.
#define jaskel_query_init jaskel_query_instance_init
G_DEFINE_TYPE_WITH_CODE (JaskelQuery, jaskel_query, G_TYPE_OBJECT,
    G_ADD_PRIVATE (JaskelQuery) G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, jaskel_query_initable_init))

#undef jaskel_query_init
#define Q_PRIV(o) ((QueryPriv *) jaskel_query_get_instance_private ((JaskelQuery *) (o)))

enum {
  // GObject reserves property id 0, so real ids start at 1.
  PROP_0,
  PROP_QUERYABLE,
  PROP_SQL,
  PROP_SQL_LENGTH,
  PROP_AUTO_CLEAR,
  PROP_PARAMETER_COUNT
};

static void
jaskel_query_set_queryable (JaskelQuery *self, JaskelQueryable *queryable)
{
  QueryPriv *p = Q_PRIV (self);
  // The new reference is taken before the old one is dropped, so setting the same object again
  // cannot destroy it in between.
  if (queryable)
    g_object_ref (queryable);
  if (p->queryable)
    g_object_unref (p->queryable);
  p->queryable = queryable;
  g_object_notify (G_OBJECT (self), "queryable");
}

static void
jaskel_query_set_parameter_count (JaskelQuery *self, gint count)
{
  Q_PRIV (self)->parameter_count = count;
  g_object_notify (G_OBJECT (self), "parameter-count");
}

// Default for the class's init slot: compiles the stored SQL on the queryable's connection, then
// sizes the bindings to match. It can run again on the same query, so each step replaces what an
// earlier run left.
static gboolean
jaskel_query_real_init (JaskelQuery *self, GCancellable *cancellable, GError **error)
{
  (void) cancellable;
  QueryPriv *p = Q_PRIV (self);
  g_return_val_if_fail (p->queryable != NULL, FALSE);
  JaskelDatabase *db = jaskel_queryable_get_database (p->queryable);
  /* A queryable implemented without a database has none to prepare on. */
  g_return_val_if_fail (db != NULL, jaskel_error_if_not_ok (SQLITE_MISUSE, p->queryable, error));
  sqlite3 *conn = jaskel_database_peek_sqlite_db (db);
  g_object_unref (db);
  if (conn == NULL)
    {
      /* The database never opened: there is nothing to prepare on. */
      return jaskel_error_if_not_ok (SQLITE_MISUSE, p->queryable, error);
    }
  sqlite3_stmt *stmt = NULL;
  // Only the first statement in the text is compiled. With blank or comment-only text SQLite
  // reports success and leaves stmt NULL, which the lines below allow for.
  int rc = sqlite3_prepare_v2 (conn, p->sql ? p->sql : "", p->sql_length, &stmt, NULL);
  // The old statement goes even when the new prepare failed. SQLite then sets stmt to NULL, so
  // p->stmt never keeps a finalized pointer.
  if (p->stmt)
    sqlite3_finalize (p->stmt);
  p->stmt = stmt;
  if (!jaskel_error_if_not_ok (rc, p->queryable, error))
    return FALSE;
  // Must come after the prepare, which reads p->sql. SQLite's copy covers the compiled statement
  // alone: "SELECT 1; SELECT 2" becomes "SELECT 1;". jaskel_query_construct_full() measures this
  // string to find the tail.
  g_free (p->sql);
  p->sql = stmt ? g_strdup (sqlite3_sql (stmt)) : NULL;
  // SQLite reports the highest parameter number, not how many distinct ones occur: a lone "?5"
  // gives 5, and the bindings then get five slots.
  jaskel_query_set_parameter_count (self, stmt ? sqlite3_bind_parameter_count (stmt) : 0);
  if (p->bindings)
    g_object_unref (p->bindings);
  // Needs the count set just above. A repeated init starts with a new array, so values bound
  // earlier are dropped.
  p->bindings = jaskel_value_array_new (p->parameter_count);
  // The private mark is what lets jaskel_query_bind_blob() overwrite a byte array in place;
  // jaskel_query_get_bindings() goes through the sharing call before it lets the array out.
  jaskel_value_array_keep_private (p->bindings);
  return TRUE;
}

// Dispatches through the class, so a subclass can replace the preparation. GInitable's init ends
// up here too, which gives both routes the same behaviour.
gboolean
jaskel_query_init (JaskelQuery *self, GCancellable *cancellable, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return JASKEL_QUERY_GET_CLASS (self)->init (self, cancellable, error);
}

static gboolean
initable_init (GInitable *initable, GCancellable *cancellable, GError **error)
{
  return jaskel_query_init (JASKEL_QUERY (initable), cancellable, error);
}

static void
jaskel_query_initable_init (GInitableIface *iface)
{
  iface->init = initable_init;
}

static void
jaskel_query_instance_init (JaskelQuery *self)
{
  QueryPriv *p = Q_PRIV (self);
  // Matches the default of the "sql-length" property: text given without a length is read up to
  // its NUL.
  p->sql_length = -1;
  g_rec_mutex_init (&p->stmt_lock);
}

// Takes the statement through the normal lending call and never returns it, so nothing can borrow
// it during teardown. The order matters: statement, spare result, then the buffers the statement
// may point into.
static void
jaskel_query_finalize (GObject *obj)
{
  JaskelQuery *self = JASKEL_QUERY (obj);
  QueryPriv *p = Q_PRIV (self);
  /* No result is alive (each holds the query), so the statement and the
   * spare result are free. */
  sqlite3_stmt *stmt = jaskel_query_try_to_steal_stmt (self);
  if (stmt)
    {
      sqlite3_finalize (stmt);
      p->stmt = NULL;
    }
  JaskelQueryResult *spare = jaskel_query_take_spare_result (self);
  if (spare)
    jaskel_query_result_discard (spare);
  /* After the statement that was given them. */
  for (gint i = 0; i < p->n_texts; i++)
    g_free (p->texts[i]);
  g_free (p->texts);
  g_free (p->text_sizes);
  for (gint i = 0; i < p->n_blobs; i++)
    if (p->blobs[i])
      g_byte_array_unref (p->blobs[i]);
  g_free (p->blobs);
  if (p->queryable)
    g_object_unref (p->queryable);
  g_free (p->sql);
  g_rec_mutex_clear (&p->stmt_lock);
  if (p->bindings)
    g_object_unref (p->bindings);
  G_OBJECT_CLASS (jaskel_query_parent_class)->finalize (obj);
}

// "sql-length" has no case here because the property is write-only; C callers read it with
// jaskel_query_get_sql_length().
static void
jaskel_query_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  QueryPriv *p = Q_PRIV (obj);
  switch (id)
    {
    case PROP_QUERYABLE:
      g_value_set_object (value, p->queryable);
      break;
    case PROP_SQL:
      g_value_set_string (value, p->sql);
      break;
    case PROP_AUTO_CLEAR:
      g_value_set_boolean (value, p->auto_clear);
      break;
    case PROP_PARAMETER_COUNT:
      g_value_set_int (value, p->parameter_count);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_query_set_sql (JaskelQuery *self, const gchar *sql)
{
  QueryPriv *p = Q_PRIV (self);
  // Copied before the old text is freed, so passing in the query's own current string still works.
  gchar *copy = g_strdup (sql);
  g_free (p->sql);
  p->sql = copy;
  g_object_notify (G_OBJECT (self), "sql");
}

static void
jaskel_query_set_sql_length (JaskelQuery *self, gint length)
{
  Q_PRIV (self)->sql_length = length;
  g_object_notify (G_OBJECT (self), "sql-length");
}

static void
jaskel_query_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  // "queryable" and "parameter-count" are readable only, so they have no case here; the static
  // setters above change them from inside.
  switch (id)
    {
    case PROP_SQL:
      jaskel_query_set_sql (JASKEL_QUERY (obj), g_value_get_string (value));
      break;
    case PROP_SQL_LENGTH:
      jaskel_query_set_sql_length (JASKEL_QUERY (obj), g_value_get_int (value));
      break;
    case PROP_AUTO_CLEAR:
      jaskel_query_set_auto_clear (JASKEL_QUERY (obj), g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_query_class_init (JaskelQueryClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->finalize = jaskel_query_finalize;
  oc->get_property = jaskel_query_get_property;
  oc->set_property = jaskel_query_set_property;
  // Subclasses inherit this slot and may override it; jaskel_query_init() is the caller.
  klass->init = jaskel_query_real_init;
  // Read-only, so g_object_new() cannot supply it. The construct functions set it between creating
  // the object and calling init, which refuses to run without it.
  g_object_class_install_property (oc, PROP_QUERYABLE,
      g_param_spec_object ("queryable", NULL, NULL, JASKEL_TYPE_QUERYABLE,
          (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  // Construct-only: the text is in place before init compiles it and cannot be changed through the
  // property later, when it would no longer match the statement.
  g_object_class_install_property (oc, PROP_SQL,
      g_param_spec_string ("sql", NULL, NULL, NULL,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (oc, PROP_SQL_LENGTH,
      g_param_spec_int ("sql-length", NULL, NULL, G_MININT, G_MAXINT, -1,
          (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (oc, PROP_AUTO_CLEAR,
      g_param_spec_boolean (
          "auto-clear", NULL, NULL, FALSE, (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (oc, PROP_PARAMETER_COUNT,
      g_param_spec_int ("parameter-count", NULL, NULL, G_MININT, G_MAXINT, 0,
          (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
}

/* ---- Construction ---- */

JaskelQuery *
jaskel_query_construct (GType object_type, JaskelQueryable *queryable, const gchar *sql, GError **error)
{
  g_return_val_if_fail (queryable != NULL, NULL);
  g_return_val_if_fail (sql != NULL, NULL);
  // Order matters: the text arrives as a construct property, the queryable is set next, and only
  // then can init prepare the statement.
  JaskelQuery *self = (JaskelQuery *) g_object_new (object_type, "sql", sql, NULL);
  jaskel_query_set_queryable (self, queryable);
  GError *err = NULL;
  jaskel_query_init (self, NULL, &err);
  // Blank or comment-only SQL is no error on this path: it yields a query with NULL sql, no
  // statement and no parameters. jaskel_query_construct_full() refuses the same text.
  if (err)
    {
      g_object_unref (self);
      JASKEL_PROPAGATE (error, err);
      return NULL;
    }
  return self;
}

JaskelQuery *
jaskel_query_new (JaskelQueryable *queryable, const gchar *sql, GError **error)
{
  return jaskel_query_construct (JASKEL_TYPE_QUERY, queryable, sql, error);
}

// Variant for scripts: compiles the first statement of a longer text and reports where the rest
// begins, so a caller can go on from there one statement at a time.
JaskelQuery *
jaskel_query_construct_full (GType object_type, JaskelQueryable *queryable, const gchar *sql, gint sql_length,
    const gchar **tail, GError **error)
{
  g_return_val_if_fail (queryable != NULL, NULL);
  g_return_val_if_fail (sql != NULL, NULL);
  /* The text may not be terminated (a mapped script): keep a terminated
   * copy of the part SQLite may read. */
  gchar *copy = sql_length >= 0 ? g_strndup (sql, sql_length) : NULL;
  // The property setter makes its own copy, which is why the temporary one can be freed right
  // away. A negative length passes the caller's text on as it is, so it must then be
  // NUL-terminated.
  JaskelQuery *self
      = (JaskelQuery *) g_object_new (object_type, "sql", copy ? copy : sql, "sql-length", sql_length, NULL);
  g_free (copy);
  jaskel_query_set_queryable (self, queryable);
  GError *err = NULL;
  jaskel_query_init (self, NULL, &err);
  if (err)
    {
      g_object_unref (self);
      JASKEL_PROPAGATE (error, err);
      return NULL;
    }
  QueryPriv *p = Q_PRIV (self);
  // Init leaves sql NULL when the text had no statement in it, such as trailing blanks after a
  // script's last semicolon. The distinct error code lets a caller tell this from a syntax error.
  if (p->sql == NULL)
    {
      g_object_unref (self);
      g_set_error_literal (error, JASKEL_ERROR, JASKEL_ERROR_NO_SQL, "No SQL was provided");
      return NULL;
    }
  // p->sql is now just the compiled part, so its length is the offset of the rest: for "SELECT 1;
  // SELECT 2" it is 9 and tail points at " SELECT 2". The pointer goes into the caller's own text,
  // and tail is left untouched on failure.
  if (tail)
    *tail = sql + strlen (p->sql);
  return self;
}

JaskelQuery *
jaskel_query_new_full (
    JaskelQueryable *queryable, const gchar *sql, gint sql_length, const gchar **tail, GError **error)
{
  return jaskel_query_construct_full (JASKEL_TYPE_QUERY, queryable, sql, sql_length, tail, error);
}

/* ---- Accessors ---- */

JaskelQueryable *
jaskel_query_get_queryable (JaskelQuery *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  // Borrowed: the caller gets no reference of its own.
  return Q_PRIV (self)->queryable;
}
const gchar *
jaskel_query_get_sql (JaskelQuery *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  // Owned by the query. After init this is the text of the compiled statement, which can be
  // shorter than the text passed in.
  return Q_PRIV (self)->sql;
}
gint
jaskel_query_get_sql_length (JaskelQuery *self)
{
  g_return_val_if_fail (self != NULL, -1);
  // The length as given at construction; init does not update it when it trims the text.
  return Q_PRIV (self)->sql_length;
}
gboolean
jaskel_query_get_auto_clear (JaskelQuery *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return Q_PRIV (self)->auto_clear;
}
gint
jaskel_query_get_parameter_count (JaskelQuery *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return Q_PRIV (self)->parameter_count;
}

void
jaskel_query_set_auto_clear (JaskelQuery *self, gboolean value)
{
  g_return_if_fail (self != NULL);
  Q_PRIV (self)->auto_clear = value;
  g_object_notify (G_OBJECT (self), "auto-clear");
}

JaskelValueArray *
jaskel_query_get_bindings (JaskelQuery *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  QueryPriv *p = Q_PRIV (self);
  // The caller owns the returned reference. The array passes through the sharing call first
  // because outside code could otherwise watch its values being overwritten in place by later
  // binds.
  return p->bindings ? (JaskelValueArray *) g_object_ref (jaskel_value_array_share (p->bindings)) : NULL;
}

// Borrowed and without the sharing step, so the array stays private. It must not be passed on to
// callers of the library.
JaskelValueArray *
jaskel_query_peek_bindings (JaskelQuery *self)
{
  return Q_PRIV (self)->bindings;
}

/* ---- Statement lending ---- */

JASKEL_HOT sqlite3_stmt *
jaskel_query_try_to_steal_stmt (JaskelQuery *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  QueryPriv *p = Q_PRIV (self);
  // A plain read first, so that a busy query is turned down without the costlier exchange. This is
  // only a shortcut; the exchange below decides.
  if (g_atomic_int_get (&p->stmt_lent))
    return NULL;
  /* One atomic test-and-set decides which result gets the statement (the
     builtin, as for the release below: GLib's macro does not compile as
     C++ under every compiler). */
  gint expected = 0;
  // If two results arrive together, the first changes 0 to 1 and goes on, while the second finds 1
  // and gets NULL. The winner must hand the statement back with jaskel_query_return_stmt().
  if (!__atomic_compare_exchange_n (&p->stmt_lent, &expected, 1, FALSE, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
    return NULL;
  return p->stmt;
}

// To be called only by the holder, as its last act: there is no check that the statement was lent,
// and from the store on another thread may be using it and the spare result.
JASKEL_HOT void
jaskel_query_return_stmt (JaskelQuery *self)
{
  g_return_if_fail (self != NULL);
  /* Everything the holder did with the statement (and the spare result)
   * is seen by the next one, whose test-and-set acquires it. */
  __atomic_store_n (&Q_PRIV (self)->stmt_lent, 0, __ATOMIC_RELEASE);
}

// Moves the reference to the caller and empties the slot; NULL if nothing was kept. The slot has
// no lock of its own and relies on the caller holding the statement.
JASKEL_HOT JaskelQueryResult *
jaskel_query_take_spare_result (JaskelQuery *self)
{
  QueryPriv *p = Q_PRIV (self);
  JaskelQueryResult *spare = (JaskelQueryResult *) p->spare_result;
  p->spare_result = NULL;
  return spare;
}

// Takes over the caller's reference either way: the result fills the empty slot, or is discarded
// when one is already waiting. Call it before the statement is returned.
JASKEL_HOT void
jaskel_query_keep_spare_result (JaskelQuery *self, JaskelQueryResult *result)
{
  QueryPriv *p = Q_PRIV (self);
  if (p->spare_result == NULL)
    p->spare_result = result;
  else
    jaskel_query_result_discard (result);
}

// Returns a reusable buffer of at least size bytes for a parameter counted from 0. The query keeps
// ownership, and the pointer holds until a larger request for the same index or the query's end.
JASKEL_HOT gchar *
jaskel_query_text_buffer (JaskelQuery *self, gint index, gsize size)
{
  QueryPriv *p = Q_PRIV (self);
  if (G_UNLIKELY (index >= p->n_texts))
    {
      // Grows straight to the parameter count, so one reallocation normally serves them all: with
      // 3 parameters, asking for index 0 makes 3 entries.
      gint n = MAX (index + 1, p->parameter_count);
      p->texts = g_renew (gchar *, p->texts, n);
      p->text_sizes = g_renew (gsize, p->text_sizes, n);
      // g_renew leaves the added entries uninitialised; they must read as NULL and 0 for the size
      // test and the later g_free to work.
      for (gint i = p->n_texts; i < n; i++)
        {
          p->texts[i] = NULL;
          p->text_sizes[i] = 0;
        }
      p->n_texts = n;
    }
  // A 16-byte buffer serves a request for 10 unchanged, while a request for 40 replaces it.
  // Freeing and allocating afresh avoids copying old text, so earlier contents are lost.
  if (G_UNLIKELY (p->text_sizes[index] < size))
    {
      g_free (p->texts[index]);
      p->texts[index] = (gchar *) g_malloc (size);
      p->text_sizes[index] = size;
    }
  return p->texts[index];
}

/* ---- Parameters ---- */

gint
jaskel_query_parameter_index (JaskelQuery *self, const gchar *name, GError **error)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (name != NULL, 0);
  QueryPriv *p = Q_PRIV (self);
  int idx = 0;
  if (p->stmt)
    {
      // A name with its prefix is looked up as written. A bare one is tried both ways, ":" first:
      // "id" looks for ":id", then "@id".
      if (name[0] == ':' || name[0] == '@')
        {
          idx = sqlite3_bind_parameter_index (p->stmt, name);
        }
      else
        {
          gchar *n = g_strconcat (":", name, NULL);
          idx = sqlite3_bind_parameter_index (p->stmt, n);
          g_free (n);
          if (idx == 0)
            {
              n = g_strconcat ("@", name, NULL);
              idx = sqlite3_bind_parameter_index (p->stmt, n);
              g_free (n);
            }
        }
    }
  // SQLite numbers parameters from 1 and answers 0 for an unknown name; a query without a
  // statement lands here too.
  if (idx == 0)
    {
      g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, "Could not find parameter '%s'.", name);
      return 0;
    }
  // From SQLite's numbering to the 0-based index of the bind functions: the first parameter
  // becomes 0. As failure also returns 0, callers must look at the error.
  return idx - 1;
}

const gchar *
jaskel_query_parameter_name (JaskelQuery *self, gint parameter, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  QueryPriv *p = Q_PRIV (self);
  // Here the number counts from 1, as in SQLite, unlike the bind index. With 3 parameters, 1 to 3
  // are looked up and 4 is a range error.
  if (parameter < 0 || parameter > p->parameter_count)
    {
      g_set_error_literal (
          error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, jaskel_sqlite_errstr (SQLITE_RANGE));
      return NULL;
    }
  // NULL without an error; a nameless "?" parameter gives the same answer from SQLite below.
  if (parameter == 0 || p->stmt == NULL)
    return NULL;
  return sqlite3_bind_parameter_name (p->stmt, parameter);
}

// Guards the bind functions: with 3 parameters it accepts 0 to 2. Before init the count is 0, so
// every index is refused and the missing bindings array is not touched.
JASKEL_HOT static gboolean
jaskel_query_parameter_check_index (JaskelQuery *self, gint index, GError **error)
{
  if (index < 0 || index >= Q_PRIV (self)->parameter_count)
    {
      g_set_error_literal (
          error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, jaskel_sqlite_errstr (SQLITE_RANGE));
      return FALSE;
    }
  return TRUE;
}

void
jaskel_query_bind (JaskelQuery *self, gint index, const GValue *value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (value != NULL);
  if (!jaskel_query_parameter_check_index (self, index, error))
    return;
  // Checked before storing, so an unsupported type is reported at the bind and the slot keeps its
  // former value.
  if (!jaskel_check_type (G_VALUE_TYPE (value)))
    {
      g_set_error_literal (error, JASKEL_ERROR, JASKEL_ERROR_DATA_TYPE, "Data type unsupported.");
      return;
    }
  jaskel_value_array_set (Q_PRIV (self)->bindings, index, value);
}

JASKEL_HOT void
jaskel_query_bind_int (JaskelQuery *self, gint index, gint value, GError **error)
{
  g_return_if_fail (self != NULL);
  if (jaskel_query_parameter_check_index (self, index, error))
    jaskel_value_array_set_int (Q_PRIV (self)->bindings, index, value);
}

JASKEL_HOT void
jaskel_query_bind_int64 (JaskelQuery *self, gint index, gint64 value, GError **error)
{
  g_return_if_fail (self != NULL);
  if (jaskel_query_parameter_check_index (self, index, error))
    jaskel_value_array_set_int64 (Q_PRIV (self)->bindings, index, value);
}

JASKEL_HOT void
jaskel_query_bind_double (JaskelQuery *self, gint index, gdouble value, GError **error)
{
  g_return_if_fail (self != NULL);
  if (jaskel_query_parameter_check_index (self, index, error))
    jaskel_value_array_set_double (Q_PRIV (self)->bindings, index, value);
}

JASKEL_HOT void
jaskel_query_bind_null (JaskelQuery *self, gint index, GError **error)
{
  g_return_if_fail (self != NULL);
  if (jaskel_query_parameter_check_index (self, index, error))
    jaskel_value_array_set_null (Q_PRIV (self)->bindings, index);
}

JASKEL_HOT void
jaskel_query_bind_string (JaskelQuery *self, gint index, const gchar *value, GError **error)
{
  g_return_if_fail (self != NULL);
  // A NULL string is stored as a null value, not as empty text. jaskel_query_bind_null() does the
  // index check for this case.
  if (value == NULL)
    {
      jaskel_query_bind_null (self, index, error);
      return;
    }
  if (jaskel_query_parameter_check_index (self, index, error))
    jaskel_value_array_set_string (Q_PRIV (self)->bindings, index, value);
}

void
jaskel_query_bind_byte_array (JaskelQuery *self, gint index, GByteArray *value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (value != NULL);
  if (jaskel_query_parameter_check_index (self, index, error))
    jaskel_value_array_set_byte_array (Q_PRIV (self)->bindings, index, value);
}

/* The bytes go into a byte array of the query's making.  Rows bound one
 * after another each bring their bytes: while the bindings are private to
 * the library and the slot still holds the array this made for it last
 * (the query's own reference keeps another array from taking its
 * address), that array takes the new bytes in place, which spares making
 * one and releasing the last per execution. */
JASKEL_HOT void
jaskel_query_bind_blob (JaskelQuery *self, gint index, const guint8 *value, gint length, GError **error)
{
  g_return_if_fail (self != NULL);
  if (!jaskel_query_parameter_check_index (self, index, error))
    return;
  QueryPriv *p = Q_PRIV (self);
  // A NULL pointer or a length of 0 or less binds an empty blob, not a null; for a null use
  // jaskel_query_bind_null().
  const guint size = value && length > 0 ? (guint) length : 0;
  GByteArray *last = index < p->n_blobs ? p->blobs[index] : NULL;
  if (last != NULL && jaskel_value_array_peek_private_byte_array (p->bindings, index) == last)
    {
      // Resizing may move the storage, so last->data has to be read after it. Going from 4 bytes
      // to 10 keeps the same GByteArray, and the slot needs no update.
      g_byte_array_set_size (last, size);
      // With size 0 the value pointer may be NULL and must not reach memcpy.
      if (size)
        memcpy (last->data, value, size);
      return;
    }
  // The reference from this call is the query's own and ends up in p->blobs; it is not released
  // here.
  GByteArray *a = g_byte_array_sized_new (size);
  if (size)
    g_byte_array_append (a, value, size);
  jaskel_value_array_set_byte_array (p->bindings, index, a);
  if (G_UNLIKELY (index >= p->n_blobs))
    {
      gint n = MAX (index + 1, p->parameter_count);
      p->blobs = g_renew (GByteArray *, p->blobs, n);
      for (gint i = p->n_blobs; i < n; i++)
        p->blobs[i] = NULL;
      p->n_blobs = n;
    }
  // The former array is let go only after the slot has been given the new one.
  if (p->blobs[index])
    g_byte_array_unref (p->blobs[index]);
  p->blobs[index] = a;
}

// Supplies a whole function body, so the function using it must name its parameters self, field
// and error. SET_BY_NAME (int, value) ends in jaskel_query_bind_int (self, idx, value, error);
// with no value, as for null, the ## drops the spare comma.
#define SET_BY_NAME(suffix, ...)                                  \
  {                                                               \
    g_return_if_fail (self != NULL);                              \
    g_return_if_fail (field != NULL);                             \
    GError *err = NULL;                                           \
    gint idx = jaskel_query_parameter_index (self, field, &err);  \
    if (err)                                                      \
      {                                                           \
        g_propagate_error (error, err);                           \
        return;                                                   \
      }                                                           \
    jaskel_query_bind_##suffix (self, idx, ##__VA_ARGS__, error); \
  }

void
jaskel_query_set (JaskelQuery *self, const gchar *name, const GValue *value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (name != NULL);
  GError *err = NULL;
  gint idx = jaskel_query_parameter_index (self, name, &err);
  // The index alone cannot show failure, since 0 is also the first parameter; only the error tells
  // them apart.
  if (err)
    {
      g_propagate_error (error, err);
      return;
    }
  jaskel_query_bind (self, idx, value, error);
}

// A run of setters whose bodies are all SET_BY_NAME, hence the missing braces. Each looks up the
// name and passes on to the bind function of its type.
void
jaskel_query_set_int (JaskelQuery *self, const gchar *field, gint value, GError **error) SET_BY_NAME (int,
    value) void jaskel_query_set_int64 (JaskelQuery *self, const gchar *field, gint64 value, GError **error)
    SET_BY_NAME (int64, value) void jaskel_query_set_double (JaskelQuery *self, const gchar *field,
        gdouble value,
        GError **error) SET_BY_NAME (double, value) void jaskel_query_set_string (JaskelQuery *self,
        const gchar *field, const gchar *value, GError **error) SET_BY_NAME (string,
        value) void jaskel_query_set_null (JaskelQuery *self, const gchar *field, GError **error)
        SET_BY_NAME (null) void jaskel_query_set_byte_array (
            JaskelQuery *self, const gchar *field, GByteArray *value, GError **error)
            SET_BY_NAME (byte_array, value) void jaskel_query_set_blob (JaskelQuery *self, const gchar *field,
                const guint8 *value, gint length, GError **error) SET_BY_NAME (blob, value, length)

                void jaskel_query_set_list (JaskelQuery *self, gboolean first_name_given,
                    const gchar *first_name, va_list list, GError **error)
{
  g_return_if_fail (self != NULL);
  // The list holds name, GType and value in turn and ends with a NULL name, as in "id",
  // G_TYPE_INT, 7, NULL. When the caller's first name was a fixed argument, the list starts at its
  // type.
  const gchar *name = first_name_given ? first_name : va_arg (list, const gchar *);
  while (name != NULL)
    {
      GType t = va_arg (list, GType);
      GError *err = NULL;
      // Each branch must read exactly the C type that was passed, or the rest of the list is
      // misread. A float is promoted to double in a variable argument list, so both are read as
      // gdouble; G_TYPE_POINTER stands for null and is followed directly by the next name.
      if (t == G_TYPE_STRING)
        jaskel_query_set_string (self, name, va_arg (list, const gchar *), &err);
      else if (t == G_TYPE_INT)
        jaskel_query_set_int (self, name, va_arg (list, gint), &err);
      else if (t == G_TYPE_INT64)
        jaskel_query_set_int64 (self, name, va_arg (list, gint64), &err);
      else if (t == G_TYPE_FLOAT || t == G_TYPE_DOUBLE)
        jaskel_query_set_double (self, name, va_arg (list, gdouble), &err);
      else if (t == G_TYPE_POINTER)
        jaskel_query_set_null (self, name, &err);
      else if (t == G_TYPE_BYTE_ARRAY)
        jaskel_query_set_byte_array (self, name, va_arg (list, GByteArray *), &err);
      else
        g_set_error (
            &err, JASKEL_ERROR, JASKEL_ERROR_DATA_TYPE, "Data type `%s' unsupported.", g_type_name (t));
      // The walk cannot continue past an unknown type, as the size of its value is unknown.
      // Parameters set earlier in the list keep their new values.
      if (err)
        {
          g_propagate_error (error, err);
          return;
        }
      name = va_arg (list, const gchar *);
    }
}

void
jaskel_query_clear (JaskelQuery *self)
{
  g_return_if_fail (self != NULL);
  // Only the values go; the statement and parameter count stay, so the query can be bound and run
  // again.
  if (Q_PRIV (self)->bindings)
    jaskel_value_array_clear (Q_PRIV (self)->bindings);
}

/* ---- Execution ---- */

JASKEL_HOT JaskelQueryResult *
jaskel_query_execute (JaskelQuery *self, const gchar *first_parameter_name, GError **error, ...)
{
  g_return_val_if_fail (self != NULL, NULL);
  GError *err = NULL;
  // Without a first name the variable arguments are not read at all, and the query runs with
  // whatever is bound already.
  if (first_parameter_name != NULL)
    {
      va_list args;
      // Starts after error, the last named parameter. The first name stands before it, so
      // jaskel_query_set_list() gets that one separately.
      va_start (args, error);
      jaskel_query_set_list (self, TRUE, first_parameter_name, args, &err);
      va_end (args);
      if (err)
        {
          g_propagate_error (error, err);
          return NULL;
        }
    }
  return jaskel_query_result_new (self, error);
}

JASKEL_HOT gint64
jaskel_query_execute_insert (JaskelQuery *self, const gchar *first_parameter_name, GError **error, ...)
{
  g_return_val_if_fail (self != NULL, 0);
  GError *err = NULL;
  if (first_parameter_name != NULL)
    {
      va_list args;
      va_start (args, error);
      jaskel_query_set_list (self, TRUE, first_parameter_name, args, &err);
      va_end (args);
      if (err)
        {
          g_propagate_error (error, err);
          return 0;
        }
    }
  gint64 id = 0;
  // The result serves only to run the statement and fill in the row id. It is dropped before the
  // error is looked at, so the failure path releases it as well.
  JaskelQueryResult *r = jaskel_query_result_new_insert (self, &id, &err);
  if (r)
    jaskel_query_result_drop_unseen (r);
  if (err)
    {
      g_propagate_error (error, err);
      return 0;
    }
  return id;
}

// Ends the first step of jaskel_query_execute_async(). The source object is the result itself; the
// task gets a reference of its own to give to the caller, and data carries the task reference
// released at the end.
static void
execute_async_done (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  JaskelQueryResult *r = JASKEL_QUERY_RESULT (source);
  GError *err = NULL;
  jaskel_query_result_next_finish (r, res, &err);
  if (err)
    g_task_return_error (task, err);
  else
    g_task_return_pointer (task, g_object_ref (r), g_object_unref);
  g_object_unref (task);
}

void
jaskel_query_execute_async (
    JaskelQuery *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (Q_PRIV (self)->queryable != NULL);
  // The task keeps the query alive until the operation is over. Its reference passes to
  // execute_async_done() as user data.
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, (gpointer) jaskel_query_execute_async);
  /* The step reports cancellation itself, in the library's domain. */
  g_task_set_check_cancellable (task, FALSE);
  JaskelQueryResult *r = jaskel_query_result_new_no_exec (self);
  jaskel_query_result_next_async (r, cancellable, execute_async_done, task);
  // Gives up this function's reference only; the callback meets the result again as its source
  // object.
  g_object_unref (r);
}

JaskelQueryResult *
jaskel_query_execute_finish (JaskelQuery *self, GAsyncResult *result, GError **error)
{
  (void) self;
  // Ownership of the result moves to the caller; NULL comes with the error set.
  return (JaskelQueryResult *) g_task_propagate_pointer (G_TASK (result), error);
}

static void
execute_insert_async_done (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  GError *err = NULL;
  gint64 id = 0;
  jaskel_query_result_next_internal_finish (JASKEL_QUERY_RESULT (source), res, &id, &err);
  if (err)
    {
      g_task_return_error (task, err);
    }
  else
    {
      // The id travels in a heap box because a gint64 need not fit in a pointer. The box also
      // keeps an id of 0 distinct from failure, where the pointer is NULL.
      gint64 *box = g_new (gint64, 1);
      *box = id;
      // g_free covers the case where the finish function is never called; otherwise the box passes
      // to it.
      g_task_return_pointer (task, box, g_free);
    }
  g_object_unref (task);
}

void
jaskel_query_execute_insert_async (
    JaskelQuery *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (Q_PRIV (self)->queryable != NULL);
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, (gpointer) jaskel_query_execute_insert_async);
  g_task_set_check_cancellable (task, FALSE);
  JaskelQueryResult *r = jaskel_query_result_new_no_exec (self);
  jaskel_query_result_next_internal_async (r, cancellable, 1, execute_insert_async_done, task);
  g_object_unref (r);
}

gint64
jaskel_query_execute_insert_finish (JaskelQuery *self, GAsyncResult *result, GError **error)
{
  (void) self;
  gint64 *box = (gint64 *) g_task_propagate_pointer (G_TASK (result), error);
  // No box means the task failed and error has been set; the 0 returned here is not an id.
  if (box == NULL)
    return 0;
  gint64 id = *box;
  g_free (box);
  return id;
}

/* ---- Whole results ---- */

static void
free_row_values (gpointer data)
{
  GPtrArray *row = (GPtrArray *) data;
  // Dropping the last reference frees the cells too, through free_boxed_value(), so releasing the
  // outer table releases everything.
  g_ptr_array_unref (row);
}

static void
free_boxed_value (gpointer data)
{
  GValue *v = (GValue *) data;
  if (v)
    {
      g_value_unset (v);
      g_free (v);
    }
}

GPtrArray *
jaskel_query_get_table (JaskelQuery *self, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_query_execute (self, NULL, &err);
  if (r == NULL)
    {
      if (err != NULL)
        g_propagate_error (error, err);
      return NULL;
    }
  // A query without rows returns this array empty; NULL is kept for failure.
  GPtrArray *rows = g_ptr_array_new_with_free_func (free_row_values);
  JaskelRecord *rec = JASKEL_RECORD (r);
  // The result is already on its first row after execution, so the loop reads before it advances.
  // Advancing first would lose that row.
  while (!jaskel_query_result_get_finished (r))
    {
      gint n = jaskel_record_get_field_count (rec);
      GPtrArray *row = g_ptr_array_new_full (n, free_boxed_value);
      for (gint i = 0; i < n && err == NULL; i++)
        {
          // A GValue must be zeroed before it is first initialised, hence g_new0.
          GValue *v = g_new0 (GValue, 1);
          jaskel_record_fetch (rec, i, v, &err);
          if (err)
            {
              // Not yet in the row, so the row's free function would miss it.
              g_free (v);
              break;
            }
          g_ptr_array_add (row, v);
        }
      // Added even when a fetch failed, so that the partly filled row is freed together with the
      // table below.
      g_ptr_array_add (rows, row);
      if (err == NULL)
        jaskel_record_set_next (JASKEL_RECORD_SET (r), &err);
      if (err)
        break;
    }
  g_object_unref (r);
  if (err)
    {
      g_ptr_array_unref (rows);
      JASKEL_PROPAGATE (error, err);
      return NULL;
    }
  return rows;
}

void
jaskel_query_print_table (JaskelQuery *self, FILE *fd, GError **error)
{
  g_return_if_fail (self != NULL);
  if (fd == NULL)
    fd = stderr;
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_query_execute (self, NULL, &err);
  if (r == NULL)
    {
      if (err != NULL)
        g_propagate_error (error, err);
      return;
    }
  JaskelRecord *rec = JASKEL_RECORD (r);
  gint n = 0;
  gchar **names = jaskel_record_field_names (rec, &n);
  // Column widths in bytes, starting from the header names and widened by the cells. printf pads
  // by bytes as well, so the two agree, though text with multi-byte characters looks narrower on
  // screen.
  std::vector<size_t> widths (n);
  for (gint i = 0; i < n; i++)
    widths[i] = strlen (names[i]);
  std::vector<std::vector<std::string>> rows;
  while (!jaskel_query_result_get_finished (r))
    {
      std::vector<std::string> row;
      for (gint i = 0; i < n; i++)
        {
          gchar *s = jaskel_record_fetch_string (rec, i, &err);
          if (err)
            break;
          /* A NULL field shows as an empty cell. */
          row.emplace_back (s ? s : "");
          g_free (s);
          if (row.back ().size () > widths[i])
            widths[i] = row.back ().size ();
        }
      // The break above leaves only the column loop; this one ends the row loop, before a short
      // row can be stored and later indexed past its end.
      if (err)
        break;
      rows.push_back (std::move (row));
      jaskel_record_set_next (JASKEL_RECORD_SET (r), &err);
      if (err)
        break;
    }
  g_object_unref (r);
  // Nothing has been written to fd yet, so a failure at any row leaves no partial table behind.
  if (err)
    {
      g_strfreev (names);
      JASKEL_PROPAGATE (error, err);
      return;
    }
  // Two extra dashes a column match the blanks around each cell: widths 2 and 5 give
  // "+----+-------+".
  std::string sep = "+";
  for (gint i = 0; i < n; i++)
    sep += std::string (widths[i] + 2, '-') + "+";
  sep += "\n";
  std::vector<std::string> formats (n);
  for (gint i = 0; i < n; i++)
    {
      // Builds a printf format for the column: width 5 gives " %5s |", which aligns the text to
      // the right.
      gchar *f = g_strdup_printf (" %%%lds |", (long) widths[i]);
      formats[i] = f;
      g_free (f);
    }
  GString *out = g_string_new (NULL);
  g_string_append (out, sep.c_str ());
  g_string_append (out, "|");
  // Names and cells are passed as arguments, not as formats, so a percent sign in them prints as
  // it is.
  for (gint i = 0; i < n; i++)
    g_string_append_printf (out, formats[i].c_str (), names[i]);
  g_string_append (out, "\n");
  g_string_append (out, sep.c_str ());
  for (auto &row : rows)
    {
      g_string_append (out, "|");
      for (gint i = 0; i < n; i++)
        g_string_append_printf (out, formats[i].c_str (), row[i].c_str ());
      g_string_append (out, "\n");
      g_string_append (out, sep.c_str ());
    }
  // The table is assembled in memory and written in one call, then flushed so that it appears at
  // once even on a buffered stream.
  fputs (out->str, fd);
  fflush (fd);
  g_string_free (out, TRUE);
  g_strfreev (names);
}
