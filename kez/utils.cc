/* Errors, warnings, questions, internal problems, allocation helpers and
   printing helpers.  */
#include "utils.h"
#include "ui-file.h"
#include "worker-pool.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <regex.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cstdlib>
#include <vector>
#include <string>
#include <sys/time.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <libiberty.h>
#include <bfd.h>
#include <dlfcn.h>
#include <langinfo.h>
#include <obstack.h>
#include <readline/tilde.h>
#include "common/common-utils.h"

#include <kez_platform/windows.h>

int quit_immediately_depth;
const char *warning_prefix = "\nwarning: ";

/* Allocation.  */

void
raise_out_of_memory (long size)
{
  if (size > 0)
    raise_internal_error (
      __FILE__, __LINE__,
      "virtual memory exhausted: can't allocate %ld bytes.", size);
  raise_internal_error (__FILE__, __LINE__, "virtual memory exhausted.");
}

void *
mem_alloc_checked (size_t size)
{
  if (size == 0)
    size = 1;
  void *p = malloc (size);
  if (p == nullptr)
    raise_out_of_memory ((long) size);
  return p;
}

void *
mem_realloc_checked (void *block, size_t size)
{
  if (size == 0)
    size = 1;
  void *p = block != nullptr ? realloc (block, size) : malloc (size);
  if (p == nullptr)
    raise_out_of_memory ((long) size);
  return p;
}

void *
mem_calloc_checked (size_t count, size_t size)
{
  if (count == 0 || size == 0)
    count = size = 1;
  void *p = calloc (count, size);
  if (p == nullptr)
    raise_out_of_memory ((long) (count * size));
  return p;
}

void *
mem_zalloc_checked (size_t size)
{
  return mem_calloc_checked (1, size);
}

void
mem_free (void *block)
{
  free (block);
}

char *
mem_strdup (const char *text)
{
  size_t n = strlen (text) + 1;
  char *p = (char *) mem_alloc_checked (n);
  memcpy (p, text, n);
  return p;
}

size_t
size_add_checked (size_t a, size_t b)
{
  size_t r;
  if (__builtin_add_overflow (a, b, &r) || r > (size_t) LONG_MAX)
    raise_error ("Requested size is too large.");
  return r;
}

size_t
size_mul_checked (size_t a, size_t b)
{
  size_t r;
  if (__builtin_mul_overflow (a, b, &r) || r > (size_t) LONG_MAX)
    raise_error ("Requested size is too large.");
  return r;
}

char *
format_to_new_string_va (const char *fmt, va_list ap)
{
  char *result;
  if (vasprintf (&result, fmt, ap) < 0)
    raise_internal_error (__FILE__, __LINE__, "vasprintf call failed");
  return result;
}

char *
format_to_new_string (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  char *r = format_to_new_string_va (fmt, ap);
  va_end (ap);
  return r;
}

int
xsnprintf (char *buffer, size_t size, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  int ret = vsnprintf (buffer, size, fmt, ap);
  va_end (ap);
  kez_assert_as (ret >= 0 && (size_t) ret < size, __func__, "ret < size");
  return ret;
}

std::string
string_printf (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  char *text = format_to_new_string_va (fmt, ap);
  va_end (ap);
  std::string result (text);
  mem_free (text);
  return result;
}

char *
string_copy_n (const char *text, size_t n)
{
  char *p = (char *) mem_alloc_checked (size_add_checked (n, 1));
  memcpy (p, text, n);
  p[n] = '\0';
  return p;
}

void
free_current_contents (void *pointer_address)
{
  if (pointer_address == nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "free_current_contents: NULL pointer");
  void **p = (void **) pointer_address;
  if (*p != nullptr)
    {
      mem_free (*p);
      *p = nullptr;
    }
}

char **
split_args_checked (const char *text)
{
  char **argv = buildargv (text);
  if (argv == nullptr && text != nullptr)
    raise_out_of_memory (0);
  return argv;
}

char *
regex_error_text (int code, const void *compiled_regex)
{
  if (code == REGEX_BACKREFERENCE_REFUSED)
    return mem_strdup ("Back reference in or after a repetition "
		       "(too slow to match)");
  size_t length
    = regerror (code, (const regex_t *) compiled_regex, nullptr, 0);
  char *result = (char *) mem_alloc_checked (length);
  regerror (code, (const regex_t *) compiled_regex, result, length);
  return result;
}

std::string
regex_error_string (int code, const void *compiled_regex)
{
  char *text = regex_error_text (code, compiled_regex);
  std::string result (text);
  mem_free (text);
  return result;
}

/* An estimate of the memory the compiled PATTERN would take, in copies of
   an atom (see regex_compile), saturating at a large number; and in *WORK
   an estimate of the steps the library takes to compute it.  *BACKREF is
   set when a back-reference is repeated, inside a repetition or after
   one (0 is returned then).  */
static double
regex_compiled_size (const char *pattern, bool extended, double *work,
		     bool *backref)
{
  /* The library makes a copy of a subexpression for each count of a
     repetition, and for each of its nodes the set of nodes reached
     without reading a character.  Per piece of the pattern: its nodes,
     how many nodes its start reaches that way (FIRST), from how many its
     end is reached (LAST), whether it may match nothing, and the sizes of
     the sets within it (COST).
     Those sets are found by walking from each node, and a walk that comes
     round to a node whose set is not known yet (a loop over a part that
     may match nothing) keeps none of what it found: every later walk
     that reaches the loop goes all the ways to it again.  So per piece
     also: the ways it matches nothing (PATHS), the ways its end is
     reached without reading from the places within it (RUN), what a walk
     entering its start costs (ENTRY), and whether it holds a
     back-reference (BACKREF).  */
  struct piece
  {
    double size = 0, first = 0, last = 0, cost = 0;
    bool empty = true;
    double paths = 1, run = 1, entry = 0;
    bool backref = false;
  };
  *backref = false;
  /* Whether a repetition came before.  */
  bool repeated = false;
  double steps = 0;
  /* Append Q to the sequence S: Q's start is reached from S's last.  */
  auto append = [&steps] (piece &s, const piece &q) {
    steps += s.run * q.entry;
    s.entry = s.empty ? s.entry + s.paths * q.entry : s.entry;
    s.run = q.empty ? s.run * q.paths + q.run : q.run;
    s.paths = s.empty && q.empty ? s.paths * q.paths : 0;
    s.cost += q.cost + s.last * q.first;
    s.first = s.empty ? s.first + q.first : s.first;
    s.last = q.empty ? s.last + q.last : q.last;
    s.empty = s.empty && q.empty;
    s.size += q.size;
    s.backref = s.backref || q.backref;
  };
  /* N copies of P in a row.  */
  auto copies = [&] (const piece &p, double n) {
    piece s;
    if (n <= 0)
      return s;
    if (!p.empty)
      {
	s = p;
	s.size = p.size * n;
	s.cost = p.cost * n + (n - 1) * p.last * p.first;
	steps += (n - 1) * p.run * p.entry;
	return s;
      }
    s.backref = p.backref;
    s.size = p.size * n;
    s.first = p.first * n;
    s.last = p.last * n;
    s.cost = p.cost * n + n * n / 2 * p.last * p.first;
    /* The ways through the copies multiply; those into the I-th copy are
       the ways through the ones before it.  */
    double through = p.paths <= 1 ? n : std::pow (p.paths, std::min (n, 64.0));
    double into = p.paths <= 1 ? n : (through - 1) / (p.paths - 1);
    s.paths = p.paths <= 1 ? 1 : through;
    s.run = p.run * into;
    s.entry = p.entry * into;
    steps += n * s.run * p.entry;
    return s;
  };
  /* P that may be left out, and P repeated any number of times.  */
  auto optional = [] (piece p) {
    p.first += 1;
    p.last += 1;
    p.paths = (p.empty ? p.paths : 0) + 1;
    p.run += 1;
    p.empty = true;
    p.size += 1;
    return p;
  };
  auto star = [&] (piece p) {
    bool loops_on_nothing = p.empty;
    piece q = optional (p);
    q.cost += q.last * q.first;
    if (loops_on_nothing)
      {
	/* A walk in goes every way round the loop.  */
	double round = q.paths * q.first;
	q.entry += round;
	steps += round;
      }
    return q;
  };
  struct group
  {
    piece done; /* The alternatives before the current one.  */
    piece seq;	/* The current alternative, but its last piece.  */
    piece last; /* Its last piece, which a repetition changes.  */
    bool has_last = false;
    bool alternatives = false;
  };
  auto commit = [&] (group &g) {
    if (g.has_last)
      append (g.seq, g.last);
    g.has_last = false;
  };
  auto alternative = [&] (group &g) {
    commit (g);
    g.done.size += g.seq.size + 1;
    g.done.cost += g.seq.cost;
    g.done.first += g.seq.first;
    g.done.last += g.seq.last;
    g.done.empty = g.alternatives ? g.done.empty || g.seq.empty : g.seq.empty;
    double before = g.alternatives ? 1 : 0;
    g.done.paths = before * g.done.paths + (g.seq.empty ? g.seq.paths : 0);
    g.done.run = before * g.done.run + g.seq.run;
    g.done.entry = before * g.done.entry + g.seq.entry;
    g.done.backref = g.done.backref || g.seq.backref;
    g.alternatives = true;
    g.seq = piece ();
  };
  auto whole = [&] (group &g) {
    alternative (g);
    return g.done;
  };
  std::vector<group> groups (1);
  auto atom = [&] (const piece &p) {
    group &g = groups.back ();
    commit (g);
    g.last = p;
    g.has_last = true;
  };
  /* The innermost group ends: it is an atom of the group around it.  */
  auto close_group = [&] () {
    piece inner = whole (groups.back ());
    groups.pop_back ();
    inner.size += 2;
    atom (inner);
  };
  const piece one = { 1, 1, 1, 1, false };
  const piece anchor = { 1, 1, 1, 1, true };
  piece backreference = anchor;
  backreference.backref = true;
  auto repeat = [&] (double least, double most, bool unbounded) {
    group &g = groups.back ();
    if (!g.has_last)
      return;
    piece p = g.last;
    repeated = true;
    if (p.backref)
      *backref = true;
    /* A loop over what may match nothing goes round its empty matches:
       the library's sets for it grow with every way through.  */
    if (unbounded && p.empty)
      p.cost *= std::max (1.0, p.first * p.last);
    piece r = copies (p, least);
    if (unbounded)
      append (r, star (p));
    else if (most > least)
      append (r, copies (optional (p), most - least));
    g.last = r;
  };
  const double cap = 1e18;
  const char *p = pattern;
  while (*p != '\0')
    {
      char c = *p++;
      bool escaped = c == '\\' && *p != '\0';
      if (escaped)
	c = *p++;
      /* In a locale of multibyte characters the library takes one such
	 character as one atom, whatever repetition follows it.  */
      if ((unsigned char) c >= 0x80 && MB_CUR_MAX > 1)
	{
	  mbstate_t state = {};
	  size_t n = mbrlen (p - 1, strlen (p - 1), &state);
	  if (n != (size_t) -1 && n != (size_t) -2 && n > 1)
	    p += n - 1;
	}
      if ((!escaped && (c == '^' || c == '$'))
	  || (escaped && strchr ("bB<>`'123456789", c) != nullptr))
	{
	  /* An anchor matches nothing and a back-reference may: each is a
	     way through that reads no character.  */
	  bool is_backref = escaped && c >= '1' && c <= '9';
	  if (is_backref && repeated)
	    *backref = true;
	  atom (is_backref ? backreference : anchor);
	  continue;
	}
      if (c == '[' && !escaped)
	{
	  /* A bracket expression is one atom: "]" first is a member, and
	     so is what "[:", "[." and "[=" enclose.  */
	  if (*p == '^')
	    p++;
	  if (*p == ']')
	    p++;
	  while (*p != '\0' && *p != ']')
	    {
	      if (p[0] == '[' && (p[1] == ':' || p[1] == '.' || p[1] == '='))
		{
		  char kind = p[1];
		  const char *end = p + 2;
		  while (*end != '\0' && !(end[0] == kind && end[1] == ']'))
		    end++;
		  p = *end != '\0' ? end + 2 : end;
		}
	      else
		p++;
	    }
	  if (*p == ']')
	    p++;
	  atom (one);
	}
      else if (c == '(' && escaped != extended)
	groups.emplace_back ();
      else if (c == ')' && escaped != extended && groups.size () > 1)
	close_group ();
      else if (c == '|' && escaped != extended)
	alternative (groups.back ());
      else if (c == '*' && !escaped)
	repeat (0, 0, true);
      else if ((c == '+' || c == '?') && escaped != extended)
	repeat (c == '+' ? 1 : 0, 1, c == '+');
      else if (c == '{' && escaped != extended)
	{
	  /* "{M}", "{M,}" or "{M,N}".  */
	  char *end;
	  unsigned long m = strtoul (p, &end, 10);
	  unsigned long n = m;
	  bool unbounded = false;
	  if (*end == ',')
	    {
	      const char *after = end + 1;
	      n = strtoul (after, &end, 10);
	      unbounded = end == after;
	    }
	  const char *close = end;
	  if (!extended && *close == '\\')
	    close++;
	  if (*close != '}')
	    {
	      /* Not an interval: left for regcomp to judge.  */
	      atom (one);
	      continue;
	    }
	  p = close + 1;
	  repeat ((double) m, (double) std::max (n, m), unbounded);
	}
      else
	atom (one);
      if (*backref)
	return 0;
      const piece &l = groups.back ().last;
      if (l.size > cap || l.cost > cap || groups.back ().seq.cost > cap
	  || steps > cap)
	{
	  *work = cap;
	  return cap;
	}
    }
  while (groups.size () > 1)
    close_group ();
  piece all = whole (groups.back ());
  *work = std::min (steps, cap);
  /* A reached node costs the library a few bytes, a node about a hundred
     (and a set of its own).  */
  return std::min (std::max (all.size, all.cost / 32), cap);
}

int
regex_compile (void *compiled_regex, const char *pattern, int cflags)
{
  /* About 200 bytes of the library's memory a copy: at most some 200 MB;
     and at most ten million steps of the walks counted above, well under
     a second of the library's time.  */
  const double most = 1 << 20;
  const double most_steps = 1e7;
  double work;
  bool backref;
  double size = regex_compiled_size (pattern, (cflags & REG_EXTENDED) != 0,
				     &work, &backref);
  if (backref || size > most || work > most_steps)
    {
      memset (compiled_regex, 0, sizeof (regex_t));
      return backref ? REGEX_BACKREFERENCE_REFUSED : REG_ESIZE;
    }
  return regcomp ((regex_t *) compiled_regex, pattern, cflags);
}

struct cleanup *
compile_rx_or_error (void *compiled_regex, const char *pattern,
		     const char *message)
{
  kez_assert_as (pattern != nullptr, __func__, "rx != NULL");
  int code = regex_compile (compiled_regex, pattern, REG_NOSUB);
  if (code != 0)
    {
      char *err = regex_error_text (code, compiled_regex);
      cleanup_push_xfree (err);
      raise_error ("%s: %s", message, err);
    }
  return cleanup_push_regex_free (compiled_regex);
}

long
fd_read_fully (int fd, void *buffer, size_t length)
{
  size_t done = 0;
  while (done < length)
    {
      ssize_t n = read (fd, (char *) buffer + done, length - done);
      if (n < 0)
	{
	  if (errno == EINTR)
	    continue;
	  return n;
	}
      if (n == 0)
	break;
      done += n;
    }
  return done;
}

const char *
host_locale_charset (void)
{
  const char *name = nl_langinfo (CODESET);
  return name != nullptr && *name != '\0' ? name : "ISO-8859-1";
}

const char *
describe_errno (int errnum)
{
  /* Numbers of the C library's own table.  */
  if (errnum >= 0 && strerrorname_np (errnum) != nullptr)
    return strerror (errnum);
  /* Otherwise a system error code: its message without the final
     ".\r\n", valid until the next call.  */
  static char *message;
  if (message != nullptr)
    {
      LocalFree (message);
      message = nullptr;
    }
  DWORD len = FormatMessageA (
    FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
      | FORMAT_MESSAGE_IGNORE_INSERTS,
    nullptr, (DWORD) errnum, MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT),
    (LPSTR) &message, 0, nullptr);
  if (len == 0 || message == nullptr)
    {
      static char undocumented[32];
      snprintf (undocumented, sizeof undocumented, "(undocumented errno %d)",
		errnum);
      return undocumented;
    }
  if (len > 3 && strcmp (message + len - 3, ".\r\n") == 0)
    message[len - 3] = '\0';
  return message;
}

/* Errors.  */

void
raise_error_va (const char *fmt, va_list ap)
{
  error_throw_va (ERR_GENERIC, fmt, ap);
}

void
raise_error (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  error_throw_va (ERR_GENERIC, fmt, ap);
}

void
raise_fatal_va (const char *fmt, va_list ap)
{
  quit_throw_va (fmt, ap);
}

void
raise_fatal (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  raise_fatal_va (fmt, ap);
}

void
raise_error_from_stream (struct ui_file *stream)
{
  char *message = stream_collect_text (stream, nullptr);
  cleanup_push_xfree (message);
  raise_error ("%s", message);
}

char *
system_error_text (const char *text)
{
  return format_to_new_string ("%s: %s", text, describe_errno (errno));
}

void
raise_system_error_code (enum errors error, const char *text)
{
  char *message = system_error_text (text);
  cleanup_push_xfree (message);
  bfd_set_error (bfd_error_no_error);
  errno = 0;
  error_throw (error, "%s.", message);
}

void
raise_system_error (const char *text)
{
  raise_system_error_code (ERR_GENERIC, text);
}

void
file_require_regular (int fd, const char *name)
{
  struct stat st;
  if (fstat (fd, &st) < 0)
    {
      int saved = errno;
      close (fd);
      errno = saved;
      raise_system_error (name);
    }
  if (S_ISREG (st.st_mode))
    return;
  close (fd);
  if (S_ISDIR (st.st_mode))
    {
      errno = EISDIR;
      raise_system_error (name);
    }
  raise_error ("\"%s\" is not a regular file.", name);
}

void
print_system_error (const char *text, int errnum)
{
  stream_flush (stdout_stream);
  char *message
    = format_to_new_string ("%s: %s.\n", text, describe_errno (errnum));
  stream_puts (message, stderr_stream);
  mem_free (message);
}

/* Warnings.  */

void
emit_warning_va (const char *fmt, va_list ap)
{
  worker_give_up_if_helper ();
  if (ground_floor != nullptr)
    ground_floor->terminal_ours ();
  pager_wrap_point ("");
  stream_flush (stdout_stream);
  if (warning_prefix != nullptr)
    stream_puts (warning_prefix, stderr_stream);
  char *message = format_to_new_string_va (fmt, ap);
  stream_puts (message, stderr_stream);
  mem_free (message);
  stream_puts ("\n", stderr_stream);
}

void
emit_warning (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  emit_warning_va (fmt, ap);
  va_end (ap);
}

void
warn_system_error (const char *text)
{
  char *message = system_error_text (text);
  emit_warning ("%s", message);
  mem_free (message);
}

/* Internal problems.  */

extern const char internal_problem_ask[] = "ask";
extern const char internal_problem_yes[] = "yes";
extern const char internal_problem_no[] = "no";
extern const char *const internal_problem_modes[]
  = { internal_problem_ask, internal_problem_yes, internal_problem_no,
      nullptr };

int verbose_messages;

void
quit_check (void)
{
  if (ground_floor != nullptr && ground_floor->quit_requested ())
    ground_floor->raise_quit ();
}

struct internal_problem internal_error_problem
  = { "internal-error", internal_problem_ask, internal_problem_ask };

struct internal_problem internal_warning_problem
  = { "internal-warning", internal_problem_ask, internal_problem_ask };

static const char recursive_message[] = "Recursive internal problem.\n";

static void ATTRIBUTE_PRINTF (4, 0)
  internal_vproblem (struct internal_problem *problem, const char *file,
		     int line, const char *fmt, va_list ap)
{
  static int dejavu;
  struct cleanup *mark = cleanup_push (cleanup_null, nullptr);

  switch (dejavu)
    {
    case 0:
      dejavu = 1;
      break;
    case 1:
      dejavu = 2;
      stream_puts (recursive_message, stderr_stream);
      abort ();
    default:
      {
	dejavu = 3;
	if (write (STDERR_FILENO, recursive_message, sizeof recursive_message)
	    != sizeof recursive_message)
	  abort ();
	exit (1);
      }
    }

  if (ground_floor != nullptr)
    ground_floor->terminal_ours ();
  start_fresh_line ();

  char *message = format_to_new_string_va (fmt, ap);
  char *reason
    = format_to_new_string ("%s:%d: %s: %s\n"
			    "A problem internal to KEZ has been detected,\n"
			    "further debugging may prove unreliable.",
			    file, line, problem->name, message);
  mem_free (message);
  cleanup_push_xfree (reason);

  int quit_p;
  if (problem->should_quit == internal_problem_ask)
    {
      quit_p
	= (ground_floor == nullptr
	     ? -1
	     : ground_floor->internal_problem_query ("%s\nQuit this debugging "
						     "session? ",
						     reason));
      if (quit_p < 0)
	{
	  stream_puts (reason, stderr_stream);
	  stream_puts ("\n", stderr_stream);
	  quit_p = 1;
	}
    }
  else if (problem->should_quit == internal_problem_yes
	   || problem->should_quit == internal_problem_no)
    {
      /* No question carries the reason: show it before the advice.  */
      stream_puts (reason, stderr_stream);
      stream_puts ("\n", stderr_stream);
      quit_p = problem->should_quit == internal_problem_yes;
    }
  else
    raise_internal_error (__FILE__, __LINE__, "bad switch");

  stream_puts ("\nThis is a bug, please report it.", stderr_stream);
  stream_printf (stderr_stream, "  For instructions, see:\n%s.",
		 KEZ_BUG_REPORT_ADDRESS);
  stream_puts ("\n\n", stderr_stream);

  int dump_core_p;
  if (problem->should_dump_core == internal_problem_ask)
    {
      /* Without questions the default answer is yes.  */
      dump_core_p
	= (ground_floor == nullptr
	     ? -1
	     : ground_floor->internal_problem_query ("%s\nCreate a core file "
						     "of KEZ? ",
						     reason));
      if (dump_core_p < 0)
	dump_core_p = 1;
    }
  else if (problem->should_dump_core == internal_problem_yes)
    dump_core_p = 1;
  else if (problem->should_dump_core == internal_problem_no)
    dump_core_p = 0;
  else
    raise_internal_error (__FILE__, __LINE__, "bad switch");

  if (quit_p)
    {
      if (dump_core_p)
	abort ();
      exit (1);
    }

  dejavu = 0;
  cleanup_run_to (mark);
}

void
raise_internal_error_va (const char *file, int line, const char *fmt,
			 va_list ap)
{
  worker_give_up_if_helper ();
  internal_vproblem (&internal_error_problem, file, line, fmt, ap);
  raise_fatal ("Command aborted.");
}

void
raise_internal_error (const char *file, int line, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  raise_internal_error_va (file, line, fmt, ap);
}

void
raise_assertion_failure (const char *file, int line, const char *function,
			 const char *text)
{
  if (function == nullptr)
    raise_internal_error (file, line, "Assertion `%s' failed.", text);
  raise_internal_error (file, line, "%s: Assertion `%s' failed.", function,
			text);
}

void
emit_internal_warning_va (const char *file, int line, const char *fmt,
			  va_list ap)
{
  worker_give_up_if_helper ();
  internal_vproblem (&internal_warning_problem, file, line, fmt, ap);
}

void
emit_internal_warning (const char *file, int line, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  emit_internal_warning_va (file, line, fmt, ap);
  va_end (ap);
}

/* Printing.  The paged forms go through stream_puts_paged, which the
   pager provides.  */

int debug_timestamp = 0;

void
stream_vprintf (struct ui_file *stream, const char *fmt, va_list ap)
{
  char *text = format_to_new_string_va (fmt, ap);
  if (debug_timestamp && stream == stdlog_stream)
    {
      struct timeval tv;
      gettimeofday (&tv, nullptr);
      size_t length = strlen (text);
      const char *newline = length > 0 && text[length - 1] != '\n' ? "\n" : "";
      char *stamped = format_to_new_string ("%ld:%ld %s%s", (long) tv.tv_sec,
					    (long) tv.tv_usec, text, newline);
      mem_free (text);
      text = stamped;
    }
  stream_puts (text, stream);
  mem_free (text);
}

void
stream_printf (struct ui_file *stream, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  stream_vprintf (stream, fmt, ap);
  va_end (ap);
}

void
stdout_printf (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  stream_vprintf (stdout_stream, fmt, ap);
  va_end (ap);
}

void
stream_vprintf_paged (struct ui_file *stream, const char *fmt, va_list ap)
{
  char *text = format_to_new_string_va (fmt, ap);
  stream_puts_paged (text, stream);
  mem_free (text);
}

void
stream_printf_paged (struct ui_file *stream, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  stream_vprintf_paged (stream, fmt, ap);
  va_end (ap);
}

void
stdout_printf_paged (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  stream_vprintf_paged (stdout_stream, fmt, ap);
  va_end (ap);
}

void
stdout_puts_paged (const char *text)
{
  stream_puts_paged (text, stdout_stream);
}

void
stream_putc_paged (int c, struct ui_file *stream)
{
  char buf[2] = { (char) c, '\0' };
  stream_puts_paged (buf, stream);
}

/* Escape sequences.  */

int
escape_sequence_parse (struct kezarch *, const char **ptr)
{
  int c = (unsigned char) **ptr;
  if (c == '\0')
    return 0;
  (*ptr)++;
  switch (c)
    {
    case '\n':
      return -2;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
      {
	int value = c - '0';
	for (int i = 0; i < 2 && **ptr >= '0' && **ptr <= '7'; i++)
	  value = value * 8 + (*(*ptr)++ - '0');
	return value & 0xff;
      }
    case 'a':
      return 7;
    case 'b':
      return 8;
    case 'f':
      return 12;
    case 'n':
      return 10;
    case 'r':
      return 13;
    case 't':
      return 9;
    case 'v':
      return 11;
    default:
      /* Any other character stands for itself.  Target and host character
	 sets agree on the characters of this host.  */
      return c;
    }
}

/* Paths.  */

static bool
path_is_absolute_text (const char *path)
{
  return path[0] == '/' || path[0] == '\\'
	 || (path[0] != '\0' && path[1] == ':');
}

char working_directory[1024];
char *sysroot_path;
char *separate_debug_directory;
char *data_directory;

char *
kez_abspath (const char *path)
{
  kez_assert (path != NULL && path[0] != '\0');
  if (path[0] == '~')
    {
      char *expanded = tilde_expand (path);
      char *result = mem_strdup (expanded);
      free (expanded);
      return result;
    }
  if (path_is_absolute_text (path))
    return mem_strdup (path);
  const char *cwd = working_directory;
  char cwd_buffer[4096];
  if (cwd[0] == '\0')
    {
      if (getcwd (cwd_buffer, sizeof cwd_buffer) == nullptr)
	return mem_strdup (path);
      cwd = cwd_buffer;
    }
  size_t n = strlen (cwd);
  return format_to_new_string (
    "%s%s%s", cwd,
    n > 0 && (cwd[n - 1] == '/' || cwd[n - 1] == '\\') ? "" : "/", path);
}

/* The host's full-path form of PATH: absolute, with "." and ".."
   components resolved by their names (symbolic links are kept).  */
char *
path_full_copy (const char *path)
{
  std::string full;
  if (path[0] == '/')
    full = path;
  else
    {
      char cwd[4096];
      if (getcwd (cwd, sizeof cwd) == nullptr)
	return mem_strdup (path);
      full = std::string (cwd) + "/" + path;
    }

  std::string out;
  size_t i = 0;
  while (i < full.size ())
    {
      size_t j = full.find ('/', i);
      if (j == std::string::npos)
	j = full.size ();
      std::string part = full.substr (i, j - i);
      if (part == "..")
	{
	  size_t k = out.rfind ('/');
	  out.erase (k == std::string::npos ? 0 : k);
	}
      else if (!part.empty () && part != ".")
	out += "/" + part;
      i = j + 1;
    }
  if (out.empty ())
    out = "/";
  /* Keep a trailing separator as the host's full-path form does.  */
  if (full.size () > 1 && full.back () == '/' && out != "/")
    out += "/";
  if (out.size () < 1 || out.size () > 259)
    return mem_strdup (path);
  return mem_strdup (out.c_str ());
}

char *program_path;

char *
program_path_absolute (const char *argv0)
{
  char buffer[4096];
  ssize_t n = readlink ("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0)
    return mem_strdup (argv0);
  buffer[n] = '\0';
  return mem_strdup (buffer);
}

char *
install_dir_relocate (const char *configured, int relocatable)
{
  char *result = nullptr;
  if (relocatable && program_path != nullptr)
    {
      char *relocated = make_relative_prefix (
	program_path, KEZ_CONFIGURED_BINDIR, configured);
      if (relocated != nullptr)
	{
	  struct stat st;
	  if (*relocated != '\0' && stat (relocated, &st) == 0
	      && S_ISDIR (st.st_mode))
	    result = relocated;
	  else
	    free (relocated);
	}
    }
  if (result == nullptr)
    result = strdup (configured);
  if (*result != '\0')
    {
      char *canon = lrealpath (result);
      if (canon != nullptr)
	{
	  free (result);
	  result = canon;
	}
    }
  char *checked = mem_strdup (result);
  free (result);
  return checked;
}

/* Symbol names compared without white space.  */

size_t
abi_tag_length (const char *name)
{
  if (strncmp (name, "[abi:", 5) != 0)
    return 0;
  const char *close = strchr (name + 5, ']');
  return close == nullptr ? 0 : close + 1 - name;
}

std::string
name_without_abi_tags (const char *name)
{
  std::string out;
  while (*name != '\0')
    {
      size_t tag = abi_tag_length (name);
      if (tag != 0)
	name += tag;
      else
	out += *name++;
    }
  return out;
}

int
names_compare_ignoring_space (const char *string1, const char *string2)
{
  /* Sorting a unit's symbols compares their names many times: read the
     locale's character tables once rather than through a call for each
     character (the same tables tolower and isspace read).  */
#ifdef __GLIBC__
  const int32_t *lower_table = *__ctype_tolower_loc ();
  const unsigned short *class_table = *__ctype_b_loc ();
  auto lower = [lower_table] (unsigned char c) { return lower_table[c]; };
  auto space = [class_table] (unsigned char c) {
    return (class_table[c] & (unsigned short) _ISspace) != 0;
  };
#else
  auto lower = [] (unsigned char c) { return tolower (c); };
  auto space = [] (unsigned char c) { return isspace (c) != 0; };
#endif
  /* Step over white space and ABI tags.  */
  auto skip = [&space] (const char **p) {
    for (;;)
      {
	while (space ((unsigned char) **p))
	  (*p)++;
	size_t tag = **p == '[' ? abi_tag_length (*p) : 0;
	if (tag == 0)
	  return;
	*p += tag;
      }
  };
  const char *saved1 = string1, *saved2 = string2;
  for (int exact = 0; exact <= 1; exact++)
    {
      string1 = saved1;
      string2 = saved2;
      for (;;)
	{
	  skip (&string1);
	  skip (&string2);
	  if (*string1 == '\0' || *string2 == '\0')
	    break;
	  char c1 = exact ? *string1 : (char) lower ((unsigned char) *string1);
	  char c2 = exact ? *string2 : (char) lower ((unsigned char) *string2);
	  if (c1 != c2)
	    break;
	  string1++;
	  string2++;
	}
      int result;
      if (*string1 == '\0')
	result = *string2 == '\0' ? 0 : -1;
      else if (*string1 == '(')
	result = *string2 == '\0' ? 1 : -1;
      else if (*string2 == '\0' || *string2 == '(')
	result = 1;
      else
	{
	  char c1 = exact ? *string1 : (char) lower ((unsigned char) *string1);
	  char c2 = exact ? *string2 : (char) lower ((unsigned char) *string2);
	  result = c1 < c2 ? -1 : c1 > c2 ? 1 : 0;
	}
      if (result != 0)
	return result;
    }
  return 0;
}

void
error_argument_required (const char *why)
{
  raise_error ("Argument required (%s).", why);
}

int
attach_pid_parse (const char *args)
{
  if (args == nullptr || *args == '\0')
    error_argument_required ("process-id to attach");
  char *end;
  errno = 0;
  unsigned long pid = strtoul (args, &end, 0);
  if (end == args || *end != '\0')
    raise_error ("Illegal process-id: %s.", args);
  return (int) pid;
}

char *
path_real_keep_file (const char *path)
{
  const char *base = path + strlen (path);
  while (base > path && base[-1] != '/' && base[-1] != '\\')
    base--;
  if (base == path)
    return mem_strdup (path);

  std::string dir (path, base - path);
  /* A bare drive letter names that drive's current directory.  */
  if (dir.size () == 2 && isalpha ((unsigned char) dir[0]) && dir[1] == ':')
    dir += ".";
  char *full_dir = path_full_copy (dir.c_str ());
  size_t n = strlen (full_dir);
  char *result = format_to_new_string (
    "%s%s%s", full_dir,
    n > 0 && (full_dir[n - 1] == '/' || full_dir[n - 1] == '\\') ? "" : "/",
    base);
  mem_free (full_dir);
  return result;
}

/* Hash tables whose memory lives on an obstack.  */

void *
obstack_zalloc_in (struct obstack *obstack, size_t size)
{
  void *p = obstack_alloc (obstack, size);
  memset (p, 0, size);
  return p;
}

void *
obstack_hash_alloc (void *data, size_t count, size_t size)
{
  return obstack_zalloc_in ((struct obstack *) data,
			    size_mul_checked (count, size));
}

void
obstack_hash_free_nothing (void *, void *)
{
}

/* Dynamic libraries.  */

void *
dynlib_open_or_error (const char *path)
{
  void *handle = dlopen (path, RTLD_NOW);
  if (handle == nullptr)
    raise_error ("Could not load %s: %s", path, dlerror ());
  return handle;
}

void *
dynlib_symbol (void *handle, const char *name)
{
  return dlsym (handle, name);
}

void
dynlib_close (void *handle)
{
  dlclose (handle);
}

int
dynlib_available (void)
{
  return 1;
}

const struct ground_floor_ops *ground_floor;
