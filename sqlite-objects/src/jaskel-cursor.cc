// Table cursors: walking a table's rows in the order of a sort column.
#include "jaskel-private.h"

// Walks the rows of a table by their position in a chosen sort order. Next, previous and absolute
// moves end in one function, which runs a prepared statement for the ROWID at a given offset and
// changes the cursor's position only on a hit. Getting the record then builds a row object from
// the stored ROWID. Because positions are offsets, rows added or deleted between moves shift what
// an offset refers to. The statement is prepared at the first move, so a table that cannot be
// walked is reported then and not when the cursor is made.
struct _JaskelTableCursor {
  GObject parent_instance;
  JaskelTable *table;
  // Zero-based position in the sort order. It is 0 before the first move as well, so it means
  // something only when positioned is set.
  gint64 offset;
  JaskelSortOrder sort_order;
  gchar *sort_column;
  // ROWID of the record at offset, as found by the last successful move.
  gint64 current;
  /* Whether a move has succeeded: any ROWID, 0 and negative ones
   * included, names a record. */
  gboolean positioned;
  // Prepared by the first move and kept; later moves bind a new offset to it.
  JaskelQuery *query;
};

static void jaskel_table_cursor_record_set_init (JaskelRecordSetInterface *iface);
static void jaskel_table_cursor_cursor_init (JaskelCursorInterface *iface);

G_DEFINE_TYPE_WITH_CODE (JaskelTableCursor, jaskel_table_cursor, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (JASKEL_TYPE_RECORD_SET, jaskel_table_cursor_record_set_init)
        G_IMPLEMENT_INTERFACE (JASKEL_TYPE_CURSOR, jaskel_table_cursor_cursor_init))

enum {
  PROP_0,
  PROP_TABLE,
  PROP_OFFSET,
  PROP_SORT_ORDER,
  PROP_SORT_COLUMN,
  PROP_FIELD_COUNT
};

static void
jaskel_table_cursor_init (JaskelTableCursor *self)
{
  // "sort-column" is not a construct property, so GObject does not apply its default and it has to
  // be set here. "sort-order" is one, and gets its default through set_property during
  // construction.
  self->sort_column = g_strdup ("ROWID");
  self->current = -1;
}

static void
jaskel_table_cursor_finalize (GObject *obj)
{
  JaskelTableCursor *self = JASKEL_TABLE_CURSOR (obj);
  if (self->table)
    g_object_unref (self->table);
  g_free (self->sort_column);
  if (self->query)
    g_object_unref (self->query);
  G_OBJECT_CLASS (jaskel_table_cursor_parent_class)->finalize (obj);
}

static void
jaskel_table_cursor_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  JaskelTableCursor *self = JASKEL_TABLE_CURSOR (obj);
  switch (id)
    {
    case PROP_TABLE:
      g_value_set_object (value, self->table);
      break;
    case PROP_OFFSET:
      g_value_set_int64 (value, self->offset);
      break;
    case PROP_SORT_ORDER:
      g_value_set_enum (value, self->sort_order);
      break;
    case PROP_SORT_COLUMN:
      g_value_set_string (value, self->sort_column);
      break;
    case PROP_FIELD_COUNT:
      g_value_set_int (value, jaskel_table_cursor_get_field_count (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_table_cursor_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  JaskelTableCursor *self = JASKEL_TABLE_CURSOR (obj);
  switch (id)
    {
    case PROP_TABLE:
      self->table = (JaskelTable *) g_value_dup_object (value);
      break;
    case PROP_SORT_ORDER:
      jaskel_table_cursor_set_sort_order (self, (JaskelSortOrder) g_value_get_enum (value));
      break;
    case PROP_SORT_COLUMN:
      jaskel_table_cursor_set_sort_column (self, g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_table_cursor_class_init (JaskelTableCursorClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->finalize = jaskel_table_cursor_finalize;
  oc->get_property = jaskel_table_cursor_get_property;
  oc->set_property = jaskel_table_cursor_set_property;
  const GParamFlags RO = (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (oc, PROP_TABLE,
      g_param_spec_object ("table", NULL, NULL, JASKEL_TYPE_TABLE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (
      oc, PROP_OFFSET, g_param_spec_int64 ("offset", NULL, NULL, G_MININT64, G_MAXINT64, 0, RO));
  g_object_class_install_property (oc, PROP_SORT_ORDER,
      g_param_spec_enum ("sort-order", NULL, NULL, JASKEL_TYPE_SORT_ORDER, JASKEL_SORT_ORDER_ASCENDING,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (oc, PROP_SORT_COLUMN,
      g_param_spec_string (
          "sort-column", NULL, NULL, "ROWID", (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (
      oc, PROP_FIELD_COUNT, g_param_spec_int ("field-count", NULL, NULL, G_MININT, G_MAXINT, 0, RO));
}

JaskelTableCursor *
jaskel_table_cursor_new (JaskelTable *table)
{
  g_return_val_if_fail (table != NULL, NULL);
  return (JaskelTableCursor *) g_object_new (JASKEL_TYPE_TABLE_CURSOR, "table", table, NULL);
}

JaskelTable *
jaskel_table_cursor_get_table (JaskelTableCursor *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->table;
}
gint64
jaskel_table_cursor_get_offset (JaskelTableCursor *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->offset;
}
JaskelSortOrder
jaskel_table_cursor_get_sort_order (JaskelTableCursor *self)
{
  g_return_val_if_fail (self != NULL, JASKEL_SORT_ORDER_ASCENDING);
  return self->sort_order;
}
const gchar *
jaskel_table_cursor_get_sort_column (JaskelTableCursor *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->sort_column;
}

// Counts the fields of the table, not of the cursor's own statement, which selects nothing but the
// ROWID.
gint
jaskel_table_cursor_get_field_count (JaskelTableCursor *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->table ? jaskel_table_get_field_count (self->table) : 0;
}

void
jaskel_table_cursor_set_sort_order (JaskelTableCursor *self, JaskelSortOrder value)
{
  g_return_if_fail (self != NULL);
  self->sort_order = value;
  // Needed for direct calls. Under g_object_set() GObject holds notifications back until the end
  // and merges this one with its own.
  g_object_notify (G_OBJECT (self), "sort-order");
}

void
jaskel_table_cursor_set_sort_column (JaskelTableCursor *self, const gchar *value)
{
  g_return_if_fail (self != NULL);
  g_free (self->sort_column);
  // NULL brings back the default, ordering by ROWID.
  self->sort_column = g_strdup (value ? value : "ROWID");
  g_object_notify (G_OBJECT (self), "sort-column");
}

/* Whether the table was made WITHOUT ROWID: its rows have no ROWID for a
 * cursor to walk them by. */
static gboolean
table_lacks_rowid (JaskelTable *table)
{
  // The name lands inside a string literal here, hence string escaping; move() puts it between
  // backticks and quotes it as an identifier instead.
  gchar *lit = jaskel_escape_string (jaskel_table_get_name (table));
  std::string sql = std::string ("SELECT `wr` FROM pragma_table_list ('") + lit + "');";
  g_free (lit);
  GError *err = NULL;
  gboolean without = FALSE;
  JaskelQuery *q = jaskel_queryable_prepare (jaskel_table_get_queryable (table), sql.c_str (), &err);
  JaskelQueryResult *r = q ? jaskel_query_execute (q, NULL, &err) : NULL;
  if (r && !jaskel_query_result_get_finished (r))
    without = jaskel_record_fetch_int64 (JASKEL_RECORD (r), 0, &err) != 0;
  g_clear_object (&r);
  g_clear_object (&q);
  g_clear_error (&err);
  return without;
}

/* Moves to offset n; TRUE when a record exists there.  FALSE with @error
 * set when SQLite fails, so that a broken statement or a damaged table is
 * not mistaken for the end of the rows. */
static gboolean
move (JaskelTableCursor *self, gint64 n, GError **error)
{
  GError *err = NULL;
  if (self->query == NULL)
    {
      // Identifiers cannot be bound as parameters, so they are quoted into the text and only the
      // offset is bound. Table "t" sorted by "name" descending gives: SELECT `ROWID` FROM `t`
      // ORDER BY `name` DESC LIMIT 1 OFFSET :offset;
      std::string sql = "SELECT `ROWID` FROM `"
                        + jaskel_quote_identifier (jaskel_table_get_name (self->table)) + "` ORDER BY `"
                        + jaskel_quote_identifier (self->sort_column) + "` "
                        + (self->sort_order == JASKEL_SORT_ORDER_DESCENDING ? "DESC" : "ASC")
                        + " LIMIT 1 OFFSET :offset;";
      self->query = jaskel_queryable_prepare (jaskel_table_get_queryable (self->table), sql.c_str (), &err);
      if (err)
        {
          // Asked only once preparing has failed, so a normal cursor pays for no additional query.
          if (table_lacks_rowid (self->table))
            {
              // Keeps the domain and code and replaces the text. This makes a new error, so err
              // must be freed, whereas the propagating call in the other branch takes err over.
              g_set_error (error, err->domain, err->code,
                  "Unable to create table cursor: table `%s' is a WITHOUT ROWID table, whose rows have no "
                  "ROWID to walk them by",
                  jaskel_table_get_name (self->table));
              g_error_free (err);
            }
          else
            g_propagate_prefixed_error (error, err, "Unable to create table cursor: ");
          return FALSE;
        }
    }
  // Tested after preparing, so a broken statement is reported even for a negative offset. SQLite
  // treats a negative OFFSET as 0, so without this test a step back from the first record would
  // find that record again.
  if (n < 0)
    return FALSE;
  gint64 rowid = 0;
  gboolean found = FALSE;
  jaskel_query_set_int64 (self->query, ":offset", n, &err);
  JaskelQueryResult *r = err ? NULL : jaskel_query_execute (self->query, NULL, &err);
  if (r)
    {
      if (!jaskel_query_result_get_finished (r))
        {
          rowid = jaskel_record_fetch_int64 (JASKEL_RECORD (r), 0, &err);
          found = err == NULL;
        }
      g_object_unref (r);
    }
  if (err)
    {
      g_propagate_prefixed_error (error, err, "Unable to move cursor: ");
      return FALSE;
    }
  // Past the last row the position is left alone. With 3 rows and the cursor at offset 2, next
  // asks for offset 3, gets FALSE and stays at 2, so previous then goes to 1.
  if (!found)
    return FALSE;
  g_debug ("Offset: %lld", (long long) n);
  // The position is complete before the notification goes out, so a handler that reads the cursor
  // sees the new record.
  self->current = rowid;
  self->positioned = TRUE;
  self->offset = n;
  g_object_notify (G_OBJECT (self), "offset");
  return TRUE;
}

static gboolean
cursor_next (JaskelRecordSet *rs, GError **error)
{
  JaskelTableCursor *self = JASKEL_TABLE_CURSOR (rs);
  /* A new cursor stands before the first record. */
  return move (self, self->positioned ? self->offset + 1 : 0, error);
}

// From offset 0 this asks for -1, which move() answers with FALSE and no error: reaching the start
// is not a failure.
static gboolean
cursor_previous (JaskelCursor *c, GError **error)
{
  JaskelTableCursor *self = JASKEL_TABLE_CURSOR (c);
  if (!self->positioned)
    return FALSE;
  return move (self, self->offset - 1, error);
}

// Here, unlike in next and previous, an offset without a record is an error, OUT_OF_RANGE. An
// error set by move() itself is passed on unchanged.
static gboolean
cursor_move_to (JaskelCursor *c, gint64 offset, GError **error)
{
  GError *err = NULL;
  if (!move (JASKEL_TABLE_CURSOR (c), offset, &err))
    {
      if (err)
        g_propagate_error (error, err);
      else
        g_set_error_literal (
            error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, jaskel_sqlite_errstr (SQLITE_RANGE));
      return FALSE;
    }
  return TRUE;
}

static GObject *
cursor_get (JaskelCursor *c, GError **error)
{
  JaskelTableCursor *self = JASKEL_TABLE_CURSOR (c);
  /* A row object with an id of 0 or below stands for a record not stored
   * yet, so such a record cannot be handed out as one. */
  if (!self->positioned || self->current <= 0)
    {
      g_set_error_literal (
          error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, jaskel_sqlite_errstr (SQLITE_RANGE));
      return NULL;
    }
  return G_OBJECT (jaskel_row_new (self->table, self->current));
}

static void
jaskel_table_cursor_record_set_init (JaskelRecordSetInterface *iface)
{
  iface->next = cursor_next;
}

static void
jaskel_table_cursor_cursor_init (JaskelCursorInterface *iface)
{
  iface->previous = cursor_previous;
  iface->get = cursor_get;
  iface->move_to = cursor_move_to;
}
