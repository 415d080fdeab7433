/* Loading the scripts that belong to object files, and the safe path that
   every auto-loaded file must lie on.  */
#include "auto-load.h"
#include "init.h"
#include "utils.h"
#include "pager.h"
#include "ui-file.h"
#include "ui-out.h"
#include "objfiles.h"
#include "inferior-list.h"
#include "progspace.h"
#include "observers.h"
#include "extension.h"
#include "source.h"
#include "top-access.h"
#include "kez_bfd.h"
#include "cli/cli-setshow.h"
#include "cli/cli-decode.h"
#include "common/common-utils.h"
#include "common/kez_vecs.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <map>
#include <regex.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <readline/tilde.h>

// Finds the scripts that belong to an object file and runs those that the user's settings allow.
// Work starts in the new-objfile observer, which covers scripts named after the object file and
// scripts listed in one of its sections. Either way a script must pass auto_load_file_is_safe,
// which compares its path with the expanded safe path. The outcome goes into a table per program
// space, which the "info auto-load" commands print. The safe path is kept both as text and as an
// expanded list, so code that changes the text must also rebuild the list.
int auto_load_global = 1;
int auto_load_local_kezinit = 1;
int auto_load_kez_scripts = 1;
int auto_load_python_scripts = 1;
// Owned here and replaced through auto_load_local_file_set; null means that no such file was
// found.
char *auto_load_local_kezinit_file = nullptr;
// Kept apart from the path, because a file can be found and still not be run.
int auto_load_local_kezinit_loaded = 0;

static int debug_auto_load = 0;

/* The defaults of both directory lists.  */
static const char default_directories[] = "$debugdir;$datadir/auto-load";

// Both settings hold the text with its $-variables unexpanded. They must be heap strings, since
// the set handlers free them.
static char *auto_load_dir;
static char *auto_load_safe_path;
/* The safe path after expansion, with the absolute form of an entry
   appended where it differs.  */
static VEC (char_ptr) * auto_load_safe_path_vec;
/* Whether the advice after a declined file was printed in this run.  */
static int advice_printed;

static const char debug_section_name[] = ".debug_kez_scripts";

/* A script recorded in a program space.  */
struct loaded_script
{
  // Empty when has_full_path is false, as for a listed script that could not be found.
  std::string full_path;
  bool has_full_path;
  // False for a script that was found but declined as well as for one that is missing.
  bool loaded;
};

// Created on first use by get_auto_load_pspace_data and deleted by auto_load_pspace_free.
struct auto_load_pspace_info
{
  /* By (name, language).  */
  std::map<std::pair<std::string, const struct extension_language_defn *>,
	   loaded_script>
    scripts;
  // This flag and the next limit their warnings to one per program space until
  // auto_load_new_objfile resets them; a program with fifty libraries could otherwise repeat the
  // same text fifty times.
  int unsupported_script_warning_printed;
  int script_not_found_warning_printed;
};

static const struct pspace_slot_key *auto_load_pspace_data;

static void
auto_load_pspace_free (struct program_space *, void *data)
{
  // The slot stores an untyped pointer. The cast gives delete the real type, without which the map
  // would not be destroyed.
  delete (struct auto_load_pspace_info *) data;
}

// Never returns null, but creates a table as a side effect. Code that only wants to clear an
// existing table reads the slot directly.
static struct auto_load_pspace_info *
get_auto_load_pspace_data (struct program_space *pspace)
{
  auto *info = (struct auto_load_pspace_info *) pspace_slot_get (
    pspace, auto_load_pspace_data);
  if (info == nullptr)
    {
      // The empty parentheses value-initialize the struct, so both warning flags start at 0.
      info = new auto_load_pspace_info ();
      pspace_slot_set (pspace, auto_load_pspace_data, info);
    }
  return info;
}

static void ATTRIBUTE_PRINTF (1, 2) auto_load_debug (const char *fmt, ...)
{
  // The caller has evaluated the arguments by then, so they must be valid even when debugging is
  // off.
  if (!debug_auto_load)
    return;
  va_list ap;
  va_start (ap, fmt);
  stream_vprintf (stdlog_stream, fmt, ap);
  va_end (ap);
}

static void
free_dir_vec (VEC (char_ptr) * *vec)
{
  char *dir;
  // VEC_free releases only the array, so the strings it points to are freed first.
  for (unsigned ix = 0; VEC_iterate (char_ptr, *vec, ix, dir); ix++)
    mem_free (dir);
  VEC_free (char_ptr, *vec);
}

/* Expand $datadir and $debugdir in the directory list TEXT and split it.
   An entry that only named a directory which is not set is dropped: left
   empty it would match every file.  */
static VEC (char_ptr) * auto_load_expand_dir_vars (const char *text)
{
  VEC (char_ptr) *entries = path_list_split (text);
  VEC (char_ptr) *dirs = nullptr;
  std::string expanded;
  char *entry;
  for (unsigned ix = 0; VEC_iterate (char_ptr, entries, ix, entry); ix++)
    {
      // The substitution may replace the string, which is why it gets the address of a private
      // copy and not the entry itself.
      char *copy = mem_strdup (entry);
      path_substitute_component (
	&copy, "$datadir", data_directory != nullptr ? data_directory : "");
      path_substitute_component (
	&copy, "$debugdir",
	separate_debug_directory != nullptr ? separate_debug_directory : "");
      // EXPANDED rebuilds the whole list just for the debug message below. With a data directory
      // of /usr/share/kez, "$datadir/auto-load" becomes "/usr/share/kez/auto-load".
      if (ix > 0)
	expanded += ';';
      expanded += copy;
      // "$debugdir" with no such directory set ends as an empty string and is dropped. An entry
      // that was empty from the start is kept.
      if (*copy == '\0' && *entry != '\0')
	mem_free (copy);
      else
	VEC_safe_push (char_ptr, dirs, copy);
    }
  free_dir_vec (&entries);
  if (expanded != text)
    auto_load_debug ("auto-load: Expanded $-variables to \"%s\".\n",
		     expanded.c_str ());
  return dirs;
}

// Has to run after each change of the text and whenever $datadir moves, because the list holds
// expanded copies.
static void
auto_load_safe_path_vec_update (void)
{
  if (auto_load_safe_path == nullptr)
    auto_load_safe_path = mem_strdup (default_directories);
  auto_load_debug ("auto-load: Updating directories of \"%s\".\n",
		   auto_load_safe_path);
  free_dir_vec (&auto_load_safe_path_vec);
  auto_load_safe_path_vec = auto_load_expand_dir_vars (auto_load_safe_path);

  // Taken before the loop, since the loop appends absolute forms at the end; testing the live
  // length would process those again.
  unsigned len = VEC_length (char_ptr, auto_load_safe_path_vec);
  for (unsigned ix = 0; ix < len; ix++)
    {
      char *dir = VEC_index (char_ptr, auto_load_safe_path_vec, ix);
      char *expanded = tilde_expand (dir);
      char *real_path = path_full_copy (expanded);

      /* Store the tilde-expanded entry in place.  */
      VEC_address (char_ptr, auto_load_safe_path_vec)[ix]
	= mem_strdup (expanded);
      if (strcmp (expanded, dir) != 0)
	auto_load_debug ("auto-load: Resolved directory \"%s\" as \"%s\".\n",
			 dir, expanded);
      else
	auto_load_debug ("auto-load: Using directory \"%s\".\n", expanded);
      // DIR was still needed for the messages above. Its slot already points to the new string.
      mem_free (dir);

      // With /work as the current directory, the entry "scripts" stays in the list and
      // "/work/scripts" is appended, so a file named either way can match. The list then owns
      // REAL_PATH; otherwise it is freed.
      if (strcmp (real_path, expanded) != 0)
	{
	  auto_load_debug ("auto-load: And canonicalized as \"%s\".\n",
			   real_path);
	  VEC_safe_push (char_ptr, auto_load_safe_path_vec, real_path);
	}
      else
	mem_free (real_path);
      // tilde_expand belongs to readline and returns malloc memory, hence free and not mem_free.
      free (expanded);
    }
}

static void
auto_load_datadir_changed (void)
{
  // Without a rebuild the list would go on naming the old data directory.
  auto_load_safe_path_vec_update ();
}

static void
set_auto_load_safe_path (char *, int, struct cmd_list_element *)
{
  // An empty value restores the default. Left empty it could not serve as a restriction, since an
  // empty pattern matches every file.
  if (auto_load_safe_path == nullptr || *auto_load_safe_path == '\0')
    {
      mem_free (auto_load_safe_path);
      auto_load_safe_path = mem_strdup (default_directories);
    }
  auto_load_safe_path_vec_update ();
}

static void
show_auto_load_safe_path (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  const char *p;
  // Searches for a character that is not a separator. A value such as "/" or "//;/" has none, and
  // filename_is_in_pattern lets such entries match every file, so that is reported instead of a
  // list.
  for (p = value; *p != '\0'; p++)
    if (*p != '/' && *p != '\\' && *p != ';')
      break;
  if (*p == '\0')
    stream_printf (file, "Auto-load files are safe to load from any "
			 "directory.\n");
  else
    stream_printf (file,
		   "List of directories from which it is safe to "
		   "auto-load files is %s.\n",
		   value);
}

static void
add_auto_load_safe_path (char *args, int)
{
  if (args == nullptr || *args == '\0')
    raise_error ("Directory argument required.\nUse 'set auto-load "
		 "safe-path /' for disabling the auto-load safe-path "
		 "security.");
  // The new text is built before the old one is freed, because the old text forms its first part.
  // ARGS may hold several entries separated by semicolons.
  char *joined = format_to_new_string ("%s;%s", auto_load_safe_path, args);
  mem_free (auto_load_safe_path);
  auto_load_safe_path = joined;
  auto_load_safe_path_vec_update ();
}

// No list has to be rebuilt here: auto_load_objfile_script_1 expands this text anew for each
// search.
static void
set_auto_load_dir (char *, int, struct cmd_list_element *)
{
  if (auto_load_dir == nullptr || *auto_load_dir == '\0')
    {
      mem_free (auto_load_dir);
      auto_load_dir = mem_strdup (default_directories);
    }
}

/* Whether the pattern PATTERN matches FILENAME or a directory above it.  */
static int
filename_is_in_pattern (const char *filename, const char *pattern)
{
  auto_load_debug ("auto-load: Matching file \"%s\" to pattern \"%s\"\n",
		   filename, pattern);
  std::string pat = pattern;
  // Trailing separators are dropped here and from NAME below, so "/opt/kez/" and "/opt/kez" mean
  // the same.
  while (!pat.empty () && (pat.back () == '/' || pat.back () == '\\'))
    pat.pop_back ();
  // The pattern "/" has become empty by now; this is how one slash allows every file.
  if (pat.empty ())
    {
      auto_load_debug ("auto-load: Matched - empty pattern\n");
      return 1;
    }

  std::string name = filename;
  // Each round compares all that remains of NAME and then cuts its last component. With the
  // pattern /opt/kez, the file /opt/kez/a.py fails in the first round and matches as /opt/kez in
  // the second. The file /opt/kez2/a.py shrinks to /opt/kez2, then /opt, then nothing, and fails:
  // whole components must match, not just leading letters.
  for (;;)
    {
      while (!name.empty () && (name.back () == '/' || name.back () == '\\'))
	name.pop_back ();
      if (name.empty ())
	{
	  auto_load_debug ("auto-load: Not matched - pattern \"%s\".\n",
			   pat.c_str ());
	  return 0;
	}
      if (kez_filename_fnmatch (pat.c_str (), name.c_str (),
				FNM_FILE_NAME | FNM_NOESCAPE)
	  == 0)
	{
	  auto_load_debug ("auto-load: Matched - file \"%s\" to pattern "
			   "\"%s\".\n",
			   name.c_str (), pat.c_str ());
	  return 1;
	}
      size_t sep = name.find_last_of ("/\\");
      // A bare name or a drive such as "c:" has nothing above it; emptying NAME ends the search in
      // the next round.
      if (sep == std::string::npos)
	name.clear ();
      else
	name.resize (sep);
    }
}

/* Whether FILENAME is on the safe path; *FILENAME_REAL is its absolute
   form, computed here when null.  */
static int
filename_is_in_auto_load_safe_path_vec (const char *filename,
					char **filename_real)
{
  const char *pattern = nullptr;
  char *p;
  unsigned ix;
  if (*filename_real == nullptr)
    for (ix = 0; VEC_iterate (char_ptr, auto_load_safe_path_vec, ix, p); ix++)
      if (filename_is_in_pattern (filename, p))
	{
	  pattern = p;
	  break;
	}

  if (pattern == nullptr)
    {
      // A call that returns 0 always leaves *FILENAME_REAL set, and the warning in
      // auto_load_file_is_safe prints it.
      if (*filename_real == nullptr)
	{
	  *filename_real = path_full_copy (filename);
	  if (strcmp (*filename_real, filename) != 0)
	    auto_load_debug ("auto-load: Resolved file \"%s\" as \"%s\".\n",
			     filename, *filename_real);
	}
      if (strcmp (*filename_real, filename) != 0)
	for (ix = 0; VEC_iterate (char_ptr, auto_load_safe_path_vec, ix, p);
	     ix++)
	  if (filename_is_in_pattern (*filename_real, p))
	    {
	      pattern = p;
	      break;
	    }
    }

  if (pattern != nullptr)
    {
      auto_load_debug ("auto-load: File \"%s\" matches directory \"%s\".\n",
		       filename, pattern);
      return 1;
    }
  return 0;
}

// DEBUG_FMT and its arguments serve only the debug log and have no part in the decision. A refusal
// warns each time, while the longer advice is printed once per run.
int
auto_load_file_is_safe (const char *filename, const char *debug_fmt, ...)
{
  if (debug_auto_load)
    {
      va_list ap;
      va_start (ap, debug_fmt);
      stream_vprintf (stdlog_stream, debug_fmt, ap);
      va_end (ap);
    }

  char *filename_real = nullptr;
  // The cleanup gets the address of FILENAME_REAL, because the pointer is still null here and is
  // filled in by the check.
  struct cleanup *mark = cleanup_push (free_current_contents, &filename_real);
  if (filename_is_in_auto_load_safe_path_vec (filename, &filename_real))
    {
      cleanup_run_to (mark);
      return 1;
    }
  auto_load_safe_path_vec_update ();
  if (filename_is_in_auto_load_safe_path_vec (filename, &filename_real))
    {
      cleanup_run_to (mark);
      return 1;
    }

  emit_warning ("File \"%s\" auto-loading has been declined by your "
		"`auto-load safe-path' set to \"%s\".",
		filename_real, auto_load_safe_path);
  if (!advice_printed)
    {
      // When HOME is not set, the advice shows the literal text "$HOME/.kezinit".
      const char *home = getenv ("HOME");
      std::string init = string_printf (
	"%s/%s", home != nullptr ? home : "$HOME", ".kezinit");
      stdout_printf_paged ("To enable execution of this file add\n"
			   "\tadd-auto-load-safe-path %s\n"
			   "line to your configuration file \"%s\".\n"
			   "To completely disable this security protection "
			   "add\n\tset auto-load safe-path /\n"
			   "line to your configuration file \"%s\".\n"
			   "For more information about this security "
			   "protection see the\n\"Auto-loading safe path\" "
			   "section in the KEZ manual.  E.g., run from the "
			   "shell:\n\tinfo \"(kez)Auto-loading safe path\"\n",
			   filename_real, init.c_str (), init.c_str ());
      advice_printed = 1;
    }
  cleanup_run_to (mark);
  return 0;
}

// Keeps its own copy of the path; null records that there is no file. The "loaded" flag is not
// touched here.
void
auto_load_local_file_set (const char *full_path)
{
  mem_free (auto_load_local_kezinit_file);
  auto_load_local_kezinit_file
    = full_path != nullptr ? mem_strdup (full_path) : nullptr;
}

/* Record NAME of LANGUAGE in PSPACE's table; returns whether it was
   there already (an existing entry stays as it is).  */
static bool
maybe_add_script (struct program_space *pspace, const char *name,
		  const char *full_path, bool loaded,
		  const struct extension_language_defn *language)
{
  struct auto_load_pspace_info *info = get_auto_load_pspace_data (pspace);
  // The same name under two languages makes two separate entries.
  auto key = std::make_pair (std::string (name), language);
  // A script first recorded as not loaded therefore stays so in the table until
  // auto_load_new_objfile clears it.
  if (info->scripts.count (key) != 0)
    return true;
  loaded_script entry;
  entry.has_full_path = full_path != nullptr;
  entry.full_path = full_path != nullptr ? full_path : "";
  entry.loaded = loaded;
  info->scripts.emplace (key, entry);
  return false;
}

// Gives fclose the signature that cleanup_push takes.
static void
close_file_cleanup (void *arg)
{
  fclose ((FILE *) arg);
}

/* Try REALNAME with LANGUAGE's suffix, beside it and in the scripts
   directories; returns whether a script was found.  */
static int
auto_load_objfile_script_1 (struct objfile *objfile, const char *realname,
			    const struct extension_language_defn *language)
{
  std::string filename
    = std::string (realname) + ext_lang_auto_load_suffix (language);
  // The "e" asks the C library for close-on-exec, so a program started by the debugger does not
  // inherit the file.
  FILE *input = fopen (filename.c_str (), "re");
  auto_load_debug ("auto-load: Attempted file \"%s\" %s.\n", filename.c_str (),
		   input != nullptr ? "exists" : "does not exist");

  std::string debugfile = filename;
  // The scripts directories are searched only when no script could be opened beside the object
  // file.
  if (input == nullptr)
    {
      if (auto_load_dir == nullptr)
	auto_load_dir = mem_strdup (default_directories);
      VEC (char_ptr) *dirs = auto_load_expand_dir_vars (auto_load_dir);
      auto_load_debug ("auto-load: Searching 'set auto-load "
		       "scripts-directory' path \"%s\".\n",
		       auto_load_dir);
      char *dir;
      for (unsigned ix = 0; VEC_iterate (char_ptr, dirs, ix, dir); ++ix)
	{
	  // No separator is added, as REALNAME starts with its own. The directory /opt/kez and the
	  // object file /usr/lib/a.so, with a suffix of ".py", give /opt/kez/usr/lib/a.so.py.
	  debugfile = std::string (dir) + filename;
	  input = fopen (debugfile.c_str (), "re");
	  auto_load_debug ("auto-load: Attempted file \"%s\" %s.\n",
			   debugfile.c_str (),
			   input != nullptr ? "exists" : "does not exist");
	  // The first directory that has the script wins, so the order of the setting matters.
	  if (input != nullptr)
	    break;
	}
      free_dir_vec (&dirs);
    }
  if (input == nullptr)
    return 0;

  struct cleanup *mark = cleanup_push (close_file_cleanup, input);
  // The check is made on the path that was opened, which can lie in a scripts directory and not
  // beside the object file.
  int is_safe = auto_load_file_is_safe (
    debugfile.c_str (),
    "auto-load: Loading %s script \"%s\" by extension for objfile \"%s\".\n",
    ext_lang_name (language), debugfile.c_str (), objfile_name (objfile));
  // A declined script is recorded too, so that the listing shows it with "No". The result is
  // ignored: unlike a script from the section, this one runs again if it is already in the table.
  maybe_add_script (objfile->pspace, debugfile.c_str (), debugfile.c_str (),
		    is_safe != 0, language);
  if (is_safe)
    {
      objfile_script_sourcer_func *sourcer
	= ext_lang_objfile_script_sourcer (language);
      sourcer (language, objfile, input, debugfile.c_str ());
    }
  // The sourcer is handed INPUT, so the file may be closed only after it has returned.
  cleanup_run_to (mark);
  // A declined script also counts as found, which stops objfile_script_auto_load from trying the
  // shortened name.
  return 1;
}

void
objfile_script_auto_load (struct objfile *objfile,
			  const struct extension_language_defn *language)
{
  char *realname = path_full_copy (objfile_name (objfile));
  struct cleanup *mark = cleanup_push (mem_free, realname);
  // The full name comes first. For /bin/app.exe a script named after "app.exe" is preferred, and
  // one named after "app" is tried only when there is none.
  if (!auto_load_objfile_script_1 (objfile, realname, language))
    {
      size_t len = strlen (realname);
      if (len > 4 && strcasecmp (realname + len - 4, ".exe") == 0)
	{
	  // Cuts the copy in place: /bin/app.exe has 12 characters, so the null goes to index 8 and
	  // leaves /bin/app. The buffer itself is unchanged, so the cleanup still frees it correctly.
	  realname[len - 4] = '\0';
	  auto_load_debug ("auto-load: Stripped .exe suffix, retrying with "
			   "\"%s\".\n",
			   realname);
	  auto_load_objfile_script_1 (objfile, realname, language);
	}
    }
  cleanup_run_to (mark);
}

/* Run the scripts that OBJFILE's script section names.  */
static void
auto_load_section_scripts (struct objfile *objfile)
{
  bfd *abfd = objfile->obfd;
  // Having no BFD or no such section is ordinary and ends quietly; only a section that cannot be
  // read gives a warning.
  if (abfd == nullptr)
    return;
  asection *section = bfd_get_section_by_name (abfd, debug_section_name);
  if (section == nullptr)
    return;
  bfd_byte *data = nullptr;
  if (!bfd_get_full_section_contents (abfd, section, &data))
    {
      emit_warning ("Couldn't read %s section of %s", debug_section_name,
		    bfd_get_filename (abfd));
      return;
    }
  // BFD allocates the contents with malloc, hence free.
  struct cleanup *mark = cleanup_push (free, data);
  const char *p = (const char *) data;
  const char *end = p + bfd_section_size (section);
  struct auto_load_pspace_info *info
    = get_auto_load_pspace_data (objfile->pspace);

  // The section is a run of entries, each a kind byte, a path and a null byte. In an entry holding
  // 1, "a.py" and 0, the kind is at index 0, FILE at 1, and P stops on the null at 5; the loop's
  // own step then reaches the next kind byte at 6.
  for (; p < end; ++p)
    {
      const struct extension_language_defn *language;
      if (*p == 1)
	language = get_ext_lang_defn (EXT_LANG_PYTHON);
      else if (*p == 3)
	language = get_ext_lang_defn (EXT_LANG_QUILLON);
      else
	{
	  // After an unknown kind byte the start of the next entry can no longer be relied on, so the
	  // rest of the section is given up.
	  emit_warning ("Invalid entry in %s section", debug_section_name);
	  break;
	}
      const char *file = ++p;
      while (p < end && *p != '\0')
	++p;
      // The path ran into the end of the section, so FILE has no terminator and its length must be
      // given. A kind byte in the very last position ends here too, with an empty name.
      if (p == end)
	{
	  std::string name (file, p - file);
	  emit_warning ("Non-null-terminated path in %s: %s",
			debug_section_name, name.c_str ());
	  break;
	}
      if (p == file)
	{
	  // P stands on the null byte, so the scan can go on with the next entry.
	  emit_warning ("Empty path in %s", debug_section_name);
	  continue;
	}

      // Without a sourcer the script cannot be run. It is still recorded, because the warning
      // sends the user to the listing to see its name.
      if (ext_lang_objfile_script_sourcer (language) == nullptr)
	{
	  if (!info->unsupported_script_warning_printed)
	    {
	      emit_warning ("Unsupported auto-load scripts referenced in %s "
			    "section\nof file %s.\nUse `info auto-load "
			    "%s-scripts [REGEXP]' to list them.",
			    debug_section_name, objfile_name (objfile),
			    ext_lang_name (language));
	      info->unsupported_script_warning_printed = 1;
	    }
	  maybe_add_script (objfile->pspace, file, nullptr, false, language);
	  continue;
	}
      // Scripts of a language whose auto-loading is off are passed over without a record, so the
      // listing does not show them.
      if (!ext_lang_auto_load_enabled (language))
	continue;

      char *full_path = nullptr;
      int fd
	= openp (source_search_path,
		 OPF_TRY_CWD_FIRST | OPF_SEARCH_IN_PATH | OPF_RETURN_REALPATH,
		 file, O_RDONLY | O_CLOEXEC, &full_path);
      FILE *stream = fd >= 0 ? fdopen (fd, "r") : nullptr;
      // ENTRY_MARK covers this entry alone. Cleanups run in reverse order, so the stream pushed
      // below is closed first and the path freed after it.
      struct cleanup *entry_mark = cleanup_push (mem_free, full_path);
      bool loaded = false;
      if (stream != nullptr)
	{
	  cleanup_push (close_file_cleanup, stream);
	  loaded = auto_load_file_is_safe (
	    full_path,
	    "auto-load: Loading %s script \"%s\" from section "
	    "\"%s\" of objfile \"%s\".\n",
	    ext_lang_name (language), full_path, debug_section_name,
	    objfile_name (objfile));
	}
      else
	{
	  // If fdopen failed, no stream owns the descriptor and it must be closed by hand.
	  if (fd >= 0)
	    close (fd);
	  if (!info->script_not_found_warning_printed)
	    {
	      emit_warning ("Missing auto-load scripts referenced in section "
			    "%s\nof file %s\nUse `info auto-load %s-scripts "
			    "[REGEXP]' to list them.",
			    debug_section_name, objfile_name (objfile),
			    ext_lang_name (language));
	      info->script_not_found_warning_printed = 1;
	    }
	}
      // Missing and declined scripts are recorded as well, with LOADED false.
      bool known = maybe_add_script (objfile->pspace, file, full_path, loaded,
				     language);
      // KNOWN keeps a script from running again when several object files of one program space
      // name it.
      if (!known && loaded)
	ext_lang_objfile_script_sourcer (language) (language, objfile, stream,
						    full_path);
      // Closes STREAM and frees the path, so it has to wait until the sourcer has finished with
      // both.
      cleanup_run_to (entry_mark);
    }
  cleanup_run_to (mark);
}

void
objfile_auto_load_scripts (struct objfile *objfile)
{
  objfile_ext_lang_scripts_auto_load (objfile);
  auto_load_section_scripts (objfile);
}

static void
auto_load_new_objfile (struct objfile *objfile)
{
  // A null OBJFILE tells that the symbols were discarded. Forgetting the recorded scripts lets
  // those named in sections run again when the files are read anew.
  if (objfile == nullptr)
    {
      if (current_program_space == nullptr)
	return;
      // Read directly, so that no table is created only to be cleared.
      struct auto_load_pspace_info *info
	= (struct auto_load_pspace_info *) pspace_slot_get (
	  current_program_space, auto_load_pspace_data);
      if (info != nullptr)
	{
	  info->scripts.clear ();
	  info->unsupported_script_warning_printed = 0;
	  info->script_not_found_warning_printed = 0;
	}
      return;
    }
  // OBJF_NOT_FILENAME marks an object file whose name is not a path, so no script can be looked up
  // by that name.
  if (!auto_load_global || (objfile->flags & OBJF_NOT_FILENAME) != 0)
    return;
  objfile_auto_load_scripts (objfile);
}

/* The "info auto-load" listing passes this pattern to its sub-commands.  */
static char auto_load_info_pattern_all[] = "";

static void
auto_load_info_scripts (char *pattern,
			const struct extension_language_defn *language)
{
  // Keeps an empty input line from repeating the listing.
  command_no_repeat ();
  regex_t rx;
  // A bad regexp raises its error here, before any output. A missing pattern becomes the empty
  // one, which matches each name.
  struct cleanup *mark = compile_rx_or_error (
    &rx, pattern != nullptr ? pattern : "", "Invalid regexp");

  struct auto_load_pspace_info *info
    = get_auto_load_pspace_data (current_program_space);
  // The rows are collected first because the table has to be told their number when it begins. The
  // pointers lead into the map, which is not changed while the listing is printed.
  std::vector<std::pair<const std::string *, const loaded_script *>> rows;
  for (const auto &entry : info->scripts)
    if (entry.first.second == language
	&& regexec (&rx, entry.first.first.c_str (), 0, nullptr, 0) == 0)
      rows.emplace_back (&entry.first.first, &entry.second);

  struct ui_out *uiout = current_uiout;
  // Compared by address: only "info auto-load" passes this very array, so the blank line separates
  // the list there and does not appear when a sub-command is typed directly.
  if (!rows.empty () && pattern == auto_load_info_pattern_all)
    out_text (uiout, "\n");
  struct cleanup *table = out_table_begin_scoped (uiout, 2, rows.size (),
						  "AutoLoadedScriptsTable");
  out_table_header (uiout, 7, OUT_ALIGN_LEFT, "loaded", "Loaded");
  out_table_header (uiout, 70, OUT_ALIGN_LEFT, "script", "Script");
  out_table_body (uiout);
  for (const auto &row : rows)
    {
      struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
      out_field_string (uiout, "loaded", row.second->loaded ? "Yes" : "No");
      out_field_string (uiout, "script", row.first->c_str ());
      out_text (uiout, "\n");
      // The second line appears only if it adds something: a script found by extension is recorded
      // under its full path and has none.
      if (row.second->has_full_path && row.second->full_path != *row.first)
	{
	  out_text (uiout, "\tfull name: ");
	  out_field_string (uiout, "full_path",
			    row.second->full_path.c_str ());
	  out_text (uiout, "\n");
	}
      cleanup_run_to (tuple);
    }
  cleanup_run_to (table);

  // An empty table cannot say why it is empty, so the message repeats the pattern if there was
  // one.
  if (rows.empty ())
    {
      if (pattern != nullptr && *pattern != '\0')
	out_message (uiout, 0, "No auto-load scripts matching %s.\n", pattern);
      else
	out_message (uiout, 0, "No auto-load scripts.\n");
    }
  cleanup_run_to (mark);
}

static void
info_auto_load_kez_scripts (char *pattern, int)
{
  auto_load_info_scripts (pattern, &extension_language_kez);
}

static void
info_auto_load_python_scripts (char *pattern, int)
{
  auto_load_info_scripts (pattern, get_ext_lang_defn (EXT_LANG_PYTHON));
}

static void
info_auto_load_local_kezinit (char *, int)
{
  if (auto_load_local_kezinit_file == nullptr)
    stdout_printf_paged ("Local .kezinit file was not found.\n");
  else if (auto_load_local_kezinit_loaded)
    stdout_printf_paged ("Local .kezinit file \"%s\" has been loaded.\n",
			 auto_load_local_kezinit_file);
  else
    stdout_printf_paged ("Local .kezinit file \"%s\" has not been "
			 "loaded.\n",
			 auto_load_local_kezinit_file);
}

static struct cmd_list_element *set_auto_load_commands;
static struct cmd_list_element *show_auto_load_commands;
static struct cmd_list_element *info_auto_load_commands;

// The bare "set auto-load" takes only a word for "no" and applies it to each on/off setting below
// it; switching on has to be done setting by setting.
static void
set_auto_load_cmd (char *args, int from_tty)
{
  std::string value = args != nullptr ? args : "";
  while (!value.empty () && (value.back () == ' ' || value.back () == '\t'))
    value.pop_back ();
  static const char *const words[] = { "off", "0", "no", "disable" };
  bool valid = false;
  // VALUE may be shortened: "n", "no" and "disab" pass, while "yes" and "noo" fail. An empty value
  // is excluded by hand, because strncmp with length 0 reports a match with each word.
  for (const char *w : words)
    if (!value.empty () && strncmp (w, value.c_str (), value.size ()) == 0)
      valid = true;
  if (!valid)
    raise_error ("Valid is only global 'set auto-load no'; otherwise check "
		 "the auto-load sub-commands.");

  // Settings that hold text, such as safe-path and scripts-directory, are not boolean and are
  // skipped.
  for (struct cmd_list_element *c = set_auto_load_commands; c != nullptr;
       c = c->next)
    if (c->var_type == var_boolean && c->var != nullptr)
      {
	std::string command
	  = std::string ("set auto-load ") + c->name + " " + value;
	// Each setting goes through an ordinary command line such as "set auto-load python-scripts
	// no", built in a writable string.
	top_level->run_command_line (&command[0], from_tty);
      }
}

static void
show_auto_load_cmd (char *, int from_tty)
{
  print_show_list (show_auto_load_commands, from_tty, "");
}

static void
info_auto_load_cmd (char *, int from_tty)
{
  struct ui_out *uiout = current_uiout;
  struct cleanup *list = out_tuple_begin_scoped (uiout, "infolist");
  for (struct cmd_list_element *c = info_auto_load_commands; c != nullptr;
       c = c->next)
    {
      // Each entry is invoked directly with a pattern, so a new sub-command here must have a
      // function and must not be a prefix itself.
      kez_assert (c->prefixlist == nullptr && cmd_has_dispatch (c));
      struct cleanup *option = out_tuple_begin_scoped (uiout, "option");
      out_field_string (uiout, "name", c->name);
      out_text (uiout, ":  ");
      // Passing the shared array itself, and not merely an empty string, is what lets
      // auto_load_info_scripts recognize this caller.
      invoke_cmd (c, auto_load_info_pattern_all, from_tty);
      cleanup_run_to (option);
    }
  cleanup_run_to (list);
}

// FORMAT is used as given, so it must contain one %s for VALUE and no other conversion.
static void
show_setting_text (struct ui_file *file, const char *format, const char *value)
{
  stream_printf (file, format, value);
}

// The show commands differ only in their sentence, so each line below makes one function with the
// signature the command table needs.
#define SHOW_SETTING(fname, text)                                             \
  static void fname (struct ui_file *file, int, struct cmd_list_element *,    \
		     const char *value)                                       \
  {                                                                           \
    show_setting_text (file, text, value);                                    \
  }
SHOW_SETTING (show_auto_load_kez_scripts,
	      "Auto-loading of canned sequences of commands scripts is %s.\n")
SHOW_SETTING (show_auto_load_python_scripts,
	      "Auto-loading of Python scripts is %s.\n")
SHOW_SETTING (show_auto_load_local_kezinit,
	      "Auto-loading of .kezinit script from current directory is "
	      "%s.\n")
SHOW_SETTING (show_auto_load_dir,
	      "List of directories from which to load auto-loaded scripts "
	      "is %s.\n")
SHOW_SETTING (show_debug_auto_load,
	      "Debugging output for files of 'set auto-load ...' is %s.\n")
#undef SHOW_SETTING

void
_initialize_auto_load (void)
{
  // The slot key has to exist before the observers are attached, because auto_load_new_objfile
  // finds its table through it.
  auto_load_pspace_data
    = pspace_slot_register (nullptr, auto_load_pspace_free);
  observer_attach_new_objfile (auto_load_new_objfile);
  observer_attach_kez_datadir_changed (auto_load_datadir_changed);

  install_prefix_cmd (
    "auto-load", COMMAND_MAINTENANCE, set_auto_load_cmd,
    "Auto-loading specific settings.\nConfigure various "
    "auto-load-specific variables such as\nautomatic loading "
    "of Python scripts.",
    &set_auto_load_commands, "set auto-load ", 1, &set_commands);
  install_prefix_cmd (
    "auto-load", COMMAND_MAINTENANCE, show_auto_load_cmd,
    "Show auto-loading specific settings.\nShow configuration "
    "of various auto-load-specific variables such as\n"
    "automatic loading of Python scripts.",
    &show_auto_load_commands, "show auto-load ", 0, &show_commands);
  install_prefix_cmd ("auto-load", COMMAND_STATUS, info_auto_load_cmd,
		      "Print current status of auto-loaded files.\nPrint "
		      "whether various files like Python scripts or .kezinit "
		      "files have been\nfound and/or loaded.",
		      &info_auto_load_commands, "info auto-load ", 0,
		      &info_commands);

  install_setshow_boolean_cmd (
    "kez-scripts", COMMAND_MAINTENANCE, &auto_load_kez_scripts,
    "Enable or disable auto-loading of canned sequences of commands "
    "scripts.",
    "Show whether auto-loading of canned sequences of commands "
    "scripts is enabled.",
    "If enabled, canned sequences of commands are "
    "loaded when the debugger reads\nan executable or shared library.\n"
    "This options has security implications for untrusted inferiors.",
    nullptr, show_auto_load_kez_scripts, &set_auto_load_commands,
    &show_auto_load_commands);
  install_cmd ("kez-scripts", COMMAND_MAINTENANCE, info_auto_load_kez_scripts,
	       "Print the list of automatically loaded sequences of "
	       "commands.\nUsage: info auto-load kez-scripts [REGEXP]",
	       &info_auto_load_commands);

  install_setshow_boolean_cmd (
    "python-scripts", COMMAND_MAINTENANCE, &auto_load_python_scripts,
    "Set the debugger's behaviour regarding auto-loaded Python scripts.",
    "Show the debugger's behaviour regarding auto-loaded Python scripts.",
    "If enabled, auto-loaded Python scripts are loaded when the debugger "
    "reads\nan executable or shared library.\nThis options has security "
    "implications for untrusted inferiors.",
    nullptr, show_auto_load_python_scripts, &set_auto_load_commands,
    &show_auto_load_commands);
  install_cmd ("python-scripts", COMMAND_MAINTENANCE,
	       info_auto_load_python_scripts,
	       "Print the list of automatically loaded Python scripts.\n"
	       "Usage: info auto-load python-scripts [REGEXP]",
	       &info_auto_load_commands);

  // The deprecated name shares auto_load_python_scripts with the new one, so the two settings
  // cannot disagree.
  install_setshow_boolean_cmd (
    "auto-load-scripts", COMMAND_MAINTENANCE, &auto_load_python_scripts,
    "Set the debugger's behaviour regarding auto-loaded Python scripts, "
    "deprecated.",
    "Show the debugger's behaviour regarding auto-loaded "
    "Python scripts, deprecated.",
    nullptr, nullptr, show_auto_load_python_scripts, &set_commands,
    &show_commands);
  // The lookup is given the address of CURSOR and may move it, so it is set again before the
  // second search.
  const char *cursor = "auto-load-scripts";
  deprecate_cmd (find_cmd_in_list (&cursor, set_commands, nullptr, 0),
		 "set auto-load python-scripts");
  cursor = "auto-load-scripts";
  deprecate_cmd (find_cmd_in_list (&cursor, show_commands, nullptr, 0),
		 "show auto-load python-scripts");
  deprecate_cmd (install_cmd ("auto-load-scripts", COMMAND_MAINTENANCE,
			      info_auto_load_python_scripts,
			      "Print the list of automatically loaded Python "
			      "scripts, deprecated.",
			      &info_commands),
		 "info auto-load python-scripts");

  install_setshow_boolean_cmd (
    "local-kezinit", COMMAND_MAINTENANCE, &auto_load_local_kezinit,
    "Enable or disable auto-loading of .kezinit script in current "
    "directory.",
    "Show whether auto-loading .kezinit script in current "
    "directory is enabled.",
    "If enabled, canned sequences of commands are "
    "loaded when the debugger starts\nfrom .kezinit file in current "
    "directory.  Such files are deprecated,\nuse a script associated with "
    "inferior executable file instead.\nThis options has security "
    "implications for untrusted inferiors.",
    nullptr, show_auto_load_local_kezinit, &set_auto_load_commands,
    &show_auto_load_commands);
  install_cmd ("local-kezinit", COMMAND_MAINTENANCE,
	       info_auto_load_local_kezinit,
	       "Print whether current directory .kezinit file has been "
	       "loaded.\nUsage: info auto-load local-kezinit",
	       &info_auto_load_commands);

  // A heap copy, because set_auto_load_dir frees the old value.
  auto_load_dir = mem_strdup (default_directories);
  install_setshow_optional_filename_cmd (
    "scripts-directory", COMMAND_MAINTENANCE, &auto_load_dir,
    "Set the list of directories from which to load auto-loaded scripts.",
    "Show the list of directories from which to load auto-loaded scripts.",
    "Automatically loaded scripts are looked up in each of these "
    "directories\nafter the file beside the object file.  The variables "
    "$debugdir and $datadir\nstand for the debug-file directory and the "
    "data directory.",
    set_auto_load_dir, show_auto_load_dir, &set_auto_load_commands,
    &show_auto_load_commands);

  // The text is set and expanded at once, so checks work before the user gives any command. If the
  // data directory changes later, the observer attached above rebuilds the list.
  auto_load_safe_path = mem_strdup (default_directories);
  auto_load_safe_path_vec_update ();
  install_setshow_optional_filename_cmd (
    "safe-path", COMMAND_MAINTENANCE, &auto_load_safe_path,
    "Set the list of files and directories that are safe for auto-loading.",
    "Show the list of files and directories that are safe for "
    "auto-loading.",
    "Various files loaded automatically for the "
    "'set auto-load ...' options must\nbe located in one of the "
    "directories listed by this option.  Setting it to\n\"/\" allows "
    "every file; an empty value restores the default.",
    set_auto_load_safe_path, show_auto_load_safe_path, &set_auto_load_commands,
    &show_auto_load_commands);

  struct cmd_list_element *c = install_cmd (
    "add-auto-load-safe-path", COMMAND_SUPPORT, add_auto_load_safe_path,
    "Add entries to the list of directories from which it is "
    "safe to auto-load files.\nSee the commands 'set "
    "auto-load safe-path' and 'show auto-load safe-path' to\n"
    "access the current full list setting.",
    &top_commands);
  // Completion offers file names, since the argument is a path.
  cmd_set_completer (c, file_name_completer);

  install_setshow_boolean_cmd (
    "auto-load", COMMAND_MAINTENANCE, &debug_auto_load,
    "Set auto-load verifications debugging.",
    "Show auto-load verifications debugging.",
    "When non-zero, debugging output for files of 'set auto-load ...'\n"
    "is displayed.",
    nullptr, show_debug_auto_load, &set_debug_commands, &show_debug_commands);
}
