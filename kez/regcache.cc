/* Register caches: the register contents of each thread as the targets
   delivered them, read-only snapshots, and the register dumps.  */

#include "defs.h"
#include "init.h"
#include "regcache.h"
#include "arch-utils.h"
#include "common/thread-identity.h"
#include "findvar.h"
#include "frame.h"
#include "inferior-list.h"
#include "kezarch.h"
#include "keztypes.h"
#include "observers.h"
#include "reggroups.h"
#include "current-target.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"

#include <libiberty.h>
#include <obstack.h>

#include <algorithm>
#include <string>
#include <vector>

/* The layout of the register buffer of one architecture.  */
struct regcache_descr
{
  struct kezarch *kezarch;
  int nr_raw_registers;
  // Bytes taken by the raw registers alone; this is also the offset at which the first pseudo
  // register starts.
  long sizeof_raw_registers;
  // One status byte per raw register, so this equals nr_raw_registers.
  long sizeof_raw_register_status;
  // Raw plus pseudo registers. Numbers from nr_raw_registers up to this bound, exclusive, are
  // pseudo registers.
  int nr_cooked_registers;
  long sizeof_cooked_registers;
  long sizeof_cooked_register_status;
  // Byte offset of each register from the start of the buffer, indexed by register number, pseudo
  // registers included.
  long *register_offset;
  long *sizeof_register;
  // Filled before the two arrays above, since sizes and offsets are derived from the lengths of
  // these types.
  struct type **register_type;
};

// Key under which each architecture keeps its layout. It is set in _initialize_regcache, which has
// to run before any cache is created or any register size is asked for.
static const struct kezarch_data_key *regcache_descr_handle;

// Builds the layout for one architecture by asking it for the type of every register and laying
// the registers end to end without padding. Everything is allocated on the architecture's obstack,
// so the layout belongs to the architecture and caches just point at it.
static void *
init_regcache_descr (struct kezarch *kezarch)
{
  struct obstack *ob = kezarch_obstack (kezarch);
  struct regcache_descr *descr
    = (struct regcache_descr *) kezarch_obstack_zalloc (kezarch,
							sizeof (*descr));
  (void) ob;
  descr->kezarch = kezarch;
  descr->nr_cooked_registers
    = (kezarch_num_regs (kezarch) + kezarch_num_pseudo_regs (kezarch));
  descr->sizeof_cooked_register_status = descr->nr_cooked_registers;

  // The extra element in this and the next two arrays keeps the request above zero bytes even for
  // an architecture that reports no registers.
  descr->register_type = (struct type **) kezarch_obstack_zalloc (
    kezarch, sizeof (struct type *) * (descr->nr_cooked_registers + 1));
  for (int i = 0; i < descr->nr_cooked_registers; i++)
    descr->register_type[i] = kezarch_register_type (kezarch, i);

  descr->nr_raw_registers = kezarch_num_regs (kezarch);
  descr->sizeof_raw_register_status = kezarch_num_regs (kezarch);

  descr->sizeof_register = (long *) kezarch_obstack_zalloc (
    kezarch, sizeof (long) * (descr->nr_cooked_registers + 1));
  descr->register_offset = (long *) kezarch_obstack_zalloc (
    kezarch, sizeof (long) * (descr->nr_cooked_registers + 1));
  // The offset runs on from the raw loop into the pseudo loop. With raw registers of 4, 4 and 8
  // bytes and one 4-byte pseudo register, the offsets are 0, 4, 8 and 16, sizeof_raw_registers is
  // 16 and sizeof_cooked_registers is 20.
  long offset = 0;
  int i;
  for (i = 0; i < descr->nr_raw_registers; i++)
    {
      descr->sizeof_register[i] = TYPE_LENGTH (descr->register_type[i]);
      descr->register_offset[i] = offset;
      offset += descr->sizeof_register[i];
      // The read and write functions below use stack buffers of MAX_REGISTER_SIZE bytes and copy
      // whole registers into them, so a larger register would overrun them. Checking once here
      // covers those copies.
      kez_assert (MAX_REGISTER_SIZE >= descr->sizeof_register[i]);
    }
  descr->sizeof_raw_registers = offset;
  // Continues with the same i, which now equals nr_raw_registers, so the pseudo registers land
  // directly behind the raw ones.
  for (; i < descr->nr_cooked_registers; i++)
    {
      descr->sizeof_register[i] = TYPE_LENGTH (descr->register_type[i]);
      descr->register_offset[i] = offset;
      offset += descr->sizeof_register[i];
      kez_assert (MAX_REGISTER_SIZE >= descr->sizeof_register[i]);
    }
  descr->sizeof_cooked_registers = offset;
  return descr;
}

// Fetches the layout that init_regcache_descr built for this architecture.
static struct regcache_descr *
regcache_descr (struct kezarch *kezarch)
{
  return (struct regcache_descr *) kezarch_data (kezarch,
						 regcache_descr_handle);
}

// The type comes from the stored layout, so the architecture is not asked again. REGNUM may name a
// raw or a pseudo register; anything else fails the assertion.
struct type *
register_type (struct kezarch *kezarch, int regnum)
{
  struct regcache_descr *descr = regcache_descr (kezarch);
  kez_assert (regnum >= 0 && regnum < descr->nr_cooked_registers);
  return descr->register_type[regnum];
}

// Size in bytes of a raw or pseudo register, as taken from the length of its type. It may be zero,
// which remote_register_layout treats as a register that has no place in the packet.
int
register_size (struct kezarch *kezarch, int regnum)
{
  struct regcache_descr *descr = regcache_descr (kezarch);
  kez_assert (regnum >= 0
	      && regnum < (kezarch_num_regs (kezarch)
			   + kezarch_num_pseudo_regs (kezarch)));
  return descr->sizeof_register[regnum];
}

/* ------------------------------------------------------------------ */
/* The cache.  */

struct regcache
{
  // Borrowed from the architecture; regcache_release does not free it.
  struct regcache_descr *descr;
  struct address_space *aspace;
  // Owned. Covers sizeof_raw_registers bytes in a live cache and sizeof_cooked_registers bytes in
  // a read-only one.
  kez_byte *registers;
  // Owned. Holds one enum register_status per register that has room in the buffer, so a live
  // cache has no entry for a pseudo register.
  signed char *register_status;
  int readonly_p;
  // Thread the contents belong to. It stays minus_one_ptid for snapshots;
  // regcache_for_thread_arch_aspace fills it in for live caches.
  struct ptid ptid;
};

// Allocates a cache and picks the buffer sizes by READONLY_P. Both arrays start zeroed, and the
// first read of a live register depends on a zeroed status counting as REG_UNKNOWN, since that is
// what triggers the fetch. The caller owns the result and gives it up through regcache_release.
struct regcache *
regcache_xmalloc_1 (struct kezarch *kezarch, struct address_space *aspace,
		    int readonly_p)
{
  kez_assert (kezarch != NULL);
  struct regcache_descr *descr = regcache_descr (kezarch);
  struct regcache *regcache = XNEW (struct regcache);
  regcache->descr = descr;
  regcache->readonly_p = readonly_p;
  if (readonly_p)
    {
      regcache->registers
	= XCNEWVEC (kez_byte, descr->sizeof_cooked_registers + 1);
      regcache->register_status
	= XCNEWVEC (signed char, descr->sizeof_cooked_register_status + 1);
    }
  else
    {
      regcache->registers
	= XCNEWVEC (kez_byte, descr->sizeof_raw_registers + 1);
      regcache->register_status
	= XCNEWVEC (signed char, descr->sizeof_raw_register_status + 1);
    }
  regcache->aspace = aspace;
  regcache->ptid = minus_one_ptid;
  return regcache;
}

// Makes an empty read-only cache, meant to be filled by regcache_save or regcache_cpy;
// regcache_raw_write and regcache_raw_supply refuse it.
struct regcache *
regcache_alloc (struct kezarch *kezarch, struct address_space *aspace)
{
  return regcache_xmalloc_1 (kezarch, aspace, 1);
}

// Frees the two arrays and the cache itself, and accepts null. A live cache must be unlinked from
// current_regcache first, as invalidate_regcaches_for_ptid does, or the list would keep a dangling
// entry.
void
regcache_release (struct regcache *regcache)
{
  if (regcache == nullptr)
    return;
  free (regcache->registers);
  free (regcache->register_status);
  free (regcache);
}

// Adapts regcache_release to the void pointer signature that cleanups take.
static void
do_regcache_release (void *regcache)
{
  regcache_release ((struct regcache *) regcache);
}

// Ties the cache's lifetime to the cleanup chain, so it is released when the chain is run back
// past this point, including when an error unwinds it.
struct cleanup *
cleanup_push_regcache_free (struct regcache *regcache)
{
  return cleanup_push (do_regcache_release, regcache);
}

struct kezarch *
regcache_arch_of (const struct regcache *regcache)
{
  return regcache->descr->kezarch;
}

struct address_space *
regcache_address_space (struct regcache *regcache)
{
  return regcache->aspace;
}

struct ptid
regcache_ptid (const struct regcache *regcache)
{
  return regcache->ptid;
}

int
regcache_readonly_p (const struct regcache *regcache)
{
  return regcache->readonly_p;
}

// Address of a register's bytes inside the cache. In a live cache REGNUM must be a raw register,
// because pseudo registers have offsets at or beyond the end of its buffer. The status is not
// looked at, so the caller has to check whether the bytes mean anything.
static kez_byte *
register_buffer (const struct regcache *regcache, int regnum)
{
  return regcache->registers + regcache->descr->register_offset[regnum];
}

// Fills the snapshot DST by calling COOKED_READ for each register of the save group, pseudo
// registers included. SRC is opaque here and simply handed to the reader, so the source need not
// be a regcache. Registers outside the group keep the zero bytes and zero status set at the start.
void
regcache_save (struct regcache *dst, regcache_cooked_read_ftype *cooked_read,
	       void *src)
{
  struct kezarch *kezarch = dst->descr->kezarch;
  kez_assert (dst->readonly_p);
  memset (dst->registers, 0, dst->descr->sizeof_cooked_registers);
  memset (dst->register_status, 0, dst->descr->sizeof_cooked_register_status);
  for (int regnum = 0; regnum < dst->descr->nr_cooked_registers; regnum++)
    {
      if (register_in_group (kezarch, regnum, save_reggroup))
	{
	  enum register_status status
	    = cooked_read (src, regnum, register_buffer (dst, regnum));
	  // A reader has to reach a verdict, known or absent. An unknown status in the snapshot would
	  // look like a register that was never saved.
	  kez_assert (status != REG_UNKNOWN);
	  // The reader may have left anything in the buffer for an absent register, so the bytes are
	  // cleared to keep snapshots of equal state equal.
	  if (status != REG_KNOWN)
	    memset (register_buffer (dst, regnum), 0,
		    register_size (kezarch, regnum));
	  dst->register_status[regnum] = status;
	}
    }
}

/* Write the restore group's known registers of SRC into DST.  */
static void
regcache_restore (struct regcache *dst, struct regcache *src)
{
  struct kezarch *kezarch = dst->descr->kezarch;
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (!dst->readonly_p);
  for (int regnum = 0; regnum < dst->descr->nr_cooked_registers; regnum++)
    {
      if (register_in_group (kezarch, regnum, restore_reggroup))
	{
	  // Registers the snapshot does not know are skipped, so DST keeps its own value for them
	  // instead of receiving zeros. Each write goes through to the target.
	  if (regcache_cooked_read (src, regnum, buf) == REG_KNOWN)
	    regcache_cooked_write (dst, regnum, buf);
	}
    }
}

// Lets regcache_save read from an ordinary cache; SRC is the regcache to read.
static enum register_status
do_cooked_read (void *src, int regnum, kez_byte *buf)
{
  struct regcache *regcache = (struct regcache *) src;
  return regcache_cooked_read (regcache, regnum, buf);
}

// Copies between two caches of the same architecture, choosing the method by which side is live.
// From live to snapshot it saves, which may fetch from the target; from snapshot to live it
// restores, which writes to the target; between two snapshots it copies memory. Two live caches
// are refused.
void
regcache_cpy (struct regcache *dst, struct regcache *src)
{
  kez_assert (src != NULL && dst != NULL);
  kez_assert (src->descr->kezarch == dst->descr->kezarch);
  kez_assert (src != dst);
  kez_assert (src->readonly_p || dst->readonly_p);

  // A live source implies a read-only DST here, by the assertion above, which is what
  // regcache_save requires.
  if (!src->readonly_p)
    regcache_save (dst, do_cooked_read, src);
  else if (!dst->readonly_p)
    regcache_restore (dst, src);
  else
    regcache_cpy_no_passthrough (dst, src);
}

// Copies bytes and statuses wholesale between two snapshots, without contacting the target and
// without regard to register groups. The shared architecture guarantees that both buffers have the
// same layout and size.
void
regcache_cpy_no_passthrough (struct regcache *dst, struct regcache *src)
{
  kez_assert (src != NULL && dst != NULL);
  kez_assert (src->descr->kezarch == dst->descr->kezarch);
  kez_assert (src->readonly_p && dst->readonly_p);
  memcpy (dst->registers, src->registers, dst->descr->sizeof_cooked_registers);
  memcpy (dst->register_status, src->register_status,
	  dst->descr->sizeof_cooked_register_status);
}

// The copy is a read-only cache whatever SRC is, so cloning a live cache takes a snapshot of its
// save group, while cloning a snapshot copies it whole. The caller owns the result.
struct regcache *
regcache_clone (struct regcache *src)
{
  struct regcache *newbuf
    = regcache_xmalloc_1 (src->descr->kezarch, src->aspace, 1);
  regcache_cpy (newbuf, src);
  return newbuf;
}

// Reports what the cache holds at this moment and does not fetch. For a live cache REG_UNKNOWN
// just means that nobody has asked yet.
enum register_status
regcache_register_status (const struct regcache *regcache, int regnum)
{
  kez_assert (regcache != NULL);
  kez_assert (regnum >= 0);
  // The bound depends on the kind of cache because the status array of a live cache ends after the
  // raw registers.
  if (regcache->readonly_p)
    kez_assert (regnum < regcache->descr->nr_cooked_registers);
  else
    kez_assert (regnum < regcache->descr->nr_raw_registers);
  return (enum register_status) regcache->register_status[regnum];
}

// Forgets one raw register of a live cache. The bytes stay in the buffer, but the next
// regcache_raw_read finds REG_UNKNOWN and fetches the register again.
void
regcache_invalidate (struct regcache *regcache, int regnum)
{
  kez_assert (regcache != NULL);
  kez_assert (regnum >= 0);
  kez_assert (!regcache->readonly_p);
  kez_assert (regnum < regcache->descr->nr_raw_registers);
  regcache->register_status[regnum] = REG_UNKNOWN;
}

/* ------------------------------------------------------------------ */
/* The caches of threads.  */

struct regcache_list
{
  struct regcache *regcache;
  struct regcache_list *next;
};

// Live caches, newest first, with at most one created per pair of thread and architecture. One
// thread may therefore have several entries when it is viewed through different architectures.
static struct regcache_list *current_regcache;

// Returns the thread's cache for this architecture, creating and linking an empty one when there
// is none. ASPACE is used just for a new cache and plays no part in the lookup. The list keeps
// ownership, so the caller must not free the result, and the pointer is good only until the
// thread's caches are invalidated.
struct regcache *
regcache_for_thread_arch_aspace (struct ptid ptid, struct kezarch *kezarch,
				 struct address_space *aspace)
{
  for (struct regcache_list *list = current_regcache; list != nullptr;
       list = list->next)
    if (thread_id_equal (list->regcache->ptid, ptid)
	&& regcache_arch_of (list->regcache) == kezarch)
      return list->regcache;

  struct regcache *new_regcache = regcache_xmalloc_1 (kezarch, aspace, 0);
  new_regcache->ptid = ptid;

  struct regcache_list *list = XNEW (struct regcache_list);
  list->regcache = new_regcache;
  list->next = current_regcache;
  current_regcache = list;
  return new_regcache;
}

// Looks up the address space from the target, except for null_ptid, which names no thread to ask
// about and gets a null address space.
struct regcache *
regcache_for_thread_arch (struct ptid ptid, struct kezarch *kezarch)
{
  struct address_space *aspace = nullptr;
  if (!thread_id_equal (ptid, null_ptid))
    aspace = target_thread_address_space (ptid);
  return regcache_for_thread_arch_aspace (ptid, kezarch, aspace);
}

// One-entry memory of the last thread whose architecture was asked for, used by regcache_for_ptid.
// A null current_thread_arch means it is empty; invalidation empties it when the thread matches.
static struct ptid current_thread_ptid;
static struct kezarch *current_thread_arch;

// Finds the cache in the thread's own architecture. Repeated calls for the same thread reuse the
// remembered architecture, so the target is asked only when the thread changes or after an
// invalidation.
struct regcache *
regcache_for_ptid (struct ptid ptid)
{
  if (current_thread_arch == nullptr
      || !thread_id_equal (current_thread_ptid, ptid))
    {
      current_thread_ptid = ptid;
      current_thread_arch = target_thread_arch (ptid);
    }
  return regcache_for_thread_arch (ptid, current_thread_arch);
}

// Follows inferior_ptid at the time of the call, so a caller that switches threads has to ask
// again.
struct regcache *
current_thread_regcache (void)
{
  return regcache_for_ptid (inferior_ptid);
}

// A different target may report different registers for the same threads, so nothing cached
// survives the change.
static void
regcache_observer_target_changed (struct target_vector *)
{
  invalidate_all_regcaches ();
}

// Moves cached contents along when a thread gets a new identity, so registers already fetched
// remain usable. The walk does not stop at the first match because a thread can have one cache per
// architecture.
static void
regcache_thread_ptid_changed (struct ptid old_ptid, struct ptid new_ptid)
{
  for (struct regcache_list *list = current_regcache; list != nullptr;
       list = list->next)
    if (thread_id_equal (list->regcache->ptid, old_ptid))
      list->regcache->ptid = new_ptid;
}

// Drops the live caches of the threads matched by PTID, which may be a wildcard such as
// minus_one_ptid, and then the state derived from them. The caches are freed, not just marked
// stale, so pointers obtained earlier from the lookup functions must not be used afterwards.
void
invalidate_regcaches_for_ptid (struct ptid ptid)
{
  // Points at the link that leads to the current node, so that removing the head of the list and
  // removing a later node are the same assignment.
  struct regcache_list **list_link = &current_regcache;
  while (*list_link != nullptr)
    {
      struct regcache_list *list = *list_link;
      if (thread_id_matches (list->regcache->ptid, ptid))
	{
	  *list_link = list->next;
	  regcache_release (list->regcache);
	  free (list);
	  // The link now leads to the node after the removed one, so it must be examined without
	  // advancing; stepping on would skip that node.
	  continue;
	}
      list_link = &list->next;
    }

  // The thread may come back with another architecture, so the remembered one is dropped and the
  // next regcache_for_ptid asks the target.
  if (thread_id_matches (current_thread_ptid, ptid))
    {
      current_thread_ptid = null_ptid;
      current_thread_arch = nullptr;
    }

  // Frames are worked out from the current thread's registers, so they cannot outlive them. Other
  // threads' caches can go without touching the frames.
  if (thread_id_matches (inferior_ptid, ptid))
    reinit_frame_cache ();
}

void
invalidate_all_regcaches (void)
{
  invalidate_regcaches_for_ptid (minus_one_ptid);
}

/* ------------------------------------------------------------------ */
/* Reading and writing.  */

/* Make the cache's thread current around a target request.  */
struct restore_ptid
{
  struct ptid saved;
  struct ptid switched;
};

// Cleanup that undoes switch_to_regcache_thread and frees its record. If inferior_ptid has become
// null although a real thread was switched to, it stays null. If the cache's own thread was
// null_ptid, a null value shows nothing lost, and the earlier thread is restored.
static void
do_restore_inferior_ptid (void *arg)
{
  struct restore_ptid *saved = (struct restore_ptid *) arg;
  /* The fetch may have lost the target and its threads (the connection
     to a stub closed), leaving no thread current: none is made current
     again.  */
  if (!(thread_id_equal (inferior_ptid, null_ptid)
	&& !thread_id_equal (saved->switched, null_ptid)))
    inferior_ptid = saved->saved;
  free (saved);
}

/* Log FUNC and register REGNO of REGCACHE to stdlog: by name when it has
   one, with its raw bytes and, up to 8 bytes, its value in hex and signed
   decimal.  */
static void
debug_print_register (const char *func, struct regcache *regcache, int regno)
{
  struct kezarch *arch = regcache_arch_of (regcache);
  stream_printf (stdlog_stream, "%s ", func);
  if (regno >= 0 && regno < kezarch_num_regs (arch)
      && kezarch_register_name (arch, regno) != nullptr
      && kezarch_register_name (arch, regno)[0] != '\0')
    stream_printf (stdlog_stream, "(%s)", kezarch_register_name (arch, regno));
  else
    stream_printf (stdlog_stream, "(%d)", regno);
  // Only raw registers have bytes in a live cache. For other numbers, such as a negative one
  // passed in a request, the line ends after the number.
  if (regno >= 0 && regno < kezarch_num_regs (arch))
    {
      enum bfd_endian order = kezarch_byte_order (arch);
      int size = register_size (arch, regno);
      kez_byte buf[64];
      // A register wider than the local buffer is logged by name alone.
      if (size <= (int) sizeof buf)
	{
	  // Collecting copies the cached bytes without a fetch. A regular read here could send another
	  // target request from within the logging of the first.
	  regcache_raw_collect (regcache, regno, buf);
	  stream_printf (stdlog_stream, " = ");
	  for (int i = 0; i < size; i++)
	    stream_printf (stdlog_stream, "%02x", buf[i]);
	  if (size <= 8)
	    {
	      ULONGEST val = bytes_to_unsigned (buf, size, order);
	      // Two hex digits per byte pad the value to the register's width: a 4-byte register
	      // holding 1 is shown with eight digits.
	      stream_printf (stdlog_stream, " %s %s",
			     hex_string_custom (val, size * 2),
			     signed_text ((LONGEST) val));
	    }
	}
    }
  stream_printf (stdlog_stream, "\n");
}

// Asks the target stack for a register. Nothing is returned: the target delivers its answer into
// REGCACHE, normally through regcache_raw_supply, and the caller looks at the status afterwards.
// The thread concerned must already be current, which regcache_raw_read arranges.
void
target_fetch_registers (struct regcache *regcache, int regnum)
{
  current_target.to_fetch_registers (&current_target, regcache, regnum);
  if (target_debug_level)
    debug_print_register ("target_fetch_registers", regcache, regnum);
}

// Sends a register to the target. The request carries the cache and a number but no value, so the
// new bytes must be in REGCACHE before the call. With may_write_registers off it raises an error
// before the target is contacted.
void
target_store_registers (struct regcache *regcache, int regnum)
{
  if (!may_write_registers)
    raise_error ("Writing to registers is not allowed (regno %d)", regnum);
  current_target.to_store_registers (&current_target, regcache, regnum);
  if (target_debug_level)
    debug_print_register ("target_store_registers", regcache, regnum);
}

// Makes the cache's thread current and returns the cleanup position that the caller passes to
// cleanup_run_to to switch back. The cleanup is pushed before inferior_ptid changes, so an error
// raised inside the request also restores the thread.
static struct cleanup *
switch_to_regcache_thread (struct regcache *regcache)
{
  struct restore_ptid *saved = XNEW (struct restore_ptid);
  saved->saved = inferior_ptid;
  saved->switched = regcache->ptid;
  struct cleanup *old = cleanup_push (do_restore_inferior_ptid, saved);
  inferior_ptid = regcache->ptid;
  return old;
}

// Reads one raw register, fetching it from the target on first use in a live cache. BUF must have
// room for the whole register and is always filled: with the value when the result is REG_KNOWN,
// otherwise with zeros. A snapshot is answered from what it stores, so it can return REG_UNKNOWN
// for a register that was not saved.
enum register_status
regcache_raw_read (struct regcache *regcache, int regnum, kez_byte *buf)
{
  kez_assert (regcache != NULL && buf != NULL);
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);

  if (!regcache->readonly_p
      && regcache_register_status (regcache, regnum) == REG_UNKNOWN)
    {
      struct cleanup *old = switch_to_regcache_thread (regcache);
      target_fetch_registers (regcache, regnum);
      cleanup_run_to (old);

      // The target answered without supplying this register. Recording it as absent keeps later
      // reads from repeating a request that yields nothing, until the cache is invalidated.
      if (regcache_register_status (regcache, regnum) == REG_UNKNOWN)
	regcache->register_status[regnum] = REG_ABSENT;
    }

  if (regcache->register_status[regnum] != REG_KNOWN)
    memset (buf, 0, regcache->descr->sizeof_register[regnum]);
  else
    memcpy (buf, register_buffer (regcache, regnum),
	    regcache->descr->sizeof_register[regnum]);
  return (enum register_status) regcache->register_status[regnum];
}

// Reads a raw register as a signed number in the architecture's byte order. With a 2-byte
// big-endian register holding ff fe, VAL becomes -2. When the register is not known VAL is 0,
// which looks like a real value, so the returned status has to be checked.
enum register_status
regcache_raw_read_signed (struct regcache *regcache, int regnum, LONGEST *val)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (regcache != NULL);
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);
  enum register_status status = regcache_raw_read (regcache, regnum, buf);
  if (status == REG_KNOWN)
    *val = bytes_to_signed (buf, regcache->descr->sizeof_register[regnum],
			    kezarch_byte_order (regcache->descr->kezarch));
  else
    *val = 0;
  return status;
}

// Same path as the signed reader without sign extension: the bytes ff fe in a 2-byte big-endian
// register give 65534. VAL is 0 when the status is not REG_KNOWN.
enum register_status
regcache_raw_read_unsigned (struct regcache *regcache, int regnum,
			    ULONGEST *val)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (regcache != NULL);
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);
  enum register_status status = regcache_raw_read (regcache, regnum, buf);
  if (status == REG_KNOWN)
    *val = bytes_to_unsigned (buf, regcache->descr->sizeof_register[regnum],
			      kezarch_byte_order (regcache->descr->kezarch));
  else
    *val = 0;
  return status;
}

// Encodes VAL in the register's own size and byte order and passes the bytes to
// regcache_raw_write, so the rules there apply, including the silent return for registers that
// cannot be stored.
void
regcache_raw_write_signed (struct regcache *regcache, int regnum, LONGEST val)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (regcache != NULL);
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);
  signed_to_bytes (buf, regcache->descr->sizeof_register[regnum],
		   kezarch_byte_order (regcache->descr->kezarch), val);
  regcache_raw_write (regcache, regnum, buf);
}

void
regcache_raw_write_unsigned (struct regcache *regcache, int regnum,
			     ULONGEST val)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (regcache != NULL);
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);
  unsigned_to_bytes (buf, regcache->descr->sizeof_register[regnum],
		     kezarch_byte_order (regcache->descr->kezarch), val);
  regcache_raw_write (regcache, regnum, buf);
}

// Reads a raw or pseudo register. Raw numbers go to regcache_raw_read. A pseudo register comes
// from the snapshot if one was saved there, and is otherwise computed by the architecture, which
// has two interfaces: one yielding a value, preferred when present, and one filling BUF.
enum register_status
regcache_cooked_read (struct regcache *regcache, int regnum, kez_byte *buf)
{
  kez_assert (regnum >= 0);
  kez_assert (regnum < regcache->descr->nr_cooked_registers);
  if (regnum < regcache->descr->nr_raw_registers)
    return regcache_raw_read (regcache, regnum, buf);
  else if (regcache->readonly_p
	   && regcache->register_status[regnum] != REG_UNKNOWN)
    {
      if (regcache->register_status[regnum] == REG_KNOWN)
	memcpy (buf, register_buffer (regcache, regnum),
		regcache->descr->sizeof_register[regnum]);
      else
	memset (buf, 0, regcache->descr->sizeof_register[regnum]);
      return (enum register_status) regcache->register_status[regnum];
    }
  else if (kezarch_pseudo_register_read_value_p (regcache->descr->kezarch))
    {
      // Computing the register may create several temporary values. The mark lets them all be
      // released below, once the bytes have been copied out.
      struct value *mark = value_chain_mark ();
      struct value *computed = kezarch_pseudo_register_read_value (
	regcache->descr->kezarch, regcache, regnum);
      enum register_status result;
      // A pseudo register built from several parts is absent as a whole if any part of it is
      // unavailable, since the plain bytes in BUF cannot express partial availability.
      if (value_fully_available (computed))
	{
	  memcpy (buf, value_contents_raw_ptr (computed),
		  regcache->descr->sizeof_register[regnum]);
	  result = REG_KNOWN;
	}
      else
	{
	  memset (buf, 0, regcache->descr->sizeof_register[regnum]);
	  result = REG_ABSENT;
	}
      value_free_back_to_mark (mark);
      return result;
    }
  else
    return kezarch_pseudo_register_read (regcache->descr->kezarch, regcache,
					 regnum, buf);
}

// Like regcache_cooked_read, but returns a value object. A pseudo register that the architecture
// can compute as a value is returned as the architecture made it, which can keep finer detail on
// what is available. In the other cases a register value is built here around the bytes.
struct value *
regcache_cooked_read_value (struct regcache *regcache, int regnum)
{
  kez_assert (regnum >= 0);
  kez_assert (regnum < regcache->descr->nr_cooked_registers);

  if (regnum < regcache->descr->nr_raw_registers
      || (regcache->readonly_p
	  && regcache->register_status[regnum] != REG_UNKNOWN)
      || !kezarch_pseudo_register_read_value_p (regcache->descr->kezarch))
    {
      struct value *result
	= value_new (register_type (regcache->descr->kezarch, regnum));
      *value_lval_ref (result) = lval_register;
      *value_regnum_ref (result) = regnum;
      // Reads straight into the contents of the new value. Bytes of an absent register are zeros,
      // so they are marked unavailable to keep them from being shown as a real zero.
      if (regcache_cooked_read (regcache, regnum,
				value_contents_raw_ptr (result))
	  == REG_ABSENT)
	value_mark_bytes_unavailable (result, 0,
				      TYPE_LENGTH (value_type (result)));
      return result;
    }
  return kezarch_pseudo_register_read_value (regcache->descr->kezarch,
					     regcache, regnum);
}

// Works for raw and pseudo registers alike. As with the raw readers, VAL is 0 unless the status is
// REG_KNOWN.
enum register_status
regcache_cooked_read_signed (struct regcache *regcache, int regnum,
			     LONGEST *val)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_cooked_registers);
  enum register_status status = regcache_cooked_read (regcache, regnum, buf);
  if (status == REG_KNOWN)
    *val = bytes_to_signed (buf, regcache->descr->sizeof_register[regnum],
			    kezarch_byte_order (regcache->descr->kezarch));
  else
    *val = 0;
  return status;
}

enum register_status
regcache_cooked_read_unsigned (struct regcache *regcache, int regnum,
			       ULONGEST *val)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_cooked_registers);
  enum register_status status = regcache_cooked_read (regcache, regnum, buf);
  if (status == REG_KNOWN)
    *val = bytes_to_unsigned (buf, regcache->descr->sizeof_register[regnum],
			      kezarch_byte_order (regcache->descr->kezarch));
  else
    *val = 0;
  return status;
}

// Encodes VAL to the register's size and hands it to regcache_cooked_write, which decides between
// the raw path and the architecture's pseudo register code.
void
regcache_cooked_write_signed (struct regcache *regcache, int regnum,
			      LONGEST val)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_cooked_registers);
  signed_to_bytes (buf, regcache->descr->sizeof_register[regnum],
		   kezarch_byte_order (regcache->descr->kezarch), val);
  regcache_cooked_write (regcache, regnum, buf);
}

void
regcache_cooked_write_unsigned (struct regcache *regcache, int regnum,
				ULONGEST val)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_cooked_registers);
  unsigned_to_bytes (buf, regcache->descr->sizeof_register[regnum],
		     kezarch_byte_order (regcache->descr->kezarch), val);
  regcache_cooked_write (regcache, regnum, buf);
}

// Writes one raw register through the cache to the target. It does nothing for a register the
// architecture says cannot be stored, or when the cache already holds the same known bytes. An
// unknown or absent register is sent even if its buffer happens to match. Snapshots are refused.
void
regcache_raw_write (struct regcache *regcache, int regnum, const kez_byte *buf)
{
  kez_assert (regcache != NULL && buf != NULL);
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);
  kez_assert (!regcache->readonly_p);

  /* Registers the target cannot store are left alone.  */
  if (kezarch_cannot_store_register (regcache_arch_of (regcache), regnum))
    return;

  /* A write that changes nothing costs nothing.  */
  if (regcache_register_status (regcache, regnum) == REG_KNOWN
      && memcmp (register_buffer (regcache, regnum), buf,
		 regcache->descr->sizeof_register[regnum])
	   == 0)
    return;

  struct cleanup *old = switch_to_regcache_thread (regcache);
  // Runs before the new bytes enter the cache. Targets may read registers while preparing, and a
  // register supplied at this point would overwrite a value placed there earlier.
  target_prepare_to_store (regcache);
  // The store request names just the cache and the register, so the target picks the value up from
  // here.
  memcpy (register_buffer (regcache, regnum), buf,
	  regcache->descr->sizeof_register[regnum]);
  regcache->register_status[regnum] = REG_KNOWN;
  target_store_registers (regcache, regnum);
  cleanup_run_to (old);
}

// Raw registers go through the cache. A pseudo register has no storage of its own in a live cache,
// so the architecture is left to turn the write into changes of the registers behind it.
void
regcache_cooked_write (struct regcache *regcache, int regnum,
		       const kez_byte *buf)
{
  kez_assert (regnum >= 0);
  kez_assert (regnum < regcache->descr->nr_cooked_registers);
  if (regnum < regcache->descr->nr_raw_registers)
    regcache_raw_write (regcache, regnum, buf);
  else
    kezarch_pseudo_register_write (regcache->descr->kezarch, regcache, regnum,
				   buf);
}

// These two signatures let regcache_xfer_part serve raw and cooked registers with the same code.
typedef enum register_status regcache_read_ftype (struct regcache *regcache,
						  int regnum, kez_byte *buf);
typedef void regcache_write_ftype (struct regcache *regcache, int regnum,
				   const kez_byte *buf);

/* Transfer LEN bytes at OFFSET of register REGNUM in or out.  */
static enum register_status
regcache_xfer_part (struct regcache *regcache, int regnum, int offset, int len,
		    const kez_byte *in, kez_byte *out,
		    regcache_read_ftype *read, regcache_write_ftype *write)
{
  struct regcache_descr *descr = regcache->descr;
  kez_byte reg[MAX_REGISTER_SIZE];
  // Together these checks keep the copies below inside REG: the part must lie within the register,
  // and MAX_REGISTER_SIZE bounds the register.
  kez_assert (offset >= 0 && offset <= descr->sizeof_register[regnum]);
  kez_assert (len >= 0 && offset + len <= descr->sizeof_register[regnum]);

  if (offset + len == 0)
    return REG_KNOWN;

  // The old contents are needed for reading, and for a write that leaves some bytes untouched.
  // Writing 2 bytes at offset 4 of an 8-byte register reads all 8, replaces bytes 4 and 5 and
  // writes all 8 back. Writing 8 bytes at offset 0 skips the read.
  if (out != nullptr || offset > 0
      || offset + len < descr->sizeof_register[regnum])
    {
      kez_assert (read != NULL);
      enum register_status status = read (regcache, regnum, reg);
      // Stops before the write as well: merging new bytes into a register whose other bytes are
      // not known would store made-up data.
      if (status != REG_KNOWN)
	return status;
    }
  if (out != nullptr)
    memcpy (out, reg + offset, len);
  if (in != nullptr)
    {
      memcpy (reg + offset, in, len);
      kez_assert (write != NULL);
      write (regcache, regnum, reg);
    }
  return REG_KNOWN;
}

// Reads LEN bytes starting at byte OFFSET, counted in the order in which the register is stored.
// BUF is left untouched when the status is not REG_KNOWN, unlike in the whole-register readers,
// which zero it.
enum register_status
regcache_raw_read_part (struct regcache *regcache, int regnum, int offset,
			int len, kez_byte *buf)
{
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);
  return regcache_xfer_part (regcache, regnum, offset, len, nullptr, buf,
			     regcache_raw_read, regcache_raw_write);
}

// A part smaller than the register becomes a read, a merge and a full write, so it can fetch from
// the target before it stores.
void
regcache_raw_write_part (struct regcache *regcache, int regnum, int offset,
			 int len, const kez_byte *buf)
{
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);
  regcache_xfer_part (regcache, regnum, offset, len, buf, nullptr,
		      regcache_raw_read, regcache_raw_write);
}

enum register_status
regcache_cooked_read_part (struct regcache *regcache, int regnum, int offset,
			   int len, kez_byte *buf)
{
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_cooked_registers);
  return regcache_xfer_part (regcache, regnum, offset, len, nullptr, buf,
			     regcache_cooked_read, regcache_cooked_write);
}

// For a pseudo register both the read and the write back go through the architecture, so one
// partial write may touch several raw registers.
void
regcache_cooked_write_part (struct regcache *regcache, int regnum, int offset,
			    int len, const kez_byte *buf)
{
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_cooked_registers);
  regcache_xfer_part (regcache, regnum, offset, len, buf, nullptr,
		      regcache_cooked_read, regcache_cooked_write);
}

// The way targets deliver register contents into a live cache. It changes the cache alone and
// sends nothing to the target, in contrast to regcache_raw_write. A null BUF reports the register
// as absent, which keeps regcache_raw_read from asking for it again.
void
regcache_raw_supply (struct regcache *regcache, int regnum, const void *buf)
{
  kez_assert (regcache != NULL);
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);
  kez_assert (!regcache->readonly_p);

  void *regbuf = register_buffer (regcache, regnum);
  size_t size = regcache->descr->sizeof_register[regnum];
  if (buf != nullptr)
    {
      memcpy (regbuf, buf, size);
      regcache->register_status[regnum] = REG_KNOWN;
    }
  else
    {
      memset (regbuf, 0, size);
      regcache->register_status[regnum] = REG_ABSENT;
    }
}

// The counterpart of regcache_raw_supply, for targets taking the value to store. It neither
// fetches nor checks the status, so for a register that is not known it copies whatever the buffer
// holds.
void
regcache_raw_collect (const struct regcache *regcache, int regnum, void *buf)
{
  kez_assert (regcache != NULL && buf != NULL);
  kez_assert (regnum >= 0 && regnum < regcache->descr->nr_raw_registers);
  memcpy (buf, register_buffer (regcache, regnum),
	  regcache->descr->sizeof_register[regnum]);
}

/* ------------------------------------------------------------------ */
/* The program counter.  */

CORE_ADDR
regcache_read_pc (struct regcache *regcache)
{
  struct kezarch *kezarch = regcache_arch_of (regcache);
  CORE_ADDR pc_val;

  if (kezarch_read_pc_p (kezarch))
    pc_val = kezarch_read_pc (kezarch, regcache);
  else if (kezarch_pc_regnum (kezarch) >= 0)
    {
      ULONGEST raw_val;
      // Throws a distinct error for an absent register, because the 0 left in raw_val would
      // otherwise pass for an address. Callers can catch ERR_NOT_AVAILABLE specifically.
      if (regcache_cooked_read_unsigned (regcache, kezarch_pc_regnum (kezarch),
					 &raw_val)
	  == REG_ABSENT)
	error_throw (ERR_NOT_AVAILABLE, "PC register is not available");
      // The register may carry bits that are not part of the address; the architecture strips
      // them. This applies to the register path alone, so a dedicated reader has to return a
      // finished address.
      pc_val = kezarch_addr_bits_remove (kezarch, raw_val);
    }
  else
    raise_internal_error (__FILE__, __LINE__,
			  "regcache_read_pc: Unable to find PC");
  return pc_val;
}

// Mirrors regcache_read_pc in its choice of method, with PC stored as given on the register path.
void
regcache_write_pc (struct regcache *regcache, CORE_ADDR pc)
{
  struct kezarch *kezarch = regcache_arch_of (regcache);

  if (kezarch_write_pc_p (kezarch))
    kezarch_write_pc (kezarch, regcache, pc);
  else if (kezarch_pc_regnum (kezarch) >= 0)
    regcache_cooked_write_unsigned (regcache, kezarch_pc_regnum (kezarch), pc);
  else
    raise_internal_error (__FILE__, __LINE__,
			  "regcache_write_pc: Unable to update PC");

  // The cached frames were computed from the old program counter, so they are discarded after
  // either kind of write.
  reinit_frame_cache ();
}

/* ------------------------------------------------------------------ */
/* The remote protocol's places of the registers.  */

long
remote_register_layout (struct kezarch *kezarch,
			std::vector<struct packet_reg> *regs)
{
  int num = kezarch_num_regs (kezarch);
  regs->resize (num);
  std::vector<int> order;
  for (int regnum = 0; regnum < num; regnum++)
    {
      struct packet_reg *r = &(*regs)[regnum];
      r->regnum = regnum;
      // A zero-sized register is given -1, the same mark as one without a remote number, and so
      // takes no space in the packet.
      r->pnum = register_size (kezarch, regnum) != 0
		  ? kezarch_remote_register_number (kezarch, regnum)
		  : -1;
      r->offset = 0;
      r->in_g_packet = 0;
      if (r->pnum >= 0)
	order.push_back (regnum);
    }
  // The stable sort keeps registers that share a remote number in the order of their own numbers,
  // so the layout is deterministic.
  std::stable_sort (order.begin (), order.end (), [&] (int a, int b) {
    return (*regs)[a].pnum < (*regs)[b].pnum;
  });
  long offset = 0;
  for (int regnum : order)
    {
      struct packet_reg *r = &(*regs)[regnum];
      r->offset = offset;
      r->in_g_packet = 1;
      offset += register_size (kezarch, regnum);
    }
  return offset;
}

// Returns 1 and fills PNUM and POFFSET, or returns 0 and leaves both untouched when the register
// has no remote number. REGNUM must be a raw register. The entire layout is recomputed on each
// call, because an offset depends on the sizes of the registers ahead of it.
int
remote_register_number_and_offset (struct kezarch *kezarch, int regnum,
				   int *pnum, int *poffset)
{
  kez_assert (regnum < kezarch_num_regs (kezarch));
  std::vector<struct packet_reg> regs;
  remote_register_layout (kezarch, &regs);
  struct packet_reg *r = &regs[regnum];
  if (r->pnum == -1)
    return 0;
  *pnum = r->pnum;
  *poffset = (int) r->offset;
  return 1;
}

/* ------------------------------------------------------------------ */
/* The dump.  */

static void
dump_register_bytes (struct ui_file *file, const kez_byte *buf, int size,
		     enum bfd_endian byte_order)
{
  stream_printf (file, "0x");
  for (int i = 0; i < size; i++)
    {
      int j = byte_order == BFD_ENDIAN_BIG ? i : size - 1 - i;
      stream_printf (file, "%02x", buf[j]);
    }
}

// Prints a table with one line per register, raw ones first; WHAT_TO_DUMP selects the last column,
// and regcache_dump_none leaves it out. Each column prints its heading and its cells in the same
// place, so a new column needs both branches.
void
regcache_dump (struct regcache *regcache, struct ui_file *file,
	       enum regcache_dump_what what_to_dump)
{
  struct kezarch *kezarch = regcache->descr->kezarch;
  enum bfd_endian byte_order = kezarch_byte_order (kezarch);
  // Footnotes are numbered in the order in which they first occur. A note variable of 0 means not
  // used; once set, every later occurrence shows the same number and the text is printed once
  // below the table.
  int footnote_nr = 0;
  int footnote_register_offset = 0;
  int footnote_register_type_name_null = 0;
  // Offset at which the next register should start if the registers lie end to end.
  long register_offset = 0;
  kez_byte buf[MAX_REGISTER_SIZE];

  kez_assert (
    regcache->descr->nr_cooked_registers
    == (kezarch_num_regs (kezarch) + kezarch_num_pseudo_regs (kezarch)));

  // The pass with regnum -1 prints the heading line.
  for (int regnum = -1; regnum < regcache->descr->nr_cooked_registers;
       regnum++)
    {
      /* Name.  */
      if (regnum < 0)
	stream_printf (file, " %-10s", "Name");
      else
	{
	  const char *p = kezarch_register_name (kezarch, regnum);
	  // Tells a missing name, shown as blank, from an empty one, shown as two quotes.
	  if (p == nullptr)
	    p = "";
	  else if (p[0] == '\0')
	    p = "''";
	  stream_printf (file, " %-10s", p);
	}

      /* Number.  */
      if (regnum < 0)
	stream_printf (file, " %4s", "Nr");
      else
	stream_printf (file, " %4d", regnum);

      /* Relative number.  */
      if (regnum < 0)
	stream_printf (file, " %4s", "Rel");
      else if (regnum < kezarch_num_regs (kezarch))
	stream_printf (file, " %4d", regnum);
      else
	stream_printf (file, " %4d", regnum - kezarch_num_regs (kezarch));

      /* Offset.  */
      if (regnum < 0)
	stream_printf (file, " %6s  ", "Offset");
      else
	{
	  stream_printf (file, " %6ld",
			 regcache->descr->register_offset[regnum]);
	  // Marks a register that does not begin where the one before it ended. The two spaces printed
	  // otherwise take the place of the star and a one-digit number, keeping the columns aligned.
	  if (register_offset != regcache->descr->register_offset[regnum])
	    {
	      if (!footnote_register_offset)
		footnote_register_offset = ++footnote_nr;
	      stream_printf (file, "*%d", footnote_register_offset);
	    }
	  else
	    stream_printf (file, "  ");
	  register_offset = (regcache->descr->register_offset[regnum]
			     + regcache->descr->sizeof_register[regnum]);
	}

      /* Size.  */
      if (regnum < 0)
	stream_printf (file, " %5s ", "Size");
      else
	stream_printf (file, " %5ld",
		       regcache->descr->sizeof_register[regnum]);

      /* Type.  */
      {
	const char *t;
	if (regnum < 0)
	  t = "Type";
	else
	  {
	    static const char blt[] = "builtin_type";
	    t = TYPE_NAME (register_type (kezarch, regnum));
	    if (t == nullptr)
	      {
		if (!footnote_register_type_name_null)
		  footnote_register_type_name_null = ++footnote_nr;
		// Static because t still points at it when the column is printed, after this block has
		// ended.
		static char n[16];
		xsnprintf (n, sizeof n, "*%d",
			   footnote_register_type_name_null);
		t = n;
	      }
	    // Cuts the common prefix to fit the column: builtin_type_int32 is shown as _int32.
	    if (strncmp (t, blt, strlen (blt)) == 0)
	      t += strlen (blt);
	  }
	stream_printf (file, " %-15s", t);
      }

      /* Leading space always present.  */
      stream_printf (file, " ");

      /* Value, raw.  */
      if (what_to_dump == regcache_dump_raw)
	{
	  // Checks the status before reading, so this column shows the cache as it stands: a register
	  // not fetched yet appears as <invalid>, and printing the table causes no fetch.
	  if (regnum < 0)
	    stream_printf (file, "Raw value");
	  else if (regnum >= regcache->descr->nr_raw_registers)
	    stream_printf (file, "<cooked>");
	  else if (regcache_register_status (regcache, regnum) == REG_UNKNOWN)
	    stream_printf (file, "<invalid>");
	  else if (regcache_register_status (regcache, regnum) == REG_ABSENT)
	    stream_printf (file, "<unavailable>");
	  else
	    {
	      regcache_raw_read (regcache, regnum, buf);
	      dump_register_bytes (file, buf,
				   regcache->descr->sizeof_register[regnum],
				   byte_order);
	    }
	}

      /* Value, cooked.  */
      if (what_to_dump == regcache_dump_cooked)
	{
	  if (regnum < 0)
	    stream_printf (file, "Cooked value");
	  else
	    {
	      // Unlike the raw column, this reads for real and may fetch registers from the target,
	      // changing the state that a later raw dump shows.
	      enum register_status status
		= regcache_cooked_read (regcache, regnum, buf);
	      if (status == REG_UNKNOWN)
		stream_printf (file, "<invalid>");
	      else if (status == REG_ABSENT)
		stream_printf (file, "<unavailable>");
	      else
		dump_register_bytes (file, buf,
				     regcache->descr->sizeof_register[regnum],
				     byte_order);
	    }
	}

      /* Group members.  */
      if (what_to_dump == regcache_dump_groups)
	{
	  if (regnum < 0)
	    stream_printf (file, "Groups");
	  else
	    {
	      // Empty before the first group and a comma afterwards, so the list has no leading or
	      // trailing comma.
	      const char *sep = "";
	      for (struct reggroup *group = reggroup_next (kezarch, nullptr);
		   group != nullptr; group = reggroup_next (kezarch, group))
		if (register_in_group (kezarch, regnum, group))
		  {
		    stream_printf (file, "%s%s", sep,
				   reggroup_name_of (group));
		    sep = ",";
		  }
	    }
	}

      /* Remote packet configuration.  */
      if (what_to_dump == regcache_dump_remote)
	{
	  if (regnum < 0)
	    stream_printf (file, "Rmt Nr  g/G Offset");
	  else if (regnum < regcache->descr->nr_raw_registers)
	    {
	      int pnum, poffset;
	      // The two variables are set only when the call returns non-zero; a register outside the
	      // protocol leaves its cell blank.
	      if (remote_register_number_and_offset (kezarch, regnum, &pnum,
						     &poffset))
		stream_printf (file, "%7d %11d", pnum, poffset);
	    }
	}

      stream_printf (file, "\n");
    }

  if (footnote_register_offset)
    stream_printf (file, "*%d: Inconsistent register offsets.\n",
		   footnote_register_offset);
  if (footnote_register_type_name_null)
    stream_printf (file, "*%d: Register type's name NULL.\n",
		   footnote_register_type_name_null);
}

// Shared body of the print commands below. ARGS is null for standard output, or else the name of a
// file, which is opened for writing and so replaces earlier contents. The registers are those of
// the current thread.
static void
regcache_print (char *args, enum regcache_dump_what what_to_dump)
{
  if (args == nullptr)
    regcache_dump (current_thread_regcache (), stdout_stream, what_to_dump);
  else
    {
      struct ui_file *file = stream_open_file (args, "w");
      if (file == nullptr)
	raise_system_error ("maintenance print architecture");
      // Registered before the dump because reading registers can raise an error; the stream is
      // then still closed.
      struct cleanup *cleanups = cleanup_push_stream_delete (file);
      regcache_dump (current_thread_regcache (), file, what_to_dump);
      cleanup_run_to (cleanups);
    }
}

// The table without a value column, so the layout can be examined without reading any register
// contents.
static void
maintenance_print_registers (char *args, int)
{
  regcache_print (args, regcache_dump_none);
}

static void
maintenance_print_raw_registers (char *args, int)
{
  regcache_print (args, regcache_dump_raw);
}

static void
maintenance_print_cooked_registers (char *args, int)
{
  regcache_print (args, regcache_dump_cooked);
}

static void
maintenance_print_register_groups (char *args, int)
{
  regcache_print (args, regcache_dump_groups);
}

static void
maintenance_print_remote_registers (char *args, int)
{
  regcache_print (args, regcache_dump_remote);
}

// Throws away the caches of all threads, so the next read of any register asks the target again.
// The message appears just for a command typed by the user.
static void
reg_flush_command (char *, int from_tty)
{
  invalidate_all_regcaches ();
  if (from_tty)
    stdout_printf ("Register cache flushed.\n");
}

void
_initialize_regcache (void)
{
  // Must come before the first use of regcache_descr, which looks layouts up under this key.
  regcache_descr_handle = kezarch_data_register_post (init_regcache_descr);

  // Keeps the live caches in step with events elsewhere: a change of target empties them, and a
  // renamed thread keeps its contents under the new identity.
  observer_attach_target_changed (regcache_observer_target_changed);
  observer_attach_thread_ptid_changed (regcache_thread_ptid_changed);

  install_top_cmd ("flushregs", COMMAND_MAINTENANCE, reg_flush_command,
		   "Force kez to flush its register cache (maintainer "
		   "command)");

  install_cmd ("registers", COMMAND_MAINTENANCE, maintenance_print_registers,
	       "Print the internal register configuration.\n"
	       "Takes an optional file parameter.",
	       &maintenance_print_commands);
  install_cmd ("raw-registers", COMMAND_MAINTENANCE,
	       maintenance_print_raw_registers,
	       "Print the internal register configuration including raw "
	       "values.\nTakes an optional file parameter.",
	       &maintenance_print_commands);
  install_cmd ("cooked-registers", COMMAND_MAINTENANCE,
	       maintenance_print_cooked_registers,
	       "Print the internal register configuration including cooked "
	       "values.\nTakes an optional file parameter.",
	       &maintenance_print_commands);
  install_cmd ("register-groups", COMMAND_MAINTENANCE,
	       maintenance_print_register_groups,
	       "Print the internal register configuration including each "
	       "register's group.\nTakes an optional file parameter.",
	       &maintenance_print_commands);
  install_cmd ("remote-registers", COMMAND_MAINTENANCE,
	       maintenance_print_remote_registers,
	       "Print the internal register configuration including each "
	       "register's\nremote register number and buffer offset in the "
	       "g/G packets.\nTakes an optional file parameter.",
	       &maintenance_print_commands);
}
