// Entry point of the layouts module.
#include <xejotal/xeltor-layouts.h>

void
xeltor_module_load (GTypeModule *module)
{
  g_type_module_set_name (module, "core-layouts");
  xeltor_date_layout_register (module);
  xeltor_html_layout_register (module);
  xeltor_pattern_converter_register (module);
  xeltor_pattern_parser_register (module);
  xeltor_pattern_layout_register (module);
  xeltor_simple_layout_register (module);
  xeltor_ttcc_layout_register (module);
  xeltor_xml_layout_register (module);
}
