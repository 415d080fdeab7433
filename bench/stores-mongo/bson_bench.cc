// BSON encode and decode throughput of xedalun against python3-bson's C
// extension (the anchor) working on the same documents, run as a child
// (bson_peer_bench.py) that does one round for each line it is sent and
// calls the extension's own encoder and decoder, not their Python
// wrappers, over the same count of documents.  The
// sides alternate round by round (BENCH_ROUNDS, 7 by default), each round
// 50 passes over 1000 documents; best and median compared.
//
//     xedalun_bson_bench
#include <glib.h>
#include <glib/gstdio.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rounds.h"
#include "xedalun/xedalun.h"

namespace {

constexpr int kDocs = 1000;
constexpr int kPasses = 50;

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
          case MONGO_BSON_UTF8: {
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
          case MONGO_BSON_ARRAY: {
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

// The anchor: a python3-bson child that runs one round for each line it
// reads and answers with its encode and decode rates.
struct Peer {
  GPid pid = 0;
  FILE *to = nullptr;
  FILE *from = nullptr;

  bool
  start (const gchar *path)
  {
    std::string passes = std::to_string (kPasses);
    const gchar *argv[] = { PYTHON3, PEER_BENCH, path, passes.c_str (), nullptr };
    gint in = -1, out = -1;
    if (!g_spawn_async_with_pipes (nullptr, const_cast<gchar **> (argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
            nullptr, nullptr, &pid, &in, &out, nullptr, nullptr))
      return false;
    to = fdopen (in, "w");
    from = fdopen (out, "r");
    return to && from;
  }

  bool
  round (double *encode, double *decode)
  {
    char line[128];
    return to && fputs ("round\n", to) >= 0 && fflush (to) == 0 && fgets (line, sizeof line, from)
           && sscanf (line, "%lf %lf", encode, decode) == 2;
  }

  ~Peer ()
  {
    if (to)
      fclose (to);
    if (from)
      fclose (from);
    if (pid)
      {
        waitpid (pid, nullptr, 0);
        g_spawn_close_pid (pid);
      }
  }
};

} // namespace

int
main ()
{
  // A peer that dies leaves its rows empty rather than ending the bench.
  signal (SIGPIPE, SIG_IGN);
  std::vector<MongoBson *> docs;
  GByteArray *all = g_byte_array_new ();
  for (int i = 0; i < kDocs; i++)
    {
      docs.push_back (build (i));
      g_byte_array_append (all, docs.back ()->data, docs.back ()->len);
    }
  const double size = static_cast<double> (all->len) * kPasses;

  gchar *path = nullptr;
  gint fd = g_file_open_tmp ("xedalun-bench-XXXXXX", &path, nullptr);
  close (fd);
  g_file_set_contents (path, reinterpret_cast<gchar *> (all->data), all->len, nullptr);

  BenchSamples encode = BENCH_SAMPLES_INIT, decode = BENCH_SAMPLES_INIT;
  BenchSamples peer_encode = BENCH_SAMPLES_INIT, peer_decode = BENCH_SAMPLES_INIT;
  gsize check = 0;
  gint64 sum = 0;
  bool peer_ok;
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  {
    Peer peer;
    peer_ok = peer.start (path);
    for (int r = 0; r < rounds; r++)
      {
        gint64 start = g_get_monotonic_time ();
        for (int p = 0; p < kPasses; p++)
          for (int i = 0; i < kDocs; i++)
            {
              MongoBson *b = build (i);
              check += b->len;
              mongo_bson_unref (b);
            }
        bench_samples_add (&encode, size / static_cast<double> (g_get_monotonic_time () - start));

        start = g_get_monotonic_time ();
        for (int p = 0; p < kPasses; p++)
          for (MongoBson *b : docs)
            {
              MongoBsonIter it;
              mongo_bson_iter_init (&it, b);
              sum += walk (&it);
            }
        bench_samples_add (&decode, size / static_cast<double> (g_get_monotonic_time () - start));

        double e = 0, d = 0;
        peer_ok = peer_ok && peer.round (&e, &d);
        if (peer_ok)
          {
            bench_samples_add (&peer_encode, e);
            bench_samples_add (&peer_decode, d);
          }
      }
  }
  g_unlink (path);
  g_free (path);

  printf ("documents: %d, %u bytes, %d passes a round, %d rounds (checks %zu %lld)\n", kDocs, all->len,
      kPasses, rounds, check, static_cast<long long> (sum));
  if (peer_ok)
    printf ("anchor: python3-bson's C extension, its encoder called once a document, its decoder "
            "once a pass over the whole file\n");
  else
    printf ("anchor: python3-bson gave no result; ours only\n");
  bench_print_header (stdout, "MB/s");
  bench_print_row (stdout, "encode", &encode, peer_ok ? &peer_encode : nullptr, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "decode", &decode, peer_ok ? &peer_decode : nullptr, BENCH_HIGHER_IS_BETTER);
  for (MongoBson *b : docs)
    mongo_bson_unref (b);
  g_byte_array_unref (all);
  return 0;
}
