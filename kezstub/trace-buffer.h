/* The trace buffer: trace frames collected during a trace run, kept in
   one area that is either linear (collection stops when it is full) or
   circular (the oldest frames give way), and the reads of a selected
   frame.  */
#ifndef KEZSTUB_TRACE_BUFFER_H
#define KEZSTUB_TRACE_BUFFER_H

#include "ax.h"
#include "common-types.h"

#include <cstdint>
#include <string>
#include <vector>

class trace_buffer
{
public:
  explicit trace_buffer (size_t size = 0x500000);

  /* Empty the buffer and zero the counters.  */
  void clear ();
  /* A new area of SIZE bytes (at least 8), cleared.  */
  void set_size (size_t size);
  void
  set_circular (bool circular)
  {
    m_circular = circular;
  }
  bool
  circular () const
  {
    return m_circular;
  }

  size_t
  size () const
  {
    return m_area.size ();
  }
  size_t free_space () const;

  /* SIZE bytes (and room for the end marker after them): the position of
     the block, or -1 when the buffer cannot make room.  */
  long allocate (size_t size);

  /* A new frame of tracepoint TPNUM: the position of its header, or -1.  */
  long begin_frame (int tpnum);
  /* SIZE more bytes for the frame at FRAME, whose data size grows by
     them: the position of the block, or -1.  */
  long add_block (long frame, size_t size);
  /* Copy LEN bytes into the buffer at POS (continuing at the bottom past
     the wrap point).  */
  void put (long pos, const void *data, size_t len);

  /* The header position of the N-th frame from the oldest, or -1.  */
  long find_frame (int n) const;
  int
  frame_count () const
  {
    return m_frames_written - m_frames_read;
  }
  int
  frames_created () const
  {
    return m_frames_created;
  }
  int frame_tracepoint (long frame) const;
  uint32_t frame_data_size (long frame) const;

  /* Reads of frame N.  The memory read gives the bytes of the first "M"
     block that holds ADDR, up to its end, in *OUT (empty when none holds
     it); false when there is no frame N.  */
  bool read_frame_memory (int n, CORE_ADDR addr, size_t len,
			  std::vector<unsigned char> *out) const;
  /* The value of the last "V" block of variable NUM in frame N.  */
  bool read_frame_variable (int n, int num, LONGEST *value) const;
  /* The frame's "R" block (SIZE bytes), or false.  */
  bool read_frame_registers (int n, size_t size,
			     std::vector<unsigned char> *out) const;
  /* Up to LEN bytes of frame N's static trace data ("S" block) from
     OFFSET into *OUT (empty when the frame has none or OFFSET lies past
     it); false when there is no frame N.  */
  bool read_frame_static_data (int n, size_t offset, size_t len,
			       std::vector<unsigned char> *out) const;
  /* The frame's contents as a traceframe-info document.  */
  std::string frame_info (int n) const;

  /* The used bytes from the oldest frame on, for "qTBuffer:".  */
  size_t
  used () const
  {
    return size () - free_space ();
  }
  /* Up to LEN used bytes from OFFSET.  */
  std::vector<unsigned char> raw (size_t offset, size_t len) const;
  /* The frames from the oldest on as the debugger reads them: each a
     2-byte tracepoint number, a 4-byte data size and the data.  */
  std::vector<unsigned char> frames_image () const;

  /* Positions, for tests and debug output.  */
  long
  start () const
  {
    return m_start;
  }
  long
  free_pos () const
  {
    return m_free;
  }
  long
  end_free () const
  {
    return m_end_free;
  }
  long
  wrap () const
  {
    return m_wrap;
  }

  /* The size of a register block, for walking "R" blocks.  */
  size_t regs_size = 0;

private:
  /* FRAME_OPEN: the block belongs to the newest frame, which is being
     filled and fails when that frame had to be discarded.  */
  long allocate_1 (size_t size, bool frame_open);
  unsigned char byte_at (long pos) const;
  uint64_t read_le (long pos, int n) const;
  void write_le (long pos, uint64_t v, int n);
  long advance (long pos, long by) const;
  void write_end_marker (long pos);
  /* Calls VISIT (type, position after the type byte) for each block of
     frame FRAME; stops when it returns false or at an unknown type.  */
  template <typename F> void walk_blocks (long frame, F visit) const;

  std::vector<unsigned char> m_area;
  long m_start = 0, m_free = 0, m_end_free = 0, m_wrap = 0;
  bool m_circular = false;
  int m_frames_written = 0, m_frames_read = 0, m_frames_created = 0;
};

/* Records what agent expressions collect into one frame of a buffer:
   memory in "M" blocks of at most 65535 bytes, variables in "V"
   blocks.  */
class frame_recorder : public agent_recorder
{
public:
  frame_recorder (trace_buffer *buffer, long frame, agent_memory_reader *read,
		  std::vector<LONGEST> *variables)
      : m_buffer (buffer), m_frame (frame), m_read (read),
	m_variables (variables)
  {
  }
  void record_memory (CORE_ADDR addr, ULONGEST length) override;
  void record_variable (int num) override;
  LONGEST get_variable (int num) override;
  void set_variable (int num, LONGEST value) override;
  /* Whether a block could not be stored (the buffer is full).  */
  bool full = false;

private:
  bool store_memory_block (CORE_ADDR addr, const unsigned char *bytes,
			   size_t length);

  trace_buffer *m_buffer;
  long m_frame;
  agent_memory_reader *m_read;
  std::vector<LONGEST> *m_variables;
};

#endif
