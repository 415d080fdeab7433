// Entry point of the appenders module.
#include <xeinova/xeltor-appenders.h>

// Gives the module its name and registers its types; some register calls also register their
// parent type first, and repeating that for one module is harmless.
void
xeltor_module_load (GTypeModule *module)
{
  g_type_module_set_name (module, "core-appenders");
  xeltor_async_appender_register (module);
  xeltor_writer_appender_register (module);
  xeltor_console_appender_register (module);
  xeltor_counting_quiet_writer_register (module);
  xeltor_file_appender_register (module);
  xeltor_null_appender_register (module);
  xeltor_quiet_writer_register (module);
  xeltor_rolling_file_appender_register (module);
  xeltor_syslog_appender_register (module);
}
