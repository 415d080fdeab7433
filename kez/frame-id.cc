/* The identities of frames: the invalid and the outermost one, their
   validity, equality and printed form.  */

#include "defs.h"
#include "frame-id.h"
#include "ui-file.h"
#include "utils.h"

// Tests, compares and prints the identities that name frames. Both constants have an invalid stack
// status; the outer one differs from the null one in its special_addr_p bit, which is what lets
// frame_id_p accept it and frame_id_eq match it with itself. Both tests log their arguments and
// result through frame_ident_print when frame_debug is non-zero.
const struct frame_id null_frame_id = { 0, 0, 0, FID_STACK_INVALID, 0, 0, 0 };
const struct frame_id outer_frame_id = { 0, 0, 0, FID_STACK_INVALID, 0, 1, 0 };

unsigned int frame_debug = 0;

// Compares the fields exactly, flags included, unlike frame_id_eq, which ignores a code or special
// address that either side lacks.
static int
frame_id_all_equal (struct frame_id l, struct frame_id r)
{
  return (l.stack_addr == r.stack_addr && l.code_addr == r.code_addr
	  && l.special_addr == r.special_addr
	  && l.stack_status == r.stack_status && l.code_addr_p == r.code_addr_p
	  && l.special_addr_p == r.special_addr_p
	  && l.artificial_depth == r.artificial_depth);
}

static void
fprint_field (struct ui_file *file, const char *name, int p, CORE_ADDR addr)
{
  if (p)
    stream_printf (file, "%s=%s", name, hex_text (addr));
  else
    stream_printf (file, "!%s", name);
}

void
frame_ident_print (struct ui_file *file, struct frame_id id)
{
  stream_printf (file, "{");
  if (id.stack_status == FID_STACK_INVALID)
    stream_printf (file, "!stack");
  else if (id.stack_status == FID_STACK_MISSING)
    stream_printf (file, "stack=<unavailable>");
  else
    stream_printf (file, "stack=%s", hex_text (id.stack_addr));
  stream_printf (file, ",");
  fprint_field (file, "code", id.code_addr_p, id.code_addr);
  stream_printf (file, ",");
  fprint_field (file, "special", id.special_addr_p, id.special_addr);
  if (id.artificial_depth)
    stream_printf (file, ",artificial=%d", id.artificial_depth);
  stream_printf (file, "}");
}

int
frame_id_p (struct frame_id l)
{
  int p = l.stack_status != FID_STACK_INVALID;
  // The outer identity is valid in spite of its stack status, while the all-zero one fails this
  // comparison and gives 0.
  if (!p && frame_id_all_equal (l, outer_frame_id))
    p = 1;
  if (frame_debug)
    {
      stream_printf (stdlog_stream, "{ frame_id_p (l=");
      frame_ident_print (stdlog_stream, l);
      stream_printf (stdlog_stream, ") -> %d }\n", p);
    }
  return p;
}

// A missing code or special address matches any other, so equality is not transitive: with equal
// stacks, code 0x10 and code 0x20 both equal an identity without a code address, but not each
// other.
int
frame_id_eq (struct frame_id l, struct frame_id r)
{
  int eq;
  // The outer identity has to be matched before the next test, which rejects a pair with an
  // invalid stack on either side.
  if (l.stack_status == FID_STACK_INVALID && l.special_addr_p
      && r.stack_status == FID_STACK_INVALID && r.special_addr_p)
    eq = 1;
  else if (l.stack_status == FID_STACK_INVALID
	   || r.stack_status == FID_STACK_INVALID)
    eq = 0;
  else if (l.stack_status != r.stack_status || l.stack_addr != r.stack_addr)
    eq = 0;
  else if (l.code_addr_p && r.code_addr_p && l.code_addr != r.code_addr)
    eq = 0;
  else if (l.special_addr_p && r.special_addr_p
	   && l.special_addr != r.special_addr)
    eq = 0;
  else if (l.artificial_depth != r.artificial_depth)
    eq = 0;
  else
    eq = 1;
  if (frame_debug)
    {
      stream_printf (stdlog_stream, "{ frame_id_eq (l=");
      frame_ident_print (stdlog_stream, l);
      stream_printf (stdlog_stream, ",r=");
      frame_ident_print (stdlog_stream, r);
      stream_printf (stdlog_stream, ") -> %d }\n", eq);
    }
  return eq;
}
