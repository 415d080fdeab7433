/* User registers: the built-in list, each architecture's copy of it, and
   the standard registers $fp, $pc, $sp and $ps.  */

#include "defs.h"
#include "user-regs.h"
#include "findvar.h"
#include "frame.h"
#include "init.h"
#include "kezarch.h"
#include "keztypes.h"
#include "regcache.h"
#include "utils.h"
#include "value.h"

#include <string.h>

// Keeps named registers that are computed by a callback from a frame, in a built-in list and in
// one list per architecture. Startup fills the built-in list; an architecture's list begins as a
// copy of it and can then gain entries of its own. Numbers follow the raw and pseudo registers, so
// a user register's number is that total plus its position in the list. Lookups by name, by number
// and for a value all rely on this order staying fixed.
struct user_reg
{
  // The pointer is stored without copying, so the string must live as long as the list.
  const char *name;
  user_reg_read_ftype *read;
  // Handed unchanged to the read callback.
  const void *baton;
  struct user_reg *next;
};

// A singly linked list with constant-time append. While the list is empty, last points at first,
// so the structure must not be copied by value: the copy's last would still point into the
// original.
struct kez_user_regs
{
  struct user_reg *first;
  struct user_reg **last;
};

/* The registers every architecture starts with, in registration order.  */
static struct kez_user_regs builtin_user_regs
  = { nullptr, &builtin_user_regs.first };

// REG is storage supplied by the caller, so one routine serves both heap and obstack nodes.
// Writing through last links the node in, whether the list was empty or not.
static void
append_user_reg (struct kez_user_regs *regs, const char *name,
		 user_reg_read_ftype *read, const void *baton,
		 struct user_reg *reg)
{
  kez_assert (regs != nullptr);
  kez_assert (name != nullptr);
  kez_assert (read != nullptr);
  reg->name = name;
  reg->read = read;
  reg->baton = baton;
  reg->next = nullptr;
  *regs->last = reg;
  regs->last = &reg->next;
}

// Architectures copy this list when theirs is built, so an entry added later does not appear in
// lists that already exist.
void
builtin_user_reg_add (const char *name, user_reg_read_ftype *read,
		      const void *baton)
{
  append_user_reg (&builtin_user_regs, name, read, baton,
		   static_cast<struct user_reg *> (
		     common_xzalloc (sizeof (struct user_reg))));
}

static const struct kezarch_data_key *user_regs_data;

// Each architecture needs nodes of its own, because a node has a single next link and later
// additions must not leak into other lists. The memory comes from the architecture's obstack and
// goes with it.
static void *
user_regs_init (struct kezarch *arch)
{
  struct kez_user_regs *regs = static_cast<struct kez_user_regs *> (
    kezarch_obstack_zalloc (arch, sizeof (struct kez_user_regs)));
  // Must be set before the first append, which writes through it.
  regs->last = &regs->first;
  for (struct user_reg *reg = builtin_user_regs.first; reg != nullptr;
       reg = reg->next)
    append_user_reg (regs, reg->name, reg->read, reg->baton,
		     static_cast<struct user_reg *> (kezarch_obstack_zalloc (
		       arch, sizeof (struct user_reg))));
  return regs;
}

// Adds a register to one architecture, after the built-in ones, so their numbers do not change.
void
arch_user_reg_add (struct kezarch *arch, const char *name,
		   user_reg_read_ftype *read, const void *baton)
{
  struct kez_user_regs *regs = static_cast<struct kez_user_regs *> (
    kezarch_data (arch, user_regs_data));
  if (regs == nullptr)
    {
      /* ARCH is still being built: make its list now.  */
      regs = static_cast<struct kez_user_regs *> (user_regs_init (arch));
      deprecated_set_kezarch_data (arch, user_regs_data, regs);
    }
  append_user_reg (regs, name, read, baton,
		   static_cast<struct user_reg *> (
		     kezarch_obstack_zalloc (arch, sizeof (struct user_reg))));
}

static struct kez_user_regs *
arch_user_regs (struct kezarch *arch)
{
  return static_cast<struct kez_user_regs *> (
    kezarch_data (arch, user_regs_data));
}

// Compares the length first, so \"r1\" does not match \"r10\". NAME needs no terminating NUL
// within LEN, which lets callers pass part of an expression.
static int
name_matches (const char *regname, const char *name, int len)
{
  return regname != nullptr && len == (int) strlen (regname)
	 && strncmp (regname, name, len) == 0;
}

// Returns -1 if nothing matches. A negative LEN means NAME is a NUL-terminated string.
int
register_number_by_name (struct kezarch *arch, const char *name, int len)
{
  if (len < 0)
    len = strlen (name);

  // The architecture's own registers are searched first, so one of them named \"sp\" hides the
  // user register of that name. With 16 raw and 4 pseudo registers, the first user register is
  // number 20 and the third is 22.
  int maxregs = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
  for (int i = 0; i < maxregs; i++)
    if (name_matches (kezarch_register_name (arch, i), name, len))
      return i;

  int nr = 0;
  for (struct user_reg *reg = arch_user_regs (arch)->first; reg != nullptr;
       reg = reg->next, nr++)
    if (name_matches (reg->name, name, len))
      return maxregs + nr;
  return -1;
}

// NR is the position in the list, from 0: with fp, pc, sp, ps, position 2 gives sp. Running past
// the end gives null.
static struct user_reg *
user_reg_by_number (struct kezarch *arch, int nr)
{
  struct user_reg *reg = arch_user_regs (arch)->first;
  for (; reg != nullptr && nr > 0; reg = reg->next)
    nr--;
  return reg;
}

// The inverse of register_number_by_name; null for a negative number or one beyond the last user
// register.
const char *
register_name_by_number (struct kezarch *arch, int regnum)
{
  if (regnum < 0)
    return nullptr;
  int maxregs = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
  if (regnum < maxregs)
    return kezarch_register_name (arch, regnum);
  struct user_reg *reg = user_reg_by_number (arch, regnum - maxregs);
  return reg == nullptr ? nullptr : reg->name;
}

// REGNUM must be a user register's number, at or above maxregs; raw and pseudo registers are not
// read here.
struct value *
value_of_user_reg (int regnum, struct stack_frame *frame)
{
  struct kezarch *arch = frame_get_arch (frame);
  int maxregs = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
  struct user_reg *reg = user_reg_by_number (arch, regnum - maxregs);
  kez_assert_in ("user-regs", reg != nullptr, __func__, "reg != NULL");
  return reg->read (frame, reg->baton);
}

/* The standard registers.  */

static struct value *
value_of_builtin_frame_fp_reg (struct stack_frame *frame, const void *)
{
  struct kezarch *arch = frame_get_arch (frame);
  // Prefers the register the architecture names, if its number is not negative. Otherwise the
  // frame's base address is converted into a new data pointer value.
  if (kezarch_deprecated_fp_regnum (arch) >= 0)
    return value_of_frame_register (kezarch_deprecated_fp_regnum (arch),
				    frame);
  struct type *type = builtin_type (arch)->data_pointer_type;
  struct value *val = value_new (type);
  arch_address_to_pointer (arch, type, value_contents_raw_ptr (val),
			   frame_base_address (frame));
  return val;
}

static struct value *
value_of_builtin_frame_pc_reg (struct stack_frame *frame, const void *)
{
  struct kezarch *arch = frame_get_arch (frame);
  if (kezarch_pc_regnum (arch) >= 0)
    return value_of_frame_register (kezarch_pc_regnum (arch), frame);
  // Without a pc register, the frame's pc is wrapped as a function pointer rather than a data
  // pointer.
  struct type *type = builtin_type (arch)->function_pointer_type;
  struct value *val = value_new (type);
  arch_address_to_pointer (arch, type, value_contents_raw_ptr (val),
			   get_frame_pc (frame));
  return val;
}

static struct value *
value_of_builtin_frame_sp_reg (struct stack_frame *frame, const void *)
{
  struct kezarch *arch = frame_get_arch (frame);
  if (kezarch_sp_regnum (arch) >= 0)
    return value_of_frame_register (kezarch_sp_regnum (arch), frame);
  // Unlike $fp and $pc, there is no substitute to compute, so reading the register raises an
  // error; $ps does the same. The name still resolves to a number.
  raise_error ("Standard register ``$sp'' is not available for this target");
}

static struct value *
value_of_builtin_frame_ps_reg (struct stack_frame *frame, const void *)
{
  struct kezarch *arch = frame_get_arch (frame);
  if (kezarch_ps_regnum (arch) >= 0)
    return value_of_frame_register (kezarch_ps_regnum (arch), frame);
  raise_error ("Standard register ``$ps'' is not available for this target");
}

void
_initialize_user_regs (void)
{
  // The key must exist before any architecture's list is looked up or set.
  user_regs_data = kezarch_data_register_post (user_regs_init);

  // The order of these calls fixes the registers' relative numbers in every list copied from this
  // one.
  builtin_user_reg_add ("fp", value_of_builtin_frame_fp_reg, nullptr);
  builtin_user_reg_add ("pc", value_of_builtin_frame_pc_reg, nullptr);
  builtin_user_reg_add ("sp", value_of_builtin_frame_sp_reg, nullptr);
  builtin_user_reg_add ("ps", value_of_builtin_frame_ps_reg, nullptr);
}
