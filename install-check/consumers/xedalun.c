/* A BSON document built and read back, and a wire message saved.  */
#include <xedalun/xedalun.h>

int
main (void)
{
  MongoBson *bson = mongo_bson_new_empty ();
  mongo_bson_append_int (bson, "a", 1);
  MongoBsonIter iter;
  int ok = mongo_bson_iter_init_find (&iter, bson, "a") && mongo_bson_iter_get_value_int (&iter) == 1;
  MongoMessage *message = g_object_ref_sink (g_object_new (MONGO_TYPE_MESSAGE_QUERY, NULL));
  gsize length = 0;
  guint8 *data = mongo_message_save_to_data (message, &length);
  ok = ok && data && length == 34;
  g_free (data);
  g_object_unref (message);
  mongo_bson_unref (bson);
  return ok ? 0 : 1;
}
