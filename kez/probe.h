/* Static probes: markers an object file carries, the table of operations
   of each probe kind, probe location texts and "info probes".  */
#ifndef KEZ_PROBE_H
#define KEZ_PROBE_H

#include "defs.h"

#include <string>
#include <vector>

struct cmd_list_element;
struct kezarch;
struct objfile;
struct probe;
struct stack_frame;
struct symtab_and_line;
struct value;

/* One extra column of "info probes": its field name and heading.  */
struct info_probe_column_s
{
  const char *field_name;
  const char *print_name;
};

/* The operations of a probe kind.  */
struct probe_ops
{
  /* Whether the text at *CURSOR names this kind; moves past the
     keyword.  */
  int (*linespec_matches) (const char **cursor);
  /* Append the probes of OBJFILE.  */
  void (*objfile_probes) (std::vector<struct probe *> *probes,
			  struct objfile *objfile);
  CORE_ADDR (*probe_address) (struct probe *probe, struct objfile *objfile);
  unsigned (*get_probe_argument_count) (struct probe *probe,
					struct stack_frame *frame);
  int (*args_evaluable) (struct probe *probe);
  struct value *(*evaluate_probe_argument) (struct probe *probe, unsigned n,
					    struct stack_frame *frame);
  void (*compile_to_ax) (struct probe *probe, struct agent_expr *expr,
			 struct axs_value *value, unsigned n);
  void (*set_semaphore) (struct probe *probe, struct objfile *objfile,
			 struct kezarch *arch);
  void (*clear_semaphore) (struct probe *probe, struct objfile *objfile,
			   struct kezarch *arch);
  void (*destroy) (struct probe *probe);
  void (*gen_info_probes_table_header) (
    std::vector<struct info_probe_column_s> *columns);
  /* One text per column (null: an empty field).  */
  void (*gen_info_probes_table_values) (struct probe *probe,
					std::vector<std::string *> *values);
};

struct probe
{
  const struct probe_ops *pops;
  struct kezarch *arch;
  const char *name;
  const char *provider;
  CORE_ADDR address;
};

/* A probe with the object file that holds it.  */
struct bound_probe_s
{
  struct probe *probe;
  struct objfile *objfile;
};

/* Append OPS to the registered probe kinds.  */
void probe_ops_register (const struct probe_ops *ops);
/* Whether the text at *CURSOR is one of KEYWORDS (null-ended) followed
   by white space; *CURSOR then moves past both.  */
int probe_keyword_match (const char **cursor, const char *const *keywords);
/* The first kind whose keywords begin the text at *CURSOR, or null.  */
const struct probe_ops *probe_linespec_kind (const char **cursor);
/* The locations of the probes the text at *CURSOR names; *CURSOR moves
   past the probe's name.  */
std::vector<struct symtab_and_line>
probe_locations_decode (const char **cursor);
/* The probes of OBJFILE (read once and kept with it).  */
const std::vector<struct probe *> &
objfile_probes_get (struct objfile *objfile);
/* The first probe of the current program space at PC.  */
struct bound_probe_s probe_find_by_pc (CORE_ADDR pc);
CORE_ADDR probe_address_get (struct probe *probe, struct objfile *objfile);
unsigned probe_argument_count (struct probe *probe, struct stack_frame *frame);
struct value *probe_argument_evaluate (struct probe *probe, unsigned n,
				       struct stack_frame *frame);
/* The Nth argument of the probe at FRAME's pc, or null.  */
struct value *probe_argument_at_pc (struct stack_frame *frame, unsigned n);
/* List the probes of KIND (null: every kind) that ARG selects.  */
void info_probes_for_kind (const char *arg, int from_tty,
			   const struct probe_ops *kind);
/* The subcommands of "info probes".  */
struct cmd_list_element **info_probes_list (void);

#endif
