/* libFuzzer harness of the URI reader and the connection string.  The
   first byte chooses the parse flags (its free bits choose the separator
   and the case rule of the query table); the rest is a URI text, and,
   after a NUL, a reference resolved against it (without one, the text is
   also resolved against a fixed base).  Every field is read and checked
   against the raw texts the splitter gives, the URI is printed and the
   printed text parsed again, and the text is handed to a connection
   whose candidate servers and options are read back.  Nothing connects:
   a connection only dials when a request is queued.  */
#include <xedalun/mongo-connection.h>
#include <xedalun/xedalun-uri.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Masks the first input byte, so bits outside these flags never reach the parser. The two
// constants below must stay outside this mask, or one input bit would drive two choices at once.
const int FLAG_BITS = XEDALUN_URI_PARSE_STRICT | XEDALUN_URI_PARSE_NO_IRI | XEDALUN_URI_HAS_PASSWORD
                      | XEDALUN_URI_HAS_AUTH_PARAMS | XEDALUN_URI_NON_DNS | XEDALUN_URI_DECODE_STRICT;
const int SEMICOLON_PARAMS = 1 << 1;
const int CASE_INSENSITIVE_PARAMS = 1 << 6;

void
check (bool condition, const char *what)
{
  // Unlike assert, this check stays in builds that define NDEBUG. The abort is what makes
  // libFuzzer report the input, and the message tells which rule broke.
  if (!condition)
    {
      fprintf (stderr, "uri_fuzzer: %s\n", what);
      abort ();
    }
}

// NULL passes, since it stands for a part the URI does not have; any other text is validated up to
// its NUL.
void
check_utf8 (const gchar *text, const char *what)
{
  check (!text || g_utf8_validate (text, -1, NULL), what);
}

void
drop_log (const gchar *, GLogLevelFlags, const gchar *, gpointer)
{
}

void
read_params (const gchar *text, gchar separator, gboolean case_insensitive)
{
  // Length -1 reads up to the NUL. Half the byte length makes the reader stop inside the text,
  // even within an escape: "a=%41&b" has 7 bytes, so the second pass sees only "a=%".
  for (gssize length : { static_cast<gssize> (-1), static_cast<gssize> (strlen (text) / 2) })
    {
      GHashTable *table = xedalun_uri_parse_params (text, length, separator, case_insensitive);
      // A query the reader refuses is no fault; only a table that was made is checked.
      if (!table)
        continue;
      GHashTableIter iter;
      gpointer key, value;
      g_hash_table_iter_init (&iter, table);
      while (g_hash_table_iter_next (&iter, &key, &value))
        {
          check_utf8 (static_cast<const gchar *> (key), "query key is not UTF-8");
          check_utf8 (static_cast<const gchar *> (value), "query value is not UTF-8");
          // Compares pointers, not texts: looking up a key must lead to the very entry being
          // iterated, whichever case rule the table was made with.
          check (g_hash_table_lookup (table, key) == value, "query key does not find its value");
        }
      g_hash_table_unref (table);
    }
}

/* True if PATH, read as '/'-separated segments, still has a "." or ".."
   segment.  */
bool
has_dot_segment (const std::string &path)
{
  size_t start = 0;
  while (true)
    {
      size_t end = path.find ('/', start);
      // With no further '/', the count is npos and substr takes the rest, so a final segment is
      // tested before the loop gives up. "/a/.." yields "", "a" and "..", hence true; "/a..b"
      // yields "" and "a..b", hence false.
      std::string segment = path.substr (start, end == std::string::npos ? end : end - start);
      if (segment == "." || segment == "..")
        return true;
      if (end == std::string::npos)
        return false;
      start = end + 1;
    }
}

// FLAGS must be the ones URI was parsed with: they decide whether a non-ASCII host is allowed and
// how the printed text is parsed again. URI stays owned by the caller.
void
read_uri (XedalunUri *uri, XedalunUriParseFlags flags)
{
  check (uri->scheme != NULL, "a parsed URI has no scheme");
  for (const gchar *c = uri->scheme; *c; c++)
    check (g_ascii_isalnum (*c) || *c == '+' || *c == '-' || *c == '.',
        "scheme has a character schemes do not have");
  gchar *lower = g_ascii_strdown (uri->scheme, -1);
  check (strcmp (lower, uri->scheme) == 0, "scheme is not lower case");
  g_free (lower);
  check (uri->path != NULL, "a parsed URI has no path");
  for (const gchar *text :
      { uri->user, uri->password, uri->auth_params, uri->host, uri->path, uri->query, uri->fragment })
    check_utf8 (text, "a part of the URI is not UTF-8");
  if (uri->host && !(flags & XEDALUN_URI_NON_DNS))
    check (g_str_is_ascii (uri->host), "a DNS host is not ASCII");
  // Pointer equality is meant: an accessor has to hand out the field itself, so its result is
  // borrowed and nothing is freed here.
  check (xedalun_uri_get_scheme (uri) == uri->scheme && xedalun_uri_get_user (uri) == uri->user
             && xedalun_uri_get_password (uri) == uri->password
             && xedalun_uri_get_auth_params (uri) == uri->auth_params
             && xedalun_uri_get_host (uri) == uri->host && xedalun_uri_get_port (uri) == uri->port
             && xedalun_uri_get_path (uri) == uri->path && xedalun_uri_get_query (uri) == uri->query
             && xedalun_uri_get_fragment (uri) == uri->fragment,
      "an accessor does not give its field");

  // The copy is freed while the original is still in use, so text shared between the two would
  // show up in the reads below when memory checking is on.
  XedalunUri *copy = xedalun_uri_copy (uri);
  check (g_strcmp0 (copy->host, uri->host) == 0 && copy->port == uri->port
             && g_strcmp0 (copy->path, uri->path) == 0 && g_strcmp0 (copy->query, uri->query) == 0,
      "a copy differs from its URI");
  xedalun_uri_free (copy);

  gchar *text = xedalun_uri_to_string (uri);
  // The printed text may be refused without that counting as a fault; when it is read, only the
  // scheme has to match.
  XedalunUri *again = xedalun_uri_new (text, flags, NULL);
  if (again)
    {
      check (strcmp (again->scheme, uri->scheme) == 0, "a printed URI reads another scheme");
      xedalun_uri_free (again);
    }
  g_free (text);
}

/* Parses TEXT as the splitter saw it and checks that the fields come from
   the raw texts.  */
void
parse_whole (const gchar *text, XedalunUriParseFlags flags, gchar separator, gboolean case_insensitive)
{
  bool strict = (flags & XEDALUN_URI_PARSE_STRICT) != 0;
  gchar *scheme, *userinfo, *host, *port, *path, *query, *fragment;
  // The seven texts are owned by this function and freed at its end. The checks below take NULL to
  // mean that the part is absent from the text.
  xedalun_uri_split (text, strict, &scheme, &userinfo, &host, &port, &path, &query, &fragment);
  check (path != NULL, "the splitter gives no path");
  check (!userinfo || host, "user information without a host");

  if (userinfo)
    {
      // Set to NULL beforehand, so that the check after a refusal can tell whether the call left
      // something behind.
      gchar *user = NULL, *password = NULL, *auth_params = NULL;
      if (xedalun_uri_parse_userinfo (userinfo, flags, &user, &password, &auth_params, NULL))
        {
          check (user != NULL, "user information without a user");
          // Checked one way only: a password needs its flag, but the flag does not require a
          // password.
          check (!password || (flags & XEDALUN_URI_HAS_PASSWORD), "a password that was not asked for");
          check (!auth_params || (flags & XEDALUN_URI_HAS_AUTH_PARAMS), "parameters that were not asked for");
        }
      else
        check (!user && !password && !auth_params, "a refused user information leaves texts");
      g_free (user);
      g_free (password);
      g_free (auth_params);
    }
  gchar *checked_host = NULL;
  bool host_ok = false;
  if (host)
    {
      GError *error = NULL;
      // Result, error and output must agree: success gives a host and no error, failure an error
      // and no host. The outcome is kept for comparison with the whole parse.
      host_ok = xedalun_uri_parse_host_text (host, flags, &checked_host, &error);
      check (host_ok == (error == NULL), "a host check and its error disagree");
      check (host_ok == (checked_host != NULL), "a host check and its result disagree");
      g_clear_error (&error);
    }
  if (query)
    read_params (query, separator, case_insensitive);

  // The splitter worked on the text as it stands, so its parts are compared with the parsed fields
  // only when the text holds no space, tab or line break.
  bool plain = !strpbrk (text, " \t\n\r");
  GError *error = NULL;
  XedalunUri *uri = xedalun_uri_new (text, flags, &error);
  check ((uri == NULL) == (error != NULL), "a parse and its error disagree");
  if (uri)
    {
      read_uri (uri, flags);
      if (plain)
        {
          check (scheme != NULL, "a URI without a scheme was read");
          gchar *lower = g_ascii_strdown (scheme, -1);
          check (strcmp (lower, uri->scheme) == 0, "the scheme is not the text's");
          g_free (lower);
          // Has to come before the next check, which hands uri->host to strcmp; there, host_ok in
          // turn keeps a NULL checked_host out of strcmp.
          check ((uri->host != NULL) == (host != NULL), "a host that is not in the text");
          if (host)
            check (host_ok && strcmp (checked_host, uri->host) == 0, "the host is not the text's");
          // A text without a port must give 0; otherwise the digits are read again as decimal, so
          // "27017" must give 27017.
          check (port || uri->port == 0, "a port that is not in the text");
          if (port)
            check (g_ascii_strtoull (port, NULL, 10) == uri->port, "the port is not the text's");
          // For query and fragment only presence is compared, not content.
          check ((uri->query != NULL) == (query != NULL), "a query that is not in the text");
          check ((uri->fragment != NULL) == (fragment != NULL), "a fragment that is not in the text");
        }
      // The raw query was read above; this reads the one stored in the parsed URI, which may be a
      // different text.
      if (uri->query)
        read_params (uri->query, separator, case_insensitive);
    }
  // Also resets the pointer to NULL, which GLib requires before the same variable is passed to the
  // next call.
  g_clear_error (&error);

  gchar *only_scheme = NULL, *only_host = NULL;
  gushort only_port = 0;
  if (xedalun_uri_parse_host (text, flags, &only_scheme, &only_host, &only_port, &error))
    {
      check (only_host != NULL, "a host read without a host");
      // The host may be readable alone even when the whole URI was refused, so the two are
      // compared only if both succeeded.
      if (uri && plain)
        check (strcmp (only_host, uri->host) == 0 && only_port == uri->port,
            "the host alone differs from the host of the whole URI");
    }
  else
    check (error != NULL, "a refused host without an error");
  g_clear_error (&error);
  g_free (only_scheme);
  g_free (only_host);

  xedalun_uri_free (uri);
  g_free (checked_host);
  for (gchar *t : { scheme, userinfo, host, port, path, query, fragment })
    g_free (t);
}

void
resolve (XedalunUri *base, const gchar *reference, XedalunUriParseFlags flags)
{
  // BASE is only borrowed, and the caller frees it. FLAGS apply to the reference and may differ
  // from those BASE was parsed with.
  GError *error = NULL;
  XedalunUri *uri = xedalun_uri_new_relative (base, reference, flags, &error);
  check ((uri == NULL) == (error != NULL), "a resolution and its error disagree");
  if (uri)
    {
      read_uri (uri, flags);
      /* An empty reference path takes the base's path as it stands; any
         other comes out without "." and ".." segments.  */
      gchar *path = NULL;
      xedalun_uri_split (
          reference, (flags & XEDALUN_URI_PARSE_STRICT) != 0, NULL, NULL, NULL, NULL, &path, NULL, NULL);
      // With base path "/db/a/b", the reference "../c" must give "/db/c". A reference such as
      // "?x=1" has an empty path and is skipped, as are references with white space and results
      // that do not start with '/'.
      if (*path && !strpbrk (reference, " \t\n\r") && uri->path[0] == '/')
        check (!has_dot_segment (uri->path), "a resolved path keeps a dot segment");
      g_free (path);
      xedalun_uri_free (uri);
    }
  g_clear_error (&error);
}

void
read_connection (const gchar *text)
{
  MongoConnection *connection = mongo_connection_new_from_uri (text);
  // The manager is not released here and is used only while the connection is still held.
  MongoManager *manager = mongo_connection_get_manager (connection);
  // Both lists are NULL-terminated and owned here, strings included, hence g_strfreev.
  for (gchar **list : { mongo_manager_get_seeds (manager), mongo_manager_get_hosts (manager) })
    {
      for (gchar **p = list; *p; p++)
        check_utf8 (*p, "a candidate server is not UTF-8");
      g_strfreev (list);
    }
  check_utf8 (mongo_connection_get_replica_set (connection), "the replica set is not UTF-8");
  // The results of these two calls are dropped; they are made only to run the code behind them.
  mongo_connection_get_slave_okay (connection);
  mongo_connection_get_uri (connection);
  g_object_unref (connection);
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  /* Refused connection strings are logged; the check failures are ours.  */
  g_log_set_handler (
      "mongo", static_cast<GLogLevelFlags> (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), drop_log, NULL);
  // Makes a critical warning from any library abort the process, so it counts as a finding just
  // like a failed check.
  g_log_set_always_fatal (static_cast<GLogLevelFlags> (G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  XedalunUriParseFlags flags = static_cast<XedalunUriParseFlags> (data[0] & FLAG_BITS);
  gchar separator = (data[0] & SEMICOLON_PARAMS) ? ';' : '&';
  gboolean case_insensitive = (data[0] & CASE_INSENSITIVE_PARAMS) != 0;
  // The copy supplies the final NUL that the input lacks, and its explicit size keeps NULs inside.
  // TEXT and the reference point into it, so it must outlive both.
  std::string input (reinterpret_cast<const char *> (data) + 1, size - 1);
  const gchar *text = input.c_str ();
  size_t first = strlen (text);
  // For the bytes "a:b", NUL, "c", the size is 5 and the first NUL is at 3, so the reference is
  // "c". Without a NUL the two are equal and it is NULL; a NUL at the very end gives an empty
  // reference.
  const gchar *reference = first < input.size () ? text + first + 1 : NULL;

  parse_whole (text, flags, separator, case_insensitive);
  if (reference)
    parse_whole (reference, flags, separator, case_insensitive);

  XedalunUri *base = xedalun_uri_new (text, flags, NULL);
  if (base)
    {
      resolve (base, reference ? reference : text, flags);
      xedalun_uri_free (base);
    }
  // Parsed without flags whatever the input asks for, so a reference gets resolved even when the
  // text was refused as a base.
  XedalunUri *fixed = xedalun_uri_new (
      "mongodb://user@host:27017/db/a/b?w=1#f", static_cast<XedalunUriParseFlags> (0), NULL);
  resolve (fixed, reference ? reference : text, flags);
  xedalun_uri_free (fixed);

  read_connection (text);
  return 0;
}
