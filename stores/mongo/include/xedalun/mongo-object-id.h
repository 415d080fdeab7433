/* Twelve-byte document identifiers: made from the clock, the host, the
   process and a counter, so that ids made anywhere are unique in practice
   and roughly ordered by creation time.  */
#ifndef XEDALUN_MONGO_OBJECT_ID_H
#define XEDALUN_MONGO_OBJECT_ID_H

#include <glib-object.h>

G_BEGIN_DECLS

/* A twelve-byte document id; a boxed type copied with mongo_object_id_copy
   and freed with mongo_object_id_free.  */
#define MONGO_TYPE_OBJECT_ID (mongo_object_id_get_type ())
typedef struct _MongoObjectId MongoObjectId;
GType mongo_object_id_get_type (void);

/**
 * mongo_object_id_new:
 *
 * A new id: seconds (big-endian), three machine characters, the low 16 bits
 * of the process id (little-endian) and a 24-bit counter (big-endian).
 *
 * Returns: (transfer full): a new object id
 */
MongoObjectId *mongo_object_id_new (void);
/**
 * mongo_object_id_new_from_data:
 * @bytes: (nullable) (array fixed-size=12): the bytes, or NULL for zeros
 *
 * A copy of twelve bytes; NULL gives twelve zero bytes.
 *
 * Returns: (transfer full): a new object id
 */
MongoObjectId *mongo_object_id_new_from_data (const guint8 *bytes);
/**
 * mongo_object_id_new_from_string:
 * @string: the id's 24 hexadecimal digits
 *
 * Reads 24 hexadecimal digits; any other length gives NULL.
 *
 * Returns: (transfer full) (nullable): a new object id
 */
MongoObjectId *mongo_object_id_new_from_string (const gchar *string);
/**
 * mongo_object_id_to_string:
 * @object_id: a #MongoObjectId
 *
 * The 24 lower-case hexadecimal digits of the id; g_free() it.
 *
 * Returns: (transfer full): a new string
 */
gchar *mongo_object_id_to_string (const MongoObjectId *object_id);
/**
 * mongo_object_id_compare:
 * @object_id: a #MongoObjectId
 * @other: the #MongoObjectId compared with @object_id
 *
 * Byte order of two ids (memcmp-style result).
 */
gint mongo_object_id_compare (const MongoObjectId *object_id, const MongoObjectId *other);
/**
 * mongo_object_id_equal:
 * @object_id: a #MongoObjectId
 * @other: the #MongoObjectId compared with @object_id
 *
 * GHashTable helpers: equality and hash of two ids.
 */
gboolean mongo_object_id_equal (gconstpointer object_id, gconstpointer other);
/**
 * mongo_object_id_hash:
 * @object_id: a #MongoObjectId
 */
guint mongo_object_id_hash (gconstpointer object_id);
/**
 * mongo_object_id_get_data:
 * @object_id: a #MongoObjectId
 * @length: (out) (optional): where 12 is put
 *
 * The twelve bytes, owned by the id; *@length (optional) gets 12.
 *
 * Returns: (transfer none) (array fixed-size=12): the bytes
 */
const guint8 *mongo_object_id_get_data (const MongoObjectId *object_id, gsize *length);
/**
 * mongo_object_id_copy:
 * @object_id: (nullable): the id, or NULL
 *
 * A new copy (NULL for NULL), freed like every id with mongo_object_id_free();
 * clear frees *@object_id and sets it to NULL.
 *
 * Returns: (transfer full) (nullable): a new copy
 */
MongoObjectId *mongo_object_id_copy (const MongoObjectId *object_id);
/**
 * mongo_object_id_free: (skip)
 * @object_id: a #MongoObjectId, freed
 *
 * C only: Python releases the records it holds itself.
 */
void mongo_object_id_free (MongoObjectId *object_id);
/**
 * mongo_clear_object_id:
 * @object_id: (inout) (optional) (transfer full): where the id to free is, set to NULL
 */
void mongo_clear_object_id (MongoObjectId **object_id);

G_END_DECLS

#endif
