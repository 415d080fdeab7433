/* Fetching, parsing and showing a target's OS-data tables.  */

#include "defs.h"
#include "osdata.h"
#include "cleanups.h"
#include "init.h"
#include "target.h"
#include "ui-out.h"
#include "utils.h"
#include "xml-support.h"
#include "cli/cli-decode.h"

#include <cstring>
#include <string>

namespace
{

struct osdata_parsing_data
{
  struct osdata *osdata = nullptr;
  std::string property_name;
};

void
osdata_start_osdata (struct xml_parser_state *parser,
		     const struct xml_element_rule *, void *user_data,
		     xml_value_vector &attributes)
{
  struct osdata_parsing_data *data = (struct osdata_parsing_data *) user_data;
  if (data->osdata != nullptr)
    xml_parser_error (parser, "Seen more than on osdata element");
  const char *type
    = (const char *) xml_attribute_lookup (attributes, "type")->value;
  data->osdata = new struct osdata;
  data->osdata->type = type;
}

void
osdata_start_item (struct xml_parser_state *, const struct xml_element_rule *,
		   void *user_data, xml_value_vector &)
{
  struct osdata_parsing_data *data = (struct osdata_parsing_data *) user_data;
  data->osdata->items.emplace_back ();
}

void
osdata_start_column (struct xml_parser_state *,
		     const struct xml_element_rule *, void *user_data,
		     xml_value_vector &attributes)
{
  struct osdata_parsing_data *data = (struct osdata_parsing_data *) user_data;
  data->property_name
    = (const char *) xml_attribute_lookup (attributes, "name")->value;
}

void
osdata_end_column (struct xml_parser_state *, const struct xml_element_rule *,
		   void *user_data, const char *body_text)
{
  struct osdata_parsing_data *data = (struct osdata_parsing_data *) user_data;
  data->osdata->items.back ().columns.emplace_back (data->property_name,
						    body_text);
}

const struct xml_attribute_rule column_attributes[] = {
  { "name", 0, nullptr, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule item_children[] = {
  { "column", column_attributes, nullptr,
    XML_ELEMENT_REPEATABLE | XML_ELEMENT_OPTIONAL, osdata_start_column,
    osdata_end_column },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

const struct xml_attribute_rule osdata_attributes[] = {
  { "type", 0, nullptr, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule osdata_children[] = {
  { "item", nullptr, item_children,
    XML_ELEMENT_REPEATABLE | XML_ELEMENT_OPTIONAL, osdata_start_item,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule osdata_elements[] = {
  { "osdata", osdata_attributes, osdata_children, 0, osdata_start_osdata,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

void
osdata_free_cleanup (void *arg)
{
  osdata_free ((struct osdata *) arg);
}

} // namespace

struct osdata *
osdata_parse (const char *xml)
{
  struct osdata_parsing_data data;
  int status;
  try
    {
      status = xml_parse_document ("osdata", "osdata.dtd", osdata_elements,
				   xml, &data);
    }
  catch (...)
    {
      osdata_free (data.osdata);
      throw;
    }
  if (status != 0)
    {
      osdata_free (data.osdata);
      return nullptr;
    }
  return data.osdata;
}

struct osdata *
osdata_fetch (const char *type)
{
  struct osdata *osdata = nullptr;
  char *xml = target_get_osdata (type);
  if (xml != nullptr)
    {
      if (xml[0] == '\0')
	{
	  if (type != nullptr)
	    emit_warning ("Empty data returned by target.  Wrong osdata "
			  "type?");
	  else
	    emit_warning ("Empty type list returned by target.  No type "
			  "data?");
	}
      else
	{
	  try
	    {
	      osdata = osdata_parse (xml);
	    }
	  catch (...)
	    {
	      mem_free (xml);
	      throw;
	    }
	}
      mem_free (xml);
    }
  if (osdata == nullptr)
    raise_error ("Can not fetch data now.");
  return osdata;
}

const char *
osdata_column_value (const struct osdata_item *item, const char *name)
{
  for (const auto &column : item->columns)
    if (column.first == name)
      return column.second.c_str ();
  return nullptr;
}

void
osdata_free (struct osdata *osdata)
{
  delete osdata;
}

struct cleanup *
osdata_free_cleanup_push (struct osdata *osdata)
{
  return cleanup_push (osdata_free_cleanup, osdata);
}

void
osdata_info_command (char *type, int)
{
  struct ui_out *uiout = current_uiout;
  if (type != nullptr && *type == '\0')
    type = nullptr;

  struct osdata *osdata = osdata_fetch (type);
  struct cleanup *old_chain = osdata_free_cleanup_push (osdata);

  if (type == nullptr && osdata->items.empty ())
    raise_error ("Available types of OS data not reported.");

  int ncols = 0;
  int col_to_skip = -1;
  const struct osdata_item *last = nullptr;
  if (!osdata->items.empty ())
    {
      last = &osdata->items.back ();
      ncols = (int) last->columns.size ();
      /* The "Title" column of the type list serves front-end menus.  */
      if (type == nullptr && !ui_out_is_mi_like_p (uiout))
	for (int ix = 0; ix < (int) last->columns.size (); ix++)
	  if (last->columns[ix].first == "Title")
	    col_to_skip = ix;
      if (col_to_skip >= 0)
	ncols--;
    }

  out_table_begin_scoped (uiout, ncols, (int) osdata->items.size (),
			  "OSDataTable");

  if (last != nullptr)
    for (int ix = 0; ix < (int) last->columns.size (); ix++)
      {
	if (ix == col_to_skip)
	  continue;
	std::string col_name = string_printf ("col%d", ix);
	out_table_header (uiout, 10, OUT_ALIGN_LEFT, col_name.c_str (),
			  last->columns[ix].first.c_str ());
      }

  out_table_body (uiout);

  for (const struct osdata_item &item : osdata->items)
    {
      out_tuple_begin (uiout, "item");
      for (int ix = 0; ix < (int) item.columns.size (); ix++)
	{
	  if (ix == col_to_skip)
	    continue;
	  std::string col_name = string_printf ("col%d", ix);
	  out_field_string (uiout, col_name.c_str (),
			    item.columns[ix].second.c_str ());
	}
      out_tuple_end (uiout);
      out_text (uiout, "\n");
    }

  cleanup_run_to (old_chain);
}

void
_initialize_osdata (void)
{
  install_info_cmd ("os", osdata_info_command, "Show OS data ARG.");
}
