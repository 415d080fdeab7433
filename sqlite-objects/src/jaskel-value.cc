// Conversions between SQLite and GLib values, and value arrays.
#include "jaskel-private.h"
#include <new>
#include <vector>

// SQL NULL maps to G_TYPE_POINTER, so a null column still has a valid GType. G_TYPE_INVALID is
// kept for failure, which also sets the error.
GType
jaskel_sqlite_type_to_g_type (gint sqlite_type, GError **error)
{
  switch (sqlite_type)
    {
    case SQLITE_INTEGER:
      return G_TYPE_INT64;
    case SQLITE_FLOAT:
      return G_TYPE_DOUBLE;
    case SQLITE_TEXT:
      return G_TYPE_STRING;
    case SQLITE_BLOB:
      return G_TYPE_BYTE_ARRAY;
    case SQLITE_NULL:
      return G_TYPE_POINTER;
    default:
      g_set_error_literal (error, JASKEL_ERROR, JASKEL_ERROR_DATA_TYPE, "Data type unsupported.");
      return G_TYPE_INVALID;
    }
}

// The comparison is exact and case-sensitive: "INTEGER" gives G_TYPE_INT64, while "integer" sets
// the error and gives G_TYPE_INVALID. A NULL name is a caller's mistake and returns G_TYPE_INVALID
// without setting the error.
GType
jaskel_sqlite_type_string_to_g_type (const gchar *stype, GError **error)
{
  g_return_val_if_fail (stype != NULL, G_TYPE_INVALID);
  if (strcmp (stype, "INTEGER") == 0)
    return G_TYPE_INT64;
  if (strcmp (stype, "TEXT") == 0)
    return G_TYPE_STRING;
  if (strcmp (stype, "FLOAT") == 0)
    return G_TYPE_DOUBLE;
  if (strcmp (stype, "NULL") == 0)
    return G_TYPE_POINTER;
  if (strcmp (stype, "BLOB") == 0)
    return G_TYPE_BYTE_ARRAY;
  g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_DATA_TYPE, "Unknown datatype (\"%s\")", stype);
  return G_TYPE_INVALID;
}

// The result must be zero-filled (G_VALUE_INIT), since each branch initialises it with the type it
// finds. The caller unsets it afterwards. If the SQLite value is NULL, the result is left
// uninitialised.
void
jaskel_sqlite_value_to_g_value (sqlite3_value *value, GValue *result)
{
  g_return_if_fail (value != NULL);
  switch (sqlite3_value_type (value))
    {
    case SQLITE_INTEGER:
      g_value_init (result, G_TYPE_INT64);
      g_value_set_int64 (result, sqlite3_value_int64 (value));
      break;
    case SQLITE_FLOAT:
      g_value_init (result, G_TYPE_DOUBLE);
      g_value_set_double (result, sqlite3_value_double (value));
      break;
    case SQLITE_TEXT:
      g_value_init (result, G_TYPE_STRING);
      // The text belongs to SQLite and may go away with the sqlite3_value, so the GValue takes a
      // copy.
      g_value_set_string (result, (const gchar *) sqlite3_value_text (value));
      break;
      case SQLITE_BLOB: {
        // The blob is fetched before its size, the order SQLite advises, so that the size
        // describes the form just returned. A zero-length blob comes back as a NULL pointer, hence
        // the test before appending; the result is then an empty byte array, not a null.
        const void *data = sqlite3_value_blob (value);
        int n = sqlite3_value_bytes (value);
        GByteArray *a = g_byte_array_sized_new (n);
        if (n > 0)
          g_byte_array_append (a, (const guint8 *) data, n);
        g_value_init (result, G_TYPE_BYTE_ARRAY);
        // Hands over the only reference, so the array is released when the GValue is unset.
        g_value_take_boxed (result, a);
        break;
      }
    default:
      g_value_init (result, G_TYPE_POINTER);
      g_value_set_pointer (result, NULL);
      break;
    }
}

// The caller owns the returned array. Values keep their order, and a count of 0 gives an empty
// array.
GValueArray *
jaskel_sqlite_value_array_to_g_value_array (sqlite3_value **values, gint count)
{
  GValueArray *arr = g_value_array_new (count);
  for (gint i = 0; i < count; i++)
    {
      GValue v = G_VALUE_INIT;
      jaskel_sqlite_value_to_g_value (values[i], &v);
      g_value_array_append (arr, &v);
      // The append stored a copy, so the local value must release its own string or byte array on
      // each round.
      g_value_unset (&v);
    }
  return arr;
}

// Values of different types are unequal, with no numeric conversion: an int64 1 does not equal a
// double 1.0. Types beyond those compared below are reported and count as unequal.
gboolean
jaskel_value_equal (const GValue *a, const GValue *b)
{
  g_return_val_if_fail (a != NULL, FALSE);
  g_return_val_if_fail (b != NULL, FALSE);
  GType ta = G_VALUE_TYPE (a);
  if (ta != G_VALUE_TYPE (b) && !G_VALUE_HOLDS (b, ta))
    return FALSE;
  if (ta == G_TYPE_INT64)
    return g_value_get_int64 (a) == g_value_get_int64 (b);
  if (ta == G_TYPE_STRING)
    {
      const gchar *sa = g_value_get_string (a), *sb = g_value_get_string (b);
      // Two NULL strings are equal, but a NULL string differs from an empty one.
      if (sa == NULL || sb == NULL)
        return sa == sb;
      return strcmp (sa, sb) == 0;
    }
  if (ta == G_TYPE_DOUBLE)
    return g_value_get_double (a) == g_value_get_double (b);
  if (ta == G_TYPE_BYTE_ARRAY)
    {
      GByteArray *ba = (GByteArray *) g_value_get_boxed (a), *bb = (GByteArray *) g_value_get_boxed (b);
      // Unlike strings, a NULL byte array counts as empty and equals one of length 0. The length
      // test before memcmp keeps a NULL array from being dereferenced.
      guint la = ba ? ba->len : 0, lb = bb ? bb->len : 0;
      if (la != lb)
        return FALSE;
      return la == 0 || memcmp (ba->data, bb->data, la) == 0;
    }
  if (ta == G_TYPE_POINTER)
    return g_value_get_pointer (a) == g_value_get_pointer (b);
  jaskel_critical ("jaskel_value_equal not implemented for %s type.", g_type_name (ta));
  return FALSE;
}

gboolean
jaskel_check_type (GType t)
{
  return t == G_TYPE_INT64 || t == G_TYPE_DOUBLE || t == G_TYPE_STRING || t == G_TYPE_BYTE_ARRAY
         || t == G_TYPE_POINTER || t == G_TYPE_INT || t == G_TYPE_FLOAT;
}

// Doubles each single quote, as SQL literals require: it's becomes it''s. The surrounding quotes
// are not added. The caller releases the result with g_free.
gchar *
jaskel_escape_string (const gchar *str)
{
  g_return_val_if_fail (str != NULL, NULL);
  GString *s = g_string_new (NULL);
  for (const gchar *p = str; *p; p++)
    {
      if (*p == '\'')
        g_string_append_c (s, '\'');
      g_string_append_c (s, *p);
    }
  return g_string_free (s, FALSE);
}

/* ---- Value arrays ---- */

struct ValueArrayPriv {
  // A strong reference to the array that slots may read through to; NULL for an array that stands
  // alone.
  JaskelValueArray *source = nullptr;
  // Tells an array with slots of its own, even zero of them, from a copy that has written nothing
  // yet and takes its length from the source.
  bool has_own = false;
  // Each entry is a heap GValue owned by this array, or null for an empty slot. Erasing or
  // overwriting an entry does not free it; that takes free_value.
  std::vector<GValue *> own;
  bool has_map = false;
  // For each slot, the index in the source it reads from, or -1 when the slot is held in own. With
  // {0, -1, 1}, slot 0 reads source slot 0, slot 1 is our own and slot 2 reads source slot 1.
  std::vector<int> map;
  /* 1 while no one outside the library holds the array, so that no one
   * can listen to it either. */
  gint unshared = 0;
};

// G_DEFINE_TYPE_WITH_PRIVATE looks for a type with exactly this name.
typedef ValueArrayPriv JaskelValueArrayPrivate;
#define VA_PRIV(o) ((ValueArrayPriv *) jaskel_value_array_get_instance_private (o))

G_DEFINE_TYPE_WITH_PRIVATE (JaskelValueArray, jaskel_value_array, G_TYPE_OBJECT)

enum {
  VA_PROP_0,
  VA_PROP_SOURCE,
  VA_PROP_LENGTH
};
enum {
  // Carries the old and the new position; a new position of -1 means the value is removed. Both
  // signals are emitted with the detail "before" ahead of the change and with no detail after it.
  VA_POSITION_CHANGED,
  VA_VALUE_CHANGED,
  VA_N_SIGNALS
};
static guint va_signals[VA_N_SIGNALS];
static GQuark before_quark;

static void
free_value (GValue *v)
{
  if (v)
    {
      g_value_unset (v);
      g_free (v);
    }
}

static GValue *
dup_value (const GValue *v)
{
  if (v == NULL)
    return NULL;
  // g_value_init demands zero-filled memory, hence g_new0. The copy goes back through free_value.
  GValue *c = g_new0 (GValue, 1);
  g_value_init (c, G_VALUE_TYPE (v));
  g_value_copy (v, c);
  return c;
}

static void
jaskel_value_array_init (JaskelValueArray *self)
{
  // GObject hands out raw zeroed memory and runs no C++ constructor, so the vectors are
  // constructed in place here and destroyed by hand in finalize.
  new (VA_PRIV (self)) ValueArrayPriv ();
}

static void
jaskel_value_array_finalize (GObject *obj)
{
  ValueArrayPriv *p = VA_PRIV (JASKEL_VALUE_ARRAY (obj));
  if (p->source)
    g_object_unref (p->source);
  for (GValue *v : p->own)
    free_value (v);
  // The values have to be freed before this, since the vector's destructor drops only the
  // pointers. Nothing may use p afterwards, and the parent's finalize comes last.
  p->~ValueArrayPriv ();
  G_OBJECT_CLASS (jaskel_value_array_parent_class)->finalize (obj);
}

static void
jaskel_value_array_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  JaskelValueArray *self = JASKEL_VALUE_ARRAY (obj);
  switch (id)
    {
    case VA_PROP_SOURCE:
      g_value_set_object (value, VA_PRIV (self)->source);
      break;
    case VA_PROP_LENGTH:
      g_value_set_int (value, jaskel_value_array_get_length (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_value_array_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  JaskelValueArray *self = JASKEL_VALUE_ARRAY (obj);
  switch (id)
    {
    case VA_PROP_SOURCE:
      jaskel_value_array_set_source (self, (JaskelValueArray *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_value_array_class_init (JaskelValueArrayClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->finalize = jaskel_value_array_finalize;
  oc->get_property = jaskel_value_array_get_property;
  oc->set_property = jaskel_value_array_set_property;
  before_quark = g_quark_from_static_string ("before");
  // As a construct property, the source is set during every g_object_new, with NULL when the
  // caller names none. That is why jaskel_value_array_set_source has to accept NULL.
  g_object_class_install_property (oc, VA_PROP_SOURCE,
      g_param_spec_object ("source", "source", "source", JASKEL_TYPE_VALUE_ARRAY,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (oc, VA_PROP_LENGTH,
      g_param_spec_int ("length", "length", "length", G_MININT, G_MAXINT, 0,
          (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  // GLib treats underscores and dashes in signal names alike, so handlers can connect to
  // "position-changed". G_SIGNAL_DETAILED is what permits the "::before" form.
  va_signals[VA_POSITION_CHANGED] = g_signal_new ("position_changed", JASKEL_TYPE_VALUE_ARRAY,
      (GSignalFlags) (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), 0, NULL, NULL, NULL, G_TYPE_NONE, 2, G_TYPE_INT,
      G_TYPE_INT);
  va_signals[VA_VALUE_CHANGED] = g_signal_new ("value_changed", JASKEL_TYPE_VALUE_ARRAY,
      (GSignalFlags) (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), 0, NULL, NULL, NULL, G_TYPE_NONE, 1,
      G_TYPE_INT);
}

/* The most values an array holds: its slots and their values stay under
 * 2 GiB, so that no length a caller names makes the process allocate
 * more than it could ever hold, or spend minutes filling the slots.  */
static const gint max_length = (gint) (G_MAXINT / (sizeof (GValue *) + sizeof (GValue)));

JaskelValueArray *
jaskel_value_array_construct (GType object_type, gint length)
{
  // With 8-byte pointers and 24-byte GValues the limit is 2147483647 / 32 = 67108863 values. It is
  // checked before the object exists, so a refused length returns NULL with nothing to release. A
  // negative length gives an empty array.
  if (length > max_length)
    {
      jaskel_critical ("A value array of %d values is more than one can hold (%d).", length, max_length);
      return NULL;
    }
  JaskelValueArray *self = (JaskelValueArray *) g_object_new (object_type, NULL);
  if (length > 0)
    jaskel_value_array_insert_padding (self, 0, length);
  return self;
}

JaskelValueArray *
jaskel_value_array_new (gint length)
{
  return jaskel_value_array_construct (JASKEL_TYPE_VALUE_ARRAY, length);
}

// Copies no values: the new array reads through to self, slot by slot. A slot parts from self when
// the copy writes to it, or just before self overwrites it. The copy holds a reference that keeps
// self alive.
JaskelValueArray *
jaskel_value_array_copy (JaskelValueArray *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return (JaskelValueArray *) g_object_new (JASKEL_TYPE_VALUE_ARRAY, "source", self, NULL);
}

JASKEL_HOT gint
jaskel_value_array_get_length (JaskelValueArray *self)
{
  g_return_val_if_fail (self != NULL, 0);
  // The nearest array with slots of its own decides, so a copy of an untouched copy reports the
  // length of the array at the root.
  for (JaskelValueArray *a = self; a != NULL; a = VA_PRIV (a)->source)
    {
      ValueArrayPriv *p = VA_PRIV (a);
      if (p->has_own)
        return (gint) p->own.size ();
    }
  return 0;
}

// The returned value still belongs to the array that holds it and lasts only until that slot
// changes. NULL stands for an empty slot as well as for a bad index.
GValue *
jaskel_value_array_get (JaskelValueArray *self, gint index)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (index >= 0, NULL);
  JaskelValueArray *a = self;
  gint i = index;
  for (;;)
    {
      // Checked anew at each level, because the index is translated on the way and each source has
      // its own length.
      g_return_val_if_fail (i < jaskel_value_array_get_length (a), NULL);
      ValueArrayPriv *p = VA_PRIV (a);
      // A slot is our own if there is no map, if it lies past the map's end, or if its entry is
      // -1.
      bool map_own = !p->has_map || (size_t) i >= p->map.size () || p->map[i] == -1;
      if (p->has_own && map_own)
        return p->own[i];
      if (p->source == NULL || !p->has_map || (size_t) i >= p->map.size ())
        return NULL;
      // From here the index counts in the source. With the map {0, -1, 1}, asking for slot 2 goes
      // on to slot 1 of the source.
      i = p->map[i];
      if (i < 0)
        return NULL;
      a = p->source;
    }
}

// While the flag is set, storing a value emits no value-changed signal, so a copy would not learn
// that a slot is about to be overwritten. The flag therefore has to be cleared with
// jaskel_value_array_share before the array is copied or handed out.
void
jaskel_value_array_keep_private (JaskelValueArray *self)
{
  g_atomic_int_set (&VA_PRIV (self)->unshared, 1);
}

// Returns its argument, so it can wrap an array at the point where it is handed out; NULL passes
// through.
JaskelValueArray *
jaskel_value_array_share (JaskelValueArray *self)
{
  if (self != NULL)
    g_atomic_int_set (&VA_PRIV (self)->unshared, 0);
  return self;
}

// Gives direct access to the slots when they are all the array's own. With a source or a map there
// is no flat list to show: the result is NULL while the length is still filled in, and the values
// have to be read one by one. The pointer lasts until the array next changes length.
JASKEL_HOT GValue *const *
jaskel_value_array_peek_values (JaskelValueArray *self, gint *length)
{
  ValueArrayPriv *p = VA_PRIV (self);
  if (p->source != NULL || p->has_map)
    {
      *length = jaskel_value_array_get_length (self);
      return NULL;
    }
  *length = (gint) p->own.size ();
  return p->own.data ();
}

/* Grows or shrinks the own values (and the position map, if any). */
static void
jaskel_value_array_set_values_length (JaskelValueArray *self, gint n)
{
  ValueArrayPriv *p = VA_PRIV (self);
  // A copy's first slots start out null, but its map is left alone, so they go on reading the
  // source until each is written.
  if (!p->has_own)
    {
      p->has_own = true;
      p->own.clear ();
    }
  // Surplus values are freed one at a time, as resize would drop the pointers without releasing
  // them.
  while ((gint) p->own.size () > n)
    {
      free_value (p->own.back ());
      p->own.pop_back ();
    }
  p->own.resize (n, nullptr);
  if (p->has_map)
    p->map.resize (n, -1);
}

/* Makes room for the value and emits "value-changed::before".  Returns
 * whether anyone listens: a handler of the plain signal also hears the
 * detailed one, so when nobody heard the first emission (and so nobody
 * could connect meanwhile) the second one is skipped without asking again. */
JASKEL_HOT static gboolean
jaskel_value_array_prepare_set (JaskelValueArray *self, gint index)
{
  ValueArrayPriv *p = VA_PRIV (self);
  gint n = jaskel_value_array_get_length (self);
  // An index equal to the length appends a slot; no existing position moves. Otherwise a copy that
  // has written nothing yet gets its own slots here, so that the caller can index own directly.
  if (index == n)
    jaskel_value_array_insert_padding (self, n, 1);
  else if (!p->has_own)
    jaskel_value_array_set_values_length (self, n);
  if (g_atomic_int_get (&p->unshared))
    return FALSE;
  if (!g_signal_has_handler_pending (self, va_signals[VA_VALUE_CHANGED], before_quark, FALSE))
    return FALSE;
  // The slot still reads as the old value at this point, which is what lets copies of this array
  // save it.
  g_signal_emit (self, va_signals[VA_VALUE_CHANGED], before_quark, index);
  return TRUE;
}

JASKEL_HOT static void
jaskel_value_array_finish_set (JaskelValueArray *self, gint index, gboolean heard)
{
  ValueArrayPriv *p = VA_PRIV (self);
  // Only now does the slot stop reading the source. Doing this before the store would show the
  // listeners of the first emission something other than the old value.
  if (p->has_map && (size_t) index < p->map.size ())
    p->map[index] = -1;
  if (heard)
    JASKEL_EMIT_IF_HEARD (self, va_signals[VA_VALUE_CHANGED], 0, index);
}

// Takes over the value whatever happens: on a bad index it is freed here. A NULL value empties the
// slot. An index equal to the length appends, so a length of 3 accepts 0 to 3.
static void
store_value (JaskelValueArray *self, gint index, GValue *owned)
{
  gint n = jaskel_value_array_get_length (self);
  if (index < 0 || index > n)
    {
      jaskel_critical ("Index %d out of range for a value array of length %d.", index, n);
      free_value (owned);
      return;
    }
  gboolean heard = jaskel_value_array_prepare_set (self, index);
  ValueArrayPriv *p = VA_PRIV (self);
  // Preparing comes first, since it creates the slot and lets copies save the old value that is
  // freed here.
  free_value (p->own[index]);
  p->own[index] = owned;
  jaskel_value_array_finish_set (self, index, heard);
}

// NULL leaves the slot empty, so reading it gives NULL, whereas jaskel_value_array_set_null stores
// a value that stands for SQL NULL. The copy is made before the old value is freed, so value may
// be the very one in that slot.
void
jaskel_value_array_set (JaskelValueArray *self, gint index, const GValue *value)
{
  g_return_if_fail (self != NULL);
  store_value (self, index, dup_value (value));
}

static GValue *
new_value (GType t)
{
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, t);
  return v;
}

/* A slot of our own that already holds a value of the type is reused. */
JASKEL_HOT static GValue *
reusable_slot (JaskelValueArray *self, gint index, GType t)
{
  ValueArrayPriv *p = VA_PRIV (self);
  if (!p->has_own || index < 0 || (size_t) index >= p->own.size ())
    return NULL;
  // The slot reads the source. It may still hold a value from before the source was set, but that
  // is not the one readers see.
  if (p->has_map && (size_t) index < p->map.size () && p->map[index] != -1)
    return NULL;
  GValue *v = p->own[index];
  return v != NULL && G_VALUE_TYPE (v) == t ? v : NULL;
}

/* The array's own slot at the index when it holds a value of the type and
 * no one can hear it change: no handler was ever connected to the array,
 * or no one outside the library holds it.  Storing there needs nothing
 * but the store: a query's bindings take this path on every execution. */
JASKEL_HOT static inline GValue *
quiet_slot (JaskelValueArray *self, gint index, GType t)
{
  ValueArrayPriv *p = VA_PRIV (self);
  // An array with a map is refused altogether, since writing a slot there also means updating its
  // map entry.
  if (!p->has_own || p->has_map || index < 0 || (size_t) index >= p->own.size ())
    return NULL;
  if (!g_atomic_int_get (&p->unshared) && jaskel_object_may_have_handlers (self))
    return NULL;
  GValue *v = p->own[index];
  return v != NULL && G_VALUE_TYPE (v) == t ? v : NULL;
}

// Works on the self, index and value of the function it is expanded in, and returns from that
// function once the value is stored. If no slot can be reused it falls through to the code after
// it.
#define STORE_IN_PLACE(T, setter)                                        \
  do                                                                     \
    {                                                                    \
      GValue *slot = reusable_slot (self, index, T);                     \
      if (slot != NULL)                                                  \
        {                                                                \
          gboolean heard = jaskel_value_array_prepare_set (self, index); \
          setter (slot, value);                                          \
          jaskel_value_array_finish_set (self, index, heard);            \
          return;                                                        \
        }                                                                \
    }                                                                    \
  while (0)

/* Most bindings replace a text with one no longer than it (the next row's
 * key, name or date): the value's own copy takes the new text in place,
 * which spares an allocation and a release per binding. */
JASKEL_HOT JASKEL_INLINE static void
replace_string (GValue *slot, const gchar *value)
{
  // Reads GValue's internals for strings: data[0] is the text and data[1] holds flags. Text marked
  // as not copied is not this value's to write on.
  gchar *own = (gchar *) slot->data[0].v_pointer;
  if (own != NULL && (slot->data[1].v_uint & G_VALUE_NOCOPY_CONTENTS) == 0)
    {
      size_t length = strlen (value);
      // Only the current text's length is known, not the size of its allocation. After "Smith" is
      // replaced by "Lee", storing "Anna" (4 > 3) allocates, although the old block had room.
      if (length <= strlen (own))
        {
          // memmove, because value may point into the very text being replaced. The extra byte
          // carries the terminator.
          memmove (own, value, length + 1);
          return;
        }
    }
  g_value_set_string (slot, value);
}

/* Storing a value the way that does not take a quiet slot, out of the way
 * of the common path: reusing the slot's value when it has the type,
 * announcing the change to whoever listens. */
#define SLOW_SETTER(name, T, ctype, in_place, setter)                                 \
  G_GNUC_NO_INLINE static void name (JaskelValueArray *self, gint index, ctype value) \
  {                                                                                   \
    STORE_IN_PLACE (T, in_place);                                                     \
    GValue *v = new_value (T);                                                        \
    setter (v, value);                                                                \
    store_value (self, index, v);                                                     \
  }

// For strings the two setters differ: an existing value may have its text overwritten, while a new
// one has none yet and takes a copy.
SLOW_SETTER (set_string_slowly, G_TYPE_STRING, const gchar *, replace_string, g_value_set_string)
SLOW_SETTER (set_int_slowly, G_TYPE_INT, gint, g_value_set_int, g_value_set_int)
SLOW_SETTER (set_int64_slowly, G_TYPE_INT64, gint64, g_value_set_int64, g_value_set_int64)
SLOW_SETTER (set_double_slowly, G_TYPE_DOUBLE, gdouble, g_value_set_double, g_value_set_double)

/* A quiet slot has the value's type, which was just checked: its data is
 * written directly. */
JASKEL_HOT void
jaskel_value_array_set_string (JaskelValueArray *self, gint index, const gchar *value)
{
  g_return_if_fail (self != NULL);
  // A NULL text is refused rather than stored as a null; jaskel_value_array_set_null is the call
  // for that.
  g_return_if_fail (value != NULL);
  GValue *quiet = quiet_slot (self, index, G_TYPE_STRING);
  if (G_LIKELY (quiet != NULL))
    replace_string (quiet, value);
  else
    set_string_slowly (self, index, value);
}

/* The setters of numbers, each writing its member of a quiet slot's data. */
#define NUMBER_SETTER(name, T, ctype, member, slowly)                    \
  JASKEL_HOT void name (JaskelValueArray *self, gint index, ctype value) \
  {                                                                      \
    g_return_if_fail (self != NULL);                                     \
    GValue *quiet = quiet_slot (self, index, T);                         \
    if (G_LIKELY (quiet != NULL))                                        \
      quiet->data[0].member = value;                                     \
    else                                                                 \
      slowly (self, index, value);                                       \
  }

// The union member must be the one GLib uses for the type, as nothing checks a direct write. Types
// are matched exactly: setting an int where the slot holds an int64 replaces the whole value.
NUMBER_SETTER (jaskel_value_array_set_int, G_TYPE_INT, gint, v_int, set_int_slowly)
NUMBER_SETTER (jaskel_value_array_set_int64, G_TYPE_INT64, gint64, v_int64, set_int64_slowly)
NUMBER_SETTER (jaskel_value_array_set_double, G_TYPE_DOUBLE, gdouble, v_double, set_double_slowly)

/* A quiet slot that holds a byte array already takes the new one in place. */
void
jaskel_value_array_set_byte_array (JaskelValueArray *self, gint index, GByteArray *value)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (value != NULL);
  GValue *quiet = quiet_slot (self, index, G_TYPE_BYTE_ARRAY);
  if (G_LIKELY (quiet != NULL))
    {
      // For a GByteArray this takes a reference instead of copying the bytes, so later changes the
      // caller makes to the array show in the slot. The same holds on the path below.
      g_value_set_boxed (quiet, value);
      return;
    }
  GValue *v = new_value (G_TYPE_BYTE_ARRAY);
  g_value_set_boxed (v, value);
  store_value (self, index, v);
}

// Lends out the byte array in a slot without adding a reference, and only while the array is
// private and has neither source nor map. In every other case, including a slot of another type,
// it returns NULL.
JASKEL_HOT GByteArray *
jaskel_value_array_peek_private_byte_array (JaskelValueArray *self, gint index)
{
  ValueArrayPriv *p = VA_PRIV (self);
  if (!g_atomic_int_get (&p->unshared) || p->source != NULL || !p->has_own || p->has_map || index < 0
      || (size_t) index >= p->own.size ())
    return NULL;
  GValue *v = p->own[index];
  return v != NULL && G_VALUE_TYPE (v) == G_TYPE_BYTE_ARRAY ? (GByteArray *) v->data[0].v_pointer : NULL;
}

// Stores a pointer-typed value holding NULL, the same form that jaskel_sqlite_value_to_g_value
// gives an SQL NULL. The slot is thus filled, not empty.
void
jaskel_value_array_set_null (JaskelValueArray *self, gint index)
{
  g_return_if_fail (self != NULL);
  GValue *v = new_value (G_TYPE_POINTER);
  g_value_set_pointer (v, NULL);
  store_value (self, index, v);
}

void
jaskel_value_array_insert (JaskelValueArray *self, gint index, const GValue *value)
{
  g_return_if_fail (self != NULL);
  // The gap is opened first, so listeners hear of the moved positions before the value change at
  // index.
  jaskel_value_array_insert_padding (self, index, 1);
  jaskel_value_array_set (self, index, value);
}

void
jaskel_value_array_prepend (JaskelValueArray *self, const GValue *value)
{
  jaskel_value_array_insert (self, 0, value);
}

void
jaskel_value_array_append (JaskelValueArray *self, const GValue *value)
{
  g_return_if_fail (self != NULL);
  // Inserting at the length moves no existing value, so no position change is emitted.
  jaskel_value_array_insert (self, jaskel_value_array_get_length (self), value);
}

void
jaskel_value_array_remove (JaskelValueArray *self, gint index)
{
  jaskel_value_array_insert_padding (self, index, -1);
}

// A positive count opens that many empty slots at start; a negative one removes that many values
// from start on. Insertions, removals and the initial length all come through here, which keeps
// own, map and the position signals in step.
void
jaskel_value_array_insert_padding (JaskelValueArray *self, gint start, gint count)
{
  g_return_if_fail (self != NULL);
  gint n = jaskel_value_array_get_length (self);
  if (count == 0)
    return;
  g_return_if_fail (start >= 0);
  // A start equal to the length is allowed: it appends.
  if (start > n)
    {
      jaskel_critical ("Index %d out of range for a value array of length %d.", start, n);
      return;
    }
  // Counted from START, in 64 bits: neither count overflows.
  if (count > 0 && (gint64) n + count > max_length)
    {
      jaskel_critical ("A value array of %" G_GINT64_FORMAT " values is more than one can hold (%d).",
          (gint64) n + count, max_length);
      return;
    }
  // With 5 values and a start of 3, removing 2 is accepted and removing 3 is refused.
  if (count < 0 && -(gint64) count > n - start)
    {
      jaskel_critical ("Cannot remove %" G_GINT64_FORMAT " values at %d from a value array of length %d.",
          -(gint64) count, start, n);
      return;
    }
  if (count > 0)
    {
      // Goes from the last position down, so a listener that renumbers as it hears never lands on
      // a position still in use. Inserting 2 at position 1 of 3 values announces 2 to 4, then 1 to
      // 3.
      for (gint p = n - 1; p >= start; p--)
        JASKEL_EMIT_IF_HEARD (self, va_signals[VA_POSITION_CHANGED], before_quark, p, p + count);
      jaskel_value_array_set_values_length (self, n + count);
      ValueArrayPriv *pr = VA_PRIV (self);
      if (start < n)
        {
          // Also from the end, as going up would overwrite values not yet moved. Map entries
          // travel with their slots: inserting 1 at position 1 turns {0, 1, 2} into {0, -1, 1, 2},
          // and the moved slots still read the same source values.
          for (gint i = n - 1; i >= start; i--)
            {
              pr->own[i + count] = pr->own[i];
              if (pr->has_map)
                pr->map[i + count] = pr->map[i];
            }
          for (gint i = start; i < start + count; i++)
            {
              // These pointers have moved up, so they are cleared and not freed; otherwise two
              // slots would own one value.
              pr->own[i] = nullptr;
              if (pr->has_map)
                pr->map[i] = -1;
            }
        }
      for (gint p = n - 1; p >= start; p--)
        JASKEL_EMIT_IF_HEARD (self, va_signals[VA_POSITION_CHANGED], 0, p, p + count);
    }
  else
    {
      gint k = -count;
      for (gint p = start; p < start + k; p++)
        {
          JASKEL_EMIT_IF_HEARD (self, va_signals[VA_POSITION_CHANGED], before_quark, p, -1);
          // Emptying the slot through the setter frees its value, lets copies save it first, and
          // marks it as our own. With 5 values, removing 2 at position 1 empties 1 and 2; then 3
          // moves to 1 and 4 to 2.
          jaskel_value_array_set (self, p, NULL);
        }
      for (gint p = start + k; p < n; p++)
        JASKEL_EMIT_IF_HEARD (self, va_signals[VA_POSITION_CHANGED], before_quark, p, p - k);
      ValueArrayPriv *pr = VA_PRIV (self);
      if (!pr->has_own)
        jaskel_value_array_set_values_length (self, n);
      // Goes upwards here, so each value moves into a slot that has been emptied or already moved.
      for (gint i = start + k; i < n; i++)
        {
          free_value (pr->own[i - k]);
          pr->own[i - k] = pr->own[i];
          // Without this the shortening below would free a value that now lives k slots lower.
          pr->own[i] = nullptr;
          if (pr->has_map)
            pr->map[i - k] = pr->map[i];
        }
      jaskel_value_array_set_values_length (self, n - k);
      // Positions in these last signals are still the ones from before the removal.
      for (gint p = start; p < start + k; p++)
        JASKEL_EMIT_IF_HEARD (self, va_signals[VA_POSITION_CHANGED], 0, p, -1);
      for (gint p = start + k; p < n; p++)
        JASKEL_EMIT_IF_HEARD (self, va_signals[VA_POSITION_CHANGED], 0, p, p - k);
    }
}

// Empties every slot but keeps the length.
void
jaskel_value_array_clear (JaskelValueArray *self)
{
  g_return_if_fail (self != NULL);
  ValueArrayPriv *p = VA_PRIV (self);
  // A copy without slots of its own takes its length from the source. It gets its own slots before
  // the map is reset, so its length no longer follows the source.
  if (!p->has_own && p->has_map)
    jaskel_value_array_set_values_length (self, jaskel_value_array_get_length (self));
  for (auto &v : p->own)
    {
      free_value (v);
      v = nullptr;
    }
  for (auto &m : p->map)
    m = -1;
}

// The source is lent: no reference is added for the caller.
JaskelValueArray *
jaskel_value_array_get_source (JaskelValueArray *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return VA_PRIV (self)->source;
}

static void
jaskel_value_array_on_parent_position_changed (
    JaskelValueArray *source, gint old_pos, gint new_pos, gpointer self)
{
  (void) source;
  (void) old_pos;
  (void) new_pos;
  (void) self;
}

/* Before the source overwrites a slot, every slot of ours that still reads
 * through to it keeps a copy of the old value. */
static void
jaskel_value_array_on_parent_value_changed (JaskelValueArray *source, gint index, gpointer data)
{
  JaskelValueArray *self = JASKEL_VALUE_ARRAY (data);
  ValueArrayPriv *p = VA_PRIV (self);
  if (index >= jaskel_value_array_get_length (source))
    return;
  // The source has not stored yet, so this is still the old value; it is NULL if the slot was
  // empty.
  GValue *old = jaskel_value_array_get (source, index);
  // The whole map is searched, as insertions and removals shift slots away from their source
  // index. With the map {0, -1, 1, 2}, a change at source index 1 saves the old value in slot 2.
  // The setter announces this in turn, so copies of this copy keep their values too.
  for (size_t i = 0; i < p->map.size (); i++)
    if (p->map[i] == index && (gint) i < jaskel_value_array_get_length (self))
      jaskel_value_array_set (self, (gint) i, old);
}

// NULL does not detach an existing source: it changes nothing and only notifies. A source must
// hold at least one value.
void
jaskel_value_array_set_source (JaskelValueArray *self, JaskelValueArray *source)
{
  g_return_if_fail (self != NULL);
  ValueArrayPriv *p = VA_PRIV (self);
  if (source != NULL)
    {
      gint len = jaskel_value_array_get_length (source);
      g_return_if_fail (len > 0);
      // The new reference is taken before the old one is dropped, so setting the same source again
      // cannot destroy it in between.
      g_object_ref (source);
      if (p->source)
        {
          // Otherwise the former source would go on calling the handlers, with indexes that mean
          // nothing in the new map.
          g_signal_handlers_disconnect_by_data (p->source, self);
          g_object_unref (p->source);
        }
      p->source = source;
      p->has_map = true;
      // Every slot starts out reading the same index of the source; a source of 3 values gives {0,
      // 1, 2}.
      p->map.assign (len, 0);
      for (gint i = 0; i < len; i++)
        p->map[i] = i;
      if (p->has_own)
        p->own.resize (len, nullptr);
      g_signal_connect_object (source, "position-changed::before",
          G_CALLBACK (jaskel_value_array_on_parent_position_changed), self, (GConnectFlags) 0);
      // This handler is what keeps the copy's values stable when the source is written to.
      // Connecting through the object ties the handler to self's lifetime, so the source never
      // calls into a finalized copy.
      g_signal_connect_object (source, "value-changed::before",
          G_CALLBACK (jaskel_value_array_on_parent_value_changed), self, (GConnectFlags) 0);
    }
  g_object_notify (G_OBJECT (self), "source");
}
