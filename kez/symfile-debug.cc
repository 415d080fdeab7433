/* Logging of the symbol readers' operations ("set debug symfile") and the
   demangling settings.  */

#include "defs.h"
#include "init.h"

#include "block.h"
#include "cli/cli-decode.h"
#include "progspace.h"
#include "minsyms.h"
#include "objfiles.h"
#include "pager.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"

#include <demangle.h>
#include <libiberty.h>

#include <cstring>
#include <vector>

/* "set print demangle" and "set print asm-demangle".  */
int demangle = 1;
int asm_demangle = 0;

/* "set debug symfile".  */
static int debug_symfile;

// Null until symfile_debug_key has made the key, so the rest of the code asks that function
// instead of reading this pointer.
static const struct objfile_registry_key *symfile_debug_key_1;
static void free_debug_data (struct objfile *, void *data);

/* The registry slot of the logging records, made on first use.  */
static const struct objfile_registry_key *
symfile_debug_key (void)
{
  if (symfile_debug_key_1 == nullptr)
    symfile_debug_key_1 = objfile_registry_key_new (nullptr, free_debug_data);
  return symfile_debug_key_1;
}

/* The logging record of one object file.  */
struct debug_sym_fns_data
{
  // The reader's own table: the logging functions forward to it, and removing the layer puts it
  // back in objfile->sf. The table beside it, debug_sf, is what objfile->sf points at meanwhile,
  // so this record must stay allocated as long as the layer is installed.
  const struct sym_fns *real_sf;
  struct sym_fns debug_sf;
};

// Log lines carry the base name, taken from the name the file was given or, where that is null,
// from objfile_name; "/usr/lib/libm.so" is logged as "libm.so".
static const char *
debug_objfile_name (const struct objfile *objfile)
{
  return lbasename (objfile->given_name != nullptr ? objfile->given_name
						   : objfile_name (objfile));
}

// A logging record in the registry is what tells a wrapped object file from a plain one. An object
// file with no reader counts as not wrapped, since there is no table to forward to.
static int
symfile_debug_installed (struct objfile *objfile)
{
  return (objfile->sf != nullptr
	  && objfile_registry_get (objfile, symfile_debug_key ()) != nullptr);
}

// The record is used without a null check, so the layer must be installed. The logging functions
// meet that, since they are reached through the record's own debug_sf.
static const struct sym_fns *
real_sf (struct objfile *objfile)
{
  struct debug_sym_fns_data *data
    = (struct debug_sym_fns_data *) objfile_registry_get (
      objfile, symfile_debug_key ());
  return data->real_sf;
}

// The reader's lazy index. Installation leaves the layer's qf null when the reader has none, so
// the debug_qf functions that call this find a real table behind it.
static const struct quick_symbol_ops *
real_qf (struct objfile *objfile)
{
  return real_sf (objfile)->qf;
}

static const char *
symtab_name_or_null (struct symtab *symtab)
{
  return symtab != nullptr ? symtab->filename : "NULL";
}

/* ------------------------------------------------------------------ */
/* The logging lazy-index operations.  */

static int
debug_qf_has_symbols (struct objfile *objfile)
{
  // The reader is called first here, so that arguments and answer fit on one log line; whatever
  // the reader logs itself comes out above that line.
  int retval = real_qf (objfile)->has_symbols (objfile);
  stream_printf (stdlog_stream, "qf->has_symbols (%s) = %d\n",
		 debug_objfile_name (objfile), retval);
  return retval;
}

// Two log lines bracket the call: the arguments before it, then "(...)" with the answer. Anything
// logged while the reader works falls between the two, which shows the nesting.
static struct symtab *
debug_qf_find_last_source_symtab (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "qf->find_last_source_symtab (%s)\n",
		 debug_objfile_name (objfile));
  struct symtab *retval = real_qf (objfile)->find_last_source_symtab (objfile);
  stream_printf (stdlog_stream, "qf->find_last_source_symtab (...) = %s\n",
		 symtab_name_or_null (retval));
  return retval;
}

// With no answer to show, one line is logged, ahead of the call, so the log names the operation
// even if the reader raises an error in it.
static void
debug_qf_forget_cached_source_info (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "qf->forget_cached_source_info (%s)\n",
		 debug_objfile_name (objfile));
  real_qf (objfile)->forget_cached_source_info (objfile);
}

static int
debug_qf_map_symtabs_matching_filename (
  struct objfile *objfile, const char *name, const char *real_path,
  symtab_filename_callback_ftype *callback, void *data)
{
  // A null real_path is replaced for the log line alone, since %s needs a string; the reader still
  // receives the null. CALLBACK and DATA go through unchanged, so calls to the callback are not
  // logged.
  stream_printf (
    stdlog_stream,
    "qf->map_symtabs_matching_filename (%s, \"%s\", \"%s\", %s, "
    "%s)\n",
    debug_objfile_name (objfile), name, real_path != nullptr ? real_path : "",
    hex_pointer_text ((void *) callback), hex_pointer_text (data));
  int retval = real_qf (objfile)->map_symtabs_matching_filename (
    objfile, name, real_path, callback, data);
  stream_printf (stdlog_stream,
		 "qf->map_symtabs_matching_filename (...) = %d\n", retval);
  return retval;
}

static struct symtab *
debug_qf_lookup_symbol (struct objfile *objfile, int block_index,
			const char *name, int domain)
{
  stream_printf (stdlog_stream, "qf->lookup_symbol (%s, %d, \"%s\", %s)\n",
		 debug_objfile_name (objfile), block_index, name,
		 domain_name ((enum domain_enum) domain));
  struct symtab *retval
    = real_qf (objfile)->lookup_symbol (objfile, block_index, name, domain);
  stream_printf (stdlog_stream, "qf->lookup_symbol (...) = %s\n",
		 symtab_name_or_null (retval));
  return retval;
}

static void
debug_qf_print_stats (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "qf->print_stats (%s)\n",
		 debug_objfile_name (objfile));
  real_qf (objfile)->print_stats (objfile);
}

static void
debug_qf_dump (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "qf->dump (%s)\n",
		 debug_objfile_name (objfile));
  real_qf (objfile)->dump (objfile);
}

static void
debug_qf_relocate (struct objfile *objfile, const LONGEST *new_offsets,
		   const LONGEST *delta)
{
  stream_printf (stdlog_stream, "qf->relocate (%s, %s, %s)\n",
		 debug_objfile_name (objfile), hex_pointer_text (new_offsets),
		 hex_pointer_text (delta));
  real_qf (objfile)->relocate (objfile, new_offsets, delta);
}

static void
debug_qf_expand_symtabs_for_function (struct objfile *objfile,
				      const char *func_name)
{
  stream_printf (stdlog_stream,
		 "qf->expand_symtabs_for_function (%s, \"%s\")\n",
		 debug_objfile_name (objfile), func_name);
  real_qf (objfile)->expand_symtabs_for_function (objfile, func_name);
}

static void
debug_qf_expand_all_symtabs (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "qf->expand_all_symtabs (%s)\n",
		 debug_objfile_name (objfile));
  real_qf (objfile)->expand_all_symtabs (objfile);
}

static void
debug_qf_expand_symtabs_with_fullname (struct objfile *objfile,
				       const char *fullname)
{
  stream_printf (stdlog_stream,
		 "qf->expand_symtabs_with_fullname (%s, \"%s\")\n",
		 debug_objfile_name (objfile), fullname);
  real_qf (objfile)->expand_symtabs_with_fullname (objfile, fullname);
}

// The three function pointers and DATA are logged as addresses and handed on as they are, so what
// the reader does with the caller's functions leaves no trace in the log.
static void
debug_qf_map_matching_symbols (struct objfile *objfile, const char *name,
			       int domain, int global,
			       quick_map_symbol_callback_ftype *callback,
			       void *data, quick_symbol_compare_ftype *match,
			       quick_symbol_compare_ftype *ordered_compare)
{
  stream_printf (stdlog_stream,
		 "qf->map_matching_symbols (%s, \"%s\", %s, %d, %s, %s, %s, "
		 "%s)\n",
		 debug_objfile_name (objfile), name,
		 domain_name ((enum domain_enum) domain), global,
		 hex_pointer_text ((void *) callback), hex_pointer_text (data),
		 hex_pointer_text ((void *) match),
		 hex_pointer_text ((void *) ordered_compare));
  real_qf (objfile)->map_matching_symbols (
    objfile, name, domain, global, callback, data, match, ordered_compare);
}

static const char *
search_domain_name (int kind)
{
  switch (kind)
    {
    case 0:
      return "VARIABLES_DOMAIN";
    case 1:
      return "FUNCTIONS_DOMAIN";
    case 2:
      return "TYPES_DOMAIN";
    case 3:
      return "ALL_DOMAIN";
    default:
      return "???";
    }
}

static void
debug_qf_expand_symtabs_matching (struct objfile *objfile,
				  quick_file_matcher_ftype *file_matcher,
				  quick_symbol_matcher_ftype *symbol_matcher,
				  int kind, void *data,
				  const char *lookup_name)
{
  stream_printf (
    stdlog_stream, "qf->expand_symtabs_matching (%s, %s, %s, %s, %s)\n",
    debug_objfile_name (objfile), hex_pointer_text ((void *) file_matcher),
    hex_pointer_text ((void *) symbol_matcher), search_domain_name (kind),
    hex_pointer_text (data));
  real_qf (objfile)->expand_symtabs_matching (
    objfile, file_matcher, symbol_matcher, kind, data, lookup_name);
}

static struct symtab *
debug_qf_find_pc_sect_symtab (struct objfile *objfile,
			      struct bound_minimal_symbol msymbol,
			      CORE_ADDR pc, struct obj_section *section,
			      int warn_if_readin)
{
  stream_printf (
    stdlog_stream, "qf->find_pc_sect_symtab (%s, %s, %s, %s, %d)\n",
    debug_objfile_name (objfile), hex_pointer_text (msymbol.minsym),
    hex_text (pc), hex_pointer_text (section), warn_if_readin);
  struct symtab *retval = real_qf (objfile)->find_pc_sect_symtab (
    objfile, msymbol, pc, section, warn_if_readin);
  stream_printf (stdlog_stream, "qf->find_pc_sect_symtab (...) = %s\n",
		 symtab_name_or_null (retval));
  return retval;
}

static void
debug_qf_map_symbol_filenames (struct objfile *objfile,
			       quick_filename_callback_ftype *fun, void *data,
			       int need_fullname)
{
  stream_printf (stdlog_stream, "qf->map_symbol_filenames (%s, %s, %s, %d)\n",
		 debug_objfile_name (objfile), hex_pointer_text ((void *) fun),
		 hex_pointer_text (data), need_fullname);
  real_qf (objfile)->map_symbol_filenames (objfile, fun, data, need_fullname);
}

// The entries are positional, so their order must follow the members of struct quick_symbol_ops.
// One constant table can serve many object files, because the functions in it find the reader's
// own index through the registry at call time.
static const struct quick_symbol_ops debug_sym_quick_functions = {
  debug_qf_has_symbols,
  debug_qf_find_last_source_symtab,
  debug_qf_forget_cached_source_info,
  debug_qf_map_symtabs_matching_filename,
  debug_qf_lookup_symbol,
  debug_qf_print_stats,
  debug_qf_dump,
  debug_qf_relocate,
  debug_qf_expand_symtabs_for_function,
  debug_qf_expand_all_symtabs,
  debug_qf_expand_symtabs_with_fullname,
  debug_qf_map_matching_symbols,
  debug_qf_expand_symtabs_matching,
  debug_qf_find_pc_sect_symtab,
  debug_qf_map_symbol_filenames,
};

/* ------------------------------------------------------------------ */
/* The logging reader operations.  */

static void
debug_sym_new_init (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "sf->sym_new_init (%s)\n",
		 debug_objfile_name (objfile));
  real_sf (objfile)->sym_new_init (objfile);
}

static void
debug_sym_init (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "sf->sym_init (%s)\n",
		 debug_objfile_name (objfile));
  real_sf (objfile)->sym_init (objfile);
}

// ADD_FLAGS is a bit mask, hence the hexadecimal. A reader that calls objfile_set_sym_fns while it
// reads causes this object file's logging record to be deleted, so the forwarded call must stay
// the last step, with no use of the record after it.
static void
debug_sym_read (struct objfile *objfile, int add_flags)
{
  stream_printf (stdlog_stream, "sf->sym_read (%s, 0x%x)\n",
		 debug_objfile_name (objfile), (unsigned) add_flags);
  real_sf (objfile)->sym_read (objfile, add_flags);
}

static void
debug_sym_read_psymbols (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "sf->sym_read_psymbols (%s)\n",
		 debug_objfile_name (objfile));
  real_sf (objfile)->sym_read_psymbols (objfile);
}

static void
debug_sym_finish (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "sf->sym_finish (%s)\n",
		 debug_objfile_name (objfile));
  real_sf (objfile)->sym_finish (objfile);
}

static void
debug_sym_offsets (struct objfile *objfile,
		   const struct section_addr_info *info)
{
  stream_printf (stdlog_stream, "sf->sym_offsets (%s, %s)\n",
		 debug_objfile_name (objfile), hex_pointer_text (info));
  real_sf (objfile)->sym_offsets (objfile, info);
}

// This operation takes a BFD rather than an object file, so there is no registry to find the
// reader's table in. The entry keeps the slot non-null where the reader's is; a call through it
// ends in an internal error.
static struct symfile_segment_data *
debug_sym_segments (struct bfd *)
{
  /* Readers look their segments up through sym_fns_find.  */
  raise_internal_error ("symfile-debug", __LINE__, "%s: %s",
			"debug_sym_segments", "debug_sym_segments called");
}

static void
debug_sym_read_linetable (struct objfile *objfile)
{
  stream_printf (stdlog_stream, "sf->sym_read_linetable (%s)\n",
		 debug_objfile_name (objfile));
  real_sf (objfile)->sym_read_linetable (objfile);
}

static kez_byte *
debug_sym_relocate (struct objfile *objfile, asection *sectp, kez_byte *buf)
{
  kez_byte *retval = real_sf (objfile)->sym_relocate (objfile, sectp, buf);
  stream_printf (stdlog_stream, "sf->sym_relocate (%s, %s, %s) = %s\n",
		 debug_objfile_name (objfile), hex_pointer_text (sectp),
		 hex_pointer_text (buf), hex_pointer_text (retval));
  return retval;
}

/* ------------------------------------------------------------------ */
/* Installing and removing the layer.  */

static void
uninstall_symfile_debug_logging (struct objfile *objfile)
{
  kez_assert (symfile_debug_installed (objfile));
  struct debug_sym_fns_data *data
    = (struct debug_sym_fns_data *) objfile_registry_get (
      objfile, symfile_debug_key ());
  // objfile->sf points into DATA, so the reader's table goes back before the record is deleted.
  // Clearing the registry slot last makes symfile_debug_installed answer 0 from then on.
  objfile->sf = data->real_sf;
  delete data;
  objfile_registry_set (objfile, symfile_debug_key (), nullptr);
}

// Puts the logging table in front of the reader's. Slots are filled just where the reader has an
// operation, so callers that test a slot for null, as symbol_file_add_bfd does with sym_new_init,
// get the same answer with logging on or off.
static void
install_symfile_debug_logging (struct objfile *objfile)
{
  kez_assert (!symfile_debug_installed (objfile));
  const struct sym_fns *sf = objfile->sf;
  struct debug_sym_fns_data *data = new debug_sym_fns_data ();
  data->real_sf = sf;
  memset (&data->debug_sf, 0, sizeof data->debug_sf);
#define COPY_SF_PTR(from, to, name, func)                                     \
  do                                                                          \
    {                                                                         \
      if ((from)->name != nullptr)                                            \
	(to)->debug_sf.name = func;                                           \
    }                                                                         \
  while (0)
  COPY_SF_PTR (sf, data, sym_new_init, debug_sym_new_init);
  COPY_SF_PTR (sf, data, sym_init, debug_sym_init);
  COPY_SF_PTR (sf, data, sym_read, debug_sym_read);
  COPY_SF_PTR (sf, data, sym_read_psymbols, debug_sym_read_psymbols);
  COPY_SF_PTR (sf, data, sym_finish, debug_sym_finish);
  COPY_SF_PTR (sf, data, sym_offsets, debug_sym_offsets);
  COPY_SF_PTR (sf, data, sym_segments, debug_sym_segments);
  COPY_SF_PTR (sf, data, sym_read_linetable, debug_sym_read_linetable);
  COPY_SF_PTR (sf, data, sym_relocate, debug_sym_relocate);
#undef COPY_SF_PTR
  /* No probe reader is part of this build.  */
  data->debug_sf.sym_probe_fns = sf->sym_probe_fns;
  /* A reader without a lazy index (before it chose one) keeps none.  */
  data->debug_sf.qf = sf->qf != nullptr ? &debug_sym_quick_functions : nullptr;
  // The record has to be in the registry before calls can arrive through debug_sf, since real_sf
  // finds it there.
  objfile_registry_set (objfile, symfile_debug_key (), data);
  objfile->sf = &data->debug_sf;
}

// The way to change an object file's reader. A layer over the old reader is taken off first and a
// new one put over SF, so real_sf follows the change; storing to objfile->sf directly would leave
// the record pointing at the old reader. A null SF is stored without a layer.
void
objfile_set_sym_fns (struct objfile *objfile, const struct sym_fns *sf)
{
  if (symfile_debug_installed (objfile))
    {
      // set_debug_symfile strips the layer from the object files when logging goes off, so a layer
      // found here means logging is on.
      kez_assert (debug_symfile);
      uninstall_symfile_debug_logging (objfile);
    }
  objfile->sf = sf;
  if (debug_symfile && sf != nullptr)
    install_symfile_debug_logging (objfile);
}

// Brings the object files of every program space into line with the new setting. Files already in
// the wanted state are passed over, so giving the same setting twice neither wraps a table twice
// nor trips the assertions. Files read later get their layer from objfile_set_sym_fns.
static void
set_debug_symfile (char *, int, struct cmd_list_element *)
{
  for (struct program_space *pspace = program_spaces; pspace != nullptr;
       pspace = pspace->next)
    for (struct objfile *objfile = pspace->objfiles; objfile != nullptr;
	 objfile = objfile->next)
      {
	if (debug_symfile)
	  {
	    if (objfile->sf != nullptr && !symfile_debug_installed (objfile))
	      install_symfile_debug_logging (objfile);
	  }
	else if (symfile_debug_installed (objfile))
	  uninstall_symfile_debug_logging (objfile);
      }
}

static void
show_debug_symfile (struct ui_file *file, int, struct cmd_list_element *,
		    const char *value)
{
  stream_printf (file, "Symfile debugging is %s.\n", value);
}

// Given to the registry with the key to dispose of a record. It leaves objfile->sf alone, which
// may still point into the deleted record; re-reading a file therefore stores a new reader through
// objfile_set_sym_fns before it calls one again.
static void
free_debug_data (struct objfile *, void *data)
{
  delete (struct debug_sym_fns_data *) data;
}

/* ------------------------------------------------------------------ */
/* Demangling settings.  */

static const char **demangling_style_names;
static const char *current_demangling_style_string;

// Translates the chosen name into libiberty's current_demangling_style, which its demangler
// consults. The table is closed by an entry whose style is unknown_demangling.
static void
set_demangling_style (char *, int, struct cmd_list_element *)
{
  const struct demangler_engine *dem = libiberty_demanglers;
  for (; dem->demangling_style != unknown_demangling; dem++)
    if (strcmp (current_demangling_style_string, dem->demangling_style_name)
	== 0)
      {
	current_demangling_style = dem->demangling_style;
	current_demangling_style_string = dem->demangling_style_name;
	return;
      }
  // The command's choices come from this same table, so a name that is not found means the two
  // lists disagree.
  raise_assertion_failure ("symfile-debug", __LINE__, "set_demangling_style",
			   "dem->demangling_style != unknown_demangling");
}

static void
show_demangling_style (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf (file, "The current C++ demangling style is \"%s\".\n", value);
}

static void
show_demangle (struct ui_file *file, int, struct cmd_list_element *,
	       const char *value)
{
  stream_printf (file,
		 "Demangling of encoded C++/ObjC names when displaying "
		 "symbols is %s.\n",
		 value);
}

static void
show_asm_demangle (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  stream_printf (file,
		 "Demangling of C++/ObjC names in disassembly listings is "
		 "%s.\n",
		 value);
}

// Both characters count, as the one that C++ compilers put in their internal names differs between
// targets; '_' gives 0.
int
is_cplus_marker_char (int c)
{
  return c == '$' || c == '.';
}

void
_initialize_symfile_debug (void)
{
  symfile_debug_key ();

  install_setshow_boolean_cmd ("symfile", COMMAND_NONE, &debug_symfile,
			       "Set debugging of the symfile functions.",
			       "Show debugging of the symfile functions.",
			       "When enabled, all calls to the symfile "
			       "functions are logged.",
			       set_debug_symfile, show_debug_symfile,
			       &set_debug_commands, &show_debug_commands);

  install_setshow_boolean_cmd (
    "demangle", COMMAND_SUPPORT, &demangle,
    "Set demangling of encoded C++/ObjC names when displaying symbols.",
    "Show demangling of encoded C++/ObjC names when displaying symbols.",
    nullptr, nullptr, show_demangle, &set_print_commands,
    &show_print_commands);
  install_setshow_boolean_cmd (
    "asm-demangle", COMMAND_SUPPORT, &asm_demangle,
    "Set demangling of C++/ObjC names in disassembly listings.",
    "Show demangling of C++/ObjC names in disassembly listings.", nullptr,
    nullptr, show_asm_demangle, &set_print_commands, &show_print_commands);

  // The choices are taken from libiberty's table, so they match the styles the library offers. The
  // style marked auto_demangling becomes the initial value of the setting;
  // current_demangling_style itself is not touched until the command is used.
  std::vector<const char *> names;
  for (const struct demangler_engine *dem = libiberty_demanglers;
       dem->demangling_style != unknown_demangling; dem++)
    {
      names.push_back (dem->demangling_style_name);
      if (dem->demangling_style == auto_demangling)
	current_demangling_style_string = dem->demangling_style_name;
    }
  // One slot more than there are names, for the null that ends the list: three names take four
  // slots. The array is not freed, since the command goes on using it.
  demangling_style_names = XNEWVEC (const char *, names.size () + 1);
  for (size_t i = 0; i < names.size (); i++)
    demangling_style_names[i] = names[i];
  demangling_style_names[names.size ()] = nullptr;
  if (current_demangling_style_string == nullptr && !names.empty ())
    current_demangling_style_string = names[0];
  install_setshow_enum_cmd (
    "demangle-style", COMMAND_SUPPORT, demangling_style_names,
    &current_demangling_style_string, "Set the current C++ demangling style.",
    "Show the current C++ demangling style.",
    "Use `set demangle-style' without arguments for a list of demangling "
    "styles.",
    set_demangling_style, show_demangling_style, &set_commands,
    &show_commands);
}
