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

/* A new id: seconds (big-endian), three machine characters, the low 16 bits
   of the process id (little-endian) and a 24-bit counter (big-endian).  */
MongoObjectId *mongo_object_id_new (void);
/* A copy of twelve bytes; NULL gives twelve zero bytes.  */
MongoObjectId *mongo_object_id_new_from_data (const guint8 *bytes);
/* Reads 24 hexadecimal digits; any other length gives NULL.  */
MongoObjectId *mongo_object_id_new_from_string (const gchar *string);
/* The 24 lower-case hexadecimal digits of the id; g_free() it.  */
gchar *mongo_object_id_to_string (const MongoObjectId *object_id);
/* Byte order of two ids (memcmp-style result).  */
gint mongo_object_id_compare (const MongoObjectId *object_id, const MongoObjectId *other);
/* GHashTable helpers: equality and hash of two ids.  */
gboolean mongo_object_id_equal (gconstpointer object_id, gconstpointer other);
guint mongo_object_id_hash (gconstpointer object_id);
/* The twelve bytes, owned by the id; *@length (optional) gets 12.  */
const guint8 *mongo_object_id_get_data (const MongoObjectId *object_id, gsize *length);
/* A new copy (NULL for NULL), freed like every id with mongo_object_id_free();
   clear frees *@object_id and sets it to NULL.  */
MongoObjectId *mongo_object_id_copy (const MongoObjectId *object_id);
void mongo_object_id_free (MongoObjectId *object_id);
void mongo_clear_object_id (MongoObjectId **object_id);

G_END_DECLS

#endif
