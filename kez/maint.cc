/* Maintenance commands and statistics.  */
#include "maint.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "pager.h"
#include "top.h"
#include "target.h"
#include "inferior.h"
#include "objfiles.h"
#include "symtab.h"
#include "block.h"
#include "minsyms.h"
#include "kezarch.h"
#include "language.h"
#include "value.h"
#include "expression.h"
#include "typeprint.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"

#include <cctype>
#include <ctime>
#include <demangle.h>
#include <sys/time.h>

static struct cmd_list_element *per_command_set_commands;
static struct cmd_list_element *per_command_show_commands;

static int per_command_time;
static int per_command_space;
static int per_command_symtab;
static int maintenance_profile_p;

static void
maintenance_command (char *, int)
{
  stdout_printf ("\"maintenance\" must be followed by the name of a "
		 "maintenance command.\n");
  print_cmd_help_list (maintenance_commands, "maintenance ", COMMAND_NONE,
		       stdout_stream);
}

static void
maintenance_info_command (char *, int)
{
  stdout_printf ("\"maintenance info\" must be followed by the name of an "
		 "info command.\n");
  print_cmd_help_list (maintenance_info_commands, "maintenance info ",
		       COMMAND_NONE, stdout_stream);
}

static void
maintenance_print_command (char *, int)
{
  stdout_printf ("\"maintenance print\" must be followed by the name of a "
		 "print command.\n");
  print_cmd_help_list (maintenance_print_commands, "maintenance print ",
		       COMMAND_NONE, stdout_stream);
}

static void
maintenance_set_cmd (char *, int)
{
  stdout_printf ("\"maintenance set\" must be followed by the name of a set "
		 "command.\n");
  print_cmd_help_list (maintenance_set_commands, "maintenance set ",
		       COMMAND_NONE, stdout_stream);
}

static void
maintenance_show_cmd (char *, int from_tty)
{
  print_show_list (maintenance_show_commands, from_tty, "");
}

static void
maintenance_internal_error (char *args, int)
{
  raise_internal_error (__FILE__, __LINE__, "%s", args == nullptr ? "" : args);
}

static void
maintenance_internal_warning (char *args, int)
{
  emit_internal_warning (__FILE__, __LINE__, "%s",
			 args == nullptr ? "" : args);
}

static void
maintenance_demangle (char *args, int)
{
  if (args == nullptr || *args == '\0')
    {
      stdout_printf ("\"maintenance demangle\" takes an argument to "
		     "demangle.\n");
      return;
    }
  char *demangled
    = language_demangle (current_language, args, DMGL_ANSI | DMGL_PARAMS);
  if (demangled != nullptr)
    {
      stdout_printf ("%s\n", demangled);
      mem_free (demangled);
    }
  else
    stdout_printf ("Can't demangle \"%s\"\n", args);
}

static void
maintenance_print_type (char *args, int from_tty)
{
  maint_print_type (args, from_tty);
}

static void
maintenance_print_statistics (char *, int)
{
  objfile_statistics_print ();
  bcache_statistics_print ();
}

static void
maintenance_print_architecture (char *args, int)
{
  struct kezarch *arch = current_arch ();
  if (args == nullptr)
    kezarch_dump (arch, stdout_stream);
  else
    {
      struct ui_file *file = stream_open_file (args, "w");
      if (file == nullptr)
	raise_system_error ("maintenance print architecture");
      struct cleanup *mark = cleanup_push_stream_delete (file);
      kezarch_dump (arch, file);
      cleanup_run_to (mark);
    }
}

/* Deprecating commands.  */

static void
maintenance_do_deprecate (const char *text, int deprecate)
{
  if (text == nullptr || *text == '\0')
    return;

  struct cmd_list_element *alias = nullptr;
  struct cmd_list_element *prefix_cmd = nullptr;
  struct cmd_list_element *cmd = nullptr;
  if (!resolve_cmd_path (text, &alias, &prefix_cmd, &cmd))
    {
      stdout_printf_paged ("Can't find command '%s' to deprecate.\n", text);
      return;
    }

  char *replacement = nullptr;
  if (deprecate)
    {
      const char *start = strchr (text, '"');
      const char *end = strrchr (text, '"');
      if (start != nullptr && end != nullptr && end > start)
	replacement = string_copy_n (start + 1, end - start - 1);
    }

  struct cmd_list_element *target = alias != nullptr ? alias : cmd;
  if (target == nullptr)
    {
      mem_free (replacement);
      return;
    }
  if (target->replacement_owned)
    mem_free ((char *) target->replacement);
  target->deprecated = deprecate ? 1 : 0;
  target->deprecated_warn_user = deprecate ? 1 : 0;
  target->replacement = replacement;
  target->replacement_owned = 1;
}

static void
maintenance_deprecate (char *args, int)
{
  if (args == nullptr || *args == '\0')
    stdout_printf_paged ("\"maintenance deprecate\" takes an argument,\n"
			 "the command you want to deprecate, and optionally "
			 "the replacement command\nenclosed in quotes.\n");
  maintenance_do_deprecate (args, 1);
}

static void
maintenance_undeprecate (char *args, int)
{
  if (args == nullptr || *args == '\0')
    stdout_printf_paged ("\"maintenance undeprecate\" takes an argument, \n"
			 "the command you want to undeprecate.\n");
  maintenance_do_deprecate (args, 0);
}

/* Sections.  */

/* Whether STRING occurs in TEXT as a whole word.  */
static int
match_substring (const char *text, const char *string)
{
  size_t len = strlen (string);
  const char *tok = text;
  while ((tok = strstr (tok, string)) != nullptr)
    {
      if ((tok == text || tok[-1] == ' ' || tok[-1] == '\t')
	  && (tok[len] == ' ' || tok[len] == '\t' || tok[len] == '\0'))
	return 1;
      tok += len;
    }
  return 0;
}

static const struct
{
  flagword flag;
  const char *name;
} section_flag_names[] = {
  { 0x1, "ALLOC" },
  { 0x2, "LOAD" },
  { 0x4, "RELOC" },
  { 0x8, "READONLY" },
  { 0x10, "CODE" },
  { 0x20, "DATA" },
  { 0x40, "ROM" },
  { 0x80, "CONSTRUCTOR" },
  { 0x100, "HAS_CONTENTS" },
  { 0x200, "NEVER_LOAD" },
  { 0x4000000, "COFF_SHARED_LIBRARY" },
  { 0x1000, "IS_COMMON" },
};

static int
match_bfd_flags (const char *filter, flagword flags)
{
  for (const auto &f : section_flag_names)
    if ((flags & f.flag) && match_substring (filter, f.name))
      return 1;
  return 0;
}

static int
section_passes (const char *filter, asection *asect)
{
  return filter == nullptr || *filter == '\0'
	 || match_substring (filter, bfd_section_name (asect))
	 || match_bfd_flags (filter, bfd_section_flags (asect));
}

static void
print_section_line (struct bfd *abfd, asection *asect, CORE_ADDR offset)
{
  struct kezarch *arch = kezarch_for_bfd (abfd);
  /* A file of an architecture this build does not support still lists
     its sections, in the width its own format gives.  */
  int addr_size = arch != nullptr ? kezarch_addr_bit (arch) / 8
				  : (int) bfd_arch_bits_per_address (abfd) / 8;
  CORE_ADDR start = bfd_section_vma (asect) + offset;
  CORE_ADDR end = start + bfd_section_size (asect);
  stdout_printf_paged ("    %s", hex_string_custom (start, addr_size));
  stdout_printf_paged ("->%s", hex_string_custom (end, addr_size));
  stdout_printf_paged (" at %s", hex_string_custom (asect->filepos, 8));
  stdout_printf_paged (": %s", bfd_section_name (asect));
  flagword flags = bfd_section_flags (asect);
  for (const auto &f : section_flag_names)
    if (flags & f.flag)
      stdout_printf_paged (" %s", f.name);
  stdout_printf_paged ("\n");
}

static void
print_bfd_sections (struct bfd *abfd, const char *filter)
{
  for (asection *asect = abfd->sections; asect != nullptr; asect = asect->next)
    if (section_passes (filter, asect))
      {
	/* The sections on the list are the real ones, numbered by their
	   index.  */
	stdout_printf_paged (" [%d] ", asect->index);
	print_section_line (abfd, asect, 0);
      }
}

static void
print_file_header (const char *kind, struct bfd *abfd)
{
  stdout_printf_paged ("%s", kind);
  stdout_printf_paged ("    `%s', ", bfd_get_filename (abfd));
  pager_wrap_point ("        ");
  stdout_printf_paged ("file type %s.\n", bfd_get_target (abfd));
}

static void
maintenance_info_sections (char *arg, int)
{
  const char *filter = arg;
  struct bfd *ebfd
    = current_program_space != nullptr ? current_program_space->ebfd : nullptr;
  if (ebfd != nullptr)
    {
      print_file_header ("Exec file:\n", ebfd);
      if (filter != nullptr && match_substring (filter, "ALLOBJ"))
	{
	  if (strcmp (filter, "ALLOBJ") == 0)
	    filter = nullptr;
	  for (struct objfile *ofile = current_program_space->objfiles;
	       ofile != nullptr; ofile = ofile->next)
	    {
	      stdout_printf_paged ("  Object file: %s\n",
				   bfd_get_filename (ofile->obfd));
	      for (struct obj_section *osect = ofile->sections;
		   osect < ofile->sections_end; osect++)
		{
		  asection *asect = osect->the_bfd_section;
		  if (asect == nullptr || !section_passes (filter, asect))
		    continue;
		  int index = kez_bfd_section_index (ofile->obfd, asect);
		  CORE_ADDR offset = ofile->section_offsets != nullptr
					 && index < ofile->num_sections
				       ? ofile->section_offsets[index]
				       : 0;
		  print_section_line (ofile->obfd, asect, offset);
		}
	    }
	}
      else
	print_bfd_sections (ebfd, filter);
    }
  if (core_bfd != nullptr)
    {
      print_file_header ("Core file:\n", core_bfd);
      print_bfd_sections (core_bfd, filter);
    }
}

static void
maintenance_translate_address (char *arg, int)
{
  if (arg == nullptr || *arg == '\0')
    raise_error ("requires argument (address or section + address)");

  struct obj_section *sect = nullptr;
  const char *p = arg;
  if (!isdigit ((unsigned char) *p))
    {
      while (*p != '\0' && !isspace ((unsigned char) *p))
	p++;
      if (*p == '\0')
	raise_error ("Need to specify <section-name> and <address>");
      char *name = string_copy_n (arg, p - arg);
      struct cleanup *mark = cleanup_push_xfree (name);
      if (current_program_space != nullptr)
	for (struct objfile *ofile = current_program_space->objfiles;
	     ofile != nullptr && sect == nullptr; ofile = ofile->next)
	  for (struct obj_section *s = ofile->sections;
	       s < ofile->sections_end; s++)
	    if (s->the_bfd_section != nullptr
		&& strcmp (bfd_section_name (s->the_bfd_section), name) == 0)
	      {
		sect = s;
		break;
	      }
      if (sect == nullptr)
	raise_error ("Unknown section %s.", name);
      cleanup_run_to (mark);
      while (isspace ((unsigned char) *p))
	p++;
    }

  CORE_ADDR address = eval_string_to_address (p);
  struct bound_minimal_symbol sym
    = sect != nullptr ? minsym_lookup_by_pc_section (address, sect)
		      : minsym_lookup_by_pc (address);
  if (sym.minsym == nullptr)
    {
      if (sect != nullptr)
	stdout_printf_paged ("no symbol at %s:%s\n",
			     bfd_section_name (sect->the_bfd_section),
			     hex_text (address));
      else
	stdout_printf_paged ("no symbol at %s\n", hex_text (address));
      return;
    }

  const char *symbol_name = demangle && minsym_demangled_name (sym.minsym)
			      ? minsym_demangled_name (sym.minsym)
			      : minsym_linkage_name (sym.minsym);
  const char *offset = unsigned_text (address - bound_minsym_address (sym));
  int index = minsym_section_index (sym.minsym);
  if (index == -1)
    raise_internal_error (__FILE__, __LINE__,
			  "Section index is uninitialized");
  struct obj_section *osect = nullptr;
  if (sym.objfile != nullptr
      && index < sym.objfile->sections_end - sym.objfile->sections)
    osect = &sym.objfile->sections[index];
  if (osect != nullptr && osect->the_bfd_section != nullptr)
    {
      kez_assert_as (
	osect->the_bfd_section && bfd_section_name (osect->the_bfd_section),
	__func__, "sect->the_bfd_section && sect->the_bfd_section->name");
      kez_assert_as (osect->objfile && objfile_name (osect->objfile), __func__,
		     "sect->objfile && objfile_name (sect->objfile)");
      int objfile_count = 0;
      for (struct objfile *o = current_program_space->objfiles; o != nullptr;
	   o = o->next)
	objfile_count++;
      if (objfile_count > 1)
	stdout_printf_paged ("%s + %s in section %s of %s\n", symbol_name,
			     offset, bfd_section_name (osect->the_bfd_section),
			     objfile_name (osect->objfile));
      else
	stdout_printf_paged ("%s + %s in section %s\n", symbol_name, offset,
			     bfd_section_name (osect->the_bfd_section));
    }
  else
    stdout_printf_paged ("%s + %s\n", symbol_name, offset);
}

/* Per-command statistics.  */

struct cmd_stats
{
  int msg_type;
  int time_enabled;
  int space_enabled;
  int symtab_enabled;
  long start_cpu_time;
  struct timeval start_wall_time;
  int start_nr_symtabs;
  int start_nr_primary_symtabs;
  int start_nr_blocks;
};

/* Processor time used so far, in microseconds.  */
static long
cpu_time_now (void)
{
  return (long) ((double) clock () * 1000000.0 / CLOCKS_PER_SEC);
}

void
symtab_counts_get (int *nr_symtabs_ptr, int *nr_primary_symtabs_ptr,
		   int *nr_blocks_ptr)
{
  int nr_symtabs = 0, nr_primary = 0, nr_blocks = 0;
  if (current_program_space != nullptr)
    for (struct objfile *o = current_program_space->objfiles; o != nullptr;
	 o = o->next)
      for (struct symtab *s = o->symtabs; s != nullptr; s = s->next)
	{
	  nr_symtabs++;
	  if (s->primary)
	    {
	      nr_primary++;
	      if (s->blockvector != nullptr)
		nr_blocks += s->blockvector->nblocks;
	    }
	}
  *nr_symtabs_ptr = nr_symtabs;
  *nr_primary_symtabs_ptr = nr_primary;
  *nr_blocks_ptr = nr_blocks;
}

static void
command_stats_report (void *arg)
{
  struct cmd_stats *stats = (struct cmd_stats *) arg;

  if (stats->time_enabled && per_command_time)
    {
      long cpu_used = cpu_time_now () - stats->start_cpu_time;
      struct timeval now;
      gettimeofday (&now, nullptr);
      int64_t wall_used
	= ((int64_t) now.tv_sec - stats->start_wall_time.tv_sec) * 1000000
	  + (now.tv_usec - stats->start_wall_time.tv_usec)
	  - prompt_wait_time_get ();
      long wall_sec = (long) (wall_used / 1000000);
      long wall_usec = (long) (wall_used % 1000000);
      if (wall_usec < 0)
	{
	  wall_usec += 1000000;
	  wall_sec -= 1;
	}
      stdout_printf (stats->msg_type == 0
		       ? "Startup time: %ld.%06ld (cpu), %ld.%06ld (wall)\n"
		       : "Command execution time: %ld.%06ld (cpu), "
			 "%ld.%06ld (wall)\n",
		     cpu_used / 1000000, cpu_used % 1000000, wall_sec,
		     wall_usec);
    }

  if (stats->symtab_enabled && per_command_symtab)
    {
      int nr_symtabs, nr_primary, nr_blocks;
      symtab_counts_get (&nr_symtabs, &nr_primary, &nr_blocks);
      stdout_printf ("#symtabs: %d (+%d), #primary symtabs: %d (+%d), "
		     "#blocks: %d (+%d)\n",
		     nr_symtabs, nr_symtabs - stats->start_nr_symtabs,
		     nr_primary, nr_primary - stats->start_nr_primary_symtabs,
		     nr_blocks, nr_blocks - stats->start_nr_blocks);
    }
}

struct cleanup *
command_stats_push (int msg_type)
{
  if (msg_type == 1 && !per_command_time && !per_command_space
      && !per_command_symtab)
    return cleanup_push (cleanup_null, nullptr);

  struct cmd_stats *stats
    = (struct cmd_stats *) mem_zalloc_checked (sizeof *stats);
  stats->msg_type = msg_type;
  if (msg_type == 0 || per_command_time)
    {
      stats->start_cpu_time = cpu_time_now ();
      gettimeofday (&stats->start_wall_time, nullptr);
      stats->time_enabled = 1;
    }
  if (msg_type == 0 || per_command_symtab)
    {
      symtab_counts_get (&stats->start_nr_symtabs,
			 &stats->start_nr_primary_symtabs,
			 &stats->start_nr_blocks);
      stats->symtab_enabled = 1;
    }
  prompt_wait_time_reset ();
  return cleanup_push_with_dtor (command_stats_report, stats, mem_free);
}

void
per_command_time_set (int on)
{
  per_command_time = on;
}

void
per_command_space_set (int on)
{
  per_command_space = on;
}

static void
maintenance_time_display (char *args, int)
{
  if (args == nullptr || *args == '\0')
    stdout_printf ("\"maintenance time\" takes a numeric argument.\n");
  else
    per_command_time_set ((int) strtol (args, nullptr, 10));
}

static void
maintenance_space_display (char *args, int)
{
  if (args == nullptr || *args == '\0')
    stdout_printf ("\"maintenance space\" takes a numeric argument.\n");
  else
    per_command_space_set ((int) strtol (args, nullptr, 10));
}

static void
set_per_command_cmd (char *args, int from_tty)
{
  int val = parse_boolean_word (args);
  if (val < 0)
    raise_error ("Bad value for 'mt set per-command no'.");
  for (struct cmd_list_element *list = per_command_set_commands;
       list != nullptr; list = list->next)
    if (list->var_type == var_boolean)
      {
	kez_assert (list->type == set_cmd);
	do_set_command (args, from_tty, list);
      }
}

static void
show_per_command_cmd (char *, int from_tty)
{
  print_show_list (per_command_show_commands, from_tty, "");
}

static void
show_watchdog (struct ui_file *file, int, struct cmd_list_element *,
	       const char *value)
{
  stream_printf_paged (file, "Watchdog timer is %s.\n", value);
}

static void
maintenance_set_profile_cmd (char *, int, struct cmd_list_element *)
{
  raise_error ("Profiling support is not available on this system.");
}

static void
show_maintenance_profile_p (struct ui_file *file, int,
			    struct cmd_list_element *, const char *value)
{
  stream_printf_paged (file, "Internal profiling is %s.\n", value);
}

static void
internal_problem_prefix_cmd (char *, int)
{
}

/* The "maintenance set/show internal-error|internal-warning" settings,
   registered once the maintenance prefixes exist.  */
static void
internal_problem_settings_install (struct cmd_list_element **maint_set_list,
				   struct cmd_list_element **maint_show_list)
{
  struct internal_problem *problems[]
    = { &internal_error_problem, &internal_warning_problem };
  for (struct internal_problem *problem : problems)
    {
      struct cmd_list_element **set_list
	= (struct cmd_list_element **) mem_zalloc_checked (sizeof (void *));
      struct cmd_list_element **show_list
	= (struct cmd_list_element **) mem_zalloc_checked (sizeof (void *));
      char *set_doc = format_to_new_string (
	"Configure what KEZ does when %s is detected.", problem->name);
      char *show_doc = format_to_new_string (
	"Show what KEZ does when %s is detected.", problem->name);
      install_prefix_cmd (
	problem->name, COMMAND_MAINTENANCE, internal_problem_prefix_cmd,
	set_doc, set_list,
	format_to_new_string ("maintenance set %s ", problem->name), 0,
	maint_set_list);
      install_prefix_cmd (
	problem->name, COMMAND_MAINTENANCE, internal_problem_prefix_cmd,
	show_doc, show_list,
	format_to_new_string ("maintenance show %s ", problem->name), 0,
	maint_show_list);
      /* The settings keep copies of their texts.  */
      char *quit_set = format_to_new_string (
	"Set whether KEZ should quit when an %s is detected", problem->name);
      char *quit_show = format_to_new_string (
	"Show whether KEZ will quit when an %s is detected", problem->name);
      install_setshow_enum_cmd ("quit", COMMAND_MAINTENANCE,
				internal_problem_modes, &problem->should_quit,
				quit_set, quit_show, nullptr, nullptr, nullptr,
				set_list, show_list);
      mem_free (quit_set);
      mem_free (quit_show);
      char *core_set = format_to_new_string (
	"Set whether KEZ should create a core file of KEZ when %s is "
	"detected",
	problem->name);
      char *core_show = format_to_new_string (
	"Show whether KEZ will create a core file of KEZ when %s is "
	"detected",
	problem->name);
      install_setshow_enum_cmd (
	"corefile", COMMAND_MAINTENANCE, internal_problem_modes,
	&problem->should_dump_core, core_set, core_show, nullptr, nullptr,
	nullptr, set_list, show_list);
      mem_free (core_set);
      mem_free (core_show);
    }
}

void
_initialize_maint (void)
{
  install_prefix_cmd ("maintenance", COMMAND_MAINTENANCE, maintenance_command,
		      "Commands for use by KEZ maintainers.\n"
		      "Includes commands to dump specific internal KEZ "
		      "structures in\n"
		      "a human readable form, to cause KEZ to deliberately "
		      "dump core,\n"
		      "to test internal functions such as the C++/ObjC "
		      "demangler, etc.",
		      &maintenance_commands, "maintenance ", 0, &top_commands);
  install_top_alias ("mt", "maintenance", COMMAND_MAINTENANCE, 1);

  install_prefix_cmd ("info", COMMAND_MAINTENANCE, maintenance_info_command,
		      "Commands for showing internal info about the program "
		      "being debugged.",
		      &maintenance_info_commands, "maintenance info ", 0,
		      &maintenance_commands);
  add_alias_cmd ("i", "info", COMMAND_MAINTENANCE, 1, &maintenance_commands);

  install_cmd ("sections", COMMAND_MAINTENANCE, maintenance_info_sections,
	       "List the BFD sections of the exec and core files. \n"
	       "Arguments may be any combination of:\n"
	       "\t[one or more section names]\n"
	       "\tALLOC LOAD RELOC READONLY CODE DATA ROM CONSTRUCTOR\n"
	       "\tHAS_CONTENTS NEVER_LOAD COFF_SHARED_LIBRARY IS_COMMON\n"
	       "Sections matching any argument will be listed (no argument\n"
	       "implies all sections).  In addition, the special argument\n"
	       "\tALLOBJ\n"
	       "lists all sections from all object files, including shared "
	       "libraries.",
	       &maintenance_info_commands);

  install_prefix_cmd ("print", COMMAND_MAINTENANCE, maintenance_print_command,
		      "Maintenance command for printing KEZ internal state.",
		      &maintenance_print_commands, "maintenance print ", 0,
		      &maintenance_commands);

  install_prefix_cmd (
    "set", COMMAND_MAINTENANCE, maintenance_set_cmd,
    "Set KEZ internal variables used by the KEZ maintainer.\n"
    "Configure variables internal to KEZ that aid in KEZ's "
    "maintenance",
    &maintenance_set_commands, "maintenance set ", 0, &maintenance_commands);
  install_prefix_cmd ("show", COMMAND_MAINTENANCE, maintenance_show_cmd,
		      "Show KEZ internal variables used by the KEZ "
		      "maintainer.\n"
		      "Configure variables internal to KEZ that aid in KEZ's "
		      "maintenance",
		      &maintenance_show_commands, "maintenance show ", 0,
		      &maintenance_commands);

  install_cmd ("internal-error", COMMAND_MAINTENANCE,
	       maintenance_internal_error,
	       "Give KEZ an internal error.\n"
	       "Cause KEZ to behave as if an internal error was detected.",
	       &maintenance_commands);
  install_cmd ("internal-warning", COMMAND_MAINTENANCE,
	       maintenance_internal_warning,
	       "Give KEZ an internal warning.\n"
	       "Cause KEZ to behave as if an internal warning was reported.",
	       &maintenance_commands);
  install_cmd ("demangle", COMMAND_MAINTENANCE, maintenance_demangle,
	       "Demangle a C++/ObjC mangled name.\n"
	       "Call internal KEZ demangler routine to demangle a C++ link "
	       "name\nand prints the result.",
	       &maintenance_commands);

  install_prefix_cmd (
    "per-command", COMMAND_MAINTENANCE, set_per_command_cmd,
    "Per-command statistics settings.", &per_command_set_commands,
    "maintenance set per-command ", 1, &maintenance_set_commands);
  install_prefix_cmd (
    "per-command", COMMAND_MAINTENANCE, show_per_command_cmd,
    "Show per-command statistics settings.", &per_command_show_commands,
    "maintenance show per-command ", 0, &maintenance_show_commands);
  install_setshow_boolean_cmd (
    "time", COMMAND_MAINTENANCE, &per_command_time,
    "Set whether to display per-command execution time.",
    "Show whether to display per-command execution time.",
    "If enabled, the execution time for each command will be\n"
    "displayed following the command's output.",
    nullptr, nullptr, &per_command_set_commands, &per_command_show_commands);
  install_setshow_boolean_cmd (
    "space", COMMAND_MAINTENANCE, &per_command_space,
    "Set whether to display per-command space usage.",
    "Show whether to display per-command space usage.",
    "If enabled, the space usage for each command will be\n"
    "displayed following the command's output.",
    nullptr, nullptr, &per_command_set_commands, &per_command_show_commands);
  install_setshow_boolean_cmd (
    "symtab", COMMAND_MAINTENANCE, &per_command_symtab,
    "Set whether to display per-command symtab statistics.",
    "Show whether to display per-command symtab statistics.",
    "If enabled, the basic symtab statistics for each command will be\n"
    "displayed following the command's output.",
    nullptr, nullptr, &per_command_set_commands, &per_command_show_commands);

  install_cmd ("time", COMMAND_MAINTENANCE, maintenance_time_display,
	       "Set the display of time usage.\n"
	       "If nonzero, will cause the execution time for each command to "
	       "be\ndisplayed, following the command's output.",
	       &maintenance_commands);
  install_cmd ("space", COMMAND_MAINTENANCE, maintenance_space_display,
	       "Set the display of space usage.\n"
	       "If nonzero, will cause the execution space for each command "
	       "to be\ndisplayed, following the command's output.",
	       &maintenance_commands);

  install_cmd ("type", COMMAND_MAINTENANCE, maintenance_print_type,
	       "Print a type chain for a given symbol.\n"
	       "For each node in a type chain, print the raw data for each "
	       "member of\nthe type structure, and the interpretation of the "
	       "data.",
	       &maintenance_print_commands);
  install_cmd ("statistics", COMMAND_MAINTENANCE, maintenance_print_statistics,
	       "Print statistics about internal kez state.",
	       &maintenance_print_commands);
  install_cmd ("architecture", COMMAND_MAINTENANCE,
	       maintenance_print_architecture,
	       "Print the internal architecture configuration.\n"
	       "Takes an optional file parameter.",
	       &maintenance_print_commands);

  install_cmd ("translate-address", COMMAND_MAINTENANCE,
	       maintenance_translate_address,
	       "Translate a section name and address to a symbol.",
	       &maintenance_commands);

  install_cmd ("deprecate", COMMAND_MAINTENANCE, maintenance_deprecate,
	       "Deprecate a command.  Note that this is just in here so the\n"
	       "testsuite can check the command deprecator.  You probably "
	       "shouldn't use this,\n"
	       "rather you should use the C function deprecate_cmd().  If you "
	       "decide you\n"
	       "want to use it: maintenance deprecate 'commandname' "
	       "\"replacement\".  The\nreplacement is optional.",
	       &maintenance_commands);
  install_cmd ("undeprecate", COMMAND_MAINTENANCE, maintenance_undeprecate,
	       "Undeprecate a command.  Note that this is just in here so "
	       "the\n"
	       "testsuite can check the command deprecator.  You probably "
	       "shouldn't use this,\n"
	       "If you decide you want to use it: maintenance undeprecate "
	       "'commandname'",
	       &maintenance_commands);

  install_setshow_zinteger_cmd (
    "watchdog", COMMAND_MAINTENANCE, &watchdog, "Set watchdog timer.",
    "Show watchdog timer.",
    "When non-zero, this timeout is used instead of waiting forever for a "
    "target\nto finish a low-level step or continue operation.  If the "
    "specified amount\nof time passes without a response from the target, "
    "an error occurs.",
    nullptr, show_watchdog, &set_commands, &show_commands);

  install_setshow_boolean_cmd (
    "profile", COMMAND_MAINTENANCE, &maintenance_profile_p,
    "Set internal profiling.", "Show internal profiling.",
    "When enabled KEZ is profiled.", maintenance_set_profile_cmd,
    show_maintenance_profile_p, &maintenance_set_commands,
    &maintenance_show_commands);

  internal_problem_settings_install (&maintenance_set_commands,
				     &maintenance_show_commands);
}
