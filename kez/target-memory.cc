/* Writing blocks of memory: regular memory directly, flash after erasing
   every block the writes touch.  */

#include "defs.h"
#include "target-memory.h"
#include "memattr.h"
#include "utils.h"
#include "common/common-utils.h"

#include <algorithm>
#include <vector>

namespace
{

// Writes a batch of memory blocks, sending regular memory straight out and taking flash through
// erase, write and finish steps. target_write_memory_blocks sorts a copy of the requests with
// request_begin_less, splits them at region bounds, works out which flash blocks to erase and,
// when asked to preserve, reads back the parts no request covers. The merging and gap-finding
// helpers rely on the sorted order. Ranges to erase and gaps are built as requests without data or
// baton, and a gap gets its data only when it is read back.
bool
request_begin_less (const struct memory_write_request &a,
		    const struct memory_write_request &b)
{
  return a.begin < b.begin;
}

/* Split the sorted BLOCKS at region bounds into REGULAR and FLASH.  */
void
split_regular_and_flash (const std::vector<memory_write_request> &blocks,
			 std::vector<memory_write_request> *regular,
			 std::vector<memory_write_request> *flash)
{
  // Walks the memory regions upward from address 0; the region whose hi is 0 has no upper bound
  // and ends the loop. A block from 0x0f00 to 0x1100 across a bound at 0x1000 becomes two parts,
  // the second with its data pointer advanced by 0x100. Both lists come out sorted.
  CORE_ADDR cur = 0;
  for (;;)
    {
      struct mem_region region = *memory_region_at (cur);
      for (const memory_write_request &r : blocks)
	{
	  if (region.hi != 0 && r.begin >= region.hi)
	    continue;
	  if (r.end <= region.lo)
	    continue;
	  memory_write_request part = r;
	  if (part.begin < region.lo)
	    {
	      part.data += region.lo - part.begin;
	      part.begin = region.lo;
	    }
	  if (region.hi != 0 && part.end > region.hi)
	    part.end = region.hi;
	  if (region.attrib.mode == MEM_FLASH)
	    flash->push_back (part);
	  else
	    regular->push_back (part);
	}
      if (region.hi == 0)
	break;
      cur = region.hi;
    }
}

int
block_size_at (ULONGEST address)
{
  struct mem_region *region = memory_region_at (address);
  kez_assert (region->attrib.mode == MEM_FLASH);
  kez_assert (region->attrib.blocksize > 0);
  return region->attrib.blocksize;
}

/* The ranges to erase: whole blocks around every flash write, merged
   where they meet.  */
std::vector<memory_write_request>
blocks_to_erase (const std::vector<memory_write_request> &written)
{
  std::vector<memory_write_request> result;
  for (const memory_write_request &r : written)
    {
      // With 0x1000-byte blocks, a write from 0x1234 to 0x2010 gives the range 0x1000 to 0x3000.
      // The last block is found from end - 1, so a write that ends exactly on a block bound does
      // not erase the block after it.
      ULONGEST begin = align_down (r.begin, block_size_at (r.begin));
      int last_size = block_size_at (r.end - 1);
      ULONGEST end = align_down (r.end - 1, last_size) + last_size;
      if (!result.empty () && begin <= result.back ().end)
	result.back ().end = std::max (result.back ().end, end);
      else
	result.push_back ({ begin, end, nullptr, nullptr });
    }
  return result;
}

/* The parts of the ERASED ranges that no WRITTEN request covers.  */
std::vector<memory_write_request>
compute_garbled_blocks (const std::vector<memory_write_request> &erased,
			const std::vector<memory_write_request> &written)
{
  std::vector<memory_write_request> result;
  for (const memory_write_request &e : erased)
    {
      ULONGEST cur = e.begin;
      for (const memory_write_request &w : written)
	{
	  if (w.end <= cur)
	    continue;
	  if (w.begin >= e.end)
	    break;
	  if (w.begin > cur)
	    result.push_back ({ cur, w.begin, nullptr, nullptr });
	  cur = w.end;
	  if (cur >= e.end)
	    break;
	}
      if (cur < e.end)
	result.push_back ({ cur, e.end, nullptr, nullptr });
    }
  return result;
}

} // namespace

int
target_write_memory_blocks (
  const std::vector<struct memory_write_request> &requests,
  enum flash_preserve_mode preserve_flash_p,
  target_write_progress_ftype *progress_cb)
{
  for (const memory_write_request &r : requests)
    kez_assert (r.end != 0);

  std::vector<memory_write_request> blocks = requests;
  std::sort (blocks.begin (), blocks.end (), request_begin_less);

  std::vector<memory_write_request> regular, flash;
  split_regular_and_flash (blocks, &regular, &flash);

  std::vector<memory_write_request> erased;
  /* What the erases would lose, read back first.  */
  std::vector<std::vector<kez_byte>> preserved;
  if (!flash.empty ())
    {
      erased = blocks_to_erase (flash);
      std::vector<memory_write_request> garbled
	= compute_garbled_blocks (erased, flash);
      if (preserve_flash_p == flash_preserve)
	{
	  for (memory_write_request &g : garbled)
	    {
	      kez_assert (g.data == nullptr);
	      // Growing the outer vector moves the inner vectors but not their heap buffers, so the
	      // data pointers kept in earlier requests stay valid until the flash writes are done.
	      preserved.emplace_back (g.end - g.begin);
	      int err = target_memory_read (g.begin, preserved.back ().data (),
					    g.end - g.begin);
	      // Nothing has been erased or written yet, so a failed read-back leaves the target's
	      // memory as it was.
	      if (err != 0)
		return err;
	      g.data = preserved.back ().data ();
	      flash.push_back (g);
	    }
	  std::sort (flash.begin (), flash.end (), request_begin_less);
	}
    }

  for (const memory_write_request &r : regular)
    {
      LONGEST len = r.end - r.begin;
      if (target_write_with_progress (current_target.beneath,
				      TARGET_OBJECT_MEMORY, nullptr, r.data,
				      r.begin, len, progress_cb, r.baton)
	  < len)
	return -1;
    }

  if (!erased.empty ())
    {
      // All erases go out before the first flash write, because a block may hold several requests
      // and erasing it later would lose them.
      for (const memory_write_request &e : erased)
	target_flash_erase (e.begin, e.end - e.begin);
      for (const memory_write_request &r : flash)
	{
	  LONGEST len = r.end - r.begin;
	  if (target_write_with_progress (&current_target, TARGET_OBJECT_FLASH,
					  nullptr, r.data, r.begin, len,
					  progress_cb, r.baton)
	      < len)
	    raise_error ("Error writing data to flash");
	}
      target_flash_done ();
    }
  return 0;
}
