/* The social-network client: HTTP requests and responses, the transport
 * interface with its libsoup implementation, parameter encoding, posts and
 * the client's stream and posting calls. */
#define SOUP_VERSION_MIN_REQUIRED SOUP_VERSION_2_42
#include <xeoskar/xeoskar.h>

#include <jansson.h>
#include <libsoup/soup.h>

#include <cstring>

/* ---- Requests ---- */

struct _XeoskarHttpRequest {
  GObject parent_instance;
  gchar *method;
  gchar *url;
  guint8 *body;
  gsize body_size;
  GList *headers;
};

G_DEFINE_TYPE (XeoskarHttpRequest, xeoskar_http_request, G_TYPE_OBJECT)

static void
header_free (gpointer data)
{
  XeoskarHttpHeader *h = (XeoskarHttpHeader *) data;
  g_free (h->name);
  g_free (h->value);
  g_free (h);
}

static void
request_finalize (GObject *object)
{
  XeoskarHttpRequest *self = XEOSKAR_HTTP_REQUEST (object);
  g_free (self->method);
  g_free (self->url);
  g_free (self->body);
  g_list_free_full (self->headers, header_free);
  G_OBJECT_CLASS (xeoskar_http_request_parent_class)->finalize (object);
}

static void
xeoskar_http_request_class_init (XeoskarHttpRequestClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = request_finalize;
}

static void
xeoskar_http_request_init (XeoskarHttpRequest *)
{
}

XeoskarHttpRequest *
xeoskar_http_request_new (const gchar *method, const gchar *url)
{
  XeoskarHttpRequest *self = (XeoskarHttpRequest *) g_object_new (XEOSKAR_TYPE_HTTP_REQUEST, NULL);
  self->method = g_strdup (method);
  self->url = g_strdup (url);
  return self;
}

void
xeoskar_http_request_add_header (XeoskarHttpRequest *request, const gchar *name, const gchar *value)
{
  g_return_if_fail (XEOSKAR_IS_HTTP_REQUEST (request));
  g_return_if_fail (name != NULL);
  XeoskarHttpHeader *h = g_new0 (XeoskarHttpHeader, 1);
  h->name = g_strdup (name);
  h->value = g_strdup (value);
  request->headers = g_list_append (request->headers, h);
}

void
xeoskar_http_request_set_body (XeoskarHttpRequest *request, gconstpointer data, gsize size)
{
  g_return_if_fail (XEOSKAR_IS_HTTP_REQUEST (request));
  g_free (request->body);
  request->body = size > 0 ? (guint8 *) g_memdup2 (data, size) : NULL;
  request->body_size = size;
}

const gchar *
xeoskar_http_request_get_method (XeoskarHttpRequest *request)
{
  g_return_val_if_fail (XEOSKAR_IS_HTTP_REQUEST (request), NULL);
  return request->method;
}

const gchar *
xeoskar_http_request_get_url (XeoskarHttpRequest *request)
{
  g_return_val_if_fail (XEOSKAR_IS_HTTP_REQUEST (request), NULL);
  return request->url;
}

gconstpointer
xeoskar_http_request_get_body (XeoskarHttpRequest *request)
{
  g_return_val_if_fail (XEOSKAR_IS_HTTP_REQUEST (request), NULL);
  return request->body;
}

gsize
xeoskar_http_request_get_body_size (XeoskarHttpRequest *request)
{
  g_return_val_if_fail (XEOSKAR_IS_HTTP_REQUEST (request), 0);
  return request->body_size;
}

const GList *
xeoskar_http_request_get_headers (XeoskarHttpRequest *request)
{
  g_return_val_if_fail (XEOSKAR_IS_HTTP_REQUEST (request), NULL);
  return request->headers;
}

/* ---- Responses ---- */

struct _XeoskarHttpResponse {
  GObject parent_instance;
  gpointer body;
  gsize body_size;
  gboolean owns_body;
  guint status;
};

G_DEFINE_TYPE (XeoskarHttpResponse, xeoskar_http_response, G_TYPE_OBJECT)

static void
response_finalize (GObject *object)
{
  XeoskarHttpResponse *self = XEOSKAR_HTTP_RESPONSE (object);
  if (self->owns_body)
    g_free (self->body);
  G_OBJECT_CLASS (xeoskar_http_response_parent_class)->finalize (object);
}

static void
xeoskar_http_response_class_init (XeoskarHttpResponseClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = response_finalize;
}

static void
xeoskar_http_response_init (XeoskarHttpResponse *)
{
}

XeoskarHttpResponse *
xeoskar_http_response_new (guint status, gpointer body, gsize size)
{
  XeoskarHttpResponse *self = (XeoskarHttpResponse *) g_object_new (XEOSKAR_TYPE_HTTP_RESPONSE, NULL);
  self->status = status;
  self->body = body;
  self->body_size = size;
  return self;
}

XeoskarHttpResponse *
xeoskar_http_response_new_with_copy (guint status, gconstpointer body, gsize size)
{
  XeoskarHttpResponse *self
      = xeoskar_http_response_new (status, size > 0 ? g_memdup2 (body, size) : NULL, size);
  self->owns_body = TRUE;
  return self;
}

guint
xeoskar_http_response_get_status (XeoskarHttpResponse *response)
{
  g_return_val_if_fail (XEOSKAR_IS_HTTP_RESPONSE (response), 0);
  return response->status;
}

gconstpointer
xeoskar_http_response_get_body (XeoskarHttpResponse *response)
{
  g_return_val_if_fail (XEOSKAR_IS_HTTP_RESPONSE (response), NULL);
  return response->body;
}

gsize
xeoskar_http_response_get_body_size (XeoskarHttpResponse *response)
{
  g_return_val_if_fail (XEOSKAR_IS_HTTP_RESPONSE (response), 0);
  return response->body_size;
}

void
xeoskar_http_response_copy_body (XeoskarHttpResponse *response, gpointer *body, gsize *size)
{
  g_return_if_fail (XEOSKAR_IS_HTTP_RESPONSE (response));
  g_return_if_fail (body != NULL && size != NULL);
  *body = g_memdup2 (response->body, response->body_size);
  *size = response->body_size;
}

/* ---- The transport ---- */

G_DEFINE_INTERFACE (XeoskarHttpProvider, xeoskar_http_provider, G_TYPE_OBJECT)

static void
xeoskar_http_provider_default_init (XeoskarHttpProviderInterface *)
{
}

XeoskarHttpResponse *
xeoskar_http_provider_send_request (XeoskarHttpProvider *provider, XeoskarHttpRequest *request)
{
  g_return_val_if_fail (XEOSKAR_IS_HTTP_PROVIDER (provider), NULL);
  g_return_val_if_fail (XEOSKAR_IS_HTTP_REQUEST (request), NULL);
  g_return_val_if_fail (XEOSKAR_HTTP_PROVIDER_GET_IFACE (provider)->send_request != NULL, NULL);
  return XEOSKAR_HTTP_PROVIDER_GET_IFACE (provider)->send_request (provider, request);
}

struct _XeoskarSoupHttpProvider {
  GObject parent_instance;
  SoupSession *session;
};

static void soup_provider_iface_init (XeoskarHttpProviderInterface *iface);

G_DEFINE_TYPE_WITH_CODE (XeoskarSoupHttpProvider, xeoskar_soup_http_provider, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (XEOSKAR_TYPE_HTTP_PROVIDER, soup_provider_iface_init))

static XeoskarHttpResponse *
soup_send_request (XeoskarHttpProvider *provider, XeoskarHttpRequest *request)
{
  XeoskarSoupHttpProvider *self = XEOSKAR_SOUP_HTTP_PROVIDER (provider);
  const gchar *content_type = NULL;
  GList *headers = g_list_copy ((GList *) xeoskar_http_request_get_headers (request));
  for (GList *l = headers; l; l = l->next)
    {
      XeoskarHttpHeader *h = (XeoskarHttpHeader *) l->data;
      if (strcmp (h->name, "Content-Type") == 0)
        {
          content_type = h->value;
          headers = g_list_delete_link (headers, l);
          break;
        }
    }
  SoupMessage *message = soup_message_new (request->method, request->url);
  if (message == NULL)
    {
      g_list_free (headers);
      return xeoskar_http_response_new (SOUP_STATUS_MALFORMED, NULL, 0);
    }
  for (GList *l = headers; l; l = l->next)
    {
      XeoskarHttpHeader *h = (XeoskarHttpHeader *) l->data;
      soup_message_headers_append (message->request_headers, h->name, h->value);
    }
  if (request->body != NULL)
    {
      if (content_type == NULL)
        g_warning ("missing Content-Type header with a request body");
      soup_message_set_request (
          message, content_type, SOUP_MEMORY_TEMPORARY, (const char *) request->body, request->body_size);
    }
  guint status = soup_session_send_message (self->session, message);
  XeoskarHttpResponse *response = xeoskar_http_response_new_with_copy (
      status, message->response_body->data, (gsize) message->response_body->length);
  g_object_unref (message);
  g_list_free (headers);
  return response;
}

static void
soup_provider_iface_init (XeoskarHttpProviderInterface *iface)
{
  iface->send_request = soup_send_request;
}

static void
soup_provider_dispose (GObject *object)
{
  g_clear_object (&XEOSKAR_SOUP_HTTP_PROVIDER (object)->session);
  G_OBJECT_CLASS (xeoskar_soup_http_provider_parent_class)->dispose (object);
}

static void
xeoskar_soup_http_provider_class_init (XeoskarSoupHttpProviderClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = soup_provider_dispose;
}

static void
xeoskar_soup_http_provider_init (XeoskarSoupHttpProvider *self)
{
  /* A plain session sends synchronously; certificates are checked against
   * the system's trust store. */
  self->session = soup_session_new ();
}

XeoskarSoupHttpProvider *
xeoskar_soup_http_provider_new (void)
{
  return (XeoskarSoupHttpProvider *) g_object_new (XEOSKAR_TYPE_SOUP_HTTP_PROVIDER, NULL);
}

/* ---- Parameters ---- */

typedef struct {
  gchar name[64];
  GValue value;
} Param;

struct _XeoskarParams {
  GArray *entries;
};

XeoskarParams *
xeoskar_params_new (void)
{
  XeoskarParams *params = g_new0 (XeoskarParams, 1);
  params->entries = g_array_new (FALSE, TRUE, sizeof (Param));
  return params;
}

void
xeoskar_params_free (XeoskarParams *params)
{
  if (params == NULL)
    return;
  for (guint i = 0; i < params->entries->len; i++)
    g_value_unset (&g_array_index (params->entries, Param, i).value);
  g_array_free (params->entries, TRUE);
  g_free (params);
}

static GValue *
params_add (XeoskarParams *params, const gchar *name, GType type)
{
  Param entry = {};
  g_strlcpy (entry.name, name, sizeof entry.name);
  g_array_append_val (params->entries, entry);
  GValue *value = &g_array_index (params->entries, Param, params->entries->len - 1).value;
  g_value_init (value, type);
  return value;
}

static XeoskarParams *
params_copy (XeoskarParams *params)
{
  XeoskarParams *copy = xeoskar_params_new ();
  for (guint i = 0; i < params->entries->len; i++)
    {
      const Param &entry = g_array_index (params->entries, Param, i);
      g_value_copy (&entry.value, params_add (copy, entry.name, G_VALUE_TYPE (&entry.value)));
    }
  return copy;
}

G_DEFINE_BOXED_TYPE (XeoskarParams, xeoskar_params, params_copy, xeoskar_params_free)

void
xeoskar_params_add_string (XeoskarParams *params, const gchar *name, const gchar *value)
{
  g_return_if_fail (params != NULL && name != NULL);
  g_value_set_string (params_add (params, name, G_TYPE_STRING), value);
}

void
xeoskar_params_add_int64 (XeoskarParams *params, const gchar *name, gint64 value)
{
  g_return_if_fail (params != NULL && name != NULL);
  g_value_set_int64 (params_add (params, name, G_TYPE_INT64), value);
}

/* ":/?[]@" stay as they are; "#" does not: in a query it would end the
 * address and send the rest of the parameters nowhere. */
static void
append_escaped (GString *out, const gchar *text)
{
  gchar *escaped = g_uri_escape_string (text != NULL ? text : "", ":/?[]@", TRUE);
  g_string_append (out, escaped);
  g_free (escaped);
}

gchar *
xeoskar_params_format (XeoskarParams *params, gboolean with_question_mark)
{
  g_return_val_if_fail (params != NULL, NULL);
  GString *out = g_string_new (NULL);
  for (guint i = 0; i < params->entries->len; i++)
    {
      Param *p = &g_array_index (params->entries, Param, i);
      if (i > 0)
        g_string_append_c (out, '&');
      append_escaped (out, p->name);
      g_string_append_c (out, '=');
      if (G_VALUE_HOLDS_STRING (&p->value))
        append_escaped (out, g_value_get_string (&p->value));
      else if (G_VALUE_HOLDS_INT64 (&p->value))
        g_string_append_printf (out, "%" G_GINT64_FORMAT, g_value_get_int64 (&p->value));
      else
        g_warning ("Unsupported value type");
    }
  if (with_question_mark && out->len > 0)
    g_string_prepend_c (out, '?');
  return g_string_free (out, FALSE);
}

/* ---- Posts ---- */

struct _XeoskarPost {
  GObject parent_instance;
  gchar *fields[6];
};

enum {
  PROP_0,
  PROP_ID,
  PROP_THREAD_ID,
  PROP_AUTHOR,
  PROP_AUTHOR_NAME,
  PROP_TEXT,
  PROP_HTML,
  N_PROPS
};

static GParamSpec *post_props[N_PROPS];

G_DEFINE_TYPE (XeoskarPost, xeoskar_post, G_TYPE_OBJECT)

static void
post_finalize (GObject *object)
{
  XeoskarPost *self = XEOSKAR_POST (object);
  for (gchar *&f : self->fields)
    g_free (f);
  G_OBJECT_CLASS (xeoskar_post_parent_class)->finalize (object);
}

static void
post_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == 0 || id >= N_PROPS)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  g_value_set_string (value, XEOSKAR_POST (object)->fields[id - 1]);
}

static void
post_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  if (id == 0 || id >= N_PROPS)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  XeoskarPost *self = XEOSKAR_POST (object);
  g_free (self->fields[id - 1]);
  self->fields[id - 1] = g_value_dup_string (value);
}

static void
xeoskar_post_class_init (XeoskarPostClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = post_finalize;
  object_class->get_property = post_get_property;
  object_class->set_property = post_set_property;
  const GParamFlags rw = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  post_props[PROP_ID] = g_param_spec_string ("id", "Post ID", "Get/set the post ID", NULL, rw);
  post_props[PROP_THREAD_ID]
      = g_param_spec_string ("thread-id", "Post thread ID", "Get/set the post thread ID", NULL, rw);
  post_props[PROP_AUTHOR] = g_param_spec_string (
      "author", "Post author username", "Get/set the username of the author", NULL, rw);
  post_props[PROP_AUTHOR_NAME]
      = g_param_spec_string ("author-name", "Post author name", "Get/set the name of the author", NULL, rw);
  post_props[PROP_TEXT] = g_param_spec_string ("text", "Post text", "Get/set the post text", NULL, rw);
  post_props[PROP_HTML] = g_param_spec_string ("html", "Post HTML", "Get/set the post HTML", NULL, rw);
  g_object_class_install_properties (object_class, N_PROPS, post_props);
}

static void
xeoskar_post_init (XeoskarPost *)
{
}

XeoskarPost *
xeoskar_post_new (void)
{
  return (XeoskarPost *) g_object_new (XEOSKAR_TYPE_POST, NULL);
}

static const gchar *
post_field (XeoskarPost *post, int prop)
{
  g_return_val_if_fail (XEOSKAR_IS_POST (post), NULL);
  return post->fields[prop - 1];
}

const gchar *
xeoskar_post_get_id (XeoskarPost *post)
{
  return post_field (post, PROP_ID);
}

const gchar *
xeoskar_post_get_thread_id (XeoskarPost *post)
{
  return post_field (post, PROP_THREAD_ID);
}

const gchar *
xeoskar_post_get_author (XeoskarPost *post)
{
  return post_field (post, PROP_AUTHOR);
}

const gchar *
xeoskar_post_get_author_name (XeoskarPost *post)
{
  return post_field (post, PROP_AUTHOR_NAME);
}

const gchar *
xeoskar_post_get_text (XeoskarPost *post)
{
  return post_field (post, PROP_TEXT);
}

const gchar *
xeoskar_post_get_html (XeoskarPost *post)
{
  return post_field (post, PROP_HTML);
}

void
xeoskar_post_free_list (GList *list)
{
  g_list_free_full (list, g_object_unref);
}

/* Sets the property from the member when the object has it: a member that
 * is not a string sets none. */
static void
set_from_member (XeoskarPost *post, const char *property, json_t *object, const char *member)
{
  json_t *value = json_object_get (object, member);
  if (value != NULL)
    g_object_set (post, property, json_is_string (value) ? json_string_value (value) : NULL, NULL);
}

XeoskarPost *
_xeoskar_post_from_json (json_t *object)
{
  XeoskarPost *post = xeoskar_post_new ();
  if (!json_is_object (object))
    return post;
  set_from_member (post, "id", object, "id");
  set_from_member (post, "thread-id", object, "thread_id");
  set_from_member (post, "text", object, "text");
  set_from_member (post, "html", object, "html");
  json_t *user = json_object_get (object, "user");
  if (json_is_object (user))
    {
      set_from_member (post, "author", user, "username");
      set_from_member (post, "author-name", user, "name");
    }
  return post;
}

/* ---- The client ---- */

struct _XeoskarClient {
  GObject parent_instance;
  gchar *base_url;
  gchar *access_token;
  XeoskarHttpProvider *http_provider;
};

G_DEFINE_TYPE (XeoskarClient, xeoskar_client, G_TYPE_OBJECT)

static void
client_dispose (GObject *object)
{
  g_clear_object (&XEOSKAR_CLIENT (object)->http_provider);
  G_OBJECT_CLASS (xeoskar_client_parent_class)->dispose (object);
}

static void
client_finalize (GObject *object)
{
  XeoskarClient *self = XEOSKAR_CLIENT (object);
  g_free (self->base_url);
  g_free (self->access_token);
  G_OBJECT_CLASS (xeoskar_client_parent_class)->finalize (object);
}

static void
xeoskar_client_class_init (XeoskarClientClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = client_dispose;
  G_OBJECT_CLASS (klass)->finalize = client_finalize;
}

static void
xeoskar_client_init (XeoskarClient *)
{
}

XeoskarClient *
xeoskar_client_new_with_http_provider (
    const gchar *base_url, const gchar *access_token, XeoskarHttpProvider *provider)
{
  g_return_val_if_fail (base_url != NULL, NULL);
  g_return_val_if_fail (XEOSKAR_IS_HTTP_PROVIDER (provider), NULL);
  XeoskarClient *self = (XeoskarClient *) g_object_new (XEOSKAR_TYPE_CLIENT, NULL);
  self->base_url = g_strdup (base_url);
  self->access_token = g_strdup (access_token);
  self->http_provider = provider;
  return self;
}

XeoskarClient *
xeoskar_client_new (const gchar *base_url, const gchar *access_token)
{
  return xeoskar_client_new_with_http_provider (
      base_url, access_token, XEOSKAR_HTTP_PROVIDER (xeoskar_soup_http_provider_new ()));
}

/* Runs one exchange; gives the body of a 2xx answer, or FALSE. */
static gboolean
call_api (XeoskarClient *client, const char *method, const char *path, const gchar *body, gpointer *result,
    gsize *size)
{
  gchar *url = g_strconcat (client->base_url, "/", path, NULL);
  XeoskarHttpRequest *request = xeoskar_http_request_new (method, url);
  g_free (url);
  gchar *bearer = g_strdup_printf ("Bearer %s", client->access_token ? client->access_token : "");
  xeoskar_http_request_add_header (request, "Authorization", bearer);
  g_free (bearer);
  if (body != NULL)
    {
      xeoskar_http_request_add_header (
          request, "Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
      xeoskar_http_request_set_body (request, body, strlen (body));
    }
  XeoskarHttpResponse *response = xeoskar_http_provider_send_request (client->http_provider, request);
  gboolean ok = response != NULL && response->status >= 200 && response->status <= 299;
  if (ok)
    xeoskar_http_response_copy_body (response, result, size);
  if (response)
    g_object_unref (response);
  g_object_unref (request);
  return ok;
}

/* The answer of the endpoint as JSON, or none (with a warning when the
 * exchange or the parse failed). */
static json_t *
api_json (
    XeoskarClient *client, const char *method, const char *endpoint, const char *path, const gchar *body)
{
  gpointer data = NULL;
  gsize size = 0;
  if (!call_api (client, method, path, body, &data, &size))
    {
      g_log (NULL, G_LOG_LEVEL_WARNING, "%s: API call failed", endpoint);
      return NULL;
    }
  json_error_t error;
  json_t *root = json_loadb ((const char *) data, size, 0, &error);
  g_free (data);
  if (root == NULL)
    g_log (NULL, G_LOG_LEVEL_WARNING, "%s: %d:%d [offset=%d] %s", endpoint, error.line, error.column,
        error.position, error.text);
  return root;
}

static GList *
get_stream (XeoskarClient *client, const gchar *before_id, const gchar *since_id, guint count)
{
  g_return_val_if_fail (XEOSKAR_IS_CLIENT (client), NULL);
  static const char endpoint[] = "stream/0/posts/stream";
  XeoskarParams *params = xeoskar_params_new ();
  if (before_id)
    xeoskar_params_add_string (params, "before_id", before_id);
  if (since_id)
    xeoskar_params_add_string (params, "since_id", since_id);
  if (count)
    xeoskar_params_add_int64 (params, "count", count);
  gchar *query = xeoskar_params_format (params, TRUE);
  xeoskar_params_free (params);
  gchar *path = g_strconcat (endpoint, query, NULL);
  g_free (query);
  json_t *root = api_json (client, "GET", endpoint, path, NULL);
  g_free (path);
  GList *posts = NULL;
  if (json_is_array (root))
    for (size_t i = json_array_size (root); i-- > 0;)
      posts = g_list_prepend (posts, _xeoskar_post_from_json (json_array_get (root, i)));
  if (root)
    json_decref (root);
  return posts;
}

GList *
xeoskar_client_get_stream_before (XeoskarClient *client, const gchar *before_id, guint count)
{
  return get_stream (client, before_id, NULL, count);
}

GList *
xeoskar_client_get_stream_after (XeoskarClient *client, const gchar *since_id, guint count)
{
  return get_stream (client, NULL, since_id, count);
}

XeoskarPost *
xeoskar_client_add_reply (XeoskarClient *client, const gchar *reply_to, const gchar *text)
{
  g_return_val_if_fail (XEOSKAR_IS_CLIENT (client), NULL);
  g_return_val_if_fail (text != NULL, NULL);
  static const char endpoint[] = "stream/0/posts";
  XeoskarParams *params = xeoskar_params_new ();
  xeoskar_params_add_string (params, "text", text);
  if (reply_to)
    xeoskar_params_add_string (params, "reply_to", reply_to);
  gchar *body = xeoskar_params_format (params, FALSE);
  xeoskar_params_free (params);
  json_t *root = api_json (client, "POST", endpoint, endpoint, body);
  g_free (body);
  XeoskarPost *post = json_is_object (root) ? _xeoskar_post_from_json (root) : NULL;
  if (root)
    json_decref (root);
  return post;
}

XeoskarPost *
xeoskar_client_add_post (XeoskarClient *client, const gchar *text)
{
  return xeoskar_client_add_reply (client, NULL, text);
}
