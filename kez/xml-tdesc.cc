/* Reading target descriptions from XML: from a file named by "set tdesc
   filename", or from the target's "target.xml".  */

#include "defs.h"
#include "xml-tdesc.h"
#include "xml-support.h"
#include "target-descriptions.h"
#include "current-target.h"
#include "osabi.h"
#include "utils.h"
#include "common/print-utils.h"
#include "common/common-utils.h"

#include <bfd.h>
#include <algorithm>
#include <vector>

#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>

namespace
{

/* What the element handlers build.  */
struct tdesc_parsing_data
{
  struct target_desc *tdesc = nullptr;
  struct tdesc_feature *current_feature = nullptr;
  // Number for the next register that gives no regnum. It runs on across features, since nothing
  // resets it when a new one starts.
  int next_regnum = 0;
  // The struct, union or flags whose fields are being read. The element tables allow a field only
  // inside one of these, so it is set before tdesc_start_field runs.
  struct tdesc_type *current_type = nullptr;
  // Size in bytes given by a struct's size attribute; 0 means that the size follows from the
  // fields. It decides whether tdesc_start_field accepts typed fields or bitfields.
  LONGEST current_type_size = 0;
  int current_type_is_flags = 0;
};

/* Every description read in this run, by its expanded text.  */
std::unordered_map<std::string, struct target_desc *> &
xml_cache ()
{
  // Built on first use. The map holds the descriptions for the rest of the run, so callers may
  // keep the pointers but must not free them.
  static std::unordered_map<std::string, struct target_desc *> cache;
  return cache;
}

// Valid only for attributes whose table row has xml_attr_number or xml_attr_enumerated as handler;
// a row without a handler holds text, for which value_text is the right accessor.
ULONGEST
value_number (const struct kez_xml_value_s &v)
{
  return *(ULONGEST *) v.value;
}

/* The number attribute V, which must fit an int: sizes, bit positions and
   register numbers from outside never wrap.  */
int
value_int (struct xml_parser_state *parser, const struct kez_xml_value_s &v)
{
  ULONGEST n = value_number (v);
  // The comparison is made in ULONGEST, before narrowing. With a 32-bit int, 2147483647 passes and
  // 2147483648 fails the parse. The result is therefore never negative, which lets
  // tdesc_start_field use -1 for "absent".
  if (n > (ULONGEST) INT_MAX)
    xml_parser_error (parser, "%s=\"%s\" is out of range", v.name,
		      pulongest (n));
  return (int) n;
}

const char *
value_text (const struct kez_xml_value_s &v)
{
  return (const char *) v.value;
}

void
tdesc_start_target (struct xml_parser_state *parser,
		    const struct xml_element_rule *, void *,
		    xml_value_vector &attributes)
{
  // The lookup result is used without a null check because version is a required attribute in
  // target_attributes.
  const char *version
    = value_text (*xml_attribute_lookup (attributes, "version"));
  if (strcmp (version, "1.0") != 0)
    xml_parser_error (
      parser, "Target description has unsupported version \"%s\"", version);
}

// Runs at the end of the element because the architecture name is its body text, which a start
// handler doesn't receive.
void
tdesc_end_arch (struct xml_parser_state *parser,
		const struct xml_element_rule *, void *user_data,
		const char *body_text)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  const struct bfd_arch_info *arch = bfd_scan_arch (body_text);
  if (arch == nullptr)
    xml_parser_error (parser,
		      "Target description specified unknown "
		      "architecture \"%s\"",
		      body_text);
  set_tdesc_architecture (data->tdesc, arch);
}

void
tdesc_end_osabi (struct xml_parser_state *, const struct xml_element_rule *,
		 void *user_data, const char *body_text)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  enum kez_osabi osabi = osabi_code_of_name (body_text);
  // Unlike an unknown architecture, an unknown osabi only warns: the description is still used,
  // with its osabi left unset.
  if (osabi == KEZ_OSABI_UNKNOWN)
    emit_warning ("Target description specified unknown osabi \"%s\"",
		  body_text);
  else
    set_tdesc_osabi (data->tdesc, osabi);
}

void
tdesc_end_compatible (struct xml_parser_state *parser,
		      const struct xml_element_rule *, void *user_data,
		      const char *body_text)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  const struct bfd_arch_info *arch = bfd_scan_arch (body_text);
  // An unknown name is skipped without a message, so a description may list architectures that
  // this BFD wasn't built with.
  if (arch == nullptr)
    return;
  /* Naming an architecture twice is a fault of the document, not of the
     debugger: refuse the description instead of stopping kez.  */
  const std::vector<const struct bfd_arch_info *> &known
    = data->tdesc->compatible;
  // The test compares BFD's architecture entries, not the names, so two spellings that
  // bfd_scan_arch resolves to the same entry count as a duplicate.
  if (std::find (known.begin (), known.end (), arch) != known.end ())
    xml_parser_error (parser,
		      "Attempted to add duplicate compatible "
		      "architecture \"%s\"",
		      arch->printable_name);
  tdesc_add_compatible (data->tdesc, arch);
}

// Makes the feature current; the registers and types nested in the element are added to it, and
// type names are looked up through it.
void
tdesc_start_feature (struct xml_parser_state *,
		     const struct xml_element_rule *, void *user_data,
		     xml_value_vector &attributes)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  const char *name = value_text (attributes[0]);
  data->current_feature = tdesc_create_feature (data->tdesc, name);
}

/* A type of the current feature or a predefined one.  */
struct tdesc_type *
known_type (struct tdesc_parsing_data *data, const char *name)
{
  // The document is handled in reading order, so a type has to be defined before the element that
  // refers to it.
  return tdesc_named_type (data->current_feature, name);
}

// Walks the attributes with one index: the two required ones come first, then each optional one is
// taken if its name is next. This relies on the row order of reg_attributes; a row moved or
// inserted there needs the same change here.
void
tdesc_start_reg (struct xml_parser_state *parser,
		 const struct xml_element_rule *, void *user_data,
		 xml_value_vector &attributes)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  size_t ix = 0;
  size_t length = attributes.size ();

  /* Only the attributes present arrive, in the table's order.  */
  const char *name = value_text (attributes[ix++]);
  int bitsize = value_int (parser, attributes[ix++]);
  long regnum;
  if (ix < length && strcmp (attributes[ix].name, "regnum") == 0)
    regnum = value_int (parser, attributes[ix++]);
  else
    regnum = data->next_regnum;
  const char *type = "int";
  if (ix < length && strcmp (attributes[ix].name, "type") == 0)
    type = value_text (attributes[ix++]);
  const char *group = nullptr;
  if (ix < length && strcmp (attributes[ix].name, "group") == 0)
    group = value_text (attributes[ix++]);
  int save_restore = 1;
  if (ix < length && strcmp (attributes[ix].name, "save-restore") == 0)
    save_restore = (int) value_number (attributes[ix++]);

  // "int" and "float" are accepted without a lookup, as they are not names of types that
  // known_type has to find; the register is created with the type name, not with a type object.
  if (strcmp (type, "int") != 0 && strcmp (type, "float") != 0
      && known_type (data, type) == nullptr)
    xml_parser_error (parser, "Register \"%s\" has unknown type \"%s\"", name,
		      type);

  tdesc_create_reg (data->current_feature, name, regnum, save_restore, group,
		    bitsize, type);
  // Counts from the number in use, given or derived, so an explicit regnum moves the start for the
  // registers after it.
  data->next_regnum = regnum + 1;
}

// Resets the size and the flags mark left by an earlier type. Without that, a union after a sized
// struct would refuse its typed fields.
void
tdesc_start_union (struct xml_parser_state *, const struct xml_element_rule *,
		   void *user_data, xml_value_vector &attributes)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  const char *id = value_text (*xml_attribute_lookup (attributes, "id"));
  data->current_type = tdesc_create_union (data->current_feature, id);
  data->current_type_size = 0;
  data->current_type_is_flags = 0;
}

// Starts out as implicitly sized, with typed fields; a size attribute switches it to a struct made
// of bitfields.
void
tdesc_start_struct (struct xml_parser_state *parser,
		    const struct xml_element_rule *, void *user_data,
		    xml_value_vector &attributes)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  const char *id = value_text (*xml_attribute_lookup (attributes, "id"));
  struct tdesc_type *type = tdesc_create_struct (data->current_feature, id);
  data->current_type = type;
  data->current_type_size = 0;
  data->current_type_is_flags = 0;
  const struct kez_xml_value_s *size
    = xml_attribute_lookup (attributes, "size");
  if (size != nullptr)
    {
      LONGEST n = value_int (parser, *size);
      tdesc_set_struct_size (type, n);
      // A size of 0 leaves the struct in the implicitly sized state, since tdesc_start_field tests
      // for 0.
      data->current_type_size = n;
    }
}

void
tdesc_start_flags (struct xml_parser_state *parser,
		   const struct xml_element_rule *, void *user_data,
		   xml_value_vector &attributes)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  const char *id = value_text (*xml_attribute_lookup (attributes, "id"));
  LONGEST size
    = value_int (parser, *xml_attribute_lookup (attributes, "size"));
  data->current_type = tdesc_create_flags (data->current_feature, id, size);
  // The size goes to tdesc_create_flags alone. tdesc_start_field tests the flags mark before it
  // looks at this value, so 0 here doesn't make the bit positions fail.
  data->current_type_size = 0;
  data->current_type_is_flags = 1;
}

// Sorts a field into one of three kinds. A type makes it a typed member, for unions and implicitly
// sized structs; start and end without a type make it a flag or, in a sized struct, a bitfield.
// Anything else fails the parse. xml_parser_error doesn't return, so each check can rely on the
// ones before it.
void
tdesc_start_field (struct xml_parser_state *parser,
		   const struct xml_element_rule *, void *user_data,
		   xml_value_vector &attributes)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  const char *field_name
    = value_text (*xml_attribute_lookup (attributes, "name"));
  const struct kez_xml_value_s *attr;
  const char *field_type_id = nullptr;
  if ((attr = xml_attribute_lookup (attributes, "type")) != nullptr)
    field_type_id = value_text (*attr);
  // -1 marks an absent attribute, which value_int can't return.
  LONGEST start = -1, end = -1;
  if ((attr = xml_attribute_lookup (attributes, "start")) != nullptr)
    start = value_int (parser, *attr);
  if ((attr = xml_attribute_lookup (attributes, "end")) != nullptr)
    end = value_int (parser, *attr);

  // The type is tested first, so when a field has a type, its start and end play no part in the
  // choice.
  if (field_type_id != nullptr)
    {
      if (data->current_type_is_flags)
	xml_parser_error (parser, "Cannot add typed field \"%s\" to flags",
			  field_name);
      // A struct is either explicitly sized with bitfields or implicitly sized with typed fields;
      // this check and its counterpart below keep the two from mixing.
      if (data->current_type_size != 0)
	xml_parser_error (parser,
			  "Explicitly sized type can not contain "
			  "non-bitfield \"%s\"",
			  field_name);
      struct tdesc_type *field_type = known_type (data, field_type_id);
      if (field_type == nullptr)
	xml_parser_error (parser,
			  "Field \"%s\" references undefined type "
			  "\"%s\"",
			  field_name, field_type_id);
      tdesc_add_field (data->current_type, field_name, field_type);
    }
  else if (start != -1 && end != -1)
    {
      struct tdesc_type *t = data->current_type;
      // A flag is placed by its start position; end has to be present to get here but isn't passed
      // on.
      if (data->current_type_is_flags)
	tdesc_add_flag (t, (int) start, field_name);
      else
	{
	  if (data->current_type_size == 0)
	    xml_parser_error (parser,
			      "Implicitly sized type can not contain "
			      "bitfield \"%s\"",
			      field_name);
	  // Bit positions are inclusive and count from 0, so 63 is the last one allowed. Together with
	  // the next check this bounds start as well.
	  if (end >= 64)
	    xml_parser_error (parser,
			      "Bitfield \"%s\" goes past 64 bits "
			      "(unsupported)",
			      field_name);
	  if (start > end)
	    xml_parser_error (parser, "Bitfield \"%s\" has start after end",
			      field_name);
	  // The size is in bytes and end is inclusive: in a struct of size 4 an end of 31 fits, while
	  // 32 equals 4 * 8 and is refused.
	  if (end >= data->current_type_size * 8)
	    xml_parser_error (parser, "Bitfield \"%s\" does not fit in struct",
			      field_name);
	  tdesc_add_bitfield (t, field_name, (int) start, (int) end);
	}
    }
  else
    xml_parser_error (parser,
		      "Field \"%s\" has neither type nor bit "
		      "position",
		      field_name);
}

// Reads its attributes by position, which works because all three rows of vector_attributes are
// required and so always arrive in that order. The element type may itself be a vector or struct
// defined earlier in the feature.
void
tdesc_start_vector (struct xml_parser_state *parser,
		    const struct xml_element_rule *, void *user_data,
		    xml_value_vector &attributes)
{
  struct tdesc_parsing_data *data = (struct tdesc_parsing_data *) user_data;
  const char *id = value_text (attributes[0]);
  const char *type_name = value_text (attributes[1]);
  int count = value_int (parser, attributes[2]);
  struct tdesc_type *field_type = known_type (data, type_name);
  if (field_type == nullptr)
    xml_parser_error (parser,
		      "Vector \"%s\" references undefined type "
		      "\"%s\"",
		      id, type_name);
  tdesc_create_vector (data->current_feature, id, field_type, count);
}

const struct xml_attribute_rule field_attributes[] = {
  { "name", 0, nullptr, nullptr },
  { "type", XML_ATTRIBUTE_OPTIONAL, nullptr, nullptr },
  { "start", XML_ATTRIBUTE_OPTIONAL, xml_attr_number, nullptr },
  { "end", XML_ATTRIBUTE_OPTIONAL, xml_attr_number, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

// Repeatable but not optional, so a struct, union or flags element needs at least one field.
const struct xml_element_rule struct_union_children[] = {
  { "field", field_attributes, nullptr, XML_ELEMENT_REPEATABLE,
    tdesc_start_field, nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

// Gives save-restore its 1 or 0; xml_attr_enumerated ignores case, so "YES" works too.
const struct xml_enum_entry enums_boolean[] = {
  { "yes", 1 },
  { "no", 0 },
  { nullptr, 0 },
};

// The order of these rows is part of the contract with tdesc_start_reg, which reads the values by
// position.
const struct xml_attribute_rule reg_attributes[] = {
  { "name", 0, nullptr, nullptr },
  { "bitsize", 0, xml_attr_number, nullptr },
  { "regnum", XML_ATTRIBUTE_OPTIONAL, xml_attr_number, nullptr },
  { "type", XML_ATTRIBUTE_OPTIONAL, nullptr, nullptr },
  { "group", XML_ATTRIBUTE_OPTIONAL, nullptr, nullptr },
  { "save-restore", XML_ATTRIBUTE_OPTIONAL, xml_attr_enumerated,
    enums_boolean },
  { nullptr, 0, nullptr, nullptr },
};

const struct xml_attribute_rule struct_union_attributes[] = {
  { "id", 0, nullptr, nullptr },
  { "size", XML_ATTRIBUTE_OPTIONAL, xml_attr_number, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

// Unlike for a struct, the size is required here, so tdesc_start_flags uses the lookup result
// without a null check.
const struct xml_attribute_rule flags_attributes[] = {
  { "id", 0, nullptr, nullptr },
  { "size", 0, xml_attr_number, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

const struct xml_attribute_rule vector_attributes[] = {
  { "id", 0, nullptr, nullptr },
  { "type", 0, nullptr, nullptr },
  { "count", 0, xml_attr_number, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

const struct xml_attribute_rule feature_attributes[] = {
  { "name", 0, nullptr, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

// Structs, unions and flags share one table of children and one field handler; the state set by
// their start handlers tells the handler which rules apply.
const struct xml_element_rule feature_children[] = {
  { "reg", reg_attributes, nullptr,
    XML_ELEMENT_OPTIONAL | XML_ELEMENT_REPEATABLE, tdesc_start_reg, nullptr },
  { "struct", struct_union_attributes, struct_union_children,
    XML_ELEMENT_OPTIONAL | XML_ELEMENT_REPEATABLE, tdesc_start_struct,
    nullptr },
  { "union", struct_union_attributes, struct_union_children,
    XML_ELEMENT_OPTIONAL | XML_ELEMENT_REPEATABLE, tdesc_start_union,
    nullptr },
  { "flags", flags_attributes, struct_union_children,
    XML_ELEMENT_OPTIONAL | XML_ELEMENT_REPEATABLE, tdesc_start_flags,
    nullptr },
  { "vector", vector_attributes, nullptr,
    XML_ELEMENT_OPTIONAL | XML_ELEMENT_REPEATABLE, tdesc_start_vector,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

const struct xml_attribute_rule target_attributes[] = {
  { "version", 0, nullptr, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

// Architecture and osabi may appear at most once, compatible and feature any number of times. The
// first three carry body text and thus have end handlers; feature has a start handler because its
// children need the feature to exist.
const struct xml_element_rule target_children[] = {
  { "architecture", nullptr, nullptr, XML_ELEMENT_OPTIONAL, nullptr,
    tdesc_end_arch },
  { "osabi", nullptr, nullptr, XML_ELEMENT_OPTIONAL, nullptr,
    tdesc_end_osabi },
  { "compatible", nullptr, nullptr,
    XML_ELEMENT_OPTIONAL | XML_ELEMENT_REPEATABLE, nullptr,
    tdesc_end_compatible },
  { "feature", feature_attributes, feature_children,
    XML_ELEMENT_OPTIONAL | XML_ELEMENT_REPEATABLE, tdesc_start_feature,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule tdesc_elements[] = {
  { "target", target_attributes, target_children, 0, tdesc_start_target,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

/* Reading includes from the directory of the main file.  */
char *
fetch_xml_from_file (const char *filename, void *baton)
{
  // The baton is the directory string made by file_read_description_xml, which must outlive the
  // expansion.
  const char *dirname = (const char *) baton;
  return xml_file_read (filename, dirname);
}

/* Reading includes as further annexes of the target's object.  */
char *
fetch_available_features_from_target (const char *name, void *baton)
{
  // The baton is the target that also supplied the main document, so all parts of a description
  // come from the same place.
  struct target_vector *ops = (struct target_vector *) baton;
  return target_stack_ops->read_object_text (ops, TARGET_OBJECT_FEATURES,
					     name);
}

} // namespace

// Expands includes, looks the result up in the cache, and parses only on a miss. The description
// returned belongs to the cache, or is null after a warning. Reading the same text twice gives the
// same pointer.
const struct target_desc *
tdesc_parse_xml (const char *document, xml_fetch_another *fetcher, void *baton)
{
  char *expanded
    = xml_expand_includes ("target description", document, fetcher, baton, 0);
  if (expanded == nullptr)
    {
      emit_warning ("Could not load XML target description; ignoring");
      return nullptr;
    }
  // Copies the text into a string that serves both as cache key and as parser input, so the
  // allocated buffer can go at once and needs no care on the later exits.
  std::string text = expanded;
  mem_free (expanded);

  // The key is the text after expansion, so a change in an included document leads to a new parse
  // even if the main document is the same.
  auto found = xml_cache ().find (text);
  if (found != xml_cache ().end ())
    return found->second;

  struct tdesc_parsing_data data;
  data.tdesc = allocate_target_description ();
  int status;
  try
    {
      status = xml_parse_document ("target description", "kez-target.dtd",
				   tdesc_elements, text.c_str (), &data);
    }
  catch (...)
    {
      // The description isn't in the cache yet, so nobody else holds it and it has to be freed
      // before the exception goes on.
      target_description_free (data.tdesc);
      throw;
    }
  if (status != 0)
    {
      // The handlers may have filled part of the description before the parse failed; it is
      // dropped whole, and the failure isn't cached, so a later call parses again.
      target_description_free (data.tdesc);
      emit_warning ("Could not load XML target description; ignoring");
      return nullptr;
    }
  // Reached only after a complete parse. The text is moved into the map and must not be used after
  // this.
  xml_cache ().emplace (std::move (text), data.tdesc);
  return data.tdesc;
}

// Reads the main file, then resolves its includes against the directory that file is in, so a
// description split over several files can be read from any working directory.
const struct target_desc *
file_read_description_xml (const char *filename)
{
  char *text = xml_file_read (filename, nullptr);
  if (text == nullptr)
    {
      emit_warning ("Could not open \"%s\"", filename);
      return nullptr;
    }
  char *dirname = path_dirname_copy (filename);
  const struct target_desc *result;
  try
    {
      result = tdesc_parse_xml (text, fetch_xml_from_file, dirname);
    }
  catch (...)
    {
      // Both buffers are plain allocations, so this path frees them just as the normal one does
      // below.
      mem_free (dirname);
      mem_free (text);
      throw;
    }
  mem_free (dirname);
  mem_free (text);
  return result;
}

// Returns null without a warning when there is no target or it offers no "target.xml"; a document
// that is present but refused does warn, through tdesc_parse_xml.
const struct target_desc *
target_read_description_xml (struct target_vector *target)
{
  if (target == nullptr)
    return nullptr;
  char *text = target_stack_ops->read_object_text (
    target, TARGET_OBJECT_FEATURES, "target.xml");
  if (text == nullptr)
    return nullptr;
  const struct target_desc *result;
  try
    {
      // The target goes along as the baton, so that includes can be fetched from it as further
      // annexes.
      result
	= tdesc_parse_xml (text, fetch_available_features_from_target, target);
    }
  catch (...)
    {
      mem_free (text);
      throw;
    }
  mem_free (text);
  return result;
}
