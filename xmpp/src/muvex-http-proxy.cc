// MuvexHttpProxy: GIO proxy for "http" proxies, tunnelling with CONNECT.
#include "muvex/muvex-http-proxy.h"
#include "muvex-internal.h"

#include <cstring>
#include <string>

/* The reply's header block is read a byte at a time, so that nothing the
 * far end sends through the tunnel after it is taken away from the caller. */
#define MAX_REPLY_HEADER 16384

typedef struct {
  GObject parent;
} MuvexHttpProxy;

typedef struct {
  GObjectClass parent_class;
} MuvexHttpProxyClass;

static void muvex_http_proxy_iface_init (GProxyInterface *iface);
static GType muvex_http_proxy_get_type (void);

G_DEFINE_TYPE_WITH_CODE (MuvexHttpProxy, muvex_http_proxy, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (G_TYPE_PROXY, muvex_http_proxy_iface_init))

static void
muvex_http_proxy_init (MuvexHttpProxy *self)
{
  (void) self;
}

static void
muvex_http_proxy_class_init (MuvexHttpProxyClass *klass)
{
  (void) klass;
}

GType
_muvex_http_proxy_get_type (void)
{
  static gsize registered = 0;
  if (g_once_init_enter (&registered))
    {
      GType type = muvex_http_proxy_get_type ();
      GIOExtensionPoint *ep = g_io_extension_point_register (G_PROXY_EXTENSION_POINT_NAME);
      g_io_extension_point_set_required_type (ep, G_TYPE_PROXY);
      g_io_extension_point_implement (G_PROXY_EXTENSION_POINT_NAME, type, "http", 0);
      g_once_init_leave (&registered, type);
    }
  return registered;
}

/* Builds the CONNECT request; *with_credentials tells whether it carries
 * a Proxy-Authorization header. */
static gchar *
create_request (GProxyAddress *address, gboolean *with_credentials)
{
  const gchar *hostname = g_proxy_address_get_destination_hostname (address);
  gint port = g_proxy_address_get_destination_port (address);
  const gchar *username = g_proxy_address_get_username (address);
  const gchar *password = g_proxy_address_get_password (address);
  gchar *ascii = g_hostname_to_ascii (hostname);
  if (ascii == NULL)
    ascii = g_strdup (hostname);

  GString *request = g_string_new (NULL);
  g_string_append_printf (request,
      "CONNECT %s:%i HTTP/1.0\r\nHost: %s:%i\r\n"
      "Proxy-Connection: keep-alive\r\nUser-Agent: GLib/%i.%i\r\n",
      ascii, port, ascii, port, GLIB_MAJOR_VERSION, GLIB_MINOR_VERSION);
  g_free (ascii);

  *with_credentials = username != NULL && password != NULL;
  if (*with_credentials)
    {
      gchar *secret = g_strdup_printf ("%s:%s", username, password);
      gchar *encoded = g_base64_encode (reinterpret_cast<const guchar *> (secret), strlen (secret));
      g_string_append_printf (request, "Proxy-Authorization: Basic %s\r\n", encoded);
      muvex_free_secret (secret);
      muvex_free_secret (encoded);
    }
  g_string_append (request, "\r\n");
  return g_string_free (request, FALSE);
}

/* Judges the reply's header block. */
static gboolean
check_reply (const gchar *buffer, gboolean with_credentials, GError **error)
{
  if (!g_str_has_prefix (buffer, "HTTP/1.") || (buffer[7] != '0' && buffer[7] != '1'))
    {
      g_set_error_literal (error, G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, "Bad HTTP proxy reply");
      return FALSE;
    }
  const gchar *p = buffer + 8;
  while (*p == ' ' || *p == '\t')
    p++;
  gint code = atoi (p);
  if (code >= 200 && code < 300)
    return TRUE;

  while (g_ascii_isdigit (*p))
    p++;
  while (*p == ' ' || *p == '\t')
    p++;
  const gchar *end = strchr (p, '\r');
  std::string phrase = end != NULL ? std::string (p, end - p) : std::string (p);

  if (code == 407)
    {
      if (with_credentials)
        g_set_error_literal (
            error, G_IO_ERROR, G_IO_ERROR_PROXY_AUTH_FAILED, "HTTP proxy authentication failed");
      else
        g_set_error_literal (
            error, G_IO_ERROR, G_IO_ERROR_PROXY_NEED_AUTH, "HTTP proxy authentication required");
    }
  else if (!phrase.empty ())
    g_set_error (error, G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, "HTTP proxy connection failed: %i %s", code,
        phrase.c_str ());
  else
    g_set_error_literal (
        error, G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, "Connection failed due to broken HTTP reply");
  return FALSE;
}

static void
set_closed_error (GError **error)
{
  g_set_error_literal (
      error, G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, "HTTP proxy server closed connection unexpectedly.");
}

static GIOStream *
muvex_http_proxy_connect (GProxy *proxy, GIOStream *io_stream, GProxyAddress *proxy_address,
    GCancellable *cancellable, GError **error)
{
  (void) proxy;
  gboolean with_credentials;
  gchar *request = create_request (proxy_address, &with_credentials);
  gboolean ok = g_output_stream_write_all (
      g_io_stream_get_output_stream (io_stream), request, strlen (request), NULL, cancellable, error);
  muvex_free_secret (request);
  if (!ok)
    return NULL;

  GInputStream *in = g_io_stream_get_input_stream (io_stream);
  std::string reply;
  while (!g_str_has_suffix (reply.c_str (), "\r\n\r\n"))
    {
      gchar c;
      gssize n = g_input_stream_read (in, &c, 1, cancellable, error);
      if (n < 0)
        return NULL;
      if (n == 0 || reply.size () >= MAX_REPLY_HEADER)
        {
          set_closed_error (error);
          return NULL;
        }
      reply += c;
    }
  if (!check_reply (reply.c_str (), with_credentials, error))
    return NULL;
  return G_IO_STREAM (g_object_ref (io_stream));
}

typedef struct {
  GIOStream *io_stream;
  gchar *request;
  gsize length;
  gsize written;
  std::string *reply;
  gchar byte;
  gboolean with_credentials;
  GCancellable *cancellable;
} ConnectData;

static void
connect_data_free (gpointer p)
{
  ConnectData *data = static_cast<ConnectData *> (p);
  g_object_unref (data->io_stream);
  muvex_free_secret (data->request);
  delete data->reply;
  g_clear_object (&data->cancellable);
  g_slice_free (ConnectData, data);
}

static void read_byte (GTask *task);

static void
fail_task (GTask *task, GError *error)
{
  if (error == NULL)
    set_closed_error (&error);
  g_task_return_error (task, error);
  g_object_unref (task);
}

static void
byte_read (GObject *source, GAsyncResult *res, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  ConnectData *data = static_cast<ConnectData *> (g_task_get_task_data (task));
  GError *error = NULL;
  gssize n = g_input_stream_read_finish (G_INPUT_STREAM (source), res, &error);
  if (n <= 0 || data->reply->size () >= MAX_REPLY_HEADER)
    {
      fail_task (task, error);
      return;
    }
  *data->reply += data->byte;
  if (!g_str_has_suffix (data->reply->c_str (), "\r\n\r\n"))
    {
      read_byte (task);
      return;
    }
  if (!check_reply (data->reply->c_str (), data->with_credentials, &error))
    {
      fail_task (task, error);
      return;
    }
  g_task_return_pointer (task, g_object_ref (data->io_stream), g_object_unref);
  g_object_unref (task);
}

static void
read_byte (GTask *task)
{
  ConnectData *data = static_cast<ConnectData *> (g_task_get_task_data (task));
  g_input_stream_read_async (g_io_stream_get_input_stream (data->io_stream), &data->byte, 1,
      G_PRIORITY_DEFAULT, data->cancellable, byte_read, task);
}

static void write_more (GTask *task);

static void
request_written (GObject *source, GAsyncResult *res, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  ConnectData *data = static_cast<ConnectData *> (g_task_get_task_data (task));
  GError *error = NULL;
  gssize n = g_output_stream_write_finish (G_OUTPUT_STREAM (source), res, &error);
  if (n < 0)
    {
      fail_task (task, error);
      return;
    }
  data->written += n;
  if (data->written < data->length)
    write_more (task);
  else
    read_byte (task);
}

static void
write_more (GTask *task)
{
  ConnectData *data = static_cast<ConnectData *> (g_task_get_task_data (task));
  g_output_stream_write_async (g_io_stream_get_output_stream (data->io_stream), data->request + data->written,
      data->length - data->written, G_PRIORITY_DEFAULT, data->cancellable, request_written, task);
}

static void
muvex_http_proxy_connect_async (GProxy *proxy, GIOStream *io_stream, GProxyAddress *proxy_address,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  GTask *task = g_task_new (proxy, cancellable, callback, user_data);
  g_task_set_source_tag (task, reinterpret_cast<gpointer> (&muvex_http_proxy_connect_async));
  ConnectData *data = g_slice_new0 (ConnectData);
  data->io_stream = G_IO_STREAM (g_object_ref (io_stream));
  data->request = create_request (proxy_address, &data->with_credentials);
  data->length = strlen (data->request);
  data->reply = new std::string ();
  if (cancellable != NULL)
    data->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
  g_task_set_task_data (task, data, connect_data_free);
  write_more (task);
}

static GIOStream *
muvex_http_proxy_connect_finish (GProxy *proxy, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, proxy), NULL);
  return G_IO_STREAM (g_task_propagate_pointer (G_TASK (result), error));
}

static gboolean
muvex_http_proxy_supports_hostname (GProxy *proxy)
{
  (void) proxy;
  return TRUE;
}

static void
muvex_http_proxy_iface_init (GProxyInterface *iface)
{
  iface->connect = muvex_http_proxy_connect;
  iface->connect_async = muvex_http_proxy_connect_async;
  iface->connect_finish = muvex_http_proxy_connect_finish;
  iface->supports_hostname = muvex_http_proxy_supports_hostname;
}
