/* The generic structured-output layer: the level stack, the table protocol
   and the column headers, with each event passed on to the object's
   implementation.  */
#include "ui-out.h"
#include "ui-file.h"
#include "utils.h"

#include <vector>

namespace
{

// Checks a stream of table, tuple, list and field events and passes each on to the object's
// operation table, skipping operations that are null. Opening a tuple or list pushes a level
// record, and the matching end pops it. A table moves from begin through its headers to the body,
// and then a cursor over the headers gives each row's fields their number, width and alignment.
// The scoped begin calls return cleanups that send the matching end. The catchers near the end of
// the file run a callback and put current_uiout back however it ends.
struct ui_out_level
{
  /* Fields output at this level so far.  */
  int field_count;
  // Kept so that pop_level can tell a tuple's end from a list's.
  enum ui_out_type type;
};

// One column description, linked in the order the headers were given; both strings are copies that
// clear_headers frees.
struct ui_out_hdr
{
  // Counts from 1, so it can be compared directly with a level's field_count.
  int colno;
  int width;
  int alignment;
  char *col_name;
  char *colhdr;
  struct ui_out_hdr *next;
};

// State of the one table an object can have open at a time, reused by the next table.
struct ui_out_table
{
  // Set from table_begin to table_end; body_flag is set only for the later part, after table_body.
  // Headers are accepted while flag is 1 and body_flag is 0, rows while both are 1.
  int flag;
  int body_flag;
  /* The level at which the rows are found.  */
  int entry_level;
  // The column count promised at table_begin, checked against the headers at table_body.
  int columns;
  char *id;
  struct ui_out_hdr *header_first;
  struct ui_out_hdr *header_last;
  // The header for the next field of the current row, or null once the row has used them all.
  struct ui_out_hdr *header_next;
};

} // namespace

// The level number and the vector move together: levels holds level + 1 records, the first being
// the outermost level, which is never popped.
struct ui_out
{
  int flags;
  const struct ui_out_ops *impl;
  void *data;
  int level;
  std::vector<ui_out_level> levels;
  struct ui_out_table table;
};

/* The operations of an object that prints nothing.  */
static const struct ui_out_ops default_ui_out_ops = {};

/* The object in place before the interpreters install theirs.  It keeps
   one level record so that a description sent to it is still checked.  */
static struct ui_out default_ui_out
  = { 0, &default_ui_out_ops, nullptr, 0, { { 0, OUT_TUPLE } }, {} };

// Starts at the silent static object rather than null, so callers can print through it before a
// real one is installed.
struct ui_out *current_uiout = &default_ui_out;

static void
out_internal_error (const char *message)
{
  raise_internal_error (__FILE__, __LINE__, "%s", message);
}

// The pointer is into the vector, so a later push_level can make it dangle; fetch it again after
// opening a level.
static struct ui_out_level *
current_level (struct ui_out *uiout)
{
  kez_assert_as (uiout->level >= 0
		   && (size_t) uiout->level < uiout->levels.size (),
		 "VEC_ui_out_level_p_index", "index");
  return &uiout->levels[uiout->level];
}

// The new level starts with a field count of 0, so numbering inside it begins at 1 whatever the
// enclosing level has reached.
static void
push_level (struct ui_out *uiout, enum ui_out_type type)
{
  uiout->level++;
  uiout->levels.push_back ({ 0, type });
}

// Ends have to come in the reverse order of begins and with the same type: closing a list while a
// tuple is innermost fails the second assertion. Level 0 cannot be closed.
static void
pop_level (struct ui_out *uiout, enum ui_out_type type)
{
  kez_assert (uiout->level > 0);
  kez_assert (current_level (uiout)->type == type);
  kez_assert_as (!uiout->levels.empty (), "VEC_ui_out_level_p_pop", "pop");
  uiout->levels.pop_back ();
  uiout->level--;
}

// Frees the whole header list and resets all three pointers, since header_last and header_next
// would otherwise point into freed records.
static void
clear_headers (struct ui_out *uiout)
{
  struct ui_out_hdr *h = uiout->table.header_first;
  while (h != nullptr)
    {
      // The link must be read before the record that holds it is freed.
      struct ui_out_hdr *next = h->next;
      mem_free (h->col_name);
      mem_free (h->colhdr);
      mem_free (h);
      h = next;
    }
  uiout->table.header_first = nullptr;
  uiout->table.header_last = nullptr;
  uiout->table.header_next = nullptr;
}

// The object keeps the ops pointer itself, so the table must outlive it. The first level record
// stands for output outside any tuple or list; fields sent there are counted too.
struct ui_out *
out_new (const struct ui_out_ops *ops, void *data, int flags)
{
  struct ui_out *uiout = new struct ui_out;
  uiout->flags = flags;
  uiout->impl = ops;
  uiout->data = data;
  uiout->level = 0;
  uiout->levels.push_back ({ 0, OUT_TUPLE });
  uiout->table = {};
  return uiout;
}

// Does nothing for null or for the static default object, which did not come from new.
void
out_destroy (struct ui_out *uiout)
{
  if (uiout == nullptr || uiout == &default_ui_out)
    return;
  // The implementation's data_destroy runs while the object and its table still exist, so it can
  // still reach its data through out_impl_data. The levels are already gone by then, so it must
  // not send fields or tuples.
  uiout->levels.clear ();
  if (uiout->impl->data_destroy != nullptr)
    uiout->impl->data_destroy (uiout);
  mem_free (uiout->table.id);
  clear_headers (uiout);
  delete uiout;
}

/* The field check: gives the number, width and alignment the
   implementation receives for the next field.  */
static void
out_verify_field (struct ui_out *uiout, int *fldno, int *width,
		  enum ui_align *align)
{
  struct ui_out_table *t = &uiout->table;
  if (t->flag && !t->body_flag)
    out_internal_error ("table_body missing; table fields must be "
			"specified after table_body and inside a list.");

  // The field counts at the innermost level even if the implementation has no operation for it, so
  // numbering does not depend on the implementation.
  struct ui_out_level *current = current_level (uiout);
  current->field_count++;

  // Headers apply only to direct fields of a row. With a table begun at level 0, entry_level is 1:
  // the row's first field gets header 1, the second header 2. A field in a tuple nested in the row
  // is at level 2, so it gets width 0, no alignment and its own count. The same happens to a row's
  // fields beyond the last header.
  if (t->body_flag && uiout->level == t->entry_level
      && t->header_next != nullptr)
    {
      struct ui_out_hdr *h = t->header_next;
      *fldno = h->colno;
      *width = h->width;
      *align = (enum ui_align) h->alignment;
      // The cursor and field_count advance together from the start of a row, so a mismatch means
      // the two have come apart.
      t->header_next = h->next;
      if (h->colno != current->field_count)
	out_internal_error ("ui-out internal error in handling headers.");
    }
  else
    {
      *width = 0;
      *align = OUT_ALIGN_NONE;
      *fldno = current->field_count;
    }
}

/* Tables.  */

static void
do_out_table_end (void *arg)
{
  out_table_end ((struct ui_out *) arg);
}

// The caller must run the returned cleanup to close the table, and not also call out_table_end,
// because the second end would find flag already 0. The row count is only handed on and is not
// checked against the rows that follow.
struct cleanup *
out_table_begin_scoped (struct ui_out *uiout, int nbrofcols, int nr_rows,
			const char *tblid)
{
  struct ui_out_table *t = &uiout->table;
  if (t->flag)
    out_internal_error ("tables cannot be nested; table_begin found before "
			"previous table_end.");
  t->flag = 1;
  t->body_flag = 0;
  // Rows are opened one level below the point where the table begins, so a table begun at level 2
  // has its row fields at level 3.
  t->entry_level = uiout->level + 1;
  t->columns = nbrofcols;
  mem_free (t->id);
  t->id = tblid != nullptr ? mem_strdup (tblid) : nullptr;
  clear_headers (uiout);
  if (uiout->impl->table_begin != nullptr)
    uiout->impl->table_begin (uiout, nbrofcols, nr_rows, t->id);
  return cleanup_push (do_out_table_end, uiout);
}

// Headers are numbered 1, 2, 3 in call order, and out_table_body relies on this to count them. A
// column without a name takes a copy of its heading text as its name; with neither, the name stays
// null from the zeroed allocation.
void
out_table_header (struct ui_out *uiout, int width, enum ui_align align,
		  const char *col_name, const char *colhdr)
{
  struct ui_out_table *t = &uiout->table;
  if (!t->flag || t->body_flag)
    out_internal_error ("table header must be specified after table_begin "
			"and before table_body.");

  struct ui_out_hdr *h
    = (struct ui_out_hdr *) mem_zalloc_checked (sizeof (struct ui_out_hdr));
  h->width = width;
  h->alignment = align;
  h->colhdr = colhdr != nullptr ? mem_strdup (colhdr) : nullptr;
  if (col_name != nullptr)
    h->col_name = mem_strdup (col_name);
  else if (colhdr != nullptr)
    h->col_name = mem_strdup (colhdr);
  if (t->header_last == nullptr)
    {
      h->colno = 1;
      t->header_first = h;
    }
  else
    {
      h->colno = t->header_last->colno + 1;
      t->header_last->next = h;
    }
  t->header_last = h;
  t->header_next = h;

  // The implementation receives the caller's col_name, which can be null even where the stored
  // record fell back to the heading.
  if (uiout->impl->table_header != nullptr)
    uiout->impl->table_header (uiout, width, align, col_name, colhdr);
}

void
out_table_body (struct ui_out *uiout)
{
  struct ui_out_table *t = &uiout->table;
  if (!t->flag)
    out_internal_error ("table_body outside a table is not valid; it must "
			"be after a table_begin and before a table_end.");
  if (t->body_flag)
    out_internal_error ("extra table_body call not allowed; there must be "
			"only one table_body after a table_begin and before "
			"a table_end.");
  // Since numbering starts at 1 without gaps, the last header's number is the header count; a
  // table with no headers counts 0 and passes only if 0 columns were announced.
  int headers = t->header_last != nullptr ? t->header_last->colno : 0;
  if (headers != t->columns)
    out_internal_error ("number of headers differ from number of table "
			"columns.");
  t->body_flag = 1;
  // Adding headers left the cursor on the last one, so it goes back to the first for the rows.
  t->header_next = t->header_first;
  if (uiout->impl->table_body != nullptr)
    uiout->impl->table_body (uiout);
}

void
out_table_end (struct ui_out *uiout)
{
  struct ui_out_table *t = &uiout->table;
  if (!t->flag)
    out_internal_error ("misplaced table_end or missing table_begin.");
  // The state is cleared before the implementation hears of the end, so out_query_column already
  // returns 0 from inside its table_end. The id and headers are freed only after that call.
  t->entry_level = 0;
  t->body_flag = 0;
  t->flag = 0;
  if (uiout->impl->table_end != nullptr)
    uiout->impl->table_end (uiout);
  mem_free (t->id);
  t->id = nullptr;
  clear_headers (uiout);
}

/* Tuples and lists.  */

void
out_begin (struct ui_out *uiout, enum ui_out_type type, const char *id)
{
  struct ui_out_table *t = &uiout->table;
  if (t->flag && !t->body_flag)
    out_internal_error ("table header or table_body expected; lists must be "
			"specified after table_body.");

  /* A tuple or list inside a row is one field of that row.  */
  int fldno, width;
  enum ui_align align;
  // Counts the new tuple or list as a field of the enclosing level, so this must come before
  // push_level. Inside a row it also uses up one header, keeping later columns aligned.
  out_verify_field (uiout, &fldno, &width, &align);

  push_level (uiout, type);
  // Opening a row puts the cursor back on the first column. A tuple nested deeper does not match
  // entry_level, so it leaves the row's position alone.
  if (t->body_flag && uiout->level == t->entry_level)
    t->header_next = t->header_first;

  if (uiout->impl->begin != nullptr)
    uiout->impl->begin (uiout, type, uiout->level, id);
}

// The level has dropped by the time the implementation is called, so 1 is added back: a tuple
// announced as level 3 by begin is also ended as level 3.
void
out_end (struct ui_out *uiout, enum ui_out_type type)
{
  pop_level (uiout, type);
  if (uiout->impl->end != nullptr)
    uiout->impl->end (uiout, type, uiout->level + 1);
}

static void
do_out_tuple_end (void *arg)
{
  out_end ((struct ui_out *) arg, OUT_TUPLE);
}

static void
do_out_list_end (void *arg)
{
  out_end ((struct ui_out *) arg, OUT_LIST);
}

// The cleanup is pushed only after the begin has succeeded, so a begin that throws leaves no stray
// end behind.
struct cleanup *
out_tuple_begin_scoped (struct ui_out *uiout, const char *id)
{
  out_begin (uiout, OUT_TUPLE, id);
  return cleanup_push (do_out_tuple_end, uiout);
}

struct cleanup *
out_list_begin_scoped (struct ui_out *uiout, const char *id)
{
  out_begin (uiout, OUT_LIST, id);
  return cleanup_push (do_out_list_end, uiout);
}

void
out_tuple_begin (struct ui_out *uiout, const char *id)
{
  out_begin (uiout, OUT_TUPLE, id);
}

void
out_tuple_end (struct ui_out *uiout)
{
  out_end (uiout, OUT_TUPLE);
}

/* Fields.  */

void
out_field_int (struct ui_out *uiout, const char *fldname, int value)
{
  int fldno, width;
  enum ui_align align;
  out_verify_field (uiout, &fldno, &width, &align);
  if (uiout->impl->field_int != nullptr)
    uiout->impl->field_int (uiout, fldno, width, align, fldname, value);
}

// The caller's width and alignment replace those of the header, but the field is still checked and
// moves the header cursor, so the next field gets the right column.
void
out_field_int_aligned (struct ui_out *uiout, int input_width,
		       enum ui_align input_align, const char *fldname,
		       int value)
{
  int fldno, width;
  enum ui_align align;
  out_verify_field (uiout, &fldno, &width, &align);
  if (uiout->impl->field_int != nullptr)
    uiout->impl->field_int (uiout, fldno, input_width, input_align, fldname,
			    value);
}

// Leaves a cell empty without losing its place: the field is counted and its header used up as for
// any other field.
void
out_field_skip (struct ui_out *uiout, const char *fldname)
{
  int fldno, width;
  enum ui_align align;
  out_verify_field (uiout, &fldno, &width, &align);
  if (uiout->impl->field_skip != nullptr)
    uiout->impl->field_skip (uiout, fldno, width, align, fldname);
}

void
out_field_string (struct ui_out *uiout, const char *fldname,
		  const char *string)
{
  int fldno, width;
  enum ui_align align;
  out_verify_field (uiout, &fldno, &width, &align);
  if (uiout->impl->field_string != nullptr)
    uiout->impl->field_string (uiout, fldno, width, align, fldname, string);
}

void
out_field_printf (struct ui_out *uiout, const char *fldname,
		  const char *format, ...)
{
  int fldno, width;
  enum ui_align align;
  out_verify_field (uiout, &fldno, &width, &align);
  if (uiout->impl->field_fmt != nullptr)
    {
      va_list args;
      va_start (args, format);
      uiout->impl->field_fmt (uiout, fldno, width, align, fldname, format,
			      args);
      va_end (args);
    }
}

// Sends the text gathered in the stream as one field and rewinds the stream for reuse. Empty text
// becomes a skipped field, so the column is used up either way.
void
out_field_stream (struct ui_out *uiout, const char *fldname,
		  struct ui_file *stream)
{
  long length;
  char *text = stream_collect_text (stream, &length);
  // Frees the collected copy even if the implementation throws while printing the field.
  struct cleanup *mark = cleanup_push_xfree (text);
  if (length > 0)
    out_field_string (uiout, fldname, text);
  else
    out_field_skip (uiout, fldname);
  stream_rewind (stream);
  cleanup_run_to (mark);
}

/* Free output.  */

void
out_text (struct ui_out *uiout, const char *string)
{
  if (uiout->impl->text != nullptr)
    uiout->impl->text (uiout, string);
}

void
out_spaces (struct ui_out *uiout, int numspaces)
{
  if (uiout->impl->spaces != nullptr)
    uiout->impl->spaces (uiout, numspaces);
}

void
out_message (struct ui_out *uiout, int verbosity, const char *format, ...)
{
  if (uiout->impl->message != nullptr)
    {
      va_list args;
      va_start (args, format);
      uiout->impl->message (uiout, verbosity, format, args);
      va_end (args);
    }
}

void
out_wrap_hint (struct ui_out *uiout, const char *identstring)
{
  if (uiout->impl->wrap_hint != nullptr)
    uiout->impl->wrap_hint (uiout, identstring);
}

void
out_flush (struct ui_out *uiout)
{
  if (uiout->impl->flush != nullptr)
    uiout->impl->flush (uiout);
}

int
out_redirect (struct ui_out *uiout, struct ui_file *outstream)
{
  if (uiout->impl->redirect == nullptr)
    return -1;
  return uiout->impl->redirect (uiout, outstream);
}

static void
do_out_redirect_pop (void *arg)
{
  struct ui_out *uiout = (struct ui_out *) arg;
  // A null stream asks the implementation to drop the redirection. Failure only warns, so the
  // remaining cleanups can go on.
  if (out_redirect (uiout, nullptr) < 0)
    emit_warning ("Cannot restore redirection of the current output "
		  "protocol");
}

struct cleanup *
cleanup_push_out_redirect_pop (struct ui_out *uiout)
{
  return cleanup_push (do_out_redirect_pop, uiout);
}

/* Catchers that keep the current structured output.  */

/* Run BODY under a catcher for every kind with CURRENT_UIOUT saved and put
   back, then pass on what MASK does not select; the record says how BODY
   ended.  */
static struct exception_record
run_with_uiout_restored (return_mask mask, function_view<void ()> body)
{
  struct exception_record rec = exception_none;
  struct ui_out *saved_uiout = current_uiout;
  try
    {
      catch_exceptions_run (&rec, EXC_MASK_ALL, body);
    }
  catch (...)
    {
      // Covers exceptions that catch_exceptions_run lets through instead of storing in the record.
      current_uiout = saved_uiout;
      throw;
    }
  // Restored before a possible re-raise, so that an outer handler prints through the caller's
  // object and not BODY's.
  current_uiout = saved_uiout;

  // A negative reason means BODY threw. Everything is caught first and filtered here, so the
  // restore also happens for kinds the caller did not ask for.
  if (rec.reason < 0 && (mask & RETURN_MASK (rec.reason)) == 0)
    exception_raise (rec);
  return rec;
}

int
catch_exceptions_with_msg (struct ui_out *uiout,
			   catch_exceptions_ftype *function, void *data,
			   char **message_copy, return_mask mask)
{
  // Stays 0 if the function throws, so the assertion below holds in that case too. Functions must
  // return 0 or more, as negative results are reserved for throw reasons.
  int val = 0;
  struct exception_record rec = run_with_uiout_restored (mask, [&] () {
    current_uiout = uiout;
    val = function (current_uiout, data);
  });

  exception_report (stderr_stream, rec);
  kez_assert (val >= 0);
  if (rec.reason < 0)
    {
      // The copy is made only on a throw, and belongs to the caller; after normal completion
      // *message_copy is left as it was.
      if (message_copy != nullptr)
	*message_copy
	  = rec.message != nullptr ? mem_strdup (rec.message) : nullptr;
      return rec.reason;
    }
  return val;
}

int
catch_exceptions_call (struct ui_out *uiout, catch_exceptions_ftype *function,
		       void *data, return_mask mask)
{
  return catch_exceptions_with_msg (uiout, function, data, nullptr, mask);
}

// A throw gives 0, so a function whose success must be told apart from failure has to return
// something else.
int
catch_errors_call (catch_errors_ftype *function, void *data,
		   const char *prefix, return_mask mask)
{
  int val = 0;
  struct exception_record rec
    = run_with_uiout_restored (mask, [&] () { val = function (data); });
  exception_fprintf (stderr_stream, rec, "%s", prefix);
  return rec.reason < 0 ? 0 : val;
}

/* Flags and queries.  */

int
out_flags_set (struct ui_out *uiout, int mask)
{
  // Returns the whole previous flag word, not just the bits in MASK: with flags 0 and mask 2, the
  // flags become 2 and the result is 0.
  int old = uiout->flags;
  uiout->flags |= mask;
  return old;
}

int
out_flags_clear (struct ui_out *uiout, int mask)
{
  int old = uiout->flags;
  uiout->flags &= ~mask;
  return old;
}

int
out_flags_test (struct ui_out *uiout, int mask)
{
  // The result is the matching bits, not 0 or 1: testing mask 2 when it is set gives 2.
  return uiout->flags & mask;
}

int
out_verbosity_level (struct ui_out *)
{
  return 0;
}

int
ui_out_is_mi_like_p (struct ui_out *uiout)
{
  return uiout->impl->is_mi_like_p;
}

void *
out_impl_data (struct ui_out *uiout)
{
  return uiout->data;
}

// Looks up a column by its number, counted from 1, while a table is open. On 0 the outputs are not
// written. The name belongs to the table and is freed when the headers are cleared, so callers
// must not free it or keep it past the table's end.
int
out_query_column (struct ui_out *uiout, int colno, int *width, int *alignment,
		  const char **col_name)
{
  if (!uiout->table.flag)
    return 0;
  for (struct ui_out_hdr *h = uiout->table.header_first; h != nullptr;
       h = h->next)
    if (h->colno == colno)
      {
	*width = h->width;
	*alignment = h->alignment;
	*col_name = h->col_name;
	return 1;
      }
  return 0;
}
