/*
 * Builds and handles 12-byte ids laid out as four bytes of time, three of machine, two of process
 * id and three of counter. mongo_object_id_new fills these from the clock, state set up once per
 * process and an atomic counter, while the other constructors take the bytes from raw data or from
 * 24 hex digits. Comparing, hashing and printing work on the bytes alone and know nothing of the
 * fields. Ids are slice-allocated, so they have to be released with mongo_object_id_free.
 */
#include "xedalun/mongo-object-id.h"

#include <string.h>
#include <unistd.h>

struct _MongoObjectId {
  guint8 data[12];
};

G_DEFINE_BOXED_TYPE (MongoObjectId, mongo_object_id, mongo_object_id_copy, mongo_object_id_free)

namespace {

struct ProcessState {
  guint8 machine[3];
};

ProcessState process_state;
guint counter;

// Runs its body once per process; other threads arriving meanwhile wait in g_once_init_enter until
// the machine bytes are in place.
void
init_process_state ()
{
  static gsize once = 0;
  if (!g_once_init_enter (&once))
    return;
  char host[256];
  // The whole 256-byte buffer is hashed, not just the name, so the bytes after the name have to be
  // zero for a host to get the same result in every process.
  memset (host, 0, sizeof host);
  // An error-level log ends the program, so no id is made without a host name.
  if (gethostname (host, sizeof host - 1) != 0)
    g_log ("mongo", G_LOG_LEVEL_ERROR, "Failed to get hostname, cannot generate MongoObjectId");
  gchar *md5 = g_compute_checksum_for_data (G_CHECKSUM_MD5, reinterpret_cast<guint8 *> (host), sizeof host);
  // The checksum comes as hex text, so these are its first three characters, not raw digest bytes.
  memcpy (process_state.machine, md5, 3);
  g_free (md5);
  g_once_init_leave (&once, 1);
}

MongoObjectId *
alloc_id ()
{
  return g_slice_new0 (MongoObjectId);
}

// Upper and lower case give the same value: 'b' and 'B' are both 11.
int
hex_value (char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return 0;
}

} // namespace

MongoObjectId *
mongo_object_id_new (void)
{
  init_process_state ();
  guint32 seconds = static_cast<guint32> (g_get_real_time () / G_USEC_PER_SEC);
  // Gives the value before the increment, so concurrent callers get different counts. Its low 24
  // bits go into the id, which repeat after 16777216 ids.
  guint32 count = static_cast<guint32> (g_atomic_int_add (&counter, 1));
  /* Read every time: a forked child goes on with its parent's counter, and
     only its own process id keeps its ids apart from the parent's.  */
  guint16 pid = static_cast<guint16> (getpid ());
  MongoObjectId *id = alloc_id ();
  // Time goes in highest byte first, so that memcmp in mongo_object_id_compare puts ids of an
  // earlier second first.
  id->data[0] = static_cast<guint8> (seconds >> 24);
  id->data[1] = static_cast<guint8> (seconds >> 16);
  id->data[2] = static_cast<guint8> (seconds >> 8);
  id->data[3] = static_cast<guint8> (seconds);
  memcpy (id->data + 4, process_state.machine, 3);
  id->data[7] = static_cast<guint8> (pid);
  id->data[8] = static_cast<guint8> (pid >> 8);
  id->data[9] = static_cast<guint8> (count >> 16);
  id->data[10] = static_cast<guint8> (count >> 8);
  id->data[11] = static_cast<guint8> (count);
  return id;
}

// Without bytes the id stays all zero, as alloc_id clears it.
MongoObjectId *
mongo_object_id_new_from_data (const guint8 *bytes)
{
  MongoObjectId *id = alloc_id ();
  if (bytes)
    memcpy (id->data, bytes, 12);
  return id;
}

MongoObjectId *
mongo_object_id_new_from_string (const gchar *string)
{
  g_return_val_if_fail (string != NULL, NULL);
  if (strlen (string) != 24)
    return NULL;
  MongoObjectId *id = alloc_id ();
  // Two digits make one byte: "4f" gives 4 * 16 + 15 = 79.
  for (int i = 0; i < 12; i++)
    id->data[i] = static_cast<guint8> (hex_value (string[2 * i]) * 16 + hex_value (string[2 * i + 1]));
  return id;
}

gchar *
mongo_object_id_to_string (const MongoObjectId *object_id)
{
  g_return_val_if_fail (object_id != NULL, NULL);
  static const char digits[] = "0123456789abcdef";
  // 24 digits and the terminator; the caller frees the text with g_free.
  gchar *text = static_cast<gchar *> (g_malloc (25));
  for (int i = 0; i < 12; i++)
    {
      text[2 * i] = digits[object_id->data[i] >> 4];
      text[2 * i + 1] = digits[object_id->data[i] & 0xf];
    }
  text[24] = '\0';
  return text;
}

gint
mongo_object_id_compare (const MongoObjectId *object_id, const MongoObjectId *other)
{
  g_return_val_if_fail (object_id != NULL, 0);
  g_return_val_if_fail (other != NULL, 0);
  return memcmp (object_id->data, other->data, 12);
}

gboolean
mongo_object_id_equal (gconstpointer object_id, gconstpointer other)
{
  return mongo_object_id_compare (
             static_cast<const MongoObjectId *> (object_id), static_cast<const MongoObjectId *> (other))
         == 0;
}

// Covers the same 12 bytes as mongo_object_id_equal, so equal ids hash alike and the two can serve
// one GHashTable. The unsigned sum wraps on overflow.
guint
mongo_object_id_hash (gconstpointer object_id)
{
  g_return_val_if_fail (object_id != NULL, 0);
  auto id = static_cast<const MongoObjectId *> (object_id);
  guint32 h = 5381;
  for (int i = 0; i < 12; i++)
    h = h * 33 + id->data[i];
  return h;
}

// The pointer leads into the id itself and is valid just as long as the id is.
const guint8 *
mongo_object_id_get_data (const MongoObjectId *object_id, gsize *length)
{
  g_return_val_if_fail (object_id != NULL, NULL);
  if (length)
    *length = 12;
  return object_id->data;
}

MongoObjectId *
mongo_object_id_copy (const MongoObjectId *object_id)
{
  return object_id ? mongo_object_id_new_from_data (object_id->data) : NULL;
}

void
mongo_object_id_free (MongoObjectId *object_id)
{
  if (object_id)
    g_slice_free (MongoObjectId, object_id);
}

// Resets the caller's pointer after freeing, so a second call does nothing.
void
mongo_clear_object_id (MongoObjectId **object_id)
{
  if (object_id && *object_id)
    {
      mongo_object_id_free (*object_id);
      *object_id = NULL;
    }
}
