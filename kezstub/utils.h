/* Messages, errors and debug output of the stub.  */
#ifndef KEZSTUB_UTILS_H
#define KEZSTUB_UTILS_H

#include <cstdint>
#include <string>

#define STUB_PRINTF(f, a) __attribute__ ((format (printf, f, a)))

/* What stub_error throws: the innermost top-level catcher receives it.
   The message has already been printed.  */
struct stub_error_exception
{
  std::string message;
};

/* General, protocol and hardware-point debug output, and timestamps on
   debug output.  */
extern bool debug_threads;
extern bool remote_debug;
extern bool debug_hw_points;
extern bool debug_timestamp;

/* FMT formatted as printf would.  */
std::string string_format (const char *fmt, ...) STUB_PRINTF (1, 2);

/* Prints the message on standard error and unwinds to the innermost
   top-level catcher.  */
[[noreturn]] void stub_error (const char *fmt, ...) STUB_PRINTF (1, 2);
/* stub_error with TEXT, ": " and the system's message for errno.  */
[[noreturn]] void stub_perror (const char *text);
/* "kezstub: " and the message, then exit status 1.  */
[[noreturn]] void stub_fatal (const char *fmt, ...) STUB_PRINTF (1, 2);
void stub_warning (const char *fmt, ...) STUB_PRINTF (1, 2);
[[noreturn]] void stub_internal_error (const char *file, int line,
				       const char *fmt, ...)
  STUB_PRINTF (3, 4);

/* Unless EXPR holds, the internal error "FUNCTION: Assertion `TEXT'
   failed."; stub_assert names the current function and EXPR as written.  */
#define stub_assert_as(expr, function, text)                                  \
  ((expr)                                                                     \
     ? (void) 0                                                               \
     : stub_internal_error (__FILE__, __LINE__, "%s: Assertion `%s' failed.", \
			    (function), (text)))
#define stub_assert(expr) stub_assert_as (expr, __func__, #expr)

/* Allocation that never fails: running out of memory ends the program.  */
void *stub_xmalloc (size_t size);
void *stub_xcalloc (size_t count, size_t size);
[[noreturn]] void stub_out_of_memory (size_t size);

void debug_print (const char *fmt, ...) STUB_PRINTF (1, 2);
/* When debug_threads is on, FMT as one line on standard error (the
   tracing code's messages).  */
void trace_debug (const char *fmt, ...) STUB_PRINTF (1, 2);
void debug_output_flush ();
void debug_trace_enter (const char *name);
void debug_trace_leave (const char *name);

/* Lower-case hexadecimal without leading zeros, in a rotating buffer.  */
const char *address_to_hex (uint64_t address);

char *copy_string (const char *text);
void free_string_vector (char **vector);

#endif
