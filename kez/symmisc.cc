/* Maintenance dumps of what object files hold: the minimal-symbol dump and
   the statistics of object files and their byte caches.  */
#include "objfiles.h"
#include "minsyms.h"
#include "bcache.h"
#include "psymtab.h"
#include "symtab.h"
#include "progspace.h"
#include "cleanups.h"
#include "utils.h"
#include "ui-file.h"
#include "init.h"
#include "quit.h"
#include "cli/cli-decode.h"

#include "block.h"
#include "dictionary.h"
#include "exceptions.h"
#include "keztypes.h"
#include "language-code.h"
#include "symbol.h"
#include "kezarch.h"

#include <readline/tilde.h>
#include <regex.h>

#include <sys/stat.h>

#include <string>

/* The address text of ADDR for OBJFILE's architecture.  */
static std::string
objfile_address_text (struct objfile *objfile, CORE_ADDR addr)
{
  // An object file may have no architecture. Its addresses then print as plain hex, so a dump
  // still works for such a file.
  struct kezarch *arch = objfile_arch_if_any (objfile);
  return arch != nullptr ? format_target_address (arch, addr)
			 : hex_text (addr);
}

/* The object file after OBJFILE (null: the first one) over the lists of
   every program space, PSPACE holding the one being walked; null after
   the last.  */
static struct objfile *
next_objfile_of_all (struct program_space **pspace, struct objfile *objfile)
{
  // PSPACE is the walk's only memory of which list it is in, so a caller must pass the same
  // variable back untouched between calls. With spaces A (o1, o2), B (empty) and C (o3),
  // successive calls give o1, o2, o3 and then null.
  if (objfile != nullptr && objfile->next != nullptr)
    return objfile->next;
  *pspace = objfile == nullptr ? program_spaces : (*pspace)->next;
  // Spaces without object files are stepped over here. Returning their null list head would end
  // the walk before the later spaces were seen.
  for (; *pspace != nullptr; *pspace = (*pspace)->next)
    if ((*pspace)->objfiles != nullptr)
      return (*pspace)->objfiles;
  return nullptr;
}

/* Dump the minimal symbols of OBJFILE to OUTFILE.  */
static void
dump_msymbols (struct objfile *objfile, struct ui_file *outfile)
{
  stream_printf_paged (outfile, "\nObject file %s:\n\n",
		       objfile_name (objfile));
  int count = objfile->per_bfd->minsym_count;
  // The header is already out at this point, so an object file without minimal symbols still
  // appears in the dump, with this note in place of entries.
  if (count == 0)
    {
      stream_printf_paged (outfile, "No minimal symbols found.\n");
      return;
    }

  int index = 0;
  for (; index < count; index++)
    {
      // Tables can be long, so a quit request is honoured before each symbol. The streams and
      // strings that the command opened are then released by its cleanup chain.
      if (quit_requested ())
	raise_quit ();
      struct minimal_symbol *msymbol = objfile_minsym_at (objfile, index);
      // The kind of the symbol is an index into this string: kind 1 prints "T" and kind 4 prints
      // "D". The string has eleven letters, so the bound below must change with it. The kind is
      // held unsigned, which makes one test enough to turn anything outside 0 to 10 into "?".
      static const char letters[] = "uTi?DBAStdb";
      unsigned kind = minsym_kind (msymbol);
      char ms_type = kind <= 10 ? letters[kind] : '?';

      stream_printf_paged (outfile, "[%2d] %c ", index, ms_type);
      stream_puts_paged (
	objfile_address_text (objfile, minsym_address_in (objfile, msymbol))
	  .c_str (),
	outfile);
      stream_printf_paged (outfile, " %s", minsym_linkage_name (msymbol));

      // A negative section index means the symbol has no section, and nothing is printed for it.
      int idx = minsym_section_index (msymbol);
      if (idx >= 0)
	{
	  // The index is checked against the section array before it is used. With 30 sections,
	  // indices 0 to 29 select an entry, while 30 leaves the pointer null and is reported as a
	  // spurious section. An entry with no BFD section behind it is reported the same way.
	  struct obj_section *section
	    = idx < (int) (objfile->sections_end - objfile->sections)
		? &objfile->sections[idx]
		: nullptr;
	  if (section != nullptr && section->the_bfd_section != nullptr)
	    stream_printf_paged (outfile, " section %s",
				 bfd_section_name (section->the_bfd_section));
	  else
	    stream_printf_paged (outfile, " spurious section %ld", (long) idx);
	}
      if (minsym_demangled_name (msymbol) != nullptr)
	stream_printf_paged (outfile, "  %s", minsym_demangled_name (msymbol));
      if (minsym_filename (msymbol) != nullptr
	  && *minsym_filename (msymbol) != '\0')
	stream_printf_paged (outfile, "  %s", minsym_filename (msymbol));
      stream_puts_paged ("\n", outfile);
    }
  if (count != index)
    emit_warning ("internal error:  minimal symbol count %d != %d", count,
		  index);
  stream_printf_paged (outfile, "\n");
}

// Writes the minimal symbols of the object files in every program space to the file named by the
// first argument. A second argument restricts the dump to object files that are the same file on
// disk as the one it names.
static void
maintenance_print_msymbols (char *args, int)
{
  command_no_repeat ();

  if (args == nullptr)
    raise_error ("print-msymbols takes an output file name and optional "
		 "symbol file name");

  char **argv = split_args_checked (args);
  // This is the oldest cleanup the command pushes. Running back to it at the end therefore also
  // frees the absolute path and closes the output stream, which are pushed later.
  struct cleanup *cleanups = cleanup_push_argv_free (argv);

  // ARGS can be non-null and still hold no words. The dump then goes to the terminal.
  const char *filename = argv[0] != nullptr ? argv[0] : "/dev/tty";
  struct stat sym_st;
  bool have_symname = false;
  // The symbol file is looked up before the output file is opened. A wrong name thus raises its
  // error while an existing output file still has its contents, since opening with "w" truncates
  // it.
  if (argv[0] != nullptr && argv[1] != nullptr)
    {
      char *symname = kez_abspath (argv[1]);
      cleanup_push_xfree (symname);
      if (stat (symname, &sym_st) < 0)
	raise_system_error (symname);
      have_symname = true;
    }

  // The expansion is a malloc'd string, so it is copied and freed at once. The copy then serves
  // both for the open and for the error message.
  char *expanded = tilde_expand (filename);
  std::string outname (expanded);
  free (expanded);
  struct ui_file *outfile = stream_open_file (outname.c_str (), "w");
  if (outfile == nullptr)
    raise_system_error (outname.c_str ());
  cleanup_push_stream_delete (outfile);

  struct program_space *pspace = nullptr;
  for (struct objfile *objfile = next_objfile_of_all (&pspace, nullptr);
       objfile != nullptr; objfile = next_objfile_of_all (&pspace, objfile))
    {
      if (quit_requested ())
	raise_quit ();
      // Files are compared by inode and device rather than by name, so a symbolic link, a hard
      // link or a relative path to the same file also matches. An object file whose name cannot be
      // stat'ed is passed over.
      if (have_symname)
	{
	  struct stat obj_st;
	  if (stat (objfile_name (objfile), &obj_st) != 0
	      || obj_st.st_ino != sym_st.st_ino
	      || obj_st.st_dev != sym_st.st_dev)
	    continue;
	}
      dump_msymbols (objfile, outfile);
    }
  stream_printf_paged (outfile, "\n\n");
  cleanup_run_to (cleanups);
}

// Prints counts and memory use for each object file of all program spaces. The symbol counters and
// the string table size appear only when above zero, whereas the symtab counts and memory totals
// always appear, even as 0.
void
objfile_statistics_print (void)
{
  struct program_space *pspace = nullptr;
  for (struct objfile *objfile = next_objfile_of_all (&pspace, nullptr);
       objfile != nullptr; objfile = next_objfile_of_all (&pspace, objfile))
    {
      if (quit_requested ())
	raise_quit ();
      stdout_printf_paged ("Statistics for '%s':\n", objfile_name (objfile));
      if (objfile->stats.n_stabs > 0)
	stdout_printf_paged ("  Number of \"stab\" symbols read: %d\n",
			     objfile->stats.n_stabs);
      if (objfile->per_bfd->minsyms_recorded > 0)
	stdout_printf_paged ("  Number of \"minimal\" symbols read: %d\n",
			     objfile->per_bfd->minsyms_recorded);
      if (objfile->stats.n_psyms > 0)
	stdout_printf_paged ("  Number of \"partial\" symbols read: %d\n",
			     objfile->stats.n_psyms);
      if (objfile->stats.n_syms > 0)
	stdout_printf_paged ("  Number of \"full\" symbols read: %d\n",
			     objfile->stats.n_syms);
      if (objfile->stats.n_types > 0)
	stdout_printf_paged ("  Number of \"types\" defined: %d\n",
			     objfile->stats.n_types);
      // Either the reader or its index operations can be absent, so both pointers are tested
      // before the call.
      if (objfile->sf != nullptr && objfile->sf->qf != nullptr)
	objfile->sf->qf->print_stats (objfile);

      // These three are counted afresh from the symtab list, so they cover only units already
      // expanded. The symtabs of one unit share a blockvector, and only the primary one is counted
      // for it: a unit with a source file and one header adds 2 symbol tables but 1 blockvector.
      int symtabs = 0, linetables = 0, blockvectors = 0;
      for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	{
	  symtabs++;
	  if (s->linetable != nullptr)
	    linetables++;
	  if (s->primary)
	    blockvectors++;
	}
      stdout_printf_paged ("  Number of symbol tables: %d\n", symtabs);
      stdout_printf_paged ("  Number of symbol tables with line tables: "
			   "%d\n",
			   linetables);
      stdout_printf_paged ("  Number of symbol tables with blockvectors: "
			   "%d\n",
			   blockvectors);

      if (objfile->stats.sz_strtab > 0)
	stdout_printf_paged ("  Space used by a.out string tables: %d\n",
			     objfile->stats.sz_strtab);
      // The obstack total is cast because the format expects an int.
      stdout_printf_paged (
	"  Total memory used for objfile obstack: %d\n",
	(int) obstack_memory_used (&objfile->objfile_obstack));
      stdout_printf_paged (
	"  Total memory used for BFD obstack: %d\n",
	(int) obstack_memory_used (&objfile->per_bfd->per_bfd_arena));
      stdout_printf_paged ("  Total memory used for psymbol cache: %d\n",
			   psymbol_cache_bytes_used (objfile->psymbol_cache));
      stdout_printf_paged ("  Total memory used for macro cache: %d\n",
			   bcache_bytes_used (objfile->per_bfd->macro_cache));
      stdout_printf_paged (
	"  Total memory used for file name cache: %d\n",
	bcache_bytes_used (objfile->per_bfd->filename_cache));
    }
}

// Reports on three caches per object file. The partial symbol cache hangs off the object file
// itself and has its own printing function, while the macro and file name caches belong to its
// per-BFD data.
void
bcache_statistics_print (void)
{
  struct program_space *pspace = nullptr;
  for (struct objfile *objfile = next_objfile_of_all (&pspace, nullptr);
       objfile != nullptr; objfile = next_objfile_of_all (&pspace, objfile))
    {
      if (quit_requested ())
	raise_quit ();
      stdout_printf_paged ("Byte cache statistics for '%s':\n",
			   objfile_name (objfile));
      print_psymbol_cache_statistics (objfile->psymbol_cache,
				      "partial symbol cache");
      print_bcache_statistics (objfile->per_bfd->macro_cache,
			       "preprocessor macro cache");
      print_bcache_statistics (objfile->per_bfd->filename_cache,
			       "file name cache");
    }
}

/* ------------------------------------------------------------------ */
/* Symtab dumps.  */

/* The name a dump shows for SYMTAB: its name under "set
   filename-display".  */
static const char *
symtab_dump_name (struct symtab *symtab)
{
  // The commands below also match their file argument or regexp against this text. A change here
  // alters which symtabs they select, not just how the names look.
  return symtab_display_filename (symtab);
}

// Counts the blocks enclosing BLOCK, which must not be null. A block with no superblock has depth
// 0, a block directly inside it has depth 1.
static int
block_depth (const struct block *block)
{
  int depth = 0;
  while ((block = BLOCK_SUPERBLOCK (block)) != nullptr)
    depth++;
  return depth;
}

// Prints one symbol on a line of its own, indented by DEPTH spaces. The domain is looked at first,
// as labels and struct tags have their own layouts and return early. Everything else is printed as
// a declaration followed by its storage class. Errors raised on the way are left to dump_symtab to
// catch.
static void
print_symbol_dump (struct objfile *objfile, struct symbol *symbol, int depth,
		   struct ui_file *outfile)
{
  // An empty string padded to a width of DEPTH yields exactly that many spaces.
  stream_printf_paged (outfile, "%*s", depth, "");
  const char *print_name = symbol_print_name (symbol);
  // Adds the section name for symbols whose value is an address. It stays silent when the index is
  // negative, past the last section, or refers to an entry with no BFD section, so callers need no
  // test of their own.
  auto section_suffix = [&] () {
    int idx = symbol_section_index (symbol);
    if (idx >= 0 && idx < objfile->num_sections
	&& objfile->sections[idx].the_bfd_section != nullptr)
      stream_printf_paged (
	outfile, " section %s",
	bfd_section_name (objfile->sections[idx].the_bfd_section));
  };
  if (symbol_domain (symbol) == LABEL_DOMAIN)
    {
      stream_printf_paged (outfile, "label %s at ", print_name);
      stream_puts_paged (
	objfile_address_text (objfile, symbol_value_address (symbol)).c_str (),
	outfile);
      section_suffix ();
      stream_printf_paged (outfile, "\n");
      return;
    }
  struct type *type = symbol_type (symbol);
  if (symbol_domain (symbol) == STRUCT_DOMAIN)
    {
      // A type without a tag name has nothing to introduce it, so the keyword and the symbol's own
      // name are written first, as in "struct foo = ". Types with a tag go straight to the type
      // printer.
      if (type != nullptr && TYPE_TAG_NAME (type) == nullptr)
	stream_printf_paged (outfile, "%s %s = ",
			     TYPE_CODE (type) == TYPE_CODE_ENUM	    ? "enum"
			     : TYPE_CODE (type) == TYPE_CODE_STRUCT ? "struct"
								    : "union",
			     symbol_linkage_name (symbol));
      if (type != nullptr)
	print_type_in_language (type, "", outfile, 1);
      stream_printf_paged (outfile, ";\n");
      return;
    }
  enum address_class aclass = symbol_class (symbol);
  // The prefix is written ahead of the type so that the line reads as a typedef declaration. This
  // is why the LOC_TYPEDEF case in the switch has nothing to add.
  if (aclass == LOC_TYPEDEF)
    stream_printf_paged (outfile, "typedef ");
  // The symbol's name is passed to the type printer because a C declarator can wrap around it, as
  // with arrays and function pointers. Without a type, the bare name is printed instead.
  if (type != nullptr)
    {
      print_type_in_language (type, print_name, outfile,
			      TYPE_CODE (type) != TYPE_CODE_ENUM);
      stream_printf_paged (outfile, "; ");
    }
  else
    stream_printf_paged (outfile, "%s ", print_name);
  switch (aclass)
    {
    case LOC_CONST:
      stream_printf_paged (outfile, "const %s (%s)",
			   plongest (symbol_value_long (symbol)),
			   hex_string (symbol_value_long (symbol)));
      break;
    case LOC_CONST_BYTES:
      {
	// The byte count comes from the type, so a symbol without one shows 0 bytes. A four-byte
	// constant stored as 01 00 00 00 prints "const 4 hex bytes: 01 00 00 00". Null contents end
	// the loop at once, leaving only the count.
	unsigned int len = type != nullptr ? TYPE_LENGTH (type) : 0;
	stream_printf_paged (outfile, "const %u hex bytes:", len);
	const kez_byte *bytes = symbol_value_bytes (symbol);
	for (unsigned int i = 0; i < len && bytes != nullptr; i++)
	  stream_printf_paged (outfile, " %02x", bytes[i]);
      }
      break;
    case LOC_STATIC:
      stream_printf_paged (outfile, "static at ");
      stream_puts_paged (
	objfile_address_text (objfile, symbol_value_address (symbol)).c_str (),
	outfile);
      section_suffix ();
      break;
    case LOC_REGISTER:
      // Only the wording of the format depends on whether the symbol is an argument. Both strings
      // must keep a single %s for the register number that follows.
      stream_printf_paged (
	outfile,
	symbol_is_argument (symbol) ? "parameter register %s" : "register %s",
	plongest (symbol_value_long (symbol)));
      break;
    case LOC_ARG:
      stream_printf_paged (outfile, "arg at offset %s",
			   hex_string (symbol_value_long (symbol)));
      break;
    case LOC_REF_ARG:
      stream_printf_paged (outfile, "reference arg at %s",
			   hex_string (symbol_value_long (symbol)));
      break;
    case LOC_REGPARM_ADDR:
      stream_printf_paged (outfile, "address parameter register %s",
			   plongest (symbol_value_long (symbol)));
      break;
    case LOC_LOCAL:
      stream_printf_paged (outfile, "local at offset %s",
			   hex_string (symbol_value_long (symbol)));
      break;
    case LOC_TYPEDEF:
      break;
    case LOC_LABEL:
      stream_printf_paged (outfile, "label at ");
      stream_puts_paged (
	objfile_address_text (objfile, symbol_value_address (symbol)).c_str (),
	outfile);
      section_suffix ();
      break;
    case LOC_BLOCK:
      {
	// The value of such a symbol is a block, so its address range is printed as start..end, with
	// the block's own host address first. That address can be matched with the "object at" text of
	// the block listing.
	const struct block *b = symbol_block_value (symbol);
	stream_printf_paged (outfile, "block object %s, ",
			     hex_pointer_text (b));
	stream_puts_paged (
	  objfile_address_text (objfile, BLOCK_START (b)).c_str (), outfile);
	stream_printf_paged (outfile, "..");
	stream_puts_paged (
	  objfile_address_text (objfile, BLOCK_END (b)).c_str (), outfile);
	section_suffix ();
      }
      break;
    case LOC_UNRESOLVED:
      stream_printf_paged (outfile, "unresolved");
      break;
    case LOC_OPTIMIZED_OUT:
      stream_printf_paged (outfile, "optimized out");
      break;
    case LOC_COMPUTED:
      stream_printf_paged (outfile, "computed at runtime");
      break;
    // A class with no case above is shown by its number in hex, so the line is still complete.
    default:
      stream_printf_paged (outfile, "botched symbol class %x", aclass);
      break;
    }
  stream_printf_paged (outfile, "\n");
}

// Writes one symtab: its origin, its line table if it has one, and then each block with its
// symbols. The caller is expected to have selected the symtab's language, as the types are printed
// in the current one.
static void
dump_symtab (struct symtab *symtab, struct ui_file *outfile)
{
  struct objfile *objfile = symtab->objfile;
  stream_printf_paged (outfile, "\nSymtab for file %s\n",
		       symtab_dump_name (symtab));
  if (symtab->dirname != nullptr)
    stream_printf_paged (outfile, "Compilation directory is %s\n",
			 symtab->dirname);
  stream_printf_paged (outfile, "Read from object file %s (%s)\n",
		       objfile_name (objfile), hex_pointer_text (objfile));
  stream_printf_paged (outfile, "Language: %s\n",
		       language_name_by_code (symtab->language));
  const struct linetable *l = symtab->linetable;
  if (l != nullptr)
    {
      stream_printf_paged (outfile, "\nLine table:\n\n");
      for (int i = 0; i < l->nitems; i++)
	{
	  stream_printf_paged (outfile, " line %d at ", l->item[i].line);
	  stream_puts_paged (
	    objfile_address_text (objfile, l->item[i].pc).c_str (), outfile);
	  stream_printf_paged (outfile, "\n");
	}
    }
  // Symtabs of one unit share a blockvector, and it is written out only for the primary one.
  // Without this return the same blocks and symbols would be repeated for every file of the unit.
  if (!symtab->primary)
    {
      stream_printf_paged (outfile,
			   "\nBlockvector same as previous symtab\n\n");
      return;
    }
  stream_printf_paged (outfile, "\nBlockvector:\n\n");
  const struct blockvector *bv = symtab->blockvector;
  for (int i = 0; i < BLOCKVECTOR_NBLOCKS (bv); i++)
    {
      const struct block *b = BLOCKVECTOR_BLOCK (bv, i);
      // Blocks are indented by two columns per nesting level and their symbols by one more. A
      // block at depth 2 starts after 4 spaces, and its symbols after 5.
      int depth = block_depth (b) * 2;
      stream_printf_paged (outfile, "%*sblock #%03d, object at %s", depth, "",
			   i, hex_pointer_text (b));
      if (BLOCK_SUPERBLOCK (b) != nullptr)
	stream_printf_paged (outfile, " under %s",
			     hex_pointer_text (BLOCK_SUPERBLOCK (b)));
      stream_printf_paged (outfile, ", %d syms/buckets in ",
			   dict_capacity (BLOCK_DICT (b)));
      stream_puts_paged (
	objfile_address_text (objfile, BLOCK_START (b)).c_str (), outfile);
      stream_printf_paged (outfile, "..");
      stream_puts_paged (
	objfile_address_text (objfile, BLOCK_END (b)).c_str (), outfile);
      if (BLOCK_FUNCTION (b) != nullptr)
	{
	  stream_printf_paged (outfile, ", function %s",
			       symbol_linkage_name (BLOCK_FUNCTION (b)));
	  const char *demangled = symbol_demangled_text (BLOCK_FUNCTION (b));
	  if (demangled != nullptr)
	    stream_printf_paged (outfile, ", %s", demangled);
	}
      stream_printf_paged (outfile, "\n");
      struct dict_iterator iter;
      for (struct symbol *sym = dict_iter_all_first (BLOCK_DICT (b), &iter);
	   sym != nullptr; sym = dict_iter_all_next (&iter))
	{
	  // Each symbol gets its own catch, so a symbol that cannot be printed leaves an error text in
	  // the dump and the loop goes on to the next. Only errors are caught here; a quit passes
	  // through to the command.
	  struct exception_record rec;
	  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	    print_symbol_dump (objfile, sym, depth + 1, outfile);
	  });
	  if (rec.reason < 0)
	    {
	      stream_printf_paged (outfile, "Error printing symbol:\n");
	      exception_report (outfile, rec);
	    }
	}
    }
  stream_printf_paged (outfile, "\n");
}

// Dumps the symtabs of the current program space only, unlike the minimal symbol dump, which
// covers all of them. It walks the lists as they are and expands nothing, so units not yet read in
// do not appear.
static void
maintenance_print_symbols (char *args, int)
{
  command_no_repeat ();
  if (args == nullptr)
    raise_error ("Arguments missing: an output file name and an optional "
		 "symbol file name");
  char **argv = split_args_checked (args);
  struct cleanup *cleanups = cleanup_push_argv_free (argv);
  const char *filename = argv[0] != nullptr ? argv[0] : "/dev/tty";
  // The argument vector ends at its first null entry, so the second entry may be read only when
  // the first exists.
  const char *source = argv[0] != nullptr ? argv[1] : nullptr;
  char *expanded = tilde_expand (filename);
  std::string outname (expanded);
  free (expanded);
  struct ui_file *outfile = stream_open_file (outname.c_str (), "w");
  if (outfile == nullptr)
    raise_system_error (outname.c_str ());
  cleanup_push_stream_delete (outfile);

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      {
	if (quit_requested ())
	  raise_quit ();
	// The source name is compared with the display name of the symtab, so which spelling matches
	// follows "set filename-display".
	if (source != nullptr
	    && file_name_compare (source, symtab_dump_name (s)) != 0)
	  continue;
	// Types and symbols print according to the current language, so it is switched to that of the
	// symtab for the dump. Symtabs marked unknown or auto give no usable choice and are printed in
	// the language already in force.
	enum language saved = current_language_code ();
	bool switched = false;
	if (s->language != language_unknown && s->language != language_auto)
	  {
	    language_select (s->language);
	    switched = true;
	  }
	// Everything is caught, quits included, so that the user's language is put back before
	// anything leaves this function. The restore must stay ahead of the raise below, or an
	// interrupted dump would leave the symtab's language selected.
	struct exception_record rec;
	catch_exceptions_run (&rec, EXC_MASK_ALL,
			      [&] () { dump_symtab (s, outfile); });
	if (switched)
	  language_select (saved);
	if (rec.reason < 0)
	  exception_raise (rec);
      }
  cleanup_run_to (cleanups);
}

// Compiles REGEXP into RE and sets *HAVE only when that succeeded. A null or empty REGEXP means no
// filter and leaves RE uninitialized, so callers must check *HAVE before they match with RE or
// free it.
static void
compile_optional_regexp (const char *regexp, regex_t *re, bool *have)
{
  *have = false;
  if (regexp == nullptr || *regexp == '\0')
    return;
  // Only a yes or no answer is needed, hence REG_NOSUB, and hence the zero count and null match
  // array in the regexec calls.
  int code = regex_compile (re, regexp, REG_NOSUB);
  if (code != 0)
    {
      std::string text = regex_error_string (code, re);
      raise_error ("Invalid regexp: %s", text.c_str ());
    }
  *have = true;
}

// Lists each object file with its host addresses and minimal symbol count, then the dump of its
// lazy index and the names of its expanded symtabs. The regexp may match anywhere in the object
// file name unless it is anchored.
static void
maintenance_print_objfiles (char *regexp, int)
{
  regex_t re;
  bool have_re;
  compile_optional_regexp (regexp, &re, &have_re);
  struct program_space *pspace = nullptr;
  for (struct objfile *objfile = next_objfile_of_all (&pspace, nullptr);
       objfile != nullptr; objfile = next_objfile_of_all (&pspace, objfile))
    {
      if (quit_requested ())
	raise_quit ();
      if (have_re && regexec (&re, objfile_name (objfile), 0, nullptr, 0) != 0)
	continue;
      stdout_printf_paged ("\nObject file %s:  ", objfile_name (objfile));
      stdout_printf_paged (
	"Objfile at %s, bfd at %s, %d minsyms\n\n", hex_pointer_text (objfile),
	hex_pointer_text (objfile->obfd), objfile->per_bfd->minsym_count);
      if (objfile->sf != nullptr && objfile->sf->qf != nullptr)
	objfile->sf->qf->dump (objfile);
      if (objfile->symtabs != nullptr)
	{
	  stdout_printf_paged ("Symtabs:\n");
	  for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	    {
	      stdout_printf_paged ("%s at %s", symtab_dump_name (s),
				   hex_pointer_text (s));
	      stdout_printf_paged (", ");
	      // A symtab should point back to the object file whose list holds it. A mismatch is
	      // flagged in the listing and the walk continues.
	      if (s->objfile != objfile)
		stdout_printf_paged ("NOT ON CHAIN!  ");
	      pager_wrap_point ("  ");
	    }
	  stdout_printf_paged ("\n\n");
	}
    }
  // RE holds something to release only if a regexp was compiled.
  if (have_re)
    regfree (&re);
}

static void
maintenance_info_symtabs (char *regexp, int)
{
  regex_t re;
  bool have_re;
  compile_optional_regexp (regexp, &re, &have_re);
  struct program_space *pspace = nullptr;
  for (struct objfile *objfile = next_objfile_of_all (&pspace, nullptr);
       objfile != nullptr; objfile = next_objfile_of_all (&pspace, objfile))
    {
      // The opening line is held back until the first matching symtab, and the closing brace
      // depends on the same flag. Object files with no match thus print nothing, and the braces
      // stay paired.
      bool printed_header = false;
      for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	{
	  if (quit_requested ())
	    raise_quit ();
	  if (have_re
	      && regexec (&re, symtab_dump_name (s), 0, nullptr, 0) != 0)
	    continue;
	  if (!printed_header)
	    {
	      stdout_printf_paged ("{ objfile %s ", objfile_name (objfile));
	      pager_wrap_point ("  ");
	      stdout_printf_paged ("((struct objfile *) %s)\n",
				   hex_pointer_text (objfile));
	      printed_header = true;
	    }
	  stdout_printf_paged ("\t{ symtab %s ", symtab_dump_name (s));
	  pager_wrap_point ("    ");
	  stdout_printf_paged ("((struct symtab *) %s)\n",
			       hex_pointer_text (s));
	  stdout_printf_paged ("\t  dirname %s\n",
			       s->dirname != nullptr ? s->dirname : "(null)");
	  // Null strings are replaced by explicit text, since passing null for %s is undefined in C.
	  stdout_printf_paged ("\t  fullname %s\n", s->fullname != nullptr
						      ? s->fullname
						      : "(null)");
	  stdout_printf_paged (
	    "\t  blockvector ((struct blockvector *) %s)%s\n",
	    hex_pointer_text (s->blockvector), s->primary ? " (primary)" : "");
	  stdout_printf_paged ("\t  linetable ((struct linetable *) %s)\n",
			       hex_pointer_text (s->linetable));
	  stdout_printf_paged ("\t  debugformat %s\n",
			       s->debugformat != nullptr ? s->debugformat
							 : "");
	  stdout_printf_paged ("\t}\n");
	}
      if (printed_header)
	stdout_printf_paged ("}\n");
    }
  if (have_re)
    regfree (&re);
}

// Reports the expanded symtabs that have no blockvector, grouped by object file. An object file in
// which every symtab has one prints nothing, so empty output means that no such symtab was found.
static void
maintenance_check_symtabs (char *, int)
{
  struct program_space *pspace = nullptr;
  for (struct objfile *objfile = next_objfile_of_all (&pspace, nullptr);
       objfile != nullptr; objfile = next_objfile_of_all (&pspace, objfile))
    {
      bool printed_header = false;
      for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	{
	  if (quit_requested ())
	    raise_quit ();
	  if (s->blockvector != nullptr)
	    continue;
	  if (!printed_header)
	    {
	      stdout_printf_paged ("{ objfile %s ", objfile_name (objfile));
	      pager_wrap_point ("  ");
	      stdout_printf_paged ("((struct objfile *) %s)\n",
				   hex_pointer_text (objfile));
	      printed_header = true;
	    }
	  stdout_printf_paged ("  { symtab %s\n", symtab_dump_name (s));
	  stdout_printf_paged ("    NULL blockvector\n");
	  stdout_printf_paged ("  }\n");
	}
      if (printed_header)
	stdout_printf_paged ("}\n");
    }
}

// Carries the filter through the untyped data pointer of the index operations. RE may be used only
// when HAVE_RE is set. Both live in the command's frame, so they are valid only while the command
// runs.
struct expand_regexp_data
{
  regex_t *re;
  bool have_re;
};

// Decides by file name which units to expand. Calls with BASENAMES set are answered with no match,
// so the regexp is applied only to names passed without that flag. When there is no regexp, each
// of those names is accepted.
static int
expand_file_matcher (const char *filename, void *data, int basenames)
{
  struct expand_regexp_data *d = (struct expand_regexp_data *) data;
  if (basenames)
    return 0;
  return !d->have_re || regexec (d->re, filename, 0, nullptr, 0) == 0;
}

// Accepts every symbol name, which leaves the choice of units to the file matcher.
static int
expand_symbol_matcher (const char *, void *)
{
  return 1;
}

// Asks the lazy index of every object file to expand the units whose file name matches. The lookup
// name passed along is null because the symbol matcher accepts every name, not one in particular,
// so no unit may be skipped on account of names.
static void
maintenance_expand_symtabs (char *args, int)
{
  char *regexp = nullptr;
  // Stays null when there are no arguments. Nothing has been pushed in that case, and the end of
  // the function skips the cleanup run.
  struct cleanup *cleanups = nullptr;
  char **argv = nullptr;
  if (args != nullptr)
    {
      argv = split_args_checked (args);
      cleanups = cleanup_push_argv_free (argv);
      if (argv[0] != nullptr)
	{
	  // REGEXP points into the argument vector, so the vector has to stay allocated until the
	  // pattern has been compiled.
	  regexp = argv[0];
	  if (argv[1] != nullptr)
	    raise_error ("Extra arguments after regexp.");
	}
    }
  regex_t re;
  struct expand_regexp_data data;
  compile_optional_regexp (regexp, &re, &data.have_re);
  data.re = &re;
  struct program_space *pspace = nullptr;
  for (struct objfile *objfile = next_objfile_of_all (&pspace, nullptr);
       objfile != nullptr; objfile = next_objfile_of_all (&pspace, objfile))
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr)
      objfile->sf->qf->expand_symtabs_matching (objfile, expand_file_matcher,
						expand_symbol_matcher, 3,
						&data, nullptr);
  if (data.have_re)
    regfree (&re);
  if (cleanups != nullptr)
    cleanup_run_to (cleanups);
}

// Registers the commands under three prefixes: the dumps under "maintenance print", the symtab
// list under "maintenance info", and the check and expand commands directly under "maintenance".
// The two statistics functions above are not commands here but have external linkage, so other
// modules can call them.
void
_initialize_symmisc (void)
{
  install_cmd ("msymbols", COMMAND_MAINTENANCE, maintenance_print_msymbols,
	       "Print dump of current minimal symbol definitions.\n"
	       "Entries in the minimal symbol table are dumped to file "
	       "OUTFILE.\n"
	       "If a SOURCE file is specified, dump only that file's minimal "
	       "symbols.",
	       &maintenance_print_commands);
  install_cmd ("symbols", COMMAND_MAINTENANCE, maintenance_print_symbols,
	       "Print dump of current symbol definitions.\n"
	       "Entries in the full symbol table are dumped to file OUTFILE.\n"
	       "If a SOURCE file is specified, dump only that file's symbols.",
	       &maintenance_print_commands);
  install_cmd ("objfiles", COMMAND_MAINTENANCE, maintenance_print_objfiles,
	       "Print dump of current object file definitions.\n"
	       "With an argument REGEXP, list the object files with matching "
	       "names.",
	       &maintenance_print_commands);
  install_cmd ("symtabs", COMMAND_MAINTENANCE, maintenance_info_symtabs,
	       "List the full symbol tables for all object files.\n"
	       "This does not include information about individual symbols, "
	       "blocks, or\n"
	       "linetables --- just the symbol table structures themselves.\n"
	       "With an argument REGEXP, list the symbol tables with matching "
	       "names.",
	       &maintenance_info_commands);
  install_cmd ("check-symtabs", COMMAND_MAINTENANCE, maintenance_check_symtabs,
	       "Check consistency of currently expanded symtabs.",
	       &maintenance_commands);
  install_cmd ("expand-symtabs", COMMAND_MAINTENANCE,
	       maintenance_expand_symtabs,
	       "Expand symbol tables.\n"
	       "With an argument REGEXP, only expand the symbol tables with "
	       "matching names.",
	       &maintenance_commands);
}
