/* Trace experiments: what the core asks of them.  */
#ifndef KEZ_TRACEPOINT_H
#define KEZ_TRACEPOINT_H

#include "defs.h"
#include "trace-state.h"

#include <string>
#include <utility>
#include <vector>

/* Why a trace run stopped.  */
enum trace_stop_reason
{
  trace_stop_reason_unknown = 0,
  trace_never_run = 1,
  tstop_command = 2,
  trace_buffer_full = 3,
  trace_disconnected = 4,
  tracepoint_passcount = 5,
  tracepoint_error = 6
};

/* The status of the current trace run, as a target or a trace file
   describes it.  */
struct trace_status
{
  /* The trace file being examined, or null.  */
  const char *filename;
  int running_known;
  int running;
  enum trace_stop_reason stop_reason;
  /* The tstop note (reason 2) or the error text (reason 6).  */
  std::string stop_desc;
  int stopping_tracepoint;
  int traceframe_count;
  int traceframes_created;
  int buffer_free;
  int buffer_size;
  int disconnected_tracing;
  int circular_buffer;
  LONGEST start_time;
  LONGEST stop_time;
  std::string user_name;
  std::string notes;
};

/* A tracepoint definition read from a target or a trace file.  */
struct uploaded_tp
{
  int number = 0;
  /* 'T' ordinary, 'F' fast, 'S' static.  */
  char kind = 'T';
  ULONGEST addr = 0;
  int enabled = 0;
  int step = 0;
  int pass = 0;
  int orig_size = 0;
  /* The condition bytecode as hex, empty for none.  */
  std::string cond;
  std::vector<std::string> actions;
  std::vector<std::string> step_actions;
  std::string at_string;
  std::string cond_string;
  std::vector<std::string> cmd_strings;
  int hit_count = 0;
  ULONGEST traceframe_usage = 0;
  struct uploaded_tp *next = nullptr;
};

/* A trace state variable definition read from a target or a file.  */
struct uploaded_tsv
{
  std::string name;
  int number = 0;
  LONGEST initial_value = 0;
  int builtin = 0;
  struct uploaded_tsv *next = nullptr;
};

/* The definition of NUMBER at ADDR in *LIST, made when missing.  */
struct uploaded_tp *target_tracepoint_def_get (int number, ULONGEST addr,
					       struct uploaded_tp **list);
struct uploaded_tsv *target_tsv_def_get (int number,
					 struct uploaded_tsv **list);
void uploaded_tps_free (struct uploaded_tp **list);
void uploaded_tsvs_free (struct uploaded_tsv **list);
/* Parse one tracepoint definition line (T, A, S, Z or V) into *LIST.  */
void tracepoint_def_parse (const char *line, struct uploaded_tp **list);
/* Parse one variable definition line into *LIST.  */
void tsv_def_parse (const char *line, struct uploaded_tsv **list);
/* Make the user's tracepoints and variables agree with definitions a
   target or a trace file reported; the lists are freed.  */
void merge_target_tracepoints (struct uploaded_tp **list);
void merge_target_tsvs (struct uploaded_tsv **list);

/* A static tracepoint marker compiled into the program, as the target
   lists it.  */
struct static_tracepoint_marker
{
  struct kezarch *arch = nullptr;
  CORE_ADDR address = 0;
  /* The marker's name, and the text it passes along (its format).  */
  std::string str_id;
  std::string extra;
};

/* The markers a target lists.  */
struct static_marker_vector
{
  std::vector<struct static_tracepoint_marker> markers;
};

/* Parse one marker definition (ADDRESS ":" HEX-ID ":" HEX-EXTRA) at *PP
   into MARKER; *PP is left after it (at a "," or the end).  */
void marker_def_parse (const char **pp,
		       struct static_tracepoint_marker *marker);
/* The target's marker at ADDRESS into *MARKER: whether it has one.  */
int target_static_marker_at (CORE_ADDR address,
			     struct static_tracepoint_marker *marker);
/* The target's markers named ID (all markers when ID is null).  */
std::vector<struct static_tracepoint_marker>
target_static_markers_by_strid (const char *id);
/* "KIND:0:LENGTH:HEX" for a source string.  */
std::string source_string_encode (const char *kind, const char *text);

/* Save the current trace to FILE in the trace-file format, or in CTF
   format to the directory DIR; with TARGET_SAVES the target writes it.  */
void trace_save_tfile (const char *file, int target_saves);
void trace_save_ctf (const char *dir, int target_saves);

/* The "traceframe-info" document TEXT, or null when it does not parse.  */
struct traceframe_info *traceframe_contents_parse (const char *text);

/* During a run, enable or disable tracepoint B's locations on targets
   that can.  */
void tracepoint_enable_on_target (struct breakpoint *b, int enable);
/* During a run, download the enabled tracepoint locations the target
   does not have yet, when it can take them.  */
void download_new_tracepoints (void);

/* The size of the register block in trace frames.  */
extern int trace_regblock_size;

/* The one status record.  */
struct trace_status *trace_run_status (void);
/* Parse a status line (after the leading "T") into TS.  */
void trace_status_parse (const char *line, struct trace_status *ts);
/* Parse a tracepoint status reply (after its "V") into TP's hit count
   and frame usage.  */
void tracepoint_def_status_parse (const char *text, struct breakpoint *tp);

/* The user's number of the tracepoint that made the selected frame, -1
   when none.  */
int current_trace_tracepoint (void);
/* Select a trace frame by search TYPE (0 number, 1 pc, 2 tracepoint, 3
   inside and 4 outside a range) and report it.  */
void trace_find_frame (int type, int num, CORE_ADDR addr1, CORE_ADDR addr2,
		       int from_tty);

/* Download the tracepoints and variables and start a run with NOTES
   (null: the "trace-notes" setting).  */
void start_tracing (const char *notes);
/* Stop the run, with NOTES as the stop note (null: the setting).  */
void trace_stop_run (const char *notes);
/* The trace status as machine-interface fields; ON_STOP for the form
   written after a stop.  */
void trace_status_mi (int on_stop);
/* The "info tvariables" table.  */
void tvariables_info_command (char *args, int from_tty);
/* Raise an error while a live run forbids looking at trace frames.  */
void trace_frames_allowed_check (void);

/* Select trace frame NUMBER (-1 for none) on the target.  */
void traceframe_select (int number);

/* With FROM_TTY and a running trace experiment, ask whether to detach
   anyway; raises "Not confirmed." when the user declines.  */
void query_disconnect_tracing (int from_tty);

/* Leave trace-frame inspection.  */
void reset_trace_frame_context (void);

/* The trace state variable numbered NUMBER, or null.  */
struct trace_state_variable *trace_variable_by_number (int number);
/* A new variable named NAME (without "$"), numbered after the last.  */
struct trace_state_variable *trace_variable_create (const char *name);
/* Raise an error unless NAME is a valid variable name.  */
void trace_variable_name_check (const char *name);
/* Write a "tvariable" line for each variable to FP.  */
void trace_variables_save (struct ui_file *fp);

/* The action items of location BL: those of the hit and of the stepping
   phase.  */
void tracepoint_encode_items (struct bp_location *bl,
			      std::vector<std::string> *tracing_items,
			      std::vector<std::string> *stepping_items);

#endif
