/* libFuzzer harness of the BSON reader and the wire-message loaders: the
   input is read as a document (every element visited, nested documents
   and arrays recursively, every value read as its type, and the text form
   made), and, after its first byte chooses the kind, as a wire message.  A
   text value must cover every byte before its element's final NUL (NUL
   bytes inside it included) when they are UTF-8, and otherwise end where
   the first byte that is not UTF-8 starts.  */
#include <xedalun/mongo-bson.h>
#include <xedalun/mongo-message.h>

#include <unistr.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

/* Checks the text value the iterator is on against its element's bytes.  */
void
check_text (MongoBsonIter *iter)
{
  gsize length = 0;
  const gchar *text = mongo_bson_iter_get_value_string (iter, &length);
  gint32 declared;
  memcpy (&declared, iter->user_data6, 4);
  declared = GINT32_FROM_LE (declared);
  const auto *bytes = reinterpret_cast<const uint8_t *> (text);
  if (!text || declared < 1 || length > static_cast<gsize> (declared - 1) || u8_check (bytes, length) != NULL
      || (length < static_cast<gsize> (declared - 1)
          && u8_check (bytes + length, static_cast<gsize> (declared - 1) - length) != bytes + length))
    abort ();
}

void
visit (MongoBsonIter *iter, int depth)
{
  while (mongo_bson_iter_next (iter))
    {
      mongo_bson_iter_get_key (iter);
      gsize length = 0;
      switch (mongo_bson_iter_get_value_type (iter))
        {
        case MONGO_BSON_DOCUMENT:
        case MONGO_BSON_ARRAY:
          if (depth < 200)
            {
              MongoBsonIter child;
              if (mongo_bson_iter_recurse (iter, &child))
                visit (&child, depth + 1);
            }
          break;
        case MONGO_BSON_DOUBLE:
          mongo_bson_iter_get_value_double (iter);
          break;
        case MONGO_BSON_UTF8:
          check_text (iter);
          break;
          case MONGO_BSON_OBJECT_ID: {
            MongoObjectId *id = mongo_bson_iter_get_value_object_id (iter);
            if (id)
              mongo_object_id_free (id);
            break;
          }
          case MONGO_BSON_DATE_TIME: {
            GDateTime *t = mongo_bson_iter_get_value_date_time (iter);
            if (t)
              g_date_time_unref (t);
            break;
          }
          case MONGO_BSON_REGEX: {
            const gchar *regex, *options;
            mongo_bson_iter_get_value_regex (iter, &regex, &options);
            break;
          }
        default:
          mongo_bson_iter_get_value_string (iter, &length);
          mongo_bson_iter_get_value_int (iter);
          mongo_bson_iter_get_value_int64 (iter);
          mongo_bson_iter_get_value_boolean (iter);
          break;
        }
    }
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (MongoBson *bson = mongo_bson_new_from_data (data, size))
    {
      MongoBsonIter iter;
      mongo_bson_iter_init (&iter, bson);
      visit (&iter, 0);
      g_free (mongo_bson_to_string (bson, FALSE));
      mongo_bson_unref (bson);
    }
  if (size > 0)
    {
      static const GType *kinds = nullptr;
      static GType table[8];
      if (!kinds)
        {
          table[0] = MONGO_TYPE_MESSAGE_REPLY;
          table[1] = MONGO_TYPE_MESSAGE_MSG;
          table[2] = MONGO_TYPE_MESSAGE_UPDATE;
          table[3] = MONGO_TYPE_MESSAGE_INSERT;
          table[4] = MONGO_TYPE_MESSAGE_QUERY;
          table[5] = MONGO_TYPE_MESSAGE_GETMORE;
          table[6] = MONGO_TYPE_MESSAGE_DELETE;
          table[7] = MONGO_TYPE_MESSAGE_KILL_CURSORS;
          kinds = table;
        }
      GObject *message = G_OBJECT (g_object_new (kinds[data[0] % 8], NULL));
      if (mongo_message_load_from_data (MONGO_MESSAGE (message), data + 1, size - 1))
        {
          gsize length = 0;
          g_free (mongo_message_save_to_data (MONGO_MESSAGE (message), &length));
        }
      g_object_unref (message);
    }
  return 0;
}
