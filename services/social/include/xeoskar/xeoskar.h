/* A small client of a social network's REST interface: reading pages of the
 * user's post stream and publishing posts and replies, over an HTTP
 * transport the application may supply.
 *
 * Every call is synchronous: it blocks the calling thread until the HTTP
 * exchange is over, and uses no main context.  The objects take no locks:
 * use each from one thread at a time.  Failures are not reported through
 * GError: a call that fails returns NULL (and logs a warning saying why). */
#ifndef XEOSKAR_XEOSKAR_H
#define XEOSKAR_XEOSKAR_H

#include <glib-object.h>

G_BEGIN_DECLS

/* ---- HTTP requests and responses ---- */

/* A request the client hands to its transport: a method, a URL, headers and
 * an optional body, all copies the request owns. */
#define XEOSKAR_TYPE_HTTP_REQUEST (xeoskar_http_request_get_type ())
G_DECLARE_FINAL_TYPE (XeoskarHttpRequest, xeoskar_http_request, XEOSKAR, HTTP_REQUEST, GObject)

/* One header of a request: both strings are the request's. */
typedef struct {
  gchar *name;
  gchar *value;
} XeoskarHttpHeader;

/**
 * xeoskar_http_request_new:
 * @method: the HTTP method, such as "GET" or "POST"
 * @url: the absolute URL the request is sent to
 *
 * A new request (unref with g_object_unref) with copies of @method and
 * @url.
 *
 * Returns: (transfer full): the new http request
 */
XeoskarHttpRequest *xeoskar_http_request_new (const gchar *method, const gchar *url);
/**
 * xeoskar_http_request_add_header:
 * @request: a #XeoskarHttpRequest
 * @name: the header's name
 * @value: the header's value
 *
 * Appends a header with copies of @name and @value; duplicates are kept.
 */
void xeoskar_http_request_add_header (XeoskarHttpRequest *request, const gchar *name, const gchar *value);
/**
 * xeoskar_http_request_set_body:
 * @request: a #XeoskarHttpRequest
 * @data: (array length=size) (element-type guint8) (nullable): the bytes, or NULL for no body
 * @size: the number of bytes of @data; 0 removes the body
 *
 * Replaces the body with a copy of @size bytes of @data (no body for 0).
 */
void xeoskar_http_request_set_body (XeoskarHttpRequest *request, gconstpointer data, gsize size);
/* The method, URL and body, owned by the request; the body is NULL when
 * there is none. */
/**
 * xeoskar_http_request_get_method:
 * @request: a #XeoskarHttpRequest
 *
 * Returns: (transfer none): the method
 */
const gchar *xeoskar_http_request_get_method (XeoskarHttpRequest *request);
/**
 * xeoskar_http_request_get_url:
 * @request: a #XeoskarHttpRequest
 *
 * Returns: (transfer none): the url
 */
const gchar *xeoskar_http_request_get_url (XeoskarHttpRequest *request);
/**
 * xeoskar_http_request_get_body:
 * @request: a #XeoskarHttpRequest
 *
 * Returns: (transfer none) (nullable): the body, or NULL
 */
gconstpointer xeoskar_http_request_get_body (XeoskarHttpRequest *request);
/**
 * xeoskar_http_request_get_body_size:
 * @request: a #XeoskarHttpRequest
 *
 * The size of the request's body in bytes, 0 when it has none.
 *
 * Returns: the size in bytes
 */
gsize xeoskar_http_request_get_body_size (XeoskarHttpRequest *request);
/**
 * xeoskar_http_request_get_headers:
 * @request: a #XeoskarHttpRequest
 *
 * The headers in the order they were added: a list of XeoskarHttpHeader.
 *
 * Returns: (transfer none) (element-type XeoskarHttpHeader): the headers
 */
const GList *xeoskar_http_request_get_headers (XeoskarHttpRequest *request);

/* A transport's answer: the HTTP status (or the transport's own error code,
 * such as libsoup's for a malformed URL) and the body. */
#define XEOSKAR_TYPE_HTTP_RESPONSE (xeoskar_http_response_get_type ())
G_DECLARE_FINAL_TYPE (XeoskarHttpResponse, xeoskar_http_response, XEOSKAR, HTTP_RESPONSE, GObject)

/**
 * xeoskar_http_response_new:
 * @status: the HTTP status or the transport's error code
 * @body: (transfer none): the body, borrowed
 * @size: its size in bytes
 *
 * A new response (g_object_unref) that points at @body without copying or
 * ever freeing it: @body must outlive the response.
 *
 * Returns: (transfer full): the new response
 */
XeoskarHttpResponse *xeoskar_http_response_new (guint status, gpointer body, gsize size);
/**
 * xeoskar_http_response_new_with_copy:
 * @status: the HTTP status or the transport's error code
 * @body: the bytes to copy (not kept)
 * @size: the number of bytes of @body; 0 gives a response without a body
 *
 * A new response holding its own copy of @size bytes of @body.
 *
 * Returns: (transfer full): the new http response
 */
XeoskarHttpResponse *xeoskar_http_response_new_with_copy (guint status, gconstpointer body, gsize size);
/**
 * xeoskar_http_response_get_status:
 * @response: a #XeoskarHttpResponse
 *
 * The response's HTTP status, or the transport's own error code (below 100)
 * when the exchange failed.
 *
 * Returns: the status
 */
guint xeoskar_http_response_get_status (XeoskarHttpResponse *response);
/**
 * xeoskar_http_response_get_body:
 * @response: a #XeoskarHttpResponse
 *
 * Returns: (transfer none) (nullable): the body, or NULL
 */
gconstpointer xeoskar_http_response_get_body (XeoskarHttpResponse *response);
/**
 * xeoskar_http_response_get_body_size:
 * @response: a #XeoskarHttpResponse
 *
 * The size of the response's body in bytes.
 *
 * Returns: the size in bytes
 */
gsize xeoskar_http_response_get_body_size (XeoskarHttpResponse *response);
/**
 * xeoskar_http_response_copy_body:
 * @response: a #XeoskarHttpResponse
 * @body: (out) (transfer full): where the copy is put
 * @size: (out): where the size is put
 *
 * Stores in *@body a new copy of exactly the body's bytes (no NUL is
 * added; free it with g_free) and in *@size its size.
 */
void xeoskar_http_response_copy_body (XeoskarHttpResponse *response, gpointer *body, gsize *size);

/* ---- The transport ---- */

/* A transport: send_request performs one exchange, blocking until it is
 * over, and returns a new response (the caller unrefs it), or NULL when it
 * has none.  An application may implement it to supply its own HTTP. */
#define XEOSKAR_TYPE_HTTP_PROVIDER (xeoskar_http_provider_get_type ())
G_DECLARE_INTERFACE (XeoskarHttpProvider, xeoskar_http_provider, XEOSKAR, HTTP_PROVIDER, GObject)

/* The transport's vtable. */
struct _XeoskarHttpProviderInterface {
  GTypeInterface g_iface;
  XeoskarHttpResponse *(*send_request) (XeoskarHttpProvider *provider, XeoskarHttpRequest *request);
};

/**
 * xeoskar_http_provider_send_request:
 * @provider: a #XeoskarHttpProvider
 * @request: the request to send (borrowed for the call)
 *
 * Calls the provider's send_request: a new response, or NULL.
 *
 * Returns: (transfer full) (nullable): the new response, or NULL
 */
XeoskarHttpResponse *xeoskar_http_provider_send_request (
    XeoskarHttpProvider *provider, XeoskarHttpRequest *request);

/* The library's transport: a synchronous libsoup session that checks
 * certificates against the system's trust store.  A request's Content-Type
 * header becomes the body's type.  A transport failure comes back as a
 * response whose status is libsoup's error code (below 100). */
#define XEOSKAR_TYPE_SOUP_HTTP_PROVIDER (xeoskar_soup_http_provider_get_type ())
G_DECLARE_FINAL_TYPE (
    XeoskarSoupHttpProvider, xeoskar_soup_http_provider, XEOSKAR, SOUP_HTTP_PROVIDER, GObject)

/**
 * xeoskar_soup_http_provider_new:
 *
 * A new transport with its own session (g_object_unref).
 *
 * Returns: (transfer full): the new transport
 */
XeoskarSoupHttpProvider *xeoskar_soup_http_provider_new (void);

/* ---- Query and form parameters ---- */

/* An ordered list of named string or integer values, encoded as a URL
 * query or a form body.  Names are cut to 63 bytes. */
typedef struct _XeoskarParams XeoskarParams;

/* The list as a boxed type: a copy holds copies of the entries. */
#define XEOSKAR_TYPE_PARAMS (xeoskar_params_get_type ())
GType xeoskar_params_get_type (void) G_GNUC_CONST;

/* A new empty list, freed with xeoskar_params_free (which takes NULL). */
/**
 * xeoskar_params_new:
 *
 * Returns: (transfer full): the new params
 */
XeoskarParams *xeoskar_params_new (void);
/**
 * xeoskar_params_free: (skip)
 * @params: the list to free; NULL is ignored
 *
 * C only: Python releases the records it holds itself.
 */
void xeoskar_params_free (XeoskarParams *params);
/* Append one entry (the string is copied; a NULL value encodes as empty). */
/**
 * xeoskar_params_add_string:
 * @params: a #XeoskarParams
 * @name: the entry's name, cut to 63 bytes
 * @value: (nullable): the value, or NULL
 */
void xeoskar_params_add_string (XeoskarParams *params, const gchar *name, const gchar *value);
/**
 * xeoskar_params_add_int64:
 * @params: a #XeoskarParams
 * @name: the entry's name, cut to 63 bytes
 * @value: the number, encoded in decimal
 */
void xeoskar_params_add_int64 (XeoskarParams *params, const gchar *name, gint64 value);
/**
 * xeoskar_params_format:
 * @params: a #XeoskarParams
 * @with_question_mark: TRUE to start a non-empty result with "?", for appending to a URL
 *
 * The entries as "name=value" joined by "&", names and values escaped for
 * a URL (":/?[]@" kept; "#" escaped), with a leading "?" when
 * @with_question_mark and there is an entry: a new string to g_free.
 *
 * Returns: (transfer full): the result
 */
gchar *xeoskar_params_format (XeoskarParams *params, gboolean with_question_mark);

/* ---- Posts ---- */

/* A post of the service: id, thread id, author's user name and name, text
 * and HTML, each also a readable and writable string property ("id",
 * "thread-id", "author", "author-name", "text", "html"). */
#define XEOSKAR_TYPE_POST (xeoskar_post_get_type ())
G_DECLARE_FINAL_TYPE (XeoskarPost, xeoskar_post, XEOSKAR, POST, GObject)

/**
 * xeoskar_post_new:
 *
 * A new post with every field NULL (g_object_unref).
 *
 * Returns: (transfer full): the new post
 */
XeoskarPost *xeoskar_post_new (void);
/* A new post filled from one post object of the service's JSON answers (a
 * jansson object): each member that is present sets its field (NULL when
 * it is not a string); without "user" the author fields stay NULL. */
struct json_t;
/**
 * _xeoskar_post_from_json:
 * @object: a JSON object of the service's answers; anything else gives a post whose fields are all NULL
 *
 * Returns: (transfer full): the new post
 */
XeoskarPost *_xeoskar_post_from_json (struct json_t *object);
/* The fields, owned by the post; NULL when the service did not give one. */
/**
 * xeoskar_post_get_id:
 * @post: a #XeoskarPost
 *
 * Returns: (transfer none) (nullable): the id, or NULL
 */
const gchar *xeoskar_post_get_id (XeoskarPost *post);
/**
 * xeoskar_post_get_thread_id:
 * @post: a #XeoskarPost
 *
 * Returns: (transfer none) (nullable): the thread id, or NULL
 */
const gchar *xeoskar_post_get_thread_id (XeoskarPost *post);
/**
 * xeoskar_post_get_author:
 * @post: a #XeoskarPost
 *
 * Returns: (transfer none) (nullable): the author, or NULL
 */
const gchar *xeoskar_post_get_author (XeoskarPost *post);
/**
 * xeoskar_post_get_author_name:
 * @post: a #XeoskarPost
 *
 * Returns: (transfer none) (nullable): the author's name, or NULL
 */
const gchar *xeoskar_post_get_author_name (XeoskarPost *post);
/**
 * xeoskar_post_get_text:
 * @post: a #XeoskarPost
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *xeoskar_post_get_text (XeoskarPost *post);
/**
 * xeoskar_post_get_html:
 * @post: a #XeoskarPost
 *
 * Returns: (transfer none) (nullable): the HTML, or NULL
 */
const gchar *xeoskar_post_get_html (XeoskarPost *post);
/**
 * xeoskar_post_free_list:
 * @list: (transfer full) (element-type XeoskarPost): the posts
 *
 * Unrefs every post of @list and frees the list.
 */
void xeoskar_post_free_list (GList *list);

/* ---- The client ---- */

/* The client of one service: each call sends one request to the base URL
 * with the access token as a bearer token, and counts only a 2xx answer as
 * success. */
#define XEOSKAR_TYPE_CLIENT (xeoskar_client_get_type ())
G_DECLARE_FINAL_TYPE (XeoskarClient, xeoskar_client, XEOSKAR, CLIENT, GObject)

/**
 * xeoskar_client_new:
 * @base_url: the service's address, without a trailing "/"
 * @access_token: (nullable): the bearer token (NULL: an empty one)
 *
 * A new client (g_object_unref) with copies of @base_url (no trailing "/")
 * and @access_token, talking through a new XeoskarSoupHttpProvider.
 *
 * Returns: (transfer full): the new client
 */
XeoskarClient *xeoskar_client_new (const gchar *base_url, const gchar *access_token);
/**
 * xeoskar_client_new_with_http_provider:
 * @base_url: the service's address, without a trailing "/"
 * @access_token: (nullable): the bearer token (NULL: an empty one)
 * @provider: (transfer full): the transport
 *
 * The same over @provider, whose reference the client takes over (the
 * caller must not unref it); released when the client is disposed.
 *
 * Returns: (transfer full): the new client
 */
XeoskarClient *xeoskar_client_new_with_http_provider (
    const gchar *base_url, const gchar *access_token, XeoskarHttpProvider *provider);
/* One page of the user's stream: posts older than @before_id, or newer than
 * @since_id (NULL: not sent), at most @count of them (0: the service's
 * default).  A list of new posts in the server's order, freed with
 * xeoskar_post_free_list; NULL for an empty page and on failure (a failed
 * exchange or unparsable answer logs a warning). */
/**
 * xeoskar_client_get_stream_before:
 * @client: a #XeoskarClient
 * @before_id: (nullable): the id, or NULL
 * @count: the most posts to return; 0 lets the service choose
 *
 * Returns: (transfer full) (element-type XeoskarPost) (nullable): the posts, or NULL
 */
GList *xeoskar_client_get_stream_before (XeoskarClient *client, const gchar *before_id, guint count);
/**
 * xeoskar_client_get_stream_after:
 * @client: a #XeoskarClient
 * @since_id: (nullable): the id, or NULL
 * @count: the most posts to return; 0 lets the service choose
 *
 * Returns: (transfer full) (element-type XeoskarPost) (nullable): the posts, or NULL
 */
GList *xeoskar_client_get_stream_after (XeoskarClient *client, const gchar *since_id, guint count);
/* Publishes @text (not NULL) as a reply to the post @reply_to, or as a
 * plain post (add_post, or @reply_to NULL).  The created post as a new
 * object (g_object_unref), or NULL on failure (logged as a warning). */
/**
 * xeoskar_client_add_reply:
 * @client: a #XeoskarClient
 * @reply_to: (nullable): the reply to, or NULL
 * @text: the text of the reply
 *
 * Returns: (transfer full) (nullable): the new post, or NULL
 */
XeoskarPost *xeoskar_client_add_reply (XeoskarClient *client, const gchar *reply_to, const gchar *text);
/**
 * xeoskar_client_add_post:
 * @client: a #XeoskarClient
 * @text: the text of the post
 *
 * Returns: (transfer full) (nullable): the new post, or NULL
 */
XeoskarPost *xeoskar_client_add_post (XeoskarClient *client, const gchar *text);

G_END_DECLS

#endif
