/* Parsing memory maps.  */

#include "defs.h"
#include "memory-map.h"
#include "xml-support.h"
#include "utils.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{

struct memory_map_parsing_data
{
  std::vector<struct mem_region> regions;
  std::string property_name;
};

void
memory_map_start_memory (struct xml_parser_state *,
			 const struct xml_element_rule *, void *user_data,
			 xml_value_vector &attributes)
{
  struct memory_map_parsing_data *data
    = (struct memory_map_parsing_data *) user_data;
  ULONGEST start = *(ULONGEST *) attributes[0].value;
  ULONGEST length = *(ULONGEST *) attributes[1].value;
  ULONGEST type = *(ULONGEST *) attributes[2].value;

  struct mem_region r = {};
  r.lo = start;
  r.hi = start + length;
  r.enabled_p = 1;
  r.attrib.mode = (enum mem_access_mode) type;
  r.attrib.blocksize = -1;
  data->regions.push_back (r);
}

void
memory_map_end_memory (struct xml_parser_state *parser,
		       const struct xml_element_rule *, void *user_data,
		       const char *)
{
  struct memory_map_parsing_data *data
    = (struct memory_map_parsing_data *) user_data;
  const struct mem_region &r = data->regions.back ();
  if (r.attrib.mode == MEM_FLASH && r.attrib.blocksize == -1)
    xml_parser_error (parser, "Flash block size is not set");
}

void
memory_map_start_property (struct xml_parser_state *,
			   const struct xml_element_rule *, void *user_data,
			   xml_value_vector &attributes)
{
  struct memory_map_parsing_data *data
    = (struct memory_map_parsing_data *) user_data;
  const char *name = (const char *) attributes[0].value;
  data->property_name.assign (name, strnlen (name, 31));
}

void
memory_map_end_property (struct xml_parser_state *parser,
			 const struct xml_element_rule *, void *user_data,
			 const char *body_text)
{
  struct memory_map_parsing_data *data
    = (struct memory_map_parsing_data *) user_data;
  if (data->property_name == "blocksize")
    {
      ULONGEST size = xml_body_to_number (parser, body_text);
      if (size > (ULONGEST) INT_MAX)
	xml_parser_error (parser, "Flash block size %s is too large",
			  body_text);
      data->regions.back ().attrib.blocksize = (int) size;
    }
  else
    xml_debug_message (parser, "Unknown property \"%s\"",
		       data->property_name.c_str ());
}

const struct xml_enum_entry memory_type_enum[] = {
  { "ram", MEM_RW },
  { "rom", MEM_RO },
  { "flash", MEM_FLASH },
  { nullptr, 0 },
};

const struct xml_attribute_rule memory_attributes[] = {
  { "start", 0, xml_attr_number, nullptr },
  { "length", 0, xml_attr_number, nullptr },
  { "type", 0, xml_attr_enumerated, memory_type_enum },
  { nullptr, 0, nullptr, nullptr },
};

const struct xml_attribute_rule property_attributes[] = {
  { "name", 0, nullptr, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule memory_children[] = {
  { "property", property_attributes, nullptr,
    XML_ELEMENT_REPEATABLE | XML_ELEMENT_OPTIONAL, memory_map_start_property,
    memory_map_end_property },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule memory_map_children[] = {
  { "memory", memory_attributes, memory_children, XML_ELEMENT_REPEATABLE,
    memory_map_start_memory, memory_map_end_memory },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule memory_map_elements[] = {
  { "memory-map", nullptr, memory_map_children, 0, nullptr, nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

} // namespace

struct mem_region_vector *
memory_map_parse (const char *memory_map)
{
  struct memory_map_parsing_data data;
  if (xml_parse_document ("target memory map", nullptr, memory_map_elements,
			  memory_map, &data)
      != 0)
    return nullptr;
  struct mem_region_vector *result
    = (struct mem_region_vector *) mem_zalloc_checked (sizeof *result);
  result->count = (int) data.regions.size ();
  if (result->count > 0)
    {
      result->regions = (struct mem_region *) mem_calloc_checked (
	result->count, sizeof (struct mem_region));
      std::copy (data.regions.begin (), data.regions.end (), result->regions);
    }
  return result;
}
