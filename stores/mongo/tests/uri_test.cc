// URI references: splitting, decoding, host and port rules, resolution
// against a base, dot segments and query tables.
#include <gtest/gtest.h>

#include <string>

#include "xedalun/xedalun-uri.h"

namespace {

// Maps a null string to "(null)", since building a std::string from null is undefined. A missing
// part and an empty one thus stay distinct: null reads as "(null)", "" stays "".
std::string
s (const gchar *t)
{
  return t ? t : "(null)";
}

// Parses in the constructor and owns both results, so a test may leave early through an ASSERT
// without leaking. Pass it by reference or pointer: a copy would share both pointers and free them
// twice. The base is borrowed for the constructor call and not stored.
struct Parsed {
  XedalunUri *uri = nullptr;
  GError *error = nullptr;
  Parsed (const char *text, int flags = 0, XedalunUri *base = nullptr)
  {
    uri = xedalun_uri_new_relative (base, text, static_cast<XedalunUriParseFlags> (flags), &error);
  }
  ~Parsed ()
  {
    // Also runs after a failed parse, when uri is still null, so xedalun_uri_free has to accept
    // null.
    xedalun_uri_free (uri);
    g_clear_error (&error);
  }
};

TEST (Uri, ConnectionString)
{
  Parsed p ("mongodb://a,b:27018/db?x=1");
  // The streamed message is evaluated when the assertion fails, so error is not dereferenced after
  // a successful parse.
  ASSERT_NE (p.uri, nullptr) << p.error->message;
  EXPECT_EQ (s (p.uri->scheme), "mongodb");
  // A comma-separated host list stays one host string, and the number after the last entry becomes
  // the port of the whole URI.
  EXPECT_EQ (s (p.uri->host), "a,b");
  EXPECT_EQ (p.uri->port, 27018);
  EXPECT_EQ (s (p.uri->path), "/db");
  EXPECT_EQ (s (p.uri->query), "x=1");
  gchar *text = xedalun_uri_to_string (p.uri);
  EXPECT_STREQ (text, "mongodb://a,b:27018/db?x=1");
  g_free (text);
}

TEST (Uri, ErrorsNameTheirPart)
{
  struct Case {
    const char *text;
    int flags;
    int code;
    const char *message;
  };
  const Case cases[] = {
    { "http://h:70000/", 0, XEDALUN_URI_ERROR_BAD_PORT, "Port '70000' in URI is out of range" },
    { "http://h:12x/", 0, XEDALUN_URI_ERROR_BAD_PORT, "Could not parse port '12x' in URI" },
    { "http://[host]/", 0, XEDALUN_URI_ERROR_BAD_HOST, "Invalid IP literal '[host]' in URI" },
    { "relative/path", 0, XEDALUN_URI_ERROR_NOT_ABSOLUTE,
        "URI is not absolute, and no base URI was provided" },
    { "http://h/a%zz", XEDALUN_URI_PARSE_STRICT, XEDALUN_URI_ERROR_BAD_PATH, "Invalid %-encoding in URI" },
    { "http://h/a?%ff", XEDALUN_URI_DECODE_STRICT, XEDALUN_URI_ERROR_BAD_QUERY,
        "Non-UTF8 characters in URI" },
    { "http://h%C3%A9/", XEDALUN_URI_PARSE_NO_IRI, XEDALUN_URI_ERROR_BAD_HOST,
        "Non-ASCII hostname 'h%C3%A9' forbidden in this URI" },
    { "http://%31%32%37.0.0.1/", 0, XEDALUN_URI_ERROR_BAD_HOST,
        "Invalid encoded IP literal '%31%32%37.0.0.1' in URI" },
    // An address is ASCII, whatever bytes GLib takes in its zone.
    { "http://[fe80::1%25\xc3]/", 0, XEDALUN_URI_ERROR_BAD_HOST,
        "Invalid IP literal '[fe80::1%25\xc3]' in URI" },
    { "http://[fe80::1%eth\xc3\xa9]:5/", XEDALUN_URI_NON_DNS, XEDALUN_URI_ERROR_BAD_HOST,
        "Invalid IP literal '[fe80::1%eth\xc3\xa9]' in URI" },
  };
  for (const auto &c : cases)
    {
      Parsed p (c.text, c.flags);
      EXPECT_EQ (p.uri, nullptr) << c.text;
      // Has to be an ASSERT, because the next two checks dereference error.
      ASSERT_NE (p.error, nullptr) << c.text;
      EXPECT_EQ (p.error->code, c.code) << c.text;
      EXPECT_STREQ (p.error->message, c.message);
    }
}

TEST (Uri, DecodingAndCleanUp)
{
  // The scheme is lowercased while the host keeps its case, and %41 decodes to 'A' in the path.
  Parsed a ("HTTP://Host/%41");
  ASSERT_NE (a.uri, nullptr);
  EXPECT_EQ (s (a.uri->scheme), "http");
  EXPECT_EQ (s (a.uri->host), "Host");
  EXPECT_EQ (s (a.uri->path), "/A");

  // Spaces around the whole text are dropped, but the one inside the path is kept.
  Parsed b (" http://h/a b ");
  ASSERT_NE (b.uri, nullptr);
  EXPECT_EQ (s (b.uri->path), "/a b");

  // Byte 0xFF can't occur in UTF-8, so its escape is kept, with the hex digits in upper case. The
  // lone '%' at the end is tolerated without strict flags.
  Parsed c ("http://h/a%ffb%");
  ASSERT_NE (c.uri, nullptr);
  EXPECT_EQ (s (c.uri->path), "/a%FFb%");

  // %C3%A9 decodes to a non-ASCII letter, so that label is converted to its ASCII "xn--" form; the
  // plain label after it is unchanged.
  Parsed d ("http://h%C3%A9.example/");
  ASSERT_NE (d.uri, nullptr);
  EXPECT_EQ (s (d.uri->host), "xn--h-bga.example");
}

TEST (Uri, UserPartsAndIpLiterals)
{
  // By default the last '@' ends the user part; in strict mode the first one does, which moves
  // "v@" into the host.
  Parsed loose ("http://u@v@h/");
  EXPECT_EQ (s (loose.uri->user), "u@v");
  EXPECT_EQ (s (loose.uri->host), "h");
  Parsed strict ("http://u@v@h/", XEDALUN_URI_PARSE_STRICT);
  EXPECT_EQ (s (strict.uri->user), "u");
  EXPECT_EQ (s (strict.uri->host), "v@h");

  Parsed v6 ("http://[::1]:5/");
  ASSERT_NE (v6.uri, nullptr);
  EXPECT_EQ (s (v6.uri->host), "::1");
  EXPECT_EQ (v6.uri->port, 5);
  // The brackets are removed, but the zone's "%25" is left undecoded.
  Parsed zone ("http://[fe80::1%25eth0]/");
  ASSERT_NE (zone.uri, nullptr);
  EXPECT_EQ (s (zone.uri->host), "fe80::1%25eth0");

  // Delimiters are found before decoding: the escaped ':' in "p%3Aw" does not split the password,
  // and "%40" does not end the user part.
  Parsed creds ("mongodb://us%40r:p%3Aw;mech=x@h/", XEDALUN_URI_HAS_PASSWORD | XEDALUN_URI_HAS_AUTH_PARAMS);
  ASSERT_NE (creds.uri, nullptr);
  EXPECT_EQ (s (creds.uri->user), "us@r");
  EXPECT_EQ (s (creds.uri->password), "p:w");
  EXPECT_EQ (s (creds.uri->auth_params), "mech=x");
  // Without the two flags, the text before '@' is one user string and password stays null.
  Parsed plain ("mongodb://u:p@h/");
  EXPECT_EQ (s (plain.uri->user), "u:p");
  EXPECT_EQ (plain.uri->password, nullptr);
}

TEST (Uri, SplitKeepsRawTexts)
{
  // These start uninitialized, so the loop below may free them only because the split writes every
  // output it is given, with null for a part that is absent.
  gchar *scheme, *user, *host, *port, *path, *query, *fragment;
  // A ':' with no digits after it yields a null port, and the fragment runs from the first '#' to
  // the end, later '#' included.
  xedalun_uri_split ("x://u%20@h:/p%2F?q#f#g", FALSE, &scheme, &user, &host, &port, &path, &query, &fragment);
  EXPECT_EQ (s (scheme), "x");
  EXPECT_EQ (s (user), "u%20");
  EXPECT_EQ (s (host), "h");
  EXPECT_EQ (port, nullptr);
  EXPECT_EQ (s (path), "/p%2F");
  EXPECT_EQ (s (query), "q");
  EXPECT_EQ (s (fragment), "f#g");
  for (gchar *t : { scheme, user, host, port, path, query, fragment })
    g_free (t);
  // In non-strict mode ';' also ends the host and becomes the start of the path. Null outputs are
  // skipped.
  xedalun_uri_split ("http://h;x/y", FALSE, nullptr, nullptr, &host, nullptr, &path, nullptr, nullptr);
  EXPECT_EQ (s (host), "h");
  EXPECT_EQ (s (path), ";x/y");
  g_free (host);
  g_free (path);

  gchar *sc = nullptr, *h = nullptr;
  // Starts at 1 so that the later check for 0 proves the call wrote it.
  gushort p = 1;
  GError *error = nullptr;
  EXPECT_TRUE (xedalun_uri_parse_host (
      "HTTP://example.org/x", static_cast<XedalunUriParseFlags> (0), &sc, &h, &p, &error));
  // The scheme comes back as written here, unlike the lowercased one of a full parse.
  EXPECT_EQ (s (sc), "HTTP");
  EXPECT_EQ (s (h), "example.org");
  EXPECT_EQ (p, 0);
  g_free (sc);
  g_free (h);
  EXPECT_FALSE (xedalun_uri_parse_host (
      "file:/x", static_cast<XedalunUriParseFlags> (0), nullptr, nullptr, nullptr, &error));
  EXPECT_STREQ (error->message, "URI 'file:/x' has no host component");
  g_clear_error (&error);
}

TEST (Uri, ResolvingAndDotSegments)
{
  Parsed base ("http://h/a/b?bq");
  struct Case {
    const char *ref;
    const char *path;
    const char *query;
  };
  // With base path "/a/b", "c" replaces the last segment, giving "/a/c". An empty reference keeps
  // path and query, "?q" replaces just the query, and surplus ".." segments stop at the root.
  const Case cases[] = {
    { "c", "/a/c", "(null)" },
    { "", "/a/b", "bq" },
    { "?q", "/a/b", "q" },
    { "/x/./y/../z", "/x/z", "(null)" },
    { "../../../d", "/d", "(null)" },
  };
  for (const auto &c : cases)
    {
      Parsed p (c.ref, 0, base.uri);
      ASSERT_NE (p.uri, nullptr) << c.ref;
      EXPECT_EQ (s (p.uri->scheme), "http");
      EXPECT_EQ (s (p.uri->host), "h");
      EXPECT_EQ (s (p.uri->path), c.path) << c.ref;
      EXPECT_EQ (s (p.uri->query), c.query) << c.ref;
    }
  // An empty segment counts as a segment: in "/a//../b" the ".." removes the empty one, leaving
  // "/a/b". A final "." or ".." leaves a trailing '/'.
  const std::pair<const char *, const char *> dots[] = {
    { "/a/b/../c", "/a/c" },
    { "/a/./b/.", "/a/b/" },
    { "/../a", "/a" },
    { "/a/b/..", "/a/" },
    { "/..", "/" },
    { "/.", "/" },
    { "/a//../b", "/a/b" },
    { "//../x", "/x" },
    { "/a/..//", "//" },
  };
  for (const auto &[in, out] : dots)
    {
      // The host is put in front because a bare "//../x" would be read as an authority rather than
      // a path.
      Parsed p ((std::string ("http://h") + in).c_str (), 0, base.uri);
      ASSERT_NE (p.uri, nullptr);
      EXPECT_EQ (s (p.uri->path), out) << in;
    }
  // A path without a leading '/' loses its dot segments the same way,
  // whole segments at a time (a character is never cut in two).
  const std::pair<const char *, const char *> unrooted[] = {
    { "x:a/./b/../c", "a/c" },
    { "x:\xda\x97x/..", "/" },
    { "x:../a/./b", "a/b" },
    { "x:./..", "" },
  };
  for (const auto &[in, out] : unrooted)
    {
      Parsed p (in, 0, base.uri);
      ASSERT_NE (p.uri, nullptr);
      EXPECT_EQ (s (p.uri->path), out) << in;
      // Guards the row whose first segment starts with a two-byte character: removing anything but
      // the whole segment could leave half of it.
      EXPECT_TRUE (g_utf8_validate (p.uri->path, -1, nullptr)) << in;
    }
  // Clearing the scheme on a copy leaves base intact; the copy is freed by hand, as no Parsed owns
  // it.
  XedalunUri *relative_base = xedalun_uri_copy (base.uri);
  xedalun_uri_set_scheme (relative_base, nullptr);
  Parsed bad ("c", 0, relative_base);
  EXPECT_EQ (bad.uri, nullptr);
  EXPECT_STREQ (bad.error->message, "Base URI is not absolute");
  xedalun_uri_free (relative_base);
}

TEST (Uri, QueryTables)
{
  GHashTable *t = xedalun_uri_parse_params ("a=1&b=%32", -1, '&', FALSE);
  ASSERT_NE (t, nullptr);
  EXPECT_EQ (g_hash_table_size (t), 2u);
  EXPECT_STREQ (static_cast<const char *> (g_hash_table_lookup (t, "b")), "2");
  // With FALSE as the last argument, names are case-sensitive.
  EXPECT_EQ (g_hash_table_lookup (t, "A"), nullptr);
  g_hash_table_unref (t);
  // The empty item between the two '&' makes the whole parse fail instead of being skipped.
  EXPECT_EQ (xedalun_uri_parse_params ("a=1&&b=2", -1, '&', FALSE), nullptr);
  // Length 7 covers exactly "A=1;a=2", so "c=3" is not read. Ignoring case, "A" and "a" are one
  // key and the later value wins.
  t = xedalun_uri_parse_params ("A=1;a=2;c=3", 7, ';', TRUE);
  ASSERT_NE (t, nullptr);
  EXPECT_EQ (g_hash_table_size (t), 1u);
  EXPECT_STREQ (static_cast<const char *> (g_hash_table_lookup (t, "a")), "2");
  g_hash_table_unref (t);
}

// A printed URI parses back to the parts it was printed from: IPv6 hosts
// keep their brackets (with and without a port, with a zone), and other
// hosts, ports, paths, queries and fragments come back as they were.
TEST (Uri, PrintedUrisParseBackToTheirParts)
{
  struct Case {
    const char *text;
    // Separate from text because printing works on decoded parts: "/%41" prints as "/A".
    const char *printed;
    const char *host;
    // 0 stands for no port in the text.
    int port;
    const char *path;
    const char *query;
    const char *fragment;
  };
  const Case cases[] = {
    { "mongodb://[::1]:27017/db", "mongodb://[::1]:27017/db", "::1", 27017, "/db", nullptr, nullptr },
    { "mongodb://[::1]/db", "mongodb://[::1]/db", "::1", 0, "/db", nullptr, nullptr },
    { "mongodb://[2001:db8::7]:5?x=1#f", "mongodb://[2001:db8::7]:5?x=1#f", "2001:db8::7", 5, "", "x=1",
        "f" },
    { "mongodb://[fe80::1%eth0]:27018/", "mongodb://[fe80::1%eth0]:27018/", "fe80::1%eth0", 27018, "/",
        nullptr, nullptr },
    { "mongodb://[::ffff:127.0.0.1]:1/a/b", "mongodb://[::ffff:127.0.0.1]:1/a/b", "::ffff:127.0.0.1", 1,
        "/a/b", nullptr, nullptr },
    { "mongodb://127.0.0.1:27017/db", "mongodb://127.0.0.1:27017/db", "127.0.0.1", 27017, "/db", nullptr,
        nullptr },
    { "mongodb://a,b:27018/db?x=1", "mongodb://a,b:27018/db?x=1", "a,b", 27018, "/db", "x=1", nullptr },
    { "http://Host/%41", "http://Host/A", "Host", 0, "/A", nullptr, nullptr },
    { "mailto:x", "mailto:x", nullptr, 0, "x", nullptr, nullptr },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.text);
      Parsed p (c.text);
      ASSERT_NE (p.uri, nullptr) << p.error->message;
      gchar *text = xedalun_uri_to_string (p.uri);
      EXPECT_STREQ (text, c.printed);
      // The parse finishes inside the constructor, so text can be freed right after.
      Parsed again (text);
      g_free (text);
      ASSERT_NE (again.uri, nullptr) << again.error->message;
      // Both parses are held to the same row. The table has no scheme column, so the first parse
      // supplies the expected scheme.
      for (const Parsed *q : { &p, &again })
        {
          EXPECT_EQ (s (q->uri->scheme), s (p.uri->scheme));
          EXPECT_EQ (s (q->uri->host), s (c.host));
          EXPECT_EQ (q->uri->port, c.port);
          EXPECT_EQ (s (q->uri->path), s (c.path));
          EXPECT_EQ (s (q->uri->query), s (c.query));
          EXPECT_EQ (s (q->uri->fragment), s (c.fragment));
        }
    }
}

TEST (Uri, AccessorsCopyTexts)
{
  Parsed p ("http://h/");
  std::string host = "other";
  xedalun_uri_set_host (p.uri, host.c_str ());
  // Changing the caller's buffer after the call shows that the setter stored its own copy.
  host[0] = 'X';
  EXPECT_STREQ (xedalun_uri_get_host (p.uri), "other");
  xedalun_uri_set_port (p.uri, 8080);
  xedalun_uri_set_fragment (p.uri, "top");
  gchar *text = xedalun_uri_to_string (p.uri);
  EXPECT_STREQ (text, "http://other:8080/#top");
  g_free (text);
  XedalunUri *copy = xedalun_uri_copy (p.uri);
  // Set after copying, so the null query in the copy shows that the two share no state.
  xedalun_uri_set_query (p.uri, "q");
  EXPECT_EQ (xedalun_uri_get_query (copy), nullptr);
  xedalun_uri_free (copy);
}

} // namespace
