// Stanzas per second parsed by MuvexXmppReader from a stream of message
// stanzas, next to libxml2's plain SAX2 push parse of the same bytes (the
// floor of this design: the reader adds node building on top of it).
//
// The two runs alternate for a number of rounds, so that both meet the same
// machine load; the minimum and the median of each are printed, and the
// ratio of the medians.
//
// Usage: muvex-bench-stream [stanzas] [chunk-size] [rounds]
#include <muvex/muvex.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
          "xmlns='http://jabber.org/protocol/chatstates'/></message>", i, i);
      s += buf;
    }
  s += "</stream:stream>";
  return s;
}

struct SaxCount {
  long elements = 0;
};

void
sax_start (void *ctx, const xmlChar *, const xmlChar *, const xmlChar *, int,
    const xmlChar **, int, int, const xmlChar **)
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
  xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt (&handler, &count, nullptr,
      0, nullptr);
  xmlCtxtUseOptions (ctxt, XML_PARSE_NOENT | XML_PARSE_NONET);
  for (size_t off = 0; off < data.size (); off += chunk)
    xmlParseChunk (ctxt, data.data () + off,
        int (std::min (chunk, data.size () - off)), 0);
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
      muvex_xmpp_reader_push (reader,
          reinterpret_cast<const guint8 *> (data.data ()) + off,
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

double
median (std::vector<double> v)
{
  std::sort (v.begin (), v.end ());
  size_t n = v.size ();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int
main (int argc, char **argv)
{
  int stanzas = argc > 1 ? atoi (argv[1]) : 100000;
  size_t chunk = argc > 2 ? size_t (atol (argv[2])) : 1024;
  int rounds = argc > 3 ? std::max (1, atoi (argv[3])) : 7;

  muvex_init ();
  std::string data = make_stream (stanzas);

  std::vector<double> sax_times, reader_times;
  long elements = 0;
  for (int r = 0; r < rounds; r++)
    {
      long parsed = 0;
      sax_times.push_back (run_sax (data, chunk, &elements));
      reader_times.push_back (run_reader (data, chunk, &parsed));
      if (parsed != stanzas)
        {
          fprintf (stderr, "reader returned %ld stanzas, expected %d\n",
              parsed, stanzas);
          return 1;
        }
    }

  double sax_min = *std::min_element (sax_times.begin (), sax_times.end ());
  double reader_min = *std::min_element (reader_times.begin (),
      reader_times.end ());
  double sax_med = median (sax_times);
  double reader_med = median (reader_times);

  printf ("stream: %d message stanzas, %zu bytes, pushed in %zu-byte chunks, "
      "%d rounds\n", stanzas, data.size (), chunk, rounds);
  printf ("                    min (s)  median (s)  stanzas/s (median)\n");
  printf ("libxml2 SAX2 only : %7.3f   %7.3f    %10.0f  (%ld elements)\n",
      sax_min, sax_med, stanzas / sax_med, elements);
  printf ("MuvexXmppReader   : %7.3f   %7.3f    %10.0f\n", reader_min,
      reader_med, stanzas / reader_med);
  printf ("reader / SAX time : %7.2f (min)  %5.2f (median)\n",
      reader_min / sax_min, reader_med / sax_med);

  muvex_deinit ();
  return 0;
}
