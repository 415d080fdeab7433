/* The trace buffer and its trace frames.  */

#include "trace-buffer.h"
#include "print-utils.h"
#include "utils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

/* The header of a frame: tracepoint number, reserved, data size.  */
const int header_size = 8;

} // namespace

// Frames lie oldest first from m_start, and m_free is where the next block goes. m_end_free bounds
// the space that can be used without discarding a frame, and m_wrap is the position at which
// reading continues from 0. A block never straddles m_wrap, but a frame's header and its blocks
// can lie on both sides of it.
trace_buffer::trace_buffer (size_t size)
{
  set_size (size);
}

void
trace_buffer::set_size (size_t size)
{
  m_area.assign (std::max<size_t> (size, 8), 0);
  clear ();
}

void
trace_buffer::clear ()
{
  m_start = m_free = 0;
  m_end_free = m_wrap = (long) m_area.size ();
  write_end_marker (0);
  m_frames_written = m_frames_read = m_frames_created = 0;
}

// With the free space in two parts, both are added up: for an area of 100 bytes, m_free 80 and
// m_end_free 30 give 30 + 20 = 50. A single block still has to fit in one part.
size_t
trace_buffer::free_space () const
{
  long hi = (long) m_area.size ();
  if (m_end_free < m_free)
    return (size_t) ((m_end_free - 0) + (hi - m_free));
  return (size_t) (m_end_free - m_free);
}

unsigned char
trace_buffer::byte_at (long pos) const
{
  if (pos >= m_wrap)
    pos -= m_wrap;
  return m_area[pos];
}

uint64_t
trace_buffer::read_le (long pos, int n) const
{
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; i--)
    v = (v << 8) | byte_at (pos + i);
  return v;
}

void
trace_buffer::write_le (long pos, uint64_t v, int n)
{
  for (int i = 0; i < n; i++)
    {
      long p = pos + i;
      if (p >= m_wrap)
	p -= m_wrap;
      m_area[p] = (unsigned char) (v >> (8 * i));
    }
}

void
trace_buffer::put (long pos, const void *data, size_t len)
{
  const unsigned char *d = (const unsigned char *) data;
  for (size_t i = 0; i < len; i++)
    {
      long p = pos + (long) i;
      if (p >= m_wrap)
	p -= m_wrap;
      m_area[p] = d[i];
    }
}

// A position equal to m_wrap becomes 0. One wrap at most is undone, so by must not exceed m_wrap.
long
trace_buffer::advance (long pos, long by) const
{
  pos += by;
  if (pos >= m_wrap)
    pos -= m_wrap;
  return pos;
}

// A number of 0 with size 0 marks the place after the newest frame; allocate_1 takes a 0 number at
// m_start to mean that there is no frame to discard.
void
trace_buffer::write_end_marker (long pos)
{
  /* Only the number and the size: the reserved bytes keep what the
     buffer held.  */
  if (pos + header_size > (long) m_area.size ())
    return;
  write_le (pos, 0, 2);
  write_le (pos + 4, 0, 4);
}

long
trace_buffer::allocate (size_t size)
{
  return allocate_1 (size, false);
}

long
trace_buffer::allocate_1 (size_t size, bool frame_open)
{
  long hi = (long) m_area.size ();
  // The extra eight bytes keep room for the end marker behind the new block.
  long want = (long) size + header_size;
  trace_debug ("Want to allocate %ld+%ld bytes in trace buffer", (long) size,
	       (long) header_size);
  for (;;)
    {
      if (m_end_free < m_free)
	{
	  // The upper part is tried first. With an area of 100, m_free 90, m_end_free 40 and size 10,
	  // 90 + 18 passes 100, so m_wrap becomes 90 and the block goes to 0; the ten bytes above stay
	  // unused until the wrap is lifted.
	  if (m_free + want <= hi)
	    break;
	  trace_debug ("Upper part too small, setting wraparound");
	  m_wrap = m_free;
	  m_free = 0;
	  /* The newest frame is now followed by the bottom of the area:
	     the end marker goes there when the oldest frame leaves room.  */
	  if (m_free + header_size <= m_end_free)
	    write_end_marker (m_free);
	}
      if (m_free + want <= m_end_free)
	break;
      if (!m_circular)
	{
	  trace_debug ("Not enough space in the trace buffer");
	  return -1;
	}
      trace_debug ("Need more space in the trace buffer");
      if (frame_count () <= 0 || read_le (m_start, 2) == 0)
	{
	  trace_debug ("No traceframes to discard");
	  if (frame_count () > 0)
	    return -1;
	  // The area is already empty and whole, so the request is larger than it can ever hold;
	  // without this return the loop would clear and retry for ever.
	  if (m_start == 0 && m_free == 0 && m_end_free == hi && m_wrap == hi)
	    return -1;
	  /* Every frame is gone: the whole area is free again.  */
	  int created = m_frames_created;
	  clear ();
	  m_frames_created = created;
	  /* The frame being filled was pushed out with the others: its
	     blocks have nowhere to go.  */
	  if (frame_open)
	    return -1;
	  continue;
	}
      m_frames_written--;
      long old_start = m_start;
      // Computed before m_wrap changes, because advance still needs the old wrap position. A
      // result below old_start means that the oldest frame ran up to or over the wrap, so the
      // upper run is gone and m_wrap goes back to the end of the area.
      long next
	= advance (m_start, header_size + (long) read_le (m_start + 4, 4));
      m_start = m_end_free = next;
      if (next < old_start)
	{
	  trace_debug ("Discarding past the wraparound");
	  m_wrap = hi;
	}
      trace_debug ("Discarded a traceframe\nTrace buffer [%d], start=%ld "
		   "free=%ld endfree=%ld wrap=%ld hi=%ld",
		   frame_count (), m_start, m_free, m_end_free, m_wrap, hi);
    }
  long block = m_free;
  m_free += (long) size;
  write_end_marker (m_free);
  trace_debug ("Allocated %d bytes", (int) size);
  return block;
}

// Needs 16 bytes in one piece: eight for the header and eight for the end marker. The number is
// stored in two bytes, so higher bits of tpnum are lost.
long
trace_buffer::begin_frame (int tpnum)
{
  long frame = allocate (header_size);
  if (frame < 0)
    return -1;
  write_le (frame, (uint64_t) tpnum, 2);
  write_le (frame + 4, 0, 4);
  m_frames_written++;
  m_frames_created++;
  return frame;
}

long
trace_buffer::add_block (long frame, size_t size)
{
  /* The frame is the newest one: when none is left it was discarded to
     make room for itself.  */
  if (frame_count () <= 0)
    return -1;
  long block = allocate_1 (size, true);
  if (block < 0)
    return -1;
  // The size grows after the allocation, so a failed one does not change it. The position in frame
  // is still valid because blocks are not moved.
  write_le (frame + 4, read_le (frame + 4, 4) + size, 4);
  return block;
}

int
trace_buffer::frame_tracepoint (long frame) const
{
  return (int) read_le (frame, 2);
}

uint32_t
trace_buffer::frame_data_size (long frame) const
{
  return (uint32_t) read_le (frame + 4, 4);
}

// Frame 0 is the oldest. Frames have no index, so the walk goes from header to header and takes
// longer for higher numbers.
long
trace_buffer::find_frame (int n) const
{
  if (n < 0 || n >= frame_count ())
    return -1;
  long pos = m_start;
  for (int i = 0; i < n; i++)
    pos = advance (pos, header_size + (long) frame_data_size (pos));
  return pos;
}

// Blocks are one type byte and a body whose length follows from the type; an unknown type ends the
// walk since the next block cannot be located. For 'M' with 4 data bytes the body is 8 + 2 + 4 =
// 14 and done grows by 15. visit returns false to stop early.
template <typename F>
void
trace_buffer::walk_blocks (long frame, F visit) const
{
  long size = frame_data_size (frame);
  if (size == 0)
    {
      trace_debug ("traceframe has no data");
      return;
    }
  long pos = advance (frame, header_size);
  long done = 0;
  while (done < size)
    {
      char type = (char) byte_at (pos);
      long body = advance (pos, 1);
      long len;
      switch (type)
	{
	case 'M':
	  len = 8 + 2 + (long) read_le (body + 8, 2);
	  break;
	case 'R':
	  len = (long) regs_size;
	  break;
	case 'V':
	  len = 4 + 8;
	  break;
	case 'S':
	  len = 2 + (long) read_le (body, 2);
	  break;
	default:
	  trace_debug ("traceframe has unknown block type 0x%x",
		       (unsigned char) type);
	  return;
	}
      if (!visit (type, body))
	return;
      pos = advance (body, len);
      done += 1 + len;
    }
}

// False means that there is no such frame; an empty out with true means the address was not
// collected. Only the first block holding addr is used, so the result may be short: 8 bytes asked
// at 0x100c from a 16-byte block at 0x1000 give 4.
bool
trace_buffer::read_frame_memory (int n, CORE_ADDR addr, size_t len,
				 std::vector<unsigned char> *out) const
{
  out->clear ();
  long frame = find_frame (n);
  if (frame < 0)
    return false;
  walk_blocks (frame, [&] (char type, long body) {
    if (type != 'M')
      return true;
    CORE_ADDR base = read_le (body, 8);
    size_t blen = read_le (body + 8, 2);
    if (addr < base || addr >= base + blen)
      return true;
    size_t n_bytes = std::min (len, (size_t) (base + blen - addr));
    long from = advance (body, 10 + (long) (addr - base));
    for (size_t i = 0; i < n_bytes; i++)
      out->push_back (byte_at (advance (from, (long) i)));
    return false;
  });
  return true;
}

// The walk goes on after a match, so the last value recorded for num in the frame wins.
bool
trace_buffer::read_frame_variable (int n, int num, LONGEST *value) const
{
  long frame = find_frame (n);
  if (frame < 0)
    return false;
  bool found = false;
  walk_blocks (frame, [&] (char type, long body) {
    if (type == 'V' && (int) read_le (body, 4) == num)
      {
	*value = (LONGEST) read_le (body + 4, 8);
	found = true;
      }
    return true;
  });
  return found;
}

bool
trace_buffer::read_frame_registers (int n, size_t size,
				    std::vector<unsigned char> *out) const
{
  long frame = find_frame (n);
  if (frame < 0)
    return false;
  bool found = false;
  walk_blocks (frame, [&] (char type, long body) {
    if (type != 'R')
      return true;
    out->clear ();
    for (size_t i = 0; i < size; i++)
      out->push_back (byte_at (advance (body, (long) i)));
    found = true;
    return false;
  });
  return found;
}

// A frame without static data, or an offset at or past its end, still gives true with an empty
// out.
bool
trace_buffer::read_frame_static_data (int n, size_t offset, size_t len,
				      std::vector<unsigned char> *out) const
{
  out->clear ();
  long frame = find_frame (n);
  if (frame < 0)
    return false;
  bool found = false;
  walk_blocks (frame, [&] (char type, long body) {
    if (type != 'S')
      return true;
    found = true;
    size_t blen = read_le (body, 2);
    if (offset >= blen)
      return false;
    size_t n_bytes = std::min (len, blen - offset);
    long from = advance (body, 2 + (long) offset);
    for (size_t i = 0; i < n_bytes; i++)
      out->push_back (byte_at (advance (from, (long) i)));
    return false;
  });
  if (!found)
    trace_debug ("traceframe %d has no static trace data", n);
  return true;
}

std::string
trace_buffer::frame_info (int n) const
{
  std::string doc = "<traceframe-info>\n";
  long frame = find_frame (n);
  if (frame >= 0)
    walk_blocks (frame, [&] (char type, long body) {
      if (type == 'M')
	doc += std::string ("<memory start=\"0x")
	       + phex_nz (read_le (body, 8), 8) + "\" length=\"0x"
	       + phex_nz (read_le (body + 8, 2), 2) + "\"/>\n";
      else if (type == 'V')
	doc += "<tvar id=\"" + std::to_string ((int) read_le (body, 4))
	       + "\"/>\n";
      return true;
    });
  doc += "</traceframe-info>\n";
  return doc;
}

// Offsets count from the oldest frame, across the wrap. One call returns at most 8184 bytes, and
// an offset at or past the used size gives an empty result, so a caller reading piece by piece can
// stop there.
std::vector<unsigned char>
trace_buffer::raw (size_t offset, size_t len) const
{
  std::vector<unsigned char> out;
  size_t avail = used ();
  if (offset >= avail)
    return out;
  len = std::min ({ len, avail - offset, (size_t) 8184 });
  for (size_t i = 0; i < len; i++)
    out.push_back (byte_at (advance (m_start, (long) (offset + i))));
  return out;
}

// Leaves out the two reserved header bytes, so a frame with 15 data bytes takes 2 + 4 + 15 = 21
// here.
std::vector<unsigned char>
trace_buffer::frames_image () const
{
  std::vector<unsigned char> out;
  long pos = m_start;
  for (int i = 0; i < frame_count (); i++)
    {
      uint32_t size = frame_data_size (pos);
      for (int k = 0; k < 2; k++)
	out.push_back (byte_at (advance (pos, k)));
      for (int k = 4; k < 8; k++)
	out.push_back (byte_at (advance (pos, k)));
      long data = advance (pos, header_size);
      for (uint32_t k = 0; k < size; k++)
	out.push_back (byte_at (advance (data, (long) k)));
      pos = advance (pos, header_size + (long) size);
    }
  return out;
}

/* Store one "M" block of LENGTH bytes (at most 65535) read from ADDR into
   BYTES; false when the buffer has no room for it.  */
bool
frame_recorder::store_memory_block (CORE_ADDR addr, const unsigned char *bytes,
				    size_t length)
{
  long block = m_buffer->add_block (m_frame, 1 + 8 + 2 + length);
  if (block < 0)
    {
      full = true;
      return false;
    }
  unsigned char head[11];
  head[0] = 'M';
  for (int i = 0; i < 8; i++)
    head[1 + i] = (unsigned char) (addr >> (8 * i));
  head[9] = (unsigned char) length;
  head[10] = (unsigned char) (length >> 8);
  m_buffer->put (block, head, sizeof head);
  m_buffer->put (block + 11, bytes, length);
  return true;
}

void
frame_recorder::record_memory (CORE_ADDR addr, ULONGEST length)
{
  /* Memory that cannot be read is left out of the frame, so that it reads
     back as not collected; the readable parts of a range that is only
     partly readable are found page by page.  */
  const ULONGEST page = 4096;
  while (length > 0 && !full)
    {
      size_t chunk = (size_t) std::min<ULONGEST> (length, 65535);
      std::vector<unsigned char> bytes (chunk);
      if (m_read (addr, bytes.data (), (int) chunk) == 0)
	{
	  if (!store_memory_block (addr, bytes.data (), chunk))
	    return;
	}
      else
	{
	  size_t run = 0;
	  for (size_t done = 0; done < chunk;)
	    {
	      // Pieces end at page boundaries: for addr 0x1ffe and 0x1004 bytes they are 2, 4096 and 2
	      // long.
	      size_t span = (size_t) std::min<ULONGEST> (
		chunk - done, page - ((addr + done) % page));
	      bool readable
		= m_read (addr + done, bytes.data () + done, (int) span) == 0;
	      if (readable)
		run += span;
	      done += span;
	      if (run > 0 && (!readable || done == chunk))
		{
		  // done has already passed the unreadable piece, so its span is taken off too. With three
		  // whole pages and the second unreadable, the first run is stored when done is 8192: 8192
		  // - 4096 - 4096 = 0.
		  size_t from = done - run - (readable ? 0 : span);
		  if (!store_memory_block (addr + from, bytes.data () + from,
					   run))
		    return;
		  run = 0;
		}
	    }
	}
      addr += chunk;
      length -= chunk;
    }
}

void
frame_recorder::record_variable (int num)
{
  long block = m_buffer->add_block (m_frame, 1 + 4 + 8);
  if (block < 0)
    {
      full = true;
      return;
    }
  unsigned char b[13];
  b[0] = 'V';
  LONGEST v = get_variable (num);
  for (int i = 0; i < 4; i++)
    b[1 + i] = (unsigned char) (num >> (8 * i));
  for (int i = 0; i < 8; i++)
    b[5 + i] = (unsigned char) ((ULONGEST) v >> (8 * i));
  m_buffer->put (block, b, sizeof b);
}

// Unknown numbers read as 0, the same value that set_variable gives to the slots it adds when it
// grows the table.
LONGEST
frame_recorder::get_variable (int num)
{
  if (num < 0 || (size_t) num >= m_variables->size ())
    return 0;
  return (*m_variables)[num];
}

void
frame_recorder::set_variable (int num, LONGEST value)
{
  if (num < 0)
    return;
  if ((size_t) num >= m_variables->size ())
    m_variables->resize (num + 1);
  (*m_variables)[num] = value;
}
