/* Tracepoint actions: the "actions" command, checking action lines, and
   encoding them into collection plans and the target's action items.  */

#include "defs.h"
#include "tracepoint-actions.h"
#include "ax.h"
#include "ax-kez.h"
#include "block.h"
#include "cleanups.h"
#include "breakpoint.h"
#include "expression.h"
#include "init.h"
#include "kezarch.h"
#include "observers.h"
#include "keztypes.h"
#include "regcache.h"
#include "symtab.h"
#include "utils.h"
#include "ui-out.h"
#include "value.h"
#include "valprint.h"
#include "target.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "command-lines.h"
#include "common/print-utils.h"
#include "tracepoint.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

/* The longest bytecode one action item can carry.  */
enum
{
  // Counted in bytes of bytecode and checked in compile_item. The 184 that plan_to_items compares
  // against counts characters of item text instead, where a bytecode byte takes two, so the two
  // limits are not interchangeable.
  MAX_AGENT_EXPR_LEN = 184
};

/* The deepest stack an action's bytecode may need.  */
enum
{
  // ax_require_sound compares this with the max_height found by the analysis; a height of exactly
  // 20 still passes.
  MAX_AGENT_STACK = 20
};

/* "set default-collect": collected at every tracepoint.  */
static char *default_collect;

collection_plan::collection_plan () : regs_mask (), strace_data (0)
{
  // Room set aside in advance, not a limit: both vectors still grow past 128 entries.
  ranges.reserve (128);
  aexprs.reserve (128);
}

// The plan owns the expressions handed to plan_add_aexpr, so they are released here even when
// encoding stops halfway on an error.
collection_plan::~collection_plan ()
{
  for (struct agent_expr *ax : aexprs)
    agent_expr_free (ax);
}

// One bit per register, lowest register in the lowest bit of byte 0. Register 10 sets bit 2 of
// byte 1 (10 / 8 = 1, 10 % 8 = 2). Adding a register twice changes nothing.
void
plan_add_register (struct collection_plan *plan, unsigned int regno)
{
  if (verbose_messages)
    stdout_printf ("collect register %d\n", regno);
  // REGNO is unsigned, so a negative number passed by a caller arrives as a huge one and is
  // refused here too, before it can index outside the mask.
  if (regno >= 8 * sizeof plan->regs_mask)
    raise_error ("Internal: register number %d too large for tracepoint",
		 regno);
  plan->regs_mask[regno / 8] |= 1 << (regno % 8);
}

// With BASEREG -1, START is an absolute address; otherwise it is an offset from that register's
// value. The stored end is exclusive: start 0x1000 with length 16 gives 0x1000 to 0x1010, and
// offset -8 with length 16 gives -8 to 8.
void
plan_add_memrange (struct collection_plan *plan, int basereg, CORE_ADDR start,
		   ULONGEST len)
{
  if (verbose_messages)
    stdout_printf ("(%d,%s,%s)\n", basereg, hex_padded_text (start, 8),
		   pulongest (len));
  plan->ranges.push_back (
    { basereg, (LONGEST) start, (LONGEST) (start + len) });
  // An offset range can only be matched to an address later if the base register's value was
  // recorded too.
  if (basereg != -1)
    plan_add_register (plan, basereg);
}

// Ownership of AX passes to the plan, so the caller must not free it afterwards. Expressions stay
// in the order added, and duplicates are kept.
void
plan_add_aexpr (struct collection_plan *plan, struct agent_expr *ax)
{
  plan->aexprs.push_back (ax);
}

// Sorting puts ranges that could join next to each other, and one pass then joins them. Absolute
// ranges 0x1000-0x1010 and 0x1008-0x1020 become 0x1000-0x1020. Ranges on different base registers
// stay apart, since their real addresses are not known here. Registers and expressions are left
// alone.
void
plan_sort_merge (struct collection_plan *plan)
{
  std::vector<struct mem_range> &r = plan->ranges;
  std::sort (r.begin (), r.end (),
	     [] (const struct mem_range &a, const struct mem_range &b) {
	       if (a.basereg != b.basereg)
		 return a.basereg < b.basereg;
	       // Absolute addresses are kept in a signed field but must order as unsigned; otherwise
	       // an address with its top bit set would sort before 0x1000. Offsets from a register are
	       // really signed, so -8 has to come before 8.
	       if (a.basereg == -1)
		 return (ULONGEST) a.start < (ULONGEST) b.start;
	       return a.start < b.start;
	     });
  std::vector<struct mem_range> merged;
  for (const struct mem_range &m : r)
    {
      // Thanks to the sort, only the last merged range can touch this one. The test is "not past
      // the end" rather than "before the end", so ranges that merely meet, such as 0-8 and 8-16,
      // also become one.
      if (!merged.empty () && merged.back ().basereg == m.basereg
	  && (m.basereg == -1
		? (ULONGEST) m.start <= (ULONGEST) merged.back ().end
		: m.start <= merged.back ().end))
	{
	  struct mem_range &last = merged.back ();
	  // The end only moves outward: a range lying wholly inside the previous one must not shorten
	  // it.
	  if (m.basereg == -1 ? (ULONGEST) m.end > (ULONGEST) last.end
			      : m.end > last.end)
	    last.end = m.end;
	}
      else
	merged.push_back (m);
    }
  r = merged;
}

// Items come out in a fixed order: "L" for static trace data, one "R" item for registers, then
// memory ranges followed by expressions packed together. Call it after plan_sort_merge, since
// overlapping ranges are written here just as they stand. An empty plan gives an empty vector.
std::vector<std::string>
plan_to_items (const struct collection_plan *plan)
{
  std::vector<std::string> items;
  if (plan->strace_data)
    {
      if (verbose_messages)
	stdout_printf ("\nCollecting static trace data\n");
      items.push_back ("L");
    }

  // Skip the zero bytes at the high end of the mask. If no register is wanted, top ends at -1 and
  // no "R" item is made.
  int top = (int) sizeof plan->regs_mask - 1;
  while (top >= 0 && plan->regs_mask[top] == 0)
    top--;
  if (top >= 0)
    {
      std::string reg = "R";
      if (verbose_messages)
	stdout_printf ("\nCollecting registers (mask): 0x");
      // The highest byte is written first, so the text reads as one hex number. Registers 0 and 10
      // give bytes 01 and 04, written as "R0401".
      for (int i = top; i >= 0; i--)
	{
	  reg += string_printf ("%02X", plan->regs_mask[i]);
	  if (verbose_messages)
	    stdout_printf ("%02X", plan->regs_mask[i]);
	}
      items.push_back (reg);
    }
  if (verbose_messages)
    stdout_printf ("\n");

  /* Memory ranges and expressions share items of a bounded length; an
     expression too long for one item still gets an item of its own.  */
  std::string current;
  if (verbose_messages && !plan->ranges.empty ())
    stdout_printf ("Collecting memranges: \n");
  for (const struct mem_range &m : plan->ranges)
    {
      // Tested before a range is appended, so an item may end up longer than 157 characters, but a
      // range is never split between two items.
      if (current.size () > 157)
	{
	  items.push_back (current);
	  current.clear ();
	}
      ULONGEST len = (ULONGEST) (m.end - m.start);
      if (verbose_messages)
	stdout_printf ("(%d, %s, %s)\n", m.basereg,
		       hex_text ((CORE_ADDR) m.start), pulongest (len));
      // The length is written in hex, so 16 bytes appear as 10. The base register is hex as well:
      // register 13 is written "MD". A negative offset is written as its unsigned bit pattern.
      if (m.basereg == -1)
	current += string_printf ("M-1,%s,%lX",
				  hex_padded_text ((ULONGEST) m.start, 8),
				  (unsigned long) len);
      else
	current += string_printf ("M%X,%s,%lX", m.basereg,
				  hex_padded_text ((ULONGEST) m.start, 8),
				  (unsigned long) len);
    }
  for (const struct agent_expr *ax : plan->aexprs)
    {
      // "X", eight length digits and the comma make the 10; the bytecode adds two digits a byte. A
      // 20-byte expression needs 50 characters, so it still joins an item of up to 134. The test
      // on empty keeps an overlong expression from first pushing out an empty item.
      if (!current.empty ()
	  && current.size () + 10 + 2 * (size_t) ax->len > 184)
	{
	  items.push_back (current);
	  current.clear ();
	}
      current += string_printf ("X%08X,", ax->len);
      for (int i = 0; i < ax->len; i++)
	current += string_printf ("%02x", ax->buf[i]);
    }
  if (!current.empty ())
    items.push_back (current);
  return items;
}

// Reads the optional "/s" or "/sN" after "collect" and returns the text that follows it. For "/s80
// buf", LIMIT becomes 80 and the result points at "buf". Without a slash, TEXT comes back
// unchanged and LIMIT is 0.
const char *
agent_option_parse (const char *text, int *limit)
{
  *limit = 0;
  if (*text != '/')
    return text;
  text++;
  if (*text != 's')
    raise_error ("Undefined collection format \"%c\".", *text);
  // Asked before any length is read, so a target that lacks string tracing refuses the option in
  // all its forms.
  if (!current_target.to_supports_string_tracing (&current_target))
    raise_error ("Target does not support \"/s\" option for string "
		 "tracing.");
  text++;
  /* The strings are as long as "print elements" allows, unless a
     length follows.  */
  unsigned long length = user_print_options.elements_limit;
  if (isdigit ((unsigned char) *text))
    {
      char *end;
      // A number too big for strtoul comes back as the largest unsigned long, which is then capped
      // at INT_MAX along with other oversized values.
      length = strtoul (text, &end, 10);
      text = end;
    }
  *limit = length > (unsigned long) INT_MAX ? INT_MAX : (int) length;
  while (*text == ' ' || *text == '\t')
    text++;
  return text;
}

/* ax_analyse, then refuse what the target could not run.  */
static void
ax_require_sound (struct agent_expr *ax)
{
  // Has to run first, as the flaw and stack heights tested below are its results. The first two
  // failures are internal errors, because the bytecode was generated here; only the stack depth is
  // blamed on the user's expression.
  ax_analyse (ax);
  if (ax->flaw != agent_flaw_none)
    raise_internal_error (__FILE__, __LINE__, "expression is malformed");
  if (ax->min_height < 0)
    raise_internal_error (__FILE__, __LINE__, "expression has min height < 0");
  if (ax->max_height > MAX_AGENT_STACK)
    raise_error ("Expression is too complicated.");
}

/* The comma-separated items of TEXT, blanks trimmed.  Commas inside
   parentheses, brackets or quotes do not split.  */
static std::vector<std::string>
split_items (const char *text)
{
  // "f (a, b), c" yields "f (a, b)" and "c". Empty pieces are kept: empty text gives one empty
  // item, and "a,,b" gives three items.
  std::vector<std::string> items;
  std::string cur;
  int depth = 0;
  char quote = 0;
  for (const char *p = text;; p++)
    {
      char c = *p;
      // The end of the text closes the last item even inside an open quote or bracket, so
      // unbalanced input still ends the loop. Which bracket closes which is not checked here; a
      // stray closing one is ignored, so depth stays at zero or above and later commas still
      // split.
      if (c == '\0' || (c == ',' && depth == 0 && quote == 0))
	{
	  const char *s = skip_blanks_const (cur.c_str ());
	  const char *e = trailing_space_skip_back (s, s + strlen (s));
	  items.emplace_back (s, e - s);
	  cur.clear ();
	  if (c == '\0')
	    break;
	  continue;
	}
      if (quote != 0)
	{
	  if (c == '\\' && p[1] != '\0')
	    cur += *p++;
	  else if (c == quote)
	    quote = 0;
	}
      else if (c == '"' || c == '\'')
	quote = c;
      else if (c == '(' || c == '[')
	depth++;
      else if ((c == ')' || c == ']') && depth > 0)
	depth--;
      cur += c;
    }
  return items;
}

/* Parse ITEM at BL's address; raises on junk after the expression.  */
static struct expression *
parse_at_location (const std::string &item, struct bp_location *bl)
{
  const char *p = item.c_str ();
  // Names are looked up in the block at BL's address, so the same text may mean another variable
  // at another location. The final 1 makes the parser stop at a top-level comma, and the check
  // below then reports what is left over.
  struct expression *expr
    = expression_parse_prefix (&p, bl->address, block_at_pc (bl->address), 1);
  if (*skip_blanks_const (p) != '\0')
    {
      mem_free (expr);
      raise_error ("Junk at end of arguments.");
    }
  return expr;
}

/* Compile ITEM at BL for collection (or, with EVAL, for evaluation);
   checked, with the bytecode length limit.  */
static struct agent_expr *
compile_item (const std::string &item, struct bp_location *bl, int eval,
	      int limit)
{
  struct expression *expr = parse_at_location (item, bl);
  struct agent_expr *ax = nullptr;
  struct exception_record rec;
  // The failure is held in rec so that the parsed expression is freed on both paths before the
  // error goes on to the caller.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    ax = eval ? ax_compile_eval_expr (bl->address, expr)
	      : ax_compile_trace_expr (bl->address, expr, limit);
  });
  mem_free (expr);
  if (rec.reason != 0)
    exception_raise (rec);
  // From here on ax exists, and a failed check must free it before raising again. On success it
  // belongs to the caller, which either frees it or gives it to a plan.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (ax->len > MAX_AGENT_EXPR_LEN)
      raise_error ("Expression is too complicated.");
    ax_require_sound (ax);
  });
  if (rec.reason != 0)
    {
      agent_expr_free (ax);
      exception_raise (rec);
    }
  return ax;
}

/* Whether ITEM names one of the collect keywords ("$reg", "$arg",
   "$loc", "$_ret", "$_sdata"), by its prefix, in any letter case.  */
static int
collect_keyword_p (const std::string &item, const char *word)
{
  // Only the first characters count: "$reg", "$regs" and "$REGISTERS" all match "$reg". An item
  // shorter than the word does not match.
  size_t n = strlen (word);
  return item.size () >= n && strncasecmp (item.c_str (), word, n) == 0;
}

// The addresses of these functions identify the action words: cmd_handler_is compares a command's
// handler with them. Sharing one function between "collect" and "teval" because their bodies are
// alike would make the two actions indistinguishable.
static void collect_pseudocommand (char *, int);
static void teval_pseudocommand (char *, int);
static void while_stepping_pseudocommand (char *, int);
static void end_actions_pseudocommand (char *, int);

/* The action command of LINE (moved past its word), or null when it is
   none.  */
static struct cmd_list_element *
action_command (const char **line)
{
  struct cmd_list_element *c
    = find_cmd_in_list (line, top_commands, nullptr, 1);
  if (c == CMD_LIST_AMBIGUOUS)
    return nullptr;
  return c;
}

// A check by trial: expressions are compiled and thrown away, and any error is raised to the
// caller. Nothing is encoded, but a "while-stepping" line also stores its step count in the
// tracepoint. Blank lines and "#" comments are accepted.
void
tracepoint_action_validate (const char *line, struct breakpoint *b)
{
  const char *p = skip_blanks_const (line);
  if (*p == '\0' || *p == '#')
    return;
  // Kept for the messages, because action_command moves p past the command word.
  const char *word = p;
  struct cmd_list_element *c = action_command (&p);
  if (c == nullptr)
    raise_error ("`%s' is not a tracepoint action, or is ambiguous.", word);
  p = skip_blanks_const (p);

  if (cmd_handler_is (c, collect_pseudocommand)
      || cmd_handler_is (c, teval_pseudocommand))
    {
      int eval = cmd_handler_is (c, teval_pseudocommand);
      int limit = 0;
      if (!eval)
	p = skip_blanks_const (agent_option_parse (p, &limit));
      for (const std::string &item : split_items (p))
	{
	  // Collect keywords are not expressions, so they skip the compiler. Under "teval" they have
	  // no special meaning and are compiled like other text.
	  if (!eval
	      && (collect_keyword_p (item, "$reg")
		  || collect_keyword_p (item, "$arg")
		  || collect_keyword_p (item, "$loc")
		  || collect_keyword_p (item, "$_ret")
		  || collect_keyword_p (item, "$_sdata")))
	    continue;
	  // The item must compile at all locations of B, as a name visible at one may be missing at
	  // another. With no locations, nothing is compiled and the item passes.
	  for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	    agent_expr_free (compile_item (item, bl, eval, limit));
	}
    }
  else if (cmd_handler_is (c, while_stepping_pseudocommand))
    {
      char *end;
      // Base 0 accepts decimal, octal and hex, so "0x10" means 16 steps. A missing count becomes 0
      // and is refused by the first test, before end, which is unset in that case, would be read.
      long count = *p == '\0' ? 0 : strtol (p, &end, 0);
      if (count <= 0 || count > INT_MAX || *skip_blanks_const (end) != '\0')
	raise_error ("while-stepping step count `%s' is malformed.", p);
      if (is_tracepoint (b))
	((struct tracepoint *) b)->step_count = (int) count;
    }
  else if (cmd_handler_is (c, end_actions_pseudocommand))
    ;
  else
    raise_error ("`%s' is not a supported tracepoint action.", word);
}

// Stops at the first bad line by raising. Only one level of nesting is accepted: the top list may
// hold simple lines and while-stepping blocks, and a block may hold simple lines only.
void
tracepoint_actions_validate_list (struct command_line *lines,
				  struct breakpoint *b)
{
  for (struct command_line *cl = lines; cl != nullptr; cl = cl->next)
    {
      if (cl->kind == control_while_stepping)
	{
	  /* The line keeps its command word.  */
	  tracepoint_action_validate (cl->text != nullptr ? cl->text : "", b);
	  for (int i = 0; i < cl->body_count; i++)
	    for (struct command_line *in = cl->bodies[i]; in != nullptr;
		 in = in->next)
	      {
		// Caught here as a user error; encode_actions_1 treats the same nesting as an internal
		// one.
		if (in->kind == control_while_stepping)
		  raise_error ("The 'while-stepping' command cannot be "
			       "nested");
		if (in->kind != control_simple)
		  raise_error ("`%s' is not a supported tracepoint action.",
			       in->text != nullptr ? in->text : "");
		tracepoint_action_validate (in->text, b);
	      }
	}
      else if (cl->kind != control_simple)
	raise_error ("`%s' is not a supported tracepoint action.",
		     cl->text != nullptr ? cl->text : "");
      else
	tracepoint_action_validate (cl->text, b);
    }
}

/* Record ITEM's compiled bytecode AX as a collect expression.  */
static void
plan_collect_aexpr (struct collection_plan *plan, struct agent_expr *ax)
{
  // Handing AX over first means the plan already owns it if adding a register raises. The
  // registers whose bits the bytecode sets in its mask are collected as well: bit 2 of byte 1 adds
  // register 10.
  plan_add_aexpr (plan, ax);
  for (int r = 0; r < ax->reg_mask_len * 8; r++)
    if (ax->reg_mask[r / 8] & (1 << (r % 8)))
      plan_add_register (plan, r);
}

// The storage class picks the method: fixed addresses, registers and frame slots become ranges or
// mask bits, while computed storage needs bytecode. Classes that cannot be collected print a note
// and return without an error, so the rest of the action line is still encoded.
void
plan_collect_symbol (struct collection_plan *plan, struct symbol *sym,
		     struct kezarch *arch, int frame_reg, LONGEST frame_offset,
		     CORE_ADDR scope, int limit)
{
  const char *name = symbol_print_name (sym);
  struct type *type = check_typedef (symbol_type (sym));
  ULONGEST len = TYPE_LENGTH (type);
  switch (symbol_class (sym))
    {
    case LOC_CONST:
      stdout_printf ("constant %s (value %s) will not be collected.\n", name,
		     plongest (symbol_value_long (sym)));
      return;
    case LOC_STATIC:
      {
	CORE_ADDR addr = symbol_value_address (sym);
	if (verbose_messages)
	  stdout_printf ("LOC_STATIC %s: collect %s bytes at %s.\n", name,
			 pulongest (len), format_target_address (arch, addr));
	// Leaving the switch sends a structure to the bytecode path below instead of recording its
	// range here.
	if (TYPE_CODE (type) == TYPE_CODE_STRUCT)
	  break;
	plan_add_memrange (plan, -1, addr, len);
      }
      return;
    case LOC_REGISTER:
      {
	// The register number depends on the architecture, so it comes from the symbol's own register
	// operations.
	int reg = symbol_register_ops (sym)->register_number (sym, arch);
	if (verbose_messages)
	  stdout_printf ("LOC_REG[parm] %s: ", name);
	plan_add_register (plan, reg);
	/* A floating-point value wider than its register continues in the
	   next one.  */
	if (TYPE_CODE (type) == TYPE_CODE_FLT
	    && len > (ULONGEST) register_size (arch, reg))
	  plan_add_register (plan, reg + 1);
      }
      return;
    case LOC_ARG:
    case LOC_LOCAL:
      {
	// Both parts count from the frame register: a frame offset of 16 and a symbol value of -8 give
	// offset 8. plan_add_memrange adds the frame register to the mask as well.
	LONGEST offset = frame_offset + symbol_value_long (sym);
	if (verbose_messages)
	  stdout_printf ("LOC_LOCAL %s: Collect %s bytes at offset %s from "
			 "frame ptr reg %d\n",
			 name, pulongest (len), hex_padded_text (offset, 8),
			 frame_reg);
	plan_add_memrange (plan, frame_reg, offset, len);
      }
      return;
    case LOC_REF_ARG:
      stdout_printf ("Sorry, don't know how to do LOC_REF_ARG yet.\n");
      stdout_printf ("       (will not collect %s)\n", name);
      return;
    case LOC_REGPARM_ADDR:
      {
	// The register holds the address of the argument, not its value, so the bytes collected start
	// at offset 0 from that register.
	int reg = symbol_register_ops (sym)->register_number (sym, arch);
	if (verbose_messages)
	  stdout_printf ("LOC_REGPARM_ADDR %s: Collect %s bytes at offset %s "
			 "from reg %d\n",
			 name, pulongest (len), hex_padded_text (0, 8), reg);
	plan_add_memrange (plan, reg, 0, len);
      }
      return;
    case LOC_UNRESOLVED:
    case LOC_COMPUTED:
      break;
    case LOC_OPTIMIZED_OUT:
      stdout_printf ("%s has been optimized out of existence.\n", name);
      return;
    default:
      stdout_printf ("%s: don't know symbol class %d\n", name,
		     (int) symbol_class (sym));
      return;
    }

  /* What the debug information computes, and structures in static
     storage, are collected by bytecode.  */
  struct agent_expr *ax = ax_compile_trace_var (scope, arch, sym, limit);
  if (ax == nullptr)
    {
      stdout_printf ("%s has been optimized out of existence.\n", name);
      return;
    }
  struct exception_record rec;
  // The plan does not own ax yet, so a failed check must free it here before the error goes on.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () { ax_require_sound (ax); });
  if (rec.reason != 0)
    {
      agent_expr_free (ax);
      exception_raise (rec);
    }
  plan_collect_aexpr (plan, ax);
}

/* Collect the arguments ($args) or the locals of the blocks from BL's
   block out to its function ($locals) into PLAN.  */
static void
plan_collect_scope (struct collection_plan *plan, struct bp_location *bl,
		    int args, int limit)
{
  const struct block *block = block_at_pc (bl->address);
  if (block == nullptr)
    {
      emit_warning (args ? "Can't collect args; no symbol table info "
			   "available."
			 : "Can't collect locals; no symbol table info "
			   "available.\n");
      return;
    }
  int frame_reg;
  LONGEST frame_offset;
  // Worked out once for the location and reused for all symbols found, since they share the same
  // frame.
  kezarch_virtual_frame_pointer (bl->arch, bl->address, &frame_reg,
				 &frame_offset);
  int found = 0;
  for (; block != nullptr; block = BLOCK_SUPERBLOCK (block))
    {
      // Arguments are looked for only in the function's own block; locals are taken from the inner
      // blocks too, on the way out. The walk ends at the first block that has a function.
      if (!args || BLOCK_FUNCTION (block) != nullptr)
	{
	  struct block_iterator iter;
	  for (struct symbol *sym = block_iter_first (block, &iter);
	       sym != nullptr; sym = block_iter_next (&iter))
	    {
	      // The conditional gives 0 for an argument and 1 for a local, so a symbol of the kind not
	      // asked for equals args and is skipped.
	      if (symbol_domain (sym) != VAR_DOMAIN
		  || (symbol_is_argument (sym) ? 0 : 1) == args)
		continue;
	      // Only classes that describe a variable go on; constants and other classes are passed
	      // over without the message plan_collect_symbol would print.
	      switch (symbol_class (sym))
		{
		case LOC_LOCAL:
		case LOC_REGISTER:
		case LOC_STATIC:
		case LOC_COMPUTED:
		case LOC_OPTIMIZED_OUT:
		case LOC_ARG:
		case LOC_REF_ARG:
		case LOC_REGPARM_ADDR:
		  break;
		default:
		  continue;
		}
	      plan_collect_symbol (plan, sym, bl->arch, frame_reg,
				   frame_offset, bl->address, limit);
	      plan->wholly_collected.push_back (symbol_print_name (sym));
	      found = 1;
	    }
	}
      if (BLOCK_FUNCTION (block) != nullptr)
	break;
    }
  // Finding nothing is only a warning, so the other items of the line are still collected.
  if (!found)
    emit_warning (args ? "No args found in scope."
		       : "No locals found in "
			 "scope.");
}

/* Add collecting ITEM, an expression at BL, to PLAN: a lone register
   by number, `{TYPE} ADDR` as the memory it names, a lone variable as
   its storage (collected whole), anything else through bytecode.  */
static void
plan_collect_expression (struct collection_plan *plan, const std::string &item,
			 struct bp_location *bl, int limit)
{
  struct expression *expr = parse_at_location (item, bl);
  // The cleanup frees the expression if anything below raises; the normal paths run it themselves
  // before leaving.
  struct cleanup *free_expr = cleanup_push (mem_free, expr);
  switch (expr->elts[0].opcode)
    {
    case OP_REGISTER:
      {
	const char *name = &expr->elts[2].string[0];
	int len = (int) expr->elts[1].longconst;
	int reg = register_number_by_name (bl->arch, name, len);
	if (reg == -1)
	  raise_internal_error (__FILE__, __LINE__,
				"Register $%s not available", name);
	if (verbose_messages)
	  stdout_printf ("OP_REGISTER: ");
	plan_add_register (plan, reg);
	cleanup_run_to (free_expr);
	return;
      }
    case UNOP_MEMVAL:
      {
	// The debugger evaluates the expression now, while encoding, so the range holds a fixed
	// address and is not recomputed when the tracepoint is hit.
	struct value *val = expression_evaluate (expr);
	struct type *type = check_typedef (value_type (val));
	plan_add_memrange (plan, -1, value_location_address (val),
			   TYPE_LENGTH (type));
	plan->computed.push_back (item);
	cleanup_run_to (free_expr);
	return;
      }
    case OP_VAR_VALUE:
      {
	struct symbol *sym = expr->elts[2].symbol;
	int frame_reg;
	LONGEST frame_offset;
	kezarch_virtual_frame_pointer (bl->arch, bl->address, &frame_reg,
				       &frame_offset);
	plan_collect_symbol (plan, sym, bl->arch, frame_reg, frame_offset,
			     bl->address, limit);
	plan->wholly_collected.push_back (symbol_print_name (sym));
	cleanup_run_to (free_expr);
	return;
      }
    default:
      break;
    }
  // The parsed form can go, because compile_item parses the item's text again for itself.
  cleanup_run_to (free_expr);
  plan_collect_aexpr (plan, compile_item (item, bl, 0, limit));
  plan->computed.push_back (item);
}

// Walks the lines in order and adds to PLAN, while the body of a while-stepping block goes to
// STEPPING_PLAN. "teval" code is added without the registers it uses, since its result is
// discarded; "collect" code brings them along. A raise leaves PLAN partly filled.
static void
encode_actions_1 (struct command_line *lines, struct bp_location *bl,
		  struct collection_plan *plan,
		  struct collection_plan *stepping_plan)
{
  for (struct command_line *cl = lines; cl != nullptr; cl = cl->next)
    {
      const char *p = skip_blanks_const (cl->text != nullptr ? cl->text : "");
      if (cl->kind == control_while_stepping)
	{
	  if (stepping_plan == nullptr)
	    raise_internal_error (__FILE__, __LINE__, "%s",
				  "stepping_list: while-stepping inside "
				  "while-stepping");
	  // Passing null as the stepping plan marks the inside of a block, which is how the test above
	  // notices a second level.
	  if (cl->body_count > 0)
	    encode_actions_1 (cl->bodies[0], bl, stepping_plan, nullptr);
	  continue;
	}
      if (*p == '\0' || *p == '#')
	continue;
      const char *word = p;
      struct cmd_list_element *c = action_command (&p);
      if (c == nullptr)
	raise_error ("Bad action list item: %s", word);
      p = skip_blanks_const (p);
      if (cmd_handler_is (c, collect_pseudocommand))
	{
	  int limit;
	  // The option is read once at the start of the line, so its limit applies to all items after
	  // it.
	  p = skip_blanks_const (agent_option_parse (p, &limit));
	  for (const std::string &item : split_items (p))
	    {
	      if (collect_keyword_p (item, "$reg"))
		{
		  // Adds numbers 0 up to the architecture's count; one beyond the mask's size would raise
		  // in plan_add_register.
		  int n = kezarch_num_regs (bl->arch);
		  for (int r = 0; r < n; r++)
		    plan_add_register (plan, r);
		}
	      else if (collect_keyword_p (item, "$_sdata"))
		{
		  if (verbose_messages)
		    stdout_printf ("collect static trace data\n");
		  plan->strace_data = 1;
		}
	      else if (collect_keyword_p (item, "$_ret"))
		{
		  // No text is parsed for this keyword: the bytecode is built from the location and
		  // architecture alone, then checked and added like a collected expression.
		  struct agent_expr *ax = ax_compile_trace_return_address (
		    bl->address, bl->arch, limit);
		  ax_require_sound (ax);
		  plan_collect_aexpr (plan, ax);
		}
	      else if (collect_keyword_p (item, "$arg"))
		plan_collect_scope (plan, bl, 1, limit);
	      else if (collect_keyword_p (item, "$loc"))
		plan_collect_scope (plan, bl, 0, limit);
	      else
		plan_collect_expression (plan, item, bl, limit);
	    }
	}
      else if (cmd_handler_is (c, teval_pseudocommand))
	for (const std::string &item : split_items (p))
	  plan_add_aexpr (plan, compile_item (item, bl, 1, 0));
      else if (cmd_handler_is (c, end_actions_pseudocommand))
	;
      else
	raise_error ("Invalid tracepoint command '%s'", word);
    }
}

// Lets other code classify an action line without knowing the handlers. LINE is moved past the
// word, ready for the arguments. An unknown or ambiguous word gives tracepoint_action_unknown,
// while a real command that is no action gives tracepoint_action_other.
enum tracepoint_action_kind
tracepoint_action_lookup (const char **line)
{
  struct cmd_list_element *c = action_command (line);
  if (c == nullptr)
    return tracepoint_action_unknown;
  if (cmd_handler_is (c, collect_pseudocommand))
    return tracepoint_action_collect;
  if (cmd_handler_is (c, teval_pseudocommand))
    return tracepoint_action_teval;
  if (cmd_handler_is (c, while_stepping_pseudocommand))
    return tracepoint_action_while_stepping;
  if (cmd_handler_is (c, end_actions_pseudocommand))
    return tracepoint_action_end;
  return tracepoint_action_other;
}

std::vector<std::string>
tracepoint_action_items (const char *text)
{
  return split_items (text);
}

// Gives the setting the form of an ordinary action line: "$regs" becomes "collect $regs". Both an
// unset and an empty setting give an empty string.
std::string
default_collect_line (void)
{
  if (default_collect == nullptr || *default_collect == '\0')
    return std::string ();
  return std::string ("collect ") + default_collect;
}

void
print_default_collect_line (void)
{
  if (default_collect == nullptr || *default_collect == '\0')
    return;
  out_text (current_uiout, "default collect ");
  out_field_string (current_uiout, "default-collect", default_collect);
  out_text (current_uiout, " \n");
}

// Fills both plans for one location, the default-collect items first and then the tracepoint's own
// actions. Both pointers must be valid: a null stepping plan would be taken for a nested block.
// Errors are raised with the plans partly filled.
void
tracepoint_encode_actions (struct bp_location *bl,
			   struct collection_plan *tracing_plan,
			   struct collection_plan *stepping_plan)
{
  struct command_line *defaults = nullptr;
  if (default_collect != nullptr && *default_collect != '\0')
    {
      std::string line = std::string ("collect ") + default_collect;
      // Checked at each encoding, because the expressions can only be compiled once there is a
      // tracepoint with locations, and the setting may have changed since the last time.
      tracepoint_action_validate (line.c_str (), bl->owner);
      defaults = build_command_line (control_simple, line.c_str ());
      // Frees the temporary line if encoding raises.
      struct cleanup *old = cleanup_push_free_command_lines (&defaults);
      encode_actions_1 (defaults, bl, tracing_plan, stepping_plan);
      cleanup_run_to (old);
    }
  struct breakpoint *b = bl->owner;
  if (b->commands != nullptr)
    encode_actions_1 (b->commands->commands, bl, tracing_plan, stepping_plan);
  // Merging waits until both sources are in, so a range named by default-collect and again by the
  // tracepoint's actions is collected once.
  plan_sort_merge (tracing_plan);
  plan_sort_merge (stepping_plan);
}

void
tracepoint_encode_items (struct bp_location *bl,
			 std::vector<std::string> *tracing_items,
			 std::vector<std::string> *stepping_items)
{
  // Local plans, so the bytecode is freed on return; the results are plain strings and outlive it.
  struct collection_plan tracing, stepping;
  tracepoint_encode_actions (bl, &tracing, &stepping);
  *tracing_items = plan_to_items (&tracing);
  *stepping_items = plan_to_items (&stepping);
}

// Adapter for command_lines_read: CONTEXT is the tracepoint that actions_command passes along.
static void
validate_line (const char *text, void *context)
{
  tracepoint_action_validate (text, (struct breakpoint *) context);
}

static void
actions_command (char *args, int from_tty)
{
  const char *p = args;
  struct tracepoint *tp = get_tracepoint_by_number (&p, nullptr);
  if (tp == nullptr)
    return;
  std::string prompt = string_printf (
    "Enter actions for tracepoint %d, one per line.", tp->number);
  // Reading and checking happen before the tracepoint is touched, so an error raised here leaves
  // its old actions in place.
  struct command_line *lines
    = command_lines_read (prompt.c_str (), from_tty, 1, validate_line, tp);
  struct counted_command_list *list = nullptr;
  // With no lines entered, list stays null and the tracepoint ends up without actions. Otherwise
  // the count of 1 is the tracepoint's own reference.
  if (lines != nullptr)
    {
      list = new counted_command_list;
      list->refc = 1;
      list->commands = lines;
    }
  // Only this tracepoint's reference to the old list is dropped. The new list is stored before
  // observers are notified, so they see the new actions.
  command_list_unref (tp->commands);
  tp->commands = list;
  observer_notify_breakpoint_modified (tp);
}

// Runs only when "collect" is typed as an ordinary command. Inside an actions list the handler is
// compared, not called; the same holds for the handlers below.
static void
collect_pseudocommand (char *, int)
{
  raise_error ("This command can only be used in a tracepoint actions "
	       "list.");
}

static void
teval_pseudocommand (char *, int)
{
  raise_error ("This command can only be used in a tracepoint actions "
	       "list.");
}

static void
while_stepping_pseudocommand (char *, int)
{
  raise_error ("This command can only be used in a tracepoint actions "
	       "list.");
}

static void
end_actions_pseudocommand (char *, int)
{
  raise_error ("This command cannot be used at the top level.");
}

// The action words are installed as ordinary commands because action_command looks them up in the
// top-level command list. Without that, valid action lines would be rejected as unknown.
void
_initialize_tracepoint_actions (void)
{
  install_top_cmd ("actions", COMMAND_TRACEPOINTS, actions_command,
		   "Specify the actions to be taken at a tracepoint.\n"
		   "Tracepoint actions may include collecting of specified "
		   "data,\nsingle-stepping, or enabling/disabling other "
		   "tracepoints,\ndepending on target's capabilities.");
  install_top_cmd (
    "collect", COMMAND_TRACEPOINTS, collect_pseudocommand,
    "Specify one or more data items to be collected at a "
    "tracepoint.\nAccepts a comma-separated list of (one or "
    "more) expressions.  KEZ will\ncollect all data (variables, "
    "registers) referenced by that expression.\nAlso accepts "
    "the following special arguments:\n    $regs   -- all "
    "registers.\n    $args   -- all function arguments.\n    "
    "$locals -- all variables local to the block/function "
    "scope.\n    $_sdata -- static tracepoint data (ignored for "
    "non-static tracepoints).\nNote: this command can only be "
    "used in a tracepoint \"actions\" list.");
  install_top_cmd ("teval", COMMAND_TRACEPOINTS, teval_pseudocommand,
		   "Specify one or more expressions to be evaluated at a "
		   "tracepoint.\nAccepts a comma-separated list of (one or "
		   "more) expressions.\nThe result of each evaluation will be "
		   "discarded.\nNote: this command can only be used in a "
		   "tracepoint \"actions\" list.");
  install_top_cmd (
    "while-stepping", COMMAND_TRACEPOINTS, while_stepping_pseudocommand,
    "Specify single-stepping behavior at a tracepoint.\n"
    "Argument is number of instructions to trace in "
    "single-step mode\nfollowing the tracepoint.  This command "
    "is normally followed by\none or more \"collect\" commands, "
    "to specify what to collect\nwhile single-stepping.\n\n"
    "Note: this command can only be used in a tracepoint "
    "\"actions\" list.");
  // Short names for the same command, meant for use in action lists as well.
  install_top_alias ("ws", "while-stepping", COMMAND_TRACEPOINTS, 0);
  install_top_alias ("stepping", "while-stepping", COMMAND_TRACEPOINTS, 0);
  install_top_cmd (
    "end", COMMAND_TRACEPOINTS, end_actions_pseudocommand,
    "Ends a list of commands or actions.\n"
    "Several KEZ commands allow you to enter a list of commands "
    "or actions.\nEntering \"end\" on a line by itself is the "
    "normal way to terminate\nsuch a list.\n\n"
    "Note: the \"end\" command cannot be used at the kez "
    "prompt.");
  // The text is stored as typed and no check is attached here; mistakes in it show up when a
  // tracepoint's actions are encoded.
  install_setshow_string_noescape_cmd (
    "default-collect", COMMAND_TRACEPOINTS, &default_collect,
    "Set the list of expressions to collect by default",
    "Show the list of expressions to collect by default", nullptr, nullptr,
    nullptr, &set_commands, &show_commands);
}
