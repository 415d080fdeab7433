/* libFuzzer harness of the bridge's reading side: the input (after its
 * first byte, which sets the receiving buffer's size) is what a peer sends
 * on the stream; the bridge cuts it into texts, dispatches them to a table
 * of procedures that echo, fail or answer late, and writes its replies to
 * memory, until the stream ends.  A critical warning of the library is a
 * fault: outside input must never reach one. */
#include <xewilmot/json-rpc.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<JsonRpcResponse *> kept;

void
echo (JsonNode *params, JsonRpcResponse *response, gpointer)
{
  if (response)
    {
      json_rpc_response_respond (response, params ? json_node_copy (params) : NULL);
      g_object_unref (response);
    }
}

void
fail (JsonNode *, JsonRpcResponse *response, gpointer)
{
  if (response)
    {
      json_rpc_response_set_error (response, JSON_RPC_ERROR, JSON_RPC_ERROR_INTERNAL, "failed \"%s\"", "\n");
      g_object_unref (response);
    }
}

void
keep (JsonNode *, JsonRpcResponse *response, gpointer)
{
  if (response)
    kept.push_back (response);
}

typedef struct {
  GObject parent;
} FuzzTable;
typedef struct {
  GObjectClass parent;
} FuzzTableClass;

JsonRpcProcedure
fuzz_table_find (JsonRpcProcedureTable *, const gchar *method, gpointer *user_data)
{
  *user_data = NULL;
  if (strcmp (method, "echo") == 0)
    return echo;
  if (strcmp (method, "fail") == 0)
    return fail;
  if (strcmp (method, "keep") == 0)
    return keep;
  return NULL;
}

void
fuzz_table_iface_init (JsonRpcProcedureTableInterface *iface)
{
  iface->find = fuzz_table_find;
}

G_DEFINE_TYPE_WITH_CODE (FuzzTable, fuzz_table, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (JSON_RPC_TYPE_PROCEDURE_TABLE, fuzz_table_iface_init))

void
fuzz_table_class_init (FuzzTableClass *)
{
}

void
fuzz_table_init (FuzzTable *)
{
}

void
quiet (const gchar *, GLogLevelFlags, const gchar *, gpointer)
{
}

void
drain_context (void)
{
  while (g_main_context_pending (NULL))
    g_main_context_iteration (NULL, FALSE);
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  /* Warnings about errors the peer reports are expected; criticals are not. */
  g_log_set_handler ("JSON-RPC", G_LOG_LEVEL_WARNING, quiet, NULL);
  g_log_set_always_fatal ((GLogLevelFlags) (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  gulong buffer_size = 2 + data[0] % 61;
  GInputStream *in
      = g_memory_input_stream_new_from_data (g_memdup2 (data + 1, size - 1), (gssize) (size - 1), g_free);
  GOutputStream *out = g_memory_output_stream_new_resizable ();
  GIOStream *io = g_simple_io_stream_new (in, out);
  JsonRpcProcedureTable *table = (JsonRpcProcedureTable *) g_object_new (fuzz_table_get_type (), NULL);
  JsonRpcBridge *bridge = (JsonRpcBridge *) g_object_new (
      JSON_RPC_TYPE_BRIDGE, "buffer-size", buffer_size, "procedure-table", table, "transport", io, NULL);
  drain_context ();
  /* Late answers, then the bridge goes with the responses' replies queued. */
  for (size_t i = 0; i < kept.size (); i++)
    {
      if (i % 2 == 0)
        json_rpc_response_respond (kept[i], json_node_new (JSON_NODE_NULL));
      g_object_unref (kept[i]);
    }
  kept.clear ();
  drain_context ();
  g_object_unref (bridge);
  drain_context ();
  g_object_unref (table);
  g_object_unref (io);
  g_object_unref (in);
  g_object_unref (out);
  return 0;
}
