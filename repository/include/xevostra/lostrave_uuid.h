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

/**
 * LOSTRAVE_MD5_Init:
 *
 * Incremental MD5: init the context, feed @len bytes of @data, then write
 * the 16-byte digest.
 */
void LOSTRAVE_MD5_Init (LOSTRAVE_MD5_CTX *ctx);
/**
 * LOSTRAVE_MD5_Update:
 *
 * See LOSTRAVE_MD5_Init().
 */
void LOSTRAVE_MD5_Update (LOSTRAVE_MD5_CTX *ctx, const void *data, gsize len);
/**
 * LOSTRAVE_MD5_Final:
 * @digest: (out caller-allocates) (array fixed-size=16): where the digest is put
 *
 * See LOSTRAVE_MD5_Init().
 */
void LOSTRAVE_MD5_Final (guchar digest[16], LOSTRAVE_MD5_CTX *ctx);

/**
 * lostrave_is_uuid:
 *
 * TRUE when @uuid is exactly in the 8-4-4-4-12 hexadecimal form.
 */
gboolean lostrave_is_uuid (const gchar *uuid);
/**
 * lostrave_uuid_new:
 *
 * Returns a new time-based UUID (or one derived from @name by MD5) as
 * text; g_free() it.
 *
 * Returns: (transfer full): the text
 */
gchar *lostrave_uuid_new (void);
/**
 * lostrave_uuid_external:
 *
 * See lostrave_uuid_new().
 *
 * Returns: (transfer full): the text
 */
gchar *lostrave_uuid_external (const gchar *name);
/**
 * lostrave_is_guid:
 * @guid: (nullable): the text, or NULL
 *
 * TRUE when @guid is 21 or more hexadecimal digits and dashes.
 */
gboolean lostrave_is_guid (const gchar *guid);
/**
 * lostrave_guid_new:
 *
 * Returns a new object identifier (random, derived from @external, or for a
 * row of @tablename) as text; g_free() it.
 *
 * Returns: (transfer full): the text
 */
gchar *lostrave_guid_new (LostraveConnection *lorq);
/**
 * lostrave_guid_external:
 *
 * See lostrave_guid_new().
 *
 * Returns: (transfer full): the text
 */
gchar *lostrave_guid_external (LostraveConnection *lorq, const gchar *external);
/**
 * lorq_create_guid:
 *
 * See lostrave_guid_new().
 *
 * Returns: (transfer full): the text
 */
gchar *lorq_create_guid (LostraveConnection *lorq, const gchar *tablename);

G_END_DECLS

#endif
