/* A symmetric JSON-RPC 2.0 endpoint over any GIO stream: call ids,
 * parameters, the responses through which local procedures answer, the
 * procedure table the bridge looks them up in, and the bridge itself.  */
#ifndef XEWILMOT_JSON_RPC_H
#define XEWILMOT_JSON_RPC_H

#include <gio/gio.h>
#include <json-glib/json-glib.h>

G_BEGIN_DECLS

/* ---- Enumerations and the error domain ---- */

/* The protocol versions there are; the bridge speaks only 2.0. */
typedef enum {
  JSON_RPC_PROTOCOL_VERSION_1_0 = 1,     /*< nick=1_0 >*/
  JSON_RPC_PROTOCOL_VERSION_1_1_WD = 2,  /*< nick=1_1-WD >*/
  JSON_RPC_PROTOCOL_VERSION_1_1_ALT = 3, /*< nick=1_1-Alt >*/
  JSON_RPC_PROTOCOL_VERSION_1_2 = 4,     /*< nick=1_2 >*/
  JSON_RPC_PROTOCOL_VERSION_2_0 = 5      /*< nick=2_0 >*/
} JsonRpcProtocolVersion;

/* Codes of the JSON_RPC_ERROR domain, the protocol's error codes: a
 * message that is not JSON, not a valid request, an unknown method, bad
 * parameters, or a fault of the answering side.  A peer's error may carry
 * any other code. */
typedef enum {
  JSON_RPC_ERROR_PARSE = -32700,            /*< nick=Parse >*/
  JSON_RPC_ERROR_INVALID_REQUEST = -32600,  /*< nick=Invalid_Request >*/
  JSON_RPC_ERROR_METHOD_NOT_FOUND = -32601, /*< nick=Method_not_found >*/
  JSON_RPC_ERROR_INVALID_PARAMS = -32602,   /*< nick=Invalid_params >*/
  JSON_RPC_ERROR_INTERNAL = -32603          /*< nick=Internal >*/
} JsonRpcError;

/* The two enumerations' GTypes. */
GType json_rpc_protocol_version_get_type (void) G_GNUC_CONST;
GType json_rpc_error_get_type (void) G_GNUC_CONST;
#define JSON_RPC_TYPE_PROTOCOL_VERSION (json_rpc_protocol_version_get_type ())
#define JSON_RPC_TYPE_ERROR (json_rpc_error_get_type ())

#define JSON_RPC_ERROR (json_rpc_error_quark ())
/* The domain of the protocol's own errors; the codes are the JSON-RPC
 * error codes. */
GQuark json_rpc_error_quark (void);

/* ---- Ids ---- */

/* The id of a call: null, an integer or a string (opaque; a boxed type). */
typedef struct _JsonRpcId JsonRpcId;
GType json_rpc_id_get_type (void) G_GNUC_CONST;
#define JSON_RPC_TYPE_ID (json_rpc_id_get_type ())

/* Call ids are reference-counted boxed values (atomic counts: they may be
 * passed between threads).  new makes the null id, new_from_int an integer
 * id, new_from_string a string id (@data copied); each returns the caller's
 * reference, released with json_rpc_id_unref(). */
/**
 * json_rpc_id_new:
 *
 * Returns: (transfer full): the new rpc id
 */
JsonRpcId *json_rpc_id_new (void);
/**
 * json_rpc_id_new_from_int:
 * @value: the integer id
 *
 * Returns: (transfer full): the new rpc id
 */
JsonRpcId *json_rpc_id_new_from_int (gint64 value);
/**
 * json_rpc_id_new_from_string:
 * @data: the string id, copied
 *
 * Returns: (transfer full): the new rpc id
 */
JsonRpcId *json_rpc_id_new_from_string (const gchar *data);
/* Take and drop a reference; ref returns @id. */
/**
 * json_rpc_id_ref:
 * @id: a #JsonRpcId
 *
 * Returns: (transfer full): @id
 */
JsonRpcId *json_rpc_id_ref (JsonRpcId *id);
/**
 * json_rpc_id_unref: (skip)
 * @id: a #JsonRpcId
 *
 * C only: Python releases the records it holds itself.
 */
void json_rpc_id_unref (JsonRpcId *id);
/**
 * json_rpc_id_equal:
 * @first: a #JsonRpcId
 * @second: another #JsonRpcId
 *
 * Whether two ids are of the same kind and value (any two null ids are
 * equal).
 */
gboolean json_rpc_id_equal (const JsonRpcId *first, const JsonRpcId *second);
/**
 * json_rpc_id_is_null:
 * @id: (nullable): a #JsonRpcId, or NULL
 *
 * Whether @id is NULL or the null id.
 */
gboolean json_rpc_id_is_null (const JsonRpcId *id);
/**
 * json_rpc_id_to_string:
 * @id: a #JsonRpcId
 *
 * The id as JSON text: "null", the number, or the quoted and escaped
 * string (transfer none, valid while @id lives).
 *
 * Returns: (transfer none): the id as JSON text
 */
const gchar *json_rpc_id_to_string (const JsonRpcId *id);

/* ---- Parameters of an outgoing call ---- */

/* What a JsonRpcParameters holds. */
typedef enum /*< skip >*/ {
  JSON_RPC_PARAMETER_NONE = 0,
  JSON_RPC_PARAMETER_ARRAY = 1,
  JSON_RPC_PARAMETER_OBJECT = 2
} JsonRpcParameterType;

/* Opaque; a boxed type. */
typedef struct _JsonRpcParameters JsonRpcParameters;
GType json_rpc_parameters_get_type (void) G_GNUC_CONST;
#define JSON_RPC_TYPE_PARAMETERS (json_rpc_parameters_get_type ())

/* The parameters of an outgoing call: none, an array or an object.  A
 * reference-counted boxed value; use one from one thread at a time.  The
 * constructors return the caller's reference (json_rpc_parameters_unref());
 * the _with_ forms take a reference on @array or @object. */
/**
 * json_rpc_parameters_new:
 *
 * Returns: (transfer full): the new rpc parameters
 */
JsonRpcParameters *json_rpc_parameters_new (void);
/**
 * json_rpc_parameters_new_with_array:
 * @array: the array of the parameters, referenced
 *
 * Returns: (transfer full): the new rpc parameters
 */
JsonRpcParameters *json_rpc_parameters_new_with_array (JsonArray *array);
/**
 * json_rpc_parameters_new_with_object:
 * @object: the object of the named parameters, referenced
 *
 * Returns: (transfer full): the new rpc parameters
 */
JsonRpcParameters *json_rpc_parameters_new_with_object (JsonObject *object);
/* Take and drop a reference; ref returns @params. */
/**
 * json_rpc_parameters_ref:
 * @params: a #JsonRpcParameters
 *
 * Returns: (transfer full): @params
 */
JsonRpcParameters *json_rpc_parameters_ref (JsonRpcParameters *params);
/**
 * json_rpc_parameters_unref: (skip)
 * @params: a #JsonRpcParameters
 *
 * C only: Python releases the records it holds itself.
 */
void json_rpc_parameters_unref (JsonRpcParameters *params);
/* Replace the parameters by @array or @object (NULL: no parameters): set
 * takes a new reference, take adopts the caller's. */
/**
 * json_rpc_parameters_set_array:
 * @params: a #JsonRpcParameters
 * @array: (nullable): the array, or NULL
 */
void json_rpc_parameters_set_array (JsonRpcParameters *params, JsonArray *array);
/**
 * json_rpc_parameters_take_array:
 * @params: a #JsonRpcParameters
 * @array: (transfer full) (nullable): the array, or NULL
 */
void json_rpc_parameters_take_array (JsonRpcParameters *params, JsonArray *array);
/**
 * json_rpc_parameters_set_object:
 * @params: a #JsonRpcParameters
 * @object: (nullable): the object, or NULL
 */
void json_rpc_parameters_set_object (JsonRpcParameters *params, JsonObject *object);
/**
 * json_rpc_parameters_take_object:
 * @params: a #JsonRpcParameters
 * @object: (transfer full) (nullable): the object, or NULL
 */
void json_rpc_parameters_take_object (JsonRpcParameters *params, JsonObject *object);
/* The array or object; get returns it transfer none, dup with a new
 * reference.  Asking for the kind the parameters do not hold is refused
 * with a critical warning and NULL. */
/**
 * json_rpc_parameters_get_array:
 * @params: a #JsonRpcParameters
 *
 * Returns: (transfer none): the array
 */
JsonArray *json_rpc_parameters_get_array (JsonRpcParameters *params);
/**
 * json_rpc_parameters_dup_array:
 * @params: a #JsonRpcParameters
 *
 * Returns: (transfer full): the array
 */
JsonArray *json_rpc_parameters_dup_array (JsonRpcParameters *params);
/**
 * json_rpc_parameters_get_object:
 * @params: a #JsonRpcParameters
 *
 * Returns: (transfer none): the object
 */
JsonObject *json_rpc_parameters_get_object (JsonRpcParameters *params);
/**
 * json_rpc_parameters_dup_object:
 * @params: a #JsonRpcParameters
 *
 * Returns: (transfer full): the object
 */
JsonObject *json_rpc_parameters_dup_object (JsonRpcParameters *params);
/**
 * json_rpc_parameters_get_params_type:
 * @params: a #JsonRpcParameters
 *
 * Whether the parameters hold nothing, an array or an object.
 */
JsonRpcParameterType json_rpc_parameters_get_params_type (JsonRpcParameters *params);
/**
 * json_rpc_parameters_to_string:
 * @params: a #JsonRpcParameters
 *
 * The parameters as JSON text (transfer none, valid until the next call
 * or the last unref), or NULL when there are none.
 *
 * Returns: (transfer none) (nullable): the JSON text, or NULL
 */
const gchar *json_rpc_parameters_to_string (JsonRpcParameters *params);

/* ---- Responses: the pending answer to an incoming call ---- */

#define JSON_RPC_TYPE_RESPONSE (json_rpc_response_get_type ())
#define JSON_RPC_RESPONSE(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), JSON_RPC_TYPE_RESPONSE, JsonRpcResponse))
#define JSON_RPC_IS_RESPONSE(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), JSON_RPC_TYPE_RESPONSE))

/* The answer the bridge waits for on an incoming request, handed to the
 * procedure or the "request" handler that answers it; the bridge makes
 * them.  The structures hold nothing public. */
typedef struct _JsonRpcResponse JsonRpcResponse;
typedef struct _JsonRpcResponseClass JsonRpcResponseClass;
typedef struct _JsonRpcResponsePrivate JsonRpcResponsePrivate;
struct _JsonRpcResponse {
  GObject parent_instance;
  JsonRpcResponsePrivate *priv;
};
struct _JsonRpcResponseClass {
  GObjectClass parent_class;
};
GType json_rpc_response_get_type (void) G_GNUC_CONST;

/* A response is answered once, from any thread: the answer is handed to
 * the bridge in an idle of the response's main context, which sends it.
 * A second answer is refused with a critical warning (what it hands over
 * is freed all the same).
 *
 * respond answers with @result, which the response takes over (it must
 * not be used afterwards).  The error forms answer with an error: a copy
 * of @error, @error itself (take_error takes it over), or a new error
 * made from @domain, @code and the printf-style @format. */
/**
 * json_rpc_response_respond:
 * @response: a #JsonRpcResponse
 * @result: (transfer full) (nullable): the result, or NULL
 */
void json_rpc_response_respond (JsonRpcResponse *response, JsonNode *result);
/**
 * json_rpc_response_set_from_error:
 * @response: a #JsonRpcResponse
 * @error: the error to answer with, copied
 */
void json_rpc_response_set_from_error (JsonRpcResponse *response, const GError *error);
/**
 * json_rpc_response_take_error:
 * @response: a #JsonRpcResponse
 * @error: (transfer full): the error
 */
void json_rpc_response_take_error (JsonRpcResponse *response, GError *error);
/**
 * json_rpc_response_set_error: (skip)
 * @response: a #JsonRpcResponse
 * @domain: the error's domain; JSON_RPC_ERROR for one of the protocol's codes
 * @code: the error's code, sent to the peer
 * @format: the printf-style format of the error's message
 * @...: the arguments of @format
 */
void json_rpc_response_set_error (
    JsonRpcResponse *response, GQuark domain, gint code, const gchar *format, ...) G_GNUC_PRINTF (4, 5);
/**
 * json_rpc_response_set_error_valist: (skip)
 * @response: a #JsonRpcResponse
 * @domain: the error's domain; JSON_RPC_ERROR for one of the protocol's codes
 * @code: the error's code, sent to the peer
 * @format: the printf-style format of the error's message
 * @args: the arguments of @format
 *
 * Answers with a new error made from @domain, @code, @format and @args.
 */
void json_rpc_response_set_error_valist (JsonRpcResponse *response, GQuark domain, gint code,
    const gchar *format, va_list args) G_GNUC_PRINTF (4, 0);
/**
 * json_rpc_response_get_context:
 * @response: a #JsonRpcResponse
 *
 * The main context the answer is completed in (transfer none).
 *
 * Returns: (transfer none): the main context
 */
GMainContext *json_rpc_response_get_context (JsonRpcResponse *response);
/* The id of the call being answered (transfer none), or NULL for a
 * notification; set keeps a reference on @id. */
/**
 * json_rpc_response_get_id:
 * @response: a #JsonRpcResponse
 *
 * Returns: (transfer none) (nullable): the id, or NULL
 */
JsonRpcId *json_rpc_response_get_id (JsonRpcResponse *response);
/**
 * json_rpc_response_set_id:
 * @response: a #JsonRpcResponse
 * @id: (nullable): the id, or NULL
 */
void json_rpc_response_set_id (JsonRpcResponse *response, JsonRpcId *id);

/* ---- Procedure tables ---- */

/* A local procedure: the call's parameters (none when it had none), the
 * response to answer (a reference the procedure owns; none for a
 * notification) and the user data its table gave. */
typedef void (*JsonRpcProcedure) (JsonNode *params, JsonRpcResponse *response, gpointer user_data);

#define JSON_RPC_TYPE_PROCEDURE_TABLE (json_rpc_procedure_table_get_type ())
#define JSON_RPC_PROCEDURE_TABLE(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), JSON_RPC_TYPE_PROCEDURE_TABLE, JsonRpcProcedureTable))
#define JSON_RPC_IS_PROCEDURE_TABLE(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), JSON_RPC_TYPE_PROCEDURE_TABLE))
#define JSON_RPC_PROCEDURE_TABLE_GET_IFACE(o) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((o), JSON_RPC_TYPE_PROCEDURE_TABLE, JsonRpcProcedureTableInterface))

/* An interface an application implements to give the bridge its local
 * procedures: find looks a method name up, in the bridge's main context. */
typedef struct _JsonRpcProcedureTable JsonRpcProcedureTable;
typedef struct _JsonRpcProcedureTableInterface JsonRpcProcedureTableInterface;
struct _JsonRpcProcedureTableInterface {
  GTypeInterface g_iface;
  JsonRpcProcedure (*find) (JsonRpcProcedureTable *table, const gchar *method, gpointer *user_data);
};
GType json_rpc_procedure_table_get_type (void) G_GNUC_CONST;
/**
 * json_rpc_procedure_table_find: (skip)
 * @table: a #JsonRpcProcedureTable
 * @method: the name of the method called
 * @user_data: (out): where the procedure's user data is put
 *
 * The procedure registered for @method, storing its user data in
 * *@user_data, or NULL when the table has none (or cannot look up).
 */
JsonRpcProcedure json_rpc_procedure_table_find (
    JsonRpcProcedureTable *table, const gchar *method, gpointer *user_data);

/* ---- The bridge ---- */

#define JSON_RPC_TYPE_BRIDGE (json_rpc_bridge_get_type ())
#define JSON_RPC_BRIDGE(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), JSON_RPC_TYPE_BRIDGE, JsonRpcBridge))
#define JSON_RPC_IS_BRIDGE(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), JSON_RPC_TYPE_BRIDGE))
#define JSON_RPC_BRIDGE_CLASS(k) (G_TYPE_CHECK_CLASS_CAST ((k), JSON_RPC_TYPE_BRIDGE, JsonRpcBridgeClass))
#define JSON_RPC_BRIDGE_GET_CLASS(o) \
  (G_TYPE_INSTANCE_GET_CLASS ((o), JSON_RPC_TYPE_BRIDGE, JsonRpcBridgeClass))

/* The endpoint.  The class slots are the default handlers of its signals,
 * emitted in the bridge's main context for each message read: "request"
 * (detailed by the method name; the id carries the pending response) and
 * "notification" for incoming calls, "response" and "error" for replies
 * (an error reply's GError is in the JSON_RPC_ERROR domain with the peer's
 * code).  The arguments are valid only during the emission. */
typedef struct _JsonRpcBridge JsonRpcBridge;
typedef struct _JsonRpcBridgeClass JsonRpcBridgeClass;
typedef struct _JsonRpcBridgePrivate JsonRpcBridgePrivate;
struct _JsonRpcBridge {
  GObject parent_instance;
  JsonRpcBridgePrivate *priv;
};
struct _JsonRpcBridgeClass {
  GObjectClass parent_class;

  void (*request) (JsonRpcBridge *bridge, const gchar *method, JsonNode *params, JsonRpcId *id);
  void (*notification) (JsonRpcBridge *bridge, const gchar *method, JsonNode *params);
  void (*response) (JsonRpcBridge *bridge, JsonNode *result, JsonRpcId *id);
  void (*error) (JsonRpcBridge *bridge, const GError *error, JsonRpcId *id);

  gpointer reserved[4];
};
/* The bridge's type. */
GType json_rpc_bridge_get_type (void) G_GNUC_CONST;

/* A bridge reads and writes JSON-RPC messages on @transport (referenced)
 * and works in the thread-default main context of the thread that made it:
 * incoming calls, signals, time-outs and the callbacks of its calls all run
 * there, so use it from that thread.  Only version 2.0 is accepted.  It
 * answers incoming requests from @procedures (referenced; may be NULL).
 * Returns a new bridge (transfer full). */
/**
 * json_rpc_bridge_new:
 * @transport: (nullable): the transport, or NULL
 * @version: the protocol version; only JSON_RPC_PROTOCOL_VERSION_2_0 is accepted
 *
 * Returns: (transfer full): the new rpc bridge
 */
JsonRpcBridge *json_rpc_bridge_new (GIOStream *transport, JsonRpcProtocolVersion version);
/**
 * json_rpc_bridge_new_with_procedures:
 * @transport: (nullable): the transport, or NULL
 * @procedures: (nullable): the procedures, or NULL
 * @version: the protocol version; only JSON_RPC_PROTOCOL_VERSION_2_0 is accepted
 *
 * Returns: (transfer full): the new rpc bridge
 */
JsonRpcBridge *json_rpc_bridge_new_with_procedures (
    GIOStream *transport, JsonRpcProcedureTable *procedures, JsonRpcProtocolVersion version);

/* The size of the reads from the transport (4096 bytes at first; at least
 * 2); a new size applies from the next read. */
/**
 * json_rpc_bridge_get_buffer_size:
 * @bridge: a #JsonRpcBridge
 *
 * The size of the reads from the transport, in bytes.
 */
gulong json_rpc_bridge_get_buffer_size (JsonRpcBridge *bridge);
/**
 * json_rpc_bridge_set_buffer_size:
 * @bridge: a #JsonRpcBridge
 * @size: the size of the reads from the transport, in bytes, at least 2
 *
 * Sets the size of the reads from the transport.
 */
void json_rpc_bridge_set_buffer_size (JsonRpcBridge *bridge, gulong size);
/* The table incoming requests are looked up in (transfer none; the setter
 * references it, NULL for none). */
/**
 * json_rpc_bridge_get_procedure_table:
 * @bridge: a #JsonRpcBridge
 *
 * Returns: (transfer none) (nullable): the procedure table, or NULL
 */
JsonRpcProcedureTable *json_rpc_bridge_get_procedure_table (JsonRpcBridge *bridge);
/**
 * json_rpc_bridge_set_procedure_table:
 * @bridge: a #JsonRpcBridge
 * @procedures: (nullable): the procedures, or NULL
 */
void json_rpc_bridge_set_procedure_table (JsonRpcBridge *bridge, JsonRpcProcedureTable *procedures);
/* The seconds a call waits for its reply (or a notification to be written)
 * before failing with G_IO_ERROR_TIMED_OUT; 60 at first.  A new value
 * applies to calls made afterwards. */
/**
 * json_rpc_bridge_get_timeout:
 * @bridge: a #JsonRpcBridge
 *
 * The seconds a call waits before it times out.
 */
guint json_rpc_bridge_get_timeout (JsonRpcBridge *bridge);
/**
 * json_rpc_bridge_set_timeout:
 * @bridge: a #JsonRpcBridge
 * @timeout: the seconds a call waits for its reply, or a notification to be written, before it
 *   fails with G_IO_ERROR_TIMED_OUT
 *
 * Sets the seconds a call waits before it times out.
 */
void json_rpc_bridge_set_timeout (JsonRpcBridge *bridge, guint timeout);
/* The transport (transfer none).  Setting another one (referenced) starts
 * reading it afresh; NULL detaches the bridge. */
/**
 * json_rpc_bridge_get_transport:
 * @bridge: a #JsonRpcBridge
 *
 * Returns: (transfer none) (nullable): the transport, or NULL
 */
GIOStream *json_rpc_bridge_get_transport (JsonRpcBridge *bridge);
/**
 * json_rpc_bridge_set_transport:
 * @bridge: a #JsonRpcBridge
 * @transport: (nullable): the transport, or NULL
 */
void json_rpc_bridge_set_transport (JsonRpcBridge *bridge, GIOStream *transport);
/**
 * json_rpc_bridge_get_version:
 * @bridge: a #JsonRpcBridge
 *
 * The protocol version, always 2.0.
 */
JsonRpcProtocolVersion json_rpc_bridge_get_version (JsonRpcBridge *bridge);

/* Sends a notification of @method (escaped into the message) with
 * @params: none or JsonRpcParameters, a JsonArray or JsonObject (read, not
 * kept), or @params as verbatim JSON text that the caller vouches for.
 * @callback runs in the bridge's main context once the message was
 * written; _finish then returns NULL (no error), or NULL with @error set
 * when writing failed or timed out.  Cancelling @cancellable before the
 * message is written drops it and completes with NULL and no error. */
/**
 * json_rpc_bridge_notify_async:
 * @bridge: a #JsonRpcBridge
 * @method: the name of the method, escaped into the message
 * @params: (nullable): the parameters, or NULL for none
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called once the call is done, or NULL
 * @user_data: data for @callback
 */
void json_rpc_bridge_notify_async (JsonRpcBridge *bridge, const gchar *method, JsonRpcParameters *params,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * json_rpc_bridge_notify_finish:
 * @bridge: a #JsonRpcBridge
 * @result: the #GAsyncResult given to the callback of json_rpc_bridge_notify_async()
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): NULL
 */
JsonNode *json_rpc_bridge_notify_finish (JsonRpcBridge *bridge, GAsyncResult *result, GError **error);
/**
 * json_rpc_bridge_notify_with_array_async:
 * @bridge: a #JsonRpcBridge
 * @method: the name of the method, escaped into the message
 * @params: the positional parameters, read and not kept
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called once the call is done, or NULL
 * @user_data: data for @callback
 */
void json_rpc_bridge_notify_with_array_async (JsonRpcBridge *bridge, const gchar *method, JsonArray *params,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * json_rpc_bridge_notify_with_array_finish:
 * @bridge: a #JsonRpcBridge
 * @result: the #GAsyncResult given to the callback of json_rpc_bridge_notify_with_array_async()
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): NULL
 */
JsonNode *json_rpc_bridge_notify_with_array_finish (
    JsonRpcBridge *bridge, GAsyncResult *result, GError **error);
/**
 * json_rpc_bridge_notify_with_object_async:
 * @bridge: a #JsonRpcBridge
 * @method: the name of the method, escaped into the message
 * @params: the named parameters, read and not kept
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called once the call is done, or NULL
 * @user_data: data for @callback
 */
void json_rpc_bridge_notify_with_object_async (JsonRpcBridge *bridge, const gchar *method, JsonObject *params,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * json_rpc_bridge_notify_with_object_finish:
 * @bridge: a #JsonRpcBridge
 * @result: the #GAsyncResult given to the callback of json_rpc_bridge_notify_with_object_async()
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): NULL
 */
JsonNode *json_rpc_bridge_notify_with_object_finish (
    JsonRpcBridge *bridge, GAsyncResult *result, GError **error);
/**
 * json_rpc_bridge_notify_verbatim_async:
 * @bridge: a #JsonRpcBridge
 * @method: the name of the method, escaped into the message
 * @params: the parameters as JSON text, an array or an object, sent as they are: the caller vouches
 *   for them
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called once the call is done, or NULL
 * @user_data: data for @callback
 */
void json_rpc_bridge_notify_verbatim_async (JsonRpcBridge *bridge, const gchar *method, const gchar *params,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * json_rpc_bridge_notify_verbatim_finish:
 * @bridge: a #JsonRpcBridge
 * @result: the #GAsyncResult given to the callback of json_rpc_bridge_notify_verbatim_async()
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): NULL
 */
JsonNode *json_rpc_bridge_notify_verbatim_finish (
    JsonRpcBridge *bridge, GAsyncResult *result, GError **error);

/* Sends a request of @method with @params as for the notifications and
 * waits for the reply with the same id.  @callback runs in the bridge's
 * main context; _finish returns the result (transfer full: a new JsonNode
 * to json_node_unref()), or NULL with @error set: the peer's error, a
 * write error or G_IO_ERROR_TIMED_OUT.  A cancelled request completes with
 * NULL and no error; its reply, if any, is ignored.  Each _finish accepts
 * only results of its own _async call (a critical warning otherwise). */
/**
 * json_rpc_bridge_request_async:
 * @bridge: a #JsonRpcBridge
 * @method: the name of the method, escaped into the message
 * @params: (nullable): the parameters, or NULL for none
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called once the call is done, or NULL
 * @user_data: data for @callback
 */
void json_rpc_bridge_request_async (JsonRpcBridge *bridge, const gchar *method, JsonRpcParameters *params,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * json_rpc_bridge_request_finish:
 * @bridge: a #JsonRpcBridge
 * @result: the #GAsyncResult given to the callback of json_rpc_bridge_request_async()
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result, or NULL
 */
JsonNode *json_rpc_bridge_request_finish (JsonRpcBridge *bridge, GAsyncResult *result, GError **error);
/**
 * json_rpc_bridge_request_with_array_async:
 * @bridge: a #JsonRpcBridge
 * @method: the name of the method, escaped into the message
 * @params: the positional parameters, read and not kept
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called once the call is done, or NULL
 * @user_data: data for @callback
 */
void json_rpc_bridge_request_with_array_async (JsonRpcBridge *bridge, const gchar *method, JsonArray *params,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * json_rpc_bridge_request_with_array_finish:
 * @bridge: a #JsonRpcBridge
 * @result: the #GAsyncResult given to the callback of json_rpc_bridge_request_with_array_async()
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result, or NULL
 */
JsonNode *json_rpc_bridge_request_with_array_finish (
    JsonRpcBridge *bridge, GAsyncResult *result, GError **error);
/**
 * json_rpc_bridge_request_with_object_async:
 * @bridge: a #JsonRpcBridge
 * @method: the name of the method, escaped into the message
 * @params: the named parameters, read and not kept
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called once the call is done, or NULL
 * @user_data: data for @callback
 */
void json_rpc_bridge_request_with_object_async (JsonRpcBridge *bridge, const gchar *method,
    JsonObject *params, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * json_rpc_bridge_request_with_object_finish:
 * @bridge: a #JsonRpcBridge
 * @result: the #GAsyncResult given to the callback of json_rpc_bridge_request_with_object_async()
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result, or NULL
 */
JsonNode *json_rpc_bridge_request_with_object_finish (
    JsonRpcBridge *bridge, GAsyncResult *result, GError **error);
/**
 * json_rpc_bridge_request_verbatim_async:
 * @bridge: a #JsonRpcBridge
 * @method: the name of the method, escaped into the message
 * @params: the parameters as JSON text, an array or an object, sent as they are: the caller vouches
 *   for them
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called once the call is done, or NULL
 * @user_data: data for @callback
 */
void json_rpc_bridge_request_verbatim_async (JsonRpcBridge *bridge, const gchar *method, const gchar *params,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * json_rpc_bridge_request_verbatim_finish:
 * @bridge: a #JsonRpcBridge
 * @result: the #GAsyncResult given to the callback of json_rpc_bridge_request_verbatim_async()
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result, or NULL
 */
JsonNode *json_rpc_bridge_request_verbatim_finish (
    JsonRpcBridge *bridge, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
