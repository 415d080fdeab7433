// Object-store client over an HTTP session.
#include <xeoptra/aws-s3-client.h>

#include <glib/gi18n-lib.h>

// Holds the settings of an S3 client built on a libsoup session and turns each read or write into
// one signed HTTP message. A read hands the response body to the caller's handler chunk by chunk.
// A write first collects its input stream in memory and then sends it as a PUT. Both meet in a
// heap-allocated request record, which the session's completion callback deletes, and both report
// through a GTask that the matching finish function unpacks. Host, port, scheme and credentials
// are looked up when the message is built, so a later change does not affect a message already
// queued.
struct _AwsS3ClientPrivate {
  // Owned reference, or NULL after dispose or after a caller sets NULL; signing has to cope with
  // both.
  AwsCredentials *credentials;
  gchar *host;
  // Zero while no port has been chosen. The port really used is worked out in signed_message and
  // is not stored here.
  guint16 port;
  // Kept equal to port != 0 by aws_s3_client_set_port, the only place that writes either field.
  gboolean port_set;
  gboolean secure;
};

namespace {

constexpr const char *default_host = "s3.amazonaws.com";

enum {
  PROP_0,
  PROP_CREDENTIALS,
  PROP_HOST,
  PROP_PORT,
  PROP_PORT_SET,
  PROP_SECURE,
  N_PROPS
};

// Kept after installation so that the setters can notify by pspec without a lookup by name. Slot 0
// stays NULL, as GObject requires, because property ids start at 1.
GParamSpec *props[N_PROPS];

// These numbers reach callers as GError codes, and the tests compare against the literal values,
// so renumbering changes the interface. Not-found uses the HTTP status itself.
enum {
  ERROR_INVALID = 1,
  ERROR_CANCELLED = 2,
  ERROR_UNKNOWN = 3,
  ERROR_NOT_FOUND = 404,
};

} // namespace

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (aws-s3-client-error-quark, aws_s3_client_error)
// clang-format on

G_DEFINE_TYPE_WITH_PRIVATE (AwsS3Client, aws_s3_client, SOUP_TYPE_SESSION)

static void
aws_s3_client_init (AwsS3Client *self)
{
  // The private block arrives zero-filled, so port and port_set need no assignment: they start as
  // 0 and FALSE.
  self->priv = static_cast<AwsS3ClientPrivate *> (aws_s3_client_get_instance_private (self));
  self->priv->credentials = aws_credentials_new ("", "");
  self->priv->host = g_strdup (default_host);
  self->priv->secure = TRUE;
}

static void
aws_s3_client_constructed (GObject *object)
{
  G_OBJECT_CLASS (aws_s3_client_parent_class)->constructed (object);
  // Credentials travel with every request: the peer's certificate must be
  // checked against the system's trusted authorities.
  g_object_set (object, SOUP_SESSION_SSL_USE_SYSTEM_CA_FILE, TRUE, SOUP_SESSION_SSL_STRICT, TRUE, nullptr);
}

static void
aws_s3_client_dispose (GObject *object)
{
  // Dispose can run more than once, and g_clear_object leaves NULL behind, so a second pass does
  // nothing. The host string waits for finalize, because methods may still be called between the
  // two.
  g_clear_object (&AWS_S3_CLIENT (object)->priv->credentials);
  G_OBJECT_CLASS (aws_s3_client_parent_class)->dispose (object);
}

static void
aws_s3_client_finalize (GObject *object)
{
  g_free (AWS_S3_CLIENT (object)->priv->host);
  G_OBJECT_CLASS (aws_s3_client_parent_class)->finalize (object);
}

// Routes every writable property through its public setter, so g_object_set and direct calls share
// the same ownership handling and notifications. "port-set" has no case because it is installed
// read-only.
static void
aws_s3_client_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  AwsS3Client *self = AWS_S3_CLIENT (object);
  switch (id)
    {
    case PROP_CREDENTIALS:
      aws_s3_client_set_credentials (self, AWS_CREDENTIALS (g_value_get_object (value)));
      break;
    case PROP_HOST:
      aws_s3_client_set_host (self, g_value_get_string (value));
      break;
    case PROP_PORT:
      aws_s3_client_set_port (self, g_value_get_uint (value));
      break;
    case PROP_SECURE:
      aws_s3_client_set_secure (self, g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
aws_s3_client_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  AwsS3ClientPrivate *priv = AWS_S3_CLIENT (object)->priv;
  switch (id)
    {
    case PROP_CREDENTIALS:
      // The GValue takes its own reference here, unlike aws_s3_client_get_credentials, which lends
      // the pointer.
      g_value_set_object (value, priv->credentials);
      break;
    case PROP_HOST:
      g_value_set_string (value, priv->host);
      break;
    case PROP_PORT:
      g_value_set_uint (value, priv->port);
      break;
    case PROP_PORT_SET:
      g_value_set_boolean (value, priv->port_set);
      break;
    case PROP_SECURE:
      g_value_set_boolean (value, priv->secure);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
aws_s3_client_class_init (AwsS3ClientClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->constructed = aws_s3_client_constructed;
  object_class->dispose = aws_s3_client_dispose;
  object_class->finalize = aws_s3_client_finalize;
  object_class->set_property = aws_s3_client_set_property;
  object_class->get_property = aws_s3_client_get_property;
  // None of the properties is a construct property, so GObject does not apply the defaults given
  // below; the starting values come from aws_s3_client_init.
  const auto rw = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  props[PROP_CREDENTIALS] = g_param_spec_object ("credentials", _ ("Credentials"),
      _ ("The credentials for your AWS account."), AWS_TYPE_CREDENTIALS, rw);
  props[PROP_HOST]
      = g_param_spec_string ("host", _ ("Host"), _ ("The hostname of the AWS server."), default_host, rw);
  props[PROP_PORT]
      = g_param_spec_uint ("port", _ ("Port"), _ ("The port of the AWS server."), 1, 65535, 80, rw);
  props[PROP_PORT_SET]
      = g_param_spec_boolean ("port-set", _ ("Port Set"), _ ("If the port number has been set."), FALSE,
          static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS));
  props[PROP_SECURE] = g_param_spec_boolean ("secure", _ ("Secure"), _ ("If HTTPS is required."), TRUE, rw);
  g_object_class_install_properties (object_class, N_PROPS, props);
}

// The returned object is borrowed: the caller must not unref it without a reference of its own. It
// is the very object used for signing, so changing its keys affects later requests without another
// call to the setter.
AwsCredentials *
aws_s3_client_get_credentials (AwsS3Client *client)
{
  g_return_val_if_fail (AWS_IS_S3_CLIENT (client), nullptr);
  return client->priv->credentials;
}

void
aws_s3_client_set_credentials (AwsS3Client *client, AwsCredentials *credentials)
{
  g_return_if_fail (AWS_IS_S3_CLIENT (client));
  g_return_if_fail (!credentials || AWS_IS_CREDENTIALS (credentials));
  // Take the new reference before dropping the old one. If the caller passes the object already
  // held and the client has the last reference, the reverse order would destroy it first.
  if (credentials)
    g_object_ref (credentials);
  g_clear_object (&client->priv->credentials);
  client->priv->credentials = credentials;
  g_object_notify_by_pspec (G_OBJECT (client), props[PROP_CREDENTIALS]);
}

// The string belongs to the client and is valid only until the next aws_s3_client_set_host or the
// client's finalization.
const gchar *
aws_s3_client_get_host (AwsS3Client *client)
{
  g_return_val_if_fail (AWS_IS_S3_CLIENT (client), nullptr);
  return client->priv->host;
}

void
aws_s3_client_set_host (AwsS3Client *client, const gchar *host)
{
  g_return_if_fail (AWS_IS_S3_CLIENT (client));
  // NULL (also what resetting the property passes) restores the default.
  gchar *copy = g_strdup (host ? host : default_host);
  // The old string is freed only after the copy is made, so passing the result of
  // aws_s3_client_get_host back in works.
  g_free (client->priv->host);
  client->priv->host = copy;
  g_object_notify_by_pspec (G_OBJECT (client), props[PROP_HOST]);
}

guint
aws_s3_client_get_port (AwsS3Client *client)
{
  g_return_val_if_fail (AWS_IS_S3_CLIENT (client), 0);
  return client->priv->port;
}

// Zero means "no port chosen" and brings back the scheme's default. For example, 8080 gives
// port_set TRUE, and a following 0 gives FALSE again.
void
aws_s3_client_set_port (AwsS3Client *client, guint port)
{
  g_return_if_fail (AWS_IS_S3_CLIENT (client));
  client->priv->port = static_cast<guint16> (port);
  // Derived from the narrowed field, not from the argument, so the flag agrees with the stored
  // value.
  client->priv->port_set = client->priv->port != 0;
  g_object_notify_by_pspec (G_OBJECT (client), props[PROP_PORT]);
  // port-set has no setter of its own, so its watchers learn of a change only from here.
  g_object_notify_by_pspec (G_OBJECT (client), props[PROP_PORT_SET]);
}

gboolean
aws_s3_client_get_port_set (AwsS3Client *client)
{
  g_return_val_if_fail (AWS_IS_S3_CLIENT (client), FALSE);
  return client->priv->port_set;
}

gboolean
aws_s3_client_get_secure (AwsS3Client *client)
{
  g_return_val_if_fail (AWS_IS_S3_CLIENT (client), FALSE);
  return client->priv->secure;
}

void
aws_s3_client_set_secure (AwsS3Client *client, gboolean secure)
{
  g_return_if_fail (AWS_IS_S3_CLIENT (client));
  // Reduces any nonzero value to exactly TRUE.
  client->priv->secure = secure != FALSE;
  g_object_notify_by_pspec (G_OBJECT (client), props[PROP_SECURE]);
}

/* Requests */

namespace {

/* One read or write in flight.  Completes its task once. */
struct Request {
  // A strong reference, released in finished, or by aws_s3_client_read_async when no message could
  // be built.
  AwsS3Client *client;
  // The single reference to the task. complete passes it to the idle callback and sets this to
  // NULL, so it must not be used once completed is true.
  GTask *task;
  bool completed = false;
};

gboolean
return_in_idle (gpointer data)
{
  GTask *task = G_TASK (data);
  // Stealing takes ownership away from the task's data, and g_task_return_error then takes it
  // over. No stored error means success.
  GError *error = static_cast<GError *> (g_object_steal_data (G_OBJECT (task), "pending-error"));
  if (error)
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  // Drops the reference that came from the request. GTask holds its own for as long as it still
  // has to run the callback.
  g_object_unref (task);
  return G_SOURCE_REMOVE;
}

/* Ends the request with success (error NULL) or the error, from an idle
 * callback of the task's context. */
void
complete (Request *request, GError *error)
{
  // A second call is normal: a request failed in got_headers or got_chunk still reaches finished,
  // which calls complete again. The first outcome stands, and the later error is freed because
  // this function owns it.
  if (request->completed)
    {
      if (error)
        g_error_free (error);
      return;
    }
  request->completed = true;
  if (error)
    g_object_set_data (G_OBJECT (request->task), "pending-error", error);
  // Going through an idle source keeps the caller's callback out of the session's signal emission,
  // and out of aws_s3_client_read_async when that fails at once. The source carries the task
  // rather than the request, so the request may be deleted before it fires.
  GSource *idle = g_idle_source_new ();
  g_source_set_callback (idle, return_in_idle, request->task, nullptr);
  request->task = nullptr;
  g_source_attach (idle, g_main_context_get_thread_default ());
  g_source_unref (idle);
}

// Turns any unsuccessful status into a new error owned by the caller: 404 gives ERROR_NOT_FOUND,
// 403 gives ERROR_INVALID and 500 gives ERROR_UNKNOWN. libsoup's own transport codes lie below
// 100, so a failed connection is ERROR_UNKNOWN too.
GError *
status_error (guint status)
{
  if (status == SOUP_STATUS_NOT_FOUND)
    return g_error_new_literal (
        AWS_S3_CLIENT_ERROR, ERROR_NOT_FOUND, _ ("The requested object was not found."));
  if (status >= 400 && status <= 499)
    return g_error_new_literal (AWS_S3_CLIENT_ERROR, ERROR_INVALID, _ ("The request was invalid."));
  return g_error_new_literal (AWS_S3_CLIENT_ERROR, ERROR_UNKNOWN, _ ("An unknown error occurred."));
}

/* Builds a signed request for the bucket and the object path, both
 * URL-encoded. */
SoupMessage *
signed_message (AwsS3Client *client, const char *method, const char *bucket, const char *path)
{
  AwsS3ClientPrivate *priv = client->priv;
  // The URL format supplies the slash after the bucket, so leading ones are dropped: bucket "b"
  // with "///p/q.txt" becomes /b/p/q.txt.
  while (*path == '/')
    path++;
  // An explicit port wins; otherwise the scheme decides, so an untouched client uses https on 443.
  const guint port = priv->port_set ? priv->port : priv->secure ? 443 : 80;
  gchar *bucket_enc = g_uri_escape_string (bucket, nullptr, FALSE);
  // Slashes stay literal so that a key keeps its directory-like form, while "a?b" becomes "a%3Fb"
  // and cannot start a query string. The bucket is escaped without that exception.
  gchar *path_enc = g_uri_escape_string (path, "/", FALSE);
  gchar *url = g_strdup_printf (
      "%s://%s:%u/%s/%s", priv->secure ? "https" : "http", priv->host, port, bucket_enc, path_enc);
  SoupMessage *msg = soup_message_new (method, url);
  g_free (url);
  if (!msg)
    {
      g_free (bucket_enc);
      g_free (path_enc);
      return nullptr;
    }
  SoupDate *now = soup_date_new_from_now (0);
  gchar *date = soup_date_to_string (now, SOUP_DATE_HTTP);
  soup_date_free (now);
  soup_message_headers_replace (msg->request_headers, "Host", default_host);
  soup_message_headers_replace (msg->request_headers, "Date", date);
  // The signature covers the same encoded names and the same date string that are sent; if either
  // differed, a server could not reproduce it. The two empty lines are the places for Content-MD5
  // and Content-Type, so code that starts sending those headers must also sign them.
  gchar *to_sign = g_strdup_printf ("%s\n\n\n%s\n/%s/%s", method, date, bucket_enc, path_enc);
  AwsCredentials *credentials = priv->credentials;
  gchar *signature
      = credentials ? aws_credentials_sign (credentials, to_sign, -1, G_CHECKSUM_SHA1) : g_strdup ("");
  gchar *authorization = g_strdup_printf (
      "AWS %s:%s", credentials ? aws_credentials_get_access_key (credentials) : "", signature);
  soup_message_headers_replace (msg->request_headers, "Authorization", authorization);
  g_free (authorization);
  g_free (signature);
  g_free (to_sign);
  g_free (date);
  g_free (bucket_enc);
  g_free (path_enc);
  return msg;
}

void
got_headers (SoupMessage *msg, gpointer data)
{
  auto *request = static_cast<Request *> (data);
  const guint status = msg->status_code;
  if (SOUP_STATUS_IS_SUCCESSFUL (status) || request->completed)
    return;
  // Complete before cancelling: cancelling leads to finished, whose own call must find the outcome
  // already recorded. finished also deletes the request, so nothing here uses it after the cancel.
  complete (request, status_error (status));
  soup_session_cancel_message (SOUP_SESSION (request->client), msg,
      status >= 400 && status <= 499 ? status : static_cast<guint> (SOUP_STATUS_CANCELLED));
}

void
got_chunk (SoupMessage *msg, SoupBuffer *chunk, gpointer data)
{
  auto *request = static_cast<Request *> (data);
  if (request->completed)
    return;
  GTask *task = request->task;
  auto handler = reinterpret_cast<AwsS3ClientDataHandler> (g_object_get_data (G_OBJECT (task), "handler"));
  // The handler runs inside the signal emission and sees the chunk only for the duration of the
  // call; FALSE from it stops the transfer.
  if (handler (request->client, msg, chunk, g_object_get_data (G_OBJECT (task), "handler-data")))
    return;
  // Recorded before the cancel for a visible reason: finished would otherwise map
  // SOUP_STATUS_CANCELLED to ERROR_UNKNOWN (3) instead of ERROR_CANCELLED (2).
  complete (
      request, g_error_new_literal (AWS_S3_CLIENT_ERROR, ERROR_CANCELLED, _ ("The request was cancelled.")));
  soup_session_cancel_message (SOUP_SESSION (request->client), msg, SOUP_STATUS_CANCELLED);
}

void
finished (SoupSession *, SoupMessage *msg, gpointer data)
{
  auto *request = static_cast<Request *> (data);
  if (SOUP_STATUS_IS_SUCCESSFUL (msg->status_code))
    complete (request, nullptr);
  else
    complete (request, status_error (msg->status_code));
  // The message may outlive this callback, so its handlers must go before the request they point
  // to is deleted.
  g_signal_handlers_disconnect_by_data (msg, request);
  g_object_unref (request->client);
  delete request;
}

// Takes over the caller's reference to the task and adds one to the client, so both last until the
// transfer ends.
Request *
new_request (AwsS3Client *client, GTask *task)
{
  auto *request = new Request;
  request->client = AWS_S3_CLIENT (g_object_ref (client));
  request->task = task;
  return request;
}

} // namespace

void
aws_s3_client_read_async (AwsS3Client *client, const gchar *bucket, const gchar *path,
    AwsS3ClientDataHandler handler, gpointer handler_data, GDestroyNotify handler_notify,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (AWS_IS_S3_CLIENT (client));
  g_return_if_fail (bucket);
  g_return_if_fail (path);
  g_return_if_fail (g_utf8_validate (bucket, -1, NULL));
  g_return_if_fail (g_utf8_validate (path, -1, NULL));
  g_return_if_fail (handler);
  g_return_if_fail (!cancellable || G_IS_CANCELLABLE (cancellable));

  GTask *task = g_task_new (client, cancellable, callback, user_data);
  g_task_set_source_tag (task, reinterpret_cast<gpointer> (aws_s3_client_read_async));
  g_object_set_data (G_OBJECT (task), "handler", reinterpret_cast<gpointer> (handler));
  // Tied to the task's lifetime, so handler_notify runs when the task is finalized, after the last
  // chunk has been delivered.
  g_object_set_data_full (G_OBJECT (task), "handler-data", handler_data, handler_notify);

  SoupMessage *msg = signed_message (client, "GET", bucket, path);
  Request *request = new_request (client, task);
  if (!msg)
    {
      complete (
          request, g_error_new_literal (AWS_S3_CLIENT_ERROR, ERROR_INVALID, _ ("The request was invalid.")));
      // The message was never queued, so finished will not run and its cleanup is done here. The
      // task already belongs to the idle source.
      g_object_unref (client);
      delete request;
      return;
    }
  // The handler sees each chunk as it arrives, so libsoup need not also keep the whole body in
  // memory.
  soup_message_body_set_accumulate (msg->response_body, FALSE);
  g_signal_connect (msg, "got-headers", G_CALLBACK (got_headers), request);
  g_signal_connect (msg, "got-chunk", G_CALLBACK (got_chunk), request);
  // The session takes over the message reference; only the request remains for finished to clean
  // up.
  soup_session_queue_message (SOUP_SESSION (client), msg, finished, request);
}

gboolean
aws_s3_client_read_finish (AwsS3Client *client, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (AWS_IS_S3_CLIENT (client), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, client), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

namespace {

// Task data of a write. It keeps copies of the names because the message is built only after the
// input has been read, when the caller's strings may be gone.
struct Upload {
  gchar *bucket;
  gchar *path;
  GOutputStream *buffer;
};

void
upload_free (gpointer data)
{
  auto *upload = static_cast<Upload *> (data);
  g_free (upload->bucket);
  g_free (upload->path);
  g_clear_object (&upload->buffer);
  delete upload;
}

// Second half of a write, run once the input has been drained into the buffer. It owns the task
// reference passed as user data: the early exits release it, and the normal path hands it to
// new_request.
void
upload_read (GObject *source, GAsyncResult *result, gpointer data)
{
  GTask *task = G_TASK (data);
  auto *upload = static_cast<Upload *> (g_task_get_task_data (task));
  auto *client = AWS_S3_CLIENT (g_task_get_source_object (task));
  GError *error = nullptr;
  if (g_output_stream_splice_finish (G_OUTPUT_STREAM (source), result, &error) < 0)
    {
      g_task_return_error (task, error);
      g_object_unref (task);
      return;
    }
  SoupMessage *msg = signed_message (client, "PUT", upload->bucket, upload->path);
  if (!msg)
    {
      g_task_return_new_error (
          task, AWS_S3_CLIENT_ERROR, ERROR_INVALID, "%s", _ ("The request was invalid."));
      g_object_unref (task);
      return;
    }
  // The memory stream must be closed before its bytes can be stolen; the splice's CLOSE_TARGET
  // flag has seen to that.
  GBytes *body = g_memory_output_stream_steal_as_bytes (G_MEMORY_OUTPUT_STREAM (upload->buffer));
  gsize size = 0;
  const void *bytes = g_bytes_get_data (body, &size);
  // An empty upload can yield a NULL data pointer with size 0, hence the substitute.
  // SOUP_MEMORY_COPY lets the bytes be released straight after.
  soup_message_body_append (msg->request_body, SOUP_MEMORY_COPY, bytes ? bytes : "", size);
  g_bytes_unref (body);
  // No got-headers or got-chunk handlers are connected for a write, so its outcome is decided in
  // finished alone.
  soup_session_queue_message (SOUP_SESSION (client), msg, finished, new_request (client, task));
}

} // namespace

void
aws_s3_client_write_async (AwsS3Client *client, const gchar *bucket, const gchar *path, GInputStream *stream,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (AWS_IS_S3_CLIENT (client));
  g_return_if_fail (bucket);
  g_return_if_fail (path);
  g_return_if_fail (G_IS_INPUT_STREAM (stream));
  g_return_if_fail (callback);
  g_return_if_fail (g_utf8_validate (bucket, -1, NULL));
  g_return_if_fail (g_utf8_validate (path, -1, NULL));

  GTask *task = g_task_new (client, nullptr, callback, user_data);
  g_task_set_source_tag (task, reinterpret_cast<gpointer> (aws_s3_client_write_async));
  auto *upload = new Upload{ g_strdup (bucket), g_strdup (path), g_memory_output_stream_new_resizable () };
  g_task_set_task_data (task, upload, upload_free);
  // Only the target is closed, so the input stream remains the caller's to close. The task travels
  // as user data and keeps the buffer alive during the copy.
  g_output_stream_splice_async (upload->buffer, stream, G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET,
      G_PRIORITY_DEFAULT, nullptr, upload_read, task);
}

gboolean
aws_s3_client_write_finish (AwsS3Client *client, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (AWS_IS_S3_CLIENT (client), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, client), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}
