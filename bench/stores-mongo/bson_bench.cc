// BSON encode and decode throughput of xedalun against python3-bson's C
// extension (the anchor) working on the same documents, run as a child
// (bson_peer_bench.py) that does one round for each line it is sent and
// calls the extension's own encoder and decoder, not their Python
// wrappers, over the same count of documents.  The
// sides alternate round by round (BENCH_ROUNDS, 7 by default), each round
// 50 passes over 1000 documents; best and median compared.
//
// A second anchor for the walk: a bare reader written here that steps
// through the same elements as the iterator does, with the same bounds
// checks, one call a step and one a value, but checks no text's UTF-8 (as
// readers that leave that to their callers do).  The iterator checks every
// key and every string it is asked for; the row's target is 1.3 of the
// bare reader's time.
//
//     xedalun_bson_bench
#include <glib.h>
#include <glib/gstdio.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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

// The bare reader: an element's type, key and value, stepped through with
// the iterator's bounds checks and no text checked.  Not inlined, as a
// reader in a library is not.
struct BareIter {
  const guint8 *data;
  gsize n;
  gsize o;
  guint8 type;
  const guint8 *value;
};

gint32
bare_int32 (const guint8 *p)
{
  gint32 v;
  memcpy (&v, p, 4);
  return GINT32_FROM_LE (v);
}

gint64
bare_int64 (const guint8 *p)
{
  gint64 v;
  memcpy (&v, p, 8);
  return GINT64_FROM_LE (v);
}

__attribute__ ((noinline)) bool
bare_next (BareIter *it)
{
  const gsize n = it->n, o = it->o;
  if (n < 5 || o + 1 >= n || it->data[o + 1] == 0)
    return false;
  const guint8 type = it->data[o + 1];
  const void *nul = memchr (it->data + o + 2, 0, n - 1 - (o + 2));
  if (!nul)
    return false;
  const gsize v = static_cast<gsize> (static_cast<const guint8 *> (nul) - it->data) + 1;
  gsize next;
  switch (type)
    {
    case MONGO_BSON_DOUBLE:
    case MONGO_BSON_DATE_TIME:
    case MONGO_BSON_INT64:
      next = v + 7;
      break;
    case MONGO_BSON_INT32:
      next = v + 3;
      break;
    case MONGO_BSON_OBJECT_ID:
      next = v + 11;
      break;
    case MONGO_BSON_BOOLEAN:
      next = v;
      break;
    case MONGO_BSON_NULL:
      next = v - 1;
      break;
    case MONGO_BSON_UTF8:
      if (v + 5 >= n)
        return false;
      next = v + 3 + static_cast<gsize> (bare_int32 (it->data + v));
      if (next + 1 >= n || it->data[next] != 0)
        return false;
      break;
    case MONGO_BSON_DOCUMENT:
    case MONGO_BSON_ARRAY:
      if (v + 5 >= n)
        return false;
      {
        const gint32 length = bare_int32 (it->data + v);
        if (length < 5 || v + static_cast<gsize> (length) > n)
          return false;
        next = v + static_cast<gsize> (length) - 1;
      }
      break;
    default:
      return false;
    }
  if (next + 1 >= n)
    return false;
  it->o = next;
  it->type = type;
  it->value = it->data + v;
  return true;
}

__attribute__ ((noinline)) const gchar *
bare_string (const BareIter *it, gsize *length)
{
  *length = static_cast<gsize> (bare_int32 (it->value)) - 1;
  return reinterpret_cast<const gchar *> (it->value + 4);
}

__attribute__ ((noinline)) gint64
bare_number (const BareIter *it)
{
  switch (it->type)
    {
    case MONGO_BSON_INT32:
      return bare_int32 (it->value);
      case MONGO_BSON_DOUBLE: {
        gint64 bits = bare_int64 (it->value);
        double d;
        memcpy (&d, &bits, 8);
        return static_cast<gint64> (d);
      }
    case MONGO_BSON_BOOLEAN:
      return *it->value != 0;
    default:
      return bare_int64 (it->value);
    }
}

// Reads every value as walk does, with the bare reader.
gint64
bare_walk (const guint8 *data)
{
  BareIter it = { data, static_cast<gsize> (bare_int32 (data)), 3, 0, nullptr };
  gint64 sum = 0;
  while (bare_next (&it))
    {
      switch (it.type)
        {
          case MONGO_BSON_UTF8: {
            gsize len = 0;
            bare_string (&it, &len);
            sum += static_cast<gint64> (len);
            break;
          }
        case MONGO_BSON_INT32:
        case MONGO_BSON_INT64:
        case MONGO_BSON_DOUBLE:
        case MONGO_BSON_DATE_TIME:
        case MONGO_BSON_BOOLEAN:
          sum += bare_number (&it);
          break;
        case MONGO_BSON_DOCUMENT:
        case MONGO_BSON_ARRAY:
          sum += bare_walk (it.value);
          break;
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
  BenchSamples bare = BENCH_SAMPLES_INIT;
  gsize check = 0;
  gint64 sum = 0, bare_sum = 0;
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

        start = g_get_monotonic_time ();
        for (int p = 0; p < kPasses; p++)
          for (MongoBson *b : docs)
            bare_sum += bare_walk (b->data);
        bench_samples_add (&bare, size / static_cast<double> (g_get_monotonic_time () - start));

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

  printf ("documents: %d, %u bytes, %d passes a round, %d rounds (checks %zu %lld, bare reader %lld%s)\n",
      kDocs, all->len, kPasses, rounds, check, static_cast<long long> (sum),
      static_cast<long long> (bare_sum), bare_sum == sum ? "" : "  MISMATCH");
  if (peer_ok)
    printf ("anchor: python3-bson's C extension, its encoder called once a document, its decoder "
            "once a pass over the whole file\n");
  else
    printf ("anchor: python3-bson gave no result; ours only\n");
  bench_print_header (stdout, "MB/s");
  bench_print_row (stdout, "encode", &encode, peer_ok ? &peer_encode : nullptr, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "decode", &decode, peer_ok ? &peer_decode : nullptr, BENCH_HIGHER_IS_BETTER);
  printf ("anchor: the bare reader written here (no text checked)\n");
  bench_print_row_target (stdout, "walk", &decode, &bare, BENCH_HIGHER_IS_BETTER, 1.3);
  for (MongoBson *b : docs)
    mongo_bson_unref (b);
  g_byte_array_unref (all);
  return 0;
}
