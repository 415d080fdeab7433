/* The load command and the generic download of object files into the
   program's memory.  */
#ifndef KEZ_SYMFILE_LOAD_H
#define KEZ_SYMFILE_LOAD_H

#include "defs.h"

struct timeval;

/* Download the object file named first in ARGS (a load offset may
   follow) through the current target.  */
void target_download_file (const char *args, int from_tty);
/* "Transfer rate: ..." for DATA_COUNT bytes in WRITE_COUNT writes.  */
void transfer_rate_report (struct ui_file *stream, ULONGEST data_count,
			   ULONGEST write_count, const struct timeval *start,
			   const struct timeval *end);

/* A front end's progress display of a download.  */
typedef void load_progress_hook_ftype (const char *section, unsigned long sent,
				       unsigned long section_size,
				       unsigned long total_sent,
				       unsigned long total_size);
extern load_progress_hook_ftype *load_progress_hook;

#endif
