/* The phone-service bindings register their types.  */
#include <libjamet-glib-2/nebrill-core.h>

int
main (void)
{
  return G_TYPE_IS_ENUM (nebrill_usage_resource_policy_get_type ()) ? 0 : 1;
}
