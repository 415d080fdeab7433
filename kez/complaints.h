/* Complaints: messages about malformed symbol data, each counted and
   printed at most "set complaints" times.  */
#ifndef KEZ_COMPLAINTS_H
#define KEZ_COMPLAINTS_H

#include "defs.h"

struct complaint_book;

/* The book of the symbol readers.  */
extern struct complaint_book *symfile_complaints;

/* "set complaints".  */
extern int stop_whining;

/* A complaint without a source location; BOOK may point to a null book,
   which is then allocated.  The format is identified by its address.  */
void raise_complaint (struct complaint_book **book, const char *fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);
/* Whether a complaint of FMT raised in BOOK now would be printed ("set
   complaints" not yet reached for it).  A caller whose arguments cost to
   work out raises it only then, and otherwise counts it with
   complaint_count, which is all that raising it would do.  */
int complaint_printed_next (struct complaint_book **book, const char *fmt);
void complaint_count (struct complaint_book **book, const char *fmt);
/* A complaint reported as an internal warning at FILE:LINE.  */
void raise_internal_complaint (struct complaint_book **book, const char *file,
			       int line, const char *fmt, ...)
  ATTRIBUTE_PRINTF (4, 5);
/* Reset the counters; with LESS_VERBOSE the next complaints form a series
   ("During symbol reading..."), shorter when NOISY is 1.  */
void complaints_clear (struct complaint_book **book, int less_verbose,
		       int noisy);

#endif
