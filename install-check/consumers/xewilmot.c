/* Ids and parameters print as the bridge writes them.  */
#include <string.h>
#include <xewilmot/json-rpc.h>

int
main (void)
{
  JsonRpcId *id = json_rpc_id_new_from_string ("a");
  JsonRpcParameters *params = json_rpc_parameters_new ();
  JsonArray *array = json_array_new ();
  json_rpc_parameters_take_array (params, array);
  int ok = strcmp (json_rpc_id_to_string (id), "\"a\"") == 0
           && strcmp (json_rpc_parameters_to_string (params), "[]") == 0;
  json_rpc_parameters_unref (params);
  json_rpc_id_unref (id);
  return ok ? 0 : 1;
}
