/* Register caches: one per thread, laid out by a target description.  */
#ifndef KEZSTUB_REGCACHE_H
#define KEZSTUB_REGCACHE_H

#include "common-types.h"

#include <string>

struct target_desc;
struct thread_info;

enum register_status
{
  REG_UNAVAILABLE = 0,
  REG_VALID = 1
};

struct regcache
{
  const target_desc *tdesc;
  /* Fetched from the target and not yet written back.  */
  bool registers_valid;
  bool registers_owned;
  unsigned char *registers;
  /* One byte per register; none for a cache laid over a caller's block.  */
  unsigned char *register_status;
};

regcache *new_register_cache (const target_desc *desc);
/* A cache over the caller's BLOCK, neither owning it nor keeping status.  */
regcache *register_cache_over (const target_desc *desc, unsigned char *block);
void free_register_cache (regcache *cache);

regcache *thread_registers (thread_info *thread, bool fetch);
void flush_thread_registers (thread_info *thread);
void flush_process_registers (int pid);
void flush_current_process_registers ();
void release_all_registers ();

void regcache_cpy (regcache *dst, const regcache *src);

/* The whole cache as hexadecimal text ("xx" for unavailable bytes).  */
std::string registers_to_text (const regcache *cache);
/* Sets the whole cache from TEXT; false, with nothing changed, when TEXT
   is not the size of the cache.  */
bool registers_from_text (regcache *cache, const char *text);

void store_register_value (regcache *cache, int n, const void *bytes);
void store_register_zero (regcache *cache, int n);
void store_register_value_by_name (regcache *cache, const char *name,
				   const void *bytes);
void store_register_block (regcache *cache, const void *block);
void fetch_register_value (const regcache *cache, int n, void *out);
std::string fetch_register_text (const regcache *cache, int n);
void fetch_register_value_by_name (const regcache *cache, const char *name,
				   void *out);

CORE_ADDR regcache_read_pc (regcache *cache);
void regcache_write_pc (regcache *cache, CORE_ADDR pc);

#endif
