/* The OS/ABI of 64-bit Windows programs: the Windows x64 calling
   convention for calls made by the debugger, prologue skipping from the
   image's unwind data, import thunks and the start-up call in main, and
   the unwinder that interprets the .pdata exception directory and the
   .xdata unwind codes.  */

#include "defs.h"
#include "init.h"
#include "amd64-tdep.h"
#include "i386-tdep.h"
#include "windows-tdep.h"
#include "current-target.h"
#include "findvar.h"
#include "frame.h"
#include "frame-record.h"
#include "frame-unwind.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "osabi.h"
#include "regcache.h"
#include "symtab.h"
#include "current-target.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "common/print-utils.h"

#include <string.h>
#include <vector>

/* The integer argument registers.  */
static const int amd64_windows_arg_regs[] = {
  AMD64_RCX_REGNUM,
  AMD64_RDX_REGNUM,
  AMD64_R8_REGNUM,
  AMD64_R9_REGNUM,
};

/* Operations of the unwind codes.  */
enum
{
  UWOP_PUSH_NONVOL = 0,
  UWOP_ALLOC_LARGE = 1,
  UWOP_ALLOC_SMALL = 2,
  UWOP_SET_FPREG = 3,
  UWOP_SAVE_NONVOL = 4,
  UWOP_SAVE_NONVOL_FAR = 5,
  UWOP_EPILOG = 6,
  UWOP_SAVE_XMM128 = 8,
  UWOP_SAVE_XMM128_FAR = 9,
  UWOP_PUSH_MACHFRAME = 10,
};

/* The flags value of chained unwind information.  */
#define UNW_FLAG_CHAININFO 4

/* The exception directory's entry in the PE data directories.  */
#define PE_EXCEPTION_DIRECTORY 3

static const char *
paddress (struct kezarch *arch, CORE_ADDR addr)
{
  return format_target_address (arch, addr);
}

/* ------------------------------------------------------------------ */
/* The calling convention.  */

/* Whether values of TYPE are passed in an integer register.  */
static int
amd64_windows_integer_class_p (struct type *type)
{
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_PTR:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_INT:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_REF:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_BOOL:
      switch (TYPE_LENGTH (type))
	{
	case 1:
	case 2:
	case 4:
	case 8:
	  return 1;
	}
      return 0;
    default:
      return 0;
    }
}

/* Whether values of TYPE are passed in an XMM register.  */
static int
amd64_windows_xmm_class_p (struct type *type)
{
  return ((TYPE_CODE (type) == TYPE_CODE_FLT
	   || TYPE_CODE (type) == TYPE_CODE_DECFLOAT)
	  && (TYPE_LENGTH (type) == 4 || TYPE_LENGTH (type) == 8));
}

/* Put ARG in the low bytes of register REGNUM, the rest zero.  */
static void
amd64_windows_store_arg_in_reg (struct regcache *regcache, struct value *arg,
				int regnum)
{
  struct type *type = value_type (arg);
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (TYPE_LENGTH (type) <= 8);
  memset (buf, 0, sizeof buf);
  memcpy (buf, value_contents_available (arg), TYPE_LENGTH (type));
  regcache_cooked_write (regcache, regnum, buf);
}

/* Place the NARGS arguments ARGS for a call with the stack at SP; the new
   stack pointer.  */
static CORE_ADDR
amd64_windows_pass_arguments (struct regcache *regcache, int nargs,
			      struct value **args, CORE_ADDR sp,
			      int struct_return)
{
  std::vector<struct value *> passed (args, args + nargs);

  /* Arguments of neither class are copied to the stack and passed by
     reference.  */
  for (struct value *&arg : passed)
    {
      struct type *type = value_type (arg);
      if (amd64_windows_integer_class_p (type)
	  || amd64_windows_xmm_class_p (type))
	continue;
      int len = TYPE_LENGTH (type);
      sp = (sp - len) & ~(CORE_ADDR) 0xf;
      memory_write_checked (sp, value_contents_available (arg), len);
      arg = value_from_pointer (pointer_type_to (type), sp);
    }

  std::vector<struct value *> on_stack;
  int position = struct_return ? 1 : 0;
  for (struct value *arg : passed)
    {
      if (position > 3)
	{
	  on_stack.push_back (arg);
	  continue;
	}
      struct type *type = value_type (arg);
      if (amd64_windows_xmm_class_p (type))
	{
	  /* Both the XMM register and the integer one.  */
	  amd64_windows_store_arg_in_reg (regcache, arg,
					  AMD64_XMM0_REGNUM + position);
	  amd64_windows_store_arg_in_reg (regcache, arg,
					  amd64_windows_arg_regs[position]);
	}
      else
	amd64_windows_store_arg_in_reg (regcache, arg,
					amd64_windows_arg_regs[position]);
      position++;
    }

  int slots = 0;
  for (struct value *arg : on_stack)
    slots += (TYPE_LENGTH (value_type (arg)) + 7) / 8;
  sp = (sp - 8 * (CORE_ADDR) slots) & ~(CORE_ADDR) 0xf;
  int used = 0;
  for (struct value *arg : on_stack)
    {
      int len = TYPE_LENGTH (value_type (arg));
      memory_write_checked (sp + 8 * used, value_contents_available (arg),
			    len);
      used += (len + 7) / 8;
    }
  return sp;
}

CORE_ADDR
amd64_windows_dummy_call (struct kezarch *arch, struct value *,
			  struct regcache *regcache, CORE_ADDR bp_addr,
			  int nargs, struct value **args, CORE_ADDR sp,
			  int struct_return, CORE_ADDR struct_addr)
{
  enum bfd_endian order = kezarch_byte_order (arch);

  sp = amd64_windows_pass_arguments (regcache, nargs, args, sp, struct_return);
  if (struct_return)
    regcache_cooked_write_unsigned (regcache, AMD64_RCX_REGNUM, struct_addr);

  /* The return address, below the 32-byte shadow space of the register
     arguments.  */
  memory_write_unsigned (sp - 40, 8, order, bp_addr);
  regcache_cooked_write_unsigned (regcache, AMD64_RSP_REGNUM, sp - 40);
  regcache_cooked_write_unsigned (regcache, AMD64_RBP_REGNUM, sp - 40);
  return sp - 24;
}

enum return_value_convention
amd64_windows_return_location (struct kezarch *, struct value *,
			       struct type *type, struct regcache *regcache,
			       kez_byte *readbuf, const kez_byte *writebuf)
{
  int len = TYPE_LENGTH (type);
  int regnum;

  /* Floats and doubles come back in xmm0, and so do 16-byte vectors
     (__m128); a 16-byte floating-point value (long double, __float128)
     is returned through memory like any other value of that size.  */
  if (((TYPE_CODE (type) == TYPE_CODE_FLT
	|| TYPE_CODE (type) == TYPE_CODE_DECFLOAT)
       && (len == 4 || len == 8))
      || (TYPE_CODE (type) == TYPE_CODE_ARRAY && TYPE_VECTOR (type)
	  && len == 16))
    regnum = AMD64_XMM0_REGNUM;
  else if (len == 1 || len == 2 || len == 4 || len == 8)
    regnum = AMD64_RAX_REGNUM;
  else
    {
      /* In memory, at the address the function returned in rax.  */
      if (readbuf != nullptr)
	{
	  ULONGEST addr = 0;
	  regcache_raw_read_unsigned (regcache, AMD64_RAX_REGNUM, &addr);
	  memory_read_checked (addr, readbuf, len);
	}
      return RETURN_VALUE_ABI_RETURNS_ADDRESS;
    }

  if (readbuf != nullptr)
    regcache_raw_read_part (regcache, regnum, 0, len, readbuf);
  if (writebuf != nullptr)
    regcache_raw_write_part (regcache, regnum, 0, len, writebuf);
  return RETURN_VALUE_REGISTER_CONVENTION;
}

/* ------------------------------------------------------------------ */
/* The exception directory.  */

/* The image base and the exception directory of the PE image ABFD, from
   its headers; 0 when ABFD is no PE image or its headers do not read.  */
static int
pe_exception_directory (struct bfd *abfd, CORE_ADDR *image_base,
			CORE_ADDR *dir_rva, CORE_ADDR *dir_size)
{
  auto read_at = [abfd] (file_ptr pos, kez_byte *buf, bfd_size_type len) {
    return bfd_seek (abfd, pos, SEEK_SET) == 0
	   && bfd_bread (buf, len, abfd) == len;
  };

  kez_byte buf[8];
  if (!read_at (0, buf, 2) || buf[0] != 'M' || buf[1] != 'Z')
    return 0;
  if (!read_at (0x3c, buf, 4))
    return 0;
  file_ptr pe = (file_ptr) bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE);
  if (!read_at (pe, buf, 4) || memcmp (buf, "PE\0\0", 4) != 0)
    return 0;

  /* The optional header follows the 20-byte file header.  */
  file_ptr opt = pe + 24;
  if (!read_at (opt, buf, 2))
    return 0;
  unsigned magic = (unsigned) bytes_to_unsigned (buf, 2, BFD_ENDIAN_LITTLE);
  file_ptr base_at, count_at, dirs_at;
  int base_len;
  if (magic == 0x20b)
    {
      base_at = opt + 24;
      base_len = 8;
      count_at = opt + 108;
      dirs_at = opt + 112;
    }
  else if (magic == 0x10b)
    {
      base_at = opt + 28;
      base_len = 4;
      count_at = opt + 92;
      dirs_at = opt + 96;
    }
  else
    return 0;

  if (!read_at (base_at, buf, base_len))
    return 0;
  *image_base = bytes_to_unsigned (buf, base_len, BFD_ENDIAN_LITTLE);
  if (!read_at (count_at, buf, 4))
    return 0;
  if (bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE) <= PE_EXCEPTION_DIRECTORY)
    {
      *dir_rva = 0;
      *dir_size = 0;
      return 1;
    }
  if (!read_at (dirs_at + 8 * PE_EXCEPTION_DIRECTORY, buf, 8))
    return 0;
  *dir_rva = bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE);
  *dir_size = bytes_to_unsigned (buf + 4, 4, BFD_ENDIAN_LITTLE);
  return 1;
}

/* Read the three 4-byte fields of the exception-directory entry at
   ADDR.  */
static int
read_pdata_entry (CORE_ADDR addr, CORE_ADDR *begin, CORE_ADDR *end,
		  CORE_ADDR *unwind_info)
{
  kez_byte buf[12];
  if (target_memory_read (addr, buf, sizeof buf) != 0)
    return 0;
  *begin = bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE);
  *end = bytes_to_unsigned (buf + 4, 4, BFD_ENDIAN_LITTLE);
  *unwind_info = bytes_to_unsigned (buf + 8, 4, BFD_ENDIAN_LITTLE);
  return 1;
}

int
amd64_windows_find_unwind_data (struct kezarch *arch, CORE_ADDR pc,
				CORE_ADDR *unwind_info, CORE_ADDR *image_base,
				CORE_ADDR *start_rva, CORE_ADDR *end_rva)
{
  struct obj_section *sec = find_pc_section (pc);
  if (sec == nullptr)
    return -1;
  struct objfile *objfile = sec->objfile;
  if (objfile->sect_index_text == -1)
    raise_internal_error (__FILE__, __LINE__,
			  "sect_index_text not initialized");

  CORE_ADDR header_base = 0, dir_rva = 0, dir_size = 0;
  if (!pe_exception_directory (objfile->obfd, &header_base, &dir_rva,
			       &dir_size))
    return -1;
  CORE_ADDR base
    = header_base + objfile->section_offsets[objfile->sect_index_text];
  CORE_ADDR dir = base + dir_rva;

  *unwind_info = 0;
  LONGEST low = 0;
  LONGEST high = (LONGEST) (dir_size / 12) - 1;
  while (low <= high)
    {
      LONGEST middle = low + (high - low) / 2;
      CORE_ADDR begin, end, info;
      if (!read_pdata_entry (dir + 12 * middle, &begin, &end, &info))
	return -1;
      if (pc < base + begin)
	high = middle - 1;
      else if (pc >= base + end)
	low = middle + 1;
      else
	{
	  *start_rva = begin;
	  *end_rva = end;
	  *unwind_info = info;
	  break;
	}
    }

  *image_base = base;
  if (frame_debug)
    stream_printf (stdlog_stream,
		   "amd64_windows_find_unwind_data:  image_base=%s, "
		   "unwind_data=%s\n",
		   paddress (arch, base), paddress (arch, *unwind_info));

  /* An entry that stands for another one.  */
  if ((*unwind_info & 1) != 0)
    {
      CORE_ADDR begin, end, info;
      if (!read_pdata_entry (base + (*unwind_info & ~(CORE_ADDR) 1), &begin,
			     &end, &info))
	return -1;
      *start_rva = begin;
      *end_rva = end;
      *unwind_info = info;
    }
  return 0;
}

/* ------------------------------------------------------------------ */
/* The unwinder.  */

/* Whether the code at the frame's pc is an epilogue: pops followed by a
   return or a jump out of the function.  Fills CACHE when it is.  */
static int
amd64_windows_frame_decode_epilogue (struct amd64_win_unwind_cache *cache)
{
  CORE_ADDR addr = cache->frame_pc;
  CORE_ADDR s = cache->frame_rsp;
  CORE_ADDR func_lo = cache->module_base + cache->func_begin_rva;
  CORE_ADDR func_hi = cache->module_base + cache->func_end_rva;
  enum bfd_endian order = BFD_ENDIAN_LITTLE;

  for (;;)
    {
      kez_byte op, rex = 0;
      if (target_memory_read (addr, &op, 1) != 0)
	return 0;
      int prefix = 0;
      if (op >= 0x40 && op <= 0x4f)
	{
	  rex = op;
	  prefix = 1;
	  if (target_memory_read (addr + 1, &op, 1) != 0)
	    return 0;
	}

      if (op >= 0x58 && op <= 0x5f)
	{
	  /* pop reg.  */
	  int reg = (op & 7) + ((rex & 1) != 0 ? 8 : 0);
	  cache->saved_gpr_at[amd64_encoding_regnum[reg]] = s;
	  s += 8;
	  addr += 1 + prefix;
	  QUIT;
	  continue;
	}

      int epilogue = 0;
      ULONGEST popped = 0;
      if (prefix)
	{
	  /* jmp through a register.  */
	  kez_byte modrm;
	  if (op == 0xff && target_memory_read (addr + 2, &modrm, 1) == 0
	      && modrm >= 0xe0 && modrm <= 0xe7)
	    epilogue = 1;
	}
      else if (op == 0xc3)
	epilogue = 1;
      else if (op == 0xc2)
	{
	  kez_byte imm[2];
	  if (target_memory_read (addr + 1, imm, 2) == 0)
	    {
	      popped = bytes_to_unsigned (imm, 2, order);
	      epilogue = 1;
	    }
	}
      else if (op == 0xf3)
	{
	  kez_byte next;
	  if (target_memory_read (addr + 1, &next, 1) == 0 && next == 0xc3)
	    epilogue = 1;
	}
      else if (op == 0xeb || op == 0xe9)
	{
	  /* A jump out of the function is a tail call.  */
	  int len = op == 0xeb ? 1 : 4;
	  kez_byte disp[4];
	  if (target_memory_read (addr + 1, disp, len) == 0)
	    {
	      CORE_ADDR target
		= addr + 1 + len + bytes_to_signed (disp, len, order);
	      epilogue = target < func_lo || target >= func_hi;
	    }
	}

      if (!epilogue)
	return 0;
      cache->ret_addr_at = s;
      cache->caller_rsp = s + 8 + popped;
      return 1;
    }
}

void
amd64_windows_frame_decodes_insn (struct stack_frame *this_frame,
				  struct amd64_win_unwind_cache *cache,
				  CORE_ADDR unwind_info)
{
  struct kezarch *arch = frame_get_arch (this_frame);
  enum bfd_endian order = kezarch_byte_order (arch);
  CORE_ADDR base = cache->module_base;
  CORE_ADDR pc = cache->frame_pc;
  CORE_ADDR sp = cache->frame_rsp;
  int chain_level = 0;

  for (;;)
    {
      kez_byte header[4];
      if (target_memory_read (base + unwind_info, header, 4) != 0)
	return;
      if (frame_debug)
	stream_printf (stdlog_stream,
		       "amd64_windows_frame_decodes_insn: %s: ver: %02x, "
		       "plgsz: %02x, cnt: %02x, frame: %02x\n",
		       paddress (arch, unwind_info), header[0], header[1],
		       header[2], header[3]);
      int version = header[0] & 7;
      int flags = header[0] >> 3;
      int prologue_size = header[1];
      int count = header[2];
      int frame_reg = header[3] & 0xf;
      int frame_off = header[3] >> 4;
      if (version != 1 && version != 2)
	return;

      CORE_ADDR start = base + cache->func_begin_rva;
      if (chain_level == 0 && pc >= start + prologue_size)
	{
	  if (amd64_windows_frame_decode_epilogue (cache))
	    return;
	  /* Not an epilogue: forget what the scan recorded.  */
	  for (CORE_ADDR &at : cache->saved_gpr_at)
	    at = 0;
	}

      /* Offsets of saved registers count from the frame register's
	 value when there is one.  */
      int have_frame_base = 0;
      CORE_ADDR frame_base = 0;
      if (frame_reg != 0)
	{
	  int regnum = amd64_encoding_regnum[frame_reg];
	  CORE_ADDR val = frame_register_unsigned (this_frame, regnum);
	  if (frame_debug)
	    stream_printf (stdlog_stream, "   frame_reg=%s, val=%s\n",
			   kezarch_register_name (arch, regnum),
			   paddress (arch, val));
	  frame_base = val - 16 * (CORE_ADDR) frame_off;
	  have_frame_base = 1;
	}

      std::vector<kez_byte> codes (2 * count);
      if (count > 0
	  && target_memory_read (base + unwind_info + 4, codes.data (),
				 codes.size ())
	       != 0)
	return;

      size_t at = 0;
      if (version == 2)
	while (at + 1 < codes.size () && (codes[at + 1] & 0xf) == UWOP_EPILOG)
	  at += 2;

      while (at + 1 < codes.size ())
	{
	  kez_byte offset = codes[at];
	  int op = codes[at + 1] & 0xf;
	  int info = codes[at + 1] >> 4;
	  if (frame_debug)
	    stream_printf (stdlog_stream,
			   "   op #%u: off=0x%02x, insn=0x%02x\n",
			   (unsigned) at, offset, codes[at + 1]);

	  int slots;
	  switch (op)
	    {
	    case UWOP_PUSH_NONVOL:
	    case UWOP_ALLOC_SMALL:
	    case UWOP_SET_FPREG:
	    case UWOP_PUSH_MACHFRAME:
	      slots = 1;
	      break;
	    case UWOP_ALLOC_LARGE:
	      if (info == 0)
		slots = 2;
	      else if (info == 1)
		slots = 3;
	      else
		return;
	      break;
	    case UWOP_SAVE_NONVOL:
	    case UWOP_SAVE_XMM128:
	      slots = 2;
	      break;
	    case UWOP_SAVE_NONVOL_FAR:
	    case UWOP_SAVE_XMM128_FAR:
	      slots = 3;
	      break;
	    default:
	      return;
	    }
	  if (at + 2 * slots > codes.size ())
	    return;
	  const kez_byte *operand = codes.data () + at + 2;
	  at += 2 * slots;

	  if (pc < start + offset)
	    continue;

	  CORE_ADDR here = have_frame_base ? frame_base : sp;
	  switch (op)
	    {
	    case UWOP_PUSH_NONVOL:
	      cache->saved_gpr_at[amd64_encoding_regnum[info]] = sp;
	      sp += 8;
	      break;
	    case UWOP_ALLOC_LARGE:
	      if (info == 0)
		sp += 8 * bytes_to_unsigned (operand, 2, order);
	      else
		sp += bytes_to_unsigned (operand, 4, order);
	      break;
	    case UWOP_ALLOC_SMALL:
	      sp += 8 * (CORE_ADDR) info + 8;
	      break;
	    case UWOP_SET_FPREG:
	      {
		int regnum = amd64_encoding_regnum[frame_reg];
		sp = frame_register_unsigned (this_frame, regnum)
		     - 16 * (CORE_ADDR) frame_off;
	      }
	      break;
	    case UWOP_SAVE_NONVOL:
	      cache->saved_gpr_at[amd64_encoding_regnum[info]]
		= here + 8 * bytes_to_unsigned (operand, 2, order);
	      break;
	    case UWOP_SAVE_NONVOL_FAR:
	      cache->saved_gpr_at[amd64_encoding_regnum[info]]
		= here + 8 * bytes_to_unsigned (operand, 4, order);
	      break;
	    case UWOP_SAVE_XMM128:
	      cache->saved_xmm_at[info]
		= here + 16 * bytes_to_unsigned (operand, 2, order);
	      break;
	    case UWOP_SAVE_XMM128_FAR:
	      cache->saved_xmm_at[info]
		= here + 16 * bytes_to_unsigned (operand, 4, order);
	      break;
	    case UWOP_PUSH_MACHFRAME:
	      if (info == 0)
		{
		  cache->ret_addr_at = sp;
		  cache->caller_rsp_at = sp + 24;
		  sp += 40;
		}
	      else if (info == 1)
		{
		  cache->ret_addr_at = sp + 8;
		  cache->caller_rsp_at = sp + 32;
		  sp += 48;
		}
	      else
		return;
	      break;
	    }
	}

      if (flags == UNW_FLAG_CHAININFO)
	{
	  /* The parent's entry follows the codes, padded to an even
	     count.  */
	  CORE_ADDR parent = base + unwind_info + 4 + 2 * ((count + 1) & ~1);
	  CORE_ADDR begin, end, info;
	  if (!read_pdata_entry (parent, &begin, &end, &info))
	    return;
	  cache->func_begin_rva = begin;
	  cache->func_end_rva = end;
	  unwind_info = info;
	  QUIT;
	  chain_level++;
	  continue;
	}

      /* The return address the call pushed.  */
      if (cache->ret_addr_at == 0)
	cache->ret_addr_at = sp;
      cache->caller_rsp = sp + 8;
      if (frame_debug)
	stream_printf (stdlog_stream, "   prev_sp: %s, prev_pc @%s\n",
		       paddress (arch, cache->caller_rsp),
		       paddress (arch, cache->ret_addr_at));
      return;
    }
}

static struct amd64_win_unwind_cache *
amd64_win_cache_build (struct stack_frame *this_frame, void **this_cache)
{
  if (*this_cache != nullptr)
    return (struct amd64_win_unwind_cache *) *this_cache;

  struct amd64_win_unwind_cache *cache
    = (struct amd64_win_unwind_cache *) frame_obstack_zalloc (sizeof *cache);
  *this_cache = cache;
  struct kezarch *arch = frame_get_arch (this_frame);

  run_swallowing_unavailable ([&] () {
    cache->frame_pc = get_frame_pc (this_frame);
    CORE_ADDR unwind_info = 0, image_base = 0, start = 0, end = 0;
    int found = amd64_windows_find_unwind_data (
      arch, cache->frame_pc, &unwind_info, &image_base, &start, &end);
    if (found == 0)
      {
	cache->module_base = image_base;
	cache->func_begin_rva = start;
	cache->func_end_rva = end;
      }
    cache->frame_rsp = frame_register_unsigned (this_frame, AMD64_RSP_REGNUM);
    if (found == 0)
      {
	if (unwind_info == 0)
	  {
	    /* A leaf function: nothing but the return address on the
	       stack.  */
	    cache->ret_addr_at = cache->frame_rsp;
	    cache->caller_rsp = cache->frame_rsp + 8;
	  }
	else
	  amd64_windows_frame_decodes_insn (this_frame, cache, unwind_info);
      }
    cache->available = 1;
  });
  return cache;
}

static enum unwind_stop_reason
amd64_windows_frame_stop_reason (struct stack_frame *this_frame,
				 void **this_cache)
{
  if (!amd64_win_cache_build (this_frame, this_cache)->available)
    return UNWIND_UNAVAILABLE;
  return frame_default_stop_reason (this_frame, this_cache);
}

static void
amd64_windows_frame_id (struct stack_frame *this_frame, void **this_cache,
			struct frame_id *this_id)
{
  struct amd64_win_unwind_cache *cache
    = amd64_win_cache_build (this_frame, this_cache);
  if (!cache->available)
    *this_id = frame_ident_make_unavailable_stack (cache->module_base
						   + cache->func_begin_rva);
  else
    *this_id = frame_ident_make (cache->caller_rsp,
				 cache->module_base + cache->func_begin_rva);
}

static struct value *
amd64_windows_frame_prev_register (struct stack_frame *this_frame,
				   void **this_cache, int regnum)
{
  struct kezarch *arch = frame_get_arch (this_frame);
  struct amd64_win_unwind_cache *cache
    = amd64_win_cache_build (this_frame, this_cache);

  if (frame_debug)
    stream_printf (stdlog_stream,
		   "amd64_windows_frame_prev_register %s for sp=%s\n",
		   kezarch_register_name (arch, regnum),
		   paddress (arch, cache->caller_rsp));

  /* Where the caller's pc and stack pointer are is not known.  */
  if (!cache->available
      && (regnum == AMD64_RIP_REGNUM || regnum == AMD64_RSP_REGNUM))
    return unwound_value_unavailable (this_frame, regnum);

  CORE_ADDR addr = 0;
  if (regnum >= AMD64_XMM0_REGNUM && regnum < AMD64_XMM0_REGNUM + 16)
    addr = cache->saved_xmm_at[regnum - AMD64_XMM0_REGNUM];
  else if (regnum == AMD64_RSP_REGNUM)
    {
      addr = cache->caller_rsp_at;
      if (addr == 0)
	return unwound_value_constant (this_frame, regnum, cache->caller_rsp);
    }
  else if (regnum == AMD64_RIP_REGNUM)
    addr = cache->ret_addr_at;
  else if (regnum >= 0 && regnum < 16)
    addr = cache->saved_gpr_at[regnum];

  if (addr == 0)
    return unwound_value_from_register (this_frame, regnum, regnum);

  if (frame_debug)
    stream_printf (stdlog_stream, "  -> at %s\n", paddress (arch, addr));
  return unwound_value_at_memory (this_frame, regnum, addr);
}

static const struct frame_unwinder amd64_windows_frame_unwind = {
  NORMAL_FRAME,
  amd64_windows_frame_stop_reason,
  amd64_windows_frame_id,
  amd64_windows_frame_prev_register,
  nullptr,
  frame_sniffer_always,
  nullptr,
  nullptr,
};

const struct frame_unwinder *
amd64_win_frame_unwinder (void)
{
  return &amd64_windows_frame_unwind;
}

/* ------------------------------------------------------------------ */
/* Prologues, main and import thunks.  */

CORE_ADDR
amd64_windows_prologue_end (struct kezarch *arch, CORE_ADDR pc)
{
  CORE_ADDR unwind_info = 0, image_base = 0, start = 0, end = 0;
  if (amd64_windows_find_unwind_data (arch, pc, &unwind_info, &image_base,
				      &start, &end)
      == 0)
    {
      if (unwind_info == 0)
	return pc;
      kez_byte header[4];
      if (target_memory_read (image_base + unwind_info, header, 4) == 0
	  && (header[0] & 7) == 1)
	{
	  CORE_ADDR after = image_base + start + header[1];
	  return after > pc ? after : pc;
	}
    }

  CORE_ADDR func_start = 0;
  if (pc_function_bounds (pc, nullptr, &func_start, nullptr))
    {
      CORE_ADDR after = prologue_end_by_line_table (arch, func_start);
      if (after != 0)
	return after > pc ? after : pc;
    }
  return pc;
}

CORE_ADDR
amd64_windows_skip_main_call (struct kezarch *, CORE_ADDR pc)
{
  kez_byte buf[5];
  if (target_memory_read (pc, buf, 1) != 0 || buf[0] != 0xe8
      || target_memory_read (pc + 1, buf + 1, 4) != 0)
    return pc;
  CORE_ADDR target = pc + 5 + bytes_to_signed (buf + 1, 4, BFD_ENDIAN_LITTLE);
  struct bound_minimal_symbol msym = minsym_lookup_by_pc (target);
  if (msym.minsym != nullptr
      && strcmp (minsym_linkage_name (msym.minsym), "__main") == 0)
    return pc + 5;
  return pc;
}

CORE_ADDR
amd64_windows_import_target (struct stack_frame *, CORE_ADDR pc)
{
  kez_byte buf[8];
  if (pc == 0 || target_memory_read (pc, buf, 6) != 0 || buf[0] != 0xff
      || buf[1] != 0x25)
    return 0;

  /* jmp *disp32(%rip) through the import slot.  */
  CORE_ADDR slot = pc + 6 + bytes_to_signed (buf + 2, 4, BFD_ENDIAN_LITTLE);
  struct bound_minimal_symbol msym = minsym_lookup_by_pc (slot);
  if (msym.minsym == nullptr)
    return 0;
  const char *name = minsym_linkage_name (msym.minsym);
  if (strncmp (name, "__imp_", 6) != 0 && strncmp (name, "_imp_", 5) != 0)
    return 0;
  if (target_memory_read (slot, buf, 8) != 0)
    return 0;
  return bytes_to_unsigned (buf, 8, BFD_ENDIAN_LITTLE);
}

/* ------------------------------------------------------------------ */
/* The handler.  */

void
amd64_windows_arch_setup (struct kezarch_info info, struct kezarch *arch)
{
  /* After the constructor's epilogue and call-frame-information
     unwinders; it takes every frame they leave.  */
  frame_unwinder_append (arch, amd64_win_frame_unwinder ());

  amd64_arch_setup (info, arch);
  windows_arch_setup (info, arch);

  /* long stays 32 bits wide on 64-bit Windows.  */
  set_kezarch_long_bit (arch, 32);

  set_kezarch_push_dummy_call (arch, amd64_windows_dummy_call);
  set_kezarch_return_value (arch, amd64_windows_return_location);
  set_kezarch_skip_prologue (arch, amd64_windows_prologue_end);
  set_kezarch_skip_main_prologue (arch, amd64_windows_skip_main_call);
  set_kezarch_skip_trampoline_code (arch, amd64_windows_import_target);
}

void
_initialize_amd64_windows_tdep (void)
{
  kezarch_register_osabi (bfd_arch_i386, bfd_mach_x86_64, KEZ_OSABI_CYGWIN,
			  amd64_windows_arch_setup);
}
