// UUIDs and the repository's object identifiers.
#include "lostrave_private.h"

#include <string.h>

#include <mutex>

namespace {
struct GeneratorState {
  gboolean initialised = FALSE;
  guint64 last = 0;
  guint64 counter = 0;
  guint16 clock_seq = 0;
  guint16 node_high = 0;
  guint32 node_low = 0;
};

std::mutex generator_lock;
GeneratorState generator;

const guchar name_namespace[16]
    = { 0x00, 0xdc, 0x46, 0xa0, 0x0e, 0x0c, 0x10, 0x85, 0x82, 0xbb, 0x00, 0x02, 0xa5, 0xd5, 0xfd, 0x2e };

gchar *
guid_from_uuid (gchar *uuid)
{
  GString *guid = g_string_sized_new (37);
  for (const gchar *p = uuid; *p != '\0'; p++)
    if (*p != '-')
      g_string_append_c (guid, *p);
  g_string_append (guid, uuid + strlen (uuid) - 4);
  g_free (uuid);
  return g_string_free (guid, FALSE);
}
} // namespace

gboolean
lostrave_is_uuid (const gchar *uuid)
{
  g_return_val_if_fail (uuid != NULL, FALSE);
  static const char pattern[] = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
  for (gsize i = 0; i < sizeof pattern; i++)
    {
      if (pattern[i] == 'x')
        {
          if (!g_ascii_isxdigit (uuid[i]))
            return FALSE;
        }
      else if (uuid[i] != pattern[i])
        return FALSE;
    }
  return TRUE;
}

gchar *
lostrave_uuid_new (void)
{
  gint64 now = g_get_real_time ();
  guint64 timestamp = (guint64) now * 10 + G_GUINT64_CONSTANT (122192928000000000);
  guint16 clock_seq;
  guint16 node_high;
  guint32 node_low;
  {
    std::lock_guard<std::mutex> guard (generator_lock);
    GeneratorState &s = generator;
    if (!s.initialised)
      {
        GRand *rand = g_rand_new ();
        guint32 r1 = g_rand_int (rand), r2 = g_rand_int (rand);
        g_rand_free (rand);
        s.last = timestamp;
        s.counter = 0;
        s.clock_seq = (guint16) (r1 >> 16);
        s.node_high = (guint16) ((r1 & 0xffff) | 0x0100);
        s.node_low = r2;
        s.initialised = TRUE;
      }
    else if (timestamp < s.last)
      {
        s.last = timestamp;
        s.counter = 0;
        s.clock_seq++;
      }
    else if (timestamp == s.last)
      {
        s.counter++;
        timestamp = s.last + s.counter;
      }
    else
      {
        // Identifiers made in a burst get consecutive timestamps; a later
        // clock reading must not fall back onto one of them.
        if (timestamp <= s.last + s.counter)
          {
            s.counter = s.last + s.counter + 1 - timestamp;
            s.last = timestamp;
            timestamp += s.counter;
          }
        else
          {
            s.last = timestamp;
            s.counter = 0;
          }
      }
    clock_seq = s.clock_seq;
    node_high = s.node_high;
    node_low = s.node_low;
  }
  return g_strdup_printf ("%08x-%04x-%04x-%04x-%04x%08x", (guint) (timestamp & 0xffffffff),
      (guint) ((timestamp >> 32) & 0xffff), (guint) (((timestamp >> 48) & 0xffff) | 0x1000),
      (guint) ((clock_seq & 0x3fff) | 0x8000), (guint) node_high, (guint) node_low);
}

gchar *
lostrave_uuid_external (const gchar *name)
{
  g_return_val_if_fail (name != NULL, NULL);
  LOSTRAVE_MD5_CTX ctx;
  guchar d[16];
  LOSTRAVE_MD5_Init (&ctx);
  LOSTRAVE_MD5_Update (&ctx, name_namespace, sizeof name_namespace);
  LOSTRAVE_MD5_Update (&ctx, name, strlen (name));
  LOSTRAVE_MD5_Final (d, &ctx);
  gulong first = ((gulong) d[0] << 24) | ((gulong) d[1] << 16) | ((gulong) d[2] << 8) | d[3];
  gulong last = ((gulong) d[12] << 24) | ((gulong) d[13] << 16) | ((gulong) d[14] << 8) | d[15];
  guint g2 = ((guint) d[4] << 8) | d[5];
  guint g3 = ((((guint) d[6] << 8) | d[7]) & 0x0fff) | 0x3000;
  guint g4 = ((((guint) d[8] << 8) | d[9]) & 0x3fff) | 0x8000;
  guint g5 = ((guint) d[10] << 8) | d[11];
  return g_strdup_printf ("%08lx-%04x-%04x-%04x-%04x%08lx", first, g2, g3, g4, g5, last);
}

gboolean
lostrave_is_guid (const gchar *guid)
{
  if (guid == NULL || *guid == '\0')
    return FALSE;
  gsize n = 0;
  for (; n < 80 && guid[n] != '\0'; n++)
    if (guid[n] != '-' && !g_ascii_isxdigit (guid[n]))
      return FALSE;
  return n >= 21;
}

gchar *
lostrave_guid_new (LostraveConnection *lorq)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  return guid_from_uuid (lostrave_uuid_new ());
}

gchar *
lostrave_guid_external (LostraveConnection *lorq, const gchar *external)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (external != NULL, NULL);
  return guid_from_uuid (lostrave_uuid_external (external));
}

gchar *
lorq_create_guid (LostraveConnection *lorq, const gchar *tablename)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (tablename != NULL, NULL);
  return lostrave_guid_new (lorq);
}
