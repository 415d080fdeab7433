/* Tracepoints, trace state variables and trace runs: the "QT" settings
   and "qT" queries, collection at trap tracepoints, and the reads of a
   selected trace frame.  The layer answers only when the target says it
   supports tracepoints; otherwise every packet gets the empty reply.  */
#ifndef KEZSTUB_TRACEPOINT_H
#define KEZSTUB_TRACEPOINT_H

#include "common-types.h"

#include <string>
#include <vector>

struct thread_info;

/* Whether the installed target supports tracepoints.  */
bool target_supports_tracepoints ();

/* A "QT" packet in BUF, answered in place; false when it is not one of
   the tracing settings.  */
bool handle_tracepoint_general_set (char *buf);
/* A "qT" query in BUF, answered in place; false when it is not one.  */
bool handle_tracepoint_query (char *buf);

/* Whether a trap tracepoint of the running trace is installed at ADDR.  */
bool tracepoint_installed_at (CORE_ADDR addr);
/* THREAD stopped at ADDR, the address of an installed tracepoint:
   evaluate conditions and collect a trace frame for each enabled one
   there.  The run may stop as a result.  */
void tracepoint_hit_at (thread_info *thread, CORE_ADDR addr);
/* Whether a tracepoint hit asked THREAD to be single-stepped with its
   while-stepping actions.  */
bool tracepoint_stepping_pending (thread_info *thread);
/* THREAD finished a single step: one step frame for each while-stepping
   state; states whose steps are done are dropped.  */
void tracepoint_step_done (thread_info *thread);

/* Reads of the selected trace frame (current_traceframe).  The memory
   read gives the bytes recorded at ADDR, or live bytes of a read-only
   region; false when nothing is known there.  */
bool traceframe_read_memory (CORE_ADDR addr, unsigned char *buf, int len,
			     int *count);
/* The "g" reply of the selected frame.  */
std::string traceframe_registers_text ();
/* Up to LEN bytes of the selected frame's static trace data from OFFSET
   (*COUNT 0 when it has none); false without a selected frame.  */
bool traceframe_read_static_data (CORE_ADDR offset, unsigned char *buf,
				  int len, int *count);
/* The "traceframe-info" document of the selected frame, or false.  */
bool traceframe_info_document (std::string *doc);

/* Whether a trace run is going on that the debugger allowed to go on
   without it.  */
bool trace_run_outlives_debugger ();
/* Ends the trace run, if one is going on.  */
void stop_trace_run ();

/* The debugger went away: the run stops unless disconnected tracing is
   on.  */
void tracepoint_connection_closed ();

/* Forget every tracepoint, variable and frame (a new process).  */
void clear_tracepoints ();

#endif
