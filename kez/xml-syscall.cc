/* System-call tables from XML.  */

#include "defs.h"
#include "xml-syscall.h"
#include "utils.h"
#include "xml-support.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// One table entry. The name is an owned string, so the lookups can hand out its c_str () for as
// long as the table stays loaded.
struct syscall_desc
{
  std::string name;
  int number;
};

struct syscalls_info
{
  // Kept in document order, duplicates included. The lookups scan from the front, so the first of
  // two entries with the same number or name wins.
  std::vector<syscall_desc> syscalls;
};

/* The file the architecture names, the table read from it, whether
   reading it was tried, and the data directory it was tried in.  */
std::string syscall_file;
// Tells whether a file was named at all; syscall_file alone can't, since a std::string has no null
// state.
bool syscall_file_named;
std::unique_ptr<syscalls_info> syscalls;
// Set after a failed load too, so that the warnings don't come back at each lookup.
bool syscalls_tried;
std::string syscalls_data_directory;

// Appends one entry to the table that syscall_parse_xml passes as user_data. Values are told apart
// by name, so this handler doesn't depend on the order of the rows in syscall_attributes.
void
syscall_start_syscall (struct xml_parser_state *,
		       const struct xml_element_rule *, void *user_data,
		       xml_value_vector &attributes)
{
  struct syscalls_info *info = (struct syscalls_info *) user_data;
  const char *name = nullptr;
  int number = 0;
  for (const struct kez_xml_value_s &v : attributes)
    {
      if (strcmp (v.name, "name") == 0)
	name = (const char *) v.value;
      else if (strcmp (v.name, "number") == 0)
	number = (int) *(ULONGEST *) v.value;
      else
	raise_internal_error (__FILE__, __LINE__,
			      "Unknown attribute name '%s'.", v.name);
    }
  kez_assert (name != nullptr);
  info->syscalls.push_back ({ name, number });
}

// A row without a handler yields the text itself, while xml_attr_number yields an allocated
// ULONGEST; the casts in the start handler must match these rows.
const struct xml_attribute_rule syscall_attributes[] = {
  { "number", 0, xml_attr_number, nullptr },
  { "name", 0, nullptr, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

// The optional flag makes a document without any syscall valid: it gives an empty table, which is
// not the same as a null one.
const struct xml_element_rule syscalls_info_children[] = {
  { "syscall", syscall_attributes, nullptr,
    XML_ELEMENT_OPTIONAL | XML_ELEMENT_REPEATABLE, syscall_start_syscall,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule syscalls_info_elements[] = {
  { "syscalls_info", nullptr, syscalls_info_children, 0, nullptr, nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

// The unique_ptr owns the table while it is being filled, so a refused document or an exception on
// its way out drops the partial result.
std::unique_ptr<syscalls_info>
syscall_parse_xml (const char *document)
{
  std::unique_ptr<syscalls_info> info (new syscalls_info);
  if (xml_parse_document ("syscalls info", nullptr, syscalls_info_elements,
			  document, info.get ())
      != 0)
    {
      emit_warning ("Could not load XML syscalls info; ignoring");
      return nullptr;
    }
  return info;
}

void
syscall_table_load ()
{
  const char *dir = data_directory != nullptr ? data_directory : "";
  // A table belongs to the data directory it was looked up in; when that setting changes, both a
  // loaded table and a remembered failure are dropped.
  if (syscalls_tried && syscalls_data_directory != dir)
    {
      syscalls.reset ();
      syscalls_tried = false;
    }
  if (syscalls_tried)
    return;

  if (syscall_file_named)
    {
      char *text = xml_file_read (syscall_file.c_str (), dir);
      if (text != nullptr)
	{
	  try
	    {
	      syscalls = syscall_parse_xml (text);
	    }
	  catch (...)
	    {
	      // An exception such as a quit leaves before syscalls_tried is set, so the next lookup
	      // tries again; the text has no owning object and must be freed here.
	      mem_free (text);
	      throw;
	    }
	  mem_free (text);
	}
    }

  if (syscalls == nullptr)
    {
      if (syscall_file_named)
	emit_warning ("Could not load the syscall XML file `%s/%s'.", dir,
		      syscall_file.c_str ());
      else
	emit_warning ("There is no XML file to open.");
      emit_warning ("KEZ will not be able to display syscall names nor to "
		    "verify if\nany provided syscall numbers are valid.");
    }

  syscalls_tried = true;
  syscalls_data_directory = dir;
}

} // namespace

void
syscall_xml_file_set (const char *name)
{
  bool named = name != nullptr;
  if (named == syscall_file_named && (!named || syscall_file == name))
    return;
  syscall_file_named = named;
  syscall_file = named ? name : "";
  // Names given out by syscall_by_number and syscall_names point into this table and become
  // invalid here.
  syscalls.reset ();
  syscalls_tried = false;
}

void
syscall_by_number (int number, struct syscall *s)
{
  syscall_table_load ();
  s->number = number;
  s->name = nullptr;
  if (syscalls == nullptr || number < 0)
    return;
  for (const syscall_desc &d : syscalls->syscalls)
    if (d.number == number)
      {
	s->name = d.name.c_str ();
	return;
      }
}

void
syscall_by_name (const char *name, struct syscall *s)
{
  syscall_table_load ();
  s->name = name;
  s->number = -1;
  if (syscalls == nullptr || name == nullptr)
    return;
  for (const syscall_desc &d : syscalls->syscalls)
    if (d.name == name)
      {
	s->number = d.number;
	return;
      }
}

// With a table that has no entries the result is an array holding just the terminator, not null.
const char **
syscall_names (void)
{
  syscall_table_load ();
  if (syscalls == nullptr)
    return nullptr;
  size_t n = syscalls->syscalls.size ();
  const char **names
    = (const char **) mem_calloc_checked (n + 1, sizeof (const char *));
  for (size_t i = 0; i < n; i++)
    names[i] = syscalls->syscalls[i].name.c_str ();
  return names;
}
