/* The data cache of each address space, and the "stack-cache" and
   "code-cache" settings.  */
#include "dcache.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "progspace.h"
#include "cli/cli-decode.h"

// Key of the slot in which an address space holds its cache. The slot stays empty until
// target_dcache_get_or_init first fills it, so plain readers have to expect null. The key is
// registered in _initialize_target_dcache, which has to run before the lookups below.
static const struct aspace_slot_key *target_dcache_aspace_key;

// Registered together with the key, so that the slot's cache is released by the slot mechanism and
// needs no other owner.
static void
target_dcache_cleanup (struct address_space *, void *arg)
{
  dcache_free ((struct dcache *) arg);
}

static struct address_space *
current_aspace (void)
{
  return current_program_space != nullptr ? current_program_space->aspace
					  : nullptr;
}

// Asks whether a cache exists without creating one, unlike target_dcache_get_or_init. Having no
// current program space also gives 0.
int
target_dcache_init_p (void)
{
  struct address_space *aspace = current_aspace ();
  return aspace != nullptr
	 && aspace_slot_get (aspace, target_dcache_aspace_key) != nullptr;
}

struct dcache *
target_dcache_get (void)
{
  struct address_space *aspace = current_aspace ();
  if (aspace == nullptr)
    return nullptr;
  return (struct dcache *) aspace_slot_get (aspace, target_dcache_aspace_key);
}

struct dcache *
target_dcache_get_or_init (void)
{
  struct address_space *aspace = current_aspace ();
  // Here a missing address space is a caller's error, not a null result as in target_dcache_get,
  // because a new cache would have no slot to live in.
  kez_assert (aspace != NULL);
  struct dcache *dcache
    = (struct dcache *) aspace_slot_get (aspace, target_dcache_aspace_key);
  if (dcache == nullptr)
    {
      dcache = dcache_new ();
      aspace_slot_set (aspace, target_dcache_aspace_key, dcache);
    }
  return dcache;
}

// Goes through target_dcache_get, so it does not create a cache just to empty it.
void
target_dcache_invalidate_current (void)
{
  struct dcache *dcache = target_dcache_get ();
  if (dcache != nullptr)
    dcache_invalidate (dcache);
}

/* The user's copies and the effective values.  */
static int stack_cache_enabled_1 = 1;
// The effective value. It still holds the old setting when the set hook runs, which is how the
// hook notices a change.
static int stack_cache_enabled_p = 1;
static int code_cache_enabled_1 = 1;
static int code_cache_enabled_p = 1;

int
stack_cache_enabled (void)
{
  return stack_cache_enabled_p;
}

int
code_cache_enabled (void)
{
  return code_cache_enabled_p;
}

// When the setting goes from on to off, the _1 copy is 0 while the _p value is still 1, so the
// cache is dropped and _p then becomes 0. Setting "off" again finds 0 on both sides and keeps the
// cached contents.
static void
set_stack_cache (char *, int, struct cmd_list_element *)
{
  if (stack_cache_enabled_p != stack_cache_enabled_1)
    target_dcache_invalidate_current ();
  stack_cache_enabled_p = stack_cache_enabled_1;
}

static void
show_stack_cache (struct ui_file *file, int, struct cmd_list_element *,
		  const char *value)
{
  stream_printf (file, "Cache use for stack accesses is %s.\n", value);
}

// Both settings act on the one cache of the address space, so a change here drops cached stack
// contents too.
static void
set_code_cache (char *, int, struct cmd_list_element *)
{
  if (code_cache_enabled_p != code_cache_enabled_1)
    target_dcache_invalidate_current ();
  code_cache_enabled_p = code_cache_enabled_1;
}

static void
show_code_cache (struct ui_file *file, int, struct cmd_list_element *,
		 const char *value)
{
  stream_printf (file, "Cache use for code accesses is %s.\n", value);
}

void
_initialize_target_dcache (void)
{
  install_setshow_boolean_cmd (
    "stack-cache", COMMAND_SUPPORT, &stack_cache_enabled_1,
    "Set cache use for stack access.", "Show cache use for stack access.",
    "When on, use the target memory cache for all "
    "stack access, regardless of any\n"
    "configured memory regions.  This improves "
    "remote performance significantly.\n"
    "By default, caching for stack access is on.",
    set_stack_cache, show_stack_cache, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "code-cache", COMMAND_SUPPORT, &code_cache_enabled_1,
    "Set cache use for code segment access.",
    "Show cache use for code segment access.",
    "When on, use the target memory cache for all "
    "code segment accesses,\n"
    "regardless of any configured memory regions.  "
    "This improves remote\n"
    "performance significantly.  By default, "
    "caching for code segment\n"
    "access is on.",
    set_code_cache, show_code_cache, &set_commands, &show_commands);
  target_dcache_aspace_key
    = aspace_slot_register (nullptr, target_dcache_cleanup);
}
