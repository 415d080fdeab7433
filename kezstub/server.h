/* The packet layer: global state of the connection and the process, the
   start-up and the packet handlers.  */
#ifndef KEZSTUB_SERVER_H
#define KEZSTUB_SERVER_H

#include "common-types.h"
#include "thread-identity.h"
#include "wait-status-text.h"

#include <cstddef>
#include <string>
#include <vector>

struct target_ops;
struct thread_resume;

/* The packet buffer (PBUFSIZ + 1 bytes) and the memory buffer (PBUFSIZ
   bytes).  */
extern char *own_buf;
extern unsigned char *mem_buf;

extern bool extended_protocol;
extern bool multi_process;
extern bool non_stop;
extern bool run_once;
extern bool multi_mode;
extern bool exit_requested;
extern bool response_needed;
extern bool disable_randomization;
extern bool have_run;

extern bool disable_packet_vCont;
extern bool disable_packet_Tthread;
extern bool disable_packet_qC;
extern bool disable_packet_qfThreadInfo;

/* Thread for "g", "G", "m" and memory access, and thread for "c" and
   "s".  */
extern ptid general_thread;
extern ptid cont_thread;
extern ptid last_ptid;
extern target_waitstatus last_status;

/* The selected trace frame, -1 for none.  */
extern int current_traceframe;
extern int signal_pid;

/* Signals passed to the program without stopping, and signals the
   debugger lets the program see.  */
constexpr int signal_table_size = 151;
extern bool pass_signals[signal_table_size];
extern bool program_signals[signal_table_size];
extern bool program_signals_given;
/* Whether the program may have signal SIG (the debugger's number) that it
   stopped with: as the debugger's table says, or, when it sent none, every
   signal but the debugger's own traps and interrupts.  */
bool signal_goes_to_program (int sig);
extern bool agent_enabled;

extern std::vector<std::string> wrapper_argv;
/* Set while the wrapper runs towards the program's own start.  */
extern bool wrapper_starting;
extern std::vector<std::string> program_argv;

int start_program (const std::vector<std::string> &args);
int attach_process (unsigned long pid);

/* Reads and answers one packet: 0 to keep going, -1 to leave the event
   loop.  */
int serve_packet ();
void resume (thread_resume *actions, size_t count);

/* The debugger's connection ended while the target waits for the
   program.  With one connection to serve, the program is given back (an
   attached one detached, running on, a started one killed) and the stub
   exits; otherwise the wait goes on, and its event waits for the next
   debugger.  */
void connection_lost_while_waiting ();

/* Answers a "q" packet in place.  *REPLY_LEN is set for binary
   replies.  */
void answer_query (char *buf, int packet_len, int *reply_len);

/* The program's whole run; TARGET is the table of the platform's
   target.  */
int server_main (int argc, char **argv, const target_ops *target);

/* Parses a "--debug-format=" list; returns false after printing the error
   for an unknown item.  WITH_MONITOR sends the per-item messages as
   monitor output.  */
bool parse_debug_format_options (const char *list, bool with_monitor,
				 std::string *error);

#endif
