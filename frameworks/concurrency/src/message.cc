// Messages, library initialisation and the debug trace.
#include <xepradel/lomeca.h>

#include "records-private.h"

#include <memory>
#include <mutex>
#include <new>

#include <gobject/gvaluecollector.h>

#include <cstdio>

// ---- Library and tracing --------------------------------------------------

static std::mutex init_lock;
// Stays 0 until lomeca_init runs, so traces made before then print nothing. Later runs of the
// setup can add bits but never clear them.
static guint debug_mask;

void
lomeca_debug_init (void)
{
  // Only the presence of the variable counts, not its value: LOMECA_DEBUG=0 turns every category
  // on too. The per-category variables are then not looked at.
  if (g_getenv ("LOMECA_DEBUG"))
    {
      debug_mask = ~0u;
      return;
    }
  static const struct {
    const char *variable;
    guint mask;
  } categories[] = {
    { "LOMECA_DEBUG_MESSAGE", LOMECA_DEBUG_MESSAGE },
    { "LOMECA_DEBUG_PORT", LOMECA_DEBUG_PORT },
    { "LOMECA_DEBUG_RECEIVER", LOMECA_DEBUG_RECEIVER },
    { "LOMECA_DEBUG_ARBITER", LOMECA_DEBUG_ARBITER },
    { "LOMECA_DEBUG_SCHEDULER", LOMECA_DEBUG_SCHEDULER },
    { "LOMECA_DEBUG_THREAD", LOMECA_DEBUG_THREAD },
    { "LOMECA_DEBUG_TASK", LOMECA_DEBUG_TASK },
    { "LOMECA_DEBUG_QUEUE", LOMECA_DEBUG_QUEUE },
    { "LOMECA_DEBUG_STACK", LOMECA_DEBUG_STACK },
    { "LOMECA_DEBUG_RROBIN", LOMECA_DEBUG_RROBIN },
  };
  // Categories add up: with the MESSAGE and PORT variables both set, the mask is
  // LOMECA_DEBUG_MESSAGE | LOMECA_DEBUG_PORT.
  for (const auto &c : categories)
    if (g_getenv (c.variable))
      debug_mask |= c.mask;
}

void
lomeca_init (void)
{
  // Threads that initialise at the same time take turns here, so their updates of debug_mask do
  // not overlap.
  init_lock.lock ();
  g_type_ensure (G_TYPE_OBJECT);
  lomeca_debug_init ();
  init_lock.unlock ();
}

void
lomeca_debug_init_thread (void)
{
}

guint
lomeca_debug_get_mask (void)
{
  return debug_mask;
}

// The calling thread's worker record; none outside worker threads.
static gulong
current_worker (void)
{
  return reinterpret_cast<gulong> (lomeca_thread_get ());
}

void
lomeca_debug (guint category, const char *file, int line, const char *function)
{
  // One shared bit is enough, so a category made of several bits prints when any of them is
  // enabled.
  if (!(category & debug_mask))
    return;
  printf ("[Thread=%lx] %s:%d (%s)\n", current_worker (), file, line, function);
  fflush (stdout);
}

void
lomeca_debug_message (
    guint category, const char *file, int line, const char *function, const char *format, ...)
{
  // Checked before the mask, so a missing format is reported even when the category is switched
  // off.
  g_return_if_fail (format != NULL);
  if (!(category & debug_mask))
    return;
  va_list ap;
  va_start (ap, format);
  // The text is built first so that the prefix and the message go out in a single printf call,
  // which keeps lines from several threads whole. The mask test above spares this cost for
  // disabled categories.
  char *text = g_strdup_vprintf (format, ap);
  va_end (ap);
  printf ("[Thread=%lx] %s:%d (%s) %s\n", current_worker (), file, line, function, text);
  fflush (stdout);
  g_free (text);
}

// ---- Messages -------------------------------------------------------------

G_DEFINE_BOXED_TYPE (LomecaMessage, lomeca_message, lomeca_message_ref, lomeca_message_unref)

static void
value_free (gpointer data)
{
  // Destroy function of the items table. The contents (a string, an object reference) must be
  // released before the GValue that g_new0 allocated for them.
  GValue *value = static_cast<GValue *> (data);
  g_value_unset (value);
  g_free (value);
}

// Creates the table at the first stored item, so a message without items keeps a null pointer,
// which readers must allow for. The table owns both its keys and its values.
static GHashTable *
items_of (LomecaMessage *message)
{
  if (!message->items)
    message->items = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, value_free);
  return message->items;
}

LomecaMessage *
lomeca_message_new (guint32 what)
{
  // Messages live in records of a fixed size; a field that makes the struct too large stops the
  // build here instead of overrunning the record.
  static_assert (sizeof (LomecaMessage) <= LOMECA_RECORD_SIZE);
  // Items and data are not set below: the other functions rely on the zeroed record for a null
  // table and a GValue of type 0.
  auto *message = static_cast<LomecaMessage *> (lomeca_record_alloc0 ());
  message->what = what;
  message->ref_count = 1;
  return message;
}

LomecaMessage *
lomeca_message_new_data (guint32 what, GType type, ...)
{
  LomecaMessage *message = lomeca_message_new (what);
  // Type 0 means no data, and no further argument is read.
  if (type == 0)
    return message;
  va_list ap;
  va_start (ap, type);
  char *error = NULL;
  // Flags of 0 make the value own what it collects: a string is duplicated and an object
  // referenced, so the caller keeps its own.
  G_VALUE_COLLECT_INIT (&message->data, type, ap, 0, &error);
  va_end (ap);
  if (error)
    {
      g_warning ("%s: %s", "lomeca_message_new_data", error);
      g_free (error);
      if (G_IS_VALUE (&message->data))
        g_value_unset (&message->data);
      message->data = G_VALUE_INIT;
    }
  return message;
}

// Takes name, type, value groups ended by NULL: "x", G_TYPE_INT, 5, "y", G_TYPE_STRING, "hi", NULL
// stores two items. A null first name gives a message without items, and a repeated name keeps its
// last value.
LomecaMessage *
lomeca_message_new_full (guint32 what, const char *first_name, ...)
{
  LomecaMessage *message = lomeca_message_new (what);
  va_list ap;
  va_start (ap, first_name);
  for (const char *name = first_name; name; name = va_arg (ap, const char *))
    {
      GType type = va_arg (ap, GType);
      GValue value = G_VALUE_INIT;
      char *error = NULL;
      G_VALUE_COLLECT_INIT (&value, type, ap, 0, &error);
      if (error)
        {
          g_warning ("%s: %s", "lomeca_message_new_full", error);
          g_free (error);
          // After a failed collection the position in the argument list is unknown, so reading on
          // could take a value for a name. Items stored so far are kept.
          break;
        }
      lomeca_message_set_value (message, name, &value);
      g_value_unset (&value);
    }
  va_end (ap);
  return message;
}

LomecaMessage *
lomeca_message_ref (LomecaMessage *message)
{
  g_return_val_if_fail (message != NULL, NULL);
  g_return_val_if_fail (g_atomic_int_get (&message->ref_count) > 0, NULL);
  g_atomic_int_inc (&message->ref_count);
  return message;
}

void
lomeca_message_unref (LomecaMessage *message)
{
  g_return_if_fail (message != NULL);
  g_return_if_fail (g_atomic_int_get (&message->ref_count) > 0);
  // Only the thread that takes the count from 1 to 0 goes on to the teardown.
  if (!g_atomic_int_dec_and_test (&message->ref_count))
    return;
  if (message->items)
    g_hash_table_destroy (message->items);
  if (G_VALUE_TYPE (&message->data) != G_TYPE_INVALID)
    g_value_unset (&message->data);
  // Must come last, as the table pointer and the data value are inside the record.
  lomeca_record_free (message);
}

LomecaMessage *
lomeca_message_copy (const LomecaMessage *message)
{
  g_return_val_if_fail (message != NULL, NULL);
  LomecaMessage *copy = lomeca_message_new (message->what);
  if (message->items)
    {
      GHashTableIter iter;
      gpointer key, value;
      g_hash_table_iter_init (&iter, message->items);
      // Keys and values are duplicated on the way in, so replacing an item in one message leaves
      // the other's alone.
      while (g_hash_table_iter_next (&iter, &key, &value))
        lomeca_message_set_value (copy, static_cast<const char *> (key), static_cast<const GValue *> (value));
    }
  return copy;
}

// The result points into the message and is valid only while the caller's reference lasts. Without
// data its type is 0.
GValue *
lomeca_message_get_data (LomecaMessage *message)
{
  g_return_val_if_fail (message != NULL, NULL);
  return &message->data;
}

void
lomeca_message_set_data (LomecaMessage *message, const GValue *value)
{
  g_return_if_fail (message != NULL);
  g_return_if_fail (value != NULL);
  // g_value_init accepts only a zeroed value, so earlier data is released and cleared first.
  if (G_IS_VALUE (&message->data))
    g_value_unset (&message->data);
  g_value_init (&message->data, G_VALUE_TYPE (value));
  g_value_copy (value, &message->data);
}

guint
lomeca_message_count_names (const LomecaMessage *message)
{
  g_return_val_if_fail (message != NULL, 0);
  return message->items ? g_hash_table_size (message->items) : 0;
}

gboolean
lomeca_message_contains (const LomecaMessage *message, const char *name)
{
  g_return_val_if_fail (message != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  return message->items && g_hash_table_contains (message->items, name);
}

gboolean
lomeca_message_is_empty (const LomecaMessage *message)
{
  g_return_val_if_fail (message != NULL, TRUE);
  // Only named items count: a message carrying nothing but data is still empty here.
  return !message->items || g_hash_table_size (message->items) == 0;
}

static const GValue *
lookup (const LomecaMessage *message, const char *name)
{
  // A message that never had items logs a critical, while a name missing from an existing table
  // quietly gives NULL. Use lomeca_message_contains to probe without logging.
  g_return_val_if_fail (message->items != NULL, NULL);
  return static_cast<const GValue *> (g_hash_table_lookup (message->items, name));
}

void
lomeca_message_get_value (const LomecaMessage *message, const char *name, GValue *value)
{
  g_return_if_fail (message != NULL);
  g_return_if_fail (name != NULL);
  g_return_if_fail (value != NULL);
  const GValue *stored = lookup (message, name);
  // An unknown name leaves the caller's value untouched; otherwise that value must arrive zeroed
  // for g_value_init.
  if (!stored)
    return;
  g_value_init (value, G_VALUE_TYPE (stored));
  g_value_copy (stored, value);
}

void
lomeca_message_set_value (LomecaMessage *message, const char *name, const GValue *value)
{
  g_return_if_fail (message != NULL);
  g_return_if_fail (name != NULL);
  g_return_if_fail (value != NULL);
  GValue *copy = g_new0 (GValue, 1);
  g_value_init (copy, G_VALUE_TYPE (value));
  g_value_copy (value, copy);
  // Replacing frees the old key and value. The copy is complete by then, so passing in the value
  // already stored under this name works.
  g_hash_table_replace (items_of (message), g_strdup (name), copy);
}

const char *
lomeca_message_get_string (const LomecaMessage *message, const char *key)
{
  g_return_val_if_fail (message != NULL, NULL);
  const GValue *value = lookup (message, key);
  g_return_val_if_fail (value != NULL, NULL);
  // The type must match exactly; an item of any other type is reported and gives NULL.
  g_return_val_if_fail (G_VALUE_TYPE (value) == G_TYPE_STRING, NULL);
  // Still owned by the message: the pointer dies when this name is set again or the message is
  // freed.
  return g_value_get_string (value);
}

void
lomeca_message_set_string (LomecaMessage *message, const char *key, const char *text)
{
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_STRING);
  g_value_set_string (&value, text);
  lomeca_message_set_value (message, key, &value);
  g_value_unset (&value);
}

// The getter leaves the type check to GLib, which does not convert: an item stored with set_int as
// 5 and read with get_int64 logs a critical and gives 0. A result equal to neutral may thus be a
// stored value, a missing item or a wrong type.
#define TYPED_ACCESSORS(name, ctype, GTYPE, getter, setter, neutral)                   \
  ctype lomeca_message_get_##name (const LomecaMessage *message, const char *key)      \
  {                                                                                    \
    g_return_val_if_fail (message != NULL, neutral);                                   \
    const GValue *value = lookup (message, key);                                       \
    g_return_val_if_fail (value != NULL, neutral);                                     \
    return getter (value);                                                             \
  }                                                                                    \
  void lomeca_message_set_##name (LomecaMessage *message, const char *key, ctype data) \
  {                                                                                    \
    GValue value = G_VALUE_INIT;                                                       \
    g_value_init (&value, GTYPE);                                                      \
    setter (&value, data);                                                             \
    lomeca_message_set_value (message, key, &value);                                   \
    g_value_unset (&value);                                                            \
  }

// Each line defines a get and set pair. The object pair holds a reference while the item is stored
// and its getter returns a borrowed pointer; the pointer pair stores the bare address and owns
// nothing.
TYPED_ACCESSORS (int, gint, G_TYPE_INT, g_value_get_int, g_value_set_int, 0)
TYPED_ACCESSORS (int64, gint64, G_TYPE_INT64, g_value_get_int64, g_value_set_int64, 0)
TYPED_ACCESSORS (float, gfloat, G_TYPE_FLOAT, g_value_get_float, g_value_set_float, 0)
TYPED_ACCESSORS (double, gdouble, G_TYPE_DOUBLE, g_value_get_double, g_value_set_double, 0)
TYPED_ACCESSORS (long, glong, G_TYPE_LONG, g_value_get_long, g_value_set_long, 0)
TYPED_ACCESSORS (ulong, gulong, G_TYPE_ULONG, g_value_get_ulong, g_value_set_ulong, 0)
TYPED_ACCESSORS (char, gchar, G_TYPE_CHAR, g_value_get_schar, g_value_set_schar, 0)
TYPED_ACCESSORS (uchar, guchar, G_TYPE_UCHAR, g_value_get_uchar, g_value_set_uchar, 0)
TYPED_ACCESSORS (boolean, gboolean, G_TYPE_BOOLEAN, g_value_get_boolean, g_value_set_boolean, FALSE)
TYPED_ACCESSORS (pointer, gpointer, G_TYPE_POINTER, g_value_get_pointer, g_value_set_pointer, NULL)
TYPED_ACCESSORS (object, gpointer, G_TYPE_OBJECT, g_value_get_object, g_value_set_object, NULL)
