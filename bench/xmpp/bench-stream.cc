// Stanzas per second parsed by MuvexXmppReader from a stream of message
// stanzas, next to libxml2's plain SAX2 push parse of the same bytes (the
// floor of this design: the reader adds node building on top of it).
//
// The reader (ours) and the SAX2 parse (the anchor) alternate round by
// round (BENCH_ROUNDS, 7 by default, or the third argument), so that both
// meet the same machine load; the best and median of each are printed, as
// seconds a round and as stanzas per second, with the ratios.
//
// Usage: [BENCH_ROUNDS=n] muvex-bench-stream [stanzas] [chunk-size] [rounds]
#include <muvex/muvex.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rounds.h"

namespace {

std::string
make_stream (int stanzas)
{
  std::string s = "<?xml version='1.0' encoding='UTF-8'?>\n"
                  "<stream:stream xmlns='jabber:client' "
                  "xmlns:stream='http://etherx.jabber.org/streams' from='example.com' "
                  "id='bench' version='1.0'>";
  char buf[512];
  for (int i = 0; i < stanzas; i++)
    {
      snprintf (buf, sizeof buf,
          "<message type='chat' from='alice@example.com/home' "
          "to='bob@example.com' id='m%d'><body>Message number %d &amp; "
          "some more text to read</body><active "
          "xmlns='http://jabber.org/protocol/chatstates'/></message>",
          i, i);
      s += buf;
    }
  s += "</stream:stream>";
  return s;
}

struct SaxCount {
  long elements = 0;
};

void
sax_start (void *ctx, const xmlChar *, const xmlChar *, const xmlChar *, int, const xmlChar **, int, int,
    const xmlChar **)
{
  static_cast<SaxCount *> (ctx)->elements++;
}

void
sax_end (void *, const xmlChar *, const xmlChar *, const xmlChar *)
{
}

void
sax_chars (void *, const xmlChar *, int)
{
}

double
run_sax (const std::string &data, size_t chunk, long *elements)
{
  xmlSAXHandler handler;
  memset (&handler, 0, sizeof handler);
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = sax_start;
  handler.endElementNs = sax_end;
  handler.characters = sax_chars;
  SaxCount count;

  auto t0 = std::chrono::steady_clock::now ();
  xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt (&handler, &count, nullptr, 0, nullptr);
  xmlCtxtUseOptions (ctxt, XML_PARSE_NOENT | XML_PARSE_NONET);
  for (size_t off = 0; off < data.size (); off += chunk)
    xmlParseChunk (ctxt, data.data () + off, int (std::min (chunk, data.size () - off)), 0);
  xmlFreeParserCtxt (ctxt);
  auto t1 = std::chrono::steady_clock::now ();
  *elements = count.elements;
  return std::chrono::duration<double> (t1 - t0).count ();
}

double
run_reader (const std::string &data, size_t chunk, long *stanzas)
{
  auto t0 = std::chrono::steady_clock::now ();
  MuvexXmppReader *reader = muvex_xmpp_reader_new ();
  long n = 0;
  for (size_t off = 0; off < data.size (); off += chunk)
    {
      muvex_xmpp_reader_push (reader, reinterpret_cast<const guint8 *> (data.data ()) + off,
          std::min (chunk, data.size () - off));
      MuvexStanza *s;
      while ((s = muvex_xmpp_reader_peek_stanza (reader)) != nullptr)
        {
          s = muvex_xmpp_reader_pop_stanza (reader);
          g_object_unref (s);
          n++;
        }
    }
  g_object_unref (reader);
  auto t1 = std::chrono::steady_clock::now ();
  *stanzas = n;
  return std::chrono::duration<double> (t1 - t0).count ();
}

} // namespace

int
main (int argc, char **argv)
{
  int stanzas = argc > 1 ? atoi (argv[1]) : 100000;
  size_t chunk = argc > 2 ? size_t (atol (argv[2])) : 1024;
  int rounds = argc > 3 ? std::min (std::max (1, atoi (argv[3])), BENCH_MAX_ROUNDS)
                        : bench_rounds (BENCH_DEFAULT_ROUNDS);

  muvex_init ();
  std::string data = make_stream (stanzas);

  BenchSamples reader_times = BENCH_SAMPLES_INIT, sax_times = BENCH_SAMPLES_INIT;
  BenchSamples reader_rates = BENCH_SAMPLES_INIT, sax_rates = BENCH_SAMPLES_INIT;
  long elements = 0;
  for (int r = 0; r < rounds; r++)
    {
      long parsed = 0;
      double t = run_reader (data, chunk, &parsed);
      if (parsed != stanzas)
        {
          fprintf (stderr, "reader returned %ld stanzas, expected %d\n", parsed, stanzas);
          return 1;
        }
      bench_samples_add (&reader_times, t);
      bench_samples_add (&reader_rates, stanzas / t);
      t = run_sax (data, chunk, &elements);
      bench_samples_add (&sax_times, t);
      bench_samples_add (&sax_rates, stanzas / t);
    }

  printf ("stream: %d message stanzas, %zu bytes, pushed in %zu-byte chunks, "
          "%d rounds\n",
      stanzas, data.size (), chunk, rounds);
  printf ("ours: MuvexXmppReader; anchor: libxml2 SAX2 only (%ld elements)\n", elements);
  bench_print_header (stdout, "");
  bench_print_row (stdout, "time a round (s)", &reader_times, &sax_times, BENCH_LOWER_IS_BETTER);
  bench_print_row (stdout, "stanzas/s", &reader_rates, &sax_rates, BENCH_HIGHER_IS_BETTER);

  muvex_deinit ();
  return 0;
}
