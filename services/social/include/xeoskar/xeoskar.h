/* A small client of a social network's REST interface: reading pages of the
 * user's post stream and publishing posts and replies, over an HTTP
 * transport the application may supply.  */
#ifndef XEOSKAR_XEOSKAR_H
#define XEOSKAR_XEOSKAR_H

#include <glib-object.h>

G_BEGIN_DECLS

/* ---- HTTP requests and responses ---- */

#define XEOSKAR_TYPE_HTTP_REQUEST (xeoskar_http_request_get_type ())
G_DECLARE_FINAL_TYPE (XeoskarHttpRequest, xeoskar_http_request, XEOSKAR, HTTP_REQUEST, GObject)

/* One header of a request: both strings are the request's. */
typedef struct
{
  gchar *name;
  gchar *value;
} XeoskarHttpHeader;

XeoskarHttpRequest *xeoskar_http_request_new (const gchar *method, const gchar *url);
void xeoskar_http_request_add_header (XeoskarHttpRequest *request, const gchar *name, const gchar *value);
void xeoskar_http_request_set_body (XeoskarHttpRequest *request, gconstpointer data, gsize size);
const gchar *xeoskar_http_request_get_method (XeoskarHttpRequest *request);
const gchar *xeoskar_http_request_get_url (XeoskarHttpRequest *request);
gconstpointer xeoskar_http_request_get_body (XeoskarHttpRequest *request);
gsize xeoskar_http_request_get_body_size (XeoskarHttpRequest *request);
/* The headers in the order they were added: a list of XeoskarHttpHeader. */
const GList *xeoskar_http_request_get_headers (XeoskarHttpRequest *request);

#define XEOSKAR_TYPE_HTTP_RESPONSE (xeoskar_http_response_get_type ())
G_DECLARE_FINAL_TYPE (XeoskarHttpResponse, xeoskar_http_response, XEOSKAR, HTTP_RESPONSE, GObject)

XeoskarHttpResponse *xeoskar_http_response_new (guint status, gpointer body, gsize size);
XeoskarHttpResponse *xeoskar_http_response_new_with_copy (guint status, gconstpointer body, gsize size);
guint xeoskar_http_response_get_status (XeoskarHttpResponse *response);
gconstpointer xeoskar_http_response_get_body (XeoskarHttpResponse *response);
gsize xeoskar_http_response_get_body_size (XeoskarHttpResponse *response);
void xeoskar_http_response_copy_body (XeoskarHttpResponse *response, gpointer *body, gsize *size);

/* ---- The transport ---- */

#define XEOSKAR_TYPE_HTTP_PROVIDER (xeoskar_http_provider_get_type ())
G_DECLARE_INTERFACE (XeoskarHttpProvider, xeoskar_http_provider, XEOSKAR, HTTP_PROVIDER, GObject)

struct _XeoskarHttpProviderInterface
{
  GTypeInterface g_iface;
  XeoskarHttpResponse *(*send_request) (XeoskarHttpProvider *provider, XeoskarHttpRequest *request);
};

XeoskarHttpResponse *xeoskar_http_provider_send_request (XeoskarHttpProvider *provider,
                                                         XeoskarHttpRequest *request);

#define XEOSKAR_TYPE_SOUP_HTTP_PROVIDER (xeoskar_soup_http_provider_get_type ())
G_DECLARE_FINAL_TYPE (XeoskarSoupHttpProvider, xeoskar_soup_http_provider, XEOSKAR, SOUP_HTTP_PROVIDER, GObject)

XeoskarSoupHttpProvider *xeoskar_soup_http_provider_new (void);

/* ---- Query and form parameters ---- */

typedef struct _XeoskarParams XeoskarParams;

XeoskarParams *xeoskar_params_new (void);
void xeoskar_params_free (XeoskarParams *params);
void xeoskar_params_add_string (XeoskarParams *params, const gchar *name, const gchar *value);
void xeoskar_params_add_int64 (XeoskarParams *params, const gchar *name, gint64 value);
gchar *xeoskar_params_format (XeoskarParams *params, gboolean with_question_mark);

/* ---- Posts ---- */

#define XEOSKAR_TYPE_POST (xeoskar_post_get_type ())
G_DECLARE_FINAL_TYPE (XeoskarPost, xeoskar_post, XEOSKAR, POST, GObject)

XeoskarPost *xeoskar_post_new (void);
const gchar *xeoskar_post_get_id (XeoskarPost *post);
const gchar *xeoskar_post_get_thread_id (XeoskarPost *post);
const gchar *xeoskar_post_get_author (XeoskarPost *post);
const gchar *xeoskar_post_get_author_name (XeoskarPost *post);
const gchar *xeoskar_post_get_text (XeoskarPost *post);
const gchar *xeoskar_post_get_html (XeoskarPost *post);
void xeoskar_post_free_list (GList *list);

/* ---- The client ---- */

#define XEOSKAR_TYPE_CLIENT (xeoskar_client_get_type ())
G_DECLARE_FINAL_TYPE (XeoskarClient, xeoskar_client, XEOSKAR, CLIENT, GObject)

XeoskarClient *xeoskar_client_new (const gchar *base_url, const gchar *access_token);
XeoskarClient *xeoskar_client_new_with_http_provider (const gchar *base_url, const gchar *access_token,
                                                      XeoskarHttpProvider *provider);
GList *xeoskar_client_get_stream_before (XeoskarClient *client, const gchar *before_id, guint count);
GList *xeoskar_client_get_stream_after (XeoskarClient *client, const gchar *since_id, guint count);
XeoskarPost *xeoskar_client_add_reply (XeoskarClient *client, const gchar *reply_to, const gchar *text);
XeoskarPost *xeoskar_client_add_post (XeoskarClient *client, const gchar *text);

G_END_DECLS

#endif
