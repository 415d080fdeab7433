/* The MongoDB wire protocol, server side: accepted clients' requests are
   read as wire messages and handed to the application through signals; the
   replies it attaches are written back.  */
#ifndef XEDALUN_MONGO_SERVER_H
#define XEDALUN_MONGO_SERVER_H

#include <gio/gio.h>
#include <xedalun/mongo-message.h>

G_BEGIN_DECLS

/* One accepted client: a reference-counted boxed type, valid as long as a
   reference is held (answers after its server is gone are dropped).  */
#define MONGO_TYPE_CLIENT_CONTEXT (mongo_client_context_get_type ())
typedef struct _MongoClientContext MongoClientContext;
GType mongo_client_context_get_type (void);
/**
 * mongo_client_context_ref:
 * @client: a #MongoClientContext
 *
 * Take and drop a reference to a client's context.
 *
 * Returns: (transfer full): @client
 */
MongoClientContext *mongo_client_context_ref (MongoClientContext *client);
/**
 * mongo_client_context_unref: (skip)
 * @client: a #MongoClientContext, freed with its last reference
 *
 * C only: Python releases the records it holds itself.
 */
void mongo_client_context_unref (MongoClientContext *client);
/**
 * mongo_client_context_get_uri:
 * @client: a #MongoClientContext
 *
 * "address:port" of the peer (g_free() it), or NULL.
 *
 * Returns: (transfer full) (nullable): the peer's address
 */
gchar *mongo_client_context_get_uri (MongoClientContext *client);
/**
 * mongo_client_context_write:
 * @client: the #MongoClientContext that sent @request
 * @request: the request answered
 * @reply: the reply written to the client
 *
 * Sends @reply to @request (a paused one, or one whose handler answers it
 * itself) and emits "request-finished" once it went out;
 * a write failure closes the client instead (nothing is reported to the
 * caller).  The reply is written without blocking: what the client does not
 * read yet waits in the server, the other clients being served meanwhile,
 * and a client that leaves more than a bounded amount of replies unread
 * has its next request read only once it reads them.
 */
void mongo_client_context_write (MongoClientContext *client, MongoMessage *request, MongoMessage *reply);

/* The server is a GSocketService; its signals are emitted in the main
   context that runs the service, once per request: "request-read", whose
   default handler emits the signal of the message's operation
   ("request-query", "request-insert"...), then "request-finished" when a
   reply is written ("request-started" is declared for applications; the
   server does not emit it).  The request signals stop at the first
   handler returning TRUE, which takes the request.

   Only queries and getmores are answered.  A handler answers one by
   attaching the reply to the request (mongo_message_set_reply_bson() or
   mongo_message_set_reply()): the server writes it once the handlers have
   returned, and a query or getmore left without a reply gets the reply
   { "$err": "Your request is denied.", "code": 0 }.  A handler that
   answers later pauses the request (_mongo_message_set_paused()), keeps
   references to the client and the request, and writes the reply itself
   with mongo_client_context_write() when it is ready.  A handler that
   writes the reply itself before it returns has answered the request: the
   server writes nothing more for it.

   Properties:
   - "max-unread-bytes" (guint64, read-write, 64 MiB by default): the
     memory all clients together may hold in replies they leave unread:
     each reply counts its bytes not yet on the wire and, until it is
     written whole, what the server keeps with it: the rest of their
     buffer, the request it answers and the reply message attached to
     that request (twice the length of their documents, as a document
     grown by appending may take up to that), and a kibibyte for their
     objects, so that replies of any size count about what they hold.
     Beside it the server keeps a fixed amount per connection (its
     objects and the buffer of a request being read).  A client that does not read
     holds at most about a mebibyte of them before its next request waits;
     when the clients together pass this bound, the connections holding
     the most unread replies are closed until they are back within it, and
     the first time a warning says so.  The memory of a closed client's
     replies goes back to the system.
   - "unread-bytes" (guint64, read-only): what the replies the clients
     have not read yet hold, counted alike.  */
#define MONGO_TYPE_SERVER (mongo_server_get_type ())
G_DECLARE_DERIVABLE_TYPE (MongoServer, mongo_server, MONGO, SERVER, GSocketService)
typedef gboolean (*MongoServerRequestHandler) (
    MongoServer *server, MongoClientContext *client, MongoMessage *message);
struct _MongoServerClass {
  GSocketServiceClass parent_class;

  void (*request_started) (MongoServer *server, MongoClientContext *client, MongoMessage *message);
  void (*request_finished) (MongoServer *server, MongoClientContext *client, MongoMessage *message);
  MongoServerRequestHandler request_read;
  MongoServerRequestHandler request_reply;
  MongoServerRequestHandler request_msg;
  MongoServerRequestHandler request_update;
  MongoServerRequestHandler request_insert;
  MongoServerRequestHandler request_query;
  MongoServerRequestHandler request_getmore;
  MongoServerRequestHandler request_delete;
  MongoServerRequestHandler request_kill_cursors;

  gpointer reserved[9];
};

/**
 * mongo_server_new:
 *
 * Returns a new server (unref it); add listening addresses as for any
 * GSocketService.  Finalising the server closes the connections of its
 * clients; a context still held answers nothing more.
 *
 * Returns: (transfer full): a new server
 */
MongoServer *mongo_server_new (void);

G_END_DECLS

#endif
