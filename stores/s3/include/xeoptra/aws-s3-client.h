/* Object-store client: signed path-style GET requests whose bodies stream
 * to a caller's chunk handler, and uploads from an input stream. */
#ifndef XEOPTRA_AWS_S3_CLIENT_H
#define XEOPTRA_AWS_S3_CLIENT_H

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <xeoptra/aws-credentials.h>

G_BEGIN_DECLS

/* Domain of the request failures below; the codes are listed with
 * aws_s3_client_read_async(). */
#define AWS_S3_CLIENT_ERROR (aws_s3_client_error_quark ())
GQuark aws_s3_client_error_quark (void);

#define AWS_TYPE_S3_CLIENT (aws_s3_client_get_type ())
#define AWS_S3_CLIENT(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), AWS_TYPE_S3_CLIENT, AwsS3Client))
#define AWS_IS_S3_CLIENT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), AWS_TYPE_S3_CLIENT))

/* The client is a SoupSession (g_object_new() it; unref it) that queues
 * its requests asynchronously: nothing blocks, chunk handlers and
 * completion callbacks run in the thread-default main context of the
 * caller that started the request.  Use it from that one thread. */
typedef struct _AwsS3Client AwsS3Client;
typedef struct _AwsS3ClientClass AwsS3ClientClass;
typedef struct _AwsS3ClientPrivate AwsS3ClientPrivate;
struct _AwsS3Client {
  SoupSession parent_instance;
  AwsS3ClientPrivate *priv;
};
struct _AwsS3ClientClass {
  SoupSessionClass parent_class;
};

/* Called for every received chunk of an object's body; FALSE stops the
 * transfer. */
typedef gboolean (*AwsS3ClientDataHandler) (
    AwsS3Client *client, SoupMessage *message, SoupBuffer *buffer, gpointer user_data);
GType aws_s3_client_get_type (void) G_GNUC_CONST;

/**
 * aws_s3_client_get_credentials:
 * @client: an #AwsS3Client
 *
 * The signing credentials, owned by the client (NULL: unsigned requests);
 * the setter takes a reference.
 *
 * Returns: (transfer none) (nullable): the credentials, or NULL
 */
AwsCredentials *aws_s3_client_get_credentials (AwsS3Client *client);
/**
 * aws_s3_client_set_credentials:
 * @client: an #AwsS3Client
 * @credentials: (nullable): the credentials, or NULL for unsigned requests
 *
 * Sets the signing credentials; the client takes a reference.
 */
void aws_s3_client_set_credentials (AwsS3Client *client, AwsCredentials *credentials);
/**
 * aws_s3_client_get_host:
 * @client: an #AwsS3Client
 *
 * Server host name, owned by the client; the setter copies it.
 *
 * Returns: (transfer none): the host name
 */
const gchar *aws_s3_client_get_host (AwsS3Client *client);
/**
 * aws_s3_client_set_host:
 * @client: an #AwsS3Client
 * @host: (nullable): the host name, or NULL for the default host
 *
 * Sets a copy of @host as the server host name; NULL restores the
 * default host, "s3.amazonaws.com".
 */
void aws_s3_client_set_host (AwsS3Client *client, const gchar *host);
/* Server port; 0 (also the setter's value to unset it) means 443 or 80 by
 * @secure.  get_port_set tells whether one was set. */
/**
 * aws_s3_client_get_port:
 * @client: an #AwsS3Client
 *
 * The server port; 0 when none was set, for 443 or 80 by the "secure" setting.
 */
guint aws_s3_client_get_port (AwsS3Client *client);
/**
 * aws_s3_client_set_port:
 * @client: an #AwsS3Client
 * @port: the server port; 0 unsets it, for 443 or 80 by the "secure" setting
 *
 * Sets the server port.
 */
void aws_s3_client_set_port (AwsS3Client *client, guint port);
/**
 * aws_s3_client_get_port_set:
 * @client: an #AwsS3Client
 *
 * Whether a server port was set.
 */
gboolean aws_s3_client_get_port_set (AwsS3Client *client);
/**
 * aws_s3_client_get_secure:
 * @client: an #AwsS3Client
 *
 * Whether requests use HTTPS.
 */
gboolean aws_s3_client_get_secure (AwsS3Client *client);
/**
 * aws_s3_client_set_secure:
 * @client: an #AwsS3Client
 * @secure: TRUE for HTTPS, FALSE for plain HTTP
 *
 * Sets whether requests use HTTPS.
 */
void aws_s3_client_set_secure (AwsS3Client *client, gboolean secure);

/**
 * aws_s3_client_read_async:
 * @client: an #AwsS3Client
 * @bucket: the name of the bucket, in UTF-8
 * @path: the object's key in @bucket, in UTF-8; leading slashes are ignored
 * @handler: (scope notified) (closure handler_data) (destroy handler_notify): the
 *   chunk handler
 * @handler_data: (nullable): data for @handler
 * @handler_notify: (nullable): frees @handler_data
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * GETs @path in @bucket, passing each body chunk to @handler (its data freed
 * with @handler_notify at the end).  _finish returns FALSE with @error set
 * (AWS_S3_CLIENT_ERROR: 404 not found, 1 invalid request, 2 cancelled or
 * stopped by the handler, 3 other failure).
 */
void aws_s3_client_read_async (AwsS3Client *client, const gchar *bucket, const gchar *path,
    AwsS3ClientDataHandler handler, gpointer handler_data, GDestroyNotify handler_notify,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * aws_s3_client_read_finish:
 * @client: an #AwsS3Client
 * @result: the #GAsyncResult given to the callback of aws_s3_client_read_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with aws_s3_client_read_async().
 */
gboolean aws_s3_client_read_finish (AwsS3Client *client, GAsyncResult *result, GError **error);
/**
 * aws_s3_client_write_async:
 * @client: an #AwsS3Client
 * @bucket: the name of the bucket, in UTF-8
 * @path: the object's key in @bucket, in UTF-8; leading slashes are ignored
 * @stream: the stream read to its end for the object's contents, which are sent once all are read
 * @callback: (scope async) (closure user_data): the callback
 * @user_data: (nullable): data for the callback
 *
 * PUTs the contents of @stream at @path in @bucket; _finish returns FALSE
 * with @error set (the stream's error, or AWS_S3_CLIENT_ERROR codes as for
 * reading).
 */
void aws_s3_client_write_async (AwsS3Client *client, const gchar *bucket, const gchar *path,
    GInputStream *stream, GAsyncReadyCallback callback, gpointer user_data);
/**
 * aws_s3_client_write_finish:
 * @client: an #AwsS3Client
 * @result: the #GAsyncResult given to the callback of aws_s3_client_write_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with aws_s3_client_write_async().
 */
gboolean aws_s3_client_write_finish (AwsS3Client *client, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
