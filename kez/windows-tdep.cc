/* What the Windows OS/ABIs share whatever the processor width: the common
   architecture set-up, the thread information block ($_tlb and "info w32
   thread-information-block"), the "info w32" prefix and the library-list
   element of a DLL.  */

#include "defs.h"
#include "init.h"
#include "windows-tdep.h"
#include "exceptions.h"
#include "expression.h"
#include "findvar.h"
#include "inferior-list.h"
#include "progspace.h"
#include "kez_bfd.h"
#include "keztypes.h"
#include "objfiles.h"
#include "solib.h"
#include "current-target.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "common/byte-buffer.h"
#include "common/print-utils.h"
#include "common/thread-identity.h"
#include "common/xml-escape.h"
#include "kezarch.h"

#include <stdlib.h>
#include <string.h>
#include <vector>

struct cmd_list_element *info_w32_commands;
int maint_show_all_tib = 0;

/* ------------------------------------------------------------------ */
/* The common set-up.  */

void
windows_iterate_objfiles (struct kezarch *,
			  iterate_over_objfiles_in_search_order_cb_ftype *cb,
			  void *cb_data, struct objfile *current_objfile)
{
  if (current_objfile != nullptr && cb (current_objfile, cb_data) != 0)
    return;
  if (current_program_space == nullptr)
    return;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile != current_objfile && cb (objfile, cb_data) != 0)
      return;
}

/* Wide characters of Windows programs are UTF-16.  */
static const char *
windows_auto_wide_charset (struct kezarch *)
{
  return "UTF-16";
}

void
windows_arch_setup (struct kezarch_info, struct kezarch *arch)
{
  set_kezarch_auto_wide_charset (arch, windows_auto_wide_charset);
  set_kezarch_has_dos_based_file_system (arch, 1);
  set_kezarch_iterate_over_objfiles_in_search_order (arch,
						     windows_iterate_objfiles);
  solib_ops_set (arch, &solib_target_ops);
}

/* ------------------------------------------------------------------ */
/* Library-list elements.  */

/* Read LEN little-endian bytes at OFFSET of ABFD's file into *VALUE.  */
static bool
pe_read_le (struct bfd *abfd, file_ptr offset, int len, ULONGEST *value)
{
  kez_byte buf[8];
  if (bfd_seek (abfd, offset, SEEK_SET) != 0
      || bfd_bread (buf, len, abfd) != (bfd_size_type) len)
    return false;
  *value = bytes_to_unsigned (buf, len, BFD_ENDIAN_LITTLE);
  return true;
}

/* The preferred load address of the PE image ABFD, from its optional
   header.  */
static bool
pe_image_base (struct bfd *abfd, ULONGEST *image_base)
{
  ULONGEST nt_header, magic;
  if (!pe_read_le (abfd, 0x3c, 4, &nt_header)
      /* The signature and the file header come first.  */
      || !pe_read_le (abfd, nt_header + 24, 2, &magic))
    return false;
  if (magic == 0x10b)
    return pe_read_le (abfd, nt_header + 24 + 28, 4, image_base);
  if (magic == 0x20b)
    return pe_read_le (abfd, nt_header + 24 + 24, 8, image_base);
  return false;
}

CORE_ADDR
pe_text_offset (struct bfd *abfd)
{
  static const char *const pe_targets[] = {
    "pe-i386",
    "pei-i386",
    "pe-x86-64",
    "pei-x86-64",
    "pe-arm-wince-little",
    "pei-arm-wince-little",
  };
  if (abfd == nullptr)
    return 0x1000;
  const char *target = bfd_get_target (abfd);
  bool is_pe = false;
  for (const char *name : pe_targets)
    if (strcmp (target, name) == 0)
      is_pe = true;
  if (!is_pe)
    return 0x1000;
  asection *text = bfd_get_section_by_name (abfd, ".text");
  if (text == nullptr)
    return 0x1000;
  CORE_ADDR vma = bfd_section_vma (text);
  /* BFD places the sections of an image at its preferred base; the offset
     is relative to wherever the image was loaded.  */
  if (strncmp (target, "pei-", 4) == 0)
    {
      ULONGEST image_base;
      if (!pe_image_base (abfd, &image_base))
	return 0x1000;
      vma -= image_base;
    }
  return vma;
}

ULONGEST
library_document_read (const std::string &text, kez_byte *readbuf,
		       ULONGEST offset, ULONGEST len)
{
  ULONGEST total = text.size ();
  if (offset >= total)
    return 0;
  if (len > total - offset)
    len = total - offset;
  memcpy (readbuf, text.c_str () + offset, len);
  return len;
}

void
windows_library_element_append (const char *name, CORE_ADDR load_addr,
				struct kezarch *arch,
				struct byte_buffer *buffer)
{
  /* A file that cannot be opened, for whatever reason, has the default
     offset.  */
  struct bfd *dll = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR,
			[&] () { dll = kez_bfd_open_read (name, nullptr); });
  if (rec.reason != 0)
    dll = nullptr;
  /* A file that opens but is no object file counts as one that cannot be
     read.  */
  if (dll != nullptr && !bfd_check_format (dll, bfd_object))
    {
      kez_bfd_unref (dll);
      dll = nullptr;
    }
  CORE_ADDR text_offset = pe_text_offset (dll);
  if (dll != nullptr)
    kez_bfd_unref (dll);

  buffer_grow_str (buffer, "<library name=\"");
  char *escaped = xml_text_escape (name);
  buffer_grow_str (buffer, escaped);
  free (escaped);
  buffer_grow_str (buffer, "\"><segment address=\"");
  buffer_grow_str (buffer,
		   format_target_address (arch, load_addr + text_offset));
  buffer_grow_str (buffer, "\"/></library>");
}

/* ------------------------------------------------------------------ */
/* The thread information block.  */

static const char *const windows_tib_names[] = {
  " current_seh                 ", " current_top_of_stack        ",
  " current_bottom_of_stack     ", " sub_system_tib              ",
  " fiber_data                  ", " arbitrary_data_slot         ",
  " linear_address_tib          ", " environment_pointer         ",
  " process_id                  ", " current_thread_id           ",
  " active_rpc_handle           ", " thread_local_storage        ",
  " process_environment_block   ", " last_error_number           ",
};

/* The TIB type and the architecture it was built for.  */
static struct kezarch *tib_type_arch;
static struct type *tib_ptr_type;

static struct type *
windows_tib_ptr_type (struct kezarch *arch)
{
  if (tib_type_arch == arch && tib_ptr_type != nullptr)
    return tib_ptr_type;

  const struct builtin_type *bt = builtin_type (arch);
  struct type *dword_ptr
    = arch_integer_type_new (arch, kezarch_ptr_bit (arch), 1, "DWORD_PTR");
  struct type *dword32 = arch_integer_type_new (arch, 32, 1, "DWORD32");
  struct type *void_ptr = bt->data_pointer_type;

  struct type *list = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  TYPE_NAME (list) = "list";
  composite_type_append_field (list, "forward_list", void_ptr);
  composite_type_append_field (list, "backward_list", void_ptr);

  struct type *seh = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  TYPE_NAME (seh) = "seh";
  composite_type_append_field (seh, "next_seh", pointer_type_to (seh));
  composite_type_append_field (seh, "handler", bt->function_pointer_type);
  struct type *seh_ptr = pointer_type_to (seh);

  struct type *ldr = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  TYPE_NAME (ldr) = "peb_ldr_data";
  composite_type_append_field (ldr, "length", dword32);
  composite_type_append_field (ldr, "initialized", dword32);
  composite_type_append_field (ldr, "ss_handle", void_ptr);
  composite_type_append_field (ldr, "in_load_order", list);
  composite_type_append_field (ldr, "in_memory_order", list);
  composite_type_append_field (ldr, "in_init_order", list);
  composite_type_append_field (ldr, "entry_in_progress", void_ptr);

  struct type *peb = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  TYPE_NAME (peb) = "peb";
  composite_type_append_field (peb, "flags", dword_ptr);
  composite_type_append_field (peb, "mutant", void_ptr);
  composite_type_append_field (peb, "image_base_address", void_ptr);
  composite_type_append_field (peb, "ldr", pointer_type_to (ldr));
  composite_type_append_field (peb, "process_parameters", void_ptr);
  composite_type_append_field (peb, "sub_system_data", void_ptr);
  composite_type_append_field (peb, "process_heap", void_ptr);
  composite_type_append_field (peb, "fast_peb_lock", void_ptr);

  struct type *tib = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  TYPE_NAME (tib) = "tib";
  composite_type_append_field (tib, "current_seh", seh_ptr);
  for (const char *name :
       { "current_top_of_stack", "current_bottom_of_stack", "sub_system_tib",
	 "fiber_data", "arbitrary_data_slot", "linear_address_tib",
	 "environment_pointer" })
    composite_type_append_field (tib, name, void_ptr);
  for (const char *name : { "process_id", "thread_id", "active_rpc_handle" })
    composite_type_append_field (tib, name, dword_ptr);
  composite_type_append_field (tib, "thread_local_storage", void_ptr);
  composite_type_append_field (tib, "process_environment_block",
			       pointer_type_to (peb));
  composite_type_append_field (tib, "last_error_number", dword_ptr);

  tib_type_arch = arch;
  tib_ptr_type = pointer_type_to (tib);
  return tib_ptr_type;
}

static void
windows_tlb_read (struct value *val)
{
  CORE_ADDR tlb;
  if (!target_get_tib_address (inferior_ptid, &tlb))
    raise_error ("Unable to read tlb");
  store_typed_address (value_contents_raw_ptr (val),
		       check_typedef (value_type (val)), tlb);
}

static void
windows_tlb_write (struct value *, struct value *)
{
  raise_error ("Impossible to change the Thread Local Base");
}

static const struct computed_location_ops windows_tlb_funcs = {
  windows_tlb_read, windows_tlb_write, nullptr, nullptr, nullptr,
  nullptr,	    nullptr,	       nullptr, nullptr,
};

struct value *
windows_tlb_make_value (struct kezarch *arch, struct internalvar *, void *)
{
  if (target_any_has_stack () && !thread_id_equal (inferior_ptid, null_ptid))
    return value_new_computed (windows_tib_ptr_type (arch), &windows_tlb_funcs,
			       nullptr);
  return value_new (builtin_type (arch)->void_type);
}

static const struct internalvar_compute_ops windows_tlb_ops = {
  windows_tlb_make_value,
  nullptr,
  nullptr,
};

/* Print the thread information block of TP.  */
static void
display_tib (struct thread_record *tp)
{
  struct kezarch *arch = target_kezarch ();
  enum bfd_endian order = kezarch_byte_order (arch);
  int size = kezarch_ptr_bit (arch) == 64 ? 8 : 4;
  int max = maint_show_all_tib ? 4096 / size : 14;
  const char *thread_name = target_ptid_to_string (tp->ptid);

  CORE_ADDR tlb;
  if (!target_get_tib_address (tp->ptid, &tlb))
    {
      stdout_printf_paged ("Unable to get thread local base for %s\n",
			   thread_name);
      return;
    }

  std::vector<kez_byte> tib (max * size);
  if (target_memory_read (tlb, tib.data (), max * size) != 0)
    {
      stdout_printf_paged ("Unable to read thread information block for %s "
			   "at address %s\n",
			   thread_name, format_target_address (arch, tlb));
      return;
    }

  stdout_printf_paged ("Thread Information Block %s at %s\n", thread_name,
		       format_target_address (arch, tlb));
  for (int i = 0; i < max; i++)
    {
      ULONGEST val = bytes_to_unsigned (tib.data () + i * size, size, order);
      if (i < 14)
	stdout_printf_paged ("%s is 0x%s\n", windows_tib_names[i],
			     hex_padded_text (val, size));
      else if (val != 0)
	stdout_printf_paged ("TIB[0x%s] is 0x%s\n",
			     hex_padded_text (i * size, 2),
			     hex_padded_text (val, size));
    }
}

static void
display_tib_command (char *args, int)
{
  if (args != nullptr && *args != '\0')
    {
      int num = (int) value_to_long (parse_and_eval (args));
      struct thread_record *tp = thread_by_number (num);
      if (tp == nullptr)
	raise_error ("Thread ID %d not known.", num);
      if (!target_thread_alive (tp->ptid))
	raise_error ("Thread ID %d has terminated.", num);
      display_tib (tp);
    }
  else if (!thread_id_equal (inferior_ptid, null_ptid))
    display_tib (inferior_thread ());
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static void
info_w32_command (char *, int)
{
  print_cmd_help_list (info_w32_commands, "info w32 ", COMMAND_NONE,
		       stdout_stream);
}

void
windows_init_w32_commands (void)
{
  static int done;
  if (done)
    return;
  done = 1;
  install_prefix_cmd ("w32", COMMAND_STATUS, info_w32_command,
		      "Print information specific to Win32 debugging.",
		      &info_w32_commands, "info w32 ", 0, &info_commands);
}

static void
show_maint_show_all_tib (struct ui_file *file, int, struct cmd_list_element *,
			 const char *value)
{
  stream_printf (file,
		 "Show all non-zero elements of Thread Information "
		 "Block is %s.\n",
		 value);
}

void
_initialize_windows_common (void)
{
  windows_init_w32_commands ();
  install_cmd ("thread-information-block", COMMAND_STATUS, display_tib_command,
	       "Display thread information block.", &info_w32_commands);
  add_alias_cmd ("tib", "thread-information-block", COMMAND_STATUS, 1,
		 &info_w32_commands);
  install_setshow_boolean_cmd (
    "show-all-tib", COMMAND_MAINTENANCE, &maint_show_all_tib,
    "Set whether to display all non-zero fields of "
    "thread information block.",
    "Show whether to display all non-zero fields of "
    "thread information block.",
    "Use \"on\" to enable, \"off\" to disable.\n"
    "If enabled, all non-zero fields of thread "
    "information block are displayed,\neven if "
    "their meaning is unknown.",
    nullptr, show_maint_show_all_tib, &maintenance_set_commands,
    &maintenance_show_commands);
  internalvar_lazy_new ("_tlb", &windows_tlb_ops, nullptr);
}
