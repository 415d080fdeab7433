/* Code that a program generates at run time: the registration protocol
   through which such a program announces in-memory symbol files, read
   into object files of their own.  */

#include "defs.h"

#include <cstring>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <map>
#include <set>

#include "breakpoint.h"
#include "buildsym.h"
#include "frame-unwind.h"
#include "frame.h"
#include "regcache.h"
#include "keztypes.h"
#include "top-access.h"
#include "symbol.h"
#include "kez/jit-reader.h"
#include "cli/cli-decode.h"
#include "exceptions.h"
#include "inferior-list.h"
#include "progspace.h"
#include "init.h"
#include "jit.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "symfile.h"
#include "symtab.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"

static unsigned int jit_debug;

#define jit_debug_printf(...)                                                 \
  do                                                                          \
    {                                                                         \
      if (jit_debug)                                                          \
	stream_printf (stdlog_stream, __VA_ARGS__);                           \
    }                                                                         \
  while (0)

/* What an object file knows of the protocol: the registration function
   and descriptor it holds, or the code entry it was made from.  */
struct jit_objfile_data
{
  struct bound_minimal_symbol register_code;
  struct bound_minimal_symbol descriptor;
  CORE_ADDR addr;
};

/* The program space's protocol object file, breakpoint and its cached
   address.  */
struct jit_program_space_data
{
  struct objfile *objfile;
  CORE_ADDR cached_code_address;
  struct breakpoint *jit_breakpoint;
};

static const struct objfile_registry_key *jit_objfile_key;
/* The data of each program space, by its number (numbers are never
   reused).  */
static std::map<int, struct jit_program_space_data> jit_pspaces;

static void
jit_objfile_data_free (struct objfile *objfile, void *data)
{
  auto *od = (struct jit_objfile_data *) data;
  if (od->register_code.minsym != nullptr)
    for (auto &entry : jit_pspaces)
      if (entry.second.objfile == objfile)
	entry.second.objfile = nullptr;
  delete od;
}

static struct jit_objfile_data *
jit_objfile_data_of (struct objfile *objfile)
{
  auto *od = (struct jit_objfile_data *) objfile_registry_get (
    objfile, jit_objfile_key);
  if (od == nullptr)
    {
      od = new jit_objfile_data ();
      objfile_registry_set (objfile, jit_objfile_key, od);
    }
  return od;
}

static struct jit_program_space_data *
jit_pspace_data (void)
{
  return &jit_pspaces[current_program_space->num];
}

/* The descriptor and a code entry as the program keeps them.  */
struct jit_descriptor
{
  uint32_t version;
  uint32_t action_flag;
  CORE_ADDR relevant_entry;
  CORE_ADDR first_entry;
};

struct jit_code_entry
{
  CORE_ADDR next_entry;
  CORE_ADDR prev_entry;
  CORE_ADDR symfile_addr;
  ULONGEST symfile_size;
};

static int
jit_read_descriptor (struct kezarch *arch, struct jit_descriptor *desc,
		     struct jit_program_space_data *psd)
{
  if (psd->objfile == nullptr)
    return 0;
  struct jit_objfile_data *od = jit_objfile_data_of (psd->objfile);
  if (od->descriptor.minsym == nullptr)
    return 0;
  CORE_ADDR addr = bound_minsym_address (od->descriptor);
  jit_debug_printf ("jit_read_descriptor, descriptor_addr = %s\n",
		    hex_text (addr));
  int ptr_size = kezarch_ptr_bit (arch) / 8;
  enum bfd_endian order = kezarch_byte_order (arch);
  kez_byte buf[24];
  if (target_memory_read (addr, buf, 2 * ptr_size + 8) != 0)
    {
      stream_printf (stderr_stream,
		     "Unable to read JIT descriptor from remote memory\n");
      return 0;
    }
  desc->version = (uint32_t) bytes_to_unsigned (buf, 4, order);
  desc->action_flag = (uint32_t) bytes_to_unsigned (buf + 4, 4, order);
  desc->relevant_entry = bytes_to_unsigned (buf + 8, ptr_size, order);
  desc->first_entry = bytes_to_unsigned (buf + 8 + ptr_size, ptr_size, order);
  return 1;
}

static void
jit_read_code_entry (struct kezarch *arch, CORE_ADDR addr,
		     struct jit_code_entry *entry)
{
  int ptr_size = kezarch_ptr_bit (arch) / 8;
  int align = kezarch_long_long_align_bit (arch) / 8;
  int size_off = 3 * ptr_size;
  size_off = (size_off + align - 1) / align * align;
  enum bfd_endian order = kezarch_byte_order (arch);
  kez_byte buf[40];
  if (target_memory_read (addr, buf, size_off + 8) != 0)
    raise_error ("Unable to read JIT code entry from remote memory!");
  entry->next_entry = bytes_to_unsigned (buf, ptr_size, order);
  entry->prev_entry = bytes_to_unsigned (buf + ptr_size, ptr_size, order);
  entry->symfile_addr
    = bytes_to_unsigned (buf + 2 * ptr_size, ptr_size, order);
  entry->symfile_size = bytes_to_unsigned (buf + size_off, 8, order);
}

/* The in-memory symbol file a BFD reads: its address and size.  */
struct target_buffer
{
  CORE_ADDR base;
  ULONGEST size;
};

static void *
mem_bfd_iovec_open (struct bfd *, void *open_closure)
{
  return open_closure;
}

static int
mem_bfd_iovec_close (struct bfd *, void *stream)
{
  delete (struct target_buffer *) stream;
  return 0;
}

static file_ptr
mem_bfd_iovec_pread (struct bfd *, void *stream, void *buf, file_ptr nbytes,
		     file_ptr offset)
{
  auto *buffer = (struct target_buffer *) stream;
  if (offset < 0 || (ULONGEST) offset >= buffer->size)
    return 0;
  if ((ULONGEST) (offset + nbytes) > buffer->size)
    nbytes = buffer->size - offset;
  if (nbytes == 0)
    return 0;
  if (target_memory_read (buffer->base + offset, (kez_byte *) buf, nbytes)
      != 0)
    return -1;
  return nbytes;
}

static int
mem_bfd_iovec_stat (struct bfd *, void *stream, struct stat *sb)
{
  memset (sb, 0, sizeof *sb);
  sb->st_size = ((struct target_buffer *) stream)->size;
  return 0;
}

/* ------------------------------------------------------------------ */
/* JIT readers.  */

/* The loaded reader: its table and library.  */
struct jit_reader
{
  struct kez_reader_funcs *functions;
  void *handle;
};

static struct jit_reader *loaded_jit_reader;

/* What a reader describes while it reads one symbol file.  */
struct kez_block
{
  struct kez_block *parent;
  CORE_ADDR begin;
  CORE_ADDR end;
  std::string name;
  bool named;
};

struct kez_symtab
{
  std::string file_name;
  std::vector<std::unique_ptr<kez_block>> blocks;
  std::vector<struct kez_line_mapping> lines;
};

struct kez_object
{
  std::vector<std::unique_ptr<kez_symtab>> symtabs;
};

static struct kez_object *
jit_object_open_impl (struct kez_symbol_callbacks *)
{
  return new kez_object ();
}

static struct kez_symtab *
jit_symtab_open_impl (struct kez_symbol_callbacks *, struct kez_object *obj,
		      const char *file_name)
{
  obj->symtabs.insert (obj->symtabs.begin (),
		       std::unique_ptr<kez_symtab> (new kez_symtab ()));
  obj->symtabs.front ()->file_name = file_name != nullptr ? file_name : "";
  return obj->symtabs.front ().get ();
}

static struct kez_block *
jit_block_open_impl (struct kez_symbol_callbacks *, struct kez_symtab *symtab,
		     struct kez_block *parent, KEZ_CORE_ADDR begin,
		     KEZ_CORE_ADDR end, const char *name)
{
  std::unique_ptr<kez_block> block (new kez_block ());
  block->parent = parent;
  block->begin = begin;
  block->end = end;
  block->named = name != nullptr;
  block->name = name != nullptr ? name : "";
  /* Begin descending, then end ascending.  */
  auto at = std::find_if (symtab->blocks.begin (), symtab->blocks.end (),
			  [&] (const std::unique_ptr<kez_block> &b) {
			    return b->begin < begin
				   || (b->begin == begin && b->end > end);
			  });
  struct kez_block *result = block.get ();
  symtab->blocks.insert (at, std::move (block));
  return result;
}

static void
jit_symtab_close_impl (struct kez_symbol_callbacks *, struct kez_symtab *)
{
}

static void
jit_symtab_line_mapping_add_impl (struct kez_symbol_callbacks *,
				  struct kez_symtab *symtab, int nlines,
				  struct kez_line_mapping *lines)
{
  if (nlines <= 0)
    return;
  symtab->lines.assign (lines, lines + nlines);
}

static enum kez_status
jit_target_read_impl (KEZ_CORE_ADDR target_mem, void *buf, int len)
{
  return target_memory_read (target_mem, (kez_byte *) buf, len) == 0
	   ? KEZ_SUCCESS
	   : KEZ_FAIL;
}

/* Turn the reader's symbol table STAB into a symbol table of OBJFILE:
   one function symbol and block for each of its blocks.  */
static void
finalize_symtab (struct kez_symtab *stab, struct objfile *objfile)
{
  if (stab->blocks.empty ())
    return;
  struct kezarch *arch = objfile_arch (objfile);
  CORE_ADDR low = stab->blocks.front ()->begin;
  CORE_ADDR high = stab->blocks.front ()->end;
  for (const auto &b : stab->blocks)
    {
      low = std::min (low, b->begin);
      high = std::max (high, b->end);
    }
  struct type *void_fn
    = function_type_make (builtin_type (arch)->void_type, nullptr);
  buildsym_init ();
  symtab_build_start (stab->file_name.c_str (), nullptr, low);
  /* Lowest addresses first.  */
  for (auto it = stab->blocks.rbegin (); it != stab->blocks.rend (); ++it)
    {
      const kez_block &b = **it;
      struct symbol *sym = symbol_alloc (objfile);
      symbol_set_language (sym, language_c, &objfile->objfile_obstack);
      symbol_store_names (sym, b.name.c_str (), b.name.size (), 1, objfile);
      sym->domain = VAR_DOMAIN;
      sym->aclass_index = LOC_BLOCK;
      sym->type = void_fn;
      struct context_stack *ctx = context_stack_push (0, b.begin);
      ctx->name = sym;
      ctx = pop_context ();
      block_finish (sym, &local_symbols, ctx->old_blocks, b.begin, b.end,
		    objfile);
      local_symbols = ctx->locals;
      pending_list_add_symbol (sym, &global_symbols);
    }
  for (const struct kez_line_mapping &m : stab->lines)
    subfile_record_line (current_subfile, m.line, m.pc);
  end_symtab (high, objfile, 0);
}

static void
jit_object_close_impl (struct kez_symbol_callbacks *cb, struct kez_object *obj)
{
  std::unique_ptr<kez_object> owned (obj);
  struct objfile *objfile
    = allocate_objfile (nullptr, "<< JIT compiled code >>", OBJF_NOT_FILENAME);
  for (auto &stab : obj->symtabs)
    finalize_symtab (stab.get (), objfile);
  jit_objfile_data_of (objfile)->addr = *(CORE_ADDR *) cb->priv_data;
  observer_notify_new_objfile (objfile);
}

/* Read the symbol file of ENTRY through the loaded reader; whether it
   did.  */
static int
jit_reader_try_read_symtab (const struct jit_code_entry *entry,
			    CORE_ADDR entry_addr)
{
  std::vector<kez_byte> bytes (entry->symfile_size);
  if (entry->symfile_size == 0
      || target_memory_read (entry->symfile_addr, bytes.data (), bytes.size ())
	   != 0)
    return 0;
  CORE_ADDR priv = entry_addr;
  struct kez_symbol_callbacks callbacks = {
    jit_object_open_impl,  jit_symtab_open_impl,
    jit_block_open_impl,   jit_symtab_close_impl,
    jit_object_close_impl, jit_symtab_line_mapping_add_impl,
    jit_target_read_impl,  &priv,
  };
  struct kez_reader_funcs *funcs = loaded_jit_reader->functions;
  return funcs->read (funcs, &callbacks, bytes.data (),
		      (int32_t) bytes.size ())
	 == KEZ_SUCCESS;
}

/* The frames of JIT code a loaded reader unwinds.  */

/* A frame's unwinding as the reader described it: the caller's register
   values, one slot per raw register.  */
struct jit_unwind_private
{
  std::vector<struct kez_reg_value *> registers;
  struct stack_frame *this_frame;
};

static void
jit_dealloc_reg_value (struct kez_reg_value *value)
{
  mem_free (value);
}

static struct kez_reg_value *
jit_unwind_reg_get_impl (struct kez_unwind_callbacks *cb, int dwarf_regnum)
{
  auto *priv = (struct jit_unwind_private *) cb->priv_data;
  struct kezarch *arch = frame_get_arch (priv->this_frame);
  int regnum = kezarch_dwarf2_reg_to_regnum (arch, dwarf_regnum);
  int size = regnum >= 0 ? register_size (arch, regnum) : 0;
  auto *value = (struct kez_reg_value *) mem_zalloc_checked (
    sizeof (struct kez_reg_value) + size);
  value->size = size;
  value->free = jit_dealloc_reg_value;
  value->defined
    = regnum >= 0
      && frame_register_read_checked (priv->this_frame, regnum, value->value);
  return value;
}

static void
jit_unwind_reg_set_impl (struct kez_unwind_callbacks *cb, int dwarf_regnum,
			 struct kez_reg_value *value)
{
  auto *priv = (struct jit_unwind_private *) cb->priv_data;
  struct kezarch *arch = frame_get_arch (priv->this_frame);
  int regnum = kezarch_dwarf2_reg_to_regnum (arch, dwarf_regnum);
  if (regnum < 0 || (size_t) regnum >= priv->registers.size ())
    {
      jit_debug_printf ("Could not recognize DWARF regnum %d", dwarf_regnum);
      value->free (value);
      return;
    }
  if (priv->registers[regnum] != nullptr)
    priv->registers[regnum]->free (priv->registers[regnum]);
  priv->registers[regnum] = value;
}

static void
jit_dealloc_cache (struct stack_frame *, void *cache)
{
  auto *priv = (struct jit_unwind_private *) cache;
  for (struct kez_reg_value *value : priv->registers)
    if (value != nullptr)
      value->free (value);
  delete priv;
}

static int
jit_frame_sniffer (const struct frame_unwinder *,
		   struct stack_frame *this_frame, void **cache)
{
  if (loaded_jit_reader == nullptr)
    return 0;
  kez_assert_as (*cache == nullptr, __func__, "!*cache");
  auto *priv = new jit_unwind_private ();
  priv->registers.assign (kezarch_num_regs (frame_get_arch (this_frame)),
			  nullptr);
  priv->this_frame = this_frame;
  struct kez_unwind_callbacks callbacks = {
    jit_unwind_reg_get_impl,
    jit_unwind_reg_set_impl,
    jit_target_read_impl,
    priv,
  };
  struct kez_reader_funcs *funcs = loaded_jit_reader->functions;
  if (funcs->unwind (funcs, &callbacks) == KEZ_SUCCESS)
    {
      jit_debug_printf ("Successfully unwound frame using JIT reader.\n");
      *cache = priv;
      return 1;
    }
  jit_debug_printf ("Could not unwind frame using JIT reader.\n");
  jit_dealloc_cache (this_frame, priv);
  return 0;
}

static void
jit_frame_this_id (struct stack_frame *this_frame, void **cache,
		   struct frame_id *this_id)
{
  struct jit_unwind_private priv;
  priv.this_frame = this_frame;
  struct kez_unwind_callbacks callbacks = {
    jit_unwind_reg_get_impl,
    nullptr,
    jit_target_read_impl,
    &priv,
  };
  (void) cache;
  struct kez_reader_funcs *funcs = loaded_jit_reader->functions;
  struct kez_frame_id id = funcs->get_frame_id (funcs, &callbacks);
  *this_id = frame_ident_make (id.stack_address, id.code_address);
}

static struct value *
jit_frame_prev_register (struct stack_frame *this_frame, void **cache,
			 int regnum)
{
  auto *priv = (struct jit_unwind_private *) *cache;
  if (priv == nullptr || regnum < 0
      || (size_t) regnum >= priv->registers.size ()
      || priv->registers[regnum] == nullptr
      || !priv->registers[regnum]->defined)
    return unwound_value_not_saved (this_frame, regnum);
  return unwound_value_bytes (this_frame, regnum,
			      priv->registers[regnum]->value);
}

static const struct frame_unwinder jit_frame_unwind = {
  NORMAL_FRAME,	     frame_default_stop_reason,
  jit_frame_this_id, jit_frame_prev_register,
  nullptr,	     jit_frame_sniffer,
  jit_dealloc_cache, nullptr,
};

/* The architectures that have the JIT unwinder already.  */
static std::set<struct kezarch *> jit_unwinder_added;

static void
jit_prepend_unwinder (struct kezarch *arch)
{
  if (jit_unwinder_added.insert (arch).second)
    frame_unwinder_prepend (arch, &jit_frame_unwind);
}

static void
jit_reader_load_command (char *args, int)
{
  if (args == nullptr || *args == '\0')
    raise_error ("No reader name provided.");
  if (loaded_jit_reader != nullptr)
    raise_error ("JIT reader already loaded.  Run jit-reader-unload first.");
  std::string path;
  if (args[0] == '/' || args[0] == '\\' || (args[0] != '\0' && args[1] == ':'))
    path = args;
  else
    {
      char *dir
	= install_dir_relocate (KEZ_CONFIGURED_JIT_READER_DIRECTORY, 1);
      path = string_printf ("%s%s%s", dir, "/", args);
      mem_free (dir);
    }
  jit_debug_printf ("Opening shared object %s.\n", path.c_str ());
  void *handle = dynlib_open_or_error (path.c_str ());
  struct cleanup *unload = cleanup_push_dynlib_close (handle);
  typedef struct kez_reader_funcs *(init_fn) (void);
  auto *init = (init_fn *) dynlib_symbol (handle, "kez_init_reader");
  if (init == nullptr)
    raise_error ("Could not locate initialization function: %s.",
		 "kez_init_reader");
  struct kez_reader_funcs *funcs = init ();
  if (funcs == nullptr
      || funcs->reader_version != KEZ_READER_INTERFACE_VERSION)
    raise_error ("Reader version does not match KEZ version.");
  cleanup_discard_to (unload);
  loaded_jit_reader = new jit_reader{ funcs, handle };
}

static void
jit_reader_unload_command (char *, int)
{
  if (loaded_jit_reader == nullptr)
    raise_error ("No JIT reader loaded.");
  loaded_jit_reader->functions->destroy (loaded_jit_reader->functions);
  dynlib_close (loaded_jit_reader->handle);
  delete loaded_jit_reader;
  loaded_jit_reader = nullptr;
}

static void
jit_register_code (struct kezarch *arch, CORE_ADDR entry_addr,
		   const struct jit_code_entry *entry)
{
  jit_debug_printf ("jit_register_code, symfile_addr = %s, "
		    "symfile_size = %s\n",
		    hex_text (entry->symfile_addr),
		    pulongest (entry->symfile_size));
  if (loaded_jit_reader != nullptr)
    {
      int done = 0;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	done = jit_reader_try_read_symtab (entry, entry_addr);
      });
      if (rec.reason == 0 && done)
	return;
      jit_debug_printf ("Could not read symtab using the loaded JIT "
			"reader.\n");
    }
  jit_debug_printf ("Could not read symtab using the loaded JIT reader.\n");
  struct bfd *nbfd = kez_bfd_open_iovec (
    "<in-memory>", nullptr, mem_bfd_iovec_open,
    new target_buffer{ entry->symfile_addr, entry->symfile_size },
    mem_bfd_iovec_pread, mem_bfd_iovec_close, mem_bfd_iovec_stat);
  if (nbfd == nullptr)
    {
      stream_puts ("Error opening JITed symbol file, ignoring it.\n",
		   stderr_stream);
      return;
    }
  if (!bfd_check_format (nbfd, bfd_object))
    {
      stream_puts ("JITed symbol file is not an object file, "
		   "ignoring it.\n",
		   stderr_stream);
      kez_bfd_unref (nbfd);
      return;
    }
  const struct bfd_arch_info *b = kezarch_bfd_arch_info (arch);
  if (b->compatible (b, bfd_get_arch_info (nbfd)) != b)
    emit_warning ("JITed object file architecture %s is not compatible "
		  "with target architecture %s.",
		  bfd_get_arch_info (nbfd)->printable_name, b->printable_name);

  /* The sections sit at the addresses the file gives them.  */
  size_t count = 0;
  for (asection *s = nbfd->sections; s != nullptr; s = s->next)
    if ((bfd_section_flags (s) & (SEC_ALLOC | SEC_LOAD)) != 0)
      count++;
  struct section_addr_info *addrs = section_addr_info_alloc (count);
  size_t i = 0;
  for (asection *s = nbfd->sections; s != nullptr; s = s->next)
    if ((bfd_section_flags (s) & (SEC_ALLOC | SEC_LOAD)) != 0)
      {
	addrs->other[i].addr = bfd_section_vma (s);
	addrs->other[i].name = mem_strdup (bfd_section_name (s));
	addrs->other[i].sectindex = s->index;
	i++;
      }
  struct objfile *objfile = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    objfile
      = symbol_file_add_bfd (nbfd, bfd_get_filename (nbfd), 0, addrs,
			     OBJF_SHARED_LIBRARY | OBJF_NOT_FILENAME, nullptr);
  });
  section_addr_info_free (addrs);
  /* The object file holds its own reference.  */
  kez_bfd_unref (nbfd);
  if (rec.reason != 0)
    exception_raise (rec);
  jit_objfile_data_of (objfile)->addr = entry_addr;
}

/* The object file made from the code entry at ENTRY_ADDR, or null.  */
static struct objfile *
jit_find_objf_with_entry_addr (CORE_ADDR entry_addr)
{
  for (struct objfile *objf = current_program_space->objfiles; objf != nullptr;
       objf = objf->next)
    {
      auto *od = (struct jit_objfile_data *) objfile_registry_get (
	objf, jit_objfile_key);
      if (od != nullptr && od->addr == entry_addr)
	return objf;
    }
  return nullptr;
}

static void
jit_event_handler (struct kezarch *arch)
{
  struct jit_descriptor desc;
  if (!jit_read_descriptor (arch, &desc, jit_pspace_data ()))
    return;
  CORE_ADDR entry_addr = desc.relevant_entry;
  switch (desc.action_flag)
    {
    case 0:
      break;
    case 1:
      {
	struct jit_code_entry entry;
	jit_read_code_entry (arch, entry_addr, &entry);
	jit_register_code (arch, entry_addr, &entry);
	break;
      }
    case 2:
      {
	struct objfile *objf = jit_find_objf_with_entry_addr (entry_addr);
	if (objf == nullptr)
	  stream_printf (stdout_stream,
			 "Unable to find JITed code entry at address: %s\n",
			 hex_text (entry_addr));
	else
	  {
	    objfile_breakpoints_mark_disabled (objf);
	    objfile_locations_forget (objf);
	    free_objfile (objf);
	  }
	break;
      }
    default:
      raise_error ("Unknown action_flag value in JIT descriptor!");
    }
}

/* The JIT event breakpoint: each hit reads the registration the program
   made, and the program goes on.  */
static void
jit_event_after_hit (struct bpstat *bs)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    jit_event_handler (bs->breakpoint_at->arch);
  });
  if (rec.reason != 0)
    exception_report (stderr_stream, rec);
  bs->stop = 0;
  bs->print = 0;
}

static struct breakpoint_kind_ops jit_event_ops;

/* Place or move the JIT event breakpoint; 0 when it was placed or
   moved.  */
static int
jit_breakpoint_update (struct kezarch *arch,
		       struct jit_program_space_data *psd)
{
  if (psd->objfile == nullptr)
    {
      struct bound_minimal_symbol reg
	= minsym_lookup_name ("__jit_debug_register_code");
      if (reg.minsym == nullptr || bound_minsym_address (reg) == 0)
	return 1;
      struct bound_minimal_symbol desc = minsym_lookup_by_name (
	"__jit_debug_descriptor", nullptr, reg.objfile);
      if (desc.minsym == nullptr || bound_minsym_address (desc) == 0)
	return 1;
      struct jit_objfile_data *od = jit_objfile_data_of (reg.objfile);
      od->register_code = reg;
      od->descriptor = desc;
      psd->objfile = reg.objfile;
    }
  struct jit_objfile_data *od = jit_objfile_data_of (psd->objfile);
  if (minsym_section_index (od->register_code.minsym) == -1)
    raise_internal_error (__FILE__, __LINE__,
			  "Section index is uninitialized");
  CORE_ADDR addr = bound_minsym_address (od->register_code);
  jit_debug_printf ("jit_breakpoint_re_set_internal, breakpoint_addr = "
		    "%s\n",
		    hex_text (addr));
  if (psd->cached_code_address == addr && psd->jit_breakpoint != nullptr)
    return 1;
  if (psd->jit_breakpoint != nullptr)
    delete_breakpoint (psd->jit_breakpoint);
  psd->cached_code_address = addr;
  struct breakpoint *b = breakpoint_new (bp_jit_event, &jit_event_ops, arch);
  struct symtab_and_line sal = {};
  sal.pc = addr;
  sal.pspace = current_program_space;
  breakpoint_locations_replace (b, &sal);
  breakpoint_install (b, 1);
  psd->jit_breakpoint = b;
  update_global_location_list (1);
  return 0;
}

static void
jit_breakpoint_deleted (struct breakpoint *b)
{
  if (b->type != bp_jit_event)
    return;
  for (auto &entry : jit_pspaces)
    if (entry.second.jit_breakpoint == b)
      {
	entry.second.jit_breakpoint = nullptr;
	entry.second.cached_code_address = 0;
      }
}

/* Place the breakpoint and register every entry already in the list.  */
static void
jit_inferior_init (struct kezarch *arch)
{
  jit_debug_printf ("jit_inferior_init\n");
  jit_prepend_unwinder (arch);
  struct jit_program_space_data *psd = jit_pspace_data ();
  jit_breakpoint_update (arch, psd);
  if (psd->jit_breakpoint == nullptr)
    return;
  struct jit_descriptor desc;
  if (!jit_read_descriptor (arch, &desc, psd))
    return;
  if (desc.version != 1)
    {
      stream_printf (stdout_stream,
		     "Unsupported JIT protocol version %ld "
		     "in descriptor (expected 1)\n",
		     (long) desc.version);
      return;
    }
  for (CORE_ADDR cur = desc.first_entry; cur != 0;)
    {
      struct jit_code_entry entry;
      jit_read_code_entry (arch, cur, &entry);
      if (jit_find_objf_with_entry_addr (cur) == nullptr)
	jit_register_code (arch, cur, &entry);
      cur = entry.next_entry;
    }
}

void
jit_inferior_created_hook (void)
{
  jit_inferior_init (current_arch ());
}

static void
jit_inferior_created (struct target_vector *, int)
{
  jit_inferior_created_hook ();
}

static void
jit_new_objfile (struct objfile *objfile)
{
  if (objfile == nullptr || !target_any_has_execution_for (inferior_ptid))
    return;
  jit_breakpoint_update (current_arch (), jit_pspace_data ());
}

/* A finished process leaves no generated code behind.  */
static void
jit_inferior_exit (struct inferior *)
{
  struct objfile *objf = current_program_space->objfiles;
  while (objf != nullptr)
    {
      struct objfile *next = objf->next;
      auto *od = (struct jit_objfile_data *) objfile_registry_get (
	objf, jit_objfile_key);
      if (od != nullptr && od->addr != 0)
	{
	  objfile_breakpoints_mark_disabled (objf);
	  objfile_locations_forget (objf);
	  free_objfile (objf);
	}
      objf = next;
    }
}

static void
show_jit_debug (struct ui_file *file, int, struct cmd_list_element *,
		const char *value)
{
  stream_printf (file, "JIT debugging is %s.\n", value);
}

void
_initialize_jit (void)
{
  install_setshow_zuinteger_cmd (
    "jit", COMMAND_MAINTENANCE, &jit_debug, "Set JIT debugging.",
    "Show JIT debugging.", "When non-zero, JIT debugging is enabled.", nullptr,
    show_jit_debug, &set_debug_commands, &show_debug_commands);
  jit_objfile_key = objfile_registry_key_new (nullptr, jit_objfile_data_free);
  jit_event_ops = bkpt_breakpoint_ops;
  jit_event_ops.after_condition_true = jit_event_after_hit;
  observer_attach_inferior_created (jit_inferior_created);
  observer_attach_new_objfile (jit_new_objfile);
  observer_attach_inferior_exit (jit_inferior_exit);
  observer_attach_breakpoint_deleted (jit_breakpoint_deleted);
  if (dynlib_available ())
    {
      install_top_cmd (
	"jit-reader-load", COMMAND_NONE, jit_reader_load_command,
	"Load FILE as debug info reader and unwinder for JIT "
	"compiled code.\nUsage: jit-reader-load FILE\nTry to "
	"load file FILE as a debug info reader (and unwinder) "
	"for\nJIT compiled code.  The file is loaded "
	"from " KEZ_CONFIGURED_JIT_READER_DIRECTORY ",\nrelocated "
	"relative to the KEZ executable if required.");
      install_top_cmd ("jit-reader-unload", COMMAND_NONE,
		       jit_reader_unload_command,
		       "Unload the currently loaded JIT debug info reader.\n"
		       "Usage: jit-reader-unload FILE\n\nDo \"help "
		       "jit-reader-load\" for info on loading debug info "
		       "readers.");
    }
}
