/* SystemTap SDT probes: the notes of ELF files that mark probe points,
   their argument descriptions, and the convenience variables
   $_probe_argc and $_probe_arg0 ... $_probe_arg11.  */

#include "defs.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ax.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "complaints.h"
#include "exceptions.h"
#include "expression.h"
#include "frame.h"
#include "init.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language-code.h"
#include "objfiles.h"
#include "probe.h"
#include "stap-probe.h"
#include "regcache.h"
#include "target-bytes.h"
#include "current-target.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"

namespace
{

/* Argument sizes: 0 undefined, then unsigned and signed pairs of 8, 16,
   32 and 64 bits.  */
enum stap_arg_bitness
{
  // Stands for an argument text without a size prefix. stap_expected_type then falls back on an
  // unsigned integer as wide as the architecture's addresses.
  STAP_ARG_BITNESS_UNDEFINED,
  STAP_ARG_BITNESS_8BIT_UNSIGNED,
  STAP_ARG_BITNESS_8BIT_SIGNED,
  STAP_ARG_BITNESS_16BIT_UNSIGNED,
  STAP_ARG_BITNESS_16BIT_SIGNED,
  STAP_ARG_BITNESS_32BIT_UNSIGNED,
  STAP_ARG_BITNESS_32BIT_SIGNED,
  STAP_ARG_BITNESS_64BIT_UNSIGNED,
  STAP_ARG_BITNESS_64BIT_SIGNED,
};

struct stap_probe_arg
{
  // The size and sign read from the N@ or -N@ prefix, kept beside the type that was chosen from
  // it.
  enum stap_arg_bitness bitness;
  struct type *atype;
  /* The operand as an expression, ending in the cast to ATYPE (owned).  */
  struct expression *aexpr;
};

// One probe read from the notes. Its argument text is kept as found and only parsed when something
// first asks for the argument count, a value or agent code.
struct stap_probe : probe
{
  // The semaphore's address before data_offset is added, or 0 when the probe has none. Code that
  // touches the semaphore must test for 0 first, since adding an offset to 0 would give an address
  // that looks real.
  CORE_ADDR sem_addr;
  // True once parsing has been started or given up, not only once it has succeeded. ARGS may
  // therefore hold fewer entries than ARGS_TEXT describes.
  bool args_parsed;
  std::string args_text;
  std::vector<stap_probe_arg> args;
};

// Declared ahead of its definition because as_stap compares against its address, while the table
// itself needs the functions defined further down.
extern const struct probe_ops stap_probe_ops;

/* "set debug stap-expression": dump each parsed argument.  */
unsigned int stap_expression_debug = 0;

// The address of the operations table serves as the type tag of a probe. The downcast is valid
// only for probes made by stap_probe_new, which sets that tag, so the check has to come before it.
struct stap_probe *
as_stap (struct probe *probe)
{
  kez_assert_as (probe->pops == &stap_probe_ops, __func__,
		 "probe_generic->pops == &stap_probe_ops");
  return (struct stap_probe *) probe;
}

struct type *
stap_expected_type (struct kezarch *arch, enum stap_arg_bitness b)
{
  const struct builtin_type *bt = builtin_type (arch);
  switch (b)
    {
    // With no size given, the width follows the target: a 32-bit address size gives uint32, any
    // other gives uint64.
    case STAP_ARG_BITNESS_UNDEFINED:
      return kezarch_addr_bit (arch) == 32 ? bt->uint32_type : bt->uint64_type;
    case STAP_ARG_BITNESS_8BIT_UNSIGNED:
      return bt->uint8_type;
    case STAP_ARG_BITNESS_8BIT_SIGNED:
      return bt->int8_type;
    case STAP_ARG_BITNESS_16BIT_UNSIGNED:
      return bt->uint16_type;
    case STAP_ARG_BITNESS_16BIT_SIGNED:
      return bt->int16_type;
    case STAP_ARG_BITNESS_32BIT_UNSIGNED:
      return bt->uint32_type;
    case STAP_ARG_BITNESS_32BIT_SIGNED:
      return bt->int32_type;
    case STAP_ARG_BITNESS_64BIT_UNSIGNED:
      return bt->uint64_type;
    case STAP_ARG_BITNESS_64BIT_SIGNED:
      return bt->int64_type;
    }
  // Reached only when B is none of the enumerators, since each case above returns.
  raise_internal_error (__FILE__, __LINE__, "Undefined bitness for probe.");
}

/* The first entry of LIST that begins TEXT, compared without regard to
   case; a missing list matches with the empty string.  Returns the
   length matched, or -1.  */
int
prefix_match (const char *const *list, const char *text)
{
  if (list == nullptr)
    return 0;
  // The first match wins, not the longest, so the order of an architecture's list matters. An
  // empty entry matches any text with length 0 and ends the search. Callers that need a real token
  // test for a result above 0; those for which a missing list is fine test for a result below 0.
  for (const char *const *p = list; *p != nullptr; p++)
    {
      size_t len = strlen (*p);
      if (strncasecmp (*p, text, len) == 0)
	return (int) len;
    }
  return -1;
}

/* ------------------------------------------------------------------ */
/* The argument parser: each operand becomes an expression, written in
   postfix order and then turned to prefix form.  */

/* The operators of argument texts, by precedence.  */
enum stap_operand_prec
{
  // Below each operator's precedence, so a parse started with it accepts them all. The values are
  // compared with < and <=, so their order is what decides grouping.
  STAP_OPERAND_PREC_NONE = 0,
  STAP_OPERAND_PREC_LOGICAL_OR,
  STAP_OPERAND_PREC_LOGICAL_AND,
  // Addition and comparison share one level and group from the left: 3==1+2 is taken as (3==1)+2.
  STAP_OPERAND_PREC_ADD_CMP,
  // Binds tighter than addition, unlike in C: 1+2|4 is taken as 1+(2|4).
  STAP_OPERAND_PREC_BITWISE,
  STAP_OPERAND_PREC_MUL,
};

// One row of the operator table: the spelling in the argument text, the opcode written for it, and
// how tightly it binds.
struct stap_operator
{
  const char *text;
  enum exp_opcode opcode;
  enum stap_operand_prec prec;
};

/* Longest forms first.  */
const struct stap_operator stap_operators[] = {
  { "<<", BINOP_LSH, STAP_OPERAND_PREC_MUL },
  { ">>", BINOP_RSH, STAP_OPERAND_PREC_MUL },
  { "<=", BINOP_LEQ, STAP_OPERAND_PREC_ADD_CMP },
  { ">=", BINOP_GEQ, STAP_OPERAND_PREC_ADD_CMP },
  { "<>", BINOP_NOTEQUAL, STAP_OPERAND_PREC_ADD_CMP },
  { "!=", BINOP_NOTEQUAL, STAP_OPERAND_PREC_ADD_CMP },
  { "==", BINOP_EQUAL, STAP_OPERAND_PREC_ADD_CMP },
  { "||", BINOP_LOGICAL_OR, STAP_OPERAND_PREC_LOGICAL_OR },
  { "&&", BINOP_LOGICAL_AND, STAP_OPERAND_PREC_LOGICAL_AND },
  { "+", BINOP_ADD, STAP_OPERAND_PREC_ADD_CMP },
  { "-", BINOP_SUB, STAP_OPERAND_PREC_ADD_CMP },
  { "<", BINOP_LESS, STAP_OPERAND_PREC_ADD_CMP },
  { ">", BINOP_GTR, STAP_OPERAND_PREC_ADD_CMP },
  { "|", BINOP_BITWISE_IOR, STAP_OPERAND_PREC_BITWISE },
  { "&", BINOP_BITWISE_AND, STAP_OPERAND_PREC_BITWISE },
  { "^", BINOP_BITWISE_XOR, STAP_OPERAND_PREC_BITWISE },
  { "*", BINOP_MUL, STAP_OPERAND_PREC_MUL },
  { "/", BINOP_DIV, STAP_OPERAND_PREC_MUL },
  { "%", BINOP_REM, STAP_OPERAND_PREC_MUL },
};

/* The operator at TEXT, or null when TEXT is not one.  */
const struct stap_operator *
stap_operator_at (const char *text)
{
  // Taking the first match works only because of the table's order. If "<" came before "<<", the
  // text <<2 would be read as "<" followed by the operand <2.
  for (const struct stap_operator &op : stap_operators)
    if (strncmp (text, op.text, strlen (op.text)) == 0)
      return &op;
  return nullptr;
}

bool
stap_at_end_of_operand (const struct stap_parse_info *p)
{
  // White space counts as an end here. Inside parentheses the callers skip blanks before they ask,
  // so there only a close-paren or the end of the text stops the loop.
  return *p->arg == '\0' || *p->arg == ')'
	 || isspace ((unsigned char) *p->arg);
}

void
stap_skip_blanks_in_paren (struct stap_parse_info *p)
{
  // Outside parentheses a blank separates arguments and must stay where it is. Inside them it is
  // mere spacing.
  if (p->inside_paren_p)
    p->arg = skip_blanks_const (p->arg);
}

/* Read a decimal number at P's position.  */
LONGEST
stap_read_number (struct stap_parse_info *p)
{
  char *end;
  // Base 10 is fixed, so 010 reads as ten and not as octal. A value out of range is clamped by
  // strtoll to the nearest limit. END stops at the first character that is not a digit, where the
  // caller looks for a suffix.
  LONGEST v = strtoll (p->arg, &end, 10);
  p->arg = end;
  return v;
}

// Tells whether S starts an integer constant and sets LEN to the length of the prefix to skip. LEN
// is written only when the result is true or the architecture has no list, so callers must test
// the result before using it.
bool
stap_is_integer_prefix (struct kezarch *arch, const char *s, int *len)
{
  const char *const *list = kezarch_stap_integer_prefixes (arch);
  if (list == nullptr)
    {
      *len = 0;
      return isdigit ((unsigned char) *s);
    }
  for (const char *const *e = list; *e != nullptr; e++)
    {
      size_t l = strlen (*e);
      // An empty entry means that constants may be written bare, so it matches only in front of a
      // digit. Without that test it would match any text at all.
      if (l == 0 ? isdigit ((unsigned char) *s) : strncasecmp (*e, s, l) == 0)
	{
	  *len = (int) l;
	  return true;
	}
    }
  return false;
}

// Declared early because the parser is recursive: an operand may be a parenthesized expression,
// which in turn is made of operands.
void stap_parse_argument_1 (struct stap_parse_info *p, bool has_lhs,
			    enum stap_operand_prec prec);
void stap_parse_operand (struct stap_parse_info *p);

void
stap_write_opcode (struct stap_parse_info *p, enum exp_opcode op)
{
  expout_write_opcode (p->pstate, op);
}

/* A register operand, possibly with a displacement and an indirection:
   [+|-][DISP](%REG) or %REG.  */
void
stap_parse_register_operand (struct stap_parse_info *p)
{
  // Writes in postfix order. Where the architecture's affixes are "(", "%" and ")", the text
  // -8(%rbp) writes the long -8, the register rbp, BINOP_ADD and then the load. A plain %rax
  // writes just the register.
  struct kezarch *arch = p->kezarch;
  if (*p->arg == '+')
    p->arg++;
  bool neg = false;
  if (*p->arg == '-')
    {
      neg = true;
      p->arg++;
    }
  bool has_disp = false;
  if (isdigit ((unsigned char) *p->arg))
    {
      LONGEST disp = stap_read_number (p);
      // The sign is folded into the constant, so the later BINOP_ADD serves displacements of both
      // signs.
      stap_write_long (p, neg ? -disp : disp);
      has_disp = true;
    }
  int ind
    = prefix_match (kezarch_stap_register_indirection_prefixes (arch), p->arg);
  // A result of 0 means that the architecture has no such prefixes, so only a real match counts as
  // an indirection.
  bool indirect = ind > 0;
  // A number is a displacement only in front of an indirection. Something like 8%rax has no
  // meaning here and is refused.
  if (!indirect && has_disp)
    raise_error ("Invalid register displacement syntax on expression "
		 "`%s'.",
		 p->saved_arg);
  if (indirect)
    p->arg += ind;
  int rp = prefix_match (kezarch_stap_register_prefixes (arch), p->arg);
  // The register prefix is optional at this point. If none is found, the text is tried as a bare
  // name and stap_write_register rejects it if the architecture does not know it.
  if (rp > 0)
    p->arg += rp;
  const char *name = p->arg;
  while (isalnum ((unsigned char) *p->arg))
    p->arg++;
  stap_write_register (p, name, p->arg - name);
  int rs = prefix_match (kezarch_stap_register_suffixes (arch), p->arg);
  // Only -1 is an error. An architecture without register suffixes yields 0, and nothing is
  // skipped.
  if (rs < 0)
    raise_error ("Missing register name suffix on expression `%s'.",
		 p->saved_arg);
  p->arg += rs;
  if (!indirect)
    return;
  // The displacement was written before the register, so both are already in place for the
  // addition, which must come before the load.
  if (has_disp)
    stap_write_opcode (p, BINOP_ADD);
  stap_write_indirection (p);
  int is
    = prefix_match (kezarch_stap_register_indirection_suffixes (arch), p->arg);
  // Stricter than the suffix test above: after an opening indirection a closing one must really be
  // present, so a length of 0 is refused too.
  if (is <= 0)
    raise_error ("Missing indirection suffix on expression `%s'.",
		 p->saved_arg);
  p->arg += is;
}

void
stap_parse_single_operand (struct stap_parse_info *p)
{
  // The architecture's hook is tried first, so a form it accepts never reaches the general rules
  // below. A nonzero result means that it has consumed the text and written the expression itself.
  struct kezarch *arch = p->kezarch;
  /* Forms only the architecture knows.  */
  if (kezarch_stap_parse_special_token_p (arch)
      && kezarch_stap_parse_special_token (arch, p) != 0)
    return;

  int len;
  // A sign can start a displacement or be a unary operator. The code looks past the sign and any
  // digits: -8(%rbp) has an indirection there and goes whole to the register parser, while -8 does
  // not and becomes 8 followed by UNOP_NEG.
  if (*p->arg == '-' || *p->arg == '~' || *p->arg == '+')
    {
      char sign = *p->arg;
      const char *look = p->arg + 1;
      if (p->inside_paren_p)
	look = skip_blanks_const (look);
      while (isdigit ((unsigned char) *look))
	look++;
      if (prefix_match (kezarch_stap_register_indirection_prefixes (arch),
			look)
	  > 0)
	{
	  // A displacement can be added or subtracted, but there is no complemented form of it.
	  if (sign == '~')
	    raise_error ("Invalid operator `%c' for register displacement "
			 "on expression `%s'.",
			 sign, p->saved_arg);
	  stap_parse_register_operand (p);
	  return;
	}
      p->arg++;
      stap_skip_blanks_in_paren (p);
      // The operand is written before its sign, as postfix order demands. Going through
      // stap_parse_operand also counts the nesting, so a long run of signs meets the depth limit.
      stap_parse_operand (p);
      if (sign == '-')
	stap_write_opcode (p, UNOP_NEG);
      else if (sign == '~')
	stap_write_opcode (p, UNOP_COMPLEMENT);
      return;
    }
  // Digits are either a displacement, as in 8(%rbp), or a bare constant. What follows them
  // decides, so they are scanned with LOOK while the position in P stays put.
  if (isdigit ((unsigned char) *p->arg))
    {
      const char *start = p->arg;
      const char *look = start;
      while (isdigit ((unsigned char) *look))
	look++;
      const char *after = p->inside_paren_p ? skip_blanks_const (look) : look;
      bool indirect
	= prefix_match (kezarch_stap_register_indirection_prefixes (arch),
			after)
	  > 0;
      // The indirection is tested first: otherwise 8(%rbp) would be taken as the constant 8 with
      // the rest left over.
      if (!indirect && stap_is_integer_prefix (arch, start, &len))
	{
	  p->arg = start + len;
	  stap_write_long (p, stap_read_number (p));
	  int suffix
	    = prefix_match (kezarch_stap_integer_suffixes (arch), p->arg);
	  if (suffix < 0)
	    raise_error ("Invalid constant suffix on expression `%s'.",
			 p->saved_arg);
	  p->arg += suffix;
	  return;
	}
      if (indirect)
	{
	  stap_parse_register_operand (p);
	  return;
	}
      // Reached when the architecture's list has no empty entry, so that its constants need a
      // prefix and a bare number has no meaning.
      raise_error ("Unknown numeric token on expression `%s'.", p->saved_arg);
    }
  // Constants with a visible prefix, such as $5 where "$" is in the list. Bare ones start with a
  // digit and were dealt with above, hence the test for a length above 0.
  if (stap_is_integer_prefix (arch, p->arg, &len) && len > 0)
    {
      p->arg += len;
      if (!isdigit ((unsigned char) *p->arg))
	raise_error ("Invalid constant suffix on expression `%s'.",
		     p->saved_arg);
      stap_write_long (p, stap_read_number (p));
      int suffix = prefix_match (kezarch_stap_integer_suffixes (arch), p->arg);
      if (suffix < 0)
	raise_error ("Invalid constant suffix on expression `%s'.",
		     p->saved_arg);
      p->arg += suffix;
      return;
    }
  if (prefix_match (kezarch_stap_register_prefixes (arch), p->arg) > 0
      || prefix_match (kezarch_stap_register_indirection_prefixes (arch),
		       p->arg)
	   > 0)
    {
      stap_parse_register_operand (p);
      return;
    }
  raise_error ("Operator `%c' not recognized on expression `%s'.", *p->arg,
	       p->saved_arg);
}

/* How deeply operands may nest (in parentheses and under signs).  Each
   level is a call of the parser; the assembler operands that notes
   describe nest a few levels, while a note can hold a text of any
   length.  */
const int stap_max_operand_depth = 1000;
// Shared by the whole parser and not reset for each operand. It returns to its former value
// because each stap_operand_level takes back the one level it added.
int stap_operand_depth;

/* Counts one level of operand nesting while it lives.  */
struct stap_operand_level
{
  explicit stap_operand_level (struct stap_parse_info *p)
  {
    // The check comes before the increment. When it raises, the object was never constructed and
    // its destructor does not run, so the count stays balanced.
    if (stap_operand_depth >= stap_max_operand_depth)
      raise_error ("Expression nested too deeply on expression `%s'.",
		   p->saved_arg);
    stap_operand_depth++;
  }
  ~stap_operand_level ()
  {
    stap_operand_depth--;
  }
  stap_operand_level (const stap_operand_level &) = delete;
  stap_operand_level &operator= (const stap_operand_level &) = delete;
};

void
stap_parse_operand (struct stap_parse_info *p)
{
  // Parses one operand: a single one, or a parenthesized expression. The caller must have made
  // sure that the architecture has the single-operand hook. stap_get_probe_argument_count does so
  // through stap_probe_args_evaluable before it starts any parsing.
  struct kezarch *arch = p->kezarch;
  kez_assert_as (kezarch_stap_is_single_operand_p (arch), __func__,
		 "kezarch_stap_is_single_operand_p (p->kezarch)");
  stap_operand_level level (p);
  if (*p->arg == '-' || *p->arg == '~' || *p->arg == '+'
      || isdigit ((unsigned char) *p->arg)
      || kezarch_stap_is_single_operand (arch, p->arg))
    stap_parse_single_operand (p);
  else if (*p->arg == '(')
    {
      // A count rather than a flag, so that blanks stay allowed after an inner pair closes within
      // an outer one.
      p->inside_paren_p++;
      p->arg = skip_blanks_const (p->arg + 1);
      // Precedence starts over inside the parentheses, so (1+2)*3 writes 1 2 + before the outer
      // loop sees the multiplication.
      stap_parse_argument_1 (p, false, STAP_OPERAND_PREC_NONE);
      p->arg = skip_blanks_const (p->arg);
      if (*p->arg != ')')
	raise_error ("Missign close-paren on expression `%s'.", p->saved_arg);
      p->arg++;
      // Lowered before blanks are skipped. After the outermost close-paren the next blank ends the
      // operand and must not be consumed.
      p->inside_paren_p--;
      stap_skip_blanks_in_paren (p);
    }
  else
    raise_error ("Cannot parse expression `%s'.", p->saved_arg);
}

/* Operands joined by operators of at least precedence PREC (the left
   operand already written when HAS_LHS).  */
void
stap_parse_argument_1 (struct stap_parse_info *p, bool has_lhs,
		       enum stap_operand_prec prec)
{
  // Precedence climbing with postfix output. For 1+2*3 the loop writes 1 and 2, sees that * binds
  // tighter than +, and calls itself to write 3 and BINOP_MUL. BINOP_ADD follows, giving 1 2 3 *
  // +.
  stap_skip_blanks_in_paren (p);
  if (!has_lhs)
    {
      stap_parse_operand (p);
      stap_skip_blanks_in_paren (p);
    }
  while (!stap_at_end_of_operand (p))
    {
      const struct stap_operator *op = stap_operator_at (p->arg);
      if (op == nullptr)
	raise_error ("Invalid operator `%c' on expression `%s'.", *p->arg,
		     p->saved_arg);
      // A looser operator is left unread for the caller that started at a lower precedence.
      if (op->prec < prec)
	break;
      p->arg += strlen (op->text);
      stap_skip_blanks_in_paren (p);
      stap_parse_operand (p);
      stap_skip_blanks_in_paren (p);
      /* Operators that bind tighter take the right operand first.  */
      while (!stap_at_end_of_operand (p))
	{
	  const struct stap_operator *next = stap_operator_at (p->arg);
	  // Equal precedence stops here too, which makes operators group from the left: 8-2-1 writes 8
	  // 2 - 1 -, giving 5. An unknown operator also stops here, and the outer loop reports it.
	  if (next == nullptr || next->prec <= op->prec)
	    break;
	  // The right operand just written serves as the left operand of the tighter operator, hence
	  // true.
	  stap_parse_argument_1 (p, true, next->prec);
	}
      stap_write_opcode (p, op->opcode);
    }
}

/* The end of the operand at TEXT: the first white space outside
   parentheses.  */
const char *
stap_operand_end (const char *text)
{
  // Only blanks at depth 0 split arguments, so the space in (1 + 2) stays within one operand. A
  // close-paren without its opening one leaves the depth at 0 and is left for the parser to
  // reject.
  int depth = 0;
  const char *p = text;
  for (; *p != '\0'; p++)
    {
      if (*p == '(')
	depth++;
      else if (*p == ')' && depth > 0)
	depth--;
      else if (depth == 0 && isspace ((unsigned char) *p))
	break;
    }
  return p;
}

/* The expression of the operand OPERAND for an argument of type
   ATYPE.  */
struct expression *
stap_parse_operand_text (const std::string &operand, struct type *atype,
			 struct kezarch *arch)
{
  struct parser_state ps;
  parser_state_init (&ps, 10, language_definition (language_c), arch);
  // ARG and SAVED_ARG start at the same place. The parser moves the first and keeps the second
  // whole for messages. Both point into OPERAND, which outlives P.
  struct stap_parse_info p
    = { operand.c_str (), operand.c_str (), atype, arch, 0, &ps };
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    stap_parse_argument_1 (&p, false, STAP_OPERAND_PREC_NONE);
    // The parser also stops at a close-paren or a blank, so anything left over means that the
    // operand was not fully understood.
    if (*p.arg != '\0')
      raise_error ("Cannot parse expression `%s'.", p.saved_arg);
    kez_assert_as (p.inside_paren_p == 0, __func__, "p.inside_paren_p == 0");
    // The opcode is written on both sides of its type, in the same form as the casts of
    // stap_write_register.
    expout_write_opcode (&ps, UNOP_CAST);
    expout_write_type (&ps, atype);
    expout_write_opcode (&ps, UNOP_CAST);
  });
  if (rec.reason != 0)
    {
      // The unfinished expression is held by a plain pointer, so errors are caught here just to
      // free it and are then raised again for the caller.
      mem_free (ps.expout);
      exception_raise (rec);
    }
  expout_finalize (&ps);
  if (stap_expression_debug)
    expression_dump_raw (ps.expout, stdlog_stream,
			 "before conversion to prefix form");
  // Evaluation and agent compilation work on the prefix form, which puts an operation ahead of its
  // operands. The caller owns the expression that is returned.
  expression_prefixify (ps.expout);
  if (stap_expression_debug)
    expression_dump_prefix (ps.expout, stdlog_stream);
  return ps.expout;
}

/* Split the argument text of PROBE into its arguments: an optional size
   prefix N@ or -N@, then the operand up to white space outside
   parentheses, parsed into an expression.  The arguments count as
   parsed from the start: after an error those read so far stay.  */
void
stap_parse_probe_arguments (struct stap_probe *probe, struct kezarch *arch)
{
  kez_assert_as (!probe->args_parsed, __func__, "!probe->args_parsed");
  // Set before any work, so that an error on one argument is raised once and later requests use
  // what was read instead of parsing again and adding duplicates.
  probe->args_parsed = true;
  const char *p = probe->args_text.c_str ();
  if (*p == '\0' || *p == ':')
    return;
  while (*p != '\0')
    {
      enum stap_arg_bitness b = STAP_ARG_BITNESS_UNDEFINED;
      // In -4@-4(%rbp) the first minus belongs to the size prefix and means signed, giving a
      // signed 32-bit argument with the operand -4(%rbp). In plain -4(%rbp) no @ follows the
      // digit, so the minus stays with the operand and the size is undefined.
      bool neg = *p == '-';
      const char *digit = neg ? p + 1 : p;
      if (isdigit ((unsigned char) *digit) && digit[1] == '@')
	{
	  switch (*digit)
	    {
	    case '1':
	      b = neg ? STAP_ARG_BITNESS_8BIT_SIGNED
		      : STAP_ARG_BITNESS_8BIT_UNSIGNED;
	      break;
	    case '2':
	      b = neg ? STAP_ARG_BITNESS_16BIT_SIGNED
		      : STAP_ARG_BITNESS_16BIT_UNSIGNED;
	      break;
	    case '4':
	      b = neg ? STAP_ARG_BITNESS_32BIT_SIGNED
		      : STAP_ARG_BITNESS_32BIT_UNSIGNED;
	      break;
	    case '8':
	      b = neg ? STAP_ARG_BITNESS_64BIT_SIGNED
		      : STAP_ARG_BITNESS_64BIT_UNSIGNED;
	      break;
	    default:
	      emit_warning ("unrecognized bitness %s%c' for probe `%s'",
			    neg ? "`-" : "`", *digit, probe->name);
	      // The arguments before the unknown size are kept. This one and the rest are dropped,
	      // with a warning rather than an error.
	      return;
	    }
	  p = digit + 2;
	}
      const char *end = stap_operand_end (p);
      struct type *atype = stap_expected_type (arch, b);
      struct expression *aexpr
	= stap_parse_operand_text (std::string (p, end - p), atype, arch);
      // From here on the probe owns AEXPR, and stap_probe_destroy frees it.
      probe->args.push_back ({ b, atype, aexpr });
      p = skip_blanks_const (end);
    }
}

int
stap_probe_is_linespec (const char **cursor)
{
  static const char *const keywords[] = { "-pstap", "-probe-stap", nullptr };
  return probe_keyword_match (cursor, keywords);
}

/* Read the SDT notes of OBJFILE's file.  */
void
stap_get_probes (std::vector<struct probe *> *probes, struct objfile *objfile)
{
  // Walks the note section record by record and adds a probe for each well-formed SDT note. Notes
  // of other kinds are skipped silently, damaged ones with a complaint, so one bad record does not
  // hide the others.
  bfd *abfd = objfile->obfd;
  asection *notes = bfd_get_section_by_name (abfd, ".note.stapsdt");
  if (notes == nullptr)
    return;
  asection *base_sect = nullptr;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if (strcmp (bfd_section_name (s), ".stapsdt.base") == 0
	&& (bfd_section_flags (s) & (SEC_ALLOC | SEC_HAS_CONTENTS | SEC_DATA))
	     != 0)
      base_sect = s;
  if (base_sect == nullptr)
    {
      raise_complaint (
	&symfile_complaints,
	"could not obtain base address for SystemTap section on "
	"objfile `%s'.",
	bfd_get_filename (abfd));
      return;
    }
  // Where the base section is in this file. Each note also holds the base address recorded when it
  // was linked, and the difference between the two corrects the note's addresses.
  CORE_ADDR base = bfd_section_vma (base_sect);
  bfd_size_type size = bfd_section_size (notes);
  std::vector<kez_byte> data (size);
  if (size == 0
      || !bfd_get_section_contents (abfd, notes, data.data (), 0, size))
    return;
  struct kezarch *arch = objfile_arch (objfile);
  int addr_size = bfd_get_arch_size (abfd) / 8;
  enum bfd_endian order
    = bfd_big_endian (abfd) ? BFD_ENDIAN_BIG : BFD_ENDIAN_LITTLE;
  // Other readers may already have added probes to the list, so the final test compares against
  // this size and not against zero.
  size_t before = probes->size ();
  size_t off = 0;
  auto align4 = [] (size_t v) { return (v + 3) & ~(size_t) 3; };
  // A record is three 4-byte words (name size, descriptor size, type), then the name and the
  // descriptor, each padded to 4 bytes. A name of 5 bytes takes up 8.
  while (off + 12 <= size)
    {
      ULONGEST namesz = bytes_to_unsigned (&data[off], 4, order);
      ULONGEST descsz = bytes_to_unsigned (&data[off + 4], 4, order);
      ULONGEST type = bytes_to_unsigned (&data[off + 8], 4, order);
      size_t name_off = off + 12;
      size_t desc_off = name_off + align4 (namesz);
      // The first test keeps SIZE - DESC_OFF from wrapping around, and so must come first. After a
      // length that does not fit, the next record cannot be found, so the walk ends here.
      if (desc_off > size || descsz > size - desc_off)
	break;
      // Moved on before the checks that follow, so that each continue goes to the next record. If
      // the padding passes the end of the section, the loop condition ends the walk.
      off = desc_off + align4 (descsz);
      // The 8 bytes of the name include its terminating null, which the string literal supplies as
      // well.
      if (type != 3 || namesz != 8
	  || memcmp (&data[name_off], "stapsdt", 8) != 0)
	continue;
      const kez_byte *desc = &data[desc_off];
      // A descriptor starts with three addresses: the probe, the base at link time and the
      // semaphore. The provider, name and argument strings follow them.
      if (descsz < (ULONGEST) 3 * addr_size)
	continue;
      const char *strings = (const char *) desc + 3 * addr_size;
      const char *desc_end = (const char *) desc + descsz;
      const char *provider = strings;
      const char *nul
	= (const char *) memchr (provider, 0, desc_end - provider);
      // At least one byte must remain after the provider for the name to start in. Each memchr is
      // bounded by the descriptor, as a damaged note may lack its terminators.
      if (nul == nullptr || nul + 1 >= desc_end)
	{
	  raise_complaint (&symfile_complaints,
			   "corrupt probe name when reading `%s'",
			   objfile_name (objfile));
	  continue;
	}
      const char *name = nul + 1;
      nul = (const char *) memchr (name, 0, desc_end - name);
      if (nul == nullptr)
	{
	  raise_complaint (&symfile_complaints,
			   "corrupt probe name when reading `%s'",
			   objfile_name (objfile));
	  continue;
	}
      const char *args = nul + 1;
      const char *args_end
	= args < desc_end ? (const char *) memchr (args, 0, desc_end - args)
			  : nullptr;
      // The argument string must end exactly at the descriptor's last byte. A probe without
      // arguments still has that one null byte, and then ARGS and ARGS_END are equal.
      if (args_end == nullptr || args_end != desc_end - 1)
	{
	  raise_complaint (&symfile_complaints,
			   "corrupt probe argument when reading `%s'",
			   objfile_name (objfile));
	  continue;
	}
      CORE_ADDR link_base
	= bytes_to_unsigned (desc + addr_size, addr_size, order);
      CORE_ADDR sem_addr
	= bytes_to_unsigned (desc + 2 * addr_size, addr_size, order);
      // Zero means that there is no semaphore and must survive the correction, because later code
      // tests for it.
      if (sem_addr != 0)
	sem_addr += base - link_base;
      // Provider and name are copied to the objfile's obstack because DATA goes away on return,
      // while the argument text is copied into the probe's own string. As an example of the
      // address correction, with a link base of 0x4000 and a base of 0x5000 a recorded 0x1100
      // becomes 0x2100.
      probes->push_back (stap_probe_new (
	arch,
	(const char *) obstack_copy0 (&objfile->objfile_obstack, provider,
				      strlen (provider)),
	(const char *) obstack_copy0 (&objfile->objfile_obstack, name,
				      strlen (name)),
	bytes_to_unsigned (desc, addr_size, order) + base - link_base,
	sem_addr, args));
    }
  if (probes->size () == before)
    raise_complaint (&symfile_complaints,
		     "could not parse SystemTap probe(s) from inferior");
}

/* The offset that relocates OBJFILE's data section.  */
CORE_ADDR
data_offset (struct objfile *objfile)
{
  // Without a data section index there is no offset to pick, and -1 would index in front of the
  // array.
  if (objfile->sect_index_data == -1)
    raise_internal_error (__FILE__, __LINE__,
			  "sect_index_data not initialized");
  return objfile->section_offsets[objfile->sect_index_data];
}

CORE_ADDR
stap_probe_address (struct probe *probe, struct objfile *objfile)
{
  // The stored address comes from the file alone. The load offset is added on each request, so the
  // probe need not change when the objfile's offsets do.
  return as_stap (probe)->address + data_offset (objfile);
}

int
stap_probe_args_evaluable (struct probe *probe)
{
  return kezarch_stap_is_single_operand_p (as_stap (probe)->arch);
}

unsigned
stap_get_probe_argument_count (struct probe *probe_generic,
			       struct stack_frame *)
{
  // The arguments are parsed on the first call. The functions that evaluate or compile an argument
  // call this one first for that effect and ignore the count.
  struct stap_probe *probe = as_stap (probe_generic);
  if (!probe->args_parsed)
    {
      if (stap_probe_args_evaluable (probe))
	stap_parse_probe_arguments (probe, probe->arch);
      else
	{
	  // Shared by all probes, so the warning appears once however many of them are looked at.
	  static bool warned;
	  if (!warned)
	    {
	      warned = true;
	      emit_warning ("The SystemTap SDT probe support is not fully "
			    "implemented on this target;\nyou will not be "
			    "able to inspect the arguments of the probes.\n"
			    "Please report a bug against KEZ requesting a "
			    "port to this target.");
	    }
	  // The probe then counts as having no arguments, and later calls do not come back to this
	  // branch.
	  probe->args_parsed = true;
	}
    }
  kez_assert_as (probe->args_parsed, __func__, "probe->args_parsed");
  return (unsigned) probe->args.size ();
}

struct value *
stap_evaluate_probe_argument (struct probe *probe_generic, unsigned n,
			      struct stack_frame *frame)
{
  struct stap_probe *probe = as_stap (probe_generic);
  stap_get_probe_argument_count (probe, frame);
  // Checked only after the call above, because the vector is empty until the text has been parsed.
  kez_assert_as (n < probe->args.size (), __func__, "index");
  return expression_evaluate (probe->args[n].aexpr);
}

void
stap_compile_to_ax (struct probe *probe_generic, struct agent_expr *expr,
		    struct axs_value *value, unsigned n)
{
  struct stap_probe *probe = as_stap (probe_generic);
  stap_get_probe_argument_count (probe, nullptr);
  kez_assert_as (n < probe->args.size (), __func__, "index");
  // The prefix form has its outermost operation at index 0, so compilation starts there.
  int pc = 0;
  ax_compile_node (probe->args[n].aexpr, &pc, expr, value);
  ax_value_to_rvalue (expr, value);
  // The result carries the type that the probe declares for the argument.
  value->type = probe->args[n].atype;
}

/* Add INCREMENT to the semaphore at ADDRESS.  */
void
stap_semaphore_update (CORE_ADDR address, int increment, struct kezarch *arch)
{
  // No semaphore, so nothing to count.
  if (address == 0)
    return;
  kez_byte bytes[2];
  if (target_memory_read (address, bytes, 2) != 0)
    {
      emit_warning ("Could not read the value of a SystemTap semaphore.");
      return;
    }
  enum bfd_endian order = kezarch_byte_order (arch);
  // INCREMENT is converted to unsigned, so -1 becomes the largest ULONGEST and the sum wraps
  // around: 5 plus -1 gives 4. Only two bytes are read and written back, in the target's byte
  // order.
  ULONGEST value = bytes_to_unsigned (bytes, 2, order) + increment;
  unsigned_to_bytes (bytes, 2, order, value);
  if (target_memory_write (address, bytes, 2) != 0)
    emit_warning ("Could not write the value of a SystemTap semaphore.");
}

void
stap_set_semaphore (struct probe *probe, struct objfile *objfile,
		    struct kezarch *arch)
{
  struct stap_probe *p = as_stap (probe);
  // The test must be made on the stored address, before the offset is added. The same holds for
  // stap_clear_semaphore, which undoes this increment.
  if (p->sem_addr != 0)
    stap_semaphore_update (p->sem_addr + data_offset (objfile), 1, arch);
}

void
stap_clear_semaphore (struct probe *probe, struct objfile *objfile,
		      struct kezarch *arch)
{
  struct stap_probe *p = as_stap (probe);
  if (p->sem_addr != 0)
    stap_semaphore_update (p->sem_addr + data_offset (objfile), -1, arch);
}

void
stap_probe_destroy (struct probe *probe_generic)
{
  struct stap_probe *probe = as_stap (probe_generic);
  // The expressions are plain pointers that the vector does not free. They must go before the
  // probe, whose deletion destroys the vector.
  for (stap_probe_arg &arg : probe->args)
    mem_free (arg.aexpr);
  delete probe;
}

void
stap_gen_info_probes_table_header (
  std::vector<struct info_probe_column_s> *columns)
{
  // One column, so stap_gen_info_probes_table_values must add exactly one entry for each probe, in
  // the same order.
  columns->push_back ({ "semaphore", "Semaphore" });
}

void
stap_gen_info_probes_table_values (struct probe *probe_generic,
				   std::vector<std::string *> *values)
{
  struct stap_probe *probe = as_stap (probe_generic);
  // A null entry keeps the columns in step for a probe without a semaphore. The string is
  // allocated for the receiver of VALUES.
  values->push_back (probe->sem_addr != 0
		       ? new std::string (hex_text (probe->sem_addr))
		       : nullptr);
}

// The entries are matched to the members of struct probe_ops by position alone, so both orders
// must change together.
const struct probe_ops stap_probe_ops = {
  stap_probe_is_linespec,
  stap_get_probes,
  stap_probe_address,
  stap_get_probe_argument_count,
  stap_probe_args_evaluable,
  stap_evaluate_probe_argument,
  stap_compile_to_ax,
  stap_set_semaphore,
  stap_clear_semaphore,
  stap_probe_destroy,
  stap_gen_info_probes_table_header,
  stap_gen_info_probes_table_values,
};

/* $_probe_argc (DATA -1) and $_probe_arg0 ... $_probe_arg11.  */
struct value *
compute_probe_arg (struct kezarch *arch, struct internalvar *, void *data)
{
  // The selector travels inside the pointer itself: -1 asks for the count, 0 and up for that
  // argument. DATA is never dereferenced.
  int sel = (int) (intptr_t) data;
  struct stack_frame *frame = get_selected_frame ("No frame selected");
  kez_assert_as (sel >= -1, __func__, "sel >= -1");
  CORE_ADDR pc = get_frame_pc (frame);
  struct bound_probe_s pc_probe = probe_find_by_pc (pc);
  if (pc_probe.probe == nullptr)
    raise_error ("No SystemTap probe at PC %s", hex_text (pc));
  // The arguments are parsed here if they have not been yet, so an error in their text can surface
  // even when only the count was asked for.
  unsigned n_args = probe_argument_count (pc_probe.probe, frame);
  if (sel == -1)
    return value_from_integer (builtin_type (arch)->int_type, n_args);
  // The cast to unsigned is sound because -1 has already returned and the assertion excludes
  // anything lower.
  if ((unsigned) sel >= n_args)
    raise_error ("Invalid probe argument %d -- probe has %u arguments "
		 "available",
		 sel, n_args);
  return probe_argument_evaluate (pc_probe.probe, sel, frame);
}

/* Compile $_probe_argc or $_probe_argN for the agent, for the probe at
   the expression's scope.  */
int
compile_probe_arg (struct internalvar *, struct agent_expr *expr,
		   struct axs_value *value, void *data)
{
  int sel = (int) (intptr_t) data;
  kez_assert_as (sel >= -1, __func__, "sel >= -1");
  // No frame is at hand when compiling, so the probe is looked up at the expression's scope
  // address, and a null frame is passed for the count.
  struct bound_probe_s pc_probe = probe_find_by_pc (expr->scope);
  if (pc_probe.probe == nullptr)
    raise_error ("No SystemTap probe at PC %s", hex_text (expr->scope));
  unsigned n_args = probe_argument_count (pc_probe.probe, nullptr);
  if (sel == -1)
    {
      value->kind = axs_rvalue;
      value->type = builtin_type (expr->arch)->int_type;
      // The count is known now and is compiled in as a constant.
      ax_const_int (expr, n_args);
      return 1;
    }
  if ((unsigned) sel >= n_args)
    raise_error ("Invalid probe argument %d -- probe has %d arguments "
		 "available",
		 sel, (int) n_args);
  pc_probe.probe->pops->compile_to_ax (pc_probe.probe, expr, value, sel);
  return 1;
}

const struct internalvar_compute_ops probe_funcs = {
  compute_probe_arg,
  compile_probe_arg,
  nullptr,
};

} // namespace

// The argument text is stored unparsed, so creating a probe does not fail on a malformed operand.
// Such an error appears when the arguments are first needed.
struct probe *
stap_probe_new (struct kezarch *arch, const char *provider, const char *name,
		CORE_ADDR address, CORE_ADDR sem_addr, const char *args)
{
  struct stap_probe *ret = new stap_probe ();
  ret->pops = &stap_probe_ops;
  ret->arch = arch;
  ret->provider = provider;
  ret->name = name;
  ret->address = address;
  ret->sem_addr = sem_addr;
  ret->args_parsed = false;
  ret->args_text = args;
  return ret;
}

static void
show_stap_expression_debug (struct ui_file *file, int,
			    struct cmd_list_element *, const char *value)
{
  stream_printf_paged (file, "SystemTap Probe expression debugging is %s.\n",
		       value);
}

static void
info_probes_stap_command (char *arg, int from_tty)
{
  info_probes_for_kind (arg, from_tty, &stap_probe_ops);
}

void
_initialize_stap_probe (void)
{
  // Makes this kind of probe known to the general probe code, which then works through the table's
  // functions.
  probe_ops_register (&stap_probe_ops);
  install_cmd ("stap", COMMAND_STATUS, info_probes_stap_command,
	       "Show information about SystemTap static probes.\n"
	       "Usage: info probes stap [PROVIDER [NAME [OBJECT]]]\n"
	       "Each argument is a regular expression, used to select "
	       "probes.\nPROVIDER matches probe provider names.\n"
	       "NAME matches the probe names.\n"
	       "OBJECT matches the executable or shared library name.",
	       info_probes_list ());
  install_setshow_zuinteger_cmd ("stap-expression", COMMAND_MAINTENANCE,
				 &stap_expression_debug,
				 "Set SystemTap expression debugging.",
				 "Show SystemTap expression debugging.",
				 "When non-zero, the internal representation "
				 "of SystemTap expressions will be printed.",
				 nullptr, show_stap_expression_debug,
				 &set_debug_commands, &show_debug_commands);
  // These variables share one pair of functions and differ only in the selector. They are computed
  // when used, so their values follow the selected frame.
  internalvar_lazy_new ("_probe_argc", &probe_funcs, (void *) (intptr_t) -1);
  // Defines $_probe_arg0 to $_probe_arg11 whatever a given probe has. Using one beyond its count
  // raises an error at that time.
  for (int i = 0; i < 12; i++)
    internalvar_lazy_new (string_printf ("_probe_arg%d", i).c_str (),
			  &probe_funcs, (void *) (intptr_t) i);
}
