// Indexing time and query latency: the binding (ours) against the engine's
// own C++ interface doing the same work (the anchor), interleaved round by
// round (BENCH_ROUNDS, 5 by default: one round indexes 20000 documents
// twice), best and median of each side with the ratios.
// Usage: [BENCH_ROUNDS=n] tivesk_bench
#include <tivesk/tivesk.h>

#include <xapian.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rounds.h"

namespace {

// Both indexing functions loop to this count, so the two sides get the same amount of work.
const int docs = 20000;
const char *const words[] = { "running", "runner", "river", "stone", "bright", "light", "search", "engine",
  "index", "quick", "brown", "foxes", "jumped", "lazy", "dogs", "apple", "orange", "tables" };

// Builds the text of document i from a linear congruential generator seeded by i alone, so both
// sides index identical text and every round repeats it. The unsigned arithmetic wraps modulo
// 2^32. For i = 0 the seed goes 0, 12345, 3554416254, which picks words 0 and 2, so the text
// starts with "running river ".
std::string
text_of (int i)
{
  std::string t;
  unsigned seed = i * 2654435761u;
  for (int w = 0; w < 40; w++)
    {
      seed = seed * 1103515245 + 12345;
      // The upper bits choose the word because the low bits of a generator modulo a power of two
      // repeat in short cycles. 18 is the length of words and has to change with it.
      t += words[(seed >> 16) % 18];
      t += ' ';
    }
  return t;
}

// The entries cover plain words, a boolean operator, a phrase (which needs the positions stored by
// index_text), a wildcard and an exclusion. Both query functions divide by a literal 5, the length
// of this list.
const char *const queries[] = { "river stone", "quick OR lazy", "\"brown foxes\"", "run*", "apple -orange" };

double
now ()
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now ().time_since_epoch ()).count ();
}

double
index_binding (const std::string &dir)
{
  double t0 = now ();
  // Overwriting gives each round an empty database; otherwise a later round would add another
  // 20000 documents to the last one.
  XapianWritableDatabase *db
      = xapian_writable_database_new (dir.c_str (), XAPIAN_DATABASE_ACTION_CREATE_OR_OVERWRITE, NULL);
  XapianTermGenerator *gen = xapian_term_generator_new ();
  XapianStem *stem = xapian_stem_new_for_language ("english", NULL);
  xapian_term_generator_set_stemmer (gen, stem);
  for (int i = 0; i < docs; i++)
    {
      XapianDocument *doc = xapian_document_new ();
      // The generator puts its terms into the document it was last given, so this has to come
      // before index_text on each turn.
      xapian_term_generator_set_document (gen, doc);
      std::string t = text_of (i);
      xapian_term_generator_index_text (gen, t.c_str ());
      xapian_document_set_data (doc, t.c_str ());
      xapian_writable_database_add_document (db, doc, NULL, NULL);
      g_object_unref (doc);
    }
  // The commit belongs to the timed span, since documents added before it may still be buffered in
  // memory.
  xapian_writable_database_commit (db, NULL);
  g_object_unref (stem);
  g_object_unref (gen);
  g_object_unref (db);
  return now () - t0;
}

double
index_engine (const std::string &dir)
{
  double t0 = now ();
  Xapian::WritableDatabase db (dir, Xapian::DB_CREATE_OR_OVERWRITE);
  Xapian::TermGenerator gen;
  gen.set_stemmer (Xapian::Stem ("english"));
  // With this strategy the engine's generator stores words unstemmed, whatever stemmer is set.
  gen.set_stemming_strategy (Xapian::TermGenerator::STEM_NONE);
  for (int i = 0; i < docs; i++)
    {
      Xapian::Document doc;
      gen.set_document (doc);
      std::string t = text_of (i);
      gen.index_text (t);
      doc.set_data (t);
      db.add_document (doc);
    }
  db.commit ();
  return now () - t0;
}

double
query_binding (const std::string &dir, int reps)
{
  XapianDatabase *db = xapian_database_new_with_path (dir.c_str (), NULL);
  XapianQueryParser *qp = xapian_query_parser_new ();
  xapian_query_parser_set_database (qp, db);
  XapianEnquire *enq = xapian_enquire_new (db, NULL);
  // The clock starts after the setup, so opening the database and building the parser are not part
  // of the latency.
  double t0 = now ();
  for (int r = 0; r < reps; r++)
    for (const char *q : queries)
      {
        XapianQuery *query = xapian_query_parser_parse_query_full (qp, q,
            XapianQueryParserFeature (
                XAPIAN_QUERY_PARSER_FEATURE_DEFAULT | XAPIAN_QUERY_PARSER_FEATURE_WILDCARD),
            "", NULL);
        xapian_enquire_set_query (enq, query, 0);
        XapianMSet *m = xapian_enquire_get_mset (enq, 0, 10, NULL);
        XapianMSetIterator *it = xapian_mset_get_begin (m);
        // The iterator has to be advanced before the first read, so next both moves and tests for
        // the end. The set was asked for 10 hits, which bounds the turns.
        while (xapian_mset_iterator_next (it))
          xapian_mset_iterator_get_doc_id (it, NULL);
        g_object_unref (it);
        g_object_unref (m);
        g_object_unref (query);
      }
  double t = now () - t0;
  g_object_unref (enq);
  g_object_unref (qp);
  g_object_unref (db);
  return t / (reps * 5);
}

double
query_engine (const std::string &dir, int reps)
{
  Xapian::Database db (dir);
  Xapian::QueryParser qp;
  // The parser expands "run*" from the terms of this database, so it has to be set before parsing.
  qp.set_database (db);
  Xapian::Enquire enq (db);
  double t0 = now ();
  for (int r = 0; r < reps; r++)
    for (const char *q : queries)
      {
        enq.set_query (
            qp.parse_query (q, Xapian::QueryParser::FLAG_DEFAULT | Xapian::QueryParser::FLAG_WILDCARD));
        Xapian::MSet m = enq.get_mset (0, 10);
        for (auto it = m.begin (); it != m.end (); ++it)
          it.get_document ().get_docid ();
      }
  return (now () - t0) / (reps * 5);
}

} // namespace

int
main ()
{
  char *dir = g_dir_make_tmp ("tivesk-bench-XXXXXX", NULL);
  // Each side has its own directory, so neither overwrites the index the other is about to query.
  const std::string a = std::string (dir) + "/a", b = std::string (dir) + "/b";
  BenchSamples ib = BENCH_SAMPLES_INIT, ie = BENCH_SAMPLES_INIT;
  BenchSamples qb = BENCH_SAMPLES_INIT, qe = BENCH_SAMPLES_INIT;
  const int rounds = bench_rounds (5);
  for (int run = 0; run < rounds; run++)
    {
      bench_samples_add (&ib, index_binding (a));
      bench_samples_add (&ie, index_engine (b));
      // The queries read the index written earlier in the same round, so they have to follow it.
      // 200 repetitions of 5 queries make 1000 searches: 0.05 s in all is 0.00005 s a query, shown
      // as 50 us.
      bench_samples_add (&qb, query_binding (a, 200) * 1e6);
      bench_samples_add (&qe, query_engine (b, 200) * 1e6);
    }
  std::printf ("%d documents, %d rounds; ours: the binding; anchor: the "
               "engine's C++ interface\n",
      docs, rounds);
  bench_print_header (stdout, "s, query in us");
  bench_print_row (stdout, "indexing (s)", &ib, &ie, BENCH_LOWER_IS_BETTER);
  bench_print_row (stdout, "query latency (us)", &qb, &qe, BENCH_LOWER_IS_BETTER);
  std::string cmd = std::string ("rm -rf '") + dir + "'";
  if (std::system (cmd.c_str ()) != 0)
    return 1;
  g_free (dir);
  return 0;
}
