/* Trace writers: what "tsave" writes a trace through.  */
#ifndef KEZ_TRACEFILE_H
#define KEZ_TRACEFILE_H

#include "defs.h"

#include <memory>

struct trace_status;
struct uploaded_tsv;
struct uploaded_tp;

/* The operations every trace writer provides, in the order a save calls
   them.  A writer without raw-data support is handed each trace frame
   block by block.  */
struct trace_writer
{
  virtual ~trace_writer () = default;
  virtual int save_on_target (const char *name) = 0;
  virtual void start (const char *name) = 0;
  virtual void write_header () = 0;
  virtual void write_regblock_type (int size) = 0;
  virtual void write_status (struct trace_status *ts) = 0;
  virtual void write_uploaded_tsv (struct uploaded_tsv *tsv) = 0;
  virtual void write_uploaded_tp (struct uploaded_tp *tp) = 0;
  virtual void write_definition_end () = 0;
  virtual bool
  has_raw_data () const
  {
    return false;
  }
  virtual void
  write_raw_data (const kez_byte *, LONGEST)
  {
  }
  virtual void
  frame_start (int)
  {
  }
  virtual void
  frame_write_regblock (const kez_byte *, int)
  {
  }
  virtual void
  frame_write_memblock_header (ULONGEST, int)
  {
  }
  virtual void
  frame_write_memblock_content (const kez_byte *, int)
  {
  }
  virtual void
  frame_write_var_block (int, LONGEST)
  {
  }
  virtual void
  frame_end ()
  {
  }
  virtual void end () = 0;
};

/* The CTF writer.  */
std::unique_ptr<trace_writer> ctf_writer_new (void);

#endif
