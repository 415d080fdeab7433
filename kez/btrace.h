/* Branch traces: the blocks of sequentially executed instructions a
   target records for each thread, turned into instruction lists grouped
   into function segments, with iterators over both.  */
#ifndef KEZ_BTRACE_H
#define KEZ_BTRACE_H

#include "defs.h"
#include "btrace-access.h"

#include <vector>

struct minimal_symbol;
struct symbol;
struct thread_record;
struct btrace_target_info;

enum btrace_function_flag
{
  BFUN_UP_LINKS_TO_RET = 1,
  BFUN_UP_LINKS_TO_TAILCALL = 2,
};

/* One run of instructions of one function instance between calls,
   returns and other switches.  */
struct btrace_function
{
  struct minimal_symbol *msym;
  struct symbol *sym;
  /* The previous and next segment of the same function instance.  */
  struct btrace_function *segment_prev;
  struct btrace_function *segment_next;
  /* The previous and next segment in execution order.  */
  struct btrace_function *flow_prev;
  struct btrace_function *flow_next;
  /* The caller's segment, or null.  */
  struct btrace_function *up;
  std::vector<CORE_ADDR> insn;
  unsigned int insn_offset;
  unsigned int number;
  int level;
  int lbegin;
  int lend;
  int flags;
};

struct btrace_insn_iterator
{
  const struct btrace_function *function;
  unsigned int index;
};

struct btrace_thread_info;

struct btrace_call_iterator
{
  const struct btrace_thread_info *btinfo;
  const struct btrace_function *function;
};

/* The branch trace of one thread.  */
struct btrace_thread_info
{
  struct btrace_target_info *target;
  struct btrace_function *begin;
  struct btrace_function *end;
  int level;
  unsigned int flags;
  struct btrace_insn_iterator *insn_history_begin;
  struct btrace_insn_iterator *insn_history_end;
  struct btrace_call_iterator *call_history_begin;
  struct btrace_call_iterator *call_history_end;
  struct btrace_insn_iterator *replay;
};

/* The trace of TP (made on first use).  */
struct btrace_thread_info *btrace_info (struct thread_record *tp);

void btrace_enable (struct thread_record *tp);
void btrace_disable (struct thread_record *tp);
void btrace_teardown (struct thread_record *tp);
void btrace_fetch (struct thread_record *tp);
void btrace_clear (struct thread_record *tp);
void btrace_free_objfile (struct objfile *objfile);
/* Tear down and drop the trace of TP, which goes away.  */
void btrace_thread_forget (struct thread_record *tp);
int btrace_is_empty (struct thread_record *tp);
int btrace_is_replaying (struct thread_record *tp);

/* The function segments of BLOCKS appended to the trace of BTINFO.  */
void btrace_compute_ftrace (struct btrace_thread_info *btinfo,
			    const struct btrace_block_vector *blocks);

/* Instruction iterators.  */
CORE_ADDR btrace_insn_get (const struct btrace_insn_iterator *it);
unsigned int btrace_insn_number (const struct btrace_insn_iterator *it);
void btrace_insn_begin (struct btrace_insn_iterator *it,
			const struct btrace_thread_info *btinfo);
void btrace_insn_end (struct btrace_insn_iterator *it,
		      const struct btrace_thread_info *btinfo);
unsigned int btrace_insn_next (struct btrace_insn_iterator *it,
			       unsigned int stride);
unsigned int btrace_insn_prev (struct btrace_insn_iterator *it,
			       unsigned int stride);
int btrace_insn_cmp (const struct btrace_insn_iterator *lhs,
		     const struct btrace_insn_iterator *rhs);
int btrace_find_insn_by_number (struct btrace_insn_iterator *it,
				const struct btrace_thread_info *btinfo,
				unsigned int number);

/* Function-call iterators.  */
const struct btrace_function *
btrace_call_get (const struct btrace_call_iterator *it);
unsigned int btrace_call_number (const struct btrace_call_iterator *it);
void btrace_call_begin (struct btrace_call_iterator *it,
			const struct btrace_thread_info *btinfo);
void btrace_call_end (struct btrace_call_iterator *it,
		      const struct btrace_thread_info *btinfo);
unsigned int btrace_call_next (struct btrace_call_iterator *it,
			       unsigned int stride);
unsigned int btrace_call_prev (struct btrace_call_iterator *it,
			       unsigned int stride);
int btrace_call_cmp (const struct btrace_call_iterator *lhs,
		     const struct btrace_call_iterator *rhs);
int btrace_find_call_by_number (struct btrace_call_iterator *it,
				const struct btrace_thread_info *btinfo,
				unsigned int number);

void btrace_set_insn_history (struct btrace_thread_info *btinfo,
			      const struct btrace_insn_iterator *begin,
			      const struct btrace_insn_iterator *end);
void btrace_set_call_history (struct btrace_thread_info *btinfo,
			      const struct btrace_call_iterator *begin,
			      const struct btrace_call_iterator *end);

/* The "btrace" document TEXT as a block vector; the error "Error parsing
   branch trace." when it is not one.  */
struct btrace_block_vector btrace_parse_xml (const char *text);

#endif
