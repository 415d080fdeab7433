/* Source files: the source search path and its substitution rules,
   finding and reading the files symbol tables name, the current source
   position, source listings and the commands about them.  */

#include "defs.h"
#include "pager.h"
#include "source.h"
#include "init.h"
#include "inferior-list.h"
#include "progspace.h"
#include "kezarch.h"
#include "language-code.h"
#include "objfiles.h"
#include "symfile.h"
#include "symtab.h"
#include "top-access.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "common/common-utils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <readline/tilde.h>
#include <regex.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

/* Directories in a path list are separated as the host separates
   them.  */
static const char path_separator = ':';

// A heap string owned here. source_path_init and source_path_add free it and store a new one, so
// don't keep a copy of the pointer across either. While it is null, source_file_find_open uses
// initial_source_path instead.
char *source_search_path = nullptr;

// The two names stay as literal text in the path. openp expands "$cwd" and source_file_find_open
// replaces "$cdir" during each lookup, so one stored path serves every compilation directory and
// follows a later change of working directory.
static std::string
initial_source_path (void)
{
  return string_printf ("$cdir%c$cwd", path_separator);
}

// FROM is never empty and has lost one trailing separator, unless it is just that separator.
// set_substitute_path_command sees to both before it stores a rule.
struct substitute_path_rule
{
  std::string from, to;
};
// Order matters: source_path_rewrite stops at the first rule that matches, and new rules go to the
// end.
static std::vector<substitute_path_rule> substitute_path_rules;

// A null symtab means no position has been chosen yet. The line is where the next listing would go
// on, so source_lines_print moves it one past each line it shows.
static struct
{
  struct program_space *pspace;
  struct symtab *symtab;
  int line;
} current_source;

// Both are 0 when nothing has been listed since the position was last set. The search commands
// start next to last_line_listed, and a bare "info line" describes it.
static int first_line_listed;
static int last_line_listed;
static int lines_to_list = 10;

/* The last symtab listed and whether its file failed to open.  */
static struct symtab *last_source_visited;
// Means something only while last_source_visited is the symtab in question. Clearing that pointer
// is therefore enough to have a file tried again.
static int last_source_error;

// symtab_display_filename compares the setting with these arrays by address, not by content. The
// setting must therefore hold one of these pointers and not a copy of the text.
static const char filename_display_basename[] = "basename";
static const char filename_display_relative[] = "relative";
static const char filename_display_absolute[] = "absolute";
static const char *const filename_display_kind_names[]
  = { filename_display_basename, filename_display_relative,
      filename_display_absolute, nullptr };
static const char *filename_display_string = filename_display_relative;

// Falls back to "." when the directory can't be read or its name doesn't fit the buffer, so
// callers needn't handle a failure.
static std::string
current_directory_name (void)
{
  char buf[PATH_MAX];
  if (getcwd (buf, sizeof buf) == nullptr)
    return ".";
  return buf;
}

/* ------------------------------------------------------------------ */
/* Paths.  */

static int
is_dir_sep (char c)
{
  // A backslash counts as a separator on every host, because symbol tables may hold names written
  // on another system.
  return c == '/' || c == '\\';
}

// A stat failure other than ENOENT counts as a yes. The caller then goes on to open the file, and
// the errno of that attempt, such as EACCES, tells the user more than "not found" would.
static int
regular_file_p (const char *name)
{
  struct stat st;
  if (stat (name, &st) != 0)
    return errno != ENOENT;
  return S_ISREG (st.st_mode);
}

// Try NAME as it stands when it starts with a separator or OPTS asks for that, then below each
// directory of PATH. The result is a descriptor the caller must close, or -1. On success
// *FILENAME_OPENED is a new string the caller owns; on failure it is null.
int
openp (const char *path, int opts, const char *name, int mode,
       char **filename_opened)
{
  kez_assert_as ((mode & O_CREAT) == 0, __func__, "(mode & O_CREAT) == 0");
  kez_assert_as (name != nullptr, __func__, "string != NULL");
  if (filename_opened != nullptr)
    *filename_opened = nullptr;
  if (*name == '\0')
    {
      errno = ENOENT;
      return -1;
    }

  std::string found;
  int fd = -1;
  int has_dir
    = strchr (name, '/') != nullptr || strchr (name, '\\') != nullptr;
  if ((opts & OPF_TRY_CWD_FIRST) != 0 || is_dir_sep (name[0]))
    {
      if (regular_file_p (name))
	{
	  fd = open (name, mode);
	  if (fd >= 0)
	    found = name;
	}
      // Without OPF_SEARCH_IN_PATH, a name with a directory part means that one file, so the path
      // isn't searched for it.
      if (fd < 0 && (opts & OPF_SEARCH_IN_PATH) == 0 && has_dir)
	return -1;
    }

  if (fd < 0)
    {
      // Drop what would spoil the join with a directory. "/usr/src/a.c" becomes "usr/src/a.c", so
      // below "/home/me" the candidate is "/home/me/usr/src/a.c"; "./a.c" becomes "a.c".
      const char *n = name;
      while (is_dir_sep (*n))
	n++;
      while (n[0] == '.' && is_dir_sep (n[1]))
	n += 2;
      std::string dirs = path != nullptr ? path : ".";
      size_t start = 0;
      // If some candidate exists but can't be opened, report that error rather than ENOENT. With
      // several such candidates the last one counts.
      int saved_errno = ENOENT;
      // The test is <= so that an empty element at the end still counts: "/a:" yields "/a" and
      // then "", which is searched as ".". After the last element START is size + 1, which ends
      // the loop.
      while (fd < 0 && start <= dirs.size ())
	{
	  size_t end = dirs.find (path_separator, start);
	  if (end == std::string::npos)
	    end = dirs.size ();
	  std::string dir = dirs.substr (start, end - start);
	  start = end + 1;
	  // Only an element that is exactly "$cwd" is expanded. "$cdir" is skipped, since the
	  // compilation directory isn't known here; source_file_find_open puts it in before the call
	  // when it has one.
	  if (dir == "$cwd")
	    dir = current_directory_name ();
	  else if (dir.find ('~') != std::string::npos)
	    {
	      char *expanded = tilde_expand (dir.c_str ());
	      dir = expanded;
	      free (expanded);
	    }
	  else if (dir == "$cdir")
	    continue;
	  while (dir.size () > 1 && is_dir_sep (dir.back ()))
	    dir.pop_back ();
	  if (dir.empty ())
	    dir = ".";
	  std::string candidate = dir + "/" + n;
	  if (regular_file_p (candidate.c_str ()))
	    {
	      fd = open (candidate.c_str (), mode);
	      if (fd >= 0)
		found = candidate;
	      else
		saved_errno = errno;
	    }
	}
      if (fd < 0)
	{
	  errno = saved_errno;
	  return -1;
	}
    }

  if (filename_opened != nullptr)
    {
      // realpath also resolves symbolic links. When it isn't asked for, or fails, kez_abspath
      // supplies the name, so a successful open still reports one.
      char *real = (opts & OPF_RETURN_REALPATH) != 0
		     ? realpath (found.c_str (), nullptr)
		     : nullptr;
      if (real != nullptr)
	{
	  *filename_opened = mem_strdup (real);
	  // realpath allocates with malloc, hence free here. Callers get the mem_strdup copy, which
	  // they release with mem_free.
	  free (real);
	}
      else
	*filename_opened = kez_abspath (found.c_str ());
    }
  return fd;
}

/* Whether rule FROM applies to PATH.  */
static int
substitute_path_rule_matches (const std::string &from, const char *path)
{
  // FROM must match whole leading components. "/usr/src" applies to "/usr/src" and "/usr/src/a.c"
  // but not to "/usr/srcs/a.c", where the character after the prefix is 's'.
  size_t len = from.size ();
  if (strlen (path) < len)
    return 0;
  std::string head (path, len);
  if (file_name_compare (head.c_str (), from.c_str ()) != 0)
    return 0;
  return path[len] == '\0' || is_dir_sep (path[len]);
}

/* PATH rewritten by the first rule that applies, or empty.  */
static std::string
source_path_rewrite (const char *path)
{
  // Just the prefix is replaced, and the separator after it comes from PATH. With "/build" ->
  // "/home/me", "/build/lib/a.c" becomes "/home/me" + "/lib/a.c". Callers take an empty result to
  // mean that no rule applies.
  for (const substitute_path_rule &rule : substitute_path_rules)
    if (substitute_path_rule_matches (rule.from, path))
      return rule.to + (path + rule.from.size ());
  return std::string ();
}

// Open FILENAME for reading, first by the name cached in *FULLNAME and then along the source path.
// *FULLNAME must be null or a heap string, because it is freed and replaced here. It ends up
// naming the opened file, or null when -1 is returned.
static int
source_file_find_open (const char *filename, const char *dirname,
		       char **fullname)
{
  if (*fullname != nullptr)
    {
      // The cached name may come from the symbol reader or from symtab_full_path's fallback, so
      // the substitution rules are applied to it as well.
      std::string rewritten = source_path_rewrite (*fullname);
      if (!rewritten.empty ())
	{
	  mem_free (*fullname);
	  *fullname = mem_strdup (rewritten.c_str ());
	}
      int fd = open (*fullname, O_RDONLY);
      if (fd >= 0)
	{
	  char *real = realpath (*fullname, nullptr);
	  if (real != nullptr)
	    {
	      mem_free (*fullname);
	      *fullname = mem_strdup (real);
	      free (real);
	    }
	  return fd;
	}
      // The cached name no longer opens. Drop it, so that the search below starts afresh and openp
      // can store a new string without leaking this one.
      mem_free (*fullname);
      *fullname = nullptr;
    }

  // Work on a copy: "$cdir" is replaced for this one file, and the user's path must keep the word.
  std::string path = source_search_path != nullptr ? source_search_path
						   : initial_source_path ();
  if (dirname != nullptr)
    {
      std::string dir = dirname;
      std::string rewritten = source_path_rewrite (dirname);
      if (!rewritten.empty ())
	dir = rewritten;
      // Replace "$cdir" only where it is a whole element, bounded by separators or the ends of the
      // path; 5 is its length. With DIRNAME "/b", "$cdir:$cwd" becomes "/b:$cwd". Without a
      // DIRNAME the word stays, and openp skips it.
      size_t pos = path.find ("$cdir");
      if (pos != std::string::npos
	  && (pos == 0 || path[pos - 1] == path_separator)
	  && (pos + 5 == path.size () || path[pos + 5] == path_separator))
	path.replace (pos, 5, dir);
    }
  std::string name = filename;
  // Only a name that starts with a separator is rewritten here. A relative one is found through
  // the directory, which has been rewritten above.
  if (is_dir_sep (filename[0]))
    {
      std::string rewritten = source_path_rewrite (filename);
      if (!rewritten.empty ())
	name = rewritten;
    }
  int fd = openp (path.c_str (), OPF_SEARCH_IN_PATH | OPF_RETURN_REALPATH,
		  name.c_str (), O_RDONLY, fullname);
  if (fd < 0)
    {
      // As a last resort, look for the bare file name in each directory. A recorded "src/lib/a.c"
      // is then found as "a.c" when its directory itself is on the path.
      const char *base = strrchr (name.c_str (), '/');
      if (base != nullptr)
	fd = openp (path.c_str (), OPF_SEARCH_IN_PATH | OPF_RETURN_REALPATH,
		    base + 1, O_RDONLY, fullname);
    }
  return fd;
}

// The caller must close the descriptor. Success also leaves the name found in S->fullname, and
// failure leaves that null, so a call can free a string that symtab_full_path returned earlier.
static int
symtab_source_open (struct symtab *s)
{
  if (s == nullptr)
    return -1;
  return source_file_find_open (s->filename, s->dirname, &s->fullname);
}

// The name is computed once and cached in S, which keeps ownership. The pointer lasts until
// source_cache_forget runs or the file is opened again, so copy it to keep it longer.
const char *
symtab_full_path (struct symtab *s)
{
  if (s->fullname != nullptr)
    return s->fullname;
  int fd = symtab_source_open (s);
  if (fd >= 0)
    {
      close (fd);
      return s->fullname;
    }
  // The file wasn't found, so build the name it should have from the symbol table and the
  // substitution rules. Caching it doesn't rule out a later find: source_file_find_open tries it
  // first and searches the path if it won't open.
  std::string full;
  if (s->dirname == nullptr || is_dir_sep (s->filename[0]))
    full = s->filename;
  else
    full = std::string (s->dirname) + "/" + s->filename;
  std::string rewritten = source_path_rewrite (full.c_str ());
  if (!rewritten.empty ())
    full = rewritten;
  s->fullname = mem_strdup (full.c_str ());
  return s->fullname;
}

// The result points into S and must not be freed. In "absolute" mode this can search the file
// system and change errno, through symtab_full_path.
const char *
symtab_display_filename (struct symtab *s)
{
  if (filename_display_string == filename_display_basename)
    {
      const char *base = strrchr (s->filename, '/');
      return base != nullptr ? base + 1 : s->filename;
    }
  if (filename_display_string == filename_display_absolute)
    return symtab_full_path (s);
  if (filename_display_string == filename_display_relative)
    return s->filename;
  raise_internal_error ("source", __LINE__, "invalid filename_display_string");
}

// Must run after a change to the source path or the substitution rules. Otherwise a symtab would
// keep the name and line starts of a file that the new settings may no longer pick. Both are
// rebuilt on demand, which is why they are set to null here.
void
source_cache_forget (void)
{
  for (struct program_space *ps = program_spaces; ps != nullptr; ps = ps->next)
    for (struct objfile *objfile = ps->objfiles; objfile != nullptr;
	 objfile = objfile->next)
      {
	for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	  {
	    mem_free (s->fullname);
	    s->fullname = nullptr;
	    mem_free (s->line_charpos);
	    s->line_charpos = nullptr;
	    s->nlines = 0;
	  }
	// Source names may also be cached by the symbol reader for symtabs that aren't in the list
	// above, so let it drop them if it has a function for that.
	if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	    && objfile->sf->qf->forget_cached_source_info != nullptr)
	  objfile->sf->qf->forget_cached_source_info (objfile);
      }
  // Makes source_lines_print try a file again that it had failed to open; the new settings may
  // find it.
  last_source_visited = nullptr;
}

/* The size of the blocks in which find_source_lines reads a file.  */
static const size_t SOURCE_BLOCK = 64 * 1024;

/* Build S's table of line starts from the open file FD, of the size it
   had when opened, read a block at a time: only the starts are kept.  */
static void
find_source_lines (struct symtab *s, int fd)
{
  kez_assert_as (s != nullptr, __func__, "s");
  struct stat st;
  if (fstat (fd, &st) < 0)
    raise_system_error (symtab_display_filename (s));
  if (lseek (fd, 0, SEEK_SET) < 0)
    raise_system_error (symtab_display_filename (s));
  /* A line starts after each newline but one that ends the file.  */
  std::vector<int> starts = { 0 };
  const off_t size = st.st_size;
  std::vector<char> block (
    (size_t) std::min<off_t> (size, (off_t) SOURCE_BLOCK));
  // Reading stops at the size taken above, so a file that grows meanwhile doesn't add lines past
  // it. A read of 0 bytes means the file has shrunk, and ends the loop early.
  for (off_t done = 0; done < size;)
    {
      ssize_t n
	= read (fd, block.data (),
		(size_t) std::min<off_t> (size - done, (off_t) block.size ()));
      if (n < 0)
	raise_system_error (symtab_display_filename (s));
      if (n == 0)
	break;
      const char *end = block.data () + n;
      for (const char *p = block.data ();
	   (p = (const char *) memchr (p, '\n', end - p)) != nullptr; p++)
	{
	  // AT is the newline's offset in the whole file. In "a\nb\n", of size 4, the newline at 1
	  // starts a line at 2, while the one at 3 starts none since 4 is the size. That gives starts
	  // 0 and 2, two lines. An empty file counts as one line.
	  off_t at = done + (p - block.data ());
	  if (at + 1 < size)
	    starts.push_back ((int) (at + 1));
	}
      done += n;
    }
  // The old table is released only once the whole file has been read, so a read error above leaves
  // S as it was.
  mem_free (s->line_charpos);
  s->line_charpos
    = static_cast<int *> (common_xzalloc (sizeof (int) * starts.size ()));
  std::copy (starts.begin (), starts.end (), s->line_charpos);
  s->nlines = (int) starts.size ();
}

/* ------------------------------------------------------------------ */
/* Adding directories.  */

static void
source_path_add (const char *text, char **which_path, int parse)
{
  // Put the directories of TEXT at the front of *WHICH_PATH, in the order given. With PARSE, TEXT
  // is split into words and each word at the path separator; without it, TEXT is one name.
  // *WHICH_PATH must be null or a heap string.
  std::vector<std::string> names;
  if (parse)
    {
      const char *p = text;
      while (*(p = skip_blanks_const (p)) != '\0')
	{
	  char *word = arg_extract_next (&p);
	  if (word == nullptr)
	    break;
	  std::string w = word;
	  mem_free (word);
	  size_t start = 0;
	  while (start <= w.size ())
	    {
	      size_t end = w.find (path_separator, start);
	      if (end == std::string::npos)
		end = w.size ();
	      // Empty pieces are dropped, so "/a::/b" adds just "/a" and "/b".
	      if (end > start)
		names.push_back (w.substr (start, end - start));
	      start = end + 1;
	    }
	}
    }
  else
    names.push_back (text);

  /* The path as its elements; the first ADDED of them are those this
     command has put in front so far.  */
  std::vector<std::string> elements;
  // An empty path has no elements. Splitting it would give one empty element, which openp would
  // search as the current directory.
  if (*which_path != nullptr && **which_path != '\0')
    {
      std::string old = *which_path;
      size_t start = 0;
      for (;;)
	{
	  size_t end = old.find (path_separator, start);
	  elements.push_back (old.substr (start, end == std::string::npos
						   ? std::string::npos
						   : end - start));
	  if (end == std::string::npos)
	    break;
	  start = end + 1;
	}
    }
  // The count keeps the new names in the order typed. Adding "/y /z" to "/x:/y" first moves "/y"
  // to the front, then inserts "/z" at index 1, giving "/y:/z:/x".
  size_t added = 0;
  for (std::string name : names)
    {
      while (name.size () > 1 && is_dir_sep (name.back ()))
	name.pop_back ();
      // Remove a final "." component, repeatedly if need be: "/a/./." becomes "/a/." and then
      // "/a", and "/." becomes "/". A name that merely ends in a dot, such as "/a/..", is left
      // alone.
      while (!name.empty () && name.back () == '.')
	{
	  if (name == ".")
	    name = current_directory_name ();
	  else if (name.size () == 2 && is_dir_sep (name[0]))
	    name = "/";
	  else if (name.size () > 2 && is_dir_sep (name[name.size () - 2]))
	    name.resize (name.size () - 2);
	  else
	    break;
	}
      // Names are made absolute now, so that a later change of directory doesn't alter what they
      // mean. Those that start with '$' stay as they are, for expansion at lookup time.
      if (name[0] == '~')
	{
	  char *expanded = tilde_expand (name.c_str ());
	  name = expanded;
	  free (expanded);
	}
      else if (!is_dir_sep (name[0]) && name[0] != '$')
	name = current_directory_name () + "/" + name;

      // A missing directory only draws a warning and is still added, since it may appear later,
      // for example when a file system is mounted.
      if (name[0] != '$')
	{
	  struct stat st;
	  if (stat (name.c_str (), &st) < 0)
	    {
	      int err = errno;
	      stream_printf (stderr_stream, "Warning: %s: %s.\n",
			     name.c_str (), strerror (err));
	    }
	  else if (!S_ISDIR (st.st_mode))
	    emit_warning ("%s is not a directory.", name.c_str ());
	}

      /* A name this command already added stays where it is; any other
	 copy moves to the front.  */
      auto same = [&name] (const std::string &e) { return e == name; };
      if (std::any_of (elements.begin (), elements.begin () + added, same))
	continue;
      // Only elements after the first ADDED are searched, so the names already placed by this
      // command keep their positions.
      elements.erase (
	std::remove_if (elements.begin () + added, elements.end (), same),
	elements.end ());
      elements.insert (elements.begin () + added, name);
      added++;
    }
  std::string path;
  for (size_t i = 0; i < elements.size (); i++)
    {
      if (i > 0)
	path += path_separator;
      path += elements[i];
    }
  mem_free (*which_path);
  *which_path = mem_strdup (path.c_str ());
}

// For any path variable, not just the source path. The cached source names are left alone, which
// is why source_directory_add clears them itself.
void
search_path_prepend (const char *text, char **path)
{
  source_path_add (text, path, 1);
}

void
source_directory_add (const char *text, int)
{
  source_path_add (text, &source_search_path, 1);
  source_cache_forget ();
}

// Throws away the user's directories and goes back to "$cdir:$cwd". It also empties the source
// caches.
static void
source_path_init (void)
{
  mem_free (source_search_path);
  source_search_path = mem_strdup (initial_source_path ().c_str ());
  source_cache_forget ();
}

static void
show_directories_1 (void)
{
  stdout_printf_paged ("Source directories searched: %s\n",
		       source_search_path);
}

static void
directory_command (char *dirname, int from_tty)
{
  dont_repeat_cmd (nullptr, 0);
  if (dirname == nullptr)
    {
      // Resetting loses the user's path, so it needs a confirmation when typed at the terminal.
      // From a script it goes ahead without a question.
      if (!from_tty || ask_user ("Reinitialize source path to empty? "))
	source_path_init ();
    }
  else
    source_directory_add (dirname, from_tty);
  if (from_tty)
    show_directories_1 ();
}

// The string that "set directories" writes into. Lookups and "show directories" use
// source_search_path instead, which the "directory" command changes without touching this one.
static char *source_path_setting;

// Start from the default path and put the given names in front, so "$cdir" and "$cwd" stay in the
// path whatever the user types. "/a" gives "/a:$cdir:$cwd", and "$cwd:/a" gives "$cwd:/a:$cdir",
// since a default that is named moves forward.
static void
set_directories_command (char *, int, struct cmd_list_element *)
{
  std::string text = source_path_setting != nullptr ? source_path_setting : "";
  source_path_init ();
  if (!text.empty ())
    source_path_add (text.c_str (), &source_search_path, 1);
  // Store the path as it was really set, with names made absolute and the defaults included, in
  // place of the text typed.
  mem_free (source_path_setting);
  source_path_setting = mem_strdup (source_search_path);
}

static void
show_directories_command (struct ui_file *, int, struct cmd_list_element *,
			  const char *)
{
  show_directories_1 ();
}

/* ------------------------------------------------------------------ */
/* Substitution rules.  */

static std::vector<std::string>
split_two_args (const char *args)
{
  // Returns every word found, however many there are, so that each caller can check the count and
  // word its own error. Null ARGS gives an empty list.
  std::vector<std::string> words;
  const char *p = args != nullptr ? args : "";
  while (*(p = skip_blanks_const (p)) != '\0')
    {
      char *word = arg_extract_next (&p);
      if (word == nullptr)
	break;
      words.push_back (word);
      mem_free (word);
    }
  return words;
}

static void
strip_one_separator (std::string *s)
{
  // A rule needs its prefix to end just before a separator. With FROM kept as "/src/", the
  // character after the prefix in "/src/a.c" would be 'a', and the rule would never apply. A lone
  // "/" is kept.
  if (s->size () > 1 && is_dir_sep (s->back ()))
    s->pop_back ();
}

static void
set_substitute_path_command (char *args, int)
{
  std::vector<std::string> argv = split_two_args (args);
  if (argv.size () < 2)
    raise_error ("Incorrect usage, too few arguments in command");
  if (argv.size () > 2)
    raise_error ("Incorrect usage, too many arguments in command");
  if (argv[0].empty ())
    raise_error ("First argument must be at least one character long");
  strip_one_separator (&argv[0]);
  strip_one_separator (&argv[1]);
  // Setting a rule for a FROM that already has one replaces it. The new rule goes to the end, so
  // it also loses its old place in the order of matching.
  for (size_t i = 0; i < substitute_path_rules.size (); i++)
    if (file_name_compare (substitute_path_rules[i].from.c_str (),
			   argv[0].c_str ())
	== 0)
      {
	substitute_path_rules.erase (substitute_path_rules.begin () + i);
	break;
      }
  substitute_path_rules.push_back ({ argv[0], argv[1] });
  source_cache_forget ();
}

static void
unset_substitute_path_command (char *args, int from_tty)
{
  std::vector<std::string> argv = split_two_args (args);
  if (argv.size () > 1)
    raise_error ("Incorrect usage, too many arguments in command");
  if (argv.empty ())
    {
      if (from_tty
	  && !ask_user ("Delete all source path substitution rules? "))
	raise_error ("Canceled");
      substitute_path_rules.clear ();
    }
  else
    {
      int found = 0;
      // The index moves on only when nothing was erased, because erasing shifts the next rule into
      // the current slot.
      for (size_t i = 0; i < substitute_path_rules.size ();)
	if (file_name_compare (substitute_path_rules[i].from.c_str (),
			       argv[0].c_str ())
	    == 0)
	  {
	    substitute_path_rules.erase (substitute_path_rules.begin () + i);
	    found = 1;
	  }
	else
	  i++;
      if (!found)
	raise_error ("No substitution rule defined for `%s'",
		     argv[0].c_str ());
    }
  source_cache_forget ();
}

static void
show_substitute_path_command (char *args, int)
{
  std::vector<std::string> argv = split_two_args (args);
  if (argv.size () > 1)
    raise_error ("Too many arguments in command");
  if (argv.size () == 1)
    stdout_printf_paged ("Source path substitution rule matching `%s':\n",
			 argv[0].c_str ());
  else
    stdout_printf_paged ("List of all source path substitution rules:\n");
  // The argument is a path to test, not a FROM to look up: "/usr/src/a.c" shows the rule for
  // "/usr/src". All matching rules are printed, though only the first is used to rewrite a name.
  for (const substitute_path_rule &rule : substitute_path_rules)
    if (argv.empty ()
	|| substitute_path_rule_matches (rule.from, argv[0].c_str ()))
      stdout_printf_paged ("  `%s' -> `%s'.\n", rule.from.c_str (),
			   rule.to.c_str ());
}

/* ------------------------------------------------------------------ */
/* The current source position.  */

struct source_location
current_source_location (void)
{
  struct source_location loc;
  loc.pspace = current_program_space;
  loc.symtab = current_source.symtab;
  loc.line = current_source.line;
  return loc;
}

// Also clears the record of listed lines. A caller that wants to keep or set those, as
// source_lines_print does, must do so after this call.
void
current_source_location_set (struct symtab *symtab, int line)
{
  current_source.pspace = current_program_space;
  current_source.symtab = symtab;
  current_source.line = line;
  first_line_listed = 0;
  last_line_listed = 0;
}

static void
source_symtab_select (struct symtab *s)
{
  if (s != nullptr)
    {
      current_source_location_set (s, 1);
      return;
    }
  if (current_source.symtab != nullptr)
    return;

  const char *main_name = main_function_name ();
  if (main_name != nullptr
      && lookup_symbol (main_name, nullptr, VAR_DOMAIN, nullptr) != nullptr)
    {
      struct symtabs_and_lines sals;
      const char *p = main_name;
      struct exception_record rec;
      // An error in decoding the name only means that main can't supply the default. It is caught
      // so that the other choices below still get their turn.
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	symbol_languages->decode_line_with_default (
	  &sals, &p, DECODE_LINE_FUNFIRSTLINE, nullptr, 0, nullptr);
      });
      if (rec.reason == 0)
	{
	  if (sals.nelts > 0 && sals.sals[0].symtab != nullptr)
	    {
	      int line = sals.sals[0].line - (lines_to_list - 1);
	      current_source_location_set (sals.sals[0].symtab,
					   line < 1 ? 1 : line);
	    }
	  mem_free (sals.sals);
	  if (current_source.symtab != nullptr)
	    return;
	}
    }

  struct symtab *last = nullptr;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *st = objfile->symtabs; st != nullptr; st = st->next)
      {
	// Skip headers and the "<<C++-namespaces>>" pseudo file, which make poor defaults. There is no
	// break, so the last symtab that passes wins.
	const char *name = st->filename;
	size_t len = strlen (name);
	if (len < 3
	    || (strcmp (name + len - 2, ".h") != 0
		&& strcmp (name, "<<C++-namespaces>>") != 0))
	  last = st;
      }
  if (last != nullptr)
    {
      current_source_location_set (last, 1);
      return;
    }
  // Only asked when no full symtab would do, since the reader may have to read in more symbols to
  // answer.
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	&& objfile->sf->qf->find_last_source_symtab != nullptr)
      {
	struct symtab *st = objfile->sf->qf->find_last_source_symtab (objfile);
	if (st != nullptr)
	  last = st;
      }
  if (last != nullptr)
    {
      current_source_location_set (last, 1);
      return;
    }
  raise_error ("Can't find a default source file");
}

// Unlike a direct call of source_symtab_select, this first insists that some object file has
// symbols, so the user is told to load a file. A position already chosen is kept.
void
default_source_location_select (void)
{
  int any = 0;
  for (struct objfile *objfile = current_program_space != nullptr
				   ? current_program_space->objfiles
				   : nullptr;
       objfile != nullptr; objfile = objfile->next)
    if (objfile_has_partial_table (objfile)
	|| objfile_has_full_symtabs (objfile))
      any = 1;
  if (!any)
    raise_error ("No symbol table is loaded.  Use the \"file\" command.");
  if (current_source.symtab == nullptr)
    source_symtab_select (nullptr);
}

// A null OBJFILE forgets the position whatever it belongs to. Call this while the object file's
// symtabs still exist, because it reads their objfile field.
void
source_position_forget (struct objfile *objfile)
{
  if (current_source.symtab != nullptr
      && (objfile == nullptr || current_source.symtab->objfile == objfile))
    {
      current_source.symtab = nullptr;
      current_source.line = 0;
    }
  // A stale pointer here could equal the address of a symtab allocated later, and
  // source_lines_print would then take an old failure to be about the new file.
  if (objfile == nullptr
      || (last_source_visited != nullptr
	  && last_source_visited->objfile == objfile))
    last_source_visited = nullptr;
}

int
source_first_line_listed (void)
{
  return first_line_listed;
}

int
source_lines_to_list (void)
{
  return lines_to_list;
}

/* ------------------------------------------------------------------ */
/* Listing.  */

void
source_lines_print (struct symtab *s, int line, int stopline, int flags)
{
  // STOPLINE is the first line not shown, and 0 or less means go on to the end of the file. For
  // one line pass LINE and LINE + 1, as the search commands do.
  struct ui_out *uiout = current_uiout;
  current_source_location_set (s, line);
  first_line_listed = line;
  last_line_listed = line;

  /* An output object that shows source itself gets the position (a
     machine-style one the file's name as well).  */
  if (!out_flags_test (uiout, OUT_FLAG_SOURCE_LIST))
    {
      out_field_int (uiout, "line", line);
      out_text (uiout, "\tin ");
      if (ui_out_is_mi_like_p (uiout))
	out_field_string (uiout, "file", symtab_display_filename (s));
      out_field_string (uiout, "fullname", symtab_full_path (s));
      out_text (uiout, "\n");
      return;
    }

  int fd = -1;
  // This file failed to open last time and nothing has changed since. Don't search for it again or
  // repeat the error; show the short "line in file" form instead.
  if (last_source_visited == s && last_source_error)
    flags |= PRINT_SOURCE_LINES_NOERROR;
  else
    {
      last_source_visited = s;
      fd = symtab_source_open (s);
      last_source_error = fd < 0;
    }
  if (fd < 0)
    {
      if (!(flags & PRINT_SOURCE_LINES_NOERROR))
	{
	  // Save errno before anything else runs: symtab_display_filename may itself look for the file
	  // and overwrite it.
	  int err = errno;
	  std::string name
	    = string_printf ("%d\t%s", line, symtab_display_filename (s));
	  stream_printf (stderr_stream, "%s: %s.\n", name.c_str (),
			 strerror (err));
	}
      else
	{
	  out_field_int (uiout, "line", line);
	  out_text (uiout, "\tin ");
	  out_field_string (uiout, "file", symtab_display_filename (s));
	  out_text (uiout, "\n");
	}
      return;
    }

  struct cleanup *chain = cleanup_push_fd_close (fd);
  if (s->line_charpos == nullptr)
    find_source_lines (s, fd);
  if (line < 1 || line > s->nlines)
    {
      // The file is closed before the error is raised; the message needs only what is kept in S.
      cleanup_run_to (chain);
      raise_error ("Line number %d out of range; %s has %d lines.", line,
		   symtab_display_filename (s), s->nlines);
    }
  struct stat st;
  fstat (fd, &st);
  std::string text;
  text.resize (st.st_size);
  if (lseek (fd, 0, SEEK_SET) < 0
      || (st.st_size > 0 && read (fd, &text[0], st.st_size) < 0))
    {
      // Closing the file may change errno, which raise_system_error reports, so carry it across
      // the cleanup.
      int err = errno;
      cleanup_run_to (chain);
      errno = err;
      raise_system_error (symtab_display_filename (s));
    }
  cleanup_run_to (chain);

  size_t pos = s->line_charpos[line - 1];
  if (ui_out_is_mi_like_p (uiout))
    {
      /* Structured output names the lines instead of showing them.  */
      for (; line <= s->nlines && (stopline <= 0 || line < stopline); line++)
	{
	  last_line_listed = line;
	  out_field_int (uiout, "line", line);
	  out_field_string (uiout, "file", symtab_display_filename (s));
	  const char *full = symtab_full_path (s);
	  if (full != nullptr)
	    out_field_string (uiout, "fullname", full);
	  current_source.line = line + 1;
	}
      return;
    }
  // The check on POS ends the listing at the end of the text. It also covers an empty file, which
  // has one line in the table but no text to show.
  while (pos < text.size () && (stopline <= 0 || line < stopline))
    {
      last_line_listed = line;
      std::string out;
      if (flags & PRINT_SOURCE_LINES_FILENAME)
	out += std::string (symtab_display_filename (s)) + ":";
      out += string_printf ("%d\t", line);
      // The next listing continues after this line, so following "list" commands don't repeat it.
      current_source.line = ++line;
      while (pos < text.size ())
	{
	  unsigned char c = text[pos++];
	  if (c == '\n')
	    break;
	  if (c == '\r')
	    {
	      // A carriage return before a newline belongs to the line ending and is dropped. One
	      // elsewhere in the line is shown as "^M".
	      if (pos < text.size () && text[pos] == '\n')
		continue;
	      out += "^M";
	    }
	  else if (c < 040 && c != '\t')
	    {
	      // Control characters are shown in caret form so they can't disturb the terminal. Adding
	      // 0100 maps 1 to 'A', giving "^A", and 033 to '[', giving "^[". Tabs pass through
	      // unchanged.
	      out += '^';
	      out += (char) (c + 0100);
	    }
	  else if (c == 0177)
	    out += "^?";
	  else
	    out += (char) c;
	}
      out += "\n";
      out_text (uiout, out.c_str ());
    }
}

/* ------------------------------------------------------------------ */
/* info source, info line.  */

static void
info_source_command (char *, int)
{
  struct symtab *s = current_source.symtab;
  if (s == nullptr)
    {
      stdout_printf_paged ("No current source file.\n");
      return;
    }
  stdout_printf_paged ("Current source file is %s\n", s->filename);
  if (s->dirname != nullptr)
    stdout_printf_paged ("Compilation directory is %s\n", s->dirname);
  // The location and the line count appear only if an earlier command has found or read the file.
  // This command doesn't look for it itself.
  if (s->fullname != nullptr)
    stdout_printf_paged ("Located in %s\n", s->fullname);
  if (s->nlines != 0)
    stdout_printf_paged ("Contains %d line%s.\n", s->nlines,
			 s->nlines == 1 ? "" : "s");
  stdout_printf_paged ("Source language is %s.\n",
		       language_name_by_code (s->language));
  stdout_printf_paged ("Compiled with %s debugging format.\n",
		       s->debugformat != nullptr ? s->debugformat : "unknown");
  stdout_printf_paged ("%s preprocessor macro info.\n",
		       s->macro_table != nullptr ? "Includes"
						 : "Does not include");
}

static void
info_line_command (char *arg, int)
{
  std::vector<struct symtab_and_line> sals;
  if (arg == nullptr)
    {
      // With no argument, describe the last line listed, or the current line if nothing has been
      // listed since the position was set.
      struct symtab_and_line sal;
      symtab_and_line_init (&sal);
      sal.pspace = current_program_space;
      sal.symtab = current_source.symtab;
      sal.line
	= last_line_listed != 0 ? last_line_listed : current_source.line;
      sals.push_back (sal);
    }
  else
    {
      struct symtabs_and_lines decoded;
      const char *p = arg;
      // The last displayed position, when there is one, gives a bare line number its file.
      symbol_languages->decode_line_with_default (
	&decoded, &p, DECODE_LINE_LIST_MODE,
	last_displayed_sal_valid () ? last_displayed_symtab () : nullptr,
	last_displayed_sal_valid () ? last_displayed_line () : 0, nullptr);
      // Copy the results and free the decoder's array at once, so that the error for trailing junk
      // below doesn't leak it.
      sals.assign (decoded.sals, decoded.sals + decoded.nelts);
      mem_free (decoded.sals);
      p = skip_blanks_const (p);
      if (*p != '\0')
	raise_error ("Junk at end of linespec: %s", p);
      dont_repeat_cmd (nullptr, 0);
    }

  struct kezarch *arch = current_arch ();
  for (struct symtab_and_line &sal : sals)
    {
      if (sal.pspace != current_program_space)
	continue;
      CORE_ADDR start_pc, end_pc;
      if (sal.symtab == nullptr)
	{
	  stdout_printf_paged ("No line number information available");
	  if (sal.pc != 0)
	    {
	      stdout_printf_paged (" for address ");
	      symbol_languages->code_address_print (arch, sal.pc,
						    stdout_stream);
	    }
	  else
	    stdout_printf_paged (".");
	  stdout_printf_paged ("\n");
	}
      else if (sal.line > 0 && symtab_line_pc_range (sal, &start_pc, &end_pc))
	{
	  stdout_printf_paged ("Line %d of \"%s\"", sal.line,
			       symtab_display_filename (sal.symtab));
	  // An empty range means the line produced no code of its own; the address is still worth
	  // showing.
	  if (start_pc == end_pc)
	    {
	      stdout_printf_paged (" is at address ");
	      symbol_languages->code_address_print (arch, start_pc,
						    stdout_stream);
	      stdout_printf_paged (" but contains no code.\n");
	    }
	  else
	    {
	      stdout_printf_paged (" starts at address ");
	      symbol_languages->code_address_print (arch, start_pc,
						    stdout_stream);
	      stdout_printf_paged (" and ends at ");
	      symbol_languages->code_address_print (arch, end_pc,
						    stdout_stream);
	      stdout_printf_paged (".\n");
	    }
	  /* The line's start is where a bare "x" continues, and "$_"
	     holds it.  */
	  symbol_languages->next_examine_address (
	    sal.symtab->objfile != nullptr ? objfile_arch (sal.symtab->objfile)
					   : arch,
	    start_pc);
	  last_line_listed = sal.line + 1;
	}
      else
	stdout_printf_paged ("Line number %d is out of range for \"%s\".\n",
			     sal.line, symtab_display_filename (sal.symtab));
    }
}

/* ------------------------------------------------------------------ */
/* Searching.  */

static void
search_command_helper (const char *regex, int forward)
{
  regex_t re;
  int code = regex_compile (&re, regex != nullptr ? regex : "", REG_NOSUB);
  if (code != 0)
    {
      // The message is built before regfree because it is derived from RE, and copied into a
      // string because raise_error doesn't return.
      std::string msg = regex_error_string (code, &re);
      regfree (&re);
      raise_error ("%s", msg.c_str ());
    }
  // From here on the pattern, and later the descriptor, are released through the cleanup chain, so
  // the errors raised below need no release code of their own.
  struct cleanup *chain = cleanup_push_regex_free (&re);
  default_source_location_select ();
  struct symtab *s = current_source.symtab;
  int fd = symtab_source_open (s);
  if (fd < 0)
    raise_system_error (symtab_display_filename (s));
  cleanup_push_fd_close (fd);
  if (s->line_charpos == nullptr)
    find_source_lines (s, fd);
  struct stat st;
  fstat (fd, &st);
  std::string text;
  text.resize (st.st_size);
  if (lseek (fd, 0, SEEK_SET) < 0
      || (st.st_size > 0 && read (fd, &text[0], st.st_size) < 0))
    raise_system_error (symtab_display_filename (s));

  int line = forward ? last_line_listed + 1 : last_line_listed - 1;
  if (line < 1 || line > s->nlines)
    raise_error ("Expression not found");
  // The search stops at the end of the file, or at its beginning when going backward, and doesn't
  // wrap around.
  for (; line >= 1 && line <= s->nlines; line += forward ? 1 : -1)
    {
      size_t start = s->line_charpos[line - 1];
      size_t end = text.find ('\n', start);
      std::string one = text.substr (
	start, end == std::string::npos ? std::string::npos : end - start);
      // Take off the carriage return of a CR LF ending, so that patterns see the same text
      // whichever ending the file uses.
      if (!one.empty () && one.back () == '\r')
	one.pop_back ();
      one += "\n";
      if (regexec (&re, one.c_str (), 0, nullptr, 0) == 0)
	{
	  // Release the pattern and the file first: source_lines_print opens the file again for
	  // itself.
	  cleanup_run_to (chain);
	  source_lines_print (s, line, line + 1, 0);
	  symbol_languages->last_line_variable_set (line);
	  int cur = line - lines_to_list / 2;
	  current_source.line = cur < 1 ? 1 : cur;
	  return;
	}
    }
  cleanup_run_to (chain);
  stdout_printf_paged ("Expression not found\n");
}

static void
forward_search_command (char *regex, int)
{
  search_command_helper (regex, 1);
}

static void
reverse_search_command (char *regex, int)
{
  search_command_helper (regex, 0);
}

static void
show_listsize (struct ui_file *, int, struct cmd_list_element *,
	       const char *value)
{
  stdout_printf_paged ("Number of source lines kez will list by default "
		       "is %s.\n",
		       value);
}

static void
show_filename_display (struct ui_file *, int, struct cmd_list_element *,
		       const char *value)
{
  stdout_printf_paged ("Filenames are displayed as \"%s\".\n", value);
}

/* ------------------------------------------------------------------ */
/* The last displayed source position.  */

static struct
{
  // The other fields count only while this is set. The accessors below return null or 0 otherwise,
  // so callers can use them without checking first.
  int valid;
  struct program_space *pspace;
  CORE_ADDR addr;
  struct symtab *symtab;
  int line;
} last_displayed;

void
last_displayed_sal_clear (void)
{
  last_displayed = {};
}

void
last_displayed_sal_set (struct program_space *pspace, CORE_ADDR addr,
			struct symtab *symtab, int line)
{
  // Clear first, so that the error for a null PSPACE leaves no position at all rather than the
  // previous one.
  last_displayed_sal_clear ();
  if (pspace == nullptr)
    raise_internal_error ("stack", __LINE__, "Trying to set NULL pspace.");
  last_displayed.valid = 1;
  last_displayed.pspace = pspace;
  last_displayed.addr = addr;
  last_displayed.symtab = symtab;
  last_displayed.line = line;
}

int
last_displayed_sal_valid (void)
{
  return last_displayed.valid;
}

struct symtab *
last_displayed_symtab (void)
{
  return last_displayed.valid ? last_displayed.symtab : nullptr;
}

int
last_displayed_line (void)
{
  return last_displayed.valid ? last_displayed.line : 0;
}

// An address of 0 may be a real one, so call last_displayed_sal_valid to tell it from having no
// position.
CORE_ADDR
last_displayed_addr (void)
{
  return last_displayed.valid ? last_displayed.addr : 0;
}

void
_initialize_source (void)
{
  current_source_location_set (nullptr, 0);
  // Must come before the next line, which copies the path it creates, so that the "directories"
  // setting starts out equal to the path in use.
  source_path_init ();
  source_path_setting = mem_strdup (source_search_path);

  struct cmd_list_element *c = install_top_cmd (
    "directory", COMMAND_FILES, directory_command,
    "Add directory DIR to beginning of search path for "
    "source files.\n"
    "Forget cached info on source file locations and line "
    "positions.\n"
    "DIR can also be $cwd for the current working "
    "directory, or $cdir for the\n"
    "directory in which the source file was compiled into "
    "object code.\n"
    "With no argument, reset the search path to $cdir:$cwd, "
    "the default.");
  cmd_set_completer (c, file_name_completer);

  // The new text arrives in source_path_setting. set_directories_command then turns it into the
  // path that lookups use.
  install_setshow_optional_filename_cmd (
    "directories", COMMAND_FILES, &source_path_setting,
    "Set the search path for finding source files.",
    "Show the search path for finding source files.",
    "$cwd in the path means the current working directory.\n"
    "$cdir in the path means the compilation directory of the source "
    "file.\n"
    "KEZ ensures the search path always ends with $cdir:$cwd by\n"
    "appending these directories if necessary.\n"
    "Setting the value to an empty string sets it to $cdir:$cwd, the "
    "default.",
    set_directories_command, show_directories_command, &set_commands,
    &show_commands);

  install_info_cmd ("source", info_source_command,
		    "Information about the current source file.");
  install_info_cmd ("line", info_line_command,
		    "Core addresses of the code for a source line.\n"
		    "Line can be specified as\n"
		    "  LINENUM, to list around that line in current file,\n"
		    "  FILE:LINENUM, to list around that line in that file,\n"
		    "  FUNCTION, to list around beginning of that function,\n"
		    "  FILE:FUNCTION, to distinguish among like-named static "
		    "functions.\n"
		    "Default is to describe the last source line that was "
		    "listed.\n\n"
		    "This sets the default address for \"x\" to the line's "
		    "first instruction\n"
		    "so that \"x/i\" suffices to start examining the "
		    "machine code.\n"
		    "The address is also stored as the value of \"$_\".");

  install_top_cmd ("forward-search", COMMAND_FILES, forward_search_command,
		   "Search for regular expression (see regex(3)) from last "
		   "line listed.\nThe matching line number is also stored as "
		   "the value of \"$_\".");
  install_top_alias ("search", "forward-search", COMMAND_FILES, 0);
  install_top_alias ("fo", "forward-search", COMMAND_FILES, 1);
  install_top_cmd ("reverse-search", COMMAND_FILES, reverse_search_command,
		   "Search backward for regular expression (see regex(3)) "
		   "from last line listed.\nThe matching line number is also "
		   "stored as the value of \"$_\".");
  install_top_alias ("rev", "reverse-search", COMMAND_FILES, 1);

  install_setshow_integer_cmd (
    "listsize", COMMAND_SUPPORT, &lines_to_list,
    "Set number of source lines kez will list by default.",
    "Show number of source lines kez will list by default.",
    "Use this to choose how many source lines the \"list\" displays "
    "(unless\nthe \"list\" argument explicitly specifies some other "
    "number).\nA value of \"unlimited\", or zero, means there's no limit.",
    nullptr, show_listsize, &set_commands, &show_commands);

  install_cmd ("substitute-path", COMMAND_FILES, set_substitute_path_command,
	       "Usage: set substitute-path FROM TO\n"
	       "Add a substitution rule replacing FROM into TO in source "
	       "file names.\nIf a substitution rule was previously set for "
	       "FROM, the old rule\nis replaced by the new one.",
	       &set_commands);
  install_cmd ("substitute-path", COMMAND_FILES, unset_substitute_path_command,
	       "Usage: unset substitute-path [FROM]\n"
	       "Delete the rule for substituting FROM in source file names.  "
	       "If FROM\nis not specified, all substituting rules are "
	       "deleted.\nIf the debugger cannot find a rule for FROM, it "
	       "will display a warning.",
	       &unset_commands);
  install_cmd ("substitute-path", COMMAND_FILES, show_substitute_path_command,
	       "Usage: show substitute-path [FROM]\n"
	       "Print the rule for substituting FROM in source file names. If "
	       "FROM\nis not specified, print all substitution rules.",
	       &show_commands);

  // The table of names supplies the permitted values, and the setting is compared by address with
  // its entries. A new kind therefore needs both an entry there and a case in
  // symtab_display_filename, which raises an internal error for one it doesn't know.
  install_setshow_enum_cmd (
    "filename-display", COMMAND_FILES, filename_display_kind_names,
    &filename_display_string, "Set how to display filenames.",
    "Show how to display filenames.",
    "filename-display can be:\n"
    "  basename - display only basename of a filename\n"
    "  relative - display a filename relative to the "
    "compilation directory\n"
    "  absolute - display an absolute filename\n"
    "By default, relative filenames are displayed.",
    nullptr, show_filename_display, &set_commands, &show_commands);
}
