/* Register caches.  */
#include "regcache.h"

#include "inferiors.h"
#include "remote-hex.h"
#include "target.h"
#include "tdesc.h"
#include "utils.h"

#include <cstdlib>
#include <cstring>

// Keeps a byte block per thread that mirrors the registers of the target, laid out by the offsets
// and sizes of a target description. thread_registers makes the block on first need and fills it
// from the target; callers then read or change it in memory, and flush_thread_registers writes it
// back. registers_valid carries that cycle: a fetch sets it and a flush clears it, so the next
// fetch reads afresh. Both directions switch current_thread to the wanted thread for the target
// call and restore it afterwards.
regcache *
new_register_cache (const target_desc *desc)
{
  stub_assert_as (desc->registers_size != 0, __func__,
		  "tdesc->registers_size != 0");
  // The braces zero the fields, so registers_valid starts false and the first fetch goes to the
  // target. The description is kept by pointer and must outlive the cache.
  regcache *c = new regcache{};
  c->tdesc = desc;
  c->registers_owned = true;
  c->registers
    = static_cast<unsigned char *> (stub_xcalloc (1, desc->registers_size));
  c->register_status
    = static_cast<unsigned char *> (stub_xcalloc (1, desc->num_registers ()));
  return c;
}

regcache *
register_cache_over (const target_desc *desc, unsigned char *block)
{
  // Zeroed fields leave registers_owned false and register_status null: free_register_cache then
  // spares BLOCK, and registers_to_text takes each register as valid. BLOCK must outlive the
  // cache.
  regcache *c = new regcache{};
  c->tdesc = desc;
  c->registers = block;
  return c;
}

void
free_register_cache (regcache *cache)
{
  // release_all_registers passes null for a thread that never had a cache.
  if (cache == nullptr)
    return;
  if (cache->registers_owned)
    free (cache->registers);
  free (cache->register_status);
  delete cache;
}

regcache *
thread_registers (thread_info *thread, bool fetch)
{
  if (thread->regs == nullptr)
    {
      process_info *p = process_of_thread (thread);
      if (p == nullptr || p->tdesc == nullptr)
	stub_fatal ("no target description");
      thread->regs = new_register_cache (p->tdesc);
    }
  regcache *c = thread->regs;
  // Without FETCH the caller may get old or zero bytes. registers_valid then stays as it was, and
  // a flush skips a cache that is not valid.
  if (fetch && !c->registers_valid)
    {
      thread_info *saved = current_thread;
      current_thread = thread;
      if (the_target != nullptr && the_target->fetch_registers != nullptr)
	the_target->fetch_registers (c, -1);
      current_thread = saved;
      c->registers_valid = true;
    }
  return c;
}

void
flush_thread_registers (thread_info *thread)
{
  regcache *c = thread->regs;
  // Nothing is written for a cache that was never fetched or is already flushed, so values stored
  // in such a cache do not reach the target.
  if (c == nullptr || !c->registers_valid)
    return;
  thread_info *saved = current_thread;
  current_thread = thread;
  if (the_target != nullptr && the_target->store_registers != nullptr)
    the_target->store_registers (c, -1);
  current_thread = saved;
  c->registers_valid = false;
}

void
flush_process_registers (int pid)
{
  thread_for_each ([&] (thread_info *t) {
    if (thread_id_pid (t->id) == pid)
      flush_thread_registers (t);
  });
}

void
flush_current_process_registers ()
{
  if (current_thread != nullptr)
    flush_process_registers (thread_id_pid (current_thread->id));
}

void
release_all_registers ()
{
  // The flush comes before the free because changed values exist only in the cache. The null
  // pointer makes thread_registers build a new cache later.
  thread_for_each ([] (thread_info *t) {
    flush_thread_registers (t);
    free_register_cache (t->regs);
    t->regs = nullptr;
  });
}

void
regcache_cpy (regcache *dst, const regcache *src)
{
  stub_assert (src != nullptr);
  stub_assert (dst != nullptr);
  // The pointers are compared, not the contents: two equal descriptions at different addresses
  // fail here.
  stub_assert_as (src->tdesc == dst->tdesc, __func__,
		  "src->tdesc == dst->tdesc");
  stub_assert (src != dst);
  memcpy (dst->registers, src->registers, src->tdesc->registers_size);
  if (src->register_status != nullptr && dst->register_status != nullptr)
    memcpy (dst->register_status, src->register_status,
	    src->tdesc->num_registers ());
  dst->registers_valid = src->registers_valid;
}

std::string
registers_to_text (const regcache *cache)
{
  const target_desc *d = cache->tdesc;
  std::string text;
  text.reserve (d->registers_size * 2);
  for (int i = 0; i < d->num_registers (); i++)
    {
      const reg_desc &r = d->reg_defs[i];
      // Sizes and offsets are in bits: a 64-bit register at offset 128 is 8 bytes from byte 16, or
      // 16 digits of text.
      int size = r.size / 8;
      const unsigned char *p = cache->registers + r.offset / 8;
      bool valid = cache->register_status == nullptr
		   || cache->register_status[i] == REG_VALID;
      for (int b = 0; b < size; b++)
	{
	  if (valid)
	    {
	      text += (char) hex_digit_char (p[b] >> 4);
	      text += (char) hex_digit_char (p[b]);
	    }
	  else
	    text += "xx";
	}
    }
  return text;
}

bool
registers_from_text (regcache *cache, const char *text)
{
  /* Two hexadecimal digits a byte: the counts are of digits.  */
  int expected = cache->tdesc->registers_size * 2;
  int len = (int) strlen (text);
  if (len != expected)
    {
      stub_warning ("Wrong sized register packet (expected %d hexadecimal "
		    "digits, got %d)",
		    expected, len);
      return false;
    }
  hex_to_bytes (text, cache->registers, len / 2);
  return true;
}

// Null BYTES means the value is not available: the block gets zeros and the status says so.
// store_register_zero stores the same zeros as a real value. N must be an index within the
// description.
void
store_register_value (regcache *cache, int n, const void *bytes)
{
  const reg_desc &r = cache->tdesc->reg_defs[n];
  unsigned char *p = cache->registers + r.offset / 8;
  if (bytes != nullptr)
    memcpy (p, bytes, r.size / 8);
  else
    memset (p, 0, r.size / 8);
  if (cache->register_status != nullptr)
    cache->register_status[n] = bytes != nullptr ? REG_VALID : REG_UNAVAILABLE;
}

void
store_register_zero (regcache *cache, int n)
{
  const reg_desc &r = cache->tdesc->reg_defs[n];
  memset (cache->registers + r.offset / 8, 0, r.size / 8);
  if (cache->register_status != nullptr)
    cache->register_status[n] = REG_VALID;
}

void
store_register_value_by_name (regcache *cache, const char *name,
			      const void *bytes)
{
  store_register_value (cache, register_index (cache->tdesc, name), bytes);
}

void
store_register_block (regcache *cache, const void *block)
{
  const target_desc *d = cache->tdesc;
  if (block != nullptr)
    memcpy (cache->registers, block, d->registers_size);
  else
    memset (cache->registers, 0, d->registers_size);
  // One status byte per register lets a single memset mark them all.
  if (cache->register_status != nullptr)
    memset (cache->register_status,
	    block != nullptr ? REG_VALID : REG_UNAVAILABLE,
	    d->num_registers ());
}

void
fetch_register_value (const regcache *cache, int n, void *out)
{
  const reg_desc &r = cache->tdesc->reg_defs[n];
  memcpy (out, cache->registers + r.offset / 8, r.size / 8);
}

std::string
fetch_register_text (const regcache *cache, int n)
{
  // Four bits make a digit, so a 32-bit register gives 8. The status is not consulted: an
  // unavailable register gives its stored bytes, not "xx".
  const reg_desc &r = cache->tdesc->reg_defs[n];
  std::string text (r.size / 4, '\0');
  bytes_to_hex (cache->registers + r.offset / 8, text.data (), r.size / 8);
  return text;
}

void
fetch_register_value_by_name (const regcache *cache, const char *name,
			      void *out)
{
  fetch_register_value (cache, register_index (cache->tdesc, name), out);
}

CORE_ADDR
regcache_read_pc (regcache *cache)
{
  if (the_target == nullptr || the_target->read_pc == nullptr)
    stub_internal_error (__FILE__, __LINE__,
			 "regcache_read_pc: Unable to find PC");
  return the_target->read_pc (cache);
}

void
regcache_write_pc (regcache *cache, CORE_ADDR pc)
{
  if (the_target == nullptr || the_target->write_pc == nullptr)
    stub_internal_error (__FILE__, __LINE__,
			 "regcache_write_pc: Unable to update PC");
  the_target->write_pc (cache, pc);
}
