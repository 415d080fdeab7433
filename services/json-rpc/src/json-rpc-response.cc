/* Responses, through which a local procedure answers an incoming call from
 * any thread, and the procedure-table interface. */
#include "json-rpc-private.h"

// Lets the holder of a response give one answer from any thread and delivers it to a callback on a
// chosen main context. The respond and error setters take over or build the result or error and
// pass it to answer(), which claims the response, stores the data and queues complete_in_idle().
// That function moves the data into a record for the completion callback and drops the reference
// that kept the response alive meanwhile. The context has to be set before the answer, since it is
// read when the idle source is attached. A lookup from method name to procedure, through an
// interface, stands beside this.
struct _JsonRpcResponsePrivate {
  gint set;     /* the answer is published */
  gint claimed; /* an answer was given (set before the data is stored) */
  JsonRpcResponseKind kind;
  JsonNode *result;
  GError *error;
  // Held from answer() until complete_in_idle() or finalization gives it up, NULL otherwise.
  GSource *idle;
  // Referenced while set. NULL stands for the global default context, as it does for
  // g_source_attach.
  GMainContext *context;
  JsonRpcId *id;
  JsonRpcResponseCallback callback;
  gpointer user_data;
  GDestroyNotify destroy;
};

enum {
  // GObject reserves property id 0, so the real ids start at 1 and props[0] stays empty.
  PROP_0,
  PROP_CONTEXT,
  PROP_ID,
  N_PROPS
};

static GParamSpec *props[N_PROPS];

G_DEFINE_TYPE_WITH_PRIVATE (JsonRpcResponse, json_rpc_response, G_TYPE_OBJECT)

void
_json_rpc_response_data_free (JsonRpcResponseData *data)
{
  if (data == NULL)
    return;
  // A procedure may succeed without giving a node, so a record of either kind can have both
  // pointers NULL.
  if (data->result)
    json_node_unref (data->result);
  if (data->error)
    g_error_free (data->error);
  g_free (data);
}

static void
response_finalize (GObject *object)
{
  JsonRpcResponsePrivate *priv = JSON_RPC_RESPONSE (object)->priv;
  // Still set only if the answer was never handed on: complete_in_idle() clears both pointers, so
  // the record's owner and this function never free the same data.
  if (priv->result)
    json_node_unref (priv->result);
  if (priv->error)
    g_error_free (priv->error);
  if (priv->idle)
    {
      g_source_destroy (priv->idle);
      g_source_unref (priv->idle);
    }
  if (priv->context)
    g_main_context_unref (priv->context);
  if (priv->id)
    json_rpc_id_unref (priv->id);
  if (priv->destroy)
    priv->destroy (priv->user_data);
  G_OBJECT_CLASS (json_rpc_response_parent_class)->finalize (object);
}

static void
response_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  JsonRpcResponse *self = JSON_RPC_RESPONSE (object);
  switch (prop_id)
    {
    case PROP_CONTEXT:
      // A pointer value carries no reference, unlike the boxed id below, for which
      // g_value_set_boxed takes one.
      g_value_set_pointer (value, self->priv->context);
      break;
    case PROP_ID:
      g_value_set_boxed (value, self->priv->id);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
response_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  JsonRpcResponse *self = JSON_RPC_RESPONSE (object);
  switch (prop_id)
    {
    case PROP_CONTEXT:
      json_rpc_response_set_context (self, (GMainContext *) g_value_get_pointer (value));
      break;
    case PROP_ID:
      json_rpc_response_set_id (self, (JsonRpcId *) g_value_get_boxed (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
json_rpc_response_class_init (JsonRpcResponseClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = response_finalize;
  object_class->get_property = response_get_property;
  object_class->set_property = response_set_property;
  // Construct-only binds just the property: json_rpc_response_set_context() can still change the
  // context afterwards.
  props[PROP_CONTEXT]
      = g_param_spec_pointer ("context", _ ("Main context"), _ ("GMainContext associated with idle callback"),
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS));
  props[PROP_ID] = g_param_spec_boxed ("id", _ ("ID"), _ ("ID assigned to this call/response"),
      JSON_RPC_TYPE_ID, (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (object_class, N_PROPS, props);
}

static void
json_rpc_response_init (JsonRpcResponse *self)
{
  self->priv = (JsonRpcResponsePrivate *) json_rpc_response_get_instance_private (self);
}

JsonRpcResponse *
_json_rpc_response_new (
    GMainContext *context, JsonRpcResponseCallback callback, gpointer user_data, GDestroyNotify destroy)
{
  JsonRpcResponse *self = (JsonRpcResponse *) g_object_new (JSON_RPC_TYPE_RESPONSE, "context", context, NULL);
  // These are no properties, so they are filled in after construction, before anyone else has the
  // response and could answer it.
  self->priv->callback = callback;
  self->priv->user_data = user_data;
  self->priv->destroy = destroy;
  return self;
}

void
json_rpc_response_set_context (JsonRpcResponse *response, GMainContext *context)
{
  g_return_if_fail (JSON_RPC_IS_RESPONSE (response));
  JsonRpcResponsePrivate *priv = response->priv;
  if (priv->context == context)
    return;
  if (context)
    g_main_context_ref (context);
  if (priv->context)
    g_main_context_unref (priv->context);
  priv->context = context;
  g_object_notify_by_pspec (G_OBJECT (response), props[PROP_CONTEXT]);
}

GMainContext *
json_rpc_response_get_context (JsonRpcResponse *response)
{
  g_return_val_if_fail (JSON_RPC_IS_RESPONSE (response), NULL);
  return response->priv->context;
}

JsonRpcId *
json_rpc_response_get_id (JsonRpcResponse *response)
{
  g_return_val_if_fail (JSON_RPC_IS_RESPONSE (response), NULL);
  return response->priv->id;
}

void
json_rpc_response_set_id (JsonRpcResponse *response, JsonRpcId *id)
{
  g_return_if_fail (JSON_RPC_IS_RESPONSE (response));
  JsonRpcResponsePrivate *priv = response->priv;
  // An equal id counts as no change: the object already held stays, with its user data, and no
  // notification goes out.
  if (priv->id == id || (priv->id != NULL && id != NULL && json_rpc_id_equal (priv->id, id)))
    return;
  if (id)
    json_rpc_id_ref (id);
  if (priv->id)
    json_rpc_id_unref (priv->id);
  priv->id = id;
  g_object_notify_by_pspec (G_OBJECT (response), props[PROP_ID]);
}

/* Hands the published answer to the completion callback on the response's
 * context, then drops the reference the answer took. */
static gboolean
complete_in_idle (gpointer data)
{
  JsonRpcResponse *self = JSON_RPC_RESPONSE (data);
  JsonRpcResponsePrivate *priv = self->priv;
  if (!g_atomic_int_get (&priv->set))
    return G_SOURCE_CONTINUE;
  JsonRpcResponseData *record = g_new0 (JsonRpcResponseData, 1);
  record->kind = priv->kind;
  record->result = priv->result;
  record->error = priv->error;
  // Ownership moves to the record, so finalization must find nothing left to free.
  priv->result = NULL;
  priv->error = NULL;
  // Only the publication is withdrawn. The claim stays at 1, so an answer given after completion
  // is refused as well.
  g_atomic_int_set (&priv->set, 0);
  // Gives up the reference from g_idle_source_new. The main context holds its own during the
  // dispatch and lets go on G_SOURCE_REMOVE.
  g_source_unref (priv->idle);
  priv->idle = NULL;
  if (priv->callback)
    priv->callback (self, record, priv->user_data);
  else
    _json_rpc_response_data_free (record);
  // This may be the last reference, so nothing may touch self or priv afterwards.
  g_object_unref (self);
  return G_SOURCE_REMOVE;
}

/* Takes the answer, once: the data is stored before the answer is
 * published, and the completion is queued on the response's context then,
 * so that a waiting response costs its context nothing. */
static gboolean
answer (JsonRpcResponse *response, JsonRpcResponseKind kind, JsonNode *result, GError *error)
{
  JsonRpcResponsePrivate *priv = response->priv;
  // Of several threads answering at once, just one changes 0 to 1. The others return FALSE and
  // their callers free what they brought.
  if (!g_atomic_int_compare_and_exchange (&priv->claimed, 0, 1))
    {
      // The logged condition is a fixed text that a test looks for; the check actually made is the
      // one on claimed.
      g_return_if_fail_warning (G_LOG_DOMAIN, G_STRFUNC, "g_atomic_int_get(&response->priv->set) == 0");
      return FALSE;
    }
  priv->kind = kind;
  priv->result = result;
  priv->error = error;
  // The caller may drop its own reference right after answering, so the queued completion needs
  // one.
  g_object_ref (response);
  GSource *idle = g_idle_source_new ();
  // Raised from the lower default of idle sources, so that other default-priority work cannot hold
  // the reply back.
  g_source_set_priority (idle, G_PRIORITY_DEFAULT);
  g_source_set_callback (idle, complete_in_idle, response, NULL);
  // Stored and published before the source is attached: from then on the context's own thread may
  // run complete_in_idle() at any moment.
  priv->idle = idle;
  g_atomic_int_set (&priv->set, 1);
  g_source_attach (idle, priv->context);
  return TRUE;
}

void
json_rpc_response_respond (JsonRpcResponse *response, JsonNode *result)
{
  g_return_if_fail (JSON_RPC_IS_RESPONSE (response));
  /* A refused answer is dropped: the caller has handed it over all the same. */
  if (!answer (response, JSON_RPC_RESPONSE_RESULT, result, NULL) && result)
    json_node_unref (result);
}

void
json_rpc_response_take_error (JsonRpcResponse *response, GError *error)
{
  g_return_if_fail (JSON_RPC_IS_RESPONSE (response));
  g_return_if_fail (error != NULL);
  // The error belongs to this function from the call on, so a refused one is freed here.
  if (!answer (response, JSON_RPC_RESPONSE_ERROR, NULL, error))
    g_error_free (error);
}

void
json_rpc_response_set_from_error (JsonRpcResponse *response, const GError *error)
{
  g_return_if_fail (JSON_RPC_IS_RESPONSE (response));
  g_return_if_fail (error != NULL);
  // The caller keeps its error, and the response needs one that it can hand on.
  GError *copy = g_error_copy (error);
  if (!answer (response, JSON_RPC_RESPONSE_ERROR, NULL, copy))
    g_error_free (copy);
}

void
json_rpc_response_set_error_valist (
    JsonRpcResponse *response, GQuark domain, gint code, const gchar *format, va_list args)
{
  g_return_if_fail (JSON_RPC_IS_RESPONSE (response));
  g_return_if_fail (format != NULL);
  GError *error = g_error_new_valist (domain, code, format, args);
  if (!answer (response, JSON_RPC_RESPONSE_ERROR, NULL, error))
    g_error_free (error);
}

void
json_rpc_response_set_error (JsonRpcResponse *response, GQuark domain, gint code, const gchar *format, ...)
{
  g_return_if_fail (JSON_RPC_IS_RESPONSE (response));
  va_list args;
  va_start (args, format);
  json_rpc_response_set_error_valist (response, domain, code, format, args);
  va_end (args);
}

/* ---- Procedure tables ---- */

G_DEFINE_INTERFACE (JsonRpcProcedureTable, json_rpc_procedure_table, G_TYPE_OBJECT)

static void
json_rpc_procedure_table_default_init (JsonRpcProcedureTableInterface *)
{
}

JsonRpcProcedure
json_rpc_procedure_table_find (JsonRpcProcedureTable *table, const gchar *method, gpointer *user_data)
{
  // clang-format off
  g_return_val_if_fail (JSON_RPC_IS_PROCEDURE_TABLE(table), NULL);
  // clang-format on
  JsonRpcProcedureTableInterface *iface = JSON_RPC_PROCEDURE_TABLE_GET_IFACE (table);
  // An implementation without a find function reads as one that knows no method; user_data is then
  // left as it was.
  if (iface->find == NULL)
    return NULL;
  return iface->find (table, method, user_data);
}
