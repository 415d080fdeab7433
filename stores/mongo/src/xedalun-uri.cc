/*
 * Splits URI text at its delimiters, then decodes and checks the parts, and can resolve a relative
 * reference against a base. The split comes first and works on the raw text, so an escaped
 * delimiter such as %2F cannot move a boundary; decoding follows part by part. The parts are heap
 * strings owned by the XedalunUri, where NULL means absent and an empty string means present but
 * empty. Building a new XedalunUri stops at the first part that fails, reports it through the
 * GError and frees what was built so far. Resolution and the text form work on the decoded parts.
 */
#include "xedalun/xedalun-uri.h"

#include <string.h>

#include <string>

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (g-uri-error-quark, xedalun_uri_error)
// clang-format on

namespace {

bool
has (XedalunUriParseFlags flags, int bit)
{
  return (flags & bit) != 0;
}

// An empty range gives an empty string, not NULL. The split relies on this to tell a part that is
// present but empty from one that is absent.
gchar *
dup_range (const gchar *start, const gchar *end)
{
  return g_strndup (start, static_cast<gsize> (end - start));
}

// Takes ownership of value: it goes to the caller, or is freed when the caller passed NULL for a
// part it does not want. The callers can therefore build each part without asking first whether it
// is wanted.
void
set_out (gchar **out, gchar *value)
{
  if (out)
    *out = value;
  else
    g_free (value);
}

/* Decodes %-escapes; bytes that are not UTF-8 are escaped again unless the
   caller asks for them to be refused.  */
gchar *
decode (const gchar *text, gssize length, XedalunUriParseFlags flags, bool strict, XedalunUriError code,
    GError **error)
{
  // A negative length means that the text ends at its NUL.
  if (length < 0)
    length = static_cast<gssize> (strlen (text));
  std::string bytes;
  for (gssize i = 0; i < length; i++)
    {
      if (text[i] == '%')
        {
          // Both digits must lie inside the range, not merely inside the string, since the range
          // may end before the NUL. "%41" decodes to "A" and the index skips the two digits.
          if (i + 2 < length && g_ascii_isxdigit (text[i + 1]) && g_ascii_isxdigit (text[i + 2]))
            {
              bytes += static_cast<char> (
                  g_ascii_xdigit_value (text[i + 1]) * 16 + g_ascii_xdigit_value (text[i + 2]));
              i += 2;
              continue;
            }
          // In the lenient mode a '%' without two hex digits falls through and is kept as it
          // stands, so "100%" stays "100%".
          if (strict)
            {
              g_set_error_literal (error, XEDALUN_URI_ERROR, code, "Invalid %-encoding in URI");
              return NULL;
            }
        }
      bytes += text[i];
    }
  // UTF-8 is checked after the whole text is decoded, because one character may come from several
  // escapes, as "%C3%A9" does. With an explicit length g_utf8_validate also refuses NUL bytes, so
  // "%00" does not take this exit and cannot cut the C string short.
  const gchar *p = bytes.data ();
  const gchar *end = p + bytes.size ();
  const gchar *bad = NULL;
  if (g_utf8_validate (p, static_cast<gssize> (bytes.size ()), &bad) && bad == end)
    return g_strndup (p, bytes.size ());
  if (has (flags, XEDALUN_URI_DECODE_STRICT))
    {
      g_set_error_literal (error, XEDALUN_URI_ERROR, code, "Non-UTF8 characters in URI");
      return NULL;
    }
  // Copies the valid runs and escapes one offending byte at a time, then resumes right after it.
  // The bytes of "a%ffb" are 'a', 0xFF, 'b': the run "a" is copied, 0xFF becomes "%FF", and the
  // next round copies "b". The hex digits come out in upper case whatever the input had.
  GString *out = g_string_sized_new (bytes.size () + 8);
  while (p < end)
    {
      if (g_utf8_validate (p, end - p, &bad))
        bad = end;
      g_string_append_len (out, p, bad - p);
      if (bad == end)
        break;
      g_string_append_printf (out, "%%%02X", static_cast<guchar> (*bad));
      p = bad + 1;
    }
  return g_string_free (out, FALSE);
}

// Port 0 stands for "no port given", the result for NULL text. An empty string is an error here,
// but the split hands over NULL for "host:", so an empty port in a URI reads as 0.
bool
parse_port (const gchar *text, gushort *port, GError **error)
{
  if (!text)
    {
      *port = 0;
      return true;
    }
  gchar *end = NULL;
  guint64 value = g_ascii_strtoull (text, &end, 10);
  // The first character must be a digit because g_ascii_strtoull would also take leading white
  // space and a sign. A number too large for 64 bits comes back as G_MAXUINT64 and so fails the
  // range check below.
  if (*end != '\0' || end == text || !g_ascii_isdigit (text[0]))
    {
      g_set_error (
          error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_BAD_PORT, "Could not parse port '%s' in URI", text);
      return false;
    }
  if (value >= 65536)
    {
      g_set_error (
          error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_BAD_PORT, "Port '%s' in URI is out of range", text);
      return false;
    }
  *port = static_cast<gushort> (value);
  return true;
}

/* Takes the "." and ".." segments out of PATH: a ".." also takes the
   segment before it, if there is one.  Segments are read from the start,
   so an empty segment ("//") counts as one and a path that does not start
   with '/' is read the same way.  */
void
remove_dot_segments (std::string &path)
{
  std::string out;
  size_t i = 0;
  const size_t n = path.size ();
  // Both tests look at the input from position i on: the first for a prefix, the second for the
  // whole remainder.
  auto starts = [&] (const char *text) { return path.compare (i, strlen (text), text) == 0; };
  auto rest_is = [&] (const char *text) { return path.compare (i, std::string::npos, text) == 0; };
  // Cuts the output back to before its last '/', or to nothing when it holds none, so surplus ".."
  // segments stop at the root.
  auto drop_last = [&] () {
    size_t slash = out.rfind ('/');
    out.resize (slash == std::string::npos ? 0 : slash);
  };
  // For "/a/b/../d" the output grows to "/a" and "/a/b"; then "/../" advances by 3, leaving its
  // last '/' to begin the next segment, and cuts the output to "/a"; "/d" completes "/a/d". A
  // trailing "/." or "/.." still leaves a '/', so "/a/b/.." gives "/a/".
  while (i < n)
    {
      if (starts ("../"))
        i += 3;
      else if (starts ("./") || starts ("/./"))
        i += 2;
      else if (rest_is ("/."))
        {
          out += '/';
          break;
        }
      else if (starts ("/../"))
        {
          i += 3;
          drop_last ();
        }
      else if (rest_is ("/.."))
        {
          drop_last ();
          out += '/';
          break;
        }
      else if (rest_is (".") || rest_is (".."))
        break;
      else
        {
          // When the segment begins with '/', the search starts one further on, or it would find
          // that same slash and make no progress.
          size_t next = path.find ('/', path[i] == '/' ? i + 1 : i);
          if (next == std::string::npos)
            next = n;
          out.append (path, i, next - i);
          i = next;
        }
    }
  path = out;
}

gchar *
clean_path (const gchar *path)
{
  std::string s (path);
  remove_dot_segments (s);
  return g_strdup (s.c_str ());
}

/* Drops surrounding white space, escapes inner spaces and removes other
   white space.  */
gchar *
clean_whitespace (const gchar *text)
{
  // As an example, " a b\tc " becomes "a%20bc": the ends are trimmed, the inner space is escaped
  // and the tab is dropped.
  auto is_ws = [] (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  const gchar *start = text, *end = text + strlen (text);
  while (start < end && is_ws (*start))
    start++;
  while (end > start && is_ws (end[-1]))
    end--;
  GString *out = g_string_new (NULL);
  for (const gchar *p = start; p < end; p++)
    {
      if (*p == ' ')
        g_string_append (out, "%20");
      else if (!is_ws (*p))
        g_string_append_c (out, *p);
    }
  return g_string_free (out, FALSE);
}

// Hashes the upper-case form, so keys that ascii_case_equal calls equal get the same hash, as
// GHashTable requires. Both "ab" and "AB" give 65 * 31 + 66 = 2081.
guint
ascii_case_hash (gconstpointer key)
{
  const gchar *s = static_cast<const gchar *> (key);
  if (!*s)
    return 0;
  guint h = static_cast<guint> (g_ascii_toupper (*s));
  for (s++; *s; s++)
    h = h * 31 + static_cast<guint> (g_ascii_toupper (*s));
  return h;
}

gboolean
ascii_case_equal (gconstpointer a, gconstpointer b)
{
  return g_ascii_strcasecmp (static_cast<const gchar *> (a), static_cast<const gchar *> (b)) == 0;
}

} // namespace

// Only cuts the text: nothing is decoded or checked, and there is no error to report. The path is
// a string even when empty; the other parts are NULL when absent. Each output may be NULL if the
// caller has no use for it, and the caller frees those it receives.
void
xedalun_uri_split (const gchar *uri_string, gboolean strict, gchar **scheme, gchar **userinfo, gchar **host,
    gchar **port, gchar **path, gchar **query, gchar **fragment)
{
  g_return_if_fail (uri_string != NULL);
  const gchar *p = uri_string;
  const gchar *s = p;
  while (g_ascii_isalnum (*s) || *s == '+' || *s == '-' || *s == '.')
    s++;
  // A scheme needs at least one character before the ':'. The test looks no further than that, so
  // "localhost:8080" splits into the scheme "localhost" and the path "8080".
  if (s > p && *s == ':')
    {
      set_out (scheme, dup_range (p, s));
      p = s + 1;
    }
  else
    set_out (scheme, NULL);

  gchar *user_text = NULL, *host_text = NULL, *port_text = NULL;
  if (p[0] == '/' && p[1] == '/')
    {
      const gchar *auth = p + 2;
      const gchar *auth_end = auth + strcspn (auth, "/?#");
      const gchar *at = NULL;
      // Strict mode ends the user part at the first '@', lenient mode at the last. For "a@b@h"
      // that is user "a" with host "b@h", against user "a@b" with host "h".
      for (const gchar *c = auth; c < auth_end; c++)
        if (*c == '@')
          {
            at = c;
            if (strict)
              break;
          }
      const gchar *host_start = auth;
      if (at)
        {
          user_text = dup_range (auth, at);
          host_start = at + 1;
        }
      // Lenient mode also ends the authority at a ';' after the user part. What follows goes to
      // the path: "//h;x/y" gives the host "h" and the path ";x/y".
      if (!strict)
        {
          const gchar *semi = static_cast<const gchar *> (
              memchr (host_start, ';', static_cast<size_t> (auth_end - host_start)));
          if (semi)
            auth_end = semi;
        }
      // A bracketed host may contain colons, so the port is looked for only right after the ']'.
      // "[::1]:80" gives "[::1]" and "80". Without a colon there the whole rest becomes the host
      // text, and the host check refuses it if it does not end in ']'.
      if (*host_start == '[')
        {
          const gchar *close = static_cast<const gchar *> (
              memchr (host_start, ']', static_cast<size_t> (auth_end - host_start)));
          if (close && close + 1 < auth_end && close[1] == ':')
            {
              host_text = dup_range (host_start, close + 1);
              if (close + 2 < auth_end)
                port_text = dup_range (close + 2, auth_end);
            }
          else
            host_text = dup_range (host_start, auth_end);
        }
      else
        {
          const gchar *colon = static_cast<const gchar *> (
              memchr (host_start, ':', static_cast<size_t> (auth_end - host_start)));
          if (colon)
            {
              host_text = dup_range (host_start, colon);
              if (colon + 1 < auth_end)
                port_text = dup_range (colon + 1, auth_end);
            }
          else
            host_text = dup_range (host_start, auth_end);
        }
      p = auth_end;
    }
  set_out (userinfo, user_text);
  set_out (host, host_text);
  set_out (port, port_text);

  // The '#' is found first and bounds the search for '?', since a fragment may contain a '?'.
  // "p#a?b" has the fragment "a?b" and no query.
  const gchar *hash = strchr (p, '#');
  const gchar *rest_end = hash ? hash : p + strlen (p);
  set_out (fragment, hash ? g_strdup (hash + 1) : NULL);
  const gchar *question = static_cast<const gchar *> (memchr (p, '?', static_cast<size_t> (rest_end - p)));
  set_out (query, question ? dup_range (question + 1, rest_end) : NULL);
  set_out (path, dup_range (p, question ? question : rest_end));
}

// The outputs are set together: on success each wanted one gets its decoded part, or NULL when
// that part is absent, and on failure all wanted ones are NULL.
gboolean
xedalun_uri_parse_userinfo (const gchar *userinfo, XedalunUriParseFlags flags, gchar **user, gchar **password,
    gchar **auth_params, GError **error)
{
  g_return_val_if_fail (userinfo != NULL, FALSE);
  bool strict = has (flags, XEDALUN_URI_PARSE_STRICT);
  // The flags decide which characters divide the text. With neither flag the set is empty and the
  // whole text is the user, colons and semicolons included.
  const char *stops = has (flags, XEDALUN_URI_HAS_PASSWORD)
                          ? (has (flags, XEDALUN_URI_HAS_AUTH_PARAMS) ? ":;" : ":")
                          : (has (flags, XEDALUN_URI_HAS_AUTH_PARAMS) ? ";" : "");
  const gchar *end = userinfo + strcspn (userinfo, stops);
  gchar *u = NULL, *pw = NULL, *ap = NULL;
  u = decode (userinfo, end - userinfo, flags, strict, XEDALUN_URI_ERROR_BAD_USER, error);
  if (!u)
    goto fail;
  if (*end == ':')
    {
      const gchar *start = end + 1;
      // A password ends only at ';', and only when auth params are asked for, so "u:p:q" has the
      // password "p:q".
      end = start + strcspn (start, has (flags, XEDALUN_URI_HAS_AUTH_PARAMS) ? ";" : "");
      pw = decode (start, end - start, flags, strict, XEDALUN_URI_ERROR_BAD_PASSWORD, error);
      if (!pw)
        goto fail;
    }
  if (*end == ';')
    {
      ap = decode (end + 1, -1, flags, strict, XEDALUN_URI_ERROR_BAD_AUTH_PARAMS, error);
      if (!ap)
        goto fail;
    }
  set_out (user, u);
  set_out (password, pw);
  set_out (auth_params, ap);
  return TRUE;
fail:
  g_free (u);
  g_free (pw);
  if (user)
    *user = NULL;
  if (password)
    *password = NULL;
  if (auth_params)
    *auth_params = NULL;
  return FALSE;
}

// Accepts a bracketed literal, a plain address or a name. On success *out is a new string without
// brackets; on failure it stays NULL.
gboolean
xedalun_uri_parse_host_text (const gchar *host, XedalunUriParseFlags flags, gchar **out, GError **error)
{
  g_return_val_if_fail (host != NULL, FALSE);
  g_return_val_if_fail (out != NULL, FALSE);
  *out = NULL;
  if (host[0] == '[')
    {
      size_t len = strlen (host);
      if (len >= 2 && host[len - 1] == ']')
        {
          gchar *inside = g_strndup (host + 1, len - 2);
          /* GLib takes any bytes after the '%' of a zone; an address is
             ASCII.  */
          if (strchr (inside, ':') && g_str_is_ascii (inside) && g_hostname_is_ip_address (inside))
            {
              *out = inside;
              return TRUE;
            }
          g_free (inside);
        }
      g_set_error (
          error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_BAD_HOST, "Invalid IP literal '%s' in URI", host);
      return FALSE;
    }
  if (g_hostname_is_ip_address (host))
    {
      *out = g_strdup (host);
      return TRUE;
    }
  // A DNS name is decoded strictly whatever the caller's flags say. Other names follow those flags
  // and are returned right after decoding, without the checks for DNS names below.
  bool non_dns = has (flags, XEDALUN_URI_NON_DNS);
  gchar *decoded = decode (host, -1, non_dns ? flags : XEDALUN_URI_PARSE_STRICT,
      non_dns ? has (flags, XEDALUN_URI_PARSE_STRICT) : true, XEDALUN_URI_ERROR_BAD_HOST, error);
  if (!decoded)
    return FALSE;
  if (non_dns)
    {
      *out = decoded;
      return TRUE;
    }
  // The raw text was no address, so an address seen now was written with escapes, as in
  // "127%2E0.0.1", and is refused.
  if (g_hostname_is_ip_address (decoded))
    {
      g_set_error (error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_BAD_HOST,
          "Invalid encoded IP literal '%s' in URI", host);
      g_free (decoded);
      return FALSE;
    }
  // Bytes that were not UTF-8 have been escaped again by decode, so a '%' here reveals them. "%FF"
  // is refused this way, and so is "%25", which decodes to a plain '%'.
  if (strchr (decoded, '%') || !g_utf8_validate (decoded, -1, NULL))
    {
      g_set_error (error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_BAD_HOST,
          "Invalid non-ASCII hostname '%s' in URI", host);
      g_free (decoded);
      return FALSE;
    }
  if (!g_str_is_ascii (decoded))
    {
      if (has (flags, XEDALUN_URI_PARSE_NO_IRI))
        {
          g_set_error (error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_BAD_HOST,
              "Non-ASCII hostname '%s' forbidden in this URI", host);
          g_free (decoded);
          return FALSE;
        }
      // International names are stored in their ASCII (punycode) form unless
      // XEDALUN_URI_PARSE_NO_IRI refused them above.
      gchar *ascii = g_hostname_to_ascii (decoded);
      g_free (decoded);
      if (!ascii)
        {
          g_set_error (error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_BAD_HOST,
              "Invalid non-ASCII hostname '%s' in URI", host);
          return FALSE;
        }
      decoded = ascii;
    }
  *out = decoded;
  return TRUE;
}

XedalunUri *
xedalun_uri_new (const gchar *uri_string, XedalunUriParseFlags flags, GError **error)
{
  return xedalun_uri_new_relative (NULL, uri_string, flags, error);
}

XedalunUri *
xedalun_uri_new_relative (
    XedalunUri *base, const gchar *uri_string, XedalunUriParseFlags flags, GError **error)
{
  g_return_val_if_fail (uri_string != NULL, NULL);
  if (base && !base->scheme)
    {
      g_set_error_literal (
          error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_NOT_ABSOLUTE, "Base URI is not absolute");
      return NULL;
    }
  bool strict = has (flags, XEDALUN_URI_PARSE_STRICT);
  gchar *cleaned = NULL;
  if (!strict && strpbrk (uri_string, " \t\n\r"))
    uri_string = cleaned = clean_whitespace (uri_string);
  gchar *scheme, *userinfo, *host, *port, *path, *query, *fragment;
  xedalun_uri_split (uri_string, strict, &scheme, &userinfo, &host, &port, &path, &query, &fragment);
  g_free (cleaned);
  // Zero-filled, so that a XedalunUri with only some parts set can go to xedalun_uri_free on
  // failure.
  XedalunUri *uri = g_new0 (XedalunUri, 1);
  bool ok = true;
  if (scheme)
    {
      uri->scheme = g_ascii_strdown (scheme, -1);
    }
  else if (!base)
    {
      g_set_error_literal (error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_NOT_ABSOLUTE,
          "URI is not absolute, and no base URI was provided");
      ok = false;
    }
  // Each step runs only while ok holds. This keeps the first error, since a GError that is already
  // set must not be set again.
  if (ok && userinfo)
    ok = xedalun_uri_parse_userinfo (userinfo, flags, &uri->user, &uri->password, &uri->auth_params, error);
  if (ok && host)
    ok = xedalun_uri_parse_host_text (host, flags, &uri->host, error);
  if (ok)
    ok = parse_port (port, &uri->port, error);
  if (ok)
    ok = (uri->path = decode (path, -1, flags, strict, XEDALUN_URI_ERROR_BAD_PATH, error)) != NULL;
  if (ok && query)
    ok = (uri->query = decode (query, -1, flags, strict, XEDALUN_URI_ERROR_BAD_QUERY, error)) != NULL;
  if (ok && fragment)
    ok = (uri->fragment = decode (fragment, -1, flags, strict, XEDALUN_URI_ERROR_BAD_FRAGMENT, error))
         != NULL;
  // Noted before the raw parts are freed, as resolution needs to know whether the reference had an
  // authority of its own.
  bool had_host = host != NULL;
  g_free (scheme);
  g_free (userinfo);
  g_free (host);
  g_free (port);
  g_free (path);
  g_free (query);
  g_free (fragment);
  if (!ok)
    {
      xedalun_uri_free (uri);
      return NULL;
    }
  // A reference with its own scheme takes nothing from the base. Its path loses dot segments only
  // when a base was given; xedalun_uri_new keeps "/a/../b" as written.
  if (uri->scheme)
    {
      if (base)
        {
          gchar *clean = clean_path (uri->path);
          g_free (uri->path);
          uri->path = clean;
        }
      return uri;
    }
  uri->scheme = g_strdup (base->scheme);
  if (had_host)
    {
      gchar *clean = clean_path (uri->path);
      g_free (uri->path);
      uri->path = clean;
      return uri;
    }
  gchar *resolved;
  // An empty path means the base document itself: its path is taken unchanged, and its query too
  // unless the reference has one. The base's fragment is not inherited.
  if (!*uri->path)
    {
      resolved = g_strdup (base->path ? base->path : "");
      if (!uri->query)
        uri->query = g_strdup (base->query);
    }
  else if (uri->path[0] == '/')
    resolved = clean_path (uri->path);
  else
    {
      // A relative path replaces what follows the last '/' of the base path. With base "/a/b/c"
      // and reference "../d" the merged text is "/a/b/../d", which cleans to "/a/d".
      const gchar *bpath = base->path ? base->path : "";
      const gchar *last = strrchr (bpath, '/');
      gchar *merged = last ? g_strdup_printf ("%.*s/%s", static_cast<int> (last - bpath), bpath, uri->path)
                           : g_strdup_printf ("/%s", uri->path);
      resolved = clean_path (merged);
      g_free (merged);
    }
  g_free (uri->path);
  uri->path = resolved;
  // No authority was parsed on this path, so these fields are still NULL and can be overwritten
  // without freeing.
  uri->user = g_strdup (base->user);
  uri->password = g_strdup (base->password);
  uri->auth_params = g_strdup (base->auth_params);
  uri->host = g_strdup (base->host);
  uri->port = base->port;
  return uri;
}

gboolean
xedalun_uri_parse_host (const gchar *uri_string, XedalunUriParseFlags flags, gchar **scheme, gchar **host,
    gushort *port, GError **error)
{
  g_return_val_if_fail (uri_string != NULL, FALSE);
  gchar *raw_scheme, *raw_host, *raw_port;
  // The user part is not asked for and so is not checked. The outputs are written only after port
  // and host have both passed; on failure they keep their old values.
  xedalun_uri_split (uri_string, has (flags, XEDALUN_URI_PARSE_STRICT), &raw_scheme, NULL, &raw_host,
      &raw_port, NULL, NULL, NULL);
  gushort number = 0;
  gchar *checked = NULL;
  bool ok = true;
  if (!raw_host)
    {
      g_set_error (
          error, XEDALUN_URI_ERROR, XEDALUN_URI_ERROR_BAD_HOST, "URI '%s' has no host component", uri_string);
      ok = false;
    }
  if (ok)
    ok = parse_port (raw_port, &number, error);
  if (ok)
    ok = xedalun_uri_parse_host_text (raw_host, flags, &checked, error);
  g_free (raw_host);
  g_free (raw_port);
  if (!ok)
    {
      g_free (raw_scheme);
      return FALSE;
    }
  set_out (scheme, raw_scheme);
  set_out (host, checked);
  if (port)
    *port = number;
  return TRUE;
}

// Returns a table that owns its decoded keys and values, or NULL as soon as a piece has no '='.
// Empty text and a trailing separator, as in "a=1&", therefore give NULL.
GHashTable *
xedalun_uri_parse_params (const gchar *params, gssize length, gchar separator, gboolean case_insensitive)
{
  g_return_val_if_fail (params != NULL, NULL);
  if (length < 0)
    length = static_cast<gssize> (strlen (params));
  GHashTable *table = case_insensitive
                          ? g_hash_table_new_full (ascii_case_hash, ascii_case_equal, g_free, g_free)
                          : g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  const gchar *p = params, *end = params + length;
  while (true)
    {
      const gchar *piece_end
          = static_cast<const gchar *> (memchr (p, separator, static_cast<size_t> (end - p)));
      if (!piece_end)
        piece_end = end;
      const gchar *eq = static_cast<const gchar *> (memchr (p, '=', static_cast<size_t> (piece_end - p)));
      if (!eq)
        {
          g_hash_table_unref (table);
          return NULL;
        }
      // Without strictness or flags decode has no failing exit, so no error is taken and neither
      // string is NULL.
      gchar *key = decode (
          p, eq - p, static_cast<XedalunUriParseFlags> (0), false, XEDALUN_URI_ERROR_BAD_QUERY, NULL);
      gchar *value = decode (eq + 1, piece_end - eq - 1, static_cast<XedalunUriParseFlags> (0), false,
          XEDALUN_URI_ERROR_BAD_QUERY, NULL);
      // A repeated key keeps its last value. GHashTable keeps the key stored first, so "A=1&a=2"
      // without regard to case holds "A" with "2".
      g_hash_table_insert (table, key, value);
      if (piece_end == end)
        break;
      p = piece_end + 1;
    }
  return table;
}

// Writes the stored, decoded parts as they are, without escaping them again. User, password and
// auth params are not part of the text, and port 0 is left out.
gchar *
xedalun_uri_to_string (XedalunUri *uri)
{
  g_return_val_if_fail (uri != NULL, NULL);
  GString *out = g_string_new (uri->scheme ? uri->scheme : "");
  g_string_append_c (out, ':');
  if (uri->host)
    {
      /* A host holding ':' is an IP literal, which only its brackets keep
         apart from the port.  */
      g_string_append (out, "//");
      if (strchr (uri->host, ':'))
        g_string_append_printf (out, "[%s]", uri->host);
      else
        g_string_append (out, uri->host);
      if (uri->port)
        g_string_append_printf (out, ":%d", uri->port);
    }
  if (uri->path)
    g_string_append (out, uri->path);
  if (uri->query)
    g_string_append_printf (out, "?%s", uri->query);
  if (uri->fragment)
    g_string_append_printf (out, "#%s", uri->fragment);
  return g_string_free (out, FALSE);
}

// A deep copy: g_strdup passes NULL through, so absent parts stay absent, and the two can be
// changed and freed independently.
XedalunUri *
xedalun_uri_copy (XedalunUri *uri)
{
  g_return_val_if_fail (uri != NULL, NULL);
  XedalunUri *copy = g_new0 (XedalunUri, 1);
  copy->scheme = g_strdup (uri->scheme);
  copy->user = g_strdup (uri->user);
  copy->password = g_strdup (uri->password);
  copy->auth_params = g_strdup (uri->auth_params);
  copy->host = g_strdup (uri->host);
  copy->port = uri->port;
  copy->path = g_strdup (uri->path);
  copy->query = g_strdup (uri->query);
  copy->fragment = g_strdup (uri->fragment);
  return copy;
}

void
xedalun_uri_free (XedalunUri *uri)
{
  if (!uri)
    return;
  g_free (uri->scheme);
  g_free (uri->user);
  g_free (uri->password);
  g_free (uri->auth_params);
  g_free (uri->host);
  g_free (uri->path);
  g_free (uri->query);
  g_free (uri->fragment);
  g_free (uri);
}

// Defines a getter and a setter for one string field. The getter lends the stored string, valid
// until the field is set again or the XedalunUri is freed. The setter copies before it frees, so a
// field may be set from its own getter's result; NULL clears it. Values are stored without
// decoding or checks.
#define URI_TEXT_FIELD(name)                                       \
  const gchar *xedalun_uri_get_##name (XedalunUri *uri)            \
  {                                                                \
    g_return_val_if_fail (uri != NULL, NULL);                      \
    return uri->name;                                              \
  }                                                                \
  void xedalun_uri_set_##name (XedalunUri *uri, const gchar *name) \
  {                                                                \
    g_return_if_fail (uri != NULL);                                \
    gchar *copy = g_strdup (name);                                 \
    g_free (uri->name);                                            \
    uri->name = copy;                                              \
  }

URI_TEXT_FIELD (scheme)
URI_TEXT_FIELD (user)
URI_TEXT_FIELD (password)
URI_TEXT_FIELD (auth_params)
URI_TEXT_FIELD (host)
URI_TEXT_FIELD (path)
URI_TEXT_FIELD (query)
URI_TEXT_FIELD (fragment)

gushort
xedalun_uri_get_port (XedalunUri *uri)
{
  g_return_val_if_fail (uri != NULL, 0);
  return uri->port;
}

void
xedalun_uri_set_port (XedalunUri *uri, gushort port)
{
  g_return_if_fail (uri != NULL);
  uri->port = port;
}
