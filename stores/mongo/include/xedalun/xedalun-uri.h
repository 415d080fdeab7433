/* URI references: splitting, decoding, resolving against a base, printing,
   and query strings read into tables.  A parsed URI is a plain record of
   owned strings that callers may read and change field by field.  */
#ifndef XEDALUN_XEDALUN_URI_H
#define XEDALUN_XEDALUN_URI_H

#include <glib.h>

G_BEGIN_DECLS

#define XEDALUN_URI_ERROR (xedalun_uri_error_quark ())

typedef enum {
  XEDALUN_URI_ERROR_NOT_ABSOLUTE = 0,
  XEDALUN_URI_ERROR_BAD_USER = 2,
  XEDALUN_URI_ERROR_BAD_PASSWORD = 3,
  XEDALUN_URI_ERROR_BAD_AUTH_PARAMS = 4,
  XEDALUN_URI_ERROR_BAD_HOST = 5,
  XEDALUN_URI_ERROR_BAD_PORT = 6,
  XEDALUN_URI_ERROR_BAD_PATH = 7,
  XEDALUN_URI_ERROR_BAD_QUERY = 8,
  XEDALUN_URI_ERROR_BAD_FRAGMENT = 9
} XedalunUriError;

/* Parsing flags, described with xedalun_uri_new below; NON_DNS takes the
   host as an opaque %-decoded name instead of a DNS name (which is checked,
   and converted to ASCII unless NO_IRI forbids non-ASCII names).  */
typedef enum {
  XEDALUN_URI_PARSE_STRICT = 1 << 0,
  XEDALUN_URI_PARSE_NO_IRI = 1 << 2,
  XEDALUN_URI_HAS_PASSWORD = 1 << 3,
  XEDALUN_URI_HAS_AUTH_PARAMS = 1 << 4,
  XEDALUN_URI_NON_DNS = 1 << 5,
  XEDALUN_URI_DECODE_STRICT = 1 << 7
} XedalunUriParseFlags;

/* A parsed URI: each part a string the record owns (NULL when absent),
   the port 0 when none was given.  */
typedef struct {
  gchar *scheme;
  gchar *user;
  gchar *password;
  gchar *auth_params;
  gchar *host;
  gushort port;
  gchar *path;
  gchar *query;
  gchar *fragment;
} XedalunUri;

/* The error domain of the parsing calls: codes are XedalunUriError.  */
GQuark xedalun_uri_error_quark (void);

/**
 * xedalun_uri_new:
 * @uri_string: the absolute URI
 * @flags: how to parse @uri_string
 * @error: where the error is put, or NULL
 *
 * Parsing.  xedalun_uri_new parses an absolute URI and
 * xedalun_uri_new_relative a reference resolved against BASE (which must
 * be absolute; NULL makes it xedalun_uri_new).  Both return a new record
 * (xedalun_uri_free) with the scheme in lower case and the other parts
 * %-decoded (dot segments are removed from the path when resolving
 * against BASE), or NULL with *ERROR
 * set (XEDALUN_URI_ERROR: not absolute, bad user, password, auth params,
 * host, port, path, query or fragment).  Without XEDALUN_URI_PARSE_STRICT
 * surrounding white space is dropped, inner spaces are escaped, other
 * white space is removed and bad %-escapes are kept as written; user
 * info is split at ':' and ';' only as XEDALUN_URI_HAS_PASSWORD and
 * XEDALUN_URI_HAS_AUTH_PARAMS ask; text that is not UTF-8 after decoding
 * is an error only with XEDALUN_URI_DECODE_STRICT.
 *
 * xedalun_uri_split cuts URI_STRING into its raw, undecoded parts without
 * checking them; each out pointer may be NULL and receives a new string
 * (g_free) or NULL for an absent part.  xedalun_uri_parse_host reads only
 * the scheme, host and port of an absolute URI (the scheme and host as new
 * strings, the port 0 when absent), returning FALSE with *ERROR set when
 * the host is missing or bad or the port is bad.
 *
 * xedalun_uri_parse_params reads "key=value" pairs cut at SEPARATOR from
 * the first LENGTH bytes of PARAMS (all of it for -1) into a new table of
 * %-decoded strings it owns (g_hash_table_unref), with keys compared
 * ignoring ASCII case when CASE_INSENSITIVE; a later key replaces an
 * earlier one, and a pair without '=' makes it return NULL.
 *
 * xedalun_uri_to_string returns new text (g_free) of the scheme, host,
 * port, path, query and fragment as stored, so without the user, password
 * and auth params, and with a host holding ':' (an IP literal) in its
 * brackets; xedalun_uri_copy returns a new deep copy and
 * xedalun_uri_free frees a record and its strings (NULL is ignored).
 * These calls keep no state: any thread may use them on its own records.
 *
 * Returns: (transfer full) (nullable): a new record
 */
XedalunUri *xedalun_uri_new (const gchar *uri_string, XedalunUriParseFlags flags, GError **error);
/**
 * xedalun_uri_new_relative:
 * @base: (nullable): the absolute URI to resolve against, or NULL
 * @uri_string: the URI reference, resolved against @base
 * @flags: how to parse @uri_string
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): a new record
 */
XedalunUri *xedalun_uri_new_relative (
    XedalunUri *base, const gchar *uri_string, XedalunUriParseFlags flags, GError **error);
/**
 * xedalun_uri_split:
 * @uri_string: the URI reference to cut
 * @strict: TRUE to end the user info at the first '@' (else at the last) and to keep a ';' in the host
 * @scheme: (out) (optional) (transfer full) (nullable): where the scheme is put
 * @userinfo: (out) (optional) (transfer full) (nullable): where the userinfo is put
 * @host: (out) (optional) (transfer full) (nullable): where the host is put
 * @port: (out) (optional) (transfer full) (nullable): where the port is put
 * @path: (out) (optional) (transfer full) (nullable): where the path is put
 * @query: (out) (optional) (transfer full) (nullable): where the query is put
 * @fragment: (out) (optional) (transfer full) (nullable): where the fragment is put
 */
void xedalun_uri_split (const gchar *uri_string, gboolean strict, gchar **scheme, gchar **userinfo,
    gchar **host, gchar **port, gchar **path, gchar **query, gchar **fragment);
/**
 * xedalun_uri_parse_host:
 * @uri_string: the absolute URI
 * @flags: how to parse @uri_string
 * @scheme: (out) (optional) (transfer full): where the scheme is put
 * @host: (out) (optional) (transfer full): where the host is put
 * @port: (out) (optional): where the port is put
 * @error: where the error is put, or NULL
 */
gboolean xedalun_uri_parse_host (const gchar *uri_string, XedalunUriParseFlags flags, gchar **scheme,
    gchar **host, gushort *port, GError **error);
/**
 * xedalun_uri_parse_params:
 * @params: the text of the pairs
 * @length: the number of bytes of @params read, or -1 for all of it (up to its NUL)
 * @separator: the character between pairs, such as '&'
 * @case_insensitive: TRUE to compare the keys ignoring ASCII case
 *
 * Returns: (transfer full) (nullable) (element-type utf8 utf8): a new table
 */
GHashTable *xedalun_uri_parse_params (
    const gchar *params, gssize length, gchar separator, gboolean case_insensitive);
/**
 * xedalun_uri_to_string:
 * @uri: a #XedalunUri
 *
 * Returns: (transfer full): a new string
 */
gchar *xedalun_uri_to_string (XedalunUri *uri);
/**
 * xedalun_uri_copy:
 * @uri: a #XedalunUri
 *
 * Returns: (transfer full): a new copy
 */
XedalunUri *xedalun_uri_copy (XedalunUri *uri);
/**
 * xedalun_uri_free: (skip)
 * @uri: a #XedalunUri, freed with its strings (NULL is ignored)
 *
 * C only: Python releases the records it holds itself.
 */
void xedalun_uri_free (XedalunUri *uri);

/**
 * xedalun_uri_parse_userinfo:
 * @userinfo: the user info of an authority, still %-encoded
 * @flags: how to split and decode @userinfo
 * @user: (out) (optional) (transfer full) (nullable): where the user is put
 * @password: (out) (optional) (transfer full) (nullable): where the password is put
 * @auth_params: (out) (optional) (transfer full) (nullable): where the auth params is put
 * @error: where the error is put, or NULL
 *
 * The pieces of an authority on their own.  parse_userinfo splits and
 * %-decodes USERINFO as the parsing flags ask, handing out new strings
 * (g_free; NULL for absent parts, and for all on failure).  parse_host_text
 * checks HOST and puts a new string in *OUT: a bracketed IPv6 address
 * without its brackets, an IP address as is, a name %-decoded (taken as
 * it decodes with XEDALUN_URI_NON_DNS; otherwise a non-ASCII name becomes
 * its ASCII form, refused with XEDALUN_URI_PARSE_NO_IRI).  Both return
 * FALSE with *ERROR set (bad user, password, auth params or host) on
 * failure.
 */
gboolean xedalun_uri_parse_userinfo (const gchar *userinfo, XedalunUriParseFlags flags, gchar **user,
    gchar **password, gchar **auth_params, GError **error);
/**
 * xedalun_uri_parse_host_text:
 * @host: the host of an authority, still %-encoded
 * @flags: how to read @host
 * @out: (out) (transfer full): where the host is put
 * @error: where the error is put, or NULL
 */
gboolean xedalun_uri_parse_host_text (
    const gchar *host, XedalunUriParseFlags flags, gchar **out, GError **error);

/**
 * xedalun_uri_get_scheme:
 * @uri: a #XedalunUri
 *
 * Field accessors: getters return the record's own strings (NULL when the
 * part is absent), setters store a copy of the text (NULL clears) and free
 * the old one.  The port reads 0 when none was given.
 *
 * Returns: (transfer none) (nullable): the scheme
 */
const gchar *xedalun_uri_get_scheme (XedalunUri *uri);
/**
 * xedalun_uri_get_user:
 * @uri: a #XedalunUri
 *
 * Returns: (transfer none) (nullable): the user
 */
const gchar *xedalun_uri_get_user (XedalunUri *uri);
/**
 * xedalun_uri_get_password:
 * @uri: a #XedalunUri
 *
 * Returns: (transfer none) (nullable): the password
 */
const gchar *xedalun_uri_get_password (XedalunUri *uri);
/**
 * xedalun_uri_get_auth_params:
 * @uri: a #XedalunUri
 *
 * Returns: (transfer none) (nullable): the auth params
 */
const gchar *xedalun_uri_get_auth_params (XedalunUri *uri);
/**
 * xedalun_uri_get_host:
 * @uri: a #XedalunUri
 *
 * Returns: (transfer none) (nullable): the host
 */
const gchar *xedalun_uri_get_host (XedalunUri *uri);
/**
 * xedalun_uri_get_port:
 * @uri: a #XedalunUri
 *
 * Returns: the port, 0 when none was given
 */
gushort xedalun_uri_get_port (XedalunUri *uri);
/**
 * xedalun_uri_get_path:
 * @uri: a #XedalunUri
 *
 * Returns: (transfer none) (nullable): the path
 */
const gchar *xedalun_uri_get_path (XedalunUri *uri);
/**
 * xedalun_uri_get_query:
 * @uri: a #XedalunUri
 *
 * Returns: (transfer none) (nullable): the query
 */
const gchar *xedalun_uri_get_query (XedalunUri *uri);
/**
 * xedalun_uri_get_fragment:
 * @uri: a #XedalunUri
 *
 * Returns: (transfer none) (nullable): the fragment
 */
const gchar *xedalun_uri_get_fragment (XedalunUri *uri);
/**
 * xedalun_uri_set_scheme:
 * @uri: a #XedalunUri
 * @scheme: (nullable): the scheme, or NULL
 */
void xedalun_uri_set_scheme (XedalunUri *uri, const gchar *scheme);
/**
 * xedalun_uri_set_user:
 * @uri: a #XedalunUri
 * @user: (nullable): the user, or NULL
 */
void xedalun_uri_set_user (XedalunUri *uri, const gchar *user);
/**
 * xedalun_uri_set_password:
 * @uri: a #XedalunUri
 * @password: (nullable): the password, or NULL
 */
void xedalun_uri_set_password (XedalunUri *uri, const gchar *password);
/**
 * xedalun_uri_set_auth_params:
 * @uri: a #XedalunUri
 * @auth_params: (nullable): the auth params, or NULL
 */
void xedalun_uri_set_auth_params (XedalunUri *uri, const gchar *auth_params);
/**
 * xedalun_uri_set_host:
 * @uri: a #XedalunUri
 * @host: (nullable): the host, or NULL
 */
void xedalun_uri_set_host (XedalunUri *uri, const gchar *host);
/**
 * xedalun_uri_set_port:
 * @uri: a #XedalunUri
 * @port: the port, 0 for none
 */
void xedalun_uri_set_port (XedalunUri *uri, gushort port);
/**
 * xedalun_uri_set_path:
 * @uri: a #XedalunUri
 * @path: (nullable): the path, or NULL
 */
void xedalun_uri_set_path (XedalunUri *uri, const gchar *path);
/**
 * xedalun_uri_set_query:
 * @uri: a #XedalunUri
 * @query: (nullable): the query, or NULL
 */
void xedalun_uri_set_query (XedalunUri *uri, const gchar *query);
/**
 * xedalun_uri_set_fragment:
 * @uri: a #XedalunUri
 * @fragment: (nullable): the fragment, or NULL
 */
void xedalun_uri_set_fragment (XedalunUri *uri, const gchar *fragment);

G_END_DECLS

#endif
