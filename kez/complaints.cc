/* Complaints.  */
#include "complaints.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "worker-pool.h"
#include "cli/cli-decode.h"

// Counts complaints about bad input and prints each one only until its limit is reached. The
// raising functions end in vcomplaint, which finds or creates the record of the message, raises
// its counter and picks the wording from the book's series. These values are that series: isolated
// messages stand on their own lines, while the others start a run that continues until
// complaints_clear ends it and resets the counters. The values also index the explanation table,
// so the two must stay in step.
enum complaint_series
{
  COMPLAINT_ISOLATED = 0,
  COMPLAINT_FIRST = 1,
  COMPLAINT_SHORT_FIRST = 2,
  COMPLAINT_SUBSEQUENT = 3,
};

struct complaint_explanation
{
  const char *prefix;
  const char *postfix;
};

// One place or message complained about, with its count since the last clear. The fmt and file
// pointers are kept, not copied, so the strings must outlive the book.
struct complaint
{
  const char *file;
  int line;
  const char *fmt;
  int counter;
  struct complaint *next;
};

// A list of records and the state of its current run. A null explanation makes messages come out
// as ordinary warnings.
struct complaint_book
{
  struct complaint *root;
  int series;
  const struct complaint_explanation *explanation;
};

/* The end of every list.  */
static struct complaint complaint_sentinel;

// One row per series value, wrapped around the message; a first message reads "During symbol
// reading...text...".
static const struct complaint_explanation symfile_explanations[] = {
  { "During symbol reading, ", "." },
  { "During symbol reading...", "..." },
  { "", "..." },
  { "", "..." },
  { nullptr, nullptr },
};

static struct complaint_book symfile_complaint_book
  = { &complaint_sentinel, COMPLAINT_ISOLATED, symfile_explanations };

struct complaint_book *symfile_complaints = &symfile_complaint_book;

// How often one complaint may be printed. With the initial 0, complaints are counted but not
// printed.
int stop_whining = 0;

// Creates the book on first use. Its list must start at the sentinel, because the walks stop there
// and not at null.
static struct complaint_book *
get_complaints (struct complaint_book **book)
{
  if (*book == nullptr)
    {
      *book = (struct complaint_book *) mem_alloc_checked (sizeof **book);
      (*book)->root = &complaint_sentinel;
      (*book)->series = COMPLAINT_ISOLATED;
      (*book)->explanation = nullptr;
    }
  return *book;
}

// A lookup that also inserts: an unknown complaint gets a record with count 0 at the head of the
// list.
static struct complaint *
find_complaint (struct complaint_book *complaints, const char *file, int line,
		const char *fmt)
{
  for (struct complaint *c = complaints->root; c != &complaint_sentinel;
       c = c->next)
    if (c->fmt == fmt && c->file == file && c->line == line)
      return c;

  struct complaint *c = (struct complaint *) mem_zalloc_checked (sizeof *c);
  c->fmt = fmt;
  c->file = file;
  c->line = line;
  c->counter = 0;
  c->next = complaints->root;
  complaints->root = c;
  return c;
}

static void ATTRIBUTE_PRINTF (4, 0)
  vcomplaint (struct complaint_book **book, const char *file, int line,
	      const char *fmt, va_list args)
{
  /* Complaints come out in the order of the main thread's reading.  */
  worker_give_up_if_helper ();
  struct complaint_book *complaints = get_complaints (book);
  struct complaint *complaint = find_complaint (complaints, file, line, fmt);

  // Counted before the test, so a limit of 2 prints the first two and drops the third, which is
  // still counted.
  complaint->counter++;
  if (complaint->counter > stop_whining)
    return;

  // Verbose mode always uses the bare wording, whatever state the book is in.
  int series = verbose_messages ? COMPLAINT_SUBSEQUENT : complaints->series;

  if (complaint->file != nullptr)
    emit_internal_warning_va (complaint->file, complaint->line, fmt, args);
  else if (complaints->explanation == nullptr)
    emit_warning_va (fmt, args);
  else
    {
      const struct complaint_explanation *explanation
	= &complaints->explanation[series];
      char *msg = format_to_new_string_va (fmt, args);
      struct cleanup *mark = cleanup_push_xfree (msg);
      pager_wrap_point ("");
      // A subsequent message carries on the line of the run; the others begin a new one.
      if (series != COMPLAINT_SUBSEQUENT)
	start_fresh_line ();
      stream_printf_paged (stderr_stream, "%s%s%s", explanation->prefix, msg,
			   explanation->postfix);
      if (series == COMPLAINT_ISOLATED)
	stream_puts_paged ("\n", stderr_stream);
      else
	pager_wrap_point ("");
      cleanup_run_to (mark);
    }

  // An isolated message leaves the book's series alone; any other makes the next one a
  // continuation.
  switch (series)
    {
    case COMPLAINT_ISOLATED:
      break;
    case COMPLAINT_FIRST:
    case COMPLAINT_SHORT_FIRST:
    case COMPLAINT_SUBSEQUENT:
      complaints->series = COMPLAINT_SUBSEQUENT;
      break;
    default:
      raise_internal_error (__FILE__, __LINE__, "bad switch");
    }

  stream_flush (stderr_stream);
}

void
raise_complaint (struct complaint_book **book, const char *fmt, ...)
{
  va_list args;
  va_start (args, fmt);
  vcomplaint (book, nullptr, 0, fmt, args);
  va_end (args);
}

// Tells whether the next raise_complaint with this format would print, without counting it.
// Less-than matches the test in vcomplaint, which runs after the increment: with limit 2 and count
// 1 the next prints.
int
complaint_printed_next (struct complaint_book **book, const char *fmt)
{
  worker_give_up_if_helper ();
  struct complaint *complaint
    = find_complaint (get_complaints (book), nullptr, 0, fmt);
  return complaint->counter < stop_whining;
}

// Counts a complaint without printing it, so it uses up part of the limit.
void
complaint_count (struct complaint_book **book, const char *fmt)
{
  worker_give_up_if_helper ();
  find_complaint (get_complaints (book), nullptr, 0, fmt)->counter++;
}

void
raise_internal_complaint (struct complaint_book **book, const char *file,
			  int line, const char *fmt, ...)
{
  va_list args;
  va_start (args, fmt);
  vcomplaint (book, file, line, fmt, args);
  va_end (args);
}

void
complaints_clear (struct complaint_book **book, int less_verbose, int noisy)
{
  struct complaint_book *complaints = get_complaints (book);
  // Records stay in the list with a zero count, so later complaints find them again.
  for (struct complaint *c = complaints->root; c != &complaint_sentinel;
       c = c->next)
    c->counter = 0;

  switch (complaints->series)
    {
    case COMPLAINT_FIRST:
    case COMPLAINT_SHORT_FIRST:
    case COMPLAINT_ISOLATED:
      break;
    case COMPLAINT_SUBSEQUENT:
      // Messages of a run end without a newline, so the open line is finished here.
      stream_puts ("\n", stderr_stream);
      break;
    default:
      raise_internal_error (__FILE__, __LINE__, "bad switch");
    }

  // Zero less_verbose selects isolated messages. Otherwise noisy chooses between the first message
  // with the "During symbol reading..." prefix (zero) and the one without it.
  if (!less_verbose)
    complaints->series = COMPLAINT_ISOLATED;
  else if (!noisy)
    complaints->series = COMPLAINT_FIRST;
  else
    complaints->series = COMPLAINT_SHORT_FIRST;
}

static void
complaints_show_value (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf_paged (file,
		       "Max number of complaints about incorrect "
		       "symbols is %s.\n",
		       value);
}

void
_initialize_complaints (void)
{
  // Registers the address of stop_whining, the same variable that vcomplaint compares with on each
  // complaint.
  install_setshow_zinteger_cmd ("complaints", COMMAND_SUPPORT, &stop_whining,
				"Set max number of complaints about incorrect"
				" symbols.",
				"Show max number of complaints about incorrect"
				" symbols.",
				nullptr, nullptr, complaints_show_value,
				&set_commands, &show_commands);
}
