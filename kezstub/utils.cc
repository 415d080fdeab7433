/* Messages, errors and debug output of the stub.  */
#include "utils.h"

#include "print-utils.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>

// Turns printf-style arguments into text for standard error, and handles failures by unwinding or
// by ending the program. Messages for errors and warnings are built in full by vformat, and stdout
// is flushed before they are printed, so ordinary output written earlier is not left behind in its
// buffer. Only stub_error throws; the fatal, internal and out-of-memory paths exit. debug_print
// remembers between calls whether its text ended a line, which decides where a timestamp may go.
bool debug_threads;
bool remote_debug;
bool debug_hw_points;
bool debug_timestamp;

/* Whether the last debug text ended a line.  */
static bool debug_line_ended = true;

static std::string
vformat (const char *fmt, va_list ap)
{
  // Measuring consumes a va_list, so the first pass runs on a copy and leaves ap unread for the
  // second.
  va_list copy;
  va_copy (copy, ap);
  int n = vsnprintf (nullptr, 0, fmt, copy);
  va_end (copy);
  if (n < 0)
    return std::string ();
  std::string text (n, '\0');
  // For "ab%d" with 7, n is 3 and the limit 4: the terminating null falls on the string's own
  // terminator.
  vsnprintf (text.data (), n + 1, fmt, ap);
  return text;
}

std::string
string_format (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  std::string text = vformat (fmt, ap);
  va_end (ap);
  return text;
}

void
stub_error (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  std::string message = vformat (fmt, ap);
  va_end (ap);
  fflush (stdout);
  fprintf (stderr, "%s\n", message.c_str ());
  throw stub_error_exception{ message };
}

void
stub_perror (const char *text)
{
  const char *err = errno != 0 ? strerror (errno) : "unknown error";
  // The joined text goes through "%s", so a percent sign in it is not taken as a conversion.
  stub_error ("%s.", (std::string (text ? text : "") + ": " + err).c_str ());
}

void
stub_fatal (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  std::string message = vformat (fmt, ap);
  va_end (ap);
  fflush (stdout);
  fprintf (stderr, "kezstub: %s\n", message.c_str ());
  exit (1);
}

void
stub_warning (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  std::string message = vformat (fmt, ap);
  va_end (ap);
  fflush (stdout);
  fprintf (stderr, "kezstub: %s\n", message.c_str ());
}

void
stub_internal_error (const char *file, int line, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  std::string message = vformat (fmt, ap);
  va_end (ap);
  fflush (stdout);
  fprintf (stderr, "%s:%d: A problem internal to KEZstub has been detected.\n",
	   file, line);
  fprintf (stderr, "%s\n", message.c_str ());
  exit (1);
}

void
stub_out_of_memory (size_t size)
{
  // Prints directly, since vformat would itself need heap memory.
  fprintf (stderr,
	   "kezstub: ran out of memory while trying to allocate %lu bytes\n",
	   (unsigned long) size);
  exit (1);
}

void *
stub_xmalloc (size_t size)
{
  // malloc (0) may return null, which would look like exhaustion, so at least one byte is
  // requested.
  void *p = malloc (size ? size : 1);
  if (p == nullptr)
    stub_out_of_memory (size);
  return p;
}

void *
stub_xcalloc (size_t count, size_t size)
{
  void *p = calloc (count ? count : 1, size ? size : 1);
  if (p == nullptr)
    stub_out_of_memory (count * size);
  return p;
}

void
trace_debug (const char *fmt, ...)
{
  if (!debug_threads)
    return;
  va_list ap;
  va_start (ap, fmt);
  vfprintf (stderr, fmt, ap);
  va_end (ap);
  fputc ('\n', stderr);
}

void
debug_print (const char *fmt, ...)
{
  if (fmt[0] == '\0')
    return;
  va_list ap;
  va_start (ap, fmt);
  std::string text = vformat (fmt, ap);
  va_end (ap);
  if (text.empty ())
    return;
  // Printing "a" and then "b\n" gives one timestamp, before the "a".
  if (debug_timestamp && debug_line_ended)
    {
      struct timeval tv;
      gettimeofday (&tv, nullptr);
      fprintf (stderr, "%ld:%06ld ", (long) tv.tv_sec, (long) tv.tv_usec);
    }
  fputs (text.c_str (), stderr);
  debug_line_ended = text.back () == '\n';
}

void
debug_output_flush ()
{
  fflush (stderr);
}

void
debug_trace_enter (const char *name)
{
  if (name != nullptr)
    debug_print (">>>> entering %s\n", name);
}

void
debug_trace_leave (const char *name)
{
  if (name != nullptr)
    debug_print ("<<<< exiting %s\n", name);
}

const char *
address_to_hex (uint64_t address)
{
  return phex_nz (address, 8);
}

char *
copy_string (const char *text)
{
  // Counts the terminating null; the caller releases the copy with free.
  size_t n = strlen (text) + 1;
  char *copy = static_cast<char *> (stub_xmalloc (n));
  memcpy (copy, text, n);
  return copy;
}

void
free_string_vector (char **vector)
{
  if (vector == nullptr)
    return;
  // The array must end with a null pointer, and both it and its strings must come from malloc.
  for (char **p = vector; *p != nullptr; p++)
    free (*p);
  free (vector);
}
