/* The table of target operations through which the packet layer reaches
   the debugged process, and the wrappers every memory access and wait
   goes through.  */
#ifndef KEZSTUB_TARGET_H
#define KEZSTUB_TARGET_H

#include "common-types.h"
#include "inferiors.h"
#include "wait-status-text.h"

#include <cstddef>
#include <string>

struct regcache;
struct raw_breakpoint;
struct emit_ops;
struct btrace_target_info;
struct jump_pad_request;

/* The text that the branch-trace read fills: the trace document, or an
   error text when the read fails.  */
struct text_buffer
{
  std::string text;
};

/* One resume request.  */
struct thread_resume
{
  /* Every thread, a whole process, or one thread.  */
  ptid thread;
  resume_kind kind;
  /* The host signal to deliver, 0 for none.  */
  int sig;
  /* The stepping range of a range step.  */
  CORE_ADDR step_range_start;
  CORE_ADDR step_range_end;
};

/* Options of the wait operation.  */
enum
{
  TARGET_WNOHANG = 1
};

/* The operations, in table order.  Entries a target does not provide are
   null, and the server checks each optional one before calling it.  */
struct target_ops
{
  int (*create_process) (char **argv);
  int (*attach) (unsigned long pid);
  int (*kill) (int pid);
  int (*detach) (int pid);
  void (*forget_process) (int pid);
  void (*wait_process_end) (int pid);
  /* While the program is held with no debugger to hear of it: whether it
     ended meanwhile (it was killed from outside).  Its end is then taken
     into *STATUS and the process forgotten; the result is its process
     id, else 0.  */
  int (*take_process_end) (target_waitstatus *status);
  int (*thread_alive) (ptid id);
  void (*resume) (thread_resume *requests, size_t count);
  ptid (*wait) (ptid id, target_waitstatus *status, int options);
  void (*fetch_registers) (regcache *cache, int regno);
  void (*store_registers) (regcache *cache, int regno);
  int (*prepare_memory_access) ();
  void (*finish_memory_access) ();
  int (*read_memory) (CORE_ADDR addr, unsigned char *buf, int len);
  int (*write_memory) (CORE_ADDR addr, const unsigned char *buf, int len);
  void (*look_up_symbols) ();
  void (*request_interrupt) ();
  int (*read_auxv) (CORE_ADDR offset, unsigned char *buf, unsigned len);
  int (*accepts_z_type) (char z_type);
  int (*insert_point) (int type, CORE_ADDR addr, int len, raw_breakpoint *bp);
  int (*remove_point) (int type, CORE_ADDR addr, int len, raw_breakpoint *bp);
  int (*stopped_by_watchpoint) ();
  CORE_ADDR (*stopped_data_address) ();
  int (*read_offsets) (CORE_ADDR *text, CORE_ADDR *data);
  int (*tls_address) (thread_info *thread, CORE_ADDR offset,
		      CORE_ADDR load_module, CORE_ADDR *address);
  int (*transfer_spu) (const char *annex, unsigned char *readbuf,
		       const unsigned char *writebuf, CORE_ADDR offset,
		       int len);
  void (*last_error_reply) (char *buf);
  int (*transfer_osdata) (const char *annex, unsigned char *readbuf,
			  const unsigned char *writebuf, CORE_ADDR offset,
			  int len);
  int (*transfer_siginfo) (const char *annex, unsigned char *readbuf,
			   const unsigned char *writebuf, CORE_ADDR offset,
			   int len);
  int (*supports_non_stop) ();
  int (*async) (int enable);
  int (*switch_non_stop) (int on);
  int (*supports_multi_process) ();
  int (*monitor_command) (char *command);
  int (*thread_core) (ptid id);
  int (*transfer_loadmap) (const char *annex, CORE_ADDR offset,
			   unsigned char *buf, unsigned len);
  void (*feature_hook) (const char *feature);
  int (*supports_tracepoints) ();
  CORE_ADDR (*read_pc) (regcache *cache);
  void (*write_pc) (regcache *cache, CORE_ADDR pc);
  int (*is_thread_stopped) (thread_info *thread);
  int (*tib_address) (ptid id, CORE_ADDR *address);
  void (*stop_all_threads) (int freeze);
  void (*restart_all_threads) (int unfreeze);
  void (*forget_pending_hits) ();
  /* All-stop: the stop reply the debugger was sent answers every
     interrupt it asked for until then.  Called as the program is resumed
     for the debugger's next request: an interrupt of those still on its
     way (one that came while the stop was being made or reported) makes
     no stop; one asked for from now on does.  */
  void (*forget_interrupts) ();
  void (*settle_threads) ();
  int (*build_jump_pad) (jump_pad_request *request);
  emit_ops *(*native_emitters) ();
  int (*supports_disable_randomization) ();
  int (*shortest_jump_insn) ();
  int (*transfer_libraries_svr4) (const char *annex, unsigned char *readbuf,
				  const unsigned char *writebuf,
				  CORE_ADDR offset, int len);
  int (*supports_agent) ();
  int (*supports_btrace) ();
  btrace_target_info *(*enable_btrace) (ptid id);
  int (*disable_btrace) (btrace_target_info *info);
  int (*read_btrace) (btrace_target_info *info, text_buffer *buffer, int type);
  int (*supports_range_step) ();
};

/* The installed target (a copy of the table), or none.  */
extern target_ops *the_target;
/* Set while a wait on behalf of the debugger is in progress.  */
extern bool connected_wait;

void install_target (const target_ops *table);

/* The current thread becomes the general thread (USE_GENERAL) or the
   continue thread when it exists, otherwise the first thread.  */
void set_current_thread_from (bool use_general);

int inferior_memory_read (CORE_ADDR addr, unsigned char *buf, int len);
int inferior_memory_write (CORE_ADDR addr, const unsigned char *buf, int len);
/* The length on success, -1 on failure.  */
int read_memory_for_debugger (CORE_ADDR addr, unsigned char *buf, int len);
/* 0 on success, else an error number.  */
int write_memory_for_debugger (CORE_ADDR addr, const unsigned char *buf,
			       int len);

ptid wait_for_event (ptid id, target_waitstatus *status, int options,
		     bool connected);
/* Tells on standard error how the process ended, as STATUS says.  */
void print_process_end (const target_waitstatus &status);
int switch_non_stop (int on);
int kill_process (int pid);

/* "<all threads>", "Thread 12.0x1a" and the like (a static buffer).  */
const char *ptid_text (ptid id);

#endif
