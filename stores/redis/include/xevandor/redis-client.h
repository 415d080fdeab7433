/* An asynchronous Redis client for GLib applications: commands with their
   replies as GVariant values, publishing, and channel subscriptions.  Every
   asynchronous call completes from the caller's thread-default main
   context (the default one for a thread that pushed none), never from
   within the call.  */
#ifndef XEVANDOR_REDIS_CLIENT_H
#define XEVANDOR_REDIS_CLIENT_H

#include <gio/gio.h>

G_BEGIN_DECLS

#define REDIS_CLIENT_ERROR (redis_client_error_quark ())

typedef enum {
  /* Connecting a client that already has a connection.  */
  REDIS_CLIENT_ERROR_INVALID_STATE = 1, /*< nick=INVALID_STATE >*/
  /* An error of the connection or of the server, or a reply that cannot be
     converted.  */
  REDIS_CLIENT_ERROR_HIREDIS = 2 /*< nick=HIREDIS >*/
} RedisClientError;

/* The error domain and the GType of its codes.  */
GQuark redis_client_error_quark (void);
GType redis_client_error_get_type (void);

/* The client GObject: one connection to a server, driven from the default
   main context; use it from the thread that runs that context and
   connects the client.  Commands and publishes may also be sent from other
   threads: the default context takes them over, woken once for all that
   come before it does, and each completes on the thread-default context of
   the thread that sent it.

   Property "max-reply-bytes" (guint64, 64 MiB by default): the most one
   reply may hold.  A reply announced or grown past it, or one that no
   command waits for, closes the connection and fails the commands waiting
   on it.  */
#define REDIS_TYPE_CLIENT (redis_client_get_type ())
G_DECLARE_DERIVABLE_TYPE (RedisClient, redis_client, REDIS, CLIENT, GObject)

struct _RedisClientClass {
  GObjectClass parent_class;
};

/* Called for each message on a subscribed channel; MESSAGE belongs to the
   client.  */
typedef void (*RedisSubscriptionCallback) (RedisClient *client, GVariant *message, gpointer user_data);

/**
 * redis_client_new:
 *
 * A new, unconnected client.
 *
 * Returns: (transfer full): the client
 */
RedisClient *redis_client_new (void);

/**
 * redis_client_connect_async:
 * @client: a #RedisClient
 * @hostname: the server's host name or address
 * @port: the server's TCP port, 0 for 6379
 * @callback: (scope async) (closure user_data): the callback
 * @user_data: (nullable): data for the callback
 *
 * Connects to HOSTNAME:PORT (0 means 6379).  A client whose connection was
 * lost may connect again.
 */
void redis_client_connect_async (RedisClient *client, const gchar *hostname, guint16 port,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * redis_client_connect_finish:
 * @client: a #RedisClient
 * @result: the #GAsyncResult given to the callback of redis_client_connect_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with redis_client_connect_async().
 */
gboolean redis_client_connect_finish (RedisClient *client, GAsyncResult *result, GError **error);

/**
 * redis_client_command_async: (skip)
 * @client: a #RedisClient
 * @callback: (scope async) (closure user_data): the callback
 * @user_data: (nullable): data for the callback
 * @format: the command, printf-like: each conversion is one argument, "%b" a pointer and a length
 * @...: the values of the conversions of @format
 *
 * Sends a command built from a printf-like FORMAT in which every conversion
 * is one argument ("%b" takes a pointer and a length).
 */
void redis_client_command_async (
    RedisClient *client, GAsyncReadyCallback callback, gpointer user_data, const gchar *format, ...);
/**
 * redis_client_command_asyncv: (skip)
 * @client: a #RedisClient
 * @callback: (scope async) (closure user_data): the callback
 * @user_data: (nullable): data for the callback
 * @format: the command, printf-like: each conversion is one argument, "%b" a pointer and a length
 * @args: the values of the conversions of @format
 *
 * Sends a command built from FORMAT and the va_list ARGS, as
 * redis_client_command_async() does with its arguments.
 */
void redis_client_command_asyncv (
    RedisClient *client, GAsyncReadyCallback callback, gpointer user_data, const gchar *format, va_list args);
/**
 * redis_client_command_finish:
 * @client: a #RedisClient
 * @result: the #GAsyncResult given to the callback of redis_client_command_async() or
 *   redis_client_command_asyncv()
 * @error: where the error is put, or NULL
 *
 * The reply (a new reference): strings as "ay", integers as "x", nil as an
 * empty "ms", status texts as "s", arrays as arrays of their elements (an
 * empty array or one of mixed elements as "av"); NULL with the error for an
 * error reply or a lost connection.
 *
 * Returns: (transfer full) (nullable): the reply
 */
GVariant *redis_client_command_finish (RedisClient *client, GAsyncResult *result, GError **error);

/**
 * redis_client_publish_async:
 * @client: a #RedisClient
 * @channel: the name of the channel
 * @message: (array length=length) (element-type guint8): the message
 * @length: the length of @message in bytes, or -1 when it ends with a zero byte
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Publishes LENGTH bytes of MESSAGE (-1: up to its terminating zero).
 */
void redis_client_publish_async (RedisClient *client, const gchar *channel, const gchar *message,
    gssize length, GAsyncReadyCallback callback, gpointer user_data);
/**
 * redis_client_publish_finish:
 * @client: a #RedisClient
 * @result: the #GAsyncResult given to the callback of redis_client_publish_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with redis_client_publish_async().
 */
gboolean redis_client_publish_finish (RedisClient *client, GAsyncResult *result, GError **error);

/**
 * redis_client_subscribe:
 * @client: a #RedisClient
 * @channel: the name of the channel
 * @callback: (scope notified) (closure user_data) (destroy notify): the callback
 * @user_data: (nullable): data for the callback
 * @notify: (nullable): releases @user_data
 *
 * Calls CALLBACK for every message published on CHANNEL; returns the
 * subscription's id (1 or more), or 0 when refused.  NOTIFY, when not
 * NULL, releases USER_DATA when the subscription ends.
 */
guint redis_client_subscribe (RedisClient *client, const gchar *channel, RedisSubscriptionCallback callback,
    gpointer user_data, GDestroyNotify notify);
/**
 * redis_client_unsubscribe:
 * @client: a #RedisClient
 * @handler_id: the id redis_client_subscribe() returned
 *
 * Ends the subscription @handler_id; refused with a warning from inside a subscription callback.
 */
void redis_client_unsubscribe (RedisClient *client, guint handler_id);

G_END_DECLS

#endif /* XEVANDOR_REDIS_CLIENT_H */
