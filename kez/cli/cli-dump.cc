/* dump, append and restore: target memory or a value to a local file in
   raw form or in the S-record, Intel HEX or Tektronix hex formats, and
   files back into target memory.  */

#include "defs.h"
#include "init.h"
#include "cleanups.h"
#include "completer.h"
#include "corefile.h"
#include "expression.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "keztypes.h"
#include "cli/cli-decode.h"
#include "common/filestuff.h"
#include "common/print-utils.h"

#include <cerrno>
#include <cstring>
#include <readline/tilde.h>
#include <string>
#include <vector>

static struct cmd_list_element *dump_commands;
static struct cmd_list_element *append_commands;
static struct cmd_list_element *srec_commands;
static struct cmd_list_element *ihex_commands;
static struct cmd_list_element *tekhex_commands;
static struct cmd_list_element *binary_dump_commands;
static struct cmd_list_element *binary_append_commands;

/* The next blank-delimited word at *CURSOR; the cursor moves past the
   blanks after it.  */
static std::string
scan_next_word (const char **cursor)
{
  const char *p = *cursor;
  while (*p == ' ' || *p == '\t')
    p++;
  const char *start = p;
  while (*p != '\0' && *p != ' ' && *p != '\t')
    p++;
  std::string word (start, p - start);
  while (*p == ' ' || *p == '\t')
    p++;
  *cursor = p;
  return word;
}

static std::string
scan_filename (const char **cursor)
{
  if (*cursor == nullptr)
    raise_error ("Missing filename.");
  std::string name = scan_next_word (cursor);
  if (name.empty ())
    raise_error ("Missing filename.");
  char *expanded = tilde_expand (name.c_str ());
  std::string result = expanded;
  free (expanded);
  return result;
}

static void
write_raw_dump (const std::string &file, const char *mode, const kez_byte *buf,
		size_t len)
{
  FILE *f = fopen_cloexec (file.c_str (), mode);
  if (f == nullptr)
    raise_system_error (file.c_str ());
  struct cleanup *chain = cleanup_push_file_close (f);
  if (len > 0 && fwrite (buf, len, 1, f) != 1)
    raise_system_error (file.c_str ());
  cleanup_run_to (chain);
}

static void
write_dump_bfd (const std::string &file, const char *mode, const char *target,
		CORE_ADDR vaddr, const kez_byte *buf, size_t len)
{
  if (mode[0] == 'a')
    raise_error ("bfd_openw does not work with append.");
  if (mode[0] != 'w')
    raise_error ("bfd_openw_with_cleanup: unknown mode %s.", mode);
  struct bfd *obfd = kez_bfd_open_write (file.c_str (), target);
  if (obfd == nullptr)
    raise_error ("Failed to open %s: %s.", file.c_str (),
		 bfd_errmsg (bfd_get_error ()));
  struct cleanup *chain = cleanup_push_bfd_release (obfd);
  if (!bfd_set_format (obfd, bfd_object))
    raise_error ("bfd_openw_with_cleanup: %s.", bfd_errmsg (bfd_get_error ()));
  asection *osection = bfd_make_section_anyway (obfd, ".newsec");
  bfd_set_section_size (osection, len);
  bfd_set_section_vma (osection, vaddr);
  bfd_set_section_lma (osection, vaddr);
  bfd_set_section_alignment (osection, 0);
  bfd_set_section_flags (osection, SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD);
  osection->entsize = 0;
  if (!bfd_set_section_contents (obfd, osection, buf, 0, len))
    emit_warning ("writing dump file '%s' (%s)", file.c_str (),
		  bfd_errmsg (bfd_get_error ()));
  cleanup_run_to (chain);
}

static void
dump_memory_range (const char *args, const char *mode, const char *format)
{
  const char *cursor = args;
  std::string file = scan_filename (&cursor);
  if (*cursor == '\0')
    raise_error ("Missing start address.");
  std::string lo_exp = scan_next_word (&cursor);
  if (*cursor == '\0')
    raise_error ("Missing stop address.");
  CORE_ADDR lo = eval_string_to_address (lo_exp.c_str ());
  CORE_ADDR hi = eval_string_to_address (cursor);
  if (hi <= lo)
    raise_error ("Invalid memory address range (start >= end).");
  std::vector<kez_byte> buf (hi - lo);
  memory_read_checked (lo, buf.data (), hi - lo);
  if (strcmp (format, "binary") == 0)
    write_raw_dump (file, mode, buf.data (), buf.size ());
  else
    write_dump_bfd (file, mode, format, lo, buf.data (), buf.size ());
}

static void
dump_value_contents (const char *args, const char *mode, const char *format)
{
  const char *cursor = args;
  std::string file = scan_filename (&cursor);
  if (*cursor == '\0')
    raise_error ("No value to %s.", mode[0] == 'a' ? "append" : "dump");
  struct value *val = parse_and_eval (cursor);
  if (val == nullptr)
    raise_error ("Invalid expression.");
  const kez_byte *bytes = value_contents_available (val);
  size_t len = TYPE_LENGTH (value_type (val));
  if (strcmp (format, "binary") == 0)
    write_raw_dump (file, mode, bytes, len);
  else
    {
      CORE_ADDR vaddr = 0;
      if (value_lval_const (val) != not_lval)
	vaddr = value_location_address (val);
      else
	emit_warning ("value is not an lval: address assumed to be zero");
      write_dump_bfd (file, mode, format, vaddr, bytes, len);
    }
}

/* What a dump sub-command does: its routine, mode and format.  */
struct dump_context
{
  void (*func) (const char *args, const char *mode, const char *format);
  const char *mode;
  const char *format;
};

static void
call_dump_func (struct cmd_list_element *c, char *args, int)
{
  const struct dump_context *d
    = static_cast<const struct dump_context *> (cmd_context (c));
  d->func (args, d->mode, d->format);
}

static struct cmd_list_element *
install_dump_cmd (const char *name, const char *doc,
		  struct cmd_list_element **list,
		  void (*func) (const char *, const char *, const char *),
		  const char *mode, const char *format)
{
  struct cmd_list_element *c
    = install_cmd (name, COMMAND_NONE, nullptr, doc, list);
  struct dump_context *d = new dump_context{ func, mode, format };
  cmd_set_context (c, d);
  c->dispatch = call_dump_func;
  cmd_set_completer (c, file_name_completer);
  return c;
}

#define DUMP_PREFIX_HELP(fname, text, list, prefix)                           \
  static void fname (char *, int)                                             \
  {                                                                           \
    stream_printf (stdout_stream, text);                                      \
    print_cmd_help_list (list, prefix, COMMAND_NONE, stdout_stream);          \
  }

DUMP_PREFIX_HELP (dump_help, "\"dump\" must be followed by a subcommand.\n\n",
		  dump_commands, "dump ")
DUMP_PREFIX_HELP (append_help,
		  "\"append\" must be followed by a subcommand.\n\n",
		  append_commands, "append ")
DUMP_PREFIX_HELP (srec_help,
		  "\"dump srec\" must be followed by a "
		  "subcommand.\n",
		  srec_commands, "dump srec ")
DUMP_PREFIX_HELP (ihex_help,
		  "\"dump ihex\" must be followed by a "
		  "subcommand.\n",
		  ihex_commands, "dump ihex ")
DUMP_PREFIX_HELP (tekhex_help,
		  "\"dump tekhex\" must be followed by a "
		  "subcommand.\n",
		  tekhex_commands, "dump tekhex ")
DUMP_PREFIX_HELP (binary_dump_help,
		  "\"dump binary\" must be followed by a "
		  "subcommand.\n",
		  binary_dump_commands, "dump binary ")
DUMP_PREFIX_HELP (binary_append_help,
		  "\"append binary\" must be followed "
		  "by a subcommand.\n",
		  binary_append_commands, "append binary ")

/* ------------------------------------------------------------------ */
/* restore.  */

struct load_range
{
  CORE_ADDR load_offset, start, end;
};

static void
restore_section (bfd *ibfd, asection *isec, const struct load_range *r)
{
  if (!(bfd_section_flags (isec) & SEC_LOAD))
    return;
  bfd_vma sec_start = bfd_section_vma (isec);
  bfd_size_type size = bfd_section_size (isec);
  bfd_vma sec_end = sec_start + size;
  if (sec_end <= r->start || (r->end != 0 && r->end <= sec_start))
    {
      stdout_printf_paged ("skipping section %s...\n",
			   bfd_section_name (isec));
      return;
    }
  bfd_size_type sec_offset = r->start > sec_start ? r->start - sec_start : 0;
  bfd_size_type sec_load_count = size - sec_offset;
  if (r->end != 0 && sec_end > r->end)
    sec_load_count -= sec_end - r->end;
  std::vector<kez_byte> buf (size);
  if (size > 0 && !bfd_get_section_contents (ibfd, isec, buf.data (), 0, size))
    raise_error ("Failed to read bfd file %s: '%s'.", bfd_get_filename (ibfd),
		 bfd_errmsg (bfd_get_error ()));
  stdout_printf_paged ("Restoring section %s (0x%lx to 0x%lx)",
		       bfd_section_name (isec), (unsigned long) sec_start,
		       (unsigned long) sec_end);
  CORE_ADDR to = sec_start + sec_offset + r->load_offset;
  if (r->load_offset != 0 || r->start != 0 || r->end != 0)
    stdout_printf_paged (
      " into memory (%s to %s)\n", format_target_address (current_arch (), to),
      format_target_address (current_arch (), to + sec_load_count));
  else
    stdout_printf_paged ("\n");
  int ret = target_memory_write (to, buf.data () + sec_offset, sec_load_count);
  if (ret != 0)
    emit_warning ("restore: memory write failed (%s).", describe_errno (ret));
}

static void
restore_binary_file (const std::string &file, const struct load_range *r)
{
  FILE *f = fopen_cloexec (file.c_str (), "rb");
  if (f == nullptr)
    raise_system_error (file.c_str ());
  struct cleanup *chain = cleanup_push_file_close (f);
  if (fseek (f, 0, SEEK_END) != 0)
    raise_system_error (file.c_str ());
  long len = ftell (f);
  if (len < 0)
    raise_system_error (file.c_str ());
  if ((CORE_ADDR) len <= r->start)
    raise_error ("Start address is greater than length of binary file %s.",
		 file.c_str ());
  if (r->end != 0 && r->end < (CORE_ADDR) len)
    len = r->end;
  len -= r->start;
  stdout_printf_paged ("Restoring binary file %s into memory (0x%lx to "
		       "0x%lx)\n",
		       file.c_str (),
		       (unsigned long) (r->start + r->load_offset),
		       (unsigned long) (r->start + r->load_offset + len));
  std::vector<kez_byte> buf (len);
  if (fseek (f, r->start, SEEK_SET) != 0
      || fread (buf.data (), 1, len, f) != (size_t) len)
    raise_system_error (file.c_str ());
  int ret = target_memory_write (r->start + r->load_offset, buf.data (), len);
  if (ret != 0)
    emit_warning ("restore: memory write failed (%s).", describe_errno (ret));
  cleanup_run_to (chain);
}

static void
restore_command (char *args, int)
{
  if (!target_has_execution_current ())
    raise_error ("You can't do that without a process to debug.");
  struct load_range r = { 0, 0, 0 };
  const char *cursor = args;
  std::string file = scan_filename (&cursor);
  int binary = 0;
  if (*cursor != '\0')
    {
      if (strncmp (cursor, "binary", 6) == 0)
	{
	  binary = 1;
	  cursor += 6;
	  while (*cursor == ' ' || *cursor == '\t')
	    cursor++;
	}
      if (*cursor != '\0')
	r.load_offset
	  = eval_string_to_address (scan_next_word (&cursor).c_str ());
      if (*cursor != '\0')
	{
	  r.start = eval_string_to_long (scan_next_word (&cursor).c_str ());
	  if (*cursor != '\0')
	    {
	      r.end = eval_string_to_long (cursor);
	      if (r.end <= r.start)
		raise_error ("Start must be less than end.");
	    }
	}
    }
  if (verbose_messages)
    stdout_printf_paged ("Restore file %s offset 0x%lx start 0x%lx end "
			 "0x%lx\n",
			 file.c_str (), (unsigned long) r.load_offset,
			 (unsigned long) r.start, (unsigned long) r.end);
  if (binary)
    {
      restore_binary_file (file, &r);
      return;
    }
  struct bfd *ibfd = kez_bfd_open_read (file.c_str (), nullptr);
  if (ibfd == nullptr)
    raise_error ("Failed to open %s: %s.", file.c_str (),
		 bfd_errmsg (bfd_get_error ()));
  struct cleanup *chain = cleanup_push_bfd_release (ibfd);
  if (!bfd_check_format (ibfd, bfd_object))
    raise_error ("'%s' is not a recognized file format.", file.c_str ());
  for (asection *s = ibfd->sections; s != nullptr; s = s->next)
    restore_section (ibfd, s, &r);
  cleanup_run_to (chain);
}

void
_initialize_cli_dump (void)
{
  install_prefix_cmd ("dump", COMMAND_DATA, dump_help,
		      "Dump target code/data to a local file.", &dump_commands,
		      "dump ", 0, &top_commands);
  install_prefix_cmd ("append", COMMAND_DATA, append_help,
		      "Append target code/data to a local file.",
		      &append_commands, "append ", 0, &top_commands);

  install_dump_cmd (
    "memory",
    "Write contents of memory to a raw binary "
    "file.\nArguments are FILE START STOP.  Writes the contents "
    "of memory within the\nrange [START .. STOP) to the "
    "specified FILE in raw target ordered bytes.",
    &dump_commands, dump_memory_range, "wb", "binary");
  install_dump_cmd (
    "memory",
    "Append contents of memory to a raw binary "
    "file.\nArguments are FILE START STOP.  Writes the contents "
    "of memory within the\nrange [START .. STOP) to the "
    "specified FILE in raw target ordered bytes.",
    &append_commands, dump_memory_range, "ab", "binary");
  install_dump_cmd ("value",
		    "Write the value of an expression to a raw "
		    "binary file.\nArguments are FILE EXPRESSION.  Writes the "
		    "value of EXPRESSION to\nthe specified FILE in raw target "
		    "ordered bytes.",
		    &dump_commands, dump_value_contents, "wb", "binary");
  install_dump_cmd ("value",
		    "Append the value of an expression to a raw "
		    "binary file.\nArguments are FILE EXPRESSION.  Writes the "
		    "value of EXPRESSION to\nthe specified FILE in raw target "
		    "ordered bytes.",
		    &append_commands, dump_value_contents, "ab", "binary");

  struct format
  {
    const char *name;
    const char *article_name;
    cmd_plain_ftype *help;
    struct cmd_list_element **list;
    const char *prefix;
    const char *doc;
    const char *target;
  } formats[] = {
    { "srec", "an srec file", srec_help, &srec_commands, "dump srec ",
      "Write target code/data to an srec file.", "srec" },
    { "ihex", "an ihex file", ihex_help, &ihex_commands, "dump ihex ",
      "Write target code/data to an intel hex file.", "ihex" },
    { "tekhex", "a tekhex file", tekhex_help, &tekhex_commands, "dump tekhex ",
      "Write target code/data to a tekhex file.", "tekhex" },
    { "binary", "a raw binary file", binary_dump_help, &binary_dump_commands,
      "dump binary ", "Write target code/data to a raw binary file.",
      "binary" },
  };
  for (const struct format &f : formats)
    {
      install_prefix_cmd (f.name, COMMAND_NONE, f.help, f.doc, f.list,
			  f.prefix, 0, &dump_commands);
      std::string mem_doc = string_printf (
	"Write contents of memory to %s.\nArguments are FILE START STOP.  "
	"Writes the contents of memory\nwithin the range [START .. STOP) to "
	"the specified FILE in %s format.",
	f.article_name, f.name);
      std::string val_doc = string_printf (
	"Write the value of an expression to %s.\nArguments are FILE "
	"EXPRESSION.  Writes the value of EXPRESSION\nto the specified FILE "
	"in %s format.",
	f.article_name, f.name);
      install_dump_cmd ("memory", mem_strdup (mem_doc.c_str ()), f.list,
			dump_memory_range, "wb", f.target);
      install_dump_cmd ("value", mem_strdup (val_doc.c_str ()), f.list,
			dump_value_contents, "wb", f.target);
    }
  install_prefix_cmd ("binary", COMMAND_NONE, binary_append_help,
		      "Append target code/data to a raw binary file.",
		      &binary_append_commands, "append binary ", 0,
		      &append_commands);
  install_dump_cmd (
    "memory",
    "Append contents of memory to a raw binary "
    "file.\nArguments are FILE START STOP.  Writes the contents "
    "of memory\nwithin the range [START .. STOP) to the "
    "specified FILE in raw target ordered bytes.",
    &binary_append_commands, dump_memory_range, "ab", "binary");
  install_dump_cmd ("value",
		    "Append the value of an expression to a raw "
		    "binary file.\nArguments are FILE EXPRESSION.  Writes the "
		    "value of EXPRESSION\nto the specified FILE in raw target "
		    "ordered bytes.",
		    &binary_append_commands, dump_value_contents, "ab",
		    "binary");

  struct cmd_list_element *c
    = install_top_cmd ("restore", COMMAND_DATA, restore_command,
		       "Restore the contents of FILE to target memory.\n"
		       "Arguments are FILE OFFSET START END where all except "
		       "FILE are optional.\n"
		       "OFFSET will be added to the base address of the file "
		       "(default zero).\n"
		       "If START and END are given, only the file contents "
		       "within that range\n"
		       "(file relative) will be restored to target memory.");
  cmd_set_completer (c, file_name_completer);
}
