/* What the library's parts share and keep from applications. */
#ifndef XEWILMOT_JSON_RPC_PRIVATE_H
#define XEWILMOT_JSON_RPC_PRIVATE_H

#include <xewilmot/json-rpc.h>

#include <glib/gi18n-lib.h>

G_BEGIN_DECLS

/**
 * _json_rpc_append_escaped:
 * @out: the string to append to
 * @text: the text to escape, in UTF-8
 *
 * Appends the text as the contents of a JSON string: the double quote, the backslash and the
 * control characters escaped, everything else as it is.
 */
void _json_rpc_append_escaped (GString *out, const gchar *text);

/* The response tied to the id of an incoming request (not owned). */
/**
 * _json_rpc_id_set_user_data:
 * @id: the id of an incoming request
 * @data: the response waiting for the request's answer, not referenced
 */
void _json_rpc_id_set_user_data (JsonRpcId *id, gpointer data);
/**
 * _json_rpc_id_get_user_data:
 * @id: the id of an incoming request
 *
 * The response set with _json_rpc_id_set_user_data(), or NULL.
 *
 * Returns: (transfer none) (nullable): the response, or NULL
 */
gpointer _json_rpc_id_get_user_data (JsonRpcId *id);

/* What a response was answered with, handed to its completion callback,
 * which owns it and frees it with _json_rpc_response_data_free. */
typedef enum {
  JSON_RPC_RESPONSE_RESULT = 0,
  JSON_RPC_RESPONSE_ERROR = 1
} JsonRpcResponseKind;

typedef struct {
  JsonRpcResponseKind kind;
  JsonNode *result; /* kind RESULT; none when the procedure gave none */
  GError *error;    /* kind ERROR */
} JsonRpcResponseData;

/**
 * _json_rpc_response_data_free:
 * @data: the answer, freed with its result or error
 *
 * Frees an answer handed to a completion callback.
 */
void _json_rpc_response_data_free (JsonRpcResponseData *data);

typedef void (*JsonRpcResponseCallback) (
    JsonRpcResponse *response, JsonRpcResponseData *data, gpointer user_data);

/**
 * _json_rpc_response_new:
 * @context: the main context to complete in, NULL for the global default one
 * @callback: called once with the answer
 * @user_data: data for @callback
 * @destroy: frees @user_data when the response goes, or NULL
 *
 * A response that completes on the context (the global default one when none) by calling the
 * callback once it is answered; destroy frees the user data when the response goes.
 *
 * Returns: (transfer full): the response
 */
JsonRpcResponse *_json_rpc_response_new (
    GMainContext *context, JsonRpcResponseCallback callback, gpointer user_data, GDestroyNotify destroy);
/**
 * json_rpc_response_set_context:
 * @response: a #JsonRpcResponse not yet answered
 * @context: the main context to complete in, NULL for the global default one
 *
 * Sets the main context the answer is completed in.
 */
void json_rpc_response_set_context (JsonRpcResponse *response, GMainContext *context);

G_END_DECLS

#endif
