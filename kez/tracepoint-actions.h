/* Tracepoint action lines and the collection plans they encode into.  */
#ifndef KEZ_TRACEPOINT_ACTIONS_H
#define KEZ_TRACEPOINT_ACTIONS_H

#include "defs.h"
#include "trace-state.h"

#include <string>
#include <vector>

struct agent_expr;
struct bp_location;
struct breakpoint;
struct command_line;
struct kezarch;
struct symbol;

/* Memory to record: [START, END), relative to the value of register
   BASEREG at the hit, or absolute when BASEREG is -1.  */
struct mem_range
{
  int basereg;
  LONGEST start;
  LONGEST end;
};

/* What the target records at a tracepoint hit (or while stepping).  */
struct collection_plan
{
  unsigned char regs_mask[32];
  std::vector<struct mem_range> ranges;
  std::vector<struct agent_expr *> aexprs;
  int strace_data;
  std::vector<std::string> wholly_collected;
  std::vector<std::string> computed;

  collection_plan ();
  ~collection_plan ();
  collection_plan (const collection_plan &) = delete;
  collection_plan &operator= (const collection_plan &) = delete;
};

void plan_add_register (struct collection_plan *plan, unsigned int regno);
void plan_add_memrange (struct collection_plan *plan, int basereg,
			CORE_ADDR start, ULONGEST len);
/* Takes ownership of AX.  */
void plan_add_aexpr (struct collection_plan *plan, struct agent_expr *ax);
void plan_sort_merge (struct collection_plan *plan);
/* Add what collecting SYM at SCOPE takes to PLAN: a register, a memory
   range (relative to FRAME_REG plus FRAME_OFFSET for frame-based
   symbols) or bytecode; what cannot be collected is said on the
   output.  */
void plan_collect_symbol (struct collection_plan *plan, struct symbol *sym,
			  struct kezarch *arch, int frame_reg,
			  LONGEST frame_offset, CORE_ADDR scope, int limit);
/* The action items of PLAN for the target ("L", "R...", "M...", "X...").  */
std::vector<std::string> plan_to_items (const struct collection_plan *plan);

/* Raise an error unless LINE is a valid action of tracepoint B.  */
void tracepoint_action_validate (const char *line, struct breakpoint *b);
/* Check every line of LINES (and of its while-stepping blocks) as an
   action of tracepoint B.  */
void tracepoint_actions_validate_list (struct command_line *lines,
				       struct breakpoint *b);
/* Fill TRACING_PLAN and STEPPING_PLAN from the actions of the tracepoint
   owning location BL (with the default-collect line in front).  */
void tracepoint_encode_actions (struct bp_location *bl,
				struct collection_plan *tracing_plan,
				struct collection_plan *stepping_plan);
/* After an optional "/s" (string collection) option: the rest of TEXT,
   with the string limit in *LIMIT (0 without the option).  */
const char *agent_option_parse (const char *text, int *limit);

/* The action commands, as an action line names them.  */
enum tracepoint_action_kind
{
  tracepoint_action_unknown,
  tracepoint_action_collect,
  tracepoint_action_teval,
  tracepoint_action_while_stepping,
  tracepoint_action_end,
  tracepoint_action_other
};
/* The action command that *LINE starts with, by its name, abbreviation or
   alias; *LINE is moved past the word.  Unknown or ambiguous words give
   tracepoint_action_unknown, other commands tracepoint_action_other.  */
enum tracepoint_action_kind tracepoint_action_lookup (const char **line);
/* The comma-separated items of the action line's argument TEXT, blanks
   trimmed; commas inside parentheses, brackets or quotes do not split.  */
std::vector<std::string> tracepoint_action_items (const char *text);
/* "collect " followed by the "default-collect" setting, or empty when the
   setting is empty.  */
std::string default_collect_line (void);

/* After a breakpoint or tracepoint listing: "default collect ..." when
   the "default-collect" setting is not empty.  */
void print_default_collect_line (void);

#endif
