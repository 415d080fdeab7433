/* A small architecture for the unit tests of the architecture vector,
   the register cache and the frames: ten raw registers and two pseudo
   registers, registered for BFD's Intel MCU architecture (the x86
   architectures belong to their own support).  */
#ifndef KEZ_TESTS_TEST_ARCH_H
#define KEZ_TESTS_TEST_ARCH_H

#include "defs.h"
#include "arch-utils.h"
#include "breakpoint.h"
#include "single-step-breakpoints.h"
#include "doublest.h"
#include "findvar.h"
#include "frame.h"
#include "frame-unwind.h"
#include "kezarch.h"
#include "kezarch-defaults.h"
#include "keztypes.h"
#include "language.h"
#include "main.h"
#include "init.h"
#include "regcache.h"
#include "test-support.h"
#include "cli/cli-decode.h"

#include <map>
#include <string>
#include <vector>

namespace test_arch
{

enum
{
  R0 = 0,
  R5_UNNAMED = 5,
  R7_READONLY = 7,
  SP = 8,
  PC = 9,
  NUM_RAW = 10,
  /* Pseudo registers: D01 is r0 and r1 side by side, F0 is r2 seen as a
     float.  */
  D01 = 10,
  F0 = 11,
  NUM_ALL = 12,
};

/* Register types, built directly as type records.  */
struct type_pair
{
  struct type_main main;
  struct type type;
};

inline struct type *
make_type (struct type_pair *pair, enum type_code code, int length,
	   const char *name)
{
  memset (pair, 0, sizeof (*pair));
  pair->main.code = code;
  pair->main.name = name;
  pair->type.length = length;
  pair->type.main = &pair->main;
  pair->type.type_chain = &pair->type;
  return &pair->type;
}

inline struct type *
int32_type (void)
{
  static struct type_pair pair;
  static struct type *t = make_type (&pair, TYPE_CODE_INT, 4, "int32_t");
  return t;
}

inline struct type *
int64_type (void)
{
  static struct type_pair pair;
  static struct type *t
    = make_type (&pair, TYPE_CODE_INT, 8, "builtin_type_int64");
  return t;
}

inline struct type *
float_type (void)
{
  static struct type_pair pair;
  static struct type *t = make_type (&pair, TYPE_CODE_FLT, 4, nullptr);
  return t;
}

inline const char *
register_name (struct kezarch *, int regnum)
{
  static const char *const names[NUM_ALL] = {
    "r0", "r1", "r2", "r3", "r4", "", "r6", "r7", "sp", "pc", "d01", "f0",
  };
  if (regnum < 0 || regnum >= NUM_ALL)
    return nullptr;
  return names[regnum];
}

inline struct type *
register_type_of (struct kezarch *, int regnum)
{
  if (regnum == D01)
    return int64_type ();
  if (regnum == F0)
    return float_type ();
  return int32_type ();
}

inline enum register_status
pseudo_read (struct kezarch *, struct regcache *regcache, int regnum,
	     kez_byte *buf)
{
  if (regnum == D01)
    {
      enum register_status s = regcache_raw_read (regcache, R0, buf);
      if (s != REG_KNOWN)
	return s;
      return regcache_raw_read (regcache, R0 + 1, buf + 4);
    }
  return regcache_raw_read (regcache, 2, buf);
}

inline void
pseudo_write (struct kezarch *, struct regcache *regcache, int regnum,
	      const kez_byte *buf)
{
  if (regnum == D01)
    {
      regcache_raw_write (regcache, R0, buf);
      regcache_raw_write (regcache, R0 + 1, buf + 4);
    }
  else
    regcache_raw_write (regcache, 2, buf);
}

inline int
cannot_store (struct kezarch *, int regnum)
{
  return regnum == R7_READONLY;
}

inline CORE_ADDR
skip_prologue (struct kezarch *, CORE_ADDR pc)
{
  return pc;
}

inline const kez_byte *
breakpoint_from_pc (struct kezarch *, CORE_ADDR *, int *len)
{
  static const kez_byte insn[] = { 0xcc };
  *len = 1;
  return insn;
}

inline int
print_insn (CORE_ADDR, struct disassemble_info *)
{
  return 1;
}

/* ------------------------------------------------------------------ */
/* A scripted stack for the frame tests: for each level, the identity
   its frame reports and the pc of the frame outside it.  */

struct scripted_frame
{
  struct frame_id id;
  CORE_ADDR caller_pc;
  /* Non-zero: computing the identity fails with a memory error.  */
  int memory_error;
  /* Non-zero: computing the identity fails for want of a register the
     target cannot give.  */
  int not_available = 0;
};

inline std::map<int, scripted_frame> &
script (void)
{
  static std::map<int, scripted_frame> frames;
  return frames;
}

inline CORE_ADDR
unwind_pc (struct kezarch *, struct stack_frame *next_frame)
{
  auto it = script ().find (frame_level_of (next_frame));
  if (it == script ().end ())
    return 0;
  return it->second.caller_pc;
}

inline void
scripted_this_id (struct stack_frame *this_frame, void **,
		  struct frame_id *this_id)
{
  auto it = script ().find (frame_level_of (this_frame));
  if (it == script ().end ())
    return;
  if (it->second.memory_error)
    error_throw (ERR_MEMORY, "Cannot access memory at address 0x%x",
		 0x40 + frame_level_of (this_frame));
  if (it->second.not_available)
    error_throw (ERR_NOT_AVAILABLE, "PC not available");
  *this_id = it->second.id;
}

inline struct value *
scripted_prev_register (struct stack_frame *this_frame, void **, int regnum)
{
  return unwound_value_not_saved (this_frame, regnum);
}

inline const struct frame_unwinder *
scripted_unwinder (void)
{
  static const struct frame_unwinder unwinder = {
    NORMAL_FRAME,     frame_default_stop_reason,
    scripted_this_id, scripted_prev_register,
    nullptr,	      frame_sniffer_always,
    nullptr,	      nullptr,
  };
  return &unwinder;
}

/* The run-control tests: the innermost frame's pc is the pc register,
   the outer ones come from the script.  */
inline CORE_ADDR
unwind_pc_from_register (struct kezarch *arch, struct stack_frame *next_frame)
{
  if (frame_level_of (next_frame) == -1)
    return unwound_register_unsigned (next_frame, PC);
  return unwind_pc (arch, next_frame);
}

/* Results in r0.  */
inline enum return_value_convention
return_value_in_r0 (struct kezarch *, struct value *, struct type *valtype,
		    struct regcache *regcache, kez_byte *readbuf,
		    const kez_byte *writebuf)
{
  if (TYPE_LENGTH (valtype) > 4)
    return RETURN_VALUE_STRUCT_CONVENTION;
  kez_byte buf[4];
  if (readbuf != nullptr)
    {
      regcache_raw_read (regcache, R0, buf);
      memcpy (readbuf, buf, TYPE_LENGTH (valtype));
    }
  if (writebuf != nullptr)
    {
      memset (buf, 0, sizeof buf);
      memcpy (buf, writebuf, TYPE_LENGTH (valtype));
      regcache_raw_write (regcache, R0, buf);
    }
  return RETURN_VALUE_REGISTER_CONVENTION;
}

/* Software single-step for the run-control tests: the addresses the
   next instruction may go to, where single-step breakpoints are placed;
   none (the default) steps in hardware.  */
inline std::vector<CORE_ADDR> &
software_step_targets (void)
{
  static std::vector<CORE_ADDR> targets;
  return targets;
}

inline int
software_single_step (struct stack_frame *frame)
{
  for (CORE_ADDR addr : software_step_targets ())
    insert_single_step_breakpoint (frame_get_arch (frame),
				   frame_address_space_of (frame), addr);
  return !software_step_targets ().empty ();
}

/* Displaced stepping for the run-control tests: a one-byte instruction
   copied to a scratch pad at DISPLACED_PAD, and a fix-up that moves the
   pc back by the distance between the pad and the original.  */
enum
{
  DISPLACED_PAD = 0x380,
};

inline CORE_ADDR
displaced_location (struct kezarch *)
{
  return DISPLACED_PAD;
}

inline void
displaced_fixup (struct kezarch *, struct displaced_step_closure *,
		 CORE_ADDR from, CORE_ADDR to, struct regcache *regs)
{
  regcache_write_pc (regs, regcache_read_pc (regs) - to + from);
}

/* The copy is stepped by hardware, although the architecture steps by
   software elsewhere.  */
inline int
displaced_hw_singlestep (struct kezarch *, struct displaced_step_closure *)
{
  return 1;
}

/* Give ARCH the displaced-stepping hooks (ON) or take them away again
   (the default: the architecture has none).  */
inline void
displaced_hooks_set (struct kezarch *arch, bool on)
{
  set_kezarch_max_insn_length (arch, on ? 1 : 0);
  set_kezarch_displaced_step_copy_insn (
    arch, on ? simple_displaced_step_copy_insn : nullptr);
  set_kezarch_displaced_step_fixup (arch, on ? displaced_fixup : nullptr);
  set_kezarch_displaced_step_free_closure (
    arch, on ? simple_displaced_step_free_closure : nullptr);
  set_kezarch_displaced_step_location (arch,
				       on ? displaced_location : nullptr);
  set_kezarch_displaced_step_hw_singlestep (
    arch, on ? displaced_hw_singlestep : default_displaced_step_hw_singlestep);
}

/* ------------------------------------------------------------------ */
/* The init function.  */

inline int &
init_calls (void)
{
  static int calls;
  return calls;
}

inline bool &
refuse_big_endian (void)
{
  static bool refuse;
  return refuse;
}

inline struct kezarch *
init (struct kezarch_info info, struct kezarch_list *arches)
{
  init_calls ()++;
  struct kezarch_list *found = kezarch_list_lookup (arches, &info);
  if (found != nullptr)
    return found->kezarch;
  if (refuse_big_endian () && info.byte_order == BFD_ENDIAN_BIG)
    return nullptr;

  struct kezarch *arch = kezarch_new (&info, nullptr);
  /* An architecture that misses every required setting.  */
  if (info.osabi == KEZ_OSABI_AIX)
    return arch;
  set_kezarch_num_regs (arch, NUM_RAW);
  set_kezarch_num_pseudo_regs (arch, NUM_ALL - NUM_RAW);
  set_kezarch_register_name (arch, register_name);
  set_kezarch_register_type (arch, register_type_of);
  set_kezarch_pseudo_register_read (arch, pseudo_read);
  set_kezarch_pseudo_register_write (arch, pseudo_write);
  set_kezarch_cannot_store_register (arch, cannot_store);
  set_kezarch_skip_prologue (arch, skip_prologue);
  set_kezarch_inner_than (arch, core_addr_lessthan);
  set_kezarch_breakpoint_from_pc (arch, breakpoint_from_pc);
  set_kezarch_print_insn (arch, print_insn);
  set_kezarch_sp_regnum (arch, SP);
  set_kezarch_long_double_bit (arch, 80);
  set_kezarch_long_double_format (arch, floatformats_i387_ext);

  if (info.osabi == KEZ_OSABI_NEWLIB)
    {
      /* The frame tests: a scripted stack, no pc register.  */
      set_kezarch_unwind_pc (arch, unwind_pc);
      frame_unwinder_append (arch, scripted_unwinder ());
    }
  else if (info.osabi == KEZ_OSABI_LINUX)
    {
      /* The run-control tests: a pc register and a scripted stack.  */
      set_kezarch_pc_regnum (arch, PC);
      set_kezarch_unwind_pc (arch, unwind_pc_from_register);
      set_kezarch_return_value (arch, return_value_in_r0);
      set_kezarch_software_single_step (arch, software_single_step);
      frame_unwinder_append (arch, scripted_unwinder ());
    }
  else
    set_kezarch_pc_regnum (arch, PC);
  return arch;
}

/* Start the debugger's modules once per test program and register the
   test architecture.  */
inline void
setup (void)
{
  static bool done;
  test_streams_init ();
  if (done)
    return;
  done = true;
  test_debugger_init ();
  register_kezarch_init (bfd_arch_iamcu, init);
}

inline struct kezarch *
get (enum kez_osabi osabi = KEZ_OSABI_SVR4,
     enum bfd_endian order = BFD_ENDIAN_LITTLE)
{
  struct kezarch_info info;
  kezarch_info_init (&info);
  info.bfd_arch_info = bfd_lookup_arch (bfd_arch_iamcu, 0);
  info.byte_order = order;
  info.osabi = osabi;
  return kezarch_find_by_info (info);
}

/* Make the test architecture current and the language C, as commands that
   evaluate their arguments (integer settings among them) need.  */
inline void
use_for_expressions (void)
{
  setup ();
  set_target_kezarch (get ());
  language_select (language_c);
}

} // namespace test_arch

#endif
