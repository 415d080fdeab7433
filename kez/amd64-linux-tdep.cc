/* The OS/ABI of x86-64 GNU/Linux programs: the System V calling
   convention (eightbyte classification of arguments and return values),
   prologue skipping, the unwinder of frames that have no call-frame
   information, PLT stubs, the signal trampoline, and the ELF sniffer
   that names the OS/ABI of x86-64 files without an ABI-tag note.  Also
   the 32-bit GNU/Linux OS/ABI, the SVR4 one with its signal
   trampolines.  */

#include "defs.h"
#include "init.h"
#include "amd64-tdep.h"
#include "arch-utils.h"
#include "disassembly.h"
#include "common/print-utils.h"
#include "byte-order.h"
#include "common/byte-buffer.h"
#include "i386-tdep.h"
#include "current-target.h"
#include "doublest.h"
#include "findvar.h"
#include "frame.h"
#include "frame-record.h"
#include "frame-unwind.h"
#include "progspace.h"
#include "kez_bfd.h"
#include "language-code.h"
#include "kezarch.h"
#include "kezarch-defaults.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "osabi.h"
#include "regcache.h"
#include "symtab.h"
#include "current-target.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "windows-tdep.h"

#include <string.h>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

/* The integer argument registers, in order.  */
static const int amd64_sysv_int_regs[] = {
  AMD64_RDI_REGNUM, AMD64_RSI_REGNUM, AMD64_RDX_REGNUM,
  AMD64_RCX_REGNUM, AMD64_R8_REGNUM,  AMD64_R9_REGNUM,
};

/* The SSE argument registers.  */
#define AMD64_SYSV_NUM_SSE_REGS 8

/* ------------------------------------------------------------------ */
/* Classification.  */

/* Merge class B into class A of one eightbyte.  */
static enum amd64_reg_class
amd64_sysv_merge (enum amd64_reg_class a, enum amd64_reg_class b)
{
  if (a == b)
    return a;
  if (a == AMD64_NO_CLASS)
    return b;
  if (b == AMD64_NO_CLASS)
    return a;
  if (a == AMD64_MEMORY || b == AMD64_MEMORY)
    return AMD64_MEMORY;
  if (a == AMD64_INTEGER || b == AMD64_INTEGER)
    return AMD64_INTEGER;
  if (a == AMD64_X87 || a == AMD64_X87UP || a == AMD64_COMPLEX_X87
      || b == AMD64_X87 || b == AMD64_X87UP || b == AMD64_COMPLEX_X87)
    return AMD64_MEMORY;
  return AMD64_SSE;
}

/* Whether TYPE (after typedefs) is a structure, union or array.  */
static int
amd64_sysv_aggregate_p (struct type *type)
{
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      return 1;
    case TYPE_CODE_ARRAY:
      return !TYPE_VECTOR (type);
    default:
      return 0;
    }
}

/* The classes of the scalar (or vector) TYPE in THECLASS.  */
static void
amd64_sysv_classify_scalar (struct type *type,
			    enum amd64_reg_class theclass[2])
{
  int len = TYPE_LENGTH (type);
  theclass[0] = theclass[1] = AMD64_NO_CLASS;

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_INT:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_MEMBERPTR:
    case TYPE_CODE_FUNC:
      if (len <= 8)
	theclass[0] = AMD64_INTEGER;
      else if (len == 16)
	theclass[0] = theclass[1] = AMD64_INTEGER;
      else
	theclass[0] = theclass[1] = AMD64_MEMORY;
      return;

    case TYPE_CODE_METHODPTR:
      /* A pointer and an adjustment.  */
      theclass[0] = theclass[1] = AMD64_INTEGER;
      return;

    case TYPE_CODE_FLT:
    case TYPE_CODE_DECFLOAT:
      if (len <= 8)
	theclass[0] = AMD64_SSE;
      else if (len == 16 && TYPE_CODE (type) == TYPE_CODE_FLT
	       && (TYPE_FLOATFORMAT (type) == nullptr
		   || TYPE_FLOATFORMAT (type) == floatformats_i387_ext))
	{
	  theclass[0] = AMD64_X87;
	  theclass[1] = AMD64_X87UP;
	}
      else if (len == 16)
	{
	  /* _Decimal128 and __float128.  */
	  theclass[0] = AMD64_SSE;
	  theclass[1] = AMD64_SSEUP;
	}
      else
	theclass[0] = theclass[1] = AMD64_MEMORY;
      return;

    case TYPE_CODE_COMPLEX:
      {
	int part = TYPE_LENGTH (check_typedef (TYPE_TARGET_TYPE (type)));
	if (part <= 4)
	  theclass[0] = AMD64_SSE;
	else if (part == 8)
	  theclass[0] = theclass[1] = AMD64_SSE;
	else if (part == 16)
	  theclass[0] = AMD64_COMPLEX_X87;
	else
	  theclass[0] = theclass[1] = AMD64_MEMORY;
	return;
      }

    case TYPE_CODE_ARRAY:
      /* A vector.  */
      if (len <= 8)
	theclass[0] = AMD64_SSE;
      else if (len == 16)
	{
	  theclass[0] = AMD64_SSE;
	  theclass[1] = AMD64_SSEUP;
	}
      else
	theclass[0] = theclass[1] = AMD64_MEMORY;
      return;

    default:
      theclass[0] = theclass[1] = AMD64_MEMORY;
      return;
    }
}

/* Merge the classes of TYPE, found OFFSET bytes into an aggregate of at
   most 16 bytes, into THECLASS; false when a member is not aligned on
   its natural boundary (the aggregate then goes to memory).  */
static bool
amd64_sysv_classify_at (struct type *type, int offset,
			enum amd64_reg_class theclass[2])
{
  type = check_typedef (type);
  int len = TYPE_LENGTH (type);

  if (TYPE_CODE (type) == TYPE_CODE_STRUCT
      || TYPE_CODE (type) == TYPE_CODE_UNION)
    {
      for (int i = 0; i < TYPE_NFIELDS (type); i++)
	{
	  if (field_is_static_member (&TYPE_FIELD (type, i)))
	    continue;
	  struct type *ftype = check_typedef (TYPE_FIELD_TYPE (type, i));
	  int bitpos = (int) TYPE_FIELD_BITPOS (type, i);
	  if (TYPE_FIELD_PACKED (type, i))
	    {
	      /* A bit-field: INTEGER in every eightbyte it touches.  */
	      int first = (offset * 8 + bitpos) / 64;
	      int last
		= (offset * 8 + bitpos + TYPE_FIELD_BITSIZE (type, i) - 1)
		  / 64;
	      for (int e = first; e <= last && e < 2; e++)
		theclass[e] = amd64_sysv_merge (theclass[e], AMD64_INTEGER);
	      continue;
	    }
	  if (bitpos % 8 != 0)
	    return false;
	  if (!amd64_sysv_classify_at (ftype, offset + bitpos / 8, theclass))
	    return false;
	}
      return true;
    }

  if (TYPE_CODE (type) == TYPE_CODE_ARRAY && !TYPE_VECTOR (type))
    {
      struct type *elt = check_typedef (TYPE_TARGET_TYPE (type));
      int elt_len = TYPE_LENGTH (elt);
      if (elt_len == 0)
	return true;
      for (int at = 0; at + elt_len <= len; at += elt_len)
	if (!amd64_sysv_classify_at (elt, offset + at, theclass))
	  return false;
      return true;
    }

  if (len == 0)
    return true;

  /* A complex member is its two parts, each where it lies: the parts of
     a complex float after a float fall in different eightbytes.  */
  if (TYPE_CODE (type) == TYPE_CODE_COMPLEX)
    {
      struct type *part = check_typedef (TYPE_TARGET_TYPE (type));
      int part_len = TYPE_LENGTH (part);
      return (part_len > 0 && amd64_sysv_classify_at (part, offset, theclass)
	      && amd64_sysv_classify_at (part, offset + part_len, theclass));
    }

  /* A scalar: it must sit on its natural boundary.  */
  int align = len >= 16 ? 16 : len;
  if (align > 0 && (align & (align - 1)) == 0 && offset % align != 0)
    return false;

  enum amd64_reg_class sub[2];
  amd64_sysv_classify_scalar (type, sub);
  int first = offset / 8;
  if (first < 2)
    theclass[first] = amd64_sysv_merge (theclass[first], sub[0]);
  if (first + 1 < 2 && sub[1] != AMD64_NO_CLASS)
    theclass[first + 1] = amd64_sysv_merge (theclass[first + 1], sub[1]);
  else if (first + 1 >= 2 && sub[1] != AMD64_NO_CLASS)
    return false;
  return true;
}

void
amd64_sysv_classify (struct type *type, enum amd64_reg_class theclass[2])
{
  type = check_typedef (type);
  theclass[0] = theclass[1] = AMD64_NO_CLASS;

  if (!amd64_sysv_aggregate_p (type))
    {
      amd64_sysv_classify_scalar (type, theclass);
      return;
    }

  /* Objects of C++ classes that cannot be copied bit by bit, and every
     aggregate over 16 bytes, live in memory.  */
  if (TYPE_LENGTH (type) > 16
      || (TYPE_CODE (type) != TYPE_CODE_ARRAY && cxx_pass_by_reference (type)))
    {
      theclass[0] = theclass[1] = AMD64_MEMORY;
      return;
    }

  if (!amd64_sysv_classify_at (type, 0, theclass))
    {
      theclass[0] = theclass[1] = AMD64_MEMORY;
      return;
    }

  /* The clean-up after merging.  */
  if (theclass[0] == AMD64_MEMORY || theclass[1] == AMD64_MEMORY)
    theclass[0] = theclass[1] = AMD64_MEMORY;
  if (theclass[0] == AMD64_SSEUP)
    theclass[0] = AMD64_SSE;
  if (theclass[1] == AMD64_SSEUP && theclass[0] != AMD64_SSE)
    theclass[1] = AMD64_SSE;
  if (theclass[1] == AMD64_X87UP && theclass[0] != AMD64_X87)
    theclass[0] = theclass[1] = AMD64_MEMORY;
  if (theclass[0] == AMD64_X87UP)
    theclass[0] = theclass[1] = AMD64_MEMORY;
  /* An eightbyte of padding only keeps NO_CLASS: it takes no register,
     and the arguments after it use the registers it would have had.  */
}

/* The alignment of TYPE in bytes as the compiler lays it out: the
   strictest alignment of its scalar members (which sit on their natural
   boundaries), at most 16.  */
static int
amd64_sysv_type_align (struct type *type)
{
  type = check_typedef (type);
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      {
	int align = 1;
	for (int i = 0; i < TYPE_NFIELDS (type); i++)
	  if (!field_is_static_member (&TYPE_FIELD (type, i)))
	    align = std::max (
	      align, amd64_sysv_type_align (TYPE_FIELD_TYPE (type, i)));
	return align;
      }
    case TYPE_CODE_ARRAY:
      if (!TYPE_VECTOR (type))
	return amd64_sysv_type_align (TYPE_TARGET_TYPE (type));
      break;
    case TYPE_CODE_COMPLEX:
      return amd64_sysv_type_align (TYPE_TARGET_TYPE (type));
    default:
      break;
    }
  int len = TYPE_LENGTH (type);
  if (len >= 16)
    return 16;
  return len > 0 && (len & (len - 1)) == 0 ? len : 1;
}

/* After a value was stored in st0 (and st1 when COUNT is 2) as a
   function's result: the x87 stack holds exactly those COUNT values, as
   the function's final loads leave it, so that the caller's pops read
   them and not an empty register.  */
static void
amd64_sysv_mark_x87_results (struct kezarch *arch, struct regcache *regcache,
			     int count)
{
  if (count == 1)
    {
      i387_mark_single_result (arch, regcache);
      return;
    }
  ULONGEST fstat = 0;
  regcache_raw_read_unsigned (regcache, AMD64_FSTAT_REGNUM, &fstat);
  /* TOP = 6: st0 is physical register 6, st1 physical register 7.  */
  fstat = (fstat & ~(ULONGEST) 0x3800) | (6 << 11);
  regcache_raw_write_unsigned (regcache, AMD64_FSTAT_REGNUM, fstat);
  regcache_raw_write_unsigned (regcache, AMD64_FTAG_REGNUM, 0x0fff);
}

/* ------------------------------------------------------------------ */
/* Return values.  */

enum return_value_convention
amd64_sysv_return_value (struct kezarch *arch, struct value *,
			 struct type *type, struct regcache *regcache,
			 kez_byte *readbuf, const kez_byte *writebuf)
{
  type = check_typedef (type);
  int len = TYPE_LENGTH (type);
  enum amd64_reg_class theclass[2];
  amd64_sysv_classify (type, theclass);

  if (theclass[0] == AMD64_MEMORY)
    {
      /* The caller's buffer, whose address the function returns in
	 rax.  */
      if (readbuf != nullptr)
	{
	  ULONGEST addr = 0;
	  regcache_raw_read_unsigned (regcache, AMD64_RAX_REGNUM, &addr);
	  memory_read_checked (addr, readbuf, len);
	}
      return RETURN_VALUE_ABI_RETURNS_ADDRESS;
    }

  if (theclass[0] == AMD64_COMPLEX_X87)
    {
      /* The real part in st0, the imaginary part in st1.  */
      if (readbuf != nullptr)
	{
	  memset (readbuf, 0, len);
	  regcache_raw_read_part (regcache, AMD64_ST0_REGNUM, 0, 10, readbuf);
	  regcache_raw_read_part (regcache, AMD64_ST1_REGNUM, 0, 10,
				  readbuf + 16);
	}
      if (writebuf != nullptr)
	{
	  regcache_raw_write_part (regcache, AMD64_ST0_REGNUM, 0, 10,
				   writebuf);
	  regcache_raw_write_part (regcache, AMD64_ST1_REGNUM, 0, 10,
				   writebuf + 16);
	  amd64_sysv_mark_x87_results (arch, regcache, 2);
	}
      return RETURN_VALUE_REGISTER_CONVENTION;
    }

  static const int int_regs[] = { AMD64_RAX_REGNUM, AMD64_RDX_REGNUM };
  static const int sse_regs[] = { AMD64_XMM0_REGNUM, AMD64_XMM1_REGNUM };
  int next_int = 0, next_sse = 0;

  if (readbuf != nullptr)
    memset (readbuf, 0, len);
  for (int e = 0; e < 2 && e * 8 < len; e++)
    {
      int regnum = -1, offset = 0;
      int part = len - e * 8 < 8 ? len - e * 8 : 8;
      switch (theclass[e])
	{
	case AMD64_INTEGER:
	  regnum = int_regs[next_int++];
	  break;
	case AMD64_SSE:
	  regnum = sse_regs[next_sse++];
	  break;
	case AMD64_SSEUP:
	  kez_assert (next_sse > 0);
	  regnum = sse_regs[next_sse - 1];
	  offset = 8;
	  break;
	case AMD64_X87:
	  regnum = AMD64_ST0_REGNUM;
	  break;
	case AMD64_X87UP:
	  /* The exponent, in the last two bytes of the extended value.  */
	  regnum = AMD64_ST0_REGNUM;
	  offset = 8;
	  part = 2;
	  break;
	case AMD64_NO_CLASS:
	  continue;
	default:
	  raise_internal_error (__FILE__, __LINE__,
				"Unexpected return value class %d.",
				(int) theclass[e]);
	}
      if (readbuf != nullptr)
	regcache_raw_read_part (regcache, regnum, offset, part,
				readbuf + e * 8);
      if (writebuf != nullptr)
	regcache_raw_write_part (regcache, regnum, offset, part,
				 writebuf + e * 8);
    }
  if (writebuf != nullptr && theclass[0] == AMD64_X87)
    amd64_sysv_mark_x87_results (arch, regcache, 1);
  return RETURN_VALUE_REGISTER_CONVENTION;
}

/* ------------------------------------------------------------------ */
/* Calls made by the debugger.  */

CORE_ADDR
amd64_sysv_push_dummy_call (struct kezarch *arch, struct value *,
			    struct regcache *regcache, CORE_ADDR bp_addr,
			    int nargs, struct value **args, CORE_ADDR sp,
			    int struct_return, CORE_ADDR struct_addr)
{
  enum bfd_endian order = kezarch_byte_order (arch);
  std::vector<struct value *> passed (args, args + nargs);

  /* Objects that the C++ ABI passes by invisible reference are copied
     below the stack and replaced by their address.  */
  for (struct value *&arg : passed)
    {
      struct type *type = check_typedef (value_type (arg));
      if ((TYPE_CODE (type) != TYPE_CODE_STRUCT
	   && TYPE_CODE (type) != TYPE_CODE_UNION)
	  || !cxx_pass_by_reference (type))
	continue;
      int len = TYPE_LENGTH (type);
      sp = (sp - len) & ~(CORE_ADDR) 0xf;
      memory_write_checked (sp, value_contents_available (arg), len);
      arg = value_from_pointer (pointer_type_to (value_type (arg)), sp);
    }

  int next_int = struct_return ? 1 : 0;
  int next_sse = 0;
  struct stack_arg
  {
    struct value *arg;
    int offset;
  };
  std::vector<stack_arg> on_stack;
  int stack_size = 0;

  for (struct value *arg : passed)
    {
      struct type *type = check_typedef (value_type (arg));
      int len = TYPE_LENGTH (type);
      enum amd64_reg_class theclass[2];
      amd64_sysv_classify (type, theclass);

      int need_int = 0, need_sse = 0;
      bool in_regs = theclass[0] != AMD64_MEMORY;
      for (int e = 0; e < 2 && in_regs; e++)
	switch (theclass[e])
	  {
	  case AMD64_INTEGER:
	    need_int++;
	    break;
	  case AMD64_SSE:
	    need_sse++;
	    break;
	  case AMD64_SSEUP:
	  case AMD64_NO_CLASS:
	    break;
	  default:
	    /* X87 classes are passed in memory.  */
	    in_regs = false;
	    break;
	  }
      if (in_regs
	  && (next_int + need_int > 6
	      || next_sse + need_sse > AMD64_SYSV_NUM_SSE_REGS))
	in_regs = false;

      if (!in_regs)
	{
	  /* Eightbyte slots; 16-byte alignment for values that need it.  */
	  int align = 8;
	  if (theclass[0] == AMD64_X87 || theclass[1] == AMD64_SSEUP
	      || amd64_sysv_type_align (type) >= 16)
	    align = 16;
	  stack_size = (stack_size + align - 1) & -align;
	  on_stack.push_back ({ arg, stack_size });
	  stack_size += (len + 7) & ~7;
	  continue;
	}

      const kez_byte *contents = value_contents_available (arg);
      int sse_reg = -1;
      for (int e = 0; e < 2 && e * 8 < len; e++)
	{
	  int part = len - e * 8 < 8 ? len - e * 8 : 8;
	  kez_byte buf[16];
	  memset (buf, 0, sizeof buf);
	  memcpy (buf, contents + e * 8, part);
	  switch (theclass[e])
	    {
	    case AMD64_INTEGER:
	      regcache_raw_write (regcache, amd64_sysv_int_regs[next_int++],
				  buf);
	      break;
	    case AMD64_SSE:
	      {
		/* The whole register: the upper half is zeroed.  */
		sse_reg = AMD64_XMM0_REGNUM + next_sse++;
		regcache_raw_write (regcache, sse_reg, buf);
		break;
	      }
	    case AMD64_SSEUP:
	      kez_assert (sse_reg >= 0);
	      regcache_raw_write_part (regcache, sse_reg, 8, 8, buf);
	      break;
	    default:
	      break;
	    }
	}
    }

  /* The memory arguments, the first at the lowest address, with rsp
     16-byte aligned at the call.  */
  sp = (sp - stack_size) & ~(CORE_ADDR) 0xf;
  for (const stack_arg &s : on_stack)
    memory_write_checked (sp + s.offset, value_contents_available (s.arg),
			  TYPE_LENGTH (check_typedef (value_type (s.arg))));

  if (struct_return)
    regcache_raw_write_unsigned (regcache, AMD64_RDI_REGNUM, struct_addr);

  /* The number of vector registers used, for variadic callees.  */
  regcache_raw_write_unsigned (regcache, AMD64_RAX_REGNUM, next_sse);

  /* The return address.  */
  sp -= 8;
  memory_write_unsigned (sp, 8, order, bp_addr);
  regcache_raw_write_unsigned (regcache, AMD64_RSP_REGNUM, sp);
  regcache_raw_write_unsigned (regcache, AMD64_RBP_REGNUM, sp);
  return sp + 16;
}

/* ------------------------------------------------------------------ */
/* Prologues.  */

CORE_ADDR
amd64_sysv_skip_prologue (struct kezarch *arch, CORE_ADDR start_pc)
{
  CORE_ADDR func_start = 0;
  if (pc_function_bounds (start_pc, nullptr, &func_start, nullptr))
    {
      CORE_ADDR after = prologue_end_by_line_table (arch, func_start);
      if (after != 0)
	return after > start_pc ? after : start_pc;
    }

  struct amd64_prologue_cache cache;
  amd64_prologue_cache_init (&cache);
  CORE_ADDR pc = amd64_scan_prologue (arch, start_pc, (CORE_ADDR) -1, &cache);
  if (cache.frameless)
    return start_pc;
  return pc;
}

/* ------------------------------------------------------------------ */
/* The unwinder of frames without call-frame information.  */

static enum unwind_stop_reason
amd64_sysv_frame_stop_reason (struct stack_frame *this_frame,
			      void **this_cache)
{
  struct amd64_prologue_cache *cache
    = amd64_prologue_cache_build (this_frame, this_cache);
  if (!cache->complete)
    return UNWIND_UNAVAILABLE;
  /* The outermost frame has a zero frame pointer.  */
  if (cache->frame_base_addr == 0)
    return UNWIND_OUTERMOST;
  return UNWIND_NONE;
}

static void
amd64_sysv_frame_id (struct stack_frame *this_frame, void **this_cache,
		     struct frame_id *this_id)
{
  struct amd64_prologue_cache *cache
    = amd64_prologue_cache_build (this_frame, this_cache);
  if (!cache->complete)
    *this_id = frame_ident_make_unavailable_stack (cache->func_start);
  else if (cache->frame_base_addr == 0)
    return;
  else
    *this_id
      = frame_ident_make (cache->frame_base_addr + 16, cache->func_start);
}

static struct value *
amd64_sysv_frame_prev_register (struct stack_frame *this_frame,
				void **this_cache, int regnum)
{
  struct amd64_prologue_cache *cache
    = amd64_prologue_cache_build (this_frame, this_cache);
  return amd64_frame_prev_register (this_frame, cache, regnum);
}

static const struct frame_unwinder amd64_sysv_frame_unwind = {
  NORMAL_FRAME,
  amd64_sysv_frame_stop_reason,
  amd64_sysv_frame_id,
  amd64_sysv_frame_prev_register,
  nullptr,
  frame_sniffer_always,
  nullptr,
  nullptr,
};

/* ------------------------------------------------------------------ */
/* The signal trampoline.  */

/* __restore_rt: mov $15,%rax; syscall.  */
static const kez_byte amd64_linux_sigtramp_code[] = {
  0x48, 0xc7, 0xc0, 0x0f, 0x00, 0x00, 0x00, 0x0f, 0x05,
};
#define LINUX_SIGTRAMP_LEN ((int) sizeof amd64_linux_sigtramp_code)
/* Where the syscall instruction starts in the trampoline.  */
#define LINUX_SIGTRAMP_SYSCALL_OFFSET 7

CORE_ADDR
amd64_linux_sigtramp_start (CORE_ADDR pc)
{
  kez_byte buf[LINUX_SIGTRAMP_LEN];
  for (CORE_ADDR start : { pc, pc - LINUX_SIGTRAMP_SYSCALL_OFFSET })
    if (target_code_read (start, buf, LINUX_SIGTRAMP_LEN) == 0
	&& memcmp (buf, amd64_linux_sigtramp_code, LINUX_SIGTRAMP_LEN) == 0)
      return start;
  return 0;
}

/* Offsets of the general registers in the saved machine context (the
   order of the kernel's signal context), by our register number; -1 for
   registers it does not hold.  */
static const int amd64_linux_sc_reg_offset[] = {
  13 * 8,		       /* rax */
  11 * 8,		       /* rbx */
  14 * 8,		       /* rcx */
  12 * 8,		       /* rdx */
  9 * 8,		       /* rsi */
  8 * 8,		       /* rdi */
  10 * 8,		       /* rbp */
  15 * 8,		       /* rsp */
  0 * 8,  1 * 8, 2 * 8, 3 * 8, /* r8-r11 */
  4 * 8,  5 * 8, 6 * 8, 7 * 8, /* r12-r15 */
  16 * 8,		       /* rip */
  17 * 8,		       /* eflags */
};

/* The machine context inside the ucontext that the trampoline's rsp
   points at: after uc_flags, uc_link and the 24-byte uc_stack.  */
#define AMD64_LINUX_UCONTEXT_MCONTEXT_OFFSET 40

struct amd64_linux_sigtramp_cache
{
  CORE_ADDR sigcontext;
  CORE_ADDR start;
  int complete;
};

static struct amd64_linux_sigtramp_cache *
amd64_linux_sigtramp_cache_build (struct stack_frame *this_frame,
				  void **this_cache)
{
  if (*this_cache != nullptr)
    return (struct amd64_linux_sigtramp_cache *) *this_cache;
  struct amd64_linux_sigtramp_cache *cache
    = (struct amd64_linux_sigtramp_cache *) frame_obstack_zalloc (
      sizeof *cache);
  *this_cache = cache;

  run_swallowing_unavailable ([&] () {
    CORE_ADDR rsp = frame_register_unsigned (this_frame, AMD64_RSP_REGNUM);
    cache->sigcontext = rsp + AMD64_LINUX_UCONTEXT_MCONTEXT_OFFSET;
    cache->start = amd64_linux_sigtramp_start (get_frame_pc (this_frame));
    if (cache->start == 0)
      cache->start = get_frame_pc (this_frame);
    cache->complete = 1;
  });
  return cache;
}

static int
amd64_linux_sigtramp_sniffer (const struct frame_unwinder *,
			      struct stack_frame *this_frame, void **)
{
  return amd64_linux_sigtramp_start (get_frame_pc (this_frame)) != 0;
}

static enum unwind_stop_reason
amd64_linux_sigtramp_stop_reason (struct stack_frame *this_frame,
				  void **this_cache)
{
  if (!amd64_linux_sigtramp_cache_build (this_frame, this_cache)->complete)
    return UNWIND_UNAVAILABLE;
  return UNWIND_NONE;
}

static void
amd64_linux_sigtramp_frame_id (struct stack_frame *this_frame,
			       void **this_cache, struct frame_id *this_id)
{
  struct amd64_linux_sigtramp_cache *cache
    = amd64_linux_sigtramp_cache_build (this_frame, this_cache);
  if (!cache->complete)
    *this_id = frame_ident_make_unavailable_stack (get_frame_pc (this_frame));
  else
    *this_id = frame_ident_make (cache->sigcontext, cache->start);
}

static struct value *
amd64_linux_sigtramp_prev_register (struct stack_frame *this_frame,
				    void **this_cache, int regnum)
{
  struct amd64_linux_sigtramp_cache *cache
    = amd64_linux_sigtramp_cache_build (this_frame, this_cache);
  int count = (int) (sizeof amd64_linux_sc_reg_offset
		     / sizeof amd64_linux_sc_reg_offset[0]);
  if (cache->complete && regnum >= 0 && regnum < count)
    return unwound_value_at_memory (this_frame, regnum,
				    cache->sigcontext
				      + amd64_linux_sc_reg_offset[regnum]);
  return unwound_value_from_register (this_frame, regnum, regnum);
}

static const struct frame_unwinder amd64_linux_sigtramp_frame_unwind = {
  SIGTRAMP_FRAME,
  amd64_linux_sigtramp_stop_reason,
  amd64_linux_sigtramp_frame_id,
  amd64_linux_sigtramp_prev_register,
  nullptr,
  amd64_linux_sigtramp_sniffer,
  nullptr,
  nullptr,
};

/* ------------------------------------------------------------------ */
/* The handler and the sniffer.  */

/* Wide characters of GNU/Linux programs are UTF-32.  */
static const char *
amd64_linux_auto_wide_charset (struct kezarch *)
{
  return "UTF-32";
}

/* The word at ADDR in *VAL.  */
static int
amd64_linux_read_word (CORE_ADDR addr, enum bfd_endian order, ULONGEST *val)
{
  kez_byte buf[8];
  if (target_memory_read (addr, buf, 8) != 0)
    return 0;
  *val = bytes_to_unsigned (buf, 8, order);
  return 1;
}

/* The entry of type MATCH of the auxiliary vector the kernel left on the
   program's initial stack, for targets that do not hand the vector over:
   the dynamic linker's __libc_stack_end points at argc, which is followed
   by the argument pointers, a null, the environment pointers, a null and
   the vector's pairs.  */
static int
amd64_linux_stack_auxv_search (enum bfd_endian order, CORE_ADDR match,
			       CORE_ADDR *valp)
{
  const int max_words = 1 << 16;
  struct bound_minimal_symbol msym = minsym_lookup_name ("__libc_stack_end");
  if (msym.minsym == nullptr)
    return 0;
  ULONGEST sp, argc, word;
  if (!amd64_linux_read_word (bound_minsym_address (msym), order, &sp)
      || sp == 0 || !amd64_linux_read_word (sp, order, &argc)
      || argc > (ULONGEST) max_words)
    return 0;
  CORE_ADDR p = sp + 8 * (argc + 2);
  for (int i = 0;; i++, p += 8)
    {
      if (i == max_words || !amd64_linux_read_word (p, order, &word))
	return 0;
      if (word == 0)
	break;
    }
  p += 8;
  for (int i = 0; i < 256; i++, p += 16)
    {
      ULONGEST type, val;
      if (!amd64_linux_read_word (p, order, &type)
	  || !amd64_linux_read_word (p + 8, order, &val) || type == 0)
	return 0;
      if (type == match)
	{
	  *valp = val;
	  return 1;
	}
    }
  return 0;
}

/* The C library keeps the resume address of a jump buffer (its eighth
   word) mangled: XORed with the process's pointer guard, then rotated
   left by 17 bits.  The guard is the second word of the 16 random bytes
   the kernel hands the program (AT_RANDOM), the same for every thread.  */
static int
amd64_linux_longjmp_target (struct stack_frame *frame, CORE_ADDR *pc)
{
  const int jb_pc_offset = 7 * 8;
  const CORE_ADDR at_random = 25;
  struct kezarch *arch = frame_get_arch (frame);
  enum bfd_endian order = kezarch_byte_order (arch);
  CORE_ADDR random_bytes;
  if (target_stack_ops->auxv_search (target_current_object, at_random,
				     &random_bytes)
	!= 1
      && !amd64_linux_stack_auxv_search (order, at_random, &random_bytes))
    return 0;
  ULONGEST guard, mangled;
  CORE_ADDR jb_addr = frame_register_unsigned (frame, AMD64_RDI_REGNUM);
  if (!amd64_linux_read_word (random_bytes + 8, order, &guard)
      || !amd64_linux_read_word (jb_addr + jb_pc_offset, order, &mangled))
    return 0;
  *pc = ((mangled >> 17) | (mangled << 47)) ^ guard;
  return 1;
}

/* The pointer passed as integer argument ARGI, at the entry of the
   function FRAME runs: the first six travel in registers.  */
static CORE_ADDR
amd64_sysv_pointer_argument (struct stack_frame *frame, int argi,
			     struct type *)
{
  static const int regs[]
    = { AMD64_RDI_REGNUM, AMD64_RSI_REGNUM, AMD64_RDX_REGNUM,
	AMD64_RCX_REGNUM, AMD64_R8_REGNUM,  AMD64_R9_REGNUM };
  if (argi < 0 || argi >= (int) (sizeof regs / sizeof regs[0]))
    raise_error ("Cannot fetch argument %d from registers.", argi);
  return frame_register_unsigned (frame, regs[argi]);
}

/* Where each general register sits in the register notes of a core
   dump written by the kernel (its user_regs_struct: r15, r14, r13, r12,
   rbp, rbx, r11, r10, r9, r8, rax, rcx, rdx, rsi, rdi, orig_rax, rip,
   cs, eflags, rsp, ss, fs_base, gs_base, ds, es, fs, gs, eight bytes
   each), in register-number order.  */
static const int amd64_linux_gregset_reg_offset[] = {
  10 * 8, 5 * 8,  11 * 8, 12 * 8, /* rax, rbx, rcx, rdx */
  13 * 8, 14 * 8, 4 * 8,  19 * 8, /* rsi, rdi, rbp, rsp */
  9 * 8,  8 * 8,  7 * 8,  6 * 8,  /* r8 - r11 */
  3 * 8,  2 * 8,  1 * 8,  0 * 8,  /* r12 - r15 */
  16 * 8, 18 * 8, 17 * 8, 20 * 8, /* rip, eflags, cs, ss */
  23 * 8, 24 * 8, 25 * 8, 26 * 8, /* ds, es, fs, gs */
};

/* The size of that register note.  */
static const size_t amd64_linux_sizeof_gregset = 27 * 8;

static const struct regset *
amd64_linux_core_regset (struct kezarch *, const char *sect_name,
			 size_t sect_size)
{
  if (strcmp (sect_name, ".reg") == 0
      && sect_size == amd64_linux_sizeof_gregset)
    return &i386_gregset;
  return nullptr;
}

/* The address that the first page of the ELF file ABFD asks for: the
   address of its loaded section nearest the start of the file, less
   that section's position in the file; false when ABFD has no loaded
   section.  */
static bool
amd64_linux_first_page_address (struct bfd *abfd, CORE_ADDR *low)
{
  asection *first = nullptr;
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    if ((bfd_section_flags (sect) & (SEC_ALLOC | SEC_LOAD))
	  == (SEC_ALLOC | SEC_LOAD)
	&& (first == nullptr || sect->filepos < first->filepos))
      first = sect;
  if (first == nullptr)
    return false;
  *low = bfd_section_vma (first) - first->filepos;
  return true;
}

/* The library-list document of a core dump written by the kernel: each
   shared object that its file-mapping note names (the program itself
   excepted), by how far it was moved from the addresses it asks for:
   where its first page was mapped less where that page asks to be.  */
static std::string
amd64_linux_core_library_text (struct kezarch *arch, struct bfd *cbfd)
{
  struct byte_buffer buffer;
  buffer_zero (&buffer);
  buffer_grow_str (&buffer, "<library-list>\n");
  asection *note = cbfd != nullptr
		     ? bfd_get_section_by_name (cbfd, ".note.linuxcore.file")
		     : nullptr;
  bfd_size_type size = note != nullptr ? bfd_section_size (note) : 0;
  ufile_ptr file_size = cbfd != nullptr ? bfd_get_file_size (cbfd) : 0;
  /* A size the file cannot hold is broken: nothing is made of it.  */
  if (file_size != 0 && size > file_size)
    size = 0;
  std::vector<kez_byte> contents (size + 1, 0);
  if (size >= 16
      && bfd_get_section_contents (cbfd, note, contents.data (), 0, size))
    {
      /* A count, the page size, then the count's (start, end, page
	 offset) triples, then as many zero-terminated file names.  */
      enum bfd_endian order = kezarch_byte_order (arch);
      ULONGEST count = bytes_to_unsigned (contents.data (), 8, order);
      if (count <= (size - 16) / 24)
	{
	  const char *names
	    = (const char *) contents.data () + 16 + count * 24;
	  const char *end = (const char *) contents.data () + size;
	  std::string program;
	  if (current_program_space != nullptr
	      && current_program_space->ebfd != nullptr)
	    {
	      char *real = realpath (
		bfd_get_filename (current_program_space->ebfd), nullptr);
	      if (real != nullptr)
		{
		  program = real;
		  free (real);
		}
	    }
	  std::set<std::string> seen;
	  for (ULONGEST i = 0; i < count && names < end; i++)
	    {
	      std::string name (names, strnlen (names, end - names));
	      names += name.size () + 1;
	      const kez_byte *entry = contents.data () + 16 + i * 24;
	      CORE_ADDR start = bytes_to_unsigned (entry, 8, order);
	      ULONGEST page = bytes_to_unsigned (entry + 16, 8, order);
	      if (page != 0 || name.empty () || name == program
		  || !seen.insert (name).second)
		continue;
	      struct bfd *lib = nullptr;
	      struct exception_record rec;
	      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
		lib = kez_bfd_open_read (name.c_str (), nullptr);
	      });
	      if (rec.reason != 0 || lib == nullptr)
		continue;
	      CORE_ADDR low = 0;
	      bool shared = bfd_check_format (lib, bfd_object)
			    && bfd_get_flavour (lib) == bfd_target_elf_flavour
			    && (bfd_get_file_flags (lib) & DYNAMIC) != 0
			    && amd64_linux_first_page_address (lib, &low);
	      kez_bfd_unref (lib);
	      /* The element adds the fixed offset of a file that is not a
		 PE image to the address it is given.  */
	      if (shared)
		windows_library_element_append (
		  name.c_str (), start - low - pe_text_offset (nullptr), arch,
		  &buffer);
	    }
	}
    }
  buffer_grow_str (&buffer, "</library-list>\n");
  std::string text (buffer.data, buffer.used);
  buffer_free_contents (&buffer);
  return text;
}

static ULONGEST
amd64_linux_core_library_list (struct kezarch *arch, kez_byte *readbuf,
			       ULONGEST offset, ULONGEST len)
{
  return library_document_read (amd64_linux_core_library_text (arch, core_bfd),
				readbuf, offset, len);
}

/* The signal information of an x86-64 GNU/Linux program (siginfo_t, 128
   bytes): number, error, code, then the union of what each kind of
   signal carries, at offset 16.  */
static const struct kezarch_data_key *amd64_linux_siginfo_key;

static void *
amd64_linux_siginfo_type_build (struct kezarch *arch)
{
  struct type *int_type = arch_integer_type_new (arch, 32, 0, "int");
  struct type *short_type = arch_integer_type_new (arch, 16, 0, "short");
  struct type *long_type = arch_integer_type_new (arch, 64, 0, "long");
  struct type *pid_type = arch_integer_type_new (arch, 32, 0, "__pid_t");
  struct type *uid_type = arch_integer_type_new (arch, 32, 1, "__uid_t");
  struct type *clock_type = arch_integer_type_new (arch, 64, 0, "__clock_t");
  struct type *void_ptr = pointer_type_to (builtin_type (arch)->void_type);

  struct type *sigval = arch_composite_type (arch, "sigval", TYPE_CODE_UNION);
  composite_type_append_field (sigval, "sival_int", int_type);
  composite_type_append_field (sigval, "sival_ptr", void_ptr);

  struct type *kill = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  composite_type_append_field (kill, "si_pid", pid_type);
  composite_type_append_field (kill, "si_uid", uid_type);

  struct type *timer = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  composite_type_append_field (timer, "si_tid", int_type);
  composite_type_append_field (timer, "si_overrun", int_type);
  composite_type_append_field (timer, "si_sigval", sigval);

  struct type *rt = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  composite_type_append_field (rt, "si_pid", pid_type);
  composite_type_append_field (rt, "si_uid", uid_type);
  composite_type_append_field (rt, "si_sigval", sigval);

  struct type *sigchld = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  composite_type_append_field (sigchld, "si_pid", pid_type);
  composite_type_append_field (sigchld, "si_uid", uid_type);
  composite_type_append_field (sigchld, "si_status", int_type);
  composite_type_append_field_aligned (sigchld, "si_utime", clock_type, 8);
  composite_type_append_field (sigchld, "si_stime", clock_type);

  struct type *bounds = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  composite_type_append_field (bounds, "_lower", void_ptr);
  composite_type_append_field (bounds, "_upper", void_ptr);

  struct type *sigfault
    = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  composite_type_append_field (sigfault, "si_addr", void_ptr);
  composite_type_append_field (sigfault, "_addr_lsb", short_type);
  composite_type_append_field_aligned (sigfault, "_addr_bnd", bounds, 8);

  struct type *sigpoll = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  composite_type_append_field (sigpoll, "si_band", long_type);
  composite_type_append_field (sigpoll, "si_fd", int_type);

  struct type *sifields = arch_composite_type (arch, nullptr, TYPE_CODE_UNION);
  composite_type_append_field (sifields, "_pad",
			       array_type_for_range (int_type, 0, 27));
  composite_type_append_field (sifields, "_kill", kill);
  composite_type_append_field (sifields, "_timer", timer);
  composite_type_append_field (sifields, "_rt", rt);
  composite_type_append_field (sifields, "_sigchld", sigchld);
  composite_type_append_field (sifields, "_sigfault", sigfault);
  composite_type_append_field (sifields, "_sigpoll", sigpoll);

  struct type *siginfo
    = arch_composite_type (arch, "siginfo", TYPE_CODE_STRUCT);
  composite_type_append_field (siginfo, "si_signo", int_type);
  composite_type_append_field (siginfo, "si_errno", int_type);
  composite_type_append_field (siginfo, "si_code", int_type);
  composite_type_append_field_aligned (siginfo, "_sifields", sifields, 8);
  return siginfo;
}

static struct type *
amd64_linux_siginfo_type (struct kezarch *arch)
{
  return (struct type *) kezarch_data (arch, amd64_linux_siginfo_key);
}

/* ------------------------------------------------------------------ */
/* Displaced stepping: the instruction under a breakpoint is copied to
   the program's entry point and stepped there while the other threads
   run past the breakpoint, which stays in.  The copy is made to behave
   as the original would: an operand addressed relative to the pc is
   addressed through a register that holds the original pc, a branch
   relative to the pc branches just past itself, and the fix-up after
   the step puts the pc, return addresses and that register where the
   original instruction leaves them.  */

/* What the fix-up after the step of a copy has to make good.  */
enum amd64_linux_copy_kind
{
  /* Goes on to the next instruction: the pc moves back by the distance
     of the copy.  */
  AMD64_LINUX_COPY_PLAIN,
  /* A branch relative to the pc (a jump, a conditional jump, a loop),
     copied to branch to one byte past its end when taken.  */
  AMD64_LINUX_COPY_RELATIVE_BRANCH,
  /* A call relative to the pc, copied so too: it also left the return
     address of the copy on the stack.  */
  AMD64_LINUX_COPY_RELATIVE_CALL,
  /* A branch to an address it computes (an indirect jump, a return):
     where the copy went is where the original goes.  */
  AMD64_LINUX_COPY_ABSOLUTE_BRANCH,
  /* An indirect call: its target as the jump above, with the return
     address of the copy on the stack.  */
  AMD64_LINUX_COPY_INDIRECT_CALL,
  /* A system call.  One that the kernel is to restart (it was
     interrupted) goes back onto the original instruction, to be made
     again there.  */
  AMD64_LINUX_COPY_SYSCALL,
};

struct amd64_linux_displaced_copy
{
  enum amd64_linux_copy_kind kind;
  /* The instruction's length.  */
  int len;
  /* The displacement of a relative branch or call.  */
  LONGEST rel;
  /* The register that stands in for the pc of an operand addressed
     relative to it (-1 for none), and its own value.  */
  int scratch_regnum;
  ULONGEST scratch_value;
  /* A system call: %rax at its start (the call's number), and whether
     the instruction leaves its return address in %rcx.  */
  ULONGEST syscall_number;
  int sets_rcx;
};

/* The register numbers of the hardware's encoding 0 to 7.  */
static const int amd64_linux_hw_regnums[8] = {
  AMD64_RAX_REGNUM, AMD64_RCX_REGNUM, AMD64_RDX_REGNUM, AMD64_RBX_REGNUM,
  AMD64_RSP_REGNUM, AMD64_RBP_REGNUM, AMD64_RSI_REGNUM, AMD64_RDI_REGNUM,
};

/* The results of a system call that the kernel restarts when the
   thread runs again (ERESTARTSYS, ERESTARTNOINTR, ERESTARTNOHAND and
   ERESTART_RESTARTBLOCK); the last restarts as restart_syscall.  */
static int
amd64_linux_restarted_call_result (LONGEST rax)
{
  return rax == -512 || rax == -513 || rax == -514 || rax == -516;
}
#define AMD64_LINUX_NR_RESTART_SYSCALL 219

static struct displaced_step_closure *
amd64_linux_displaced_step_copy_insn (struct kezarch *arch, CORE_ADDR from,
				      CORE_ADDR to, struct regcache *regs)
{
  int max = kezarch_max_insn_length (arch);
  /* Room for the decoder to look past a short instruction.  */
  kez_byte buf[32];
  memset (buf, 0, sizeof buf);
  code_read_checked (from, buf, max);
  int len = insn_length_from_buffer (arch, buf, max, from);
  if (len <= 0 || len > max)
    raise_error ("Cannot decode the instruction at %s to step it out of "
		 "line.",
		 format_target_address (arch, from));

  struct amd64_linux_displaced_copy *copy = new amd64_linux_displaced_copy;
  copy->kind = AMD64_LINUX_COPY_PLAIN;
  copy->len = len;
  copy->rel = 0;
  copy->scratch_regnum = -1;
  copy->scratch_value = 0;
  copy->sets_rcx = 0;
  regcache_cooked_read_unsigned (regs, AMD64_RAX_REGNUM,
				 &copy->syscall_number);

  int at = (int) (amd64_past_legacy_prefixes (buf) - buf);
  int rex_at = -1;
  if ((buf[at] & 0xf0) == 0x40)
    rex_at = at++;
  int modrm_at = -1;
  /* The register a VEX or EVEX prefix names besides the operands of the
     ModRM byte (-1 for none).  */
  int vvvv = -1;
  kez_byte op = buf[at];
  if (op == 0xc5 || op == 0xc4 || op == 0x62)
    {
      /* Two- and three-byte VEX, and EVEX: every instruction but
	 vzeroupper and vzeroall has a ModRM byte after its opcode.  */
      int payload = op == 0xc5 ? 1 : op == 0xc4 ? 2 : 3;
      int map = op == 0xc5 ? 1 : buf[at + 1] & 0x1f;
      kez_byte opcode = buf[at + 1 + payload];
      vvvv = (~buf[at + (op == 0xc5 ? 1 : 2)] >> 3) & 0xf;
      if (!(op != 0x62 && map == 1 && opcode == 0x77))
	modrm_at = at + 2 + payload;
    }
  else
    {
      struct amd64_insn_layout details;
      amd64_insn_layout_decode (buf, &details);
      modrm_at = details.modrm_at;
      kez_byte next = buf[at + 1];
      int rel_at = -1;
      int rel_len = 0;
      if ((op == 0x0f && next == 0x05) || (op == 0xcd && next == 0x80))
	{
	  copy->kind = AMD64_LINUX_COPY_SYSCALL;
	  copy->sets_rcx = op == 0x0f;
	}
      else if (op == 0xe8 || op == 0xe9)
	{
	  copy->kind = op == 0xe8 ? AMD64_LINUX_COPY_RELATIVE_CALL
				  : AMD64_LINUX_COPY_RELATIVE_BRANCH;
	  rel_at = at + 1;
	  rel_len = 4;
	}
      else if (op == 0xeb || (op >= 0x70 && op <= 0x7f)
	       || (op >= 0xe0 && op <= 0xe3))
	{
	  copy->kind = AMD64_LINUX_COPY_RELATIVE_BRANCH;
	  rel_at = at + 1;
	  rel_len = 1;
	}
      else if (op == 0x0f && (next & 0xf0) == 0x80)
	{
	  copy->kind = AMD64_LINUX_COPY_RELATIVE_BRANCH;
	  rel_at = at + 2;
	  rel_len = 4;
	}
      else if (amd64_is_ret (&details))
	copy->kind = AMD64_LINUX_COPY_ABSOLUTE_BRANCH;
      else if (op == 0xff && ((next >> 3) & 7) == 2)
	copy->kind = AMD64_LINUX_COPY_INDIRECT_CALL;
      else if (op == 0xff && ((next >> 3) & 7) >= 3 && ((next >> 3) & 7) <= 5)
	copy->kind = AMD64_LINUX_COPY_ABSOLUTE_BRANCH;
      if (rel_at >= 0)
	{
	  copy->rel
	    = bytes_to_signed (buf + rel_at, rel_len, BFD_ENDIAN_LITTLE);
	  unsigned_to_bytes (buf + rel_at, rel_len, BFD_ENDIAN_LITTLE, 1);
	}
    }

  /* An operand at the pc plus a displacement (ModRM mod 0, r/m 5): the
     same displacement from a register that holds the original pc past
     the instruction, one that the instruction does not name.  */
  if (modrm_at >= 0 && (buf[modrm_at] & 0xc7) == 0x05)
    {
      int named = (buf[modrm_at] >> 3) & 7;
      static const int choices[] = { 6, 7, 3, 2, 1, 0 };
      int hw = -1;
      for (int c : choices)
	if (c != named && (vvvv < 0 || c != (vvvv & 7)))
	  {
	    hw = c;
	    break;
	  }
      buf[modrm_at] = (kez_byte) ((buf[modrm_at] & 0x38) | 0x80 | hw);
      /* The register is one of the first eight: no extension bit.  */
      if (rex_at >= 0)
	buf[rex_at] &= (kez_byte) ~0x01;
      else if (op == 0xc4 || op == 0x62)
	buf[at + 1] |= op == 0x62 ? 0x60 : 0x20;
      copy->scratch_regnum = amd64_linux_hw_regnums[hw];
      regcache_cooked_read_unsigned (regs, copy->scratch_regnum,
				     &copy->scratch_value);
      regcache_cooked_write_unsigned (regs, copy->scratch_regnum, from + len);
    }

  memory_write_checked (to, buf, len);
  displaced_step_copy_log (arch, from, to, buf, len);
  return (struct displaced_step_closure *) copy;
}

/* Write the return address of the original instruction at FROM over the
   one the copy left at the top of the stack.  */
static void
amd64_linux_fix_return_address (struct regcache *regs, CORE_ADDR ret)
{
  ULONGEST sp;
  regcache_cooked_read_unsigned (regs, AMD64_RSP_REGNUM, &sp);
  kez_byte word[8];
  unsigned_to_bytes (word, 8, BFD_ENDIAN_LITTLE, ret);
  memory_write_checked (sp, word, 8);
}

static void
amd64_linux_displaced_step_fixup (struct kezarch *arch,
				  struct displaced_step_closure *closure,
				  CORE_ADDR from, CORE_ADDR to,
				  struct regcache *regs)
{
  struct amd64_linux_displaced_copy *copy
    = (struct amd64_linux_displaced_copy *) closure;
  if (copy->scratch_regnum >= 0)
    regcache_cooked_write_unsigned (regs, copy->scratch_regnum,
				    copy->scratch_value);
  ULONGEST pc;
  regcache_cooked_read_unsigned (regs, AMD64_RIP_REGNUM, &pc);
  CORE_ADDR past = to + copy->len;
  CORE_ADDR next = from + copy->len;
  /* Where the pc goes when the copy went on to its next instruction, or
     stayed at its start.  */
  CORE_ADDR moved = pc - to + from;
  switch (copy->kind)
    {
    case AMD64_LINUX_COPY_PLAIN:
      pc = moved;
      break;
    case AMD64_LINUX_COPY_SYSCALL:
      {
	ULONGEST rax;
	regcache_cooked_read_unsigned (regs, AMD64_RAX_REGNUM, &rax);
	if (pc == past && amd64_linux_restarted_call_result ((LONGEST) rax))
	  {
	    /* Interrupted: the call is made again, at the original.  */
	    pc = from;
	    regcache_cooked_write_unsigned (regs, AMD64_RAX_REGNUM,
					    (LONGEST) rax == -516
					      ? AMD64_LINUX_NR_RESTART_SYSCALL
					      : copy->syscall_number);
	  }
	else
	  pc = moved;
	ULONGEST rcx;
	regcache_cooked_read_unsigned (regs, AMD64_RCX_REGNUM, &rcx);
	if (copy->sets_rcx && rcx == past)
	  regcache_cooked_write_unsigned (regs, AMD64_RCX_REGNUM, next);
      }
      break;
    case AMD64_LINUX_COPY_RELATIVE_BRANCH:
    case AMD64_LINUX_COPY_RELATIVE_CALL:
      if (pc == past + 1)
	{
	  pc = next + copy->rel;
	  if (copy->kind == AMD64_LINUX_COPY_RELATIVE_CALL)
	    amd64_linux_fix_return_address (regs, next);
	}
      else
	pc = moved;
      break;
    case AMD64_LINUX_COPY_ABSOLUTE_BRANCH:
    case AMD64_LINUX_COPY_INDIRECT_CALL:
      if (pc == to)
	pc = from;
      else if (copy->kind == AMD64_LINUX_COPY_INDIRECT_CALL)
	amd64_linux_fix_return_address (regs, next);
      break;
    }
  if (debug_displaced)
    stream_printf (stdlog_stream, "displaced: fixup pc to %s\n",
		   format_target_address (arch, pc));
  regcache_cooked_write_unsigned (regs, AMD64_RIP_REGNUM, pc);
}

static void
amd64_linux_displaced_step_free_closure (
  struct kezarch *, struct displaced_step_closure *closure)
{
  delete (struct amd64_linux_displaced_copy *) closure;
}

/* The scratch pad: the program's entry point, which runs only once, when
   the program starts.  */
static CORE_ADDR
amd64_linux_displaced_step_location (struct kezarch *)
{
  CORE_ADDR addr;
  if (!objfile_entry_point_query (&addr))
    raise_error ("Cannot find the entry point of the program for "
		 "displaced stepping.");
  return addr;
}

void
amd64_linux_arch_setup (struct kezarch_info info, struct kezarch *arch)
{
  /* Before the call-frame information: the trampoline has none we
     rely on.  After it: every frame it leaves.  */
  frame_unwinder_prepend (arch, &amd64_linux_sigtramp_frame_unwind);
  frame_unwinder_append (arch, &amd64_sysv_frame_unwind);

  amd64_arch_setup (info, arch);

  set_kezarch_push_dummy_call (arch, amd64_sysv_push_dummy_call);
  set_kezarch_return_value (arch, amd64_sysv_return_value);
  set_kezarch_skip_prologue (arch, amd64_sysv_skip_prologue);
  set_kezarch_skip_trampoline_code (arch, solib_trampoline_target);
  set_kezarch_auto_wide_charset (arch, amd64_linux_auto_wide_charset);
  set_kezarch_get_longjmp_target (arch, amd64_linux_longjmp_target);
  set_kezarch_fetch_pointer_argument (arch, amd64_sysv_pointer_argument);

  struct i386_tdep *tdep = i386_tdep_of (arch);
  tdep->gp_set_offsets = amd64_linux_gregset_reg_offset;
  tdep->gp_set_count = sizeof amd64_linux_gregset_reg_offset
		       / sizeof amd64_linux_gregset_reg_offset[0];
  tdep->sizeof_gregset = amd64_linux_sizeof_gregset;
  set_kezarch_regset_from_core_section (arch, amd64_linux_core_regset);
  set_kezarch_core_xfer_shared_libraries (arch, amd64_linux_core_library_list);
  set_kezarch_get_siginfo_type (arch, amd64_linux_siginfo_type);

  set_kezarch_displaced_step_copy_insn (arch,
					amd64_linux_displaced_step_copy_insn);
  set_kezarch_displaced_step_fixup (arch, amd64_linux_displaced_step_fixup);
  set_kezarch_displaced_step_free_closure (
    arch, amd64_linux_displaced_step_free_closure);
  set_kezarch_displaced_step_location (arch,
				       amd64_linux_displaced_step_location);
}

/* The 32-bit signal trampolines: __restore (popl %eax; movl $0x77,%eax;
   int $0x80) and __restore_rt (movl $0xad,%eax; int $0x80).  */
static const kez_byte i386_linux_sigtramp_code[] = {
  0x58, 0xb8, 0x77, 0x00, 0x00, 0x00, 0xcd, 0x80,
};
static const kez_byte i386_linux_rt_sigtramp_code[] = {
  0xb8, 0xad, 0x00, 0x00, 0x00, 0xcd, 0x80,
};

/* Whether the LEN bytes CODE sit at PC with PC at one of the
   instructions starting at the offsets AT.  */
static bool
i386_linux_code_around (CORE_ADDR pc, const kez_byte *code, int len,
			std::initializer_list<int> at, CORE_ADDR *start)
{
  kez_byte buf[8];
  for (int offset : at)
    if (target_memory_read (pc - offset, buf, len) == 0
	&& memcmp (buf, code, len) == 0)
      {
	*start = pc - offset;
	return true;
      }
  return false;
}

/* Which trampoline the frame is in: 1 plain, 2 with siginfo, 0 none; the
   trampoline's start in *START.  */
static int
i386_linux_sigtramp_kind (struct stack_frame *frame, CORE_ADDR *start)
{
  CORE_ADDR pc = get_frame_pc (frame);
  if (i386_linux_code_around (pc, i386_linux_sigtramp_code,
			      sizeof i386_linux_sigtramp_code, { 0, 1, 6 },
			      start))
    return 1;
  if (i386_linux_code_around (pc, i386_linux_rt_sigtramp_code,
			      sizeof i386_linux_rt_sigtramp_code, { 0, 5 },
			      start))
    return 2;
  return 0;
}

static int
i386_linux_sigtramp_test (struct stack_frame *frame)
{
  CORE_ADDR start;
  return i386_linux_sigtramp_kind (frame, &start) != 0;
}

/* The address of the saved signal context.  After the handler returned,
   esp points at the signal number; for the plain frame the context
   follows it (or is at esp once the number is popped), for the siginfo
   frame the third word points at the ucontext, whose machine context
   follows uc_flags, uc_link and the 12-byte uc_stack.  */
static CORE_ADDR
i386_linux_signal_context (struct stack_frame *frame)
{
  enum bfd_endian order = kezarch_byte_order (frame_get_arch (frame));
  CORE_ADDR esp = frame_register_unsigned (frame, I386_ESP_REGNUM);
  CORE_ADDR start = 0;
  if (i386_linux_sigtramp_kind (frame, &start) == 2)
    return memory_read_unsigned (esp + 8, 4, order) + 20;
  return get_frame_pc (frame) == start ? esp + 4 : esp;
}

/* Where the signal context holds each register, by our numbers.  */
static const int i386_linux_sc_reg_offset[] = {
  44, 40, 36, 32, /* eax, ecx, edx, ebx */
  28, 24, 20, 16, /* esp, ebp, esi, edi */
  56, 64, 60, 72, /* eip, eflags, cs, ss */
  12, 8,  4,  0,  /* ds, es, fs, gs */
};

/* The 32-bit sibling: the SVR4 set-up with UTF-32 wide characters and
   the GNU/Linux signal trampolines.  */
static void
i386_linux_arch_setup (struct kezarch_info info, struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  i386_svr4_osabi_setup (info, arch);
  set_kezarch_auto_wide_charset (arch, amd64_linux_auto_wide_charset);
  tdep->sigtramp_test = i386_linux_sigtramp_test;
  tdep->signal_context_of = i386_linux_signal_context;
  tdep->signal_context_offsets = i386_linux_sc_reg_offset;
  tdep->sc_num_regs = I386_NUM_SAVED_REGS;
}

enum kez_osabi
amd64_linux_elf_sniffer (struct bfd *abfd)
{
  if (bfd_get_arch (abfd) != bfd_arch_i386
      || (bfd_get_mach (abfd) & bfd_mach_x86_64) == 0)
    return KEZ_OSABI_UNKNOWN;
  /* What the note or the identification bytes say wins.  */
  enum kez_osabi osabi = elf_osabi_sniffer (abfd);
  if (osabi != KEZ_OSABI_UNKNOWN)
    return osabi;
  return KEZ_OSABI_LINUX;
}

/* When a core dump of an x86-64 GNU/Linux program is opened, move the
   main program's symbols by as much as the system moved the program (a
   position-independent one): the distance between the entry point the
   system recorded (AT_ENTRY) and the one the file gives.  */
static void
amd64_linux_core_relocate_main_program (struct target_vector *, int)
{
  if (core_bfd == nullptr
      || strcmp (bfd_get_target (core_bfd), "elf64-x86-64") != 0)
    return;
  struct objfile *objfile = symfile_objfile_of (current_program_space);
  const CORE_ADDR at_entry = 9;
  CORE_ADDR entry;
  if (objfile == nullptr || objfile->num_sections <= 0
      || target_stack_ops->auxv_search (target_current_object, at_entry,
					&entry)
	   != 1)
    return;
  LONGEST delta = (LONGEST) (entry - bfd_get_start_address (objfile->obfd));
  if (objfile->section_offsets[0] == delta)
    return;
  std::vector<LONGEST> offsets (objfile->num_sections, delta);
  objfile_relocate (objfile, offsets.data ());
}

/* The same when the main program's symbols are read while a core dump
   is open already ("core-file" before "file").  */
static void
amd64_linux_core_relocate_new_main_program (struct objfile *objfile)
{
  if (objfile != nullptr && core_bfd != nullptr
      && objfile == symfile_objfile_of (current_program_space))
    amd64_linux_core_relocate_main_program (nullptr, 0);
}

void
_initialize_amd64_linux_tdep (void)
{
  kezarch_add_osabi_sniffer (bfd_arch_i386, bfd_target_elf_flavour,
			     amd64_linux_elf_sniffer);
  kezarch_register_osabi (bfd_arch_i386, bfd_mach_x86_64, KEZ_OSABI_LINUX,
			  amd64_linux_arch_setup);
  kezarch_register_osabi (bfd_arch_i386, 0, KEZ_OSABI_LINUX,
			  i386_linux_arch_setup);
  amd64_linux_siginfo_key
    = kezarch_data_register_post (amd64_linux_siginfo_type_build);
  observer_attach_inferior_created (amd64_linux_core_relocate_main_program);
  observer_attach_new_objfile (amd64_linux_core_relocate_new_main_program);
}
