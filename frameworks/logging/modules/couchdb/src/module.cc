// Entry point of the document-database module.
#include <xekamber/xeltor-couchdb.h>

void
xeltor_module_load (GTypeModule *module)
{
  g_type_module_set_name (module, "couchdb");
  xeltor_couchdb_appender_register (module);
  xeltor_couchdb_layout_register (module);
}
