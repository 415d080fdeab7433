/* Virtual frames for functions that were left by tail calls: between a
   frame unwound through call-frame information (the bottom frame) and
   its real caller, one frame for each function known to have made a tail
   call on the way, as the call sites that the symbol tables record tell
   them.  */

#include "dwarf2-frame.h"
#include "init.h"
#include "block.h"
#include "call-site.h"
#include "cleanups.h"
#include "cli/cli-decode.h"
#include "exceptions.h"
#include "frame.h"
#include "frame-unwind.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "symbol.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "common/common-utils.h"

#include <hashtab.h>
#include <libiberty.h>

#include <unordered_set>
#include <vector>

unsigned int entry_value_debug_level = 0;

/* ------------------------------------------------------------------ */
/* The chains of tail calls, from the call sites the symbol tables
   record.  */

const char *
function_name_at (CORE_ADDR addr)
{
  struct bound_minimal_symbol msym = minsym_lookup_by_pc (addr);
  return msym.minsym == nullptr ? "???" : minsym_print_name (msym.minsym);
}

/* The address of the function that CALL_SITE of CALL_SITE_ARCH calls as
   the call site alone tells it: the minimal symbol of its physical name,
   or its physical address relocated.  An error of kind ERR_NO_ENTRY_VALUE
   when the target is not given, is a DWARF block (which needs a frame),
   or names no function found.  */
CORE_ADDR
call_site_target_address_without_frame (struct kezarch *call_site_arch,
					struct call_site *call_site)
{
  switch (call_site->target_kind)
    {
    case CALL_SITE_TARGET_DWARF_BLOCK:
      {
	if (call_site->target.dwarf_block == nullptr)
	  error_throw (
	    ERR_NO_ENTRY_VALUE,
	    "DW_AT_GNU_call_site_target is not specified at %s in %s",
	    format_target_address (call_site_arch, call_site->pc),
	    function_name_at (call_site->pc - 1));
	error_throw (ERR_NO_ENTRY_VALUE,
		     "DW_AT_GNU_call_site_target DWARF block resolving "
		     "requires known frame which is currently not "
		     "available at %s in %s",
		     format_target_address (call_site_arch, call_site->pc),
		     function_name_at (call_site->pc - 1));
      }

    case CALL_SITE_TARGET_PHYSNAME:
      {
	const char *physname = call_site->target.physname;
	struct bound_minimal_symbol msym
	  = minsym_lookup_by_name (physname, nullptr, nullptr);
	if (msym.minsym == nullptr)
	  error_throw (ERR_NO_ENTRY_VALUE,
		       "Cannot find function \"%s\" for a call site target "
		       "at %s in %s",
		       physname,
		       format_target_address (call_site_arch, call_site->pc),
		       function_name_at (call_site->pc - 1));
	return bound_minsym_address (msym);
      }

    case CALL_SITE_TARGET_PHYSADDR:
      return call_site->target.physaddr;

    default:
      raise_internal_error (__FILE__, __LINE__,
			    "invalid call site target kind");
    }
}

struct call_site *
func_addr_to_tail_call_list (struct kezarch *arch, CORE_ADDR addr)
{
  struct symbol *sym = function_symbol_at_pc (addr);
  if (sym == nullptr || BLOCK_START (SYMBOL_BLOCK_VALUE (sym)) != addr)
    error_throw (ERR_NO_ENTRY_VALUE,
		 "DW_TAG_GNU_call_site resolving failed to find function "
		 "name for address %s",
		 format_target_address (arch, addr));

  struct type *type = SYMBOL_TYPE (sym);
  kez_assert (TYPE_CODE (type) == TYPE_CODE_FUNC);
  kez_assert (TYPE_SPECIFIC_KIND (type) == TYPE_SPECIFIC_FUNC);
  if (TYPE_FUNC_SPECIFIC (type) == nullptr)
    return nullptr;
  return (struct call_site *) TYPE_FUNC_SPECIFIC (type)->tail_call_list;
}

static void
tailcall_dump (struct kezarch *arch, const struct call_site *call_site)
{
  stream_printf (stdlog_stream, " %s(%s)",
		 format_target_address (arch, call_site->pc),
		 function_name_at (call_site->pc - 1));
}

static struct tail_call_chain *
chain_new (const std::vector<struct call_site *> &sites)
{
  size_t n = sites.size ();
  struct tail_call_chain *chain = (struct tail_call_chain *) common_xzalloc (
    sizeof (*chain) + (n > 0 ? n - 1 : 0) * sizeof (struct call_site *));
  chain->length = n;
  chain->callers = chain->callees = n;
  for (size_t i = 0; i < n; i++)
    chain->call_site[i] = sites[i];
  return chain;
}

/* Intersect the candidate *RESULTP with the chain in CHAIN.  */
static void
chain_candidate (struct kezarch *arch, struct tail_call_chain **resultp,
		 const std::vector<struct call_site *> &chain)
{
  unsigned int length = chain.size ();

  if (*resultp == nullptr)
    {
      *resultp = chain_new (chain);
      if (entry_value_debug_level)
	{
	  stream_printf (stdlog_stream, "tailcall: initial:");
	  for (unsigned int idx = 0; idx < length; idx++)
	    tailcall_dump (arch, chain[idx]);
	  stream_printf (stdlog_stream, "\n");
	}
      return;
    }

  if (entry_value_debug_level)
    {
      stream_printf (stdlog_stream, "tailcall: compare:");
      for (unsigned int idx = 0; idx < length; idx++)
	tailcall_dump (arch, chain[idx]);
      stream_printf (stdlog_stream, "\n");
    }

  struct tail_call_chain *result = *resultp;
  unsigned int idx;
  for (idx = 0; idx < length && idx < result->callers; idx++)
    if (result->call_site[idx] != chain[idx])
      break;
  result->callers = idx;

  for (idx = 0; idx < length && idx < result->callees; idx++)
    if (result->call_site[result->length - 1 - idx] != chain[length - 1 - idx])
      break;
  result->callees = idx;

  if (entry_value_debug_level)
    {
      stream_printf (stdlog_stream, "tailcall: reduced:");
      for (idx = 0; idx < result->callers; idx++)
	tailcall_dump (arch, result->call_site[idx]);
      stream_printf (stdlog_stream, " |");
      for (idx = 0; idx < result->callees; idx++)
	tailcall_dump (
	  arch, result->call_site[result->length - result->callees + idx]);
      stream_printf (stdlog_stream, "\n");
    }

  if (result->callers == 0 && result->callees == 0)
    {
      /* No common part: the chain is ambiguous.  */
      free (result);
      *resultp = nullptr;
      return;
    }

  kez_assert (result->callers + result->callees < result->length);
}

/* The chain of tail calls of ARCH from the call site at CALLER_PC to the
   function containing CALLEE_PC: the call sites common to every way
   there, a new chain the caller frees, null when no way is found.  An
   error of kind ERR_NO_ENTRY_VALUE when CALLEE_PC is in no function or a
   call site's target cannot be told.  */
static struct tail_call_chain *
call_site_find_chain_1 (struct kezarch *arch, CORE_ADDR caller_pc,
			CORE_ADDR callee_pc)
{
  CORE_ADDR save_callee_pc = callee_pc;
  struct tail_call_chain *retval = nullptr;
  struct call_site *call_site;

  callee_pc = function_start_at_pc (callee_pc);
  if (callee_pc == 0)
    error_throw (ERR_NO_ENTRY_VALUE, "Unable to find function for PC %s",
		 format_target_address (arch, save_callee_pc));

  std::unordered_set<CORE_ADDR> addr_hash;
  std::vector<struct call_site *> chain;
  struct cleanup *back = cleanup_push (
    [] (void *p) { free (*(struct tail_call_chain **) p); }, &retval);

  /* The first call site is the caller's own: it is not part of the
     chain.  A caller without one (most of them, without call-site
     information) ends the search quietly unless the search is traced:
     the error saying why would only be caught and dropped.  */
  call_site = call_site_find (caller_pc);
  if (call_site == nullptr && !entry_value_debug_level)
    {
      cleanup_discard_to (back);
      return nullptr;
    }
  if (call_site == nullptr)
    call_site = call_site_at_pc (arch, caller_pc);

  while (1)
    {
      CORE_ADDR target_func_addr;
      struct call_site *target_call_site;

      QUIT;
      target_func_addr
	= call_site_target_address_without_frame (arch, call_site);
      if (target_func_addr == callee_pc)
	{
	  chain_candidate (arch, &retval, chain);
	  if (retval == nullptr)
	    break;

	  /* Nothing is descended into from the callee.  */
	  target_call_site = nullptr;
	}
      else
	target_call_site
	  = func_addr_to_tail_call_list (arch, target_func_addr);

      /* Visit the first call site of the list not on the chain yet.  */
      auto visit = [&] (struct call_site *site) {
	for (; site != nullptr; site = site->tail_call_next)
	  if (addr_hash.insert (site->pc).second)
	    {
	      chain.push_back (site);
	      return true;
	    }
	return false;
      };

      /* Otherwise go back to the last call site whose function has
	 another tail call.  */
      if (!visit (target_call_site))
	while (!chain.empty ())
	  {
	    struct call_site *last = chain.back ();
	    chain.pop_back ();
	    kez_assert (addr_hash.count (last->pc) != 0);
	    addr_hash.erase (last->pc);
	    if (visit (last->tail_call_next))
	      break;
	  }

      if (chain.empty ())
	call_site = nullptr;
      else
	call_site = chain.back ();

      if (call_site == nullptr)
	break;
    }

  if (retval == nullptr)
    error_throw (
      ERR_NO_ENTRY_VALUE,
      "There are no unambiguously determinable intermediate "
      "callers or callees between caller function \"%s\" at %s "
      "and callee function \"%s\" at %s",
      function_name_at (caller_pc), format_target_address (arch, caller_pc),
      function_name_at (callee_pc), format_target_address (arch, callee_pc));

  cleanup_discard_to (back);
  return retval;
}

/* The chain of tail calls from CALLER_PC to CALLEE_PC as
   call_site_find_chain_1 finds it, or null when it cannot be told (why
   is told to the user when entry-value debugging is on); other errors
   propagate.  */
struct tail_call_chain *
find_tail_call_chain (struct kezarch *arch, CORE_ADDR caller_pc,
		      CORE_ADDR callee_pc)
{
  struct tail_call_chain *retval = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    retval = call_site_find_chain_1 (arch, caller_pc, callee_pc);
  });
  if (rec.reason < 0)
    {
      if (rec.error == ERR_NO_ENTRY_VALUE)
	{
	  if (entry_value_debug_level)
	    exception_report (stdout_stream, rec);
	  return nullptr;
	}
      exception_raise (rec);
    }
  return retval;
}

/* ------------------------------------------------------------------ */
/* The virtual frames of a chain.  */

struct tail_chain_cache
{
  /* The frame whose caller is the first virtual frame.  */
  struct stack_frame *next_bottom_frame;
  /* Held by the bottom frame's cache and by each virtual frame.  */
  int refc;
  struct tail_call_chain *chain;
  /* Number of virtual frames, above zero.  */
  int chain_levels;
  /* The real caller's pc and stack pointer.  */
  CORE_ADDR prev_pc;
  unsigned int prev_sp_p : 1;
  CORE_ADDR prev_sp;
  /* CFA minus stack pointer at the entry of the tail-called functions.  */
  LONGEST entry_cfa_sp_offset;
};

static htab_t cache_htab;

static hashval_t
cache_hash (const void *arg)
{
  const struct tail_chain_cache *cache = (const struct tail_chain_cache *) arg;
  return htab_hash_pointer (cache->next_bottom_frame);
}

static int
cache_eq (const void *arg1, const void *arg2)
{
  const struct tail_chain_cache *cache1
    = (const struct tail_chain_cache *) arg1;
  const struct tail_chain_cache *cache2
    = (const struct tail_chain_cache *) arg2;
  return cache1->next_bottom_frame == cache2->next_bottom_frame;
}

static struct tail_chain_cache *
cache_new_ref1 (struct stack_frame *next_bottom_frame)
{
  struct tail_chain_cache *cache
    = (struct tail_chain_cache *) common_xzalloc (sizeof (*cache));
  cache->next_bottom_frame = next_bottom_frame;
  cache->refc = 1;

  void **slot = htab_find_slot (cache_htab, cache, INSERT);
  kez_assert (*slot == NULL);
  *slot = cache;
  return cache;
}

static void
cache_ref (struct tail_chain_cache *cache)
{
  kez_assert (cache->refc > 0);
  cache->refc++;
}

static void
cache_unref (struct tail_chain_cache *cache)
{
  kez_assert (cache->refc > 0);
  if (--cache->refc == 0)
    {
      kez_assert (htab_find_slot (cache_htab, cache, NO_INSERT) != NULL);
      htab_remove_elt (cache_htab, cache);
      free (cache->chain);
      free (cache);
    }
}

void
tailcall_cache_release (void *tailcall_cache)
{
  cache_unref ((struct tail_chain_cache *) tailcall_cache);
}

/* Levels between THIS_FRAME and the bottom frame of CACHE: -1 for the
   bottom frame itself, 0 for the first virtual frame.  */
static int
existing_next_levels (struct stack_frame *this_frame,
		      struct tail_chain_cache *cache)
{
  int retval = (frame_level_of (this_frame)
		- frame_level_of (cache->next_bottom_frame) - 1);
  kez_assert (retval >= -1);
  return retval;
}

/* The number of virtual frames CHAIN shows: all of it when it is fully
   determined, else its known ends.  */
static int
pretended_chain_levels (struct tail_call_chain *chain)
{
  int chain_levels;

  if (chain->callers == chain->length && chain->callees == chain->length)
    return chain->length;

  chain_levels = chain->callers + chain->callees;
  kez_assert (chain_levels < (int) chain->length);
  return chain_levels;
}

/* The cache of the chain THIS_FRAME (a virtual frame or the bottom frame)
   belongs to, or null.  */
static struct tail_chain_cache *
cache_find (struct stack_frame *fi)
{
  while (frame_unwinder_is (fi, &tailcall_frame_unwind))
    {
      fi = frame_next_of (fi);
      kez_assert (fi != NULL);
    }

  struct tail_chain_cache search;
  search.next_bottom_frame = fi;
  void **slot = htab_find_slot (cache_htab, &search, NO_INSERT);
  if (slot == nullptr)
    return nullptr;

  struct tail_chain_cache *cache = (struct tail_chain_cache *) *slot;
  kez_assert (cache != NULL);
  return cache;
}

static int
tailcall_frame_sniffer (const struct frame_unwinder *,
			struct stack_frame *this_frame, void **this_cache)
{
  struct stack_frame *next_frame = frame_next_of (this_frame);
  if (next_frame == nullptr)
    return 0;

  struct tail_chain_cache *cache = cache_find (next_frame);
  if (cache == nullptr)
    return 0;

  cache_ref (cache);

  int next_levels = existing_next_levels (this_frame, cache);

  /* NEXT_LEVELS is -1 only for the bottom frame itself.  */
  kez_assert (next_levels >= 0);
  kez_assert (next_levels <= cache->chain_levels);

  if (next_levels == cache->chain_levels)
    {
      /* The real caller: its own unwinder takes it.  */
      cache_unref (cache);
      return 0;
    }

  *this_cache = cache;
  return 1;
}

static void
tailcall_frame_this_id (struct stack_frame *this_frame, void **this_cache,
			struct frame_id *this_id)
{
  struct tail_chain_cache *cache = (struct tail_chain_cache *) *this_cache;
  struct stack_frame *next_frame;

  /* Tail-call frames are never the innermost one.  */
  next_frame = frame_next_of (this_frame);
  kez_assert (next_frame != NULL);

  *this_id = get_frame_id (next_frame);
  (*this_id).code_addr = get_frame_pc (this_frame);
  (*this_id).code_addr_p = 1;
  (*this_id).artificial_depth
    = (cache->chain_levels - existing_next_levels (this_frame, cache));
  kez_assert ((*this_id).artificial_depth > 0);
}

/* The pc THIS_FRAME's caller has: a call site of the chain, or the real
   caller's pc.  */
static CORE_ADDR
pretend_pc (struct stack_frame *this_frame, struct tail_chain_cache *cache)
{
  int next_levels = existing_next_levels (this_frame, cache);
  struct tail_call_chain *chain = cache->chain;

  kez_assert (chain != NULL);

  next_levels++;
  kez_assert (next_levels >= 0);

  if (next_levels < (int) chain->callees)
    return call_site_return_pc (
      chain->call_site[chain->length - next_levels - 1]);
  next_levels -= chain->callees;

  /* The callee side may already cover the whole chain.  */
  if (chain->callees != chain->length)
    {
      if (next_levels < (int) chain->callers)
	return call_site_return_pc (
	  chain->call_site[chain->callers - next_levels - 1]);
      next_levels -= chain->callers;
    }

  kez_assert (next_levels == 0);
  return cache->prev_pc;
}

struct value *
tailcall_prev_register_first (struct stack_frame *this_frame,
			      void **tailcall_cachep, int regnum)
{
  struct tail_chain_cache *cache
    = (struct tail_chain_cache *) *tailcall_cachep;
  struct kezarch *this_arch = frame_get_arch (this_frame);
  CORE_ADDR addr;

  if (regnum == kezarch_pc_regnum (this_arch))
    addr = pretend_pc (this_frame, cache);
  else if (cache->prev_sp_p && regnum == kezarch_sp_regnum (this_arch))
    {
      int next_levels = existing_next_levels (this_frame, cache);

      if (next_levels == cache->chain_levels - 1)
	addr = cache->prev_sp;
      else
	addr = cfi_frame_cfa (this_frame) - cache->entry_cfa_sp_offset;
    }
  else
    return nullptr;

  return unwound_value_address (this_frame, regnum, addr);
}

static struct value *
tailcall_frame_prev_register (struct stack_frame *this_frame,
			      void **this_cache, int regnum)
{
  struct tail_chain_cache *cache = (struct tail_chain_cache *) *this_cache;

  kez_assert (this_frame != cache->next_bottom_frame);

  struct value *val
    = tailcall_prev_register_first (this_frame, this_cache, regnum);
  if (val != nullptr)
    return val;

  return unwound_value_from_register (this_frame, regnum, regnum);
}

void
dwarf2_tailcall_sniffer_first (struct stack_frame *this_frame,
			       void **tailcall_cachep,
			       const LONGEST *entry_cfa_sp_offsetp)
{
  CORE_ADDR prev_pc = 0, prev_sp = 0;
  int prev_sp_p = 0;
  CORE_ADDR this_pc;
  struct kezarch *prev_arch;
  struct tail_call_chain *chain = nullptr;
  struct tail_chain_cache *cache;

  kez_assert (*tailcall_cachep == NULL);

  /* The pc inside the function, not the address after a call.  */
  this_pc = frame_pc_in_block (this_frame);

  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    int sp_regnum;

    prev_arch = frame_unwind_arch (this_frame);

    /* Not memoised in the frame: its unwinder is still being set
	 up.  */
    prev_pc = kezarch_unwind_pc (prev_arch, this_frame);

    /* A chain of length 0 is a direct call.  */
    chain = find_tail_call_chain (prev_arch, prev_pc, this_pc);

    if (entry_cfa_sp_offsetp != nullptr && chain != nullptr)
      {
	sp_regnum = kezarch_sp_regnum (prev_arch);
	if (sp_regnum != -1)
	  {
	    prev_sp = unwound_register_unsigned (this_frame, sp_regnum);
	    prev_sp_p = 1;
	  }
      }
  });
  if (rec.reason < 0)
    {
      if (entry_value_debug_level)
	exception_report (stdout_stream, rec);
      free (chain);
      return;
    }

  /* Ambiguous unwind or a direct call: no virtual frames.  */
  if (chain == nullptr || chain->length == 0)
    {
      free (chain);
      return;
    }

  cache = cache_new_ref1 (this_frame);
  *tailcall_cachep = cache;
  cache->chain = chain;
  cache->prev_pc = prev_pc;
  cache->chain_levels = pretended_chain_levels (cache->chain);
  cache->prev_sp_p = prev_sp_p;
  if (cache->prev_sp_p)
    {
      cache->prev_sp = prev_sp;
      cache->entry_cfa_sp_offset = *entry_cfa_sp_offsetp;
    }

  kez_assert (cache->chain_levels > 0);
}

static void
tailcall_frame_dealloc_cache (struct stack_frame *, void *this_cache)
{
  cache_unref ((struct tail_chain_cache *) this_cache);
}

/* The architecture of the virtual frames is the bottom frame's.  */
static struct kezarch *
tailcall_frame_prev_arch (struct stack_frame *, void **this_prologue_cache)
{
  struct tail_chain_cache *cache
    = (struct tail_chain_cache *) *this_prologue_cache;
  return frame_get_arch (cache->next_bottom_frame);
}

const struct frame_unwinder tailcall_frame_unwind = {
  TAILCALL_FRAME,
  frame_default_stop_reason,
  tailcall_frame_this_id,
  tailcall_frame_prev_register,
  nullptr,
  tailcall_frame_sniffer,
  tailcall_frame_dealloc_cache,
  tailcall_frame_prev_arch,
};

static void
show_entry_values_debug (struct ui_file *file, int, struct cmd_list_element *,
			 const char *value)
{
  stream_printf (file, "Entry values and tail call frames debugging is %s.\n",
		 value);
}

void
_initialize_dwarf2_frame_tailcall (void)
{
  cache_htab
    = htab_create_alloc (50, cache_hash, cache_eq, nullptr, xcalloc, free);
  install_setshow_zuinteger_cmd ("entry-values", COMMAND_MAINTENANCE,
				 &entry_value_debug_level,
				 "Set entry values and tail call frames "
				 "debugging.",
				 "Show entry values and tail call frames "
				 "debugging.",
				 "When non-zero, the process of determining "
				 "parameter values from function entry point "
				 "and tail call frames will be printed.",
				 nullptr, show_entry_values_debug,
				 &set_debug_commands, &show_debug_commands);
}
