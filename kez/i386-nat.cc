/* The x86 debug-register layer.  Each process has a copy of what DR0-DR3
   and DR7 should hold; a request is worked out on a copy and committed
   through the native target's hooks only when all of it fits.  */

#include "i386-nat.h"

#include "breakpoint-table.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"
#include "common/thread-identity.h"
#include "inferior-list.h"
#include "kezarch.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"

#include <list>
#include <utility>

// The native target's hooks and the debug register width. While set_addr or set_control is null,
// insertions fail with -1; without get_status no watchpoint hit is reported.
struct i386_dr_low_type i386_dr_low;

/* "maintenance set show-debug-regs".  */
static int show_debug_regs;

/* The states of the debugged processes.  */
static std::list<std::pair<int, i386_debug_reg_state>> dr_states;

// The layout of DR7: two enable bits per register from bit 0, and four bits of access kind and
// length per register from bit 16. The DR_LEN values are already shifted above the two DR_RW bits,
// so a length and a kind can simply be ORed.
enum
{
  DR_CONTROL_SHIFT = 16,
  DR_CONTROL_SIZE = 4,
  DR_LOCAL_SLOWDOWN = 0x100,
  DR_CONTROL_RESERVED = 0xfc00,
  DR_RW_EXECUTE = 0x0,
  DR_RW_WRITE = 0x1,
  DR_RW_READ = 0x3,
  DR_LEN_1 = 0x0,
  DR_LEN_2 = 0x4,
  DR_LEN_4 = 0xc,
  DR_LEN_8 = 0x8,
};

// Both enable bits are tested, although insertion sets only the lower one of the pair.
static int
dr_vacant (const i386_debug_reg_state *state, int i)
{
  return (state->dr_control_mirror & (3u << (2 * i))) == 0;
}

// The four bits for register I; for register 1 they are bits 20 to 23.
static unsigned
dr_code_of (const i386_debug_reg_state *state, int i)
{
  return (state->dr_control_mirror >> (DR_CONTROL_SHIFT + DR_CONTROL_SIZE * i))
	 & 0xf;
}

// Finds the state of PID or adds an empty one, so the result is never null. The states live in a
// list, so a pointer to one stays valid while other processes come and go, until its own process
// is dropped.
struct i386_debug_reg_state *
i386_dr_state_of_process (int pid)
{
  for (auto &entry : dr_states)
    if (entry.first == pid)
      return &entry.second;
  dr_states.emplace_back (pid, i386_debug_reg_state ());
  return &dr_states.back ().second;
}

// Forgets only the record and calls none of the hooks, so the registers themselves are not
// written. Pointers to this state are dead afterwards; an unknown PID changes nothing.
void
i386_dr_drop_process (int pid)
{
  dr_states.remove_if ([pid] (const auto &e) { return e.first == pid; });
}

void
i386_dr_forget_current (void)
{
  i386_dr_drop_process (inferior_ptid.pid);
}

// The key is the process id alone, so all threads of a process share one state.
static struct i386_debug_reg_state *
current_state (void)
{
  return i386_dr_state_of_process (inferior_ptid.pid);
}

// Gives the four-bit DR7 code of one aligned piece: a 4-byte write watch is 0xc | 0x1 = 0xd. Types
// and lengths that the registers cannot express are internal errors, so callers have to filter
// them beforehand.
static unsigned
i386_length_and_rw_bits (int len, int type)
{
  unsigned rw;
  switch (type)
    {
    case hw_execute:
      rw = DR_RW_EXECUTE;
      break;
    case hw_write:
      rw = DR_RW_WRITE;
      break;
    case hw_read:
      raise_internal_error (
	__FILE__, __LINE__,
	"The i386 doesn't support data-read watchpoints.\n");
    case hw_access:
      rw = DR_RW_READ;
      break;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "Invalid hardware breakpoint type %d in "
			    "i386_length_and_rw_bits.\n",
			    type);
    }
  switch (len)
    {
    case 1:
      return DR_LEN_1 | rw;
    case 2:
      return DR_LEN_2 | rw;
    case 4:
      return DR_LEN_4 | rw;
    case 8:
      // Eight bytes are valid only with 8-byte debug registers; otherwise the case falls through
      // to the error.
      if (i386_dr_low.debug_register_length == 8)
	return DR_LEN_8 | rw;
      [[fallthrough]];
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "Invalid hardware breakpoint length %d in "
			    "i386_length_and_rw_bits.\n",
			    len);
    }
}

// Changes only STATE, which is a caller's copy, and returns 0 or -1. The hooks are tested here but
// not called.
static int
i386_insert_aligned (i386_debug_reg_state *state, CORE_ADDR addr,
		     unsigned code)
{
  if (i386_dr_low.set_addr == nullptr || i386_dr_low.set_control == nullptr)
    return -1;
  // An equal request shares the register and just raises its count. Address and code must both
  // match, so a write watch and an access watch at one address take two registers.
  for (int i = 0; i < DR_NADDR; i++)
    if (!dr_vacant (state, i) && state->dr_mirror[i] == addr
	&& dr_code_of (state, i) == code)
      {
	state->dr_use_count[i]++;
	return 0;
      }
  int i = 0;
  while (i < DR_NADDR && !dr_vacant (state, i))
    i++;
  if (i == DR_NADDR)
    return -1;
  state->dr_mirror[i] = addr;
  state->dr_use_count[i] = 1;
  // The old four bits are cleared before the new code is ORed in. A 4-byte write watch in register
  // 1 adds 0xd00000 for the code, 0x4 for the enable bit and 0x100 for the slowdown bit, making
  // 0xd00104 in an otherwise empty DR7.
  state->dr_control_mirror
    &= ~(0xfu << (DR_CONTROL_SHIFT + DR_CONTROL_SIZE * i));
  state->dr_control_mirror |= code << (DR_CONTROL_SHIFT + DR_CONTROL_SIZE * i);
  state->dr_control_mirror |= 1u << (2 * i);
  state->dr_control_mirror |= DR_LOCAL_SLOWDOWN;
  state->dr_control_mirror &= ~DR_CONTROL_RESERVED;
  return 0;
}

static int
i386_remove_aligned (i386_debug_reg_state *state, CORE_ADDR addr,
		     unsigned code)
{
  int retval = -1;
  for (int i = 0; i < DR_NADDR; i++)
    if (!dr_vacant (state, i) && state->dr_mirror[i] == addr
	&& dr_code_of (state, i) == code)
      {
	// Only the last user frees the register. Its address is zeroed along with its bits, so vacant
	// registers compare equal when the copy is committed.
	if (--state->dr_use_count[i] == 0)
	  {
	    state->dr_mirror[i] = 0;
	    state->dr_control_mirror &= ~(3u << (2 * i));
	    state->dr_control_mirror
	      &= ~(0xfu << (DR_CONTROL_SHIFT + DR_CONTROL_SIZE * i));
	  }
	retval = 0;
      }
  int all_vacant = 1;
  for (int i = 0; i < DR_NADDR; i++)
    if (!dr_vacant (state, i))
      all_vacant = 0;
  // The slowdown bit is shared by all registers and goes only with the last of them. As each
  // removal clears its own bits, nothing may then be left in DR7.
  if (all_vacant)
    {
      state->dr_control_mirror &= ~DR_LOCAL_SLOWDOWN;
      kez_assert (state->dr_control_mirror == 0);
    }
  return retval;
}

enum split_mode
{
  WP_INSERT,
  WP_REMOVE,
  WP_COUNT
};

/* The largest naturally aligned piece at an address (column: address
   modulo the maximum) that fits in the remaining length (row).  The row
   of 3 bytes gives 2 at even addresses, so that 1+2+2 never happens and
   every length splits into aligned 1, 2, 4 and 8-byte pieces.  */
static const unsigned char i386_dr_size_table[8][8] = {
  { 1, 1, 1, 1, 1, 1, 1, 1 }, { 2, 1, 2, 1, 2, 1, 2, 1 },
  { 2, 1, 2, 1, 2, 1, 2, 1 }, { 4, 1, 2, 1, 4, 1, 2, 1 },
  { 4, 1, 2, 1, 4, 1, 2, 1 }, { 4, 1, 2, 1, 4, 1, 2, 1 },
  { 4, 1, 2, 1, 4, 1, 2, 1 }, { 8, 1, 2, 1, 4, 1, 2, 1 },
};

// Cuts the region into aligned pieces. With 8-byte registers, 7 bytes at 0x1003 become 1 at
// 0x1003, 4 at 0x1004 and 2 at 0x1008. WP_COUNT returns the number of pieces and leaves STATE
// alone; the other modes return 0 or the first failure.
static int
i386_split_region (i386_debug_reg_state *state, enum split_mode what,
		   CORE_ADDR addr, int len, int type)
{
  int max_wp_len = i386_dr_low.debug_register_length == 8 ? 8 : 4;
  int retval = 0;
  while (len > 0)
    {
      int align = (int) (addr % max_wp_len);
      // Row N serves a remaining length of N + 1, and longer regions use the last row. With a
      // maximum of 4 only the first four rows and columns are reached, whose entries never exceed
      // 4.
      int row = (len > max_wp_len ? max_wp_len - 1 : len - 1);
      int size = i386_dr_size_table[row][align];
      if (what == WP_COUNT)
	retval++;
      else
	{
	  unsigned code = i386_length_and_rw_bits (size, type);
	  retval
	    = (what == WP_INSERT ? i386_insert_aligned (state, addr, code)
				 : i386_remove_aligned (state, addr, code));
	  // Earlier pieces stay recorded in STATE after a failure, so a caller must throw its copy
	  // away unless the result is 0.
	  if (retval != 0)
	    break;
	}
      addr += size;
      len -= size;
    }
  return retval;
}

// Commits a worked-out copy: addresses first, then DR7, so a new register holds its address before
// it is enabled. The stored state is replaced last because the comparisons need the old one.
static void
i386_update_inferior_debug_regs (i386_debug_reg_state *new_state)
{
  i386_debug_reg_state *state = current_state ();
  for (int i = 0; i < DR_NADDR; i++)
    {
      // One request either inserts or removes, so a register in use both before and after cannot
      // have changed its address; the assertion checks this.
      if (dr_vacant (new_state, i) != dr_vacant (state, i))
	i386_dr_low.set_addr (i, new_state->dr_mirror[i]);
      else
	kez_assert (new_state->dr_mirror[i] == state->dr_mirror[i]);
    }
  // When only a use count changed, DR7 is the same and no hook is called, but the new count is
  // still stored.
  if (new_state->dr_control_mirror != state->dr_control_mirror)
    i386_dr_low.set_control (new_state->dr_control_mirror);
  *state = *new_state;
}

static void
i386_show_dr (const i386_debug_reg_state *state, const char *func,
	      CORE_ADDR addr, int len, int type)
{
  if (!show_debug_regs)
    return;
  // Without a current architecture, addresses are printed at the full 8 bytes.
  int addr_size = 8;
  if (struct kezarch *arch = target_kezarch_if_any ())
    addr_size = kezarch_addr_bit (arch) / 8;
  struct ui_file *out = stdlog_stream;
  stream_printf (out, "%s", func);
  if (addr || len)
    stream_printf (out, " (addr=%lx, len=%d, type=%s)", (unsigned long) addr,
		   len,
		   type == hw_write	? "data-write"
		   : type == hw_read	? "data-read"
		   : type == hw_access	? "data-read/write"
		   : type == hw_execute ? "instruction-execute"
					: "??unknown??");
  stream_printf (out, ":\n");
  stream_printf (out, "\tCONTROL (DR7): %s          STATUS (DR6): %s\n",
		 hex_padded_text (state->dr_control_mirror, 8),
		 hex_padded_text (state->dr_status_word, 8));
  // Registers are printed in pairs, which relies on DR_NADDR being even.
  for (int i = 0; i < DR_NADDR; i += 2)
    stream_printf (out,
		   "\tDR%d: addr=0x%s, ref.count=%d  "
		   "DR%d: addr=0x%s, ref.count=%d\n",
		   i, hex_digits_text (state->dr_mirror[i], addr_size),
		   state->dr_use_count[i], i + 1,
		   hex_digits_text (state->dr_mirror[i + 1], addr_size),
		   state->dr_use_count[i + 1]);
}

static int
length_is_aligned_single (CORE_ADDR addr, int len)
{
  // The length is checked first, so a LEN of 0 never reaches the modulo. Four bytes at 0x1002
  // fail, as 0x1002 % 4 is 2, and are split into 2 + 2.
  int ok_len = (len == 1 || len == 2 || len == 4
		|| (len == 8 && i386_dr_low.debug_register_length == 8));
  return ok_len && addr % len == 0;
}

int
i386_insert_watchpoint (struct target_vector *, CORE_ADDR addr, int len,
			int type, struct expression *)
{
  // Read-only watches are declined with 1 here, before i386_length_and_rw_bits would raise an
  // internal error for them.
  if (type == hw_read)
    return 1;
  // All pieces are tried on a copy, so a region that runs out of registers halfway leaves both the
  // stored state and the hardware as they were.
  i386_debug_reg_state copy = *current_state ();
  int retval;
  if (!length_is_aligned_single (addr, len))
    retval = i386_split_region (&copy, WP_INSERT, addr, len, type);
  else
    retval
      = i386_insert_aligned (&copy, addr, i386_length_and_rw_bits (len, type));
  if (retval == 0)
    i386_update_inferior_debug_regs (&copy);
  i386_show_dr (current_state (), "insert_watchpoint", addr, len, type);
  return retval;
}

// Splits the region the same way as the insertion did, so it must be given the same address,
// length and type. If one piece is not found, nothing is removed.
int
i386_remove_watchpoint (struct target_vector *, CORE_ADDR addr, int len,
			int type, struct expression *)
{
  i386_debug_reg_state copy = *current_state ();
  int retval;
  if (!length_is_aligned_single (addr, len))
    retval = i386_split_region (&copy, WP_REMOVE, addr, len, type);
  else
    retval
      = i386_remove_aligned (&copy, addr, i386_length_and_rw_bits (len, type));
  if (retval == 0)
    i386_update_inferior_debug_regs (&copy);
  i386_show_dr (current_state (), "remove_watchpoint", addr, len, type);
  return retval;
}

// Counts the pieces against the total number of registers, not the free ones, so a later insertion
// can still fail. With 8-byte registers 32 aligned bytes need 4 and fit; 33 need 5 and do not.
int
i386_region_ok_for_watchpoint (struct target_vector *, CORE_ADDR addr, int len)
{
  i386_debug_reg_state *state = current_state ();
  int nregs = i386_split_region (state, WP_COUNT, addr, len, hw_write);
  return nregs <= DR_NADDR;
}

int
i386_stopped_data_address (struct target_vector *, CORE_ADDR *addr_p)
{
  i386_debug_reg_state *state = current_state ();
  CORE_ADDR addr = 0;
  int rc = 0;
  unsigned control = 0;
  int control_read = 0;
  unsigned long status
    = i386_dr_low.get_status != nullptr ? i386_dr_low.get_status () : 0;
  for (int i = 0; i < DR_NADDR; i++)
    {
      if (!(status & (1ul << i)))
	continue;
      // DR7 is read from the target at most once, and only if some status bit is set.
      if (!control_read)
	{
	  control = (unsigned) i386_dr_low.get_control ();
	  control_read = 1;
	}
      // A one-byte execute breakpoint has code 0, so this test leaves hardware breakpoints out and
      // keeps data watches. If several watches hit, the highest register's address is returned.
      if (((control >> (DR_CONTROL_SHIFT + DR_CONTROL_SIZE * i)) & 0xf) != 0)
	{
	  addr = i386_dr_low.get_addr (i);
	  rc = 1;
	  i386_show_dr (state, "watchpoint_hit", addr, -1, hw_write);
	}
    }
  if (show_debug_regs && addr == 0)
    i386_show_dr (state, "stopped_data_addr", 0, 0, hw_write);
  // *ADDR_P is written only on a hit; otherwise the caller's value is kept.
  if (rc)
    *addr_p = addr;
  return rc;
}

int
i386_stopped_by_watchpoint (struct target_vector *ops)
{
  CORE_ADDR addr = 0;
  return i386_stopped_data_address (ops, &addr);
}

int
i386_insert_hw_breakpoint_at (CORE_ADDR addr)
{
  i386_debug_reg_state copy = *current_state ();
  unsigned code = i386_length_and_rw_bits (1, hw_execute);
  // Any failure becomes the positive error number 16, unlike the watchpoint functions, which
  // return -1. A second insertion at the same address shares the register.
  int retval = i386_insert_aligned (&copy, addr, code) ? 16 /* EBUSY */ : 0;
  if (retval == 0)
    i386_update_inferior_debug_regs (&copy);
  i386_show_dr (current_state (), "insert_hwbp", addr, 1, hw_execute);
  return retval;
}

int
i386_remove_hw_breakpoint_at (CORE_ADDR addr)
{
  i386_debug_reg_state copy = *current_state ();
  unsigned code = i386_length_and_rw_bits (1, hw_execute);
  int retval = i386_remove_aligned (&copy, addr, code);
  if (retval == 0)
    i386_update_inferior_debug_regs (&copy);
  i386_show_dr (current_state (), "remove_hwbp", addr, 1, hw_execute);
  return retval;
}

static int
i386_insert_hw_breakpoint (struct target_vector *, struct kezarch *,
			   struct bp_target_info *placement)
{
  return i386_insert_hw_breakpoint_at (bp_placed_address (placement));
}

static int
i386_remove_hw_breakpoint (struct target_vector *, struct kezarch *,
			   struct bp_target_info *placement)
{
  return i386_remove_hw_breakpoint_at (bp_placed_address (placement));
}

// Accepts every request; a shortage of registers shows up only when the insertion fails.
static int
i386_can_use_hw_breakpoint (struct target_vector *, int, int, int)
{
  return 1;
}

void
i386_dr_fill_target_slots (struct target_vector *t)
{
  // x86 data watchpoints trap after the access has completed, so execution can go on without
  // stepping over the instruction.
  t->to_watchpoint_continuable = 1;
  t->to_can_use_hw_breakpoint = i386_can_use_hw_breakpoint;
  t->to_region_ok_for_hw_watchpoint = i386_region_ok_for_watchpoint;
  t->to_stopped_by_watchpoint = i386_stopped_by_watchpoint;
  t->to_stopped_data_address = i386_stopped_data_address;
  t->to_insert_watchpoint = i386_insert_watchpoint;
  t->to_remove_watchpoint = i386_remove_watchpoint;
  t->to_insert_hw_breakpoint = i386_insert_hw_breakpoint;
  t->to_remove_hw_breakpoint = i386_remove_hw_breakpoint;
}

// May be called only once, as the first assertion requires a width that is still 0; this also
// keeps the command from being installed twice. Until then the code above splits regions as for
// 4-byte registers.
void
i386_set_debug_register_length (int len)
{
  kez_assert (i386_dr_low.debug_register_length == 0);
  kez_assert (len == 4 || len == 8);
  i386_dr_low.debug_register_length = len;
  install_setshow_boolean_cmd (
    "show-debug-regs", COMMAND_MAINTENANCE, &show_debug_regs,
    "Set whether to show variables that mirror the "
    "x86 debug registers.",
    "Show whether to show variables that mirror the "
    "x86 debug registers.",
    "Use \"on\" to enable, \"off\" to disable.\n"
    "If enabled, the debug registers values are "
    "shown when KEZ inserts\nor removes a hardware "
    "breakpoint or watchpoint, and when the inferior"
    "\ntriggers a breakpoint or watchpoint.",
    nullptr, nullptr, &maintenance_set_commands, &maintenance_show_commands);
}
