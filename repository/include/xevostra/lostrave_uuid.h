/* UUIDs, object identifiers (GUIDs) and the MD5 digest. */
#ifndef XEVOSTRA_LOSTRAVE_UUID_H
#define XEVOSTRA_LOSTRAVE_UUID_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

/* The state of an MD5 digest in progress; fill it only through the calls
   below. */
typedef struct {
  guint32 state[4];
  guint64 count;
  guchar buffer[64];
} LOSTRAVE_MD5_CTX;

/* Incremental MD5: init the context, feed @len bytes of @data, then write
   the 16-byte digest. */
void LOSTRAVE_MD5_Init (LOSTRAVE_MD5_CTX *ctx);
void LOSTRAVE_MD5_Update (LOSTRAVE_MD5_CTX *ctx, const void *data, gsize len);
void LOSTRAVE_MD5_Final (guchar digest[16], LOSTRAVE_MD5_CTX *ctx);

/* TRUE when @uuid is exactly in the 8-4-4-4-12 hexadecimal form. */
gboolean lostrave_is_uuid (const gchar *uuid);
/* Returns a new time-based UUID (or one derived from @name by MD5) as
   text; g_free() it. */
gchar *lostrave_uuid_new (void);
gchar *lostrave_uuid_external (const gchar *name);
/* TRUE when @guid is 21 or more hexadecimal digits and dashes. */
gboolean lostrave_is_guid (const gchar *guid);
/* Returns a new object identifier (random, derived from @external, or for a
   row of @tablename) as text; g_free() it. */
gchar *lostrave_guid_new (LostraveConnection *lorq);
gchar *lostrave_guid_external (LostraveConnection *lorq, const gchar *external);
gchar *lorq_create_guid (LostraveConnection *lorq, const gchar *tablename);

G_END_DECLS

#endif
