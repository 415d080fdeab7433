/* Shared-library operations for targets that describe their loaded
   libraries in a library-list document: each library with the load
   addresses of its segments or of its sections.  */

#include "solib.h"
#include "init.h"
#include "objfiles.h"
#include "symfile.h"
#include "current-target.h"
#include "utils.h"

#include <bfd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <expat.h>
#include <string>
#include <vector>

/* The record of one listed library.  */
struct lm_info
{
  // Filled while parsing and emptied once solib_target_current_libraries has copied it into the
  // so_list record; solib_target_free_so asserts that it is empty.
  std::string name;
  // In a list that parses without error just one of the two vectors has elements: start_element
  // refuses a library with both kinds and end_element refuses one with neither. The order is that
  // of the document.
  std::vector<CORE_ADDR> segment_bases;
  std::vector<CORE_ADDR> section_bases;
  /* One offset per section of the library's file, made on the first
     relocation.  */
  std::vector<LONGEST> offsets;
  // Set before the offsets are worked out, so a library that cannot be relocated keeps zero
  // offsets and is warned about once, not again for each of its sections.
  bool offsets_made = false;
};

/* ------------------------------------------------------------------ */
/* The document.  */

namespace
{

struct parse_state
{
  XML_Parser parser;
  // The records belong to the parse until it succeeds; after an error solib_target_parse_libraries
  // deletes them.
  std::vector<lm_info *> libraries;
  std::string error;
  /* Elements below an unknown one are ignored.  */
  int unknown_depth = 0;
  bool seen_root = false;
};

// Keeps the first message only, because expat may still deliver a callback after XML_StopParser,
// such as the end of an empty element, and a later complaint would hide the cause. Stopping with
// XML_FALSE cannot be resumed and makes XML_Parse report an error.
void
fail (parse_state *st, const std::string &message)
{
  if (st->error.empty ())
    st->error = message;
  XML_StopParser (st->parser, XML_FALSE);
}

// Expat passes names and values in turn, ended by a null name, as in "name", "libm.so", null;
// hence the step of two.
const char *
attribute (const XML_Char **atts, const char *name)
{
  for (int i = 0; atts[i] != nullptr; i += 2)
    if (strcmp (atts[i], name) == 0)
      return atts[i + 1];
  return nullptr;
}

/* An unsigned number with a base prefix: 0x hexadecimal, a leading 0
   octal, else decimal; the whole text must be the number.  */
bool
parse_address (parse_state *st, const char *text, CORE_ADDR *value)
{
  char *end = nullptr;
  errno = 0;
  // "0x1000" gives 4096 and "010" gives 8, while "12z" is refused because END stops at the "z".
  // Overflow shows only in errno, which is why it is cleared first. A leading minus needs its own
  // test, since strtoull would turn "-1" into a huge value without an error, and so does empty
  // text, where END also points at the terminator.
  unsigned long long v = strtoull (text, &end, 0);
  if (*text == '\0' || *text == '-' || *end != '\0' || errno != 0)
    {
      fail (st, std::string ("Can't convert address=\"") + text
		  + "\" to an integer");
      return false;
    }
  *value = v;
  return true;
}

void
start_element (void *data, const XML_Char *name, const XML_Char **atts)
{
  parse_state *st = (parse_state *) data;
  // Counts the open elements from the unknown one down. For a library inside an unknown element
  // the depth goes 1, 2, 1, 0, and that library is not recorded.
  if (st->unknown_depth > 0)
    {
      st->unknown_depth++;
      return;
    }
  if (strcmp (name, "library-list") == 0)
    {
      if (st->seen_root)
	return fail (st, "Element <library-list> only expected once");
      st->seen_root = true;
      const char *version = attribute (atts, "version");
      /* The built-in document type fixes the version at "1.0".  */
      if (version == nullptr)
	version = "1.0";
      if (strcmp (version, "1.0") != 0)
	return fail (st, std::string ("Library list has unsupported "
				      "version \"")
			   + version + "\"");
    }
  else if (strcmp (name, "library") == 0)
    {
      const char *lib = attribute (atts, "name");
      if (lib == nullptr)
	return fail (st, "Required attribute \"name\" of <library> not "
			 "specified");
      lm_info *info = new lm_info ();
      info->name = lib;
      st->libraries.push_back (info);
    }
  else if (strcmp (name, "segment") == 0 || strcmp (name, "section") == 0)
    {
      // The two names first differ in their third letter, "g" against "c".
      bool segment = name[1] == 'e' && name[2] == 'g';
      const char *text = attribute (atts, "address");
      if (text == nullptr)
	return fail (st, std::string ("Required attribute \"address\" of <")
			   + name + "> not specified");
      if (st->libraries.empty ())
	return;
      lm_info *last = st->libraries.back ();
      // Looks at the vector of the other kind: a segment is refused once the library has section
      // bases, and a section once it has segment bases.
      if (!(segment ? last->section_bases : last->segment_bases).empty ())
	return fail (st, "Library list with both segments and sections");
      CORE_ADDR address;
      if (!parse_address (st, text, &address))
	return;
      (segment ? last->segment_bases : last->section_bases)
	.push_back (address);
    }
  else
    st->unknown_depth = 1;
}

void
end_element (void *data, const XML_Char *name)
{
  parse_state *st = (parse_state *) data;
  if (st->unknown_depth > 0)
    {
      st->unknown_depth--;
      return;
    }
  // This can be checked only at the end tag, because the bases are child elements that arrive
  // after the library's start tag.
  if (strcmp (name, "library") == 0 && !st->libraries.empty ())
    {
      lm_info *last = st->libraries.back ();
      if (last->segment_bases.empty () && last->section_bases.empty ())
	fail (st, "No segment or section bases defined");
    }
}

/* The libraries of DOCUMENT in document order, or an empty list (with a
   warning) when the document is malformed.  */
std::vector<lm_info *>
solib_target_parse_libraries (const char *document)
{
  parse_state st;
  // With namespace handling, an element that belongs to a namespace arrives as its URI, "!" and
  // its name. It then matches none of the names in start_element and is ignored as unknown.
  st.parser = XML_ParserCreateNS (nullptr, '!');
  XML_SetUserData (st.parser, &st);
  XML_SetElementHandler (st.parser, start_element, end_element);
  enum XML_Status status
    = XML_Parse (st.parser, document, (int) strlen (document), XML_TRUE);
  if (status != XML_STATUS_OK || !st.error.empty ())
    {
      // A message from the handlers goes first: after XML_StopParser expat's own error says only
      // that parsing was aborted. The text and the line number must be fetched before the parser
      // is freed.
      std::string text = !st.error.empty ()
			   ? st.error
			   : XML_ErrorString (XML_GetErrorCode (st.parser));
      emit_warning ("while parsing %s (at line %d): %s", "target library list",
		    (int) XML_GetCurrentLineNumber (st.parser), text.c_str ());
      for (lm_info *info : st.libraries)
	delete info;
      st.libraries.clear ();
    }
  XML_ParserFree (st.parser);
  return st.libraries;
}

} // namespace

/* ------------------------------------------------------------------ */
/* The operations.  */

static struct so_list *
solib_target_current_libraries (void)
{
  // The text is freed right after parsing, as the records hold their own copies of the names.
  char *document = target_stack_ops->read_object_text (
    target_current_object, TARGET_OBJECT_LIBRARIES, nullptr);
  if (document == nullptr)
    return nullptr;
  std::vector<lm_info *> libraries = solib_target_parse_libraries (document);
  free (document);

  struct so_list *head = nullptr, **link = &head;
  for (lm_info *info : libraries)
    {
      struct so_list *so = new so_list ();
      memset (so, 0, sizeof *so);
      snprintf (so->so_name, SO_NAME_MAX_PATH_SIZE, "%s", info->name.c_str ());
      snprintf (so->so_original_name, SO_NAME_MAX_PATH_SIZE, "%s",
		info->name.c_str ());
      // The so_list record owns INFO from here on, and solib_target_free_so deletes it. The name
      // now lives in the two fixed buffers, where snprintf cuts an overlong one.
      so->lm_info = info;
      info->name.clear ();
      *link = so;
      link = &so->next;
    }
  return head;
}

static void
solib_target_free_so (struct so_list *so)
{
  kez_assert (so->lm_info == nullptr || so->lm_info->name.empty ());
  delete so->lm_info;
  so->lm_info = nullptr;
}

static void
solib_target_relocate_section_addresses (struct so_list *so,
					 struct target_section *sec)
{
  lm_info *info = so->lm_info;
  if (!info->offsets_made)
    {
      int num_sections = (int) bfd_count_sections (so->abfd);
      info->offsets.assign (num_sections, 0);
      info->offsets_made = true;
      if (!info->section_bases.empty ())
	{
	  // The document gives bases for the allocated sections only, in file order, so the counts
	  // must agree before bases can be paired with sections.
	  size_t num_alloc = 0;
	  for (asection *s = so->abfd->sections; s != nullptr; s = s->next)
	    if (bfd_section_flags (s) & SEC_ALLOC)
	      num_alloc++;
	  if (num_alloc != info->section_bases.size ())
	    emit_warning ("Could not relocate shared library \"%s\": wrong "
			  "number of ALLOC sections",
			  so->so_name);
	  else
	    {
	      int bases_index = 0;
	      bool found_range = false;
	      so->addr_low = ~(CORE_ADDR) 0;
	      so->addr_high = 0;
	      int i = 0;
	      for (asection *s = so->abfd->sections; s != nullptr;
		   s = s->next, i++)
		if (bfd_section_flags (s) & SEC_ALLOC)
		  {
		    CORE_ADDR base = info->section_bases[bases_index++];
		    info->offsets[i] = base;
		    // An empty section gets its offset but does not widen the range, since its size minus
		    // one would wrap around. Sections at 0x1000 of size 0x200 and at 0x3000 of size 0x10
		    // give the range 0x1000 to 0x300f, the address of the last byte.
		    if (bfd_section_size (s) != 0)
		      {
			CORE_ADDR low = base,
				  high = base + bfd_section_size (s) - 1;
			if (low < so->addr_low)
			  so->addr_low = low;
			if (high > so->addr_high)
			  so->addr_high = high;
			kez_assert (so->addr_low <= so->addr_high);
			found_range = true;
		      }
		  }
	      if (!found_range)
		so->addr_low = so->addr_high = 0;
	      kez_assert (so->addr_low <= so->addr_high);
	    }
	}
      else if (!info->segment_bases.empty ())
	{
	  struct symfile_segment_data *data
	    = symfile_segment_data_get (so->abfd);
	  if (data == nullptr)
	    emit_warning ("Could not relocate shared library \"%s\": no "
			  "segments",
			  so->so_name);
	  else
	    {
	      int num_bases = (int) info->segment_bases.size ();
	      if (!symfile_map_offsets_to_segments (
		    so->abfd, data, info->offsets.data (), num_bases,
		    info->segment_bases.data ()))
		emit_warning ("Could not relocate shared library \"%s\": bad "
			      "offsets",
			      so->so_name);
	      kez_assert (num_bases > 0);
	      // The distance the first segment moved. The arithmetic is unsigned and wraps, so a
	      // library loaded below its file address still works out when the delta is added back.
	      CORE_ADDR orig_delta
		= info->segment_bases[0] - data->segment_bases[0];
	      int i;
	      for (i = 1; i < data->num_segments; i++)
		{
		  if (i >= num_bases)
		    continue;
		  if (info->segment_bases[i] - data->segment_bases[i]
		      != orig_delta)
		    break;
		}
	      so->addr_low = info->segment_bases[0];
	      so->addr_high = (data->segment_bases[i - 1]
			       + data->segment_sizes[i - 1] + orig_delta);
	      kez_assert (so->addr_low <= so->addr_high);
	      symfile_segment_data_free (data);
	      /* An ELF library is shown by its .text section, as the
		 libraries of this host are everywhere else.  */
	      if (bfd_get_flavour (so->abfd) == bfd_target_elf_flavour)
		so->addr_low = so->addr_high = 0;
	    }
	}
    }
  // The offsets are indexed by the section's position in the file, and both ends of the section
  // move by the same amount.
  int index = sec->the_bfd_section->index;
  if (index >= 0 && index < (int) info->offsets.size ())
    {
      sec->addr += info->offsets[index];
      sec->endaddr += info->offsets[index];
    }
}

static void
solib_target_nothing (void)
{
}

static void
solib_target_inferior_created (int)
{
}

static int
solib_target_open_main_symbol_file (int *)
{
  return 0;
}

// Only an address in a ".plt" section counts as resolver code here.
static int
solib_target_in_dynamic_resolver (CORE_ADDR pc)
{
  return pc_in_section_named (pc, ".plt");
}

// solib.cc calls the operations filled in here without testing them for null, so those with
// nothing to do need a stub. Of the null ones, it tests those that it uses before calling them.
struct shared_library_ops solib_target_ops = {
  .relocate_section = solib_target_relocate_section_addresses,
  .free_library = solib_target_free_so,
  .clear_library = nullptr,
  .clear_all_libraries = solib_target_nothing,
  .inferior_created_hook = solib_target_inferior_created,
  .after_symbols_loaded = solib_target_nothing,
  .current_libraries = solib_target_current_libraries,
  .open_main_symbol_file = solib_target_open_main_symbol_file,
  .in_dynamic_resolver = solib_target_in_dynamic_resolver,
  .open_library_file = solib_open_file,
  .find_library_file = nullptr,
  .lookup_library_global = nullptr,
  .same_library = nullptr,
  .library_data_in_core = nullptr,
  .refresh_event_breakpoints = nullptr,
  .library_event = nullptr,
};
