/* What the targets ask of the branch traces: the blocks a target reads
   for a thread, what it is asked to read, and the XML form in which a
   remote target sends them.  btrace.cc defines the parser; btrace.h
   declares the rest.  */
#ifndef KEZ_BTRACE_ACCESS_H
#define KEZ_BTRACE_ACCESS_H

#include "defs.h"

#include <vector>

/* Instructions from BEGIN up to and including the one at END ran in
   sequence.  */
struct btrace_block
{
  CORE_ADDR begin;
  CORE_ADDR end;
};

/* A trace as a target reads it: the most recent block first.  */
struct btrace_block_vector
{
  std::vector<btrace_block> blocks;
};

/* What the target reads: everything, what is new, or the delta since the
   last read.  */
enum btrace_read_type
{
  BTRACE_READ_ALL = 0,
  BTRACE_READ_NEW = 1,
  BTRACE_READ_DELTA = 2,
};

#endif
