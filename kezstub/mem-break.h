/* Breakpoints and watchpoints that the debugger asked for with "Z"
   packets, the raw breakpoints the target inserts for them, and the
   shadows that hide software breakpoints from memory reads.  */
#ifndef KEZSTUB_MEM_BREAK_H
#define KEZSTUB_MEM_BREAK_H

#include "common-types.h"

#include <vector>

/* An agent expression as the debugger sends it.  */
struct agent_expr
{
  std::vector<unsigned char> bytes;
};

struct breakpoint_command
{
  agent_expr expr;
  bool persistent;
};

struct raw_breakpoint
{
  raw_breakpoint *next;
  int pid;
  /* 0 software, 1 hardware, 2 write, 3 read, 4 access watchpoint.  */
  int raw_type;
  int refcount;
  CORE_ADDR pc;
  int size;
  unsigned char old_data[8];
  /* 1 inserted, 0 not inserted, -1 insert-disabled.  */
  int inserted;
};

struct breakpoint
{
  breakpoint *next;
  int pid;
  /* 0 to 4 for "Z0" to "Z4", 5 step-over, 6 internal.  */
  int type;
  /* Newest first.  */
  std::vector<agent_expr> conditions;
  std::vector<breakpoint_command> commands;
  raw_breakpoint *raw;
};

void set_breakpoint_instruction (const unsigned char *bytes, int length);

/* "Z": the breakpoint, or none with *ERR 1 (unsupported) or another
   failure.  */
breakpoint *insert_debugger_breakpoint (char z_type, CORE_ADDR addr, int kind,
					int *err);
/* "z": 0 removed, 1 unsupported, -1 otherwise.  */
int remove_debugger_breakpoint (char z_type, CORE_ADDR addr, int kind);
int drop_breakpoint (breakpoint *bp);
/* A software breakpoint of the stub's own (type 6) at ADDR in the
   current process, or none with *ERR set.  */
breakpoint *insert_internal_breakpoint (CORE_ADDR addr, int *err);

void clear_breakpoint_conditions_and_commands (breakpoint *bp);
/* Parse one "X" len "," hex item at *CURSOR and advance it; false (after
   the message) when it does not parse.  */
bool add_condition (breakpoint *bp, const char **cursor);
bool add_commands (breakpoint *bp, const char **cursor, bool persistent);
/* Reads the ";"-separated items after the kind of a "Z" packet.  */
void parse_breakpoint_tail (breakpoint *bp, const char *tail);
bool has_persistent_commands ();

/* Whether the debugger asked for a "Z0" or "Z1" breakpoint at ADDR.  */
bool debugger_code_breakpoint_at (CORE_ADDR addr);
/* Whether a stop at the "Z0" or "Z1" breakpoint at ADDR is wanted: false
   without one, true without conditions, else whether a condition holds
   (or fails to evaluate).  */
bool condition_true_at (CORE_ADDR addr);
/* How many conditions condition_true_at has evaluated.  */
extern unsigned long condition_evaluations;
/* Whether the breakpoints at ADDR carry commands, and running them in
   order until one fails.  */
bool has_commands_at (CORE_ADDR addr);
void run_commands_at (CORE_ADDR addr);

void recheck_breakpoints ();

/* For inferior_memory_read: put the saved bytes back over inserted
   software breakpoints in BUF.  */
void hide_breakpoints_in (CORE_ADDR addr, unsigned char *buf, int len);
/* For inferior_memory_write: keep the saved bytes current and put the
   breakpoint instructions over COPY (the bytes about to be written).  */
void keep_shadows_for (CORE_ADDR addr, const unsigned char *buf,
		       unsigned char *copy, int len);

/* Software-breakpoint insertion for targets that plant the breakpoint
   instruction themselves: 0 on success.  */
int write_breakpoint_instruction (raw_breakpoint *raw);
int restore_breakpoint_bytes (raw_breakpoint *raw);

/* Take code breakpoints out of the process and put them back, for
   stepping over them.  */
void lift_breakpoints_at (CORE_ADDR addr);
void restore_breakpoints_at (CORE_ADDR addr);
void lift_all_breakpoints ();
void restore_all_breakpoints ();

void mark_raw_breakpoints_out (int pid);
void drop_all_breakpoints ();
void discard_process_breakpoints (int pid);

/* The first breakpoint of the current process (for tests and the
   packet layer).  */
breakpoint *find_debugger_breakpoint (int type, CORE_ADDR addr, int size);

#endif
