// Stanzas per second parsed by MuvexXmppReader from a stream of message
// stanzas, next to libxml2's plain SAX2 push parse of the same bytes (the
// floor of this design: the reader adds node building on top of it).
//
// Usage: muvex-bench-stream [stanzas] [chunk-size]
#include <muvex/muvex.h>
#include <libxml/parser.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

} // namespace

int
main (int argc, char **argv)
{
  int stanzas = argc > 1 ? atoi (argv[1]) : 100000;
  size_t chunk = argc > 2 ? size_t (atol (argv[2])) : 1024;

  muvex_init ();
  std::string data = make_stream (stanzas);

  long elements = 0, parsed = 0;
  double sax = run_sax (data, chunk, &elements);
  double reader = run_reader (data, chunk, &parsed);

  if (parsed != stanzas)
    {
      fprintf (stderr, "reader returned %ld stanzas, expected %d\n", parsed,
          stanzas);
      return 1;
    }

  printf ("stream: %d message stanzas, %zu bytes, pushed in %zu-byte chunks\n",
      stanzas, data.size (), chunk);
  printf ("libxml2 SAX2 only : %8.3f s  %10.0f stanzas/s  (%ld elements)\n",
      sax, stanzas / sax, elements);
  printf ("MuvexXmppReader   : %8.3f s  %10.0f stanzas/s\n", reader,
      stanzas / reader);
  printf ("reader / SAX time : %8.2f\n", reader / sax);

  muvex_deinit ();
  return 0;
}
