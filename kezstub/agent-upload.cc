/* The upload of the in-process agent's trace frames.  */
#include "agent-upload.h"

#include "print-utils.h"
#include "utils.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{

// Moves finished trace frames out of the agent's ring buffer into the stub's own trace buffer,
// using only the agent_memory interface to reach the agent. The upload blocks new space requests,
// commits a new control word, then walks the frames from the current record's start until the read
// count meets the write count. Finally it stores the advanced record and read count back, so the
// agent sees that space as free. Numbers in agent memory are decoded and encoded as little-endian.
const int ctrl_size = 32;
const int ctrl_count = 3;
const int frame_header_size = 8;

// Four addresses in the agent's memory, stored in this order as eight bytes each, which makes up
// ctrl_size. Frames are read from start, and start equal to free after a frame means that none is
// left.
struct ctrl_record
{
  uint64_t start, free, end_free, wrap;
};

// *V is changed only when the read succeeds.
bool
read_u32 (agent_memory *mem, uint64_t addr, uint32_t *v)
{
  unsigned char b[4];
  if (!mem->read (addr, b, 4))
    return false;
  *v = 0;
  for (int i = 0; i < 4; i++)
    *v |= (uint32_t) b[i] << (8 * i);
  return true;
}

bool
write_u32 (agent_memory *mem, uint64_t addr, uint32_t v)
{
  unsigned char b[4];
  for (int i = 0; i < 4; i++)
    b[i] = (unsigned char) (v >> (8 * i));
  return mem->write (addr, b, 4);
}

uint64_t
le (const unsigned char *p, int n)
{
  uint64_t v = 0;
  for (int i = 0; i < n; i++)
    v |= (uint64_t) p[i] << (8 * i);
  return v;
}

void
put_le (unsigned char *p, uint64_t v, int n)
{
  for (int i = 0; i < n; i++)
    p[i] = (unsigned char) (v >> (8 * i));
}

} // namespace

// Bits 0 to 3, the record index, are kept; the 11-bit counter at bit 8 moves up by one, its old
// value is saved at bit 20, and bit 31 is set. For example 0x00000501 becomes 0x80500601. A
// counter of 0x7ff wraps to 0.
uint32_t
agent_commit_flush_counter (uint32_t word)
{
  uint32_t counter = (word >> 8) & 0x7ff;
  uint32_t next = (counter + 1) & 0x7ff;
  return 0x80000000u | (counter << 20) | (next << 8) | (word & 0xf);
}

// Returns the number of frames copied, 0 when there were none, or -1 on a failure. *FULL is set
// when BUFFER runs out of room and is otherwise left alone.
int
upload_agent_traceframes (agent_memory *mem, const agent_buffer_symbols &sym,
			  trace_buffer *buffer, bool *full)
{
  uint32_t rcount = 0, wcount = 0;
  if (!read_u32 (mem, sym.traceframe_read_count, &rcount)
      || !read_u32 (mem, sym.traceframe_write_count, &wcount))
    return -1;
  trace_debug ("ipa_traceframe_count (racy area): %d (w=%d, r=%d)",
	       (int) (wcount - rcount), (int) wcount, (int) rcount);
  // This first look is made without the hold, so that an idle agent costs just two reads and no
  // breakpoint.
  if (rcount == wcount)
    return 0;

  /* No agent thread may take space while its frames are taken.  */
  if (!mem->hold_buffer_space ())
    trace_debug ("Uploading without holding the agent's buffer space");
  // Covers each return below, the failures included; the final write-back also happens before the
  // release.
  struct release_on_exit
  {
    agent_memory *mem;
    ~release_on_exit ()
    {
      mem->release_buffer_space ();
    }
  } release = { mem };

  uint32_t word = 0;
  if (!read_u32 (mem, sym.trace_buffer_ctrl_curr, &word))
    return -1;
  uint32_t committed = agent_commit_flush_counter (word);
  if (!write_u32 (mem, sym.trace_buffer_ctrl_curr, committed))
    return -1;
  trace_debug ("Lib: Committed %08x -> %08x", word, committed);

  uint32_t rcount2 = 0, wcount2 = 0;
  if (!read_u32 (mem, sym.traceframe_read_count, &rcount2)
      || !read_u32 (mem, sym.traceframe_write_count, &wcount2))
    return -1;
  trace_debug ("ipa_traceframe_count (blocked area): %d (w=%d, r=%d)",
	       (int) (wcount2 - rcount2), (int) wcount2, (int) rcount2);
  if (rcount2 != rcount || wcount2 != wcount)
    trace_debug ("note that ipa_traceframe_count's parts changed");
  // The counts read under the hold replace the earlier ones, which agent threads may have changed
  // meanwhile.
  rcount = rcount2;
  wcount = wcount2;

  int index = (int) (committed & 0xf);
  // Four bits can hold up to 15, but there are only three records.
  if (index >= ctrl_count)
    return -1;
  uint64_t ctrl_addr = sym.trace_buffer_ctrl + (uint64_t) index * ctrl_size;
  unsigned char raw[ctrl_size];
  unsigned char bounds[16];
  if (!mem->read (ctrl_addr, raw, ctrl_size)
      || !mem->read (sym.trace_buffer_lo, bounds, 8)
      || !mem->read (sym.trace_buffer_hi, bounds + 8, 8))
    return -1;
  ctrl_record c
    = { le (raw, 8), le (raw + 8, 8), le (raw + 16, 8), le (raw + 24, 8) };
  uint64_t lo = le (bounds, 8), hi = le (bounds + 8, 8);
  trace_debug ("Lib: Trace buffer [%d] start=%d free=%d endfree=%d wrap=%d "
	       "hi=%d",
	       index, (int) (c.start - lo), (int) (c.free - lo),
	       (int) (c.end_free - lo), (int) (c.wrap - lo), (int) (hi - lo));

  int uploaded = 0;
  // Tested with != so that it survives 32-bit wraparound: a read count of 0xffffffff and a write
  // count of 1 mean two frames.
  while (rcount != wcount)
    {
      /* Positions outside the agent's buffer come from a corrupted
	 record: nothing is read there.  */
      if (c.start < lo || c.start + frame_header_size > hi)
	return -1;
      unsigned char header[frame_header_size];
      if (!mem->read (c.start, header, frame_header_size))
	{
	  trace_debug ("Uploading: couldn't read traceframe at %s",
		       address_to_hex (c.start));
	  return -1;
	}
      // The header has the tracepoint number in bytes 0 and 1 and the data size in bytes 4 to 7;
      // number 0 marks the absence of a frame.
      int tpnum = (int) le (header, 2);
      uint64_t size = le (header + 4, 4);
      if (tpnum == 0)
	{
	  trace_debug ("Uploading: No (more) fast traceframes, but "
		       "ipa_traceframe_count == %u??",
		       wcount - rcount);
	  return -1;
	}
      uint64_t data = c.start + frame_header_size;
      // SIZE comes from the agent's memory, so it is checked before it sets the length of an
      // allocation and a read.
      if (size > hi - data)
	return -1;
      std::vector<unsigned char> bytes (size);
      if (!mem->read (data, bytes.data (), size))
	{
	  trace_debug ("Uploading: Couldn't read traceframe data at %s",
		       address_to_hex (data));
	  return -1;
	}
      long frame = buffer->begin_frame (tpnum);
      // Failing to begin the frame or to add its block both count as full. The loop is left before
      // the read count and start advance, so this frame stays in the agent's buffer while the ones
      // already copied are written back as read.
      long block = frame < 0 ? -1 : buffer->add_block (frame, size);
      if (block < 0)
	{
	  trace_debug ("Uploading: trace buffer is full");
	  *full = true;
	  break;
	}
      buffer->put (block, bytes.data (), size);
      uploaded++;
      c.start = data + size;
      // Frames stop at wrap and carry on at lo, so the stretch from wrap to hi is skipped, and
      // wrap returns to hi for the next round.
      if (c.start == c.wrap)
	{
	  trace_debug ("Lib: Discarding past the wraparound");
	  c.start = lo;
	  c.wrap = hi;
	}
      rcount++;
      // With the last frame gone the record goes back to its empty state, giving the agent the
      // whole buffer in one piece.
      if (c.start == c.free)
	{
	  c = { lo, lo, hi, hi };
	  trace_debug ("Lib: buffer is fully empty.  Trace buffer [%d] "
		       "start=%d free=%d endfree=%d",
		       index, 0, 0, (int) (hi - lo));
	}
    }

  put_le (raw, c.start, 8);
  put_le (raw + 8, c.free, 8);
  put_le (raw + 16, c.end_free, 8);
  put_le (raw + 24, c.wrap, 8);
  if (!mem->write (ctrl_addr, raw, ctrl_size)
      || !write_u32 (mem, sym.traceframe_read_count, rcount))
    return -1;
  trace_debug ("Done uploading traceframes [%d]", uploaded);
  return uploaded;
}
