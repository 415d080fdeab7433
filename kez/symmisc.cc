/* Maintenance dumps of what object files hold: the minimal-symbol dump and
   the statistics of object files and their byte caches.  */
#include "objfiles.h"
#include "minsyms.h"
#include "bcache.h"
#include "symtab.h"
#include "inferior.h"
#include "kezarch.h"
#include "cleanups.h"
#include "maint.h"
#include "utils.h"
#include "ui-file.h"
#include "init.h"
#include "extension.h"
#include "top.h"
#include "cli/cli-decode.h"

#include <readline/tilde.h>

#include <sys/stat.h>

#include <string>

/* The address text of ADDR for OBJFILE's architecture.  */
static std::string
objfile_address_text (struct objfile *objfile, CORE_ADDR addr)
{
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
  if (objfile != nullptr && objfile->next != nullptr)
    return objfile->next;
  *pspace = objfile == nullptr ? program_spaces : (*pspace)->next;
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
  if (count == 0)
    {
      stream_printf_paged (outfile, "No minimal symbols found.\n");
      return;
    }

  int index = 0;
  for (; index < count; index++)
    {
      if (quit_requested ())
	raise_quit ();
      struct minimal_symbol *msymbol = objfile_minsym_at (objfile, index);
      static const char letters[] = "uTi?DBAStdb";
      unsigned kind = minsym_kind (msymbol);
      char ms_type = kind <= 10 ? letters[kind] : '?';

      stream_printf_paged (outfile, "[%2d] %c ", index, ms_type);
      stream_puts_paged (objfile_address_text
			   (objfile, minsym_address_in (objfile, msymbol))
			   .c_str (), outfile);
      stream_printf_paged (outfile, " %s", minsym_linkage_name (msymbol));

      int idx = minsym_section_index (msymbol);
      if (idx >= 0)
	{
	  struct obj_section *section
	    = idx < (int) (objfile->sections_end - objfile->sections)
	      ? &objfile->sections[idx] : nullptr;
	  if (section != nullptr && section->the_bfd_section != nullptr)
	    stream_printf_paged (outfile, " section %s",
				 bfd_section_name (section->the_bfd_section));
	  else
	    stream_printf_paged (outfile, " spurious section %ld",
				 (long) idx);
	}
      if (minsym_demangled_name (msymbol) != nullptr)
	stream_printf_paged (outfile, "  %s",
			     minsym_demangled_name (msymbol));
      if (minsym_filename (msymbol) != nullptr
	  && *minsym_filename (msymbol) != '\0')
	stream_printf_paged (outfile, "  %s", minsym_filename (msymbol));
      stream_puts_paged ("\n", outfile);
    }
  if (count != index)
    emit_warning ("internal error:  minimal symbol count %d != %d",
		  count, index);
  stream_printf_paged (outfile, "\n");
}

static void
maintenance_print_msymbols (char *args, int)
{
  command_no_repeat ();

  if (args == nullptr)
    raise_error ("print-msymbols takes an output file name and optional "
		 "symbol file name");

  char **argv = split_args_checked (args);
  struct cleanup *cleanups = cleanup_push_argv_free (argv);

  const char *filename = argv[0] != nullptr ? argv[0] : "/dev/tty";
  struct stat sym_st;
  bool have_symname = false;
  if (argv[0] != nullptr && argv[1] != nullptr)
    {
      char *symname = kez_abspath (argv[1]);
      cleanup_push_xfree (symname);
      if (stat (symname, &sym_st) < 0)
	raise_system_error (symname);
      have_symname = true;
    }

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
			   "%d\n", linetables);
      stdout_printf_paged ("  Number of symbol tables with blockvectors: "
			   "%d\n", blockvectors);

      if (objfile->stats.sz_strtab > 0)
	stdout_printf_paged ("  Space used by a.out string tables: %d\n",
			     objfile->stats.sz_strtab);
      stdout_printf_paged ("  Total memory used for objfile obstack: %d\n",
			   (int) obstack_memory_used
			     (&objfile->objfile_obstack));
      stdout_printf_paged ("  Total memory used for BFD obstack: %d\n",
			   (int) obstack_memory_used
			     (&objfile->per_bfd->per_bfd_arena));
      stdout_printf_paged ("  Total memory used for psymbol cache: %d\n",
			   bcache_bytes_used (objfile->psymbol_cache));
      stdout_printf_paged ("  Total memory used for macro cache: %d\n",
			   bcache_bytes_used (objfile->per_bfd->macro_cache));
      stdout_printf_paged ("  Total memory used for file name cache: %d\n",
			   bcache_bytes_used
			     (objfile->per_bfd->filename_cache));
    }
}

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
      print_bcache_statistics (objfile->psymbol_cache,
			       "partial symbol cache");
      print_bcache_statistics (objfile->per_bfd->macro_cache,
			       "preprocessor macro cache");
      print_bcache_statistics (objfile->per_bfd->filename_cache,
			       "file name cache");
    }
}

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
}
