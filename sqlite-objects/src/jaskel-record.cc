// Record, record set, mutable record and cursor interfaces with their
// default operations.
#include "jaskel-private.h"

G_DEFINE_INTERFACE (JaskelRecord, jaskel_record, G_TYPE_OBJECT)
G_DEFINE_INTERFACE (JaskelRecordSet, jaskel_record_set, G_TYPE_OBJECT)
G_DEFINE_INTERFACE (JaskelMutableRecord, jaskel_mutable_record, JASKEL_TYPE_RECORD)
G_DEFINE_INTERFACE (JaskelCursor, jaskel_cursor, JASKEL_TYPE_RECORD_SET)

#define RI(self) JASKEL_RECORD_GET_IFACE (self)
#define MI(self) JASKEL_MUTABLE_RECORD_GET_IFACE (self)

/* The public entry point of a record operation that a loop over a query
 * result calls for every row: a plain query result goes straight to its
 * own implementation, a jump that keeps no registers, while the check of
 * a missing record and the interface look-up of any other record live
 * apart, in NAME_slow, which names the public function in its messages as
 * the checks in it would have.  ZERO is what a failed check returns. */
#define JASKEL_RECORD_DISPATCH(ret, name, iface, slot, direct, zero, params, args)           \
  G_GNUC_NO_INLINE static ret name##_slow params                                             \
  {                                                                                          \
    if (self == NULL)                                                                        \
      {                                                                                      \
        g_return_if_fail_warning (G_LOG_DOMAIN, #name, "self != NULL");                      \
        return zero;                                                                         \
      }                                                                                      \
    if (iface (self)->slot == NULL)                                                          \
      {                                                                                      \
        g_return_if_fail_warning (G_LOG_DOMAIN, #name, #iface " (self)->" #slot " != NULL"); \
        return zero;                                                                         \
      }                                                                                      \
    return iface (self)->slot args;                                                          \
  }                                                                                          \
  ret name params                                                                            \
  {                                                                                          \
    if (G_LIKELY (self != NULL) && JASKEL_IS_EXACT_QUERY_RESULT (self))                      \
      return direct args;                                                                    \
    return name##_slow args;                                                                 \
  }

/* ---- JaskelRecord defaults ---- */

static gchar **
record_real_field_names (JaskelRecord *self, gint *length)
{
  gint n = jaskel_record_get_field_count (self);
  if (n < 0)
    n = 0;
  gchar **names = g_new0 (gchar *, n + 1);
  for (gint i = 0; i < n; i++)
    {
      GError *err = NULL;
      names[i] = jaskel_record_field_name (self, i, &err);
      if (err)
        {
          jaskel_log_uncaught (err);
          g_error_free (err);
          names[i] = g_strdup ("");
        }
    }
  if (length)
    *length = n;
  return names;
}

static GValue *
record_real_get (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (field != NULL, NULL);
  GError *err = NULL;
  gint idx = jaskel_record_field_index (self, field, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  GValue v = G_VALUE_INIT;
  jaskel_record_fetch (self, idx, &v, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  GValue *r = g_new0 (GValue, 1);
  g_value_init (r, G_VALUE_TYPE (&v));
  g_value_copy (&v, r);
  g_value_unset (&v);
  return r;
}

static JaskelRow *
record_real_get_foreign_row (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (field != NULL, NULL);
  GError *err = NULL;
  gint idx = jaskel_record_field_index (self, field, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  JaskelRow *r = jaskel_record_fetch_foreign_row (self, idx, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  return r;
}

static GValueArray *
record_real_fetch_row (JaskelRecord *self, GError **error)
{
  gint n = jaskel_record_get_field_count (self);
  GValueArray *arr = g_value_array_new (n > 0 ? n : 0);
  for (gint i = 0; i < n; i++)
    {
      GError *err = NULL;
      GValue v = G_VALUE_INIT;
      jaskel_record_fetch (self, i, &v, &err);
      if (JASKEL_PROPAGATE (error, err))
        {
          g_value_array_free (arr);
          return NULL;
        }
      g_value_array_append (arr, &v);
      g_value_unset (&v);
    }
  return arr;
}

static void
record_real_fetch_with_type (JaskelRecord *self, GType requested, gint field, GValue *result, GError **error)
{
  GError *err = NULL;
  GValue v = G_VALUE_INIT;
  jaskel_record_fetch (self, field, &v, &err);
  if (JASKEL_PROPAGATE (error, err))
    return;
  if (G_VALUE_TYPE (&v) == requested || G_VALUE_HOLDS (&v, requested))
    {
      *result = v;
      return;
    }
  GValue t = G_VALUE_INIT;
  g_value_init (&t, requested);
  if (g_value_transform (&v, &t))
    {
      g_value_unset (&v);
      *result = t;
      return;
    }
  g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_DATA_TYPE, "Unable to transform %s to %s.",
      g_type_name (G_VALUE_TYPE (&v)), g_type_name (requested));
  g_value_unset (&t);
  g_value_unset (&v);
}

static gboolean
fetch_typed (JaskelRecord *self, GType t, gint field, GValue *out, GError **error)
{
  GError *err = NULL;
  jaskel_record_fetch_with_type (self, t, field, out, &err);
  return !JASKEL_PROPAGATE (error, err);
}

static gchar *
record_real_fetch_string (JaskelRecord *self, gint field, GError **error)
{
  GValue v = G_VALUE_INIT;
  if (!fetch_typed (self, G_TYPE_STRING, field, &v, error))
    return NULL;
  gchar *r = g_value_dup_string (&v);
  g_value_unset (&v);
  return r;
}

static gint
record_real_fetch_int (JaskelRecord *self, gint field, GError **error)
{
  GValue v = G_VALUE_INIT;
  if (!fetch_typed (self, G_TYPE_INT, field, &v, error))
    return 0;
  gint r = g_value_get_int (&v);
  g_value_unset (&v);
  return r;
}

static gint64
record_real_fetch_int64 (JaskelRecord *self, gint field, GError **error)
{
  GValue v = G_VALUE_INIT;
  if (!fetch_typed (self, G_TYPE_INT64, field, &v, error))
    return 0;
  gint64 r = g_value_get_int64 (&v);
  g_value_unset (&v);
  return r;
}

static gdouble
record_real_fetch_double (JaskelRecord *self, gint field, GError **error)
{
  GValue v = G_VALUE_INIT;
  if (!fetch_typed (self, G_TYPE_DOUBLE, field, &v, error))
    return 0.0;
  gdouble r = g_value_get_double (&v);
  g_value_unset (&v);
  return r;
}

static guint8 *
record_real_fetch_blob (JaskelRecord *self, gint field, gint *length, GError **error)
{
  if (length)
    *length = 0;
  GValue v = G_VALUE_INIT;
  if (!fetch_typed (self, G_TYPE_BYTE_ARRAY, field, &v, error))
    return NULL;
  GByteArray *a = (GByteArray *) g_value_get_boxed (&v);
  guint8 *r = NULL;
  if (a != NULL && a->data != NULL && a->len > 0)
    {
      r = (guint8 *) g_memdup2 (a->data, a->len);
      if (length)
        *length = (gint) a->len;
    }
  g_value_unset (&v);
  return r;
}

static gint64
record_real_fetch_time_t (JaskelRecord *self, gint field, GError **error)
{
  return jaskel_record_fetch_int64 (self, field, error);
}

#define NAME_FORM(ret, fn, fetchfn, zero)                                \
  static ret fn (JaskelRecord *self, const gchar *field, GError **error) \
  {                                                                      \
    g_return_val_if_fail (field != NULL, zero);                          \
    GError *err = NULL;                                                  \
    gint idx = jaskel_record_field_index (self, field, &err);            \
    if (JASKEL_PROPAGATE (error, err))                                   \
      return zero;                                                       \
    ret r = fetchfn (self, idx, &err);                                   \
    if (JASKEL_PROPAGATE (error, err))                                   \
      return zero;                                                       \
    return r;                                                            \
  }

NAME_FORM (gchar *, record_real_get_string, jaskel_record_fetch_string, NULL)
NAME_FORM (gint, record_real_get_int, jaskel_record_fetch_int, 0)
NAME_FORM (gint64, record_real_get_int64, jaskel_record_fetch_int64, 0)
NAME_FORM (gdouble, record_real_get_double, jaskel_record_fetch_double, 0.0)
NAME_FORM (gint64, record_real_get_time_t, jaskel_record_fetch_time_t, 0)

static guint8 *
record_real_get_blob (JaskelRecord *self, const gchar *field, gint *length, GError **error)
{
  if (length)
    *length = 0;
  g_return_val_if_fail (field != NULL, NULL);
  GError *err = NULL;
  gint idx = jaskel_record_field_index (self, field, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  guint8 *r = jaskel_record_fetch_blob (self, idx, length, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  return r;
}

static void
jaskel_record_default_init (JaskelRecordInterface *iface)
{
  iface->field_names = record_real_field_names;
  iface->get = record_real_get;
  iface->get_foreign_row = record_real_get_foreign_row;
  iface->fetch_row = record_real_fetch_row;
  iface->fetch_with_type = record_real_fetch_with_type;
  iface->fetch_string = record_real_fetch_string;
  iface->get_string = record_real_get_string;
  iface->fetch_int = record_real_fetch_int;
  iface->get_int = record_real_get_int;
  iface->fetch_int64 = record_real_fetch_int64;
  iface->get_int64 = record_real_get_int64;
  iface->fetch_double = record_real_fetch_double;
  iface->get_double = record_real_get_double;
  iface->fetch_blob = record_real_fetch_blob;
  iface->get_blob = record_real_get_blob;
  iface->fetch_time_t = record_real_fetch_time_t;
  iface->get_time_t = record_real_get_time_t;
  g_object_interface_install_property (
      iface, g_param_spec_int ("field-count", "field-count", "field-count", G_MININT, G_MAXINT, 0,
                 (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
}

/* Dispatchers. */
gchar *
jaskel_record_field_name (JaskelRecord *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (RI (self)->field_name != NULL, NULL);
  return RI (self)->field_name (self, field, error);
}
gint
jaskel_record_field_index (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (RI (self)->field_index != NULL, 0);
  return RI (self)->field_index (self, field, error);
}
gchar **
jaskel_record_field_names (JaskelRecord *self, gint *length)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (RI (self)->field_names != NULL, NULL);
  return RI (self)->field_names (self, length);
}
GType
jaskel_record_field_type (JaskelRecord *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, G_TYPE_INVALID);
  g_return_val_if_fail (RI (self)->field_type != NULL, G_TYPE_INVALID);
  return RI (self)->field_type (self, field, error);
}
JASKEL_RECORD_DISPATCH (void, jaskel_record_fetch, RI, fetch, jaskel_query_result_record_fetch, ,
    (JaskelRecord * self, gint field, GValue *result, GError **error), (self, field, result, error))
GValue *
jaskel_record_get (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (RI (self)->get != NULL, NULL);
  return RI (self)->get (self, field, error);
}
JaskelRow *
jaskel_record_fetch_foreign_row (JaskelRecord *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (RI (self)->fetch_foreign_row != NULL, NULL);
  return RI (self)->fetch_foreign_row (self, field, error);
}
JaskelRow *
jaskel_record_get_foreign_row (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (RI (self)->get_foreign_row != NULL, NULL);
  return RI (self)->get_foreign_row (self, field, error);
}
GValueArray *
jaskel_record_fetch_row (JaskelRecord *self, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (RI (self)->fetch_row != NULL, NULL);
  return RI (self)->fetch_row (self, error);
}
void
jaskel_record_fetch_with_type (
    JaskelRecord *self, GType requested_type, gint field, GValue *result, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (RI (self)->fetch_with_type != NULL);
  RI (self)->fetch_with_type (self, requested_type, field, result, error);
}
JASKEL_RECORD_DISPATCH (gchar *, jaskel_record_fetch_string, RI, fetch_string,
    jaskel_query_result_record_fetch_string, NULL, (JaskelRecord * self, gint field, GError **error),
    (self, field, error))
gchar *
jaskel_record_get_string (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (RI (self)->get_string != NULL, NULL);
  return RI (self)->get_string (self, field, error);
}
JASKEL_RECORD_DISPATCH (gint, jaskel_record_fetch_int, RI, fetch_int, jaskel_query_result_record_fetch_int, 0,
    (JaskelRecord * self, gint field, GError **error), (self, field, error))
gint
jaskel_record_get_int (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (RI (self)->get_int != NULL, 0);
  return RI (self)->get_int (self, field, error);
}
JASKEL_RECORD_DISPATCH (gint64, jaskel_record_fetch_int64, RI, fetch_int64,
    jaskel_query_result_record_fetch_int64, 0, (JaskelRecord * self, gint field, GError **error),
    (self, field, error))
gint64
jaskel_record_get_int64 (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (RI (self)->get_int64 != NULL, 0);
  return RI (self)->get_int64 (self, field, error);
}
JASKEL_RECORD_DISPATCH (gdouble, jaskel_record_fetch_double, RI, fetch_double,
    jaskel_query_result_record_fetch_double, 0.0, (JaskelRecord * self, gint field, GError **error),
    (self, field, error))
gdouble
jaskel_record_get_double (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, 0.0);
  g_return_val_if_fail (RI (self)->get_double != NULL, 0.0);
  return RI (self)->get_double (self, field, error);
}
JASKEL_RECORD_DISPATCH (guint8 *, jaskel_record_fetch_blob, RI, fetch_blob,
    jaskel_query_result_record_fetch_blob, NULL,
    (JaskelRecord * self, gint field, gint *length, GError **error), (self, field, length, error))
guint8 *
jaskel_record_get_blob (JaskelRecord *self, const gchar *field, gint *length, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (RI (self)->get_blob != NULL, NULL);
  return RI (self)->get_blob (self, field, length, error);
}
gint64
jaskel_record_fetch_time_t (JaskelRecord *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (RI (self)->fetch_time_t != NULL, 0);
  return RI (self)->fetch_time_t (self, field, error);
}
gint64
jaskel_record_get_time_t (JaskelRecord *self, const gchar *field, GError **error)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (RI (self)->get_time_t != NULL, 0);
  return RI (self)->get_time_t (self, field, error);
}
gint
jaskel_record_get_field_count (JaskelRecord *self)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (RI (self)->get_field_count != NULL, 0);
  return RI (self)->get_field_count (self);
}

/* ---- JaskelRecordSet ---- */

static void
jaskel_record_set_default_init (JaskelRecordSetInterface *iface)
{
  (void) iface;
}

JASKEL_RECORD_DISPATCH (gboolean, jaskel_record_set_next, JASKEL_RECORD_SET_GET_IFACE, next,
    jaskel_query_result_record_next, FALSE, (JaskelRecordSet * self, GError **error), (self, error))

/* ---- JaskelMutableRecord defaults ---- */

static void
mut_real_set (JaskelMutableRecord *self, const gchar *field, const GValue *value, GError **error)
{
  g_return_if_fail (field != NULL);
  g_return_if_fail (value != NULL);
  GError *err = NULL;
  gint idx = jaskel_record_field_index (JASKEL_RECORD (self), field, &err);
  if (JASKEL_PROPAGATE (error, err))
    return;
  jaskel_mutable_record_put (self, idx, value, error);
}

static void
put_owned (JaskelMutableRecord *self, gint field, GValue *v, GError **error)
{
  jaskel_mutable_record_put (self, field, v, error);
  g_value_unset (v);
}

static void
mut_real_put_null (JaskelMutableRecord *self, gint field, GError **error)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_POINTER);
  put_owned (self, field, &v, error);
}

static void
mut_real_put_string (JaskelMutableRecord *self, gint field, const gchar *value, GError **error)
{
  if (value == NULL)
    {
      jaskel_mutable_record_put_null (self, field, error);
      return;
    }
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, value);
  put_owned (self, field, &v, error);
}

static void
mut_real_put_int (JaskelMutableRecord *self, gint field, gint value, GError **error)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_INT);
  g_value_set_int (&v, value);
  put_owned (self, field, &v, error);
}

static void
mut_real_put_int64 (JaskelMutableRecord *self, gint field, gint64 value, GError **error)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_INT64);
  g_value_set_int64 (&v, value);
  put_owned (self, field, &v, error);
}

static void
mut_real_put_double (JaskelMutableRecord *self, gint field, gdouble value, GError **error)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_DOUBLE);
  g_value_set_double (&v, value);
  put_owned (self, field, &v, error);
}

static void
mut_real_put_blob (JaskelMutableRecord *self, gint field, const guint8 *value, gint length, GError **error)
{
  GByteArray *a = g_byte_array_new ();
  if (value != NULL && length > 0)
    g_byte_array_append (a, value, length);
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_BYTE_ARRAY);
  g_value_take_boxed (&v, a);
  put_owned (self, field, &v, error);
}

static void
mut_real_put_time_t (JaskelMutableRecord *self, gint field, gint64 value, GError **error)
{
  jaskel_mutable_record_put_int64 (self, field, value, error);
}

static gboolean
name_index (JaskelMutableRecord *self, const gchar *field, gint *idx, GError **error)
{
  g_return_val_if_fail (field != NULL, FALSE);
  GError *err = NULL;
  *idx = jaskel_record_field_index (JASKEL_RECORD (self), field, &err);
  return !JASKEL_PROPAGATE (error, err);
}

static void
mut_real_set_string (JaskelMutableRecord *self, const gchar *field, const gchar *value, GError **error)
{
  gint i;
  if (name_index (self, field, &i, error))
    jaskel_mutable_record_put_string (self, i, value, error);
}
static void
mut_real_set_null (JaskelMutableRecord *self, const gchar *field, GError **error)
{
  gint i;
  if (name_index (self, field, &i, error))
    jaskel_mutable_record_put_null (self, i, error);
}
static void
mut_real_set_int (JaskelMutableRecord *self, const gchar *field, gint value, GError **error)
{
  gint i;
  if (name_index (self, field, &i, error))
    jaskel_mutable_record_put_int (self, i, value, error);
}
static void
mut_real_set_int64 (JaskelMutableRecord *self, const gchar *field, gint64 value, GError **error)
{
  gint i;
  if (name_index (self, field, &i, error))
    jaskel_mutable_record_put_int64 (self, i, value, error);
}
static void
mut_real_set_double (JaskelMutableRecord *self, const gchar *field, gdouble value, GError **error)
{
  gint i;
  if (name_index (self, field, &i, error))
    jaskel_mutable_record_put_double (self, i, value, error);
}
static void
mut_real_set_blob (
    JaskelMutableRecord *self, const gchar *field, const guint8 *value, gint length, GError **error)
{
  gint i;
  if (name_index (self, field, &i, error))
    jaskel_mutable_record_put_blob (self, i, value, length, error);
}
static void
mut_real_set_time_t (JaskelMutableRecord *self, const gchar *field, gint64 value, GError **error)
{
  gint i;
  if (name_index (self, field, &i, error))
    jaskel_mutable_record_put_time_t (self, i, value, error);
}

static void
jaskel_mutable_record_default_init (JaskelMutableRecordInterface *iface)
{
  iface->set = mut_real_set;
  iface->put_string = mut_real_put_string;
  iface->set_string = mut_real_set_string;
  iface->put_null = mut_real_put_null;
  iface->set_null = mut_real_set_null;
  iface->put_int = mut_real_put_int;
  iface->set_int = mut_real_set_int;
  iface->put_int64 = mut_real_put_int64;
  iface->set_int64 = mut_real_set_int64;
  iface->put_double = mut_real_put_double;
  iface->set_double = mut_real_set_double;
  iface->put_blob = mut_real_put_blob;
  iface->set_blob = mut_real_set_blob;
  iface->put_time_t = mut_real_put_time_t;
  iface->set_time_t = mut_real_set_time_t;
}

void
jaskel_mutable_record_put (JaskelMutableRecord *self, gint field, const GValue *value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->put != NULL);
  MI (self)->put (self, field, value, error);
}
void
jaskel_mutable_record_set (JaskelMutableRecord *self, const gchar *field, const GValue *value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->set != NULL);
  MI (self)->set (self, field, value, error);
}
void
jaskel_mutable_record_put_string (JaskelMutableRecord *self, gint field, const gchar *value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->put_string != NULL);
  MI (self)->put_string (self, field, value, error);
}
void
jaskel_mutable_record_set_string (
    JaskelMutableRecord *self, const gchar *field, const gchar *value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->set_string != NULL);
  MI (self)->set_string (self, field, value, error);
}
void
jaskel_mutable_record_put_null (JaskelMutableRecord *self, gint field, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->put_null != NULL);
  MI (self)->put_null (self, field, error);
}
void
jaskel_mutable_record_set_null (JaskelMutableRecord *self, const gchar *field, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->set_null != NULL);
  MI (self)->set_null (self, field, error);
}
void
jaskel_mutable_record_put_int (JaskelMutableRecord *self, gint field, gint value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->put_int != NULL);
  MI (self)->put_int (self, field, value, error);
}
void
jaskel_mutable_record_set_int (JaskelMutableRecord *self, const gchar *field, gint value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->set_int != NULL);
  MI (self)->set_int (self, field, value, error);
}
void
jaskel_mutable_record_put_int64 (JaskelMutableRecord *self, gint field, gint64 value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->put_int64 != NULL);
  MI (self)->put_int64 (self, field, value, error);
}
void
jaskel_mutable_record_set_int64 (JaskelMutableRecord *self, const gchar *field, gint64 value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->set_int64 != NULL);
  MI (self)->set_int64 (self, field, value, error);
}
void
jaskel_mutable_record_put_double (JaskelMutableRecord *self, gint field, gdouble value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->put_double != NULL);
  MI (self)->put_double (self, field, value, error);
}
void
jaskel_mutable_record_set_double (
    JaskelMutableRecord *self, const gchar *field, gdouble value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->set_double != NULL);
  MI (self)->set_double (self, field, value, error);
}
void
jaskel_mutable_record_put_blob (
    JaskelMutableRecord *self, gint field, const guint8 *value, gint length, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->put_blob != NULL);
  MI (self)->put_blob (self, field, value, length, error);
}
void
jaskel_mutable_record_set_blob (
    JaskelMutableRecord *self, const gchar *field, const guint8 *value, gint length, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->set_blob != NULL);
  MI (self)->set_blob (self, field, value, length, error);
}
void
jaskel_mutable_record_put_time_t (JaskelMutableRecord *self, gint field, gint64 value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->put_time_t != NULL);
  MI (self)->put_time_t (self, field, value, error);
}
void
jaskel_mutable_record_set_time_t (JaskelMutableRecord *self, const gchar *field, gint64 value, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->set_time_t != NULL);
  MI (self)->set_time_t (self, field, value, error);
}
void
jaskel_mutable_record_save (JaskelMutableRecord *self, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->save != NULL);
  MI (self)->save (self, error);
}
void
jaskel_mutable_record_delete (JaskelMutableRecord *self, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (MI (self)->delete_ != NULL);
  MI (self)->delete_ (self, error);
}

/* ---- JaskelCursor ---- */

static void
jaskel_cursor_default_init (JaskelCursorInterface *iface)
{
  (void) iface;
}

gboolean
jaskel_cursor_previous (JaskelCursor *self, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (JASKEL_CURSOR_GET_IFACE (self)->previous != NULL, FALSE);
  return JASKEL_CURSOR_GET_IFACE (self)->previous (self, error);
}
GObject *
jaskel_cursor_get (JaskelCursor *self, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (JASKEL_CURSOR_GET_IFACE (self)->get != NULL, NULL);
  return JASKEL_CURSOR_GET_IFACE (self)->get (self, error);
}
gboolean
jaskel_cursor_move_to (JaskelCursor *self, gint64 offset, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (JASKEL_CURSOR_GET_IFACE (self)->move_to != NULL, FALSE);
  return JASKEL_CURSOR_GET_IFACE (self)->move_to (self, offset, error);
}

void
jaskel_cursor_first (JaskelCursor *self, GError **error)
{
  g_return_if_fail (self != NULL);
  jaskel_cursor_move_to (self, 0, error);
}

void
jaskel_cursor_last (JaskelCursor *self, GError **error)
{
  g_return_if_fail (self != NULL);
  for (;;)
    {
      GError *err = NULL;
      gboolean more = jaskel_record_set_next (JASKEL_RECORD_SET (self), &err);
      if (JASKEL_PROPAGATE (error, err) || !more)
        return;
    }
}
