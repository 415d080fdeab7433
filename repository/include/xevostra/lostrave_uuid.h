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
 * @ctx: the context to start
 *
 * Incremental MD5: init the context, feed @len bytes of @data, then write
 * the 16-byte digest.
 */
void LOSTRAVE_MD5_Init (LOSTRAVE_MD5_CTX *ctx);
/**
 * LOSTRAVE_MD5_Update:
 * @ctx: a context started with LOSTRAVE_MD5_Init()
 * @data: the bytes to add
 * @len: the number of bytes of @data
 *
 * Adds @len bytes of @data to the digest of @ctx.
 */
void LOSTRAVE_MD5_Update (LOSTRAVE_MD5_CTX *ctx, const void *data, gsize len);
/**
 * LOSTRAVE_MD5_Final:
 * @digest: (out caller-allocates) (array fixed-size=16): where the digest is put
 * @ctx: the context whose digest is written; it is wiped afterwards
 *
 * Writes the 16-byte digest of what @ctx was fed.
 */
void LOSTRAVE_MD5_Final (guchar digest[16], LOSTRAVE_MD5_CTX *ctx);

/**
 * lostrave_is_uuid:
 * @uuid: the text to check
 *
 * TRUE when @uuid is exactly in the 8-4-4-4-12 hexadecimal form.
 */
gboolean lostrave_is_uuid (const gchar *uuid);
/**
 * lostrave_uuid_new:
 *
 * Returns a new time-based UUID as text; g_free() it.
 *
 * Returns: (transfer full): the text
 */
gchar *lostrave_uuid_new (void);
/**
 * lostrave_uuid_external:
 * @name: the name the UUID is derived from by MD5
 *
 * Returns a new UUID derived from @name by MD5, the same for the same name, as text; g_free() it.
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
 * @lorq: a #LostraveConnection
 *
 * Returns a new random object identifier as text; g_free() it.
 *
 * Returns: (transfer full): the text
 */
gchar *lostrave_guid_new (LostraveConnection *lorq);
/**
 * lostrave_guid_external:
 * @lorq: a #LostraveConnection
 * @external: the name the identifier is derived from, the same for the same name
 *
 * Returns a new object identifier derived from @external as text; g_free() it.
 *
 * Returns: (transfer full): the text
 */
gchar *lostrave_guid_external (LostraveConnection *lorq, const gchar *external);
/**
 * lorq_create_guid:
 * @lorq: a #LostraveConnection
 * @tablename: the table of the row; it does not change the identifier, which is random
 *
 * Returns a new random object identifier as text, as lostrave_guid_new() does; g_free() it.
 *
 * Returns: (transfer full): the text
 */
gchar *lorq_create_guid (LostraveConnection *lorq, const gchar *tablename);

G_END_DECLS

#endif
