// BSON encode and decode throughput of xedalun, printed beside python3-bson's
// C extension working on the same documents.
#include <glib.h>
#include <glib/gstdio.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "xedalun/xedalun.h"

namespace {

constexpr int kDocs = 1000;
constexpr int kRounds = 50;

// One record-like document: texts, numbers, a nested document and an array.
MongoBson *
build (int i)
{
  MongoBson *b = mongo_bson_new_empty ();
  guint8 raw[12] = { 0x5f, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, static_cast<guint8> (i) };
  MongoObjectId *id = mongo_object_id_new_from_data (raw);
  mongo_bson_append_object_id (b, "_id", id);
  mongo_object_id_free (id);
  std::string name = "user-" + std::to_string (i);
  mongo_bson_append_string (b, "name", name.c_str ());
  mongo_bson_append_string (b, "email", (name + "@example.org").c_str ());
  mongo_bson_append_int (b, "age", 20 + i % 50);
  mongo_bson_append_int64 (b, "balance", G_GINT64_CONSTANT (1000000) * i);
  mongo_bson_append_double (b, "score", i * 0.75);
  mongo_bson_append_boolean (b, "active", i % 2);
  mongo_bson_append_date_time_ms (b, "created", G_GINT64_CONSTANT (1700000000000) + i);
  mongo_bson_append_null (b, "deleted");
  MongoBson *address = mongo_bson_new_empty ();
  mongo_bson_append_string (address, "street", "Long Street 12");
  mongo_bson_append_string (address, "city", "Springfield");
  mongo_bson_append_int (address, "zip", 12345);
  mongo_bson_append_bson (b, "address", address);
  mongo_bson_unref (address);
  MongoBson *tags = mongo_bson_new_empty ();
  for (int t = 0; t < 8; t++)
    mongo_bson_append_string (tags, std::to_string (t).c_str (), "tag-value");
  mongo_bson_append_array (b, "tags", tags);
  mongo_bson_unref (tags);
  return b;
}

// Reads every value, as a decoder must.
gint64
walk (MongoBsonIter *it)
{
  gint64 sum = 0;
  while (mongo_bson_iter_next (it))
    {
      switch (mongo_bson_iter_get_value_type (it))
        {
        case MONGO_BSON_UTF8:
          {
            gsize len = 0;
            mongo_bson_iter_get_value_string (it, &len);
            sum += static_cast<gint64> (len);
            break;
          }
        case MONGO_BSON_INT32:
          sum += mongo_bson_iter_get_value_int (it);
          break;
        case MONGO_BSON_INT64:
          sum += mongo_bson_iter_get_value_int64 (it);
          break;
        case MONGO_BSON_DOUBLE:
          sum += static_cast<gint64> (mongo_bson_iter_get_value_double (it));
          break;
        case MONGO_BSON_DATE_TIME:
          sum += mongo_bson_iter_get_value_date_time_ms (it);
          break;
        case MONGO_BSON_BOOLEAN:
          sum += mongo_bson_iter_get_value_boolean (it);
          break;
        case MONGO_BSON_DOCUMENT:
        case MONGO_BSON_ARRAY:
          {
            MongoBsonIter child;
            mongo_bson_iter_recurse (it, &child);
            sum += walk (&child);
            break;
          }
        default:
          break;
        }
    }
  return sum;
}

} // namespace

int
main ()
{
  std::vector<MongoBson *> docs;
  GByteArray *all = g_byte_array_new ();
  for (int i = 0; i < kDocs; i++)
    {
      docs.push_back (build (i));
      g_byte_array_append (all, docs.back ()->data, docs.back ()->len);
    }
  double size = static_cast<double> (all->len) * kRounds;

  gint64 start = g_get_monotonic_time ();
  gsize check = 0;
  for (int r = 0; r < kRounds; r++)
    for (int i = 0; i < kDocs; i++)
      {
        MongoBson *b = build (i);
        check += b->len;
        mongo_bson_unref (b);
      }
  double encode = size / static_cast<double> (g_get_monotonic_time () - start);

  start = g_get_monotonic_time ();
  gint64 sum = 0;
  for (int r = 0; r < kRounds; r++)
    for (MongoBson *b : docs)
      {
        MongoBsonIter it;
        mongo_bson_iter_init (&it, b);
        sum += walk (&it);
      }
  double decode = size / static_cast<double> (g_get_monotonic_time () - start);

  gchar *path = nullptr;
  gint fd = g_file_open_tmp ("xedalun-bench-XXXXXX", &path, nullptr);
  close (fd);
  g_file_set_contents (path, reinterpret_cast<gchar *> (all->data), all->len, nullptr);
  std::string rounds = std::to_string (kRounds);
  const gchar *argv[] = { PYTHON3, PEER_BENCH, path, rounds.c_str (), nullptr };
  gchar *out = nullptr;
  gint status = 0;
  g_spawn_sync (nullptr, const_cast<gchar **> (argv), nullptr, G_SPAWN_DEFAULT, nullptr,
                nullptr, &out, nullptr, &status, nullptr);
  g_unlink (path);
  g_free (path);

  printf ("documents: %d, %u bytes, %d rounds (checks %zu %lld)\n", kDocs, all->len, kRounds,
          check, static_cast<long long> (sum));
  printf ("xedalun      encode %8.1f MB/s  decode %8.1f MB/s\n", encode, decode);
  double peer_encode = 0, peer_decode = 0;
  if (out && sscanf (out, "%lf %lf", &peer_encode, &peer_decode) == 2)
    printf ("python3-bson encode %8.1f MB/s  decode %8.1f MB/s\n", peer_encode, peer_decode);
  else
    printf ("python3-bson: no result (exit status %d)\n", status);
  g_free (out);
  for (MongoBson *b : docs)
    mongo_bson_unref (b);
  g_byte_array_unref (all);
  return 0;
}
