/* The x86 debug registers and the hardware watchpoints in them.  */
#include "x86-dregs.h"

#include "utils.h"

#include <cstdio>

// Hardware watchpoints are kept here as reference-counted entries in a software copy of the debug
// registers. A request is cut into aligned pieces of 1, 2, 4 or 8 bytes, and each piece takes a
// free register or shares one that already matches. The edits go to a local copy of the state,
// which replaces the mirror only when every piece succeeded, so a failed request leaves the mirror
// as it was. Replacing it raises the flags that tell the thread-handling side to write the
// registers out, and stop queries read the status mirror back against the same entries.
debug_reg_state debug_regs;
bool debug_regs_changed;
bool debug_regs_in_use;

namespace
{

/* DR7: the local slowdown bit and the bits that are always cleared.  */
constexpr unsigned DR_LOCAL_SLOWDOWN = 0x100;
constexpr unsigned DR_CONTROL_RESERVED = 0xfc00;

// Tests both enable bits of register i, local and global, although set_register turns on only the
// local one.
bool
register_in_use (const debug_reg_state &s, int i)
{
  return (s.dr_control_mirror & (3u << (2 * i))) != 0;
}

// Each register has four bits from bit 16 up: the access kind in the low two, the length code in
// the high two.
unsigned
register_rw_len (const debug_reg_state &s, int i)
{
  return (s.dr_control_mirror >> (16 + 4 * i)) & 0xf;
}

void
set_register (debug_reg_state &s, int i, unsigned rw_len)
{
  // The old kind and length must go first, since the new ones are ORed in. With an empty control
  // word, a 4-byte write watchpoint (13) in register 1 gives 0xd00104.
  s.dr_control_mirror &= ~(0xfu << (16 + 4 * i));
  s.dr_control_mirror |= rw_len << (16 + 4 * i);
  s.dr_control_mirror |= 1u << (2 * i);
  s.dr_control_mirror |= DR_LOCAL_SLOWDOWN;
  s.dr_control_mirror &= ~DR_CONTROL_RESERVED;
}

void
disable_register (debug_reg_state &s, int i)
{
  s.dr_control_mirror &= ~(3u << (2 * i));
  // Clearing these bits too lets the control word return to zero once the last register is freed.
  s.dr_control_mirror &= ~(0xfu << (16 + 4 * i));
}

// The length codes do not follow numeric order: 8 bytes is binary 10 and 4 bytes is binary 11,
// each shifted left by two. A 4-byte access watchpoint is thus 3 | 12 = 15.
unsigned
length_and_rw_bits (target_hw_bp_type type, int len)
{
  unsigned rw;
  switch (type)
    {
    case hw_execute:
      rw = 0;
      break;
    case hw_write:
      rw = 1;
      break;
    case hw_read:
      stub_fatal ("The i386 doesn't support data-read watchpoints.\n");
    case hw_access:
      rw = 3;
      break;
    default:
      stub_internal_error (__FILE__, __LINE__,
			   "Invalid hardware breakpoint "
			   "type %d in i386_length_and_rw_bits.\n",
			   (int) type);
    }
  switch (len)
    {
    case 1:
      return rw | 0;
    case 2:
      return rw | 4;
    case 4:
      return rw | 12;
    case 8:
      return rw | 8;
    default:
      stub_internal_error (__FILE__, __LINE__,
			   "Invalid hardware breakpoint "
			   "length %d in i386_length_and_rw_bits.\n",
			   len);
    }
}

int
insert_aligned (debug_reg_state &s, target_hw_bp_type type, CORE_ADDR addr,
		int len)
{
  unsigned rw_len = length_and_rw_bits (type, len);
  // Look for a match in all four registers before taking a free one, so that identical pieces
  // share a register. Address, kind and length must all agree.
  for (int i = 0; i < 4; i++)
    if (register_in_use (s, i) && s.dr_mirror[i] == addr
	&& register_rw_len (s, i) == rw_len)
      {
	s.dr_ref_count[i]++;
	return 0;
      }
  for (int i = 0; i < 4; i++)
    if (!register_in_use (s, i))
      {
	s.dr_mirror[i] = addr;
	s.dr_ref_count[i] = 1;
	set_register (s, i, rw_len);
	return 0;
      }
  return -1;
}

int
remove_aligned (debug_reg_state &s, target_hw_bp_type type, CORE_ADDR addr,
		int len)
{
  unsigned rw_len = length_and_rw_bits (type, len);
  for (int i = 0; i < 4; i++)
    if (register_in_use (s, i) && s.dr_mirror[i] == addr
	&& register_rw_len (s, i) == rw_len)
      {
	// The register is freed only when its last user goes; until then the control word stays
	// unchanged, and update_mirror raises no flag.
	if (--s.dr_ref_count[i] == 0)
	  {
	    s.dr_mirror[i] = 0;
	    disable_register (s, i);
	  }
	return 0;
      }
  return -1;
}

/* The size of the next aligned piece, by min (remaining, 8) - 1 and the
   address modulo 8.  */
const int piece_sizes[8][8] = {
  { 1, 1, 1, 1, 1, 1, 1, 1 }, { 2, 1, 2, 1, 2, 1, 2, 1 },
  { 2, 1, 2, 1, 2, 1, 2, 1 }, { 4, 1, 2, 1, 4, 1, 2, 1 },
  { 4, 1, 2, 1, 4, 1, 2, 1 }, { 4, 1, 2, 1, 4, 1, 2, 1 },
  { 4, 1, 2, 1, 4, 1, 2, 1 }, { 8, 1, 2, 1, 4, 1, 2, 1 },
};

// LEN must be at least 1, as it picks the table row. For 7 bytes at 0x1003 the successive calls
// give 1, 4 and 2, which takes three registers.
int
piece_size (CORE_ADDR addr, int len)
{
  return piece_sizes[(len < 8 ? len : 8) - 1][addr % 8];
}

enum region_op
{
  region_insert,
  region_remove
};

int
handle_region (debug_reg_state &s, region_op op, target_hw_bp_type type,
	       CORE_ADDR addr, int len)
{
  if ((len == 1 || len == 2 || len == 4 || len == 8) && addr % len == 0)
    return op == region_insert ? insert_aligned (s, type, addr, len)
			       : remove_aligned (s, type, addr, len);
  int rv = 0;
  // A failure part way leaves the earlier pieces applied to S, so callers pass a scratch copy and
  // drop it on a nonzero result.
  while (len > 0)
    {
      int size = piece_size (addr, len);
      rv = op == region_insert ? insert_aligned (s, type, addr, size)
			       : remove_aligned (s, type, addr, size);
      if (rv != 0)
	break;
      addr += size;
      len -= size;
    }
  return rv;
}

const char *
type_name (target_hw_bp_type type)
{
  switch (type)
    {
    case hw_write:
      return "data-write";
    case hw_read:
      return "data-read";
    case hw_access:
      return "data-read/write";
    case hw_execute:
      return "instruction-execute";
    }
  return "??unknown??";
}

void
show_state (const char *func, CORE_ADDR addr, int len, target_hw_bp_type type)
{
  debug_print ("%s", func);
  // A call with both address and length zero prints no arguments; the hit report passes length -1
  // so that its address is always shown.
  if (addr != 0 || len != 0)
    debug_print (" (addr=%lx, len=%d, type=%s)", (unsigned long) addr, len,
		 type_name (type));
  debug_print (":\n");
  debug_print ("\tCONTROL (DR7): %08x          STATUS (DR6): %08x\n",
	       debug_regs.dr_control_mirror, debug_regs.dr_status_mirror);
  for (int i = 0; i < 4; i += 2)
    debug_print ("\tDR%d: addr=0x%s, ref.count=%d  "
		 "DR%d: addr=0x%s, ref.count=%d\n",
		 i, address_to_hex (debug_regs.dr_mirror[i]),
		 (int) debug_regs.dr_ref_count[i], i + 1,
		 address_to_hex (debug_regs.dr_mirror[i + 1]),
		 (int) debug_regs.dr_ref_count[i + 1]);
}

/* Makes the worked-on copy the mirror and marks what changed.  */
void
update_mirror (const debug_reg_state &n)
{
  // One request only inserts or only removes, so a register whose in-use state is the same before
  // and after must still hold the same address. This has to be compared before the mirror is
  // overwritten.
  for (int i = 0; i < 4; i++)
    {
      if (register_in_use (n, i) != register_in_use (debug_regs, i))
	mark_address_changed (i);
      else
	stub_assert (n.dr_mirror[i] == debug_regs.dr_mirror[i]);
    }
  bool control_changed = n.dr_control_mirror != debug_regs.dr_control_mirror;
  debug_regs = n;
  if (control_changed)
    mark_control_changed ();
}

target_hw_bp_type
hw_type_of_raw (int raw_type)
{
  switch (raw_type)
    {
    case 1:
      return hw_execute;
    case 2:
      return hw_write;
    case 3:
      return hw_read;
    case 4:
      return hw_access;
    }
  stub_fatal ("bad raw breakpoing type %d", raw_type);
}

} // namespace

int
insert_hw_watchpoint (target_hw_bp_type type, CORE_ADDR addr, int len)
{
  if (type == hw_read)
    return 1;
  debug_reg_state copy = debug_regs;
  int rv = handle_region (copy, region_insert, type, addr, len);
  if (rv == 0)
    update_mirror (copy);
  if (debug_hw_points)
    show_state ("insert_watchpoint", addr, len, type);
  return rv;
}

int
remove_hw_watchpoint (target_hw_bp_type type, CORE_ADDR addr, int len)
{
  debug_reg_state copy = debug_regs;
  int rv = handle_region (copy, region_remove, type, addr, len);
  if (rv == 0)
    {
      bool any = false;
      for (int i = 0; i < 4; i++)
	any = any || register_in_use (copy, i);
      if (!any)
	{
	  // The slowdown bit is shared by all registers, so it is dropped only with the last one. Any
	  // other bit left over would trip the assertion.
	  copy.dr_control_mirror &= ~DR_LOCAL_SLOWDOWN;
	  stub_assert (copy.dr_control_mirror == 0);
	}
      update_mirror (copy);
    }
  if (debug_hw_points)
    show_state ("remove_watchpoint", addr, len, type);
  return rv;
}

bool
region_ok_for_hw_watchpoint (CORE_ADDR addr, int len)
{
  // Counts pieces only, ignoring registers already taken or shareable, so a later insert can still
  // fail. An aligned 32-byte region needs four; the same length starting one byte later needs
  // seven.
  int pieces = 0;
  while (len > 0)
    {
      int size = piece_size (addr, len);
      addr += size;
      len -= size;
      pieces++;
    }
  return pieces <= 4;
}

bool
hw_stopped_data_address (CORE_ADDR *addr)
{
  bool hit = false;
  CORE_ADDR found = 0;
  for (int i = 0; i < 4; i++)
    if ((debug_regs.dr_status_mirror & (1u << i)) != 0
	&& register_rw_len (debug_regs, i) != 0)
      {
	// Registers with zero kind and length bits, such as freed ones or 1-byte execute points, are
	// passed over. If several hit, the highest-numbered one is reported.
	found = debug_regs.dr_mirror[i];
	hit = true;
	if (debug_hw_points)
	  show_state ("watchpoint_hit", found, -1, hw_write);
      }
  if (debug_hw_points && !hit)
    show_state ("stopped_data_addr", 0, 0, hw_write);
  *addr = found;
  return hit;
}

int
dregs_accepts_z_type (char z_type)
{
  return z_type == '2' || z_type == '4';
}

int
dregs_insert_point (int raw_type, CORE_ADDR addr, int len)
{
  // Other kinds are turned away here with 1, before hw_type_of_raw or the removal path could reach
  // a fatal error.
  if (raw_type != 2 && raw_type != 4)
    return 1;
  return insert_hw_watchpoint (hw_type_of_raw (raw_type), addr, len);
}

int
dregs_remove_point (int raw_type, CORE_ADDR addr, int len)
{
  if (raw_type != 2 && raw_type != 4)
    return 1;
  return remove_hw_watchpoint (hw_type_of_raw (raw_type), addr, len);
}

int
dregs_stopped_by_watchpoint ()
{
  CORE_ADDR addr;
  return hw_stopped_data_address (&addr) ? 1 : 0;
}

CORE_ADDR
dregs_stopped_data_address ()
{
  CORE_ADDR addr;
  return hw_stopped_data_address (&addr) ? addr : 0;
}

// The index is only range-checked; the flags cover the whole register set, not one register.
void
mark_address_changed (int i)
{
  if (i < 0 || i > 3)
    stub_fatal ("Invalid debug register %d", i);
  debug_regs_changed = true;
  debug_regs_in_use = true;
}

void
mark_control_changed ()
{
  debug_regs_changed = true;
  debug_regs_in_use = true;
}

CORE_ADDR
mirror_address (int i)
{
  stub_assert (i >= 0 && i <= 3);
  return debug_regs.dr_mirror[i];
}

unsigned
mirror_status ()
{
  return debug_regs.dr_status_mirror;
}

unsigned
mirror_control ()
{
  return debug_regs.dr_control_mirror;
}

// Besides forgetting all watchpoints and their counts, this withdraws any pending change and the
// in-use mark, which removing the last watchpoint does not do.
void
clear_mirror ()
{
  debug_regs = debug_reg_state{};
  debug_regs_changed = false;
  debug_regs_in_use = false;
}
