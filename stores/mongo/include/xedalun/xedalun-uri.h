/* URI references: splitting, decoding, resolving against a base, printing,
   and query strings read into tables.  A parsed URI is a plain record of
   owned strings that callers may read and change field by field.  */
#ifndef XEDALUN_XEDALUN_URI_H
#define XEDALUN_XEDALUN_URI_H

#include <glib.h>

G_BEGIN_DECLS

#define XEDALUN_URI_ERROR (xedalun_uri_error_quark ())

typedef enum
{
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

typedef enum
{
  XEDALUN_URI_PARSE_STRICT = 1 << 0,
  XEDALUN_URI_PARSE_NO_IRI = 1 << 2,
  XEDALUN_URI_HAS_PASSWORD = 1 << 3,
  XEDALUN_URI_HAS_AUTH_PARAMS = 1 << 4,
  XEDALUN_URI_NON_DNS = 1 << 5,
  XEDALUN_URI_DECODE_STRICT = 1 << 7
} XedalunUriParseFlags;

typedef struct
{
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

GQuark xedalun_uri_error_quark (void);

XedalunUri *xedalun_uri_new (const gchar *uri_string, XedalunUriParseFlags flags, GError **error);
XedalunUri *xedalun_uri_new_relative (XedalunUri *base, const gchar *uri_string,
                                      XedalunUriParseFlags flags, GError **error);
void xedalun_uri_split (const gchar *uri_string, gboolean strict, gchar **scheme,
                        gchar **userinfo, gchar **host, gchar **port, gchar **path,
                        gchar **query, gchar **fragment);
gboolean xedalun_uri_parse_host (const gchar *uri_string, XedalunUriParseFlags flags,
                                 gchar **scheme, gchar **host, gushort *port, GError **error);
GHashTable *xedalun_uri_parse_params (const gchar *params, gssize length, gchar separator,
                                      gboolean case_insensitive);
gchar *xedalun_uri_to_string (XedalunUri *uri);
XedalunUri *xedalun_uri_copy (XedalunUri *uri);
void xedalun_uri_free (XedalunUri *uri);

/* The pieces of an authority on their own.  */
gboolean xedalun_uri_parse_userinfo (const gchar *userinfo, XedalunUriParseFlags flags,
                                     gchar **user, gchar **password, gchar **auth_params,
                                     GError **error);
gboolean xedalun_uri_parse_host_text (const gchar *host, XedalunUriParseFlags flags,
                                      gchar **out, GError **error);

const gchar *xedalun_uri_get_scheme (XedalunUri *uri);
const gchar *xedalun_uri_get_user (XedalunUri *uri);
const gchar *xedalun_uri_get_password (XedalunUri *uri);
const gchar *xedalun_uri_get_auth_params (XedalunUri *uri);
const gchar *xedalun_uri_get_host (XedalunUri *uri);
gushort xedalun_uri_get_port (XedalunUri *uri);
const gchar *xedalun_uri_get_path (XedalunUri *uri);
const gchar *xedalun_uri_get_query (XedalunUri *uri);
const gchar *xedalun_uri_get_fragment (XedalunUri *uri);
void xedalun_uri_set_scheme (XedalunUri *uri, const gchar *scheme);
void xedalun_uri_set_user (XedalunUri *uri, const gchar *user);
void xedalun_uri_set_password (XedalunUri *uri, const gchar *password);
void xedalun_uri_set_auth_params (XedalunUri *uri, const gchar *auth_params);
void xedalun_uri_set_host (XedalunUri *uri, const gchar *host);
void xedalun_uri_set_port (XedalunUri *uri, gushort port);
void xedalun_uri_set_path (XedalunUri *uri, const gchar *path);
void xedalun_uri_set_query (XedalunUri *uri, const gchar *query);
void xedalun_uri_set_fragment (XedalunUri *uri, const gchar *fragment);

G_END_DECLS

#endif
