/* What the library's parts share and keep from applications. */
#ifndef XEWILMOT_JSON_RPC_PRIVATE_H
#define XEWILMOT_JSON_RPC_PRIVATE_H

#include <xewilmot/json-rpc.h>

#include <glib/gi18n-lib.h>

G_BEGIN_DECLS

/* Appends the text as the contents of a JSON string: the double quote, the
 * backslash and the control characters escaped, everything else as it is. */
void _json_rpc_append_escaped (GString *out, const gchar *text);

/* The response tied to the id of an incoming request (not owned). */
void _json_rpc_id_set_user_data (JsonRpcId *id, gpointer data);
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

void _json_rpc_response_data_free (JsonRpcResponseData *data);

typedef void (*JsonRpcResponseCallback) (
    JsonRpcResponse *response, JsonRpcResponseData *data, gpointer user_data);

/* A response that completes on the context (the global default one when
 * none) by calling the callback once it is answered; destroy frees the user
 * data when the response goes. */
JsonRpcResponse *_json_rpc_response_new (
    GMainContext *context, JsonRpcResponseCallback callback, gpointer user_data, GDestroyNotify destroy);
void json_rpc_response_set_context (JsonRpcResponse *response, GMainContext *context);

G_END_DECLS

#endif
